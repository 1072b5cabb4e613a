/*
 * Runs statement_db::loads and statement_db::previous_orders against a TestPlant database that
 * fill sets up, then feeds the rows through statement::build and statement::checks. fill writes
 * two customers, five orders around March 2026, and loads for February, March and April; one load
 * is returned and one has no order row. The single case checks the month's rows, the statements
 * made from them, and the price check against February. It also checks that the statements'
 * quantity equals status_db::order_totals for the same dates.
 */
#include "core/reports/statement.h"
#include "core/reports/statement_db.h"
#include "core/reports/status_db.h"
#include "test_support.h"

#include <QTest>

// The statements' loads read for a month: with their orders, customers and
// prices; a load whose order is gone without one; the month's quantity the
// status window's for the same period.
class TestStatementDb : public QObject {
    Q_OBJECT

    static void fill(const TestPlant &p)
    {
        // A001 has misu H, so each of its sites gets a statement of its own; K001 has misu G and
        // VAT class N.
        p.exec("insert into customer (saup, grcd, name, kawn_sa, vat, misu, rank, julsa) values"
               " ('AA', 'A001', '대한건설(주)', 'S', 'V', 'H', 'A', '10'),"
               " ('AA', 'K001', '조달청', 'K', 'N', 'G', 'B', '0')");
        // Inserts an order of specification 0101 with the given price, VAT class and shipped
        // quantity; its site name is 현장 followed by the site code, and loads show that name as
        // their site.
        const auto order = [&](const char *day, const char *seq, const char *grcd, const char *site, double price,
                               const char *vat, double shipped) {
            p.exec("insert into r_suju (ilja, seq, grcd, v_inout, code, v_station, remi_code, v_rule, order_m3,"
                   " danga, vat, v_outorder, v_state) values (:d, :s, :g, '거래처', :c, :st, '0101', '25-24-150',"
                   " 100, :p, :v, :o, 'YES')",
                   {{":d", QString::fromLatin1(day)}, {":s", QString::fromLatin1(seq)}, {":g", QString::fromLatin1(grcd)},
                    {":c", QString::fromLatin1(site)}, {":st", QStringLiteral("현장") + QString::fromLatin1(site)},
                    {":p", price}, {":v", QString::fromLatin1(vat)}, {":o", shipped}});
        };
        // February's order gives A001's site 001 its previous price of 70,000, which the check
        // compares with March's 72,000; April's order and load lie outside the month.
        order("2026-02-26", "01", "A001", "001", 70000, "V", 6);
        order("2026-03-02", "01", "A001", "001", 72000, "V", 15);
        order("2026-03-02", "02", "A001", "002", 70000, "V", 6);
        order("2026-03-03", "01", "K001", "001", 65000, "N", 6);
        order("2026-04-01", "01", "K001", "001", 65000, "N", 6);
        // The February and April loads fall outside the March period and must not be read.
        add_load(p, "2026-02-26", "2026-02-26", "01", "001", "81-1111-1", "08:00:00", 6);
        add_load(p, "2026-03-02", "2026-03-02", "01", "001", "81-1111-1", "08:00:00", 6);
        add_load(p, "2026-03-02", "2026-03-02", "01", "002", "81-1111-1", "09:00:00", 6);
        // Trip 003, of 3 m3, becomes the returned load through the update below; it is the only
        // trip 003 in the table.
        add_load(p, "2026-03-02", "2026-03-02", "01", "003", "81-2222-2", "10:00:00", 3);
        p.exec("update cholha set o_return = '회차' where o_count = '003'");
        add_load(p, "2026-03-02", "2026-03-02", "02", "001", "81-2222-2", "08:30:00", 6);
        add_load(p, "2026-03-03", "2026-03-03", "01", "001", "81-1111-1", "08:00:00", 6);
        add_load(p, "2026-03-04", "2026-03-04", "07", "001", "81-1111-1", "08:00:00", 6);  // its order is gone
        add_load(p, "2026-04-01", "2026-04-01", "01", "001", "81-1111-1", "08:00:00", 6);
    }

private Q_SLOTS:
    void a_month_of_loads_with_their_orders()
    {
        TestPlant plant;
        fill(plant);
        const QDate first(2026, 3, 1), last(2026, 3, 31);
        // Six March loads: three of order 01 on the 2nd, one of order 02, one on the 3rd, and the
        // orphan on the 4th; the first is order 01 of the 2nd.
        const QList<statement::Load> loads = statement_db::loads(plant.db(), first, last);
        QCOMPARE(loads.size(), 6);
        const statement::Load &l = loads[0];
        QCOMPARE(l.day, QStringLiteral("2026-03-02"));
        QCOMPARE(l.grcd, QStringLiteral("A001"));
        QCOMPARE(l.customer, QStringLiteral("대한건설(주)"));
        QCOMPARE(l.misu, QStringLiteral("H"));
        // Name, misu and specification come from the customer and order rows; site and price come
        // from March's order 01, not from February's.
        QCOMPARE(l.site, QStringLiteral("현장001"));
        QCOMPARE(l.spec, QStringLiteral("25-24-150"));
        QCOMPARE(l.price, 72000.0);
        QCOMPARE(l.vat, QStringLiteral("V"));
        // loads[2] is trip 003, the returned load, and loads[5] is the 4th's load of the missing
        // order 07.
        QVERIFY(loads[2].returned);
        QVERIFY(!loads[5].has_order);
        // Filtering by customer code leaves only K001's load on the 3rd.
        QCOMPARE(statement_db::loads(plant.db(), first, last, QStringLiteral("K001")).size(), 1);

        // A001 per site: two statements; K001 one, VAT included.
        const QList<statement::Statement> s = statement::build(loads);
        // Three statements: A001's site 001, A001's site 002, then K001; the load of the missing
        // order is on none of them.
        QCOMPARE(s.size(), 3);
        QCOMPARE(s[0].site, QStringLiteral("현장001"));
        QCOMPARE(s[0].supply, 864000);  // 12 m3 at 72,000; the returned 3 m3 without an amount
        // This is 10 % of 864,000; the quantity is 6 + 6 + 3 = 15 m3, including the returned load.
        QCOMPARE(s[0].vat, 86400);
        QCOMPARE(s[0].m3_milli, 15000);
        QCOMPARE(s[2].grcd, QStringLiteral("K001"));
        QCOMPARE(s[2].total, 390000);
        // K001 is class N: 6 × 65,000 = 390,000 includes the VAT, so the supply is 390,000 / 1.1 =
        // 354,545.45, rounded to 354,545.
        QCOMPARE(s[2].supply, 354545);

        // February's price of A001's site 001 was 70,000; the gone order's load is named.
        const QList<statement::Check> c =
            statement::checks(loads, statement_db::previous_orders(plant.db(), first));
        QStringList seen;
        for (const statement::Check &x : c)
            seen << QStringLiteral("%1 %2 %3").arg(x.day, x.seq, x.what);
        // Order 02 is on site 002, which had no February order, and K001 had none either, so
        // neither is listed.
        QCOMPARE(seen, (QStringList{"2026-03-02 01 전월 단가 70,000", "2026-03-04 07 주문 없음"}));

        // The month's quantity of the statements and checks is the status window's.
        status_db::Search search;
        search.first = QStringLiteral("2026-03-01");
        search.last = QStringLiteral("2026-03-31");
        qint64 m3 = 0;
        for (const statement::Statement &x : s)
            m3 += x.m3_milli;
        // The statements hold 15 + 6 + 6 = 27 m3, the same 27 m3 that fill records as shipped on
        // the three March orders; dividing by 1000.0 turns the thousandths into m3.
        QCOMPARE(m3 / 1000.0, status_db::order_totals(plant.db(), search).delivered);
    }
};

QTEST_MAIN(TestStatementDb)
#include "tst_statement_db.moc"
