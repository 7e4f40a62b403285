#include "ParcelasDoPeriodo.h"

#include "Cartoes.h"
#include "ConexaoFirebird.h"

#include <QMap>
#include <QSet>

#include <algorithm>

namespace {

// A name as Firebird compares it: without its trailing blanks.
QString semBrancosNoFim(QString nome)
{
    while (nome.endsWith(QLatin1Char(' ')))
        nome.chop(1);
    return nome;
}

// The card forms the pass settles, by name: the first form of each name by code, as for the pass;
// and, for each installment number, the forms' days to the first payment (whole days only: the
// pass settles no other).
struct FormasDeCartao
{
    QHash<QString, TermosCartao> termos;
    QMap<int, QSet<int>> diasDaParcela;  // installment k -> the days of the forms that have a k-th
};

FormasDeCartao formasDeCartao(ConexaoFirebird& conexao)
{
    FormasDeCartao formas;
    for (const auto& l : conexao.consultar(QStringLiteral("select DESCRICAO, DIAS, QDEPARCELAS, TAXA1, QAUT from FORMASPG order by CODIGOFP")).linhas) {
        const QString nome = semBrancosNoFim(l.at(0).toString());
        if (formas.termos.contains(nome))
            continue;
        const TermosCartao termos{l.at(1).toString(), l.at(2).toInt(), dinheiroOuZero(l.at(3)), l.at(4).toString()};
        formas.termos.insert(nome, termos);
        bool numero = false;
        const int dias = termos.dias.trimmed().toInt(&numero);
        const ClasseForma classe = classeDaForma(nome);
        if (classe == ClasseForma::Outra || !numero)
            continue;
        const int parcelas = classe == ClasseForma::Parcelado ? std::max(1, termos.quantidadeParcelas) : 1;
        for (int k = 1; k <= parcelas; ++k)
            formas.diasDaParcela[k].insert(dias);
    }
    return formas;
}

struct Intervalo
{
    QDate de;
    QDate ate;
};

// The sale days whose installment k may fall from de to ate, for each of the days given: k - 1
// months and the days before, three days to spare for the months' lengths; overlaps joined.
QList<Intervalo> vendasDaParcela(int k, const QSet<int>& dias, const QDate& de, const QDate& ate)
{
    QList<Intervalo> intervalos;
    for (int d : dias)
        intervalos << Intervalo{de.addMonths(1 - k).addDays(-d - 3), ate.addMonths(1 - k).addDays(-d + 3)};
    std::sort(intervalos.begin(), intervalos.end(), [](const Intervalo& a, const Intervalo& b) { return a.de < b.de; });
    QList<Intervalo> juntos;
    for (const Intervalo& i : intervalos) {
        if (!juntos.isEmpty() && i.de <= juntos.last().ate.addDays(1))
            juntos.last().ate = std::max(juntos.last().ate, i.ate);
        else
            juntos << i;
    }
    return juntos;
}

} // namespace

ParcelasDoPeriodo parcelasDoPeriodo(ConexaoFirebird& conexao, const QDate& de, const QDate& ate)
{
    const FormasDeCartao formas = formasDeCartao(conexao);

    ParcelasDoPeriodo resultado;
    if (formas.diasDaParcela.isEmpty())
        return resultado;

    // Only the rows that can hold an installment of the period are read, through the index of
    // installment number and sale date. A settled row stands for its own installment k
    // (NUMPARCELAS; 0, 1 or none for the first), so its sale lies k - 1 months and its form's
    // days before the period. A row not settled yet may hold any installment of its sale, so its
    // sale may be as far back as the longest plan: the index of those rows' sale dates finds them
    // without the settled ones.
    QStringList porParcela;
    QList<QVariant> parametros;
    QDate primeiraVenda = ate;
    for (auto k = formas.diasDaParcela.constBegin(); k != formas.diasDaParcela.constEnd(); ++k)
        for (const Intervalo& i : vendasDaParcela(k.key(), k.value(), de, ate)) {
            const QStringList numeros = k.key() == 1 ? QStringList{QStringLiteral("A.NUMPARCELAS is null"), QStringLiteral("A.NUMPARCELAS = 0"),
                                                                   QStringLiteral("A.NUMPARCELAS = 1")}
                                                     : QStringList{QStringLiteral("A.NUMPARCELAS = %1").arg(k.key())};
            for (const QString& numero : numeros) {
                porParcela << QStringLiteral("(%1 and A.DATAVENC between ? and ?)").arg(numero);
                parametros << i.de << i.ate;
            }
            primeiraVenda = std::min(primeiraVenda, i.de);
        }
    parametros << primeiraVenda << ate;
    const QString colunas = QStringLiteral(
        "select A.CODPAGPED, A.FORMAPAG, A.VALOR, A.DATAVENC, A.NUMPARCELAS, A.VALORPAGO, A.DATAPAGTO, C.CODEXTRATO, C.NUMLINHA, C.ESTADO,"
        " C.VALORPAGOANTES, C.DATAPAGTOANTES, C.VALORPAGOCONCILIADO, C.DATAPAGTOCONCILIADO"
        " from PAGPEDID A join PEDIDOS B on A.ESTACAO = B.ESTACAO and A.NPEDIDO = B.NPEDIDO"
        " left join CONCILIACOESCARTAO C on C.CODPAGPED = A.CODPAGPED"
        " where B.TIPOPEDIDO = 'Pedido' and ");
    const auto r = conexao.consultar(colunas + QStringLiteral("A.VALORPAGO > 0 and (") + porParcela.join(QStringLiteral(" or ")) + QStringLiteral(")")
                                         + QStringLiteral(" union all ") + colunas
                                         + QStringLiteral("iif(A.VALORPAGO > 0, null, A.DATAVENC) between ? and ? order by 4, 1"),
                                     parametros);
    for (const auto& l : r.linhas) {
        const QString forma = l.at(1).toString();
        const auto termos = formas.termos.constFind(semBrancosNoFim(forma));
        if (termos == formas.termos.constEnd() || classeDaForma(forma) == ClasseForma::Outra)
            continue;
        const Dinheiro valor = dinheiroOuZero(l.at(2));
        const QDate venda = l.at(3).toDate();
        const int parcelaDaLinha = l.at(4).toInt();
        const Liquidacao liquidacao = liquidacaoDoCartao(forma, valor, venda, parcelaDaLinha, *termos);
        if (liquidacao.recebimentos.isEmpty())
            continue;
        // Received, as the pass counts it: the row stands for its own installment alone.
        const bool liquidada = dinheiroOuZero(l.at(5)) > Dinheiro();
        const int total = liquidacao.parcelada ? termos->quantidadeParcelas : 1;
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
            p.taxaContratada = termos->taxa;
            if (propria) {
                p.dataPagamentoGravada = l.at(6).toDate();
                p.valorPagoGravado = dinheiroOuZero(l.at(5));
                resultado.lidos.insert(codigo, {l.at(5), l.at(6)});
                if (!l.at(7).isNull())
                    resultado.ligados.insert(codigo, {l.at(7).toInt(), l.at(8).toInt(), l.at(9).toString(), {l.at(10), l.at(11)}, {l.at(12), l.at(13)}});
            }
            resultado.parcelas << p;
        }
    }
    return resultado;
}
