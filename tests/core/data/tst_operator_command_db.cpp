/*
 * Drives operator_command's add_operator and check_restore through table-driven rows, each row's
 * password lines fed in from a read-only QBuffer that the command reads as its standard input.
 * add_staff seeds an administrator and a clerk, and make_file builds the database and backup files
 * that the restore check opens, from a plain schema to a broken file to no file at all. A row
 * passes when the refusal text from refusal_of is empty for an expected success, or contains the
 * row's fragment. A refused add must leave the operator count unchanged. The restore check must
 * leave the database file byte-for-byte as it was and put no -wal file beside the backup.
 */
#include "core/data/operator_command.h"
#include "core/data/operators.h"
#include "core/data/schema.h"
#include "core/framework/database.h"
#include "core/framework/guarded.h"
#include "test_support.h"

#include <QBuffer>
#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using operators::Credentials;
using operators::Operator;
using session::Role;

// `veldaro --add-operator` and `--restore` as far as operators go: the
// passwords on standard input, the administrator checked before anything
// changes.
class TestOperatorCommand : public QObject {
    Q_OBJECT


    // An administrator 김관리 with `admin_pw` and a clerk 박사무 ("office-pw").
    static void add_staff(const Database &db, const QString &admin_pw)
    {
        // Empty credentials: there is no administrator yet to vouch for the first one.
        operators::add(db, test_operator(QStringLiteral("김관리"), Role::Admin), admin_pw, {});
        // The clerk needs real credentials, so the administrator logs in first to obtain the name
        // and proof that Credentials carries.
        const auto admin = operators::log_in(db, QStringLiteral("김관리"), admin_pw);
        QVERIFY(admin);
        operators::add(db, test_operator(QStringLiteral("박사무"), Role::Office), QStringLiteral("office-pw"),
                       Credentials{admin->name, admin->proof});
    }

    // What standard input would give.
    struct Input {
        // bytes is declared before buffer, so it is built first and the buffer wraps a live array;
        // swapping the two members would hand the buffer an unconstructed array.
        explicit Input(const QByteArray &text) : bytes(text), buffer(&bytes) { buffer.open(QIODevice::ReadOnly); }
        QByteArray bytes;
        QBuffer buffer;
    };

    // An embedded database file with this program's tables: "plain" (no
    // operator), "accounts" (the staff, 김관리's password `admin_pw`),
    // "damaged" (not a database), "none" (no file).
    static void make_file(const QString &path, const QString &kind, const QString &admin_pw)
    {
        // "none" leaves the path absent, so check_restore meets a database that does not exist.
        if (kind == QLatin1String("none"))
            return;
        if (kind == QLatin1String("damaged")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The SQLite header text followed by 4096 filler bytes makes a file that looks like a
            // database but cannot be read as one.
            f.write(QByteArray("SQLite format 3").append(QByteArray(4096, '\x5a')));
            return;
        }
        // A unique connection name keeps this file's connection apart from every other one in
        // QSqlDatabase's registry.
        const QString name = QUuid::createUuid().toString();
        {
            QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            c.setDatabaseName(path);
            const Database db(name);
            schema::create_missing(db);
            if (kind == QLatin1String("accounts"))
                add_staff(db, admin_pw);
            // The handle and Database go out of scope at the closing brace before removeDatabase
            // runs; Qt warns when a connection is removed while still in use.
            c.close();
        }
        QSqlDatabase::removeDatabase(name);
    }


private Q_SLOTS:
    void adding_an_operator_data()
    {
        QTest::addColumn<bool>("staff");  // 김관리 and 박사무 there before
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("by");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("refused");  // a part of the refusal; empty: added
        const QString admin = QStringLiteral("김관리");
        // The first operator must be 관리; any other role is refused.
        QTest::newRow("first not 관리") << false << QStringLiteral("이출하") << QStringLiteral("출하") << QString()
                                       << QByteArray("pw-1234\n") << QStringLiteral("첫 사용자는 '관리'");
        QTest::newRow("first 관리") << false << admin << QStringLiteral("관리") << QString() << QByteArray("admin-pw\n")
                                   << QString();
        // A password with no line end, as from echo -n, is still read.
        QTest::newRow("first, echo -n") << false << admin << QStringLiteral("관리") << QString()
                                        << QByteArray("admin-pw") << QString();
        QTest::newRow("no password") << false << admin << QStringLiteral("관리") << QString() << QByteArray()
                                     << QStringLiteral("암호가 없습니다");
        // An empty first line counts as no password, even when a password follows on the next
        // line.
        QTest::newRow("empty first line") << false << admin << QStringLiteral("관리") << QString()
                                          << QByteArray("\nadmin-pw\n") << QStringLiteral("암호가 없습니다");
        QTest::newRow("short password") << false << admin << QStringLiteral("관리") << QString() << QByteArray("abc\n")
                                        << QStringLiteral("4자 이상");
        QTest::newRow("unknown role") << false << admin << QStringLiteral("운전") << QString()
                                      << QByteArray("admin-pw\n") << QStringLiteral("--role");
        QTest::newRow("name with blanks") << false << QStringLiteral(" 김 ") << QStringLiteral("관리") << QString()
                                          << QByteArray("admin-pw\n") << QStringLiteral("빈칸");
        QTest::newRow("second without --by") << true << QStringLiteral("이출하") << QStringLiteral("출하") << QString()
                                             << QByteArray("pw-1234\n") << QStringLiteral("--by");
        // Only the new password is given, so the administrator's password line is missing and the
        // refusal reads as a wrong password.
        QTest::newRow("admin's password missing") << true << QStringLiteral("이출하") << QStringLiteral("출하") << admin
                                                  << QByteArray("pw-1234\n") << operators::wrong_text();
        QTest::newRow("wrong admin password") << true << QStringLiteral("이출하") << QStringLiteral("출하") << admin
                                              << QByteArray("pw-1234\nadmin-pX\n") << operators::wrong_text();
        QTest::newRow("unknown --by") << true << QStringLiteral("이출하") << QStringLiteral("출하")
                                      << QStringLiteral("누구") << QByteArray("pw-1234\nadmin-pw\n")
                                      << operators::wrong_text();
        // A 사무 with a right password is still refused, and the refusal names the role needed.
        QTest::newRow("사무 as --by") << true << QStringLiteral("이출하") << QStringLiteral("출하")
                                       << QStringLiteral("박사무") << QByteArray("pw-1234\noffice-pw\n")
                                       << QStringLiteral("권한이 없습니다 (관리)");
        QTest::newRow("right admin") << true << QStringLiteral("이출하") << QStringLiteral("출하") << admin
                                     << QByteArray("pw-1234\nadmin-pw\n") << QString();
        // The \r of CRLF line ends must not become part of either password.
        QTest::newRow("right admin, CRLF") << true << QStringLiteral("최관리") << QStringLiteral("관리") << admin
                                           << QByteArray("pw-1234\r\nadmin-pw\r\n") << QString();
        QTest::newRow("name taken") << true << QStringLiteral("박사무") << QStringLiteral("출하") << admin
                                    << QByteArray("pw-1234\nadmin-pw\n") << QStringLiteral("이미 있습니다");
    }

    void adding_an_operator()
    {
        QFETCH(bool, staff);
        QFETCH(QString, name);
        QFETCH(QString, role);
        QFETCH(QString, by);
        QFETCH(QByteArray, input);
        QFETCH(QString, refused);
        // Each row gets its own TestPlant, so rows never see each other's operators.
        TestPlant p;
        if (staff)
            add_staff(p.db(), QStringLiteral("admin-pw"));
        // Taken before the command, so a refused row can be checked for adding nobody.
        const QList<Operator> before = operators::list(p.db());
        Input in(input);
        QString said;
        const QString why = refusal_of([&] { said = operator_command::add_operator(p.db(), {name, role, by}, in.buffer); });
        // An expected success needs an empty refusal; an expected refusal only needs its fragment
        // somewhere in the text.
        QVERIFY2(refused.isEmpty() ? why.isEmpty() : why.contains(refused), qPrintable(why));
        const QList<Operator> after = operators::list(p.db());
        if (!refused.isEmpty()) {
            QCOMPARE(after.size(), before.size());
            return;
        }
        QCOMPARE(said, QStringLiteral("사용자를 추가했습니다: %1 (%2)").arg(name, role));
        QCOMPARE(after.size(), before.size() + 1);
        // The first line, without its line end, is the new password.
        const QString password = QString::fromUtf8(input.split('\n').first()).remove(QLatin1Char('\r'));
        const auto s = operators::log_in(p.db(), name, password);
        QVERIFY2(s, qPrintable(password));
        // role_text turns the stored role back into the Korean text given to the command, so the
        // comparison is text against text.
        QCOMPARE(session::role_text(s->role), role);
    }

    void a_restore_once_operators_exist_data()
    {
        QTest::addColumn<QString>("database");  // plain, accounts, damaged, none
        QTest::addColumn<QString>("backup");    // plain, accounts
        QTest::addColumn<QString>("by");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("refused");  // a part of the refusal; empty: may go on
        // 김관리's password is "admin-pw" in the database, "old-pw" in the backup.
        const QString admin = QStringLiteral("김관리");
        // A database with no operators needs no --by, whatever the backup holds.
        QTest::newRow("accounts off") << "plain" << "accounts" << QString() << QByteArray() << QString();
        QTest::newRow("accounts off, --by not needed") << "plain" << "plain" << admin << QByteArray() << QString();
        QTest::newRow("no --by") << "accounts" << "plain" << QString() << QByteArray("admin-pw\n") << QStringLiteral("--by");
        QTest::newRow("no password") << "accounts" << "plain" << admin << QByteArray() << operators::wrong_text();
        QTest::newRow("wrong password") << "accounts" << "plain" << admin << QByteArray("admin-pX\n")
                                        << operators::wrong_text();
        // Once the database has accounts, only its own administrator password counts; the backup's
        // old password is refused.
        QTest::newRow("the backup's password") << "accounts" << "accounts" << admin << QByteArray("old-pw\n")
                                               << operators::wrong_text();
        QTest::newRow("a 사무") << "accounts" << "plain" << QStringLiteral("박사무") << QByteArray("office-pw\n")
                               << QStringLiteral("권한이 없습니다 (관리)");
        QTest::newRow("admin") << "accounts" << "plain" << admin << QByteArray("admin-pw\n") << QString();
        // When the database cannot be read, --by is still demanded, because the backup has
        // operators.
        QTest::newRow("damaged, no --by") << "damaged" << "accounts" << QString() << QByteArray("old-pw\n")
                                          << QStringLiteral("--by");
        // With the database unreadable, the backup's administrator is checked instead: "old-pw"
        // passes and the lost database password "admin-pw" fails.
        QTest::newRow("damaged, the backup's admin") << "damaged" << "accounts" << admin << QByteArray("old-pw\n")
                                                     << QString();
        QTest::newRow("damaged, the lost password") << "damaged" << "accounts" << admin << QByteArray("admin-pw\n")
                                                    << operators::wrong_text();
        // Neither file yields an operator, so the check goes on without --by.
        QTest::newRow("damaged, backup without operators") << "damaged" << "plain" << QString() << QByteArray()
                                                           << QString();
        QTest::newRow("no database, the backup's admin") << "none" << "accounts" << admin << QByteArray("old-pw\n")
                                                         << QString();
        // A missing database is treated like a damaged one: the backup's accounts demand --by.
        QTest::newRow("no database, no --by") << "none" << "accounts" << QString() << QByteArray()
                                              << QStringLiteral("--by");
    }

    void a_restore_once_operators_exist()
    {
        QFETCH(QString, database);
        QFETCH(QString, backup);
        QFETCH(QString, by);
        QFETCH(QByteArray, input);
        QFETCH(QString, refused);
        QTemporaryDir dir;
        const QString db_file = dir.filePath(QStringLiteral("rc_db.sqlite"));
        // The backup gets a different name in the same directory, so the two files never collide.
        const QString backup_file = dir.filePath(QStringLiteral("rc_db-office1-2026-12-11.sqlite"));
        make_file(db_file, database, QStringLiteral("admin-pw"));
        make_file(backup_file, backup, QStringLiteral("old-pw"));
        // A snapshot of the database file before the check, or empty when there is no file.
        const QByteArray db_bytes = QFile::exists(db_file) ? [&] {
            QFile f(db_file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }() : QByteArray();
        Input in(input);
        const QString why = refusal_of([&] { operator_command::check_restore(db_file, backup_file, by, in.buffer); });
        QVERIFY2(refused.isEmpty() ? why.isEmpty() : why.contains(refused), qPrintable(why));
        // The check only reads.
        QFile f(db_file);
        // For "none", opening fails and both sides are empty, which also shows that the check
        // created no database file.
        QCOMPARE(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(), db_bytes);
        // The backup must not gain a -wal file either.
        QVERIFY(!QFile::exists(backup_file + QStringLiteral("-wal")));
    }
};

QTEST_GUILESS_MAIN(TestOperatorCommand)
#include "tst_operator_command_db.moc"
