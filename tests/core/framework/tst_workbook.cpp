/*
 * Checks a sheet described in workbook::Sheet two ways: written by workbook::write and read back
 * by read_xlsx, and turned into CSV text by workbook::csv_lines and csv_export::bytes. The sheet
 * from plant_sheet feeds every check, so the row indexes the tests use follow from its layout. In
 * the file, the title is row 0, the period row 1, the captions row 3, the three data rows 4 to 6,
 * the totals row 7 and the note row 8. The CSV checks decode everything after the first three
 * bytes. The last two tests check that a failed or repeated save leaves no other entry in the
 * folder.
 */
#include "core/framework/csv_export.h"
#include "core/framework/guarded.h"
#include "core/framework/workbook.h"
#include "xlsx_check.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Lists saved for a spreadsheet: what Excel reads back from the workbook
// (types, zeros, formats, the frozen header), and the CSV choice's guards.
namespace {
// Holds codes with leading zeros, texts that look like formulas, a qulonglong, empty QVariant
// cells, a totals row whose formats differ from the columns', and one note line.
workbook::Sheet plant_sheet()
{
    workbook::Sheet s;
    s.name = QStringLiteral("[차량별 출하일지]");
    s.title = QStringLiteral("[차량별 출하일지]");
    s.period = QStringLiteral("일자 : 2026-03-01 >> 2026-03-03");
    // Each column is a caption, a number format (empty for none), a width and an optional
    // alignment; the last column's width is 0, and only the widths of columns 1 and 3 are checked.
    s.columns = {{QStringLiteral("순번"), {}, 4},
                 {QStringLiteral("거  래  처"), {}, 16},
                 {QStringLiteral("코드"), {}, 5, Qt::AlignCenter},
                 {QStringLiteral("출하량"), QStringLiteral("#,##0.00"), 8},
                 {QStringLiteral("횟 수"), {}, 0}};
    // The third row's empty QVariants read back as empty cells, and the qulonglong in the second
    // row still reads back as a number.
    s.rows = {{QStringLiteral("01"), QStringLiteral("=HYPERLINK(\"x\")"), QStringLiteral("0101"), 1234.5, 3},
              {QStringLiteral("001"), QStringLiteral("\t=1+2"), QStringLiteral("1001"), 6.0, qulonglong(1)},
              {QStringLiteral("099"), QVariant(), QStringLiteral("-"), QVariant(), 0}};
    // The fourth total's "%.2n" reads back as its column's "#,##0.00" in the workbook and gives
    // "1,240.50" in CSV; the fifth keeps its own format, so CSV shows "4 대".
    s.totals = {{QStringLiteral("합계")}, {}, {}, {1240.5, QStringLiteral("%.2n")},
                {4.0, QStringLiteral("#,##0\" 대\"")}};
    s.notes = {QStringLiteral("주문 없는 출하 1건 / 6.00 m³")};
    return s;
}
}

class TestWorkbook : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void workbook_reads_back_as_the_list()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("list.xlsx"));
        workbook::write(path, plant_sheet());
        const XlsxSheet x = read_xlsx(path);
        // The tab name loses the brackets while the title cell in row 0 keeps them.
        QCOMPARE(x.name, QStringLiteral("차량별 출하일지"));  // brackets are refused in tab names
        QCOMPARE(x.texts(0), QStringList{"[차량별 출하일지]"});
        QCOMPARE(x.texts(1), QStringList{"일자 : 2026-03-01 >> 2026-03-03"});
        QCOMPARE(x.texts(3), (QStringList{"순번", "거  래  처", "코드", "출하량", "횟 수"}));
        QCOMPARE(x.frozen_rows, 4);  // title, period, a gap and the captions stay in view
        // Codes keep their zeros, formulas stay texts, numbers are numbers.
        QCOMPARE(x.texts(4), (QStringList{"01", "=HYPERLINK(\"x\")", "0101", "1234.5", "3"}));
        QCOMPARE(x.texts(5), (QStringList{"001", "\t=1+2", "1001", "6", "1"}));
        // Columns 0 to 2 hold QString values, so each cell is stored as text with the "@" format
        // rather than as a number.
        for (int c : {0, 1, 2})
            QVERIFY(!x.rows[4][c].number && x.rows[4][c].format == QLatin1String("@"));
        QVERIFY(x.rows[4][3].number && x.rows[4][4].number && x.rows[5][4].number);
        QCOMPARE(x.rows[4][3].format, QStringLiteral("#,##0.00"));
        // A number in a column without a format reads back as "General".
        QCOMPARE(x.rows[4][4].format, QStringLiteral("General"));
        QCOMPARE(x.rows[4][2].align, QStringLiteral("center"));  // as the grid shows codes
        QCOMPARE(x.rows[4][0].align, QString());
        QCOMPARE(x.texts(6), (QStringList{"099", "", "-", "", "0"}));
        // The totals row in bold, in its formats; then the note.
        QCOMPARE(x.texts(7), (QStringList{"합계", "", "", "1240.5", "4"}));
        QVERIFY(x.rows[7][0].bold && x.rows[7][3].bold);
        QCOMPARE(x.rows[7][3].format, QStringLiteral("#,##0.00"));
        QCOMPARE(x.rows[7][4].format, QStringLiteral("#,##0\" 대\""));
        QCOMPARE(x.texts(8), QStringList{"주문 없는 출하 1건 / 6.00 m³"});
        // Wide enough for the widest text (Hangul counts double).
        QVERIFY(x.widths.value(1) >= 16);
        QVERIFY(x.widths.value(3) >= 8);
    }

    void csv_choice_holds_the_same_lines()
    {
        const QString text = QString::fromUtf8(csv_export::bytes(workbook::csv_lines(plant_sheet())).mid(3));
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.value(0), QStringLiteral("순번,거  래  처,코드,출하량,횟 수"));
        // The formula text gets an apostrophe in front, then is quoted with its inner quotes
        // doubled; 1234.5 in "#,##0.00" becomes 1,234.50 and is quoted for its comma.
        QCOMPARE(lines.value(1), QStringLiteral("01,\"'=HYPERLINK(\"\"x\"\")\",0101,\"1,234.50\",3"));
        QCOMPARE(lines.value(2), QStringLiteral("001,'\t=1+2,1001,6.00,1"));
        QCOMPARE(lines.value(4), QStringLiteral("합계,,,\"1,240.50\",4 대"));
        QCOMPARE(lines.value(5), QStringLiteral("주문 없는 출하 1건 / 6.00 m³"));
    }

    // Per the rows: a text whose first character after spaces, tabs or full-width spaces is =, +,
    // -, @ or a full-width form of them gets an apostrophe, except a minus that starts a plain
    // number; a carriage return or a comma in the field also puts it in quotes.
    void csv_guards_texts_a_spreadsheet_would_run_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("field");
        QTest::newRow("formula") << "=1+2" << "'=1+2";
        QTest::newRow("plus") << "+A1" << "'+A1";
        QTest::newRow("at") << "@SUM(A1)" << "'@SUM(A1)";
        QTest::newRow("tab first") << "\t=1+2" << "'\t=1+2";
        QTest::newRow("carriage return first") << "\r=1+2" << "\"'\r=1+2\"";
        QTest::newRow("minus") << "-A1" << "'-A1";
        QTest::newRow("full-width equals") << "\uFF1D1+2" << "'\uFF1D1+2";
        QTest::newRow("full-width plus") << "\uFF0BA1" << "'\uFF0BA1";
        QTest::newRow("full-width minus") << "\uFF0DA1" << "'\uFF0DA1";
        QTest::newRow("full-width at") << "\uFF20SUM(A1)" << "'\uFF20SUM(A1)";
        QTest::newRow("space before equals") << " =1+2" << "' =1+2";
        QTest::newRow("spaces before at") << "   @SUM(A1)" << "'   @SUM(A1)";
        QTest::newRow("space and tab before plus") << " \t+A1" << "' \t+A1";
        QTest::newRow("full-width space before full-width equals") << "\u3000\uFF1D1" << "'\u3000\uFF1D1";
        QTest::newRow("space before a full-width minus") << " \uFF0D1" << "' \uFF0D1";
        QTest::newRow("space before a comma formula, quoted") << " =SUM(A1,B1)" << "\"' =SUM(A1,B1)\"";
        QTest::newRow("negative number") << "-5" << "-5";
        QTest::newRow("negative number after a space") << " -5" << " -5";
        QTest::newRow("code") << "0101" << "0101";
        QTest::newRow("text with a space first") << " 가나" << " 가나";
        QTest::newRow("only spaces") << "   " << "   ";
        QTest::newRow("equals inside") << "a=b" << "a=b";
    }

    void csv_guards_texts_a_spreadsheet_would_run()
    {
        QFETCH(QString, value);
        QFETCH(QString, field);
        // One row with one field, so the expected text is the guarded field followed by the CRLF
        // line end.
        QCOMPARE(QString::fromUtf8(csv_export::bytes({{value}}).mid(3)), field + QStringLiteral("\r\n"));
    }

    // A file that cannot be written says so and leaves nothing behind.
    void unwritable_folder_says_so()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("gone"));
        try {
            workbook::write(QDir(folder).filePath(QStringLiteral("list.xlsx")), plant_sheet());
            QFAIL("saved into a folder that is not there");
        } catch (const ActionError &e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("파일을 저장하지 못했습니다")), qPrintable(e.message()));
        }
        // Hidden entries are listed too, so a temporary left from the failed write would also show
        // here.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    // A workbook saved over an older one replaces it whole.
    void saving_again_replaces_the_file()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("list.xlsx"));
        // The old content is not a workbook, so read_xlsx can only find "01" in row 4 if the file
        // was replaced.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("not a workbook");
        old.close();
        workbook::write(path, plant_sheet());
        QCOMPARE(read_xlsx(path).texts(4).value(0), QStringLiteral("01"));
        // Only list.xlsx may remain; a hidden temporary beside it would fail this comparison.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"list.xlsx"});
    }
};

QTEST_MAIN(TestWorkbook)
#include "tst_workbook.moc"
