#include "console_fixture.h"
#include "core/data/backup.h"
#include "core/data/data_module.h"
#include "core/plantlink/load_recorder.h"
#include "core/plantlink/plant_link.h"
#include "core/plantlink/reservation_slots.h"
#include "gui/console/reservation_desk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTest>

using Slots = ReservationSlots;

// The embedded database's file damaged under the console: the office is
// told once that it will not heal, with the newest backup and how to put
// it back, the loads wait in the journal meanwhile, and go in once the
// backup is back.
class TestDamagedFile : public QObject {
    Q_OBJECT

    static void fill_slot_1(ConsoleFixture &f)
    {
        ReservationSlots &m = *f.console->desk->slot_model;
        const int row = Slots::row_of(1, 1);
        m.set_field(row, Slots::OrderNo, QStringLiteral("01"));
        m.set_field(row, Slots::Product, QStringLiteral("1004"));
        m.set_field(row, Slots::Quantity, QStringLiteral("6"));
        m.set_field(row, Slots::VehicleNo, QStringLiteral("1111"));
        m.set_field(row, Slots::VehicleCode, QStringLiteral("81-1111-1"));
        m.set_field(row, Slots::Site, QStringLiteral("현장01"));
    }

    // Garbage over the root page of the loads' table: every statement that
    // reads or writes a load finds the file malformed.
    static void damage_the_loads(const WindowPlant &plant, const QString &file)
    {
        const int root = plant.db().scalar(QStringLiteral("select rootpage from sqlite_master where name = 'cholha'")).toInt();
        const int page = plant.db().scalar(QStringLiteral("pragma page_size")).toInt();
        plant.db().query(QStringLiteral("pragma wal_checkpoint(truncate)"));
        plant.db().connection().close();
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.seek(qint64(root - 1) * page));
        f.write(QByteArray(page, '\xA5'));
    }

private Q_SLOTS:
    void init()
    {
        if (test_engine() != QLatin1String("sqlite"))
            QSKIP("the embedded database's file");
    }

    void the_office_is_told_and_the_load_goes_in_after_the_restore()
    {
        ConsoleFixture f(WindowPlant::OnDisk);
        add_order(f.plant, "2026-03-02", "01", 30, 0);
        add_truck(f.plant, "81-1111-1", "1111", "YES");
        // Enough loads of an earlier month that the table has pages below its root.
        for (int i = 0; i < 300; ++i)
            add_load(f.plant, "2026-02-01", "2026-02-01", "01", "001", "81-1111-1",
                     qPrintable(QTime(6, 0).addSecs(i * 60).toString(QStringLiteral("HH:mm:ss"))), 6);
        const QString file = f.plant.dbm->connection_settings().sqlite_file;
        const QString folder = backup::default_folder(file);
        const QString good = backup::make(file, folder, QDate(2026, 3, 1));
        damage_the_loads(f.plant, file);
        if (QTest::currentTestFailed())
            return;

        f.open();
        // Said once, with the file, the newest backup and the command.
        QTRY_COMPARE(f.plant.prompter.errors.size(), 1);
        const QString box = f.plant.prompter.errors.first();
        for (const QString &part : {QStringLiteral("데이터베이스 파일이 손상되었습니다"), QDir::toNativeSeparators(file),
                                    QDir::toNativeSeparators(good), QStringLiteral("veldaro --restore")})
            QVERIFY2(box.contains(part), qPrintable(box));
        QTRY_VERIFY(f.console->journal_lab->isVisible());
        QVERIFY2(f.console->journal_lab->text().contains(QFileInfo(good).fileName()),
                 qPrintable(f.console->journal_lab->text()));

        // A load weighed now waits in the journal, set aside for nobody.
        f.console->link->switch_on();
        fill_slot_1(f);
        f.plant.clock.set(QDateTime(QDate(2026, 3, 2), QTime(10, 15, 0)));
        f.line1.feed("B");
        QTRY_COMPARE(f.console->loads_being_written(), 0);
        QCOMPARE(f.console->load_recorder().waiting(), 1);
        QVERIFY(!QFile::exists(f.plant.ctx.outage_journal + QStringLiteral(".rejected")));
        QTRY_COMPARE(f.printed().size(), 1);  // the ticket from the board's figures
        QCOMPARE(f.plant.prompter.errors.size(), 1);  // still said once

        // The office puts the backup back, as the box says, and starts again.
        f.console.reset();
        f.plant.db().connection().close();
        backup::restore(good, file, folder, QDateTime(QDate(2026, 3, 2), QTime(10, 20)));
        f.plant.prompter.errors.clear();
        f.open();
        QTRY_COMPARE(f.console->load_recorder().waiting(), 0);
        QCOMPARE(f.plant.db().scalar(QStringLiteral("select o_otime from cholha where o_fdate = '2026-03-02'")).toString(),
                 QStringLiteral("10:15:00"));
        QCOMPARE(f.plant.prompter.errors, QStringList());
        QTRY_VERIFY(!f.console->journal_lab->isVisible());
    }
};

QTEST_MAIN(TestDamagedFile)
#include "tst_damaged_file_db.moc"
