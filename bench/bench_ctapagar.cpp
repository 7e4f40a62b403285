// The payables paths a month goes through, each next to its floor, as a ratio:
//  * the monthly generation of 500 chart rows into an empty month, against the same inserts by
//    the driver alone in one transaction;
//  * opening the payables window on a month of 5,000 payables in a table of 100,000, against the
//    driver's fetch of the same rows;
//  * one refresh of the four totals, against the four statements that compare date texts.
// Prints figures: the median of several rounds, wall and processor time.
#include "ConexaoFirebird.h"
#include "Cronometro.h"
#include "Dinheiro.h"
#include "Esquema.h"
#include "GeracaoMensal.h"
#include "TotaisPagar.h"
#include "UDM.h"
#include "UnitCtaPagar.h"
#include "ValoresGlobais.h"

#include <QApplication>
#include <QDate>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

constexpr int Contas = 100000;
constexpr int MesesNaTabela = 20;  // 5,000 payables a month
constexpr int LinhasDoPlano = 500;
constexpr int Rodadas = 5;
const QString MesMedido = QStringLiteral("06/2025");

ParametrosConexao parametros(const QString& arquivo)
{
    ParametrosConexao p;
    p.database = arquivo;
    return p;
}

QString competenciaDe(int i)
{
    const QDate mes = QDate(2025, 1, 1).addMonths(i % MesesNaTabela);
    return mes.toString(QStringLiteral("MM/yyyy"));
}

void preencher(const QString& arquivo)
{
    auto conexao = ConexaoFirebird::criarBanco(parametros(arquivo));
    aplicarEsquema(*conexao, ddlBancoPrincipal());
    TransacaoFirebird t(*conexao);
    ComandoFirebird conta = t.preparar(QStringLiteral(
        "insert into CTAPAGAR (CODCTAPAGAR, CODPLANOCT, DESCRICAO, VALOR, VENCIMENTO, DATAPAGTO, VALORPAGO, SITUACAO, COMPETENCIA)"
        " values (?, 0, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 1; i <= Contas; ++i) {
        const QDate vencimento = QDate(2025, 1, 1).addMonths(i % MesesNaTabela).addDays(i % 28);
        const bool paga = i % 3 != 0;
        conta.executar({i, QStringLiteral("Despesa número %1").arg(i), QVariant::fromValue(Dinheiro::deCentavos(i * 37)), vencimento,
                        paga ? QVariant(vencimento) : QVariant(), paga ? QVariant::fromValue(Dinheiro::deCentavos(i * 37)) : QVariant(),
                        paga ? QStringLiteral("Pago") : QStringLiteral("Aguardar atualização"), competenciaDe(i)});
    }
    ComandoFirebird plano = t.preparar(QStringLiteral(
        "insert into PLANODECONTAS (CODPLANOCT, DESPESA, DIAVENCIMENTO, CLASSIFICACAO, VALORMEDIO12MESES, SITUACAO) values (?, ?, ?, ?, ?, ?)"));
    for (int i = 1; i <= LinhasDoPlano; ++i)
        plano.executar({i, QStringLiteral("Plano %1").arg(i), i % 31 + 1, i % 5 ? QStringLiteral("Boleto") : QStringLiteral("Débito automático"),
                        QVariant::fromValue(Dinheiro::deCentavos(i * 100)), QStringLiteral("Aguardar atualização")});
    t.commit();
}

// The median of a few rounds; prepare runs before each round, outside the timer.

void linha(const char* nome, const Tempo& medido, const Tempo& piso)
{
    std::printf("%-46s %8.1f ms (cpu %7.1f)   piso %8.1f ms (cpu %7.1f)   razão %5.2f\n", nome, medido.parede, medido.cpu, piso.parede,
                piso.cpu, medido.parede / piso.parede);
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacao(argc, argv);
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("bench.fdb"));
    preencher(arquivo);
    auto conexao = ConexaoFirebird::anexar(parametros(arquivo));
    TDM dm;
    DM = &dm;
    dm.SQLConnection1.definirParametro(QStringLiteral("Database"), arquivo);
    dm.SQLConnection1.conexao();  // attached outside the timers

    // Generation into an empty month, against the same rows inserted by the driver alone.
    const QString vazio = QStringLiteral("03/2030");
    const auto limparMes = [&] { conexao->executar(QStringLiteral("delete from CTAPAGAR where COMPETENCIA = ?"), {vazio}); };
    const Tempo geracao = medir(Rodadas, limparMes, [&] { gerarDespesasDoMes(dm, vazio); });
    const Tempo pisoGeracao = medir(Rodadas, limparMes, [&] {
        TransacaoFirebird t(*conexao);
        ComandoFirebird inserir = t.preparar(QStringLiteral(
            "insert into CTAPAGAR (CODCTAPAGAR, COMPETENCIA, CODPLANOCT, DESCRICAO, SITUACAO, VALOR, VENCIMENTO) values (?, ?, ?, ?, ?, ?, ?)"));
        for (int i = 1; i <= LinhasDoPlano; ++i)
            inserir.executar({Contas + i, vazio, i, QStringLiteral("Plano %1").arg(i), QStringLiteral("Aguardar atualização"),
                              QVariant::fromValue(Dinheiro::deCentavos(i * 100)), QDate(2030, 3, i % 28 + 1)});
        t.commit();
    });

    // Opening the window on a month of 5,000, against the driver's fetch of the same rows.
    conexao->executar(QStringLiteral("delete from DADOSCORR"));
    conexao->executar(QStringLiteral("insert into DADOSCORR (COMPETENCIA) values (?)"), {MesMedido});
    Competencia = MesMedido;
    int listadas = 0;
    const Tempo abertura = medir(Rodadas, [&] { dm.ContasP.close(); }, [&] {
        TFormCtaPagar janela;
        listadas = dm.ContasP.recordCount();
    });
    const QString mes = QStringLiteral("Select CODCTAPAGAR, CODPLANOCT, DESCRICAO, VALOR, VENCIMENTO, CODBARRA, DATAPAGTO, VALORPAGO, "
                                       "SITUACAO, COMPETENCIA, FUNCIONARIO, SITUACAOORIGINAL, OBSERVACOES from CTAPAGAR "
                                       "where COMPETENCIA = '06/2025' order by VENCIMENTO, DESCRICAO");
    const Tempo pisoAbertura = medir(Rodadas, [] {}, [&] { conexao->consultar(mes); });

    // One totals refresh, against the statements that compare the dates' texts.
    const Tempo totais = medir(Rodadas, [] {}, [&] { calcularTotaisPagar(*conexao, MesMedido); });
    const QString c = MesMedido;
    const QString mesTexto = QStringLiteral("substring('%1' from 4 for 4)||'-'||substring('%1' from 1 for 2)").arg(c);
    const Tempo literais = medir(Rodadas, [] {}, [&] {
        conexao->consultar(QStringLiteral("Select sum(Valor) as TOTAL from ctapagar where substring(Vencimento from 1 for 7) = %1 "
                                          "and DataPagto is null").arg(mesTexto));
        conexao->consultar(QStringLiteral("Select sum(ValorPago) as TOTAL from ctapagar where substring(DataPagto from 6 for 2) || '/' || "
                                          "substring(DataPagto from 1 for 4) = '%1'").arg(c));
        conexao->consultar(QStringLiteral("Select sum(Valor) as TOTAL from ctapagar where substring(Vencimento from 1 for 7) = %1").arg(mesTexto));
        conexao->consultar(QStringLiteral("Select sum(Valor) as TOTAL from ctapagar where substring(Vencimento from 1 for 7) between "
                                          "substring('%1' from 4 for 4)||'-01' and substring('%1' from 4 for 4)||'-12' "
                                          "and DataPagto is null").arg(c));
    });

    std::printf("contas na tabela: %d; linhas do plano: %d; contas no mês aberto: %d; mediana de %d rodadas\n", Contas, LinhasDoPlano,
                listadas, Rodadas);
    linha("geração de 500 linhas do plano (meta 2x)", geracao, pisoGeracao);
    linha("abrir a janela num mês de 5.000 (meta 1,5x)", abertura, pisoAbertura);
    linha("totais, intervalos contra textos (meta 1/20)", totais, literais);
    std::printf("totais: %.1fx mais rápidos que as instruções com texto de data\n", literais.parede / totais.parede);
    DM = nullptr;
    return 0;
}
