#pragma once
#include <QList>
#include <QPageLayout>
#include <QString>

// A font as a report asks for it; the renderers resolve the face through the system's fonts.
struct ReportFont
{
    QString face = QStringLiteral("Arial");
    double size = 10;  // points
    bool bold = false;
    bool underline = false;

    bool operator==(const ReportFont&) const = default;
};

// One piece of text placed on a page: x is its left edge and y its baseline, in layout units from
// the page's top-left corner; width is its advance in the same units.
struct TextRun
{
    double x = 0;
    double y = 0;
    double width = 0;
    QString text;
    ReportFont font;
};

struct ReportPage
{
    QList<TextRun> runs;
};

// A finished report: its pages in layout units, ready for any renderer.
struct ReportDocument
{
    double unitsPerInch = 1;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QList<ReportPage> pages;

    // The paper (A4) in layout units, in the report's orientation.
    double pageWidth() const;
    double pageHeight() const;
};
