#pragma once
#include "JanelaDeNegocio.h"

class DBGrid;
class DBNavigator;
class QLabel;
class QPushButton;

// The chart-of-accounts window: the recurring expenses from which the payables of every
// competência are generated, edited in place in one grid.
class TFormPlanoCT : public JanelaDeNegocio
{
    Q_OBJECT
public:
    explicit TFormPlanoCT(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QPushButton* BitBtn5 = nullptr;
    DBNavigator* DBNavigator1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    DBGrid* DBGrid1 = nullptr;
    QLabel* Label2 = nullptr;

protected:
    bool FormClose() override;

private:
    void FormCreate();
    void ordenar(const QString& ordem);
    bool DBGrid1KeyPress(QKeyEvent* tecla);

    QString listaColunas_;
};
