#pragma once
#include "Conciliacao.h"
#include "ExtratosImportados.h"
#include "ParcelasDoPeriodo.h"

#include <QList>
#include <QString>

class ConexaoFirebird;

// A row a confirmation or its undoing left as it was, and why, in Portuguese.
struct PagamentoRecusado
{
    int codPagPed = 0;
    QString motivo;
};

struct ResultadoGravacao
{
    int gravados = 0;
    QList<PagamentoRecusado> recusados;
};

// Writes the acquirer's real net and date (liquidoReal, dataReal) into VALORPAGO and DATAPAGTO of
// the rows whose result says so (gravar), in one transaction, and links each to its paying line
// (origens: the file and line of each numeroLinha the result names) in CONCILIACOESCARTAO with
// what the row held before, when and by whom (usuario). esperadas and resultado are what conciliar
// was given and gave. A row is written only where it still holds what was read (NULL as a value)
// and was not confirmed already: one another station changed or confirmed meanwhile is left as it
// is and listed in recusados; the others are written all the same.
ResultadoGravacao confirmarConciliacao(ConexaoFirebird& conexao, const ParcelasDoPeriodo& esperadas, const ResultadoConciliacao& resultado,
                                       const QHash<int, OrigemLinha>& origens, const QString& usuario);

// Undoes the confirmations of these rows (by CODPAGPED, as parcelasDoPeriodo read them): each row
// gets back exactly what it held before, and its link goes. A row changed since it was confirmed
// keeps its values and its link, and is listed in recusados.
ResultadoGravacao desfazerConciliacao(ConexaoFirebird& conexao, const QHash<int, LigacaoConciliacao>& ligados);
