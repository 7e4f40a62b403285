/*
 * Tests the grid-to-Excel export behind the "btn1" button of the payables and receivables windows.
 * Each case builds a Janela. It seeds a test database with a competência row and the case's
 * inserts, binds it to a TDM published as the global DM, paints the window's DBGrid1 in fixed
 * colours, and has recorded dialogs answer the save request with a chosen path. The exported file
 * is read back with lerPlanilha and checked for titles, cell types, number formats, colours and
 * column widths. Other cases cover cancelled or invalid names, an empty list and files that cannot
 * be written.
 */
#include "BancoTeste.h"
#include "DBGrid.h"
#include "DialogosGravados.h"
#include "GridToExcelFile.h"
#include "LeituraPlanilha.h"
#include "UDM.h"
#include "UnitCtaPagar.h"
#include "UnitCtaReceber.h"
#include "ValoresGlobais.h"

#include <QDate>
#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The only message a successful export shows; the tests compare the recorded dialog texts against
// it.
const QString Sucesso = QStringLiteral("Procedimento concluído com sucesso!");

// Colours given to the grids: a navy and a maroon are each other with red and blue swapped.
const QColor Marinho(0x00, 0x00, 0x80);
const QColor Grena(0x80, 0x00, 0x00);
// Peach and maroon go to the header (background and text), navy and yellow to the cells, and olive
// to the grid's Button role, which exportacao reads back as the cells' border.
const QColor Pessego(0xFF, 0xCC, 0x99);
const QColor Amarelo(0xFF, 0xFF, 0x00);
const QColor Oliva(0x80, 0x80, 0x00);

// Builds an insert for a payable of competência 03/2024. An empty pagamento gives null for both
// DATAPAGTO and VALORPAGO; otherwise it must hold both values already in SQL form, e.g.
// "'2024-03-04', 1234.56".
QString conta(int codigo, const QString& descricao, const QString& valor, const QString& vencimento, const QString& pagamento = {})
{
    // The first arg fills %1 with the code; the four-argument arg then fills %2 to %5 in a single
    // pass.
    return QStringLiteral("insert into CTAPAGAR (CODCTAPAGAR, CODPLANOCT, DESCRICAO, VALOR, VENCIMENTO, COMPETENCIA, SITUACAO, "
                          "DATAPAGTO, VALORPAGO) values (%1, 0, '%2', %3, '%4', '03/2024', 'Atualizado (pagar)', %5)")
        .arg(codigo)
        .arg(descricao, valor, vencimento, pagamento.isEmpty() ? QStringLiteral("null, null") : pagamento);
}

// Five payables of March 2024, codes 1 to 5; only DAS and the refund carry a payment date and paid
// amount.
const QStringList ContasDeMarco = {
    conta(1, QStringLiteral("Aluguel"), QStringLiteral("4500"), QStringLiteral("2024-03-05")),
    conta(2, QStringLiteral("Luz"), QStringLiteral("96.50"), QStringLiteral("2024-03-20")),
    conta(3, QStringLiteral("DAS"), QStringLiteral("1234.56"), QStringLiteral("2024-03-05"), QStringLiteral("'2024-03-04', 1234.56")),
    // A description of digits, the largest amount the column holds, a refund.
    conta(4, QStringLiteral("1234"), QStringLiteral("9999999999999.99"), QStringLiteral("2024-03-25")),
    conta(5, QStringLiteral("Estorno"), QStringLiteral("-79.90"), QStringLiteral("2024-03-28"), QStringLiteral("'2024-03-28', -79.90")),
};

// One sale (order 345 of station '01', client Ana, received by Rita) with two instalments: 96
// still open, and 1234.56 paid a day after its due date. The FORMASPG row provides the 'DINHEIRO'
// payment form both use.
const QStringList VendasDeMarco = {
    QStringLiteral("insert into FORMASPG (CODIGOFP, DESCRICAO, DIAS, QDEPARCELAS, TAXA1, QAUT) values (5, 'DINHEIRO', '0', 0, 0, '')"),
    QStringLiteral("insert into PEDIDOS (ESTACAO, NPEDIDO, DATAPEDIDO, NOME, TIPOPEDIDO, RECEBIDOPOR) "
                   "values ('01', 345, '2010-03-01', 'Ana', 'Pedido', 'Rita')"),
    QStringLiteral("insert into PAGPEDID (CODPAGPED, ESTACAO, NPEDIDO, FORMAPAG, VALOR, DATAVENC) "
                   "values (1, '01', 345, 'DINHEIRO', 96, '2010-03-15')"),
    QStringLiteral("insert into PAGPEDID (CODPAGPED, ESTACAO, NPEDIDO, FORMAPAG, VALOR, DATAVENC, DATAPAGTO, VALORPAGO) "
                   "values (2, '01', 345, 'DINHEIRO', 1234.56, '2010-03-20', '2010-03-21', 1234.56)"),
};

// One of the two windows with its month, its grid painted in known colours, and the export's
// dialog answering from a temporary folder.
struct Janela
{
    // The competência row goes in before the case's inserts, and DM and Competencia are set before
    // the window is created. "pagar" picks payables in 03/2024 or receivables in 03/2010, matching
    // the dates in ContasDeMarco and VendasDeMarco.
    Janela(bool pagar, const QStringList& preparo)
        : pagar(pagar)
    {
        const QString competencia = pagar ? QStringLiteral("03/2024") : QStringLiteral("03/2010");
        banco.executar({QStringLiteral("insert into DADOSCORR (COMPETENCIA) values ('%1')").arg(competencia)});
        banco.executar(preparo);
        banco.ligar(dm);
        DM = &dm;
        Competencia = competencia;
        if (pagar)
            janela = std::make_unique<TFormCtaPagar>();
        else
            janela = std::make_unique<TFormCtaReceber>();
        // The grid is found by its object name; the palettes set on it and on its header are what
        // the export is expected to copy into the sheet.
        grade = janela->findChild<DBGrid*>(QStringLiteral("DBGrid1"));
        QPalette cores = grade->palette();
        cores.setColor(QPalette::Base, Marinho);
        cores.setColor(QPalette::Text, Amarelo);
        cores.setColor(QPalette::Button, Oliva);
        grade->setPalette(cores);
        QPalette titulos = grade->horizontalHeader()->palette();
        titulos.setColor(QPalette::Button, Pessego);
        titulos.setColor(QPalette::ButtonText, Grena);
        grade->horizontalHeader()->setPalette(titulos);
        janela->show();
    }
    // The window is destroyed while DM still points at dm. dm itself is destroyed afterwards, as a
    // member.
    ~Janela()
    {
        janela.reset();
        DM = nullptr;
    }
    ClientDataSet& dataset() { return *grade->dataset(); }
    // Clicks "Excel" with the dialog answering the path.
    void exportar(const QString& caminho)
    {
        // The save dialog will answer with this path. The tests check the results right after the
        // click, so the export runs within it.
        dialogos.arquivosEscolhidos = {caminho};
        janela->findChild<QPushButton*>(QStringLiteral("btn1"))->click();
    }
    // Hidden entries are listed too, so any extra file left in the folder by the export shows up
    // in the comparisons.
    QStringList arquivos() const { return QDir(pasta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); }

    bool pagar;
    // Removed with everything in it when the Janela is destroyed.
    QTemporaryDir pasta;
    // Records each save request in pedidosSalvar and each message shown in textos.
    DialogosGravados dialogos;
    BancoTeste banco;
    TDM dm;
    // Holds either TFormCtaPagar or TFormCtaReceber, chosen by pagar.
    std::unique_ptr<QDialog> janela;
    DBGrid* grade = nullptr;
};

}  // namespace

// Each *_data slot fills the rows with which its namesake is run once per row.
class TesteGridToExcelFile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void exportacao_data();
    void exportacao();
    void colunaMovida();
    void desistencias_data();
    void desistencias();
    void listaVazia_data();
    void listaVazia();
    void falhaNaGravacao_data();
    void falhaNaGravacao();
};

void TesteGridToExcelFile::initTestCase()
{
    // Makes DocumentsLocation, which exportacao expects as the dialog's starting folder, a test
    // location rather than the user's own.
    QStandardPaths::setTestModeEnabled(true);
}

// Seven rows for each of xls and xlsx, fourteen in all.
void TesteGridToExcelFile::exportacao_data()
{
    QTest::addColumn<bool>("pagar");
    QTest::addColumn<QString>("extensao");
    QTest::addColumn<QString>("legenda");
    QTest::addColumn<QStringList>("titulos");
    // Key column, its value in a row, then "column=type:value|number format" checks in that row.
    QTest::addColumn<QString>("chave");
    QTest::addColumn<QString>("valorChave");
    QTest::addColumn<QStringList>("esperado");
    const QStringList titulosPagar = {"Vencimento", "Despesa", "Valor R$", "Situação", "Val pago", "Data Pagto", "Observações"};
    // The receivables titles keep their leading and trailing blanks, and the sheet must reproduce
    // them exactly.
    const QStringList titulosReceber = {" Data Venc.", " Valor R$", " Data Pagto.", " Val. Pago R$", " Forma de Pagamento",
                                        "Atendente", "Cliente", " Data Pedido ", " Est.", "Pedido"};
    for (const char* extensao : {"xls", "xlsx"}) {
        const QString e = QString::fromLatin1(extensao);
        // For example, "0=data:2024-03-20|dd/mm/yyyy" expects column 0 to be read as a date of
        // that value with that format; the unpaid columns 4 and 5 must be truly empty cells.
        QTest::addRow("pagar, %s, a pagar", extensao)
            << true << e << "Contas a pagar" << titulosPagar << "Despesa" << "Luz"
            << QStringList{"0=data:2024-03-20|dd/mm/yyyy", "1=texto:Luz|General", "2=numero:96.5|#,##0.00", "4=vazia:|General",
                           "5=vazia:|General"};
        QTest::addRow("pagar, %s, paga", extensao)
            << true << e << "Contas a pagar" << titulosPagar << "Despesa" << "DAS"
            << QStringList{"0=data:2024-03-05|dd/mm/yyyy", "2=numero:1234.56|#,##0.00", "3=texto:Atualizado (pagar)|General",
                           "4=numero:1234.56|#,##0.00", "5=data:2024-03-04|dd/mm/yyyy"};
        // An integer amount is still shown with the two-decimal format.
        QTest::addRow("pagar, %s, inteiro", extensao)
            << true << e << "Contas a pagar" << titulosPagar << "Despesa" << "Aluguel" << QStringList{"2=numero:4500|#,##0.00"};
        // A description of digits must stay text, and the largest amount must come back exactly.
        QTest::addRow("pagar, %s, descricao de digitos e maior valor", extensao)
            << true << e << "Contas a pagar" << titulosPagar << "Despesa" << "1234"
            << QStringList{"1=texto:1234|General", "2=numero:9999999999999.99|#,##0.00"};
        QTest::addRow("pagar, %s, negativo", extensao)
            << true << e << "Contas a pagar" << titulosPagar << "Despesa" << "Estorno"
            << QStringList{"2=numero:-79.9|#,##0.00", "4=numero:-79.9|#,##0.00"};
        // The key is the amount as the reader prints it, "96". The station '01' must stay text so
        // its leading zero survives, while the order number 345 is a number in the General format.
        QTest::addRow("receber, %s, a receber", extensao)
            << false << e << "Contas a receber" << titulosReceber << " Valor R$" << "96"
            << QStringList{"0=data:2010-03-15|dd/mm/yyyy", "1=numero:96|#,##0.00", "2=vazia:|General", "3=vazia:|General",
                           "4=texto:DINHEIRO|General", "6=texto:Ana|General", "7=data:2010-03-01|dd/mm/yyyy", "8=texto:01|General",
                           "9=numero:345|General"};
        QTest::addRow("receber, %s, recebida", extensao)
            << false << e << "Contas a receber" << titulosReceber << " Valor R$" << "1234.56"
            << QStringList{"0=data:2010-03-20|dd/mm/yyyy", "2=data:2010-03-21|dd/mm/yyyy", "3=numero:1234.56|#,##0.00"};
    }
}

// Titles in bold over every column in grid order on the sheet "Planilha1", values typed by their
// field (amounts as numbers shown with two decimals, integers as numbers, dates as dates, texts
// as text even when they read as a number), the grid's colours and the fields' widths, as an
// independent reader sees them.
void TesteGridToExcelFile::exportacao()
{
    QFETCH(bool, pagar);
    QFETCH(QString, extensao);
    QFETCH(QString, legenda);
    QFETCH(QStringList, titulos);
    QFETCH(QString, chave);
    QFETCH(QString, valorChave);
    QFETCH(QStringList, esperado);
    // The receivables list has one row per instalment, hence two.
    Janela j(pagar, pagar ? ContasDeMarco : VendasDeMarco);
    QCOMPARE(j.dataset().recordCount(), pagar ? 5 : 2);
    // The cursor is placed on row 1 and its key kept, so the test can see that the export walks
    // the rows and returns to the same record.
    j.dataset().moveTo(1);
    const QVariant chaveAntes = j.dataset().valueAt(1, 0);
    // Counts how often the payables totals are recomputed while the export moves through the rows.
    QSignalSpy totais(&j.dm, &TDM::totaisPagar);
    const QString caminho = j.pasta.filePath(QStringLiteral("planilha.") + extensao);
    j.exportar(caminho);

    QCOMPARE(j.dialogos.textos, QStringList{Sucesso});
    QCOMPARE(j.dialogos.pedidosSalvar.size(), 1);
    const PedidoSalvar& pedido = j.dialogos.pedidosSalvar.constFirst();
    // The dialog offers both formats with xls as the default and suggests the window's caption, "
    // - Data " and today's date as dd.MM.yyyy.
    QCOMPARE(pedido.filtros, QStringList({"Pasta de Trabalho do Excel 97-2003 (*.xls)", "Pasta de Trabalho do Excel (*.xlsx)"}));
    QCOMPARE(pedido.extensaoPadrao, QStringLiteral("xls"));
    QCOMPARE(pedido.pasta, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    QCOMPARE(pedido.nome, legenda + QStringLiteral(" - Data ") + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    // Exactly one file, the one chosen, is left in the folder.
    QCOMPARE(j.arquivos(), QStringList{QStringLiteral("planilha.") + extensao});
    // Back on its row; the payables totals were worked out at most once, not per row.
    QCOMPARE(j.dataset().currentRow(), 1);
    QCOMPARE(j.dataset().valueAt(1, 0), chaveAntes);
    QVERIFY(totais.count() <= 1);

    const PlanilhaLida lida = lerPlanilha(caminho);
    QVERIFY2(lida.erro.isEmpty(), qPrintable(lida.erro));
    QCOMPARE(lida.folha, QStringLiteral("Planilha1"));
    // One title row plus one row per record.
    QCOMPARE(lida.linhas(), 1 + j.dataset().recordCount());
    int colunaChave = -1;
    for (int c = 0; c < titulos.size(); ++c) {
        const CelulaLida titulo = lida.celula(0, c);
        QCOMPARE(titulo.valor, titulos[c]);
        QVERIFY(titulo.negrito);
        QCOMPARE(titulo.fundo, corLida(Pessego));
        QCOMPARE(titulo.fonte, corLida(Grena));
        const ColunaGrade& coluna = j.grade->colunas().at(c);
        // The sheet's width may exceed the field's display width by less than one: a width of 10
        // accepts 10.0 up to just under 11.
        const double largura = j.dataset().field(coluna.campo).larguraExibicao();
        QVERIFY2(lida.larguras.value(c) >= largura && lida.larguras.value(c) < largura + 1,
                 qPrintable(QStringLiteral("%1: %2 for %3").arg(titulos[c]).arg(lida.larguras.value(c)).arg(largura)));
        if (titulo.valor == chave)
            colunaChave = c;
    }
    // A negative row means no cell was read there, so nothing lies right of the last title.
    QVERIFY(lida.celula(0, titulos.size()).linha < 0);
    int linha = -1;
    // The row is found by its key value rather than by position.
    for (int l = 1; l < lida.linhas(); ++l)
        if (lida.celula(l, colunaChave).valor == valorChave)
            linha = l;
    QVERIFY2(linha > 0, qPrintable(valorChave));
    // Every cell of the row, empty ones included, must carry the grid's colours and not be bold.
    for (int c = 0; c < titulos.size(); ++c) {
        const CelulaLida celula = lida.celula(linha, c);
        QCOMPARE(celula.linha, linha);
        QVERIFY(!celula.negrito);
        QCOMPARE(celula.fundo, corLida(Marinho));
        QCOMPARE(celula.fonte, corLida(Amarelo));
        QCOMPARE(celula.borda, corLida(Oliva));
    }
    for (const QString& e : esperado) {
        // The part before '=' is the column; the rest is compared with "type:value|format". For
        // example, "2=numero:96.5|#,##0.00" checks column 2.
        const CelulaLida celula = lida.celula(linha, e.section(QLatin1Char('='), 0, 0).toInt());
        QCOMPARE(celula.tipo + QLatin1Char(':') + celula.valor + QLatin1Char('|') + celula.formato, e.section(QLatin1Char('='), 1));
    }
}

// A column the user dragged to the front is the sheet's first column.
void TesteGridToExcelFile::colunaMovida()
{
    Janela j(true, ContasDeMarco);
    // Moves the visual section at 2 ("Valor R$") to 0 while the logical column order is unchanged.
    // The export must follow the visual order, as the types checked below confirm.
    j.grade->horizontalHeader()->moveSection(2, 0);
    const QString caminho = j.pasta.filePath(QStringLiteral("movida.xls"));
    j.exportar(caminho);
    const PlanilhaLida lida = lerPlanilha(caminho);
    QVERIFY2(lida.erro.isEmpty(), qPrintable(lida.erro));
    QStringList titulos;
    for (int c = 0; c < 7; ++c)
        titulos << lida.celula(0, c).valor;
    QCOMPARE(titulos, QStringList({"Valor R$", "Vencimento", "Despesa", "Situação", "Val pago", "Data Pagto", "Observações"}));
    QCOMPARE(lida.celula(1, 0).tipo, QStringLiteral("numero"));
    QCOMPARE(lida.celula(1, 1).tipo, QStringLiteral("data"));
}

void TesteGridToExcelFile::desistencias_data()
{
    QTest::addColumn<QString>("nome");  // relative to the temporary folder; "<>" for a cancelled dialog
    QTest::newRow("cancelado") << QStringLiteral("<>");
    // A bare name with no folder; the test also checks that it was not created relative to the
    // working directory.
    QTest::newRow("sem pasta") << QStringLiteral("Contas a pagar - Data 08.12.2014.xls");
    QTest::newRow("pasta inexistente") << QStringLiteral("/sumiu/planilha.xls");
    // The folder followed by a name of blanks only.
    QTest::newRow("nome em branco") << QStringLiteral("/   ");
    QTest::newRow("nome vazio") << QStringLiteral("/");
    QTest::newRow("sem extensao") << QStringLiteral("/planilha");
}

// A cancelled dialog, a missing folder, a blank name or a name without extension: nothing is
// written and nothing is shown.
void TesteGridToExcelFile::desistencias()
{
    QFETCH(QString, nome);
    Janela j(true, ContasDeMarco);
    if (nome == QLatin1String("<>"))
        j.janela->findChild<QPushButton*>(QStringLiteral("btn1"))->click();
    else
        j.exportar(nome.startsWith(QLatin1Char('/')) ? j.pasta.path() + nome : nome);
    // In every case the dialog was asked exactly once, yet no message was shown and no file was
    // written.
    QCOMPARE(j.dialogos.pedidosSalvar.size(), 1);
    QCOMPARE(j.dialogos.textos, QStringList());
    QCOMPARE(j.arquivos(), QStringList());
    if (!nome.startsWith(QLatin1Char('/')))
        QVERIFY(!QFileInfo::exists(nome));
}

void TesteGridToExcelFile::listaVazia_data()
{
    QTest::addColumn<bool>("pagar");
    QTest::addColumn<QString>("extensao");
    for (const char* extensao : {"xls", "xlsx"}) {
        QTest::addRow("pagar, %s", extensao) << true << QString::fromLatin1(extensao);
        QTest::addRow("receber, %s", extensao) << false << QString::fromLatin1(extensao);
    }
}

// An empty list gives a workbook without a title row, and the success message.
void TesteGridToExcelFile::listaVazia()
{
    QFETCH(bool, pagar);
    QFETCH(QString, extensao);
    // No inserts beyond the competência row, so the window's list is empty.
    Janela j(pagar, {});
    QVERIFY(j.dataset().isEmpty());
    const QString caminho = j.pasta.filePath(QStringLiteral("vazia.") + extensao);
    j.exportar(caminho);
    QCOMPARE(j.dialogos.textos, QStringList{Sucesso});
    const PlanilhaLida lida = lerPlanilha(caminho);
    QVERIFY2(lida.erro.isEmpty(), qPrintable(lida.erro));
    // Zero cells: not even the title row is written.
    QCOMPARE(lida.celulas.size(), 0);
}

void TesteGridToExcelFile::falhaNaGravacao_data()
{
    QTest::addColumn<QString>("extensao");
    QTest::addColumn<bool>("pastaDoSistema");
    for (const char* extensao : {"xls", "xlsx"}) {
        // A folder no one may write in, even the administrator.
        QTest::addRow("pasta sem escrita, %s", extensao) << QString::fromLatin1(extensao) << true;
        // The workbook is written but cannot take the name: a folder has it.
        QTest::addRow("nome tomado, %s", extensao) << QString::fromLatin1(extensao) << false;
    }
}

// A file that cannot be written is reported with its name, without the success message and
// without leaving a file behind.
void TesteGridToExcelFile::falhaNaGravacao()
{
    QFETCH(QString, extensao);
    QFETCH(bool, pastaDoSistema);
    Janela j(true, ContasDeMarco);
    const QString nome = QStringLiteral("planilha.") + extensao;
    const QString caminho = pastaDoSistema ? QStringLiteral("/proc/") + nome : j.pasta.filePath(nome);
    // A folder named like the workbook takes the target name, so arquivos() must then list only
    // that folder.
    if (!pastaDoSistema)
        QVERIFY(QDir(j.pasta.path()).mkdir(nome));
    j.exportar(caminho);
    QCOMPARE(j.dialogos.textos.size(), 1);
    QVERIFY2(j.dialogos.textos[0].startsWith(QStringLiteral("Não foi possível gravar a planilha \"%1\": ").arg(caminho)),
             qPrintable(j.dialogos.textos[0]));
    if (pastaDoSistema)
        QVERIFY(!QFileInfo::exists(caminho));
    else
        QCOMPARE(j.arquivos(), QStringList{nome});
    // No row was selected beforehand, so row 0 shows the cursor is back where it started after the
    // failed write.
    QCOMPARE(j.dataset().currentRow(), 0);
}

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TesteGridToExcelFile)
#include "tst_gridtoexcelfile.moc"
