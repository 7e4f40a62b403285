/*
 * Gives the A4 sheet in layout units: inches times units per inch, with width and height swapped
 * for landscape.
 */
#include "ReportDocument.h"

#include <QPageSize>
#include <QSizeF>

namespace {

QSizeF paperInches(QPageLayout::Orientation orientation)
{
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Inch);
    return orientation == QPageLayout::Portrait ? a4 : a4.transposed();
}

} // namespace

double ReportDocument::pageWidth() const
{
    return paperInches(orientation).width() * unitsPerInch;
}

double ReportDocument::pageHeight() const
{
    return paperInches(orientation).height() * unitsPerInch;
}
