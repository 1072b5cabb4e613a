// The chart window "출하 그래프" and the repeat order's list on a plant-scale
// database (see make_plant_db): the window opened on a day (its day and
// month read), a year's period shown, each statement alone; the customer's
// earlier orders and their list window.
//
//   bench_charts [--day yyyy-mm-dd] [--runs N]
//
// The database is the one the program would use (Connection.ini or the
// VELDARO_DB_* variables).  Nothing is written.
#include "bench_common.h"
#include "core/data/data_module.h"
#include "core/framework/clock.h"
#include "core/framework/prompter.h"
#include "core/framework/stored_text.h"
#include "core/orders/order_db.h"
#include "core/reports/chart_db.h"
#include "gui/data/app_context.h"
#include "gui/framework/date_box.h"
#include "gui/orders/earlier_orders_dialog.h"
#include "gui/reports/chart_window.h"

#include <QApplication>
#include <QTextStream>

namespace {
QTextStream out(stdout);

// Runs the event loop until the window has no reading left. WaitForMoreEvents blocks until some
// event arrives, so each pass costs no busy spin. If reading() is already 0, it returns at once.
void wait_for(const TF_CHART &w)
{
    while (w.reading() > 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The default is 10 runs.
    const BenchArgs args = parse_bench_args(app.arguments(), 10);
    TF_DBMDL dbm(QString(), ConnectionSettings::load(QString()));
    FakePrompter prompter;
    try {
        dbm.connect_database();
        const Database &db = dbm.db();
        // Without --day, the latest order day in r_suju is used.
        const QString day_text = args.day.isEmpty()
                                     ? db.scalar(QStringLiteral("select max(ilja) from r_suju")).toString()
                                     : args.day;
        const QDate day = stored::parse_date(day_text);
        // The clock stays at 13:00 of that day, so clock.now() hands day_orders the same instant
        // in every run, in the plans as well.
        FakeClock clock(QDateTime(day, QTime(13, 0)));
        AppContext ctx;
        ctx.dbm = &dbm;
        ctx.prompter = &prompter;
        ctx.clock = &clock;
        out << "engine: " << engine_name(db) << ", "
            << db.scalar(QStringLiteral("select count(*) from cholha")).toLongLong() << " loads, day " << day_text
            << " with "
            << db.scalar(QStringLiteral("select count(*) from cholha where o_date = :d"), {{":d", day_text}}).toInt()
            << " loads\n";

        // Each run builds a window, shows it and waits until its day and month are read. The
        // window is destroyed when the run ends, and that teardown is counted in the run's time.
        print_figures(out, "chart window opened to its day and month drawn", measure(args.runs, [&](int) {
                          TF_CHART w(ctx, day);
                          w.show();
                          wait_for(w);
                      }));
        // One window is kept open and reused for the year's period below.
        TF_CHART w(ctx, day);
        w.show();
        wait_for(w);
        // Going back a year and then forward a day makes the period end on day itself, 365 or 366
        // days in all.
        const QDate year_back = day.addYears(-1).addDays(1);
        print_figures(out, "a year's period shown (day and year)", measure(args.runs, [&](int) {
                          w.first_edit->setDate(year_back);
                          // Each run sets the same first date and shows again, so every run reads
                          // the full year and nothing grows between runs.
                          w.show_btnClick();
                          wait_for(w);
                      }));
        // These counts come from the last period shown, which is the year.
        out << "  the year: " << w.days().size() << " days, " << w.customers().size() << " customers\n";
        // Each statement is timed alone here, outside any window.
        print_figures(out, "  day production", measure(args.runs, [&](int) { chart_db::day_production(db, day); }));
        print_figures(out, "  day orders and pace",
                      measure(args.runs, [&](int) { chart_db::day_orders(db, day, clock.now()); }));
        print_figures(out, "  day round trips", measure(args.runs, [&](int) { chart_db::day_round_trips(db, day); }));
        print_figures(out, "  a year per day", measure(args.runs, [&](int) { chart_db::per_day(db, year_back, day); }));
        print_figures(out, "  a year per customer",
                      measure(args.runs, [&](int) { chart_db::per_customer(db, year_back, day); }));

        // The customer's earlier orders: the list "이전 수주" opens on.
        const QString customer =
            db.scalar(QStringLiteral("select grcd from r_suju where ilja = :d and grcd is not null order by seq"),
                      {{":d", day_text}})
                .toString();
        // customer is the grcd of the day's first order that has one. If none does, it is empty,
        // and both this count and the lists below use that empty code.
        const int orders_of =
            db.scalar(QStringLiteral("select count(*) from r_suju where grcd = :g"), {{":g", customer}}).toInt();
        out << "customer " << customer << " with " << orders_of << " orders\n";
        print_figures(out, "earlier orders read", measure(args.runs, [&](int) { order_db::earlier_orders(db, customer); }));
        print_figures(out, "earlier orders read and listed", measure(args.runs, [&](int) {
                          // Each run reads the orders again and builds and shows a new list, so
                          // the list's timing includes the read.
                          TF_EARLIER_ORDERS list(customer, order_db::earlier_orders(db, customer));
                          list.show();
                      }));
        if (!prompter.shown.isEmpty())
            out << "messages: " << prompter.shown.join(QStringLiteral("; ")) << "\n";

        out << "\nstatements:";
        // The calls are the ones timed above, traced once so that each distinct statement's plan
        // is printed a single time.
        print_plans(out, db, [&] {
            chart_db::day_production(db, day);
            chart_db::day_orders(db, day, clock.now());
            chart_db::day_round_trips(db, day);
            chart_db::per_day(db, year_back, day);
            chart_db::per_customer(db, year_back, day);
            order_db::earlier_orders(db, customer);
        });
    } catch (const DbError &e) {
        out << e.message() << "\n";
        return 1;
    }
    return 0;
}
