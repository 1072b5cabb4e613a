#include "core/framework/server_transport.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <libpq-fe.h>

pg_conn *libpq_connection(const QSqlDatabase &db)
{
    if (db.driverName() != QLatin1String("QPSQL") || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // The driver names the type after libpq's struct.
    if (!handle.isValid()
        || (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return nullptr;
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
    if (!conn || PQstatus(conn) != CONNECTION_OK || PQsslInUse(conn))
        return QString();
    const QString host = QString::fromLocal8Bit(PQhost(conn));
    return on_this_machine(host) ? QString() : host;
}
