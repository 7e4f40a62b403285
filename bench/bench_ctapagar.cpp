// The payables paths a month goes through, each next to its floor, as a ratio:
//  * the monthly generation of 500 chart rows into an empty month, against the same inserts by
//    the driver alone in one transaction;
//  * opening the payables window on a month of 5,000 payables in a table of 100,000, against the
//    driver's fetch of the same rows;
//  * one refresh of the four totals, against the four statements that compare date texts.
// Prints figures: the median of several rounds, each work alternating with its floor, wall and
// processor time.
#include "ContasBench.h"
#include "Cronometro.h"
#include "Dinheiro.h"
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
constexpr int Rodadas = 9;
const QString MesMedido = QStringLiteral("06/2025");

// Two tables of the same size and the same measured month:
//  * as a store's table grows: each month's payables written together, as the monthly generation
//    writes them; the measured month is the latest, one third of it unpaid; every earlier month
//    paid but for one bill in fifty;
//  * at its worst for the totals: the months' rows interleaved on the pages and one third unpaid
//    in every month of the twenty, fourteen of them after the measured one.
enum class Distribuicao { ComoCresce, PiorCaso };

struct Conta
{
    QDate mes;
    bool paga;
};

Conta contaNumero(int i, Distribuicao d)
{
    const QDate medido(2025, 6, 1);
    if (d == Distribuicao::ComoCresce) {
        const int mesesAntes = MesesNaTabela - 1 - (i - 1) / (Contas / MesesNaTabela);
        return {medido.addMonths(-mesesAntes), mesesAntes == 0 ? i % 3 != 0 : i % 50 != 0};
    }
    return {medido.addMonths(i % MesesNaTabela - 5), i % 3 != 0};
}

void preencher(const QString& arquivo, Distribuicao d)
{
    auto conexao = criarBancoVazio(arquivo);
    TransacaoFirebird t(*conexao);
    InsercaoContas contas(t);
    for (int i = 1; i <= Contas; ++i) {
        const Conta c = contaNumero(i, d);
        contas.inserir(i, c.mes.addDays(i % 28), c.paga);
    }
    ComandoFirebird plano = t.preparar(QStringLiteral(
        "insert into PLANODECONTAS (CODPLANOCT, DESPESA, DIAVENCIMENTO, CLASSIFICACAO, VALORMEDIO12MESES, SITUACAO) values (?, ?, ?, ?, ?, ?)"));
    for (int i = 1; i <= LinhasDoPlano; ++i)
        plano.executar({i, QStringLiteral("Plano %1").arg(i), i % 31 + 1, i % 5 ? QStringLiteral("Boleto") : QStringLiteral("Débito automático"),
                        QVariant::fromValue(Dinheiro::deCentavos(i * 100)), QStringLiteral("Aguardar atualização")});
    t.commit();
}

void linha(const char* nome, const Comparacao& c)
{
    std::printf("%-46s %8.1f ms (cpu %7.1f)   piso %8.1f ms (cpu %7.1f)   razão %5.2f\n", nome, c.medido.parede, c.medido.cpu,
                c.piso.parede, c.piso.cpu, c.medido.parede / c.piso.parede);
}

// Opening the window on the measured month and one totals refresh, each against its floor.
void medirMes(const QString& arquivo, const char* tabela)
{
    auto conexao = ConexaoFirebird::anexar(parametrosDoArquivo(arquivo));
    conexao->executar(QStringLiteral("delete from DADOSCORR"));
    conexao->executar(QStringLiteral("insert into DADOSCORR (COMPETENCIA) values (?)"), {MesMedido});
    TDM dm;
    DM = &dm;
    ligar(dm, arquivo);
    Competencia = MesMedido;

    // Opening the window on a month of 5,000, against the driver's fetch of the same rows.
    int listadas = 0;
    const QString mes = QStringLiteral("Select CODCTAPAGAR, CODPLANOCT, DESCRICAO, VALOR, VENCIMENTO, CODBARRA, DATAPAGTO, VALORPAGO, "
                                       "SITUACAO, COMPETENCIA, FUNCIONARIO, SITUACAOORIGINAL, OBSERVACOES from CTAPAGAR "
                                       "where COMPETENCIA = '06/2025' order by VENCIMENTO, DESCRICAO");
    const Comparacao abertura = comparar(
        Rodadas, [&] { dm.ContasP.close(); },
        [&] {
            TFormCtaPagar janela;
            listadas = dm.ContasP.recordCount();
        },
        [&] { conexao->consultar(mes); });

    // One totals refresh, against the statements that compare the dates' texts.
    const QString c = MesMedido;
    const QString mesTexto = QStringLiteral("substring('%1' from 4 for 4)||'-'||substring('%1' from 1 for 2)").arg(c);
    const Comparacao totais = comparar(Rodadas, [] {}, [&] { calcularTotaisPagar(*conexao, MesMedido); }, [&] {
        conexao->consultar(QStringLiteral("Select sum(Valor) as TOTAL from ctapagar where substring(Vencimento from 1 for 7) = %1 "
                                          "and DataPagto is null").arg(mesTexto));
        conexao->consultar(QStringLiteral("Select sum(ValorPago) as TOTAL from ctapagar where substring(DataPagto from 6 for 2) || '/' || "
                                          "substring(DataPagto from 1 for 4) = '%1'").arg(c));
        conexao->consultar(QStringLiteral("Select sum(Valor) as TOTAL from ctapagar where substring(Vencimento from 1 for 7) = %1").arg(mesTexto));
        conexao->consultar(QStringLiteral("Select sum(Valor) as TOTAL from ctapagar where substring(Vencimento from 1 for 7) between "
                                          "substring('%1' from 4 for 4)||'-01' and substring('%1' from 4 for 4)||'-12' "
                                          "and DataPagto is null").arg(c));
    });
    DM = nullptr;

    std::printf("\n%s: contas no mês aberto: %d\n", tabela, listadas);
    linha("abrir a janela num mês de 5.000 (meta 1,5x)", abertura);
    linha("totais, intervalos contra textos (meta 1/20)", totais);
    std::printf("totais: %.1fx mais rápidos que as instruções com texto de data\n", totais.piso.parede / totais.medido.parede);
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacao(argc, argv);
    QTemporaryDir pasta;
    const QString comoCresce = pasta.filePath(QStringLiteral("como-cresce.fdb"));
    const QString piorCaso = pasta.filePath(QStringLiteral("pior-caso.fdb"));
    preencher(comoCresce, Distribuicao::ComoCresce);
    preencher(piorCaso, Distribuicao::PiorCaso);
    std::printf("contas em cada tabela: %d; linhas do plano: %d; mediana de %d rodadas\n", Contas, LinhasDoPlano, Rodadas);

    {
        // Generation into an empty month, against the same rows inserted by the driver alone.
        auto conexao = ConexaoFirebird::anexar(parametrosDoArquivo(comoCresce));
        TDM dm;
        DM = &dm;
        ligar(dm, comoCresce);
        const QString vazio = QStringLiteral("03/2030");
        const auto limparMes = [&] { conexao->executar(QStringLiteral("delete from CTAPAGAR where COMPETENCIA = ?"), {vazio}); };
        const Comparacao geracao = comparar(Rodadas, limparMes, [&] { gerarDespesasDoMes(dm, vazio); }, [&] {
            TransacaoFirebird t(*conexao);
            ComandoFirebird inserir = t.preparar(QStringLiteral(
                "insert into CTAPAGAR (CODCTAPAGAR, COMPETENCIA, CODPLANOCT, DESCRICAO, SITUACAO, VALOR, VENCIMENTO) values (?, ?, ?, ?, ?, ?, ?)"));
            for (int i = 1; i <= LinhasDoPlano; ++i)
                inserir.executar({Contas + i, vazio, i, QStringLiteral("Plano %1").arg(i), QStringLiteral("Aguardar atualização"),
                                  QVariant::fromValue(Dinheiro::deCentavos(i * 100)), QDate(2030, 3, i % 28 + 1)});
            t.commit();
        });
        limparMes();
        DM = nullptr;
        linha("geração de 500 linhas do plano (meta 2x)", geracao);
    }
    medirMes(comoCresce, "tabela como cresce numa loja");
    medirMes(piorCaso, "tabela no pior caso para os totais");
    return 0;
}
