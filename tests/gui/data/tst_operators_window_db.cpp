/*
 * Tests the operators management window, TF_OPERATORS, over a WindowPlant seeded with an
 * administrator and an office clerk, with one of them logged in and accounts turned on. Input is
 * typed as committed characters, rows are picked by the name in their first cell, and both the
 * grid and the stored operator list are read back as plain lines, so one comparison covers a whole
 * table. Each change starts from a button and finishes later: busy() is true at once, and the
 * tests wait for it to clear before reading the results. cleanup turns accounts off again so the
 * global session flag does not carry into the next test.
 */
#include "gui/data/operators_window.h"
#include "core/data/operators.h"
#include "core/data/session.h"
#include "window_support.h"
#include "window_test.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

using operators::Credentials;
using operators::Operator;
using session::Role;

// 사용자 관리: an administrator's changes of the operators, made off the
// console's thread, refused ones shown and nothing changed.
class TestOperatorsWindow : public QObject {
    Q_OBJECT


    // 김관리 ("admin-pw") and 박사무 ("office-pw"); `who` logged in on the
    // plant's connection, accounts on.
    static void staff_logged_in(const WindowPlant &p, const QString &who, const QString &password)
    {
        // The administrator is added with empty credentials, since no operator exists yet to
        // authorize it; the clerk is then added with the name and proof from the administrator's
        // real log-in.
        operators::add(p.db(), test_operator(QStringLiteral("김관리"), Role::Admin), QStringLiteral("admin-pw"), {});
        const auto admin = operators::log_in(p.db(), QStringLiteral("김관리"), QStringLiteral("admin-pw"));
        QVERIFY(admin);
        operators::add(p.db(), test_operator(QStringLiteral("박사무"), Role::Office), QStringLiteral("office-pw"),
                       Credentials{admin->name, admin->proof});
        // The chosen person's log-in becomes the plant's session and accounts are switched on, so
        // the window checks every change against that person's rights.
        const auto s = operators::log_in(p.db(), who, password);
        QVERIFY(s);
        session::set(p.db(), *s);
        session::set_accounts_on(true);
    }

    // Hangul as the input method commits it (QTest::keyClicks cannot).
    static void type(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    static void choose(QComboBox *box, Role role)
    {
        // Picks the entry whose text is the role's display text; if none matches, findText gives
        // -1 and the selection is cleared.
        box->setCurrentIndex(box->findText(session::role_text(role)));
    }

    static int row_of(const TF_OPERATORS &w, const QString &name)
    {
        // Matches on the first column's text only; returns -1 when no row carries the name, which
        // select then fails on.
        for (int r = 0; r < w.oper_grid->rowCount(); ++r)
            if (w.oper_grid->item(r, 0)->text() == name)
                return r;
        return -1;
    }

    static void select(TF_OPERATORS &w, const QString &name)
    {
        const int row = row_of(w, name);
        QVERIFY(row >= 0);
        // A real click, so the window's own selection handling runs; the clicked row must then be
        // the current one.
        click_row(w.oper_grid, row, 0);
        QCOMPARE(w.oper_grid->currentRow(), row);
    }

    // The grid as the operator reads it: a line a row.
    static QStringList grid_lines(const TF_OPERATORS &w)
    {
        QStringList lines;
        // Every cell must hold an item, since its text is read without a check; the cells of a row
        // are joined with '|'.
        for (int r = 0; r < w.oper_grid->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < w.oper_grid->columnCount(); ++c)
                cells << w.oper_grid->item(r, c)->text();
            lines << cells.join(QLatin1Char('|'));
        }
        return lines;
    }

    // The stored operators: name, role, state.
    static QStringList stored(const WindowPlant &p)
    {
        QStringList lines;
        // Active operators read as 사용 and stopped ones as 중지, in the order operators::list returns
        // them.
        for (const Operator &o : operators::list(p.db()))
            lines << QStringLiteral("%1 %2 %3").arg(o.name, session::role_text(o.role),
                                                    o.active ? QStringLiteral("사용") : QStringLiteral("중지"));
        return lines;
    }

    static void type_password(QLineEdit *first, QLineEdit *second, const char *password)
    {
        // keyClicks is enough for these Latin passwords; both boxes get the same text.
        QTest::keyClicks(first, QString::fromLatin1(password));
        QTest::keyClicks(second, QString::fromLatin1(password));
    }

private Q_SLOTS:
    void cleanup()
    {
        session::set_accounts_on(false);
    }

    void an_administrator_adds_changes_stops_and_renews_an_operator()
    {
        WindowPlant p;
        staff_logged_in(p, QStringLiteral("김관리"), QStringLiteral("admin-pw"));
        TF_OPERATORS w(p.ctx, nullptr);
        QVERIFY(open_active(&w));
        // The grid is filled in the background; busy() clears once the first load is done.
        QTRY_VERIFY(!w.busy());
        QCOMPARE(w.oper_grid->rowCount(), 2);
        for (const QString &line : grid_lines(w))
            QVERIFY2(!line.contains(QLatin1Char('$')), qPrintable(line));  // never a hash
        QVERIFY(grid_lines(w)[0].startsWith(QStringLiteral("김관리|관리|사용|")));

        // Added, in the administrator's name; the buttons wait meanwhile.
        type(w.name_edit, QStringLiteral("이출하"));
        choose(w.role_combo, Role::Shipping);
        type_password(w.pw_edit, w.pw2_edit, "ship-pw1");
        click(w.add_btn);
        // busy() is true straight after the click, and the add and close buttons stay disabled
        // until the change ends.
        QVERIFY(w.busy());
        QVERIFY(!w.add_btn->isEnabled() && !w.cls_btn->isEnabled());
        QTRY_VERIFY(!w.busy());
        QCOMPARE(p.prompter.shown, QStringList());
        QCOMPARE(stored(p), (QStringList{QStringLiteral("김관리 관리 사용"), QStringLiteral("박사무 사무 사용"),
                                        QStringLiteral("이출하 출하 사용")}));
        // The third stored operator names the logged-in administrator as its maker, and the grid's
        // last column shows the same name.
        QCOMPARE(operators::list(p.db())[2].made_by, QStringLiteral("김관리"));
        QVERIFY(grid_lines(w)[2].startsWith(QStringLiteral("이출하|출하|사용|")));
        QVERIFY(grid_lines(w)[2].endsWith(QStringLiteral("|김관리")));
        // A successful add empties the name box and both password boxes.
        QVERIFY(w.name_edit->text().isEmpty() && w.pw_edit->text().isEmpty() && w.pw2_edit->text().isEmpty());
        QVERIFY(operators::log_in(p.db(), QStringLiteral("이출하"), QStringLiteral("ship-pw1")));

        // Its role.
        select(w, QStringLiteral("이출하"));
        QCOMPARE(w.new_role_combo->currentText(), QStringLiteral("출하"));
        choose(w.new_role_combo, Role::Office);
        click(w.role_btn);
        QTRY_VERIFY(!w.busy());
        QCOMPARE(stored(p)[2], QStringLiteral("이출하 사무 사용"));
        QVERIFY(grid_lines(w)[2].startsWith(QStringLiteral("이출하|사무|사용|")));

        // Stopped: no login; and back.
        QCOMPARE(w.oper_grid->currentRow(), 2);  // still selected after the reload
        // The button's text follows the selected operator's state: 사용 중지 for an active one, 다시 사용
        // for a stopped one.
        QCOMPARE(w.active_btn->text(), QStringLiteral("사용 중지"));
        click(w.active_btn);
        QTRY_VERIFY(!w.busy());
        QCOMPARE(stored(p)[2], QStringLiteral("이출하 사무 중지"));
        QVERIFY(grid_lines(w)[2].startsWith(QStringLiteral("이출하|사무|중지|")));
        QVERIFY(!operators::log_in(p.db(), QStringLiteral("이출하"), QStringLiteral("ship-pw1")));
        QCOMPARE(w.active_btn->text(), QStringLiteral("다시 사용"));
        click(w.active_btn);
        QTRY_VERIFY(!w.busy());
        QCOMPARE(stored(p)[2], QStringLiteral("이출하 사무 사용"));

        // Two different passwords: nothing asked.
        QTest::keyClicks(w.new_pw_edit, QStringLiteral("new-pw-1"));
        QTest::keyClicks(w.new_pw2_edit, QStringLiteral("new-pw-2"));
        click(w.pw_btn);
        QVERIFY(!w.busy());
        QCOMPARE(p.prompter.errors, QStringList{QStringLiteral("두 번 입력한 암호가 서로 다릅니다.")});
        p.prompter.clear();
        // A new password: the new one logs in, the old one no more.
        w.new_pw_edit->clear();
        type_password(w.new_pw_edit, w.new_pw2_edit, "new-pw-1");
        click(w.pw_btn);
        QTRY_VERIFY(!w.busy());
        QCOMPARE(p.prompter.shown, QStringList());
        QVERIFY(operators::log_in(p.db(), QStringLiteral("이출하"), QStringLiteral("new-pw-1")));
        QVERIFY(!operators::log_in(p.db(), QStringLiteral("이출하"), QStringLiteral("ship-pw1")));
        QVERIFY(w.new_pw_edit->text().isEmpty() && w.new_pw2_edit->text().isEmpty());
    }

    void the_own_new_password_keeps_the_administrator_in()
    {
        WindowPlant p;
        staff_logged_in(p, QStringLiteral("김관리"), QStringLiteral("admin-pw"));
        TF_OPERATORS w(p.ctx, nullptr);
        QVERIFY(open_active(&w));
        QTRY_VERIFY(!w.busy());
        select(w, QStringLiteral("김관리"));
        // The administrator changes their own password while logged in with the old one.
        type_password(w.new_pw_edit, w.new_pw2_edit, "admin-pw2");
        click(w.pw_btn);
        QTRY_VERIFY(!w.busy());
        QVERIFY(operators::log_in(p.db(), QStringLiteral("김관리"), QStringLiteral("admin-pw2")));
        // The session's proof is the new password's: the next change is made.
        select(w, QStringLiteral("박사무"));
        click(w.active_btn);
        QTRY_VERIFY(!w.busy());
        QCOMPARE(p.prompter.shown, QStringList());
        QCOMPARE(stored(p)[1], QStringLiteral("박사무 사무 중지"));
    }

    void a_refused_change_is_shown_and_nothing_changes_data()
    {
        // Each row gives who logs in, the operator acted on, the action and the exact message
        // expected.
        QTest::addColumn<QString>("who");  // logged in
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("target");  // the operator selected; empty: a new one
        QTest::addColumn<QString>("action");  // add, role, stop, password
        QTest::addColumn<QString>("said");
        const QString admin = QStringLiteral("김관리");
        const QString clerk = QStringLiteral("박사무");
        const QString no_right = QStringLiteral("권한이 없습니다 (관리)");
        const QString last = QStringLiteral("마지막 '관리' 사용자 김관리은(는) 끄거나 다른 역할로 바꿀 수 없습니다.");
        // The first two rows refuse changes that would leave no active administrator; the rows
        // from the clerk, an Office operator, are all refused with the same missing-right message.
        QTest::newRow("the last administrator stopped") << admin << "admin-pw" << admin << "stop" << last;
        QTest::newRow("the last administrator demoted") << admin << "admin-pw" << admin << "role" << last;
        QTest::newRow("a name taken") << admin << "admin-pw" << clerk << "add"
                                      << QStringLiteral("사용자 '박사무'은(는) 이미 있습니다.");
        QTest::newRow("a short password") << admin << "admin-pw" << clerk << "password"
                                          << QStringLiteral("암호는 4자 이상이어야 합니다.");
        QTest::newRow("a clerk adds") << clerk << "office-pw" << QStringLiteral("이출하") << "add" << no_right;
        QTest::newRow("a clerk stops") << clerk << "office-pw" << clerk << "stop" << no_right;
        QTest::newRow("a clerk promotes") << clerk << "office-pw" << clerk << "role" << no_right;
        QTest::newRow("a clerk's password") << clerk << "office-pw" << clerk << "password" << no_right;
    }

    void a_refused_change_is_shown_and_nothing_changes()
    {
        QFETCH(QString, who);
        QFETCH(QString, password);
        QFETCH(QString, target);
        QFETCH(QString, action);
        QFETCH(QString, said);
        WindowPlant p;
        staff_logged_in(p, who, password);
        TF_OPERATORS w(p.ctx, nullptr);
        QVERIFY(open_active(&w));
        QTRY_VERIFY(!w.busy());
        const QStringList before = stored(p);
        const QStringList grid_before = grid_lines(w);
        // The password row whose message mentions four characters types three, and every other row
        // types a valid password.
        const bool short_one = said.contains(QStringLiteral("4자"));
        if (action == QLatin1String("add")) {
            type(w.name_edit, target);
            choose(w.role_combo, Role::Admin);
            type_password(w.pw_edit, w.pw2_edit, "some-pw1");
            click(w.add_btn);
        } else {
            select(w, target);
            if (action == QLatin1String("stop")) {
                click(w.active_btn);
            } else if (action == QLatin1String("role")) {
                // The administrator is moved to a lower role and anyone else to administrator, so
                // the role rows always ask for an actual change.
                choose(w.new_role_combo, target == QStringLiteral("김관리") ? Role::Shipping : Role::Admin);
                click(w.role_btn);
            } else {
                type_password(w.new_pw_edit, w.new_pw2_edit, short_one ? "abc" : "some-pw1");
                click(w.pw_btn);
            }
        }
        // The refusal arrives after the change has started: busy() is set first, then exactly the
        // row's message appears once.
        QVERIFY(w.busy());
        QTRY_COMPARE(p.prompter.errors, QStringList{said});
        QVERIFY(!w.busy());
        // Neither the stored operators nor the grid have changed, and the clerk's password still
        // logs in, though the password row tried to replace it.
        QCOMPARE(stored(p), before);
        QCOMPARE(grid_lines(w), grid_before);
        QVERIFY(operators::log_in(p.db(), QStringLiteral("박사무"), QStringLiteral("office-pw")));
        // The window stays usable.
        QVERIFY(w.add_btn->isEnabled() && w.cls_btn->isEnabled());
    }
};

QTEST_MAIN(TestOperatorsWindow)
#include "tst_operators_window_db.moc"
