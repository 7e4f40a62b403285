#pragma once
#include <QDialog>

// The chart-of-accounts window: the recurring expenses from which payables are generated.
class TFormPlanoCT : public QDialog
{
    Q_OBJECT
public:
    explicit TFormPlanoCT(QWidget* parent = nullptr);
};
