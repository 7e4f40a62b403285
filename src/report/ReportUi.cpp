/*
 * Keeps the process-wide ReportUi and implements it with Qt's modal dialogs over the active
 * window. current() returns the installed instance when there is one, otherwise a static
 * ReportUiQt made on first use.
 */
#include "ReportUi.h"

#include "OutputOptionsDialog.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>

namespace {

// Not owned here; install(nullptr) clears it.
ReportUi* installed = nullptr;

} // namespace

ReportUi& ReportUi::current()
{
    static ReportUiQt qt;
    return installed ? *installed : qt;
}

void ReportUi::install(ReportUi* ui)
{
    installed = ui;
}

std::optional<OutputChoice> ReportUiQt::chooseOutput()
{
    OutputOptionsDialog dialog(QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

bool ReportUiQt::choosePrinter(QPrinter& printer)
{
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

void ReportUiQt::preview(QPrinter& printer, bool maximized, const std::function<void(QPrinter&)>& paint)
{
    QPrintPreviewDialog dialog(&printer, QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("ReportPreview"));
    dialog.setWindowTitle(QStringLiteral("Report Preview"));
    // paint is captured by reference; it stays valid because the dialog runs and is destroyed
    // inside this call.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&paint](QPrinter* p) { paint(*p); });
    if (maximized) {
        // The whole screen also where no window manager maximises windows.
        if (const QScreen* screen = dialog.screen())
            dialog.setGeometry(screen->availableGeometry());
        dialog.setWindowState(Qt::WindowMaximized);
    }
    dialog.exec();
}
