#include "LeituraPlanilha.h"
#include "Planilha.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QColor Marinho(0, 0, 128);
const QColor Cinza(192, 192, 192);
const QColor Creme(255, 250, 205);
const QColor Vinho(128, 0, 32);

const EstiloCelula Titulo{true, Marinho, Qt::white, QColor()};
const EstiloCelula Corpo{false, Creme, Vinho, Cinza};

}  // namespace

class TestePlanilha : public QObject
{
    Q_OBJECT
private slots:
    void formatos_data();
    void leituraIndependente_data() { formatos_data(); }
    void leituraIndependente();
    void muitosTextos_data() { formatos_data(); }
    void muitosTextos();
    void planilhaVazia_data() { formatos_data(); }
    void planilhaVazia();
    void falhaNaoDeixaArquivo_data();
    void falhaNaoDeixaArquivo();
};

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
    planilha.escreverTexto(2, 0, QString(), Corpo);
    planilha.escreverTexto(2, 1, QStringLiteral("1234,56"), Corpo);
    const QString caminho = pasta.filePath(QStringLiteral("teste.") + extensao);
    planilha.salvar(caminho);

    const PlanilhaLida lida = lerPlanilha(caminho);
    QVERIFY2(lida.erro.isEmpty(), qPrintable(lida.erro));
    if (extensao == QLatin1String("xls")) {
        QCOMPARE(lida.biff, 80);
        QCOMPARE(lida.inicioFluxo, QStringLiteral("0908100000060500"));  // BOF of a BIFF8 workbook globals
    }
    QCOMPARE(lida.linhas(), 3);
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
    QVERIFY2(lida.larguras[0] >= 10 && lida.larguras[0] < 11, qPrintable(QString::number(lida.larguras[0])));
    QVERIFY2(lida.larguras[1] >= 40 && lida.larguras[1] < 41, qPrintable(QString::number(lida.larguras[1])));
}

// More text than one record of the .xls string table holds, and one text longer than a record.
void TestePlanilha::muitosTextos()
{
    QFETCH(QString, extensao);
    QTemporaryDir pasta;
    Planilha planilha;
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
    Planilha().salvar(caminho);
    const PlanilhaLida lida = lerPlanilha(caminho);
    QVERIFY2(lida.erro.isEmpty(), qPrintable(lida.erro));
    QCOMPARE(lida.celulas.size(), 0);
}

void TestePlanilha::falhaNaoDeixaArquivo_data()
{
    QTest::addColumn<QString>("extensao");
    QTest::addColumn<bool>("pastaDoSistema");
    for (const char* extensao : {"xls", "xlsx"}) {
        // A folder no one may write in, even the administrator.
        QTest::newRow(QByteArray("pasta sem escrita, ") + extensao) << QString::fromLatin1(extensao) << true;
        // The file is written, then cannot take the name: a folder holds it.
        QTest::newRow(QByteArray("nome tomado por uma pasta, ") + extensao) << QString::fromLatin1(extensao) << false;
    }
}

void TestePlanilha::falhaNaoDeixaArquivo()
{
    QFETCH(QString, extensao);
    QFETCH(bool, pastaDoSistema);
    QTemporaryDir pasta;
    const QString caminho = pastaDoSistema ? QStringLiteral("/proc/planilha.") + extensao
                                           : pasta.filePath(QStringLiteral("planilha.") + extensao);
    if (!pastaDoSistema)
        QVERIFY(QDir(pasta.path()).mkdir(QStringLiteral("planilha.") + extensao));
    Planilha planilha;
    planilha.escreverTexto(0, 0, QStringLiteral("Despesa"), Titulo);
    QString motivo;
    try {
        planilha.salvar(caminho);
    } catch (const ErroPlanilha& erro) {
        motivo = erro.motivo();
    }
    QVERIFY(!motivo.isEmpty());
    if (pastaDoSistema)
        QVERIFY(!QFileInfo::exists(caminho));
    else
        QCOMPARE(QDir(pasta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList({QStringLiteral("planilha.") + extensao}));
}

QTEST_GUILESS_MAIN(TestePlanilha)
#include "tst_planilha.moc"
