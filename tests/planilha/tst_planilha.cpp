/*
 * Checks that Planilha writes .xls and .xlsx files whose content an independent reader,
 * lerPlanilha, reads back as it was written: cell kinds, values, number formats, bold, colours,
 * column widths and the sheet name. Every test except valoresTipados and falhaNaoDeixaArquivo
 * takes its one extensao column from formatos_data, so it runs once per format; those two build
 * their own rows for both formats. Each test builds a Planilha, saves it into a QTemporaryDir and
 * compares what PlanilhaLida reports. Failed saves must throw ErroPlanilha and leave nothing
 * behind at the target name.
 */
#include "Dinheiro.h"
#include "LeituraPlanilha.h"
#include "Planilha.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Named colours shared by the two styles below and by the expected values, which pass them through
// corLida.
const QColor Marinho(0, 0, 128);
const QColor Cinza(192, 192, 192);
const QColor Creme(255, 250, 205);
const QColor Vinho(128, 0, 32);

// As the expectations in leituraIndependente show, the fields are bold, background, font colour
// and border colour; the invalid QColor of Titulo reads back as no border, an empty string.
const EstiloCelula Titulo{true, Marinho, Qt::white, QColor()};
const EstiloCelula Corpo{false, Creme, Vinho, Cinza};

}  // namespace

class TestePlanilha : public QObject
{
    Q_OBJECT
private slots:
    void formatos_data();
    // Reuses formatos_data so this test runs once for xls and once for xlsx.
    void leituraIndependente_data() { formatos_data(); }
    void leituraIndependente();
    void valoresTipados_data();
    void valoresTipados();
    void muitosTextos_data() { formatos_data(); }
    void muitosTextos();
    void planilhaVazia_data() { formatos_data(); }
    void planilhaVazia();
    void falhaNaoDeixaArquivo_data();
    void falhaNaoDeixaArquivo();
};

// One row per file format; the file extension alone selects what salvar writes.
void TestePlanilha::formatos_data()
{
    QTest::addColumn<QString>("extensao");
    QTest::newRow("xls") << QStringLiteral("xls");
    QTest::newRow("xlsx") << QStringLiteral("xlsx");
}

// Titles, text, dates, blank cells, colours (a navy shows swapped red and blue), bold and widths
// as an independent reader sees them.
void TestePlanilha::leituraIndependente()
{
    QFETCH(QString, extensao);
    QTemporaryDir pasta;
    Planilha planilha;
    planilha.escreverTexto(0, 0, QStringLiteral("Vencimento"), Titulo);
    planilha.escreverTexto(0, 1, QStringLiteral("Despesa"), Titulo);
    planilha.definirLargura(0, 10);
    planilha.definirLargura(1, 40);
    planilha.escreverData(1, 0, QDate(2024, 3, 5), Corpo);
    planilha.escreverTexto(1, 1, QStringLiteral("Água de fevereiro"), Corpo);
    // An empty text still writes a styled cell, read back as kind "vazia" with Corpo's colours
    // rather than as a missing cell.
    planilha.escreverTexto(2, 0, QString(), Corpo);
    // A comma-decimal text must stay text and not become the number 1234.56.
    planilha.escreverTexto(2, 1, QStringLiteral("1234,56"), Corpo);
    const QString caminho = pasta.filePath(QStringLiteral("teste.") + extensao);
    planilha.salvar(caminho);

    const PlanilhaLida lida = lerPlanilha(caminho);
    QVERIFY2(lida.erro.isEmpty(), qPrintable(lida.erro));
    // No sheet name is given, so this is the name salvar always uses.
    QCOMPARE(lida.folha, QStringLiteral("Planilha1"));
    if (extensao == QLatin1String("xls")) {
        QCOMPARE(lida.biff, 80);
        QCOMPARE(lida.inicioFluxo, QStringLiteral("0908100000060500"));  // BOF of a BIFF8 workbook globals
    }
    QCOMPARE(lida.linhas(), 3);
    // Expected cells in write order; the white title font is given as literal hex, and the other
    // colours go through corLida to match the reader's notation.
    const struct
    {
        int linha, coluna;
        const char *tipo, *valor;
        bool negrito;
        QString fundo, fonte, borda;
    } esperadas[] = {
        {0, 0, "texto", "Vencimento", true, corLida(Marinho), QStringLiteral("FFFFFF"), QString()},
        {0, 1, "texto", "Despesa", true, corLida(Marinho), QStringLiteral("FFFFFF"), QString()},
        {1, 0, "data", "2024-03-05", false, corLida(Creme), corLida(Vinho), corLida(Cinza)},
        {1, 1, "texto", "Água de fevereiro", false, corLida(Creme), corLida(Vinho), corLida(Cinza)},
        {2, 0, "vazia", "", false, corLida(Creme), corLida(Vinho), corLida(Cinza)},
        {2, 1, "texto", "1234,56", false, corLida(Creme), corLida(Vinho), corLida(Cinza)},
    };
    for (const auto& e : esperadas) {
        const CelulaLida c = lida.celula(e.linha, e.coluna);
        const QByteArray onde = QByteArray::number(e.linha) + ',' + QByteArray::number(e.coluna);
        // Confirms celula returned the cell asked for; onde names the failing cell in the message.
        QVERIFY2(c.linha == e.linha, onde.constData());
        QCOMPARE(c.tipo, QString::fromUtf8(e.tipo));
        QCOMPARE(c.valor, QString::fromUtf8(e.valor));
        QCOMPARE(c.negrito, e.negrito);
        QCOMPARE(c.fundo, e.fundo);
        QCOMPARE(c.fonte, e.fonte);
        QCOMPARE(c.borda, e.borda);
    }
    // A width in characters comes back with the cell padding spreadsheets add, under one character.
    QCOMPARE(lida.larguras.keys(), QList<int>({0, 1}));
    // A width set to 10 must come back in [10, 11): padding is added but stays under one
    // character.
    QVERIFY2(lida.larguras[0] >= 10 && lida.larguras[0] < 11, qPrintable(QString::number(lida.larguras[0])));
    QVERIFY2(lida.larguras[1] >= 40 && lida.larguras[1] < 41, qPrintable(QString::number(lida.larguras[1])));
}

void TestePlanilha::valoresTipados_data()
{
    QTest::addColumn<QString>("extensao");
    QTest::addColumn<QVariant>("valor");  // Dinheiro, a number, a date or a text
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("lido");
    QTest::addColumn<QString>("formato");
    // Builds a Dinheiro from cents, e.g. 7990 is 79.90, which the reader prints as "79.9" since it
    // drops trailing zeros.
    const auto reais = [](qint64 centavos) { return QVariant::fromValue(Dinheiro::deCentavos(centavos)); };
    for (const char* extensao : {"xls", "xlsx"}) {
        // Names each row "xls, caso" or "xlsx, caso" and fills the extensao column, so the rest of
        // each line chains on the remaining columns.
        const auto linha = [&](const char* caso) -> QTestData& { return QTest::addRow("%s, %s", extensao, caso) << QString::fromLatin1(extensao); };
        linha("dinheiro com zero final") << reais(7990) << "numero" << "79.9" << "#,##0.00";
        linha("dinheiro inteiro") << reais(450000) << "numero" << "4500" << "#,##0.00";
        linha("dinheiro negativo") << reais(-123456) << "numero" << "-1234.56" << "#,##0.00";
        linha("dinheiro zero") << reais(0) << "numero" << "0" << "#,##0.00";
        // LimiteCentavos gives 9999999999999.99, fifteen significant digits, the largest amount
        // expected to survive exactly.
        linha("maior dinheiro") << reais(Dinheiro::LimiteCentavos) << "numero" << "9999999999999.99" << "#,##0.00";
        linha("menor dinheiro") << reais(-Dinheiro::LimiteCentavos) << "numero" << "-9999999999999.99" << "#,##0.00";
        linha("um centavo") << reais(1) << "numero" << "0.01" << "#,##0.00";
        linha("inteiro") << QVariant(345) << "numero" << "345" << "General";
        linha("fracao") << QVariant(0.125) << "numero" << "0.125" << "General";
        linha("data") << QVariant(QDate(2024, 3, 5)) << "data" << "2024-03-05" << "dd/mm/yyyy";
        linha("primeira data certa") << QVariant(QDate(1900, 3, 1)) << "data" << "1900-03-01" << "dd/mm/yyyy";
        // Before March 1900 the spreadsheets' calendar counts a 29 February that never was.
        linha("data antes de 1900-03") << QVariant(QDate(1900, 2, 28)) << "texto" << "28/02/1900" << "General";
        linha("texto que parece numero") << QVariant(QStringLiteral("1234")) << "texto" << "1234" << "General";
        linha("texto que parece data") << QVariant(QStringLiteral("05/03/2024")) << "texto" << "05/03/2024" << "General";
        linha("texto vazio") << QVariant(QString()) << "vazia" << "" << "General";
    }
}

// Each kind of value in its own kind of cell, with its number format, as an independent reader
// sees it: amounts exact to the cent up to the largest a NUMERIC(15,2) column holds.
void TestePlanilha::valoresTipados()
{
    QFETCH(QString, extensao);
    QFETCH(QVariant, valor);
    QFETCH(QString, tipo);
    QFETCH(QString, lido);
    QFETCH(QString, formato);
    QTemporaryDir pasta;
    Planilha planilha;
    // The QVariant's type picks the writer; int and double both fall through to escreverNumero, so
    // 345 is written as 345.0 and read back as "345".
    if (valor.typeId() == qMetaTypeId<Dinheiro>())
        planilha.escreverDinheiro(0, 0, valor.value<Dinheiro>(), Corpo);
    else if (valor.typeId() == QMetaType::QDate)
        planilha.escreverData(0, 0, valor.toDate(), Corpo);
    else if (valor.typeId() == QMetaType::QString)
        planilha.escreverTexto(0, 0, valor.toString(), Corpo);
    else
        planilha.escreverNumero(0, 0, valor.toDouble(), Corpo);
    const QString caminho = pasta.filePath(QStringLiteral("valores.") + extensao);
    planilha.salvar(caminho);

    const PlanilhaLida lida = lerPlanilha(caminho);
    QVERIFY2(lida.erro.isEmpty(), qPrintable(lida.erro));
    const CelulaLida celula = lida.celula(0, 0);
    QCOMPARE(celula.tipo, tipo);
    QCOMPARE(celula.valor, lido);
    QCOMPARE(celula.formato, formato);
    QCOMPARE(celula.fundo, corLida(Creme));
    QCOMPARE(celula.borda, corLida(Cinza));
}

// More text than one record of the .xls string table holds, and one text longer than a record.
void TestePlanilha::muitosTextos()
{
    QFETCH(QString, extensao);
    QTemporaryDir pasta;
    Planilha planilha;
    // 3000 texts plus one of 5003 characters, the sizes the comment above relies on to span
    // records.
    const int linhas = 3000;
    for (int i = 0; i < linhas; ++i)
        planilha.escreverTexto(i, 0, QStringLiteral("Despesa número %1 do mês").arg(i), Corpo);
    const QString longo = QString(5000, QLatin1Char('x')) + QStringLiteral("fim");
    planilha.escreverTexto(linhas, 0, longo, Corpo);
    planilha.escreverTexto(linhas + 1, 0, QStringLiteral("depois"), Corpo);
    const QString caminho = pasta.filePath(QStringLiteral("textos.") + extensao);
    planilha.salvar(caminho);

    const PlanilhaLida lida = lerPlanilha(caminho);
    QVERIFY2(lida.erro.isEmpty(), qPrintable(lida.erro));
    QCOMPARE(lida.linhas(), linhas + 2);
    // Samples from the start, middle and end, so texts past the first string-table record are
    // checked.
    for (int i : {0, 1, 700, 1499, 2999})
        QCOMPARE(lida.celula(i, 0).valor, QStringLiteral("Despesa número %1 do mês").arg(i));
    QCOMPARE(lida.celula(linhas, 0).valor, longo);
    QCOMPARE(lida.celula(linhas + 1, 0).valor, QStringLiteral("depois"));
}

void TestePlanilha::planilhaVazia()
{
    QFETCH(QString, extensao);
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("vazia.") + extensao);
    // A Planilha with no cells must still save a file the reader accepts with zero cells.
    Planilha().salvar(caminho);
    const PlanilhaLida lida = lerPlanilha(caminho);
    QVERIFY2(lida.erro.isEmpty(), qPrintable(lida.erro));
    QCOMPARE(lida.celulas.size(), 0);
}

void TestePlanilha::falhaNaoDeixaArquivo_data()
{
    QTest::addColumn<QString>("extensao");
    QTest::addColumn<QString>("causa");
    QTest::addColumn<QString>("motivo");  // the start of what the user is told; empty for the system's words
    for (const char* extensao : {"xls", "xlsx"}) {
        const auto linha = [&](const char* causa) -> QTestData& {
            // Row names put the cause before the extension, e.g. "pasta sem escrita, xls".
            return QTest::addRow("%s, %s", causa, extensao) << QString::fromLatin1(extensao) << QString::fromLatin1(causa);
        };
        // A folder no one may write in, even the administrator.
        linha("pasta sem escrita") << QString();
        // The file is written, then cannot take the name: a folder holds it.
        linha("nome tomado por uma pasta") << QString();
        // One cent beyond 15 digits: a double, and the spreadsheet, would round it.
        linha("valor grande demais")
            << QStringLiteral("o valor 10.000.000.000.000,00 tem mais algarismos do que a planilha guarda sem arredondar");
    }
}

void TestePlanilha::falhaNaoDeixaArquivo()
{
    QFETCH(QString, extensao);
    QFETCH(QString, causa);
    QFETCH(QString, motivo);
    QTemporaryDir pasta;
    // The /proc path is outside the temporary folder, so only the absence of the target is checked
    // there instead of listing the folder.
    const bool pastaDoSistema = causa == QLatin1String("pasta sem escrita");
    const QString caminho = pastaDoSistema ? QStringLiteral("/proc/planilha.") + extensao
                                           : pasta.filePath(QStringLiteral("planilha.") + extensao);
    if (causa == QLatin1String("nome tomado por uma pasta"))
        QVERIFY(QDir(pasta.path()).mkdir(QStringLiteral("planilha.") + extensao));
    Planilha planilha;
    planilha.escreverTexto(0, 0, QStringLiteral("Despesa"), Titulo);
    if (causa == QLatin1String("valor grande demais"))
        planilha.escreverDinheiro(1, 0, Dinheiro::deCentavos(Dinheiro::LimiteCentavos + 1), Corpo);
    QString dito;
    // If salvar does not throw, dito stays empty and the QVERIFY below fails.
    try {
        planilha.salvar(caminho);
    } catch (const ErroPlanilha& erro) {
        dito = erro.motivo();
    }
    QVERIFY(!dito.isEmpty());
    if (!motivo.isEmpty())
        QCOMPARE(dito, motivo);
    // The listing includes hidden entries so a leftover temporary file would be caught; only the
    // folder made above may remain.
    if (pastaDoSistema)
        QVERIFY(!QFileInfo::exists(caminho));
    else
        QCOMPARE(QDir(pasta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList(causa == QLatin1String("nome tomado por uma pasta") ? QStringList{QStringLiteral("planilha.") + extensao}
                                                                                 : QStringList()));
}

QTEST_GUILESS_MAIN(TestePlanilha)
#include "tst_planilha.moc"
