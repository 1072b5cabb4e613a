#include "core/framework/guarded.h"
#include "core/framework/korean_text.h"
#include "core/framework/workbook.h"
#include "gui/framework/report_output.h"
#include "gui/plantlink/ticket_report.h"
#include "file_modes.h"
#include "window_support.h"

#include <QDir>
#include <QFile>
#include <QTest>

// What the program leaves in folders an office shares: ticket copies (the
// PDF and its data file), PDF prints and exports.  Their names are
// predictable (date, order, trip, second), so a link planted under the next
// one must not make us write through it; and what we make is meant for its
// owner (or the office's group) whatever the umask.
namespace {
enum class Kind { TicketPdf, TicketJson, PdfPrint, Csv, Xlsx };

constexpr char victim_text[] = "[VELDARO]\r\nticket_copies=/home/office/copies\r\n";

TicketData ticket()
{
    TicketData t;
    t.year = QStringLiteral("2024");
    t.month = QStringLiteral("11");
    t.day = QStringLiteral("28");
    t.trip_no = QStringLiteral("7");
    t.order_no = QStringLiteral("05");
    t.customer_name = QStringLiteral("한빛건설");
    t.quantity = QStringLiteral("6.00");
    return t;
}

workbook::Sheet sheet()
{
    workbook::Sheet s;
    s.name = s.title = QStringLiteral("출하현황");
    s.columns = {{QStringLiteral("거래처"), {}}, {QStringLiteral("출하량"), QStringLiteral("#,##0.00")}};
    s.rows = {{QStringLiteral("한빛건설"), 6.0}};
    return s;
}

// One plant printing into a PDF folder at a fixed time and keeping ticket
// copies; each kind of output written where the program writes it.
struct Office {
    explicit Office(safe_output::Readers readers = safe_output::Readers::Owner)
        : report(*plant.dbm, plant.prompter, plant.clock, output, copies(), readers)
    {
        plant.dbm->settings.top_margin = QStringLiteral("2");
        plant.dbm->settings.left_margin = QStringLiteral("1");
        output.now = [this] { return plant.clock.now(); };
    }
    QString copies() const { return dir.filePath(QStringLiteral("copies")); }
    QString pdfs() const { return dir.filePath(QStringLiteral("pdf")); }

    // The file a kind of output goes to next, and the folder the program
    // makes for it (empty where the operator chose the folder).
    QString next(Kind kind) const
    {
        const QString copy = QDir(copies()).filePath(QStringLiteral("2024-11-28/2024-11-28_05_007_08-30-00"));
        switch (kind) {
        case Kind::TicketPdf:
            return copy + QStringLiteral(".pdf");
        case Kind::TicketJson:
            return copy + QStringLiteral(".json");
        case Kind::PdfPrint:
            return QDir(pdfs()).filePath(QStringLiteral("출하현황_20261210-083000-000.pdf"));
        case Kind::Csv:
            return dir.filePath(QStringLiteral("출하현황.csv"));
        case Kind::Xlsx:
            return dir.filePath(QStringLiteral("출하현황.xlsx"));
        }
        return {};
    }

    // Writes the kind; the message the operator sees, empty when none.
    QString write(Kind kind)
    {
        try {
            switch (kind) {
            case Kind::TicketPdf:
            case Kind::TicketJson:
                plant.dbm->ticket_data = ticket();
                if (!report.print_ticket())
                    return QStringLiteral("(not printed)");
                return plant.prompter.errors.value(0);
            case Kind::PdfPrint: {
                report::Document doc;
                doc.title = QStringLiteral("출하현황");
                doc.pages << report::Page();
                output.print(doc);
                break;
            }
            case Kind::Csv:
            case Kind::Xlsx:
                workbook::write(next(kind), sheet());
                break;
            }
        } catch (const ActionError &e) {
            return e.message();
        }
        return {};
    }

    WindowPlant plant;
    QTemporaryDir dir;
    ReportOutput output{dir.filePath(QStringLiteral("pdf"))};
    TF_QR_SONGJANG report;
};

}

Q_DECLARE_METATYPE(Kind)

class TestOutputFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { install_korean_fonts(); }

    void a_planted_link_is_refused_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("lead");
        QTest::newRow("ticket copy") << Kind::TicketPdf
                                     << "송장은 인쇄했으나 사본을 남기지 못했습니다. PDF 파일을 쓸 수 없습니다. ";
        QTest::newRow("ticket data file") << Kind::TicketJson
                                          << "송장은 인쇄했으나 사본을 남기지 못했습니다. 송장 자료 파일을 쓸 수 없습니다. ";
        QTest::newRow("PDF print") << Kind::PdfPrint << "PDF 파일을 쓸 수 없습니다. ";
        QTest::newRow("CSV export") << Kind::Csv << "파일을 저장하지 못했습니다. ";
        QTest::newRow("workbook export") << Kind::Xlsx << "파일을 저장하지 못했습니다. ";
    }
    void a_planted_link_is_refused()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, lead);
        Office office;
        const QString victim = office.plant.settings_path;
        {
            QFile f(victim);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(victim_text);
        }
        const QString planted = office.next(kind);
        QVERIFY(QDir().mkpath(QFileInfo(planted).absolutePath()));
        QVERIFY(QFile::link(victim, planted));

        const QString message = office.write(kind);
        QCOMPARE(message, lead + QStringLiteral("심볼릭 링크에는 쓰지 않습니다: ") + planted);
        QFile f(victim);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray(victim_text));
        QCOMPARE(QFileInfo(planted).symLinkTarget(), victim);
        QCOMPARE(QDir(QFileInfo(planted).absolutePath())
                     .entryList({QStringLiteral(".*.part")}, QDir::Files | QDir::Hidden | QDir::System),
                 QStringList());
    }

    // What is made: files 0600 and folders 0700, the ticket copies 0640
    // and 0750 where the office's group reads them; whatever the umask.
    void modes_of_what_is_made_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("mask");
        QTest::addColumn<bool>("group");
        QTest::addColumn<int>("file_mode");
        QTest::addColumn<int>("folder_mode");  // of the folders made; -1: none made
        for (int mask : {022, 000}) {
            const QByteArray m = ", umask " + QByteArray::number(mask, 8).rightJustified(3, '0');
            QTest::newRow("ticket copy" + m) << Kind::TicketPdf << mask << false << 0600 << 0700;
            QTest::newRow("ticket data file" + m) << Kind::TicketJson << mask << false << 0600 << 0700;
            QTest::newRow("ticket copy for the group" + m) << Kind::TicketPdf << mask << true << 0640 << 0750;
            QTest::newRow("ticket data file for the group" + m) << Kind::TicketJson << mask << true << 0640 << 0750;
            QTest::newRow("PDF print" + m) << Kind::PdfPrint << mask << false << 0600 << 0700;
            QTest::newRow("CSV export" + m) << Kind::Csv << mask << false << 0600 << -1;
            QTest::newRow("workbook export" + m) << Kind::Xlsx << mask << false << 0600 << -1;
        }
    }
    void modes_of_what_is_made()
    {
        QFETCH(Kind, kind);
        QFETCH(int, mask);
        QFETCH(bool, group);
        QFETCH(int, file_mode);
        QFETCH(int, folder_mode);
        Office office(group ? safe_output::Readers::Group : safe_output::Readers::Owner);
        {
            ScopedUmask set(mask);
            QCOMPARE(office.write(kind), QString());
        }
        const QString file = office.next(kind);
        QCOMPARE(mode_of(file), file_mode);
        if (folder_mode < 0)
            return;
        QCOMPARE(mode_of(QFileInfo(file).absolutePath()), folder_mode);
        if (kind != Kind::PdfPrint)
            QCOMPARE(mode_of(office.copies()), folder_mode);  // the copies folder, made too
    }
};

QTEST_MAIN(TestOutputFiles)
#include "tst_output_files.moc"
