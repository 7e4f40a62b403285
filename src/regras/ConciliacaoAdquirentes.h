#pragma once
#include "Conciliacao.h"

#include <QStringList>

// The statements of one acquirer over a period, with what it allows for.
struct ExtratoDaAdquirente
{
    QString adquirente;
    ToleranciaAdquirente tolerancia;
    QList<LinhaExtrato> linhas;  // numeroLinha unique over all the acquirers reconciled together
};

struct ConciliacaoAdquirentes
{
    // parcelas in the order given; soNoExtrato and repetidas acquirer after acquirer; totals and
    // losses over all of them.
    ResultadoConciliacao resultado;
    QStringList adquirenteDaParcela;  // the acquirer whose lines answer each installment; empty: none
    QStringList adquirenteDaSobra;    // the acquirer of each line of resultado.soNoExtrato
};

// Reconciles the installments with the statements of several acquirers. The shop does not record
// which acquirer took a card sale, so each acquirer in turn is given the installments no acquirer
// before it answered, with its own tolerance: a sale paid by one is not unpaid at another. The
// installments none answers are unpaid; they are called not paid only past the longest grace of
// the acquirers given (0 days when none is).
ConciliacaoAdquirentes conciliarAdquirentes(const QList<ParcelaEsperada>& esperadas, const QList<ExtratoDaAdquirente>& extratos,
                                            const QDate& hoje);
