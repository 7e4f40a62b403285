/*
 * Data-driven Qt tests pin down how a day of the month and a "MM/AAAA" competência turn into due
 * dates and monthly expense entries. Each _data slot fills a table that QTest feeds row by row to
 * the slot of the same name. That slot fetches the columns by name and checks the free functions
 * of the included headers, called through :: because the slots carry the same names. The rows
 * cover days too large for the month, zero and negative days, malformed competências, and which
 * classification counts as paid.
 */
#include "DespesaDoPlano.h"
#include "Vencimentos.h"

#include <QTest>

#include <limits>

class TesteVencimentos : public QObject
{
    Q_OBJECT
private slots:
    void ehDiaDoMes_data();
    void ehDiaDoMes();
    void vencimentoDoDia_data();
    void vencimentoDoDia();
    void primeiroDia_data();
    void primeiroDia();
    void despesaDoMes_data();
    void despesaDoMes();
};

void TesteVencimentos::ehDiaDoMes_data()
{
    QTest::addColumn<int>("dia");
    QTest::addColumn<bool>("diaDoMes");

    QTest::newRow("1") << 1 << true;
    QTest::newRow("31") << 31 << true;
    QTest::newRow("40: depois do fim do mês, cai no último dia") << 40 << true;
    // Every positive day here is accepted, and every zero or negative one is rejected. The row
    // names state the shorter reading expected of three-digit inputs.
    QTest::newRow("100 é lido 10") << 100 << true;
    QTest::newRow("400 é lido 40") << 400 << true;
    QTest::newRow("0") << 0 << false;
    QTest::newRow("-1") << -1 << false;
    QTest::newRow("-5") << -5 << false;
    QTest::newRow("-123 é lido -1") << -123 << false;
    // The smallest int sits at the far end of the negative range, and it must be rejected like the
    // rest.
    QTest::newRow("o menor inteiro") << std::numeric_limits<int>::min() << false;
}

void TesteVencimentos::ehDiaDoMes()
{
    QFETCH(int, dia);
    QFETCH(bool, diaDoMes);
    QCOMPARE(::ehDiaDoMes(dia), diaDoMes);
}

void TesteVencimentos::vencimentoDoDia_data()
{
    QTest::addColumn<int>("dia");  // -999: no day
    QTest::addColumn<QString>("competencia");
    QTest::addColumn<QDate>("vencimento");

    QTest::newRow("5 de março") << 5 << "03/2024" << QDate(2024, 3, 5);
    QTest::newRow("15 de março") << 15 << "03/2024" << QDate(2024, 3, 15);
    // Both 29 and 31 in the leap February of 2024 are expected to land on the 28th.
    QTest::newRow("31 em fevereiro bissexto para no 28") << 31 << "02/2024" << QDate(2024, 2, 28);
    QTest::newRow("29 em fevereiro bissexto para no 28") << 29 << "02/2024" << QDate(2024, 2, 28);
    QTest::newRow("28 em fevereiro") << 28 << "02/2023" << QDate(2023, 2, 28);
    QTest::newRow("31 em abril cai no 30") << 31 << "04/2024" << QDate(2024, 4, 30);
    QTest::newRow("31 em dezembro") << 31 << "12/2024" << QDate(2024, 12, 31);
    QTest::newRow("400 é lido 40: último dia") << 400 << "04/2024" << QDate(2024, 4, 30);
    QTest::newRow("123 é lido 12") << 123 << "04/2024" << QDate(2024, 4, 12);
    // An invalid QDate() is the expected result wherever no due date exists.
    QTest::newRow("zero: sem vencimento") << 0 << "04/2024" << QDate();
    QTest::newRow("negativo: sem vencimento") << -5 << "04/2024" << QDate();
    QTest::newRow("-123 é lido -1: sem vencimento") << -123 << "04/2024" << QDate();
    QTest::newRow("sem dia: sem vencimento") << -999 << "04/2024" << QDate();
    QTest::newRow("ano de quatro dígitos, longe do atual") << 10 << "01/1999" << QDate(1999, 1, 10);
    // A valid day does not rescue a month number that is out of range, so the result is still
    // invalid.
    QTest::newRow("competência que não é um mês") << 10 << "13/2024" << QDate();
}

void TesteVencimentos::vencimentoDoDia()
{
    QFETCH(int, dia);
    QFETCH(QString, competencia);
    QFETCH(QDate, vencimento);
    // The -999 marker becomes std::nullopt, so the table, which holds plain ints, can still
    // express a missing day.
    QCOMPARE(::vencimentoDoDia(dia == -999 ? std::nullopt : std::optional<int>(dia), competencia), vencimento);
}

void TesteVencimentos::primeiroDia_data()
{
    QTest::addColumn<QString>("competencia");
    QTest::addColumn<QDate>("primeiro");
    QTest::newRow("mês comum") << "03/2024" << QDate(2024, 3, 1);
    QTest::newRow("vazia") << "" << QDate();
    QTest::newRow("ano de dois dígitos") << "03/24" << QDate();
    QTest::newRow("letras") << "ab/cdef" << QDate();
    QTest::newRow("sem barra") << "03-2024" << QDate();
    // Trailing blanks are accepted. Leading or inner blanks, signs, one-digit months, months 00
    // and 13, year 0000 and a full-width digit all give an invalid date.
    QTest::newRow("brancos no fim, como o servidor compara") << "03/2024   " << QDate(2024, 3, 1);
    // Each string serves as both the row name and the input.
    for (const char* texto : {" 3/2024", "3 /2024", "+3/2024", "03/+024", "3/2024", "13/2024", "00/2024", "03/0000", "０3/2024"})
        QTest::newRow(texto) << texto << QDate();
}

void TesteVencimentos::primeiroDia()
{
    QFETCH(QString, competencia);
    QFETCH(QDate, primeiro);
    QCOMPARE(primeiroDiaDaCompetencia(competencia), primeiro);
}

void TesteVencimentos::despesaDoMes_data()
{
    // A QVariant lets an invalid value stand for a missing day; it is turned back into an optional
    // when the expense is built.
    QTest::addColumn<QVariant>("dia");
    QTest::addColumn<QString>("classificacao");
    QTest::addColumn<QString>("esperado");  // made? | due date | paid?

    QTest::newRow("boleto") << QVariant(10) << QStringLiteral("Boleto") << QStringLiteral("sim|2024-04-10|não");
    QTest::newRow("débito automático: pago no vencimento") << QVariant(10) << QStringLiteral("Débito automático") << QStringLiteral("sim|2024-04-10|sim");
    // Only the exact spelling with a capital D counts as paid.
    QTest::newRow("débito em outra grafia não é pago") << QVariant(10) << QStringLiteral("débito automático") << QStringLiteral("sim|2024-04-10|não");
    QTest::newRow("sem dia: sem vencimento nem pagamento") << QVariant() << QStringLiteral("Débito automático") << QStringLiteral("sim||não");
    QTest::newRow("dia 0: não é gerada") << QVariant(0) << QStringLiteral("Boleto") << QStringLiteral("não||não");
    QTest::newRow("dia negativo: não é gerada") << QVariant(-5) << QStringLiteral("Débito automático") << QStringLiteral("não||não");
}

void TesteVencimentos::despesaDoMes()
{
    QFETCH(QVariant, dia);
    QFETCH(QString, classificacao);
    QFETCH(QString, esperado);
    // The amount is checked only when the entry is generated, and it must come through unchanged.
    const Dinheiro valor = Dinheiro::deCentavos(12000);
    const DespesaDoMes d = ::despesaDoMes({dia.isValid() ? std::optional<int>(dia.toInt()) : std::nullopt, classificacao, valor},
                                          QStringLiteral("04/2024"));
    const auto simNao = [](bool b) { return b ? QStringLiteral("sim") : QStringLiteral("não"); };
    // An invalid date prints as an empty ISO string, which is why rows without a due date expect
    // "||".
    QCOMPARE(QStringList({simNao(d.gerada), d.vencimento.toString(Qt::ISODate), simNao(d.paga)}).join(QLatin1Char('|')), esperado);
    if (d.gerada)
        QCOMPARE(d.valor, std::optional<Dinheiro>(valor));
}

// The tests need no widgets, so a GUI-less application runs them; including the .moc file is
// required because the Q_OBJECT class lives in this .cpp.
QTEST_GUILESS_MAIN(TesteVencimentos)
#include "tst_vencimentos.moc"
