#pragma once
#include <QDialog>

// The payables window: the accounts payable of the competência.
class TFormCtaPagar : public QDialog
{
    Q_OBJECT
public:
    explicit TFormCtaPagar(QWidget* parent = nullptr);
};
