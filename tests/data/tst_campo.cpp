/*
 * Checks how Campo turns a value into text for each of its field types, with each case given as a
 * QTest data row. textoExibicao is checked with a format that changes after the field has already
 * been used once and after it has been copied, so the text must follow the current format.
 * textoListagem and textoSimples are checked side by side on the same value: the first keeps the
 * format's grouping and decimals, the second writes the bare number.
 */
#include "Campo.h"
#include "Dinheiro.h"

#include <QDate>
#include <QTest>

namespace {

// Rows give money as whole cents wrapped in a Dinheiro, so reais(5) is expected to show as "0,05"
// and reais(123456789) as "1.234.567,89".
QVariant reais(qint64 centavos)
{
    return QVariant::fromValue(Dinheiro::deCentavos(centavos));
}

} // namespace

class TesteCampo : public QObject
{
    Q_OBJECT
private slots:
    void textoExibicao_data();
    void textoExibicao();
    void textosDeListagemEPlanilha_data();
    void textosDeListagemEPlanilha();
};

void TesteCampo::textoExibicao_data()
{
    QTest::addColumn<TipoCampo>("tipo");
    QTest::addColumn<QString>("formatoAnterior");  // used first, so a format set later must replace it
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QString>("texto");

    // One date per century, so the short year is checked both ways: "26" for 2026 and "99" for
    // 1999.
    const QVariant marco = QDate(2026, 3, 5);
    const QVariant dezembro = QDate(1999, 12, 31);
    QTest::newRow("data curta") << TipoCampo::Data << "" << "dd/mm/yy" << marco << "05/03/26";
    QTest::newRow("data curta de outro século") << TipoCampo::Data << "dd/mm/yyyy" << "dd/mm/yy" << dezembro << "31/12/99";
    // With no format, the date falls back to the four-digit year.
    QTest::newRow("data sem formato") << TipoCampo::Data << "dd/mm/yy" << "" << marco << "05/03/2026";
    QTest::newRow("data com ano inteiro") << TipoCampo::Data << "dd/mm/yy" << "dd/mm/yyyy" << dezembro << "31/12/1999";
    // A null value gives empty text, for dates here and for money in the last row.
    QTest::newRow("data nula") << TipoCampo::Data << "" << "dd/mm/yy" << QVariant() << "";
    QTest::newRow("dinheiro agrupado") << TipoCampo::Dinheiro << "0.00" << "##,##0.00" << reais(123456789) << "1.234.567,89";
    QTest::newRow("dinheiro agrupado negativo") << TipoCampo::Dinheiro << "" << "##,##0.00" << reais(-100000) << "-1.000,00";
    QTest::newRow("dinheiro simples") << TipoCampo::Dinheiro << "##,##0.00" << "0.00" << reais(123456789) << "1234567,89";
    QTest::newRow("dinheiro sem formato") << TipoCampo::Dinheiro << "##,##0.00" << "" << reais(5) << "0,05";
    // With no format, a Real uses a dot to group thousands and a comma for decimals, with no
    // padding: 1234.5 gives "1.234,5".
    QTest::newRow("real na notação brasileira") << TipoCampo::Real << "" << "" << QVariant(1234.5) << "1.234,5";
    QTest::newRow("real negativo") << TipoCampo::Real << "" << "" << QVariant(-0.25) << "-0,25";
    QTest::newRow("dinheiro nulo") << TipoCampo::Dinheiro << "" << "##,##0.00" << QVariant() << "";
}

void TesteCampo::textoExibicao()
{
    QFETCH(TipoCampo, tipo);
    QFETCH(QString, formatoAnterior);
    QFETCH(QString, formato);
    QFETCH(QVariant, valor);
    QFETCH(QString, texto);

    // The dataset sets the format after the field is made and copies fields at each open.
    Campo campo;
    campo.tipo = tipo;
    campo.formatoExibicao = formatoAnterior;
    // The first call, made under the earlier format and before the copy, must leave nothing behind
    // that outlives the later format change in the field or in its copy.
    campo.textoExibicao(valor);
    Campo copia = campo;
    campo.formatoExibicao = formato;
    copia.formatoExibicao = formato;
    QCOMPARE(campo.textoExibicao(valor), texto);
    // A second call must give the same text as the first.
    QCOMPARE(campo.textoExibicao(valor), texto);
    QCOMPARE(copia.textoExibicao(valor), texto);
}

void TesteCampo::textosDeListagemEPlanilha_data()
{
    QTest::addColumn<TipoCampo>("tipo");
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QString>("listagem");
    QTest::addColumn<QString>("simples");

    // A short date format still gets the full year in both texts.
    QTest::newRow("data: forma curta com o ano inteiro") << TipoCampo::Data << "dd/mm/yy" << QVariant(QDate(2024, 3, 5))
                                                         << "05/03/2024" << "05/03/2024";
    // The plain text drops grouping and trailing zero decimals: 9600 cents is "96" and 9650 is
    // "96,5", while listagem keeps two decimals.
    QTest::newRow("96,00") << TipoCampo::Dinheiro << "##,##0.00" << reais(9600) << "96,00" << "96";
    QTest::newRow("96,50") << TipoCampo::Dinheiro << "0.00" << reais(9650) << "96,50" << "96,5";
    QTest::newRow("1234,56 agrupado na listagem") << TipoCampo::Dinheiro << "##,##0.00" << reais(123456) << "1.234,56" << "1234,56";
    QTest::newRow("1000,00") << TipoCampo::Dinheiro << "##,##0.00" << reais(100000) << "1.000,00" << "1000";
    QTest::newRow("zero") << TipoCampo::Dinheiro << "0.00" << reais(0) << "0,00" << "0";
    QTest::newRow("negativo") << TipoCampo::Dinheiro << "0.00" << reais(-50) << "-0,50" << "-0,5";
    // Text passes through both forms unchanged, its edge spaces included.
    QTest::newRow("texto como está") << TipoCampo::Texto << "" << QVariant(QStringLiteral(" Água ")) << " Água " << " Água ";
    QTest::newRow("inteiro") << TipoCampo::Inteiro << "" << QVariant(345) << "345" << "345";
    QTest::newRow("vazio") << TipoCampo::Dinheiro << "0.00" << QVariant() << "" << "";
}

void TesteCampo::textosDeListagemEPlanilha()
{
    QFETCH(TipoCampo, tipo);
    QFETCH(QString, formato);
    QFETCH(QVariant, valor);
    QFETCH(QString, listagem);
    QFETCH(QString, simples);
    Campo campo;
    campo.tipo = tipo;
    campo.formatoExibicao = formato;
    QCOMPARE(campo.textoListagem(valor), listagem);
    QCOMPARE(campo.textoSimples(valor), simples);
}

QTEST_GUILESS_MAIN(TesteCampo)
#include "tst_campo.moc"
