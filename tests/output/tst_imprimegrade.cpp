#include "BancoTeste.h"
#include "DBGrid.h"
#include "DialogosGravados.h"
#include "JanelaTeste.h"
#include "PdfTexto.h"
#include "ReportUiGravada.h"
#include "UDM.h"
#include "UnitCtaPagar.h"
#include "UnitCtaReceber.h"
#include "ValoresGlobais.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <optional>

namespace {

QString conta(int codigo, const QString& descricao, const QString& valor, const QString& vencimento, const QString& situacao = QStringLiteral("'Atualizado (pagar)'"),
              const QString& pagamento = QStringLiteral("null, null"))
{
    return QStringLiteral("insert into CTAPAGAR (CODCTAPAGAR, CODPLANOCT, DESCRICAO, VALOR, VENCIMENTO, COMPETENCIA, SITUACAO, DATAPAGTO, VALORPAGO) "
                          "values (%1, 0, %2, %3, '%4', '03/2024', %5, %6)")
        .arg(codigo)
        .arg(descricao, valor, vencimento, situacao, pagamento);
}

QString texto(const QString& t)
{
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

const QStringList MesDeMarco = {
    conta(1, texto(QStringLiteral("Aluguel")), QStringLiteral("4500"), QStringLiteral("2024-03-05")),
    conta(2, texto(QStringLiteral("Luz")), QStringLiteral("300.50"), QStringLiteral("2024-03-20")),
    conta(3, texto(QStringLiteral("DAS")), QStringLiteral("1234.56"), QStringLiteral("2024-03-05"), QStringLiteral("'Pago'"),
          QStringLiteral("'2024-03-04', 1234.56")),
};

QStringList contas(int quantas, const QString& longa = QString())
{
    QStringList comandos;
    for (int i = 1; i <= quantas; ++i)
        comandos << conta(i, texto(i == 1 && !longa.isEmpty() ? longa : QStringLiteral("Conta %1").arg(i, 2, 10, QLatin1Char('0'))),
                          QStringLiteral("10"), QStringLiteral("2024-03-05"));
    return comandos;
}

QStringList recebimentos(int quantos)
{
    QStringList comandos{QStringLiteral("insert into FORMASPG (CODIGOFP, DESCRICAO, DIAS, QDEPARCELAS, TAXA1, QAUT) values (5, 'DINHEIRO', '0', 0, 0, '')"),
                         QStringLiteral("insert into PEDIDOS (ESTACAO, NPEDIDO, DATAPEDIDO, NOME, TIPOPEDIDO, RECEBIDOPOR) "
                                        "values ('01', 7, '2010-03-01', 'Ana', 'Pedido', 'Rita')")};
    for (int i = 1; i <= quantos; ++i)
        comandos << QStringLiteral("insert into PAGPEDID (CODPAGPED, ESTACAO, NPEDIDO, FORMAPAG, VALOR, DATAVENC) "
                                   "values (%1, '01', 7, 'DINHEIRO', 25, '2010-03-15')")
                        .arg(i);
    return comandos;
}

const QString Hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yy"));
const QString Separador = QStringLiteral("   ");
// The grids' titles, each column as wide as its title.
const QString CabecalhoDespesas = QStringList{"Vencimento", "Despesa", "Valor R$", "Situação", "Val pago", "Data Pagto"}.join(Separador);
const QString CabecalhoReceitas = QStringList{" Data Venc.", " Valor R$", " Data Pagto.", " Val. Pago R$", " Forma de Pagamento", "Atendente",
                                              "Cliente", " Data Pedido ", " Est.", "Pedido"}
                                      .join(Separador);

// A window over a real database, and the listing its "Imprimir" writes to a file.
template <typename Formulario>
struct Janela : JanelaTeste<Formulario>
{
    Janela(const QStringList& preparo, const QString& competencia)
        : JanelaTeste<Formulario>(preparo, competencia)
    {
    }
    QString arquivo(const QString& nome) const { return pasta.filePath(nome); }
    // Clicks "Imprimir" with the file output chosen; the pages written.
    QStringList imprimir(ReportFileFormat formato = ReportFileFormat::Text)
    {
        const QString nome = arquivo(formato == ReportFileFormat::Pdf ? QStringLiteral("lista.pdf") : QStringLiteral("lista.txt"));
        ui.saidas = {saidaEmArquivo(formato, nome)};
        QTest::mouseClick(this->janela->BitBtn13, Qt::LeftButton);
        return formato == ReportFileFormat::Pdf ? paginasDoPdf(nome) : paginasDoTexto(nome);
    }

    ReportUiGravada ui;
    QTemporaryDir pasta;
};
using JanelaPagar = Janela<TFormCtaPagar>;
using JanelaReceber = Janela<TFormCtaReceber>;

// The lines of a page, without the blanks pdftotext adds at their ends and without empty lines.
QStringList linhas(const QString& pagina)
{
    QStringList resultado;
    for (QString linha : pagina.split(QLatin1Char('\n'))) {
        while (linha.endsWith(QLatin1Char(' ')))
            linha.chop(1);
        if (!linha.isEmpty())
            resultado << linha;
    }
    return resultado;
}

} // namespace

class TesteImprimeGrade : public QObject
{
    Q_OBJECT
private slots:
    void listagemDoMes_data();
    void listagemDoMes();
    void quebrasDePagina_data();
    void quebrasDePagina();
    void descricaoLongaEVazia();
    void colunaMovida();
    void filtroDoDia();
    void arquivoQueNaoPodeSerGravado();
};

void TesteImprimeGrade::listagemDoMes_data()
{
    QTest::addColumn<ReportFileFormat>("formato");
    QTest::newRow("text") << ReportFileFormat::Text;
    QTest::newRow("pdf") << ReportFileFormat::Pdf;
}

// Dates print as dd/mm/yyyy while the grid shows dd/mm/yy; money in the grid's format, aligned
// right in the third and fourth columns; empty cells of the other columns filled with underscores.
void TesteImprimeGrade::listagemDoMes()
{
    QFETCH(ReportFileFormat, formato);
    JanelaPagar j(MesDeMarco, QStringLiteral("03/2024"));
    QVERIFY(j.ativa());
    QCOMPARE(j.grade().model()->index(0, 0).data().toString(), QStringLiteral("05/03/24"));
    // Seen while the pages are made ("Report Status" lets events through at each page).
    std::optional<bool> gradeVisivel;
    QTimer::singleShot(0, j.janela.get(), [&] { gradeVisivel = j.grade().isVisible(); });
    const QStringList paginas = j.imprimir(formato);
    QCOMPARE(gradeVisivel, std::optional<bool>(false));
    QCOMPARE(paginas.size(), 1);
    QCOMPARE(linhas(paginas.at(0)), (QStringList{
                                        "Relação de Despesas - Competência: 03/2024",
                                        "Data Emissão: " + Hoje,
                                        "Vencimento   Despesa   Valor R$   Situação             Val pago   Data Pagto",
                                        "05/03/2024   Aluguel   4.500,00   Atualizado (pagar)   ________   __________",
                                        "05/03/2024   DAS____   1.234,56                 Pago   1.234,56   04/03/2024",
                                        "20/03/2024   Luz____     300,50   Atualizado (pagar)   ________   __________",
                                    }));
    // The walk ends on the last row, and the grid is shown again.
    QCOMPARE(j.dm.ContasP.currentRow(), 2);
    QVERIFY(j.grade().isVisible());
    QVERIFY(j.dialogos.textos.isEmpty());
}

void TesteImprimeGrade::quebrasDePagina_data()
{
    QTest::addColumn<bool>("receitas");
    QTest::addColumn<int>("quantas");
    QTest::addColumn<QList<int>>("linhasPorPagina");
    QTest::newRow("payables, none") << false << 0 << QList<int>{0};
    QTest::newRow("payables, 60") << false << 60 << QList<int>{60, 0};
    QTest::newRow("payables, 61") << false << 61 << QList<int>{60, 1};
    QTest::newRow("receivables, none") << true << 0 << QList<int>{0};
    QTest::newRow("receivables, 48") << true << 48 << QList<int>{48, 0};
    QTest::newRow("receivables, 49") << true << 49 << QList<int>{48, 1};
}

// Every page starts with the title, the date line and the headings; an empty list prints its
// headings as wide as the titles.
void TesteImprimeGrade::quebrasDePagina()
{
    QFETCH(bool, receitas);
    QFETCH(int, quantas);
    QFETCH(QList<int>, linhasPorPagina);
    QStringList paginas;
    QString cabecalho;
    if (receitas) {
        JanelaReceber j(recebimentos(quantas), QStringLiteral("03/2010"));
        QVERIFY(j.ativa());
        paginas = j.imprimir();
        cabecalho = QStringLiteral("Relação de Receitas - Competência: 03/2010");
    } else {
        JanelaPagar j(contas(quantas), QStringLiteral("03/2024"));
        QVERIFY(j.ativa());
        paginas = j.imprimir();
        cabecalho = QStringLiteral("Relação de Despesas - Competência: 03/2024");
    }
    QCOMPARE(paginas.size(), linhasPorPagina.size());
    for (int p = 0; p < paginas.size(); ++p) {
        const QStringList l = linhas(paginas.at(p));
        QCOMPARE(l.size(), 3 + linhasPorPagina.at(p));
        QCOMPARE(l.at(0), cabecalho);
        QCOMPARE(l.at(1), "Data Emissão: " + Hoje);
        if (quantas == 0)
            QCOMPARE(l.at(2), receitas ? CabecalhoReceitas : CabecalhoDespesas);
    }
    if (!receitas && quantas == 61)
        QVERIFY2(linhas(paginas.at(1)).at(3).startsWith(QStringLiteral("05/03/2024   Conta 61")), qPrintable(paginas.at(1)));
    if (receitas && quantas > 0)
        QCOMPARE(linhas(paginas.at(0)).at(3), QStringList({"15/03/2010_", "25,00____", QString(12, ' '), QString(13, ' '), "DINHEIRO___________",
                                                          "Rita_____", "Ana____", "01/03/2010___", "01___", "7_____"})
                                                 .join(Separador));
}

// One long description widens its column and those to its right on every page; an empty one
// prints as underscores as wide as the longest; an empty right-aligned value as blanks.
void TesteImprimeGrade::descricaoLongaEVazia()
{
    const QString longa = QStringLiteral("Descrição bem longa que alarga a coluna");
    QStringList preparo = contas(61, longa);
    preparo << conta(62, QStringLiteral("null"), QStringLiteral("10"), QStringLiteral("2024-03-31"), QStringLiteral("null"));
    JanelaPagar j(preparo, QStringLiteral("03/2024"));
    QVERIFY(j.ativa());
    const QStringList paginas = j.imprimir();
    QCOMPARE(paginas.size(), 2);
    const QString despesa = QStringLiteral("Despesa").leftJustified(longa.size());
    const QStringList primeira = linhas(paginas.at(0));
    const QStringList segunda = linhas(paginas.at(1));
    QCOMPARE(primeira.at(2), QStringLiteral("Vencimento   %1   Valor R$   Situação             Val pago   Data Pagto").arg(despesa));
    QCOMPARE(segunda.at(2), primeira.at(2));
    // The long description sorts after the others: it is the first row of page 2.
    QCOMPARE(primeira.at(3), QStringLiteral("05/03/2024   %1      10,00   Atualizado (pagar)   ________   __________")
                                 .arg(QStringLiteral("Conta 02").leftJustified(longa.size(), QLatin1Char('_'))));
    QCOMPARE(segunda.mid(3), (QStringList{
                                 QStringLiteral("05/03/2024   %1      10,00   Atualizado (pagar)   ________   __________").arg(longa),
                                 QStringList({"31/03/2024", QString(longa.size(), QLatin1Char('_')), "   10,00", QString(18, ' '), "________", "__________"})
                                     .join(Separador),
                             }));
}

// The listing follows the columns as the user arranged them: the third and fourth on screen are
// the ones aligned right.
void TesteImprimeGrade::colunaMovida()
{
    JanelaPagar j(MesDeMarco, QStringLiteral("03/2024"));
    QVERIFY(j.ativa());
    // "Despesa" dragged to the place of "Situação"; "Observações" comes into the first six.
    j.grade().horizontalHeader()->moveSection(1, 3);
    QCOMPARE(j.grade().ordemNaTela(), (QList<int>{0, 2, 3, 1, 4, 5, 6}));
    const QStringList l = linhas(j.imprimir().value(0));
    QCOMPARE(l.mid(2), (QStringList{
                           "Vencimento   Valor R$   Situação             Despesa   Val pago   Data Pagto",
                           "05/03/2024   4.500,00   Atualizado (pagar)   Aluguel   ________   __________",
                           "05/03/2024   1.234,56                 Pago       DAS   1.234,56   04/03/2024",
                           "20/03/2024   300,50__   Atualizado (pagar)       Luz   ________   __________",
                       }));
    j.grade().horizontalHeader()->moveSection(6, 0);
    QCOMPARE(linhas(j.imprimir().value(0)).at(2), QStringLiteral("Observações   Vencimento   Valor R$   Situação             Despesa   Val pago"));
}

// With the day filter on, only that day's payables are listed, under the competência's title.
void TesteImprimeGrade::filtroDoDia()
{
    JanelaPagar j(MesDeMarco, QStringLiteral("03/2024"));
    QVERIFY(j.ativa());
    QVERIFY(j.dm.ContasP.locate(QStringLiteral("DESCRICAO"), QStringLiteral("Luz")));
    j.janela->Mostrarsomenteodiaselecionado1->trigger();
    const QStringList l = linhas(j.imprimir().value(0));
    QCOMPARE(l.size(), 4);
    QCOMPARE(l.at(0), QStringLiteral("Relação de Despesas - Competência: 03/2024"));
    QCOMPARE(l.at(3), QStringLiteral("20/03/2024   Luz____     300,50   Atualizado (pagar)   ________   __________"));
}

// A file that cannot be written: the user is told which and why, no file is left, and the grid
// is back.
void TesteImprimeGrade::arquivoQueNaoPodeSerGravado()
{
    JanelaPagar j(MesDeMarco, QStringLiteral("03/2024"));
    QVERIFY(j.ativa());
    const QString arquivo = j.arquivo(QStringLiteral("falta/lista.pdf"));
    j.ui.saidas = {saidaEmArquivo(ReportFileFormat::Pdf, arquivo)};
    QTest::mouseClick(j.janela->BitBtn13, Qt::LeftButton);
    QCOMPARE(j.dialogos.textos.size(), 1);
    QVERIFY2(j.dialogos.textos.at(0).startsWith(QStringLiteral("Cannot write the file %1: ").arg(arquivo)), qPrintable(j.dialogos.textos.at(0)));
    QVERIFY(!QFile::exists(arquivo));
    QVERIFY(QDir(j.pasta.path()).isEmpty());
    QVERIFY(j.grade().isVisible());
}

QTEST_MAIN(TesteImprimeGrade)
#include "tst_imprimegrade.moc"
