/*
 * Builds a month of card reconciliation by reading installments and statements over a widened
 * period and matching them. It then turns the result into filtered rows that point back into it by
 * position. linhasDoMes and totaisDoMes share one filtering pass, linhasSemEstado. Rows hold
 * indexes, so they only mean something for the ConciliacaoDoMes that produced them; parteDoMes
 * copies the entries they point to, in row order.
 */
#include "ConciliacaoDoMes.h"

#include "Cartoes.h"

#include <algorithm>

ConciliacaoDoMes conciliarMes(ConexaoFirebird& conexao, const QDate& mes, const QDate& hoje)
{
    ConciliacaoDoMes m;
    m.de = QDate(mes.year(), mes.month(), 1);
    m.ate = QDate(mes.year(), mes.month(), mes.daysInMonth());
    // For any day of March 2025 the read runs from 20/01/2025 to 10/05/2025, while de and ate stay
    // 01/03 and 31/03.
    const QDate de = m.de.addDays(-ConciliacaoDoMes::MargemDias);
    const QDate ate = m.ate.addDays(ConciliacaoDoMes::MargemDias);
    m.esperadas = parcelasDoPeriodo(conexao, de, ate);
    m.extratos = extratosDoPeriodo(conexao, de, ate);
    m.conciliacao = conciliarAdquirentes(m.esperadas.parcelas, m.extratos.adquirentes, hoje);
    return m;
}

QDate dataDaLinhaDoExtrato(const LinhaExtrato& linha)
{
    return linha.dataPagamento.isValid() ? linha.dataPagamento : linha.dataPrevista.isValid() ? linha.dataPrevista : linha.dataVenda;
}

QString bandeiraDaLinha(const ConciliacaoDoMes& mes, const LinhaDoMes& linha)
{
    // An installment row takes its brand from the payment form; a leftover row takes it from its
    // statement line.
    return linha.parcela >= 0 ? bandeiraDaForma(mes.esperadas.parcelas.at(linha.parcela).formaPagamento)
                              : bandeiraDoExtrato(mes.conciliacao.resultado.soNoExtrato.at(linha.sobra).bandeira);
}

namespace {

// The rows of the month the acquirer and brand of the filter let through, whatever their state.
QList<LinhaDoMes> linhasSemEstado(const ConciliacaoDoMes& mes, const FiltroConciliacao& filtro)
{
    const ConciliacaoAdquirentes& c = mes.conciliacao;
    const auto passa = [&](const LinhaDoMes& linha, const QString& adquirente) {
        // An empty acquirer passes any acquirer filter, so an installment no line answered shows
        // under every acquirer.
        return (filtro.adquirente.isEmpty() || adquirente.isEmpty() || filtro.adquirente == adquirente)
               && (filtro.bandeira.isEmpty() || filtro.bandeira == bandeiraDaLinha(mes, linha));
    };
    QList<LinhaDoMes> parcelas;
    for (int i = 0; i < mes.esperadas.parcelas.size(); ++i) {
        const QDate prevista = mes.esperadas.parcelas.at(i).dataPrevista;
        // Only installments expected within the month itself are listed; the margin days are read
        // but not shown.
        if (prevista >= mes.de && prevista <= mes.ate && passa({i, -1}, c.adquirenteDaParcela.at(i)))
            parcelas << LinhaDoMes{i, -1};
    }
    const auto prevista = [&](const LinhaDoMes& l) { return mes.esperadas.parcelas.at(l.parcela).dataPrevista; };
    // stable_sort keeps equal dates in their read order.
    std::stable_sort(parcelas.begin(), parcelas.end(), [&](const LinhaDoMes& a, const LinhaDoMes& b) { return prevista(a) < prevista(b); });

    QList<LinhaDoMes> sobras;
    for (int i = 0; i < c.resultado.soNoExtrato.size(); ++i) {
        const QDate data = dataDaLinhaDoExtrato(c.resultado.soNoExtrato.at(i));
        if (data >= mes.de && data <= mes.ate && passa({-1, i}, c.adquirenteDaSobra.at(i)))
            sobras << LinhaDoMes{-1, i};
    }
    const auto data = [&](const LinhaDoMes& l) { return dataDaLinhaDoExtrato(c.resultado.soNoExtrato.at(l.sobra)); };
    std::stable_sort(sobras.begin(), sobras.end(), [&](const LinhaDoMes& a, const LinhaDoMes& b) { return data(a) < data(b); });
    // Installments come first, then the statement leftovers, each block in its own date order.
    return parcelas + sobras;
}

EstadoConciliacao estadoDa(const ConciliacaoDoMes& mes, const LinhaDoMes& linha)
{
    return linha.parcela >= 0 ? mes.conciliacao.resultado.parcelas.at(linha.parcela).estado : EstadoConciliacao::SoNoExtrato;
}

} // namespace

QList<LinhaDoMes> linhasDoMes(const ConciliacaoDoMes& mes, const FiltroConciliacao& filtro)
{
    QList<LinhaDoMes> linhas = linhasSemEstado(mes, filtro);
    // State is filtered last, and a leftover's state is always SoNoExtrato.
    if (filtro.estado)
        linhas.removeIf([&](const LinhaDoMes& l) { return estadoDa(mes, l) != *filtro.estado; });
    return linhas;
}

ParteDoMes parteDoMes(const ConciliacaoDoMes& mes, const QList<LinhaDoMes>& linhas)
{
    ParteDoMes parte;
    // lidos and ligados are copied whole, not narrowed to the rows, so confirmation can check any
    // read payment.
    parte.esperadas.lidos = mes.esperadas.lidos;
    parte.esperadas.ligados = mes.esperadas.ligados;
    for (const LinhaDoMes& l : linhas) {
        if (l.parcela >= 0) {
            parte.esperadas.parcelas << mes.esperadas.parcelas.at(l.parcela);
            parte.resultado.parcelas << mes.conciliacao.resultado.parcelas.at(l.parcela);
        } else {
            parte.resultado.soNoExtrato << mes.conciliacao.resultado.soNoExtrato.at(l.sobra);
        }
    }
    return parte;
}

ResultadoConciliacao totaisDoMes(const ConciliacaoDoMes& mes, const FiltroConciliacao& filtro)
{
    FiltroConciliacao semEstado = filtro;
    // Clearing the state makes the totals cover every state of the rows the other filters pass.
    semEstado.estado.reset();
    ParteDoMes parte = parteDoMes(mes, linhasSemEstado(mes, semEstado));
    totalizar(parte.resultado, parte.esperadas.parcelas);
    return parte.resultado;
}
