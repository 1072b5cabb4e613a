#include "core/framework/guarded.h"
#include "core/framework/safe_output.h"
#include "file_modes.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// Files written into folders other accounts may write to: never through a
// symbolic link planted there, never into a folder anyone may fill with
// links, and with the modes meant whatever the umask.
namespace {
constexpr char victim_text[] = "the settings file a link points at\n";

QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

bool put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}


QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}


}

class TestSafeOutput : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A link planted where the file or its temporary goes, or a folder
    // anyone may fill with links: refused, naming what is wrong, and the
    // file the link points at keeps every byte.
    void refused_data()
    {
        QTest::addColumn<QString>("plant");   // "link", "dangling link", "part link"
        QTest::addColumn<int>("folder_mode");
        QTest::addColumn<QString>("named");   // relative to the target folder, "." the folder
        QTest::addColumn<QString>("reason");
        QTest::newRow("link to a file") << "link" << 0700 << "out.json" << "심볼릭 링크에는 쓰지 않습니다";
        QTest::newRow("link to nothing yet") << "dangling link" << 0700 << "out.json"
                                             << "심볼릭 링크에는 쓰지 않습니다";
        QTest::newRow("link on the temporary name") << "part link" << 0700 << ".out.json.part"
                                                    << "심볼릭 링크에는 쓰지 않습니다";
        QTest::newRow("link in a sticky folder") << "link" << 01777 << "out.json" << "심볼릭 링크에는 쓰지 않습니다";
        QTest::newRow("folder anyone may write") << "" << 0777 << "." << "다른 계정도 쓸 수 있는 폴더";
        QTest::newRow("folder others may write, not its group") << "" << 0703 << "."
                                                                << "다른 계정도 쓸 수 있는 폴더";
    }
    void refused()
    {
        QFETCH(QString, plant);
        QFETCH(int, folder_mode);
        QFETCH(QString, named);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString victim = dir.filePath(QStringLiteral("Vorn.Ini"));
        QVERIFY(put(victim, victim_text));
        const QString folder = dir.filePath(QStringLiteral("shared"));
        QVERIFY(QDir().mkdir(folder));
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), mode_t(folder_mode)) == 0);
        const QString target = QDir(folder).filePath(QStringLiteral("out.json"));
        const QString gone = dir.filePath(QStringLiteral("made-through-a-link"));
        if (plant == QLatin1String("link"))
            QVERIFY(QFile::link(victim, target));
        else if (plant == QLatin1String("dangling link"))
            QVERIFY(QFile::link(gone, target));
        else if (plant == QLatin1String("part link"))
            QVERIFY(QFile::link(victim, QDir(folder).filePath(QStringLiteral(".out.json.part"))));
        const QStringList before = entries(folder);

        const QString message = refusal_of([&] {
            safe_output::write(target, QByteArray("{\"overwritten\": true}"), QStringLiteral("자료 파일을 쓸 수 없습니다"));
        });
        QVERIFY2(message.startsWith(QStringLiteral("자료 파일을 쓸 수 없습니다. ") + reason), qPrintable(message));
        const QString path = QDir::cleanPath(QDir(folder).filePath(named));
        QVERIFY2(message.endsWith(QStringLiteral(": ") + QDir::toNativeSeparators(path)), qPrintable(message));
        QCOMPARE(read(victim), QByteArray(victim_text));
        QVERIFY(!QFileInfo::exists(gone));
        QCOMPARE(entries(folder), before);  // the links stay, nothing is left beside them
    }

    // The sticky bit lets only a file's owner remove or replace it: such
    // a folder (/tmp, a common drop folder) is used, as is one the office's
    // group may write.
    void folders_used_data()
    {
        QTest::addColumn<int>("folder_mode");
        QTest::newRow("anyone, sticky") << 01777;
        QTest::newRow("the group") << 02770;
        QTest::newRow("the owner") << 0755;
    }
    void folders_used()
    {
        QFETCH(int, folder_mode);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("drop"));
        QVERIFY(QDir().mkdir(folder));
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), mode_t(folder_mode)) == 0);
        const QString target = QDir(folder).filePath(QStringLiteral("list.csv"));
        safe_output::write(target, QByteArray("a,b\r\n"), QStringLiteral("x"));
        QCOMPARE(read(target), QByteArray("a,b\r\n"));
        QCOMPARE(entries(folder), QStringList{"list.csv"});
    }

    // Saved again over an older file, or after a write that was cut off:
    // replaced whole, nothing left beside it.
    void an_older_file_and_a_cut_off_temporary_are_replaced_data()
    {
        QTest::addColumn<QString>("left");
        QTest::newRow("older file") << "list.csv";
        QTest::newRow("temporary of a cut-off write") << ".list.csv.part";
    }
    void an_older_file_and_a_cut_off_temporary_are_replaced()
    {
        QFETCH(QString, left);
        QTemporaryDir dir;
        QVERIFY(put(dir.filePath(left), QByteArray("old and longer than the new one")));
        const QString target = dir.filePath(QStringLiteral("list.csv"));
        safe_output::write(target, QByteArray("new"), QStringLiteral("x"));
        QCOMPARE(read(target), QByteArray("new"));
        QCOMPARE(entries(dir.path()), QStringList{"list.csv"});
    }

    void a_folder_that_is_not_there_is_named()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("gone/list.csv"));
        const QString message
            = refusal_of([&] { safe_output::write(target, QByteArray("x"), QStringLiteral("파일을 저장하지 못했습니다")); });
        QVERIFY2(message.startsWith(QStringLiteral("파일을 저장하지 못했습니다. ") + QDir::toNativeSeparators(target)),
                 qPrintable(message));
        QCOMPARE(entries(dir.path()), QStringList());
    }

    // Files and folders get the mode meant, not what the umask leaves of it.
    void modes_whatever_the_umask_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<bool>("group");
        QTest::addColumn<int>("file_mode");
        QTest::addColumn<int>("folder_mode");
        for (int mask : {022, 000, 077}) {
            const QByteArray m = QByteArray::number(mask, 8).rightJustified(3, '0');
            QTest::newRow("owner, umask " + m) << mask << false << 0600 << 0700;
            QTest::newRow("group, umask " + m) << mask << true << 0640 << 0750;
        }
    }
    void modes_whatever_the_umask()
    {
        QFETCH(int, mask);
        QFETCH(bool, group);
        QFETCH(int, file_mode);
        QFETCH(int, folder_mode);
        QTemporaryDir dir;
        const auto readers = group ? safe_output::Readers::Group : safe_output::Readers::Owner;
        const QString copies = dir.filePath(QStringLiteral("copies"));
        const QString day = QDir(copies).filePath(QStringLiteral("2026-12-10"));
        const QString file = QDir(day).filePath(QStringLiteral("ticket.pdf"));
        {
            ScopedUmask set(mask);
            safe_output::make_folder(day, QStringLiteral("x"), readers);
            safe_output::write(file, QByteArray("%PDF"), QStringLiteral("x"), readers);
            QVERIFY(put(dir.filePath(QStringLiteral("older")), "x"));
            QVERIFY(::chmod(QFile::encodeName(dir.filePath(QStringLiteral("older"))).constData(), 0644) == 0);
            // An older file replaced: the new one's mode, not the old one's.
            safe_output::write(dir.filePath(QStringLiteral("older")), QByteArray("y"), QStringLiteral("x"), readers);
        }
        QCOMPARE(mode_of(copies), folder_mode);
        QCOMPARE(mode_of(day), folder_mode);
        QCOMPARE(mode_of(file), file_mode);
        QCOMPARE(mode_of(dir.filePath(QStringLiteral("older"))), file_mode);
    }

    // A folder that is there is the office's: its mode is left alone.  In
    // a folder that hands its group down (setgid) a new one keeps doing so,
    // so the copies in it belong to the office's group.
    void a_folder_that_is_there_keeps_its_mode()
    {
        QTemporaryDir dir;
        const QString shared = dir.filePath(QStringLiteral("shared"));
        QVERIFY(QDir().mkdir(shared));
        QVERIFY(::chmod(QFile::encodeName(shared).constData(), 02770) == 0);
        safe_output::make_folder(QDir(shared).filePath(QStringLiteral("day")), QStringLiteral("x"),
                                 safe_output::Readers::Group);
        QCOMPARE(mode_of(shared), 02770);
        QCOMPARE(mode_of(QDir(shared).filePath(QStringLiteral("day"))), 02750);
    }
};

QTEST_MAIN(TestSafeOutput)
#include "tst_safe_output.moc"
