// The payables listing ("Imprimir") of a month of 1,000 and of 10,000 payables, written to PDF
// and to plain text: the whole run, from the click to the closed file. Goal: 10,000 rows in
// under 3 s, and the time growing in step with the rows (a 10,000/1,000 ratio near 10).
// Prints the median of a few rounds, wall and processor time.
#include "ContasBench.h"
#include "Cronometro.h"
#include "ReportUi.h"
#include "UDM.h"
#include "UnitCtaPagar.h"
#include "ValoresGlobais.h"

#include <QApplication>
#include <QDate>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int Rodadas = 3;
const QString Mes = QStringLiteral("01/2025");

// The output options answered with a file, every time.
class SaidaEmArquivo : public ReportUi
{
public:
    OutputChoice escolha;
    std::optional<OutputChoice> chooseOutput() override { return escolha; }
    bool choosePrinter(QPrinter&) override { return false; }
    void preview(QPrinter&, bool, const std::function<void(QPrinter&)>&) override {}
};

// A month of payables entered by hand (no chart row), one due each day of the month, two in three paid.
void preencher(const QString& arquivo, int linhas)
{
    auto conexao = criarBancoVazio(arquivo);
    TransacaoFirebird t(*conexao);
    InsercaoContas contas(t);
    for (int i = 1; i <= linhas; ++i)
        contas.inserir(i, QDate(2025, 1, i % 31 + 1), i % 3 != 0);
    t.executar(QStringLiteral("insert into DADOSCORR (COMPETENCIA) values (?)"), {Mes});
    t.commit();
}

struct Medida
{
    Tempo pdf;
    Tempo texto;
};

Medida medirMes(int linhas, const QString& pasta)
{
    const QString arquivo = pasta + QStringLiteral("/lista%1.fdb").arg(linhas);
    preencher(arquivo, linhas);
    TDM dm;
    DM = &dm;
    ligar(dm, arquivo);
    Competencia = Mes;
    Medida medida;
    {
        TFormCtaPagar janela;
        SaidaEmArquivo saida;
        ReportUi::install(&saida);
        for (auto [formato, tempo] : {std::pair{ReportFileFormat::Pdf, &medida.pdf}, std::pair{ReportFileFormat::Text, &medida.texto}}) {
            saida.escolha = OutputChoice{OutputChoice::Destination::File, formato, pasta + QStringLiteral("/lista%1").arg(linhas)};
            QList<Tempo> tempos;
            for (int r = 0; r < Rodadas; ++r) {
                const Cronometro cronometro;
                janela.BitBtn13->click();
                tempos << cronometro.decorrido();
            }
            *tempo = mediana(tempos);
        }
        ReportUi::install(nullptr);
    }
    DM = nullptr;
    return medida;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacao(argc, argv);
    QTemporaryDir pasta;
    const Medida mil = medirMes(1000, pasta.path());
    const Medida dezMil = medirMes(10000, pasta.path());
    std::printf("listagem de contas a pagar, mediana de %d rodadas (meta: 10.000 linhas em menos de 3 s, razão perto de 10)\n", Rodadas);
    for (auto [nome, um, dez] : {std::tuple{"PDF  ", mil.pdf, dezMil.pdf}, std::tuple{"texto", mil.texto, dezMil.texto}})
        std::printf("%s   1.000 linhas %8.1f ms (cpu %7.1f)   10.000 linhas %8.1f ms (cpu %7.1f)   razão %5.2f\n", nome, um.parede, um.cpu,
                    dez.parede, dez.cpu, dez.parede / um.parede);
    return 0;
}
