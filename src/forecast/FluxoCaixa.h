#pragma once
#include "Dinheiro.h"

#include <QDate>
#include <QList>
#include <QString>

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
};

// A day of the forecast (or, without a date, what is overdue at its start).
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

struct FluxoCaixa
{
    DiaFluxo atraso;           // unpaid and unreceived before the start, up to twelve months back
    QList<DiaFluxo> dias;      // every day from the start to the end
    QDate primeiroNegativo;    // the first day whose balance is below zero; invalid when none
};

// Reads what moves the cash from the start to the end (and what is overdue before it): unpaid
// payables by due date, paid ones by payment date; receivables of orders of type 'Pedido'
// settled by their payment date, the ones not settled where the card pass will put them (net
// of the fee, on the acquirer's dates, installments split) or on their due date with their
// gross amount when the pass does not settle them. A receivable is received on days up to today
// and expected after. Only reads; a handful of range queries.
QList<Movimento> lerMovimentos(UnidadeTrabalho& unidade, const QDate& inicio, const QDate& fim, const QDate& hoje);

// The days from the start to the end with their sums and running balance from the opening
// balance; movements before the start go to the overdue row, movements after the end are left out.
FluxoCaixa montarFluxoCaixa(const QList<Movimento>& movimentos, const QDate& inicio, const QDate& fim, Dinheiro saldoInicial);
