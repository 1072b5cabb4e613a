/*
 * Exercises operator accounts against a fresh test plant database. It covers password hashes and
 * the proof taken from them, the rule that the first account must be an administrator, which
 * logins are accepted, administrator-only changes that keep the last active administrator, refused
 * names and passwords, login logging, the wait after wrong tries, and the least role each right
 * needs. Most tests first create the administrator with add_test_admin and pass its Credentials (a
 * name and a proof) to every later change, so the administrator must exist before any other
 * operator is added. Refusals are read as text through refusal_of, which gives an empty string
 * when the call goes through.
 */
#include "core/data/change_log.h"
#include "core/data/login_guard.h"
#include "core/data/operators.h"
#include "core/data/session.h"
#include "core/framework/database.h"
#include "core/framework/guarded.h"
#include "core/framework/password_hash.h"
#include "test_support.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using operators::Credentials;
using operators::Operator;
using session::Role;
using session::Right;

// The plant's operators: made by an administrator, proven by a password
// whose hash nobody is handed, and the last administrator kept.
class TestOperators : public QObject {
    Q_OBJECT


private Q_SLOTS:
    // The proof is the last '$'-separated field of the stored hash. Given the head parsed from
    // that hash, proof recomputes this field for the right password and gives something else for a
    // wrong one, so a password can be checked field against field.
    void the_proof_of_a_password_is_the_last_part_of_its_hash()
    {
        const QString hash = password_hash::make(QStringLiteral("암호 1234"));
        QVERIFY(hash.startsWith(QStringLiteral("$argon2id$")));
        QVERIFY(password_hash::matches(hash, QStringLiteral("암호 1234")));
        QVERIFY(!password_hash::matches(hash, QStringLiteral("암호 1235")));
        const std::optional<QString> head = password_hash::head(hash);
        QVERIFY(head);
        QVERIFY(!hash.section(QLatin1Char('$'), -1).isEmpty());
        QCOMPARE(password_hash::proof(*head, QStringLiteral("암호 1234")), hash.section(QLatin1Char('$'), -1));
        QVERIFY(password_hash::proof(*head, QStringLiteral("암호 1235")) != hash.section(QLatin1Char('$'), -1));
        // Two hashes of one password differ by their salt.
        QVERIFY(password_hash::make(QStringLiteral("암호 1234")) != hash);
        // An empty text, a hash that stops after its parameter field and a plain word all give no
        // proof (an empty optional), whatever the password.
        for (const QString &bad : {QString(), QStringLiteral("$argon2id$v=19$m=1,t=1,p=1$AAAA"), QStringLiteral("plain")})
            QVERIFY(!password_hash::proof(bad, QStringLiteral("x")));
    }

    void the_first_operator_is_an_administrator_and_turns_accounts_on()
    {
        TestPlant p;
        // A fresh plant has no operators, so accounts are off and anything goes.
        QVERIFY(!operators::accounts_on(p.db()));
        // Empty Credentials stand for nobody logged in, which a first add allows; but a first
        // operator that is not an administrator is refused, and accounts stay off.
        QCOMPARE(refusal_of([&] { operators::add(p.db(), test_operator(QStringLiteral("이출하"), Role::Shipping), QStringLiteral("pw-1234"), {}); }),
                 QStringLiteral("첫 사용자는 '관리'여야 합니다."));
        QVERIFY(!operators::accounts_on(p.db()));
        const Credentials admin = add_test_admin(p.db());
        QCOMPARE(admin.name, QStringLiteral("김관리"));
        QVERIFY(operators::accounts_on(p.db()));
        const QList<Operator> all = operators::list(p.db());
        QCOMPARE(all.size(), 1);
        QCOMPARE(all[0].role, Role::Admin);
        QVERIFY(all[0].active);
        QVERIFY(!all[0].made_at.isEmpty());
        // The hash is stored, the password nowhere.
        const QString stored = p.db().scalar(QStringLiteral("select pw_hash from operators")).toString();
        QVERIFY(stored.startsWith(QStringLiteral("$argon2id$")));
        QSqlQuery everything = p.db().query(QStringLiteral("select * from operators"));
        QVERIFY(everything.next());
        for (int i = 0; i < everything.record().count(); ++i)
            QVERIFY(!everything.value(i).toString().contains(QStringLiteral("admin-pw")));
        // The change log entry of the add must carry neither the hash nor the password, since the
        // log may be shown to others.
        const QString log = p.db().scalar(QStringLiteral("select after_json from change_log where tbl_name = 'operators'")).toString();
        QVERIFY2(!log.contains(QStringLiteral("argon2")) && !log.contains(QStringLiteral("admin-pw")), qPrintable(log));
    }

    // One right login and four refusals: a wrong password, an empty one, an unknown name, and the
    // right password of a disabled operator.
    void a_login_takes_the_right_password_of_an_active_operator_only_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("in");
        QTest::newRow("right") << QStringLiteral("박사무") << QStringLiteral("office-pw") << true;
        QTest::newRow("wrong password") << QStringLiteral("박사무") << QStringLiteral("office-pX") << false;
        QTest::newRow("empty password") << QStringLiteral("박사무") << QString() << false;
        QTest::newRow("unknown name") << QStringLiteral("누구") << QStringLiteral("office-pw") << false;
        QTest::newRow("disabled") << QStringLiteral("최퇴직") << QStringLiteral("gone-pw1") << false;
    }

    void a_login_takes_the_right_password_of_an_active_operator_only()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(bool, in);
        TestPlant p;
        const Credentials admin = add_test_admin(p.db());
        // Both operators are added with the administrator's Credentials; without them the second
        // add would be refused, since accounts are already on.
        operators::add(p.db(), test_operator(QStringLiteral("박사무"), Role::Office), QStringLiteral("office-pw"), admin);
        operators::add(p.db(), test_operator(QStringLiteral("최퇴직"), Role::Shipping), QStringLiteral("gone-pw1"), admin);
        // Disabling after the add, with its right password kept, shows that the active flag alone
        // refuses the login.
        operators::set_active(p.db(), QStringLiteral("최퇴직"), false, admin);
        const std::optional<session::Session> s = operators::log_in(p.db(), name, password);
        QCOMPARE(bool(s), in);
        if (s) {
            // Only the office operator can succeed. Its session carries the role and a non-empty
            // proof, which other tests turn into Credentials.
            QVERIFY(s->accounts_on);
            QCOMPARE(s->role, Role::Office);
            QVERIFY(!s->proof.isEmpty());
        }
    }

    void only_an_administrator_changes_operators_and_the_last_one_stays()
    {
        TestPlant p;
        const Credentials admin = add_test_admin(p.db());
        operators::add(p.db(), test_operator(QStringLiteral("박사무"), Role::Office), QStringLiteral("office-pw"), admin);
        const auto office = operators::log_in(p.db(), QStringLiteral("박사무"), QStringLiteral("office-pw"));
        QVERIFY(office);
        // The clerk's Credentials come from its own session, a name and the proof that log_in
        // returned, just as a real login would give them.
        const Credentials clerk{office->name, office->proof};
        const QString no_right = session::refusal(Right::Operators);
        QCOMPARE(no_right, QStringLiteral("권한이 없습니다 (관리)"));
        // Neither a clerk nor a made-up proof.
        QCOMPARE(refusal_of([&] { operators::add(p.db(), test_operator(QStringLiteral("몰래"), Role::Admin), QStringLiteral("pw-1234"), clerk); }), no_right);
        QCOMPARE(refusal_of([&] { operators::set_role(p.db(), QStringLiteral("박사무"), Role::Admin, clerk); }), no_right);
        // The administrator's real name with a made-up proof is refused the same way, so the
        // proof, not the name, decides.
        QCOMPARE(refusal_of([&] {
                     operators::set_role(p.db(), QStringLiteral("박사무"), Role::Admin, {QStringLiteral("김관리"), QStringLiteral("forged")});
                 }),
                 no_right);
        // None of the refused calls left a row: only the administrator and the office operator are
        // there.
        QCOMPARE(operators::list(p.db()).size(), 2);
        // The last active administrator can be neither disabled nor demoted.
        for (const auto &change : QList<std::function<void()>>{
                 [&] { operators::set_active(p.db(), QStringLiteral("김관리"), false, admin); },
                 [&] { operators::set_role(p.db(), QStringLiteral("김관리"), Role::Office, admin); }})
            QVERIFY(refusal_of(change).contains(QStringLiteral("마지막 '관리'")));
        // A second one: then the first may go.
        operators::set_role(p.db(), QStringLiteral("박사무"), Role::Admin, admin);
        // After the promotion there are two active administrators, so disabling the first is
        // allowed. Its right password then no longer logs in.
        operators::set_active(p.db(), QStringLiteral("김관리"), false, admin);
        QVERIFY(!operators::log_in(p.db(), QStringLiteral("김관리"), QStringLiteral("admin-pw")));
        // A new password is the one that counts; 박사무 is an administrator
        // now, so the proof of its own login counts.
        operators::set_password(p.db(), QStringLiteral("박사무"), QStringLiteral("new-pw-5678"), clerk);
        // The old password stops working once set_password has gone through, and the new one logs
        // in.
        QVERIFY(!operators::log_in(p.db(), QStringLiteral("박사무"), QStringLiteral("office-pw")));
        QVERIFY(operators::log_in(p.db(), QStringLiteral("박사무"), QStringLiteral("new-pw-5678")));
    }

    // Two administrators each stopping their own account at the same moment
    // (two PCs): one of them stays.
    void two_administrators_stopping_themselves_at_once_leave_one()
    {
        // OnDisk lets two connections share one database file. run_together hands each piece its
        // own Database and its number, and collects the failures as text.
        TestPlant p(TestPlant::OnDisk);
        const Credentials first = add_test_admin(p.db());
        operators::add(p.db(), test_operator(QStringLiteral("박관리"), Role::Admin), QStringLiteral("admin2-pw"), first);
        const auto second = operators::log_in(p.db(), QStringLiteral("박관리"), QStringLiteral("admin2-pw"));
        QVERIFY(second);
        // by[0] is the first administrator, by[1] the second one's Credentials from its login.
        // Each piece disables its own account with its own Credentials.
        const QList<Credentials> by{first, {second->name, second->proof}};
        const QStringList failures = run_together(p, 2, [&](const Database &db, int piece) {
            operators::set_active(db, by[piece].name, false, by[piece]);
        });
        // Exactly one of the two is refused: whichever goes second would leave no active
        // administrator.
        QCOMPARE(failures.size(), 1);
        int admins = 0;
        for (const operators::Operator &o : operators::list(p.db()))
            admins += o.active && o.role == Role::Admin;
        QCOMPARE(admins, 1);
    }

    // Each row breaks one rule. 'said' is only a part of the refusal text and is checked with
    // contains.
    void names_and_passwords_that_cannot_be_kept_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("said");
        QTest::newRow("empty name") << QString() << QStringLiteral("pw-1234") << QStringLiteral("사용자 이름을 입력하십시오.");
        QTest::newRow("blank around") << QStringLiteral(" 김 ") << QStringLiteral("pw-1234") << QStringLiteral("빈칸");
        // 41 copies of one syllable, one more than the 40 characters the refusal names.
        QTest::newRow("41 characters") << QString(41, QChar(0xAC00)) << QStringLiteral("pw-1234") << QStringLiteral("40자");
        QTest::newRow("short password") << QStringLiteral("김관리") << QStringLiteral("abc") << QStringLiteral("4자 이상");
    }

    void names_and_passwords_that_cannot_be_kept()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, said);
        TestPlant p;
        Operator o;
        o.name = name;
        o.role = Role::Admin;
        // The role is Admin and the Credentials are empty, as for a valid first operator, so the
        // refusal can only come from the name or the password.
        const QString why = refusal_of([&] { operators::add(p.db(), o, password, {}); });
        QVERIFY2(why.contains(said), qPrintable(why));
        // A refused first add must not turn accounts on.
        QVERIFY(!operators::accounts_on(p.db()));
    }

    void logins_are_logged_in_the_operators_name()
    {
        TestPlant p;
        // Logging needs no operator to exist: a failed login under an unknown name is logged too.
        operators::log_login(p.db(), QStringLiteral("김관리"));
        operators::log_failed_login(p.db(), QStringLiteral("누구"));
        operators::log_logout(p.db(), QStringLiteral("김관리"));
        // row_key repeats the name, so each row reads as the kind's words, the operator and the
        // key.
        QSqlQuery q = p.db().query(QStringLiteral("select kind, op_name, row_key from change_log order by entry_id"));
        QStringList rows;
        while (q.next())
            rows << QStringLiteral("%1 %2 %3").arg(change_log::words_of(q.value(0).toString()), q.value(1).toString(),
                                                   q.value(2).toString());
        QCOMPARE(rows, (QStringList{QStringLiteral("로그인 김관리 김관리"), QStringLiteral("로그인 실패 누구 누구"),
                                    QStringLiteral("로그아웃 김관리 김관리")}));
    }

    // One try at the login window: what it answers and what it logs.
    void a_login_attempt_answers_and_is_logged()
    {
        TestPlant p;
        using A = operators::Attempt;
        // With no operators, attempt_login answers NoAccounts whatever the name and password.
        QCOMPARE(operators::attempt_login(p.db(), QStringLiteral("아무나"), QString()).outcome, A::NoAccounts);
        const Credentials admin = add_test_admin(p.db());
        operators::add(p.db(), test_operator(QStringLiteral("이출하"), Role::Shipping), QStringLiteral("ship-pw"), admin);
        // Emptying the log after setup leaves only the entries of the attempts below.
        p.exec(QStringLiteral("delete from change_log"));

        QCOMPARE(operators::attempt_login(p.db(), QStringLiteral("이출하"), QString()).outcome, A::PasswordMissing);
        QCOMPARE(operators::attempt_login(p.db(), QStringLiteral("이출하"), QStringLiteral("nope")).outcome, A::Refused);
        // The fourth argument names the operator handing over the window. Its logout is logged
        // between the refused try and the new login.
        const A ok = operators::attempt_login(p.db(), QStringLiteral("이출하"), QStringLiteral("ship-pw"),
                                              QStringLiteral("김관리"));
        QCOMPARE(ok.outcome, A::Accepted);
        QCOMPARE(ok.session.name, QStringLiteral("이출하"));
        QCOMPARE(ok.session.role, Role::Shipping);
        QVERIFY(ok.session.accounts_on);

        QSqlQuery q = p.db().query(QStringLiteral("select kind, op_name from change_log order by entry_id"));
        QStringList rows;
        while (q.next())
            rows << QStringLiteral("%1 %2").arg(change_log::words_of(q.value(0).toString()), q.value(1).toString());
        // A missing password is no try; the handing-over operator logs out first.
        QCOMPARE(rows, (QStringList{QStringLiteral("로그인 실패 이출하"), QStringLiteral("로그아웃 김관리"),
                                    QStringLiteral("로그인 이출하")}));
    }

    // LoginGuard keeps its counts in memory, keyed by name, with the time passed in, so no
    // database is needed.
    void five_wrong_tries_make_a_name_wait_thirty_seconds()
    {
        LoginGuard guard;
        // t0 is a fixed start, and each try is some seconds after it, so waits can be counted
        // exactly.
        const QDateTime t0(QDate(2026, 12, 13), QTime(8, 0));
        // The first tries-1 failures give no wait (0).
        for (int i = 1; i < LoginGuard::tries; ++i)
            QCOMPARE(guard.failed(QStringLiteral("김관리"), t0.addSecs(i)), 0);
        QCOMPARE(guard.wait_left(QStringLiteral("김관리"), t0.addSecs(4)), 0);
        // The failure that reaches tries, at t0+5, starts a 30-second wait, so 29 seconds are left
        // at t0+6 and none at t0+35.
        QCOMPARE(guard.failed(QStringLiteral("김관리"), t0.addSecs(5)), 30);
        QCOMPARE(guard.wait_left(QStringLiteral("김관리"), t0.addSecs(6)), 29);
        QCOMPARE(guard.wait_left(QStringLiteral("박사무"), t0.addSecs(6)), 0);  // another name tries on
        QCOMPARE(guard.wait_left(QStringLiteral("김관리"), t0.addSecs(35)), 0);
        // Counted anew after the wait; a right login forgets the wrong ones.
        QCOMPARE(guard.failed(QStringLiteral("김관리"), t0.addSecs(36)), 0);
        // succeeded clears the name's count, so another tries-1 failures still give no wait.
        guard.succeeded(QStringLiteral("김관리"));
        for (int i = 1; i < LoginGuard::tries; ++i)
            QCOMPARE(guard.failed(QStringLiteral("김관리"), t0.addSecs(40 + i)), 0);
        // wait_text puts the seconds into the message shown.
        QVERIFY(LoginGuard::wait_text(30).contains(QStringLiteral("30초")));
    }

    // Each right paired with the name of the least role it needs. The row name joins the right's
    // number and that role name.
    void each_role_may_what_it_is_made_for_data()
    {
        QTest::addColumn<int>("right");
        QTest::addColumn<QString>("needs");
        const QList<std::pair<Right, const char *>> table{
            {Right::Console, "출하"},     {Right::CloseOrder, "출하"},   {Right::Reprint, "출하"},
            {Right::StatusWindow, "출하"}, {Right::OrderEntry, "사무"},  {Right::MasterData, "사무"},
            {Right::EditorEntry, "사무"}, {Right::AutoBook, "사무"},     {Right::HandTicket, "사무"},
            {Right::ChangeLog, "사무"},   {Right::Export, "사무"},       {Right::DeleteLoad, "관리"},
            {Right::DeleteOrder, "관리"}, {Right::Settings, "관리"},     {Right::Restore, "관리"},
            {Right::Operators, "관리"}};
        for (const auto &[right, needs] : table)
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(int(right)).arg(QString::fromUtf8(needs))))
                << int(right) << QString::fromUtf8(needs);
    }

    void each_role_may_what_it_is_made_for()
    {
        QFETCH(int, right);
        QFETCH(QString, needs);
        const Right r = static_cast<Right>(right);
        TestPlant p;
        // role_of turns the role's name into a Role. The comparison with >= below relies on roles
        // being ordered, each higher one allowed what the lower ones are.
        const auto needed = session::role_of(needs);
        QVERIFY(needed);
        for (Role role : session::roles()) {
            // Each pass replaces the session on p.db() with one that has the role under test and
            // an empty proof.
            session::set(p.db(), {true, QStringLiteral("누군가"), role, QString()});
            session::set_accounts_on(true);
            const bool may = role >= *needed;
            // An allowed role gives an empty refusal, and any other gives the text naming the
            // needed role.
            QCOMPARE(refusal_of([&] { session::require(p.db(), r); }), may ? QString() : QStringLiteral("권한이 없습니다 (%1)").arg(needs));
        }
        // A connection nobody logged in on may nothing while accounts are on.
        const Database other(QStringLiteral("nobody-logged-in"));
        QCOMPARE(refusal_of([&] { session::require(other, r); }), session::refusal(r));
        // With accounts off, require lets every right through even on a connection with no
        // session.
        session::set_accounts_on(false);
        QCOMPARE(refusal_of([&] { session::require(other, r); }), QString());
    }
};

// Runs without a GUI. The moc include supplies the Q_OBJECT code of this test class.
QTEST_GUILESS_MAIN(TestOperators)
#include "tst_operators_db.moc"
