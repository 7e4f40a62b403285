#pragma once
#include "ReportUi.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QRadioButton;

// "Output Options": printer, preview, or a file with its format and name.
class OutputOptionsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit OutputOptionsDialog(QWidget* parent = nullptr);

    OutputChoice choice() const;

private:
    void browse();
    void formatChanged();
    void updateEnabled();

    QRadioButton* printer_ = nullptr;
    QRadioButton* preview_ = nullptr;
    QRadioButton* file_ = nullptr;
    QComboBox* format_ = nullptr;
    QLineEdit* fileName_ = nullptr;
    QWidget* fileBox_ = nullptr;
};
