#include "ReportCanvas.h"

#include <QFontMetricsF>
#include <QFontInfo>
#include <QHash>

#include <array>
#include <cmath>
#include <map>

namespace {

// Widths are measured on outlines at a large size, without hinting, so they match what PDF and
// printers lay out at any size.
constexpr int MeasuringPixels = 1000;
constexpr double LineSpacing = 1.15;  // a line is 1.15 times the font size

// A face's measures. A monospaced face (the listings' columns) is measured by each character's
// advance, looked up rather than shaped: shaping every printed run again is what made listings
// slow. The Latin-1 characters' advances are taken once, the others as they are first met. A
// proportional face keeps its kerning, measured on the whole text.
class FaceMeasures
{
public:
    explicit FaceMeasures(const QFont& font)
        : metrics_(font), monospaced_(QFontInfo(font).fixedPitch())
    {
        if (monospaced_)
            for (char16_t c = 0; c < latin1_.size(); ++c)
                latin1_[c] = metrics_.horizontalAdvance(QString(QChar(c)));
    }

    bool monospaced() const { return monospaced_; }

    double width(const QString& text)
    {
        if (!monospaced_)
            return metrics_.horizontalAdvance(text);
        double sum = 0;
        for (const QChar c : text) {
            if (c.unicode() < latin1_.size()) {
                sum += latin1_[c.unicode()];
                continue;
            }
            // Surrogate pairs and combining marks are shaped with their neighbours.
            if (c.isSurrogate() || c.isMark())
                return metrics_.horizontalAdvance(text);
            auto it = others_.constFind(c.unicode());
            if (it == others_.constEnd())
                it = others_.insert(c.unicode(), metrics_.horizontalAdvance(QString(c)));
            sum += *it;
        }
        return sum;
    }

private:
    QFontMetricsF metrics_;
    bool monospaced_;
    std::array<double, 256> latin1_{};
    QHash<char16_t, double> others_;
};

// The measures of a face, made once; the last one asked for is found again without a lookup.
FaceMeasures& measures(const ReportFont& font)
{
    static std::map<std::pair<QString, bool>, FaceMeasures> cache;
    static std::pair<QString, bool> lastKey;
    static FaceMeasures* last = nullptr;
    if (last && lastKey.second == font.bold && lastKey.first == font.face)
        return *last;
    std::pair<QString, bool> key(font.face, font.bold);
    auto it = cache.find(key);
    if (it == cache.end()) {
        ReportFont base = font;
        base.underline = false;
        QFont f = qtFont(base);
        f.setPixelSize(MeasuringPixels);
        f.setHintingPreference(QFont::PreferNoHinting);
        f.setStyleStrategy(QFont::StyleStrategy(QFont::ForceOutline | QFont::PreferMatch));
        it = cache.try_emplace(key, f).first;
    }
    lastKey = std::move(key);
    last = &it->second;
    return *last;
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
    QList<TextRun>& runs = document_.pages.last().runs;
    // In a monospaced face, text printed right after the last run in its font joins it: a listing's
    // row becomes one run instead of one per column, and it lands where the pieces would.
    if (!runs.isEmpty() && runs.last().font == font_ && runs.last().y == y_ && std::abs(runs.last().x + runs.last().width - x_) < 1e-9
        && measures(font_).monospaced()) {
        runs.last().text += text;
        runs.last().width += width;
    } else {
        runs.append(TextRun{x_, y_, width, text, font_});
    }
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
    return measures(font).width(text) * font.size / MeasuringPixels / 72.0 * unitsPerInch_;
}
