/*
 * Builds the "Output Options" dialog, where the user picks printer, preview or file, and for a
 * file its format and name, and hands the picks back as an OutputChoice. The format combo is
 * filled from reportFileTypes() in order, so its current index is used directly as an index into
 * that list in choice(), browse() and formatChanged(). The file controls share one box that is
 * enabled only while File is checked, and a change of format rewrites the file name's extension.
 */
#include "OutputOptionsDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

OutputOptionsDialog::OutputOptionsDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("OutputOptions"));
    setWindowTitle(QStringLiteral("Output Options"));
    auto* destination = new QGroupBox(QStringLiteral("Report Destination"), this);
    printer_ = new QRadioButton(QStringLiteral("Printer"), destination);
    preview_ = new QRadioButton(QStringLiteral("Preview"), destination);
    file_ = new QRadioButton(QStringLiteral("File"), destination);
    // Preview starts checked, the same destination OutputChoice defaults to.
    preview_->setChecked(true);
    auto* choices = new QVBoxLayout(destination);
    for (QRadioButton* b : {printer_, preview_, file_})
        choices->addWidget(b);

    fileBox_ = new QWidget(this);
    format_ = new QComboBox(fileBox_);
    // The items follow reportFileTypes() one for one; the combo's index is later passed to at() on
    // that list, so the two must keep the same order.
    for (const ReportFileType& type : reportFileTypes())
        format_->addItem(type.name);
    // The default name ends in .pdf, the extension of the first format, which the combo selects
    // while it is being filled.
    fileName_ = new QLineEdit(QDir::home().filePath(QStringLiteral("report.pdf")), fileBox_);
    // Room for about 40 average characters of the field's font.
    fileName_->setMinimumWidth(fileName_->fontMetrics().averageCharWidth() * 40);
    auto* browse = new QPushButton(QStringLiteral("Browse..."), fileBox_);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(fileName_, 1);
    nameRow->addWidget(browse);
    auto* form = new QFormLayout(fileBox_);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QStringLiteral("Format"), format_);
    form->addRow(QStringLiteral("File name"), nameRow);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* all = new QVBoxLayout(this);
    all->addWidget(destination);
    all->addWidget(fileBox_);
    all->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(browse, &QPushButton::clicked, this, &OutputOptionsDialog::browse);
    // Connected only after the combo is filled, so its first selection during filling does not
    // rewrite the default name.
    connect(format_, &QComboBox::currentIndexChanged, this, &OutputOptionsDialog::formatChanged);
    connect(file_, &QRadioButton::toggled, this, &OutputOptionsDialog::updateEnabled);
    // Sets the starting state: the file box is disabled, since Preview and not File is checked.
    updateEnabled();
}

OutputChoice OutputOptionsDialog::choice() const
{
    OutputChoice c;
    // The three buttons share one parent, so Qt keeps only one checked; anything that is neither
    // printer nor preview counts as File.
    c.destination = printer_->isChecked()   ? OutputChoice::Destination::Printer
                    : preview_->isChecked() ? OutputChoice::Destination::Preview
                                            : OutputChoice::Destination::File;
    // The format is filled in for every destination; execute() reads it only when the destination
    // is File.
    c.format = reportFileTypes().at(format_->currentIndex()).format;
    // Surrounding blanks are dropped; an empty name is passed on as it is.
    c.fileName = fileName_->text().trimmed();
    return c;
}

void OutputOptionsDialog::browse()
{
    // The save dialog filters on the current format only, for example "Plain Text (*.txt)".
    const ReportFileType& type = reportFileTypes().at(format_->currentIndex());
    const QString name = QFileDialog::getSaveFileName(this, QStringLiteral("Save Report As"), fileName_->text(),
                                                      QStringLiteral("%1 (*.%2)").arg(type.name, type.extension));
    // An empty name means the save dialog was cancelled, so the typed name stays.
    if (!name.isEmpty())
        fileName_->setText(name);
}

// The file name takes the extension of the format chosen.
void OutputOptionsDialog::formatChanged()
{
    // completeBaseName drops only the last suffix: "report.tar.pdf" with RTF chosen becomes
    // "report.tar.rtf", and a name with no suffix gains one.
    const QFileInfo name(fileName_->text());
    fileName_->setText(QDir(name.path()).filePath(name.completeBaseName() + QLatin1Char('.') +
                                                  reportFileTypes().at(format_->currentIndex()).extension));
}

void OutputOptionsDialog::updateEnabled()
{
    // Called on every toggle of the File button, on and off, so the box follows it both ways.
    fileBox_->setEnabled(file_->isChecked());
}
