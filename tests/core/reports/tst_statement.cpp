/*
 * Checks statement::build, which groups loads into statements and lines and works out their won
 * amounts, and statement::checks, which lists the loads that need a look. Every case builds its
 * loads with the load helper. The helper fixes the customer, site and specification, so only the
 * fields a case changes decide the grouping. amounts runs each row of amounts_data through build,
 * and each row must come out as a single line. The other cases build mixed loads and compare the
 * lines, statements or check texts in the order the functions return them.
 */
#include "core/reports/statement.h"

#include <QTest>

using statement::Load;

namespace {
// A load of 2026-03's order `seq` of customer A001 (all sites on one
// statement), site 001, specification 0101.
Load load(const char *day, const char *seq, double m3, double price, const char *vat = "V")
{
    // All loads start out identical except for day, order, quantity, price and VAT class, so a
    // case splits them only by editing a field afterwards, as back.returned or other.grcd do.
    Load l;
    l.day = QString::fromLatin1(day);
    l.seq = QString::fromLatin1(seq);
    l.grcd = QStringLiteral("A001");
    l.customer = QStringLiteral("대한건설");
    // With misu G the customer's sites share one statement, whose site stays empty;
    // a_customer_per_site_gets_a_statement_a_site shows that H gives one statement per site.
    l.misu = QStringLiteral("G");
    l.site_code = QStringLiteral("001");
    l.site = QStringLiteral("동탄");
    l.spec_code = QStringLiteral("0101");
    l.spec = QStringLiteral("25-24-150");
    l.vat = QString::fromLatin1(vat);
    l.m3 = m3;
    l.price = price;
    return l;
}
}

// The statements' money: exact won, each line rounded to the won and the
// VAT worked out on the totals, a half always to the even neighbour.
class TestStatement : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // In each row, all loads share one order, day and price, so build must make one statement with
    // one line; quantities are in m3 and the price is in won per m3.
    void amounts_data()
    {
        QTest::addColumn<QList<double>>("m3");  // one load each, all of order 01 on one day
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("vat");
        QTest::addColumn<qint64>("supply");
        QTest::addColumn<qint64>("tax");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("vat_text");
        // 12 m3 at 70,000 is 840,000; class V adds 10 %, which is 84,000, for a total of 924,000.
        QTest::newRow("별도: 10 % added") << QList<double>{6, 6} << 70000.0 << "V" << qint64(840000) << qint64(84000)
                                        << qint64(924000) << "별도";
        // Class N: the 420,000 already holds the VAT, so the supply is 420,000 / 1.1 = 381,818.18,
        // rounded to 381,818, and 38,182 makes up the rest of the 420,000.
        QTest::newRow("포함: the amount holds it") << QList<double>{6} << 70000.0 << "N" << qint64(381818)
                                                << qint64(38182) << qint64(420000) << "포함";
        // Any other class, here X, carries no VAT and no VAT text.
        QTest::newRow("no VAT class") << QList<double>{6} << 70000.0 << "X" << qint64(420000) << qint64(0)
                                      << qint64(420000) << "";
        // 0.125 × 4 = 0.5 won, a half whose even neighbour is 0; the next row's 0.375 × 4 = 1.5
        // goes up to the even 2.
        QTest::newRow("a line's half down to even") << QList<double>{0.125} << 4.0 << "X" << qint64(0) << qint64(0)
                                                   << qint64(0) << "";
        QTest::newRow("a line's half up to even") << QList<double>{0.375} << 4.0 << "X" << qint64(2) << qint64(0)
                                                 << qint64(2) << "";
        // 0.625 × 4 = 2.5 won goes down to the even 2, not up to 3.
        QTest::newRow("2.5 won to 2") << QList<double>{0.625} << 4.0 << "X" << qint64(2) << qint64(0) << qint64(2) << "";
        // 0.5 × 50 gives a supply of 25 won and a VAT of 2.5, which rounds to 2; the next row's
        // 0.5 × 30 = 15 has a VAT of 1.5, which also goes to 2.
        QTest::newRow("a VAT of 2.5 won to 2") << QList<double>{0.5} << 50.0 << "V" << qint64(25) << qint64(2)
                                               << qint64(27) << "별도";
        QTest::newRow("a VAT of 1.5 won to 2") << QList<double>{0.5} << 30.0 << "V" << qint64(15) << qint64(2)
                                               << qint64(17) << "별도";
        // Both loads fall into one line: 6.125 + 5.875 is exactly 12 m3, and 12 × 64,999.5 =
        // 779,994; the VAT of 77,999.4 rounds to 77,999.
        QTest::newRow("thousandths exact") << QList<double>{6.125, 5.875} << 64999.5 << "V" << qint64(779994)
                                           << qint64(77999) << qint64(857993) << "별도";
        // A zero price still gives the class's VAT text, with every amount at 0.
        QTest::newRow("a price of 0") << QList<double>{6} << 0.0 << "V" << qint64(0) << qint64(0) << qint64(0) << "별도";
    }

    void amounts()
    {
        QFETCH(QList<double>, m3);
        QFETCH(double, price);
        QFETCH(QString, vat);
        QFETCH(qint64, supply);
        QFETCH(qint64, tax);
        QFETCH(qint64, total);
        QFETCH(QString, vat_text);
        QList<Load> loads;
        // qPrintable turns the row's VAT class back into the const char * the helper takes; every
        // load is order 01 on the same day.
        for (double q : m3)
            loads << load("2026-03-02", "01", q, price, qPrintable(vat));
        const QList<statement::Statement> s = statement::build(loads);
        // One statement and one line, and that line counts every load of the row.
        QCOMPARE(s.size(), 1);
        QCOMPARE(s[0].lines.size(), 1);
        QCOMPARE(s[0].lines[0].loads, int(m3.size()));
        QCOMPARE(s[0].supply, supply);
        QCOMPARE(s[0].vat, tax);
        QCOMPARE(s[0].total, total);
        QCOMPARE(s[0].vat_text, vat_text);
    }

    void lines_follow_days_orders_and_prices()
    {
        // Lines split by day, by order, by price within an order and by returned loads; the
        // expected order is order 01 of the 2nd, then its returned load, then order 02 at 70,000,
        // then order 02 at 72,000, then the 3rd.
        QList<Load> loads{load("2026-03-02", "01", 6, 70000), load("2026-03-02", "01", 6, 70000),
                          // The price of order 02 changed between its loads (edited).
                          load("2026-03-02", "02", 6, 70000), load("2026-03-02", "02", 6, 72000),
                          load("2026-03-03", "01", 5.5, 70000)};
        // A returned 3 m3 load of the same order and day as the first two; it gets a line of its
        // own rather than joining theirs.
        Load back = load("2026-03-02", "01", 3, 70000);
        back.returned = true;
        loads << back;
        const QList<statement::Statement> s = statement::build(loads);
        QCOMPARE(s.size(), 1);
        const QList<statement::Line> &lines = s[0].lines;
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[0].seq, QStringLiteral("01"));
        // m3_milli and price_milli hold thousandths, so 12 m3 is 12000 and 70,000 won is 70000000;
        // 12 × 70,000 = 840,000.
        QCOMPARE(lines[0].m3_milli, 12000);
        QCOMPARE(lines[0].loads, 2);
        QCOMPARE(lines[0].amount, 840000);
        // The returned load: its quantity, no price and no amount, marked.
        QVERIFY(lines[1].returned);
        QCOMPARE(lines[1].m3_milli, 3000);
        QCOMPARE(lines[1].amount, 0);
        QCOMPARE(lines[2].price_milli, 70000000);
        QCOMPARE(lines[3].price_milli, 72000000);
        QCOMPARE(lines[3].amount, 432000);
        QCOMPARE(lines[4].day, QStringLiteral("2026-03-03"));
        // 5.5 × 70,000 = 385,000.
        QCOMPARE(lines[4].amount, 385000);
        QCOMPARE(s[0].supply, 840000 + 420000 + 432000 + 385000);
        QCOMPARE(s[0].m3_milli, 32500);  // returned loads counted in the quantity
        // Six loads, five priced and one returned; the quantity is 12 + 3 + 6 + 6 + 5.5 = 32.5 m3.
        QCOMPARE(s[0].loads, 6);
    }

    void a_customer_per_site_gets_a_statement_a_site()
    {
        // Load b sits on another site of A001, and other belongs to K001; under misu G, A001's two
        // loads share one statement with an empty site.
        Load a = load("2026-03-02", "01", 6, 70000);
        Load b = load("2026-03-02", "02", 6, 70000);
        b.site_code = QStringLiteral("002");
        b.site = QStringLiteral("오산");
        Load other = load("2026-03-02", "03", 6, 70000);
        other.grcd = QStringLiteral("K001");
        other.customer = QStringLiteral("조달청");
        QList<statement::Statement> s = statement::build({a, b, other});
        QCOMPARE(s.size(), 2);  // A001's two sites on one, K001
        QCOMPARE(s[0].lines.size(), 2);
        QVERIFY(s[0].site.isEmpty());
        // Switching A001 to misu H splits it per site; the expected order is A001's site 001, then
        // its site 002, then K001.
        a.misu = b.misu = QStringLiteral("H");
        s = statement::build({a, b, other});
        QCOMPARE(s.size(), 3);
        QCOMPARE(s[0].site, QStringLiteral("동탄"));
        QCOMPARE(s[1].site, QStringLiteral("오산"));
        QCOMPARE(s[2].grcd, QStringLiteral("K001"));
    }

    void what_needs_a_look_is_listed_not_counted_as_0()
    {
        // A load whose order is gone has no order and no customer code; its price of 0 is listed
        // only as 주문 없음, not as 단가 0.
        Load gone = load("2026-03-02", "05", 6, 0);
        gone.has_order = false;
        gone.grcd.clear();
        Load free = load("2026-03-02", "02", 6, 0);
        // This returned load at price 0 is not counted: the 단가 0 check for order 02 reports 1
        // load, the priced-0 one.
        Load back_free = load("2026-03-02", "02", 3, 0);
        back_free.returned = true;
        // 72,000 is listed against February's 71,000, and so is same at 70,000; the expected
        // checks compare with feb2's 71,000, the later February order, not with feb1's 70,000.
        const Load repriced = load("2026-03-03", "01", 6, 72000);
        const Load same = load("2026-03-04", "01", 6, 70000, "V");
        // Site 009 had no February order, so its 80,000 has nothing to differ from and is not
        // listed.
        Load other_site = load("2026-03-04", "02", 6, 80000);
        other_site.site_code = QStringLiteral("009");
        // February: 70,000 at first, 71,000 on its last order.
        const Load feb1 = load("2026-02-10", "01", 6, 70000), feb2 = load("2026-02-27", "03", 6, 71000);
        const QList<statement::Check> c = statement::checks({gone, free, back_free, repriced, same, other_site}, {feb1, feb2});
        // Each check becomes the text "day order what loads"; the expected list runs by day, then
        // by order.
        QStringList seen;
        for (const statement::Check &x : c)
            seen << QStringLiteral("%1 %2 %3 %4").arg(x.day, x.seq, x.what).arg(x.loads);
        QCOMPARE(seen, (QStringList{"2026-03-02 02 단가 0 1", "2026-03-02 05 주문 없음 1", "2026-03-03 01 전월 단가 71,000 1",
                                    "2026-03-04 01 전월 단가 71,000 1"}));
        // The statement leaves the load without an order out.
        const QList<statement::Statement> s = statement::build({gone, free});
        // Only the priced-0 load of order 02 remains, so a 0 price stays on the statement and
        // counts as one load.
        QCOMPARE(s.size(), 1);
        QCOMPARE(s[0].loads, 1);
    }
};

QTEST_MAIN(TestStatement)
#include "tst_statement.moc"
