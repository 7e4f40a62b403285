// Amounts through the payables' VALOR field, as the grid and the entry fields store them, down to
// the database and read back.
#include "BancoTeste.h"
#include "Dinheiro.h"
#include "ErroPrograma.h"
#include "UDM.h"
#include "ValoresGlobais.h"

#include <QTest>

#include <functional>

namespace {

// Appends a payable, gives its VALOR through definir and posts it (the data module applies it at
// once). Gives the refusal's text, empty when the row was stored.
QString gravarValor(const BancoTeste& banco, const std::function<void(ClientDataSet&)>& definir)
{
    // A fresh data module per call, tied to the test database, so each row starts from an unedited
    // dataset; append runs outside the try, so only a refusal from definir or post becomes the
    // returned text.
    TDM dm;
    banco.ligar(dm);
    dm.ContasP.open();
    dm.ContasP.append();
    try {
        definir(dm.ContasP);
        dm.ContasP.post();
    } catch (const ErroPrograma& e) {
        return e.mensagem();
    }
    return QString();
}

// Reads VALOR from every CTAPAGAR row as cents, through a connection of its own; an empty list
// means nothing was stored.
QList<qint64> valoresNoBanco(const BancoTeste& banco)
{
    QList<qint64> centavos;
    for (const auto& linha : banco.conectar()->consultar(QStringLiteral("select VALOR from CTAPAGAR")).linhas)
        centavos << linha.at(0).value<Dinheiro>().centavos();
    return centavos;
}

// Shared tail of every overflow refusal; the expected text is built as "O valor " plus the amount
// as shown, then this.
const QString Limite = QStringLiteral(" excede o limite de 9.999.999.999.999,99.");

// Expected refusal for text that is not a number, quoting the input exactly as it was typed.
QString naoEValido(const QString& texto)
{
    return QStringLiteral("'%1' is not a valid floating point value").arg(texto);
}

} // namespace

class TesteValorGravado : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void textoDigitado_data();
    void textoDigitado();
    void valorPorCodigo_data();
    void valorPorCodigo();
};

void TesteValorGravado::init()
{
    // Set before every case so each starts from the same global competence.
    Competencia = QStringLiteral("03/2026");
}

void TesteValorGravado::textoDigitado_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QList<qint64>>("gravado");
    QTest::addColumn<QString>("recusa");

    const QList<qint64> nada;
    // A dot followed by groups of exactly three digits is read as a thousands mark: "1.000" is
    // 1000 reais, 100000 cents.
    QTest::newRow("ponto de milhar") << "1.000" << QList<qint64>{100000} << "";
    QTest::newRow("mil e quinhentos") << "1.500" << QList<qint64>{150000} << "";
    QTest::newRow("milhões") << "1.234.567" << QList<qint64>{123456700} << "";
    QTest::newRow("agrupado com vírgula") << "1.234.567,89" << QList<qint64>{123456789} << "";
    // A dot followed by one or two digits is read as the decimal mark: "12.5" becomes 1250 cents.
    QTest::newRow("ponto decimal do teclado numérico") << "12.5" << QList<qint64>{1250} << "";
    QTest::newRow("ponto decimal, duas casas") << "12.50" << QList<qint64>{1250} << "";
    QTest::newRow("negativo com espaços") << " -49,99 " << QList<qint64>{-4999} << "";
    // The largest amount accepted, 999999999999999 cents; one real more goes past the limit.
    QTest::newRow("o maior que a coluna guarda") << "9.999.999.999.999,99" << QList<qint64>{999999999999999} << "";
    QTest::newRow("pontos fora de lugar") << "1.5.5" << nada << naoEValido("1.5.5");
    QTest::newRow("duas vírgulas") << "1,2,3" << nada << naoEValido("1,2,3");
    QTest::newRow("três casas") << "12,345" << nada << naoEValido("12,345");
    QTest::newRow("grupo de quatro") << "1234.567" << nada << naoEValido("1234.567");
    // A leading zero before a thousands group is refused rather than read as 0,50.
    QTest::newRow("zero antes de grupo") << "0.500" << nada << naoEValido("0.500");
    QTest::newRow("milhar com decimais por ponto") << "1.000.50" << nada << naoEValido("1.000.50");
    QTest::newRow("americano") << "1,234.56" << nada << naoEValido("1,234.56");
    QTest::newRow("grupo vazio") << "1..000" << nada << naoEValido("1..000");
    QTest::newRow("letras") << "R$ 10" << nada << naoEValido("R$ 10");
    // Fourteen integer digits of reais pass the thirteen the limit allows, so the text is refused,
    // not cut.
    QTest::newRow("14 dígitos") << "12345678901234" << nada << "O valor '12345678901234'" + Limite;
    QTest::newRow("16 dígitos agrupados") << "1.234.567.890.123.456,00" << nada
                                          << "O valor '1.234.567.890.123.456,00'" + Limite;
}

void TesteValorGravado::textoDigitado()
{
    QFETCH(QString, texto);
    QFETCH(QList<qint64>, gravado);
    QFETCH(QString, recusa);

    // A new test database per row, so the stored list holds at most this row's value.
    BancoTeste banco;
    QCOMPARE(gravarValor(banco, [&](ClientDataSet& ds) { ds.setText(QStringLiteral("VALOR"), texto); }), recusa);
    QCOMPARE(valoresNoBanco(banco), gravado);
}

void TesteValorGravado::valorPorCodigo_data()
{
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QList<qint64>>("gravado");
    QTest::addColumn<QString>("recusa");

    const QList<qint64> nada;
    const QString ponto = QStringLiteral("O campo VALOR guarda dinheiro exato e não aceita um valor double (%1): converta-o "
                                         "para Dinheiro dizendo como arredondar.");
    QTest::newRow("Dinheiro") << QVariant::fromValue(Dinheiro::deCentavos(4999)) << QList<qint64>{4999} << "";
    QTest::newRow("Dinheiro no limite negativo") << QVariant::fromValue(Dinheiro::deCentavos(-999999999999999))
                                                 << QList<qint64>{-999999999999999} << "";
    // Integers are whole reais: 96 becomes 9600 cents.
    QTest::newRow("reais inteiros") << QVariant(96) << QList<qint64>{9600} << "";
    QTest::newRow("reais inteiros no limite") << QVariant(qlonglong(9999999999999)) << QList<qint64>{999999999999900} << "";
    QTest::newRow("texto segue a digitação") << QVariant(QStringLiteral("1.000")) << QList<qint64>{100000} << "";
    // A double is refused whatever its value; the message shows it with a dot, as "96.5".
    QTest::newRow("double com meio real") << QVariant(96.5) << nada << ponto.arg("96.5");
    QTest::newRow("double com centavos") << QVariant(49.99) << nada << ponto.arg("49.99");
    // An overflowing Dinheiro is quoted with Brazilian grouping, while the overflowing integer
    // below is quoted as plain digits.
    QTest::newRow("Dinheiro além do limite") << QVariant::fromValue(Dinheiro::deCentavos(1000000000000000)) << nada
                                             << "O valor 10.000.000.000.000,00" + Limite;
    QTest::newRow("reais além do limite") << QVariant(qlonglong(-10000000000000)) << nada << "O valor -10000000000000" + Limite;
}

void TesteValorGravado::valorPorCodigo()
{
    QFETCH(QVariant, valor);
    QFETCH(QList<qint64>, gravado);
    QFETCH(QString, recusa);

    BancoTeste banco;
    // setValue instead of setText, so the variant's own type chooses the conversion.
    QCOMPARE(gravarValor(banco, [&](ClientDataSet& ds) { ds.setValue(QStringLiteral("VALOR"), valor); }), recusa);
    QCOMPARE(valoresNoBanco(banco), gravado);
}

// Runs the cases with a core application, since no window is opened.
QTEST_GUILESS_MAIN(TesteValorGravado)
#include "tst_valorgravado.moc"
