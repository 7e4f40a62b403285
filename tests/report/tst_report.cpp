/*
 * Tests for the report pipeline: a drawing function writes onto a ReportCanvas, takeDocument
 * yields a ReportDocument of pages and text runs, and writers save or paint it as PDF, text, HTML
 * or RTF, or send it to a printer or preview. Most cases go through desenhar, which draws at 2.5
 * units per inch in 10-point Courier New, and comoTexto, which renders the document as text in
 * memory. Other cases check font resolution, how pieces of a line merge into one run, cursor
 * positions, errors on unwritable files, the progress dialog, and the output options dialog. The
 * UI classes used are ReportUiGravada, which records print jobs and previews, and ReportUiQt,
 * which shows the real preview dialog.
 */
#include "ErroPrograma.h"
#include "OutputOptionsDialog.h"
#include "PdfTexto.h"
#include "ReportCanvas.h"
#include "ReportRenderers.h"
#include "ReportSystem.h"
#include "ReportUiGravada.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using Desenho = std::function<void(ReportCanvas&)>;
// Registering the type lets a std::function drawing be a QTest column.
Q_DECLARE_METATYPE(Desenho)

namespace {

// 2.5 layout units per inch, as the listings use; a 10-point Courier character is 6 points wide.
constexpr double Unidades = 2.5;
// Worked out, 6/72 of an inch is 1/12 inch; times 2.5, that is about 0.208 layout units per
// character.
constexpr double Caractere10 = 6.0 / 72 * Unidades;

// Margins are half a unit on each side. The font is set before the drawing runs, so every drawing
// starts in 10-point Courier New.
ReportDocument desenhar(const Desenho& desenho, QPageLayout::Orientation orientacao = QPageLayout::Portrait)
{
    ReportCanvas canvas(Unidades, {0.5, 0.5}, orientacao);
    canvas.setFont(QStringLiteral("Courier New"), 10);
    desenho(canvas);
    return canvas.takeDocument();
}

// The text is written into a QBuffer over a byte array and decoded as UTF-8, so no file is
// touched.
QString comoTexto(const ReportDocument& documento)
{
    QByteArray bytes;
    QBuffer saida(&bytes);
    saida.open(QIODevice::WriteOnly);
    writeReport(documento, ReportFileFormat::Text, saida);
    return QString::fromUtf8(bytes);
}

// Two pages: a bold underlined heading, a row with an accent, and a second page.
void duasPaginas(ReportCanvas& c)
{
    c.setBold(true);
    c.setUnderline(true);
    c.printLeft(1, QStringLiteral("Vencimento   Despesa"));
    c.setFont(QStringLiteral("Courier New"), 10);
    c.newLine();
    c.printLeft(1, QStringLiteral("05/03/2024   Água {1}"));
    c.newPage();
    c.printLeft(1, QStringLiteral("Segunda"));
}

} // namespace

class TesteReport : public QObject
{
    Q_OBJECT
private slots:
    void courierEhMonoespacada_data();
    void courierEhMonoespacada();
    void pedacosDeUmaLinha_data();
    void pedacosDeUmaLinha();
    void operacoes_data();
    void operacoes();
    void posicoes();
    void formatos_data();
    void formatos();
    void maisLargoQueOPapel();
    void arquivoQueNaoPodeSerGravado_data();
    void arquivoQueNaoPodeSerGravado();
    void progressoEDestinos();
    void previaMaximizada();
    void opcoesDeSaida();
};

void TesteReport::courierEhMonoespacada_data()
{
    QTest::addColumn<bool>("negrito");
    QTest::newRow("regular") << false;
    QTest::newRow("negrito") << true;
}

// Without a metric-compatible face the columns of a listing would not line up.
void TesteReport::courierEhMonoespacada()
{
    QFETCH(bool, negrito);
    const QFontInfo info(qtFont(ReportFont{QStringLiteral("Courier New"), 10, negrito, false}));
    QCOMPARE(info.family(), QStringLiteral("Liberation Mono"));
    QVERIFY(info.fixedPitch());
    QCOMPARE(info.bold(), negrito);
    const ReportCanvas canvas(Unidades, {}, QPageLayout::Portrait);
    const ReportFont courier{QStringLiteral("Courier New"), 10, negrito, false};
    // Ten digits must measure 10 × 0.208, about 2.083 units, within 1e-3; the next check requires
    // narrow and wide letters to be equally wide.
    QVERIFY(qAbs(canvas.textWidth(courier, QStringLiteral("0123456789")) - 10 * Caractere10) < 1e-3);
    QVERIFY(qAbs(canvas.textWidth(courier, QStringLiteral("iiiii")) - canvas.textWidth(courier, QStringLiteral("WWWWW"))) < 1e-9);
}

void TesteReport::pedacosDeUmaLinha_data()
{
    QTest::addColumn<QString>("texto");
    QTest::newRow("ascii") << QStringLiteral("Vencimento   Despesa   Valor R$");
    QTest::newRow("acentos e aspas") << QStringLiteral("Água, ação, D'Ávila \"x\" ___");
    QTest::newRow("fora do Latin-1") << QStringLiteral("Łódź – 10 € ŒŸ");
}

// A listing's row printed column by column in the monospaced face is one run, as wide as its
// characters, placed where the pieces would have been; in a proportional face the pieces stay
// apart (each keeps its own kerning).
void TesteReport::pedacosDeUmaLinha()
{
    QFETCH(QString, texto);
    ReportCanvas c(Unidades, {}, QPageLayout::Portrait);
    const ReportFont courier{QStringLiteral("Courier New"), 10, false, false};
    // In Courier, a text's width is its character count times the width of a space, including
    // characters outside Latin-1.
    QVERIFY(qAbs(c.textWidth(courier, texto) - texto.size() * c.textWidth(courier, QStringLiteral(" "))) < 1e-9);
    c.setFont(QStringLiteral("Courier New"), 10);
    // The row is printed in three pieces of 4 and 5 characters and the rest; fim keeps the x where
    // the last piece ended.
    c.printLeft(1, texto.left(4));
    c.print(texto.mid(4, 5));
    c.print(texto.mid(9));
    const double fim = c.x();
    c.setFont(QStringLiteral("Arial"), 10);
    c.newLine();
    c.printLeft(1, texto.left(4));
    c.print(texto.mid(4));
    const ReportDocument d = c.takeDocument();
    // Three runs are expected: the merged Courier line, then the two Arial pieces, which stay
    // apart.
    QCOMPARE(d.pages.at(0).runs.size(), 3);
    const TextRun& linha = d.pages.at(0).runs.at(0);
    QCOMPARE(linha.text, texto);
    // The merged run starts where printLeft put it, at x = 1 and not at the margin.
    QCOMPARE(linha.x, 1.0);
    QVERIFY(qAbs(linha.x + linha.width - fim) < 1e-9);
}

void TesteReport::operacoes_data()
{
    QTest::addColumn<Desenho>("desenho");
    QTest::addColumn<QString>("texto");
    QTest::newRow("print continues where the last text ended") << Desenho([](ReportCanvas& c) {
        c.printLeft(1, QStringLiteral("abc"));
        c.print(QStringLiteral("   def"));
    }) << QStringLiteral("abc   def\n");
    QTest::newRow("a gap becomes blanks") << Desenho([](ReportCanvas& c) {
        c.printLeft(1, QStringLiteral("a"));
        // "a" ends at 1 + 0.208, and "b" starts at 1 + 4 × 0.208, which leaves three character
        // widths between them, written as three blanks.
        c.printLeft(1 + 4 * Caractere10, QStringLiteral("b"));
    }) << QStringLiteral("a   b\n");
    QTest::newRow("new line goes back to the margin") << Desenho([](ReportCanvas& c) {
        c.printLeft(1, QStringLiteral("um"));
        c.newLine();
        c.print(QStringLiteral("dois"));
    }) << QStringLiteral("  um\ndois\n");
    QTest::newRow("new page") << Desenho([](ReportCanvas& c) {
        c.printLeft(1, QStringLiteral("um"));
        c.newPage();
        // Pages are separated by a form feed; when "um" is the only and leftmost text on its page,
        // it gets no indent.
        c.printLeft(1, QStringLiteral("dois"));
    }) << QStringLiteral("um\n\fdois\n");
    // Lines come out in order of y, not in the order they were printed.
    QTest::newRow("go to a position above") << Desenho([](ReportCanvas& c) {
        c.gotoXY(1, 2.0);
        c.print(QStringLiteral("baixo"));
        c.gotoXY(1, 1.5);
        c.print(QStringLiteral("alto"));
    }) << QStringLiteral("alto\nbaixo\n");
    // A canvas with nothing printed renders as an empty string.
    QTest::newRow("nothing printed is one empty page") << Desenho([](ReportCanvas&) {}) << QString();
}

void TesteReport::operacoes()
{
    QFETCH(Desenho, desenho);
    QFETCH(QString, texto);
    QCOMPARE(comoTexto(desenhar(desenho)), texto);
}

void TesteReport::posicoes()
{
    ReportCanvas c(Unidades, {0.5, 0.5}, QPageLayout::Landscape);
    c.setFont(QStringLiteral("Courier New"), 12);
    c.printLeft(1, QStringLiteral("x"));
    // The first baseline is one line of the font below the top margin; a line is 1.15 times the size.
    const double linha12 = 12 * 1.15 / 72 * Unidades;
    const double linha10 = 10 * 1.15 / 72 * Unidades;
    QCOMPARE(c.y(), 0.5 + linha12);
    c.setFont(QStringLiteral("Courier New"), 10);
    // The new line advances by the height of the font that is current when newLine is called, 10
    // points here.
    c.newLine();
    QCOMPARE(c.x(), 0.5);
    QCOMPARE(c.y(), 0.5 + linha12 + linha10);
    // A line begun with a larger font takes the height of the current one.
    c.setFont(QStringLiteral("Courier New"), 12);
    c.newLine();
    c.setFont(QStringLiteral("Courier New"), 10);
    c.adjustLine();
    QVERIFY(qAbs(c.y() - (0.5 + linha12 + 2 * linha10)) < 1e-9);
    const ReportDocument d = c.takeDocument();
    QCOMPARE(d.pages.size(), 1);
    // Landscape orientation shows in the document as a page wider than it is tall.
    QVERIFY(d.pageWidth() > d.pageHeight());
}

void TesteReport::formatos_data()
{
    QTest::addColumn<ReportFileFormat>("formato");
    QTest::addColumn<QStringList>("esperado");
    // For PDF, the page texts are joined with form feeds further on, so "\fSegunda" marks the
    // start of page two.
    QTest::newRow("pdf") << ReportFileFormat::Pdf << QStringList{"Vencimento   Despesa", "05/03/2024   Água {1}", "\fSegunda"};
    QTest::newRow("text") << ReportFileFormat::Text << QStringList{"Vencimento   Despesa\n05/03/2024   Água {1}\n\fSegunda\n"};
    QTest::newRow("html") << ReportFileFormat::Html
                          << QStringList{"<meta charset=\"utf-8\">", "font-weight: bold; text-decoration: underline;\">Vencimento   Despesa<",
                                         ">05/03/2024   Água {1}</span>", "page-break-after: always"};
    QTest::newRow("rtf") << ReportFileFormat::Rtf
                         << QStringList{"{\\rtf1\\ansi", "Courier New;", "\\fs20\\b\\ul Vencimento   Despesa}",
                                        "05/03/2024   \\u193?gua \\{1\\}", "\\page"};
}

void TesteReport::formatos()
{
    QFETCH(ReportFileFormat, formato);
    QFETCH(QStringList, esperado);
    QTemporaryDir pasta;
    // The name has no extension, and the last check requires exactly this one file afterwards: no
    // extension added and no temporary file left.
    const QString arquivo = pasta.filePath(QStringLiteral("relatorio"));
    saveReport(desenhar(duasPaginas), formato, arquivo);
    QString conteudo;
    if (formato == ReportFileFormat::Pdf) {
        conteudo = paginasDoPdf(arquivo).join(QLatin1Char('\f'));
    } else {
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        conteudo = QString::fromUtf8(f.readAll());
    }
    for (const QString& trecho : esperado)
        QVERIFY2(conteudo.contains(trecho), qPrintable(trecho + QStringLiteral(" not in:\n") + conteudo));
    QCOMPARE(QDir(pasta.path()).entryList(QDir::Files), QStringList{"relatorio"});
}

// A line wider than the paper is printed whole: the page is shrunk to fit, not cut at its edge.
void TesteReport::maisLargoQueOPapel()
{
    // About 110 characters of 0.208 units each, some 23 units, are far wider than the page, and
    // the extracted text must still equal the whole line.
    const QString larga = QStringLiteral("início ") + QString(100, QLatin1Char('x')) + QStringLiteral(" fim");
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("largo.pdf"));
    saveReport(desenhar([&larga](ReportCanvas& c) { c.printLeft(1, larga); }), ReportFileFormat::Pdf, arquivo);
    // value(0) yields an empty string if there is no page, so a missing page fails the comparison
    // instead of crashing.
    QCOMPARE(paginasDoPdf(arquivo).value(0).trimmed(), larga);
}

void TesteReport::arquivoQueNaoPodeSerGravado_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("missing folder") << QStringLiteral("falta/relatorio.pdf") << QStringLiteral("No such file or directory");
    // The reason is empty here, and contains("") always holds, so only the prefix and some text
    // after it are checked.
    QTest::newRow("name of a folder") << QStringLiteral("pasta") << QString();
}

// The message names the file and the reason; nothing is left behind, not even a temporary file.
void TesteReport::arquivoQueNaoPodeSerGravado()
{
    QFETCH(QString, nome);
    QFETCH(QString, motivo);
    QTemporaryDir pasta;
    // The subfolder is the target of the second row and is also checked afterwards to be still
    // empty.
    QVERIFY(QDir(pasta.path()).mkdir(QStringLiteral("pasta")));
    const QString arquivo = pasta.filePath(nome);
    const QString inicio = QStringLiteral("Cannot write the file %1: ").arg(arquivo);
    try {
        saveReport(desenhar(duasPaginas), ReportFileFormat::Pdf, arquivo);
        // The test reaches this failure only if saveReport returns without throwing.
        QFAIL("the file was written");
    } catch (const ErroPrograma& erro) {
        QVERIFY2(erro.mensagem().startsWith(inicio) && erro.mensagem().size() > inicio.size(), qPrintable(erro.mensagem()));
        QVERIFY2(erro.mensagem().contains(motivo), qPrintable(erro.mensagem()));
    }
    QCOMPARE(QDir(pasta.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"pasta"});
    QVERIFY(QDir(pasta.filePath(QStringLiteral("pasta"))).isEmpty());
}

// "Report Status" says which page is being made; the printer job is named and has one copy; the
// preview opens maximised when asked.
void TesteReport::progressoEDestinos()
{
    QTemporaryDir pasta;
    ReportUiGravada ui;
    ui.arquivoDaPrevia = pasta.filePath(QStringLiteral("previa.pdf"));
    // The three execute calls below go to these three outputs in order. The fourth, with none
    // left, finds the options cancelled.
    ui.saidas = {saidaEmArquivo(ReportFileFormat::Text, pasta.filePath(QStringLiteral("r.txt"))),
                 OutputChoice{OutputChoice::Destination::Printer, {}, {}}, OutputChoice{OutputChoice::Destination::Preview, {}, {}}};
    ReportSystem sistema;
    sistema.settings.unitsPerInch = Unidades;
    sistema.settings.previewMaximized = true;
    QStringList vistos;
    // This lambda is called from inside the drawing and samples every visible progress dialog
    // while the page is being made.
    const auto status = [&vistos] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible())
                vistos << p->windowTitle() + QStringLiteral(": ") + p->labelText();
    };
    const auto relatorio = [&](ReportCanvas& c) {
        c.setFont(QStringLiteral("Courier New"), 10);
        c.printLeft(1, QStringLiteral("um"));
        status();
        c.newPage();
        c.printLeft(1, QStringLiteral("dois"));
        status();
    };
    sistema.execute(relatorio);
    QCOMPARE(vistos, (QStringList{"Report Status: Generating page 1", "Report Status: Generating page 2"}));
    QCOMPARE(paginasDoTexto(pasta.filePath(QStringLiteral("r.txt"))), (QStringList{"um\n", "dois\n"}));

    sistema.execute(relatorio);
    // The recorded job is the job name and the copy count, joined by "|".
    QCOMPARE(ui.trabalhosDeImpressao, QStringList{"ReportPrinter Report|1"});

    sistema.execute(relatorio);
    // A single preview is recorded, and it is maximised because of previewMaximized.
    QCOMPARE(ui.previasMaximizadas, QList<bool>{true});
    const QStringList previa = paginasDoPdf(ui.arquivoDaPrevia);
    QCOMPARE(previa.size(), 2);
    QVERIFY(previa.at(1).contains(QStringLiteral("dois")));

    // Cancelled output options: the report is not made.
    bool feito = false;
    sistema.execute([&feito](ReportCanvas&) { feito = true; });
    QVERIFY(!feito);
}

void TesteReport::previaMaximizada()
{
    // The preview dialog is modal, so the zero-delay timer runs inside its event loop. It reads
    // the title and the state, then rejects the dialog so that preview returns. If no modal dialog
    // is found, the captured values stay at their defaults and the checks fail.
    ReportUiQt ui;
    QPrinter printer;
    QString titulo;
    bool maximizada = false;
    int paginas = 0;
    QTimer::singleShot(0, [&] {
        auto* previa = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (!previa)
            return;
        titulo = previa->windowTitle();
        maximizada = previa->isMaximized();
        previa->reject();
    });
    // Each paint request is counted; a positive count shows that the preview asked for the report
    // to be rendered.
    ui.preview(printer, true, [&](QPrinter& p) {
        ++paginas;
        paintReport(desenhar(duasPaginas), p);
    });
    QCOMPARE(titulo, QStringLiteral("Report Preview"));
    QVERIFY(maximizada);
    QVERIFY(paginas > 0);
}

void TesteReport::opcoesDeSaida()
{
    OutputOptionsDialog dialogo;
    QCOMPARE(dialogo.windowTitle(), QStringLiteral("Output Options"));
    // Preview is the dialog's initial choice.
    QCOMPARE(dialogo.choice().destination, OutputChoice::Destination::Preview);
    auto botoes = dialogo.findChildren<QRadioButton*>();
    QCOMPARE(botoes.size(), 3);
    // With three radio buttons, the third selects output to a file.
    botoes.at(2)->setChecked(true);
    dialogo.findChild<QLineEdit*>()->setText(QStringLiteral("/tmp/lista.pdf"));
    dialogo.findChild<QComboBox*>()->setCurrentIndex(3);
    const OutputChoice escolha = dialogo.choice();
    QCOMPARE(escolha.destination, OutputChoice::Destination::File);
    QCOMPARE(escolha.format, ReportFileFormat::Text);
    // Picking the format at combo index 3, which gives Text, replaces the typed .pdf extension
    // with .txt.
    QCOMPARE(escolha.fileName, QStringLiteral("/tmp/lista.txt"));
}

// QTEST_MAIN creates a full QApplication, which the dialogs and widgets here need.
QTEST_MAIN(TesteReport)
#include "tst_report.moc"
