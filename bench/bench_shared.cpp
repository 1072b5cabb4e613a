// Two programs recording loads of one order at the same moment, against one
// program alone: the order's lock must keep every trip number and figure
// right without slowing the plant.
//
//   bench_shared [--loads N]
//
// The database is the one the program would use (Connection.ini or the
// VELDARO_DB_* variables); its tables are made where missing.  The loads go
// to orders of a day of their own (2099-01-01 on), removed at the end.
#include "bench_common.h"
#include "core/data/connection_settings.h"
#include "core/data/data_module.h"
#include "core/data/schema.h"
#include "core/framework/database.h"
#include "core/plantlink/shipment_recording.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUuid>
#include <barrier>
#include <thread>

namespace {
QTextStream out(stdout);

// Builds one load for order 01 of the given day. Its time is 06:00 plus n*10 + unit seconds, so
// the two programs' loads never share a second; for example n=3, unit=2 gives 06:00:32. Each call
// also draws a fresh load identifier.
shipment_recording::Input load_of(const QString &day, int unit, int n)
{
    shipment_recording::Input in;
    in.unit = unit;
    in.order_no = QStringLiteral("01");
    in.product_code = QStringLiteral("1004");
    in.quantity = QStringLiteral("6");
    in.vehicle_no = QStringLiteral("9999");
    in.vehicle_code = QStringLiteral("99-9999-9");
    in.site_name = QStringLiteral("시험 현장");
    in.board_date = day;
    in.today = QDate::currentDate();
    in.time = QTime(6, 0).addSecs(n * 10 + unit);
    in.load_id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return in;
}

void add_order(const Database &db, const QString &day)
{
    // The order starts with 100000 remaining, nothing shipped and a count of 0, so invariants_hold
    // can compare its figures with the loads alone.
    db.exec(QStringLiteral("insert into r_suju (ilja, seq, v_inout, v_station, remi_code, v_rule, order_m3,"
                           " v_outorder, v_reorder, v_ccount, v_state) values"
                           " (:d, '01', '시험', '시험 현장', '1004', '25-210-12', 100000, 0, 100000, 0, 'YES')"),
            {{":d", day}});
}

// Trip numbers distinct, the order's figures what its loads add up to.
bool invariants_hold(const Database &db, const QString &day, int loads)
{
    // Sums o_outorder over every load row and collects the o_count values in a set, so a repeated
    // trip number leaves the set smaller than the row count.
    QSqlQuery q = db.query(QStringLiteral("select o_count, o_outorder from cholha where o_fdate = :d and o_scode = '01'"),
                           {{":d", day}});
    QSet<QString> trips;
    double shipped = 0;
    int rows = 0;
    while (q.next()) {
        trips << q.value(0).toString();
        shipped += q.value(1).toDouble();
        ++rows;
    }
    const double stored = number_or_zero(db.scalar(
        QStringLiteral("select v_outorder from r_suju where ilja = :d and seq = '01'"), {{":d", day}}));
    const int count = db.scalar(QStringLiteral("select v_ccount from r_suju where ilja = :d and seq = '01'"),
                                {{":d", day}}).toInt();
    // All four must agree. With 200 loads that means 200 rows, 200 distinct trips, a v_ccount of
    // 200 and a v_outorder exactly equal to the summed quantities (a plain double comparison).
    return rows == loads && trips.size() == loads && stored == shipped && count == loads;
}

void clean(const Database &db, const QString &day)
{
    // The loads and their identifier rows are removed before the order itself, so a run starts
    // from an empty day even after a crashed run.
    db.exec(QStringLiteral("delete from cholha where o_fdate = :d"), {{":d", day}});
    db.exec(QStringLiteral("delete from cholha_ident where o_fdate = :d"), {{":d", day}});
    db.exec(QStringLiteral("delete from r_suju where ilja = :d"), {{":d", day}});
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int loads = 100;
    const QStringList args = app.arguments();
    // If --loads has no value after it, the count stays 100. A value that is not a number becomes
    // 0.
    if (const qsizetype i = args.indexOf(QStringLiteral("--loads")); i > 0 && i + 1 < args.size())
        loads = args.at(i + 1).toInt();

    QTemporaryDir tmp;
    // The settings file path lies inside a temporary folder, which is removed when the program
    // ends.
    TF_DBMDL dbm(tmp.filePath(QStringLiteral("Vorn.Ini")), ConnectionSettings::load(QString()));
    try {
        dbm.connect_database();
        schema::create_missing(dbm.db());
        const Database &db = dbm.db();
        out << "database: " << engine_name(db) << ", " << loads << " loads a program\n";
        // Deleting the test vehicle first keeps a rerun from inserting it twice.
        db.exec(QStringLiteral("delete from car_code where code = '99-9999-9'"));
        db.exec(QStringLiteral("insert into car_code (saup, code, scode, name, c_state, c_dsum, c_msum)"
                               " values ('AA', '99-9999-9', '9999', '시험', 'YES', 0, 0)"));

        // One program alone.
        const QString alone = QStringLiteral("2099-01-01");
        clean(db, alone);
        add_order(db, alone);
        QElapsedTimer t;
        t.start();
        for (int n = 0; n < loads; ++n)
            shipment_recording::record(db, load_of(alone, 1, n), {});
        const double alone_ms = t.nsecsElapsed() / 1e6;
        out << QStringLiteral("one program:  %1 ms for %2 loads, %3 ms a load; invariants %4\n")
                   .arg(alone_ms, 0, 'f', 1).arg(loads).arg(alone_ms / loads, 0, 'f', 2)
                   .arg(invariants_hold(db, alone, loads) ? "hold" : "BROKEN");

        // Two programs, each with its connection, released together.
        const QString together = QStringLiteral("2099-01-02");
        clean(db, together);
        add_order(db, together);
        // Both threads open their connections, then wait here so they start recording at the same
        // moment. Opening a connection is therefore not part of the timed span.
        std::barrier start(2);
        double elapsed[2] = {0, 0};
        QString failure[2];
        std::vector<std::thread> programs;
        for (int p = 0; p < 2; ++p) {
            // Each thread writes only its own slots of elapsed and failure, and they are read only
            // after join.
            programs.emplace_back([&, p] {
                const QString name = QStringLiteral("bench-shared-%1").arg(p);
                {
                    // A Qt connection must be used only on the thread that made it. So each thread
                    // clones the main connection under a name of its own.
                    QSqlDatabase::cloneDatabase(db.connection_name(), name);
                    Database mine(name);
                    try {
                        mine.ensure_open();
                        start.arrive_and_wait();
                        QElapsedTimer own;
                        own.start();
                        for (int n = 0; n < loads; ++n)
                            shipment_recording::record(mine, load_of(together, p + 1, n), {});
                        elapsed[p] = own.nsecsElapsed() / 1e6;
                    } catch (const std::exception &e) {
                        failure[p] = QString::fromUtf8(e.what());
                    }
                    // The connection is closed and the Database object destroyed inside this
                    // scope, before removeDatabase. Qt warns if the connection is still in use
                    // when it is removed.
                    QSqlDatabase::database(name, false).close();
                }
                QSqlDatabase::removeDatabase(name);
            });
        }
        for (std::thread &p : programs)
            p.join();
        for (int p = 0; p < 2; ++p) {
            if (!failure[p].isEmpty())
                out << "program " << p + 1 << " failed: " << failure[p] << "\n";
            // The last figure divides this program's time by the single program's total time. For
            // example, 1.30 means the shared order made it 30% slower.
            out << QStringLiteral("two programs: program %1 %2 ms for %3 loads, %4 ms a load (%5 x alone)\n")
                       .arg(p + 1).arg(elapsed[p], 0, 'f', 1).arg(loads).arg(elapsed[p] / loads, 0, 'f', 2)
                       .arg(elapsed[p] / alone_ms, 0, 'f', 2);
        }
        // Both programs' loads fall on one order, so 2*loads rows, trips and counts are expected.
        out << QStringLiteral("two programs: invariants %1\n")
                   .arg(invariants_hold(db, together, 2 * loads) ? "hold" : "BROKEN");
        // These rows are removed only when the run succeeds. After a DbError they stay until the
        // next run's clean.
        clean(db, alone);
        clean(db, together);
        db.exec(QStringLiteral("delete from car_code where code = '99-9999-9'"));
    } catch (const DbError &e) {
        out << e.message() << "\n";
        return 1;
    }
    return 0;
}
