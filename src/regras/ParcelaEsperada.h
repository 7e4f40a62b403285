#pragma once
#include "Dinheiro.h"

#include <QDate>
#include <QString>

// One installment an acquirer should pay for a card sale, as the receivables have it: a PAGPEDID
// row of an order that the card pass settled, or one it will write, placed by the rule the pass
// uses (liquidacaoDoCartao). The reconciliation checks each against the acquirer's statement.
struct ParcelaEsperada
{
    int codPagPed = 0;
    QString formaPagamento;         // FORMAPAG; its brand is bandeiraDaForma's
    QDate dataVenda;                // DATAVENC: the day of the sale
    Dinheiro valorBrutoVenda;       // VALOR: the whole sale's gross, on every installment's row
    int parcela = 1;                // NUMPARCELAS, from 1
    int totalParcelas = 1;          // 1 for a single card payment
    QDate dataPrevista;             // when the acquirer should pay it
    Dinheiro valorLiquidoEsperado;  // what it should pay: the installment's share of the net
    Dinheiro taxaContratada;        // FORMASPG.TAXA1: percent, two decimals
    QDate dataPagamentoGravada;     // DATAPAGTO as stored; null for a row not written yet
    Dinheiro valorPagoGravado;      // VALORPAGO as stored
};
