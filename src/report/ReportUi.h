#pragma once
#include "ReportRenderers.h"

#include <functional>
#include <optional>

class QPrinter;

// Where the user sends a report.
struct OutputChoice
{
    enum class Destination { Printer, Preview, File };
    Destination destination = Destination::Preview;
    ReportFileFormat format = ReportFileFormat::Pdf;
    QString fileName;
};

// The dialogs of the report engine, behind one interface so tests can answer in the user's place.
class ReportUi
{
public:
    virtual ~ReportUi() = default;

    // "Output Options"; nothing when the user cancelled.
    virtual std::optional<OutputChoice> chooseOutput() = 0;
    // The print dialog on the printer; false when the user cancelled.
    virtual bool choosePrinter(QPrinter& printer) = 0;
    // "Report Preview" of the pages paint() draws on the printer it is given; printing from it
    // prints them too.
    virtual void preview(QPrinter& printer, bool maximized, const std::function<void(QPrinter&)>& paint) = 0;

    // The dialogs in use: the Qt ones until another is installed.
    static ReportUi& current();
    // The caller keeps ownership; nullptr goes back to the Qt dialogs.
    static void install(ReportUi* ui);
};

// The engine's real dialogs.
class ReportUiQt : public ReportUi
{
public:
    std::optional<OutputChoice> chooseOutput() override;
    bool choosePrinter(QPrinter& printer) override;
    void preview(QPrinter& printer, bool maximized, const std::function<void(QPrinter&)>& paint) override;
};
