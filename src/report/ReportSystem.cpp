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

void setUp(QPrinter& printer, const ReportSettings& settings)
{
    printer.setDocName(QStringLiteral("ReportPrinter Report"));
    printer.setCopyCount(settings.copies);
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), settings.orientation, QMarginsF()));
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
    const ReportDocument document = canvas.takeDocument();
    const PageProgress printing = status.reporter(QStringLiteral("Printing page %p"));

    switch (choice->destination) {
    case OutputChoice::Destination::File:
        saveReport(document, choice->format, choice->fileName, printing);
        break;
    case OutputChoice::Destination::Printer: {
        QPrinter printer(QPrinter::HighResolution);
        setUp(printer, settings);
        printer.setPageOrientation(document.orientation);
        status.hide();
        if (ReportUi::current().choosePrinter(printer))
            paintReport(document, printer, printing);
        break;
    }
    case OutputChoice::Destination::Preview: {
        QPrinter printer(QPrinter::HighResolution);
        setUp(printer, settings);
        printer.setPageOrientation(document.orientation);
        status.hide();
        ReportUi::current().preview(printer, settings.previewMaximized,
                                    [&document](QPrinter& p) { paintReport(document, p); });
        break;
    }
    }
}
