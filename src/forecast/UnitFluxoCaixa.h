#pragma once
#include "ClientDataSet.h"
#include "CoberturaAntecipacao.h"
#include "FluxoCaixa.h"

#include "JanelaDeNegocio.h"
#include "ReportSystem.h"

class DBGrid;
class PainelAntecipacao;
class QChartView;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// The daily cash-flow forecast: will there be money to pay the bills on each day? Payables by
// due and payment dates, receivables where the card acquirers will pay them, an opening balance
// the user types, one row per day with the running balance, the days below zero in red, and a
// chart of the same days. It only reads.
class TFormFluxoCaixa : public JanelaDeNegocio
{
    Q_OBJECT
public:
    explicit TFormFluxoCaixa(QWidget* parent = nullptr);
    ~TFormFluxoCaixa() override;

    QLabel* LabelInicio = nullptr;
    QDateEdit* EditInicio = nullptr;
    QLabel* LabelPeriodo = nullptr;
    QComboBox* ComboPeriodo = nullptr;
    QLabel* LabelSaldo = nullptr;
    QLineEdit* EditSaldo = nullptr;
    QPushButton* BotaoCalcular = nullptr;
    QPushButton* BotaoSaldoBanco = nullptr;
    QPushButton* BitBtn13 = nullptr;
    QPushButton* btn1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QLabel* LabelNegativo = nullptr;
    DBGrid* DBGrid1 = nullptr;
    QTabWidget* Abas = nullptr;  // the chart and the advance panel
    QChartView* Grafico = nullptr;
    PainelAntecipacao* Antecipacao = nullptr;

    // The rows of the grid: the overdue row, then one per day.
    ClientDataSet Dias;
    ReportSystem RvSystem1;
    const FluxoCaixa& fluxo() const { return fluxo_; }
    // The period's last day for the choice in ComboPeriodo.
    QDate fimDoPeriodo() const;
    // The day the window takes as today; tests fix it (an invalid date gives back the clock's).
    QDate hoje() const;
    void fixarHoje(const QDate& dia) { hojeFixo_ = dia; }

    // The settings key that keeps the opening balance in the user's own settings file.
    static const char ChaveSaldo[];

private:
    void calcular();
    void saldoDoBancoComoInicial();
    bool lerSaldo();
    bool comAntecipacao(int dia) const;
    void mostrarDias();
    void mostrarGrafico();
    void mostrarDetalhe(int linha);

    FluxoCaixa fluxo_;
    QList<SaldoDoDia> saldosAntecipados_;  // the days' balances with the advance shown; empty when none
    // The grid rows above the first day: the overdue one, and the one up to the start when shown.
    int linhasAntesDosDias_ = 1;
    Dinheiro saldoInicial_;
    QDate hojeFixo_;
};
