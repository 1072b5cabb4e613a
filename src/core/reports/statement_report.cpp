/*
 * Lays out statements for print and for workbook export. Each printed list follows the same steps.
 * A ListLayout gets a page header and a column header band, and a ListBuilder gets a row band per
 * line and the totals as across bands. After finish, number_pages runs, because the page count is
 * known only then. The sheet functions carry the same figures as plain values with number formats.
 * Positions are in page units, with margins of 10 on every side.
 */
#include "core/reports/statement_report.h"
#include "core/framework/number_text.h"
#include "core/framework/report_list.h"
#include "core/orders/price_rule.h"


namespace statement_report {
using namespace report;

namespace {
// This matches the margins of 10 set in document and summary: 210 - 10 - 10.
constexpr double page_width = 190;  // 210 less the margins
constexpr double row_height = 6;
constexpr double inset = 0.8;

// A printed column: its left edge and width across the page, its title, and the alignment of its
// cells.
struct Column {
    double left, width;
    QString title;
    Align align;
};
const QString rounding_note = QStringLiteral(
    "금액은 줄마다 수량 × 단가를 원 단위로 반올림(0.5원은 짝수 쪽)한 것이고, 부가세는 공급가액 합계에서 같은 방법으로 "
    "계산합니다(별도: 10 %, 포함: 금액의 1/11). 회차는 수량만 적고 금액에 넣지 않습니다.");

// Each column starts where the one before ends: 0 + 22 = 22, 22 + 11 = 33, and so on up to 174 +
// 16 = 190, the page width. The indexes matter: row fills columns by position, and total_row uses
// index 7.
const QList<Column> &columns()
{
    static const QList<Column> all{
        {0, 22, QStringLiteral("일  자"), Align::Centre},     {22, 11, QStringLiteral("순번"), Align::Centre},
        {33, 42, QStringLiteral("현  장"), Align::Left},      {75, 25, QStringLiteral("규  격"), Align::Centre},
        {100, 17, QStringLiteral("수량(m³)"), Align::Right},  {117, 10, QStringLiteral("대수"), Align::Right},
        {127, 19, QStringLiteral("단  가"), Align::Right},    {146, 28, QStringLiteral("공급가액"), Align::Right},
        {174, 16, QStringLiteral("비  고"), Align::Centre},
    };
    return all;
}

Text cell(const QString &name, const Column &c, double top, const QString &value, bool bold = false)
{
    // The text box is inset from the column edges and sits 1 below the row top. For the 22-wide
    // date column it spans 0.8 to 21.2 and is 4.5 high.
    return Text{name, QRectF(c.left + inset, top + 1, c.width - 2 * inset, row_height - 1.5), value,
                Font{QStringLiteral("굴림"), 9, bold}, c.align};
}

Band row(const QString &name, const QStringList &values, bool bold = false)
{
    Band b{name, row_height, {}};
    // Empty values get no text item, and values past the ninth column are ignored. Item names
    // carry the index, so each is distinct within the band.
    for (int i = 0; i < columns().size() && i < values.size(); ++i)
        if (!values[i].isEmpty())
            b.items << cell(QStringLiteral("%1_%2").arg(name).arg(i), columns()[i], 0, values[i], bold);
    // A thin rule along the row's lower edge separates the rows.
    b.items << Line{QStringLiteral("rule"), QRectF(0, row_height - 0.2, page_width, 0.4)};
    return b;
}

// "n / N쪽" into each page's text "page", once the page count is known.
void number_pages(Document &doc)
{
    // This needs the finished document. Each page's header holds an empty text named page, which
    // is filled with the page's place and the page count, for example 2 / 3쪽.
    for (int p = 0; p < doc.pages.size(); ++p)
        for (PlacedBand &placed : doc.pages[p].bands)
            for (Item &item : placed.band.items)
                if (auto *t = std::get_if<Text>(&item); t && t->name == QLatin1String("page"))
                    t->text = QStringLiteral("%1 / %2쪽").arg(p + 1).arg(doc.pages.size());
}

Band total_row(const QString &name, const QString &caption, qint64 amount, bool bold = false)
{
    Band b{name, row_height, {}};
    const Column &c = columns()[7];
    // The caption spans 100 to 144, right-aligned, so it ends 2 before the amount, which sits in
    // column 7 (공급가액) starting at 146.
    b.items << Text{name + QStringLiteral("_caption"), QRectF(100, 1, c.left - 100 - 2, row_height - 1.5), caption,
                    Font{QStringLiteral("굴림"), 9, bold}, Align::Right};
    b.items << cell(name + QStringLiteral("_amount"), c, 0, won(amount), bold);
    return b;
}
}

QString name_of(const statement::Statement &s)
{
    return s.site.isEmpty() ? s.customer : QStringLiteral("%1 %2").arg(s.customer, s.site);
}

QString won(qint64 amount)
{
    return format_number(double(amount), QStringLiteral("#,##0"));
}

QString m3(qint64 milli)
{
    return price_rule::decimal_text(milli, 3);
}

Document document(const statement::Statement &s, const Heading &h)
{
    ListLayout layout;
    layout.setup.margins = QMarginsF(10, 10, 10, 10);
    // A statement without a site covers all of the customer's sites, and the heading states this
    // with 전 현장.
    const QString customer = s.site.isEmpty() ? QStringLiteral("%1 (%2) 귀하, 전 현장").arg(s.customer, s.grcd)
                                              : QStringLiteral("%1 (%2) 귀하, 현장 %3").arg(s.customer, s.grcd, s.site);
    // The lambda captures customer and h by value, so it holds its own copies for as long as the
    // layout keeps it.
    layout.page_header = [=](int) {
        Band b{QStringLiteral("header"), 30, {}};
        b.items << Text{QStringLiteral("title"), QRectF(0, 0, page_width, 10), QStringLiteral("거 래 명 세 서"),
                        Font{QStringLiteral("굴림"), 18, true}, Align::Centre};
        b.items << Text{QStringLiteral("plant"), QRectF(0, 12, page_width, 6), h.plant, Font{QStringLiteral("굴림"), 10, true},
                        Align::Right};
        b.items << Text{QStringLiteral("customer"), QRectF(0, 12, page_width - 60, 6), customer,
                        Font{QStringLiteral("굴림"), 10, true}};
        b.items << Text{QStringLiteral("period"), QRectF(0, 19, page_width - 40, 6),
                        QStringLiteral("기간 %1 ~ %2").arg(h.first_date, h.last_date), Font{}};
        b.items << Text{QStringLiteral("page"), QRectF(page_width - 40, 19, 40, 6), QString(), Font{}, Align::Right};
        return b;
    };
    // The lambda is called at once, so the column header is a ready band with each title boxed and
    // bold.
    layout.column_header = [] {
        Band b{QStringLiteral("titles"), row_height, {}};
        for (const Column &c : columns()) {
            b.items << Frame{QStringLiteral("title_box"), QRectF(c.left, 0, c.width, row_height)};
            b.items << cell(QStringLiteral("title"), c, 0, c.title, true);
        }
        return b;
    }();
    ListBuilder list(layout);
    // price_milli / 1000 is integer division, so the price shows in whole won: 64,000,500
    // thousandths shows as 64,000. Returned lines show no price or amount, and show 회차 in the last
    // column.
    for (const statement::Line &l : s.lines)
        list.add_row(row(QStringLiteral("line"),
                         {l.day, l.seq, l.site, l.spec, m3(l.m3_milli), QString::number(l.loads),
                          l.returned ? QString() : won(l.price_milli / 1000), l.returned ? QString() : won(l.amount),
                          l.returned ? QStringLiteral("회차") : QString()}));
    // The quantity total includes returned loads, as Statement.m3_milli does.
    list.add_across(row(QStringLiteral("quantity"),
                        {QStringLiteral("합  계"), {}, {}, {}, m3(s.m3_milli), QString::number(s.loads)}, true));
    list.add_across(total_row(QStringLiteral("supply"), QStringLiteral("공급가액"), s.supply));
    // There is no VAT row for a statement whose lines include neither V nor N orders.
    if (!s.vat_text.isEmpty())
        list.add_across(total_row(QStringLiteral("vat"), QStringLiteral("부가세 (%1)").arg(s.vat_text), s.vat));
    list.add_across(total_row(QStringLiteral("total"), QStringLiteral("합계 금액"), s.total, true));
    Band note{QStringLiteral("note"), 12, {}};
    note.items << Text{QStringLiteral("rounding"), QRectF(0, 2, page_width, 10),
                       rounding_note,
                       Font{QStringLiteral("굴림"), 8}, Align::Left, false, true};
    list.add_across(note);
    // The document is named with the site, or with the first date for an all-sites statement.
    Document doc = list.finish(QStringLiteral("거래명세서_%1_%2").arg(s.customer, s.site.isEmpty() ? h.first_date : s.site));
    number_pages(doc);
    return doc;
}

workbook::Sheet sheet(const statement::Statement &s, const Heading &h)
{
    workbook::Sheet sheet;
    sheet.name = QStringLiteral("거래명세서");
    sheet.title = QStringLiteral("거래명세서 %1 (%2)").arg(name_of(s), s.grcd);
    sheet.period = QStringLiteral("%1 ~ %2  %3").arg(h.first_date, h.last_date, h.plant);
    // The nine columns follow the printed order. Quantity and price go in as thousandths divided
    // by 1000, so the #,##0.### format shows up to three decimals.
    sheet.columns = {{QStringLiteral("일자"), {}, 11, Qt::AlignCenter}, {QStringLiteral("순번"), {}, 5, Qt::AlignCenter},
                     {QStringLiteral("현장"), {}, 22},                  {QStringLiteral("규격"), {}, 12, Qt::AlignCenter},
                     {QStringLiteral("수량(m³)"), QStringLiteral("#,##0.###"), 9},
                     {QStringLiteral("대수"), QStringLiteral("#,##0"), 6},
                     {QStringLiteral("단가"), QStringLiteral("#,##0.###"), 10},
                     {QStringLiteral("공급가액"), QStringLiteral("#,##0"), 13},
                     {QStringLiteral("비고"), {}, 6, Qt::AlignCenter}};
    for (const statement::Line &l : s.lines)
        sheet.rows << QVariantList{l.day, l.seq, l.site, l.spec, l.m3_milli / 1000.0, l.loads,
                                   l.returned ? QVariant(QString()) : QVariant(l.price_milli / 1000.0),
                                   l.returned ? QVariant(QString()) : QVariant(l.amount),
                                   l.returned ? QStringLiteral("회차") : QString()};
    // There is one entry per column: the quantity and loads totals under columns 4 and 5, the
    // supply under column 7, and the rest blank.
    sheet.totals = {{QStringLiteral("합계")}, {}, {}, {}, {s.m3_milli / 1000.0, QStringLiteral("#,##0.###")},
                    {s.loads, QStringLiteral("#,##0")}, {}, {s.supply, QStringLiteral("#,##0")}, {}};
    sheet.notes << QStringLiteral("공급가액 %1").arg(won(s.supply));
    if (!s.vat_text.isEmpty())
        sheet.notes << QStringLiteral("부가세 (%1) %2").arg(s.vat_text, won(s.vat));
    sheet.notes << QStringLiteral("합계 금액 %1").arg(won(s.total)) << rounding_note;
    return sheet;
}

namespace {
// Period totals over all statements; m3 stays in thousandths.
struct SummaryTotals {
    qint64 m3 = 0, supply = 0, vat = 0, total = 0;
    int loads = 0;
};
SummaryTotals totals_of(const QList<statement::Statement> &all)
{
    SummaryTotals t;
    for (const statement::Statement &s : all) {
        t.m3 += s.m3_milli;
        t.loads += s.loads;
        t.supply += s.supply;
        t.vat += s.vat;
        t.total += s.total;
    }
    return t;
}
}

report::Document summary(const QList<statement::Statement> &all, const QList<statement::Check> &checks,
                         const Heading &h)
{
    // Seven columns of the summary's own, again spanning 0 to 190: 164 + 26 = 190.
    const QList<Column> cols{{0, 50, QStringLiteral("거 래 처"), Align::Left},    {50, 40, QStringLiteral("현  장"), Align::Left},
                             {90, 18, QStringLiteral("수량(m³)"), Align::Right}, {108, 10, QStringLiteral("대수"), Align::Right},
                             {118, 26, QStringLiteral("공급가액"), Align::Right}, {144, 20, QStringLiteral("부가세"), Align::Right},
                             {164, 26, QStringLiteral("합계"), Align::Right}};
    // Works like row, but over these columns. values.value(i) gives an empty string for a missing
    // value, so shorter lists, such as the check rows, leave the last columns blank.
    const auto band = [&](const QString &name, const QStringList &values, bool bold) {
        Band b{name, row_height, {}};
        for (int i = 0; i < cols.size(); ++i)
            if (!values.value(i).isEmpty())
                b.items << cell(QStringLiteral("%1_%2").arg(name).arg(i), cols[i], 0, values[i], bold);
        b.items << Line{QStringLiteral("rule"), QRectF(0, row_height - 0.2, page_width, 0.4)};
        return b;
    };
    ListLayout layout;
    layout.setup.margins = QMarginsF(10, 10, 10, 10);
    layout.page_header = [=](int) {
        Band b{QStringLiteral("header"), 24, {}};
        b.items << Text{QStringLiteral("title"), QRectF(0, 0, page_width, 10), QStringLiteral("거래명세서 집계"),
                        Font{QStringLiteral("굴림"), 16, true}, Align::Centre};
        b.items << Text{QStringLiteral("period"), QRectF(0, 13, page_width - 40, 6),
                        QStringLiteral("기간 %1 ~ %2   %3").arg(h.first_date, h.last_date, h.plant), Font{}};
        b.items << Text{QStringLiteral("page"), QRectF(page_width - 40, 13, 40, 6), QString(), Font{}, Align::Right};
        return b;
    };
    QStringList titles;
    for (const Column &c : cols)
        titles << c.title;
    // The header band is built from the same column titles, in bold.
    layout.column_header = band(QStringLiteral("titles"), titles, true);
    ListBuilder list(layout);
    for (const statement::Statement &s : all)
        list.add_row(band(QStringLiteral("statement"),
                          {QStringLiteral("%1 (%2)").arg(s.customer, s.grcd), s.site.isEmpty() ? QStringLiteral("전 현장") : s.site,
                           m3(s.m3_milli), QString::number(s.loads), won(s.supply), won(s.vat), won(s.total)},
                          false));
    const SummaryTotals t = totals_of(all);
    // The caption carries the number of statements, for example 합  계 (12건).
    list.add_across(band(QStringLiteral("totals"),
                         {QStringLiteral("합  계 (%1건)").arg(all.size()), {}, m3(t.m3), QString::number(t.loads),
                          won(t.supply), won(t.vat), won(t.total)},
                         true));
    Band section{QStringLiteral("checks_title"), 10, {}};
    section.items << Text{QStringLiteral("checks_title"), QRectF(0, 3, page_width, 6),
                          checks.isEmpty() ? QStringLiteral("확인 필요: 없음")
                                           : QStringLiteral("확인 필요 (%1건): 단가 0, 주문 없는 출하, 전월과 다른 단가")
                                                 .arg(checks.size()),
                          Font{QStringLiteral("굴림"), 10, true}};
    list.add_across(section);
    for (const statement::Check &c : checks)
        list.add_across(band(QStringLiteral("check"),
                             {QStringLiteral("%1 %2 %3").arg(c.day, c.seq, c.customer), c.site, m3(c.m3_milli),
                              QString::number(c.loads), c.what},
                             false));
    // The summary is named by the period, and pages are numbered only after finish, as for a
    // single statement.
    Document doc = list.finish(QStringLiteral("거래명세서집계_%1_%2").arg(h.first_date, h.last_date));
    number_pages(doc);
    return doc;
}

workbook::Sheet summary_sheet(const QList<statement::Statement> &all, const QList<statement::Check> &checks,
                              const Heading &h)
{
    workbook::Sheet sheet;
    sheet.name = QStringLiteral("거래명세서 집계");
    sheet.title = QStringLiteral("거래명세서 집계");
    sheet.period = QStringLiteral("%1 ~ %2  %3").arg(h.first_date, h.last_date, h.plant);
    // Unlike the printed summary, the customer code has its own column, so there are eight
    // columns, and the totals list below has eight entries.
    sheet.columns = {{QStringLiteral("거래처코드"), {}, 8, Qt::AlignCenter}, {QStringLiteral("거래처"), {}, 20},
                     {QStringLiteral("현장"), {}, 20},
                     {QStringLiteral("수량(m³)"), QStringLiteral("#,##0.###"), 10},
                     {QStringLiteral("대수"), QStringLiteral("#,##0"), 6},
                     {QStringLiteral("공급가액"), QStringLiteral("#,##0"), 14},
                     {QStringLiteral("부가세"), QStringLiteral("#,##0"), 12},
                     {QStringLiteral("합계"), QStringLiteral("#,##0"), 14}};
    for (const statement::Statement &s : all)
        sheet.rows << QVariantList{s.grcd, s.customer, s.site.isEmpty() ? QStringLiteral("전 현장") : s.site,
                                   s.m3_milli / 1000.0, s.loads, s.supply, s.vat, s.total};
    const SummaryTotals t = totals_of(all);
    sheet.totals = {{QStringLiteral("합계")}, {}, {}, {t.m3 / 1000.0, QStringLiteral("#,##0.###")},
                    {t.loads, QStringLiteral("#,##0")}, {t.supply, QStringLiteral("#,##0")},
                    {t.vat, QStringLiteral("#,##0")}, {t.total, QStringLiteral("#,##0")}};
    sheet.notes << rounding_note;
    // After the rounding note comes a count line, then one note per check.
    sheet.notes << (checks.isEmpty() ? QStringLiteral("확인 필요: 없음") : QStringLiteral("확인 필요 (%1건)").arg(checks.size()));
    for (const statement::Check &c : checks)
        sheet.notes << QStringLiteral("%1 %2 %3 %4 %5 m³ %6대: %7")
                           .arg(c.day, c.seq, c.customer, c.site, m3(c.m3_milli))
                           .arg(c.loads)
                           .arg(c.what);
    return sheet;
}

}
