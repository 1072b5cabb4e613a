#pragma once
#include <QString>

class QSqlDatabase;
struct pg_conn;

// libpq's connection under an open PostgreSQL connection of Qt's driver;
// null for another driver or a closed connection.
pg_conn *libpq_connection(const QSqlDatabase &db);

// Whether `host` (as libpq names the one it reached) is this machine: a
// socket folder, "localhost", 127.0.0.1 or ::1.  Every other address is
// taken for another machine, another loopback address (127.0.0.2) and this
// machine's own network address too: what passes through them cannot be
// told from what leaves the PC (a forwarded port, a container's address).
bool on_this_machine(const QString &host);

// The host an open PostgreSQL connection reached without encryption, when
// that host is not this machine; empty otherwise.  Asks libpq only (no
// statement): cheap on any thread.
QString unencrypted_remote_host(const QSqlDatabase &db);

// Opens a Firebird connection and notes its socket (Firebird's client hands
// it out nowhere): the sockets to the server's port that appeared while it
// opened.  Openings of Firebird connections wait for each other here, so
// the new socket is this one's.  A server that does not answer within 3 s
// of taking the connection has it cut: the opening fails.
bool open_noting_socket(QSqlDatabase &db);
// The socket that open_noting_socket noted for this connection; -1 when
// none was.
int firebird_socket(const QSqlDatabase &db);
