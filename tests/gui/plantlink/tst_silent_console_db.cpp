#include "console_fixture.h"
#include "core/plantlink/load_recorder.h"
#include "core/plantlink/plant_link.h"
#include "core/plantlink/recording_thread.h"
#include "core/plantlink/reservation_slots.h"
#include "gui/console/order_board.h"
#include "gui/console/reservation_desk.h"
#include "gui/framework/board_grid.h"
#include "core/framework/record_table_model.h"
#include "block_meter.h"
#include "silent_proxy.h"
#include "gui/console/vehicle_board.h"
#include "gui/framework/two_state_switch.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QThread>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

using Slots = ReservationSlots;

// The console with a server that stops answering after the connection is
// made: the letters of a whole load keep their effect and their frames at
// once, and the load goes in with its "B" time when the server answers.
class TestSilentConsole : public QObject {
    Q_OBJECT

    // The console and the test's own statements go through the proxy.
    struct Plant {
        Plant()
            : proxy(qEnvironmentVariable("VELDARO_DB_HOST"), qEnvironmentVariableIntValue("VELDARO_DB_PORT")),
              host(qgetenv("VELDARO_DB_HOST")), port(qgetenv("VELDARO_DB_PORT"))
        {
            qputenv("VELDARO_DB_HOST", "127.0.0.1");
            qputenv("VELDARO_DB_PORT", QByteArray::number(proxy.port()));
            f = std::make_unique<ConsoleFixture>();
            qputenv("VELDARO_DB_HOST", host);
            qputenv("VELDARO_DB_PORT", port);
            add_order(f->plant, "2026-03-02", "01", 30, 0);
            add_order(f->plant, "2026-03-02", "02", 30, 0);
            add_truck(f->plant, "81-1111-1", "1111", "YES");
            add_truck(f->plant, "81-2222-1", "2222", "YES");
            f->open();
            f->console->recording().set_retry_interval(200);
            f->console->link->switch_on();
            ReservationSlots &m = *f->console->desk->slot_model;
            for (int slot = 1; slot <= 2; ++slot) {
                const int row = Slots::row_of(1, slot);
                const QString n = QString::number(slot * 1111);
                m.set_field(row, Slots::OrderNo, QStringLiteral("0%1").arg(slot));
                m.set_field(row, Slots::Product, QStringLiteral("1004"));
                m.set_field(row, Slots::Quantity, QStringLiteral("6"));
                m.set_field(row, Slots::VehicleNo, n);
                m.set_field(row, Slots::VehicleCode, QStringLiteral("81-%1-1").arg(n));
                m.set_field(row, Slots::Site, QStringLiteral("현장0%1").arg(slot));
            }
        }
        // One read of the line, applied with every frame it causes.
        void feed(const char *letters)
        {
            f->line1.feed(letters);
            QTRY_VERIFY(!f->console->link->sending());
        }
        QString label() const { return f->console->desk->display_lab1->text(); }

        SilentProxy proxy;
        QByteArray host, port;
        std::unique_ptr<ConsoleFixture> f;
    };

    // Another program holding `tables` for `ms` on a connection of its own;
    // `locked` while it holds them.
    static std::unique_ptr<QThread> hold_tables(Plant &p, const QString &tables, int ms, std::atomic<bool> &locked)
    {
        std::unique_ptr<QThread> other(QThread::create([&p, tables, ms, &locked] {
            const QString name = QStringLiteral("other-program");
            {
                QSqlDatabase::cloneDatabase(p.f->plant.db().connection_name(), name);
                try {
                    Database other(name);
                    other.exec(QStringLiteral("begin"));
                    other.exec(QStringLiteral("lock table %1 in access exclusive mode").arg(tables));
                    locked = true;
                    QThread::msleep(ms);
                    other.exec(QStringLiteral("rollback"));
                } catch (const DbError &e) {
                    qWarning("the other program failed: %s", qPrintable(e.message()));
                }
                locked = false;
                QSqlDatabase::database(name, false).close();
            }
            QSqlDatabase::removeDatabase(name);
        }));
        other->start();
        return other;
    }

    // Every console action an operator takes, in turn; the event loop runs
    // between them as it does between a person's clicks.
    static void act_on_every_control(Plant &p)
    {
        TF_MAIN &c = *p.f->console;
        const auto pause = [] { QTest::qWait(2 * BlockMeter::tick_ms); };
        BoardGrid *orders = c.orders->suju_grid;
        BoardGrid *trucks = c.vehicles->car_grid;
        const auto row_at = [](BoardGrid *grid, int row) { return grid->visualRect(grid->model()->index(row, 1)).center(); };
        QTest::mouseClick(orders->viewport(), Qt::LeftButton, {}, row_at(orders, 1));
        pause();
        QTest::keyClick(orders, Qt::Key_Up);
        pause();
        QTest::keyClick(orders, Qt::Key_Down);
        pause();
        p.f->double_click_row(orders, 0, false);
        pause();
        c.list_page->setCurrentWidget(c.cholha_tab);
        pause();
        c.list_page->setCurrentWidget(c.car_tab);
        pause();
        QTest::mouseClick(trucks->viewport(), Qt::LeftButton, {}, row_at(trucks, 1));
        pause();
        QTest::keyClick(trucks, Qt::Key_Up);
        pause();
        p.f->double_click_row(trucks, 1, false);
        pause();
        // The slots of unit 2: an order number, a quantity and a truck typed.
        QTest::keyClicks(c.desk->send[3][0], QStringLiteral("2"));
        QTest::keyClick(c.desk->send[3][0], Qt::Key_Return);
        pause();
        QTest::keyClick(c.desk->send[3][3], Qt::Key_Return);
        pause();
        QTest::keyClicks(c.desk->send[3][4], QStringLiteral("2222"));
        QTest::keyClick(c.desk->send[3][4], Qt::Key_Return);
        pause();
        QTest::mouseClick(c.orders->makam_chk, Qt::LeftButton);
        pause();
        QTest::mouseClick(c.orders->makam_chk, Qt::LeftButton);
        pause();
        QTest::mouseClick(c.vehicles->car_chk, Qt::LeftButton);
        pause();
        QTest::mouseClick(c.vehicles->car_chk, Qt::LeftButton);
        pause();
        QTest::mouseClick(c.comm_switch, Qt::LeftButton);
        pause();
        QTest::mouseClick(c.comm_switch, Qt::LeftButton);
        pause();
        // A box closing activates the console again.
        for (int i = 0; i < 3; ++i) {
            QEvent activate(QEvent::WindowActivate);
            QCoreApplication::sendEvent(&c, &activate);
            pause();
        }
    }

private Q_SLOTS:
    void init()
    {
        if (test_engine() != QLatin1String("postgres"))
            QSKIP("a server on the network");
    }

    void a_whole_load_goes_through_the_unit_while_the_server_is_silent()
    {
        Plant p;
        p.f->console->send_btn->click();
        QTRY_VERIFY(!p.f->console->link->sending());
        const qsizetype frames = p.f->line1.written.size();
        p.proxy.set_silent(true);
        p.f->plant.clock.set(QDateTime(QDate(2026, 3, 2), QTime(10, 5, 30)));

        p.feed("U");
        QCOMPARE(p.label(), QStringLiteral("대기중"));
        p.feed("B");
        QCOMPARE(p.label(), QStringLiteral("계량중 1번째"));
        p.f->plant.clock.set(QDateTime(QDate(2026, 3, 2), QTime(10, 7, 0)));
        p.feed("E");
        QCOMPARE(p.label(), QStringLiteral("배출중"));
        p.feed("N");
        QCOMPARE(p.label(), QStringLiteral("계량완료"));
        // The queue moved up and went out to the unit...
        QCOMPARE(p.f->console->desk->slot_model->field(1, 1, Slots::OrderNo), QStringLiteral("02"));
        QCOMPARE(p.f->line1.written.size(), frames + 1);
        // ...while the load still waits for the server's answer.
        QCOMPARE(p.f->console->loads_being_written(), 1);
        QCOMPARE(p.f->plant.prompter.errors, QStringList());

        // The recording gives up within its limits and keeps the load.
        QTRY_COMPARE_WITH_TIMEOUT(p.f->console->loads_being_written(), 0,
                                  3 * static_cast<int>(Database::default_statement_limit.count()));
        QCOMPARE(p.f->console->load_recorder().waiting(), 1);
        QTRY_VERIFY(p.f->console->journal_lab->isVisible());
        if (const QString folder = qEnvironmentVariable("VELDARO_SCREENSHOTS"); !folder.isEmpty())
            p.f->console->grab().save(folder + QStringLiteral("/console_server_silent.png"));
        // Known to be away: an order queued from the board fills its slot at
        // once, without waiting out a refresh of the trips below the board.
        QVERIFY(Database::seems_away());
        p.f->console->desk->fill_from_order_board();
        QCOMPARE(p.f->console->desk->slot_model->field(1, 2, Slots::OrderNo),
                 p.f->console->orders->suju_query->text(p.f->console->orders->suju_grid->cursor_row(), QStringLiteral("seq")));
        // The ticket printed from the board's figures could not go into the
        // register (said when the register's own worker gives up).
        QTRY_COMPARE_WITH_TIMEOUT(p.f->plant.prompter.errors, QStringList{TF_QR_SONGJANG::not_registered_away_text()},
                                  3 * static_cast<int>(Database::default_statement_limit.count()));

        p.proxy.set_silent(false);
        QTRY_COMPARE_WITH_TIMEOUT(p.f->console->load_recorder().waiting(), 0, 20000);
        QSqlQuery q = p.f->plant.db().query(QStringLiteral("select o_scode, o_count, o_ccode, o_otime from cholha"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString() + QLatin1Char(' ')
                     + q.value(2).toString() + QLatin1Char(' ') + q.value(3).toString(),
                 QStringLiteral("01 001 1111 10:05:30"));
        QVERIFY(!q.next());
        QTRY_VERIFY(!p.f->console->journal_lab->isVisible());
    }

    // The console's thread is measured at its real handlers: no click,
    // key, tab, Enter or switch keeps it from the serial lines for 300 ms,
    // whatever the server does.
    void no_action_on_the_console_waits_on_the_server_data()
    {
        QTest::addColumn<QString>("server");
        QTest::newRow("healthy") << QStringLiteral("healthy");
        QTest::newRow("slow: its tables locked by another program") << QStringLiteral("slow");
        QTest::newRow("silent") << QStringLiteral("silent");
    }

    void no_action_on_the_console_waits_on_the_server()
    {
        QFETCH(QString, server);
        Plant p;
        p.f->settle();
        std::unique_ptr<QThread> other_program;
        if (server == QLatin1String("silent"))
            p.proxy.set_silent(true);
        std::atomic<bool> locked = false;
        if (server == QLatin1String("slow")) {
            // Each statement of the console waits for the lock, well
            // within the server's own statement limit.
            other_program = hold_tables(p, QStringLiteral("r_suju, cholha, car_code, enrol"), 2500, locked);
            QTRY_VERIFY(locked);
        }
        BlockMeter meter;
        act_on_every_control(p);
        QVERIFY2(meter.longest_block_ms() < 300, qPrintable(QStringLiteral("the console's thread was blocked for %1 ms")
                                                               .arg(meter.longest_block_ms())));
        if (other_program)
            other_program->wait();
        if (server != QLatin1String("silent")) {
            // Everything asked was answered and shown, nothing said.
            p.f->settle();
            QCOMPARE(p.f->plant.prompter.errors, QStringList());
            QCOMPARE(p.f->console->desk->slot_model->field(2, 1, Slots::Product), QStringLiteral("1004"));
            QCOMPARE(p.f->console->desk->slot_model->field(2, 1, Slots::VehicleNo), QStringLiteral("2222"));
        }
    }

    // The ticket of a load is registered off the console's thread: another
    // program holding the register (and the plant's name) keeps the
    // console from nothing, and the register takes the ticket after it.
    void a_ticket_registered_while_another_program_holds_the_register()
    {
        Plant p;
        p.f->settle();
        std::atomic<bool> locked = false;
        std::unique_ptr<QThread> other_program = hold_tables(p, QStringLiteral("ticket_register, enrol"), 2000, locked);
        QTRY_VERIFY(locked);
        BlockMeter meter;
        p.f->line1.feed("B");
        QTRY_COMPARE(p.f->printed().size(), 1);
        QTRY_COMPARE(p.f->console->loads_being_written(), 0);
        QVERIFY2(locked, "the register was let go before the ticket printed");
        QVERIFY2(meter.longest_block_ms() < 300, qPrintable(QStringLiteral("the console's thread was blocked for %1 ms")
                                                               .arg(meter.longest_block_ms())));
        other_program->wait();
        QTRY_COMPARE(p.f->plant.db().scalar(QStringLiteral("select count(*) from ticket_register")).toInt(), 1);
        QCOMPARE(p.f->plant.prompter.errors, QStringList());
    }

    // Every activation while the server is away used to ask for another
    // pass over the waiting loads: the loads went in long after the server
    // was back, and the next ticket came late.
    void activations_during_an_outage_ask_once_and_the_loads_go_in_soon_after()
    {
        Plant p;
        p.proxy.set_silent(true);
        p.f->plant.clock.set(QDateTime(QDate(2026, 3, 2), QTime(10, 5, 30)));
        p.feed("B");
        QTRY_COMPARE_WITH_TIMEOUT(p.f->console->loads_being_written(), 0, 10000);
        QCOMPARE(p.f->console->load_recorder().waiting(), 1);
        for (int i = 0; i < 10; ++i) {
            QEvent activate(QEvent::WindowActivate);
            QCoreApplication::sendEvent(p.f->console.get(), &activate);
            QTest::qWait(50);
        }
        // The next load's provisional ticket does not queue behind ten passes.
        p.feed("N");
        const qsizetype printed = p.f->printed().size();
        QElapsedTimer ticket;
        ticket.start();
        p.feed("B");
        QTRY_COMPARE_WITH_TIMEOUT(p.f->printed().size(), printed + 1, 10000);
        QVERIFY2(ticket.elapsed() < 1000, qPrintable(QStringLiteral("the ticket came %1 ms after its B").arg(ticket.elapsed())));
        QCOMPARE(p.f->console->load_recorder().waiting(), 2);

        QElapsedTimer back;
        p.proxy.set_silent(false);
        back.start();
        QTRY_COMPARE_WITH_TIMEOUT(p.f->console->load_recorder().waiting(), 0, 20000);
        QVERIFY2(back.elapsed() < 5000, qPrintable(QStringLiteral("the loads went in %1 ms after the server answered")
                                                       .arg(back.elapsed())));
        QCOMPARE(p.f->plant.db().scalar(QStringLiteral("select count(*) from cholha")).toInt(), 2);
    }
};

QTEST_MAIN(TestSilentConsole)
#include "tst_silent_console_db.moc"
