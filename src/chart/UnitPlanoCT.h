#pragma once
#include <QDialog>

class DBGrid;
class DBNavigator;
class QLabel;
class QPushButton;

// The chart-of-accounts window: the recurring expenses from which the payables of every
// competência are generated, edited in place in one grid.
class TFormPlanoCT : public QDialog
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

    // Esc outside the grid and the close box both go through the closing steps.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    void FormCreate();
    void ordenar(const QString& ordem);
    bool DBGrid1KeyPress(QKeyEvent* tecla);
    bool FormClose();

    QString listaColunas_;
};
