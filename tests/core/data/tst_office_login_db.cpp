#include "core/data/change_log.h"
#include "core/data/operators.h"
#include "core/data/schema.h"
#include "core/data/session.h"
#include "core/data/ticket_data.h"
#include "core/data/ticket_register.h"
#include "core/framework/guarded.h"
#include "core/orders/order_db.h"
#include "core/shipments/shipment_edit_db.h"
#include "test_support.h"

#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTest>

using operators::Credentials;
using operators::Operator;
using session::Role;

// An office PC's login on the server, a member of the group that
// scripts/server-roles.sql sets up: the change log and the ticket register
// only read and appended, no password hash read, operators changed only
// through the function that checks an administrator, nothing made in the
// schema; and the program's start and work go on under it.
class TestOfficeLogin : public QObject {
    Q_OBJECT

    // The owner's data module: makes the schema and runs the script.
    std::unique_ptr<TestPlant> owner;
    // Roles belong to the whole cluster: named after this test's own
    // database, the only one where a crashed run can have left their rights.
    QString group = qEnvironmentVariable("VELDARO_DB_NAME") + QStringLiteral("_office");
    QString login = qEnvironmentVariable("VELDARO_DB_NAME") + QStringLiteral("_pc1");
    QString psql;

    const Database &owner_db() const { return owner->db(); }

    // psql's exit code and what it said.
    std::pair<int, QString> run_roles_script()
    {
        const ConnectionSettings c = test_connection();
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(psql, {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-h"), c.host,
                       QStringLiteral("-p"), QString::number(c.port), QStringLiteral("-U"), c.user,
                       QStringLiteral("-d"), c.database, QStringLiteral("-v"), QStringLiteral("office=") + group,
                       QStringLiteral("-f"),
                       qEnvironmentVariable("VELDARO_SCRIPTS_DIR") + QStringLiteral("/server-roles.sql")});
        if (!p.waitForFinished(60000))
            return {-1, QStringLiteral("psql did not end")};
        return {p.exitCode(), QString::fromUtf8(p.readAll())};
    }

    void drop_roles()
    {
        for (const QString &role : {login, group}) {
            if (owner_db().scalar(QStringLiteral("select 1 from pg_roles where rolname = :r"), {{":r", role}}).isNull())
                continue;
            // Identifiers cannot be bound; the names are the test's own.
            owner_db().exec(QStringLiteral("drop owned by %1").arg(role));
            owner_db().exec(QStringLiteral("drop role %1").arg(role));
        }
    }

    // The office PC's data module, connected as its program connects.
    std::unique_ptr<TF_DBMDL> office() const
    {
        ConnectionSettings c = test_connection();
        c.user = login;
        auto dbm = std::make_unique<TF_DBMDL>(owner->settings_path, c);
        dbm->connect_database();
        return dbm;
    }

    // The SQLSTATE a statement fails with, empty when it runs.
    static QString refusal_code(const Database &db, const QString &sql)
    {
        QSqlQuery q(db.connection());
        return q.exec(sql) ? QString() : q.lastError().nativeErrorCode();
    }



    int count(const char *table) const
    {
        return owner_db().scalar(QStringLiteral("select count(*) from %1").arg(QString::fromLatin1(table))).toInt();
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (test_engine() != QLatin1String("postgres"))
            QSKIP("the server's roles: PostgreSQL only");
        psql = QStandardPaths::findExecutable(QStringLiteral("psql"));
        if (psql.isEmpty())
            psql = QStandardPaths::findExecutable(QStringLiteral("psql"), {QStringLiteral("/usr/lib/postgresql/15/bin")});
        if (psql.isEmpty())
            QSKIP("psql is not installed");
        owner = std::make_unique<TestPlant>();
        drop_roles();  // left by a run that crashed
    }

    // A fresh schema, the script run on it, a login in the group.
    void init()
    {
        reset_schema(owner_db());
        const auto [code, said] = run_roles_script();
        QVERIFY2(code == 0, qPrintable(said));
        if (owner_db().scalar(QStringLiteral("select 1 from pg_roles where rolname = :r"), {{":r", login}}).isNull())
            owner_db().exec(QStringLiteral("create role %1 login in role %2").arg(login, group));
    }

    void cleanupTestCase()
    {
        if (owner)
            drop_roles();
    }

    void a_statement_against_the_history_or_the_hashes_is_refused_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("a hash read") << "select pw_hash from operators";
        QTest::newRow("every column of the operators") << "select * from operators";
        QTest::newRow("the log changed") << "update change_log set op_name = 'x'";
        QTest::newRow("the log deleted") << "delete from change_log";
        QTest::newRow("the log emptied") << "truncate change_log";
        QTest::newRow("the register changed") << "update ticket_register set reprint = 'N'";
        QTest::newRow("the register deleted") << "delete from ticket_register";
        QTest::newRow("the register emptied") << "truncate ticket_register";
        QTest::newRow("an operator added") << "insert into operators (name, role, pw_hash, active)"
                                              " values ('침입', '관리', '$argon2id$v=19$m=8,t=1,p=1$c2FsdA$eA', 'YES')";
        QTest::newRow("an operator changed") << "update operators set role = '관리'";
        QTest::newRow("an operator deleted") << "delete from operators";
        QTest::newRow("a function made") << "create function public.keep_log() returns trigger language plpgsql"
                                            " as $f$ begin return null; end $f$";
        QTest::newRow("a table made") << "create table public.change_log_copy (entry_id varchar(40))";
        QTest::newRow("a trigger on the log") << "create trigger keep before update on change_log for each row"
                                                 " execute function suppress_redundant_updates_trigger()";
        QTest::newRow("the log dropped") << "drop table change_log";
        QTest::newRow("the operator function taken over")
            << "alter function veldaro_operator_check(varchar, varchar) security invoker";
    }

    void a_statement_against_the_history_or_the_hashes_is_refused()
    {
        QFETCH(QString, sql);
        {
            // The statement itself is sound: its owner may run it.
            Transaction tx(owner_db());
            QCOMPARE(refusal_code(owner_db(), sql), QString());
        }
        const auto dbm = office();
        QCOMPARE(refusal_code(dbm->db(), sql), QStringLiteral("42501"));
    }

    // A table the schema gains must be named in the script, or the office
    // cannot work with it.
    void the_office_reads_every_table_of_the_schema()
    {
        for (const schema::Table &t : schema::tables()) {
            const bool reads = owner_db()
                                   .scalar(QStringLiteral("select has_any_column_privilege(:r, :t, 'select')"),
                                           {{":r", login}, {":t", QString::fromLatin1(t.name)}})
                                   .toBool();
            QVERIFY2(reads, t.name);
        }
    }

    void operators_log_in_and_are_changed_through_the_functions()
    {
        const Credentials admin = add_test_admin(owner_db());
        operators::add(owner_db(), test_operator(QStringLiteral("이출하"), Role::Shipping), QStringLiteral("ship-pw"), admin);

        const auto dbm = office();
        const Database &db = dbm->db();
        QVERIFY(operators::accounts_on(db));
        QCOMPARE(operators::list(db).size(), 2);
        QVERIFY(!operators::log_in(db, QStringLiteral("이출하"), QStringLiteral("ship-pw!")));
        const auto s = operators::log_in(db, QStringLiteral("이출하"), QStringLiteral("ship-pw"));
        QVERIFY(s);
        QCOMPARE(s->role, Role::Shipping);
        operators::log_login(db, s->name);

        // The operators window under the office login: an administrator's
        // change goes through, anyone else's is refused.
        operators::add(db, test_operator(QStringLiteral("박사무"), Role::Office), QStringLiteral("office-pw"), admin);
        operators::set_role(db, QStringLiteral("이출하"), Role::Office, admin);
        QVERIFY_THROWS_EXCEPTION(ActionError, operators::set_role(db, QStringLiteral("이출하"), Role::Admin,
                                                                  Credentials{s->name, s->proof}));
        const auto changed = operators::log_in(db, QStringLiteral("이출하"), QStringLiteral("ship-pw"));
        QVERIFY(changed);
        QCOMPARE(changed->role, Role::Office);
        QVERIFY(operators::log_in(db, QStringLiteral("박사무"), QStringLiteral("office-pw")));
        // Made, changed, logged in: each in the log, written by the office.
        QCOMPARE(count("change_log"), 5);
    }

    void a_load_is_recorded_and_its_ticket_registered()
    {
        add_order(*owner, "2026-03-02", "01", 30, 0);
        add_truck(*owner, "81-1111-1", "1111", "YES");
        const auto dbm = office();
        const Database &db = dbm->db();

        const auto first = shipment_recording::record(db, test_load(QTime(9, 0)), {});
        QCOMPARE(first.trip_no, 1);
        shipment_recording::Input journalled = test_load(QTime(9, 30));
        journalled.load_id = QStringLiteral("office-load-2");
        journalled.journalled_at = QStringLiteral("2026-03-02T09:30:00");
        QVERIFY(shipment_recording::record_once(db, journalled));
        QVERIFY(!shipment_recording::record_once(db, journalled));  // a replay writes nothing

        TicketData ticket;
        ticket.origin.path = QStringLiteral("console");
        ticket.origin.book = QStringLiteral("cholha");
        ticket.origin.work_date = QStringLiteral("2026-03-02");
        ticket.origin.order_no = QStringLiteral("01");
        ticket.origin.trip = QStringLiteral("001");
        ticket.origin.load_time = QStringLiteral("09:00:00");
        const ChangeAuthor author{QStringLiteral("이출하"), QStringLiteral("office-1")};
        QVERIFY(!ticket_register::record(db, author, ticket, QString(), QDateTime::currentDateTime(), {}).reprint);
        QVERIFY(ticket_register::record(db, author, ticket, QString(), QDateTime::currentDateTime(), {}).reprint);

        QCOMPARE(count("cholha"), 2);
        QCOMPARE(count("cholha_ident"), 1);
        QCOMPARE(count("ticket_register"), 2);
        QCOMPARE(owner_db().scalar(QStringLiteral("select v_ccount from r_suju where seq = '01'")).toInt(), 2);
        QCOMPARE(owner_db().scalar(QStringLiteral("select c_dsum from car_code")).toInt(), 2);
        QCOMPARE(count("change_log"), 4);  // each load and its order
    }

    void the_editor_and_order_entry_save()
    {
        add_order(*owner, "2026-03-02", "01", 30, 0);
        add_truck(*owner, "81-1111-1", "1111", "YES");
        const auto dbm = office();
        const Database &db = dbm->db();

        shipment_edit_db::SaveRequest save;
        save.board_date = QStringLiteral("2026-03-02");
        save.site = QStringLiteral("현장01");
        shipment_edit_db::Shipment &s = save.shipment;
        s.o_fdate = s.o_date = QStringLiteral("2026-03-02");
        s.o_otime = QStringLiteral("10:00:00");
        s.o_outorder = 6;
        s.o_ccode = QStringLiteral("1111");
        s.o_carnum = QStringLiteral("81-1111-1");
        s.o_scode = QStringLiteral("01");
        s.o_return = QStringLiteral("**");
        s.o_hogi = QStringLiteral("1");
        QCOMPARE(shipment_edit_db::save(db, save).o_count, QStringLiteral("001"));
        const auto stored = shipment_edit_db::occupant(db, QStringLiteral("2026-03-02"), QStringLiteral("10:00:00"));
        QVERIFY(stored);
        shipment_edit_db::delete_shipment(db, *stored, QStringLiteral("2026-03-02"));

        order_db::OrderEntry order;
        order.ilja = QStringLiteral("2026-03-02");
        order.seq = QStringLiteral("02");
        order.grcd = QStringLiteral("A001");
        order.v_inout = QStringLiteral("대한건설");
        order.code = QStringLiteral("001");
        order.remi_code = QStringLiteral("1004");
        order.order_m3 = QStringLiteral("12");
        order.danga = QStringLiteral("66000");
        QCOMPARE(order_db::insert_order(db, order), QStringLiteral("02"));
        order.order_m3 = QStringLiteral("18");
        QVERIFY(order_db::update_order(db, order));

        QCOMPARE(count("cholha"), 0);
        QCOMPARE(owner_db().scalar(QStringLiteral("select order_m3 from r_suju where seq = '02'")).toDouble(), 18.0);
        QCOMPARE(count("change_log"), 6);  // the load and its order twice, the order twice
    }

    // A login that may not make them cannot start on a database lacking
    // what the program adds; it says who can mend it, and the owner's
    // start mends it.
    void what_only_the_owner_makes_is_asked_of_the_owner()
    {
        owner_db().exec(QStringLiteral("drop index cholha_ident_ix1"));
        try {
            office();
            QFAIL("the office login made an index");
        } catch (const DbError &e) {
            QVERIFY2(e.message().contains(QLatin1String("veldaro --create-schema")), qPrintable(e.message()));
        }
        schema::create_added(owner_db());
        office();
    }

    // The script run again after an update's schema gained a table.
    void a_second_run_gives_the_rights_on_a_new_table()
    {
        owner_db().exec(QStringLiteral("drop table ticket_register"));
        schema::create_missing(owner_db());
        const auto dbm = office();
        const QString insert = QStringLiteral("insert into ticket_register (entry_id) values ('x')");
        QCOMPARE(refusal_code(dbm->db(), insert), QStringLiteral("42501"));
        const auto [code, said] = run_roles_script();
        QVERIFY2(code == 0, qPrintable(said));
        QCOMPARE(refusal_code(dbm->db(), insert), QString());
        QCOMPARE(refusal_code(dbm->db(), QStringLiteral("delete from ticket_register")), QStringLiteral("42501"));
    }

    // A load refused for a right the server's roles lack waits in the
    // journal until someone mends them, as for a missing table.
    void a_load_refused_for_a_missing_right_waits()
    {
        add_order(*owner, "2026-03-02", "01", 30, 0);
        add_truck(*owner, "81-1111-1", "1111", "YES");
        owner_db().exec(QStringLiteral("revoke insert on cholha from %1").arg(group));
        const auto dbm = office();
        try {
            shipment_recording::record(dbm->db(), test_load(QTime(9, 0)), {});
            QFAIL("recorded without the right");
        } catch (const DbError &e) {
            QVERIFY2(e.retry_later(), qPrintable(e.message()));
        }
        QCOMPARE(count("cholha"), 0);
        QCOMPARE(owner_db().scalar(QStringLiteral("select v_ccount from r_suju")).toInt(), 0);
    }
};

QTEST_GUILESS_MAIN(TestOfficeLogin)
#include "tst_office_login_db.moc"
