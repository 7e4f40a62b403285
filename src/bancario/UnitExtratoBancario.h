#pragma once
#include "CandidatosDoPeriodo.h"
#include "ClientDataSet.h"
#include "ConciliacaoBancaria.h"
#include "JanelaDeNegocio.h"
#include "LancamentosDoPeriodo.h"
#include "ReportSystem.h"

class DBGrid;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

// The bank account's statement of a month: the OFX files imported (each transaction once), each
// line with what it is in the shop's records — a payable paid or to be settled, an acquirer's
// deposit of card money, a receivable settled by hand — proposed, confirmed, or without a match.
// Confirming settles the proposed open payables with the bank's day and amount and links the
// rest; undoing restores every row.
class TFormExtratoBancario : public JanelaDeNegocio
{
    Q_OBJECT
public:
    explicit TFormExtratoBancario(QWidget* parent = nullptr);

    QLabel* LabelMes = nullptr;
    QDateEdit* EditMes = nullptr;
    QLabel* LabelConta = nullptr;
    QComboBox* ComboConta = nullptr;
    QLabel* LabelSituacao = nullptr;
    QComboBox* ComboSituacao = nullptr;
    QPushButton* BotaoImportar = nullptr;
    QPushButton* BotaoConfirmar = nullptr;
    QPushButton* BotaoDesfazer = nullptr;
    QPushButton* BitBtn13 = nullptr;
    QPushButton* btn1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QLabel* LabelSaldo = nullptr;
    DBGrid* DBGrid1 = nullptr;

    ClientDataSet Linhas;
    ReportSystem RvSystem1;

    // Reads the month again, keeping the filters.
    void recalcular();

    // How far the matching looks from a line's day.
    static const ToleranciaBancaria Tolerancia;

private:
    void mostrar();
    void importar();
    void confirmar();
    void desfazer();
    void imprimir();
    QString situacaoDa(int indice) const;

    QList<LancamentoDoPeriodo> lancamentos_;
    CandidatosDoPeriodo candidatos_;
    QHash<int, CorrespondenciaBancaria> propostas_;  // by position in lancamentos_, for the lines not confirmed
    QList<int> linhas_;                              // positions in lancamentos_ on view
};
