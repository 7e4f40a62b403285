#pragma once
#include "ReportDocument.h"

#include <functional>

class QIODevice;
class QPagedPaintDevice;

// The file formats a report can be written to.
enum class ReportFileFormat { Pdf, Html, Rtf, Text };

// Every format with its name and file extension, in the order the output options offer them.
struct ReportFileType
{
    ReportFileFormat format;
    QString name;
    QString extension;
};
const QList<ReportFileType>& reportFileTypes();

// Told the number of each page as it is rendered.
using PageProgress = std::function<void(int)>;

// Paints the pages on a paged device (PDF writer, printer) whose page is the whole paper.
void paintReport(const ReportDocument& document, QPagedPaintDevice& device, const PageProgress& progress = {});

// Writes the document in a file format. PDF keeps real text; the text formats write a page as
// lines of characters, pages apart (form feed, page break, one block per page).
void writeReport(const ReportDocument& document, ReportFileFormat format, QIODevice& out, const PageProgress& progress = {});

// Writes the file whole or not at all: the text goes to a temporary file in the same folder that
// takes the chosen name only when complete. A failure raises an error that names the file and
// the reason; the chosen name is left as it was.
void saveReport(const ReportDocument& document, ReportFileFormat format, const QString& fileName,
                const PageProgress& progress = {});
