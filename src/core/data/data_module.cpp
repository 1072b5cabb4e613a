/*
 * Holds one run's settings file, plant settings and database connection. The constructor reads the
 * plant settings and registers a uniquely named Qt SQL connection for the chosen driver without
 * opening it. connect_database must be called before statements can succeed: it prepares the
 * embedded database's file, opens the connection and brings the tables up. The destructor lets go
 * of every handle on that connection before removing it. save_settings checks the operator's right
 * before anything is written.
 */
#include "core/data/data_module.h"
#include "core/data/schema.h"
#include "core/data/session.h"
#include "core/framework/owner_files.h"
#include "core/framework/profile_file.h"
#include "core/framework/support_log.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QUuid>

TF_DBMDL::TF_DBMDL(const QString &settings_path, const ConnectionSettings &connection,
                   QObject *parent)
    : QObject(parent), settings_path_(settings_path), connection_(connection)
{
    setObjectName(QStringLiteral("F_DBMDL"));
    const ProfileFile file(settings_path_);
    settings = PlantSettings::load(file);
    // The settings are loaded from a UTF-16 file all the same; the notice only asks that it be
    // saved again as ANSI.
    if (file.is_utf16())
        settings_notice = QStringLiteral("설정 파일이 유니코드(UTF-16)로 저장되어 있습니다: %1\n"
                                         "그대로 읽어 사용합니다. 다른 프로그램도 읽을 수 있도록 메모장에서"
                                         " 인코딩을 ANSI로 하여 다시 저장하십시오.")
                              .arg(QDir::toNativeSeparators(settings_path_));
    configure_connection();
}

TF_DBMDL::~TF_DBMDL()
{
    // The name is taken before remi_db is reset, since the reset drops the handle that knows it.
    const QString name = remi_db.connection_name();
    // remi_db and the scoped copy below must both be gone before removeDatabase, which Qt expects
    // to find no handle still using the connection.
    remi_db = Database();
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

void TF_DBMDL::configure_connection()
{
    // A name of its own lets tests run several data modules side by side.
    const QString name = connection_.alias + QLatin1Char('-')
                         + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The Database gets its name even for refused settings, so it exists with no Qt connection
    // behind it.
    remi_db = Database(name);
    // Refused settings make no connection at all: every statement fails as
    // an unreachable database, the login and --create-schema say why.
    if (!connection_.refusal.isEmpty()) {
        qCWarning(lc_db).noquote() << connection_.refusal;
        return;
    }
    if (connection_.embedded()) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(connection_.sqlite_file);
        // A locked database is waited on for up to 2000 ms before a statement fails.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
    } else if (connection_.driver == ConnectionSettings::Driver::Firebird) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name);
        db.setDatabaseName(connection_.database);
        db.setUserName(connection_.user);
        db.setPassword(connection_.password);
        // Firebird is always given a host, localhost when none is set; PostgreSQL without a host
        // is left to libpq's default.
        db.setHostName(connection_.host.isEmpty() ? QStringLiteral("localhost") : connection_.host);
        db.setPort(connection_.port);
        // The connection's character set, UTF8 unless the settings name another.
        db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=") + connection_.charset);
    } else {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setDatabaseName(connection_.database);
        db.setUserName(connection_.user);
        db.setPassword(connection_.password);
        if (!connection_.host.isEmpty())
            db.setHostName(connection_.host);
        db.setPort(connection_.port);
        db.setConnectOptions(connection_.server_options());
    }
}

void TF_DBMDL::connect_database()
{
    // A second call returns at once.
    if (remi_db.is_open())
        return;
    if (!connection_.refusal.isEmpty())
        throw DbError(connection_.refusal, true);
    // An in-memory database has no file or folder to prepare.
    if (connection_.embedded() && connection_.sqlite_file != QLatin1String(":memory:")) {
        const QString &file = connection_.sqlite_file;
        // The folder is made first, so the empty file below can be created in it.
        owner_files::make_folder(QFileInfo(file).absolutePath());
        // SQLite would make a new file readable by all (0644); an empty one
        // is a new database to it, and its -wal and -shm files take its mode.
        if (!QFileInfo::exists(file))
            owner_files::create_empty(file);
    }
    remi_db.ensure_open();
    if (connection_.embedded()) {
        // Write-ahead logging for the embedded file; this is what brings the -wal and -shm files
        // checked by the data folder's warning.
        remi_db.query(QStringLiteral("pragma journal_mode=wal"));
        // The embedded database gets its missing tables; a server goes through create_added
        // instead.
        schema::create_missing(remi_db);
    } else {
        schema::create_added(remi_db);
    }
}

EnrolRow read_enrol(const Database &db)
{
    // Only the first row is read; an empty table leaves both texts empty.
    QSqlQuery q = db.query(QStringLiteral("select name, japum from enrol"));
    EnrolRow row;
    if (q.next()) {
        row.name = q.value(0).toString();
        row.japum = q.value(1).toString();
    }
    return row;
}

bool TF_DBMDL::save_settings(const PlantSettings &next, const QList<PlantSettings::Key> &keys, QString *error)
{
    // Refused before the file is touched: nothing is written and `settings` keeps its old values.
    if (!session::of(remi_db).may(session::Right::Settings)) {
        *error = session::refusal(session::Right::Settings);
        return false;
    }
    if (!next.write(settings_path_, keys, error))
        return false;
    // The in-memory settings change only after the file write succeeded.
    settings = next;
    return true;
}
