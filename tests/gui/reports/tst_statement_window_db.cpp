/*
 * Drives the statement window against an on-disk database holding two customers, four orders and
 * six loads in March 2026, and checks its grids, totals, check list and outputs. Each test builds
 * its own Fixture and opens a TF_STATEMENT dated mid-March. It then clicks select and waits for
 * reading() to reach zero, because the read finishes later. The first test traces the amount of
 * each statement and the one-customer filter. The second writes the PDFs, hits a folder that
 * cannot be made, and writes the summary workbook and one printed statement.
 */
#include "fake_console.h"
#include "window_support.h"
#include "window_test.h"
#include "xlsx_check.h"
#include "core/framework/record_table_model.h"
#include "gui/framework/date_box.h"
#include "gui/framework/report_output.h"
#include "gui/reports/statement_window.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

// The statement window on March 2026: A001 billed per site (two sites),
// K001 for all its sites with VAT included; a load whose order is gone and
// an order priced 0 to look at.
class TestStatementWindow : public QObject {
    Q_OBJECT

    struct Fixture {
        // Declared first: pdf_folder is built from plant.dir and reports from pdf_folder, so this
        // member order is also the order of construction.
        WindowPlant plant{TestPlant::OnDisk};
        FakeConsoleOps console;
        QString pdf_folder = plant.dir.filePath(QStringLiteral("printed"));
        ReportOutput reports{pdf_folder};

        Fixture()
        {
            // The context keeps pointers to this fixture's own console and reports, so the fixture
            // must outlive every window made from plant.ctx.
            plant.ctx.console = &console;
            plant.ctx.reports = &reports;
            plant.exec("insert into enrol (name, japum) values ('한빛레미콘', '레미콘')");
            plant.exec("insert into customer (saup, grcd, name, kawn_sa, vat, misu, rank, julsa) values"
                       " ('AA', 'A001', '대한건설(주)', 'S', 'V', 'H', 'A', '10'),"
                       " ('AA', 'K001', '조달청', 'K', 'N', 'G', 'B', '0')");
            // Prices per m³ used in the traced totals: A001 site 001 at 72,000 and site 002 at
            // 70,000 with flag V; K001 site 001 at 65,000 and site 002 at 0 with flag N.
            order("2026-03-02", "01", "A001", "001", 72000, "V");
            order("2026-03-02", "02", "A001", "002", 70000, "V");
            order("2026-03-03", "01", "K001", "001", 65000, "N");
            order("2026-03-03", "02", "K001", "002", 0, "N");
            // Each load is 6 m³ and matches an order by day and sequence. The last one, sequence
            // 07 on 4 March, has no order and stays out of the statements, so they add up to 30
            // m³, not 36.
            add_load(plant, "2026-03-02", "2026-03-02", "01", "001", "81-1111-1", "08:00:00", 6);
            add_load(plant, "2026-03-02", "2026-03-02", "01", "002", "81-1111-1", "09:00:00", 6);
            add_load(plant, "2026-03-02", "2026-03-02", "02", "001", "81-2222-2", "08:30:00", 6);
            add_load(plant, "2026-03-03", "2026-03-03", "01", "001", "81-1111-1", "08:00:00", 6);
            add_load(plant, "2026-03-03", "2026-03-03", "02", "001", "81-1111-1", "10:00:00", 6);
            add_load(plant, "2026-03-04", "2026-03-04", "07", "001", "81-1111-1", "08:00:00", 6);
        }

        // The site name stored is the prefix joined to the site code, which is the text the
        // statement grid's site column shows.
        void order(const char *day, const char *seq, const char *grcd, const char *site, double price, const char *vat)
        {
            plant.exec("insert into r_suju (ilja, seq, grcd, v_inout, code, v_station, remi_code, v_rule, order_m3,"
                       " danga, vat, v_outorder, v_state) values (:d, :s, :g, '거래처', :c, :st, '0101', '25-24-150',"
                       " 100, :p, :v, 0, 'YES')",
                       {{":d", QString::fromLatin1(day)}, {":s", QString::fromLatin1(seq)},
                        {":g", QString::fromLatin1(grcd)}, {":c", QString::fromLatin1(site)},
                        {":st", QStringLiteral("현장") + QString::fromLatin1(site)}, {":p", price},
                        {":v", QString::fromLatin1(vat)}});
        }
    };

private Q_SLOTS:
    void the_month_statements_lines_and_what_to_look_at()
    {
        Fixture f;
        TF_STATEMENT w(f.plant.ctx, QDate(2026, 3, 15));
        // A date of 15 March sets the range to the whole month.
        QCOMPARE(w.first_date->date(), QDate(2026, 3, 1));
        QCOMPARE(w.last_date->date(), QDate(2026, 3, 31));
        QVERIFY(open_active(&w));
        click(w.sel_btn);
        QTRY_COMPARE(w.reading(), 0);
        QCOMPARE(f.plant.prompter.shown, QStringList());
        QCOMPARE(grid_column(w.statement_grid, 1), (QStringList{"현장001", "현장002", "전 현장"}));
        // Worked: site 001 has two loads, 12 × 72,000 = 864,000, plus 10 % = 950,400. Site 002 has
        // 6 × 70,000 = 420,000, plus 10 % = 462,000. K001 has 6 × 65,000 + 6 × 0 = 390,000, with
        // nothing added.
        QCOMPARE(grid_column(w.statement_grid, 6), (QStringList{"950,400", "462,000", "390,000"}));
        // The first statement's single line shows the amount before VAT is added.
        QCOMPARE(grid_column(w.line_grid, 7), QStringList{"864,000"});
        click_row(w.statement_grid, 2);
        QCOMPARE(grid_column(w.line_grid, 0), (QStringList{"2026-03-03", "2026-03-03"}));
        // The zero price and the load with no order are each listed for checking.
        QCOMPARE(grid_column(w.check_grid, 4), (QStringList{"단가 0", "주문 없음"}));
        QVERIFY2(w.total_label->text().contains(QStringLiteral("명세서 3건, 30 m³")), qPrintable(w.total_label->text()));

        // One customer.
        w.grcd_edit->setText(QStringLiteral("K001"));
        QTest::keyClick(w.grcd_edit, Qt::Key_Return);
        QCOMPARE(w.name_edit->text(), QStringLiteral("조달청"));
        click(w.sel_btn);
        QTRY_COMPARE(w.statements().size(), 1);
        // Supply is taken out of the VAT-included total: 390,000 / 1.1 = 354,545.45, kept as
        // 354545.
        QCOMPARE(w.statements()[0].supply, 354545);
    }

    void every_statement_into_a_folder_and_the_summary_as_a_workbook()
    {
        Fixture f;
        TF_STATEMENT w(f.plant.ctx, QDate(2026, 3, 15));
        QVERIFY(open_active(&w));
        click(w.sel_btn);
        QTRY_COMPARE(w.reading(), 0);
        const QString folder = f.plant.dir.filePath(QStringLiteral("statements"));
        w.ask_folder = [&] { return folder; };
        click(w.pdf_btn);  // written off the window's thread
        QTRY_COMPARE(f.plant.prompter.shown.size(), 1);
        QCOMPARE(QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 4);  // three and the summary
        QVERIFY(f.plant.prompter.shown[0].startsWith(QStringLiteral("거래명세서 3건과 집계를")));

        // A folder that cannot be made (a file is in the way): said, with how many were written.
        QFile in_the_way(f.plant.dir.filePath(QStringLiteral("a_file")));
        QVERIFY(in_the_way.open(QIODevice::WriteOnly));
        in_the_way.close();
        w.ask_folder = [&] { return f.plant.dir.filePath(QStringLiteral("a_file/statements")); };
        click(w.pdf_btn);
        QTRY_COMPARE(f.plant.prompter.shown.size(), 2);
        QVERIFY2(f.plant.prompter.shown[1].startsWith(QStringLiteral("거래명세서 0건만 저장했습니다.")),
                 qPrintable(f.plant.prompter.shown[1]));

        const QString xlsx = f.plant.dir.filePath(QStringLiteral("summary.xlsx"));
        w.ask_export_path = [&](const QString &) { return xlsx; };
        click(w.sum_excel_btn);
        const XlsxSheet sheet = read_xlsx(xlsx);
        // Only the row headed by the total label counts; its eighth column must be 950,400 +
        // 462,000 + 390,000 = 1,802,400.
        bool totals_found = false;
        for (int r = 0; r < sheet.rows.size(); ++r)
            if (sheet.texts(r).value(0) == QStringLiteral("합계"))
                totals_found = sheet.texts(r).value(7) == QStringLiteral("1802400");
        QVERIFY(totals_found);

        click(w.prn_btn);  // the first statement to the printer's PDF folder
        // ReportOutput was given pdf_folder in the fixture, so the printed statement is written
        // there.
        QCOMPARE(QDir(f.pdf_folder).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 1);
    }
};

QTEST_MAIN(TestStatementWindow)
#include "tst_statement_window_db.moc"
