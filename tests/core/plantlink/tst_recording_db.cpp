/*
 * Checks that shipment_recording::record writes one load of a seeded order and keeps the order's,
 * the truck's and the result's figures in step with it. Each case builds a fresh TestPlant, seeds
 * it with fixture(), changes the few Input fields or rows under test and calls record. It then
 * reads back the cholha load row, the r_suju order figures, the car_code truck row and the
 * returned result. The seeded order starts at 20 m3 with nothing shipped, so the default 6 m3 load
 * leaves 14 remaining; cases that expect a failure also check that no load row was left behind.
 */
#include "core/framework/guarded.h"
#include "core/plantlink/send_frame.h"
#include "core/plantlink/shipment_recording.h"
#include "test_support.h"

#include <QSqlQuery>
#include <QTest>

using shipment_recording::Input;

// The shipment written when a controller starts weighing a load.
class TestRecording : public QObject {
    Q_OBJECT

    static void fixture(const TestPlant &p)
    {
        // The order row is keyed by (ilja, seq) = ('2026-03-02', '07'), the same values input()
        // uses for board_date and order_no. It starts at 20 m3 ordered, 0 shipped, 20 remaining
        // and 0 trips, in state YES; v_inout and v_hon come back unchanged in the result.
        p.exec(QStringLiteral("insert into r_suju (ilja, seq, v_inout, v_station, remi_code, v_rule, order_m3,"
                              " v_outorder, v_reorder, v_ccount, v_state, cement, japum, v_hon) values"
                              " ('2026-03-02', '07', '대한건설', '동탄 현장', '1004', '25-210-12', 20, 0, 20, 0, 'YES',"
                              " '보통', 'AE', '0.8%')"));
        // The truck's code matches input()'s vehicle_code and its scode matches vehicle_no, with
        // the day count at zero, so the first load raises c_dsum to 1.
        p.exec(QStringLiteral("insert into car_code (code, scode, name, c_state, c_dsum, c_msum) values"
                              " ('81-1234-1', '1234', '김기사', 'YES', 0, 0)"));
        // Product 1004 with standard 25-210-12, the order's v_rule, carries the KS mark that the
        // result reports as ks_mark.
        p.exec(QStringLiteral("insert into r_size (remi_code, standard, rul_ks) values ('1004', '25-210-12', 'KS')"));
    }

    // Defaults to unit 1, a 6 m3 load and the time 09:05:07 on the order's own day, so each case
    // changes only the field it tests.
    static Input input(int unit = 1, const QString &quantity = QStringLiteral("6"))
    {
        Input in;
        in.unit = unit;
        in.order_no = QStringLiteral("07");
        in.product_code = QStringLiteral("1004");
        in.quantity = quantity;
        in.vehicle_no = QStringLiteral("1234");
        in.vehicle_code = QStringLiteral("81-1234-1");
        in.site_name = QStringLiteral("동탄 현장");
        in.board_date = QStringLiteral("2026-03-02");
        in.today = QDate(2026, 3, 2);
        in.time = QTime(9, 5, 7);
        return in;
    }

    // The column name is pasted into the SQL text, so callers pass only fixed column names; the
    // row is always the seeded order.
    static QVariant order(const TestPlant &p, const char *column)
    {
        return p.db().scalar(QStringLiteral("select %1 from r_suju where ilja = '2026-03-02' and seq = '07'")
                                 .arg(QString::fromLatin1(column)));
    }

    // Counts every load row, whatever its order, which is how failure cases prove nothing stayed
    // written.
    static int loads(const TestPlant &p)
    {
        return p.db().scalar(QStringLiteral("select count(*) from cholha")).toInt();
    }

private Q_SLOTS:
    void a_first_load()
    {
        TestPlant p;
        fixture(p);
        // An empty vehicle lookup leaves the Input's vehicle_code as it is, so o_carnum below is
        // 81-1234-1.
        const auto r = shipment_recording::record(p.db(), input(), {});
        QSqlQuery q = p.db().query(QStringLiteral("select o_date, o_fdate, o_otime, o_scode, o_count, o_carnum, o_hogi,"
                                                  " o_outorder, o_moltal, o_ccode, o_return from cholha"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("2026-03-02"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("09:05:07"));
        // The trip number is stored zero-padded to three digits: trip 1 is "001".
        QCOMPARE(q.value(4).toString(), QStringLiteral("001"));
        QCOMPARE(q.value(5).toString(), QStringLiteral("81-1234-1"));
        QCOMPARE(q.value(6).toString(), QStringLiteral("1"));
        QCOMPARE(q.value(7).toDouble(), 6.0);
        QCOMPARE(q.value(8).toDouble(), 0.0);
        QCOMPARE(q.value(9).toString(), QStringLiteral("1234"));
        QCOMPARE(q.value(10).toString(), QStringLiteral("**"));
        QCOMPARE(order(p, "v_outorder").toDouble(), 6.0);
        // Remaining is 20 − 6 = 14 after the first load.
        QCOMPARE(order(p, "v_reorder").toDouble(), 14.0);
        QCOMPARE(order(p, "v_ccount").toInt(), 1);
        // The truck's day count goes from 0 to 1, and its station takes the load's site.
        QCOMPARE(p.db().scalar(QStringLiteral("select c_dsum from car_code")).toInt(), 1);
        QCOMPARE(p.db().scalar(QStringLiteral("select c_station from car_code")).toString(), QStringLiteral("동탄 현장"));
        QCOMPARE(r.trip_no, 1);
        QCOMPARE(r.quantity, 6.0);
        QCOMPARE(r.cumulative, 6.0);
        QCOMPARE(r.driver, QStringLiteral("김기사"));
        QCOMPARE(r.ks_mark, QStringLiteral("KS"));
        QCOMPARE(r.v_inout, QStringLiteral("대한건설"));
        QCOMPARE(r.v_hon, QStringLiteral("0.8%"));

        // The second load of the order is trip 2.
        Input second = input();
        second.time = QTime(9, 40, 0);
        // The same order again at 09:40: trip 2, cumulative 6 + 6 = 12, and the order's trip count
        // is 2.
        const auto r2 = shipment_recording::record(p.db(), second, {});
        QCOMPARE(r2.trip_no, 2);
        QCOMPARE(r2.cumulative, 12.0);
        QCOMPARE(order(p, "v_ccount").toInt(), 2);
    }

    void mortar_rides_on_the_load()
    {
        TestPlant p;
        fixture(p);
        Input in = input();
        // The mortar rides on the same row: o_outorder is 6 + 0.5 = 6.5, o_moltal holds the 0.5
        // alone, and remaining drops to 20 − 6.5 = 13.5.
        in.mortar_quantity = QStringLiteral("0.5");
        const auto r = shipment_recording::record(p.db(), in, {});
        QCOMPARE(p.db().scalar(QStringLiteral("select o_outorder from cholha")).toDouble(), 6.5);
        QCOMPARE(p.db().scalar(QStringLiteral("select o_moltal from cholha")).toDouble(), 0.5);
        QCOMPARE(r.quantity, 6.5);
        QCOMPARE(order(p, "v_reorder").toDouble(), 13.5);
    }

    void the_site_is_stored_without_the_frames_padding()
    {
        TestPlant p;
        fixture(p);
        Input in = input();
        // As the send frame leaves unit 1's site in its slot: 21 bytes.
        in.site_name = send_frame::normalise_site_name(in.site_name).text;
        QVERIFY(in.site_name.endsWith(QLatin1Char(' ')));
        shipment_recording::record(p.db(), in, {});
        QCOMPARE(p.db().scalar(QStringLiteral("select c_station from car_code")).toString(), QStringLiteral("동탄 현장"));
    }

    void remaining_never_below_zero_and_the_order_stays_open()
    {
        TestPlant p;
        fixture(p);
        // With 4 remaining, a 6 m3 load would leave −2; the remaining quantity is held at 0 and
        // the order is not closed.
        p.exec(QStringLiteral("update r_suju set v_reorder = 4"));
        shipment_recording::record(p.db(), input(), {});
        QCOMPARE(order(p, "v_reorder").toDouble(), 0.0);
        QCOMPARE(order(p, "v_state").toString(), QStringLiteral("YES"));
    }

    void a_load_of_yesterdays_order_left_today()
    {
        TestPlant p;
        fixture(p);
        Input in = input();
        // The load leaves a day after the order's board date: o_date takes today's date and
        // o_fdate keeps the order's date.
        in.today = QDate(2026, 3, 3);
        shipment_recording::record(p.db(), in, {});
        QCOMPARE(p.db().scalar(QStringLiteral("select o_date from cholha")).toString(), QStringLiteral("2026-03-03"));
        QCOMPARE(p.db().scalar(QStringLiteral("select o_fdate from cholha")).toString(), QStringLiteral("2026-03-02"));
    }

    void units_figure_the_remaining_quantity_differently_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<double>("remaining");
        // By hand: the order raised to 30 m3, its remaining left at 20; 6 already shipped.
        QTest::newRow("unit 1: current remaining minus the load") << 1 << 14.0;
        QTest::newRow("unit 2: ordered minus all shipped") << 2 << 18.0;
    }

    void units_figure_the_remaining_quantity_differently()
    {
        QFETCH(int, unit);
        QFETCH(double, remaining);
        TestPlant p;
        fixture(p);
        // This earlier trip is inserted straight into cholha, leaving the order's v_outorder at 0.
        p.exec(QStringLiteral("insert into cholha (o_date, o_fdate, o_otime, o_scode, o_count, o_outorder)"
                              " values ('2026-03-02', '2026-03-02', '08:00:00', '07', '001', 6)"));
        p.exec(QStringLiteral("update r_suju set order_m3 = 30, v_reorder = 20"));
        const auto r = shipment_recording::record(p.db(), input(unit), {});
        QCOMPARE(order(p, "v_reorder").toDouble(), remaining);
        // Shipped ends at 12, not 0 + 6, so the order's shipped figure is summed from its loads
        // rather than added to.
        QCOMPARE(order(p, "v_outorder").toDouble(), 12.0);
        QCOMPARE(r.trip_no, 2);
        QCOMPARE(p.db().scalar(QStringLiteral("select o_hogi from cholha where o_count = '002'")).toString(),
                 QString::number(unit));
    }

    void the_vehicle_is_refreshed_when_one_matches()
    {
        TestPlant p;
        fixture(p);
        Input in = input();
        in.vehicle_code = QStringLiteral("stale");
        // The lookup returns the vehicle number and its code for 1234; that code replaces the
        // stale vehicle_code in both the result and o_carnum.
        const auto r = shipment_recording::record(p.db(), in, [](const QString &number) {
            return number == QLatin1String("1234")
                       ? std::optional(std::make_pair(QStringLiteral("1234"), QStringLiteral("81-1234-1")))
                       : std::nullopt;
        });
        QCOMPARE(r.vehicle_code, QStringLiteral("81-1234-1"));
        QCOMPARE(p.db().scalar(QStringLiteral("select o_carnum from cholha")).toString(), QStringLiteral("81-1234-1"));
    }

    void nothing_is_written_on_a_failure_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("break_table");
        // "6m" and "" fail before any write. Breaking r_suju makes unit 2 fail after the load is
        // inserted, and dropping car_code makes the truck recount fail after the order is updated.
        QTest::newRow("quantity not a number") << 1 << "6m" << "";
        QTest::newRow("empty slot") << 1 << "" << "";
        QTest::newRow("unit 2: order read after the insert fails") << 2 << "6" << "r_suju";
        QTest::newRow("vehicle recount fails after the order update") << 1 << "6" << "car_code";
    }

    void nothing_is_written_on_a_failure()
    {
        QFETCH(int, unit);
        QFETCH(QString, quantity);
        QFETCH(QString, break_table);
        TestPlant p;
        fixture(p);
        // The replaced order table has none of the running-figure columns, so the order checks at
        // the end are skipped for this row.
        if (break_table == QLatin1String("r_suju")) {
            // The order's table is another program's: here it has lost a column.
            p.exec(QStringLiteral("drop table r_suju"));
            p.exec(QStringLiteral("create table r_suju (ilja varchar(10), seq varchar(2), order_m3 double precision)"));
            p.exec(QStringLiteral("insert into r_suju (ilja, seq, order_m3) values ('2026-03-02', '07', 20)"));
        } else if (break_table == QLatin1String("car_code")) {
            p.exec(QStringLiteral("drop table car_code"));
        }
        // Either a rejected input (ActionError) or a database error (DbError) counts as the
        // expected failure.
        bool failed = false;
        try {
            shipment_recording::record(p.db(), input(unit, quantity), {});
        } catch (const ActionError &) {
            failed = true;
        } catch (const DbError &) {
            failed = true;
        }
        QVERIFY(failed);
        // No load row remains even when the failure came after the insert, so the whole recording
        // is undone together.
        QCOMPARE(loads(p), 0);
        if (break_table.isEmpty() || break_table == QLatin1String("car_code")) {
            QCOMPARE(order(p, "v_outorder").toDouble(), 0.0);
            QCOMPARE(order(p, "v_ccount").toInt(), 0);
        }
    }

    // A quantity the slot's rule refuses is no load: nothing is written, and
    // the operator is told which load to enter by hand.  "nan" was once
    // stored as NaN (PostgreSQL: the order's figures and every sum of the
    // day became NaN) or NULL (SQLite); "inf" and "-6" as they were.
    void a_quantity_that_is_no_number_in_range_is_no_load_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("mortar");  // empty: no mortar slot
        QTest::addColumn<QString>("slot");
        // Every quantity here must be refused by the slot's rule, and the message is checked for
        // the label of the slot that held the bad value.
        for (const char *text : {"nan", "NaN", "inf", "-inf", "-6", "1e3", "10", "6,5"})
            QTest::newRow(text) << QString::fromLatin1(text) << QString() << QStringLiteral("1호기 예약1");
        // The load quantity is valid here; only the mortar value is bad, and the message must name
        // the mortar's slot instead.
        QTest::newRow("mortar nan") << "6" << "nan" << QStringLiteral("1호기 예약2");
        QTest::newRow("mortar -0.5") << "6" << "-0.5" << QStringLiteral("1호기 예약2");
    }

    void a_quantity_that_is_no_number_in_range_is_no_load()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, mortar);
        QFETCH(QString, slot);
        TestPlant p;
        fixture(p);
        Input in = input(1, quantity);
        if (!mortar.isEmpty())
            in.mortar_quantity = mortar;
        try {
            shipment_recording::record(p.db(), in, {});
            QFAIL("recorded");
        } catch (const ActionError &e) {
            QVERIFY2(e.message().contains(slot), qPrintable(e.message()));
            // The message also names the load by date, unit, order number and vehicle number, so
            // it can be entered by hand.
            QVERIFY2(e.message().contains(QStringLiteral("2026-03-02 1호기 순번 07, 차번 1234")), qPrintable(e.message()));
        }
        QCOMPARE(loads(p), 0);
        QCOMPARE(order(p, "v_outorder").toDouble(), 0.0);
        QCOMPARE(order(p, "v_reorder").toDouble(), 20.0);
        // The change log stays empty as well, so a refused load leaves no trace in any table.
        QCOMPARE(p.db().scalar(QStringLiteral("select count(*) from change_log")).toInt(), 0);
    }

    // Texts from the slots, the settings or the journal are cut to their
    // columns: a server that refuses a long text must not cost the load.
    void long_texts_are_cut_to_their_columns_not_refused()
    {
        TestPlant p;
        fixture(p);
        Input in = input();
        // The author's name of 60 characters and station of 80 come back from change_log cut to 40
        // and 64.
        in.author = {QString(60, QChar(0xAE40)), QString(80, QLatin1Char('P'))};  // 김…
        // A six-digit vehicle number is cut to four characters: o_ccode and the result both hold
        // "1234".
        in.vehicle_no = QStringLiteral("123456");
        in.site_name = QStringLiteral("아주 긴 현장 이름 ") + QString(60, QChar(0xD604));  // 현…
        const auto r = shipment_recording::record(p.db(), in, {});
        QCOMPARE(loads(p), 1);
        QCOMPARE(p.db().scalar(QStringLiteral("select o_ccode from cholha")).toString(), QStringLiteral("1234"));
        QCOMPARE(r.vehicle_no, QStringLiteral("1234"));
        // The site name is cut to its first 40 characters in c_station.
        QCOMPARE(p.db().scalar(QStringLiteral("select c_station from car_code")).toString(), in.site_name.left(40));
        QCOMPARE(order(p, "v_outorder").toDouble(), 6.0);
        QSqlQuery log = p.db().query(QStringLiteral("select distinct op_name, station from change_log"));
        QVERIFY(log.next());
        QCOMPARE(log.value(0).toString(), QString(40, QChar(0xAE40)));
        QCOMPARE(log.value(1).toString(), QString(64, QLatin1Char('P')));
        QVERIFY(!log.next());
    }

    // A load weighed at 09:10 and written after the 09:20 and 09:30 ones
    // (out of a journal, while another PC went on): it takes the next trip,
    // and the tickets of the loads written before it stay true.
    void a_late_load_takes_the_next_trip_and_moves_none()
    {
        TestPlant p;
        fixture(p);
        // Loads at 09:20 and 09:30 take trips 1 and 2 before the 09:10 load is written.
        for (const QTime &t : {QTime(9, 20, 0), QTime(9, 30, 0)}) {
            Input in = input();
            in.time = t;
            shipment_recording::record(p.db(), in, {});
        }
        Input late = input(1, QStringLiteral("5"));
        late.time = QTime(9, 10, 0);
        // The late 5 m3 load takes trip 3 with cumulative 6 + 6 + 5 = 17, and the earlier rows
        // keep 001 and 002.
        const auto r = shipment_recording::record(p.db(), late, {});
        QCOMPARE(r.trip_no, 3);
        QCOMPARE(r.cumulative, 17.0);
        QSqlQuery q = p.db().query(QStringLiteral("select o_otime, o_count from cholha order by o_otime"));
        QStringList trips;
        while (q.next())
            trips << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
        QCOMPARE(trips, (QStringList{QStringLiteral("09:10:00 003"), QStringLiteral("09:20:00 001"), QStringLiteral("09:30:00 002")}));
        QCOMPARE(order(p, "v_ccount").toInt(), 3);
        QCOMPARE(order(p, "v_outorder").toDouble(), 17.0);
        Input next = input();
        next.time = QTime(9, 40, 0);
        const auto last = shipment_recording::record(p.db(), next, {});
        // The next load takes trip 4 with cumulative 17 + 6 = 23.
        QCOMPARE(last.trip_no, 4);
        QCOMPARE(last.cumulative, 23.0);
    }

    // The trip numbers the order's loads hold when a load is written (by
    // the editor, by other office software): the load takes one after the
    // loads before it, or one after the highest when that one is taken.
    void a_load_never_takes_a_trip_another_holds_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<int>("trip");
        // The expected trip matches the larger of the count of earlier loads + 1 and the highest
        // numeric trip + 1. For 001,003 that is max(3, 4) = 4; for 001,007 it is max(3, 8) = 8;
        // for 001,"",x it is max(4, 2) = 4, with the empty and "x" trips adding no number.
        QTest::newRow("none") << QStringList() << 1;
        QTest::newRow("in line") << QStringList{"001", "002"} << 3;
        QTest::newRow("one left out") << QStringList{"001", "003"} << 4;
        QTest::newRow("one twice") << QStringList{"001", "001"} << 3;
        QTest::newRow("far ahead") << QStringList{"001", "007"} << 8;
        QTest::newRow("without leading zeros") << QStringList{"1", "4"} << 5;
        QTest::newRow("not a number") << QStringList{"001", "", "x"} << 4;
    }
    void a_load_never_takes_a_trip_another_holds()
    {
        QFETCH(QStringList, before);
        QFETCH(int, trip);
        TestPlant p;
        fixture(p);
        QTime t(8, 0, 0);
        for (const QString &count : std::as_const(before)) {
            // Each earlier load is 2 m3, one minute apart from 08:00, so all of them come before
            // the new load's 09:05:07.
            p.exec(QStringLiteral("insert into cholha (o_date, o_fdate, o_otime, o_scode, o_count, o_outorder)"
                                  " values ('2026-03-02', '2026-03-02', :t, '07', :c, 2)"),
                   {{":t", t.toString(QStringLiteral("HH:mm:ss"))}, {":c", count}});
            t = t.addSecs(60);
        }
        const auto r = shipment_recording::record(p.db(), input(), {});
        QCOMPARE(r.trip_no, trip);
        // Cumulative is 2 m3 for each earlier load plus the new 6, including loads whose trip is
        // duplicated or not a number.
        QCOMPARE(r.cumulative, 2.0 * static_cast<double>(before.size()) + 6);
        QCOMPARE(p.db().scalar(QStringLiteral("select o_count from cholha where o_otime = '09:05:07'")).toString(),
                 QStringLiteral("%1").arg(trip, 3, 10, QLatin1Char('0')));
        // The order's trip count counts every load row, not the highest trip number.
        QCOMPARE(order(p, "v_ccount").toInt(), before.size() + 1);
    }

    // The truck's day count and site are the vehicle board's, which shows
    // the console's day: a load of another working day leaves them.
    void the_truck_is_recounted_for_the_boards_day_only_data()
    {
        QTest::addColumn<QString>("load_day");
        QTest::addColumn<QString>("board_day");
        QTest::addColumn<QString>("truck");
        // The truck starts at count 5 at another site. When the board's day matches the load's day
        // it is recounted to 1 and takes the load's site; when the days differ it keeps 5 and its
        // site.
        QTest::newRow("the board's day") << "2026-03-02" << "2026-03-02" << "1 동탄 현장";
        QTest::newRow("yesterday's load written this morning") << "2026-03-01" << "2026-03-02" << "5 아침 현장";
        // With no board day given, the load's own day is used, so the truck is recounted to 1 from
        // its loads rather than raised from 5.
        QTest::newRow("no day named: the load's own") << "2026-03-01" << "" << "1 동탄 현장";
    }
    void the_truck_is_recounted_for_the_boards_day_only()
    {
        QFETCH(QString, load_day);
        QFETCH(QString, board_day);
        QFETCH(QString, truck);
        TestPlant p;
        fixture(p);
        p.exec(QStringLiteral("update car_code set c_dsum = 5, c_station = '아침 현장'"));
        p.exec(QStringLiteral("update r_suju set ilja = :d"), {{":d", load_day}});
        Input in = input();
        in.board_date = load_day;
        // The fourth argument is the board's day, passed as nullopt when the row names none.
        shipment_recording::record(p.db(), in, {}, board_day.isEmpty() ? std::nullopt : std::optional(board_day));
        QCOMPARE(loads(p), 1);
        QSqlQuery q = p.db().query(QStringLiteral("select c_dsum, c_station from car_code"));
        QVERIFY(q.next());
        QCOMPARE(QStringLiteral("%1 %2").arg(q.value(0).toInt()).arg(q.value(1).toString()), truck);
    }
};

QTEST_GUILESS_MAIN(TestRecording)
#include "tst_recording_db.moc"
