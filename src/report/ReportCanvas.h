#pragma once
#include "ReportDocument.h"

#include <QFont>

#include <functional>

// Where a report prints: a current position and a current font, the operations a listing uses,
// and the pages made so far. Positions are layout units from the page's top-left corner; the
// position's y is the baseline of the current line.
class ReportCanvas
{
public:
    struct Margins
    {
        double left = 0;
        double top = 0;
    };
    ReportCanvas(double unitsPerInch, Margins margins, QPageLayout::Orientation orientation);

    // Before anything is printed only: the paper's orientation.
    void setOrientation(QPageLayout::Orientation orientation);

    // Also turns bold and underline off.
    void setFont(const QString& face, double size);
    void setBold(bool on);
    void setUnderline(bool on);

    void printLeft(double x, const QString& text);
    // Prints at the current position and moves it past the text.
    void print(const QString& text);
    // Back to the left margin, down one line of the current font.
    void newLine();
    void gotoXY(double x, double y);
    // The next page, the position on its first line.
    void newPage();
    // The current line takes the height of the current font.
    void adjustLine();

    double x() const { return x_; }
    double y() const { return y_; }
    int pageCount() const { return static_cast<int>(document_.pages.size()); }
    // Told the number of each page as it begins (the first one too).
    std::function<void(int)> pageStarted;

    ReportDocument takeDocument();

    // The height of a line of a font and the advance of a text, in layout units.
    double lineHeight(const ReportFont& font) const;
    double textWidth(const ReportFont& font, const QString& text) const;

private:
    void startFirstPage();

    double unitsPerInch_;
    Margins margins_;
    ReportDocument document_;
    ReportFont font_;
    double x_ = 0;
    double y_ = 0;
    double currentLineHeight_ = 0;
    bool started_ = false;
};

// The Qt font of a report font. A Courier face falls back to another monospaced face, never to a
// proportional one: listings line their columns up by character count.
QFont qtFont(const ReportFont& font);
