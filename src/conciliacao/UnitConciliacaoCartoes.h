#pragma once
#include "ClientDataSet.h"
#include "ConciliacaoDoMes.h"
#include "JanelaDeNegocio.h"
#include "ReportSystem.h"

class DBGrid;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;

// The card reconciliation of a month: the acquirers' statements imported (each file once) and
// checked against the installments the card pass wrote or will write. One row per installment
// expected in the month with its state, and one per statement line no installment answers;
// filters by acquirer, brand and state; the totals per state and the money fees above contract
// took. Confirming writes the acquirers' real net and date into the rows on view; undoing puts
// back what they held.
class TFormConciliacaoCartoes : public JanelaDeNegocio
{
    Q_OBJECT
public:
    explicit TFormConciliacaoCartoes(QWidget* parent = nullptr);

    QLabel* LabelMes = nullptr;
    QDateEdit* EditMes = nullptr;
    QLabel* LabelAdquirente = nullptr;
    QComboBox* ComboAdquirente = nullptr;
    QLabel* LabelBandeira = nullptr;
    QComboBox* ComboBandeira = nullptr;
    QLabel* LabelSituacao = nullptr;
    QComboBox* ComboSituacao = nullptr;
    QPushButton* BotaoImportar = nullptr;
    QPushButton* BotaoAdquirente = nullptr;
    QPushButton* BotaoConfirmar = nullptr;
    QPushButton* BotaoDesfazer = nullptr;
    QPushButton* BitBtn13 = nullptr;
    QPushButton* btn1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QLabel* LabelExtratos = nullptr;
    DBGrid* DBGrid1 = nullptr;
    QTableWidget* TabelaTotais = nullptr;
    QTableWidget* TabelaPerdas = nullptr;

    // The rows of the grid, as linhasDoMes gives them.
    ClientDataSet Linhas;
    ReportSystem RvSystem1;
    const ConciliacaoDoMes& mes() const { return mes_; }

    // The day the window takes as today; tests fix it (an invalid date gives back the clock's).
    QDate hoje() const;
    void fixarHoje(const QDate& dia) { hojeFixo_ = dia; }
    // Reads and reconciles the month again, keeping the filters.
    void recalcular();

private:
    void mostrar();
    void preencherAdquirentes(const QString& escolher);
    FiltroConciliacao filtro() const;
    void importar();
    void editarAdquirente();
    void confirmar();
    void desfazer();
    void imprimir();

    ConciliacaoDoMes mes_;
    QList<LinhaDoMes> linhas_;
    QDate hojeFixo_;
};
