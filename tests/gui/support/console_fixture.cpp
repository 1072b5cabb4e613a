/*
 * Test fixture that builds the console on a test plant with PDF printing and, by default, fake
 * serial lines. The constructor creates the print folder, report output, QR ticket and hand
 * ticket, and puts raw pointers to them into plant.ctx. open() then creates the console from that
 * ctx and answers its login dialog. settle() blocks until the console has no pending reads, and
 * the click helpers call it after each click.
 */
#include "console_fixture.h"
#include "gui/data/login_window.h"
#include "gui/framework/board_grid.h"

#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

ConsoleFixture::ConsoleFixture(WindowPlant::Storage storage, Lines lines) : plant(storage)
{
    pdf_folder = plant.dir.filePath(QStringLiteral("printed"));
    QDir().mkpath(pdf_folder);
    reports = std::make_unique<ReportOutput>(pdf_folder);
    // The ticket takes *reports, so the report output must be built first.
    ticket = std::make_unique<TF_QR_SONGJANG>(*plant.dbm, plant.prompter, plant.clock, *reports);
    plant.ctx.reports = reports.get();
    plant.ctx.qr_songjang = ticket.get();
    // Built only after ctx.reports and ctx.qr_songjang are set, since it is given the whole ctx.
    handprint = std::make_unique<TF_HANDPRINT>(plant.ctx);
    plant.ctx.handprint = handprint.get();
    plant.ctx.outage_journal = plant.dir.filePath(QStringLiteral("outage_journal.jsonl"));
    // With RealLines, ctx.serial_lines is left as the plant set it.
    if (lines == FakeLines) {
        plant.ctx.serial_lines[0] = &line1;
        plant.ctx.serial_lines[1] = &line2;
    }
    plant.dbm->settings.comm1_port = QStringLiteral("1");
    plant.dbm->settings.comm1_speed = QStringLiteral("9600");
    plant.dbm->settings.comm2_port = QStringLiteral("2");
    plant.dbm->settings.comm2_speed = QStringLiteral("9600");
    plant.dbm->settings.top_margin = QStringLiteral("2");
    plant.dbm->settings.left_margin = QStringLiteral("1");
    plant.dbm->settings.mortar_code = QStringLiteral("9001");
    plant.dbm->settings.mortar_qty = QStringLiteral("0.5");
}

ConsoleFixture::~ConsoleFixture()
{
    // The console is destroyed first, while the reports, ticket and hand ticket it reaches through
    // ctx still exist.
    console.reset();
}

void ConsoleFixture::open(const QDate &day, const std::function<void(TF_PASS &)> &login)
{
    plant.clock.set(QDateTime(day, QTime(10, 0)));
    console = std::make_unique<TF_MAIN>(plant.ctx);
    // The spy is attached before show(), so a ready signal emitted during start-up is still
    // caught.
    QSignalSpy ready(console.get(), &TF_MAIN::ready);
    on_next_modal([login](QWidget *m) {
        // This assumes the first modal opened is the login dialog.
        auto *pass = static_cast<TF_PASS *>(m);
        if (login)
            login(*pass);
        else
            QTest::keyClick(pass->useredt, Qt::Key_Return);
    });
    console->resize(1280, 1024);
    console->show();
    if (!ready.wait(5000))
        qFatal("console did not come up");
    settle();
}

QStringList ConsoleFixture::printed() const
{
    return QDir(pdf_folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

void ConsoleFixture::settle() const
{
    // With no console it returns at once; a timeout only warns and does not stop the test.
    if (console && !QTest::qWaitFor([this] { return console->reads_pending() == 0; }, 10000))
        qWarning("the console's statements did not answer within 10 s");
}

void ConsoleFixture::click_row(BoardGrid *grid, int row) const
{
    // Clicks the centre of column 1 in the given row.
    const QRect r = grid->visualRect(grid->model()->index(row, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    settle();
}

void ConsoleFixture::double_click_row(BoardGrid *grid, int row, bool wait_for_answers) const
{
    const QPoint at = grid->visualRect(grid->model()->index(row, 1)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    // The double-click follows a single click and is ended by an explicit release.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, at);
    if (wait_for_answers)
        settle();
}
