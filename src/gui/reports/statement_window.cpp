/*
 * Lists sales statements for a period and an optional customer code, with each statement's lines
 * and the loads that need checking. sel_btnClick reads the loads on the DbWorker and builds the
 * statements and checks there; show_answer copies them into the members, fills the statement and
 * check grids and the total, and show_lines fills the line grid for the chosen statement.
 * shown_first_ and shown_last_ keep the dates of the reading on screen, so every output matches
 * the data shown and not whatever the date boxes say now. Preview, print and Excel act on the
 * current statement, while the PDF and summary buttons act on all of them, and each output first
 * needs a reading.
 */
#include "gui/reports/statement_window.h"
#include "gui/data/app_context.h"
#include "core/data/data_module.h"
#include "core/framework/db_worker.h"
#include "core/framework/guarded.h"
#include "core/framework/prompter.h"
#include "core/framework/record_table_model.h"
#include "core/framework/report_pdf.h"
#include "core/framework/workbook.h"
#include "core/masterdata/lookup_state.h"
#include "core/reports/statement_db.h"
#include "core/reports/statement_report.h"
#include "gui/framework/date_box.h"
#include "gui/framework/grid_export.h"
#include "gui/framework/report_output.h"
#include "gui/masterdata/code_lookup.h"
#include "gui/masterdata/list_grid.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Short names for the alignments used in the column specs below.
constexpr auto right = Qt::AlignRight | Qt::AlignVCenter;
constexpr auto centre = Qt::AlignCenter;
}

// The worker is made in the initialiser list, so it exists before any button can be clicked.
TF_STATEMENT::TF_STATEMENT(AppContext &ctx, const QDate &day, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      ctx_(ctx), worker_(new DbWorker(ctx.dbm->db(), QStringLiteral("statements"), this))
{
    setObjectName(QStringLiteral("F_STATEMENT"));
    setWindowTitle(QStringLiteral("거래명세서"));
    setFont(QFont(QStringLiteral("굴림"), 10));
    first_date = new DateBox;
    first_date->setObjectName(QStringLiteral("first_date"));
    first_date->setDate(QDate(day.year(), day.month(), 1));
    last_date = new DateBox;
    last_date->setObjectName(QStringLiteral("last_date"));
    // The default period is the whole month of `day`: its first day through the day before the
    // next month's first, e.g. 1 to 29 February in a leap year.
    last_date->setDate(QDate(day.year(), day.month(), 1).addMonths(1).addDays(-1));
    grcd_edit = new QLineEdit;
    grcd_edit->setObjectName(QStringLiteral("grcd_edit"));
    // At most four characters; the trimmed text goes to the query as typed, the placeholder
    // marking it as left empty.
    grcd_edit->setMaxLength(4);
    grcd_edit->setFixedWidth(60);
    grcd_edit->setPlaceholderText(QStringLiteral("전체"));
    name_edit = new QLineEdit;
    name_edit->setObjectName(QStringLiteral("name_edit"));
    // Only filled by the lookup, never typed into.
    name_edit->setReadOnly(true);
    name_edit->setFocusPolicy(Qt::NoFocus);
    const auto button = [](const char *name, const QString &text) {
        auto *b = new QPushButton(text);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    sel_btn = button("sel_btn", QStringLiteral("조  회"));
    pre_btn = button("pre_btn", QStringLiteral("미리보기"));
    prn_btn = button("prn_btn", QStringLiteral("출  력"));
    excel_btn = button("excel_btn", QStringLiteral("엑셀"));
    pdf_btn = button("pdf_btn", QStringLiteral("전체 PDF"));
    sum_btn = button("sum_btn", QStringLiteral("집계 출력"));
    sum_excel_btn = button("sum_excel_btn", QStringLiteral("집계 엑셀"));
    cls_btn = button("cls_btn", QStringLiteral("닫  기"));

    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("기간")));
    bar->addWidget(first_date);
    bar->addWidget(new QLabel(QStringLiteral("~")));
    bar->addWidget(last_date);
    bar->addSpacing(12);
    bar->addWidget(new QLabel(QStringLiteral("거래처")));
    bar->addWidget(grcd_edit);
    bar->addWidget(name_edit);
    bar->addWidget(sel_btn);
    bar->addStretch();
    for (QPushButton *b : {pre_btn, prn_btn, excel_btn, pdf_btn, sum_btn, sum_excel_btn, cls_btn})
        bar->addWidget(b);

    // The column keys must match the keys that show_answer puts in each record, or those cells
    // stay empty.
    statement_query = new RecordTableModel({{"customer", "거 래 처", {}, {}, false, 16},
                                            {"site", "현  장", {}, {}, false, 12},
                                            {"m3", "수량(m³)", right, {}, false, 7, QStringLiteral("#,##0.###")},
                                            {"loads", "대수", right, {}, false, 4},
                                            {"supply", "공급가액", right, {}, false, 10, QStringLiteral("#,##0")},
                                            {"vat", "부가세", right, {}, false, 9, QStringLiteral("#,##0")},
                                            {"total", "합계", right, {}, false, 10, QStringLiteral("#,##0")}},
                                           this);
    // The line grid is filled by show_lines for the current statement only.
    line_query = new RecordTableModel({{"day", "일자", centre, {}, false, 10},
                                       {"seq", "순번", centre, {}, false, 4},
                                       {"site", "현  장", {}, {}, false, 18},
                                       {"spec", "규  격", centre, {}, false, 10},
                                       {"m3", "수량(m³)", right, {}, false, 8, QStringLiteral("#,##0.###")},
                                       {"loads", "대수", right, {}, false, 5},
                                       {"price", "단가", right, {}, false, 9, QStringLiteral("#,##0.###")},
                                       {"amount", "공급가액", right, {}, false, 12, QStringLiteral("#,##0")},
                                       {"note", "비고", centre, {}, false, 5}},
                                      this);
    // The check grid lists every check of the reading, not only those of the current statement.
    check_query = new RecordTableModel({{"day", "일자", centre, {}, false, 10},
                                        {"seq", "순번", centre, {}, false, 4},
                                        {"customer", "거 래 처", {}, {}, false, 16},
                                        {"site", "현  장", {}, {}, false, 16},
                                        {"what", "확인할 것", {}, {}, false, 16},
                                        {"m3", "수량(m³)", right, {}, false, 8, QStringLiteral("#,##0.###")},
                                        {"loads", "대수", right, {}, false, 5}},
                                       this);
    statement_grid = new QTableView;
    statement_grid->setObjectName(QStringLiteral("statement_grid"));
    line_grid = new QTableView;
    line_grid->setObjectName(QStringLiteral("line_grid"));
    check_grid = new QTableView;
    check_grid->setObjectName(QStringLiteral("check_grid"));
    set_up_list_grid(statement_grid, statement_query);
    set_up_list_grid(line_grid, line_query);
    set_up_list_grid(check_grid, check_query);
    total_label = new QLabel;
    total_label->setObjectName(QStringLiteral("total_label"));

    auto *top = new QSplitter(Qt::Horizontal);
    top->addWidget(statement_grid);
    top->addWidget(line_grid);
    auto *checks = new QWidget;
    auto *checks_layout = new QVBoxLayout(checks);
    checks_layout->setContentsMargins(0, 0, 0, 0);
    checks_layout->addWidget(new QLabel(QStringLiteral("확인 필요: 단가 0, 주문 없는 출하, 전월과 다른 단가")));
    checks_layout->addWidget(check_grid);
    top->setStretchFactor(0, 3);
    top->setStretchFactor(1, 2);
    auto *split = new QSplitter(Qt::Vertical);
    split->addWidget(top);
    split->addWidget(checks);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(split, 1);
    layout->addWidget(total_label);
    resize(1200, 760);

    // Both are replaceable members; an empty answer from either means the user cancelled.
    ask_export_path = [this](const QString &proposed) { return grid_export::ask_path(this, proposed); };
    ask_folder = [this] { return QFileDialog::getExistingDirectory(this, QStringLiteral("PDF를 저장할 폴더")); };
    connect(sel_btn, &QPushButton::clicked, this, &TF_STATEMENT::sel_btnClick);
    connect(pre_btn, &QPushButton::clicked, this, &TF_STATEMENT::pre_btnClick);
    connect(prn_btn, &QPushButton::clicked, this, &TF_STATEMENT::prn_btnClick);
    connect(excel_btn, &QPushButton::clicked, this, &TF_STATEMENT::excel_btnClick);
    connect(pdf_btn, &QPushButton::clicked, this, &TF_STATEMENT::pdf_btnClick);
    connect(sum_btn, &QPushButton::clicked, this, &TF_STATEMENT::sum_btnClick);
    connect(sum_excel_btn, &QPushButton::clicked, this, &TF_STATEMENT::sum_excel_btnClick);
    connect(cls_btn, &QPushButton::clicked, this, &QDialog::close);
    // Enter on an empty code clears the name; otherwise lookup_into fills the name, and any error
    // is reported through guarded.
    connect(grcd_edit, &QLineEdit::returnPressed, this, [this] {
        guarded(*ctx_.prompter, this, [this] {
            if (grcd_edit->text().trimmed().isEmpty()) {
                name_edit->clear();
                return;
            }
            lookup_into(ctx_, lookup_kinds::customers, grcd_edit, name_edit);
        });
    });
    // Choosing another statement row redraws the line grid.
    on_row_chosen(statement_grid, [this] { show_lines(); });
}

TF_STATEMENT::~TF_STATEMENT()
{
    worker_->retire();
}

int TF_STATEMENT::reading() const
{
    return worker_->pending();
}

void TF_STATEMENT::sel_btnClick()
{
    // min and max make a reversed pair of dates read the same range.
    const QDate first = std::min(first_date->date(), last_date->date());
    const QDate last = std::max(first_date->date(), last_date->date());
    const QString grcd = grcd_edit->text().trimmed();
    total_label->setText(QStringLiteral("읽는 중…"));
    worker_->ask<Answer>(
        this, QStringLiteral("statements"),
        [first, last, grcd](const Database &db) {
            const QList<statement::Load> loads = statement_db::loads(db, first, last, grcd);
            return Answer{statement::build(loads),
                          statement::checks(loads, statement_db::previous_orders(db, first, grcd)),
                          read_enrol(db).name};
        },
        [this, first, last](const Answer &a) {
            // The shown dates change only with a successful answer, so outputs always match the
            // statements on screen.
            shown_first_ = first.toString(Qt::ISODate);
            shown_last_ = last.toString(Qt::ISODate);
            show_answer(a);
        },
        [this](const DbError &e) {
            // On failure the previous statements stay and the status text is cleared.
            total_label->setText(QString());
            ctx_.prompter->error(this, QStringLiteral("거래명세서를 읽지 못했습니다.\n%1").arg(e.message()));
        });
}

void TF_STATEMENT::show_answer(const Answer &a)
{
    statements_ = a.statements;
    checks_ = a.checks;
    plant_ = a.plant;
    QList<QSqlRecord> rows;
    // Quantities are summed in thousandths of a cubic metre and money in whole units as integers,
    // so the totals add exactly; e.g. 12500 thousandths shows as 12.5 m³.
    qint64 m3 = 0, supply = 0, vat = 0, total = 0;
    for (const statement::Statement &s : statements_) {
        rows << make_record({{"customer", QStringLiteral("%1 (%2)").arg(s.customer, s.grcd)},
                        {"site", s.site.isEmpty() ? QStringLiteral("전 현장") : s.site},
                        {"m3", s.m3_milli / 1000.0},
                        {"loads", s.loads},
                        {"supply", double(s.supply)},
                        {"vat", double(s.vat)},
                        {"total", double(s.total)}});
        m3 += s.m3_milli;
        supply += s.supply;
        vat += s.vat;
        total += s.total;
    }
    show_rows(statement_grid, rows);
    QList<QSqlRecord> checks;
    for (const statement::Check &c : checks_)
        checks << make_record({{"day", c.day},
                          {"seq", c.seq},
                          {"customer", c.customer},
                          {"site", c.site},
                          {"what", c.what},
                          {"m3", c.m3_milli / 1000.0},
                          {"loads", c.loads}});
    show_rows(check_grid, checks);
    total_label->setText(QStringLiteral("%1 ~ %2: 명세서 %3건, %4 m³, 공급가액 %5, 부가세 %6, 합계 %7원; 확인 필요 %8건")
                             .arg(shown_first_, shown_last_)
                             .arg(statements_.size())
                             .arg(statement_report::m3(m3), statement_report::won(supply), statement_report::won(vat),
                                  statement_report::won(total))
                             .arg(checks_.size()));
    // The line grid is refreshed for the new statements, since the old selection may now point to
    // another statement or to none.
    show_lines();
}

const statement::Statement *TF_STATEMENT::current() const
{
    // With no valid selection the first row is used; null only when that row is out of range, as
    // when nothing has been read or the reading found no statements.
    const int row = statement_grid->currentIndex().isValid() ? statement_grid->currentIndex().row() : 0;
    return row >= 0 && row < statements_.size() ? &statements_[row] : nullptr;
}

void TF_STATEMENT::show_lines()
{
    QList<QSqlRecord> rows;
    if (const statement::Statement *s = current())
        for (const statement::Line &l : s->lines)
            rows << make_record({{"day", l.day},
                            {"seq", l.seq},
                            {"site", l.site},
                            {"spec", l.spec},
                            {"m3", l.m3_milli / 1000.0},
                            {"loads", l.loads},
                            {"price", l.returned ? QVariant(QString()) : QVariant(l.price_milli / 1000.0)},
                            {"amount", l.returned ? QVariant(QString()) : QVariant(double(l.amount))},
                            {"note", l.returned ? QStringLiteral("회차") : QString()}});
    show_rows(line_grid, rows);
}

namespace {
// Shown by every output button when there is nothing to print.
const QString search_first = QStringLiteral("먼저 조회하십시오.");
}

void TF_STATEMENT::pre_btnClick()
{
    const statement::Statement *s = current();
    if (!s) {
        ctx_.prompter->information(this, search_first);
        return;
    }
    guarded(*ctx_.prompter, this, [&] {
        ctx_.reports->preview(statement_report::document(*s, {plant_, shown_first_, shown_last_}), this);
    });
}

void TF_STATEMENT::prn_btnClick()
{
    const statement::Statement *s = current();
    if (!s) {
        ctx_.prompter->information(this, search_first);
        return;
    }
    guarded(*ctx_.prompter, this,
            [&] { ctx_.reports->print(statement_report::document(*s, {plant_, shown_first_, shown_last_})); });
}

void TF_STATEMENT::excel_btnClick()
{
    const statement::Statement *s = current();
    if (!s) {
        ctx_.prompter->information(this, search_first);
        return;
    }
    // A copy, because the save dialog runs its own event loop, and an answer arriving meanwhile
    // would replace statements_ and leave the pointer dangling.
    const statement::Statement chosen = *s;
    grid_export::save(*ctx_.prompter, this, ask_export_path,
                      grid_export::file_name({QStringLiteral("거래명세서"), statement_report::name_of(chosen), shown_first_}),
                      [&] { return statement_report::sheet(chosen, {plant_, shown_first_, shown_last_}); });
}

void TF_STATEMENT::pdf_btnClick()
{
    // Needs a reading with at least one statement.
    if (statements_.isEmpty()) {
        ctx_.prompter->information(this, search_first);
        return;
    }
    const QString folder = ask_folder();
    if (folder.isEmpty())
        return;
    // Written on the window's worker: a month of a plant's statements takes
    // a second or two, which the console must not wait for.
    struct Written {
        // How many statement PDFs were written before a failure, or all of them.
        int statements = 0;
        // Empty on success.
        QString failure;
    };
    // Everything the worker needs is copied, since it runs on another thread while the window's
    // members may change.
    const QList<statement::Statement> all = statements_;
    const QList<statement::Check> checks = checks_;
    const statement_report::Heading heading{plant_, shown_first_, shown_last_};
    // The button stays disabled until the answer or the error arrives, so a second run cannot
    // overlap the first.
    pdf_btn->setEnabled(false);
    worker_->ask<Written>(
        this, QString(),
        [all, checks, heading, folder](const Database &) {
            Written w;
            try {
                // The statements are written one by one and the summary last; an ActionError stops
                // the loop, and the count tells how many were written before it.
                for (const statement::Statement &s : all) {
                    const report::Document doc = statement_report::document(s, heading);
                    report::write_pdf(doc, report::unused_pdf_path(folder, grid_export::file_name({doc.title})));
                    ++w.statements;
                }
                const report::Document sum = statement_report::summary(all, checks, heading);
                report::write_pdf(sum, report::unused_pdf_path(folder, grid_export::file_name({sum.title})));
            } catch (const ActionError &e) {
                w.failure = e.message();
            }
            return w;
        },
        [this, folder](const Written &w) {
            pdf_btn->setEnabled(true);
            if (w.failure.isEmpty())
                ctx_.prompter->information(
                    this, QStringLiteral("거래명세서 %1건과 집계를 %2에 PDF로 저장했습니다.").arg(w.statements).arg(folder));
            else
                ctx_.prompter->error(this, QStringLiteral("거래명세서 %1건만 저장했습니다.\n%2").arg(w.statements).arg(w.failure));
        },
        [this](const DbError &e) {
            pdf_btn->setEnabled(true);
            ctx_.prompter->error(this, QStringLiteral("거래명세서를 PDF로 저장하지 못했습니다.\n%1").arg(e.message()));
        });
}

void TF_STATEMENT::sum_btnClick()
{
    if (statements_.isEmpty()) {
        ctx_.prompter->information(this, search_first);
        return;
    }
    // The summary covers every statement and check of the reading, whichever row is chosen.
    guarded(*ctx_.prompter, this, [&] {
        ctx_.reports->preview(statement_report::summary(statements_, checks_, {plant_, shown_first_, shown_last_}), this);
    });
}

void TF_STATEMENT::sum_excel_btnClick()
{
    if (statements_.isEmpty()) {
        ctx_.prompter->information(this, search_first);
        return;
    }
    // The proposed name carries both dates of the reading shown.
    grid_export::save(*ctx_.prompter, this, ask_export_path,
                      grid_export::file_name({QStringLiteral("거래명세서집계"), shown_first_, shown_last_}),
                      [&] { return statement_report::summary_sheet(statements_, checks_, {plant_, shown_first_, shown_last_}); });
}
