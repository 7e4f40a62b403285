#pragma once
#include "Conciliacao.h"
#include "LinhaExtrato.h"
#include "ParcelaEsperada.h"

#include <QList>
#include <QMap>

// What an acquirer's statement may say otherwise than the installments the shop expects of it,
// and the state each ends in when reconciled.
enum class DiferencaSimulada {
    TaxaAcima,          // paid at a fee 0,2 point above contract: Taxa divergente
    CentavoNaPrimeira,  // the division remainder on installment 1 (100,00 in 3 is 33,34 first): Conciliado
    ProximoDiaUtil,     // paid on the next business day after the expected one: Data divergente
    Faltando,           // no line, past its date and the grace days: Não pago
    Estorno,            // paid, then taken back: Estornado
    Antecipacao,        // paid days ahead of its date at the shop's request: Antecipado
    VendaDesconhecida,  // a sale the system does not have: Só no extrato
    VendasIguais,       // two equal sales of one day, each paid by a line of its own: Conciliado
};

struct ExtratoSimulado
{
    QList<LinhaExtrato> linhas;  // by payment date, numbered from 1
    // The installments (positions in the list given) each difference went on; VendasIguais lists
    // the two of each pair side by side. VendaDesconhecida answers no installment: see semVenda.
    QMap<DiferencaSimulada, QList<int>> parcelas;
    QList<LinhaExtrato> semVenda;  // the lines of sales the system does not have
};

// The statement an acquirer would send up to hoje for these installments: each one due by then
// paid as pagamentoDaAdquirente makes it, at the contracted fee, with an NSU and authorization of
// its own, but for `quantas` installments of each difference, each on an installment of its own,
// drawn by the seed (VendasIguais and CentavoNaPrimeira are found among the installments as they
// are, so there may be fewer; the others need an installment that allows them: a fee difference
// beyond the tolerance, a missing one past the grace days, dates within the first expected day
// and hoje). Installments of equal sales other than the pairs chosen are paid as they are.
ExtratoSimulado simularExtrato(const QList<ParcelaEsperada>& esperadas, const ToleranciaAdquirente& tolerancia, const QDate& hoje,
                               int quantas, quint32 semente);
