#pragma once
#include "ParcelaEsperada.h"

#include <QHash>
#include <QList>
#include <QVariant>

class ConexaoFirebird;

// VALORPAGO and DATAPAGTO of a PAGPEDID row as read, NULL kept as NULL: a confirmation writes the
// row only where it still holds them.
struct ValoresDoPagamento
{
    QVariant valorPago;
    QVariant dataPagto;
};

// A row's confirmation: the statement line it was confirmed with, the state it had then, what
// the row held before (NULL kept as NULL) and what the confirmation wrote.
struct LigacaoConciliacao
{
    int codExtrato = 0;
    int numLinha = 0;
    QString estado;
    ValoresDoPagamento antes;
    ValoresDoPagamento conciliado;
};

struct ParcelasDoPeriodo
{
    // By sale date, code and installment. codPagPed is 0 for an installment that has no row of its
    // own yet (the later installments of a sale the card pass has not split): it is expected, but
    // there is nothing to confirm until the pass writes it.
    QList<ParcelaEsperada> parcelas;
    QHash<int, ValoresDoPagamento> lidos;  // by CODPAGPED, for the rows in parcelas
    QHash<int, LigacaoConciliacao> ligados;  // by CODPAGPED, for the rows confirmed
};

// The card installments the acquirers should pay from de to ate (dataPrevista), of the orders of
// type 'Pedido', read in one query. A row the card pass settled gives its own installment; a row
// not settled yet gives what the pass will write for it. Both are placed by the pass's own rule
// (liquidacaoDoCartao), so the installments expected for a period are the same before and after
// the pass runs over it. Forms not settled automatically give nothing, as they give the pass
// nothing. Only the rows that can hold an installment of the period are read (the forms are read
// first, for their days and plans); the confirmations come in the same query.
ParcelasDoPeriodo parcelasDoPeriodo(ConexaoFirebird& conexao, const QDate& de, const QDate& ate);
