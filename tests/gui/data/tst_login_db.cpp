/*
 * Drives the login dialog and the console's first showing with Qt Test against a plant fixture.
 * Each test checks the dialog's result code, whether it stays shown, the name copied into the
 * console's name box, and the errors collected by the fixture's prompter. Every test builds its
 * own WindowPlant, plus its own TF_DBMDL where the connection settings must differ, so no database
 * state carries over between rows. The data directory variable is saved once in initTestCase and
 * put back before every test in init, because one test points it at its own folder. Modal dialogs
 * opened by the console are answered by callbacks that on_next_modal registers before the call
 * that opens them.
 */
#include "gui/data/login_window.h"
#include "gui/console/main_window.h"
#include "gui/framework/date_box.h"
#include "gui/framework/picture_button.h"
#include "gui/framework/two_state_switch.h"
#include "window_support.h"
#include "console_fixture.h"
#include "gui/console/order_board.h"
#include "gui/console/vehicle_board.h"
#include "core/plantlink/plant_link.h"

#include <QSqlQuery>

#include <QElapsedTimer>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

// The way into the program: the login at the console's first showing.
class TestLogin : public QObject {
    Q_OBJECT

    static ConnectionSettings unreachable()
    {
        // Settings whose SQLite path lies below an ordinary file, so opening the database fails
        // and the login's error path runs without any server.
        ConnectionSettings c;
        c.driver = ConnectionSettings::Driver::Sqlite;
        c.sqlite_file = QStringLiteral("/etc/passwd/rc_db.sqlite");  // under a file: cannot exist
        return c;
    }

private Q_SLOTS:
    // Puts back the data directory saved by initTestCase, so the picture test's redirection cannot
    // leak into a later test or data row.
    void init()
    {
        qputenv("VELDARO_DATA_DIR", qgetenv("VELDARO_DATA_DIR_ORIG"));
    }

    // Runs once, before any test: keeps the outside value of the data directory variable under a
    // second name for init to restore.
    void initTestCase()
    {
        qputenv("VELDARO_DATA_DIR_ORIG", qgetenv("VELDARO_DATA_DIR"));
    }

    // Enter and a click on the login picture must end the same way, and an empty name is still
    // accepted and copied as empty.
    void enter_and_picture_log_in_data()
    {
        QTest::addColumn<bool>("by_enter");
        QTest::addColumn<QString>("name");
        QTest::newRow("Enter in the name box") << true << QStringLiteral("홍길동");
        QTest::newRow("the login picture") << false << QStringLiteral("김배차");
        QTest::newRow("an empty name") << true << QString();
    }

    void enter_and_picture_log_in()
    {
        QFETCH(bool, by_enter);
        QFETCH(QString, name);
        WindowPlant plant;
        // The person in charge from the stored settings must already be filled into the name box
        // when the dialog opens, as the first comparison checks.
        plant.dbm->settings.person_in_charge = QStringLiteral("기본담당");
        QLineEdit dam_edit;
        TF_PASS login(*plant.dbm, plant.prompter, &dam_edit);
        login.show();
        QVERIFY(QTest::qWaitForWindowExposed(&login));
        QCOMPARE(login.useredt->text(), QStringLiteral("기본담당"));
        // All three pictures must have loaded from the default data directory; a null pixmap would
        // mean the image lookup failed.
        QVERIFY(!login.main_img->pixmap().isNull());
        QVERIFY(!login.login_btn->pixmap().isNull());
        QVERIFY(!login.logout_btn->pixmap().isNull());
        login.useredt->setText(name);
        if (by_enter)
            QTest::keyClick(login.useredt, Qt::Key_Return);
        else
            QTest::mouseClick(login.login_btn, Qt::LeftButton);
        // Either way of logging in gives LoggedIn, hides the dialog, copies the typed name into
        // the console's box and leaves the connection open with nothing shown.
        QCOMPARE(login.result(), int(TF_PASS::LoggedIn));
        QVERIFY(!login.isVisible());
        QCOMPARE(dam_edit.text(), name);
        QVERIFY(plant.db().is_open());
        QCOMPARE(plant.prompter.shown, QStringList());
    }

    void a_failed_connection_keeps_the_login_open()
    {
        WindowPlant plant;
        // A separate model over the unreachable settings; only the plant's settings path is
        // reused, and the plant's own database plays no part.
        TF_DBMDL dbm(plant.settings_path, unreachable());
        QLineEdit dam_edit;
        TF_PASS login(dbm, plant.prompter, &dam_edit);
        login.show();
        login.useredt->setText(QStringLiteral("홍길동"));
        QTest::mouseClick(login.login_btn, Qt::LeftButton);
        // Exactly one error, and the dialog stays shown with the name box untouched, so the
        // operator can still choose what to do next.
        QCOMPARE(plant.prompter.errors.size(), 1);
        QVERIFY(plant.prompter.errors[0].startsWith(QStringLiteral("데이터베이스 오류")));
        QVERIFY(login.isVisible());
        QCOMPARE(dam_edit.text(), QString());
        // The operator may try again or log out.
        QTest::mouseClick(login.logout_btn, Qt::LeftButton);
        QCOMPARE(login.result(), int(TF_PASS::LoggedOut));
    }

    // A value that does not fit its key is said in the login's box, naming
    // the key, and nothing is connected with it.
    void refused_connection_settings_keep_the_login_open()
    {
        WindowPlant plant;
        const QString path = plant.dir.filePath(QStringLiteral("Connection.ini"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // One line where the sslmode value carries a further option after a space; the error must
        // name this file and the sslmode key, and the connection must stay closed.
        f.write("[connection]\ndriver=postgres\nhost=dbserver\nsslmode=prefer options=-csearch_path=evil\n");
        f.close();
        TF_DBMDL dbm(plant.settings_path, ConnectionSettings::load(path));
        QLineEdit dam_edit;
        TF_PASS login(dbm, plant.prompter, &dam_edit);
        login.show();
        QTest::mouseClick(login.login_btn, Qt::LeftButton);
        QCOMPARE(plant.prompter.errors.size(), 1);
        QVERIFY2(plant.prompter.errors[0].contains(QStringLiteral("%1의 sslmode").arg(path)), qPrintable(plant.prompter.errors[0]));
        QVERIFY(login.isVisible());
        QVERIFY(!dbm.db().is_open());
        QCOMPARE(dam_edit.text(), QString());
    }

    void a_server_that_does_not_answer_fails_within_seconds()
    {
        WindowPlant plant;
        ConnectionSettings c;
        c.driver = ConnectionSettings::Driver::Postgres;
        c.host = QStringLiteral("10.255.255.1");  // nothing answers there
        c.user = QStringLiteral("rc");
        TF_DBMDL dbm(plant.settings_path, c);
        QElapsedTimer t;
        t.start();
        // connect_database must give up with DbError, and the timer requires it to do so in under
        // eight seconds rather than holding up the login.
        QVERIFY_THROWS_EXCEPTION(DbError, dbm.connect_database());
        QVERIFY2(t.elapsed() < 8000, qPrintable(QString::number(t.elapsed())));
    }

    // An empty array means no file is written at all; the other row writes text that cannot be
    // read as a picture.
    void a_missing_or_broken_picture_is_reported_and_the_login_still_opens_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("not a JPEG") << QByteArray("this is no picture");
    }

    void a_missing_or_broken_picture_is_reported_and_the_login_still_opens()
    {
        QFETCH(QByteArray, content);
        WindowPlant plant;
        // Only the image folder is made, so the data directory exists while pass.jpg is missing or
        // unreadable.
        QDir(plant.dir.path()).mkpath(QStringLiteral("image"));
        if (!content.isEmpty()) {
            QFile f(plant.dir.filePath(QStringLiteral("image/pass.jpg")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        // Redirected before the dialog is built, because the picture error must already have been
        // reported by the time construction returns, before show().
        qputenv("VELDARO_DATA_DIR", plant.dir.path().toUtf8());
        QLineEdit dam_edit;
        TF_PASS login(*plant.dbm, plant.prompter, &dam_edit);
        QCOMPARE(plant.prompter.errors.size(), 1);
        QVERIFY(plant.prompter.errors[0].contains(QStringLiteral("pass.jpg")));
        login.show();
        QVERIFY(QTest::qWaitForWindowExposed(&login));
        // Logging in must still work without the picture.
        QTest::keyClick(login.useredt, Qt::Key_Return);
        QCOMPARE(login.result(), int(TF_PASS::LoggedIn));
    }

    // The console's first showing opens the login and then loads the day.
    void console_logs_in_at_first_show_data()
    {
        // The close row rejects the dialog and still gets a console with an empty name; only
        // logout leaves the console closed.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("operator_name");
        QTest::addColumn<bool>("console_open");
        QTest::newRow("login picture") << "login" << QStringLiteral("이배차") << true;
        QTest::newRow("close box") << "close" << QString() << true;
        QTest::newRow("logout") << "logout" << QString() << false;
    }

    void console_logs_in_at_first_show()
    {
        QFETCH(QString, how);
        QFETCH(QString, operator_name);
        QFETCH(bool, console_open);
        // Kept on disk, so the inserted enrol row is still there once the closed connection is
        // opened again.
        WindowPlant plant(WindowPlant::OnDisk);
        plant.exec(QStringLiteral("insert into enrol (name, japum) values ('베달로레미콘', '레미콘')"));
        // Closed again so that the login (or the first statement) opens it.
        plant.db().connection().close();
        // The fixture clock is fixed so the board date and the date combo can be compared with an
        // exact day.
        plant.clock.set(QDateTime(QDate(2026, 3, 9), QTime(7, 0)));

        TF_MAIN console(plant.ctx);
        QSignalSpy ready(&console, &TF_MAIN::ready);
        // Registered before show() because the modal login opens during the first showing; the
        // callback plays the row's choice and otherwise rejects the dialog as the close box would.
        on_next_modal([&](QWidget *modal) {
            auto *login = qobject_cast<TF_PASS *>(modal);
            QVERIFY(login);
            login->useredt->setText(QStringLiteral("이배차"));
            if (how == QLatin1String("login"))
                QTest::mouseClick(login->login_btn, Qt::LeftButton);
            else if (how == QLatin1String("logout"))
                QTest::mouseClick(login->logout_btn, Qt::LeftButton);
            else
                login->reject();
        });
        console.show();
        if (console_open) {
            QVERIFY(ready.wait(5000));
            QVERIFY(console.isVisible());
            // The name typed into the box reaches the console only through the login button; the
            // close row expects it empty.
            QCOMPARE(console.dam_edit->text(), operator_name);
            QCOMPARE(console.board_date(), QStringLiteral("2026-03-09"));
            QCOMPARE(console.ilja_combo->text_date(), QStringLiteral("2026-03-09"));
            QVERIFY(plant.db().is_open());
            // Read off the console's thread.
            QTRY_COMPARE(console.enrol_name, QStringLiteral("베달로레미콘"));
            QCOMPARE(console.enrol_product, QStringLiteral("레미콘"));
        } else {
            // After a logout the console hides itself and never emits ready.
            QTRY_VERIFY(!console.isVisible());
            QCOMPARE(ready.count(), 0);
        }
        QCOMPARE(plant.prompter.shown, QStringList());
    }

    // The operator's name goes into the change log with every change it
    // makes: the name box keeps no more than that column.  A longer name
    // once made every load weighed after the login fail on PostgreSQL
    // (and the editor's and order entry's saves), each set aside for hand
    // entry.
    void a_long_name_is_kept_to_its_column_and_the_loads_are_written()
    {
        ConsoleFixture f;
        add_order(f.plant, "2026-03-02", "01", 30, 0);
        add_truck(f.plant, "81-1111-1", "1111", "YES");
        // Sixty Hangul characters, sent one by one as committed text, so the box's length limit is
        // what cuts them to forty.
        const QString typed(60, QChar(0xAE40));  // 김
        QString kept;
        f.open(QDate(2026, 3, 2), [&](TF_PASS &login) {
            login.useredt->clear();
            for (const QChar c : typed)
                QTest::sendKeyEvent(QTest::Click, login.useredt, Qt::Key_unknown, QString(c), Qt::NoModifier);
            kept = login.useredt->text();
            QTest::keyClick(login.useredt, Qt::Key_Return);
        });
        QCOMPARE(kept, typed.left(40));
        QCOMPARE(f.console->dam_edit->text(), typed.left(40));
        // Nor can it be typed longer on the console afterwards.
        f.console->dam_edit->setFocus();
        QTest::sendKeyEvent(QTest::Click, f.console->dam_edit, Qt::Key_unknown, QStringLiteral("가"), Qt::NoModifier);
        QCOMPARE(f.console->dam_edit->text(), typed.left(40));

        // Switches the link on and picks the first order and the first truck, which starts a load
        // on line one.
        QTest::mouseClick(f.console->comm_switch, Qt::LeftButton);
        f.double_click_row(f.console->orders->suju_grid, 0);
        f.double_click_row(f.console->vehicles->car_grid, 0);
        QTRY_VERIFY(!f.console->link->sending());
        QVERIFY(!f.line1.written.isEmpty());
        // Two reports from line one; after each, the test waits until the link is idle and no load
        // is still being written.
        for (int report = 0; report < 2; ++report) {
            f.line1.feed("B");
            QTRY_VERIFY(!f.console->link->sending());
            QTRY_COMPARE(f.console->loads_being_written(), 0);
        }
        QCOMPARE(f.plant.prompter.shown, QStringList());
        // One shipment row and a count of one on the order show the load was stored, and the
        // change log holds only the forty-character name.
        QCOMPARE(f.plant.db().scalar(QStringLiteral("select count(*) from cholha")).toInt(), 1);
        QCOMPARE(f.plant.db().scalar(QStringLiteral("select v_ccount from r_suju")).toInt(), 1);
        QSqlQuery log = f.plant.db().query(QStringLiteral("select distinct op_name from change_log"));
        QVERIFY(log.next());
        QCOMPARE(log.value(0).toString(), typed.left(40));
    }

    void console_starts_with_the_link_off()
    {
        WindowPlant plant;
        TF_MAIN console(plant.ctx);
        QCOMPARE(console.windowTitle(), QStringLiteral("VELDARO (V.1)"));
        QCOMPARE(console.comm_switch->isChecked(), false);
        // The switch must be reachable by its object name as well as through the member.
        QCOMPARE(console.findChild<QWidget *>(QStringLiteral("comm_switch")), console.comm_switch);
        QCOMPARE(console.display_lab1->text(), QStringLiteral("대기중"));
        QCOMPARE(console.display_lab2->text(), QStringLiteral("대기중"));
    }

    // Each activation of the console must read enrol again: a row added after ready is seen once
    // another window has taken focus and given it back.
    void every_activation_rereads_the_enrol_row()
    {
        WindowPlant plant;
        TF_MAIN console(plant.ctx);
        on_next_modal([](QWidget *modal) { QTest::keyClick(static_cast<TF_PASS *>(modal)->useredt, Qt::Key_Return); });
        QSignalSpy ready(&console, &TF_MAIN::ready);
        console.show();
        QVERIFY(ready.wait(5000));
        QCOMPARE(console.enrol_name, QString());  // an empty table gives empty texts

        plant.exec(QStringLiteral("insert into enrol (name, japum) values ('새 대표', '콘크리트')"));
        QDialog other(&console);
        other.show();
        other.activateWindow();
        // A short wait lets the dialog become active before it closes, so the console gets a fresh
        // activation afterwards.
        QTest::qWait(20);
        other.close();
        console.activateWindow();
        QTRY_COMPARE(console.enrol_name, QStringLiteral("새 대표"));
        QCOMPARE(console.enrol_product, QStringLiteral("콘크리트"));
    }
};

QTEST_MAIN(TestLogin)
#include "tst_login_db.moc"
