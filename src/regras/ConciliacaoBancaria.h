#pragma once
#include "Dinheiro.h"

#include <QDate>
#include <QList>
#include <QString>

// A line of the bank's statement as stored: what the bank moved on the account, on which day.
struct LancamentoBancario
{
    int codigo = 0;  // its key in the database
    QDate data;
    Dinheiro valor;  // below zero: a debit
    QString nome;
    QString memo;
    QString documento;
};

// A payable a debit may be: one not paid yet (offered, settled only when the user confirms), or
// one already settled (only marked reconciled).
struct ContaAPagarCandidata
{
    int codigo = 0;  // CODCTAPAGAR
    QString descricao;
    Dinheiro valor;
    QDate vencimento;
    bool paga = false;
    Dinheiro valorPago;
    QDate dataPagamento;
};

// What one acquirer deposited on one day, as the card reconciliation has it: the net of the
// installments its statements say it paid that day.
struct DepositoAdquirente
{
    QString adquirente;
    QDate data;
    Dinheiro valor;
    int parcelas = 0;
};

// A cash or cheque receivable the shop settled by hand.
struct RecebimentoManual
{
    int codigo = 0;  // CODPAGPED
    QString forma;
    QDate data;      // DATAPAGTO
    Dinheiro valor;  // VALORPAGO
};

enum class TipoCorrespondencia {
    Nenhuma,             // "Sem correspondência"
    ContaEmAberto,       // a debit and an unpaid payable of its amount, due within a few days
    ContaPaga,           // a debit and a payable already settled with its amount
    DepositoAdquirente,  // a credit and an acquirer's deposit of the day, within the tolerance
    RecebimentoManual,   // a credit and a cash or cheque receivable settled by hand
};

// The kind as the user reads it.
QString textoDaCorrespondencia(TipoCorrespondencia tipo);

// What the shop allows for: how many days from a payable's due date (or payment date) a debit may
// be, how many days and cents an acquirer's deposit may differ from the bank's credit.
struct ToleranciaBancaria
{
    int diasConta = 5;
    int diasDeposito = 2;
    Dinheiro centavosDeposito = Dinheiro::deCentavos(5);
};

// The match of one bank line.
struct CorrespondenciaBancaria
{
    TipoCorrespondencia tipo = TipoCorrespondencia::Nenhuma;
    int codigo = 0;          // of the payable or receivable row
    QString adquirente;      // of a deposit
    QDate dataDoPar;         // the row's date: due, paid, deposited or received
    int dias = 0;            // from the row's date to the bank's
    Dinheiro diferenca;      // the bank's amount minus the row's (in absolute values)
};

// Proposes a match for each bank line (one per line, in the order given); each payable, deposit or
// receivable answers at most one line.
QList<CorrespondenciaBancaria> conciliarBanco(const QList<LancamentoBancario>& lancamentos, const QList<ContaAPagarCandidata>& contas,
                                              const QList<DepositoAdquirente>& depositos, const QList<RecebimentoManual>& recebimentos,
                                              const ToleranciaBancaria& tolerancia);
