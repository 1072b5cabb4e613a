/*
 * Checks, on POSIX systems, that the data folder, the parent folders the program creates and every
 * file it writes there are owner-only, whatever umask it started under. Folders must come out 0700
 * and files 0600. It runs start-up in its own order (log, instance lock, database), then writes to
 * the outage journal, makes a backup and restores it. A second test gives the folder, the database
 * and its write-ahead log chosen modes and checks that open_to_others_warning ends with the chmod
 * commands that would fix just those. On other systems both tests are skipped.
 */
#include "core/data/backup.h"
#include "core/data/connection_settings.h"
#include "core/data/data_folder.h"
#include "core/data/data_module.h"
#include "core/data/instance_lock.h"
#include "core/framework/database.h"
#include "core/framework/support_log.h"
#include "core/plantlink/outage_journal.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

// The data folder and every file the program makes in it are the
// account's alone from the start, whatever the file mode mask the program
// was started with; what another account may read is said with the command
// that fixes it.
class TestOwnerOnlyFiles : public QObject {
    Q_OBJECT

#ifdef Q_OS_UNIX
    static int mode_of(const QString &path)
    {
        // lstat reads a link's own mode rather than its target's. Masking with 07777 keeps the
        // permission bits plus setuid, setgid and sticky. A missing path gives -1, so the check
        // fails with the path named.
        struct stat st{};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    }

    // Modes are compared as numbers but printed in octal, so a failure reads like 644 instead of
    // 600.
    static void check_modes(const QStringList &paths, int mode)
    {
        for (const QString &path : paths) {
            const int found = mode_of(path);
            QVERIFY2(found == mode, qPrintable(QStringLiteral("%1: %2 instead of %3")
                                                   .arg(path, QString::number(found, 8), QString::number(mode, 8))));
        }
    }
#endif

private Q_SLOTS:
    void every_file_of_the_data_folder_is_the_owners_data()
    {
        QTest::addColumn<int>("mask");
        // 022 is a common default mask; 000 would leave new files writable by all unless the
        // program sets modes itself.
        QTest::newRow("umask 022") << 022;
        QTest::newRow("umask 000") << 0;
    }

    void every_file_of_the_data_folder_is_the_owners()
    {
#ifdef Q_OS_UNIX
        QFETCH(int, mask);
        // umask applies to the whole process, so the scope guard restores it even when a QVERIFY
        // returns early.
        const mode_t before = ::umask(mode_t(mask));
        const auto restore_mask = qScopeGuard([before] { ::umask(before); });
        QTemporaryDir home;
        // Nothing of the data folder there yet, as at the first start.
        const QString folder = home.filePath(QStringLiteral("share/vorn/dodaviv"));
        const QString db_file = QDir(folder).filePath(QStringLiteral("rc_db.sqlite"));
        const QString backups = backup::default_folder(db_file);

        // Start-up's order: the log, the lock, the database.
        support_log::install(support_log::default_path(folder), 300, 3);
        const auto uninstall = qScopeGuard([] { support_log::uninstall(); });
        // Eight lines are enough to roll the log over, so the rotated '.1' file is checked as
        // well.
        for (int i = 0; i < 8; ++i)
            qInfo("a line of the log, and enough of them to start a second file: %d", i);
        // The lock is taken before the database, as at start-up, and its file must be owner-only
        // too.
        InstanceLock lock(folder);
        QVERIFY(lock.acquire());
        ConnectionSettings connection;
        connection.sqlite_file = db_file;
        auto dbm = std::make_unique<TF_DBMDL>(home.filePath(QStringLiteral("Vorn.Ini")), connection);
        dbm->connect_database();
        // A write makes the database open its -wal and -shm files.
        dbm->db().exec(QStringLiteral("insert into youngup (code, man) values (:c, :m)"),
                       {{QStringLiteral(":c"), QStringLiteral("01")}, {QStringLiteral(":m"), QStringLiteral("김영업")}});

        // The journal, appended to and rewritten, and its refused file.
        OutageJournal journal(QDir(folder).filePath(QStringLiteral("outage_journal.jsonl")));
        QString error;
        for (int minute = 0; minute < 3; ++minute)
            QVERIFY2(journal.append(journal.make_entry(test_load(QTime(10, minute))), &error), qPrintable(error));
        // Setting the first entry aside writes the refused file that rejected_path names.
        QVERIFY2(journal.set_aside(journal.entries().first(), QStringLiteral("test"), &error), qPrintable(error));

        const QString made = backup::make(db_file, backups, QDate(2026, 3, 2));
        // The -wal and -shm files exist only while the connection is open, so they are checked
        // before dbm.reset closes it.
        const QStringList open_files{db_file + QStringLiteral("-wal"), db_file + QStringLiteral("-shm")};
        check_modes(open_files, 0600);

        // The backup put back, the database as it was kept beside it.
        dbm.reset();
        // The database is closed first so restore can replace its file. kept is the old file,
        // moved aside.
        const QString kept = backup::restore(made, db_file, backups, QDateTime(QDate(2026, 3, 3), QTime(9, 0)));

        // Both parent folders under the temporary home were made by the program and must be 0700
        // as well.
        check_modes({home.filePath(QStringLiteral("share")), home.filePath(QStringLiteral("share/vorn")), folder, backups},
                    0700);
        check_modes({db_file, journal.path(), journal.rejected_path(), made, kept, support_log::default_path(folder),
                     support_log::default_path(folder) + QStringLiteral(".1"),
                     QDir(folder).filePath(QStringLiteral("veldaro.lock"))},
                    0600);
#else
        QSKIP("owner-only modes are POSIX modes");
#endif
    }

    void what_others_may_use_is_said_with_the_command_that_fixes_it_data()
    {
        QTest::addColumn<QString>("folder_name");
        QTest::addColumn<int>("folder_mode");
        QTest::addColumn<int>("db_mode");
        QTest::addColumn<int>("wal_mode");  // 0: no write-ahead log
        QTest::addColumn<QString>("commands");  // DIR: the folder, DB: the database file
        // An empty command means no warning at all.
        QTest::newRow("all the owner's") << "dodaviv" << 0700 << 0600 << 0600 << "";
        QTest::newRow("the database readable by all") << "dodaviv" << 0700 << 0644 << 0 << "chmod 600 DB";
        QTest::newRow("the database writable by the group") << "dodaviv" << 0700 << 0620 << 0 << "chmod 600 DB";
        QTest::newRow("the folder open to all") << "dodaviv" << 0755 << 0600 << 0 << "chmod 700 DIR";
        QTest::newRow("the folder others may only enter") << "dodaviv" << 0711 << 0600 << 0 << "chmod 700 DIR";
        QTest::newRow("the write-ahead log readable by all") << "dodaviv" << 0700 << 0600 << 0644 << "chmod 600 DB-wal";
        // A blank in the folder name makes every path quoted. Files needing the same mode share
        // one chmod.
        QTest::newRow("all of them, a name with a blank")
            << "my data" << 0750 << 0640 << 0640 << "chmod 700 'DIR'; chmod 600 'DB' 'DB-wal'";
    }

    void what_others_may_use_is_said_with_the_command_that_fixes_it()
    {
#ifdef Q_OS_UNIX
        QFETCH(QString, folder_name);
        QFETCH(int, folder_mode);
        QFETCH(int, db_mode);
        QFETCH(int, wal_mode);
        QFETCH(QString, commands);
        QTemporaryDir home;
        const QString folder = home.filePath(folder_name);
        const QString db_file = QDir(folder).filePath(QStringLiteral("rc_db.sqlite"));
        QVERIFY(QDir().mkdir(folder));
        // A mode of 0 means that file is not made.
        for (const auto &[path, mode] : {std::pair{db_file, db_mode}, std::pair{db_file + QStringLiteral("-wal"), wal_mode}}) {
            if (mode == 0)
                continue;
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // chmod after creating the file sets the exact mode, whatever the umask.
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
        }
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), mode_t(folder_mode)), 0);

        const QString said = data_folder::open_to_others_warning(folder, db_file);
        if (commands.isEmpty()) {
            QCOMPARE(said, QString());
            return;
        }
        // DIR and DB are replaced by the real paths. Replacing DB also turns DB-wal into the
        // database path followed by -wal.
        QVERIFY2(said.endsWith(QString(commands).replace(QStringLiteral("DIR"), folder).replace(QStringLiteral("DB"), db_file)),
                 qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("다른 사용자")), qPrintable(said));
        // The server's connection: the data folder alone.
        QCOMPARE(data_folder::open_to_others_warning(folder, QString()).isEmpty(), !commands.contains(QStringLiteral("700")));
#else
        QSKIP("owner-only modes are POSIX modes");
#endif
    }
};

// Runs without a GUI. The moc include supplies this test class's Q_OBJECT code.
QTEST_GUILESS_MAIN(TestOwnerOnlyFiles)
#include "tst_owner_only_files.moc"
