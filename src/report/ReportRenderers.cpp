/*
 * Renders a finished ReportDocument on a paged paint device or writes it as PDF, HTML, RTF or
 * plain text. PDF and printers go through paintReport, which draws every run at its own position,
 * the whole report shrunk when it is wider than the paper; the three text formats read each page
 * through pageLines and write its segments in order. Each renderer reports a page's number before
 * rendering it. saveReport wraps writeReport in a QSaveFile so the named file is replaced only
 * when the write succeeds.
 */
#include "ReportRenderers.h"

#include "ErroPrograma.h"
#include "PageLines.h"
#include "ReportCanvas.h"

#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>

// Lets ReportFont be a QHash key in paintReport; it hashes the same four fields operator==
// compares.
inline size_t qHash(const ReportFont& font, size_t seed = 0)
{
    return qHashMulti(seed, font.face, font.size, font.bold, font.underline);
}

namespace {

// The progress callback is optional: an empty one is skipped.
void tell(const PageProgress& progress, int page)
{
    if (progress)
        progress(page);
}

void writePdf(const ReportDocument& document, QIODevice& out, const PageProgress& progress)
{
    QPdfWriter writer(&out);
    writer.setTitle(QStringLiteral("ReportPrinter Report"));
    writer.setCreator(QStringLiteral("ReportPrinter"));
    // The PDF page is the whole A4 sheet with no margins, the same page the printer is set up
    // with.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), document.orientation, QMarginsF()));
    paintReport(document, writer, progress);
}

QString htmlStyle(const ReportFont& font)
{
    // Example: Courier New at 9 points, bold, gives "font-family: 'Courier New'; font-size: 9pt;
    // font-weight: bold;".
    return QStringLiteral("font-family: '%1'; font-size: %2pt;%3%4")
        .arg(font.face)
        .arg(font.size)
        .arg(font.bold ? QStringLiteral(" font-weight: bold;") : QString(),
             font.underline ? QStringLiteral(" text-decoration: underline;") : QString());
}

void writeHtml(const ReportDocument& document, QTextStream& out, const PageProgress& progress)
{
    // white-space: pre keeps the blanks pageLines puts between runs; each page is one block
    // followed by a page break.
    out << "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>ReportPrinter Report</title>\n"
           "<style>\n.page { white-space: pre; margin-bottom: 2em; page-break-after: always; }\n</style>\n</head>\n<body>\n";
    for (int p = 0; p < document.pages.size(); ++p) {
        tell(progress, p + 1);
        out << "<div class=\"page\">";
        for (const PageLine& line : pageLines(document, document.pages.at(p))) {
            for (const LineSegment& segment : line)
                out << "<span style=\"" << htmlStyle(segment.font) << "\">" << segment.text.toHtmlEscaped() << "</span>";
            out << "\n";
        }
        out << "</div>\n";
    }
    out << "</body>\n</html>\n";
}

QString rtfText(const QString& text)
{
    QString escaped;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            escaped += QLatin1Char('\\') + c;
        else if (c.unicode() < 128)
            escaped += c;
        else
            escaped += QStringLiteral("\\u%1?").arg(static_cast<qint16>(c.unicode()));
    }
    return escaped;
}

void writeRtf(const ReportDocument& document, QTextStream& out, const PageProgress& progress)
{
    // The font table lists each face once, in order of first use; a segment's \f number is its
    // face's index in this list.
    QStringList faces;
    for (const ReportPage& page : document.pages)
        for (const TextRun& run : page.runs)
            if (!faces.contains(run.font.face))
                faces << run.font.face;
    // RTF measures in twips, 1440 to the inch: with 100 units per inch, 50 units are 720 twips.
    const auto twips = [&](double units) { return qRound(units / document.unitsPerInch * 1440); };
    out << "{\\rtf1\\ansi\\deff0{\\fonttbl";
    for (int f = 0; f < faces.size(); ++f)
        out << "{\\f" << f << (faces.at(f).contains(QLatin1String("Courier")) ? "\\fmodern" : "\\fswiss") << " "
            << rtfText(faces.at(f)) << ";}";
    out << "}\n\\paperw" << twips(document.pageWidth()) << "\\paperh" << twips(document.pageHeight())
        << (document.orientation == QPageLayout::Landscape ? "\\landscape" : "") << "\n";
    for (int p = 0; p < document.pages.size(); ++p) {
        tell(progress, p + 1);
        if (p > 0)
            out << "\\page\n";
        for (const PageLine& line : pageLines(document, document.pages.at(p))) {
            // Every line is its own paragraph with formatting reset, so nothing carries over from
            // the line before.
            out << "\\pard\\plain ";
            for (const LineSegment& segment : line)
                out << "{\\f" << faces.indexOf(segment.font.face) << "\\fs" << qRound(segment.font.size * 2)
                    << (segment.font.bold ? "\\b" : "") << (segment.font.underline ? "\\ul" : "") << " " << rtfText(segment.text)
                    << "}";
            out << "\\par\n";
        }
    }
    out << "}\n";
}

void writeText(const ReportDocument& document, QTextStream& out, const PageProgress& progress)
{
    for (int p = 0; p < document.pages.size(); ++p) {
        tell(progress, p + 1);
        // A form feed goes between pages, none before the first or after the last.
        if (p > 0)
            out << "\f";
        for (const PageLine& line : pageLines(document, document.pages.at(p))) {
            for (const LineSegment& segment : line)
                out << segment.text;
            out << "\n";
        }
    }
}

} // namespace

const QList<ReportFileType>& reportFileTypes()
{
    // The Output Options combo shows these in this order and indexes this list by its position.
    static const QList<ReportFileType> types = {
        {ReportFileFormat::Pdf, QStringLiteral("Adobe Acrobat (PDF)"), QStringLiteral("pdf")},
        {ReportFileFormat::Html, QStringLiteral("Web Page (HTML)"), QStringLiteral("html")},
        {ReportFileFormat::Rtf, QStringLiteral("Rich Text Format (RTF)"), QStringLiteral("rtf")},
        {ReportFileFormat::Text, QStringLiteral("Plain Text"), QStringLiteral("txt")},
    };
    return types;
}

namespace {

// A report wider than the paper is shrunk as a whole to fit it, keeping on the right the margin
// it has on the left: nothing is cut at the paper's edge, and the columns stay aligned.
double fitToPaper(const ReportDocument& document)
{
    // left starts at the page width and right at zero, so any run moves them; with no runs the
    // scale stays 1.
    double left = document.pageWidth();
    double right = 0;
    for (const ReportPage& page : document.pages)
        for (const TextRun& run : page.runs) {
            left = std::min(left, run.x);
            right = std::max(right, run.x + run.width);
        }
    // Example: page width 8.27, leftmost run at 0.5, rightmost edge at 9.0; 9.0 exceeds 7.77, so
    // the scale is 7.77 / 9.0, putting the right edge at 7.77 and leaving 0.5 on the right.
    return right > document.pageWidth() - left ? (document.pageWidth() - left) / right : 1.0;
}

} // namespace

void paintReport(const ReportDocument& document, QPagedPaintDevice& device, const PageProgress& progress)
{
    QPainter painter(&device);
    const double fit = fitToPaper(document);
    // The painter lives across all pages, so this one scale applies to every page.
    painter.scale(fit, fit);
    // Layout units to device pixels: with 1 unit per inch on a 1200 dpi device, x = 0.25 is drawn
    // at 300.
    const double scaleX = device.logicalDpiX() / document.unitsPerInch;
    const double scaleY = device.logicalDpiY() / document.unitsPerInch;
    QHash<ReportFont, QFont> fonts;
    ReportFont current;
    current.size = -1;  // no run has it: the first sets its font
    for (int p = 0; p < document.pages.size(); ++p) {
        tell(progress, p + 1);
        if (p > 0)
            device.newPage();
        for (const TextRun& run : document.pages.at(p).runs) {
            // A font is made once per face and size, not once per run.
            auto font = fonts.constFind(run.font);
            if (font == fonts.constEnd())
                // Points are device points here: the painter scales them by the device's resolution.
                font = fonts.insert(run.font, QFont(qtFont(run.font), &device));
            // The painter's font is set only when a run's font differs from the previous run's.
            if (!(run.font == current)) {
                painter.setFont(*font);
                current = run.font;
            }
            // run.y is a baseline, which is the point drawText takes for text.
            painter.drawText(QPointF(run.x * scaleX, run.y * scaleY), run.text);
        }
    }
}

void writeReport(const ReportDocument& document, ReportFileFormat format, QIODevice& out, const PageProgress& progress)
{
    if (format == ReportFileFormat::Pdf) {
        // PDF writes to the device through QPdfWriter, with no text stream.
        writePdf(document, out, progress);
        return;
    }
    QTextStream stream(&out);
    // UTF-8 matches the charset the HTML head declares.
    stream.setEncoding(QStringConverter::Utf8);
    switch (format) {
    case ReportFileFormat::Html: writeHtml(document, stream, progress); break;
    case ReportFileFormat::Rtf: writeRtf(document, stream, progress); break;
    case ReportFileFormat::Text: writeText(document, stream, progress); break;
    // Never reached, since PDF returned above; it keeps every enumerator in the switch.
    case ReportFileFormat::Pdf: break;
    }
    // QTextStream buffers, so its text must reach the device before saveReport commits the file.
    stream.flush();
}

void saveReport(const ReportDocument& document, ReportFileFormat format, const QString& fileName, const PageProgress& progress)
{
    QSaveFile file(fileName);
    // The error is built when thrown, so it carries the file's error string at that moment and the
    // absolute path.
    const auto failed = [&] {
        return ErroPrograma(QStringLiteral("Cannot write the file %1: %2").arg(QFileInfo(fileName).absoluteFilePath(), file.errorString()));
    };
    if (!file.open(QIODevice::WriteOnly))
        throw failed();
    writeReport(document, format, file, progress);
    // commit moves the temporary file onto the name only if every write succeeded; otherwise the
    // existing file is left as it was.
    if (!file.commit())
        throw failed();
}
