/*
 * Runs the proxy on one background thread that polls a loopback listener and each accepted client
 * and server pair, copying bytes both ways until silence is switched on. The constructor binds
 * port 0 so the kernel picks a free port, which port() reports, and starts the thread only once
 * that port and the listener are set. The destructor sets stopping_ and joins the thread before it
 * closes the listener. While silent, client bytes are read and dropped and server sockets are
 * polled for no input, so replies wait in the kernel until silence ends.
 */
#include "silent_proxy.h"

#include <QDir>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <cstring>
#include <vector>

SilentProxy::SilentProxy(const QString &socket_folder, int port)
    : target_(QDir::isAbsolutePath(socket_folder) ? QDir(socket_folder).filePath(QStringLiteral(".s.PGSQL.%1").arg(port))
                                                  : QString()),
      target_port_(port)
{
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose; getsockname below reads back which port it chose.
    addr.sin_port = 0;
    ::bind(listener_, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
    ::listen(listener_, 8);
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr *>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Started last, because run() reads listener_ from the other thread.
    thread_ = std::thread([this] { run(); });
}

SilentProxy::~SilentProxy()
{
    // run() sees the flag after at most one 50 ms poll timeout, so join waits about that long; the
    // listener is closed only once nothing polls it.
    stopping_ = true;
    thread_.join();
    ::close(listener_);
}

void SilentProxy::run()
{
    struct Pair {
        int client, server;
    };
    std::vector<Pair> pairs;
    char buffer[65536];
    while (!stopping_) {
        // Rebuilt on each pass so it matches pairs: index 0 is the listener, and pair i sits at
        // 1+2i for the client and 2+2i for the server.
        std::vector<pollfd> fds{{listener_, POLLIN, 0}};
        for (const Pair &p : pairs) {
            fds.push_back({p.client, POLLIN, 0});
            // While silent, what the server says stays where it is.
            fds.push_back({p.server, static_cast<short>(silent_ ? 0 : POLLIN), 0});
        }
        // On a timeout or error the loop starts again, which also rechecks stopping_ and picks up
        // a change of silent_.
        if (::poll(fds.data(), fds.size(), 50) <= 0)
            continue;
        if (fds[0].revents & POLLIN) {
            const int client = ::accept(listener_, nullptr, nullptr);
            int server = -1;
            bool connected = false;
            if (!target_.isEmpty()) {
                server = ::socket(AF_UNIX, SOCK_STREAM, 0);
                sockaddr_un to{};
                to.sun_family = AF_UNIX;
                std::strncpy(to.sun_path, target_.toLocal8Bit().constData(), sizeof to.sun_path - 1);
                connected = ::connect(server, reinterpret_cast<sockaddr *>(&to), sizeof to) == 0;
            } else {
                server = ::socket(AF_INET, SOCK_STREAM, 0);
                sockaddr_in to{};
                to.sin_family = AF_INET;
                to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                to.sin_port = htons(static_cast<uint16_t>(target_port_));
                connected = ::connect(server, reinterpret_cast<sockaddr *>(&to), sizeof to) == 0;
            }
            // A pair is kept only when both the accept and the connect worked; otherwise both ends
            // are closed, so the client sees its connection end at once.
            if (client >= 0 && connected) {
                pairs.push_back({client, server});
            } else {
                ::close(client);
                ::close(server);
            }
        }
        // Only the pairs this poll looked at: one accepted just now has no
        // answer in it (reading it would block on a server that has said nothing).
        const std::size_t polled = (fds.size() - 1) / 2;
        for (std::size_t i = 0; i < polled; ++i) {
            const pollfd &c = fds[1 + 2 * i];
            const pollfd &s = fds[2 + 2 * i];
            bool closed = false;
            if (c.revents & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t n = ::read(pairs[i].client, buffer, sizeof buffer);
                // Zero bytes means the client closed and a negative count is an error; either one
                // ends the pair.
                if (n <= 0)
                    closed = true;
                else if (!silent_)
                    (void)::write(pairs[i].server, buffer, n);  // swallowed while silent
            }
            // A server socket polled for no events still reports POLLHUP and POLLERR, so a server
            // that goes away ends the pair even while silent.
            if (!closed && (s.revents & (POLLIN | POLLHUP | POLLERR))) {
                const ssize_t n = ::read(pairs[i].server, buffer, sizeof buffer);
                if (n <= 0)
                    closed = true;
                else
                    (void)::write(pairs[i].client, buffer, n);
            }
            if (closed) {
                ::close(pairs[i].client);
                ::close(pairs[i].server);
                // Erasing shifts the later pairs down, so their positions in fds no longer match.
                pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(i));
                break;  // the poll set no longer matches
            }
        }
    }
    // On stop, each pair still open is closed, which the program sees as its connection ending.
    for (const Pair &p : pairs) {
        ::close(p.client);
        ::close(p.server);
    }
}
