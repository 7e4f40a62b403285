#pragma once
#include "ReportDocument.h"

// A page read as lines of characters, for the renderers that write text (plain text, HTML, RTF):
// the runs of one baseline in order, the gaps between them turned into blanks of the run's font.
struct LineSegment
{
    QString text;
    ReportFont font;
};
using PageLine = QList<LineSegment>;

QList<PageLine> pageLines(const ReportDocument& document, const ReportPage& page);
