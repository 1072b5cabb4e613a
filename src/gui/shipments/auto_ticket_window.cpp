/*
 * Runs the 자동송장 window. For a working date it lists the yusa orders and lets one be added, edited
 * or deleted. It lists the loads of the current order with their own entry panel, generates a set
 * of loads for that order at random, and prints tickets one by one or over a numbered range. Data
 * flows from the date through load_yusa_orders, show_current_order, load_yusa_shipments and
 * show_current_shipment, each step filling the next from the current grid row. working_date,
 * customer_code_, new_order_ and order_before_new_ are shared by the handlers. The two
 * set_*_browse_state methods switch each panel between browsing and entry, and entry on one panel
 * disables the other until 저장 or 취소.
 */
#include "gui/shipments/auto_ticket_window.h"
#include "gui/data/rights_ui.h"
#include "gui/data/app_context.h"
#include "core/data/data_module.h"
#include "core/data/number_fields.h"
#include "gui/data/console_ops.h"
#include "core/framework/clock.h"
#include "gui/framework/date_box.h"
#include "gui/framework/decimal_box.h"
#include "core/framework/guarded.h"
#include "core/framework/prompter.h"
#include "core/framework/record_table_model.h"
#include "gui/framework/time_box.h"
#include "gui/masterdata/code_lookup.h"
#include "core/masterdata/spec_db.h"
#include "gui/masterdata/field_keys.h"
#include "gui/masterdata/form_style.h"
#include "gui/masterdata/list_grid.h"
#include "core/masterdata/text_pad.h"
#include "gui/plantlink/ticket_report.h"
#include "core/shipments/auto_ticket_fill.h"

#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Marks a key field that stays locked while its record is edited; su01 and ch01 get it in
// edt_btnClick and chedt_btnClick and lose it again on return to browsing.
const QString grey_box = QStringLiteral("background: #c0c0c0;");

// Centred caption used for the column titles over the entry fields and for the small labels in the
// date line.
QLabel *caption(const char *text)
{
    auto *label = new QLabel(QString::fromUtf8(text));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// A navy header strip over a part of the window.
QLabel *navy_header(const char *text, int point_size)
{
    auto *label = new QLabel(QString::fromUtf8(text));
    // The window's font family at a larger bold size, so the strips stand out from the size-10
    // text set in the constructor.
    QFont f(QStringLiteral("굴림"), point_size);
    f.setBold(true);
    label->setFont(f);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: white; background: navy; border: 1px solid black; padding: 3px;"));
    return label;
}

// The object name is set from the Latin-1 name so the button can be found by name like the bar
// buttons; the minimum height keeps the small buttons readable.
QPushButton *small_button(const char *name, const char *text)
{
    auto *b = new QPushButton(QString::fromUtf8(text));
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumHeight(26);
    return b;
}

// Number entry for a quantity field, shown with the same "0.##" pattern the grids use for
// quantities.
DecimalBox *number_box(const char *name, const typed_number::Field &field, Prompter &prompter, int width)
{
    auto *box = new DecimalBox(field, QStringLiteral("0.##"), prompter);
    box->setObjectName(QString::fromLatin1(name));
    box->setFixedWidth(width);
    return box;
}

// Hours-and-minutes entry at a fixed 56 pixels, used for the first-car time su06 and the load time
// ch02.
TimeBox *time_box(const char *name)
{
    auto *box = new TimeBox(TimeBox::Form::HoursMinutes);
    box->setObjectName(QString::fromLatin1(name));
    box->setFixedWidth(56);
    return box;
}

// Zero-fills to at least three digits: 7 gives "007" and 12 gives "012"; the field width is a
// minimum, so 1234 stays "1234".
QString three_digits(int n)
{
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

// Appended to messages about an action that printed nothing, so the operator knows no ticket came
// out.
const QString not_printed = QStringLiteral(" (인쇄하지 않았습니다.)");
}

// The window has a title bar with only a close button. keys_ is parented to the dialog and drives
// Enter-key movement between the entry fields registered below.
TF_CHOLHAAUTO::TF_CHOLHAAUTO(AppContext &ctx, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ctx_(ctx), keys_(new FieldKeys(*ctx.prompter, this))
{
    setObjectName(QStringLiteral("F_CHOLHAAUTO"));
    setWindowTitle(QStringLiteral("자동송장"));
    setFont(QFont(QStringLiteral("굴림"), 10));

    title_pan = navy_header("출   하   자   동   송   장", 16);
    title_pan->setObjectName(QStringLiteral("title_pan"));
    title_pan->setMinimumHeight(40);

    auto *bar = new QHBoxLayout;
    // In Qt button text the ampersand marks the Alt shortcut letter, so &A gives Alt+A for 등록.
    new_btn = add_bar_button(bar, "new_btn", "&A.등록");
    edt_btn = add_bar_button(bar, "edt_btn", "&E.수정");
    del_btn = add_bar_button(bar, "del_btn", "&D.삭제");
    rights_ui::mark(del_btn, session::Right::DeleteOrder);
    can_btn = add_bar_button(bar, "can_btn", "&C.취소");
    sav_btn = add_bar_button(bar, "sav_btn", "&S.저장");
    hlp_btn = add_bar_button(bar, "hlp_btn", "&H.도움");
    ColorButton1 = add_bar_button(bar, "ColorButton1", "출   하");
    // The colours apply only while the button is enabled, so the generator button falls back to
    // the plain look whenever a browse state turns it off.
    ColorButton1->setStyleSheet(QStringLiteral("QPushButton:enabled { color: white; background: #b00000; font-weight: bold; }"));
    cls_btn = add_bar_button(bar, "cls_btn", "&Z.닫기");

    // The yusa order panel.
    ilja_combo = new DateBox;
    ilja_combo->setObjectName(QStringLiteral("ilja_combo"));
    // With the Korean locale the dddd part of the display format shows the weekday in Korean.
    ilja_combo->setLocale(QLocale(QLocale::Korean, QLocale::SouthKorea));
    ilja_combo->setDisplayFormat(QStringLiteral("yyyy년 M월 d일 dddd"));
    ilja_combo->setMinimumWidth(190);
    dam_edit = make_column_box("dam_edit", "change_log", "op_name", 110);
    e_hon = make_column_box("e_hon", "yu_suju", "ysu_hon", 220);
    su01 = make_column_box("su01", "yu_suju", "ysu_seq", 44);
    su02 = make_column_box("su02", "yu_suju", "ysu_cu_name", 150);
    su03 = make_column_box("su03", "yu_suju", "ysu_hy_name", 170);
    su04 = make_column_box("su04", "yu_suju", "ysu_ru_name", 96);
    su05 = number_box("su05", number_fields::yusa_order_quantity(), *ctx_.prompter, 70);
    su06 = time_box("su06");
    su07 = make_column_box("su07", "yu_suju", "ysu_wait_time", 30);
    // In a Qt input mask "9" needs a digit and "0" allows one, so the interval takes one or two
    // digits, with "_" shown for the blanks.
    su07->setInputMask(QStringLiteral("90;_"));
    su08 = make_column_box("su08", "yu_suju", "ysu_cement", 90);
    su09 = make_column_box("su09", "yu_suju", "ysu_gravel", 90);
    su10 = make_column_box("su10", "yu_suju", "ysu_japum", 90);
    // The fields that lock_order_fields and unlock_order_fields switch as a group; ilja_combo and
    // dam_edit are handled separately.
    order_fields_ = {su01, su02, su03, su04, su05, su06, su07, su08, su09, su10, e_hon};

    auto *order_pan = make_entry_panel();
    auto *order_layout = new QGridLayout(order_pan);
    order_layout->setContentsMargins(8, 6, 8, 6);
    order_layout->setHorizontalSpacing(4);
    order_layout->setVerticalSpacing(3);
    auto *day_line = new QHBoxLayout;
    QLabel *day_label = caption("작 업 일 자");
    day_label->setStyleSheet(QStringLiteral("background: navy; color: white; padding: 3px 10px;"));
    day_line->addWidget(day_label);
    day_line->addWidget(ilja_combo);
    day_line->addSpacing(20);
    day_line->addWidget(caption("출 하 인"));
    day_line->addWidget(dam_edit);
    day_line->addSpacing(20);
    day_line->addWidget(caption("혼합재료사용량"));
    day_line->addWidget(e_hon);
    day_line->addStretch();
    order_layout->addLayout(day_line, 0, 0, 1, 10);
    // Slot 6 has no title because the "첫차시간/간격" caption at slot 5 spans two columns, covering both
    // su06 and su07.
    const char *titles[] = {"순번", "거   래   처", "현        장", "규     격", "수  주  량",
                            "첫차시간/간격", nullptr, "시멘트", "골  재", "혼 화 제"};
    QWidget *row_fields[] = {su01, su02, su03, su04, su05, su06, su07, su08, su09, su10};
    for (int i = 0; i < 10; ++i) {
        if (titles[i])
            order_layout->addWidget(caption(titles[i]), 1, i, 1, i == 5 ? 2 : 1);
        order_layout->addWidget(row_fields[i], 2, i);
    }
    // The empty column 10 takes up any extra width, so the fixed-width fields keep their sizes.
    order_layout->setColumnStretch(10, 1);

    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignCenter;
    // Columns run in the same order as the entry row su01 to su10 above them, and the grid's own
    // header is hidden.
    suju_query = new RecordTableModel(
        {{.field = QStringLiteral("ysu_seq"), .title = QString(), .alignment = right, .width_chars = 4},
         {.field = QStringLiteral("ysu_cu_name"), .title = QString(), .width_chars = 18},
         {.field = QStringLiteral("ysu_hy_name"), .title = QString(), .width_chars = 20},
         {.field = QStringLiteral("ysu_ru_name"), .title = QString(), .width_chars = 11},
         {.field = QStringLiteral("ysu_order_m3"), .title = QString(), .alignment = right, .width_chars = 8,
          .format = QStringLiteral("0.##")},
         {.field = QStringLiteral("ysu_first_time"), .title = QString(), .alignment = centre, .width_chars = 6},
         {.field = QStringLiteral("ysu_wait_time"), .title = QString(), .alignment = centre, .width_chars = 4},
         {.field = QStringLiteral("ysu_cement"), .title = QString(), .width_chars = 10},
         {.field = QStringLiteral("ysu_gravel"), .title = QString(), .width_chars = 10},
         {.field = QStringLiteral("ysu_japum"), .title = QString()}},
        this);
    suju_query->setObjectName(QStringLiteral("suju_query"));
    suju_grid = new QTableView;
    suju_grid->setObjectName(QStringLiteral("suju_grid"));
    set_up_list_grid(suju_grid, suju_query);
    suju_grid->horizontalHeader()->hide();

    // The yusa shipment panel.
    chprn_btn = small_button("chprn_btn", "낱 장 인 쇄");
    // Loads of the current order, one row per ticket, with the running cumulative quantity in the
    // last column.
    cholha_query = new RecordTableModel(
        {{.field = QStringLiteral("ych_seq"), .title = QStringLiteral("순  번"), .alignment = centre, .width_chars = 6},
         {.field = QStringLiteral("ych_time"), .title = QStringLiteral("시    간"), .alignment = centre, .width_chars = 8},
         {.field = QStringLiteral("ych_ca_number"), .title = QStringLiteral("차 량 번 호"), .alignment = centre,
          .width_chars = 12},
         {.field = QStringLiteral("ych_chol_m3"), .title = QStringLiteral("출 하 량"), .alignment = right,
          .width_chars = 9, .format = QStringLiteral("0.##")},
         {.field = QStringLiteral("ych_nu_m3"), .title = QStringLiteral("누 계 량"), .alignment = right,
          .format = QStringLiteral("0.##")}},
        this);
    cholha_query->setObjectName(QStringLiteral("cholha_query"));
    cholha_grid = new QTableView;
    cholha_grid->setObjectName(QStringLiteral("cholha_grid"));
    set_up_list_grid(cholha_grid, cholha_query);

    ch01 = make_column_box("ch01", "yu_cholha", "ych_seq", 44);
    ch02 = time_box("ch02");
    ch03 = make_column_box("ch03", "yu_cholha", "ych_ca_number", 96);
    ch04 = number_box("ch04", number_fields::yusa_load_quantity(), *ctx_.prompter, 70);
    ch05 = number_box("ch05", number_fields::yusa_cumulative(), *ctx_.prompter, 80);
    shipment_fields_ = {ch01, ch02, ch03, ch04, ch05};
    chnew_btn = small_button("chnew_btn", "등  록");
    chedt_btn = small_button("chedt_btn", "수  정");
    chdel_btn = small_button("chdel_btn", "삭  제");
    rights_ui::mark(chdel_btn, session::Right::DeleteLoad);
    chcan_btn = small_button("chcan_btn", "취  소");
    chsav_btn = small_button("chsav_btn", "저  장");
    // The ticket number range for 연속인쇄; both edits read as positions in the load list when
    // printing.
    first_seq_edit = make_column_box("first_seq_edit", "yu_cholha", "ych_seq", 50);
    last_seq_edit = make_column_box("last_seq_edit", "yu_cholha", "ych_seq", 50);
    prn_btn = small_button("prn_btn", "&P.연 속 인 쇄");
    prn_btn->setMinimumHeight(40);

    cholha_pan = new QWidget;
    cholha_pan->setObjectName(QStringLiteral("cholha_pan"));
    auto *cholha_layout = new QHBoxLayout(cholha_pan);
    cholha_layout->setContentsMargins(0, 0, 0, 0);
    auto *left = new QVBoxLayout;
    auto *header = new QHBoxLayout;
    header->setSpacing(0);
    header->addWidget(navy_header("출    하    내    역", 12), 1);
    header->addWidget(chprn_btn);
    left->addLayout(header);
    left->addWidget(cholha_grid, 1);
    // The load list takes three parts of the width and the entry panel two.
    cholha_layout->addLayout(left, 3);

    auto *right_pan = make_entry_panel();
    auto *right_layout = new QGridLayout(right_pan);
    right_layout->setContentsMargins(8, 6, 8, 6);
    const char *ch_titles[] = {"순번", "첫차시간", "차 량 번 호", "출  하  량", "누  계  량"};
    for (int i = 0; i < 5; ++i) {
        right_layout->addWidget(caption(ch_titles[i]), 0, i);
        right_layout->addWidget(shipment_fields_[i], 1, i);
    }
    auto *ch_buttons = new QHBoxLayout;
    for (QPushButton *b : {chnew_btn, chedt_btn, chdel_btn, chcan_btn, chsav_btn})
        ch_buttons->addWidget(b);
    right_layout->addLayout(ch_buttons, 2, 0, 1, 5);
    auto *range = new QHBoxLayout;
    // The newlines stack the four characters into a vertical caption beside the range fields.
    auto *vertical = new QLabel(QStringLiteral("송\n장\n번\n호"));
    vertical->setAlignment(Qt::AlignCenter);
    vertical->setStyleSheet(QStringLiteral("background: navy; color: white; padding: 2px 6px;"));
    range->addWidget(vertical);
    auto *range_fields = new QGridLayout;
    range_fields->addWidget(first_seq_edit, 0, 0);
    range_fields->addWidget(new QLabel(QStringLiteral("부터")), 0, 1);
    range_fields->addWidget(last_seq_edit, 1, 0);
    range_fields->addWidget(new QLabel(QStringLiteral("까지")), 1, 1);
    range->addLayout(range_fields);
    range->addWidget(prn_btn, 1);
    right_layout->addLayout(range, 3, 0, 1, 5);
    auto *maker = new QLabel(QStringLiteral("VELDARO 레미콘출하 V.1"));
    maker->setObjectName(QStringLiteral("maker_pan"));
    maker->setAlignment(Qt::AlignCenter);
    maker->setStyleSheet(QStringLiteral("color: yellow; background: #303030; padding: 8px;"));
    right_layout->addWidget(maker, 4, 0, 1, 5);
    right_layout->setRowStretch(5, 1);
    cholha_layout->addWidget(right_pan, 2);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(title_pan);
    layout->addLayout(bar);
    layout->addWidget(order_pan);
    layout->addWidget(suju_grid, 2);
    layout->addWidget(cholha_pan, 3);
    resize(1100, 760);

    // Every entry field is registered with keys_ so Enter handling and focus_next can move through
    // them.
    for (QWidget *field : order_fields_)
        keys_->add(field);
    for (QWidget *field : shipment_fields_)
        keys_->add(field);
    keys_->add(first_seq_edit);
    keys_->add(last_seq_edit);
    // Wraps a member handler so it runs inside guarded with the window's prompter, the same
    // wrapping the button handlers get below.
    const auto step = [this](void (TF_CHOLHAAUTO::*handler)()) {
        return [this, handler] { guarded(*ctx_.prompter, this, [this, handler] { (this->*handler)(); }); };
    };
    keys_->on_enter(su02, step(&TF_CHOLHAAUTO::su02Enter));
    keys_->on_enter(su03, step(&TF_CHOLHAAUTO::su03Enter));
    keys_->on_enter(su04, step(&TF_CHOLHAAUTO::su04Enter));
    keys_->on_enter(su05, step(&TF_CHOLHAAUTO::su05Enter));
    // Enter on the first-car time moves on only once the time is blank or complete.
    keys_->on_enter(su06, [this] {
        if (first_time_refused())
            return;
        keys_->focus_next(su06);
    });
    // e_hon is the last order field, so Enter goes to 저장.
    keys_->on_enter(e_hon, [this] { sav_btn->setFocus(); });
    keys_->on_enter(ch01, step(&TF_CHOLHAAUTO::ch01Enter));
    keys_->on_enter(ch03, step(&TF_CHOLHAAUTO::ch03Enter));
    keys_->on_enter(ch05, [this] { chsav_btn->setFocus(); });
    // The number is rewritten with pad_zero to three places before focus moves to the end of the
    // range.
    keys_->on_enter(first_seq_edit, [this] {
        first_seq_edit->setText(pad_zero(first_seq_edit->text(), 3));
        last_seq_edit->setFocus();
    });
    keys_->on_enter(last_seq_edit, [this] {
        last_seq_edit->setText(pad_zero(last_seq_edit->text(), 3));
        prn_btn->setFocus();
    });
    // The customer picked in su02 holds only while su02 shows it.
    connect(su02, &QLineEdit::textEdited, this, [this] { customer_code_.clear(); });

    // Connects a button to a member handler, run inside guarded the same way as the Enter
    // handlers.
    const auto on_click = [this](QPushButton *b, void (TF_CHOLHAAUTO::*handler)()) {
        connect(b, &QPushButton::clicked, this,
                [this, handler] { guarded(*ctx_.prompter, this, [this, handler] { (this->*handler)(); }); });
    };
    on_click(new_btn, &TF_CHOLHAAUTO::new_btnClick);
    on_click(edt_btn, &TF_CHOLHAAUTO::edt_btnClick);
    on_click(del_btn, &TF_CHOLHAAUTO::del_btnClick);
    on_click(can_btn, &TF_CHOLHAAUTO::can_btnClick);
    on_click(sav_btn, &TF_CHOLHAAUTO::sav_btnClick);
    on_click(ColorButton1, &TF_CHOLHAAUTO::ColorButton1Click);
    on_click(chnew_btn, &TF_CHOLHAAUTO::chnew_btnClick);
    on_click(chedt_btn, &TF_CHOLHAAUTO::chedt_btnClick);
    on_click(chdel_btn, &TF_CHOLHAAUTO::chdel_btnClick);
    on_click(chcan_btn, &TF_CHOLHAAUTO::chcan_btnClick);
    on_click(chsav_btn, &TF_CHOLHAAUTO::chsav_btnClick);
    on_click(chprn_btn, &TF_CHOLHAAUTO::chprn_btnClick);
    on_click(prn_btn, &TF_CHOLHAAUTO::prn_btnClick);
    // 닫기 closes the dialog directly, without going through guarded.
    connect(cls_btn, &QPushButton::clicked, this, &QDialog::close);
    connect(ilja_combo, &QDateEdit::dateChanged, this,
            [this] { guarded(*ctx_.prompter, this, [this] { ilja_comboChange(); }); });
    // Choosing an order reads its loads from the database, so it is guarded; choosing a load only
    // copies the grid row into the fields.
    on_row_chosen(suju_grid, [this] { guarded(*ctx_.prompter, this, [this] { show_current_order(); }); });
    on_row_chosen(cholha_grid, [this] { show_current_shipment(); });
}

// Spontaneous show events come from the window system, for example on restore, and are skipped, so
// centring and FormShow run only when the application shows the window.
void TF_CHOLHAAUTO::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    FormShow();
}

// The date is set with the combo's signals blocked so ilja_comboChange does not also fire and load
// the orders a second time.
void TF_CHOLHAAUTO::FormShow()
{
    {
        const QSignalBlocker quiet(ilja_combo);
        ilja_combo->setDate(ctx_.clock->today());
    }
    // working_date is the string key every yusa_db call in this window uses, so it must be set
    // before loading.
    working_date = ilja_combo->text_date();
    dam_edit->setText(ctx_.console ? ctx_.console->operator_name() : QString());
    // Guarded on its own, so a failed load still leaves both panels locked and in browse state
    // below.
    guarded(*ctx_.prompter, this, [this] { load_yusa_orders(); });
    lock_order_fields();
    set_order_browse_state(true);
    set_shipment_browse_state(true);
    new_btn->setFocus();
}

// A new date discards any entry in progress: both panels go back to browsing before the date's
// orders are loaded.
void TF_CHOLHAAUTO::ilja_comboChange()
{
    working_date = ilja_combo->text_date();
    lock_order_fields();
    set_order_browse_state(true);
    set_shipment_browse_state(true);
    new_btn->setFocus();
    load_yusa_orders();
}

// The order `current_seq` stays current when it is listed; else the first.
void TF_CHOLHAAUTO::load_yusa_orders(const QString &current_seq)
{
    show_rows(suju_grid, yusa_db::orders(ctx_.dbm->db(), working_date));
    // With a blank current_seq nothing is matched; if several rows share the number, the last one
    // becomes current.
    for (int r = 0; r < suju_query->rowCount(); ++r)
        if (!current_seq.isEmpty() && suju_query->text(r, QStringLiteral("ysu_seq")) == current_seq)
            suju_grid->setCurrentIndex(suju_query->index(r, 0));
    // Also reloads the loads of whichever order ends up current.
    show_current_order();
}

void TF_CHOLHAAUTO::load_yusa_shipments()
{
    // Keyed by su01's text, so it must run after show_current_order has filled su01.
    show_rows(cholha_grid, yusa_db::loads(ctx_.dbm->db(), working_date, su01->text()));
    show_current_shipment();
}

void TF_CHOLHAAUTO::show_current_order()
{
    // With no orders listed the record is empty, and the fields show what order_from makes of it.
    const yusa_db::YusaOrder o = yusa_db::order_from(current_record(suju_grid));
    su01->setText(o.seq);
    su02->setText(o.customer);
    su03->setText(o.site);
    su04->setText(o.spec);
    su05->set_value(o.quantity);
    su06->set_time_text(o.first_time);
    su07->setText(o.interval);
    su08->setText(o.cement);
    su09->setText(o.gravel);
    su10->setText(o.admixture);
    e_hon->setText(o.admixture_rate);
    // A customer code picked earlier belongs to the text su02 showed before, so it is dropped
    // whenever another order is shown.
    customer_code_.clear();
    load_yusa_shipments();
}

void TF_CHOLHAAUTO::show_current_shipment()
{
    const QSqlRecord row = current_record(cholha_grid);
    const yusa_db::YusaLoad l = yusa_db::load_from(row);
    ch01->setText(l.seq);
    ch02->set_time_text(l.time);
    ch03->setText(l.vehicle_code);
    // With no loads listed the quantities are cleared rather than set to 0, so the boxes show
    // blank.
    if (row.isEmpty()) {
        ch04->clear();
        ch05->clear();
    } else {
        ch04->set_value(l.m3);
        ch05->set_value(l.cumulative);
    }
}

void TF_CHOLHAAUTO::lock_order_fields()
{
    for (QWidget *f : order_fields_)
        f->setEnabled(false);
}

void TF_CHOLHAAUTO::unlock_order_fields()
{
    for (QWidget *f : order_fields_)
        f->setEnabled(true);
}

// The load panel and the generator wait while an order is being entered:
// loads made or saved now would belong to an order not yet saved.
void TF_CHOLHAAUTO::set_order_browse_state(bool on)
{
    suju_grid->setEnabled(on);
    cholha_grid->setEnabled(on);
    new_btn->setEnabled(on);
    edt_btn->setEnabled(on);
    del_btn->setEnabled(on);
    // 저장 and 취소 work only during entry, the opposite of the browse buttons.
    sav_btn->setEnabled(!on);
    can_btn->setEnabled(!on);
    // Turning off cholha_pan also turns off every button and field of the load panel for as long
    // as the order is in entry.
    cholha_pan->setEnabled(on);
    ColorButton1->setEnabled(on);
}

void TF_CHOLHAAUTO::lock_shipment_fields()
{
    for (QWidget *f : shipment_fields_)
        f->setEnabled(false);
}

void TF_CHOLHAAUTO::unlock_shipment_fields()
{
    for (QWidget *f : shipment_fields_)
        f->setEnabled(true);
}

// While a load is being entered the order stays where it is: another order
// or date chosen now would receive the load.
void TF_CHOLHAAUTO::set_shipment_browse_state(bool on)
{
    cholha_grid->setEnabled(on);
    chnew_btn->setEnabled(on);
    chedt_btn->setEnabled(on);
    chdel_btn->setEnabled(on);
    chsav_btn->setEnabled(!on);
    chcan_btn->setEnabled(!on);
    // The order list, the order buttons, the generator and the date are held still for the whole
    // of the load entry.
    for (QWidget *w : std::initializer_list<QWidget *>{suju_grid, new_btn, edt_btn, del_btn, ColorButton1, ilja_combo})
        w->setEnabled(on);
}

void TF_CHOLHAAUTO::new_btnClick()
{
    // Cancel comes back to the order that was current.
    order_before_new_ = su01->text();
    unlock_order_fields();
    // Proposes the next number after the rows shown: with 3 orders listed, su01 shows "4", not
    // zero-filled like load numbers.
    su01->setText(QString::number(suju_query->rowCount() + 1));
    su02->clear();
    su03->clear();
    su04->clear();
    su05->set_value(0);
    su06->set_time_text(QStringLiteral("00:00"));
    su07->setText(QStringLiteral("00"));
    // A new order starts with the plant's default cement, gravel, admixture and remark texts from
    // the plant settings.
    const PlantSettings &s = ctx_.dbm->settings;
    su08->setText(s.cement_text);
    su09->setText(s.gravel_text);
    su10->setText(s.admixture_text);
    e_hon->setText(s.remark_text);
    customer_code_.clear();
    new_order_ = true;
    // The date is locked so the order cannot be saved under a day other than the one it was
    // started on.
    ilja_combo->setEnabled(false);
    set_order_browse_state(false);
    su02->setFocus();
}

void TF_CHOLHAAUTO::edt_btnClick()
{
    unlock_order_fields();
    new_order_ = false;
    // su01 is the key update_order finds the order by, so it cannot change during an edit.
    su01->setEnabled(false);
    su01->setStyleSheet(grey_box);
    ilja_combo->setEnabled(false);
    su02->setFocus();
    set_order_browse_state(false);
}

// Undoes what edt_btnClick did to su01 and the date, then reloads so the fields show the stored
// order again.
void TF_CHOLHAAUTO::back_to_order_browse(const QString &current_seq)
{
    su01->setStyleSheet(QString());
    su01->setEnabled(true);
    ilja_combo->setEnabled(true);
    load_yusa_orders(current_seq);
    lock_order_fields();
    set_order_browse_state(true);
    new_btn->setFocus();
}

void TF_CHOLHAAUTO::can_btnClick()
{
    // Cancelling a new order returns to the order current before 등록; cancelling an edit stays on
    // the edited order.
    const QString current = new_order_ ? order_before_new_ : su01->text();
    new_order_ = false;
    back_to_order_browse(current);
}

bool TF_CHOLHAAUTO::first_time_refused()
{
    // A half-typed or impossible time would be stored as no time at all.
    if (su06->is_blank() || su06->has_time())
        return false;
    ctx_.prompter->information(this, QStringLiteral("첫차시간을 확인하시오. (시:분, 00:00 ~ 23:59)"));
    su06->setFocus();
    return true;
}

void TF_CHOLHAAUTO::su02Enter()
{
    // The typed text is the search term; if the lookup is cancelled or picks nothing, focus stays
    // in su02.
    ctx_.lookup->lookup_code = su02->text();
    if (!lookup_or_pick(ctx_, lookup_kinds::customers, this, wide_list_area(this))
        || ctx_.lookup->lookup_code.isEmpty())
        return;
    su02->setText(ctx_.lookup->lookup_name);
    // su02 shows the customer's name while the code is kept aside for the site lookup in
    // su03Enter.
    customer_code_ = ctx_.lookup->lookup_code;
    su03->setFocus();
}

void TF_CHOLHAAUTO::su03Enter()
{
    if (customer_code_.isEmpty()) {
        ctx_.prompter->information(this, QStringLiteral("거래처를 먼저 조회하시오. (현장은 거래처의 현장에서 찾습니다.)"));
        su02->setFocus();
        return;
    }
    // Sites are looked up among the chosen customer's sites, so a customer code from su02Enter is
    // required first.
    ctx_.lookup->lookup_key = customer_code_;
    ctx_.lookup->lookup_code = su03->text();
    if (!lookup_or_pick(ctx_, lookup_kinds::sites, this, wide_list_area(this)) || ctx_.lookup->lookup_code.isEmpty())
        return;
    su03->setText(ctx_.lookup->lookup_name);
    su04->setFocus();
}

void TF_CHOLHAAUTO::su04Enter()
{
    ctx_.lookup->lookup_code = su04->text();
    // Unlike the customer and site lookups, an empty code after a successful lookup does not stop
    // the product's name from being copied.
    if (!lookup_or_pick(ctx_, lookup_kinds::products, this, wide_list_area(this)))
        return;
    su04->setText(ctx_.lookup->lookup_name);
    su05->setFocus();
}

void TF_CHOLHAAUTO::su05Enter()
{
    // A zero quantity keeps focus in su05 with a message.
    if (su05->value() != 0)
        su06->setFocus();
    else
        ctx_.prompter->information(this, QStringLiteral("수주량을 등록하시오."));
}

yusa_db::YusaOrder TF_CHOLHAAUTO::order_in_fields() const
{
    // Only the number is trimmed; the other texts are stored as typed.
    return {working_date, su01->text().trimmed(), su02->text(), su03->text(), su04->text(), su05->value(),
            su06->time_text(), su07->text(), su08->text(), su09->text(), su10->text(), e_hon->text()};
}

void TF_CHOLHAAUTO::sav_btnClick()
{
    // su05->confirm() runs first; if it refuses, nothing is checked or saved.
    if (!su05->confirm())
        return;
    const yusa_db::YusaOrder o = order_in_fields();
    if (o.seq.isEmpty() || o.customer.isEmpty() || o.site.isEmpty() || o.spec.isEmpty() || o.quantity == 0) {
        ctx_.prompter->information(this, QStringLiteral("순번,거래처, 현장, 규격, 출하량을 등록하시오."));
        return;
    }
    if (first_time_refused())
        return;
    const Database &db = ctx_.dbm->db();
    // A new order is inserted; otherwise the order under su01 is updated after a question.
    if (new_order_) {
        // The number shown is a proposal: another PC may have taken it.
        const yusa_db::NewOrder stored = yusa_db::insert_new_order(db, o);
        // new_order_ is cleared before going back to browsing, so a later 취소 or 저장 acts on the
        // stored order and not on a new one.
        new_order_ = false;
        su01->setText(stored.seq);
        back_to_order_browse(stored.seq);
        // When the proposed number was taken, stored.seq differs from o.seq, and both numbers are
        // shown to the operator.
        if (stored.moved)
            ctx_.prompter->information(this, QStringLiteral("순번 %1은(는) 다른 곳에서 먼저 사용하여 %2(으)로 저장했습니다.")
                                                 .arg(o.seq, stored.seq));
        return;
    }
    if (!ctx_.prompter->question(this, QStringLiteral("자료가 이미 존재합니다.\n 갱신하시겠습니까?")))
        return;
    // A false result means the order is no longer there; the window returns to browsing on the
    // first order and says nothing was saved.
    if (!yusa_db::update_order(db, o)) {
        back_to_order_browse(QString());
        ctx_.prompter->information(this, QStringLiteral("유사 수주 %1이(가) 다른 곳에서 삭제되었습니다. 저장하지 않았습니다.")
                                             .arg(o.seq));
        return;
    }
    back_to_order_browse(o.seq);
}

void TF_CHOLHAAUTO::del_btnClick()
{
    // Date and number are taken from the order shown before the question is asked.
    const QString date = working_date;
    const QString seq = su01->text();
    if (!ctx_.prompter->question(this, QStringLiteral("삭제하겠습니까?")))
        return;
    yusa_db::delete_order(ctx_.dbm->db(), date, seq);
    // The list is reloaded with no number given, so the first remaining order becomes current.
    load_yusa_orders();
    lock_order_fields();
    set_order_browse_state(true);
}

void TF_CHOLHAAUTO::chnew_btnClick()
{
    unlock_shipment_fields();
    // Proposes the next load number, zero-filled: with 2 loads listed ch01 shows "003".
    ch01->setText(three_digits(cholha_query->rowCount() + 1));
    ch02->set_time_text(QStringLiteral("00:00"));
    ch03->clear();
    ch04->set_value(0);
    ch05->set_value(0);
    set_shipment_browse_state(false);
    ch02->setFocus();
}

void TF_CHOLHAAUTO::chedt_btnClick()
{
    unlock_shipment_fields();
    // The load number is the key for load_exists and update_load, so it stays fixed during an
    // edit.
    ch01->setEnabled(false);
    ch01->setStyleSheet(grey_box);
    ch02->setFocus();
    set_shipment_browse_state(false);
}

void TF_CHOLHAAUTO::back_to_shipment_browse()
{
    ch01->setStyleSheet(QString());
    ch01->setEnabled(true);
    // Copies the current grid row back into the fields, discarding whatever was typed.
    show_current_shipment();
    lock_shipment_fields();
    set_shipment_browse_state(true);
    chnew_btn->setFocus();
}

void TF_CHOLHAAUTO::chcan_btnClick()
{
    back_to_shipment_browse();
}

void TF_CHOLHAAUTO::ch01Enter()
{
    // Normalises a typed number with pad_zero to three places so it matches the stored load
    // numbers.
    ch01->setText(pad_zero(ch01->text(), 3));
    ch02->setFocus();
}

void TF_CHOLHAAUTO::ch03Enter()
{
    ctx_.lookup->lookup_code = ch03->text();
    if (!lookup_or_pick(ctx_, lookup_kinds::vehicles, this, wide_list_area(this))
        || ctx_.lookup->lookup_code.isEmpty())
        return;
    // The vehicle's code, not its name, goes into ch03, because tickets look the vehicle up by
    // this code in print_load.
    ch03->setText(ctx_.lookup->lookup_code);
    ch04->setFocus();
}

yusa_db::YusaLoad TF_CHOLHAAUTO::load_in_fields() const
{
    // A number typed without Enter is zero-filled all the same.
    const QString seq = ch01->text().trimmed().isEmpty() ? QString() : pad_zero(ch01->text().trimmed(), 3);
    // Field order matches YusaLoad: number, time, vehicle code, quantity, cumulative.
    return {seq, ch02->time_text(), ch03->text(), ch04->value(), ch05->value()};
}

// True when su01 names a yusa order saved on the working date; says so
// otherwise.
bool TF_CHOLHAAUTO::saved_order_shown()
{
    // Checked against the database, not the list, so an order deleted elsewhere since loading is
    // caught here.
    if (!su01->text().isEmpty() && yusa_db::find_order(ctx_.dbm->db(), working_date, su01->text()))
        return true;
    ctx_.prompter->information(this, QStringLiteral("유사 수주를 먼저 등록하고 저장하시오."));
    return false;
}

void TF_CHOLHAAUTO::chsav_btnClick()
{
    // Both quantity boxes must pass confirm before anything is read from them.
    if (!confirm_all({ch04, ch05}))
        return;
    const yusa_db::YusaLoad l = load_in_fields();
    // A zero cumulative is refused along with a zero quantity.
    if (l.seq.isEmpty() || l.time.isEmpty() || l.vehicle_code.isEmpty() || l.m3 == 0 || l.cumulative == 0) {
        ctx_.prompter->information(this, QStringLiteral("순번,시간,차량번호,출하량,누계량을 등록하시오."));
        return;
    }
    const QString date = working_date;
    const QString order_seq = su01->text();
    if (!saved_order_shown())
        return;
    const Database &db = ctx_.dbm->db();
    // Insert or update is decided by whether the load number already exists under this date and
    // order; an existing one is overwritten only after the operator agrees.
    if (!yusa_db::load_exists(db, date, order_seq, l.seq)) {
        yusa_db::insert_load(db, date, order_seq, l);
    } else {
        if (!ctx_.prompter->question(this, QStringLiteral("자료가 이미 존재합니다.\n 갱신하시겠습니까?")))
            return;
        yusa_db::update_load(db, date, order_seq, l);
    }
    // Reloaded before returning to browsing so that back_to_shipment_browse shows the saved row.
    load_yusa_shipments();
    back_to_shipment_browse();
}

void TF_CHOLHAAUTO::chdel_btnClick()
{
    const QString date = working_date;
    const QString order_seq = su01->text();
    const QString seq = ch01->text();
    if (!ctx_.prompter->question(this, QStringLiteral("삭제하겠습니까?")))
        return;
    yusa_db::delete_load(ctx_.dbm->db(), date, order_seq, seq);
    // The load list is reloaded and its first row, if any, is shown in the fields.
    load_yusa_shipments();
    lock_shipment_fields();
    set_shipment_browse_state(true);
}

void TF_CHOLHAAUTO::ColorButton1Click()
{
    const yusa_db::YusaOrder o = order_in_fields();
    if (o.seq.isEmpty() || o.customer.isEmpty() || o.site.isEmpty() || o.spec.isEmpty() || o.quantity == 0) {
        ctx_.prompter->information(this, QStringLiteral("데이타를 모두 등록하시오."));
        return;
    }
    // The quantity, the first-car time as displayed (empty when blank) and the interval are
    // checked by load_order_problem; any non-empty text is shown and nothing is generated.
    const QString problem = load_order_problem({o.quantity, su06->is_blank() ? QString() : su06->displayText(), o.interval});
    if (!problem.isEmpty()) {
        ctx_.prompter->information(this, problem);
        return;
    }
    // Loads are generated for the order stored in the database, so it must be saved first.
    if (!saved_order_shown())
        return;
    const Database &db = ctx_.dbm->db();
    // Existing loads are regenerated only after the operator agrees.
    if (yusa_db::load_count(db, o.date, o.seq) > 0
        && !ctx_.prompter->question(this, QStringLiteral("출하자료가 이미 존재합니다. 다시 출하하시겠습니까?")))
        return;
    // Seeded from random_seed() so each generation draws a fresh set of loads.
    QRandomGenerator random(random_seed());
    yusa_db::generate(db, o.date, o.seq, random);
    load_yusa_shipments();
    // Sets the range to every generated load: with 8 loads the range becomes "001" to "008", ready
    // for 연속인쇄.
    first_seq_edit->setText(QStringLiteral("001"));
    last_seq_edit->setText(three_digits(cholha_query->rowCount()));
    prn_btn->setFocus();
}

// Fills the shared ticket data from the order, the load, the vehicle, the spec's KS mark and the
// operator name, then prints; the result tells range printing whether to go on.
bool TF_CHOLHAAUTO::print_load(const yusa_db::YusaOrder &order, const yusa_db::YusaLoad &load, YusaTicketKind kind)
{
    const Database &db = ctx_.dbm->db();
    fill_yusa_ticket(ctx_.dbm->ticket_data,
                     {working_date, order, load, yusa_db::ticket_vehicle(db, load.vehicle_code),
                      ks_mark_of_standard(db, order.spec), dam_edit->text()},
                     kind);
    return ctx_.qr_songjang->print_ticket();
}

void TF_CHOLHAAUTO::chprn_btnClick()
{
    const QSqlRecord row = current_record(cholha_grid);
    const Database &db = ctx_.dbm->db();
    // Order and loads are read again from the database rather than from the grid, so only a load
    // still stored under a still-stored order is printed.
    const std::optional<yusa_db::YusaOrder> order = yusa_db::find_order(db, working_date, su01->text());
    std::optional<yusa_db::YusaLoad> load;
    if (order && !row.isEmpty())
        for (const QSqlRecord &r : yusa_db::loads(db, working_date, order->seq))
            if (r.value(QStringLiteral("ych_seq")) == row.value(QStringLiteral("ych_seq")))
                load = yusa_db::load_from(r);
    if (!load) {
        ctx_.prompter->information(this, QStringLiteral("인쇄할 출하 자료가 없습니다.") + not_printed);
        return;
    }
    print_load(*order, *load, YusaTicketKind::Single);
}

void TF_CHOLHAAUTO::prn_btnClick()
{
    bool first_ok = false;
    bool last_ok = false;
    const int a = first_seq_edit->text().trimmed().toInt(&first_ok);
    const int b = last_seq_edit->text().trimmed().toInt(&last_ok);
    if (!first_ok || !last_ok) {
        ctx_.prompter->information(this, QStringLiteral("송장 번호 \"%1\" - \"%2\"을(를) 숫자로 입력하시오.")
                                             .arg(first_seq_edit->text(), last_seq_edit->text())
                                         + not_printed);
        return;
    }
    // A range whose end is before its start prints nothing and gives no message.
    if (b < a)
        return;
    const Database &db = ctx_.dbm->db();
    const std::optional<yusa_db::YusaOrder> order = yusa_db::find_order(db, working_date, su01->text());
    // Without a stored order the list is empty, so nothing prints and the message below reports 0
    // loads.
    const QList<QSqlRecord> rows = order ? yusa_db::loads(db, working_date, order->seq) : QList<QSqlRecord>();
    // Places count from 1 in the list of loads by number.
    for (int place = qMax(a, 1); place <= qMin(b, int(rows.size())); ++place) {
        // Stops at the first ticket that fails to print and names the part of the range left
        // unprinted, from that place to the end.
        if (!print_load(*order, yusa_db::load_from(rows.at(place - 1)), YusaTicketKind::Range)) {
            ctx_.prompter->information(this, QStringLiteral("송장 %1번부터 %2번까지는 인쇄하지 않았습니다.")
                                                 .arg(place).arg(b));
            return;
        }
    }
    // Reports any part of the range with no load: in the example above the message gives 006, 6
    // loads and the range 002 - 010.
    if (a < 1 || b > rows.size()) {
        const int loads = int(rows.size());
        ctx_.prompter->information(
            this, QStringLiteral("출하 자료는 %1번까지 %2건입니다. 범위 %3 - %4 중 자료가 없는 번호는 인쇄하지 않았습니다.")
                      .arg(three_digits(loads)).arg(loads).arg(three_digits(a), three_digits(b)));
    }
}
