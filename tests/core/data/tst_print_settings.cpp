/*
 * Checks PrintSettings::load. The PDF folder, the ticket copy folder and the group flag are read
 * from their own section of a CP949-encoded settings file, with blanks around values trimmed. A
 * set environment variable, even an empty one, replaces the file's value. init and cleanup clear
 * the three variables so that no test sees another's.
 */
#include "core/data/print_settings.h"
#include "core/framework/korean_text.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The PDF folders live in a section of their own in the settings file; the
// environment overrides them.
class TestPrintSettings : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        qunsetenv("VELDARO_PRINT_TO_PDF");
        qunsetenv("VELDARO_TICKET_COPIES");
        qunsetenv("VELDARO_TICKET_COPIES_GROUP");
    }
    void cleanup() { init(); }

    void file_and_environment_data()
    {
        QTest::addColumn<QByteArray>("pdf_env");  // "-" leaves it unset
        QTest::addColumn<QString>("pdf_folder");
        QTest::addColumn<QString>("copy_folder");
        // The folders are kept as written, backslashes and all.
        QTest::newRow("from the file, backslashes kept") << QByteArray("-") << "D:\\송장\\pdf" << "D:\\송장\\사본";
        QTest::newRow("environment wins") << QByteArray("/tmp/out") << "/tmp/out" << "D:\\송장\\사본";
        // A set but empty variable gives an empty PDF folder, which turns PDF output off, while
        // the copy folder still comes from the file.
        QTest::newRow("set but empty turns it off") << QByteArray("") << "" << "D:\\송장\\사본";
    }
    void file_and_environment()
    {
        QFETCH(QByteArray, pdf_env);
        QFETCH(QString, pdf_folder);
        QFETCH(QString, copy_folder);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Vorn.Ini"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Another section comes first, so the reader must pick its own section. The copy folder
        // has blanks around it, which must be trimmed away.
        f.write(cp949::encode(QStringLiteral("[여백]\r\n윗여백=2\r\n[VELDARO]\r\nprint_to_pdf=D:\\송장\\pdf\r\n"
                                             "ticket_copies= D:\\송장\\사본 \r\n")));
        f.close();
        if (pdf_env != "-")
            qputenv("VELDARO_PRINT_TO_PDF", pdf_env);
        const PrintSettings s = PrintSettings::load(path);
        QCOMPARE(s.pdf_folder, pdf_folder);
        QCOMPARE(s.ticket_copy_folder, copy_folder);
    }

    void nothing_set_means_the_printer_and_no_copies()
    {
        // A missing file gives the defaults: the printer, no copies and no group access.
        const PrintSettings s = PrintSettings::load(QStringLiteral("/nonexistent/Vorn.Ini"));
        QVERIFY(s.pdf_folder.isEmpty());
        QVERIFY(s.ticket_copy_folder.isEmpty());
        QVERIFY(!s.ticket_copies_group);
    }

    // Only "1" lets the office group read the ticket copies.
    void copies_for_the_group_data()
    {
        QTest::addColumn<QString>("line");      // in [VELDARO]
        QTest::addColumn<QByteArray>("env");    // "-" leaves it unset
        QTest::addColumn<bool>("group");
        QTest::newRow("1") << "ticket_copies_group=1" << QByteArray("-") << true;
        // Blanks around the 1 are trimmed before the comparison.
        QTest::newRow("1 with blanks") << "ticket_copies_group= 1 " << QByteArray("-") << true;
        QTest::newRow("0") << "ticket_copies_group=0" << QByteArray("-") << false;
        QTest::newRow("another word") << "ticket_copies_group=yes" << QByteArray("-") << false;
        QTest::newRow("not there") << "" << QByteArray("-") << false;
        QTest::newRow("environment turns it on") << "" << QByteArray("1") << true;
        // An empty variable overrides the file's 1 and turns group access off.
        QTest::newRow("environment set but empty turns it off") << "ticket_copies_group=1" << QByteArray("")
                                                                << false;
    }
    void copies_for_the_group()
    {
        QFETCH(QString, line);
        QFETCH(QByteArray, env);
        QFETCH(bool, group);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Vorn.Ini"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(cp949::encode(QStringLiteral("[VELDARO]\r\nticket_copies=D:\\사본\r\n") + line
                              + QStringLiteral("\r\n")));
        f.close();
        if (env != "-")
            qputenv("VELDARO_TICKET_COPIES_GROUP", env);
        QCOMPARE(PrintSettings::load(path).ticket_copies_group, group);
    }
};

QTEST_MAIN(TestPrintSettings)
#include "tst_print_settings.moc"
