/*
 * Checks the chart window against a small seeded day. It covers hourly production per unit, what
 * remains to ship, order progress with behind flags, truck round trips, and period totals by day
 * and customer, then a refresh on a load-recorded notice, printing to PDF and saving a PNG.
 * Fixture links a fake console and a PDF ReportOutput into the context, fixes the clock at 13:00,
 * and seeds four orders and four loads. Each test builds TF_CHART for 2 March and waits until
 * reading() is 0 before checking.
 */
#include "fake_console.h"
#include "report_check.h"
#include "window_support.h"
#include "gui/framework/date_box.h"
#include "gui/framework/report_output.h"
#include "gui/reports/chart_window.h"

#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>

// The chart window on a small day: three orders asked for 08:00 (01 of
// 30 m3 with three loads of truck 1111, 02 of 20 m3 without a load, 03
// closed), seen at 13:00, when half of the day from 08:00 to 18:00 is gone.
class TestChartWindow : public QObject {
    Q_OBJECT

    struct Fixture {
        WindowPlant plant;
        FakeConsoleOps console;
        // Members are initialised in declaration order: pdf_folder needs plant.dir, and reports
        // needs pdf_folder, so these three must stay in this order.
        QString pdf_folder = plant.dir.filePath(QStringLiteral("printed"));
        ReportOutput reports{pdf_folder};

        Fixture()
        {
            plant.ctx.console = &console;
            plant.ctx.reports = &reports;
            // 13:00 is half of the 08:00–18:00 day, so an order is due to have shipped 50 %.
            plant.clock.set(QDateTime(QDate(2026, 3, 2), QTime(13, 0)));
            add_order(plant, "2026-03-02", "01", 30, 18);
            add_order(plant, "2026-03-02", "02", 20, 0);
            add_order(plant, "2026-03-02", "03", 10, 4, "NO");
            // Order 01 of 27 February counts only once the period is widened to February.
            add_order(plant, "2026-02-27", "01", 12, 12);
            add_load(plant, "2026-03-02", "2026-03-02", "01", "001", "81-1111-1", "08:00:00", 6);
            add_load(plant, "2026-03-02", "2026-03-02", "01", "002", "81-1111-1", "09:00:00", 6);
            add_load(plant, "2026-03-02", "2026-03-02", "01", "003", "81-1111-1", "10:30:00", 6);
            add_load(plant, "2026-03-02", "2026-03-02", "03", "001", "81-2222-2", "09:10:00", 4);
            // Load 002 and order 03's load move to unit 2, so unit[1][9] gets 6 (09:00) + 4
            // (09:10) = 10.
            plant.exec("update cholha set o_hogi = '2' where o_count = '002' or o_scode = '03'");
        }
    };

    // Labels of the first bar category axis aligned to side, or an empty list when there is none.
    static QStringList categories(QChartView *view, Qt::Alignment side)
    {
        for (QAbstractAxis *axis : view->chart()->axes())
            if (auto *c = qobject_cast<QBarCategoryAxis *>(axis); c && (c->alignment() & side))
                return c->categories();
        return {};
    }

private Q_SLOTS:
    void the_day_and_the_period_are_drawn()
    {
        Fixture f;
        TF_CHART w(f.plant.ctx, QDate(2026, 3, 2));
        QTRY_COMPARE(w.reading(), 0);
        QCOMPARE(f.plant.prompter.shown, QStringList());

        // Hour by hour and unit by unit; what the day's 60 m3 of orders still had to ship.
        const chart_db::DayProduction &p = w.production();
        QCOMPARE(p.unit[0][8], 6.0);
        QCOMPARE(p.unit[1][9], 10.0);
        QCOMPARE(p.unit[0][10], 6.0);
        QCOMPARE(p.ordered, 60.0);
        // From 60 m3 ordered (30 + 20 + 10): the loads up to 09:59 total 6 + 6 + 4 = 16, leaving
        // 44; all 22 m3 of loads leave 38.
        QCOMPARE(p.still_to_ship[7], 60.0);
        QCOMPARE(p.still_to_ship[9], 44.0);
        QCOMPARE(p.still_to_ship[23], 38.0);

        // 01 has shipped 60 % where 50 % is due; 02 nothing; 03 is closed.
        QCOMPARE(w.orders().size(), 3);
        // Order 01 has 18 of 30 m3, which is 60 % and not behind the 50 % due; order 02 has 0 %.
        QVERIFY(!w.orders()[0].behind);
        QVERIFY(w.orders()[1].behind);
        QVERIFY(!w.orders()[2].behind);
        const QStringList names = categories(w.orders_view, Qt::AlignLeft);
        QCOMPARE(names.size(), 3);
        QVERIFY2(names[1].startsWith("02 ") && names[1].endsWith(QStringLiteral("▲지연")), qPrintable(names[1]));
        QVERIFY(!names[0].contains(QStringLiteral("지연")) && names[0].contains(QStringLiteral("(마감)")));

        // Truck 1111 came back from 현장01 after 60 and 90 minutes.
        QCOMPARE(w.trips().size(), 1);
        QCOMPARE(w.trips()[0].site, QStringLiteral("현장01"));
        // Truck 1111 loads at 08:00, 09:00 and 10:30, giving gaps of 60 and 90 minutes and a
        // median of 75, even though its loads are on different units.
        QCOMPARE(w.trips()[0].minutes, (QList<double>{60, 90}));
        QCOMPARE(w.trips()[0].median, 75.0);

        // The month so far: its orders' shipped m3 by order date, customers most first.
        QCOMPARE(w.first_edit->date(), QDate(2026, 3, 1));
        QCOMPARE(w.days().size(), 1);
        QCOMPARE(w.days()[0].name, QStringLiteral("2026-03-02"));
        // 22 m3 is what the March orders have shipped: 18 of 01 and 4 of 03.
        QCOMPARE(w.days()[0].m3, 22.0);
        QCOMPARE(w.customers().size(), 3);
        QCOMPARE(w.customers()[0].name, QStringLiteral("거래처01"));
        // A longer period takes in February.
        w.first_edit->setDate(QDate(2026, 2, 1));
        w.show_btnClick();
        QTRY_COMPARE(w.days().size(), 2);
        // Widening the period adds 27 February with the 12 m3 of its order, and that day comes
        // first.
        QCOMPARE(w.days()[0].m3, 12.0);
    }

    void a_load_recorded_shows_at_once()
    {
        Fixture f;
        TF_CHART w(f.plant.ctx, QDate(2026, 3, 2));
        QTRY_COMPARE(w.reading(), 0);
        // An 8 m3 load of order 02 at 12:10 is recorded; the notice alone must refresh the window
        // within a second.
        add_load(f.plant, "2026-03-02", "2026-03-02", "02", "001", "81-1111-1", "12:10:00", 8);
        f.plant.exec("update r_suju set v_outorder = 8 where ilja = '2026-03-02' and seq = '02'");
        Q_EMIT f.console.notices.load_recorded();
        QTRY_COMPARE_WITH_TIMEOUT(w.production().unit[0][12], 8.0, 1000);
        // 38 − 8 = 30 remain after hour 12. Order 02 now has 8 of 20, which is 40 %, still below
        // 50 %. The truck's gap from 10:30 to 12:10 adds 100 minutes.
        QCOMPARE(w.production().still_to_ship[12], 30.0);
        // 02 has 40 % where 50 % is due: still behind; the truck's third trip counts.
        QVERIFY(w.orders()[1].behind);
        QCOMPARE(w.trips()[0].minutes, (QList<double>{60, 90, 100}));
    }

    void printed_and_saved_as_a_picture()
    {
        Fixture f;
        TF_CHART w(f.plant.ctx, QDate(2026, 3, 2));
        w.show();
        QTRY_COMPARE(w.reading(), 0);
        // Tab 1 shows order progress; its title must appear in the printed PDF.
        w.chart_tabs->setCurrentIndex(1);
        QTest::mouseClick(w.print_btn, Qt::LeftButton);
        const QStringList pdfs = QDir(f.pdf_folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        QCOMPARE(pdfs.size(), 1);
        const QString text = all_text(pdf_words(QDir(f.pdf_folder).filePath(pdfs.first())));
        QVERIFY2(text.contains(QStringLiteral("출하 그래프 - 수주 진도")), qPrintable(text));

        const QString png = f.plant.dir.filePath(QStringLiteral("charts.png"));
        QString proposed;
        // Replaces the save dialog: records the proposed file name and answers with the PNG path.
        w.ask_picture_path = [&](const QString &name) {
            proposed = name;
            return png;
        };
        QTest::mouseClick(w.picture_btn, Qt::LeftButton);
        QCOMPARE(proposed, QStringLiteral("출하그래프_수주_진도_2026-03-02"));
        const QImage saved(png);
        // The picture is saved at twice the size of the view.
        QCOMPARE(saved.size(), w.orders_view->size() * 2);
        // Not a blank picture: the bars are there.
        int dark = 0;
        // Samples every fourth pixel in each direction and counts those darker than mid-grey.
        for (int y = 0; y < saved.height(); y += 4)
            for (int x = 0; x < saved.width(); x += 4)
                dark += qGray(saved.pixel(x, y)) < 128;
        QVERIFY(dark > 100);

        // A cancelled save writes nothing.
        QFile::remove(png);
        // An empty path stands for a cancelled dialog, so no file may be written.
        w.ask_picture_path = [](const QString &) { return QString(); };
        QTest::mouseClick(w.picture_btn, Qt::LeftButton);
        QVERIFY(!QFile::exists(png));
        QCOMPARE(f.plant.prompter.shown, QStringList());
    }
};

QTEST_MAIN(TestChartWindow)
#include "tst_chart_window_db.moc"
