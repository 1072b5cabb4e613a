/*
 * Drives the console end to end against two fake serial lines. The Plant fixture seeds orders,
 * trucks and one product size, opens the console, and offers helpers that double-click board rows
 * into slots, type into slot fields and feed status letters. Each test then checks the slots, the
 * frames written to line1 or line2, the prompter's messages and the rows in cholha. Rows 1 to 3
 * are the slots of unit 1 and rows 4 to 6 those of unit 2. report() waits for sending and
 * recording to finish on both sides of each letter, so every check sees settled state.
 */
#include "gui/framework/board_grid.h"
#include "gui/console/navigation.h"
#include "core/framework/record_table_model.h"
#include "gui/console/order_board.h"
#include "gui/console/vehicle_board.h"
#include "console_fixture.h"
#include "gui/framework/two_state_switch.h"
#include "core/plantlink/plant_link.h"
#include "gui/console/reservation_desk.h"
#include "core/plantlink/reservation_slots.h"
#include "core/plantlink/send_frame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using Slots = ReservationSlots;

// The console with both batch units on fake serial lines: slots filled
// from the boards, frames sent, status letters received, loads recorded.
class TestLink : public QObject {
    Q_OBJECT

    struct Plant : ConsoleFixture {
        // Orders 01 to 04 are open and 05 is added with "NO", the order the typed-number test
        // calls closed. Trucks 1111 to 3333 are added, and size 1004 gets the standard 25-210-12,
        // whose 210 reappears as the ticket's strength. open() comes last, so the console starts
        // with all of this in place.
        Plant()
        {
            add_order(plant, "2026-03-02", "01", 30, 0);
            add_order(plant, "2026-03-02", "02", 12, 0);
            add_order(plant, "2026-03-02", "03", 18, 0);
            add_order(plant, "2026-03-02", "04", 6, 0);
            add_order(plant, "2026-03-02", "05", 9, 0, "NO");
            add_truck(plant, "81-1111-1", "1111", "YES");
            add_truck(plant, "81-2222-2", "2222", "YES");
            add_truck(plant, "81-3333-3", "3333", "YES");
            plant.exec(QStringLiteral("insert into r_size (remi_code, standard, rul_ks) values ('1004', '25-210-12', 'KS')"));
            open();
        }
        ReservationDesk *desk() const { return console->desk; }
        PlantLink *link() const { return console->link; }
        QString field(int row, int f) const { return desk()->slot_model->field(row, f); }
        // send is indexed from zero while rows and field numbers count from one, so edit(2,
        // Quantity) is send[1][Quantity - 1].
        QLineEdit *edit(int row, int f) const { return desk()->send[row - 1][f - 1]; }
        // Counts every recorded load, whichever unit or order it belongs to.
        int loads() const { return plant.db().scalar(QStringLiteral("select count(*) from cholha")).toInt(); }
        // Each click toggles the switch, so tests call this a second time to turn communication
        // off.
        void switch_on() { QTest::mouseClick(console->comm_switch, Qt::LeftButton); }
        // The order fills the next free slot of the selected unit, or is refused with a message
        // while communication is off.
        void order_to_slot(int order_row)
        {
            double_click_row(console->orders->suju_grid, order_row);
        }
        void truck_to_slot(int truck_row)
        {
            double_click_row(console->vehicles->car_grid, truck_row);
        }
        // Feeds a report and lets a send and a recording it causes finish.
        void report(FakeSerialLine &line, const char *text)
        {
            // Waiting first keeps the letter from arriving while an earlier frame is still going
            // out. Waiting again, and until loads_being_written is 0, lets the send and recording
            // that the letter causes finish before the caller checks.
            QTRY_VERIFY(!link()->sending());
            line.feed(QByteArray(text));
            QTRY_VERIFY(!link()->sending());
            QTRY_COMPARE(console->loads_being_written(), 0);
            settle();
        }
        // Order 01 with truck 1111 in slot 1 of unit 1, sent, the console
        // active so that its fields take the focus.
        void queue_one_load()
        {
            // The window must be active for focus to move between slot fields, which later tests
            // assert with hasFocus.
            console->activateWindow();
            QTRY_VERIFY(console->isActiveWindow());
            switch_on();
            // Order row 0 (01) and truck row 0 (1111) complete slot 1 of unit 1, and that sends
            // the first frame.
            order_to_slot(0);
            truck_to_slot(0);
            QTRY_VERIFY(!link()->sending());
            // Emptying the prompter here means the callers count only the messages their own
            // typing causes.
            plant.prompter.clear();
        }
        // Typed and confirmed, and what the Enter asked of the console answered.
        void type(QLineEdit *e, const QString &text)
        {
            // Select-all and Delete empty the field so the text replaces the old value. Return is
            // what confirms it.
            e->setFocus();
            e->selectAll();
            QTest::keyClick(e, Qt::Key_Delete);
            QTest::keyClicks(e, text);
            QTest::keyClick(e, Qt::Key_Return);
            settle();
        }
    };

    // Builds the expected unit 1 frame: STX, slot 1's eleven characters, eleven zeros, slots 2 and
    // 3, the three normalised site names, then ETX. Each slot's eleven characters are product,
    // three quantity digits and vehicle number. For example, "10046002222" is product 1004,
    // quantity 6 as 600 and truck 2222.
    static QByteArray unit1_frame(const QByteArray &slot1, const QByteArray &slot2, const QByteArray &slot3,
                                  const QString &site1, const QString &site2 = {}, const QString &site3 = {})
    {
        QByteArray f(1, send_frame::STX);
        f += slot1 + QByteArray(11, '0') + slot2 + slot3;
        for (const QString &s : {site1, site2, site3})
            f += send_frame::normalise_site_name(s).bytes;
        return f + QByteArray(1, send_frame::ETX);
    }
    // How a slot without a complete load appears in the frame.
    static QByteArray zeros() { return QByteArray(11, '0'); }

private Q_SLOTS:
    // The switch gates slot filling. Once it is on, orders 01 to 03 take unit 1's three slots and
    // a fourth only brings the all-filled message. The first truck then completes slot 1 and sends
    // the frame.
    void slots_fill_from_the_boards_and_go_out()
    {
        Plant p;
        p.order_to_slot(0);
        QCOMPARE(p.plant.prompter.last(), QStringLiteral("통신을 먼저 연결하시오"));
        QCOMPARE(p.field(1, Slots::OrderNo), QString());

        p.switch_on();
        QCOMPARE(p.console->comm_switch->state_text(), QStringLiteral("통신ON"));
        QVERIFY(!p.console->navigation->comm_menu->isEnabled());
        QVERIFY(p.line1.is_open() && p.line2.is_open());
        QCOMPARE(p.line1.opened_speed, 9600);
        // Right after opening, unit 1 reports "U", the letter shown elsewhere as 대기중.
        QCOMPARE(p.link()->unit(1).last_status, QStringLiteral("U"));

        for (int order = 0; order < 3; ++order)
            p.order_to_slot(order);
        QCOMPARE(p.field(1, Slots::OrderNo), QStringLiteral("01"));
        QCOMPARE(p.field(2, Slots::OrderNo), QStringLiteral("02"));
        QCOMPARE(p.field(3, Slots::Site), QStringLiteral("현장03"));
        QCOMPARE(p.field(3, Slots::Quantity), QStringLiteral("6"));
        QCOMPARE(p.field(3, Slots::Customer), QStringLiteral("거래처03"));
        QCOMPARE(p.console->orders->cholha_query->rowCount(), 0);
        p.plant.prompter.clear();
        // All three slots of unit 1 already hold orders, so order 04 finds no room.
        p.order_to_slot(3);
        QCOMPARE(p.plant.prompter.shown, QStringList{QStringLiteral("예약이 모두 등록되었습니다.")});
        QVERIFY(p.line1.written.isEmpty());  // orders alone never go out

        p.truck_to_slot(1);  // 2222 into slot 1; auto-send
        QCOMPARE(p.field(1, Slots::VehicleNo), QStringLiteral("2222"));
        QCOMPARE(p.field(1, Slots::VehicleCode), QStringLiteral("81-2222-2"));
        QCOMPARE(p.line1.written.size(), 1);
        // Slots 2 and 3 have orders but no truck, so they go out as zeros while all three site
        // names are still carried.
        QCOMPARE(p.line1.written[0], unit1_frame("10046002222", zeros(), zeros(), "현장01", "현장02", "현장03"));
        QVERIFY(p.line2.written.isEmpty());
        // The site names went back into the fields, padded.
        QCOMPARE(p.field(1, Slots::Site), send_frame::normalise_site_name(QStringLiteral("현장01")).text);
    }

    // Slot 1 holds 01 with truck 1111 and slot 2 holds 02 with truck 2222. The test walks one load
    // through B, E, N and U, checking the display text, recording, printing and the slot shift.
    void a_load_goes_through_the_unit()
    {
        Plant p;
        p.switch_on();
        p.order_to_slot(0);
        p.order_to_slot(1);
        p.truck_to_slot(0);
        p.truck_to_slot(1);
        QTRY_VERIFY(!p.link()->sending());
        const int sent = p.line1.written.size();

        // Each B advances the display's counter, but only the first records a load: the count
        // stays at 1.
        for (int i = 1; i <= 3; ++i) {
            p.report(p.line1, "B");
            QCOMPARE(p.desk()->display_lab1->text(), QStringLiteral("계량중 %1번째").arg(i));
            QCOMPARE(p.loads(), 1);
        }
        QCOMPARE(p.plant.prompter.shown, QStringList());
        QCOMPARE(p.console->Edit1->text(), QStringLiteral("B"));
        // The default print mode prints the ticket at once and leaves ticket_data empty, unlike
        // the manual mode test.
        QCOMPARE(p.printed().size(), 1);
        QVERIFY(p.plant.dbm->ticket_data.is_empty());
        QCOMPARE(p.console->orders->suju_query->text(0, QStringLiteral("v_ccount")), QStringLiteral("1"));

        // No frame while the unit weighs, whatever changes in its slots.
        p.edit(2, Slots::Quantity)->setText(QStringLiteral("7"));
        p.desk()->slot_model->set_field(2, Slots::Quantity, QStringLiteral("7"));
        p.console->send_btn->click();
        QCOMPARE(p.line1.written.size(), sent);

        p.report(p.line1, "E");
        QCOMPARE(p.desk()->display_lab1->text(), QStringLiteral("배출중"));
        QCOMPARE(p.line1.written.size(), sent + 1);  // the change goes out now

        // N finishes the load. Slot 2 moves up into slot 1 and slot 2 empties. The frame now
        // carries 02 with quantity 7 (the 700 in "10047002222") and only 02's site, and the batch
        // count returns to 0.
        p.report(p.line1, "N");
        QCOMPARE(p.desk()->display_lab1->text(), QStringLiteral("계량완료"));
        QCOMPARE(p.field(1, Slots::OrderNo), QStringLiteral("02"));
        QCOMPARE(p.field(1, Slots::VehicleNo), QStringLiteral("2222"));
        QCOMPARE(p.field(2, Slots::OrderNo), QString());
        QCOMPARE(p.line1.written.last(), unit1_frame("10047002222", zeros(), zeros(), "현장02"));
        QCOMPARE(p.link()->unit(1).batch_count, 0);

        // After U the unit is idle, so the next B records order 02's load as a second row.
        p.report(p.line1, "U");
        QCOMPARE(p.desk()->display_lab1->text(), QStringLiteral("대기중"));
        p.report(p.line1, "B");  // the next load is recorded
        QCOMPARE(p.loads(), 2);
        QCOMPARE(p.plant.db().scalar(QStringLiteral("select o_scode from cholha where o_carnum = '81-2222-2'")).toString(),
                 QStringLiteral("02"));
        QCOMPARE(p.plant.prompter.shown, QStringList());
    }

    // Pressing send for an unchanged slot writes nothing. After the switch goes off and on again
    // (two opens), the last frame is still not repeated.
    void the_same_frame_goes_out_once_also_after_reconnecting()
    {
        Plant p;
        p.switch_on();
        p.order_to_slot(0);
        p.truck_to_slot(0);
        QTRY_VERIFY(!p.link()->sending());
        QCOMPARE(p.line1.written.size(), 1);
        p.console->send_btn->click();
        QTRY_VERIFY(!p.link()->sending());
        QCOMPARE(p.line1.written.size(), 1);
        // Switched off, the line closes, the communication menu becomes usable again and the send
        // button is disabled.
        p.switch_on();  // off
        QVERIFY(!p.line1.is_open());
        QVERIFY(p.console->navigation->comm_menu->isEnabled());
        QVERIFY(!p.console->send_btn->isEnabled());
        p.switch_on();  // on again
        p.console->send_btn->click();
        QCOMPARE(p.line1.written.size(), 1);
        QCOMPARE(p.line1.opens, 2);
    }

    // On unit 2 a single report carrying two letters brings the receive-error message, yet each
    // letter is still handled in order. B records one load with o_hogi 2 and raises batch_count to
    // 1, then U leaves the display idle. Unit 2's frame is 46 bytes.
    void two_letters_in_one_report_of_unit_2()
    {
        Plant p;
        p.switch_on();
        p.desk()->hogi2_rad->click();
        QVERIFY(!p.desk()->hogi1_rad->isChecked());
        p.order_to_slot(0);
        p.truck_to_slot(0);
        QTRY_VERIFY(!p.link()->sending());
        QCOMPARE(p.line2.written.size(), 1);
        QCOMPARE(p.line2.written[0].size(), 46);
        p.report(p.line2, "BU");
        QCOMPARE(p.plant.prompter.shown, QStringList{QStringLiteral("데이타 수신오류")});
        // Both letters applied, in order.
        QCOMPARE(p.desk()->display_lab2->text(), QStringLiteral("대기중"));
        QCOMPARE(p.link()->unit(2).batch_count, 1);
        QCOMPARE(p.loads(), 1);
        QCOMPARE(p.plant.db().scalar(QStringLiteral("select o_hogi from cholha")).toString(), QStringLiteral("2"));
        // The last letter was "U": slot 1 may be deleted and frames go out.
        p.desk()->send_del_btn[3]->click();
        QCOMPARE(p.field(4, Slots::OrderNo), QString());
        QTRY_VERIFY(!p.link()->sending());
        p.console->send_btn->click();
        // Deleting the slot changed what unit 2 holds, so send writes a second frame.
        QCOMPARE(p.line2.written.size(), 2);
    }

    // An N shifts slots 02 and 03 up and the unit counts as weighing, so slot 1 cannot be deleted
    // until a U arrives. Slot 2 can be deleted either way. The slot freed by a deletion is the
    // next one an order fills.
    void deleting_slot_1_while_weighing_is_refused()
    {
        Plant p;
        p.switch_on();
        p.order_to_slot(0);
        p.order_to_slot(1);
        p.order_to_slot(2);
        p.report(p.line1, "N");  // shifts: 02 and 03 move up
        p.plant.prompter.clear();
        p.desk()->send_del_btn[0]->click();
        QCOMPARE(p.plant.prompter.shown, QStringList{QStringLiteral("계량중에는 삭제 할 수 없습니다.")});
        QCOMPARE(p.field(1, Slots::OrderNo), QStringLiteral("02"));
        p.desk()->send_del_btn[1]->click();  // slot 2 always
        QCOMPARE(p.field(2, Slots::OrderNo), QString());
        p.report(p.line1, "U");
        p.desk()->send_del_btn[0]->click();
        QCOMPARE(p.field(1, Slots::OrderNo), QString());
        // The emptied slot is the next one filled.
        p.order_to_slot(3);
        QCOMPARE(p.field(1, Slots::OrderNo), QStringLiteral("04"));
    }

    // In 수동인쇄 mode the load is recorded but not printed, and the ticket stays in ticket_data for
    // later. It shows truck 3333, trip 1, quantity 6.00 and strength 210, the middle of size
    // 1004's standard.
    void manual_print_mode_records_without_a_ticket()
    {
        Plant p;
        p.console->prn_sel->setCurrentText(QStringLiteral("수동인쇄"));
        p.switch_on();
        p.order_to_slot(0);
        p.truck_to_slot(2);
        p.report(p.line1, "B");
        QCOMPARE(p.loads(), 1);
        QCOMPARE(p.printed().size(), 0);
        QCOMPARE(p.plant.dbm->ticket_data.vehicle_no, QStringLiteral("3333"));
        QCOMPARE(p.plant.dbm->ticket_data.trip_no, QStringLiteral("1"));
        QCOMPARE(p.plant.dbm->ticket_data.quantity, QStringLiteral("6.00"));
        QCOMPARE(p.plant.dbm->ticket_data.strength, QStringLiteral("210"));
    }

    // Mortar is refused on slot 1. Once slot 1 holds a load, mortar fills slot 2 as order 99,
    // product 9001, quantity 0.5, with slot 1's truck. Slot 1's B then records 6 + 0.5 = 6.5 in
    // o_outorder and 0.5 in o_moltal. When the mortar slot has moved up to slot 1, its own B adds
    // no row.
    void mortar_rides_on_the_load_above()
    {
        Plant p;
        p.switch_on();
        p.desk()->moltal_btn->click();
        QCOMPARE(p.plant.prompter.last(), QStringLiteral("예약1에는 몰탈을 얹을 수 없습니다."));
        p.order_to_slot(0);
        p.truck_to_slot(0);
        p.desk()->moltal_btn->click();
        QCOMPARE(p.field(2, Slots::OrderNo), QStringLiteral("99"));
        QCOMPARE(p.field(2, Slots::Product), QStringLiteral("9001"));
        QCOMPARE(p.field(2, Slots::SpecName), QStringLiteral("몰탈"));
        QCOMPARE(p.field(2, Slots::Quantity), QStringLiteral("0.5"));
        QCOMPARE(p.field(2, Slots::VehicleNo), QStringLiteral("1111"));
        p.report(p.line1, "B");
        QCOMPARE(p.plant.db().scalar(QStringLiteral("select o_outorder from cholha")).toDouble(), 6.5);
        QCOMPARE(p.plant.db().scalar(QStringLiteral("select o_moltal from cholha")).toDouble(), 0.5);
        p.report(p.line1, "E");
        p.report(p.line1, "N");
        QCOMPARE(p.field(1, Slots::OrderNo), QStringLiteral("99"));
        p.report(p.line1, "B");  // the mortar slot itself records nothing
        QCOMPARE(p.loads(), 1);
    }

    // A typed order number is padded to two digits (5 becomes 05) and fills the slot from that
    // order, even though 05 was added closed. Focus then moves to the quantity. An unknown number
    // such as 123 is refused and the slot stays empty. F1 focuses the first empty slot, or says
    // all are filled.
    void typed_order_numbers_and_the_free_slot_keys()
    {
        Plant p;
        p.console->activateWindow();
        QTRY_VERIFY(p.console->isActiveWindow());
        p.type(p.edit(2, Slots::OrderNo), QStringLiteral("5"));  // closed, found all the same
        QCOMPARE(p.edit(2, Slots::OrderNo)->text(), QStringLiteral("05"));
        QCOMPARE(p.field(2, Slots::Product), QStringLiteral("1004"));
        QCOMPARE(p.field(2, Slots::Site), QStringLiteral("현장05"));
        QVERIFY(p.edit(2, Slots::Quantity)->hasFocus());
        p.type(p.edit(3, Slots::OrderNo), QStringLiteral("123"));
        QCOMPARE(p.plant.prompter.last(), QStringLiteral("등록된 출하예정 순번이 없습니다."));
        QCOMPARE(p.field(3, Slots::OrderNo), QString());

        // Emptying slot 2 and refilling slots 1 and 3 leaves slot 2 as the only gap for F1 to
        // find.
        p.desk()->send_del_btn[1]->click();
        p.type(p.edit(1, Slots::OrderNo), QStringLiteral("1"));
        p.type(p.edit(3, Slots::OrderNo), QStringLiteral("3"));
        p.plant.prompter.clear();
        p.console->activateWindow();
        QTRY_VERIFY(p.console->isActiveWindow());
        QTest::keyClick(p.console->windowHandle(), Qt::Key_F1);  // slots 1 and 3 filled: slot 2
        QCOMPARE(p.plant.prompter.shown, QStringList());
        QTRY_VERIFY(p.edit(2, Slots::OrderNo)->hasFocus());
        p.type(p.edit(2, Slots::OrderNo), QStringLiteral("2"));
        QTest::keyClick(p.console->windowHandle(), Qt::Key_F1);
        QCOMPARE(p.plant.prompter.shown, QStringList{QStringLiteral("예약이 모두 등록되었습니다.")});
    }

    // With yusa checked, the panel starts from slot 1's own product and vehicle. The frame carries
    // the yusa values instead (2001 and 5.5 give "20015501111"), while the recorded load keeps the
    // slot's quantity of 6.
    void yusa_values_go_out_instead_of_the_slots()
    {
        Plant p;
        p.switch_on();
        p.order_to_slot(0);
        p.truck_to_slot(0);
        QTRY_VERIFY(!p.link()->sending());
        p.desk()->yusa_chk->click();
        QVERIFY(p.desk()->yusa_pan1->isVisible());
        QCOMPARE(p.desk()->slot_model->yusa(1, Slots::YusaProduct), QStringLiteral("1004"));
        QCOMPARE(p.desk()->slot_model->yusa(1, Slots::YusaVehicle), QStringLiteral("1111"));
        p.desk()->fsend[0][Slots::YusaProduct - 1]->setText(QStringLiteral("2001"));
        p.desk()->slot_model->set_yusa(1, Slots::YusaProduct, QStringLiteral("2001"));
        p.desk()->slot_model->set_yusa(1, Slots::YusaQuantity, QStringLiteral("5.5"));
        p.console->send_btn->click();
        QCOMPARE(p.line1.written.last().mid(1, 11), QByteArray("20015501111"));
        p.report(p.line1, "B");  // the shipment keeps the slot's own values
        QCOMPARE(p.plant.db().scalar(QStringLiteral("select o_outorder from cholha")).toDouble(), 6.0);

        // On unit 2 a mortar slot's yusa product is 9999, and its vehicle is the truck of the slot
        // above.
        p.desk()->hogi2_rad->click();
        p.order_to_slot(1);
        p.truck_to_slot(1);
        p.desk()->moltal_btn->click();
        QCOMPARE(p.desk()->slot_model->yusa(5, Slots::YusaProduct), QStringLiteral("9999"));
        QCOMPARE(p.desk()->slot_model->yusa(5, Slots::YusaVehicle), QStringLiteral("2222"));
    }

    void line_errors_and_failed_openings()
    {
        Plant p;
        p.switch_on();
        p.line1.fail(SerialLine::Framing);
        p.line2.fail(SerialLine::Break);
        p.line2.fail(12345);
        QCOMPARE(p.plant.prompter.errors, (QStringList{QStringLiteral("1호기 포트에서 프로그래밍 오류."),
                                                       QStringLiteral("2호기 포트에서 중지신호 수신"),
                                                       QStringLiteral("2호기 포트에서 알수없는 통신오류.")}));
        QVERIFY(p.link()->is_on());

        p.switch_on();  // off
        p.plant.prompter.clear();
        p.plant.dbm->settings.comm1_port = QStringLiteral("COM1;");
        p.switch_on();
        QCOMPARE(p.plant.prompter.errors.size(), 1);
        QVERIFY(p.plant.prompter.errors[0].contains(QStringLiteral("1호기")));
        QVERIFY(p.console->comm_switch->isChecked());  // stays on
        QVERIFY(!p.line2.is_open());                   // the rest was skipped

        // Switched off before the next, valid setup is tried.
        p.switch_on();
        p.plant.dbm->settings.comm1_port = QStringLiteral("1");
        p.line2.refuse_open = QStringLiteral("/dev/ttyS1 포트를 열 수 없습니다: 포트가 없습니다");
        p.plant.prompter.clear();
        p.switch_on();
        QCOMPARE(p.plant.prompter.errors.size(), 1);
        QVERIFY(p.plant.prompter.errors[0].contains(QStringLiteral("포트가 없습니다")));
        QVERIFY(p.line1.is_open());
    }

    void a_burst_of_noise_shows_one_message_at_a_time()
    {
        // While a message box is open, further reports are handled inside it.
        struct Reentering : FakePrompter {
            FakeSerialLine *line = nullptr;
            void information(QWidget *parent, const QString &text) override
            {
                FakePrompter::information(parent, text);
                for (const char *noise : {"\xff\xfe", "ZZZZZZ", "NU"})
                    line->feed(noise);
            }
        } prompter;
        ConsoleFixture f;
        prompter.line = &f.line2;
        // Replaced before open() so the console takes this prompter rather than the fixture's.
        f.plant.ctx.prompter = &prompter;
        f.open();
        f.console->link->switch_on();
        f.line2.feed("UU");
        QCOMPARE(prompter.shown, QStringList{QStringLiteral("데이타 수신오류")});
        // Every report was still applied, noise skipped: the last letters were "NU".
        QTRY_COMPARE(f.console->link->unit(2).last_status, QStringLiteral("U"));
        QCOMPARE(f.console->desk->display_lab2->text(), QStringLiteral("대기중"));
        QCOMPARE(prompter.shown.size(), 1);
        f.line2.feed("EE");  // the box is closed again: the next burst is shown
        QTRY_COMPARE(prompter.shown.size(), 2);
    }

    // A typed vehicle number that matches exactly one truck fills the vehicle code and sends at
    // once. An unmatched number opens the 차량코드조회 list. Escape leaves the slot and frames
    // unchanged; Return takes the focused truck, here 1111, and sends again.
    void typed_vehicle_numbers()
    {
        Plant p;
        p.switch_on();
        p.order_to_slot(0);
        p.type(p.edit(1, Slots::VehicleNo), QStringLiteral("3333"));  // exactly one: at once
        QCOMPARE(p.field(1, Slots::VehicleCode), QStringLiteral("81-3333-3"));
        QCOMPARE(p.line1.written.size(), 1);
        QCOMPARE(p.line1.written[0].mid(1, 11), QByteArray("10046003333"));

        // No such number: the list opens; closed without a pick, nothing changes.
        QString list_title;
        // The list is modal, so its handling has to be registered before the Enter that opens it.
        on_next_modal([&](QWidget *list) {
            list_title = list->windowTitle();
            QTest::keyClick(list, Qt::Key_Escape);
        });
        p.type(p.edit(1, Slots::VehicleNo), QStringLiteral("9999"));
        QCOMPARE(list_title, QStringLiteral("차량코드조회"));
        QCOMPARE(p.field(1, Slots::VehicleCode), QStringLiteral("81-3333-3"));
        QCOMPARE(p.line1.written.size(), 1);

        // Picked from the list: the picked truck goes into the slot.
        on_next_modal([&](QWidget *list) { QTest::keyClick(list->focusWidget() ? list->focusWidget() : list, Qt::Key_Return); });
        p.type(p.edit(1, Slots::VehicleNo), QStringLiteral("99"));
        QCOMPARE(p.field(1, Slots::VehicleCode), QStringLiteral("81-1111-1"));
        QCOMPARE(p.field(1, Slots::VehicleNo), QStringLiteral("1111"));
        QTRY_COMPARE(p.line1.written.size(), 2);
    }

    // Quantity 12 does not fit the frame's three quantity digits (6 is written as 600). The slot
    // becomes complete, yet no frame goes out, an error names 1호기 예약1, and last_frame stays empty.
    void a_quantity_the_frame_cannot_carry_is_not_sent()
    {
        Plant p;
        p.switch_on();
        p.order_to_slot(0);
        p.desk()->slot_model->set_field(1, Slots::Quantity, QStringLiteral("12"));
        p.truck_to_slot(0);
        QCOMPARE(p.line1.written.size(), 0);
        QCOMPARE(p.plant.prompter.errors.size(), 1);
        QVERIFY(p.plant.prompter.errors[0].contains(QStringLiteral("1호기 예약1")));
        QCOMPARE(p.link()->unit(1).last_frame, QByteArray());
    }

    // A quantity typed into a slot counts only as its rule takes it.  "nan"
    // once went out in a frame eight bytes too long and was recorded as a
    // NaN load; "inf" and "-6" were refused at Enter but stayed in the slot,
    // and the next "B" recorded them.  Refused, the slot keeps the quantity
    // the controller was sent, and the load is recorded with that.
    void a_typed_quantity_counts_only_as_its_rule_takes_it_data()
    {
        // A refused text leaves the 6 the order put in the slot. Accepted texts are kept in normal
        // form, so " 7" and "7." both become 7. 9.99 is taken and 10 is not, matching the three
        // quantity digits.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");  // the slot's quantity after Enter
        QTest::addColumn<bool>("refused");
        for (const char *text : {"nan", "NaN", "inf", "-inf", "-6", "1e3", "10", "6,5", ""})
            QTest::newRow(*text ? text : "empty") << QString::fromLatin1(text) << QStringLiteral("6") << true;
        QTest::newRow("' 7'") << " 7" << QStringLiteral("7") << false;
        QTest::newRow("'7.'") << "7." << QStringLiteral("7") << false;
        QTest::newRow("9.99") << "9.99" << QStringLiteral("9.99") << false;
        QTest::newRow("0.5") << "0.5" << QStringLiteral("0.5") << false;
    }

    // After the typed quantity is confirmed, every frame is still 109 bytes long and bytes 5 to 7
    // hold the kept quantity's digits. Both the load and r_suju's v_outorder take the kept value.
    void a_typed_quantity_counts_only_as_its_rule_takes_it()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(bool, refused);
        Plant p;
        p.queue_one_load();

        QLineEdit *quantity = p.edit(1, Slots::Quantity);
        p.type(quantity, typed);
        QCOMPARE(p.field(1, Slots::Quantity), kept);
        QCOMPARE(quantity->text(), kept);
        // A refusal keeps focus in the quantity field for another try; acceptance moves it to the
        // vehicle number.
        if (refused) {
            QCOMPARE(p.plant.prompter.shown.size(), 1);
            QVERIFY2(p.plant.prompter.last().startsWith(QStringLiteral("1호기 예약1의 수량")),
                     qPrintable(p.plant.prompter.last()));
            QVERIFY(quantity->hasFocus());
        } else {
            QCOMPARE(p.plant.prompter.shown, QStringList());
            QVERIFY(p.edit(1, Slots::VehicleNo)->hasFocus());
        }
        p.console->send_btn->click();
        QTRY_VERIFY(!p.link()->sending());
        for (const QByteArray &frame : std::as_const(p.line1.written))
            QCOMPARE(frame.size(), 109);
        QCOMPARE(p.line1.written.last().mid(5, 3), send_frame::quantity_digits(kept, 1, 1));

        p.report(p.line1, "B");
        QCOMPARE(p.loads(), 1);
        QCOMPARE(p.plant.db().scalar(QStringLiteral("select o_outorder from cholha")).toString().toDouble(), kept.toDouble());
        QCOMPARE(p.plant.db().scalar(QStringLiteral("select v_outorder from r_suju where seq = '01'")).toDouble(),
                 kept.toDouble());
    }

    // Leaving the field confirms it as Enter does; a box opened over the
    // console does not, and what is typed but not confirmed is not the
    // slot's: a "B" meanwhile records the quantity the controller was sent.
    void leaving_a_quantity_field_confirms_it()
    {
        // A mouse focus change refuses "inf" and puts back 6, and a Tab focus change takes 5. "12"
        // typed but not confirmed when B arrives leaves the load at 5, the field text at 12, and
        // no further message.
        Plant p;
        p.queue_one_load();
        QLineEdit *quantity = p.edit(1, Slots::Quantity);

        quantity->setFocus();
        quantity->selectAll();
        QTest::keyClicks(quantity, QStringLiteral("inf"));
        p.edit(1, Slots::VehicleNo)->setFocus(Qt::MouseFocusReason);
        QCOMPARE(p.plant.prompter.shown.size(), 1);
        QCOMPARE(quantity->text(), QStringLiteral("6"));
        QCOMPARE(p.field(1, Slots::Quantity), QStringLiteral("6"));

        quantity->setFocus();
        quantity->selectAll();
        QTest::keyClicks(quantity, QStringLiteral("5"));
        p.edit(1, Slots::VehicleNo)->setFocus(Qt::TabFocusReason);
        QCOMPARE(p.field(1, Slots::Quantity), QStringLiteral("5"));

        quantity->setFocus();
        quantity->selectAll();
        QTest::keyClicks(quantity, QStringLiteral("12"));
        p.report(p.line1, "B");
        QCOMPARE(p.loads(), 1);
        QCOMPARE(p.plant.db().scalar(QStringLiteral("select o_outorder from cholha")).toDouble(), 5.0);
        QCOMPARE(quantity->text(), QStringLiteral("12"));
        QCOMPARE(p.plant.prompter.shown.size(), 1);
    }

    // In yusa mode the frame carries the yusa quantity: the same rule.
    void a_typed_yusa_quantity_counts_only_as_its_rule_takes_it()
    {
        // The yusa quantity is refused and reset in the same way, with its own message. An
        // accepted 5.5 then goes out as 550 in place of slot 1's 600.
        Plant p;
        p.queue_one_load();
        p.desk()->yusa_chk->click();
        p.plant.prompter.clear();
        QLineEdit *yusa = p.desk()->fsend[0][Slots::YusaQuantity - 1];
        p.type(yusa, QStringLiteral("nan"));
        QCOMPARE(p.plant.prompter.shown.size(), 1);
        QVERIFY2(p.plant.prompter.last().startsWith(QStringLiteral("1호기 예약1의 유사 수량")),
                 qPrintable(p.plant.prompter.last()));
        QCOMPARE(p.desk()->slot_model->yusa(1, Slots::YusaQuantity), QStringLiteral("6"));
        QCOMPARE(yusa->text(), QStringLiteral("6"));
        p.type(yusa, QStringLiteral("5.5"));
        QCOMPARE(p.desk()->slot_model->yusa(1, Slots::YusaQuantity), QStringLiteral("5.5"));
        p.console->send_btn->click();
        QTRY_VERIFY(!p.link()->sending());
        QCOMPARE(p.line1.written.last().size(), 109);
        QCOMPARE(p.line1.written.last().mid(1, 11), QByteArray("10045501111"));
    }
};

QTEST_MAIN(TestLink)
#include "tst_link_db.moc"
