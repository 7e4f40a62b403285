#include "ParcelasDoPeriodo.h"

#include "Cartoes.h"
#include "ConexaoFirebird.h"

ParcelasDoPeriodo parcelasDoPeriodo(ConexaoFirebird& conexao, const QDate& de, const QDate& ate)
{
    // A payment's form is the first of its name by code, as for the card pass; Firebird compares
    // the names without their trailing blanks.
    const auto r = conexao.consultar(
        QStringLiteral("select A.CODPAGPED, A.FORMAPAG, A.VALOR, A.DATAVENC, A.NUMPARCELAS, A.VALORPAGO, A.DATAPAGTO,"
                       " F.DIAS, F.QDEPARCELAS, F.TAXA1, F.QAUT, C.CODEXTRATO, C.NUMLINHA, C.ESTADO,"
                       " C.VALORPAGOANTES, C.DATAPAGTOANTES, C.VALORPAGOCONCILIADO, C.DATAPAGTOCONCILIADO"
                       " from PAGPEDID A join PEDIDOS B on A.ESTACAO = B.ESTACAO and A.NPEDIDO = B.NPEDIDO"
                       " join FORMASPG F on F.CODIGOFP = (select min(G.CODIGOFP) from FORMASPG G where G.DESCRICAO = A.FORMAPAG)"
                       " left join CONCILIACOESCARTAO C on C.CODPAGPED = A.CODPAGPED"
                       " where B.TIPOPEDIDO = 'Pedido' and A.DATAVENC between ? and ?"
                       " order by A.DATAVENC, A.CODPAGPED"),
        {de.addYears(-2), ate});
    ParcelasDoPeriodo resultado;
    for (const auto& l : r.linhas) {
        const QString forma = l.at(1).toString();
        if (classeDaForma(forma) == ClasseForma::Outra)
            continue;
        const Dinheiro valor = dinheiroOuZero(l.at(2));
        const QDate venda = l.at(3).toDate();
        const int parcelaDaLinha = l.at(4).toInt();
        const TermosCartao termos{l.at(7).toString(), l.at(8).toInt(), dinheiroOuZero(l.at(9)), l.at(10).toString()};
        const Liquidacao liquidacao = liquidacaoDoCartao(forma, valor, venda, parcelaDaLinha, termos);
        if (liquidacao.recebimentos.isEmpty())
            continue;
        // Received, as the pass counts it: the row stands for its own installment alone.
        const bool liquidada = dinheiroOuZero(l.at(5)) > Dinheiro();
        const int total = liquidacao.parcelada ? termos.quantidadeParcelas : 1;
        const int codigo = l.at(0).toInt();
        for (const Recebimento& recebimento : liquidacao.recebimentos) {
            if (liquidada && recebimento.parcela != liquidacao.recebimentos.first().parcela)
                continue;
            if (recebimento.data < de || recebimento.data > ate)
                continue;
            const bool propria = liquidada || liquidacao.recebimentos.size() == 1;
            ParcelaEsperada p;
            p.codPagPed = propria ? codigo : 0;
            p.formaPagamento = forma;
            p.dataVenda = venda;
            p.valorBrutoVenda = valor;
            p.parcela = recebimento.parcela;
            p.totalParcelas = total;
            p.dataPrevista = recebimento.data;
            p.valorLiquidoEsperado = recebimento.valor;
            p.taxaContratada = termos.taxa;
            if (propria) {
                p.dataPagamentoGravada = l.at(6).toDate();
                p.valorPagoGravado = dinheiroOuZero(l.at(5));
                resultado.lidos.insert(codigo, {l.at(5), l.at(6)});
                if (!l.at(11).isNull())
                    resultado.ligados.insert(codigo, {l.at(11).toInt(), l.at(12).toInt(), l.at(13).toString(), {l.at(14), l.at(15)}, {l.at(16), l.at(17)}});
            }
            resultado.parcelas << p;
        }
    }
    return resultado;
}
