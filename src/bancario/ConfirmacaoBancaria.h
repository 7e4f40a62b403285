#pragma once
#include "CandidatosDoPeriodo.h"
#include "ConciliacaoBancaria.h"
#include "LancamentosDoPeriodo.h"

#include <QList>
#include <QString>

class ConexaoFirebird;

// A bank line a confirmation or its undoing left as it was, and why, in Portuguese.
struct LancamentoRecusado
{
    int codLancamento = 0;
    QString motivo;
};

struct ResultadoConciliacaoBancaria
{
    int gravados = 0;
    QList<LancamentoRecusado> recusados;
};

// Confirms the matches (correspondencias, one for each of lancamentos, as conciliarBanco gave
// them over candidatos) in one transaction, each linked to its bank line in CONCILIACOESBANCARIAS
// with what its row held before, when and by whom (usuario). A payable not paid yet is settled as
// the payables window settles it, with the bank's day and amount: DATAPAGTO the line's day,
// VALORPAGO its amount, SITUACAOORIGINAL the status it had, SITUACAO "Pago". A payable already
// paid, a deposit or a receivable is only linked. A row is written or linked only where it still
// holds what candidatos read (NULL as a value); a line, payable, deposit or receivable another
// station linked meanwhile is left too. Those are listed in recusados; the others are confirmed
// all the same.
ResultadoConciliacaoBancaria confirmarConciliacaoBancaria(ConexaoFirebird& conexao, const QList<LancamentoBancario>& lancamentos,
                                                          const QList<CorrespondenciaBancaria>& correspondencias,
                                                          const CandidatosDoPeriodo& candidatos, const QString& usuario);

// Undoes the confirmations of these lines (as lancamentosDoPeriodo read them; lines without one
// are passed over): a payable the confirmation settled gets back exactly what it held before, and
// the link goes. A payable changed since it was settled keeps its values and its link, and is
// listed in recusados.
ResultadoConciliacaoBancaria desfazerConciliacaoBancaria(ConexaoFirebird& conexao, const QList<LancamentoDoPeriodo>& lancamentos);
