/*
 * Drives the communication dialog and the option dialog through their widgets on a WindowPlant
 * fixture. Accepting with But_Seting writes the in-memory settings on the dbm and the file at
 * plant.settings_path together; closing or a failed write changes neither. Every test builds its
 * own WindowPlant, so no state carries over from one test to the next. The prompter records each
 * message shown, and the tests check refusals and write errors through it. The option dialog
 * checks the mortar quantity before it writes anything.
 */
#include "gui/data/comm_dialog.h"
#include "gui/data/option_dialog.h"
#include "core/framework/profile_file.h"
#include "window_support.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The two settings dialogs write the file and the running settings at once.
class TestSettingsDialogs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void comm_dialog_shows_and_writes_the_four_values()
    {
        WindowPlant plant;
        // Preset values must appear as the combo boxes' current text when the dialog opens.
        plant.dbm->settings.comm1_port = QStringLiteral("3");
        plant.dbm->settings.comm1_speed = QStringLiteral("9600");
        TF_COMM dialog(*plant.dbm, plant.prompter);
        dialog.show();
        QCOMPARE(dialog.comm_port_edit1->currentText(), QStringLiteral("3"));
        QCOMPARE(dialog.comm_speed_edit1->currentText(), QStringLiteral("9600"));
        // The lists hold 8 ports and 13 speeds, and the last speed is 921600.
        QCOMPARE(dialog.comm_port_edit1->count(), 8);
        QCOMPARE(dialog.comm_speed_edit2->count(), 13);
        QCOMPARE(dialog.comm_speed_edit2->itemText(12), QStringLiteral("921600"));

        dialog.comm_port_edit2->setCurrentText(QStringLiteral("2"));
        dialog.comm_speed_edit2->setCurrentText(QStringLiteral("14400"));  // not in the list
        // But_Seting accepts the dialog and writes all four values.
        QTest::mouseClick(dialog.But_Seting, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(plant.dbm->settings.comm2_speed, QStringLiteral("14400"));
        QCOMPARE(plant.dbm->settings.comm2_port, QStringLiteral("2"));
        const ProfileFile file(plant.settings_path);
        // The file holds the edited speed for the second port and the unedited port of the first,
        // so every value is written and not only the changed ones.
        QCOMPARE(file.read(QStringLiteral("통신2"), QStringLiteral("속도")), QStringLiteral("14400"));
        QCOMPARE(file.read(QStringLiteral("통신1"), QStringLiteral("포트")), QStringLiteral("3"));
    }

    void option_dialog_writes_all_twelve_and_they_take_effect_at_once()
    {
        WindowPlant plant;
        // The preset top margin must appear in its box.
        plant.dbm->settings.top_margin = QStringLiteral("2");
        plant.dbm->settings.comm1_port = QStringLiteral("1");
        TF_OPTION dialog(*plant.dbm, plant.prompter);
        dialog.show();
        QCOMPARE(dialog.edt_top->text(), QStringLiteral("2"));
        // One entry for each of the twelve option boxes.
        const QList<QPair<QLineEdit *, QString>> typed{
            {dialog.mol_code_edit, "9001"}, {dialog.mol_m3_edit, "0.5"},
            {dialog.cement_edit, "보통포틀랜드"}, {dialog.gravel_edit, "25mm"},
            {dialog.japum_edit, "AE제"}, {dialog.con_edit, "레디믹스트"},
            {dialog.dam_edit, "홍길동"}, {dialog.yum_edit, "0.3"},
            {dialog.kong_edit, "4.5"}, {dialog.bigo_edit, "메모 똠"},
            {dialog.edt_top, "12"}, {dialog.edt_left, "abc"},  // not checked: stored as typed
        };
        for (const auto &[box, text] : typed)
            box->setText(text);
        QTest::mouseClick(dialog.But_Seting, Qt::LeftButton);

        const PlantSettings &s = plant.dbm->settings;
        QCOMPARE(s.top_margin, QStringLiteral("12"));
        QCOMPARE(s.left_margin, QStringLiteral("abc"));
        QCOMPARE(s.remark_text, QStringLiteral("메모 똠"));
        QCOMPARE(s.person_in_charge, QStringLiteral("홍길동"));
        // Stays at the preset "1" because the option dialog does not change the comm values.
        QCOMPARE(s.comm1_port, QStringLiteral("1"));  // not the dialog's
        const PlantSettings reread = PlantSettings::load(plant.settings_path);
        // Each option key gives a pointer to a member, so reloaded and running settings are
        // compared field by field for all of them.
        for (const PlantSettings::Key &k : PlantSettings::option_keys())
            QCOMPARE(reread.*(k.field), s.*(k.field));
        // The preset "1" held in memory was never written, which shows the dialog wrote only its
        // own keys.
        QCOMPARE(reread.comm1_port, QString());  // the dialog wrote no comm keys
    }

    // The mortar button puts the mortar quantity into a slot: one the frame
    // could not carry is refused here and nothing is written; an empty one
    // (no mortar) is kept.  The default operator goes into the change log:
    // its box keeps no more than that column.
    void the_mortar_quantity_is_a_slots_quantity_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");  // "-": refused
        // Each of these typed texts must be refused, including 10 and the exponent form.
        for (const char *text : {"nan", "inf", "-0.5", "1e3", "10", "0,5"})
            QTest::newRow(text) << QString::fromLatin1(text) << QStringLiteral("-");
        // Surrounding blanks are trimmed, so " 0.5" is stored as "0.5".
        QTest::newRow("' 0.5'") << " 0.5" << QStringLiteral("0.5");
        // Empty text is kept as a null QString, meaning no mortar.
        QTest::newRow("empty") << "" << QString();
    }

    void the_mortar_quantity_is_a_slots_quantity()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        WindowPlant plant;
        plant.dbm->settings.mortar_qty = QStringLiteral("0.3");
        TF_OPTION dialog(*plant.dbm, plant.prompter);
        dialog.show();
        dialog.mol_m3_edit->setText(typed);
        // Sixty copies of one character are typed, and the box keeps only 40, the length of that
        // change-log column.
        dialog.dam_edit->setText(QString(60, QChar(0xAE40)));
        QCOMPARE(dialog.dam_edit->text(), QString(40, QChar(0xAE40)));
        QTest::mouseClick(dialog.But_Seting, Qt::LeftButton);
        if (stored == QLatin1String("-")) {
            // A refusal shows exactly one message, which begins with the field's label and the
            // quote.
            QCOMPARE(plant.prompter.shown.size(), 1);
            QVERIFY2(plant.prompter.last().startsWith(QStringLiteral("몰탈수량 '")), qPrintable(plant.prompter.last()));
            QVERIFY(dialog.isVisible());
            // The box goes back to the stored 0.3, and neither the settings nor the file change;
            // the file is never created.
            QCOMPARE(dialog.mol_m3_edit->text(), QStringLiteral("0.3"));
            QCOMPARE(plant.dbm->settings.mortar_qty, QStringLiteral("0.3"));
            QVERIFY(!QFile::exists(plant.settings_path));
        } else {
            QCOMPARE(plant.prompter.shown, QStringList());
            QCOMPARE(plant.dbm->settings.mortar_qty, stored);
            // Reloading the file gives the same value that is held in memory.
            QCOMPARE(PlantSettings::load(plant.settings_path).mortar_qty, stored);
        }
    }

    void the_close_box_discards()
    {
        WindowPlant plant;
        plant.dbm->settings.mortar_code = QStringLiteral("9001");
        {
            TF_OPTION dialog(*plant.dbm, plant.prompter);
            dialog.show();
            dialog.mol_code_edit->setText(QStringLiteral("1234"));
            dialog.close();
        }
        {
            TF_COMM dialog(*plant.dbm, plant.prompter);
            dialog.show();
            dialog.comm_port_edit1->setCurrentText(QStringLiteral("7"));
            dialog.close();
        }
        QCOMPARE(plant.dbm->settings.mortar_code, QStringLiteral("9001"));
        // Stays empty, as WindowPlant starts it, because the typed 7 was discarded.
        QCOMPARE(plant.dbm->settings.comm1_port, QString());
        QVERIFY(!QFile::exists(plant.settings_path));
    }

    void a_file_that_cannot_be_written_is_reported_and_the_dialog_stays()
    {
        WindowPlant plant;
        // A plain file named blocker stands where the settings path needs a directory, so the
        // write must fail.
        const QString blocked = plant.dir.filePath(QStringLiteral("blocker"));
        QFile f(blocked);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        TF_DBMDL dbm(blocked + QStringLiteral("/Vorn.Ini"), test_connection());
        TF_COMM dialog(dbm, plant.prompter);
        dialog.show();
        dialog.comm_port_edit1->setCurrentText(QStringLiteral("4"));
        QTest::mouseClick(dialog.But_Seting, Qt::LeftButton);
        // One error is reported, the dialog stays open, and the running settings are unchanged.
        QCOMPARE(plant.prompter.errors.size(), 1);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dbm.settings.comm1_port, QString());
    }
};

QTEST_MAIN(TestSettingsDialogs)
#include "tst_settings_dialogs.moc"
