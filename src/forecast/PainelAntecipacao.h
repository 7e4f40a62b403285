#pragma once
#include "ClientDataSet.h"
#include "CoberturaAntecipacao.h"
#include "ReportSystem.h"

#include <QWidget>

class DBGrid;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The cash-flow window's "Antecipação" panel: what it costs to have the acquirers pay future card
// installments today, under the rate and model the user types (kept in the user's settings).
// "Simular" prices the installments ticked in the list, or the amount typed; "Cobrir negativos"
// proposes the cheapest advance that keeps every day from today on at zero or above, and sets it
// beside the overdraft's cost for each run of negative days. The window draws the proposal's
// balances as a second line; nothing is written anywhere.
class PainelAntecipacao : public QWidget
{
    Q_OBJECT
public:
    explicit PainelAntecipacao(QWidget* parent = nullptr);

    // The forecast to work on: its days with their balances, the card installments the acquirers
    // could pay earlier, and the day of the advance. What was simulated before is cleared.
    void mostrarPrevisao(const QList<SaldoDoDia>& dias, const QList<ParcelaAntecipavel>& parcelas, const QDate& hoje);

    QComboBox* ComboModelo = nullptr;
    QLabel* LabelTaxa = nullptr;
    QLineEdit* EditTaxa = nullptr;
    QCheckBox* CheckIof = nullptr;
    QLineEdit* EditChequeEspecial = nullptr;
    QComboBox* ComboForma = nullptr;
    QLineEdit* EditValor = nullptr;
    QPushButton* BotaoSimular = nullptr;
    QPushButton* BotaoCobrir = nullptr;
    QPushButton* BotaoLimpar = nullptr;
    QPushButton* BotaoImprimir = nullptr;
    QPushButton* BotaoExcel = nullptr;
    QTableWidget* TabelaParcelas = nullptr;  // the installments, a tick on the ones to simulate
    QLabel* LabelResultado = nullptr;
    DBGrid* GradeProposta = nullptr;
    QTableWidget* TabelaCorridas = nullptr;  // the runs of negative days: advance or overdraft

    // The items of the last simulation or proposal.
    ClientDataSet Proposta;
    ReportSystem RvSystem1;

    // The settings keys of what the user typed.
    static const char ChaveModelo[];
    static const char ChaveTaxa[];
    static const char ChaveIof[];
    static const char ChaveChequeEspecial[];
    static const char ChaveForma[];

signals:
    // The days' balances with the advance shown; empty when there is none.
    void saldosMudaram(const QList<SaldoDoDia>& saldos);

private:
    std::optional<CondicoesAntecipacao> lerCondicoes();
    void simular();
    void cobrirNegativos();
    void limpar();
    void mostrarItens(const QList<ItemAntecipado>& itens, const QString& titulo);
    // The runs of negative days, and which way out is cheaper when an overdraft rate is given.
    void mostrarCorridas(const QList<CorridaNegativa>& corridas, const CondicoesAntecipacao& condicoes);
    void imprimir();
    void exportar();

    QList<SaldoDoDia> dias_;
    QList<ParcelaAntecipavel> parcelas_;
    QDate hoje_;
};
