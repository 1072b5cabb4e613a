/*
 * Tests round_trips. by_site turns loads (truck, time, site) into each site's trip lengths in
 * minutes and their median, and can limit them to trips that began inside a window. quartiles and
 * median summarise a list of minutes. Each case feeds hand-built loads and checks the exact
 * results.
 */
#include "core/reports/round_trips.h"

#include <QTest>

// Trucks' round trips per site: the gap from a load to the same truck's
// next, put to the site of the first.
class TestRoundTrips : public QObject {
    Q_OBJECT

    static round_trips::Load load(const char *truck, const char *at, const char *site)
    {
        // Times are parsed in the format yyyy-MM-dd HH:mm.
        return {QString::fromUtf8(truck), QDateTime::fromString(QString::fromLatin1(at), QStringLiteral("yyyy-MM-dd HH:mm")),
                QString::fromUtf8(site)};
    }

private Q_SLOTS:
    void trips_are_the_gaps_between_a_trucks_loads()
    {
        const QList<round_trips::Site> sites = round_trips::by_site({
            // 1111 goes to 현장A twice (50 and 70 minutes), then to 현장B.
            load("1111", "2026-03-02 08:00", "현장A"),
            load("2222", "2026-03-02 08:10", "현장B"),
            load("1111", "2026-03-02 08:50", "현장A"),
            load("1111", "2026-03-02 10:00", "현장B"),
            // 2222 back from 현장B after 100 minutes; 3333 has one load only.
            load("2222", "2026-03-02 09:50", "현장A"),
            load("3333", "2026-03-02 09:00", "현장C"),
            // A night pour: 23:30 to 00:40 is 70 minutes.
            load("4444", "2026-03-02 23:30", "현장B"),
            load("4444", "2026-03-03 00:40", "현장B"),
            // A truck that stood five hours made no trip.
            load("5555", "2026-03-02 07:00", "현장C"),
            load("5555", "2026-03-02 12:00", "현장C"),
        });
        // 현장C gets no entry: 3333 has a single load, and 5555's five-hour gap counts as no trip.
        QCOMPARE(sites.size(), 2);
        QCOMPARE(sites[0].site, QStringLiteral("현장A"));
        QCOMPARE(sites[0].minutes, (QList<double>{50, 70}));
        QCOMPARE(sites[0].median, 60.0);
        QCOMPARE(sites[1].site, QStringLiteral("현장B"));
        // 2222's 100 minutes go to 현장B, where its 08:10 load went. The night pour is measured on
        // full date and time, so it adds 70.
        QCOMPARE(sites[1].minutes, (QList<double>{100, 70}));
        // For an even count the median is the mean of the middle two: (70 + 100) / 2 = 85.
        QCOMPARE(sites[1].median, 85.0);
    }

    void only_the_trips_that_began_in_the_window_count()
    {
        const QList<round_trips::Load> loads{load("4444", "2026-03-02 23:30", "현장B"),
                                             load("4444", "2026-03-03 00:40", "현장B"),
                                             load("4444", "2026-03-03 02:00", "현장B")};
        // The trip from 23:30 began inside 2 March and counts. The one that begins at 00:40 on the
        // 3rd is left out.
        const QList<round_trips::Site> sites = round_trips::by_site(
            loads, QDateTime(QDate(2026, 3, 2), QTime(0, 0)), QDateTime(QDate(2026, 3, 3), QTime(0, 0)));
        QCOMPARE(sites.size(), 1);
        QCOMPARE(sites[0].minutes, QList<double>{70});
    }

    void quartiles_are_the_medians_of_each_half()
    {
        // The middle value stays out of both halves: 52, 52, 103 splits into {52} and {103}.
        QCOMPARE(round_trips::quartiles({103, 52, 52}), std::make_pair(52.0, 103.0));
        // Sorted, 10, 20, 30, 40 splits into {10, 20} and {30, 40}, whose medians are 15 and 35.
        QCOMPARE(round_trips::quartiles({40, 10, 30, 20}), std::make_pair(15.0, 35.0));
        QCOMPARE(round_trips::quartiles({60}), std::make_pair(60.0, 60.0));
    }

    void median_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<double>("median");
        // An empty list gives 0 rather than failing.
        QTest::newRow("none") << QList<double>{} << 0.0;
        QTest::newRow("one") << QList<double>{42} << 42.0;
        QTest::newRow("odd, unsorted") << QList<double>{90, 30, 60} << 60.0;
        QTest::newRow("even") << QList<double>{30, 90, 40, 60} << 50.0;
    }

    void median()
    {
        QFETCH(QList<double>, values);
        QFETCH(double, median);
        QCOMPARE(round_trips::median(values), median);
    }
};

QTEST_MAIN(TestRoundTrips)
#include "tst_round_trips.moc"
