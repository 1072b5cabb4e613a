/*
 * Runs the reservation panels of the two plant units: three slots each, shown as rows of line
 * edits kept in step with a ReservationSlots model. Optional yusa panels hold a product, quantity
 * and vehicle per slot. Slots are filled from the order board's cursor, from the vehicle board, by
 * typing an order number or vehicle and pressing Enter, or with the mortar button. Lookups go
 * through OrderBoard::request_order and choose_vehicle, and each answer is applied only if the
 * slot still holds what was asked. Quantities reach the model only through take_quantity, on Enter
 * or on a focus-out that eventFilter catches. With auto-send on, choosing a vehicle sends the
 * unit's frame over the plant link.
 */
#include "gui/console/reservation_desk.h"
#include "gui/data/app_context.h"
#include "core/data/data_module.h"
#include "core/data/number_fields.h"
#include "gui/framework/board_grid.h"
#include "gui/data/console_ops.h"
#include "gui/console/order_board.h"
#include "gui/console/vehicle_board.h"
#include "core/framework/prompter.h"
#include "core/framework/record_table_model.h"
#include "core/masterdata/text_pad.h"
#include "core/plantlink/plant_link.h"
#include "core/plantlink/reservation_slots.h"
#include "core/plantlink/send_frame.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using Slots = ReservationSlots;

namespace {
// Messages for a unit with no free slot, and for a plant link that is missing or off.
const QString all_filled = QStringLiteral("예약이 모두 등록되었습니다.");
const QString link_off = QStringLiteral("통신을 먼저 연결하시오");

// A centred column heading with a light background and a border, used on both kinds of panel.
QLabel *header(const QString &text)
{
    auto *l = new QLabel(text);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("background: #d6dde8; border: 1px solid #9aa8bb; padding: 1px;"));
    return l;
}
}

ReservationDesk::ReservationDesk(AppContext &ctx, OrderBoard &orders, VehicleBoard &vehicles, QObject *parent)
    : QObject(parent), ctx_(ctx), orders_(orders), vehicles_(vehicles)
{
    // The model holds the slot values, and the edits mirror it through bind.
    slot_model = new ReservationSlots(this);
    yusa_chk = new QCheckBox(QStringLiteral("유      사"));
    yusa_chk->setObjectName(QStringLiteral("yusa_chk"));
    autosend_chk = new QCheckBox(QStringLiteral("자동전송"));
    autosend_chk->setObjectName(QStringLiteral("autosend_chk"));
    // Auto-send starts ticked.
    autosend_chk->setChecked(true);
    moltal_btn = new QPushButton(QStringLiteral("몰       탈 "));
    moltal_btn->setObjectName(QStringLiteral("moltal_btn"));
    moltal_btn->setAutoDefault(false);
    // The mortar button neither takes focus nor acts as a default, so pressing it leaves the
    // cursor in the slot being edited.
    moltal_btn->setFocusPolicy(Qt::NoFocus);

    // Building the panels also fills the per-unit members (labels, radios, indicators, edits), so
    // it must come before hogi1_rad is used below.
    Panel10 = build_unit_panel(1);
    Panel23 = build_unit_panel(2);
    yusa_pan1 = build_yusa_panel(1);
    yusa_pan2 = build_yusa_panel(2);
    // Unit 1 is selected at start.
    hogi1_rad->setChecked(true);

    connect(moltal_btn, &QPushButton::clicked, this, &ReservationDesk::moltal_btnClick);
    connect(yusa_chk, &QCheckBox::clicked, this, &ReservationDesk::yusa_chkClick);
    // The radio buttons sit on different panels: keep them exclusive here.
    connect(hogi1_rad, &QRadioButton::clicked, this, [this] { select_unit(1); });
    connect(hogi2_rad, &QRadioButton::clicked, this, [this] { select_unit(2); });
}

QFrame *ReservationDesk::build_unit_panel(int unit)
{
    auto *panel = new QFrame;
    // Unit 1's panel is Panel10 and unit 2's is Panel23. The label, radio and indicator carry the
    // unit number in their names.
    panel->setObjectName(unit == 1 ? QStringLiteral("Panel10") : QStringLiteral("Panel23"));
    panel->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(2);

    auto *label = new QLabel;
    label->setObjectName(QStringLiteral("display_lab%1").arg(unit));
    QFont big = label->font();
    big.setPointSizeF(big.pointSizeF() + 4);
    big.setBold(true);
    label->setFont(big);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumHeight(32);
    auto *radio = new QRadioButton(unit == 1 ? QStringLiteral("1   호  기") : QStringLiteral("2   호  기"));
    radio->setObjectName(QStringLiteral("hogi%1_rad").arg(unit));
    radio->setAutoExclusive(false);
    radio->setFont(big);
    // The indicator is a child of the panel but stays outside the layout. sweep_send_indicator
    // places and moves it, and it is hidden until then.
    auto *indicator = new QLabel(QStringLiteral("데이타 전송"), panel);
    indicator->setObjectName(QStringLiteral("send_img%1").arg(unit));
    indicator->setToolTip(QStringLiteral("컴퓨터에서 시스템으로 데이타를 전송"));
    indicator->setStyleSheet(QStringLiteral("background: yellow; border: 1px solid #806000; padding: 1px 4px;"));
    indicator->adjustSize();
    indicator->hide();
    if (unit == 1) {
        display_lab1 = label;
        hogi1_rad = radio;
        send_img1 = indicator;
    } else {
        display_lab2 = label;
        hogi2_rad = radio;
        send_img2 = indicator;
    }
    grid->addWidget(label, 0, 0, 1, 4);
    grid->addWidget(radio, 0, 4, 1, 3);

    const QStringList titles{QStringLiteral("순번"), QStringLiteral("규 격"), QStringLiteral("규 격 명"),
                             QStringLiteral("수량"), QStringLiteral("차번"), QStringLiteral("현   장   명")};
    // Widths count '0' characters plus 12 px. With a 7 px digit, the order-number column is 3*7+12
    // = 33 px and the spec-name column is 10*7+12 = 82 px.
    const int char_w = panel->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    const int widths[] = {3, 5, 10, 5, 5};
    for (int c = 0; c < titles.size(); ++c) {
        QLabel *title = header(titles[c]);
        if (c < 5)
            title->setFixedWidth(widths[c] * char_w + 12);
        grid->addWidget(title, 1, c);
    }
    // row_of turns a unit and a 1-based slot into the 1-based row of the send arrays, so send[row
    // - 1][f - 1] is field f of that row.
    for (int slot = 1; slot <= 3; ++slot) {
        const int row = Slots::row_of(unit, slot);
        for (int f = 1; f <= Slots::field_count; ++f) {
            auto *edit = new QLineEdit;
            edit->setObjectName(QStringLiteral("send%1_%2").arg(row).arg(f));
            send[row - 1][f - 1] = edit;
            bind(edit, row, f, false);
            // Only the first five fields get a column of their own here.
            if (f <= 5) {
                edit->setFixedWidth(widths[f - 1] * char_w + 12);
                // The spec name is left-aligned and the other four fields are centred.
                edit->setAlignment(f == 3 ? Qt::AlignLeft : Qt::AlignCenter);
                grid->addWidget(edit, slot + 1, f - 1);
            }
        }
        // The site-name column shows the site for unit 1, the customer for unit 2.
        QLineEdit *site = send[row - 1][Slots::Site - 1];
        QLineEdit *customer = send[row - 1][Slots::Customer - 1];
        QLineEdit *shown = unit == 1 ? site : customer;
        grid->addWidget(shown, slot + 1, 5);
        (unit == 1 ? customer : site)->hide();
        // The vehicle code is never shown, but its edit stays bound to the model like the others.
        send[row - 1][Slots::VehicleCode - 1]->hide();
        if (unit == 1)
            site->setMaxLength(26);

        auto *del = new QPushButton(QStringLiteral("삭제"));
        del->setObjectName(QStringLiteral("send_del%1_btn").arg(row));
        del->setAutoDefault(false);
        del->setFocusPolicy(Qt::NoFocus);
        // Just wide enough for its caption plus 20 px.
        del->setFixedWidth(del->fontMetrics().horizontalAdvance(del->text()) + 20);
        send_del_btn[row - 1] = del;
        grid->addWidget(del, slot + 1, 6);
        // Each delete button captures its own row, so one handler serves all six rows.
        connect(del, &QPushButton::clicked, this, [this, row] { delete_slot(row); });

        // Enter looks up the order in the order-number field, takes the quantity in the quantity
        // field, and chooses the vehicle in the vehicle field.
        connect(send[row - 1][Slots::OrderNo - 1], &QLineEdit::returnPressed, this, [this, row] { typed_order_no(row); });
        connect(send[row - 1][Slots::Quantity - 1], &QLineEdit::returnPressed, this, [this, row] { typed_quantity(row); });
        connect(send[row - 1][Slots::VehicleNo - 1], &QLineEdit::returnPressed, this, [this, row] { typed_vehicle(row); });
        if (unit == 1)
            connect(site, &QLineEdit::returnPressed, this, [this, row] { typed_vehicle(row); });
    }
    // The site-name column takes the spare width.
    grid->setColumnStretch(5, 1);
    return panel;
}

QFrame *ReservationDesk::build_yusa_panel(int unit)
{
    auto *panel = new QFrame;
    panel->setObjectName(QStringLiteral("yusa_pan%1").arg(unit));
    panel->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 2, 4, 4);
    grid->setSpacing(2);
    auto *title = new QLabel(unit == 1 ? QStringLiteral("1 호 기") : QStringLiteral("2 호 기"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    grid->addWidget(title, 0, 0);
    grid->addWidget(header(QStringLiteral("규 격")), 0, 1);
    grid->addWidget(header(QStringLiteral("수 량")), 0, 2);
    grid->addWidget(header(QStringLiteral("차량번호")), 0, 3);
    // The yusa panel repeats the unit's three slots under product, quantity and vehicle headings.
    // Its edits fill fsend and are bound to the model's yusa values.
    for (int slot = 1; slot <= 3; ++slot) {
        const int row = Slots::row_of(unit, slot);
        grid->addWidget(new QLabel(QString::number(slot)), slot, 0, Qt::AlignCenter);
        for (int f = 1; f <= Slots::yusa_count; ++f) {
            auto *edit = new QLineEdit;
            edit->setObjectName(QStringLiteral("fsend%1_%2").arg(row).arg(f));
            edit->setAlignment(Qt::AlignCenter);
            fsend[row - 1][f - 1] = edit;
            bind(edit, row, f, true);
            grid->addWidget(edit, slot, f);
        }
        // Enter in the yusa product runs the same lookup as the main row, and that lookup reads
        // the row's main order number.
        connect(fsend[row - 1][Slots::YusaProduct - 1], &QLineEdit::returnPressed, this,
                [this, row] { typed_order_no(row); });
    }
    // Shown only while the yusa box is ticked.
    panel->hide();
    return panel;
}

void ReservationDesk::bind(QLineEdit *edit, int row, int field, bool yusa)
{
    // A quantity counts once it is confirmed (Enter, or leaving the field)
    // and its rule takes it: the slot keeps the last one taken, so no
    // half-typed or refused text reaches a frame or the recording.
    if (field == (yusa ? int(Slots::YusaQuantity) : int(Slots::Quantity))) {
        // Quantity edits are not written on each keystroke. The desk's eventFilter catches their
        // focus-out and take_quantity decides.
        edit->installEventFilter(this);
        // The main quantity's Enter goes to typed_quantity, connected with the panel, while the
        // yusa quantity is taken directly here.
        if (yusa)
            connect(edit, &QLineEdit::returnPressed, this, [this, row] { take_quantity(row, true); });
    } else {
        // textEdited fires only for the user's typing, not for setText, so the model-to-edit
        // update below never echoes back into the model.
        connect(edit, &QLineEdit::textEdited, this, [this, row, field, yusa](const QString &text) {
            yusa ? slot_model->set_yusa(row, field, text) : slot_model->set_field(row, field, text);
        });
    }
    // Each edit hears every change of its kind and keeps only its own row and field. With the edit
    // as context, the connection ends when the edit is destroyed.
    connect(slot_model, yusa ? &ReservationSlots::yusa_changed : &ReservationSlots::field_changed, edit,
            [edit, row, field](int r, int f, const QString &text) {
                // Setting the text only when it differs leaves the cursor and selection of an edit
                // that already shows the value untouched.
                if (r == row && f == field && edit->text() != text)
                    edit->setText(text);
            });
}

QWidget *ReservationDesk::window() const
{
    return Panel10->window();
}

void ReservationDesk::message(const QString &text)
{
    ctx_.prompter->information(window(), text);
}

void ReservationDesk::focus(int row, int field)
{
    // row and field are 1-based, like the model's.
    send[row - 1][field - 1]->setFocus();
}

int ReservationDesk::selected_unit() const
{
    // Unit 2 only when its radio is checked, and unit 1 in every other case.
    return hogi2_rad->isChecked() ? 2 : 1;
}

void ReservationDesk::select_unit(int unit)
{
    hogi1_rad->setChecked(unit == 1);
    hogi2_rad->setChecked(unit == 2);
}

bool ReservationDesk::yusa_mode() const
{
    return yusa_chk->isChecked();
}

bool ReservationDesk::auto_send() const
{
    return autosend_chk->isChecked();
}

void ReservationDesk::fill_from_order_board()
{
    // With no link, or a link that is off, nothing is filled.
    if (!link_ || !link_->is_on()) {
        message(link_off);
        return;
    }
    const int unit = selected_unit();
    // Gives no_free_slot when the unit has no slot free for an order.
    const int k = slot_model->find_free_slot_by_order(unit);
    if (k == Slots::no_free_slot) {
        message(all_filled);
        return;
    }
    // Values are read by field name from the order board's cursor row.
    const int cursor = orders_.suju_grid->cursor_row();
    const RecordTableModel &order = *orders_.suju_query;
    const QString seq = order.text(cursor, QStringLiteral("seq"));
    const int row = Slots::row_of(unit, k);
    const QString remi_code = order.text(cursor, QStringLiteral("remi_code"));
    slot_model->set_field(row, Slots::OrderNo, seq);
    slot_model->set_field(row, Slots::Product, remi_code);
    slot_model->set_field(row, Slots::SpecName, order.text(cursor, QStringLiteral("v_rule")));
    // The quantity starts at 6 and is written straight to the model, without passing
    // take_quantity.
    slot_model->set_field(row, Slots::Quantity, QStringLiteral("6"));
    slot_model->set_field(row, Slots::Customer, order.text(cursor, QStringLiteral("v_inout")));
    slot_model->set_field(row, Slots::Site, order.text(cursor, QStringLiteral("v_station")));
    focus(row, Slots::Quantity);
    // In yusa mode the product and quantity are mirrored into the yusa slot, and the yusa vehicle
    // is left as it was.
    if (yusa_mode()) {
        slot_model->set_yusa(row, Slots::YusaProduct, remi_code);
        slot_model->set_yusa(row, Slots::YusaQuantity, QStringLiteral("6"));
    }
    // The order's trips below the board, a display only.
    orders_.request_shipments(ctx_.console->board_date(), seq);
}

void ReservationDesk::fill_from_vehicle_board()
{
    if (!link_ || !link_->is_on()) {
        message(link_off);
        return;
    }
    const int unit = selected_unit();
    const int k = slot_model->find_free_slot_by_vehicle(unit);
    if (k == Slots::no_free_slot) {
        message(all_filled);
    } else {
        const int row = Slots::row_of(unit, k);
        const QString number = vehicles_.current_number();
        // The vehicle number also goes into the yusa slot in yusa mode, and the hidden code is
        // kept in the main slot only.
        slot_model->set_field(row, Slots::VehicleNo, number);
        slot_model->set_field(row, Slots::VehicleCode, vehicles_.current_code());
        focus(row, Slots::Quantity);
        if (yusa_mode())
            slot_model->set_yusa(row, Slots::YusaVehicle, number);
    }
    // With auto-send on, the unit's frame is sent even when no slot was free.
    if (auto_send())
        link_->send_frame(unit);
}

void ReservationDesk::typed_order_no(int row)
{
    // The typed number is padded by pad_zero to width 2 and written back before the lookup, and
    // the answer is later compared with this padded text.
    const QString padded = pad_zero(slot_model->field(row, Slots::OrderNo), 2);
    slot_model->set_field(row, Slots::OrderNo, padded);
    orders_.request_order(ctx_.console->board_date(), padded, [this, row, padded](const orders_db::OrderSummary &found) {
        // The slot was typed over or emptied while the order was looked up.
        if (slot_model->field(row, Slots::OrderNo) != padded)
            return;
        // An empty remi_code in the answer is taken to mean there is no such order.
        if (!found.remi_code.isEmpty()) {
            slot_model->set_field(row, Slots::Product, found.remi_code);
            slot_model->set_field(row, Slots::SpecName, found.v_rule);
            slot_model->set_field(row, Slots::Customer, found.v_inout);
            slot_model->set_field(row, Slots::Site, found.v_station);
            slot_model->set_field(row, Slots::Quantity, QStringLiteral("6"));
            slot_model->typed_over(row);
            if (yusa_mode()) {
                slot_model->set_yusa(row, Slots::YusaProduct, found.remi_code);
                slot_model->set_yusa(row, Slots::YusaQuantity, QStringLiteral("6"));
            }
            focus(row, Slots::Quantity);
        } else {
            message(QStringLiteral("등록된 출하예정 순번이 없습니다."));
            // Clearing the number also makes any later answer for the old text fail the check
            // above.
            slot_model->set_field(row, Slots::OrderNo, QString());
            focus(row, Slots::OrderNo);
        }
    });
}

// A quantity the frame cannot carry would block every frame of the unit:
// refused where it is typed, naming the slot.
bool ReservationDesk::quantity_fits(int row, const QString &quantity)
{
    // Rows 1 to 3 belong to unit 1 and rows 4 to 6 to unit 2. For example, row 5 gives unit 2 and
    // slot 5-3 = 2.
    const int unit = row <= 3 ? 1 : 2;
    const int slot = row - (unit - 1) * 3;
    // An empty problem text means the frame can carry this quantity.
    const QString problem = send_frame::quantity_problem(quantity, unit, slot);
    if (problem.isEmpty())
        return true;
    message(problem);
    return false;
}

// The quantity typed into the row's field (or its yusa field) goes into
// the slot as its rule takes it ("6." as 6); a refused text is said and the
// field shows the slot's quantity again.
bool ReservationDesk::take_quantity(int row, bool yusa)
{
    QLineEdit *edit = yusa ? fsend[row - 1][Slots::YusaQuantity - 1] : send[row - 1][Slots::Quantity - 1];
    const QString kept = yusa ? slot_model->yusa(row, Slots::YusaQuantity) : slot_model->field(row, Slots::Quantity);
    // A field that still shows the kept value passes without a check, so leaving an untouched
    // quantity opens no message.
    if (edit->text() == kept)
        return true;
    const int unit = row <= 3 ? 1 : 2;
    const int slot = row - (unit - 1) * 3;
    const typed_number::Reading typed = typed_number::read(
        edit->text(), yusa ? number_fields::yusa_quantity(unit, slot) : number_fields::slot_quantity(unit, slot));
    if (!typed.taken()) {
        // On refusal the field returns to the kept value before the message opens.
        edit->setText(kept);
        message(typed.problem);
        return false;
    }
    yusa ? slot_model->set_yusa(row, Slots::YusaQuantity, typed.text)
         : slot_model->set_field(row, Slots::Quantity, typed.text);
    // The field shows the text as the rule took it, which may differ from what was typed.
    edit->setText(typed.text);
    return true;
}

bool ReservationDesk::eventFilter(QObject *watched, QEvent *event)
{
    // Not while a field is being destroyed: it is no QLineEdit by then.
    if (event->type() != QEvent::FocusOut || !qobject_cast<QLineEdit *>(watched))
        return false;
    // Focus that goes to a box opened over the console comes back.
    const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
    // This also stops take_quantity's own message box from running it a second time for the same
    // field.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return false;
    // Finds whose main or yusa quantity lost focus. Returning false lets the field handle the
    // event as usual.
    for (int row = 1; row <= Slots::row_count; ++row) {
        if (watched == send[row - 1][Slots::Quantity - 1])
            take_quantity(row, false);
        else if (watched == fsend[row - 1][Slots::YusaQuantity - 1])
            take_quantity(row, true);
    }
    return false;
}

void ReservationDesk::typed_quantity(int row)
{
    // On refusal, focus returns to the quantity with its text selected for retyping, and the
    // vehicle field is not reached.
    if (!take_quantity(row, false)) {
        focus(row, Slots::Quantity);
        send[row - 1][Slots::Quantity - 1]->selectAll();
        return;
    }
    // In yusa mode the quantity that was taken is copied into the yusa slot.
    if (yusa_mode())
        slot_model->set_yusa(row, Slots::YusaQuantity, slot_model->field(row, Slots::Quantity));
    focus(row, Slots::VehicleNo);
}

void ReservationDesk::typed_vehicle(int row)
{
    // With no chooser set, Enter in the vehicle field does nothing.
    if (!choose_vehicle)
        return;
    const QString typed = slot_model->field(row, Slots::VehicleNo);
    choose_vehicle(typed, [this, row, typed](const std::optional<std::pair<QString, QString>> &chosen) {
        // Typed over while the vehicle was looked up: the newer Enter decides.
        if (slot_model->field(row, Slots::VehicleNo) != typed)
            return;
        // When no vehicle is chosen, the cursor goes back to the vehicle number.
        if (!chosen) {
            focus(row, Slots::VehicleNo);
            return;
        }
        // first goes into the vehicle number and second into the hidden vehicle code.
        slot_model->set_field(row, Slots::VehicleNo, chosen->first);
        slot_model->set_field(row, Slots::VehicleCode, chosen->second);
        // The frame sent is for the unit selected when the answer arrives.
        if (auto_send() && link_)
            link_->send_frame(selected_unit());
    });
}

void ReservationDesk::moltal_btnClick()
{
    const int unit = selected_unit();
    const int k = slot_model->find_free_slot_by_order(unit);
    if (k == Slots::no_free_slot) {
        message(all_filled);
        return;
    }
    // Slot 1 never takes mortar, so row - 1 below is always an earlier slot of the same unit. For
    // example, unit 2 with k = 2 gives row 5, which copies row 4's vehicle.
    if (k == 1) {
        message(QStringLiteral("예약1에는 몰탈을 얹을 수 없습니다."));
        return;
    }
    const int row = Slots::row_of(unit, k);
    const PlantSettings &s = ctx_.dbm->settings;
    // The mortar quantity from the plant settings is checked before any field changes, so a
    // refused quantity leaves the slot untouched.
    if (!quantity_fits(row, s.mortar_qty))
        return;
    slot_model->set_field(row, Slots::OrderNo, Slots::mortar_order_no);
    slot_model->set_field(row, Slots::Product, s.mortar_code);
    slot_model->set_field(row, Slots::SpecName, QStringLiteral("몰탈"));
    slot_model->set_field(row, Slots::Quantity, s.mortar_qty);
    slot_model->set_field(row, Slots::VehicleNo, slot_model->field(row - 1, Slots::VehicleNo));
    focus(row, Slots::Quantity);
    if (yusa_mode()) {
        const bool unit2_slot2 = unit == 2 && k == 2;
        // Unit 2's second slot gets the product 9999 in the yusa panel, and every other slot gets
        // the mortar code.
        slot_model->set_yusa(row, Slots::YusaProduct, unit2_slot2 ? QStringLiteral("9999") : s.mortar_code);
        slot_model->set_yusa(row, Slots::YusaQuantity, s.mortar_qty);
        slot_model->set_yusa(row, Slots::YusaVehicle, slot_model->yusa(row - 1, Slots::YusaVehicle));
    }
}

void ReservationDesk::delete_slot(int row)
{
    // Rows 1 and 4 are the first slot of each unit.
    const bool first_slot = row == 1 || row == 4;
    if (first_slot && link_) {
        const QString status = link_->unit(row == 1 ? 1 : 2).last_status;
        // While that unit's last status is B or N, the first slot is not deleted. Without a link
        // there is no such check.
        if (status == QLatin1String("B") || status == QLatin1String("N")) {
            message(QStringLiteral("계량중에는 삭제 할 수 없습니다."));
            return;
        }
    }
    slot_model->clear_slot(row, yusa_mode());
}

void ReservationDesk::yusa_chkClick()
{
    const bool on = yusa_mode();
    yusa_pan1->setVisible(on);
    yusa_pan2->setVisible(on);
    // Ticking copies the main slots into the yusa panels, while unticking only hides them.
    if (on)
        slot_model->copy_into_yusa();
}

void ReservationDesk::go_to_free_slot(int unit)
{
    const int k = slot_model->find_free_slot_by_order(unit);
    if (k == Slots::no_free_slot)
        message(all_filled);
    else
        focus(Slots::row_of(unit, k), Slots::OrderNo);
}

void ReservationDesk::show_unit_status(int unit, const QString &text, const QColor &background)
{
    QLabel *label = unit == 1 ? display_lab1 : display_lab2;
    label->setText(text);
    // White text on the given colour, which name() writes as #rrggbb.
    label->setStyleSheet(QStringLiteral("color: white; background: %1;").arg(background.name()));
}

void ReservationDesk::sweep_send_indicator(int unit, const std::function<void()> &done)
{
    QLabel *indicator = unit == 1 ? send_img1 : send_img2;
    // The indicator's bottom lines up with the bottom of the unit's status label, clamped at 0. A
    // label bottom of 35 and an indicator 20 high give y = 15.
    const int y = (unit == 1 ? display_lab1 : display_lab2)->geometry().bottom() - indicator->height();
    indicator->move(3, qMax(0, y));
    indicator->show();
    indicator->raise();
    // The animation is a child of the indicator and deletes itself once it stops.
    auto *sweep = new QPropertyAnimation(indicator, "pos", indicator);
    sweep->setDuration(180);
    sweep->setStartValue(QPoint(3, qMax(0, y)));
    // Slides from x = 3 to x = 349 in 180 ms.
    sweep->setEndValue(QPoint(349, qMax(0, y)));
    // When the sweep ends, the indicator goes back to its start, hides, and then done runs.
    connect(sweep, &QPropertyAnimation::finished, indicator, [indicator, y, done] {
        indicator->move(3, qMax(0, y));
        indicator->hide();
        done();
    });
    sweep->start(QAbstractAnimation::DeleteWhenStopped);
}
