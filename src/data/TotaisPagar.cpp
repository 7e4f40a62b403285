#include "TotaisPagar.h"

#include "ConexaoFirebird.h"
#include "Vencimentos.h"

TotaisPagar calcularTotaisPagar(ConexaoFirebird& conexao, const QString& competencia)
{
    const QDate inicio = primeiroDiaDaCompetencia(competencia);
    if (!inicio.isValid())
        return {};
    const QDate fim = inicio.addMonths(1);
    const QDate inicioAno(inicio.year(), 1, 1);
    const QDate fimAno = inicioAno.addYears(1);
    const ResultadoConsulta r = conexao.consultar(
        QStringLiteral("select"
                       " (select sum(VALOR) from CTAPAGAR where VENCIMENTO >= ? and VENCIMENTO < ? and DATAPAGTO is null),"
                       " (select sum(VALORPAGO) from CTAPAGAR where DATAPAGTO >= ? and DATAPAGTO < ?),"
                       " (select sum(VALOR) from CTAPAGAR where VENCIMENTO >= ? and VENCIMENTO < ?),"
                       " (select sum(VALOR) from CTAPAGAR where VENCIMENTO >= ? and VENCIMENTO < ? and DATAPAGTO is null)"
                       " from RDB$DATABASE"),
        {inicio, fim, inicio, fim, inicio, fim, inicioAno, fimAno});
    const QList<QVariant>& linha = r.linhas.at(0);
    return {dinheiroOuZero(linha.at(0)), dinheiroOuZero(linha.at(1)), dinheiroOuZero(linha.at(2)), dinheiroOuZero(linha.at(3))};
}
