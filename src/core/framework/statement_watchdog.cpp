/*
 * Gives each statement on a PostgreSQL or Firebird connection a deadline, kept by one process-wide
 * thread that shuts the connection's socket down when the deadline passes. A Watch arms a token
 * with the connection's socket when made and disarms it when destroyed; fired tells whether the
 * cut happened. All items sit in one map under one mutex, and arm wakes the thread so it
 * recomputes its next wake-up.
 */
#include "core/framework/statement_watchdog.h"
#include "core/framework/server_transport.h"

#include <libpq-fe.h>

#ifdef Q_OS_WIN
#include <winsock2.h>
#define SHUT_RDWR SD_BOTH
#else
#include <sys/socket.h>
#endif

namespace {
int socket_of(const QSqlDatabase &db)
{
    // PostgreSQL's socket comes from libpq; any other connection gets the socket noted when
    // Firebird opened, or -1.
    if (PGconn *conn = libpq_connection(db))
        return PQsocket(conn);
    return firebird_socket(db);
}
}

StatementWatchdog &StatementWatchdog::instance()
{
    static StatementWatchdog watchdog;
    return watchdog;
}

// thread_ is declared last, so every other member is built before run starts.
StatementWatchdog::StatementWatchdog() : thread_([this] { run(); }) {}

StatementWatchdog::~StatementWatchdog()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

unsigned long long StatementWatchdog::arm(int socket, std::chrono::milliseconds limit)
{
    unsigned long long token;
    {
        const std::lock_guard lock(mutex_);
        // Tokens start at 1 and only grow, so Watch can use 0 for "not armed".
        token = next_++;
        items_.emplace(token, Item{socket, std::chrono::steady_clock::now() + limit});
    }
    changed_.notify_all();
    return token;
}

void StatementWatchdog::disarm(unsigned long long token)
{
    const std::lock_guard lock(mutex_);
    items_.erase(token);
}

bool StatementWatchdog::fired(unsigned long long token)
{
    const std::lock_guard lock(mutex_);
    const auto it = items_.find(token);
    // An unknown or already disarmed token reads as not fired.
    return it != items_.end() && it->second.fired;
}

void StatementWatchdog::run()
{
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        auto next = std::chrono::steady_clock::time_point::max();
        const auto now = std::chrono::steady_clock::now();
        for (auto &[token, item] : items_) {
            // A fired item stays until disarmed, but is neither shut again nor counted for the
            // next wake-up.
            if (item.fired)
                continue;
            if (item.deadline <= now) {
                item.fired = true;
                ::shutdown(item.socket, SHUT_RDWR);
            } else if (item.deadline < next) {
                next = item.deadline;
            }
        }
        // With nothing pending the thread waits only for a change; otherwise until the earliest
        // deadline. Example: items due at +2 s and +5 s: wake at +2 s, cut the first, then wait
        // until +5 s.
        if (next == std::chrono::steady_clock::time_point::max())
            changed_.wait(lock);
        else
            changed_.wait_until(lock, next);
    }
}

StatementWatchdog::Watch::Watch(const QSqlDatabase &db, std::chrono::milliseconds limit)
{
    const int socket = socket_of(db);
    // No socket (SQLite, a closed connection) leaves the token 0: nothing is watched and fired()
    // is false.
    if (socket >= 0)
        token_ = instance().arm(socket, limit);
}

StatementWatchdog::Watch::~Watch()
{
    if (token_)
        instance().disarm(token_);
}

bool StatementWatchdog::Watch::fired() const
{
    return token_ && instance().fired(token_);
}
