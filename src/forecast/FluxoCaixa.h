#pragma once
#include "Dinheiro.h"

#include <QDate>
#include <QList>
#include <QString>

#include <algorithm>

class UnidadeTrabalho;

// One amount that enters or leaves the cash on a day.
struct Movimento
{
    enum class Tipo { APagar, Pago, AReceber, Recebido };
    Tipo tipo;
    QDate data;
    QString descricao;   // the payable's description, or the order and its customer
    QString forma;       // the payment form of a receivable
    Dinheiro valor;
    QString observacao;  // "forma de pagamento sem cadastro" when the form is missing
    bool deCartao = false;  // money a card acquirer pays on its own date (it could pay it earlier)
};

// A day of the forecast (or, without a date, one of the rows before the first day).
struct DiaFluxo
{
    QDate data;
    Dinheiro aPagar;
    Dinheiro pago;
    Dinheiro aReceber;
    Dinheiro recebido;
    Dinheiro saldo;  // the running balance at the end of the day
    QList<Movimento> movimentos;

    Dinheiro liquido() const { return aReceber + recebido - aPagar - pago; }
};

// The days a forecast covers, and today, which splits money received from money expected.
struct PeriodoFluxo
{
    QDate inicio;
    QDate fim;
    QDate hoje;
    // The day of the opening balance: the start, or today when the start lies ahead. Money paid or
    // received before it is in that balance; money due before it and still open is overdue.
    QDate saldoEm() const { return std::min(inicio, hoje); }
};

struct FluxoCaixa
{
    DiaFluxo atraso;           // unpaid and unreceived before the opening balance's day, up to twelve months back
    DiaFluxo ateInicio;        // from today to the day before the start, when the start lies ahead
    QList<DiaFluxo> dias;      // every day from the start to the end
    QDate primeiroNegativo;    // the first day whose balance is below zero; invalid when none
};

// Reads what moves the cash over the period (and what is overdue before it): unpaid payables by
// due date, paid ones by payment date, and the ones the monthly generation has not made yet as
// the chart of accounts gives them; receivables of orders of type 'Pedido' settled by their
// payment date, the ones not settled where the card pass will put them (net of the fee, on the
// acquirer's dates, installments split) or on their due date with their gross amount when the
// pass does not settle them. Money comes in as received on days up to today and as expected
// after. Card money beyond the end is read too, up to the acquirers' furthest date, for what could
// be advanced; the days leave it out. Only reads; a handful of range queries.
QList<Movimento> lerMovimentos(UnidadeTrabalho& unidade, const PeriodoFluxo& periodo);

// The days of the period with their sums and running balance from the opening balance; what falls
// before the start goes to the overdue row or to the row from today to the start, movements after
// the end are left out.
FluxoCaixa montarFluxoCaixa(const QList<Movimento>& movimentos, const PeriodoFluxo& periodo, Dinheiro saldoInicial);
