#pragma once
#include "Dinheiro.h"

#include <QDate>
#include <QString>

// One line of an acquirer's statement, as every reader gives it (the electronic fixed-width
// statement, or a portal's CSV/XLSX export through a saved column layout): what the acquirer says
// it sold, paid, advanced or took back. The reconciliation matches these against the installment
// rows the card pass wrote or will write.

enum class TipoLinhaExtrato {
    Venda,       // a sale and its installment plan, as the acquirer registered it
    Pagamento,   // an installment paid (credited) on dataPagamento
    Antecipacao, // an installment paid before its date, at the shop's request
    Estorno,     // a chargeback or a cancellation: money taken back
};

struct LinhaExtrato
{
    int numeroLinha = 0;          // in the file, from 1: every message about the line names it
    TipoLinhaExtrato tipo = TipoLinhaExtrato::Pagamento;
    QString bandeira;             // as the statement names it ("VISA", "MASTER", ...), upper case
    QDate dataVenda;
    QDate dataPrevista;           // when the acquirer meant to pay the installment
    QDate dataPagamento;          // when it paid (null when not paid yet)
    Dinheiro valorBruto;          // the sale's (or the installment's) gross amount
    Dinheiro valorLiquido;        // what the acquirer pays after its fee
    Dinheiro taxa;                // the fee in money (gross - net), as the statement gives it
    int parcela = 1;              // this installment's number, from 1
    int totalParcelas = 1;        // 1 for a single card payment
    QString autorizacao;
    QString nsu;
};
