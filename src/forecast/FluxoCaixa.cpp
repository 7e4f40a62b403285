#include "FluxoCaixa.h"

#include "Cartoes.h"
#include "DespesaDoPlano.h"
#include "FormasPagamento.h"
#include "UnidadeTrabalho.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace {

// How far back the overdue row looks.
constexpr int MesesEmAtraso = 12;
// Card sales are read from this much further back: their installments reach into the period.
constexpr int MesesDeParcelas = 13;

QString descricaoDoPedido(const QList<QVariant>& linha)
{
    return QStringLiteral("Pedido %1/%2 - %3").arg(linha.at(0).toString(), linha.at(1).toString(), linha.at(2).toString());
}

const QString ColunasRecebimento = QStringLiteral(
    "select A.ESTACAO, A.NPEDIDO, B.NOME, A.FORMAPAG, A.VALOR, A.VALORPAGO, A.DATAPAGTO, A.DATAVENC, A.NUMPARCELAS "
    "from PAGPEDID A join PEDIDOS B on A.ESTACAO = B.ESTACAO and A.NPEDIDO = B.NPEDIDO where B.TIPOPEDIDO = 'Pedido' and ");

// An installment sale by the columns that tell it apart, and one of its installments.
QString chaveDaParcela(const QList<QVariant>& l, int parcela)
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
        .arg(l.at(0).toString(), l.at(1).toString(), l.at(2).toString())
        .arg(dinheiroOuZero(l.at(3)).centavos())
        .arg(l.at(4).toDate().toJulianDay())
        .arg(parcela);
}

struct Parcelas
{
    int linhas = 0;
    int recebidas = 0;
};

// The payables the monthly generation would make in the competências from the opening balance's
// month to the end's, for each chart row that has none in its competência yet (paid or not; a
// manual payable stands for no chart row), by the generation's own rule: once it runs, its
// payables are read instead and the forecast stays the same.
void preverDoPlano(UnidadeTrabalho& unidade, const QDate& desde, const QDate& fim, QList<Movimento>& movimentos)
{
    const auto plano = unidade.consultar(
        QStringLiteral("select CODPLANOCT, DESPESA, DIAVENCIMENTO, CLASSIFICACAO, VALORMEDIO12MESES from PLANODECONTAS")).linhas;
    if (plano.isEmpty())
        return;
    QList<QVariant> competencias;
    for (QDate mes(desde.year(), desde.month(), 1); mes <= fim; mes = mes.addMonths(1))
        competencias << competenciaDaData(mes);
    // The chart rows each competência already has payables of, read once for all of them.
    QHash<QString, QSet<int>> gerados;
    QStringList marcas(competencias.size(), QStringLiteral("?"));
    for (const auto& l : unidade.consultar(QStringLiteral("select trim(trailing from COMPETENCIA), CODPLANOCT from CTAPAGAR where CODPLANOCT <> 0 and COMPETENCIA in (")
                                               + marcas.join(QStringLiteral(", ")) + QLatin1Char(')'),
                                           competencias).linhas)
        gerados[l.at(0).toString()].insert(l.at(1).toInt());
    for (const QVariant& mes : competencias) {
        const QString competencia = mes.toString();
        const QSet<int> geradosDoMes = gerados.value(competencia);
        for (const auto& l : plano) {
            if (geradosDoMes.contains(l.at(0).toInt()))
                continue;
            const DespesaDoMes despesa = despesaDoMes(linhaDoPlano(l.at(2), l.at(3).toString(), l.at(4)), competencia);
            // Without a due date the payable is not in the forecast, generated or not.
            if (!despesa.gerada || !despesa.vencimento.isValid())
                continue;
            movimentos.append({despesa.paga ? Movimento::Tipo::Pago : Movimento::Tipo::APagar, despesa.vencimento, l.at(1).toString(),
                               QString(), despesa.valor.value_or(Dinheiro()), QStringLiteral("previsto pelo plano de contas")});
        }
    }
}

} // namespace

// Where a receivable's money is counted, so that the forecast is the same whether the card pass
// has run over a month or not: a card payment's money reaches the cash on the acquirer's date,
// whether the pass has stored that date (settled rows) or the forecast works it out (rows the pass
// has not reached yet). Money that reached the cash before the opening balance's day is in that
// balance and counts nowhere else; from that day on it is received up to today and expected after,
// stored or worked out alike. Only what is due and still open before that day is overdue: a card
// sale never is, since its money comes on its own date without anyone settling it.
QList<Movimento> lerMovimentos(UnidadeTrabalho& unidade, const PeriodoFluxo& periodo)
{
    QList<Movimento> movimentos;
    const QDate desde = periodo.saldoEm();
    const QDate fim = periodo.fim;
    const auto chegada = [&](const QDate& data) { return data <= periodo.hoje ? Movimento::Tipo::Recebido : Movimento::Tipo::AReceber; };
    const QDate atrasoDesde = desde.addMonths(-MesesEmAtraso);
    for (const auto& l : unidade.consultar(QStringLiteral("select VENCIMENTO, DESCRICAO, VALOR from CTAPAGAR "
                                                          "where DATAPAGTO is null and VENCIMENTO >= ? and VENCIMENTO <= ?"),
                                           {atrasoDesde, fim}).linhas)
        movimentos.append({Movimento::Tipo::APagar, l.at(0).toDate(), l.at(1).toString(), QString(), dinheiroOuZero(l.at(2)), QString()});
    for (const auto& l : unidade.consultar(QStringLiteral("select DATAPAGTO, DESCRICAO, VALORPAGO from CTAPAGAR "
                                                          "where DATAPAGTO >= ? and DATAPAGTO <= ?"),
                                           {desde, fim}).linhas)
        movimentos.append({Movimento::Tipo::Pago, l.at(0).toDate(), l.at(1).toString(), QString(), dinheiroOuZero(l.at(2)), QString()});
    preverDoPlano(unidade, desde, fim, movimentos);

    // Settled: on the payment date, with the amount received. A card row the pass settled on a
    // date still ahead is the acquirer's to pay then, named as the pass's rules name it.
    const TermosDasFormas termos(unidade);
    const QDate cartoesAte = fim.addMonths(MesesDeParcelas);
    for (const auto& l : unidade.consultar(ColunasRecebimento + QStringLiteral("A.DATAPAGTO >= ? and A.DATAPAGTO <= ? and A.VALORPAGO > 0"),
                                           {desde, cartoesAte}).linhas) {
        const QDate data = l.at(6).toDate();
        const QString forma = l.at(3).toString();
        const ClasseForma classe = classeDaForma(forma);
        const TermosCartao* termo = termos.de(forma);
        const int parcela = l.at(8).toInt();
        movimentos.append({chegada(data), data, descricaoDoPedido(l), forma, dinheiroOuZero(l.at(5)),
                           classe == ClasseForma::Parcelado && termo && parcela >= 1
                               ? QStringLiteral("parcela %1 de %2").arg(parcela).arg(termo->quantidadeParcelas)
                               : QString(),
                           classe != ClasseForma::Outra});
    }

    // Not settled: where the card pass will put them, or on the due date. The installments a
    // sale already has are counted by their own rows; the pass will not write them again.
    const QDate vendasDesde = desde.addMonths(-MesesDeParcelas);
    QHash<QString, Parcelas> parcelas;
    for (const auto& l : unidade.consultar(QStringLiteral("select ESTACAO, NPEDIDO, FORMAPAG, VALOR, DATAVENC, NUMPARCELAS, count(*), "
                                                          "sum(iif(VALORPAGO >= 0.01, 1, 0)) from PAGPEDID where DATAVENC >= ? "
                                                          "and DATAVENC <= ? and NUMPARCELAS >= 1 group by 1, 2, 3, 4, 5, 6"),
                                           {vendasDesde, fim}).linhas)
        parcelas.insert(chaveDaParcela(l, l.at(5).toInt()), {l.at(6).toInt(), l.at(7).toInt()});
    for (const auto& l : unidade.consultar(ColunasRecebimento + QStringLiteral("A.DATAVENC >= ? and A.DATAVENC <= ? "
                                                                              "and (A.VALORPAGO is null or A.VALORPAGO <= 0)"),
                                           {vendasDesde, fim}).linhas) {
        const QString forma = l.at(3).toString();
        const Dinheiro valor = dinheiroOuZero(l.at(4));
        const QDate vencimento = l.at(7).toDate();
        const int parcela = l.at(8).toInt();
        const TermosCartao* termo = termos.de(forma);
        if (!termo) {
            movimentos.append({Movimento::Tipo::AReceber, vencimento, descricaoDoPedido(l), forma, valor,
                               QStringLiteral("forma de pagamento sem cadastro")});
            continue;
        }
        const Liquidacao liquidacao = liquidacaoDoCartao(forma, valor, vencimento, parcela, *termo);
        if (liquidacao.recebimentos.isEmpty()) {
            movimentos.append({Movimento::Tipo::AReceber, vencimento, descricaoDoPedido(l), forma, valor, QString()});
            continue;
        }
        const QList<QVariant> venda{l.at(0), l.at(1), l.at(3), l.at(4), l.at(7)};
        const int primeirasRecebidas = parcelas.value(chaveDaParcela(venda, 1)).recebidas;
        for (const Recebimento& r : liquidacao.recebimentos) {
            // A sale's first row brings its other installments only where the pass will still
            // write them; an installment row of its own brings only itself.
            if (parcela <= 1 && r.parcela >= 2 && parcelas.value(chaveDaParcela(venda, r.parcela)).linhas > primeirasRecebidas)
                continue;
            movimentos.append({chegada(r.data), r.data, descricaoDoPedido(l), forma, r.valor,
                               liquidacao.parcelada ? QStringLiteral("parcela %1 de %2").arg(r.parcela).arg(termo->quantidadeParcelas)
                                                    : QString(),
                               true});
        }
    }
    return movimentos;
}

FluxoCaixa montarFluxoCaixa(const QList<Movimento>& movimentos, const PeriodoFluxo& periodo, Dinheiro saldoInicial)
{
    FluxoCaixa fluxo;
    for (QDate d = periodo.inicio; d <= periodo.fim; d = d.addDays(1))
        fluxo.dias.append(DiaFluxo{d, {}, {}, {}, {}, {}, {}});
    const QDate saldoEm = periodo.saldoEm();
    const QDate atrasoDesde = saldoEm.addMonths(-MesesEmAtraso);
    for (const Movimento& m : movimentos) {
        if (!m.data.isValid() || m.data > periodo.fim || m.data < atrasoDesde)
            continue;
        DiaFluxo* dia = nullptr;
        if (m.data < saldoEm) {
            // Paid or received before the opening balance's day: already in it.
            if (m.tipo == Movimento::Tipo::Pago || m.tipo == Movimento::Tipo::Recebido)
                continue;
            dia = &fluxo.atraso;
        } else if (m.data < periodo.inicio) {
            dia = &fluxo.ateInicio;
        } else {
            dia = &fluxo.dias[static_cast<int>(periodo.inicio.daysTo(m.data))];
        }
        switch (m.tipo) {
        case Movimento::Tipo::APagar: dia->aPagar += m.valor; break;
        case Movimento::Tipo::Pago: dia->pago += m.valor; break;
        case Movimento::Tipo::AReceber: dia->aReceber += m.valor; break;
        case Movimento::Tipo::Recebido: dia->recebido += m.valor; break;
        }
        dia->movimentos.append(m);
    }
    Dinheiro saldo = saldoInicial;
    for (DiaFluxo* antes : {&fluxo.atraso, &fluxo.ateInicio}) {
        saldo += antes->liquido();
        antes->saldo = saldo;
    }
    for (DiaFluxo& dia : fluxo.dias) {
        saldo += dia.liquido();
        dia.saldo = saldo;
        if (saldo < Dinheiro() && !fluxo.primeiroNegativo.isValid())
            fluxo.primeiroNegativo = dia.data;
    }
    return fluxo;
}
