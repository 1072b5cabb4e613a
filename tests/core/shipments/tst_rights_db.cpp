/*
 * Checks that guarded operations refuse an operator whose role is too low, whatever window or key
 * reaches them. operations maps a name to a call of one operation with fixed arguments. The
 * data-driven case logs in an operator with the row's role and runs the named operation. It then
 * expects one of two outcomes: the refusal text naming the needed role, with the row counts of
 * four tables unchanged, or no rights refusal at all. A second case turns accounts on without any
 * login and expects even Shipping's operations to be refused. cleanup turns accounts off after
 * every test function, so the accounts setting does not carry over into the next one.
 */
#include "core/data/change_log.h"
#include "core/data/data_module.h"
#include "core/data/session.h"
#include "core/framework/database.h"
#include "core/framework/guarded.h"
#include "core/masterdata/vehicle_db.h"
#include "core/masterdata/vehicle_queries.h"
#include "core/orders/order_db.h"
#include "core/orders/order_queries.h"
#include "core/shipments/shipment_edit_db.h"
#include "core/shipments/yusa_db.h"
#include "test_support.h"

#include <QSqlQuery>
#include <QTest>

using session::Role;

// The rights are checked by the operations themselves: whatever window,
// key or right-click reaches one, an operator without the role is refused
// with the role named and nothing is changed or logged.
class TestRights : public QObject {
    Q_OBJECT

    using Operation = std::function<void(TF_DBMDL &)>;

    // The arguments are fixed and are either empty or name the fixture's order 01 and truck
    // 81-1111-1; a permitted call only has to get past the rights check.
    static QHash<QString, Operation> operations()
    {
        return {
            {"insert order", [](TF_DBMDL &m) { order_db::insert_order(m.db(), {}); }},
            {"delete order", [](TF_DBMDL &m) { order_db::delete_order(m.db(), "2026-03-02", "01"); }},
            {"close order", [](TF_DBMDL &m) { orders_db::set_order_state(m.db(), "2026-03-02", "01", "NO"); }},
            {"delete vehicle", [](TF_DBMDL &m) { delete_vehicle(m.db(), "81-1111-1"); }},
            {"vehicle service", [](TF_DBMDL &m) { vehicles_db::toggle_service(m.db(), "81-1111-1", "YES"); }},
            {"editor save", [](TF_DBMDL &m) { shipment_edit_db::save(m.db(), {}); }},
            {"auto book load delete", [](TF_DBMDL &m) { yusa_db::delete_load(m.db(), "2026-03-02", "01", "001"); }},
            {"settings", [](TF_DBMDL &m) {
                 // The settings are saved unchanged; a failed save becomes an ActionError, so its
                 // message is read like the other operations' refusals.
                 QString error;
                 if (!m.save_settings(m.settings, PlantSettings::option_keys(), &error))
                     throw ActionError(error);
             }},
        };
    }

    // Row counts of the order, load, vehicle and change-log tables, as table=count texts;
    // change_log is among them, so a logged change shows up even when the data rows balance out.
    static QStringList counts(const Database &db)
    {
        QStringList out;
        for (const char *table : {"r_suju", "cholha", "car_code", "change_log"}) {
            QSqlQuery q = db.query(QStringLiteral("select count(*) from %1").arg(QLatin1String(table)));
            q.next();
            out << QStringLiteral("%1=%2").arg(QLatin1String(table), q.value(0).toString());
        }
        return out;
    }

private Q_SLOTS:
    void cleanup() { session::set_accounts_on(false); }

    void a_refused_operation_says_the_role_and_changes_nothing_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("refusal");  // empty: done
        // The row name is the operation plus the role text; refusal holds the expected message,
        // and is empty when the role may do the operation.
        const auto row = [](const char *op, Role role, const char *refusal) {
            QTest::newRow(qPrintable(QStringLiteral("%1 as %2").arg(QLatin1String(op), session::role_text(role))))
                << QString::fromLatin1(op) << int(role) << QString::fromUtf8(refusal);
        };
        // Shipping lacks 사무 for order inserts, vehicle deletes and editor saves; Office lacks 관리
        // for order deletes, auto book load deletes and settings, all of which Admin may do.
        row("insert order", Role::Shipping, "권한이 없습니다 (사무)");
        row("delete order", Role::Office, "권한이 없습니다 (관리)");
        row("delete order", Role::Admin, "");
        // Shipping may close orders and toggle vehicle service.
        row("close order", Role::Shipping, "");
        row("delete vehicle", Role::Shipping, "권한이 없습니다 (사무)");
        row("vehicle service", Role::Shipping, "");
        row("editor save", Role::Shipping, "권한이 없습니다 (사무)");
        row("auto book load delete", Role::Office, "권한이 없습니다 (관리)");
        row("settings", Role::Office, "권한이 없습니다 (관리)");
        row("settings", Role::Admin, "");
    }

    void a_refused_operation_says_the_role_and_changes_nothing()
    {
        QFETCH(QString, operation);
        QFETCH(int, role);
        QFETCH(QString, refusal);
        TestPlant p;
        // One order and one truck, so the permitted operations find the rows they name.
        add_order(p, "2026-03-02", "01", 30, 0);
        add_truck(p, "81-1111-1", "1111", "YES");
        const QStringList before = counts(p.db());
        session::set_accounts_on(true);
        // With accounts on, the session belongs to an operator with the row's role, and the change
        // log's author is set, so any logged change would land in change_log.
        session::set(p.db(), {true, QStringLiteral("이운전"), Role(role), QString()});
        change_log::set_author(p.db(), {QStringLiteral("이운전"), QStringLiteral("PC1")});
        QString said;
        try {
            operations().value(operation)(*p.dbm);
        } catch (const ActionError &e) {
            said = e.message();
        } catch (const DbError &) {
            // Allowed and tried: the empty fixture's own refusal.
        }
        // A permitted operation may still fail for other reasons, so the only thing ruled out is a
        // rights refusal; counts are not compared, because a permitted operation may change data.
        if (refusal.isEmpty()) {
            QVERIFY2(!said.startsWith(QStringLiteral("권한이 없습니다")), qPrintable(said));
            return;
        }
        // The exact refusal text, and no row added, removed or logged.
        QCOMPARE(said, refusal);
        QCOMPARE(counts(p.db()), before);
    }

    // While operators exist, a connection on which nobody logged in may
    // do nothing that needs a right (a window's worker set up wrongly).
    void nobody_logged_in_may_nothing()
    {
        // There is no session::set here: with accounts on, even the operations a logged-in
        // Shipping operator may run are refused.
        TestPlant p;
        add_order(p, "2026-03-02", "01", 30, 0);
        session::set_accounts_on(true);
        const QStringList before = counts(p.db());
        for (const QString &op : {QStringLiteral("close order"), QStringLiteral("vehicle service")}) {
            QVERIFY_THROWS_EXCEPTION(ActionError, operations().value(op)(*p.dbm));
        }
        QCOMPARE(counts(p.db()), before);
    }
};

QTEST_GUILESS_MAIN(TestRights)
#include "tst_rights_db.moc"
