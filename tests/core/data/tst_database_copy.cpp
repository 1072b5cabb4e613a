/*
 * Tests database_copy::copy and database_copy::fingerprint between SQLite, Firebird and
 * PostgreSQL. Every target is a TF_DBMDL opened by empty, which drops the schema's tables left
 * from earlier runs. A copy reports progress through a callback line by line, ends with a line
 * confirming the check, and throws ActionError without writing when the target has rows or a
 * number column holds text. The server case skips unless both test servers answer, and the last
 * case runs the built program's --copy-database against SQLite files.
 */
#include "core/data/database_copy.h"
#include "core/data/demo_data.h"
#include "core/data/schema.h"
#include "core/framework/guarded.h"
#include "test_support.h"

#include <QFileInfo>
#include <QProcess>
#include <QTest>

// A plant's database moved between the three engines: every table, every
// value, checked; a target with data is never written.
class TestDatabaseCopy : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // A data module on `c`, its schema's tables dropped first (a run before
    // this one left them).
    std::unique_ptr<TF_DBMDL> empty(const ConnectionSettings &c) const
    {
        // Vorn.Ini in the temporary folder is the module's settings path; connect_database must
        // run before drop_schema, which needs the open connection.
        auto m = std::make_unique<TF_DBMDL>(dir_.filePath(QStringLiteral("Vorn.Ini")), c);
        m->connect_database();
        drop_schema(m->db());
        return m;
    }

    static ConnectionSettings sqlite(const QString &file)
    {
        // Loading an empty path with false starts from defaults with no file and no environment,
        // so the SQLite side depends only on the file given here.
        ConnectionSettings c = ConnectionSettings::load(QString(), false);
        c.driver = ConnectionSettings::Driver::Sqlite;
        c.sqlite_file = file;
        return c;
    }

    static QStringList copy(const Database &from, const Database &to)
    {
        QStringList lines;
        // The callback captures lines by reference, which is valid because copy has returned
        // before lines is used.
        database_copy::copy(from, to, [&lines](const QString &line) { lines << line; });
        return lines;
    }

private Q_SLOTS:
    void copies_sqlite_to_firebird_to_postgres_to_sqlite()
    {
        const auto fb = test_server_database(QStringLiteral("firebird"), QStringLiteral("rc_copy_fb"));
        const auto pg = test_server_database(QStringLiteral("postgres"), QStringLiteral("rc_copy_pg"));
        // Either server missing skips the whole chain.
        if (!fb || !pg)
            QSKIP("needs the test script's PostgreSQL and Firebird servers");
        TestPlant source(TestPlant::OnDisk);
        demo::fill(source.db(), QDate(2026, 12, 10));
        // What a copy gets wrong first: NULL numbers, long texts (a blob on
        // Firebird), quotes and line ends, a syllable outside KS X 1001.
        source.exec(QStringLiteral("update r_suju set dist = null, memo = :m where seq = '01'"),
                    {{":m", QStringLiteral("똠방 '각하'\n2층")}});
        source.exec(QStringLiteral("insert into change_log (entry_id, logged_at, kind, before_json, after_json)"
                                   " values ('e1', '2026-12-10 08:00:00', '정정', :b, null)"),
                    {{":b", QString(7000, QChar(0xAC00))}});

        const auto on_fb = empty(*fb);
        const auto on_pg = empty(*pg);
        const auto back = empty(sqlite(dir_.filePath(QStringLiteral("back.sqlite"))));
        const QStringList lines = copy(source.db(), on_fb->db());
        // One line per table reports its row count; cholha's expected count is read from the
        // source.
        QVERIFY(lines.contains(QStringLiteral("cholha: %1행 복사")
                                   .arg(source.db().scalar(QStringLiteral("select count(*) from cholha")).toInt())));
        QCOMPARE(lines.last(), QStringLiteral("모든 표의 행 수와 내용이 원본과 같습니다."));
        // The chain goes Firebird, PostgreSQL, SQLite, and only its end is compared with the
        // source, so a loss at any step shows.
        copy(on_fb->db(), on_pg->db());
        copy(on_pg->db(), back->db());

        for (const schema::Table &t : schema::tables())
            QVERIFY2(database_copy::fingerprint(source.db(), t) == database_copy::fingerprint(back->db(), t), t.name);
        QCOMPARE(back->db().scalar(QStringLiteral("select memo from r_suju where seq = '01'")).toString(),
                 QStringLiteral("똠방 '각하'\n2층"));
        QVERIFY(back->db().scalar(QStringLiteral("select dist from r_suju where seq = '01'")).isNull());
        // The middle Firebird copy must keep all 7000 characters.
        QCOMPARE(on_fb->db().scalar(QStringLiteral("select before_json from change_log")).toString().size(), 7000);
    }

    void refuses_a_target_with_data_and_sees_a_changed_value()
    {
        TestPlant source(TestPlant::OnDisk);
        demo::fill(source.db(), QDate(2026, 12, 10));
        const auto target = empty(sqlite(dir_.filePath(QStringLiteral("full.sqlite"))));
        // The tables are created, then a single enrol row makes the target count as holding data.
        schema::create_missing(target->db());
        target->db().exec(QStringLiteral("insert into enrol (name) values ('다른 공장')"));
        try {
            database_copy::copy(source.db(), target->db(), [](const QString &) {});
            QFAIL("copied into a database with data");
        } catch (const ActionError &e) {
            // The message names the table and its row count.
            QVERIFY2(e.message().contains(QStringLiteral("enrol 1행")), qPrintable(e.message()));
        }
        // customer is still empty: the refusal comes before any table is written.
        QCOMPARE(target->db().scalar(QStringLiteral("select count(*) from customer")).toInt(), 0);

        // One value of one row is enough to tell two tables apart.
        const schema::Table &orders = schema::tables().first();
        const database_copy::Fingerprint before = database_copy::fingerprint(source.db(), orders);
        // Adding 0.5 to one row leaves the row count unchanged, but the sum differs.
        source.exec(QStringLiteral("update r_suju set order_m3 = order_m3 + 0.5 where seq = '02'"));
        const database_copy::Fingerprint after = database_copy::fingerprint(source.db(), orders);
        QCOMPARE(after.rows, before.rows);
        QVERIFY(after.sum != before.sum);
    }

    // SQLite keeps text that other software wrote into a number column:
    // copied as 0 it would pass the check on both sides.
    void a_number_column_holding_text_is_refused()
    {
        TestPlant source(TestPlant::OnDisk);
        demo::fill(source.db(), QDate(2026, 12, 10));
        // SQLite stores '12a' as it is, since it does not enforce the column's type.
        source.exec(QStringLiteral("update r_suju set order_m3 = '12a' where seq = '01'"));
        const auto target = empty(sqlite(dir_.filePath(QStringLiteral("text.sqlite"))));
        try {
            database_copy::copy(source.db(), target->db(), [](const QString &) {});
            QFAIL("copied a text as a number");
        } catch (const ActionError &e) {
            // The message must name the table, the column and the offending text.
            QVERIFY2(e.message().contains(QStringLiteral("r_suju")) && e.message().contains(QStringLiteral("order_m3"))
                         && e.message().contains(QStringLiteral("12a")),
                     qPrintable(e.message()));
        }
    }

    void the_command_line_copies_and_refuses()
    {
        // The program is looked for in VELDARO_TOOLS_DIR; without an executable the case skips.
        const QString program = qEnvironmentVariable("VELDARO_TOOLS_DIR") + QStringLiteral("/veldaro");
        if (!QFileInfo(program).isExecutable())
            QSKIP("the program is not built");
        const QString from = dir_.filePath(QStringLiteral("cli-from.sqlite"));
        {
            const auto m = empty(sqlite(from));
            schema::create_missing(m->db());
            demo::fill(m->db(), QDate(2026, 12, 10));
        }
        const auto run = [&](const QStringList &args, QString *err) {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // XDG_DATA_HOME points into the temporary folder, so the child's data folder stays
            // there.
            env.insert(QStringLiteral("XDG_DATA_HOME"), dir_.filePath(QStringLiteral("data")));
            p.setProcessEnvironment(env);
            p.start(program, QStringList{QStringLiteral("-s"), dir_.filePath(QStringLiteral("Vorn.Ini"))} + args);
            // A run that takes longer than 60 s returns -1 and leaves err unchanged.
            if (!p.waitForFinished(60000))
                return -1;
            *err = QString::fromUtf8(p.readAllStandardError());
            return p.exitCode();
        };
        const QString to = dir_.filePath(QStringLiteral("cli-to.sqlite"));
        QString err;
        // The first copy succeeds; the second finds the same target holding data and exits with 1.
        QCOMPARE(run({QStringLiteral("--copy-database"), from, to}, &err), 0);
        QCOMPARE(run({QStringLiteral("--copy-database"), from, to}, &err), 1);
        QVERIFY2(err.contains(QStringLiteral("대상 데이터베이스에 자료가 있어 복사하지 않았습니다")), qPrintable(err));
        // A source file that does not exist also exits with 1, with its own message.
        QCOMPARE(run({QStringLiteral("--copy-database"), dir_.filePath(QStringLiteral("none.sqlite")), to}, &err), 1);
        QVERIFY2(err.contains(QStringLiteral("원본 파일이 없습니다")), qPrintable(err));
    }
};

QTEST_GUILESS_MAIN(TestDatabaseCopy)
#include "tst_database_copy.moc"
