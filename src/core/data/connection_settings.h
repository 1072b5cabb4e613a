#pragma once
#include <QString>

// How the data module reaches the database.  Kept in a small file of its
// own beside the settings file (the password never lives in the source);
// environment variables VELDARO_DB_DRIVER, _FILE, _NAME, _USER, _PASSWORD,
// _HOST, _PORT, _SSLMODE, _SSLROOTCERT and _CHARSET override it, for tests and for
// trying another server.  Every value is checked against what its key
// takes before any of it reaches libpq's options (`refusal`).
//
// Without a file the program uses the embedded SQLite database in the
// user's data folder, which needs no set-up at all.
struct ConnectionSettings {
    enum class Driver { Sqlite, Postgres, Firebird };

    Driver driver = Driver::Sqlite;
    QString alias = QStringLiteral("rc_local");
    // PostgreSQL's database name; Firebird's database path on the server
    // or its alias there.
    QString database = QStringLiteral("rc_db");
    QString user;
    QString password;
    // One server, or the plant's pair ("db1,db2"): the one that takes
    // writes is used, and after a failover the new one (libpq's
    // target_session_attrs=read-write).
    QString host;
    int port = 5432;  // Firebird's 3050 when its driver is chosen
    // One port a host when they differ ("5432,5433"); empty: `port` for all.
    QString ports;
    // libpq's sslmode, one of its six words ("disable", "allow", "prefer",
    // "require", "verify-ca", "verify-full"); empty: libpq's default,
    // "prefer" (encrypted when the server offers it).  No password in the
    // file: libpq's password file (~/.pgpass, PGPASSFILE) is asked.
    QString sslmode;
    // The root certificate (an absolute path) that verify-ca and
    // verify-full check the server's certificate against; empty: libpq's
    // ~/.postgresql/root.crt.
    QString sslrootcert;
    // Firebird: the character set the connection speaks (UTF8 unless told;
    // the server converts to and from the database's own, KSC_5601 in many
    // plants, and refuses what that cannot hold).
    QString charset = QStringLiteral("UTF8");
    QString sqlite_file;  // the embedded database's file
    // Why the settings cannot be used, each key or variable named with its
    // value; empty when they can.  The data module makes no connection
    // with refused settings: nothing of them reaches libpq.
    QString refusal;

    bool embedded() const { return driver == Driver::Sqlite; }
    bool server_pair() const { return host.contains(QLatin1Char(',')); }
    // The libpq options beyond host, port, user and password (the values
    // as `load` checked them).
    QString server_options() const;

    // `environment` false: the file alone, without the VELDARO_DB_*
    // variables (each side of a copy between two databases).
    static ConnectionSettings load(const QString &path, bool environment = true);
    static QString default_path(const QString &settings_path);
    static QString default_sqlite_file();
    // What the office is told at start-up when the file holds a password and
    // other accounts of the PC may read it; empty otherwise.
    static QString exposed_password_warning(const QString &path);
    // What the office is told when a connection reached `host`, another
    // machine, without encryption.
    static QString unencrypted_notice(const QString &host);
};
