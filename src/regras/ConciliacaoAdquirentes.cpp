/*
 * Reconciles the installments with several acquirers' statements, one acquirer after another. Each
 * round calls conciliar on a fresh list holding only the positions in restantes. Result j of a
 * round therefore belongs to esperadas.at(restantes.at(j)), and is copied back to that slot with
 * the acquirer's name when any line answered it. After the last statement, a round with no lines
 * classifies the leftovers under the longest grace seen. totalizar then recounts totals and losses
 * over every installment.
 */
#include "ConciliacaoAdquirentes.h"

#include <algorithm>
#include <numeric>

namespace {

// Any paired line counts, a lone Venda line included: the installment then belongs to this
// acquirer and leaves the pool.
bool respondida(const ResultadoParcela& r)
{
    return r.linhaPagamento != 0 || r.linhaEstorno != 0 || r.linhaVenda != 0;
}

} // namespace

ConciliacaoAdquirentes conciliarAdquirentes(const QList<ParcelaEsperada>& esperadas, const QList<ExtratoDaAdquirente>& extratos,
                                            const QDate& hoje)
{
    ConciliacaoAdquirentes conciliacao;
    ResultadoConciliacao& resultado = conciliacao.resultado;
    resultado.parcelas.resize(esperadas.size());
    conciliacao.adquirenteDaParcela.resize(esperadas.size());

    // Positions in esperadas of the installments no acquirer has answered yet.
    QList<int> restantes(esperadas.size());
    std::iota(restantes.begin(), restantes.end(), 0);
    // Only its grace is raised, to the maximum over the acquirers; its cents stay default, and
    // with no statements the grace stays 0.
    ToleranciaAdquirente semResposta;
    // daRodada follows restantes in order, which is what lets the loop below index the round's
    // parcelas by j.
    const auto rodada = [&](const QList<LinhaExtrato>& linhas, const ToleranciaAdquirente& tolerancia) {
        QList<ParcelaEsperada> daRodada;
        daRodada.reserve(restantes.size());
        for (int i : restantes)
            daRodada << esperadas.at(i);
        return conciliar(daRodada, linhas, tolerancia, hoje);
    };
    for (const ExtratoDaAdquirente& extrato : extratos) {
        semResposta.diasDeCarencia = std::max(semResposta.diasDeCarencia, extrato.tolerancia.diasDeCarencia);
        const ResultadoConciliacao daAdquirente = rodada(extrato.linhas, extrato.tolerancia);
        QList<int> seguintes;
        for (qsizetype j = 0; j < restantes.size(); ++j) {
            const ResultadoParcela& r = daAdquirente.parcelas.at(j);
            if (!respondida(r)) {
                seguintes << restantes.at(j);
                continue;
            }
            resultado.parcelas[restantes.at(j)] = r;
            conciliacao.adquirenteDaParcela[restantes.at(j)] = extrato.adquirente;
        }
        // seguintes keeps the original order of the installments, so the next round stays aligned
        // the same way.
        restantes = seguintes;
        resultado.soNoExtrato << daAdquirente.soNoExtrato;
        resultado.repetidas << daAdquirente.repetidas;
        // One name per leftover line keeps adquirenteDaSobra index-aligned with soNoExtrato.
        // Example: graces of 3 and 7 days make Não pago start past 7.
        for (qsizetype k = 0; k < daAdquirente.soNoExtrato.size(); ++k)
            conciliacao.adquirenteDaSobra << extrato.adquirente;
    }
    const ResultadoConciliacao semLinhas = rodada({}, semResposta);
    for (qsizetype j = 0; j < restantes.size(); ++j)
        resultado.parcelas[restantes.at(j)] = semLinhas.parcelas.at(j);
    // Each round's own totals are discarded, so the totals are recounted here over the merged
    // parcelas.
    totalizar(resultado, esperadas);
    return conciliacao;
}
