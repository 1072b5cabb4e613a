/*
 * Runs the built veldaro program as a child process to add operators, feeding passwords on
 * standard input, and checks each run's exit code, its whole stdout and a part of its stderr.
 * run() gives every run an environment stripped of inherited VELDARO_DB_ variables and pointed at
 * one SQLite file and XDG folders inside a single temporary folder. Because of that, the steps
 * share one database and must run in their listed order. At the end the test opens that file
 * itself to confirm what was stored.
 */
#include "core/data/operators.h"
#include "core/framework/database.h"

#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

// `veldaro --add-operator` as the installer runs it: the password on
// standard input, the answer on stdout or stderr, the exit code.
class TestOperatorCommandLine : public QObject {
    Q_OBJECT

    struct Run {
        // These defaults stay when the program fails to start, times out or does not exit
        // normally; no step expects -1, so such a run fails its step.
        int code = -1;
        QString out;
        QString err;
    };

    static QString program()
    {
        // When VELDARO_TOOLS_DIR is unset the path is just "/veldaro", which initTestCase finds
        // not executable, so the test is skipped rather than failed.
        return qEnvironmentVariable("VELDARO_TOOLS_DIR") + QStringLiteral("/veldaro");
    }

    Run run(const QStringList &args, const QByteArray &input) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Removes every inherited VELDARO_DB_ variable so a server named in the test environment
        // cannot redirect the program away from the temporary SQLite file set next.
        for (const QString &key : env.keys())
            if (key.startsWith(QLatin1String("VELDARO_DB_")))
                env.remove(key);
        env.insert(QStringLiteral("VELDARO_DB_DRIVER"), QStringLiteral("sqlite"));
        env.insert(QStringLiteral("VELDARO_DB_FILE"), db_file());
        // Data and config folders inside the temporary folder keep the program from reading or
        // writing the user's own.
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir_.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
        p.setProcessEnvironment(env);
        p.start(program(), QStringList{QStringLiteral("-s"), dir_.filePath(QStringLiteral("Vorn.Ini"))} + args);
        if (!p.waitForStarted())
            return {};
        // The whole input is written at once and the channel closed, so the program meets end of
        // input after the last line; the step with empty input relies on that.
        p.write(input);
        p.closeWriteChannel();
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
            return {};
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }

    // The same file serves every step and the final check, so each step sees what the earlier ones
    // stored.
    QString db_file() const { return dir_.filePath(QStringLiteral("rc_db.sqlite")); }

    QTemporaryDir dir_;

private Q_SLOTS:
    void initTestCase()
    {
        if (!QFileInfo(program()).isExecutable())
            QSKIP("the program is not built");
    }

    void the_first_administrator_then_an_operator_added_by_it()
    {
        const QString added = QStringLiteral("사용자를 추가했습니다: %1\n");
        struct Step {
            QStringList args;
            QByteArray input;
            int code;
            QString out;      // all of stdout
            QString err_has;  // a part of stderr, when refused (the log's lines go there too)
        };
        const QString admin = QStringLiteral("김관리");
        // Order matters: a non-administrator as first user is refused, an empty password is
        // refused, the administrator is added, adding without --by is refused, a wrong
        // administrator password (admin-pX) is refused, then the add succeeds.
        const QList<Step> steps{
            {{QStringLiteral("--add-operator"), QStringLiteral("이출하"), QStringLiteral("--role"), QStringLiteral("출하")},
             "pw-1234\n", 1, QString(), QStringLiteral("첫 사용자는 '관리'")},
            {{QStringLiteral("--add-operator"), admin, QStringLiteral("--role"), QStringLiteral("관리")},
             "", 1, QString(), QStringLiteral("암호가 없습니다")},
            {{QStringLiteral("--add-operator"), admin, QStringLiteral("--role"), QStringLiteral("관리")},
             "admin-pw", 0, added.arg(QStringLiteral("김관리 (관리)")), QString()},
            {{QStringLiteral("--add-operator"), QStringLiteral("이출하"), QStringLiteral("--role"), QStringLiteral("출하")},
             "pw-1234\n", 1, QString(), QStringLiteral("--by")},
            {{QStringLiteral("--add-operator"), QStringLiteral("이출하"), QStringLiteral("--role"), QStringLiteral("출하"),
              QStringLiteral("--by"), admin},
             "pw-1234\nadmin-pX\n", 1, QString(), operators::wrong_text()},
            {{QStringLiteral("--add-operator"), QStringLiteral("이출하"), QStringLiteral("--role"), QStringLiteral("출하"),
              QStringLiteral("--by"), admin},
             "pw-1234\nadmin-pw\n", 0, added.arg(QStringLiteral("이출하 (출하)")), QString()},
        };
        for (const Step &s : steps) {
            const Run r = run(s.args, s.input);
            // Stderr is appended so a failed check shows what the program said.
            const QString what = s.args.join(QLatin1Char(' ')) + QStringLiteral(": ") + r.err;
            QVERIFY2(r.code == s.code, qPrintable(what));
            QCOMPARE(r.out, s.out);
            // An empty err_has is contained in any text, so accepted steps do not check stderr.
            QVERIFY2(r.err.contains(s.err_has), qPrintable(what));
        }
        // What the program stored: the two, and their passwords.
        const QString name = QStringLiteral("check");
        {
            // A named connection keeps the test apart from any default one; it is closed inside
            // the block so that removeDatabase runs only after `c` and `db` are gone.
            QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            c.setDatabaseName(db_file());
            const Database db(name);
            const QList<operators::Operator> all = operators::list(db);
            // Exactly two: none of the four refused steps stored an operator.
            QCOMPARE(all.size(), 2);
            QVERIFY(operators::log_in(db, admin, QStringLiteral("admin-pw")));
            QVERIFY(operators::log_in(db, QStringLiteral("이출하"), QStringLiteral("pw-1234")));
            c.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
};

// No GUI is needed: the test only starts a process and reads SQLite.
QTEST_GUILESS_MAIN(TestOperatorCommandLine)
#include "tst_operator_command_line.moc"
