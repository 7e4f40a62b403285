/*
 * Tests Dinheiro, an amount held as whole cents. Parsing reads Brazilian text (comma decimal,
 * dot-grouped thousands) and keypad text (a dot followed by one or two decimals). Malformed or
 * ambiguous text gives an empty optional, and more than thirteen integer digits also sets an
 * overflow flag. Formatting, with or without thousands dots, parses back to the same amount.
 * multiplicadoPor scales by a fraction with one rounding, half away from zero, without overflowing
 * on large values.
 */
#include "Dinheiro.h"

#include <QTest>

// Lets std::optional<Dinheiro> be a QTest data column.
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
// Builds an expected value from cents, wrapped in an optional to match what deTexto returns.
std::optional<Dinheiro> c(qint64 centavos)
{
    return Dinheiro::deCentavos(centavos);
}
}

void TesteDinheiro::leTexto_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<std::optional<Dinheiro>>("valor");
    QTest::addColumn<bool>("excedeLimite");

    // The empty optional expected for every refused text.
    const std::optional<Dinheiro> recusado;
    QTest::newRow("vírgula decimal") << "1234,56" << c(123456) << false;
    QTest::newRow("brasileiro agrupado") << "1.234,56" << c(123456) << false;
    QTest::newRow("milhões agrupados com vírgula") << "1.234.567,89" << c(123456789) << false;
    // A dot followed by exactly three digits is a thousands separator: "1.000" is 1000.00, i.e.
    // 100000 cents. "12.5" and "12.50" below are decimals.
    QTest::newRow("ponto de milhar") << "1.000" << c(100000) << false;
    QTest::newRow("ponto de milhar, mil e quinhentos") << "1.500" << c(150000) << false;
    QTest::newRow("dois pontos de milhar") << "1.234.567" << c(123456700) << false;
    QTest::newRow("milhar com três dígitos na frente") << "123.456" << c(12345600) << false;
    QTest::newRow("mil e cinco") << "1.005" << c(100500) << false;
    QTest::newRow("ponto decimal do teclado numérico") << "12.5" << c(1250) << false;
    QTest::newRow("ponto decimal, duas casas") << "12.50" << c(1250) << false;
    QTest::newRow("ponto decimal sem agrupamento") << "1234.56" << c(123456) << false;
    QTest::newRow("zero ponto uma casa") << "0.5" << c(50) << false;
    QTest::newRow("inteiro") << "42" << c(4200) << false;
    QTest::newRow("uma casa") << "0,1" << c(10) << false;
    QTest::newRow("sem parte inteira") << ",5" << c(50) << false;
    QTest::newRow("negativo") << "-0,10" << c(-10) << false;
    QTest::newRow("negativo agrupado") << "-1.000" << c(-100000) << false;
    QTest::newRow("espaços em volta") << "  7,00 " << c(700) << false;
    QTest::newRow("zeros à esquerda") << "007,50" << c(750) << false;
    // The largest NUMERIC(15,2) value: thirteen integer digits and two decimals.
    QTest::newRow("maior NUMERIC(15,2)") << "9.999.999.999.999,99" << c(999999999999999) << false;
    QTest::newRow("maior negativo") << "-9999999999999,99" << c(-999999999999999) << false;
    // Leading zeros do not count toward the thirteen digits.
    QTest::newRow("13 dígitos após zeros à esquerda") << "0009999999999999" << c(999999999999900) << false;

    QTest::newRow("pontos fora de lugar") << "1.5.5" << recusado << false;
    QTest::newRow("duas vírgulas") << "1,2,3" << recusado << false;
    QTest::newRow("três casas com vírgula") << "12,345" << recusado << false;
    QTest::newRow("três casas agrupadas com vírgula") << "1.234,567" << recusado << false;
    QTest::newRow("grupo de quatro antes do ponto") << "1234.567" << recusado << false;
    // Three digits after the dot would make a thousands group, which is refused after a bare 0
    // rather than read as 0.5.
    QTest::newRow("zero antes de grupo de três") << "0.500" << recusado << false;
    QTest::newRow("milhar seguido de decimais") << "1.000.50" << recusado << false;
    QTest::newRow("americano agrupado") << "1,234.56" << recusado << false;
    QTest::newRow("grupo vazio") << "1..000" << recusado << false;
    QTest::newRow("grupo curto antes da vírgula") << "1.23,45" << recusado << false;
    QTest::newRow("grupo sem dígitos antes") << ".500" << recusado << false;
    QTest::newRow("vírgula sem casas") << "12," << recusado << false;
    QTest::newRow("ponto sem casas") << "12." << recusado << false;
    QTest::newRow("letras") << "12a" << recusado << false;
    QTest::newRow("espaço no meio") << "1 000" << recusado << false;
    QTest::newRow("sinal de mais") << "+5" << recusado << false;
    QTest::newRow("só sinal") << "-" << recusado << false;
    QTest::newRow("vazio") << "" << recusado << false;
    // Only ASCII 0 to 9 count as digits.
    QTest::newRow("dígitos de outra escrita") << QString::fromUtf8("\u0661\u0662") << recusado << false;
    // Only these three rows set the overflow flag; every other refusal leaves it false.
    QTest::newRow("14 dígitos") << "10000000000000" << recusado << true;
    QTest::newRow("16 dígitos agrupados") << "1.234.567.890.123.456,00" << recusado << true;
    QTest::newRow("20 dígitos negativos") << "-12345678901234567890" << recusado << true;
}

void TesteDinheiro::leTexto()
{
    QFETCH(QString, texto);
    QFETCH(std::optional<Dinheiro>, valor);
    QFETCH(bool, excedeLimite);
    // excede starts as the opposite of the expected value, so the comparison proves deTexto wrote
    // the flag in either direction.
    bool excede = !excedeLimite;
    QCOMPARE(Dinheiro::deTexto(texto, &excede), valor);
    QCOMPARE(excede, excedeLimite);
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
    // The grouped output parses back to the same amount.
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
    // 10000 × 1/3 = 3333.33…, which rounds to 3333.
    QTest::newRow("100,00 em 3 partes") << qint64(10000) << qint64(1) << qint64(3) << qint64(3333);
    // Half a cent rounds away from zero: 1 × 1/2 = 0.5 gives 1, and -0.5 gives -1.
    QTest::newRow("meio centavo sobe") << qint64(1) << qint64(1) << qint64(2) << qint64(1);
    QTest::newRow("meio centavo negativo desce") << qint64(-1) << qint64(1) << qint64(2) << qint64(-1);
    QTest::newRow("50,00 a 2%") << qint64(5000) << qint64(9800) << qint64(10000) << qint64(4900);
    // 999999999999999 × 9999 is about 1.0e19, above the qint64 limit of about 9.22e18. The exact
    // result 999899999999999.0001 rounds to 999899999999999 only if the product does not wrap.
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
