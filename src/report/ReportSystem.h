#pragma once
#include <QPageLayout>

#include <functional>

class ReportCanvas;

// How a report is laid out and printed. The margins place the first line, in layout units read
// with the units per inch in force when the report runs; a report breaks its own pages.
struct ReportSettings
{
    double unitsPerInch = 1;
    double marginLeft = 0.25;
    double marginTop = 0.25;
    int copies = 1;
    bool previewMaximized = false;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
};

// A window's report: asks where the output goes ("Output Options"), has the window's print event
// make the pages ("Generating page %p"), and sends them to the printer, the preview or a file
// ("Printing page %p"), with the progress in "Report Status".
class ReportSystem
{
public:
    ReportSettings settings;

    // onPrint draws the report on the canvas. Nothing happens when the user cancels a dialog;
    // errors (of onPrint or of the output) reach the caller.
    void execute(const std::function<void(ReportCanvas&)>& onPrint);
};
