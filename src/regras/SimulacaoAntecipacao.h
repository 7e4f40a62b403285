#pragma once
#include "CoberturaAntecipacao.h"

// Advances the user asks for, made today: chosen installments, or an amount to receive.

// Each chosen installment (by index in `parcelas`) advanced whole on `hoje`, in date order; the
// ones dated on or before `hoje` are left out (their money is in already).
QList<ItemAntecipado> anteciparEscolhidas(const QList<ParcelaAntecipavel>& parcelas, const QList<int>& escolhidas, const QDate& hoje,
                                          const CondicoesAntecipacao& condicoes);

// Advancing until `valor` is received on `hoje`, the nearest installments first (as the acquirers
// do when asked for an amount), the last one in part: the smallest part that brings in what is
// still missing. `falta` is what could not be reached with every installment advanced.
struct AntecipacaoDeValor
{
    QList<ItemAntecipado> itens;
    Dinheiro falta;
};
AntecipacaoDeValor anteciparValor(const QList<ParcelaAntecipavel>& parcelas, Dinheiro valor, const QDate& hoje,
                                  const CondicoesAntecipacao& condicoes);

// The amounts of a set of items: what is received today and what it costs.
struct TotaisAntecipacao
{
    Dinheiro valor;
    Dinheiro recebido;
    Dinheiro custo;
    TaxasEfetivas taxas;
};
TotaisAntecipacao totaisDaAntecipacao(const QList<ItemAntecipado>& itens);
