// Opens and walks 100,000 payables through the data module's ContasP chain and a grid model,
// next to the driver's raw fetch of the same rows; prints rows per second and the ratio.
#include "ConexaoFirebird.h"
#include "Dinheiro.h"
#include "Esquema.h"
#include "ModeloGrade.h"
#include "UDM.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int Linhas = 100000;
const QString Consulta = QStringLiteral(
    "select CODCTAPAGAR, CODPLANOCT, DESCRICAO, VALOR, VENCIMENTO, CODBARRA, DATAPAGTO, VALORPAGO, SITUACAO, "
    "COMPETENCIA, FUNCIONARIO, SITUACAOORIGINAL, OBSERVACOES from CTAPAGAR order by VENCIMENTO");

void preencher(const QString& arquivo)
{
    ParametrosConexao p;
    p.database = arquivo;
    auto conexao = ConexaoFirebird::criarBanco(p);
    aplicarEsquema(*conexao, ddlBancoPrincipal());
    TransacaoFirebird t(*conexao);
    ComandoFirebird insercao = t.preparar(QStringLiteral(
        "insert into CTAPAGAR (CODCTAPAGAR, CODPLANOCT, DESCRICAO, VALOR, VENCIMENTO, DATAPAGTO, VALORPAGO, SITUACAO, COMPETENCIA)"
        " values (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const QDate inicio(2025, 1, 1);
    for (int i = 1; i <= Linhas; ++i) {
        const QDate vencimento = inicio.addDays(i % 365);
        insercao.executar({i, i % 25, QStringLiteral("Despesa número %1").arg(i), QVariant::fromValue(Dinheiro::deCentavos(i * 37)),
                           vencimento, i % 3 ? QVariant(vencimento) : QVariant(),
                           i % 3 ? QVariant::fromValue(Dinheiro::deCentavos(i * 37)) : QVariant(),
                           i % 3 ? QStringLiteral("Pago") : QStringLiteral("Aguardar atualização"),
                           vencimento.toString(QStringLiteral("MM/yyyy"))});
    }
    t.commit();
}

double porSegundo(qint64 nanossegundos)
{
    return Linhas / (nanossegundos / 1e9);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication aplicacao(argc, argv);
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("bench.fdb"));
    preencher(arquivo);

    ParametrosConexao p;
    p.database = arquivo;
    auto conexao = ConexaoFirebird::anexar(p);
    QElapsedTimer relogio;
    relogio.start();
    const ResultadoConsulta bruto = conexao->consultar(Consulta);
    const qint64 tempoBruto = relogio.nsecsElapsed();

    TDM dm;
    dm.SQLConnection1.definirParametro(QStringLiteral("Database"), arquivo);
    relogio.restart();
    dm.ContasP.requery(Consulta);
    qint64 centavos = 0;
    int vistas = 0;
    dm.ContasP.disableControls();
    for (dm.ContasP.first(); !dm.ContasP.eof(); dm.ContasP.next()) {
        centavos += dm.ContasP.value(QStringLiteral("VALOR")).value<Dinheiro>().centavos();
        ++vistas;
    }
    dm.ContasP.enableControls();
    const qint64 tempoDataset = relogio.nsecsElapsed();

    ModeloGrade modelo(dm.ContasP, {{QStringLiteral("VENCIMENTO"), QStringLiteral("Vencimento")},
                                    {QStringLiteral("DESCRICAO"), QStringLiteral("Despesa")},
                                    {QStringLiteral("VALOR"), QStringLiteral("Valor R$")},
                                    {QStringLiteral("SITUACAO"), QStringLiteral("Situação")},
                                    {QStringLiteral("VALORPAGO"), QStringLiteral("Val pago")},
                                    {QStringLiteral("DATAPAGTO"), QStringLiteral("Data Pagto")},
                                    {QStringLiteral("OBSERVACOES"), QStringLiteral("Observações")}});
    relogio.restart();
    qsizetype caracteres = 0;
    for (int linha = 0; linha < modelo.rowCount(); ++linha)
        for (int coluna = 0; coluna < modelo.columnCount(); ++coluna)
            caracteres += modelo.data(modelo.index(linha, coluna), Qt::DisplayRole).toString().size();
    const qint64 tempoGrade = relogio.nsecsElapsed();

    std::printf("linhas: %d (lidas pelo driver %lld, percorridas %d, soma %s)\n", Linhas,
                static_cast<long long>(bruto.linhas.size()), vistas, qPrintable(Dinheiro::deCentavos(centavos).formatado()));
    std::printf("driver, leitura bruta:           %10.0f linhas/s  (%6.1f ms)\n", porSegundo(tempoBruto), tempoBruto / 1e6);
    std::printf("ContasP, abrir e percorrer:      %10.0f linhas/s  (%6.1f ms)\n", porSegundo(tempoDataset), tempoDataset / 1e6);
    std::printf("grade, texto de 7 colunas:       %10.0f linhas/s  (%6.1f ms, %lld caracteres)\n", porSegundo(tempoGrade),
                tempoGrade / 1e6, static_cast<long long>(caracteres));
    std::printf("razão dataset/driver:            %10.2f\n", static_cast<double>(tempoDataset) / tempoBruto);
    return 0;
}
