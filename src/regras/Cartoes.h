#pragma once
#include "Dinheiro.h"

#include <QDate>
#include <QList>
#include <QString>

// How the card acquirers pay what the stations sell on card: a single card payment comes
// days after its due date, net of the fee; an installment sale comes month by month, the net
// amount split in equal shares. The card pass writes what these rules give, and the cash-flow
// forecast places unprocessed sales where the pass will put them, by the same rules.

enum class ClasseForma { Outra, CartaoAVista, Parcelado };

// The class of a payment form, by the upper-case prefix of its name: "VISA C", "VISA D",
// "MASTER C", "MASTER D" and "AMEX" are single card payments; "VISA 2" to "VISA 12" and
// "MASTER 2" to "MASTER 12" installment sales (a "1" counts only when 0, 1 or 2 follows it).
ClasseForma classeDaForma(const QString& formaPagamento);

// The card brand of a payment form of either class, as the acquirers' statements name it: "VISA",
// "MASTER" or "AMEX"; empty for a form of neither class.
QString bandeiraDaForma(const QString& formaPagamento);

// A brand as a statement spells it, in the names bandeiraDaForma gives: the acquirers write
// "MASTERCARD", "Master Card", "MAESTRO" (its debit card), "VISA ELECTRON", "American Express".
// Case and blanks do not matter; any other name comes back trimmed and in upper case.
QString bandeiraDoExtrato(const QString& nome);

// The date of installment k (from 1): the due date plus the acquirer's days for the first, the
// same day k - 1 months later for the others; a day the month lacks falls on its last day.
QDate CalcularDataParcela(int dias, int k, const QDate& base);

// A payment form's terms as the pass reads them.
struct TermosCartao
{
    QString dias;          // whole days between the due date and the credit, as text
    int quantidadeParcelas = 0;
    Dinheiro taxa;         // the fee in percent, two decimals
    QString liquidacaoAutomatica;  // "S" in either case: settled by the pass
};

// One payment the acquirer makes.
struct Recebimento
{
    int parcela;
    QDate data;
    Dinheiro valor;
};

struct Liquidacao
{
    bool parcelada = false;
    QList<Recebimento> recebimentos;  // empty: the row stays as it is
};

// One installment's share of an amount: valor times (1 - taxa/100) divided by the installments,
// worked out exactly and rounded half away from zero to the cent once, at the end. The shares are
// not adjusted for the remainder (100,00 in three is 33,33 three times); a single payment is one
// installment, its net amount. taxa is the fee in percent with two decimals.
Dinheiro parteDaParcela(Dinheiro valor, Dinheiro taxa, int parcelas);

// What the acquirer will pay for a card payment row not yet received: the net amount of a single
// payment, the shares of an installment sale (parteDaParcela). parcelaDaLinha is the row's
// installment number (NUMPARCELAS): a row of installment 2 or more of an installment sale was
// written when the sale was split, and stands for that installment alone, its receipt undone by
// hand; the sale's other rows are there already. Nothing (the row is left as it is) when the form
// is not a card form or not settled automatically, has no installments or fewer than the row's,
// the payment has no due date, the days are not a whole number, or a share would be below one cent.
Liquidacao liquidacaoDoCartao(const QString& formaPagamento, Dinheiro valor, const QDate& vencimento, int parcelaDaLinha,
                              const TermosCartao& termos);

// What a receivable row counts in a month's total of gross amounts. Every row of an installment
// sale split into rows (installment 1 or more, of a form of more than one installment) keeps the
// whole sale's gross amount, as the other programs of the suite expect; it counts its share, the
// gross split as the net is (parteDaParcela, no fee). Any other row counts its gross amount.
// termos: the row's payment form, nullptr when no form has its name.
Dinheiro valorNoTotalDoMes(const QString& formaPagamento, Dinheiro valor, int parcelaDaLinha, const TermosCartao* termos);

// mm/yyyy of a date: the competência a payment belongs to.
QString competenciaDaData(const QDate& data);
