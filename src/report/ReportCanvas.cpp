#include "ReportCanvas.h"

#include <QFontMetricsF>
#include <QHash>

namespace {

// Widths are measured on outlines at a large size, without hinting, so they match what PDF and
// printers lay out at any size.
constexpr int MeasuringPixels = 1000;
constexpr double LineSpacing = 1.15;  // a line is 1.15 times the font size

const QFontMetricsF& metrics(const ReportFont& font)
{
    static QHash<QString, QFontMetricsF> cache;
    const QString key = font.face + (font.bold ? QStringLiteral("|b") : QStringLiteral("|r"));
    auto it = cache.find(key);
    if (it == cache.end()) {
        ReportFont base = font;
        base.underline = false;
        QFont f = qtFont(base);
        f.setPixelSize(MeasuringPixels);
        f.setHintingPreference(QFont::PreferNoHinting);
        f.setStyleStrategy(QFont::StyleStrategy(QFont::ForceOutline | QFont::PreferMatch));
        it = cache.insert(key, QFontMetricsF(f));
    }
    return *it;
}

} // namespace

QFont qtFont(const ReportFont& font)
{
    QFont f(font.face);
    if (font.face.contains(QLatin1String("Courier"), Qt::CaseInsensitive))
        f.setStyleHint(QFont::TypeWriter);
    f.setPointSizeF(font.size);
    f.setBold(font.bold);
    f.setUnderline(font.underline);
    return f;
}

ReportCanvas::ReportCanvas(double unitsPerInch, Margins margins, QPageLayout::Orientation orientation)
    : unitsPerInch_(unitsPerInch), margins_(margins)
{
    document_.unitsPerInch = unitsPerInch;
    document_.orientation = orientation;
}

void ReportCanvas::setOrientation(QPageLayout::Orientation orientation)
{
    document_.orientation = orientation;
}

void ReportCanvas::startFirstPage()
{
    if (started_)
        return;
    started_ = true;
    newPage();
}

void ReportCanvas::setFont(const QString& face, double size)
{
    font_ = ReportFont{face, size, false, false};
}

void ReportCanvas::setBold(bool on)
{
    font_.bold = on;
}

void ReportCanvas::setUnderline(bool on)
{
    font_.underline = on;
}

void ReportCanvas::printLeft(double x, const QString& text)
{
    startFirstPage();
    x_ = x;
    print(text);
}

void ReportCanvas::print(const QString& text)
{
    startFirstPage();
    const double width = textWidth(font_, text);
    document_.pages.last().runs.append(TextRun{x_, y_, width, text, font_});
    x_ += width;
}

void ReportCanvas::newLine()
{
    startFirstPage();
    x_ = margins_.left;
    currentLineHeight_ = lineHeight(font_);
    y_ += currentLineHeight_;
}

void ReportCanvas::gotoXY(double x, double y)
{
    startFirstPage();
    x_ = x;
    y_ = y;
}

void ReportCanvas::newPage()
{
    started_ = true;
    document_.pages.append(ReportPage{});
    currentLineHeight_ = lineHeight(font_);
    x_ = margins_.left;
    y_ = margins_.top + currentLineHeight_;
    if (pageStarted)
        pageStarted(pageCount());
}

void ReportCanvas::adjustLine()
{
    const double height = lineHeight(font_);
    y_ += height - currentLineHeight_;
    currentLineHeight_ = height;
}

ReportDocument ReportCanvas::takeDocument()
{
    startFirstPage();
    return std::move(document_);
}

double ReportCanvas::lineHeight(const ReportFont& font) const
{
    return font.size * LineSpacing / 72.0 * unitsPerInch_;
}

double ReportCanvas::textWidth(const ReportFont& font, const QString& text) const
{
    return metrics(font).horizontalAdvance(text) * font.size / MeasuringPixels / 72.0 * unitsPerInch_;
}
