/*
 * Builds the demo's OFX bank statement from what the demo database already holds for the period
 * from the first day of the previous month to today. Payables and cash receivables come from
 * candidatosDoPeriodo, card deposits from the simulated acquirer statement, and two fixed fees are
 * added. The pieces are concatenated, sorted by day, totalled onto SaldoAnteriorDemo for the
 * closing balance and written by textoOfx through gravarArquivoDemo.
 */
#include "ExtratoBancarioDemo.h"

#include "CandidatosDoPeriodo.h"
#include "EscritaOfx.h"
#include "ExtratoDemo.h"

#include <QMap>

#include <algorithm>

namespace {

LancamentoOfx lancamento(const QString& fitid, const QDate& data, Dinheiro valor, const QString& nome, const QString& memo)
{
    LancamentoOfx l;
    l.fitid = fitid;
    l.data = data;
    l.valor = valor;
    // A zero amount is written as a CREDIT.
    l.tipo = valor < Dinheiro() ? QStringLiteral("DEBIT") : QStringLiteral("CREDIT");
    l.nome = nome;
    l.memo = memo;
    return l;
}

// The payables paid in the period, on the day recorded but the second and the fifth, which the
// bank cleared one and two days later; and the first two still open whose due day has come.
QList<LancamentoOfx> debitosDasContas(const QList<ContaAPagarCandidata>& contas, const QDate& hoje)
{
    QList<LancamentoOfx> debitos;
    int pagas = 0;
    int abertas = 0;
    for (const ContaAPagarCandidata& c : contas) {
        if (c.paga && c.valorPago > Dinheiro()) {
            ++pagas;
            // pagas counts paid payables in list order, so the second one clears a day late and
            // the fifth two days late; std::min keeps a shifted day from passing today, the
            // statement's last day.
            const QDate data = std::min(c.dataPagamento.addDays(pagas == 2 ? 1 : pagas == 5 ? 2 : 0), hoje);
            debitos << lancamento(QStringLiteral("PAG%1").arg(c.codigo), data, -c.valorPago, QStringLiteral("Pagamento de título"),
                                  c.descricao);
        } else if (!c.paga && c.valor > Dinheiro() && c.vencimento <= hoje && abertas < 2) {
            ++abertas;
            debitos << lancamento(QStringLiteral("ABE%1").arg(c.codigo), c.vencimento, -c.valor, QStringLiteral("Pagamento de título"),
                                  c.descricao);
        }
    }
    return debitos;
}

// What the acquirer deposited each day of the period: the payments and advances the card
// statement says it paid that day, less that day's chargebacks; a day of chargebacks alone
// deposits nothing.
QList<LancamentoOfx> depositosDaAdquirente(const QList<LinhaExtrato>& linhas, const QDate& inicio, const QDate& hoje)
{
    QMap<QDate, Dinheiro> liquido;
    QMap<QDate, int> pagas;
    for (const LinhaExtrato& l : linhas) {
        const QDate dia = l.dataPagamento;
        if (!dia.isValid() || dia < inicio || dia > hoje)
            continue;
        if (l.tipo == TipoLinhaExtrato::Pagamento || l.tipo == TipoLinhaExtrato::Antecipacao) {
            liquido[dia] += l.valorLiquido;
            ++pagas[dia];
        } else if (l.tipo == TipoLinhaExtrato::Estorno) {
            // A chargeback is subtracted by its absolute value, whether the statement stored it as
            // negative or positive.
            liquido[dia] -= Dinheiro::deCentavos(qAbs(l.valorLiquido.centavos()));
        }
    }
    QList<LancamentoOfx> creditos;
    // One credit per day: payments of 100.00 and a chargeback of 30.00 on the same day deposit
    // 70.00, while a day with only chargebacks has no payments counted and deposits nothing, as
    // does a day whose net is not positive.
    for (auto d = liquido.cbegin(); d != liquido.cend(); ++d)
        if (pagas.value(d.key()) > 0 && d.value() > Dinheiro())
            creditos << lancamento(QStringLiteral("ADQ%1").arg(d.key().toString(QStringLiteral("yyyyMMdd"))), d.key(), d.value(),
                                   QStringLiteral("Crédito de cartões"), QStringLiteral("Repasse %1 — vendas com cartão").arg(adquirenteDemo()));
    return creditos;
}

// Four of the cash receivables, spread over the period, deposited on the day received.
QList<LancamentoOfx> depositosEmDinheiro(const QList<RecebimentoManual>& recebimentos)
{
    constexpr int Quantos = 4;
    QList<LancamentoOfx> creditos;
    const qsizetype total = recebimentos.size();
    for (qsizetype i = 0; i < std::min<qsizetype>(Quantos, total); ++i) {
        // The index spreads the picks evenly: with 10 receivables it takes 0, 2, 5 and 7. With
        // fewer than four it takes every one, and an empty list skips the loop, so the division
        // never sees zero.
        const RecebimentoManual& r = recebimentos.at(i * total / std::min<qsizetype>(Quantos, total));
        creditos << lancamento(QStringLiteral("REC%1").arg(r.codigo), r.data, r.valor, QStringLiteral("Depósito em conta"),
                               QStringLiteral("Depósito no caixa — %1").arg(r.forma));
    }
    return creditos;
}

// Two fees the shop never recorded: the month's statement and a transfer.
QList<LancamentoOfx> tarifas(const QDate& inicio)
{
    // The fees fall on the fifth and twelfth days of the first month, at 34.90 and 12.50; the
    // first memo's & reaches the file as &amp;.
    return {lancamento(QStringLiteral("TAR%1").arg(inicio.addDays(4).toString(QStringLiteral("yyyyMMdd"))), inicio.addDays(4),
                       -Dinheiro::deCentavos(3490), QStringLiteral("Tarifa bancária"),
                       QStringLiteral("Tarifa \"Extrato & Cópia\" — emissão avulsa")),
            lancamento(QStringLiteral("TAR%1").arg(inicio.addDays(11).toString(QStringLiteral("yyyyMMdd"))), inicio.addDays(11),
                       -Dinheiro::deCentavos(1250), QStringLiteral("Tarifa bancária"), QStringLiteral("Tarifa de TED — transferência")),
    };
}

} // namespace

QString gravarExtratoBancarioDemo(ConexaoFirebird& conexao, const QDate& hoje, const QString& pasta)
{
    // A day in January gives the first of December of the previous year, since addMonths crosses
    // the year.
    const QDate inicio = QDate(hoje.year(), hoje.month(), 1).addMonths(-1);
    const CandidatosDoPeriodo registrados = candidatosDoPeriodo(conexao, inicio, hoje, 0);
    ContaOfx conta;
    conta.banco = QStringLiteral("001");
    conta.agencia = QStringLiteral("1234");
    conta.conta = QStringLiteral("56789-0");
    conta.moeda = QStringLiteral("BRL");
    conta.inicio = inicio;
    conta.fim = hoje;
    conta.lancamentos = debitosDasContas(registrados.contas, hoje) + depositosDaAdquirente(linhasDoExtratoDemo(conexao, hoje), inicio, hoje)
        + depositosEmDinheiro(registrados.recebimentos) + tarifas(inicio);
    // stable_sort keeps transactions of the same day in the order they were concatenated:
    // payables, acquirer deposits, cash deposits, fees.
    std::stable_sort(conta.lancamentos.begin(), conta.lancamentos.end(),
                     [](const LancamentoOfx& a, const LancamentoOfx& b) { return a.data < b.data; });
    Dinheiro saldo = SaldoAnteriorDemo;
    for (const LancamentoOfx& l : conta.lancamentos)
        saldo += l.valor;
    conta.saldo = saldo;
    conta.dataSaldo = hoje;
    return gravarArquivoDemo(pasta, QStringLiteral("extrato-bancario-demonstracao.ofx"), textoOfx(conta));
}
