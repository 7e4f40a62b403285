#pragma once
#include "LinhaExtrato.h"
#include "ParcelaEsperada.h"

#include <QList>
#include <QMap>

// What one acquirer allows for, as the shop set it: the cents by which its amounts may differ
// from ours (its rounding, the division remainder it puts on the first installment), and the days
// past the expected date before an installment it has not paid is called not paid.
struct ToleranciaAdquirente
{
    Dinheiro centavos;
    int diasDeCarencia = 0;
};

enum class EstadoConciliacao {
    Conciliado,      // paid on the expected day at the contracted fee
    TaxaDivergente,  // paid at a fee more than 0,01 point off the contracted one
    DataDivergente,  // paid at the contracted fee, on another day
    Antecipado,      // paid ahead of time at the shop's request
    Estornado,       // taken back: a chargeback or a cancellation
    NaoPago,         // not paid, and the expected day is past by more than the grace days
    AReceber,        // not paid yet, and the expected day is not past by more than the grace days
    SoNoExtrato,     // a statement line no expected installment answers to
};

// The state as the user reads it: "Conciliado", "Taxa divergente", "Data divergente",
// "Antecipado", "Estornado", "Não pago", "A receber", "Só no extrato".
QString textoDoEstado(EstadoConciliacao estado);

// The outcome for one expected installment. The numbers of the paying line are given whenever
// a line paid it (in every state): what the state does not say, they still show.
struct ResultadoParcela
{
    EstadoConciliacao estado = EstadoConciliacao::AReceber;
    int linhaPagamento = 0;  // numeroLinha of the line that pays, advances or schedules it; 0: none
    int linhaEstorno = 0;    // of the chargeback or cancellation line
    int linhaVenda = 0;      // of the line that registers the sale (on its first installment only)
    int dias = 0;            // from the expected date to the payment date, or to today when unpaid
    Dinheiro diferencaLiquido;  // net paid minus net expected
    // The net the contracted fee gives on the line's gross, minus the net paid: above zero, what a
    // fee above contract cost. Paid lines only; an advance's own fee is not the card fee.
    Dinheiro diferencaTaxa;
    // What confirming writes into the row (VALORPAGO, DATAPAGTO): the paying line's net and date,
    // for Conciliado, Taxa divergente, Data divergente and Antecipado. No date: nothing to write
    // (an installment taken back or unpaid keeps its row, so the card pass does not settle it again).
    Dinheiro liquidoReal;
    QDate dataReal;
    bool gravar = false;  // those differ from what the row holds
};

struct TotalDoEstado
{
    int quantidade = 0;
    Dinheiro esperado;  // the expected net of the installments in the state
    Dinheiro real;      // liquidoReal of the installments; for Só no extrato, the net of the lines
                        // that move money (a Venda line only registers a sale)
};

// Money a fee above contract took, of one brand's installments paid in one month.
struct PerdaNaTaxa
{
    QString bandeira;
    QString competencia;  // mm/yyyy of the payment
    int parcelas = 0;
    Dinheiro valor;
};

struct ResultadoConciliacao
{
    QList<ResultadoParcela> parcelas;  // one per expected installment, in the order given
    QList<LinhaExtrato> soNoExtrato;   // by line number
    QList<LinhaExtrato> repetidas;     // lines that repeat one before them: paired with nothing
    QMap<EstadoConciliacao, TotalDoEstado> totais;  // the states that occur
    QList<PerdaNaTaxa> perdas;         // by brand, then month
};

// Reconciles one acquirer's statement with the installments that acquirer should pay.
//
// Pairing. A Pagamento or Antecipacao line pays one installment, an Estorno line takes one back:
// the rows of the line's sale day, brand (bandeiraDaForma of the form), installment count and
// number whose installment gross is the line's (in absolute value) within the tolerance. The
// installment gross of a row is its sale's split as the acquirers split it (the division
// remainder on the first installment) or as this system does (parteDaParcela, evenly): 100,00 in 3
// is 33,34 + 33,33 + 33,33 at the acquirer, 33,33 three times here; a line within the tolerance of
// either may answer the row. A Venda line registers a sale: it answers the sale's first
// installment whose sale gross is the line's within the tolerance. Each row takes at most one line
// of each of these three kinds, each line at most one row. Pairs are made nearest first: nearest
// to the acquirers' split, then nearest date (expected against paid, or against the line's
// expected date), then nearest net; then in order on both sides, the lines by NSU (as a number),
// authorization and line number, the rows by code and installment. Two equal sales of one day are
// thus paired in order, each with a line of its own.
//
// Repeated lines. A line equal in every field to one before it in that order is the same
// transaction told twice (a file read twice, statements that overlap): it pairs with nothing and is
// listed in repetidas, not in soNoExtrato. Equal lines of different numbers are repeated only when
// they carry an NSU or an authorization; without either they may be two equal sales.
//
// States, the first that applies:
//  1. Estornado: a chargeback or cancellation line answers the row, whatever was paid before it.
//  2. Antecipado: the paying line is an advance; its date and net differ by the shop's choice.
//  3. Taxa divergente: a Pagamento line whose net is outside what the contracted fee, plus or minus
//     0,01 point, gives on the line's gross, by more than the tolerance (the rounding of the net to
//     the cent alone moves a small installment's implied fee by more than 0,01 point). It goes
//     before a date difference, which dias still shows: money lost weighs more than a late day.
//  4. Data divergente: paid on another day than expected.
//  5. Conciliado.
//  Unpaid (no paying line, or a Pagamento line with no payment date: the acquirer's schedule):
//  6. Não pago when today is more than diasDeCarencia days after the expected date;
//  7. A receber otherwise.
// Lines that answer no row are Só no extrato.
//
// perdas sums diferencaTaxa of the Taxa divergente installments whose fee was above contract;
// a fee below contract is flagged all the same but does not offset them.
ResultadoConciliacao conciliar(const QList<ParcelaEsperada>& esperadas, const QList<LinhaExtrato>& extrato,
                               const ToleranciaAdquirente& tolerancia, const QDate& hoje);

// Sets totais and perdas from parcelas (whose expected installments are esperadas, in the same
// order) and soNoExtrato: conciliar does it for what it gives; a caller that keeps part of a
// result, or joins results, does it again.
void totalizar(ResultadoConciliacao& resultado, const QList<ParcelaEsperada>& esperadas);
