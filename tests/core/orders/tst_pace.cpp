/*
 * Checks pace::expected_share and pace::behind against fixed clock times on one order day. The
 * expected share is the part of the order's window that has passed: from the requested time to
 * 18:00, or two hours when that is shorter, clamped to 0 before the start and to 1 after the end.
 * An order is behind only when it is open, has a quantity, and has shipped less than that share of
 * it.
 */
#include "core/orders/pace.h"

#include <QTest>

// The pace rule of the console's board and the chart window: from the
// requested time to 18:00 (two hours at least) an order should ship evenly.
class TestPace : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void an_order_is_behind_when_it_ships_slower_than_the_day_goes_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<double>("ordered");
        QTest::addColumn<double>("shipped");
        QTest::addColumn<QString>("requested");
        QTest::addColumn<QString>("now");  // on the order's day, 2026-03-02
        QTest::addColumn<double>("expected");
        QTest::addColumn<bool>("behind");
        // 08:00 to 18:00: at 13:00 half the day since is gone.
        QTest::newRow("before its time") << "YES" << 100.0 << 0.0 << "08:00" << "07:59" << 0.0 << false;
        // The window is 600 minutes, so 6 minutes is a share of 0.01; 1 m³ is due and 0 is
        // shipped, so the order is behind.
        QTest::newRow("its time, no load yet") << "YES" << 100.0 << 0.0 << "08:00" << "08:06" << 0.01 << true;
        QTest::newRow("ahead") << "YES" << 100.0 << 60.0 << "08:00" << "13:00" << 0.5 << false;
        // 50 of 100 is exactly the 0.5 due, and that is not behind: only shipping strictly less
        // counts.
        QTest::newRow("exactly on pace") << "YES" << 100.0 << 50.0 << "08:00" << "13:00" << 0.5 << false;
        QTest::newRow("behind") << "YES" << 100.0 << 42.0 << "08:00" << "13:00" << 0.5 << true;
        // 19:00 is past 18:00, so the share is clamped to 1.0, and 99 shipped is short of 100.
        QTest::newRow("after the day's end") << "YES" << 100.0 << 99.0 << "08:00" << "19:00" << 1.0 << true;
        QTest::newRow("shipped in full") << "YES" << 100.0 << 100.0 << "08:00" << "19:00" << 1.0 << false;
        // The share is still computed for a "NO" order, but a closed order is never behind.
        QTest::newRow("closed") << "NO" << 100.0 << 0.0 << "08:00" << "13:00" << 0.5 << false;
        // A requested time of 00:00 gives a share of 0, as does the unparsable time two rows
        // below.
        QTest::newRow("no time given") << "YES" << 100.0 << 0.0 << "00:00" << "13:00" << 0.0 << false;
        QTest::newRow("no quantity") << "YES" << 0.0 << 0.0 << "08:00" << "13:00" << 0.5 << false;
        QTest::newRow("a time that is no time") << "YES" << 100.0 << 0.0 << "8시" << "13:00" << 0.0 << false;
        // 17:00: two hours, to 19:00.
        QTest::newRow("a late pour gets two hours") << "YES" << 60.0 << 30.0 << "17:00" << "18:00" << 0.5 << false;
        // The window is 17:00 to 19:00, so at 18:00 half of 60 is due: 30 shipped is on pace, and
        // 20 is behind.
        QTest::newRow("a late pour behind") << "YES" << 60.0 << 20.0 << "17:00" << "18:00" << 0.5 << true;
    }

    void an_order_is_behind_when_it_ships_slower_than_the_day_goes()
    {
        QFETCH(QString, state);
        QFETCH(double, ordered);
        QFETCH(double, shipped);
        QFETCH(QString, requested);
        QFETCH(QString, now);
        QFETCH(double, expected);
        QFETCH(bool, behind);
        const QDate day(2026, 3, 2);
        const QDateTime at(day, QTime::fromString(now, QStringLiteral("HH:mm")));
        const pace::Order order{state, ordered, shipped, requested};
        // The share is rounded to three decimals so that values such as 0.01 compare exactly with
        // the table.
        QCOMPARE(qRound(pace::expected_share(order, day, at) * 1000) / 1000.0, expected);
        QCOMPARE(pace::behind(order, day, at), behind);
    }

    void an_earlier_day_is_over_and_a_later_one_not_begun()
    {
        const pace::Order order{QStringLiteral("YES"), 100, 80, QStringLiteral("08:00")};
        const QDateTime now(QDate(2026, 3, 2), QTime(9, 0));
        // The order's day (1 March) has already ended at 09:00 on 2 March, so the full 100 is due
        // and 80 shipped is behind; a day that has not yet begun is never behind.
        QVERIFY(pace::behind(order, QDate(2026, 3, 1), now));
        QVERIFY(!pace::behind(order, QDate(2026, 3, 3), now));
    }
};

QTEST_MAIN(TestPace)
#include "tst_pace.moc"
