/*
 * Drives shipment_edit_db::save and delete_shipment against a TestPlant holding two orders and two
 * trucks. It reads back the loads (cholha), the order figures (r_suju), the trucks' day counts
 * (car_code) and the journalled identities (cholha_ident) as short texts. Plant sets up the
 * fixture and its readers; typed builds a shipment as the editor would send it, and insert and
 * edit wrap that shipment in a SaveRequest. The cases cover trip numbering and renumbering by
 * time, and replacing the load that holds a time only with consent. They also cover edits measured
 * against the stored row, the order in which locks are taken, and a save that fails half way and
 * changes nothing.
 */
#include "test_support.h"
#include "core/framework/guarded.h"
#include "core/shipments/shipment_edit_db.h"

#include <QSqlQuery>
#include <QTest>

using shipment_edit_db::SaveRequest;
using shipment_edit_db::Shipment;

// The shipment editor's changes: every save and delete keeps the shipment
// rows, the order's figures, the trip numbers and the trucks' day counts
// in step, or changes nothing at all.
class TestShipmentEditDb : public QObject {
    Q_OBJECT

    static constexpr const char *day = "2026-03-02";

    struct Plant {
        // Order 01 is for 30 m3 and order 02 for 12 m3, both on the day; both trucks start on site
        // 옛현장, and an untouched truck reads 7 옛현장 in the cases.
        TestPlant p;
        Plant()
        {
            add_order(p, day, "01", 30, 0);
            add_order(p, day, "02", 12, 0);
            add_truck(p, "81-1111-1", "1111", "YES", "옛현장");
            add_truck(p, "81-2222-2", "2222", "YES", "옛현장");
        }
        const Database &db() const { return p.db(); }
        // A load of the order, counted into the order's figures as the
        // recording does.
        void load(const char *seq, const char *count, const char *car, const char *time, double m3,
                  const char *date = day, const char *fdate = day) const
        {
            // Only loads of the day's orders are added to an order's figures, each adding its m3
            // and one trip; a load of another day's order leaves those figures alone.
            add_load(p, date, fdate, seq, count, car, time, m3);
            if (QString::fromLatin1(fdate) == QLatin1String(day))
                shipment_edit_db::adjust_order(db(), QString::fromLatin1(fdate), QString::fromLatin1(seq), m3, 1);
        }
        // The order's shipments: "count time vehicle total mortar mark" by time.
        QStringList loads(const QString &seq, const QString &fdate = QString::fromLatin1(day)) const
        {
            // Rows are for one order date and one order, sorted by date, time and unit, so twins
            // from the same second come out unit 1 first.
            QSqlQuery q = db().query(QStringLiteral("select * from cholha where o_fdate = :f and o_scode = :s"
                                                    " order by o_date, o_otime, o_hogi"),
                                     {{":f", fdate}, {":s", seq}});
            QStringList rows;
            while (q.next()) {
                const Shipment s = Shipment::from_record(q.record());
                rows << QStringLiteral("%1 %2 %3 %4 %5 %6")
                            .arg(s.o_count, s.o_otime, s.o_ccode)
                            .arg(s.o_outorder)
                            .arg(s.o_moltal)
                            .arg(s.o_return);
            }
            return rows;
        }
        // "shipped remaining trips"
        QString order(const QString &seq) const
        {
            // Three numbers: shipped m3, remaining m3 and trip count; the text is "missing" once
            // the order row is gone.
            QSqlQuery q = db().query(QStringLiteral("select v_outorder, v_reorder, v_ccount from r_suju"
                                                    " where ilja = :d and seq = :s"),
                                     {{":d", QString::fromLatin1(day)}, {":s", seq}});
            if (!q.next())
                return QStringLiteral("missing");
            return QStringLiteral("%1 %2 %3").arg(number_or_zero(q.value(0))).arg(number_or_zero(q.value(1)))
                .arg(number_or_zero(q.value(2)));
        }
        // "day count site"
        QString truck(const QString &code) const
        {
            QSqlQuery q = db().query(QStringLiteral("select c_dsum, c_station from car_code where code = :c"),
                                     {{":c", code}});
            return q.next() ? QStringLiteral("%1 %2").arg(q.value(0).toInt()).arg(q.value(1).toString())
                            : QStringLiteral("missing");
        }
        // The identity `id` for the load at `time`, as the recording
        // writes it for a journalled load.
        void identify(const QString &id, const QString &time) const
        {
            // The identity row copies the order date, order, trip and unit of the load found at
            // that time.
            const Shipment s = stored_at(time);
            p.exec(QStringLiteral("insert into cholha_ident (load_id, o_fdate, o_scode, o_count, o_hogi, journalled)"
                                  " values (:id, :f, :s, :c, :h, '2026-03-02T08:00:00')"),
                   {{":id", id}, {":f", s.o_fdate}, {":s", s.o_scode}, {":c", s.o_count}, {":h", s.o_hogi}});
        }
        // "id order trip unit" by identity.
        QStringList identities() const
        {
            QSqlQuery q = db().query(QStringLiteral("select load_id, o_scode, o_count, o_hogi from cholha_ident"
                                                    " order by load_id"));
            QStringList rows;
            while (q.next())
                rows << QStringLiteral("%1 %2 %3 %4").arg(q.value(0).toString(), q.value(1).toString(),
                                                          q.value(2).toString(), q.value(3).toString());
            return rows;
        }
        Shipment stored_at(const QString &time) const
        {
            // Matches on time alone, across all orders; if no load is there, the run stops.
            QSqlQuery q = db().query(QStringLiteral("select * from cholha where o_fdate = :f and o_otime = :t"),
                                     {{":f", QString::fromLatin1(day)}, {":t", time}});
            if (!q.next())
                qFatal("no such load");
            return Shipment::from_record(q.record());
        }
        Shipment stored(const QString &seq, const QString &time) const
        {
            // Like stored_at, but within one order; with twins from the same second it returns
            // whichever row the query yields first.
            QSqlQuery q = db().query(QStringLiteral("select * from cholha where o_fdate = :f and o_scode = :s"
                                                    " and o_otime = :t"),
                                     {{":f", QString::fromLatin1(day)}, {":s", seq}, {":t", time}});
            if (!q.next())
                qFatal("no such load");
            return Shipment::from_record(q.record());
        }
    };

    static Shipment typed(const char *seq, const char *time, double qty, double mortar, const char *car,
                          const char *number, const char *count = "")
    {
        // o_outorder carries quantity plus mortar, so 2 m3 with 1 of mortar is stored as 3; an
        // empty count leaves the trip number to save, and ** is the unmarked state, as opposed to
        // the 회차 mark.
        Shipment s;
        s.o_fdate = QString::fromLatin1(day);
        s.o_date = QString::fromLatin1(day);
        s.o_otime = QString::fromLatin1(time);
        s.o_outorder = qty + mortar;
        s.o_moltal = mortar;
        s.o_ccode = QString::fromLatin1(number);
        s.o_count = QString::fromLatin1(count);
        s.o_carnum = QString::fromLatin1(car);
        s.o_scode = QString::fromLatin1(seq);
        s.o_return = QStringLiteral("**");
        s.o_hogi = QStringLiteral("1");
        return s;
    }

    static SaveRequest insert(const Shipment &s, bool replace = false)
    {
        SaveRequest r;
        r.mode = SaveRequest::Mode::Insert;
        r.board_date = QString::fromLatin1(day);
        // The site written to the truck is 현장 plus the order, so saves of order 01 show 현장01.
        r.site = QStringLiteral("현장%1").arg(s.o_scode);
        r.shipment = s;
        // replace_occupant lets the save replace a load that already holds the same time.
        r.replace_occupant = replace;
        return r;
    }

    static SaveRequest edit(const Shipment &before, const Shipment &after, bool replace = true)
    {
        // An edit replaces by default; previous is the row as the editor read it.
        SaveRequest r = insert(after, replace);
        r.mode = SaveRequest::Mode::Edit;
        r.previous = before;
        return r;
    }

private Q_SLOTS:
    void a_load_with_mortar_and_its_delete()
    {
        Plant t;
        // One new load of 3 m3 takes trip 001; order 01 reads 3 shipped, 27 remaining and 1 trip,
        // and the truck reads one load on site 현장01.
        const auto result = shipment_edit_db::save(t.db(), insert(typed("01", "09:00:00", 2, 1, "81-1111-1", "1111")));
        QCOMPARE(result.o_count, QStringLiteral("001"));
        QCOMPARE(t.loads("01"), QStringList{"001 09:00:00 1111 3 1 **"});
        QCOMPARE(t.order("01"), QStringLiteral("3 27 1"));
        QCOMPARE(t.truck("81-1111-1"), QStringLiteral("1 현장01"));

        // The delete undoes all three: no load, the order back to 0 30 0, and the truck at 0 with
        // no site.
        shipment_edit_db::delete_shipment(t.db(), t.stored("01", "09:00:00"), QString::fromLatin1(day));
        QCOMPARE(t.loads("01"), QStringList());
        QCOMPARE(t.order("01"), QStringLiteral("0 30 0"));
        QCOMPARE(t.truck("81-1111-1"), QStringLiteral("0 "));
    }

    void an_over_shipped_order_keeps_remaining_at_zero()
    {
        Plant t;
        // With 28 shipped, 2 remaining and 5 trips, a 6 m3 load takes trip 006 and makes 34
        // shipped, while the remaining 2 − 6 is held at 0.
        t.p.exec(QStringLiteral("update r_suju set v_outorder = 28, v_reorder = 2, v_ccount = 5 where seq = '01'"));
        shipment_edit_db::save(t.db(), insert(typed("01", "09:00:00", 6, 0, "81-1111-1", "1111")));
        QCOMPARE(t.order("01"), QStringLiteral("34 0 6"));
        QCOMPARE(t.loads("01"), QStringList{"006 09:00:00 1111 6 0 **"});
        QCOMPARE(t.truck("81-1111-1"), QStringLiteral("1 현장01"));
    }

    void edits_change_the_order_by_the_difference_data()
    {
        QTest::addColumn<double>("qty");
        QTest::addColumn<double>("mortar");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("order");
        // Two 6 m3 loads give 12 18 2 before the edit; a mark alone changes no figure, a mortar of
        // 1 makes the load 7 m3 and adds 1, and 4.5 m3 takes 1.5 off.
        QTest::newRow("mark only") << 6.0 << 0.0 << "회차" << "12 18 2";
        QTest::newRow("mortar only") << 6.0 << 1.0 << "**" << "13 17 2";
        QTest::newRow("mortar and mark") << 6.0 << 1.0 << "회차" << "13 17 2";
        QTest::newRow("quantity down") << 4.5 << 0.0 << "**" << "10.5 19.5 2";
    }
    void edits_change_the_order_by_the_difference()
    {
        QFETCH(double, qty);
        QFETCH(double, mortar);
        QFETCH(QString, mark);
        QFETCH(QString, order);
        Plant t;
        t.load("01", "001", "81-1111-1", "08:00:00", 6);
        t.load("01", "002", "81-2222-2", "09:00:00", 6);
        const Shipment before = t.stored("01", "09:00:00");
        // The edit keeps trip 002 and the second truck.
        Shipment after = typed("01", "09:00:00", qty, mortar, "81-2222-2", "2222", "002");
        after.o_return = mark;
        shipment_edit_db::save(t.db(), edit(before, after));
        QCOMPARE(t.order("01"), order);
        QCOMPARE(t.loads("01").size(), 2);
        QCOMPARE(t.loads("01").last(), QStringLiteral("002 09:00:00 2222 %1 %2 %3").arg(qty + mortar).arg(mortar).arg(mark));
        QCOMPARE(t.truck("81-2222-2"), QStringLiteral("1 현장01"));
    }

    void deleting_the_second_of_three_renumbers_the_rest()
    {
        Plant t;
        t.load("01", "001", "81-1111-1", "08:00:00", 6);
        t.load("01", "002", "81-2222-2", "09:00:00", 6);
        t.load("01", "003", "81-1111-1", "10:00:00", 6);
        shipment_edit_db::delete_shipment(t.db(), t.stored("01", "09:00:00"), QString::fromLatin1(day));
        // The 10:00 load moves from 003 to 002; loads added through add_load carry vehicle number
        // 0000.
        QCOMPARE(t.loads("01"), (QStringList{"001 08:00:00 0000 6 0 **", "002 10:00:00 0000 6 0 **"}));
        QCOMPARE(t.order("01"), QStringLiteral("12 18 2"));
        QCOMPARE(t.truck("81-2222-2"), QStringLiteral("0 "));
        QCOMPARE(t.truck("81-1111-1"), QStringLiteral("7 옛현장"));  // not touched

        // An earlier load added later gets the next number; the others
        // keep theirs until the next edit or delete.
        shipment_edit_db::save(t.db(), insert(typed("01", "07:00:00", 6, 0, "81-2222-2", "2222")));
        QCOMPARE(t.loads("01"), (QStringList{"003 07:00:00 2222 6 0 **", "001 08:00:00 0000 6 0 **",
                                             "002 10:00:00 0000 6 0 **"}));
        QCOMPARE(t.order("01"), QStringLiteral("18 12 3"));
        QCOMPARE(t.truck("81-2222-2"), QStringLiteral("1 현장01"));
    }

    // A new load takes the order's trip count + 1, unless a load holds
    // that number (loads the count does not know of): then the order's
    // next trip.  Two tickets never carry one number.
    void a_new_load_never_takes_a_trip_a_load_holds_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<int>("counted");
        QTest::addColumn<QString>("trip");
        // A new load takes counted + 1 when no load holds that number, and otherwise one more than
        // the highest trip held; so 002 held gives 003, and 001, 002 and 005 with a count of 1
        // give 006.
        QTest::newRow("count in step") << QStringList{"001", "002"} << 2 << "003";
        QTest::newRow("loads of other software, not counted") << QStringList{"001", "002"} << 0 << "003";
        QTest::newRow("count ahead of the loads") << QStringList{"001"} << 5 << "006";
        // Trip 002 is free, so the count's number is used even though 003 is higher.
        QTest::newRow("the count's number left out") << QStringList{"001", "003"} << 1 << "002";
        QTest::newRow("the count's number and the next taken") << QStringList{"001", "002", "005"} << 1 << "006";
    }
    void a_new_load_never_takes_a_trip_a_load_holds()
    {
        QFETCH(QStringList, before);
        QFETCH(int, counted);
        QFETCH(QString, trip);
        Plant t;
        QTime time(8, 0, 0);
        for (const QString &count : std::as_const(before)) {
            // Loads go in a minute apart from 08:00 without touching the order's count, which is
            // then set to the row's number.
            add_load(t.p, day, day, "01", count.toLatin1().constData(), "81-1111-1",
                     time.toString(QStringLiteral("HH:mm:ss")).toLatin1().constData(), 6);
            time = time.addSecs(60);
        }
        t.p.exec(QStringLiteral("update r_suju set v_ccount = :n where seq = '01'"), {{":n", counted}});
        // The new load at 07:00 is earlier than every existing load.
        const auto result = shipment_edit_db::save(t.db(), insert(typed("01", "07:00:00", 6, 0, "81-1111-1", "1111")));
        QCOMPARE(result.o_count, trip);
        QCOMPARE(t.stored("01", "07:00:00").o_count, trip);
    }

    // Journalled loads keep their identity (`cholha_ident`, by order, trip
    // and unit) in step with the editor: renumbered with their loads, gone
    // with a deleted or replaced load, moved with a load edited into
    // another order.
    void the_identities_of_journalled_loads_follow_them()
    {
        Plant t;
        t.load("01", "001", "81-1111-1", "08:00:00", 6);
        t.load("01", "002", "81-1111-1", "09:00:00", 6);
        t.load("01", "003", "81-2222-2", "07:00:00", 6);  // came late, out of the journal
        t.load("01", "004", "81-2222-2", "10:00:00", 6);
        t.load("02", "001", "81-2222-2", "11:00:00", 6);
        // Identities a to e go to loads 01/001, 01/002, 01/003, 01/004 and 02/001.
        t.identify(QStringLiteral("a"), QStringLiteral("08:00:00"));
        t.identify(QStringLiteral("b"), QStringLiteral("09:00:00"));
        t.identify(QStringLiteral("c"), QStringLiteral("07:00:00"));
        t.identify(QStringLiteral("d"), QStringLiteral("10:00:00"));
        t.identify(QStringLiteral("e"), QStringLiteral("11:00:00"));

        // A correction renumbers by time: 001 → 002 → 003 → 001, each
        // identity moved once.
        const Shipment tenth = t.stored("01", "10:00:00");
        Shipment returned = tenth;
        returned.o_return = QStringLiteral("회차");
        // Only the mark changes, but the save renumbers order 01 by time: 07:00 becomes 001, 08:00
        // becomes 002 and 09:00 becomes 003, so c, a and b trade numbers in a cycle while d stays
        // 004.
        shipment_edit_db::save(t.db(), edit(tenth, returned));
        QCOMPARE(t.identities(), (QStringList{"a 01 002 1", "b 01 003 1", "c 01 001 1", "d 01 004 1", "e 02 001 1"}));

        // Deleting a's 08:00 load drops a's identity and moves b to 002 and d to 003.
        shipment_edit_db::delete_shipment(t.db(), t.stored("01", "08:00:00"), QString::fromLatin1(day));
        QCOMPARE(t.identities(), (QStringList{"b 01 002 1", "c 01 001 1", "d 01 003 1", "e 02 001 1"}));

        // A load typed over order 02's time replaces that load: its identity
        // goes, the new load has none.
        shipment_edit_db::save(t.db(), insert(typed("01", "11:00:00", 6, 0, "81-1111-1", "1111"), true));
        // e's identity goes with the replaced load, and the new load gets no identity.
        QCOMPARE(t.identities(), (QStringList{"b 01 002 1", "c 01 001 1", "d 01 003 1"}));
        // Order 01 has three trips left after the delete, so the new load is 004.
        QCOMPARE(t.stored("01", "11:00:00").o_count, QStringLiteral("004"));

        // Edited into order 02 on the other unit.
        const Shipment moving = t.stored("01", "10:00:00");
        Shipment moved = moving;
        moved.o_scode = QStringLiteral("02");
        moved.o_hogi = QStringLiteral("2");
        // d's 10:00 load moves to order 02, which is empty since the replacement, and becomes its
        // trip 001 on unit 2; order 01 closes up to 001, 002 and 003.
        shipment_edit_db::save(t.db(), edit(moving, moved));
        QCOMPARE(t.identities(), (QStringList{"b 01 002 1", "c 01 001 1", "d 02 001 2"}));
        QCOMPARE(t.loads("01"), (QStringList{"001 07:00:00 0000 6 0 **", "002 09:00:00 0000 6 0 **",
                                             "003 11:00:00 1111 6 0 **"}));
    }

    void a_trip_count_of_zero_stays_zero()
    {
        Plant t;
        // The load is in cholha, but the order's figures are set by hand with no trip.
        add_load(t.p, day, day, "01", "001", "81-1111-1", "08:00:00", 6);  // not counted on the order
        t.p.exec(QStringLiteral("update r_suju set v_outorder = 6, v_reorder = 24 where seq = '01'"));
        shipment_edit_db::delete_shipment(t.db(), t.stored("01", "08:00:00"), QString::fromLatin1(day));
        // The trip count does not go below 0, and the 6 m3 come off, leaving 0 shipped and 30
        // remaining.
        QCOMPARE(t.order("01"), QStringLiteral("0 30 0"));
        QCOMPARE(t.loads("01"), QStringList());
    }

    void an_insert_over_another_orders_time_replaces_exactly_that_load()
    {
        Plant t;
        t.load("02", "001", "81-2222-2", "08:00:00", 6);
        t.load("02", "002", "81-2222-2", "09:00:00", 6);
        t.load("02", "003", "81-2222-2", "10:00:00", 6);
        // Yesterday's order left today in the same second: another load.
        add_load(t.p, day, "2026-03-01", "02", "004", "81-1111-1", "09:00:00", 6);

        // Order 01's load at 09:00 replaces only order 02's trip 002, not the other 09:00 load,
        // which belongs to an order of another date.
        const auto result = shipment_edit_db::save(t.db(), insert(typed("01", "09:00:00", 5, 0, "81-1111-1", "1111"), true));
        QVERIFY(result.replaced);
        QCOMPARE(result.replaced->o_scode, QStringLiteral("02"));
        // Order 01 now reads 5 shipped and 25 remaining.
        QCOMPARE(t.loads("01"), QStringList{"001 09:00:00 1111 5 0 **"});
        QCOMPARE(t.order("01"), QStringLiteral("5 25 1"));
        QCOMPARE(t.loads("02"), (QStringList{"001 08:00:00 0000 6 0 **", "002 10:00:00 0000 6 0 **"}));
        // Order 02 loses 6 m3 and a trip, going from 18 to 12 shipped with remaining held at 0,
        // and its 10:00 load is renumbered 002; 81-2222-2 is left with two loads.
        QCOMPARE(t.order("02"), QStringLiteral("12 0 2"));
        QCOMPARE(t.loads("02", QStringLiteral("2026-03-01")).size(), 1);
        QCOMPARE(t.truck("81-2222-2"), QStringLiteral("2 "));
        QCOMPARE(t.truck("81-1111-1"), QStringLiteral("1 현장01"));
    }

    void an_insert_over_its_own_orders_time_takes_that_trip_number()
    {
        Plant t;
        t.load("01", "001", "81-2222-2", "08:00:00", 6);
        t.load("01", "002", "81-2222-2", "09:00:00", 6);
        // Replacing trip 001 of its own order, the new load takes 001, and the figures go to 12 −
        // 6 + 4 = 10 shipped, 20 remaining and still 2 trips.
        shipment_edit_db::save(t.db(), insert(typed("01", "08:00:00", 4, 0, "81-1111-1", "1111"), true));
        QCOMPARE(t.loads("01"), (QStringList{"001 08:00:00 1111 4 0 **", "002 09:00:00 0000 6 0 **"}));
        QCOMPARE(t.order("01"), QStringLiteral("10 20 2"));
    }

    void an_edit_onto_another_orders_time_adjusts_that_order_too()
    {
        Plant t;
        t.load("01", "001", "81-1111-1", "08:00:00", 6);
        t.load("02", "001", "81-2222-2", "09:00:00", 6);
        t.load("02", "002", "81-2222-2", "10:00:00", 6);
        const Shipment before = t.stored("01", "08:00:00");
        // The edit moves order 01's load to 09:00, which order 02's trip 001 holds; that load is
        // replaced, order 02 drops from 12 0 2 to 6 6 1, and its 10:00 load becomes 001.
        shipment_edit_db::save(t.db(), edit(before, typed("01", "09:00:00", 6, 0, "81-1111-1", "1111", "001")));
        QCOMPARE(t.loads("01"), QStringList{"001 09:00:00 1111 6 0 **"});
        QCOMPARE(t.order("01"), QStringLiteral("6 24 1"));
        QCOMPARE(t.loads("02"), QStringList{"001 10:00:00 0000 6 0 **"});
        QCOMPARE(t.order("02"), QStringLiteral("6 6 1"));
        QCOMPARE(t.truck("81-2222-2"), QStringLiteral("1 "));
    }

    void without_consent_a_time_taken_meanwhile_stops_the_save()
    {
        Plant t;
        t.load("02", "001", "81-2222-2", "09:00:00", 6);
        try {
            // replace_occupant is false here, so an occupied time throws instead of being
            // replaced.
            shipment_edit_db::save(t.db(), insert(typed("01", "09:00:00", 6, 0, "81-1111-1", "1111")));
            QFAIL("saved over a load nobody agreed to replace");
        } catch (const ActionError &) {
        }
        QCOMPARE(t.loads("01"), QStringList());
        QCOMPARE(t.order("01"), QStringLiteral("0 30 0"));
        QCOMPARE(t.loads("02").size(), 1);
    }

    void consent_covers_the_load_named_only()
    {
        Plant t;
        t.load("02", "001", "81-2222-2", "09:00:00", 6);
        // occupant names the load at that time, and describe gives the text shown when asking
        // whether to replace it.
        const std::optional<Shipment> named = shipment_edit_db::occupant(t.db(), QString::fromLatin1(day), "09:00:00");
        QVERIFY(named);
        QCOMPARE(shipment_edit_db::describe(*named), QStringLiteral("출하예정 02번, 차량 0000, 6 m3, 09:00:00"));
        // While the question was open, that load was deleted and another took its time.
        shipment_edit_db::delete_shipment(t.db(), *named, QString::fromLatin1(day));
        t.load("02", "001", "81-1111-1", "09:00:00", 3);
        // The consent names the deleted load, not the 3 m3 load now at 09:00, so the save throws
        // and that load stays.
        SaveRequest r = insert(typed("01", "09:00:00", 6, 0, "81-1111-1", "1111"), true);
        r.consented_occupant = named;
        QVERIFY_THROWS_EXCEPTION(ActionError, shipment_edit_db::save(t.db(), r));
        QCOMPARE(t.loads("02"), QStringList{"001 09:00:00 0000 3 0 **"});
        QCOMPARE(t.loads("01"), QStringList());
    }

    void twins_of_the_same_second_are_told_apart()
    {
        Plant t;
        // Both units recorded a load of the same order in the same second.
        t.load("01", "001", "81-1111-1", "09:00:00", 6);
        // A unit 2 twin is inserted by hand and counted into the order, as Plant::load does.
        t.p.exec(QStringLiteral("insert into cholha (o_date, o_fdate, o_otime, o_scode, o_count, o_carnum, o_hogi,"
                                " o_outorder, o_moltal, o_ccode, o_return) values"
                                " ('2026-03-02', '2026-03-02', '09:00:00', '01', '002', '81-2222-2', '2', 7, 0, '2222', '**')"));
        shipment_edit_db::adjust_order(t.db(), QString::fromLatin1(day), QStringLiteral("01"), 7, 1);

        // The edit names unit 2 and trip 002, so only that twin goes from 7 to 8 m3, giving 6 + 8
        // = 14 shipped.
        Shipment second = typed("01", "09:00:00", 7, 0, "81-2222-2", "2222", "002");
        second.o_hogi = QStringLiteral("2");
        Shipment changed = second;
        changed.o_outorder = 8;
        shipment_edit_db::save(t.db(), edit(second, changed));
        QCOMPARE(t.loads("01"), (QStringList{"001 09:00:00 0000 6 0 **", "002 09:00:00 2222 8 0 **"}));
        QCOMPARE(t.order("01"), QStringLiteral("14 16 2"));

        // The delete must take the unit 1 twin; the remaining 8 m3 load is renumbered 001, and the
        // order goes to 14 − 6 = 8 shipped.
        shipment_edit_db::delete_shipment(t.db(), t.stored("01", "09:00:00"), QString::fromLatin1(day));
        QCOMPARE(t.loads("01"), QStringList{"001 09:00:00 2222 8 0 **"});
        QCOMPARE(t.order("01"), QStringLiteral("8 22 1"));
    }

    void a_row_changed_by_someone_else_is_not_saved_over()
    {
        Plant t;
        t.load("01", "001", "81-1111-1", "09:00:00", 6);
        const Shipment before = t.stored("01", "09:00:00");
        // Every load is removed behind the editor's back, so the edit and the delete, whose
        // previous row no longer matches, both throw and leave the order at 6 24 1.
        t.p.exec(QStringLiteral("delete from cholha"));
        QVERIFY_THROWS_EXCEPTION(ActionError, shipment_edit_db::save(t.db(), edit(before, typed("01", "09:30:00", 6, 0, "81-1111-1", "1111", "001"))));
        QVERIFY_THROWS_EXCEPTION(ActionError, shipment_edit_db::delete_shipment(t.db(), before, QString::fromLatin1(day)));
        QCOMPARE(t.order("01"), QStringLiteral("6 24 1"));
        QCOMPARE(t.loads("01"), QStringList());
    }

    void the_quantity_as_stored_counts_not_as_it_was_seen()
    {
        Plant t;
        t.load("01", "001", "81-1111-1", "09:00:00", 6);
        t.load("01", "002", "81-1111-1", "10:00:00", 6);
        // Both loads read as 6 m3; the update below and the +4 make them 8 each, for 16 shipped.
        const Shipment first = t.stored("01", "09:00:00");
        // Another office PC corrected both loads to 8 meanwhile.
        t.p.exec(QStringLiteral("update cholha set o_outorder = 8"));
        shipment_edit_db::adjust_order(t.db(), QString::fromLatin1(day), QStringLiteral("01"), 4, 0);

        // The delete takes off the stored 8, not the 6 that was seen: 16 − 8 = 8 shipped and 22
        // remaining.
        shipment_edit_db::delete_shipment(t.db(), first, QString::fromLatin1(day));
        QCOMPARE(t.order("01"), QStringLiteral("8 22 1"));
        const Shipment second = t.stored("01", "10:00:00");
        t.p.exec(QStringLiteral("update cholha set o_outorder = 9"));
        shipment_edit_db::adjust_order(t.db(), QString::fromLatin1(day), QStringLiteral("01"), 1, 0);
        Shipment changed = second;
        changed.o_outorder = 7;
        // The second load is stored as 9 and the order as 9 shipped, so an edit to 7 takes 2 off,
        // giving 7 23 1.
        shipment_edit_db::save(t.db(), edit(second, changed));
        QCOMPARE(t.order("01"), QStringLiteral("7 23 1"));
        QCOMPARE(t.loads("01"), QStringList{"001 10:00:00 0000 7 0 **"});
    }

    void vehicle_counts_change_on_the_consoles_day_only_data()
    {
        QTest::addColumn<QString>("board_date");
        QTest::addColumn<QString>("after_save");
        QTest::addColumn<QString>("after_delete");
        // On the console's day, the truck's count becomes 2 with the saved load and then 1 after
        // the delete; on another day it stays at the fixture's 7 옛현장.
        QTest::newRow("console's day") << QString::fromLatin1(day) << "2 현장01" << "1 ";
        QTest::newRow("another day") << "2026-03-03" << "7 옛현장" << "7 옛현장";
    }
    void vehicle_counts_change_on_the_consoles_day_only()
    {
        QFETCH(QString, board_date);
        QFETCH(QString, after_save);
        QFETCH(QString, after_delete);
        Plant t;
        t.load("01", "001", "81-1111-1", "08:00:00", 6);
        SaveRequest r = insert(typed("01", "09:00:00", 6, 0, "81-1111-1", "1111"));
        r.board_date = board_date;
        shipment_edit_db::save(t.db(), r);
        QCOMPARE(t.truck("81-1111-1"), after_save);
        shipment_edit_db::delete_shipment(t.db(), t.stored("01", "09:00:00"), board_date);
        QCOMPARE(t.truck("81-1111-1"), after_delete);
        // The order's figures change either way: 6 + 6 − 6 = 6 shipped.
        QCOMPARE(t.order("01"), QStringLiteral("6 24 1"));
    }

    // The editor's order deleted on another PC: the save says so and
    // writes nothing, neither load nor figures nor trucks.
    void an_order_gone_meanwhile_takes_nothing()
    {
        Plant t;
        t.load("02", "001", "81-2222-2", "09:00:00", 6);
        const Shipment kept = t.stored("02", "09:00:00");
        // Order 02 is deleted under the editor, so both the insert into it and the delete of its
        // kept load throw.
        t.p.exec(QStringLiteral("delete from r_suju where seq = '02'"));
        QVERIFY_THROWS_EXCEPTION(ActionError, shipment_edit_db::save(t.db(), insert(typed("02", "10:00:00", 6, 0, "81-1111-1", "1111"))));
        QVERIFY_THROWS_EXCEPTION(ActionError, shipment_edit_db::delete_shipment(t.db(), kept, QString::fromLatin1(day)));
        QCOMPARE(t.loads("02"), QStringList{"001 09:00:00 0000 6 0 **"});
        QCOMPARE(t.truck("81-1111-1"), QStringLiteral("7 옛현장"));
    }

    // A load edited into another order leaves the old order a trip and its
    // quantity less and both orders numbered from 001.
    void a_load_moved_to_another_order_keeps_both_in_step()
    {
        Plant t;
        t.load("01", "001", "81-1111-1", "08:00:00", 6);
        t.load("01", "002", "81-1111-1", "09:00:00", 6);
        t.load("02", "001", "81-2222-2", "10:00:00", 6);
        const Shipment before = t.stored("01", "08:00:00");
        // replace is false because 08:00 is held only by the moving load itself. Order 01 goes
        // from 12 to 6 and its 09:00 load becomes 001; order 02 goes from 6 6 1 to 11 1 2, and its
        // 10:00 load becomes 002 behind the new 08:00 load.
        const auto result = shipment_edit_db::save(
            t.db(), edit(before, typed("02", "08:00:00", 5, 0, "81-1111-1", "1111", "001"), false));
        QCOMPARE(result.o_count, QStringLiteral("001"));
        QCOMPARE(t.loads("01"), QStringList{"001 09:00:00 0000 6 0 **"});
        QCOMPARE(t.order("01"), QStringLiteral("6 24 1"));
        QCOMPARE(t.loads("02"), (QStringList{"001 08:00:00 1111 5 0 **", "002 10:00:00 0000 6 0 **"}));
        QCOMPARE(t.order("02"), QStringLiteral("11 1 2"));
    }

    // Locks go orders first, by number, then trucks, by code, whatever
    // order the save meets them in: an edit onto another order's time that
    // also changes the truck touches two orders and two trucks.
    void locks_are_taken_in_one_order()
    {
        Plant t;
        t.load("01", "001", "81-1111-1", "09:00:00", 6);
        t.load("02", "001", "81-2222-2", "08:00:00", 6);
        const Shipment before = t.stored("02", "08:00:00");
        QStringList taken;
        // The tracer sees each SQL statement with its parameters; the self-assignments on v_ccount
        // and c_dsum are recorded as the order and truck locks, with the code bound as :s or :c.
        Database::set_tracer([&](const QString &sql, const Params &params) {
            const auto value = [&](const char *name) {
                for (const auto &[key, v] : params)
                    if (key == QLatin1String(name))
                        return v.toString();
                return QString();
            };
            if (sql.startsWith(QLatin1String("update r_suju set v_ccount = v_ccount")))
                taken << QStringLiteral("order ") + value(":s");
            else if (sql.startsWith(QLatin1String("update car_code set c_dsum = c_dsum where")))
                taken << QStringLiteral("truck ") + value(":c");
        });
        // Order 02's load on 81-2222-2 moves to 09:00, replacing order 01's load, and switches to
        // 81-1111-1; the save meets order 02 and 81-2222-2 first, yet the locks must come in the
        // order 01, 02, then the trucks by code.
        shipment_edit_db::save(t.db(), edit(before, typed("02", "09:00:00", 6, 0, "81-1111-1", "1111", "001")));
        // Cleared so that no later statement is added to taken.
        Database::set_tracer({});
        QCOMPARE(taken, (QStringList{"order 01", "order 02", "truck 81-1111-1", "truck 81-2222-2"}));
        QCOMPARE(t.order("01"), QStringLiteral("0 30 0"));
        QCOMPARE(t.loads("02"), QStringList{"001 09:00:00 1111 6 0 **"});
    }

    void a_save_that_fails_half_way_leaves_everything_as_it_was()
    {
        Plant t;
        t.load("01", "001", "81-1111-1", "08:00:00", 6);
        t.load("02", "001", "81-2222-2", "09:00:00", 6);
        const QStringList loads1 = t.loads("01"), loads2 = t.loads("02");
        // The vehicle count, the last step, cannot be written.
        refuse_writes(t.db(), QStringLiteral("car_code"), QStringLiteral("update"));
        const Shipment before = t.stored("01", "08:00:00");
        // Both the edit and the delete reach the refused car_code update and throw DbError;
        // afterwards the loads, both orders and the trucks must read as they did before.
        QVERIFY_THROWS_EXCEPTION(DbError, shipment_edit_db::save(t.db(), edit(before, typed("01", "09:00:00", 7, 1, "81-1111-1", "1111", "001"))));
        QVERIFY_THROWS_EXCEPTION(DbError, shipment_edit_db::delete_shipment(t.db(), before, QString::fromLatin1(day)));
        refuse_writes(t.db(), QStringLiteral("car_code"), QString());
        QCOMPARE(t.loads("01"), loads1);
        QCOMPARE(t.loads("02"), loads2);
        QCOMPARE(t.order("01"), QStringLiteral("6 24 1"));
        QCOMPARE(t.order("02"), QStringLiteral("6 6 1"));
        QCOMPARE(t.truck("81-2222-2"), QStringLiteral("7 옛현장"));
    }
};

QTEST_GUILESS_MAIN(TestShipmentEditDb)
#include "tst_shipment_edit_db.moc"
