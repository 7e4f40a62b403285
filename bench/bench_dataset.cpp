// Reads 100,000 payables four ways: the client library alone (the floor), the program's driver,
// the data module's ContasP chain (open and walk) and the grid model's text of seven columns.
// Every attachment is made before the clock starts; the runs change order from round to round so
// none always runs on a warm cache; medians of wall and processor time are printed side by side.
#include "ContasBench.h"
#include "ConexaoFirebird.h"
#include "Cronometro.h"
#include "Dinheiro.h"
#include "LeituraCliente.h"
#include "ModeloGrade.h"
#include "UDM.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

constexpr int Linhas = 100000;
constexpr int Rodadas = 5;

struct Execucao
{
    const char* nome;
    std::function<qint64()> rodar;  // gives what it counted, to show the runs did the same work
    QList<Tempo> tempos;
    qint64 contagem = 0;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication aplicacao(argc, argv);
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("bench.fdb"));
    criarContasAPagar(arquivo, Linhas);

    LeituraCliente cliente(arquivo);
    auto conexao = ConexaoFirebird::anexar(parametrosDoArquivo(arquivo));
    TDM dm;
    ligar(dm, arquivo);
    TDM dmGrade;
    ligar(dmGrade, arquivo);
    dmGrade.ContasP.requery(ConsultaContas);
    ModeloGrade modelo(dmGrade.ContasP, {{QStringLiteral("VENCIMENTO"), QStringLiteral("Vencimento")},
                                         {QStringLiteral("DESCRICAO"), QStringLiteral("Despesa")},
                                         {QStringLiteral("VALOR"), QStringLiteral("Valor R$")},
                                         {QStringLiteral("SITUACAO"), QStringLiteral("Situação")},
                                         {QStringLiteral("VALORPAGO"), QStringLiteral("Val pago")},
                                         {QStringLiteral("DATAPAGTO"), QStringLiteral("Data Pagto")},
                                         {QStringLiteral("OBSERVACOES"), QStringLiteral("Observações")}});

    QList<Execucao> execucoes{
        {"cliente Firebird, direto", [&] { return cliente.ler(ConsultaContas, QStringLiteral("VALOR")).linhas; }, {}, 0},
        {"driver, leitura bruta", [&] { return static_cast<qint64>(conexao->consultar(ConsultaContas).linhas.size()); }, {}, 0},
        {"ContasP, abrir e percorrer",
         [&] {
             dm.ContasP.requery(ConsultaContas);
             qint64 vistas = 0;
             dm.ContasP.disableControls();
             for (dm.ContasP.first(); !dm.ContasP.eof(); dm.ContasP.next())
                 vistas += dm.ContasP.value(QStringLiteral("VALOR")).isValid() ? 1 : 0;
             dm.ContasP.enableControls();
             return vistas;
         },
         {}, 0},
        {"grade, texto de 7 colunas",
         [&] {
             qint64 caracteres = 0;
             for (int linha = 0; linha < modelo.rowCount(); ++linha)
                 for (int coluna = 0; coluna < modelo.columnCount(); ++coluna)
                     caracteres += modelo.data(modelo.index(linha, coluna), Qt::DisplayRole).toString().size();
             return caracteres;
         },
         {}, 0},
    };

    for (int rodada = 0; rodada < Rodadas; ++rodada) {
        for (qsizetype k = 0; k < execucoes.size(); ++k) {
            Execucao& e = execucoes[(rodada + k) % execucoes.size()];
            const Cronometro cronometro;
            e.contagem = e.rodar();
            e.tempos << cronometro.decorrido();
        }
    }

    const Tempo piso = mediana(execucoes.first().tempos);
    std::printf("%d linhas, %d rodadas em ordem alternada, medianas (conexões abertas antes do relógio)\n", Linhas, Rodadas);
    std::printf("%-28s %10s %10s %12s %10s %12s\n", "", "parede ms", "cpu ms", "linhas/s", "x cliente", "contagem");
    for (const Execucao& e : execucoes) {
        const Tempo t = mediana(e.tempos);
        std::printf("%-28s %10.1f %10.1f %12.0f %10.2f %12lld\n", e.nome, t.parede, t.cpu, Linhas / (t.parede / 1e3),
                    t.parede / piso.parede, static_cast<long long>(e.contagem));
    }
    return 0;
}
