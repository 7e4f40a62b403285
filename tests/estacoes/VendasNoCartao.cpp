/*
 * Builds the SQL that seeds a month of card sales for the station tests, and reads back what the
 * stations left. `linhas` turns any query into '|'-joined text rows, and `vendasIncoerentes` uses
 * it to report the sales whose payment rows are not in an accepted shape.
 */
#include "VendasNoCartao.h"

#include "ConexaoFirebird.h"
#include "Dinheiro.h"

QStringList vendasNoCartao(int n)
{
    // The loop runs with p from 1 to n. Odd p pays with VISA 3 and even p with VISA CREDITO. Each
    // is due mod(p, 28) days after 2010-03-01, so p = 30 is due on 2010-03-03.
    return {QStringLiteral("insert into FORMASPG (CODIGOFP, DESCRICAO, DIAS, QDEPARCELAS, TAXA1, QAUT) values (1, 'VISA 3', '30', 3, 4, 'S')"),
            QStringLiteral("insert into FORMASPG (CODIGOFP, DESCRICAO, DIAS, QDEPARCELAS, TAXA1, QAUT) values (2, 'VISA CREDITO', '30', 0, 3, 'S')"),
            // In one statement: a month of thousands of sales is made in a moment.
            QStringLiteral("execute block as declare p integer = 1; begin"
                           " while (p <= %1) do begin"
                           " insert into PEDIDOS (ESTACAO, NPEDIDO, DATAPEDIDO, NOME, TIPOPEDIDO, RECEBIDOPOR)"
                           " values ('01', :p, '2010-03-01', 'Cliente ' || :p, 'Pedido', 'Rita');"
                           " insert into PAGPEDID (CODPAGPED, ESTACAO, NPEDIDO, FORMAPAG, VALOR, DATAVENC, INFOR1)"
                           " values (:p, '01', :p, iif(mod(:p, 2) = 1, 'VISA 3', 'VISA CREDITO'), 90,"
                           " dateadd(mod(:p, 28) day to date '2010-03-01'), '03/2010');"
                           " p = p + 1; end end")
                .arg(n)};
}

QStringList linhas(ConexaoFirebird& conexao, const QString& sql)
{
    QStringList resultado;
    for (const auto& l : conexao.consultar(sql).linhas) {
        QStringList valores;
        for (const QVariant& v : l)
            valores << (v.metaType() == QMetaType::fromType<Dinheiro>() ? v.value<Dinheiro>().formatado(false) : v.toString());
        resultado << valores.join(QLatin1Char('|'));
    }
    return resultado;
}

QStringList vendasIncoerentes(ConexaoFirebird& conexao)
{
    // Three shapes are accepted. The first is three received VISA 3 rows with three distinct
    // NUMPARCELAS. The second is one received VISA CREDITO row. The third is one row not yet
    // received. Any other sale is listed with its form, row count, received count and distinct
    // installment numbers, with null counted as 0.
    return linhas(conexao, QStringLiteral(
        "select ESTACAO, NPEDIDO, max(FORMAPAG), count(*), count(VALORPAGO), count(distinct coalesce(NUMPARCELAS, 0)) from PAGPEDID "
        "group by ESTACAO, NPEDIDO having not ("
        " (max(FORMAPAG) = 'VISA 3' and count(*) = 3 and count(VALORPAGO) = 3 and count(distinct NUMPARCELAS) = 3)"
        " or (count(*) = 1 and count(VALORPAGO) = 1 and max(FORMAPAG) = 'VISA CREDITO')"
        " or (count(*) = 1 and count(VALORPAGO) = 0))"));
}
