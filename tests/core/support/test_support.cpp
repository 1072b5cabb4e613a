/*
 * Helpers for the core tests: choosing the engine from VELDARO_TEST_DB, making sure the
 * server-side database exists before a test connects, dropping and recreating the schema, planting
 * triggers that refuse writes, inserting sample orders, trucks and loads, and running work on
 * several connections at once. TestPlant ties these together: it builds a TF_DBMDL with a settings
 * file in its dir, connects it, and resets the schema, so each test starts from the tables this
 * build defines. The server helpers open a short-lived named Qt connection and remove it only
 * after its QSqlDatabase handle has left scope.
 */
#include "test_support.h"
#include "core/framework/guarded.h"
#include "core/data/schema.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>

#include <barrier>
#include <exception>
#include <mutex>
#include <thread>

QString test_engine()
{
    // Unset or empty means sqlite; in test_connection, any value other than postgres or firebird
    // also ends up as SQLite.
    const QString e = qEnvironmentVariable("VELDARO_TEST_DB");
    return e.isEmpty() ? QStringLiteral("sqlite") : e;
}

namespace {
// Connects to the server's own postgres database with the test's credentials and creates
// c.database when pg_database has no row of that name; if the admin connection does not open,
// nothing is made.
void ensure_pg_database(const ConnectionSettings &c)
{
    const QString name = QStringLiteral("pg-admin");
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        admin.setHostName(c.host);
        admin.setPort(c.port);
        admin.setUserName(c.user);
        admin.setPassword(c.password);
        admin.setDatabaseName(QStringLiteral("postgres"));
        if (admin.open()) {
            QSqlQuery q(admin);
            q.prepare(QStringLiteral("select 1 from pg_database where datname = :n"));
            q.bindValue(QStringLiteral(":n"), c.database);
            // A database is created only when the lookup ran and found no row, so a failed lookup
            // creates nothing.
            if (q.exec() && !q.next()) {
                // Identifiers cannot be bound; the name is the test's own.
                QSqlQuery create(admin);
                create.exec(QStringLiteral("create database \"%1\"").arg(c.database));
            }
            admin.close();
        }
    }
    // Called after the inner block has destroyed the handle, because Qt removes a connection
    // cleanly only when no QSqlDatabase copy of it is still alive.
    QSqlDatabase::removeDatabase(name);
}

// A database on the throw-away Firebird server (VELDARO_TEST_FB_DIR,
// scripts/fb-server.sh), made at its first use.
void ensure_fb_database(const ConnectionSettings &c, const QString &charset = QStringLiteral("UTF8"))
{
    // Holds the names already handled in this process, so each database is probed at most once per
    // run.
    static QStringList made;
    if (made.contains(c.database))
        return;
    const QString name = QStringLiteral("fb-probe");
    bool there = false;
    {
        QSqlDatabase probe = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name);
        // An empty host falls back to localhost.
        probe.setHostName(c.host.isEmpty() ? QStringLiteral("localhost") : c.host);
        probe.setPort(c.port);
        probe.setUserName(c.user);
        probe.setPassword(c.password);
        probe.setDatabaseName(c.database);
        there = probe.open();
        probe.close();
    }
    QSqlDatabase::removeDatabase(name);
    // If the open fails for any reason, the script is asked to create a database named after the
    // file's base name, e.g. /tmp/fb/orders.fdb gives orders, in the given charset; the name is
    // recorded as made whatever the script returns.
    if (!there)
        run_script(QStringLiteral("fb-server.sh"), {QStringLiteral("create"), qEnvironmentVariable("VELDARO_TEST_FB_DIR"),
                                                    QFileInfo(c.database).completeBaseName(), charset});
    made << c.database;
}
}

ConnectionSettings test_connection(const QString &sqlite_file)
{
    ConnectionSettings c = ConnectionSettings::load(QString());
    if (test_engine() == QLatin1String("postgres")) {
        c.driver = ConnectionSettings::Driver::Postgres;
        ensure_pg_database(c);
    } else if (test_engine() == QLatin1String("firebird")) {
        c.driver = ConnectionSettings::Driver::Firebird;
        ensure_fb_database(c);
    } else {
        c.driver = ConnectionSettings::Driver::Sqlite;
        // An empty file name selects an in-memory SQLite database, which lasts only as long as its
        // connection.
        c.sqlite_file = sqlite_file.isEmpty() ? QStringLiteral(":memory:") : sqlite_file;
    }
    return c;
}

// Returns nothing when the engine's server is not set up (VELDARO_TEST_PG_HOST or
// VELDARO_TEST_FB_DIR empty), which lets the caller skip. Any engine other than postgres is
// handled as Firebird.
std::optional<ConnectionSettings> test_server_database(const QString &engine, const QString &name,
                                                      const QString &charset)
{
    ConnectionSettings c = ConnectionSettings::load(QString(), false);
    if (engine == QLatin1String("postgres")) {
        if (qEnvironmentVariable("VELDARO_TEST_PG_HOST").isEmpty())
            return std::nullopt;
        c.driver = ConnectionSettings::Driver::Postgres;
        c.host = qEnvironmentVariable("VELDARO_TEST_PG_HOST");
        // An unset or non-numeric variable gives port 0.
        c.port = qEnvironmentVariableIntValue("VELDARO_TEST_PG_PORT");
        c.user = QStringLiteral("rc");
        c.database = name;
        ensure_pg_database(c);
        return c;
    }
    if (qEnvironmentVariable("VELDARO_TEST_FB_DIR").isEmpty())
        return std::nullopt;
    c.driver = ConnectionSettings::Driver::Firebird;
    c.host = QStringLiteral("localhost");
    c.port = qEnvironmentVariableIntValue("VELDARO_TEST_FB_PORT");
    c.user = QStringLiteral("SYSDBA");
    c.password = QStringLiteral("masterkey");
    // e.g. folder /tmp/fb and name orders give /tmp/fb/orders.fdb, which ensure_fb_database turns
    // back into orders for the script.
    c.database = qEnvironmentVariable("VELDARO_TEST_FB_DIR") + QLatin1Char('/') + name + QStringLiteral(".fdb");
    ensure_fb_database(c, charset);
    return c;
}

void drop_schema(const Database &db)
{
    // Only tables that exist are dropped, so this also works on an empty database.
    const QStringList missing = schema::missing_tables(db);
    for (const schema::Table &t : schema::tables())
        if (!missing.contains(QString::fromLatin1(t.name)))
            db.exec(QStringLiteral("drop table %1").arg(QString::fromLatin1(t.name)));
    // The server's functions as this build makes them, not as an earlier run left them.
    if (db.is_postgres())
        for (const schema::ServerFunction &f : schema::server_functions())
            db.exec(QStringLiteral("drop function if exists %1").arg(QString::fromLatin1(f.name)));
}

bool ready_for_test_servers(const QString &folder)
{
    if (!QFile::exists(QStringLiteral("/usr/lib/postgresql/15/bin/initdb")))
        return false;
    // Adds execute for group and others, so processes of other users can enter the folder; returns
    // false and changes nothing when initdb is not at that path.
    QFile::setPermissions(folder, QFile::permissions(folder) | QFile::ExeOther | QFile::ExeGroup);
    return true;
}

// Runs the named script from VELDARO_SCRIPTS_DIR with its output on this process's channels;
// returns -1 if it has not finished within 120 s, otherwise its exit code.
int run_script(const QString &name, const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(qEnvironmentVariable("VELDARO_SCRIPTS_DIR") + QLatin1Char('/') + name, args);
    if (!p.waitForFinished(120000))
        return -1;
    return p.exitCode();
}

void reset_schema(const Database &db)
{
    // Dropping comes first so create_missing rebuilds every table rather than skipping those left
    // by an earlier run.
    drop_schema(db);
    schema::create_missing(db);
}

// An empty event removes what an earlier call planted. The name is refuse_ plus the table, e.g.
// cholha gives refuse_cholha. PostgreSQL needs the table to drop a trigger and has a function
// behind it; Firebird has a named exception.
void refuse_writes(const Database &db, const QString &table, const QString &event)
{
    const QString name = QStringLiteral("refuse_") + table;
    if (event.isEmpty()) {
        db.exec(db.is_postgres() ? QStringLiteral("drop trigger %1 on %2").arg(name, table)
                                 : QStringLiteral("drop trigger %1").arg(name));
        if (db.engine() == Engine::Firebird)
            db.exec(QStringLiteral("drop exception %1").arg(name));
        else if (db.is_postgres())
            db.exec(QStringLiteral("drop function %1").arg(name));
        return;
    }
    switch (db.engine()) {
    case Engine::Postgres:
        // create or replace lets a second planting reuse the function.
        db.exec(QStringLiteral("create or replace function %1() returns trigger language plpgsql as"
                               " $$ begin raise exception 'refused'; end $$").arg(name));
        db.exec(QStringLiteral("create trigger %1 before %2 on %3 for each row execute function %1()").arg(name, event, table));
        break;
    case Engine::Firebird:
        db.exec(QStringLiteral("create or alter exception %1 'refused'").arg(name));
        // %1 is the name, %2 the event and %3 the table; Firebird's form names the table before
        // the event.
        db.exec(QStringLiteral("create trigger %1 for %3 before %2 as begin exception %1; end").arg(name, event, table));
        break;
    case Engine::Sqlite:
        // raise(abort) ends the statement with the message 'refused'.
        db.exec(QStringLiteral("create trigger %1 before %2 on %3 begin select raise(abort, 'refused'); end").arg(name, event, table));
        break;
    }
}

TestPlant::TestPlant(Storage storage)
{
    settings_path = dir.filePath(QStringLiteral("Vorn.Ini"));
    // OnDisk puts the SQLite file in dir; otherwise the empty name makes test_connection pick
    // memory. Server engines ignore the file.
    const QString file = storage == OnDisk ? dir.filePath(QStringLiteral("rc_db.sqlite")) : QString();
    dbm = std::make_unique<TF_DBMDL>(settings_path, test_connection(file));
    dbm->connect_database();
    reset_schema(dbm->db());
}

TestPlant::~TestPlant() = default;

void TestPlant::exec(const QString &sql, const Params &params) const
{
    try {
        db().exec(sql, params);
    } catch (const DbError &e) {
        // Marks the test failed with the database's message, then rethrows so the caller stops at
        // the failing statement.
        QTest::qFail(qPrintable(e.message()), __FILE__, __LINE__);
        throw;
    }
}

void add_order(const TestPlant &p, const char *day, const char *seq, double m3, double shipped, const char *state)
{
    // v_reorder is what is left to ship, m3 minus shipped, e.g. 6 ordered and 2 shipped give 4.
    p.exec(QStringLiteral("insert into r_suju (ilja, seq, v_inout, v_station, remi_code, v_rule, order_m3,"
                          " v_outorder, v_reorder, v_ccount, v_state, time_, cement, japum, v_hon) values"
                          " (:d, :s, :c, :st, '1004', '25-210-12', :m3, :o, :r, 0, :state, '08:00', '보통', 'AE', '0.8')"),
           {{":d", QString::fromLatin1(day)}, {":s", QString::fromLatin1(seq)},
            {":c", QStringLiteral("거래처%1").arg(QString::fromLatin1(seq))},
            {":st", QStringLiteral("현장%1").arg(QString::fromLatin1(seq))},
            {":m3", m3}, {":o", shipped}, {":r", m3 - shipped}, {":state", QString::fromLatin1(state)}});
}

void add_truck(const TestPlant &p, const char *code, const char *number, const char *state, const char *station)
{
    p.exec(QStringLiteral("insert into car_code (saup, code, scode, name, c_state, c_dsum, c_msum, c_station)"
                          " values ('AA', :c, :n, '기사', :s, 7, 7, :st)"),
           {{":c", QString::fromLatin1(code)}, {":n", QString::fromLatin1(number)},
            {":s", QString::fromLatin1(state)}, {":st", QString::fromUtf8(station)}});
}

void add_load(const TestPlant &p, const char *date, const char *fdate, const char *seq, const char *count,
              const char *car, const char *time, double m3)
{
    p.exec(QStringLiteral("insert into cholha (o_date, o_fdate, o_otime, o_scode, o_count, o_carnum,"
                          " o_hogi, o_outorder, o_moltal, o_ccode, o_return) values"
                          " (:d, :f, :t, :s, :c, :car, '1', :q, 0, '0000', '**')"),
           {{":d", QString::fromLatin1(date)}, {":f", QString::fromLatin1(fdate)},
            {":t", QString::fromLatin1(time)}, {":s", QString::fromLatin1(seq)},
            {":c", QString::fromLatin1(count)}, {":car", QString::fromLatin1(car)}, {":q", m3}});
}

// Each piece runs on its own thread with its own clone of p's connection and receives its index. A
// barrier holds all pieces until every clone has tried to open, so the work starts together.
// Returns one line per failed piece, e.g. "piece 2: refused"; an empty list means all pieces
// succeeded.
QStringList run_together(const TestPlant &p, int pieces, const ConnectionWork &work)
{
    QStringList failures;
    std::mutex failures_lock;
    std::barrier start(pieces);
    std::vector<std::thread> threads;
    const QString source = p.db().connection_name();
    for (int piece = 0; piece < pieces; ++piece) {
        // Qt's connections belong to the thread that made them.
        const QString name = QStringLiteral("together-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        threads.emplace_back([&, piece, name] {
            QString failure;
            {
                QSqlDatabase::cloneDatabase(source, name);
                Database db(name);
                try {
                    db.ensure_open();
                } catch (const DbError &e) {
                    failure = e.message();
                }
                // Every thread arrives here, even after a failed open, because otherwise the
                // others would wait on the barrier forever.
                start.arrive_and_wait();
                if (failure.isEmpty()) {
                    try {
                        work(db, piece);
                    } catch (const DbError &e) {
                        failure = e.message();
                    } catch (const std::exception &e) {
                        failure = QString::fromUtf8(e.what());
                    }
                }
                // Closed inside the block so that db and this handle are gone before
                // removeDatabase runs.
                QSqlDatabase::database(name, false).close();
            }
            QSqlDatabase::removeDatabase(name);
            if (!failure.isEmpty()) {
                const std::lock_guard guard(failures_lock);
                failures << QStringLiteral("piece %1: %2").arg(piece).arg(failure);
            }
        });
    }
    for (std::thread &t : threads)
        t.join();
    return failures;
}

shipment_recording::Input test_load(const QTime &time, int unit)
{
    shipment_recording::Input in;
    in.unit = unit;
    in.order_no = QStringLiteral("01");
    in.product_code = QStringLiteral("1004");
    in.quantity = QStringLiteral("6");
    in.vehicle_no = QStringLiteral("1111");
    in.vehicle_code = QStringLiteral("81-1111-1");
    in.site_name = QStringLiteral("현장01");
    in.board_date = QStringLiteral("2026-03-02");
    in.today = QDate(2026, 3, 2);
    in.time = time;
    return in;
}

operators::Operator test_operator(const QString &name, session::Role role)
{
    operators::Operator o;
    o.name = name;
    o.role = role;
    return o;
}

operators::Credentials add_test_admin(const Database &db)
{
    operators::add(db, test_operator(QStringLiteral("김관리"), session::Role::Admin), QStringLiteral("admin-pw"), {});
    const auto s = operators::log_in(db, QStringLiteral("김관리"), QStringLiteral("admin-pw"));
    // Gives empty credentials when the log-in returns nothing.
    return s ? operators::Credentials{s->name, s->proof} : operators::Credentials{};
}

// Returns the ActionError's message, or an empty string when the action succeeds; any other
// exception passes through.
QString refusal_of(const std::function<void()> &action)
{
    try {
        action();
    } catch (const ActionError &e) {
        return e.message();
    }
    return QString();
}
