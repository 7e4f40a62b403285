// A 90-day cash-flow forecast over a table of 1,000,000 payments (ten years of a store) and
// 100,000 payables: the range queries and the day sums, median of a few rounds; beside it, the
// cheapest advance of the card installments still to come that covers the days an opening
// balance below zero leaves negative, as the window's panel works it out.
#include "CoberturaAntecipacao.h"
#include "ContasBench.h"
#include "Cronometro.h"
#include "FluxoCaixa.h"
#include "UDM.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Each payment comes with its own order. Row i is dated i mod 3650 days after 2017-01-01, so every
// 3650 rows the dates start over.
constexpr int Pagamentos = 1000000;
constexpr int Contas = 100000;
// The payments take 20 statements and the payables 2.
constexpr int Bloco = 50000;  // each statement short enough for the limit on a call

// Every row dated before 2026-12-01 is written as paid with its full amount. Later rows keep a
// null payment date and amount, so only they remain open.
void preencher(const QString& arquivo)
{
    auto conexao = criarBancoVazio(arquivo);
    // The payments name their form by this description. 'DINHEIRO' gets no FORMASPG row.
    conexao->executar(QStringLiteral("insert into FORMASPG (CODIGOFP, DESCRICAO, DIAS, QDEPARCELAS, TAXA1, QAUT) values (1, 'VISA CREDITO', '30', 0, 3, 'S')"));
    conexao->executar(QStringLiteral("insert into FORMASPG (CODIGOFP, DESCRICAO, DIAS, QDEPARCELAS, TAXA1, QAUT) values (2, 'VISA 3', '30', 3, 4, 'S')"));
    // The upper bound is clipped by std::min: with primeiro = 950001 it gives n = 1000000. The mod
    // 10 test comes first, so i = 30 is 'VISA 3', i = 9 is 'VISA CREDITO' and i = 7 is 'DINHEIRO'.
    for (int primeiro = 1; primeiro <= Pagamentos; primeiro += Bloco)
        conexao->executar(QStringLiteral(
                              "execute block (p integer = ?, n integer = ?) as declare i integer; declare d date; begin"
                              " i = p; while (i <= n) do begin"
                              "  d = dateadd(mod(:i, 3650) day to date '2017-01-01');"
                              "  insert into PEDIDOS (ESTACAO, NPEDIDO, DATAPEDIDO, NOME, TIPOPEDIDO, RECEBIDOPOR)"
                              "   values ('01', :i, :d, 'Cliente ' || :i, 'Pedido', 'Rita');"
                              "  insert into PAGPEDID (ESTACAO, NPEDIDO, FORMAPAG, VALOR, CODPAGPED, DATAVENC, DATAPAGTO, VALORPAGO)"
                              "   values ('01', :i, trim(iif(mod(:i, 10) = 0, 'VISA 3', iif(mod(:i, 3) = 0, 'VISA CREDITO', 'DINHEIRO'))),"
                              "   100, :i, :d, iif(:d < date '2026-12-01', :d, null), iif(:d < date '2026-12-01', 100, null));"
                              "  i = i + 1; end end"),
                          {primeiro, std::min(Pagamentos, primeiro + Bloco - 1)});
    // Payables are 250 each, with the same day rule and the same paid-before cut. COMPETENCIA is
    // the zero-padded month and the year, so March 2020 gives '03/2020'.
    for (int primeiro = 1; primeiro <= Contas; primeiro += Bloco)
        conexao->executar(QStringLiteral(
                              "execute block (p integer = ?, n integer = ?) as declare i integer; declare d date; begin"
                              " i = p; while (i <= n) do begin"
                              "  d = dateadd(mod(:i, 3650) day to date '2017-01-01');"
                              "  insert into CTAPAGAR (CODCTAPAGAR, CODPLANOCT, DESCRICAO, VALOR, VENCIMENTO, DATAPAGTO, VALORPAGO, COMPETENCIA)"
                              "   values (:i, 0, 'Conta ' || :i, 250, :d, iif(:d < date '2026-12-01', :d, null), iif(:d < date '2026-12-01', 250, null),"
                              "   lpad(extract(month from :d), 2, '0') || '/' || extract(year from :d));"
                              "  i = i + 1; end end"),
                          {primeiro, std::min(Contas, primeiro + Bloco - 1)});
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication aplicacao(argc, argv);
    // The temporary directory, and the database in it, is removed when main returns.
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("fluxo.fdb"));
    preencher(arquivo);
    TDM dm;
    // The data module is tied to the file only after preencher has filled it.
    ligar(dm, arquivo);

    const QDate inicio(2026, 12, 1);
    // addDays(89) counts both ends, giving 90 days from 2026-12-01 to 2027-02-28.
    const PeriodoFluxo periodo{inicio, inicio.addDays(89), QDate(2026, 12, 12)};
    // An opening balance that leaves about the first three weeks from today below zero.
    const Dinheiro saldoInicial = Dinheiro::deCentavos(-35'000'000);
    QList<Tempo> tempos;
    QList<Tempo> temposAntecipacao;
    QList<Movimento> lidos;
    FluxoCaixa fluxo;
    PropostaAntecipacao proposta;
    QList<ParcelaAntecipavel> parcelas;
    // Each of the five rounds times two parts apart: reading plus building the forecast, and the
    // advance coverage.
    for (int r = 0; r < 5; ++r) {
        const Cronometro cronometro;
        // Each round opens its own unit of work for the read.
        UnidadeTrabalho leitura = dm.unidadeDeTrabalho();
        lidos = lerMovimentos(leitura, periodo);
        fluxo = montarFluxoCaixa(lidos, periodo, saldoInicial);
        tempos << cronometro.decorrido();

        const Cronometro cronometroAntecipacao;
        // The coverage receives only each day's date and closing balance from the forecast.
        QList<SaldoDoDia> dias;
        for (const DiaFluxo& d : fluxo.dias)
            dias.append({d.data, d.saldo});
        parcelas.clear();
        // Only card movements still to be received become installments that can be advanced.
        for (const Movimento& m : lidos)
            if (m.deCartao && m.tipo == Movimento::Tipo::AReceber)
                parcelas.append({m.data, m.valor, m.descricao, m.forma, m.observacao});
        // The same conditions are used each round, advancing whole installments only.
        proposta = cobrirNegativos(dias, parcelas, periodo.hoje, CondicoesAntecipacao{ModeloAntecipacao::ProRata, 25'000, true, 80'000},
                                   FormaDeAntecipar::ParcelasInteiras);
        temposAntecipacao << cronometroAntecipacao.decorrido();
    }
    // Medians of the five rounds.
    const Tempo t = mediana(tempos);
    const Tempo a = mediana(temposAntecipacao);
    int negativos = 0;
    for (const DiaFluxo& d : fluxo.dias)
        negativos += d.saldo < Dinheiro() && d.data >= periodo.hoje;
    std::printf("pagamentos: %d; contas a pagar: %d; movimentos lidos: %lld\n", Pagamentos, Contas, static_cast<long long>(lidos.size()));
    std::printf("previsão de 90 dias: %.1f ms (cpu %.1f ms), mediana de 5 (meta abaixo de 1 s)\n", t.parede, t.cpu);
    // The coverage time is also printed as a multiple of the forecast time.
    std::printf("cobertura de %d dias negativos com %lld parcelas de cartão a receber: %.1f ms (cpu %.1f ms), %.2f vezes o tempo da previsão; "
                "%lld parcelas propostas, custo %s\n",
                negativos, static_cast<long long>(parcelas.size()), a.parede, a.cpu, a.parede / t.parede,
                static_cast<long long>(proposta.itens.size()), qPrintable(proposta.custo.formatado()));
    return 0;
}
