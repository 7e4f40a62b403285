// A 90-day cash-flow forecast over a table of 1,000,000 payments (ten years of a store) and
// 100,000 payables: the range queries and the day sums, median of a few rounds.
#include "ContasBench.h"
#include "Cronometro.h"
#include "FluxoCaixa.h"
#include "UDM.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int Pagamentos = 1000000;
constexpr int Contas = 100000;
constexpr int Bloco = 50000;  // each statement short enough for the limit on a call

void preencher(const QString& arquivo)
{
    auto conexao = criarBancoVazio(arquivo);
    conexao->executar(QStringLiteral("insert into FORMASPG (CODIGOFP, DESCRICAO, DIAS, QDEPARCELAS, TAXA1, QAUT) values (1, 'VISA CREDITO', '30', 0, 3, 'S')"));
    conexao->executar(QStringLiteral("insert into FORMASPG (CODIGOFP, DESCRICAO, DIAS, QDEPARCELAS, TAXA1, QAUT) values (2, 'VISA 3', '30', 3, 4, 'S')"));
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
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("fluxo.fdb"));
    preencher(arquivo);
    TDM dm;
    ligar(dm, arquivo);

    const QDate inicio(2026, 12, 1);
    const PeriodoFluxo periodo{inicio, inicio.addDays(89), QDate(2026, 12, 12)};
    QList<Tempo> tempos;
    int movimentos = 0;
    for (int r = 0; r < 5; ++r) {
        const Cronometro cronometro;
        UnidadeTrabalho leitura = dm.unidadeDeTrabalho();
        const QList<Movimento> lidos = lerMovimentos(leitura, periodo);
        const FluxoCaixa fluxo = montarFluxoCaixa(lidos, periodo, Dinheiro());
        movimentos = static_cast<int>(lidos.size());
        tempos << cronometro.decorrido();
    }
    const Tempo t = mediana(tempos);
    std::printf("pagamentos: %d; contas a pagar: %d; movimentos lidos: %d\n", Pagamentos, Contas, movimentos);
    std::printf("previsão de 90 dias: %.1f ms (cpu %.1f ms), mediana de 5 (meta abaixo de 1 s)\n", t.parede, t.cpu);
    return 0;
}
