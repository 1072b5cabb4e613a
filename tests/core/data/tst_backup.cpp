/*
 * Tests the backup module against real SQLite files in an on-disk TestPlant. It covers making a
 * day's backup while another connection writes, pruning old backups per PC, sparing files that
 * only look like backups, refusing folder settings of another system, reporting a failure once,
 * and restoring only sound backups. Helpers open each inspected file on a throwaway connection, so
 * nothing stays attached to the plant's own database. DailyBackup is driven through due(), run()
 * and report() with explicit dates, so each test walks its own calendar. Restores expected to
 * succeed come after p.dbm.reset().
 */
#include "core/data/backup.h"
#include "core/framework/database.h"
#include "core/framework/guarded.h"
#include "core/framework/profile_file.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <atomic>
#include <thread>

// The embedded database's daily backups and their restore.
class TestBackup : public QObject {
    Q_OBJECT

    static QString db_file(const TestPlant &p) { return p.dir.filePath(QStringLiteral("rc_db.sqlite")); }
    static QString folder(const TestPlant &p) { return p.dir.filePath(QStringLiteral("backup")); }

    // Reads a figure of a file on a connection of its own.
    static QVariant scalar_of(const QString &file, const QString &sql)
    {
        // A fresh UUID names the connection, so it never clashes with the plant's connection or
        // with an earlier call's.
        const QString name = QUuid::createUuid().toString();
        QVariant v;
        {
            // The handle lives only in this inner block because Qt expects no QSqlDatabase handle
            // of a name to be alive when removeDatabase is called for it.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(file);
            // Also called with a statement that returns no row, as the foreign-file case below
            // does to create a table; the result is then ignored.
            v = Database(name).scalar(sql);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return v;
    }

    // Runs statements in a file on a connection of its own.
    static void exec_in(const QString &file, const QStringList &statements)
    {
        const QString name = QUuid::createUuid().toString();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(file);
            // Statements run in the given order on the same throwaway connection, with the same
            // handle discipline as scalar_of.
            for (const QString &sql : statements)
                Database(name).exec(sql);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    // A backup as earlier versions made it: named without the PC, no stamp.
    static QString earlier_versions_backup(const TestPlant &p, QDate day)
    {
        // The file is made as a current backup, then renamed to the old pattern and stripped of
        // its veldaro_backup stamp table. For 2026-03-01 it ends as rc_db-2026-03-01.sqlite, with
        // no PC name in it.
        const QString made = backup::make(db_file(p), folder(p), day, QStringLiteral("made-for-the-test"));
        const QString old = QDir(folder(p)).filePath(QStringLiteral("rc_db-%1.sqlite").arg(day.toString(Qt::ISODate)));
        // An empty result means the rename failed; the caller checks that none of its results is
        // empty.
        if (!QFile::rename(made, old))
            return QString();
        exec_in(old, {QStringLiteral("drop table veldaro_backup")});
        return old;
    }

    static QStringList files_in(const QString &folder)
    {
        // Sorted by name, so it compares directly with a sorted expected list; System widens the
        // listing beyond what Files alone returns.
        return QDir(folder).entryList(QDir::Files | QDir::System, QDir::Name);
    }

    static void fill(const TestPlant &p, int loads)
    {
        // There are two orders of 2026-03-02, and every load goes to '02'. That leaves '01'
        // untouched for the concurrent writer, which only adds to '01'.
        add_order(p, "2026-03-02", "01", 1e6, 0);
        add_order(p, "2026-03-02", "02", 1e6, 0);
        // One transaction around all the loads commits them together.
        Transaction t(p.db());
        for (int i = 0; i < loads; ++i)
            add_load(p, "2026-03-02", "2026-03-02", "02", "001", "81-1111-1", "10:00:00", 6);
        t.commit();
    }

private Q_SLOTS:
    void a_backup_made_while_another_connection_writes_is_consistent()
    {
        TestPlant p(TestPlant::OnDisk);
        fill(p, 30000);  // a file that takes SQLite a while to copy
        // Another connection writes a load and its order's figures, one
        // transaction each, while the backup is made.
        std::atomic<int> committed{0};
        std::atomic<bool> stop{false};
        // Only the writer thread writes failure, and it is read only after join().
        QString failure;
        const QString source = p.db().connection_name();
        // The writer gets its own clone of the plant's connection, made inside the thread, because
        // a Qt SQL connection may only be used on the thread that created it.
        std::thread writer([&] {
            const QString name = QStringLiteral("writer");
            {
                QSqlDatabase::cloneDatabase(source, name);
                const Database db(name);
                try {
                    // Each round inserts one load of order '01' with o_outorder 6. In the same
                    // transaction it raises that order's v_outorder by 6 and v_ccount by 1, so any
                    // consistent snapshot has v_ccount equal to the load count and v_outorder six
                    // times it.
                    while (!stop) {
                        Transaction t(db);
                        db.exec(QStringLiteral("insert into cholha (o_date, o_fdate, o_otime, o_scode, o_count, o_carnum,"
                                               " o_hogi, o_outorder, o_moltal, o_ccode, o_return) values"
                                               " ('2026-03-02', '2026-03-02', '11:00:00', '01', '001', '81-1', '1', 6, 0, '0000', '**')"));
                        db.exec(QStringLiteral("update r_suju set v_outorder = v_outorder + 6, v_ccount = v_ccount + 1"
                                               " where ilja = '2026-03-02' and seq = '01'"));
                        t.commit();
                        ++committed;
                    }
                } catch (const DbError &e) {
                    failure = e.message();
                }
                // database(name, false) fetches the clone without opening it again, so it can be
                // closed before the handles leave scope and the name is removed.
                QSqlDatabase::database(name, false).close();
            }
            QSqlDatabase::removeDatabase(name);
        });
        // Waits until the writer has committed at least once, so it is surely running before the
        // backup starts.
        QTRY_VERIFY(committed > 0);
        // before and after bracket make(): a consistent copy holds at least before and at most
        // after of the writer's loads.
        const int before = committed;
        QString made;
        try {
            made = backup::make(db_file(p), folder(p), QDate(2026, 3, 2));
        } catch (const DbError &e) {
            QFAIL(qPrintable(e.message()));
        }
        const int after = committed;
        // One more commit after the backup shows the writer outlived it, rather than dying during
        // it.
        QTRY_VERIFY(committed > after);
        stop = true;
        writer.join();
        QCOMPARE(failure, QString());
        // after > before proves that at least one commit landed while make() ran.
        QVERIFY2(after > before, "the writer was not writing during the backup");

        // The day's file name carries this PC's name and the ISO day.
        QCOMPARE(made, QDir(folder(p)).filePath(QStringLiteral("rc_db-%1-2026-03-02.sqlite").arg(backup::this_pc())));
        QCOMPARE(backup::problem(made), QString());
        // The backup must give no read permission to group or others.
        QCOMPARE(QFile::permissions(made) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
        const int loads = scalar_of(made, QStringLiteral("select count(*) from cholha where o_scode = '01'")).toInt();
        // Worked example: with before 40 and after 55, the copy holds between 40 and 55 loads of
        // '01'. If it holds 48, v_ccount must be 48 and v_outorder 288.
        QVERIFY(loads >= before && loads <= after);
        QCOMPARE(scalar_of(made, QStringLiteral("select v_ccount from r_suju where seq = '01'")).toInt(), loads);
        QCOMPARE(scalar_of(made, QStringLiteral("select v_outorder from r_suju where seq = '01'")).toDouble(), 6.0 * loads);
        // All 30000 loads of order '02' made by fill are in the copy.
        QCOMPARE(scalar_of(made, QStringLiteral("select count(*) from cholha where o_scode = '02'")).toInt(), 30000);
    }

    void the_fifteenth_backup_removes_the_oldest()
    {
        TestPlant p(TestPlant::OnDisk);
        fill(p, 1);
        DailyBackup daily(db_file(p), {folder(p), {}}, QStringLiteral("office-1"));
        const QDate first(2026, 3, 2);
        // Fifteen days, 2026-03-02 through 03-16, with one run each. Only 03-03 through 03-16
        // remain, fourteen files, so the first day's file is the one pruned.
        for (int day = 0; day < 15; ++day) {
            // due() is true before a day's run and false after it, so each day gets one scheduled
            // backup.
            QVERIFY(daily.due(first.addDays(day)));
            QCOMPARE(daily.run(first.addDays(day)), QString());
            QVERIFY(!daily.due(first.addDays(day)));
        }
        const QStringList kept = QDir(folder(p)).entryList(QDir::Files, QDir::Name);
        QCOMPARE(kept.size(), backup::kept);
        QCOMPARE(kept.first(), QStringLiteral("rc_db-office-1-2026-03-03.sqlite"));
        QCOMPARE(kept.last(), QStringLiteral("rc_db-office-1-2026-03-16.sqlite"));
        // The closing program's backup replaces the day's, it adds none.
        QCOMPARE(daily.run(first.addDays(14)), QString());
        QCOMPARE(QDir(folder(p)).entryList(QDir::Files).size(), backup::kept);
    }

    void files_named_like_backups_are_pruned_only_when_they_are_backups_of_this_database()
    {
        TestPlant p(TestPlant::OnDisk);
        fill(p, 1);
        const QString pc = QStringLiteral("office-1");
        const QString other_db = p.dir.filePath(QStringLiteral("other/rc_db.sqlite"));
        QVERIFY(QDir().mkpath(QFileInfo(other_db).absolutePath()));
        QVERIFY(QFile::copy(db_file(p), other_db));
        const QString elsewhere = p.dir.filePath(QStringLiteral("elsewhere"));

        // Fourteen files named like this PC's backups of days to come.
        QStringList planted;
        // The case is chosen by i % 7, and the name pattern by parity. Cases 0 and 1 are empty
        // files under the new and old pattern. For the others, an even i takes this PC's pattern
        // and an odd i the old one; i = 3, another program's file, gets the old-pattern name.
        for (int i = 0; i < 14; ++i) {
            // The days start at 2099-01-01, so by name alone these would be the fourteen newest,
            // and pruning by name would take every real backup.
            const QDate day = QDate(2099, 1, 1).addDays(i);
            const QString pc_named = backup::path_for(db_file(p), folder(p), day, pc);
            const QString old_named = QDir(folder(p)).filePath(QStringLiteral("rc_db-%1.sqlite").arg(day.toString(Qt::ISODate)));
            QString made;
            switch (i % 7) {
            case 0:  // empty files
            case 1: {
                QVERIFY(QDir().mkpath(folder(p)));
                QFile f(i % 7 == 0 ? pc_named : old_named);
                QVERIFY(f.open(QIODevice::WriteOnly));
                planted << f.fileName();
                // continue skips the rename below, since the empty file was created at its final
                // name.
                continue;
            }
            case 2:  // another program's database
            case 3:
                made = p.dir.filePath(QStringLiteral("notes-%1.sqlite").arg(i));
                exec_in(made, {QStringLiteral("create table notes (t text)")});
                break;
            case 4:  // a backup of another database
                // This uses the copy of the database under other/, a different file with the same
                // content.
                made = backup::make(other_db, elsewhere, day, pc);
                break;
            case 5:  // a backup this database made on another PC
                made = backup::make(db_file(p), elsewhere, day, QStringLiteral("office-2"));
                break;
            case 6:  // one of this program's files with a trigger in it
                made = backup::make(db_file(p), elsewhere, day, pc);
                // Dropping the stamp makes the file pass for an earlier version's backup, and the
                // trigger is an object the restore tests below refuse as not made by the program.
                exec_in(made, {QStringLiteral("drop table veldaro_backup"),
                               QStringLiteral("create trigger t after insert on cholha begin delete from r_suju; end")});
                break;
            }
            const QString as = i % 2 == 0 ? pc_named : old_named;
            QVERIFY(QDir().mkpath(folder(p)));
            QVERIFY2(QFile::rename(made, as), qPrintable(made));
            planted << as;
        }
        // The Folder is given as a path with an empty refusal.
        DailyBackup daily(db_file(p), {folder(p), {}}, pc);
        const QDate first(2026, 3, 2);
        QCOMPARE(daily.run(first), QString());
        // A link to the first backup under the name of a day to come.
        const QString link = backup::path_for(db_file(p), folder(p), QDate(2099, 2, 1), pc);
        // The link points at day 0's backup, which pruning later removes; the link itself is
        // expected to survive.
        QVERIFY(QFile::link(backup::path_for(db_file(p), folder(p), first, pc), link));
        planted << link;

        // Fifteen more days bring the real backups to sixteen, so days 0 and 1 are pruned.
        for (int day = 1; day < 16; ++day)
            QCOMPARE(daily.run(first.addDays(day)), QString());
        // Fourteen of the sixteen real backups, the newest ones, and every planted file.
        QStringList real;
        for (int day = 2; day < 16; ++day)
            real << backup::path_for(db_file(p), folder(p), first.addDays(day), pc);
        // The expected names are fourteen real backups plus fifteen planted entries (fourteen
        // files and the link), sorted to match files_in.
        QStringList expected = real + planted;
        for (QString &path : expected)
            path = QFileInfo(path).fileName();
        expected.sort();
        QCOMPARE(files_in(folder(p)), expected);
        // newest_usable passes over the 2099 names and the link and returns the day-15 backup.
        QCOMPARE(backup::newest_usable(db_file(p), folder(p), pc), real.last());
    }

    void the_backup_just_made_and_the_newest_are_never_removed()
    {
        TestPlant p(TestPlant::OnDisk);
        fill(p, 1);
        const QString pc = QStringLiteral("office-1");
        // The PC's clock was once years ahead: fourteen backups of days to come.
        QStringList ahead;
        // Fourteen backups dated from 2099-01-01 on, all newer by day than the day's run below.
        for (int i = 0; i < backup::kept; ++i)
            ahead << backup::make(db_file(p), folder(p), QDate(2099, 1, 1).addDays(i), pc);
        DailyBackup daily(db_file(p), {folder(p), {}}, pc);
        // The run keeps its own file although it is the oldest by day, so fifteen files stay, one
        // more than backup::kept.
        QCOMPARE(daily.run(QDate(2026, 3, 2)), QString());
        const QString today = backup::path_for(db_file(p), folder(p), QDate(2026, 3, 2), pc);
        QVERIFY(QFile::exists(today));
        QCOMPARE(files_in(folder(p)).size(), backup::kept + 1);
        // Keeping none still keeps the newest.
        const QStringList removed = backup::remove_old(db_file(p), folder(p), QString(), 0, pc);
        // With 0 to keep and an empty third argument, fourteen of the fifteen go. Only the newest
        // by day, 2099-01-14, stays, and the 2026 file is among those removed.
        QCOMPARE(removed.size(), backup::kept);
        QCOMPARE(files_in(folder(p)), QStringList{QFileInfo(ahead.last()).fileName()});
    }

    void two_pcs_keep_their_backups_side_by_side_in_one_folder()
    {
        TestPlant p(TestPlant::OnDisk);
        fill(p, 1);
        const QStringList pcs{QStringLiteral("office-1"), QStringLiteral("office-2")};
        DailyBackup one(db_file(p), {folder(p), {}}, pcs[0]);
        DailyBackup two(db_file(p), {folder(p), {}}, pcs[1]);
        const QDate first(2026, 3, 2);
        // Sixteen days, with both PCs backing up each day into the same folder.
        for (int day = 0; day < 16; ++day) {
            QCOMPARE(one.run(first.addDays(day)), QString());
            // The second PC's backup of the same day is a file of its own.
            QVERIFY(two.due(first.addDays(day)));
            QCOMPARE(two.run(first.addDays(day)), QString());
        }
        // Each PC prunes only its own files, so each keeps backup::kept of them.
        QCOMPARE(files_in(folder(p)).size(), 2 * backup::kept);
        for (const QString &pc : pcs) {
            for (int day = 2; day < 16; ++day)
                QVERIFY(QFile::exists(backup::path_for(db_file(p), folder(p), first.addDays(day), pc)));
            const QString newest = backup::newest_usable(db_file(p), folder(p), pc);
            QCOMPARE(newest, backup::path_for(db_file(p), folder(p), first.addDays(15), pc));
            // The stamp table in each backup records the PC that made it.
            QCOMPARE(scalar_of(newest, QStringLiteral("select pc from veldaro_backup")).toString(), pc);
        }
    }

    void backups_of_earlier_versions_count_by_their_content()
    {
        TestPlant p(TestPlant::OnDisk);
        fill(p, 1);
        const QDate first(2026, 3, 1);
        QStringList old;
        // Ten earlier-version backups, 2026-03-01 to 03-10.
        for (int day = 0; day < 10; ++day)
            old << earlier_versions_backup(p, first.addDays(day));
        QVERIFY(!old.contains(QString()));
        // Another program's file, named as earlier versions named backups, of an older day.
        const QString foreign = QDir(folder(p)).filePath(QStringLiteral("rc_db-2026-02-01.sqlite"));
        exec_in(foreign, {QStringLiteral("create table notes (t text)")});
        // The foreign file has none of the program's tables and is passed over; the newest usable
        // backup is the 03-10 one.
        QCOMPARE(backup::newest_usable(db_file(p), folder(p)), old.last());

        // Built without a PC name, matching the three-argument path_for below.
        DailyBackup daily(db_file(p), {folder(p), {}});
        // Days 10 to 15 add six backups, sixteen in all for this database. Pruning takes old[0]
        // and old[1] but leaves the foreign file, so the folder holds fifteen.
        for (int day = 10; day < 16; ++day)
            QCOMPARE(daily.run(first.addDays(day)), QString());
        // Sixteen backups of this database: the two oldest went.
        QVERIFY(!QFile::exists(old[0]));
        QVERIFY(!QFile::exists(old[1]));
        QVERIFY(QFile::exists(old[2]));
        QVERIFY(QFile::exists(foreign));
        QCOMPARE(files_in(folder(p)).size(), backup::kept + 1);
        QCOMPARE(backup::newest_usable(db_file(p), folder(p)), backup::path_for(db_file(p), folder(p), first.addDays(15)));
    }

    void a_folder_setting_of_another_system_is_refused_and_said_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("by_environment");
        QTest::addColumn<bool>("refused");
        // Drive letters with either slash, a share path, and a drive given through the environment
        // are refused; a path starting with / is kept as written.
        QTest::newRow("a drive") << "E:\\백업" << false << true;
        QTest::newRow("a drive with slashes") << "E:/backup" << false << true;
        QTest::newRow("a share") << "\\\\server\\share\\백업" << false << true;
        QTest::newRow("a drive, by the environment") << "D:\\rc" << true << true;
        QTest::newRow("a folder of this PC") << "/srv/백업" << false << false;
    }

    void a_folder_setting_of_another_system_is_refused_and_said()
    {
        QFETCH(QString, setting);
        QFETCH(bool, by_environment);
        QFETCH(bool, refused);
        TestPlant p(TestPlant::OnDisk);
        fill(p, 1);
        // The working directory becomes an empty temporary one. A refused setting such as E:\백업 is
        // a relative name where paths start with /, and the test checks that nothing appears here.
        QTemporaryDir current;
        const QString was = QDir::currentPath();
        QVERIFY(QDir::setCurrent(current.path()));
        // Restores the working directory and clears the variable however the test ends.
        const auto back = qScopeGuard([&was] {
            QDir::setCurrent(was);
            qunsetenv("VELDARO_BACKUP_FOLDER");
        });
        // The setting comes either from the environment variable or from the backup_folder key of
        // the VELDARO section of the settings file.
        if (by_environment)
            qputenv("VELDARO_BACKUP_FOLDER", setting.toUtf8());
        else
            QVERIFY(ProfileFile::write(p.settings_path, {{QStringLiteral("VELDARO"), QStringLiteral("backup_folder"), setting}}));

        const backup::Folder folder = backup::folder_setting(p.settings_path, db_file(p));
        if (!refused) {
            QCOMPARE(folder.path, setting);
            QCOMPARE(folder.refusal, QString());
            return;
        }
        QCOMPARE(folder.path, QString());
        const QString named = by_environment ? QStringLiteral("VELDARO_BACKUP_FOLDER") : QStringLiteral("backup_folder");
        // The refusal names where the setting came from and the setting itself.
        for (const QString &part : {named, setting})
            QVERIFY2(folder.refusal.contains(part), qPrintable(folder.refusal));

        // Said once as a failed backup is, and no folder made anywhere.
        DailyBackup daily(db_file(p), folder);
        QStringList said;
        daily.say = [&said](const QString &text) { said << text; };
        // Both days are due and both runs return the refusal; report() is called each time, yet
        // say is called once.
        for (int day = 2; day < 4; ++day) {
            QVERIFY(daily.due(QDate(2026, 3, day)));
            const QString failure = daily.run(QDate(2026, 3, day));
            QCOMPARE(failure, folder.refusal);
            daily.report(failure);
        }
        QCOMPARE(said.size(), 1);
        QVERIFY(said.first().contains(named));
        // Hidden is included, so even a dot-named entry would show up.
        QCOMPARE(QDir(current.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        // The damaged file's notice says why there is no backup to offer.
        QVERIFY(backup::damage_notice(db_file(p), folder, QStringLiteral("malformed")).box.contains(folder.refusal));
    }

    void a_failing_backup_is_said_once_and_stops_nothing()
    {
        TestPlant p(TestPlant::OnDisk);
        fill(p, 1);
        // A file where the folder should be: no backup can be made.
        QFile blocker(folder(p));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        DailyBackup daily(db_file(p), {folder(p), {}});
        QStringList said;
        daily.say = [&](const QString &text) { said << text; };
        // The second day's identical failure is reported again but not said again.
        for (int i = 0; i < 2; ++i) {
            const QString failure = daily.run(QDate(2026, 3, 2 + i));
            QVERIFY(failure.contains(QStringLiteral("백업 폴더를 만들 수 없습니다")));
            daily.report(failure);
        }
        QCOMPARE(said.size(), 1);
        // The database itself is untouched and writable.
        add_order(p, "2026-03-03", "01", 6, 0);
    }

    void restore_refuses_what_is_not_a_sound_backup_of_ours_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("said");
        QTest::newRow("damaged") << "damaged" << "손상";
        QTest::newRow("not sqlite") << "text" << "SQLite 데이터베이스 파일이 아닙니다";
        QTest::newRow("another database") << "foreign" << "이 프로그램의 데이터베이스가 아닙니다";
        // The missing case leaves no file at the candidate path.
        QTest::newRow("missing") << "missing" << "읽을 수 없습니다";
    }
    void restore_refuses_what_is_not_a_sound_backup_of_ours()
    {
        QFETCH(QString, kind);
        QFETCH(QString, said);
        TestPlant p(TestPlant::OnDisk);
        fill(p, 2000);
        const QString made = backup::make(db_file(p), folder(p), QDate(2026, 3, 2));
        const QString candidate = p.dir.filePath(QStringLiteral("candidate.sqlite"));
        if (kind == QLatin1String("damaged")) {
            QVERIFY(QFile::copy(made, candidate));
            QFile f(candidate);
            QVERIFY(f.open(QIODevice::ReadWrite));
            // Pages in the middle overwritten, the header left as it was.
            f.seek(f.size() / 2);
            // Writes 3 * 4096 bytes from the middle of the file onward, so the header is intact
            // and the file is told apart from the not-SQLite case.
            f.write(QByteArray(3 * 4096, '\x5a'));
            f.close();
        } else if (kind == QLatin1String("text")) {
            QFile f(candidate);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[connection]\ndriver=postgres\n");
        } else if (kind == QLatin1String("foreign")) {
            // scalar_of creates the file with one table, making an SQLite database without any of
            // this program's tables.
            scalar_of(candidate, QStringLiteral("create table notes (t text)"));
        }
        // problem() gives the same reason that restore() is then expected to throw.
        QVERIFY(backup::problem(candidate).contains(said));
        add_order(p, "2026-03-03", "07", 6, 0);  // after the backup
        try {
            // restore must throw ActionError; reaching QFAIL means it did not.
            backup::restore(candidate, db_file(p), folder(p), QDateTime(QDate(2026, 3, 3), QTime(9, 0)));
            QFAIL("restored");
        } catch (const ActionError &e) {
            QVERIFY2(e.message().contains(said), qPrintable(e.message()));
        }
        // Nothing changed: the database still has what came after the backup.
        QCOMPARE(p.db().scalar(QStringLiteral("select count(*) from r_suju where seq = '07'")).toInt(), 1);
        // Only the backup made above is in the folder, so a refused restore keeps no copy of the
        // current database.
        QCOMPARE(QDir(folder(p)).entryList(QDir::Files).size(), 1);
    }

    void restore_refuses_a_backup_with_what_this_program_does_not_make_data()
    {
        QTest::addColumn<QStringList>("tampering");
        QTest::addColumn<QString>("named");
        // Each row alters a sound backup in one way and gives the object the refusal must name.
        // The rows cover a trigger, a view, a table, a column and an index, a known index or table
        // redefined, and an extra column in the stamp.
        QTest::newRow("a trigger")
            << QStringList{QStringLiteral("create trigger wipe_orders after insert on cholha"
                                          " begin delete from r_suju; delete from change_log; end")}
            << "트리거 wipe_orders";
        QTest::newRow("a view") << QStringList{QStringLiteral("create view every_order as select * from r_suju")}
                                << "뷰 every_order";
        QTest::newRow("a table") << QStringList{QStringLiteral("create table notes (t text)")} << "표 notes";
        QTest::newRow("a column") << QStringList{QStringLiteral("alter table r_suju add column evil varchar(10)")}
                                  << "열 r_suju.evil";
        QTest::newRow("an index") << QStringList{QStringLiteral("create index r_suju_memo on r_suju (memo)")}
                                  << "색인 r_suju_memo";
        QTest::newRow("an index made otherwise")
            << QStringList{QStringLiteral("drop index cholha_ix1"),
                           QStringLiteral("create index cholha_ix1 on cholha (o_return)")}
            << "색인 cholha_ix1의 정의";
        QTest::newRow("a table made otherwise")
            << QStringList{QStringLiteral("drop table youngup"),
                           QStringLiteral("create table youngup (code varchar(3), man varchar(40),"
                                          " primary key (code) on conflict replace)")}
            << "표 youngup의 정의";
        QTest::newRow("a stamp with more in it")
            << QStringList{QStringLiteral("alter table veldaro_backup add column note varchar(10)")}
            << "표 veldaro_backup의 정의";
    }

    void restore_refuses_a_backup_with_what_this_program_does_not_make()
    {
        QFETCH(QStringList, tampering);
        QFETCH(QString, named);
        TestPlant p(TestPlant::OnDisk);
        fill(p, 10);
        const QString made = backup::make(db_file(p), folder(p), QDate(2026, 3, 2));
        // The tampering is applied to the backup in place, in the folder.
        exec_in(made, tampering);
        const QString why = backup::problem(made);
        QVERIFY2(why.contains(named), qPrintable(why));
        QVERIFY2(why.contains(QStringLiteral("이 프로그램이 만들지 않은 것")), qPrintable(why));
        add_order(p, "2026-03-03", "07", 6, 0);  // after the backup
        try {
            backup::restore(made, db_file(p), folder(p), QDateTime(QDate(2026, 3, 3), QTime(9, 0)));
            QFAIL("restored");
        } catch (const ActionError &e) {
            QVERIFY2(e.message().contains(named), qPrintable(e.message()));
            // The message gives the backup's path in native separators.
            QVERIFY2(e.message().contains(QDir::toNativeSeparators(made)), qPrintable(e.message()));
        }
        QCOMPARE(p.db().scalar(QStringLiteral("select count(*) from r_suju where seq = '07'")).toInt(), 1);
        QCOMPARE(files_in(folder(p)), QStringList{QFileInfo(made).fileName()});
        // No file with .restoring in its name is left beside the database after the refusal.
        QCOMPARE(files_in(p.dir.path()).filter(QStringLiteral(".restoring")), QStringList());
        // Nor is it offered when the database is damaged.
        QCOMPARE(backup::newest_usable(db_file(p), folder(p)), QString());
    }

    void an_older_backup_without_an_added_table_or_index_is_put_back_data()
    {
        QTest::addColumn<QStringList>("older");
        // Each row removes something a current backup has: the change_log table, the index
        // r_suju_ix6, or the stamp. Such a backup still passes problem() and is restored.
        QTest::newRow("without the change log") << QStringList{QStringLiteral("drop table change_log")};
        QTest::newRow("without an added index") << QStringList{QStringLiteral("drop index r_suju_ix6")};
        QTest::newRow("of an earlier version, without a stamp") << QStringList{QStringLiteral("drop table veldaro_backup")};
    }

    void an_older_backup_without_an_added_table_or_index_is_put_back()
    {
        QFETCH(QStringList, older);
        TestPlant p(TestPlant::OnDisk);
        fill(p, 10);
        const QString made = backup::make(db_file(p), folder(p), QDate(2026, 3, 2));
        exec_in(made, older);
        QCOMPARE(backup::problem(made), QString());
        // The plant's database manager is dropped before the restore, as in the next test.
        p.dbm.reset();
        backup::restore(made, db_file(p), folder(p), QDateTime(QDate(2026, 3, 3), QTime(9, 0)));
        // All ten loads made by fill come back.
        QCOMPARE(scalar_of(db_file(p), QStringLiteral("select count(*) from cholha")).toInt(), 10);
    }

    void a_sound_backup_is_put_back_and_the_database_before_it_kept()
    {
        TestPlant p(TestPlant::OnDisk);
        fill(p, 10);
        const QString made = backup::make(db_file(p), folder(p), QDate(2026, 3, 2));
        add_order(p, "2026-03-03", "07", 6, 0);
        p.dbm.reset();  // the program ended
        // restore returns where the database before it was kept. The name holds the given time, so
        // 2026-03-03 09:00 gives 20260303-090000.
        const QString kept = backup::restore(made, db_file(p), folder(p), QDateTime(QDate(2026, 3, 3), QTime(9, 0)));
        QCOMPARE(scalar_of(db_file(p), QStringLiteral("select count(*) from r_suju where seq = '07'")).toInt(), 0);
        QCOMPARE(scalar_of(db_file(p), QStringLiteral("select count(*) from cholha")).toInt(), 10);
        // The restored file is in WAL journal mode.
        QCOMPARE(scalar_of(db_file(p), QStringLiteral("pragma journal_mode")).toString(), QStringLiteral("wal"));
        QCOMPARE(kept, QDir(folder(p)).filePath(QStringLiteral("rc_db-before-restore-20260303-090000.sqlite")));
        // The kept file still has order '07', which was added after the backup.
        QCOMPARE(scalar_of(kept, QStringLiteral("select count(*) from r_suju where seq = '07'")).toInt(), 1);
        // The backup's stamp stays with the backup.
        QCOMPARE(scalar_of(db_file(p), QStringLiteral("select count(*) from sqlite_master where name = 'veldaro_backup'")).toInt(), 0);
    }
};

// Runs the test class without a GUI application object.
QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
