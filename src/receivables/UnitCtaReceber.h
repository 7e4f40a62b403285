#pragma once
#include <QDialog>

// The receivables window: the payments of the competência's orders.
class TFormCtaReceber : public QDialog
{
    Q_OBJECT
public:
    explicit TFormCtaReceber(QWidget* parent = nullptr);
};
