#pragma once
#include "ConciliacaoBancaria.h"
#include "ValoresDaConta.h"

#include <QHash>
#include <QList>

class ConexaoFirebird;

// What the bank lines of a period may be, not matched with a line yet, with what their rows held
// when read: a confirmation writes a row only where it still holds that.
struct CandidatosDoPeriodo
{
    QList<ContaAPagarCandidata> contas;
    QList<DepositoAdquirente> depositos;
    QList<RecebimentoManual> recebimentos;
    QHash<int, ValoresDaConta> contasLidas;         // by CODCTAPAGAR
    QHash<int, ValoresDaConta> recebimentosLidos;  // by CODPAGPED: DATAPAGTO and VALORPAGO
};

// Over the days from de to ate, widened by margemDias on both sides (a payment clears some days
// after or before its date), each read in one query:
// - the payables not paid yet due in those days, and those paid in them;
// - what each acquirer deposited on each day, as the card statements imported say: the net of
//   the payments and advances paid that day less the chargebacks of the day (a day of
//   chargebacks alone is no deposit);
// - the receivables of forms other than cards (cash, cheque...) settled by hand in those days.
// Those already matched with a bank line are left out.
CandidatosDoPeriodo candidatosDoPeriodo(ConexaoFirebird& conexao, const QDate& de, const QDate& ate, int margemDias);
