/*
 * Sends a report either to a PDF file in a set folder or to the default printer, and shows it in a
 * print preview dialog. print takes the folder mode whenever pdf_folder_ is non-empty; otherwise
 * it checks the printer name at several gates before drawing with report::render. preview aims a
 * QPrinter at that printer or at a PDF file, and the dialog's paintRequested draws the pages.
 * set_up and pdf_path serve both paths. default_printer_name and now are read on each call, so
 * they can be replaced before printing. Every failure leaves as an ActionError.
 */
#include "gui/framework/report_output.h"
#include "core/framework/guarded.h"
#include "core/framework/report_pdf.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QScreen>

#include <optional>

namespace {
// Full-page mode makes the painter's coordinates cover the whole sheet, not just the printable
// area. The paper size comes from the document only when keep_printer_paper is false; true leaves
// the size the printer already has.
void set_up(QPrinter &printer, const report::Document &document, bool keep_printer_paper)
{
    printer.setFullPage(true);
    printer.setDocName(document.title);
    printer.setPageOrientation(document.setup.orientation);
    if (!keep_printer_paper)
        printer.setPageSize(document.setup.paper);
}

// The file a print in the folder mode goes to: the title and the time.
QString pdf_path(const QString &folder, const QString &title, const QDateTime &at)
{
    // Each run of slashes, colons, the other characters in the set and whitespace becomes one
    // underscore, so "Daily list: A/B" gives "Daily_list_A_B". A title made only of such
    // characters still yields "_", so the fallback below covers only an empty title.
    QString base = title;
    base.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|\\s]+")), QStringLiteral("_"));
    if (base.isEmpty())
        base = QStringLiteral("report");
    // The millisecond stamp keeps names from separate prints apart. The base and the folder then
    // go to report::unused_pdf_path, which gives the final path.
    base += QLatin1Char('_') + at.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    return report::unused_pdf_path(folder, base);
}
}

ReportOutput::ReportOutput(QString pdf_folder)
    : default_printer_name([] { return QPrinterInfo::defaultPrinterName(); }),
      pdf_folder_(std::move(pdf_folder))
{
}

QString ReportOutput::print(const report::Document &document) const
{
    // In the folder mode no printer is consulted at all, and the caller gets the file's path
    // instead of a printer name.
    if (!pdf_folder_.isEmpty()) {
        const QString path = pdf_path(pdf_folder_, document.title, now());
        report::write_pdf(document, path);
        return path;
    }

    // Without a printer Qt would quietly make a PDF file nobody sees.
    const QString name = default_printer_name ? default_printer_name() : QString();
    if (name.isEmpty())
        throw ActionError(QStringLiteral("프린터가 없습니다. 기본 프린터를 설치하십시오. (%1 인쇄 안 됨)")
                              .arg(document.title));
    // An unknown name makes Qt print to the system's default printer, or,
    // without one, to a PDF file nobody sees.
    if (QPrinterInfo::printerInfo(name).isNull())
        throw ActionError(QStringLiteral("프린터 \"%1\"을(를) 쓸 수 없습니다. (%2 인쇄 안 됨)")
                              .arg(name, document.title));
    // After the name is set, it is checked three ways: the printer must be valid, its output must
    // be native and not PDF, and Qt must have kept exactly the name given.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(name);
    if (!printer.isValid() || printer.outputFormat() != QPrinter::NativeFormat || printer.printerName() != name)
        throw ActionError(QStringLiteral("프린터 \"%1\"을(를) 쓸 수 없습니다. (%2 인쇄 안 됨)")
                              .arg(name, document.title));
    set_up(printer, document, document.setup.printer_paper);
    QPainter painter;
    if (!painter.begin(&printer))
        throw ActionError(QStringLiteral("프린터 \"%1\"에 인쇄를 시작할 수 없습니다. (%2 인쇄 안 됨)")
                              .arg(name, document.title));
    report::render(painter, printer, document);
    // A failed end() or an error state after drawing may mean pages were partly sent, so the
    // message asks the operator to check instead of saying nothing was printed.
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        throw ActionError(QStringLiteral("프린터 \"%1\"의 인쇄 작업이 실패했습니다. %2이(가) 인쇄되었는지 확인하십시오.")
                              .arg(name, document.title));
    return name;
}

void ReportOutput::preview(const report::Document &document, QWidget *parent) const
{
    QPrinter printer(QPrinter::HighResolution);
    const QString name = default_printer_name ? default_printer_name() : QString();
    // The printer is used only outside the folder mode and when a default exists. Otherwise the
    // preview prints to a PDF file named as print names it, in the folder, or in the home
    // directory when there is no folder.
    if (pdf_folder_.isEmpty() && !name.isEmpty()) {
        printer.setPrinterName(name);
    } else {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf_path(pdf_folder_.isEmpty() ? QDir::homePath() : pdf_folder_, document.title,
                                           now()));
    }
    // Unlike print, the preview always applies the document's own paper size.
    set_up(printer, document, false);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(document.title);
    // An error from writing the file is kept here and thrown only after exec() returns, so it
    // never has to pass through the dialog's event handling.
    std::optional<ActionError> not_written;
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter *to) {
        // Printed from the preview into a PDF file: Qt would write it by
        // name, through a link planted there; written as every PDF is.
        if (to->paintEngine() && to->paintEngine()->type() == QPaintEngine::Pdf
            && !to->outputFileName().isEmpty()) {
            try {
                report::write_pdf(document, to->outputFileName());
            } catch (const ActionError &e) {
                not_written = e;
            }
            // The file is already written, so nothing is drawn through a painter for this request.
            return;
        }
        // Other targets, such as the printer or the preview's own pages, get the document drawn
        // directly.
        QPainter painter(to);
        report::render(painter, *to, document);
    });
    // Full screen also where no window manager maximises.
    dialog.setGeometry(dialog.screen()->availableGeometry());
    dialog.setWindowState(Qt::WindowMaximized);
    // exec() blocks until the operator closes the preview.
    dialog.exec();
    if (not_written)
        throw *not_written;
}
