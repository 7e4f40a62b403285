#pragma once
#include "Dinheiro.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

class ClientDataSet;
class TDM;
class TermosDasFormas;

// The three totals under the receivables grid.
struct TotaisReceber
{
    Dinheiro doMes;  // VALOR of every row, an installment's share of it for a row of a split sale
    Dinheiro pago;   // VALORPAGO of the rows counted as received
    Dinheiro aReceber() const { return doMes - pago; }
};

// Which rows count as received: every row with an amount received, or only those whose payment
// date is before today (or empty).
enum class RecebidosAte { Sempre, AntesDeHoje };

TotaisReceber totaisDaLista(const ClientDataSet& lista, const TermosDasFormas& termos, RecebidosAte regra, const QDate& hoje);

// A card sale the pass could not settle (a single payment), expand into installments, or whose
// installment, its receipt undone by hand, it could not settle again: it stays as it was, for the
// next pass.
struct VendaNaoProcessada
{
    QString estacao;
    int pedido = 0;
    QString forma;
    bool parcelada = false;
    QString motivo;  // the error: what the user reads on its first line, the server's own words after
    int parcelaDesfeita = 0;  // the installment settled again, 2 or more; 0 for a whole sale
};

struct ResultadoPassagem
{
    TotaisReceber totais;  // of the rows listed when the pass began, as they were then
    QList<VendaNaoProcessada> falhas;
    // The pass stopped at a sale another station kept past the lock bound: that station is
    // processing the month, and the sales after it were left to it.
    bool outraEstacaoProcessando = false;
};

// The card pass over the receivables listed in CtaReceber. Card payments of forms settled
// automatically and not yet received are settled net of the acquirer's fee on the acquirer's
// date, and installment sales are split into one row per installment; an installment row whose
// receipt was undone by hand is settled again as that installment, nothing inserted. Each sale
// is claimed on the server first (still not received) and done whole or not at all, in one unit
// of work; a sale another station has claimed is left to it. A sale another station holds is waited for up to
// the lock bound; past it the pass stops there. The list is left on its first row as it was
// loaded: the caller reads it again once to show what the pass stored.
// progresso, when given, hears how many of the rows have been seen.
ResultadoPassagem AtualizarCartoesETotais(TDM& dm, const QDate& hoje, const std::function<void(int feitos, int total)>& progresso = {});
