/*
 * Tests the period helpers. DeslocarCompetencia shifts the global Competencia (MM/YYYY) by whole
 * months across year boundaries. listaCompetencias returns sixty months from January of the year
 * before the given date to December four years after it. mesesHistorico counts thirty-six MM/YY
 * months back from the given month. maiusculasAscii upper-cases only a to z.
 */
#include "Competencias.h"
#include "ValoresGlobais.h"

#include <QTest>

class TesteCompetencias : public QObject
{
    Q_OBJECT
private slots:
    void deslocar_data();
    void deslocar();
    void listaDeSessentaMeses_data();
    void listaDeSessentaMeses();
    void mesesDoHistorico();
    void maiusculasSoDeAaZ();
};

void TesteCompetencias::deslocar_data()
{
    QTest::addColumn<QString>("competencia");
    QTest::addColumn<int>("passo");
    QTest::addColumn<QString>("resultado");
    QTest::newRow("janeiro para trás") << "01/2024" << -1 << "12/2023";
    QTest::newRow("dezembro para frente") << "12/2023" << 1 << "01/2024";
    QTest::newRow("setembro para frente") << "09/2024" << 1 << "10/2024";
    QTest::newRow("outubro para trás") << "10/2024" << -1 << "09/2024";
    // The year stays four digits with leading zeros: 01/0999 back one month gives 12/0998.
    QTest::newRow("ano de três dígitos") << "01/0999" << -1 << "12/0998";
}

void TesteCompetencias::deslocar()
{
    QFETCH(QString, competencia);
    QFETCH(int, passo);
    QFETCH(QString, resultado);
    // DeslocarCompetencia reads the global, so it is set before each call.
    Competencia = competencia;
    QCOMPARE(DeslocarCompetencia(passo), resultado);
}

// January 1 and December 31 of 2026 give the same list, so only the year of hoje counts.
void TesteCompetencias::listaDeSessentaMeses_data()
{
    QTest::addColumn<QDate>("hoje");
    QTest::newRow("janeiro") << QDate(2026, 1, 1);
    QTest::newRow("dezembro") << QDate(2026, 12, 31);
}

void TesteCompetencias::listaDeSessentaMeses()
{
    QFETCH(QDate, hoje);
    const QStringList lista = listaCompetencias(hoje);
    QCOMPARE(lista.size(), 60);
    QCOMPARE(lista.first(), QStringLiteral("01/2025"));
    // Index 13 is 02/2026: the twelve months of 2025 come first.
    QCOMPARE(lista.at(13), QStringLiteral("02/2026"));
    QCOMPARE(lista.last(), QStringLiteral("12/2029"));
}

void TesteCompetencias::mesesDoHistorico()
{
    const QStringList janeiro = mesesHistorico(QDate(2026, 1, 20));
    QCOMPARE(janeiro.size(), 36);
    QCOMPARE(janeiro.mid(0, 3), (QStringList{"01/26", "12/25", "11/25"}));
    QCOMPARE(janeiro.last(), QStringLiteral("02/23"));
    // Two-digit years wrap at the century: from March 2000, indexes 0 to 3 are 03/00, 02/00,
    // 01/00, 12/99.
    QCOMPARE(mesesHistorico(QDate(2000, 3, 1)).at(3), QStringLiteral("12/99"));
}

void TesteCompetencias::maiusculasSoDeAaZ()
{
    // Accented letters such as é and á stay lower case; digits and the apostrophe are unchanged.
    QCOMPARE(maiusculasAscii(QStringLiteral("josé d'ávila 1a")), QStringLiteral("JOSé D'áVILA 1A"));
}

QTEST_GUILESS_MAIN(TesteCompetencias)
#include "tst_competencias.moc"
