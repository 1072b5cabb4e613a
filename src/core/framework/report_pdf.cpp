/*
 * Renders report documents to PDF and picks free file names for them. write_pdf paints the whole
 * document into a memory buffer first, and only then has safe_output make the folder and write the
 * bytes, so a failed render leaves no file on disk.
 */
#include "core/framework/report_pdf.h"
#include "core/framework/guarded.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>

namespace report {

QString unused_pdf_path(const QString &folder, const QString &base_name)
{
    const QDir dir(folder);
    // A symbolic link counts as free, so the name is used and the write then refuses it.
    const auto taken = [](const QString &path) {
        const QFileInfo info(path);
        return info.exists() && !info.isSymLink();
    };
    QString path = dir.filePath(base_name + QStringLiteral(".pdf"));
    // With report.pdf and report_2.pdf present, the result is report_3.pdf.
    for (int n = 2; taken(path); ++n)
        path = dir.filePath(QStringLiteral("%1_%2.pdf").arg(base_name).arg(n));
    return path;
}

void write_pdf(const report::Document &document, const QString &path, safe_output::Readers readers)
{
    const QString failed = QStringLiteral("PDF 파일을 쓸 수 없습니다");
    // Made in memory: the file itself is written by safe_output.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setTitle(document.title);
        writer.setCreator(QStringLiteral("VELDARO"));
        writer.setResolution(1200);
        // Zero margins: the page's whole area is left to report::render.
        writer.setPageLayout(QPageLayout(document.setup.paper, document.setup.orientation, QMarginsF()));
        QPainter painter;
        if (!painter.begin(&writer))
            throw ActionError(failed + QStringLiteral(": ") + QDir::toNativeSeparators(path));
        report::render(painter, writer, document);
        if (!painter.end())
            throw ActionError(failed + QStringLiteral(": ") + QDir::toNativeSeparators(path));
    }
    safe_output::make_folder(QFileInfo(path).absolutePath(), failed, readers);
    safe_output::write(path, pdf.data(), failed, readers);
}

}
