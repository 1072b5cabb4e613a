// The month's delivery statements on a plant-scale database (see
// make_plant_db): one customer's month read and made, every customer's
// summary, and the month's PDF files of every statement.
//
//   bench_statements [--day yyyy-mm-dd] [--runs N]
//
// The month is --day's (default: the last day with orders).  The database
// is the one the program would use (Connection.ini or the VELDARO_DB_*
// variables).  Nothing is written to it.
#include "bench_common.h"
#include "core/data/data_module.h"
#include "core/framework/report_pdf.h"
#include "core/framework/stored_text.h"
#include "core/reports/statement.h"
#include "core/reports/statement_db.h"
#include "core/reports/statement_report.h"

#include <QGuiApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

namespace {
QTextStream out(stdout);
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The day is --day when given, otherwise the latest order day in r_suju; only its year and
    // month matter below.
    const BenchArgs args = parse_bench_args(app.arguments(), 10);
    TF_DBMDL dbm(QString(), ConnectionSettings::load(QString()));
    try {
        dbm.connect_database();
        const Database &db = dbm.db();
        const QString day_text =
            args.day.isEmpty() ? db.scalar(QStringLiteral("select max(ilja) from r_suju")).toString() : args.day;
        const QDate day = stored::parse_date(day_text);
        // The month's first and last day, whatever day of the month was given: 2024-02-17 gives
        // first 2024-02-01, and first.addMonths(1) is 2024-03-01, so last is 2024-02-29.
        const QDate first(day.year(), day.month(), 1), last = first.addMonths(1).addDays(-1);
        // The month's first order's customer.
        const QString customer =
            db.scalar(QStringLiteral("select grcd from r_suju where ilja >= :f and ilja <= :l and grcd is not null"
                                     " order by ilja, seq"),
                      {{":f", first.toString(Qt::ISODate)}, {":l", last.toString(Qt::ISODate)}})
                .toString();
        out << "engine: " << engine_name(db) << ", month " << first.toString(Qt::ISODate) << " to "
            << last.toString(Qt::ISODate) << ", customer " << customer << "\n";

        // Each run reads the customer's loads, builds the statement and runs the checks against
        // the earlier orders; nothing is kept, so the figure is the whole read-and-make path for
        // one customer.
        print_figures(out, "one customer's month (read, built, checked)", measure(args.runs, [&](int) {
                          const QList<statement::Load> loads = statement_db::loads(db, first, last, customer);
                          statement::build(loads);
                          statement::checks(loads, statement_db::previous_orders(db, first, customer));
                      }));
        // These keep the last run's statements and checks, which the line count, the PDF loop and
        // the summary file below reuse instead of reading the month again.
        QList<statement::Statement> all;
        QList<statement::Check> checks;
        // The same path without a customer covers every customer of the month, and adds the
        // summary so that its cost is in the figure too.
        print_figures(out, "every customer's month and the summary", measure(args.runs, [&](int) {
                          const QList<statement::Load> loads = statement_db::loads(db, first, last);
                          all = statement::build(loads);
                          checks = statement::checks(loads, statement_db::previous_orders(db, first));
                          statement_report::summary(all, checks, {QStringLiteral("plant"), first.toString(Qt::ISODate),
                                                          last.toString(Qt::ISODate)});
                      }));
        int lines = 0;
        for (const statement::Statement &s : all)
            lines += int(s.lines.size());
        out << "  " << all.size() << " statements, " << lines << " lines\n";

        // The PDFs go to a temporary folder that is removed when main ends, so the files are
        // counted before that.
        QTemporaryDir folder;
        QElapsedTimer clock;
        // The clock covers both building each statement's document and writing its PDF, one file
        // per statement and then the summary.
        clock.start();
        const statement_report::Heading h{QStringLiteral("plant"), first.toString(Qt::ISODate), last.toString(Qt::ISODate)};
        for (const statement::Statement &s : all) {
            const report::Document doc = statement_report::document(s, h);
            report::write_pdf(doc, report::unused_pdf_path(folder.path(), QStringLiteral("statement")));
        }
        report::write_pdf(statement_report::summary(all, checks, h), report::unused_pdf_path(folder.path(), QStringLiteral("summary")));
        out << "the month's PDF files, every statement and the summary: " << clock.elapsed() << " ms ("
            << QDir(folder.path()).entryList(QDir::Files).size() << " files)\n";

        out << "\nstatements:";
        // The plans are of the same three reads the figures above time.
        print_plans(out, db, [&] {
            statement_db::loads(db, first, last, customer);
            statement_db::previous_orders(db, first, customer);
            statement_db::loads(db, first, last);
        });
    } catch (const DbError &e) {
        out << e.message() << "\n";
        return 1;
    }
    return 0;
}
