/*
 * Looks under Qt's SQL connections at the network transport. For PostgreSQL it reaches libpq's
 * connection through the driver's handle and tells whether that connection reached another machine
 * without encryption. For Firebird, whose client gives out no socket, it compares this process's
 * sockets to the server's port before and after the opening. The socket found is kept in a map by
 * connection name, under its own mutex, for firebird_socket to read back, so a Firebird connection
 * must be opened through open_noting_socket to have one. Openings take a second mutex in turn, so
 * two of them cannot see each other's new socket.
 */
#include "core/framework/server_transport.h"

#include <QDir>
#include <QHash>
#include <QMutex>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <libpq-fe.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

#ifndef Q_OS_WIN
#include <QDirIterator>
#include <QFileInfo>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#endif

pg_conn *libpq_connection(const QSqlDatabase &db)
{
    // Only Qt's PostgreSQL driver carries a libpq handle; checking the driver name first keeps
    // another driver's handle from being cast.
    if (db.driverName() != QLatin1String("QPSQL") || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // The driver names the type after libpq's struct.
    if (!handle.isValid()
        || (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return nullptr;
    // The variant holds the PGconn pointer itself, so its data is a pointer to that pointer.
    return *static_cast<PGconn *const *>(handle.data());
}

bool on_this_machine(const QString &host)
{
    // libpq's own test for a socket: an absolute path, or Linux's abstract
    // namespace ("@name").
    if (host.startsWith(QLatin1Char('@')) || QDir::isAbsolutePath(host))
        return true;
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || host == QLatin1String("127.0.0.1")
           || host == QLatin1String("::1");
}

QString unencrypted_remote_host(const QSqlDatabase &db)
{
    PGconn *conn = libpq_connection(db);
    // A null conn (another driver), a connection that is not up, or one already using SSL all give
    // an empty answer.
    if (!conn || PQstatus(conn) != CONNECTION_OK || PQsslInUse(conn))
        return QString();
    const QString host = QString::fromLocal8Bit(PQhost(conn));
    return on_this_machine(host) ? QString() : host;
}

namespace {
QMutex opening_mutex;  // held while a Firebird connection opens
QMutex sockets_mutex;
QHash<QString, int> firebird_sockets;  // connection name: socket

// Descriptor and inode of this process's TCP sockets connected to `port`.
std::set<std::pair<int, QString>> sockets_to(int port)
{
    std::set<std::pair<int, QString>> found;
#ifndef Q_OS_WIN
    QDirIterator it(QStringLiteral("/proc/self/fd"), QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        // Each entry of /proc/self/fd is a link whose target reads "socket:[inode]" for a socket;
        // keeping the target in the pair makes a descriptor number reused by a new socket count as
        // new.
        const QString target = QFileInfo(it.filePath()).symLinkTarget();
        if (!target.contains(QLatin1String("socket:[")))
            continue;
        bool ok = false;
        const int fd = it.fileName().toInt(&ok);
        sockaddr_storage peer{};
        socklen_t size = sizeof peer;
        // Sockets without a peer are skipped; a Unix socket's family leaves peer_port at -1, which
        // never equals a real port.
        if (!ok || ::getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &size) != 0)
            continue;
        int peer_port = -1;
        if (peer.ss_family == AF_INET)
            peer_port = ntohs(reinterpret_cast<const sockaddr_in *>(&peer)->sin_port);
        else if (peer.ss_family == AF_INET6)
            peer_port = ntohs(reinterpret_cast<const sockaddr_in6 *>(&peer)->sin6_port);
        if (peer_port == port)
            found.emplace(fd, target);
    }
#else
    Q_UNUSED(port);
#endif
    return found;
}
}

bool open_noting_socket(QSqlDatabase &db)
{
    const QMutexLocker opening(&opening_mutex);
    // 3050 is Firebird's default port, used when the connection names none.
    const int port = db.port() > 0 ? db.port() : 3050;
    // Taken under opening_mutex, so no other Firebird opening adds sockets between this snapshot
    // and the one after db.open().
    const auto before = sockets_to(port);
    // A server that took the connection and then says nothing would keep
    // the opening waiting for ever: after 3 s (libpq's connect_timeout on
    // PostgreSQL) the new socket is shut down and the opening fails.
    std::mutex guard_mutex;
    std::condition_variable opened;
    bool done = false;
    std::thread guard([&] {
        std::unique_lock lock(guard_mutex);
        // The predicate makes a notify sent before the wait, or a spurious wake-up, end the wait
        // correctly.
        if (opened.wait_for(lock, std::chrono::seconds(3), [&] { return done; }))
            return;
        // Only sockets that appeared since the snapshot are shut, so connections already open to
        // the same server are left alone.
        for (const auto &s : sockets_to(port))
            if (!before.count(s))
                ::shutdown(s.first, SHUT_RDWR);
    });
    const bool ok = db.open();
    {
        // Setting done under the guard's mutex keeps the guard from checking it and then waiting
        // past the notify.
        const std::lock_guard lock(guard_mutex);
        done = true;
    }
    opened.notify_all();
    // Joined before returning because the guard's lambda refers to this function's locals.
    guard.join();
    if (!ok)
        return false;
    int socket = -1;
    // One new socket gives its descriptor; a second sets -2, stored as -1. Example: before {},
    // after {(12,a),(14,b)}: 12, then -2, then -1 in the map.
    for (const auto &s : sockets_to(port))
        if (!before.count(s))
            socket = socket < 0 ? s.first : -2;
    const QMutexLocker lock(&sockets_mutex);
    // insert replaces the entry of an earlier opening under the same connection name.
    firebird_sockets.insert(db.connectionName(), socket >= 0 ? socket : -1);
    return true;
}

int firebird_socket(const QSqlDatabase &db)
{
    const QMutexLocker lock(&sockets_mutex);
    // A closed connection answers -1 although its entry stays, so its old descriptor is not handed
    // out.
    return db.isOpen() ? firebird_sockets.value(db.connectionName(), -1) : -1;
}
