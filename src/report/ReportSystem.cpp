/*
 * Runs a report end to end: asks ReportUi where the output goes, lets the caller draw on a fresh
 * ReportCanvas while a status dialog shows each page being generated, then saves, prints or
 * previews the finished document. The same status dialog then reports printing through a second
 * reporter. When Output Options is cancelled nothing is drawn, and when the print dialog is
 * cancelled nothing is printed.
 */
#include "ReportSystem.h"

#include "ReportCanvas.h"
#include "ReportUi.h"

#include <QApplication>
#include <QPrinter>
#include <QProgressDialog>

namespace {

// "Report Status": the page being made or printed.
class ReportStatus
{
public:
    // A busy indicator over the active window: no cancel button, range 0 to 0, and no automatic
    // close or reset, so it stays until hidden or destroyed.
    ReportStatus()
        : dialog_(QApplication::activeWindow())
    {
        dialog_.setObjectName(QStringLiteral("ReportStatus"));
        dialog_.setWindowTitle(QStringLiteral("Report Status"));
        dialog_.setCancelButton(nullptr);
        dialog_.setRange(0, 0);
        dialog_.setMinimumDuration(0);
        dialog_.setAutoClose(false);
        dialog_.setAutoReset(false);
    }

    PageProgress reporter(const QString& text)
    {
        // Captures this, so the function must not outlive the ReportStatus. "%p" becomes the page
        // number, as in "Generating page 3"; events are processed so the label repaints, but user
        // input is held back while the report runs.
        return [this, text](int page) {
            dialog_.setLabelText(QString(text).replace(QLatin1String("%p"), QString::number(page)));
            if (!dialog_.isVisible())
                dialog_.show();
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
    }
    void hide() { dialog_.hide(); }

private:
    QProgressDialog dialog_;
};

// The printer and the preview print on A4 in the report's own orientation, the whole sheet
// addressable: the report places its own margins.
void setUp(QPrinter& printer, const ReportSettings& settings, QPageLayout::Orientation orientation)
{
    printer.setDocName(QStringLiteral("ReportPrinter Report"));
    printer.setCopyCount(settings.copies);
    // The page rectangle is the whole sheet with its origin at the paper's corner, the space
    // paintReport draws in.
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF()));
}

} // namespace

void ReportSystem::execute(const std::function<void(ReportCanvas&)>& onPrint)
{
    const std::optional<OutputChoice> choice = ReportUi::current().chooseOutput();
    if (!choice)
        return;
    ReportStatus status;
    ReportCanvas canvas(settings.unitsPerInch, {settings.marginLeft, settings.marginTop}, settings.orientation);
    canvas.pageStarted = status.reporter(QStringLiteral("Generating page %p"));
    onPrint(canvas);
    // takeDocument starts the first page if onPrint printed nothing, so the document has at least
    // one page.
    const ReportDocument document = canvas.takeDocument();
    const PageProgress printing = status.reporter(QStringLiteral("Printing page %p"));

    if (choice->destination == OutputChoice::Destination::File) {
        // Saving reports its pages through the status dialog, which closes when status goes out of
        // scope.
        saveReport(document, choice->format, choice->fileName, printing);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    setUp(printer, settings, document.orientation);
    // Hidden before the print or preview dialog so it does not sit over it.
    status.hide();
    if (choice->destination == OutputChoice::Destination::Printer) {
        if (ReportUi::current().choosePrinter(printer))
            paintReport(document, printer, printing);
    } else {
        // The preview paints without progress; it may call paint more than once, each time the
        // pages are redrawn.
        ReportUi::current().preview(printer, settings.previewMaximized, [&document](QPrinter& p) { paintReport(document, p); });
    }
}
