/*
 * Computes the payables totals of a competência's month in one query. The six parameters go in
 * pairs: the month by payment date for the paid sum, the year by due date for the unpaid sum, and
 * the month by due date for the derived table that yields both the unpaid and the overall month
 * sums.
 */
#include "TotaisPagar.h"

#include "ConexaoFirebird.h"
#include "Vencimentos.h"

TotaisPagar calcularTotaisPagar(ConexaoFirebird& conexao, const QString& competencia)
{
    const QDate inicio = primeiroDiaDaCompetencia(competencia);
    // A text that is not a month gives a default-built TotaisPagar and no query is run.
    if (!inicio.isValid())
        return {};
    // The ranges are half-open: the month runs from its first day up to, not including, the next
    // month's first day, and the year from 1 January to the next 1 January.
    const QDate fim = inicio.addMonths(1);
    const QDate inicioAno(inicio.year(), 1, 1);
    const QDate fimAno = inicioAno.addYears(1);
    const ResultadoConsulta r = conexao.consultar(
        QStringLiteral("select MES.A_PAGAR,"
                       " (select sum(VALORPAGO) from CTAPAGAR where DATAPAGTO >= ? and DATAPAGTO < ?),"
                       " MES.TOTAL,"
                       " (select sum(VALOR) from CTAPAGAR where VENCIMENTO >= ? and VENCIMENTO < ? and DATAPAGTO is null)"
                       " from (select sum(iif(DATAPAGTO is null, VALOR, null)) as A_PAGAR, sum(VALOR) as TOTAL"
                       " from CTAPAGAR where VENCIMENTO >= ? and VENCIMENTO < ?) MES"),
        {inicio, fim, inicioAno, fimAno, inicio, fim});
    // A select of aggregates without grouping gives exactly one row, so row 0 is there; each NULL
    // sum passes through dinheiroOuZero.
    const QList<QVariant>& linha = r.linhas.at(0);
    return {dinheiroOuZero(linha.at(0)), dinheiroOuZero(linha.at(1)), dinheiroOuZero(linha.at(2)), dinheiroOuZero(linha.at(3))};
}
