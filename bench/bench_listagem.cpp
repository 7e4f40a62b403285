// The payables listing ("Imprimir") of a month of 1,000 and of 10,000 payables, written to plain
// text and to PDF: the whole run, from the click to the closed file, each next to its floor in
// alternate rounds: writing the listing's own lines to a text file, and painting them with a plain
// QPdfWriter and QPainter (one monospaced font, one drawText per line). Goals: text within 3x and
// PDF within 1.5x of their floors, and the time growing in step with the rows (a 10,000/1,000
// ratio near 10). Prints the median of a few rounds, wall and processor time.
#include "ContasBench.h"
#include "ImprimeGrade.h"
#include "ReportCanvas.h"
#include "Cronometro.h"
#include "ReportUi.h"
#include "UDM.h"
#include "UnitCtaPagar.h"
#include "ValoresGlobais.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTextStream>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int Rodadas = 5;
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
    Comparacao pdf;
    Comparacao texto;
};

// The listing's pages, each a list of lines, as the text output wrote them.
QList<QStringList> paginasDoArquivo(const QString& arquivo)
{
    QFile f(arquivo);
    f.open(QIODevice::ReadOnly);
    QList<QStringList> paginas;
    for (const QString& pagina : QString::fromUtf8(f.readAll()).split(QLatin1Char('\f')))
        paginas << pagina.split(QLatin1Char('\n'));
    return paginas;
}

void escreverTexto(const QList<QStringList>& paginas, const QString& arquivo)
{
    QFile f(arquivo);
    f.open(QIODevice::WriteOnly);
    QTextStream saida(&f);
    saida.setEncoding(QStringConverter::Utf8);
    for (int p = 0; p < paginas.size(); ++p) {
        if (p > 0)
            saida << '\f';
        for (const QString& linha : paginas.at(p))
            saida << linha << '\n';
    }
}

void pintarPdf(const QList<QStringList>& paginas, const LayoutListagem& layout, const QString& arquivo)
{
    QPdfWriter pdf(arquivo);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), layout.orientacao, QMarginsF()));
    QPainter pintor(&pdf);
    ReportFont fonte;
    fonte.face = QStringLiteral("Courier New");
    fonte.size = layout.tamanhoFonte;
    pintor.setFont(QFont(qtFont(fonte), &pdf));
    const double linha = layout.tamanhoFonte * 1.15 / 72.0 * pdf.logicalDpiY();
    for (int p = 0; p < paginas.size(); ++p) {
        if (p > 0)
            pdf.newPage();
        double y = linha;
        for (const QString& texto : paginas.at(p)) {
            pintor.drawText(QPointF(pdf.logicalDpiX() / 2.0, y), texto);
            y += linha;
        }
    }
}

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
        const QString lista = pasta + QStringLiteral("/lista%1").arg(linhas);
        const QString piso = pasta + QStringLiteral("/piso%1").arg(linhas);
        saida.escolha = OutputChoice{OutputChoice::Destination::File, ReportFileFormat::Text, lista};
        janela.BitBtn13->click();
        const QList<QStringList> paginas = paginasDoArquivo(lista);
        const auto clicar = [&] { janela.BitBtn13->click(); };
        medida.texto = comparar(Rodadas, [] {}, clicar, [&] { escreverTexto(paginas, piso); });
        saida.escolha.format = ReportFileFormat::Pdf;
        medida.pdf = comparar(Rodadas, [] {}, clicar, [&] { pintarPdf(paginas, listagemDespesas(), piso); });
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
    std::printf("listagem de contas a pagar, mediana de %d rodadas (metas: texto até 3 vezes o piso, PDF até 1,5 vez; "
                "10.000/1.000 perto de 10)\n", Rodadas);
    for (auto [nome, um, dez] : {std::tuple{"texto", mil.texto, dezMil.texto}, std::tuple{"PDF  ", mil.pdf, dezMil.pdf}})
        std::printf("%s   1.000 linhas %7.1f ms (piso %6.1f, %5.2f vezes)   10.000 linhas %8.1f ms (cpu %7.1f; piso %7.1f, %5.2f vezes)   "
                    "10.000/1.000 %5.2f\n",
                    nome, um.medido.parede, um.piso.parede, um.medido.parede / um.piso.parede, dez.medido.parede, dez.medido.cpu,
                    dez.piso.parede, dez.medido.parede / dez.piso.parede, dez.medido.parede / um.medido.parede);
    return 0;
}
