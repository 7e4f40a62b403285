/*
 * Data-driven QtTest cases for Dinheiro, a money value held as whole cents: reading text with
 * either decimal separator and optional grouping, formatting with and without thousands grouping,
 * and multiplying by a fraction with a single rounding. Each `_data` method declares the columns
 * and rows, and QtTest then runs the matching test method once per row, fetching that row's
 * values. A parse that fails is expected to give an empty std::optional, so that type is
 * registered as a metatype before any column uses it.
 */
#include "Dinheiro.h"

#include <QTest>

// Registers the type so QTest columns and QFETCH can hold it. Without this the `valor` column in
// leTexto_data would not compile.
Q_DECLARE_METATYPE(std::optional<Dinheiro>)

class TesteDinheiro : public QObject
{
    Q_OBJECT
private slots:
    void leTexto_data();
    void leTexto();
    void formata_data();
    void formata();
    void multiplicaArredondandoUmaVez_data();
    void multiplicaArredondandoUmaVez();
};

namespace {
// Wraps a cent count in std::optional, so the expected values have the same type as what
// Dinheiro::deTexto returns and QCOMPARE can compare them directly.
std::optional<Dinheiro> c(qint64 centavos)
{
    return Dinheiro::deCentavos(centavos);
}
}

void TesteDinheiro::leTexto_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<std::optional<Dinheiro>>("valor");

    QTest::newRow("ponto decimal") << "1234.56" << c(123456);
    QTest::newRow("vírgula decimal") << "1234,56" << c(123456);
    QTest::newRow("brasileiro agrupado") << "1.234,56" << c(123456);
    QTest::newRow("americano agrupado") << "1,234.56" << c(123456);
    // With more than one dot, every dot is read as grouping, so the text is an integer: 1234567 ×
    // 100 = 123456700 cents.
    QTest::newRow("vários pontos agrupam") << "1.234.567" << c(123456700);
    QTest::newRow("inteiro") << "42" << c(4200);
    QTest::newRow("uma casa") << "0,1" << c(10);
    QTest::newRow("sem parte inteira") << ",5" << c(50);
    QTest::newRow("negativo") << "-0,10" << c(-10);
    QTest::newRow("espaços") << "  7,00 " << c(700);
    // A single dot with three digits after it is still read as a decimal point here, not as
    // grouping. 1.005 rounds half up at the third place to 1.01, which is 101 cents.
    QTest::newRow("terceira casa arredonda para cima") << "1.005" << c(101);
    QTest::newRow("terceira casa arredonda para baixo") << "1,0049" << c(100);
    // Rounding goes away from zero: -2.345 becomes -2.35, not -2.34.
    QTest::newRow("negativo arredonda para longe do zero") << "-2,345" << c(-235);
    // Fifteen digits, which is the largest magnitude a NUMERIC(15,2) column holds, in cents.
    QTest::newRow("maior NUMERIC(15,2)") << "9.999.999.999.999,99" << c(999999999999999);
    QTest::newRow("vazio") << "" << std::optional<Dinheiro>();
    QTest::newRow("letras") << "12a" << std::optional<Dinheiro>();
    QTest::newRow("duas vírgulas") << "1,2,3" << std::optional<Dinheiro>();
    QTest::newRow("só sinal") << "-" << std::optional<Dinheiro>();
    // Eighteen digits is beyond that range, so the parse must fail rather than wrap.
    QTest::newRow("grande demais") << "123456789012345678" << std::optional<Dinheiro>();
}

void TesteDinheiro::leTexto()
{
    QFETCH(QString, texto);
    QFETCH(std::optional<Dinheiro>, valor);
    QCOMPARE(Dinheiro::deTexto(texto), valor);
}

void TesteDinheiro::formata_data()
{
    QTest::addColumn<qint64>("centavos");
    QTest::addColumn<QString>("agrupado");
    QTest::addColumn<QString>("simples");

    QTest::newRow("zero") << qint64(0) << "0,00" << "0,00";
    QTest::newRow("centavos") << qint64(5) << "0,05" << "0,05";
    QTest::newRow("milhar") << qint64(123456) << "1.234,56" << "1234,56";
    QTest::newRow("milhões negativos") << qint64(-123456789) << "-1.234.567,89" << "-1234567,89";
    QTest::newRow("centena exata") << qint64(10000) << "100,00" << "100,00";
}

void TesteDinheiro::formata()
{
    QFETCH(qint64, centavos);
    QFETCH(QString, agrupado);
    QFETCH(QString, simples);
    const Dinheiro valor = Dinheiro::deCentavos(centavos);
    QCOMPARE(valor.formatado(), agrupado);
    QCOMPARE(valor.formatado(false), simples);
    // Round trip: the grouped text that formatado produces must parse back to the same cent value.
    QCOMPARE(Dinheiro::deTexto(agrupado), std::optional<Dinheiro>(valor));
}

void TesteDinheiro::multiplicaArredondandoUmaVez_data()
{
    QTest::addColumn<qint64>("centavos");
    QTest::addColumn<qint64>("numerador");
    QTest::addColumn<qint64>("denominador");
    QTest::addColumn<qint64>("resultado");

    // Net of a 4% fee: 300.00 x (1 - 4/100).
    QTest::newRow("líquido de 300,00 a 4%") << qint64(30000) << qint64(9600) << qint64(10000) << qint64(28800);
    // 10000 × 1 / 3 = 3333.33…, which rounds down to 3333.
    QTest::newRow("100,00 em 3 partes") << qint64(10000) << qint64(1) << qint64(3) << qint64(3333);
    // 1 × 1 / 2 = 0.5 rounds up to 1. The next row checks that -0.5 goes away from zero to -1.
    QTest::newRow("meio centavo sobe") << qint64(1) << qint64(1) << qint64(2) << qint64(1);
    QTest::newRow("meio centavo negativo desce") << qint64(-1) << qint64(1) << qint64(2) << qint64(-1);
    QTest::newRow("50,00 a 2%") << qint64(5000) << qint64(9800) << qint64(10000) << qint64(4900);
    // 999999999999999 × 9999 is about 9.999e18, more than qint64 holds (about 9.22e18). The exact
    // result, 999899999999999.0001 rounded to 999899999999999, therefore comes out only if the
    // intermediate product does not overflow.
    QTest::newRow("sem estouro no meio") << qint64(999999999999999) << qint64(9999) << qint64(10000) << qint64(999899999999999);
}

void TesteDinheiro::multiplicaArredondandoUmaVez()
{
    QFETCH(qint64, centavos);
    QFETCH(qint64, numerador);
    QFETCH(qint64, denominador);
    QFETCH(qint64, resultado);
    QCOMPARE(Dinheiro::deCentavos(centavos).multiplicadoPor(numerador, denominador).centavos(), resultado);
}

QTEST_GUILESS_MAIN(TesteDinheiro)
#include "tst_dinheiro.moc"
