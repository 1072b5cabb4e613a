/*
 * Checks the printed statement and summary made by statement_report: the number formats, one
 * statement's page with its heading, totals and rounding note, page numbering on a long statement,
 * and the summary as a PDF and as sheets. sample builds a statement by hand, so the report is
 * checked apart from statement::build. Each PDF is written into a QTemporaryDir and its words are
 * read back with the helpers from report_check.h.
 */
#include "core/framework/report_pdf.h"
#include "core/reports/statement_report.h"
#include "report_check.h"

#include <QTemporaryDir>
#include <QTest>

// A statement printed: its heading on every page with "n / N", a row a
// line (a returned load without price and amount, marked), the totals and
// the rounding note.
class TestStatementReport : public QObject {
    Q_OBJECT

    static statement::Statement sample(int lines)
    {
        statement::Statement s;
        s.grcd = QStringLiteral("A001");
        s.customer = QStringLiteral("대한건설(주)");
        for (int i = 0; i < lines; ++i) {
            statement::Line l;
            // Days run from 01 to 28 and then repeat, as two digits with a leading zero, so 80
            // lines still give valid March dates.
            l.day = QStringLiteral("2026-03-%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
            l.seq = QStringLiteral("01");
            l.site = QStringLiteral("동탄 2지구");
            l.spec = QStringLiteral("25-24-150");
            l.vat = QStringLiteral("V");
            l.m3_milli = 12500;
            l.loads = 2;
            l.price_milli = 70000000;
            // 12500 thousandths of m3 at 70000000 thousandths of won: 12.5 × 70,000 = 875,000.
            l.amount = statement::amount(l.m3_milli, l.price_milli);
            l.returned = i == 1;
            if (l.returned)
                l.amount = l.price_milli = 0;
            s.lines << l;
            s.m3_milli += l.m3_milli;
            s.loads += l.loads;
            s.supply += l.amount;
        }
        // A tenth by integer division; for sums of 875,000s there is no remainder, so 1,750,000
        // gives 175,000.
        s.vat = s.supply / 10;
        s.total = s.supply + s.vat;
        s.vat_text = QStringLiteral("별도");
        return s;
    }

private Q_SLOTS:
    void money_and_quantities_are_written_exactly()
    {
        // won groups the thousands with commas and keeps 0 as 0; m3 turns thousandths into m3
        // without trailing zeros, so 6125 becomes 6.125.
        QCOMPARE(statement_report::won(1234567), QStringLiteral("1,234,567"));
        QCOMPARE(statement_report::won(0), QStringLiteral("0"));
        QCOMPARE(statement_report::m3(12500), QStringLiteral("12.5"));
        QCOMPARE(statement_report::m3(6000), QStringLiteral("6"));
        QCOMPARE(statement_report::m3(6125), QStringLiteral("6.125"));
    }

    void a_statement_on_pages_of_its_own()
    {
        const statement::Statement s = sample(3);
        // The heading holds the company and the first and last days; three lines fit on one page.
        const report::Document doc = statement_report::document(s, {QStringLiteral("한빛레미콘"), "2026-03-01", "2026-03-31"});
        QCOMPARE(doc.pages.size(), 1);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("statement.pdf"));
        report::write_pdf(doc, path);
        const QString text = all_text(pdf_words(path));
        // Among the expected words, the site reads 전 현장 because sample sets none, 875,000 is a
        // priced line's amount, 회차 marks the returned line, and the rounding note follows the
        // totals.
        for (const QString &expected :
             {QStringLiteral("거 래 명 세 서"), QStringLiteral("한빛레미콘"), QStringLiteral("대한건설(주) (A001) 귀하, 전 현장"),
              QStringLiteral("기간 2026-03-01 ~ 2026-03-31"), QStringLiteral("1 / 1쪽"), QStringLiteral("875,000"),
              QStringLiteral("회차"), QStringLiteral("공급가액 1,750,000"), QStringLiteral("부가세 (별도) 175,000"),
              QStringLiteral("합계 금액 1,925,000"), QStringLiteral("0.5원은 짝수 쪽")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in: ") + text));
        // The returned load's row has its quantity and no price or amount.
        QCOMPARE(find_text(pdf_words(path), QStringLiteral("70,000")).size(), 2);
    }

    void a_long_statement_numbers_its_pages()
    {
        // 80 lines cannot fit on one page; the checks read the first and last pages by page
        // number.
        const report::Document doc =
            statement_report::document(sample(80), {QStringLiteral("한빛레미콘"), "2026-03-01", "2026-03-31"});
        QVERIFY(doc.pages.size() >= 2);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("long.pdf"));
        report::write_pdf(doc, path);
        const QString n = QString::number(doc.pages.size());
        QVERIFY(all_text(pdf_words(path, 1)).contains(QStringLiteral("1 / %1쪽").arg(n)));
        QVERIFY(all_text(pdf_words(path, doc.pages.size())).contains(QStringLiteral("%1 / %1쪽").arg(n)));
        // The customer's name on the last page shows that the heading is repeated there.
        QVERIFY(all_text(pdf_words(path, doc.pages.size())).contains(QStringLiteral("대한건설(주)")));
    }

    void the_summary_adds_up_every_statement()
    {
        // b is one priced line of 12.5 m3 and 2 loads, worth 875,000 won with 87,500 VAT, on a
        // named site.
        statement::Statement a = sample(3), b = sample(1);
        b.grcd = QStringLiteral("K001");
        b.customer = QStringLiteral("조달청");
        b.site = QStringLiteral("세종 청사");
        const statement_report::Heading h{QStringLiteral("한빛레미콘"), "2026-03-01", "2026-03-31"};
        statement::Check look;
        look.day = QStringLiteral("2026-03-04");
        look.seq = QStringLiteral("07");
        look.what = QStringLiteral("주문 없음");
        look.m3_milli = 6000;
        look.loads = 1;
        // summary gets both statements and the single check; the check appears with its day, order
        // and problem under 확인 필요.
        const report::Document doc = statement_report::summary({a, b}, {look}, h);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("summary.pdf"));
        report::write_pdf(doc, path);
        const QString text = all_text(pdf_words(path));
        // 37.5 + 12.5 m3, 6 + 2 loads, 1,750,000 + 875,000 won and its VAT.
        for (const QString &expected :
             {QStringLiteral("대한건설(주) (A001) 전 현장"), QStringLiteral("조달청 (K001) 세종 청사"),
              QStringLiteral("합 계 (2건)"), QStringLiteral("50 8 2,625,000 262,500 2,887,500"),
              QStringLiteral("확인 필요 (1건)"), QStringLiteral("2026-03-04 07"), QStringLiteral("주문 없음")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in: ") + text));
        // The sheet form has one row per statement, the check in its notes, and the grand total of
        // 2,887,500 in totals column 7.
        const workbook::Sheet sheet = statement_report::summary_sheet({a, b}, {look}, h);
        QVERIFY(sheet.notes.contains(QStringLiteral("확인 필요 (1건)")));
        QCOMPARE(sheet.rows.size(), 2);
        QCOMPARE(sheet.totals[7].value.toLongLong(), 2887500);
        const workbook::Sheet one = statement_report::sheet(a, h);
        QCOMPARE(one.rows.size(), 3);
        QCOMPARE(one.rows[1][8].toString(), QStringLiteral("회차"));
        QVERIFY(one.notes.contains(QStringLiteral("부가세 (별도) 175,000")));
    }
};

QTEST_MAIN(TestStatementReport)
#include "tst_statement_report.moc"
