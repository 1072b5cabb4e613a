#include "core/data/login_guard.h"
#include "core/data/operators.h"
#include "core/data/session.h"
#include "core/plantlink/plant_link.h"
#include "gui/console/main_window.h"
#include "gui/console/navigation.h"
#include "gui/console/order_board.h"
#include "gui/console/vehicle_board.h"
#include "gui/data/login_window.h"
#include "gui/data/operators_window.h"
#include "gui/framework/picture_button.h"
#include "gui/framework/two_state_switch.h"
#include "block_meter.h"
#include "console_fixture.h"
#include "window_support.h"

#include <QAction>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using session::Role;

// The login once the plant has operators: a password, wrong tries that
// make a name wait, the operator's rights on the console, and a change of
// operator over a console that keeps working.
class TestOperatorLogin : public QObject {
    Q_OBJECT

    // The administrator made at installation and a dispatcher.
    static void make_operators(const TestPlant &p)
    {
        const operators::Credentials admin = add_test_admin(p.db());
        QVERIFY(!admin.proof.isEmpty());
        operators::add(p.db(), test_operator(QStringLiteral("이출하"), Role::Shipping), QStringLiteral("ship-pw"), admin);
        p.exec(QStringLiteral("delete from change_log"));
    }

    static QStringList log_of(const Database &db)
    {
        QSqlQuery q = db.query(QStringLiteral("select kind, op_name from change_log where tbl_name = 'operators'"
                                              " order by entry_id"));
        QStringList rows;
        while (q.next())
            rows << QStringLiteral("%1 %2").arg(change_log::words_of(q.value(0).toString()), q.value(1).toString());
        return rows;
    }

    static void type_and_enter(QLineEdit *box, const QString &text)
    {
        box->setText(text);
        QTest::keyClick(box, Qt::Key_Return);
    }

private Q_SLOTS:
    // Each test is a run of its own: nobody has learnt of operators yet.
    void init() { session::set_accounts_on(false); }
    void cleanup() { session::set_accounts_on(false); }

    void a_password_is_asked_and_five_wrong_tries_make_the_name_wait()
    {
        WindowPlant plant;
        make_operators(plant);
        QLineEdit dam_edit;
        TF_PASS login(*plant.dbm, plant.prompter, &dam_edit);
        login.show();
        QVERIFY(QTest::qWaitForWindowExposed(&login));
        QVERIFY(!login.passedt->isVisible());

        // The first Enter learns that there are operators and asks for the password.
        type_and_enter(login.useredt, QStringLiteral("이출하"));
        QVERIFY(login.passedt->isVisible());
        if (const QString folder = qEnvironmentVariable("VELDARO_SCREENSHOTS"); !folder.isEmpty()) {
            login.passedt->setText(QStringLiteral("password"));
            login.grab().save(folder + QStringLiteral("/login_password.png"));
            login.passedt->clear();
        }
        QVERIFY(login.isVisible());
        QCOMPARE(plant.prompter.shown, QStringList());

        for (int wrong = 1; wrong <= LoginGuard::tries; ++wrong) {
            type_and_enter(login.passedt, QStringLiteral("wrong-%1").arg(wrong));
            QTRY_COMPARE(plant.prompter.errors.size(), wrong);
            QVERIFY(plant.prompter.errors.last().startsWith(operators::wrong_text()));
            QVERIFY(login.isVisible());
            QCOMPARE(dam_edit.text(), QString());
        }
        QVERIFY2(plant.prompter.errors.last().contains(QStringLiteral("30초")), qPrintable(plant.prompter.errors.last()));
        // The right password now waits too, and is not even checked.
        type_and_enter(login.passedt, QStringLiteral("ship-pw"));
        QCOMPARE(plant.prompter.errors.size(), LoginGuard::tries + 1);
        QVERIFY(plant.prompter.errors.last().contains(QStringLiteral("초 뒤에")));
        QVERIFY(!login.checking());

        // Another name is not held up by it.
        login.useredt->setText(QStringLiteral("김관리"));
        type_and_enter(login.passedt, QStringLiteral("admin-pw"));
        QTRY_COMPARE(login.result(), int(TF_PASS::LoggedIn));
        QCOMPARE(dam_edit.text(), QStringLiteral("김관리"));
        QVERIFY(dam_edit.isReadOnly());
        QCOMPARE(session::of(plant.db()).role, Role::Admin);

        QStringList expected(LoginGuard::tries, QStringLiteral("로그인 실패 이출하"));
        expected << QStringLiteral("로그인 김관리");
        QCOMPARE(log_of(plant.db()), expected);
    }

    // Without operators the login is the name alone, as it always was.
    void without_operators_the_name_is_enough()
    {
        WindowPlant plant;
        QLineEdit dam_edit;
        TF_PASS login(*plant.dbm, plant.prompter, &dam_edit);
        login.show();
        type_and_enter(login.useredt, QStringLiteral("홍길동"));
        QCOMPARE(login.result(), int(TF_PASS::LoggedIn));
        QVERIFY(!login.passedt->isVisible());
        QVERIFY(!dam_edit.isReadOnly());
        QCOMPARE(log_of(plant.db()), QStringList());
    }

    // "[S] 사용자 변경": the dispatcher takes over from the administrator
    // while a load is weighed; the link, the slot and the load go on, the
    // console's thread never waits on the password's check, and the
    // console shows only what the dispatcher may use.
    void a_change_of_operator_keeps_the_console_working()
    {
        ConsoleFixture f;
        add_order(f.plant, "2026-03-02", "01", 30, 0);
        add_truck(f.plant, "81-1111-1", "1111", "YES");
        make_operators(f.plant);
        f.open(QDate(2026, 3, 2), [](TF_PASS &login) {
            login.useredt->setText(QStringLiteral("김관리"));
            QTest::keyClick(login.useredt, Qt::Key_Return);
            type_and_enter(login.passedt, QStringLiteral("admin-pw"));
        });
        TF_MAIN &console = *f.console;
        QCOMPARE(console.dam_edit->text(), QStringLiteral("김관리"));
        ConsoleNavigation &nav = *console.navigation;
        QVERIFY(nav.suju_btn->isEnabled());
        QVERIFY(nav.N9->isEnabled());
        // The administrator's "사용자 관리" lists both operators.
        on_next_modal([](QWidget *modal) {
            auto *window = qobject_cast<TF_OPERATORS *>(modal);
            QVERIFY(window);
            QTRY_COMPARE(window->oper_grid->rowCount(), 2);
            if (const QString folder = qEnvironmentVariable("VELDARO_SCREENSHOTS"); !folder.isEmpty())
                window->grab().save(folder + QStringLiteral("/operators.png"));
            window->reject();
        });
        nav.operators_act->trigger();

        QTest::mouseClick(console.comm_switch, Qt::LeftButton);
        f.double_click_row(console.orders->suju_grid, 0);
        f.double_click_row(console.vehicles->car_grid, 0);
        QTRY_VERIFY(!console.link->sending());

        BlockMeter meter;
        on_next_modal([&f](QWidget *modal) {
            auto *login = static_cast<TF_PASS *>(modal);
            QVERIFY(login->passedt->isVisible());
            QCOMPARE(login->useredt->text(), QString());
            // The batch unit reports its first weighing meanwhile.
            f.line1.feed("B");
            QTRY_COMPARE(f.console->loads_being_written(), 0);
            login->useredt->setText(QStringLiteral("이출하"));
            QTest::keyClick(login->useredt, Qt::Key_Return);
            type_and_enter(login->passedt, QStringLiteral("ship-pw"));
            QVERIFY(login->checking());
        });
        nav.user_act->trigger();
        QVERIFY2(meter.longest_block_ms() < 300, qPrintable(QString::number(meter.longest_block_ms())));

        QCOMPARE(console.dam_edit->text(), QStringLiteral("이출하"));
        QVERIFY(console.dam_edit->isReadOnly());
        QVERIFY(console.comm_switch->isChecked());
        QCOMPARE(f.plant.db().scalar(QStringLiteral("select count(*) from cholha")).toInt(), 1);
        QCOMPARE(log_of(f.plant.db()), (QStringList{QStringLiteral("로그인 김관리"), QStringLiteral("로그아웃 김관리"),
                                                    QStringLiteral("로그인 이출하")}));

        // What a dispatcher may not use is shut, its tip naming the role.
        QVERIFY(!nav.suju_btn->isEnabled());
        QCOMPARE(nav.suju_btn->toolTip(), QStringLiteral("사무 권한이 필요합니다"));
        QVERIFY(!nav.N9->isEnabled());
        QCOMPARE(nav.N9->toolTip(), QStringLiteral("관리 권한이 필요합니다"));
        QVERIFY(!nav.E1->isEnabled());
        QVERIFY(nav.B1->isEnabled());  // the status window is the console's
        QVERIFY(nav.user_act->isEnabled());
        if (const QString folder = qEnvironmentVariable("VELDARO_SCREENSHOTS"); !folder.isEmpty())
            console.grab().save(folder + QStringLiteral("/console_rights.png"));
        // Switching the link off opens the serial settings only to whom may change them.
        QTest::mouseClick(console.comm_switch, Qt::LeftButton);
        QTRY_VERIFY(!console.comm_switch->isChecked());
        QVERIFY(!nav.comm_menu->isEnabled());
    }

    // The first operator made while the console runs without passwords
    // ("사용자 관리" or another PC): the next change of operator asks for
    // the password, and from then on the rights hold.
    void the_first_operator_made_during_a_run_is_asked_at_the_next_change()
    {
        ConsoleFixture f;
        f.open();
        TF_MAIN &console = *f.console;
        QVERIFY(!session::accounts_on());
        make_operators(f.plant);
        on_next_modal([](QWidget *modal) {
            auto *login = static_cast<TF_PASS *>(modal);
            QVERIFY(!login->passedt->isVisible());
            type_and_enter(login->useredt, QStringLiteral("이출하"));
            QTRY_VERIFY(login->passedt->isVisible());
            QVERIFY(login->isVisible());
            type_and_enter(login->passedt, QStringLiteral("ship-pw"));
        });
        console.navigation->user_act->trigger();
        QVERIFY(session::accounts_on());
        QCOMPARE(console.dam_edit->text(), QStringLiteral("이출하"));
        QCOMPARE(session::of(f.plant.db()).role, Role::Shipping);
        QVERIFY(!console.navigation->suju_btn->isEnabled());
    }
};

QTEST_MAIN(TestOperatorLogin)
#include "tst_operator_login_db.moc"
