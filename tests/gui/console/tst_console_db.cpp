/*
 * Drives the console window against a seeded test database through ConsoleFixture. open_console
 * adds orders, trucks and loads, then opens the console on 2026-03-02. Each test clicks, types or
 * changes the date and calls settle() before reading the order, shipment and vehicle models, the
 * total panels or the database itself. full_recount and one_truck_recount skip the window and call
 * vehicles_db directly on a bare WindowPlant. The fake prompter records every message shown, so
 * tests expecting none compare it with an empty list, and on_next_modal closes each modal window
 * as soon as it opens.
 */
#include "gui/framework/board_grid.h"
#include "gui/console/main_window.h"
#include "gui/console/navigation.h"
#include "gui/console/order_board.h"
#include "gui/console/vehicle_board.h"
#include "core/masterdata/vehicle_queries.h"
#include "gui/data/login_window.h"
#include "gui/framework/date_box.h"
#include "core/framework/record_table_model.h"
#include "console_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTest>

// The console on a small plant: three orders and two trucks on 2026-03-02,
// one order on 2026-03-01.
class TestConsole : public QObject {
    Q_OBJECT

    struct Fixture : ConsoleFixture {
        // Shortcuts to the console's models: the order list, the loads of the order under the
        // cursor, and the truck list.
        RecordTableModel *suju() const { return console->orders->suju_query; }
        RecordTableModel *cholha() const { return console->orders->cholha_query; }
        RecordTableModel *cars() const { return console->vehicles->car_query; }
        // Panels are read by index; the tests use 1, 3, 5 and 7 only.
        QString total(int panel) const { return console->orders->total_panels[panel]->text(); }
        // Values pass through display_text, so numbers compare as text such as "12" or "002".
        QStringList column(RecordTableModel *m, const char *field) const
        {
            QStringList out;
            for (int r = 0; r < m->rowCount(); ++r)
                out << display_text(m->value(r, QString::fromLatin1(field)));
            return out;
        }
        // Reads car_code directly instead of through the model, to check what was stored.
        QVariant car_value(const QString &code, const char *field) const
        {
            return plant.db().scalar(QStringLiteral("select %1 from car_code where code = :c").arg(QString::fromLatin1(field)),
                                     {{":c", code}});
        }
    };

    // Logs in and waits for the first working screen on 2026-03-02.
    static std::unique_ptr<Fixture> open_console()
    {
        auto f = std::make_unique<Fixture>();
        const WindowPlant &p = f->plant;
        // Order 01 is fully shipped (12 of 12), 02 partly (6 of 20), 03 not at all; the 3/1 order
        // lets day changes be seen.
        add_order(p, "2026-03-02", "01", 12, 12);
        add_order(p, "2026-03-02", "02", 20, 6);
        add_order(p, "2026-03-02", "03", 30, 0);
        add_order(p, "2026-03-01", "01", 8, 0);
        add_truck(p, "81-1111-1", "1111", "YES");
        // Truck 2222 is out of service yet has a load today, which the opening recount is expected
        // to undo.
        add_truck(p, "81-2222-2", "2222", "NO");
        // Truck 1111 carries two of today's loads and 2222 one, giving day counts 2 and 1.
        add_load(p, "2026-03-02", "2026-03-02", "01", "001", "81-1111-1", "07:10:00", 6);
        add_load(p, "2026-03-02", "2026-03-02", "01", "002", "81-2222-2", "08:20:00", 6);
        add_load(p, "2026-03-02", "2026-03-02", "02", "001", "81-1111-1", "09:30:00", 6);
        f->open(QDate(2026, 3, 2));
        return f;
    }

private Q_SLOTS:
    void first_screen_shows_the_day()
    {
        auto f = open_console();
        QCOMPARE(f->column(f->suju(), "seq"), (QStringList{"01", "02", "03"}));
        QCOMPARE(f->console->orders->suju_grid->cursor_row(), 0);
        // Ordered 12+20+30 = 62, shipped 12+6+0 = 18, left 62−18 = 44.
        QCOMPARE(f->total(1), QStringLiteral("62"));
        QCOMPARE(f->total(3), QStringLiteral("18"));
        QCOMPARE(f->total(5), QStringLiteral("44"));
        // The out-of-service truck loaded today: the recount put it back.
        QCOMPARE(f->column(f->cars(), "scode"), (QStringList{"1111", "2222"}));
        QCOMPARE(f->column(f->cars(), "c_dsum"), (QStringList{"2", "1"}));
        // The loads of order 01, the row under the cursor, listed 002 before 001.
        QCOMPARE(f->column(f->cholha(), "o_count"), (QStringList{"002", "001"}));
        // The trip list stays hidden until a truck row is clicked.
        QVERIFY(f->console->vehicles->RGrid->isHidden());
        QCOMPARE(f->console->findChild<QCheckBox *>(QStringLiteral("autosend_chk"))->isChecked(), true);
        QCOMPARE(f->plant.prompter.shown, QStringList());
    }

    void day_change_reloads_orders_counts_and_shipments()
    {
        auto f = open_console();
        // The shipments tab and focus on another field set up a check that the day change moves
        // focus to the order grid; focus only takes effect once the window is active, hence the
        // wait.
        f->console->list_page->setCurrentWidget(f->console->cholha_tab);
        f->console->activateWindow();
        QTRY_VERIFY(f->console->isActiveWindow());
        f->console->dam_edit->setFocus();
        f->console->ilja_combo->setDate(QDate(2026, 3, 1));
        f->settle();
        QCOMPARE(f->console->board_date(), QStringLiteral("2026-03-01"));
        QCOMPARE(f->column(f->suju(), "seq"), QStringList{"01"});
        QCOMPARE(f->total(1), QStringLiteral("8"));
        // No loads on the 1st, so panel 7 is zero.
        QCOMPARE(f->total(7), QStringLiteral("0"));
        QCOMPARE(f->cholha()->rowCount(), 0);
        // No load left on the 1st: counts zero for that day.
        QCOMPARE(f->column(f->cars(), "c_dsum"), (QStringList{"0", "0"}));
        QVERIFY(f->console->orders->suju_grid->hasFocus());

        f->console->ilja_combo->setDate(QDate(2026, 3, 3));  // a day without orders
        f->settle();
        QCOMPARE(f->suju()->rowCount(), 0);
        // A day with no orders sets all four panels to zero.
        for (int panel : {1, 3, 5, 7})
            QCOMPARE(f->total(panel), QStringLiteral("0"));
    }

    void the_shipments_follow_the_cursor()
    {
        auto f = open_console();
        BoardGrid *grid = f->console->orders->suju_grid;
        grid->setFocus();
        // The shipments follow the cursor: row 1 shows order 02's single load, row 2 (order 03, no
        // loads) shows none.
        QTest::keyClick(grid, Qt::Key_Down);
        f->settle();
        QCOMPARE(grid->cursor_row(), 1);
        QCOMPARE(f->column(f->cholha(), "o_scode"), QStringList{"02"});
        QTest::keyClick(grid, Qt::Key_Down);
        f->settle();
        QCOMPARE(f->cholha()->rowCount(), 0);
        f->click_row(grid, 0);
        QCOMPARE(f->column(f->cholha(), "o_count"), (QStringList{"002", "001"}));
        QCOMPARE(f->column(f->cholha(), "o_outorder"), (QStringList{"6", "6"}));
    }

    void closing_and_reopening_with_the_board_modes()
    {
        auto f = open_console();
        OrderBoard *b = f->console->orders;
        b->suju_grid->set_cursor_row(1);
        f->console->dam_edit->setText(QStringLiteral("배차원"));
        // Closes the order under the cursor; the name typed in dam_edit is logged as the operator.
        QTest::mouseClick(b->makam_btn, Qt::LeftButton);  // closes order 02
        f->settle();
        // Closed off the console's thread, in the operator's name.
        QCOMPARE(f->plant.db().scalar(QStringLiteral("select op_name from change_log where kind = 'closed'")).toString(),
                 QStringLiteral("배차원"));
        QCOMPARE(f->column(f->suju(), "seq"), (QStringList{"01", "03"}));
        QCOMPARE(f->total(1), QStringLiteral("62"));  // closed orders still count
        // Closing leaves the shipped amount as it was.
        QCOMPARE(f->plant.db().scalar(QStringLiteral("select v_outorder from r_suju where ilja = '2026-03-02' and seq = '02'")).toDouble(), 6.0);

        // The check box shows closed orders only: green grid, and the button reopens instead of
        // closing.
        QTest::mouseClick(b->makam_chk, Qt::LeftButton);
        f->settle();
        QCOMPARE(f->column(f->suju(), "seq"), QStringList{"02"});
        QCOMPARE(b->suju_grid->palette().color(QPalette::Base), QColor(Qt::green));
        QCOMPARE(b->makam_btn->text(), QStringLiteral("재 개"));

        // A recalculation and a day change reload the open orders, the mode stays.
        QTest::mouseClick(b->refresh_btn, Qt::LeftButton);
        f->settle();
        QCOMPARE(f->column(f->suju(), "seq"), (QStringList{"01", "03"}));
        QVERIFY(b->makam_chk->isChecked());
        QCOMPARE(b->makam_btn->text(), QStringLiteral("재 개"));

        QTest::mouseClick(b->makam_chk, Qt::LeftButton);
        f->settle();
        QTest::mouseClick(b->makam_chk, Qt::LeftButton);
        f->settle();
        QCOMPARE(f->column(f->suju(), "seq"), QStringList{"02"});
        // Reopening 02 empties the closed list; leaving the mode shows all three again on white.
        QTest::mouseClick(b->makam_btn, Qt::LeftButton);  // reopens
        f->settle();
        QCOMPARE(f->suju()->rowCount(), 0);
        QTest::mouseClick(b->makam_chk, Qt::LeftButton);
        f->settle();
        QCOMPARE(f->column(f->suju(), "seq"), (QStringList{"01", "02", "03"}));
        QCOMPARE(b->suju_grid->palette().color(QPalette::Base), QColor(Qt::white));
        QCOMPARE(b->makam_btn->text(), QStringLiteral("마 감"));

        // Closed orders of a day without any: an empty green grid.
        f->console->ilja_combo->setDate(QDate(2026, 3, 1));
        f->settle();
        QTest::mouseClick(b->makam_chk, Qt::LeftButton);
        f->settle();
        QCOMPARE(f->suju()->rowCount(), 0);
        QCOMPARE(b->makam_btn->text(), QStringLiteral("재 개"));
        // With no row under the cursor the button does nothing and shows no message.
        QTest::mouseClick(b->makam_btn, Qt::LeftButton);  // nothing under the cursor: changes nothing
        f->settle();
        QCOMPARE(f->plant.prompter.shown, QStringList());
    }

    void recalculation_rebuilds_the_figures_from_the_loads()
    {
        auto f = open_console();
        const WindowPlant &p = f->plant;
        // Order 03 (30 m3) over-shipped by hand; order 01 shipped exactly;
        // a closed order counts as well; another day stays as it was.
        for (int i = 1; i <= 6; ++i)
            add_load(p, "2026-03-02", "2026-03-02", "03", qPrintable(QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'))),
                 "81-1111-1", "11:00:00", 6);
        // Order 02 is closed and given a wrong shipped amount, to show recalculation reaches
        // closed orders too.
        p.exec(QStringLiteral("update r_suju set v_state = 'NO', v_outorder = 99 where seq = '02' and ilja = '2026-03-02'"));
        // Another day's figures are set by hand; recalculation must leave them, as the final check
        // shows.
        p.exec(QStringLiteral("update r_suju set v_outorder = 5, v_reorder = 3, v_ccount = 9 where ilja = '2026-03-01'"));
        QTest::mouseClick(f->console->orders->refresh_btn, Qt::LeftButton);
        f->settle();

        QCOMPARE(f->column(f->suju(), "seq"), (QStringList{"01", "03"}));
        QCOMPARE(f->column(f->suju(), "v_outorder"), (QStringList{"12", "36"}));
        QCOMPARE(f->column(f->suju(), "v_reorder"), (QStringList{"0", "0"}));
        QCOMPARE(f->column(f->suju(), "v_ccount"), (QStringList{"2", "6"}));
        // Rebuilt from its single load: 99 becomes 6 again.
        QCOMPARE(p.db().scalar(QStringLiteral("select v_outorder from r_suju where ilja = '2026-03-02' and seq = '02'")).toDouble(), 6.0);
        // Shipped 12+6+36 = 54 counts the closed order.
        QCOMPARE(f->total(3), QStringLiteral("54"));
        // Left is 14, not 62−54 = 8: order 02 has 20−6 = 14 left, and order 03's 36 of 30 adds
        // nothing.
        QCOMPARE(f->total(5), QStringLiteral("14"));
        // Load counts 2+1+6 = 9 include closed order 02.
        QCOMPARE(f->total(7), QStringLiteral("9"));
        QCOMPARE(p.db().scalar(QStringLiteral("select v_ccount from r_suju where ilja = '2026-03-01'")).toInt(), 9);
    }

    // Orders behind their pace (shipped share below the share of the time
    // from their requested time to 18:00) have their time cell marked, and
    // only that cell; the marks follow the clock at the next reload.
    void orders_behind_their_pace_are_marked_on_the_time_cell()
    {
        auto f = open_console();
        const WindowPlant &p = f->plant;
        // 01 shipped in full, 02 has 6 of 20 m3, 03 none of 30; all asked for 08:00.
        p.exec(QStringLiteral("update r_suju set time_ = '08:00' where ilja = '2026-03-02'"));
        // 07:30 is before the 08:00 request, so nothing may be marked yet.
        f->plant.clock.set(QDateTime(QDate(2026, 3, 2), QTime(7, 30)));
        QTest::mouseClick(f->console->orders->refresh_btn, Qt::LeftButton);
        f->settle();
        // Collects "seq field colour" for every cell with a background, so a mark on any other
        // cell would show up.
        const auto marked = [&] {
            QStringList seqs;
            RecordTableModel *m = f->suju();
            for (int r = 0; r < m->rowCount(); ++r)
                for (int c = 0; c < m->columnCount(); ++c)
                    if (const QVariant mark = m->index(r, c).data(Qt::BackgroundRole); mark.isValid())
                        seqs << QStringLiteral("%1 %2 %3").arg(m->text(r, QStringLiteral("seq")), m->columns()[c].field,
                                                               mark.value<QColor>().name());
            return seqs;
        };
        const QString time_cell = QStringLiteral(" TIME_ ") + OrderBoard::behind_colour().name();
        QCOMPARE(marked(), QStringList());  // before their time
        // 09:00: a tenth of the day since 08:00 is gone; 02 has shipped 30 %.
        f->plant.clock.set(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        QTest::mouseClick(f->console->orders->refresh_btn, Qt::LeftButton);
        f->settle();
        // 03 at 0 % is below 10 %; 02 at 6/20 = 30 % and 01 at 100 % are not.
        QCOMPARE(marked(), QStringList{"03" + time_cell});
        // 13:30: 55 % of it gone.
        f->plant.clock.set(QDateTime(QDate(2026, 3, 2), QTime(13, 30)));
        QTest::mouseClick(f->console->orders->refresh_btn, Qt::LeftButton);
        f->settle();
        // 02's 30 % is now below 55 %; 01, fully shipped, is never marked.
        QCOMPARE(marked(), (QStringList{"02" + time_cell, "03" + time_cell}));
    }

    void full_recount_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QStringList>("day_counts");    // per truck A, B, C
        QTest::addColumn<QStringList>("month_counts");
        QTest::addColumn<QStringList>("states");
        QTest::addColumn<QStringList>("stations");
        // A: loads on 3/1, 3/2 (two) and 3/16; B (out of service): one on 3/2;
        // C: none.  Every truck starts with counts of 7 and a site.
        QTest::newRow("first of the month: month = day")
            << "2026-03-01" << QStringList{"1", "0", "0"} << QStringList{"1", "0", "0"}
            << QStringList{"YES", "NO", "YES"} << QStringList{"현장A", "현장B", "현장C"};
        // A has two loads leaving 3/2 (one for a 3/1 order), and 3/1 + two on 3/2 make 3 for the
        // month; B's load puts it back in service.
        QTest::newRow("a day with loads; the out-of-service truck is back")
            << "2026-03-02" << QStringList{"2", "1", "0"} << QStringList{"3", "1", "0"}
            << QStringList{"YES", "YES", "YES"} << QStringList{"현장A", "현장B", "현장C"};
        QTest::newRow("the 15th counts the first fifteen days only")
            << "2026-03-15" << QStringList{"0", "0", "0"} << QStringList{"0", "0", "0"}
            << QStringList{"YES", "NO", "YES"} << QStringList{"", "현장B", ""};
        // Month 4 for A: 3/1, two on 3/2, and 3/16.
        QTest::newRow("the 16th")
            << "2026-03-16" << QStringList{"1", "0", "0"} << QStringList{"4", "0", "0"}
            << QStringList{"YES", "NO", "YES"} << QStringList{"현장A", "현장B", "현장C"};
    }

    void full_recount()
    {
        QFETCH(QString, date);
        QFETCH(QStringList, day_counts);
        QFETCH(QStringList, month_counts);
        QFETCH(QStringList, states);
        QFETCH(QStringList, stations);
        WindowPlant p;
        add_truck(p, "A", "0001", "YES", "현장A");
        add_truck(p, "B", "0002", "NO", "현장B");
        add_truck(p, "C", "0003", "YES", "현장C");
        add_load(p, "2026-02-28", "2026-02-28", "01", "001", "A", "10:00:00", 6);
        add_load(p, "2026-03-01", "2026-03-01", "01", "001", "A", "10:00:00", 6);
        add_load(p, "2026-03-02", "2026-03-02", "01", "001", "A", "10:00:00", 6);
        // It left on 3/2 for a 3/1 order; the full recount counts it for the 2nd.
        add_load(p, "2026-03-02", "2026-03-01", "02", "001", "A", "11:00:00", 6);  // yesterday's order
        add_load(p, "2026-03-02", "2026-03-02", "03", "001", "B", "12:00:00", 6);
        add_load(p, "2026-03-16", "2026-03-16", "01", "001", "A", "12:00:00", 6);
        vehicles_db::recount_all_vehicles(p.db(), date);
        QSqlQuery q = p.db().query(QStringLiteral("select c_dsum, c_msum, c_state, c_station from car_code order by code"));
        QStringList d, m, s, st;
        while (q.next()) {
            d << q.value(0).toString();
            m << q.value(1).toString();
            s << q.value(2).toString();
            st << q.value(3).toString();
        }
        QCOMPARE(d, day_counts);
        QCOMPARE(m, month_counts);
        QCOMPARE(s, states);
        QCOMPARE(st, stations);
        // The plant's other software reads an emptied site as empty text, not NULL.
        QCOMPARE(p.db().scalar(QStringLiteral("select count(*) from car_code where c_station is null")).toInt(), 0);
    }

    void one_truck_recount_counts_by_order_date()
    {
        WindowPlant p;
        add_truck(p, "A", "0001", "YES");
        add_load(p, "2026-03-02", "2026-03-01", "01", "001", "A", "07:00:00", 6);  // left today, yesterday's order
        add_load(p, "2026-03-02", "2026-03-02", "01", "001", "A", "09:00:00", 6);
        // The one-truck recount counts only the load whose order date is 3/2, giving 1; it leaves
        // the month count at 7 and sets the site given.
        vehicles_db::recount_vehicle(p.db(), QStringLiteral("2026-03-02"), QStringLiteral("A"), QStringLiteral("새 현장"));
        QCOMPARE(p.db().scalar(QStringLiteral("select c_dsum from car_code")).toInt(), 1);
        QCOMPARE(p.db().scalar(QStringLiteral("select c_msum from car_code")).toInt(), 7);
        QCOMPARE(p.db().scalar(QStringLiteral("select c_station from car_code")).toString(), QStringLiteral("새 현장"));
        vehicles_db::recount_all_vehicles(p.db(), QStringLiteral("2026-03-02"));
        // The full recount counts both loads that left on the 2nd.
        QCOMPARE(p.db().scalar(QStringLiteral("select c_dsum from car_code")).toInt(), 2);
    }

    void vehicle_service_switching()
    {
        auto f = open_console();
        VehicleBoard *v = f->console->vehicles;
        f->plant.exec(QStringLiteral("update car_code set c_state = 'NO' where code = '81-2222-2'"));
        // The check box switches between all vehicles and those in service only.
        QTest::mouseClick(v->car_chk, Qt::LeftButton);  // all vehicles
        f->settle();
        QCOMPARE(f->column(f->cars(), "c_state"), (QStringList{"YES", "NO"}));
        // A double-click flips a truck's state; 529 checks the flip is stored in car_code.
        f->double_click_row(v->car_grid, 1);
        QCOMPARE(f->column(f->cars(), "c_state"), (QStringList{"YES", "YES"}));
        f->double_click_row(v->car_grid, 0);
        QCOMPARE(f->column(f->cars(), "c_state"), (QStringList{"NO", "YES"}));
        QCOMPARE(f->car_value(QStringLiteral("81-1111-1"), "c_state").toString(), QStringLiteral("NO"));
        QTest::mouseClick(v->car_chk, Qt::LeftButton);  // in service only
        f->settle();
        QCOMPARE(f->column(f->cars(), "scode"), QStringList{"2222"});
        // After this button both trucks are in the in-service list again.
        QTest::mouseClick(v->car_yes_btn, Qt::LeftButton);
        f->settle();
        QCOMPARE(f->column(f->cars(), "scode"), (QStringList{"1111", "2222"}));
        QCOMPARE(f->plant.prompter.shown, QStringList());
    }

    void trip_list_opens_on_a_click_and_closes_on_a_double_click()
    {
        auto f = open_console();
        VehicleBoard *v = f->console->vehicles;
        // Clicking truck 1111 shows its two loads of the day; Down moves to 2222 and its one load.
        f->click_row(v->car_grid, 0);
        QVERIFY(v->RGrid->isVisible());
        QCOMPARE(v->RGrid->rowCount(), 2);
        QCOMPARE(v->RGrid->item(0, 0)->text(), QStringLiteral("07:10:00"));
        QCOMPARE(v->RGrid->item(1, 1)->text(), QStringLiteral("거래처02"));
        QCOMPARE(v->RGrid->item(1, 2)->text(), QStringLiteral("현장02"));
        // The arrow key changes the list but not whether it shows.
        v->car_grid->setFocus();
        QTest::keyClick(v->car_grid, Qt::Key_Down);
        f->settle();
        QCOMPARE(v->RGrid->rowCount(), 1);
        QVERIFY(v->RGrid->isVisible());

        // With the link off a double-click only says so, and hides the list.
        f->double_click_row(v->car_grid, 0);
        QVERIFY(v->RGrid->isHidden());
        QCOMPARE(f->plant.prompter.shown, QStringList{QStringLiteral("통신을 먼저 연결하시오")});
        // Hiding on a double-click does not suppress the list, so the next click shows it again.
        QVERIFY(!v->trip_list_suppressed);
        f->click_row(v->car_grid, 0);
        QVERIFY(v->RGrid->isVisible());

        // A double-click on the order grid also asks for the link first.
        f->double_click_row(f->console->orders->suju_grid, 0);
        QCOMPARE(f->plant.prompter.shown.size(), 2);
        QCOMPARE(f->plant.prompter.last(), QStringLiteral("통신을 먼저 연결하시오"));
    }

    void closing_the_vehicle_window_recounts_the_trucks()
    {
        auto f = open_console();
        // Counts zeroed and all trucks put out of service, so the recount on closing has something
        // to restore.
        f->plant.exec(QStringLiteral("update car_code set c_dsum = 0, c_msum = 0, c_state = 'NO'"));
        QString opened;
        on_next_modal([&](QWidget *m) { opened = m->objectName(); m->close(); });
        f->console->navigation->car_btn->click();
        f->settle();
        QCOMPARE(opened, QStringLiteral("F_CAR"));
        // Back to 2 loads, and 2222 is in service again because it loaded today.
        QCOMPARE(f->car_value(QStringLiteral("81-1111-1"), "c_dsum").toInt(), 2);
        QCOMPARE(f->car_value(QStringLiteral("81-2222-2"), "c_state").toString(), QStringLiteral("YES"));
        on_next_modal([&](QWidget *m) { opened = m->objectName(); m->close(); });
        f->console->navigation->N1->trigger();
        QCOMPARE(opened, QStringLiteral("F_CUSTOMER"));
    }

    void menus_open_their_windows_and_exit_ends()
    {
        auto f = open_console();
        ConsoleNavigation *n = f->console->navigation;
        QCOMPARE(n->comm_menu->text(), QStringLiteral("통 신 설 정"));
        QString opened;
        on_next_modal([&](QWidget *m) { opened = m->objectName(); m->close(); });
        n->comm_menu->trigger();
        QCOMPARE(opened, QStringLiteral("F_COMM"));
        on_next_modal([&](QWidget *m) { opened = m->objectName(); m->close(); });
        n->N9->trigger();
        QCOMPARE(opened, QStringLiteral("F_OPTION"));
        // Closing the options window destroys it instead of hiding it.
        QVERIFY(!f->console->findChild<QDialog *>(QStringLiteral("F_OPTION")));  // destroyed
        for (const char *name : {"N1", "N2", "N3", "N4", "B1", "E1", "N11", "Z1", "N6"})
            QVERIFY2(f->console->findChild<QAction *>(QString::fromLatin1(name)), name);
        n->Z1->trigger();
        // Z1 ends the console by hiding its window.
        QVERIFY(!f->console->isVisible());
    }
};

QTEST_MAIN(TestConsole)
#include "tst_console_db.moc"
