#pragma once
#include "Antecipacao.h"

// Which future card installments to advance today so that no day of the forecast ends below
// zero, at the lowest cost.
//
// An advance made today adds what is received to every day from today on, and takes the
// installment's whole amount away from its own date on (the acquirer no longer pays it then): a
// day before the installment's date gains what is received, a day on or after it loses the cost.
// So only installments after a day can lift it, and each one advanced lowers the days after its
// date by its cost, which may push one of them below zero in turn.

// The balance at the end of one day of the forecast.
struct SaldoDoDia
{
    QDate data;
    Dinheiro saldo;
};

enum class FormaDeAntecipar {
    ParcelasInteiras,  // each installment advanced whole or not at all
    PorValor,          // any amount of each installment (the acquirers that advance by amount)
};

// One installment in a proposal: its index in the installments given, and what is advanced of it.
struct ItemAntecipado
{
    int parcela = 0;
    Antecipado antecipado;
};

// A day no advance can lift to zero: even with every installment after it advanced and none on or
// before it, its balance stays below zero by `falta`.
struct DiaSemCobertura
{
    QDate data;
    Dinheiro falta;
};

// A run of consecutive days below zero in the forecast as it stands (from today on), and what
// covering it would cost: by advancing (the cheapest advance that keeps those days at zero or
// above) and by leaving it on the overdraft for those days.
struct CorridaNegativa
{
    QDate inicio;
    QDate fim;
    Dinheiro maiorFalta;        // the lowest balance of the run, as a positive amount
    std::optional<Dinheiro> custoAntecipando;  // nothing when the run cannot be covered
    Dinheiro custoChequeEspecial;  // zero when no overdraft rate is given
};

struct PropostaAntecipacao
{
    QList<ItemAntecipado> itens;     // by installment date
    Dinheiro recebido;               // sum of the items
    Dinheiro custo;                  // sum of the items
    QList<SaldoDoDia> saldos;        // the days given, with the proposal's balances
    QList<DiaSemCobertura> semCobertura;  // not empty: no proposal (itens is empty, saldos as given)
    QList<CorridaNegativa> corridas;
};

// The cheapest advance made on `hoje` that leaves no day of `dias` from `hoje` on below zero.
// dias: consecutive days in date order with their balances (days before `hoje` are past: no advance
// reaches them, and they stay as they are). parcelas: the installments that may be advanced; the
// ones dated on or before `hoje` are not (their money is in already).
// With no day below zero from today on, the proposal is empty. When some day cannot be covered,
// semCobertura names every such day and nothing is proposed.
PropostaAntecipacao cobrirNegativos(const QList<SaldoDoDia>& dias, const QList<ParcelaAntecipavel>& parcelas, const QDate& hoje,
                                    const CondicoesAntecipacao& condicoes, FormaDeAntecipar forma);

// The days' balances once the given advances are made on `hoje`.
QList<SaldoDoDia> saldosComAntecipacao(const QList<SaldoDoDia>& dias, const QList<ParcelaAntecipavel>& parcelas,
                                       const QList<ItemAntecipado>& itens, const QDate& hoje);
