#pragma once
#include "core/framework/report.h"
#include "core/framework/safe_output.h"

#include <QString>

namespace report {

// Writes the document as a PDF file (its folder is made, see
// safe_output::make_folder), whole or not at all and never through a
// symbolic link.  Throws ActionError when it cannot be written.
void write_pdf(const Document &document, const QString &path,
               safe_output::Readers readers = safe_output::Readers::Owner);

// folder/base_name.pdf, or base_name_2.pdf ... while a file has that name.
// A symbolic link is not passed over: the write refuses it and says so.
QString unused_pdf_path(const QString &folder, const QString &base_name);

}
