/*
 * Reads one page's placed runs as lines of text for the text renderers. The runs are sorted by
 * baseline and then by x, runs whose baselines differ by at most a small tolerance form one line,
 * and the gap before each run, measured from the page's leftmost run or from the previous run's
 * right edge, is filled with blanks counted in that run's font.
 */
#include "PageLines.h"

#include "ReportCanvas.h"

#include <algorithm>
#include <cmath>

namespace {

// Baselines closer than this belong to the same line.
constexpr double SameBaseline = 1e-6;

} // namespace

QList<PageLine> pageLines(const ReportDocument& document, const ReportPage& page)
{
    QList<TextRun> runs = page.runs;
    // A stable sort keeps print order for runs at the same position.
    std::stable_sort(runs.begin(), runs.end(), [](const TextRun& a, const TextRun& b) {
        return a.y < b.y - SameBaseline || (std::abs(a.y - b.y) <= SameBaseline && a.x < b.x);
    });
    double left = 0;
    if (!runs.isEmpty())
        left = std::min_element(runs.cbegin(), runs.cend(), [](const TextRun& a, const TextRun& b) { return a.x < b.x; })->x;

    // Only widths are measured here: any canvas of the document's units will do.
    const ReportCanvas measure(document.unitsPerInch, {}, document.orientation);
    QList<PageLine> lines;
    double lineY = 0;
    double cursor = left;
    for (const TextRun& run : runs) {
        if (lines.isEmpty() || std::abs(run.y - lineY) > SameBaseline) {
            lines.append(PageLine{});
            lineY = run.y;
            cursor = left;
        }
        const double blank = measure.textWidth(run.font, QStringLiteral(" "));
        // Example: a gap of 30 units with a blank 6 units wide gives 5 blanks; a gap under half a
        // blank, or an overlap, gives none.
        const int blanks = blank > 0 ? static_cast<int>(std::lround((run.x - cursor) / blank)) : 0;
        if (blanks > 0) {
            ReportFont plain = run.font;
            // The padding is never underlined, so a gap does not show as a line.
            plain.underline = false;
            lines.last().append(LineSegment{QString(blanks, QLatin1Char(' ')), plain});
        }
        lines.last().append(LineSegment{run.text, run.font});
        cursor = run.x + run.width;
    }
    return lines;
}
