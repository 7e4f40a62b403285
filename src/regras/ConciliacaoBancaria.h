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
    int codigo = 0;          // of the payable or receivable row; 0 for a deposit
    QString adquirente;      // of a deposit
    QDate dataDoPar;         // the row's date: due, paid, deposited or received
    int dias = 0;            // from the row's date to the bank's: above zero, the bank's is later
    Dinheiro diferenca;      // the bank's amount minus the row's (in absolute values); only a
                             // deposit's may be other than zero
};

// Proposes a match for each bank line (one per line, in the order given); each payable, deposit or
// receivable answers at most one line.
//
// What a line may be. A debit (valor below zero) may be a payable of its amount: one already paid,
// whose amount paid (valorPago) is the debit's and whose payment date is at most diasConta days
// from the bank's, before or after (Conta a pagar quitada); or one not paid yet, whose amount
// (valor) is the debit's and whose due date is at most diasConta days away (Conta a pagar em
// aberto). A credit (valor above zero) may be an acquirer's deposit at most diasDeposito days
// from the bank's whose amount differs from the credit by at most centavosDeposito (Depósito da
// adquirente), or a receivable settled by hand of the credit's amount, received at most diasConta
// days away (Recebimento manual). A debit never answers a deposit or a receivable, a credit never a
// payable; a line of no amount or no date, and a row of no positive amount or no date, answer
// nothing. A tolerance below zero counts as zero.
//
// Pairing. Each line finds its possible rows through an index by amount and date (never a walk
// over the rows); all the possible pairs are then taken nearest first, a line or a row already
// taken being passed over. Nearest means, in this order:
//  1. for a debit, a payable already paid before one not paid yet, whatever their days: a payment
//     the shop already recorded with the debit's amount is far likelier what the bank paid than a
//     bill still open;
//  2. the smaller amount difference (the exact amount first: only deposits differ);
//  3. the fewer days between the row's date and the bank's, either way;
//  4. a deposit before a receivable settled by hand;
//  5. in order on both sides: the lines by codigo, the rows by codigo (deposits by day, acquirer
//     and amount).
// Two equal debits of one day and two equal payables are thus paired in order, each with its
// own; and the pairs do not depend on the order in which lines or rows are given.
QList<CorrespondenciaBancaria> conciliarBanco(const QList<LancamentoBancario>& lancamentos, const QList<ContaAPagarCandidata>& contas,
                                              const QList<DepositoAdquirente>& depositos, const QList<RecebimentoManual>& recebimentos,
                                              const ToleranciaBancaria& tolerancia);
