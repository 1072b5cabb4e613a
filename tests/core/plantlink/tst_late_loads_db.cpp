#include "core/framework/database.h"
#include "core/plantlink/load_recorder.h"
#include "core/plantlink/recording_thread.h"
#include "core/plantlink/shipment_recording.h"
#include "core/shipments/shipment_edit_db.h"
#include "test_support.h"

#include <QMap>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>

using shipment_recording::Input;

// Loads that come late or out of time order: out of the outage journal,
// from a PC whose clock runs ahead, typed in the shipment editor.  A load
// takes the next trip of its order when it is written; the tickets of the
// loads written before it stay true, and the vehicle board keeps its day.
class TestLateLoads : public QObject {
    Q_OBJECT

    static constexpr const char *day = "2026-03-02";

    // A second connection to the plant's database: another PC, or another
    // program holding the SQLite file.
    struct OtherConnection {
        explicit OtherConnection(const TestPlant &p)
            : name(QStringLiteral("other-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
        {
            QSqlDatabase::cloneDatabase(p.db().connection_name(), name);
            db = Database(name);
            db.ensure_open();
        }
        ~OtherConnection()
        {
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
        QString name;
        Database db;
    };

    // While it lives the database takes no write from the plant's own
    // connection, for now: a server read-only for the session (a standby),
    // the SQLite file's write lock held by another program, or on Firebird
    // the orders held by another PC's transaction (the recording waits for
    // them until its statement limit).
    struct Refusing {
        explicit Refusing(const TestPlant &plant) : p(plant)
        {
            if (test_engine() == QLatin1String("postgres")) {
                p.exec(QStringLiteral("set session characteristics as transaction read only"));
                return;
            }
            holder = std::make_unique<OtherConnection>(p);
            if (test_engine() == QLatin1String("firebird")) {
                held = std::make_unique<Transaction>(holder->db);
                holder->db.exec(QStringLiteral("update r_suju set v_ccount = v_ccount"));
            } else {
                holder->db.exec(QStringLiteral("begin immediate"));
            }
        }
        ~Refusing()
        {
            if (held)
                held.reset();
            else if (holder)
                holder->db.exec(QStringLiteral("rollback"));
            else
                p.exec(QStringLiteral("set session characteristics as transaction read write"));
        }
        const TestPlant &p;
        std::unique_ptr<OtherConnection> holder;
        std::unique_ptr<Transaction> held;
    };

    static Input load(int hour, int minute, int unit = 1)
    {
        Input in = test_load(QTime(hour, minute), unit);
        in.load_id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        return in;
    }

    // The order's loads: time and unit to trip number.
    static QMap<QString, QString> trips(const TestPlant &p)
    {
        QSqlQuery q = p.db().query(QStringLiteral("select o_otime, o_hogi, o_count from cholha"
                                                  " where o_fdate = :d and o_scode = '01'"),
                                   {{":d", QString::fromLatin1(day)}});
        QMap<QString, QString> found;
        while (q.next())
            found.insert(q.value(0).toString() + QLatin1Char('/') + q.value(1).toString(), q.value(2).toString());
        return found;
    }

private Q_SLOTS:
    // Loads of the console, of a PC whose clock runs ahead, one typed in the
    // editor before all others and one that waited in the journal while the
    // database refused it: each keeps the trip it was written with, and the
    // order ends with trips 001 to 007, each once.
    void every_load_keeps_the_trip_it_was_written_with()
    {
        TestPlant p(TestPlant::OnDisk);
        add_order(p, day, "01", 100, 0);
        add_truck(p, "81-1111-1", "1111", "YES");
        OtherConnection other_pc(p);
        LoadRecorder recorder(p.db(), p.dir.filePath(QStringLiteral("outage_journal.jsonl")));
        QStringList said;
        QObject::connect(&recorder, &LoadRecorder::said, [&said](const QString &text) { said << text; });

        // Each load's trip right after it was written; no load written
        // before it has changed its trip then.
        QMap<QString, QString> written;
        const auto check = [&](const QString &step) {
            const QMap<QString, QString> now = trips(p);
            for (auto it = written.cbegin(); it != written.cend(); ++it)
                if (now.value(it.key()) != it.value())
                    QTest::qFail(qPrintable(QStringLiteral("%1: the load of %2 went from trip %3 to %4")
                                                .arg(step, it.key(), it.value(), now.value(it.key()))),
                                 __FILE__, __LINE__);
            written = now;
        };

        const auto live = [&](int hour, int minute, const QString &expected) {
            const auto r = recorder.record(load(hour, minute), {});
            QVERIFY(r.recorded);
            QCOMPARE(r.recorded->trip_no, expected.toInt());
            check(QStringLiteral("console %1").arg(expected));
        };
        live(8, 0, QStringLiteral("001"));
        // The other PC's clock runs ten minutes ahead.
        shipment_recording::record(other_pc.db, load(8, 15, 2), {});
        check(QStringLiteral("other PC"));
        live(8, 5, QStringLiteral("003"));

        // Typed in the editor, before all others: the order's count + 1.
        shipment_edit_db::SaveRequest typed;
        typed.board_date = QString::fromLatin1(day);
        typed.site = QStringLiteral("현장01");
        shipment_edit_db::Shipment &s = typed.shipment;
        s.o_fdate = s.o_date = QString::fromLatin1(day);
        s.o_otime = QStringLiteral("07:50:00");
        s.o_outorder = 6;
        s.o_ccode = QStringLiteral("1111");
        s.o_carnum = QStringLiteral("81-1111-1");
        s.o_scode = QStringLiteral("01");
        s.o_return = QStringLiteral("**");
        s.o_hogi = QStringLiteral("1");
        QCOMPARE(shipment_edit_db::save(p.db(), typed).o_count, QStringLiteral("004"));
        check(QStringLiteral("editor"));

        // The database refuses the console's load: it waits in the journal,
        // its ticket printed from the board as trip 5.
        QString waiting_id;
        {
            const Refusing refusing(p);
            const auto r = recorder.record(load(8, 20), {});
            QVERIFY(!r.recorded);
            QVERIFY(!r.refused);
            waiting_id = r.load_id;
        }
        QCOMPARE(recorder.waiting(), 1);
        recorder.mark_provisional(waiting_id, 5, 30);
        // Meanwhile the other PC goes on.
        shipment_recording::record(other_pc.db, load(8, 30, 2), {});
        check(QStringLiteral("other PC"));
        QCOMPARE(recorder.replay(), 1);
        check(QStringLiteral("replay"));
        QCOMPARE(written.value(QStringLiteral("08:20:00/1")), QStringLiteral("006"));
        QCOMPARE(p.db().scalar(QStringLiteral("select o_count from cholha_ident where load_id = :id"), {{":id", waiting_id}})
                     .toString(),
                 QStringLiteral("006"));
        // Its ticket showed another trip: named for reprinting.
        QCOMPARE(said, (QStringList{QStringLiteral("출하 대기 중에 인쇄한 송장의 회차나 누계가 기록된 출하와 다릅니다. "
                                                   "출하내역에서 다시 인쇄하십시오.\n"
                                                   "2026-03-02 08:20:00 순번 01, 차번 1111: 5회 → 6회, 누계 30.00 → 36.00")}));

        live(8, 25, QStringLiteral("007"));

        const QStringList all = written.values();
        QCOMPARE(all.size(), 7);
        QStringList sorted = all;
        sorted.sort();
        QCOMPARE(sorted, (QStringList{"001", "002", "003", "004", "005", "006", "007"}));
        QCOMPARE(written, (QMap<QString, QString>{{"07:50:00/1", "004"}, {"08:00:00/1", "001"}, {"08:05:00/1", "003"},
                                                  {"08:15:00/2", "002"}, {"08:20:00/1", "006"}, {"08:25:00/1", "007"},
                                                  {"08:30:00/2", "005"}}));
        QSqlQuery o = p.db().query(QStringLiteral("select v_outorder, v_reorder, v_ccount from r_suju where seq = '01'"));
        QVERIFY(o.next());
        QCOMPARE(number_or_zero(o.value(0)), 42.0);
        QCOMPARE(number_or_zero(o.value(1)), 58.0);
        QCOMPARE(o.value(2).toInt(), 7);
    }

    // A load journalled yesterday and written this morning by the recording
    // thread, while the console shows today: the truck's day count on the
    // vehicle board stays today's.
    void a_load_of_another_day_leaves_the_vehicle_boards_count()
    {
        TestPlant p(TestPlant::OnDisk);
        add_order(p, "2026-03-01", "01", 30, 0);
        add_order(p, day, "01", 30, 0);
        add_truck(p, "81-1111-1", "1111", "YES", "오늘현장");
        add_load(p, day, day, "01", "001", "81-1111-1", "07:00:00", 6);
        add_load(p, day, day, "01", "002", "81-1111-1", "07:30:00", 6);
        p.exec(QStringLiteral("update car_code set c_dsum = 2"));
        RecordingThread recording(p.db(), p.dir.filePath(QStringLiteral("outage_journal.jsonl")));
        QVERIFY(recording.threaded());
        recording.recorder().set_board_date(QString::fromLatin1(day));

        Input yesterdays = load(17, 50);
        yesterdays.board_date = QStringLiteral("2026-03-01");
        yesterdays.today = QDate(2026, 3, 1);
        yesterdays.site_name = QStringLiteral("어제현장");
        recording.submit(yesterdays);
        QTRY_COMPARE(p.db().scalar(QStringLiteral("select count(*) from cholha where o_fdate = '2026-03-01'")).toInt(), 1);
        QTRY_COMPARE(recording.recorder().waiting(), 0);
        QCOMPARE(p.db().scalar(QStringLiteral("select c_dsum from car_code")).toInt(), 2);
        QCOMPARE(p.db().scalar(QStringLiteral("select c_station from car_code")).toString(), QStringLiteral("오늘현장"));

        // Today's load recounts it.
        recording.submit(load(8, 0));
        QTRY_COMPARE(p.db().scalar(QStringLiteral("select c_dsum from car_code")).toInt(), 3);
        QCOMPARE(p.db().scalar(QStringLiteral("select c_station from car_code")).toString(), QStringLiteral("현장01"));
    }
};

QTEST_GUILESS_MAIN(TestLateLoads)
#include "tst_late_loads_db.moc"
