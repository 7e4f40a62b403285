/*
 * Checks the pricing of card-installment advances: antecipar for one amount under the pro rata,
 * compound and per-installment models with optional IOF; anteciparEscolhidas and
 * totaisDaAntecipacao over a three-installment sale; reading and formatting typed rates;
 * anteciparValor filling a requested amount; and custoNoChequeEspecial over overdraft balances.
 * Rates are qint64 millionths, so 25'000 is 2,5 % and 1'000'000 is 100 %, as the taxaDigitada rows
 * show. Money literals go through Dinheiro::deTexto in Brazilian format. Each *_data table feeds
 * its test function row by row through QFETCH.
 */
#include "SimulacaoAntecipacao.h"

#include <QTest>

// Registers the enum so QTest::addColumn and QFETCH can carry it in data rows.
Q_DECLARE_METATYPE(ModeloAntecipacao)

namespace {

// Dereferences the parse result without checking it, so every literal passed here must be valid
// money text.
Dinheiro reais(const char* texto)
{
    return *Dinheiro::deTexto(QLatin1String(texto));
}

// The sale of three installments of 96,00 advanced on 16/03/2010.
const QDate DiaDaAntecipacao(2010, 3, 16);
// The due dates are 29, 59 and 90 days after DiaDaAntecipacao: 15 days to the end of March plus
// 14, then 30 and then 31 more.
const QList<ParcelaAntecipavel> VendaEmTres = {
    {QDate(2010, 4, 14), reais("96,00"), QStringLiteral("Pedido 01/1 - Ana"), QStringLiteral("VISA 3"), QStringLiteral("parcela 1 de 3")},
    {QDate(2010, 5, 14), reais("96,00"), QStringLiteral("Pedido 01/1 - Ana"), QStringLiteral("VISA 3"), QStringLiteral("parcela 2 de 3")},
    {QDate(2010, 6, 14), reais("96,00"), QStringLiteral("Pedido 01/1 - Ana"), QStringLiteral("VISA 3"), QStringLiteral("parcela 3 de 3")},
};

// Only modelo, taxa and iof are set; taxaChequeEspecial and any other field keep their defaults.
CondicoesAntecipacao condicoes(ModeloAntecipacao modelo, qint64 taxa, bool iof = false)
{
    CondicoesAntecipacao c;
    c.modelo = modelo;
    c.taxa = taxa;
    c.iof = iof;
    return c;
}

} // namespace

class TesteAntecipacao : public QObject
{
    Q_OBJECT
private slots:
    void modelos_data();
    void modelos();
    void vendaEmTresParcelas_data();
    void vendaEmTresParcelas();
    void taxaDigitada_data();
    void taxaDigitada();
    void valorPedido();
    void chequeEspecial();
};

void TesteAntecipacao::modelos_data()
{
    QTest::addColumn<ModeloAntecipacao>("modelo");
    QTest::addColumn<qint64>("taxa");
    QTest::addColumn<bool>("iof");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<int>("dias");
    QTest::addColumn<QString>("recebido");
    QTest::addColumn<QString>("custo");
    // 2,5 % of 96,00 is 2,40 a month, and 29/30 of that is 2,32; 90 days is three whole months,
    // 7,20.
    QTest::newRow("pro rata 29 dias") << ModeloAntecipacao::ProRata << qint64(25'000) << false << "96,00" << 29 << "93,68" << "2,32";
    QTest::newRow("pro rata 90 dias") << ModeloAntecipacao::ProRata << qint64(25'000) << false << "96,00" << 90 << "88,80" << "7,20";
    // 10,00 at 1,5 % for one day is 0,005, an exact half cent that must round up.
    QTest::newRow("pro rata meio centavo sobe") << ModeloAntecipacao::ProRata << qint64(15'000) << false << "10,00" << 1 << "9,99" << "0,01";
    // At compound 2,5 %, 96,00 / 1,025^3 is 89,146 for 90 days, hence 89,15; the 59-day row uses
    // the fractional power 59/30.
    QTest::newRow("composto 59 dias") << ModeloAntecipacao::Composto << qint64(25'000) << false << "96,00" << 59 << "91,45" << "4,55";
    QTest::newRow("composto 90 dias") << ModeloAntecipacao::Composto << qint64(25'000) << false << "96,00" << 90 << "89,15" << "6,85";
    // Zero days costs nothing under the compound model.
    QTest::newRow("composto hoje") << ModeloAntecipacao::Composto << qint64(25'000) << false << "96,00" << 0 << "96,00" << "0,00";
    // 1,99 % of 96,00 is 1,9104, rounded to 1,91, whatever the 300 days.
    QTest::newRow("por parcela, a data não conta") << ModeloAntecipacao::PorParcela << qint64(19'900) << false << "96,00" << 300 << "94,09" << "1,91";
    // 2,88 of discount, then 0,38 % + 30 x 0,0082 % of the 93,12 received: 0,58.
    QTest::newRow("pro rata com IOF") << ModeloAntecipacao::ProRata << qint64(30'000) << true << "96,00" << 30 << "92,54" << "3,46";
    // The daily IOF stops at a year: 0,38 % + 365 x 0,0082 % = 3,373 %.
    QTest::newRow("IOF até um ano") << ModeloAntecipacao::ProRata << qint64(0) << true << "1.000,00" << 400 << "966,27" << "33,73";
}

void TesteAntecipacao::modelos()
{
    QFETCH(ModeloAntecipacao, modelo);
    QFETCH(qint64, taxa);
    QFETCH(bool, iof);
    QFETCH(QString, valor);
    QFETCH(int, dias);
    QFETCH(QString, recebido);
    QFETCH(QString, custo);
    // The valor column is parsed and dereferenced directly, so each row must hold valid money
    // text.
    const Antecipado a = antecipar(*Dinheiro::deTexto(valor), dias, condicoes(modelo, taxa, iof));
    QCOMPARE(a.recebido.formatado(), recebido);
    QCOMPARE(a.custo.formatado(), custo);
    // Received and cost must add back to the face value exactly, with no cent lost or created by
    // rounding.
    QCOMPARE(a.recebido + a.custo, *Dinheiro::deTexto(valor));
    QCOMPARE(a.dias, dias);
}

void TesteAntecipacao::vendaEmTresParcelas_data()
{
    QTest::addColumn<ModeloAntecipacao>("modelo");
    QTest::addColumn<QStringList>("recebidos");
    QTest::addColumn<QString>("recebido");
    QTest::addColumn<QString>("custo");
    QTest::addColumn<double>("simples");
    QTest::addColumn<double>("composta");
    // The pro rata 2,5 % a month is about 2,6 % compound; the compound model gives its own rate back.
    QTest::newRow("pro rata") << ModeloAntecipacao::ProRata << QStringList{"93,68", "91,28", "88,80"} << "273,76" << "14,24" << 0.0250 << 0.0262;
    QTest::newRow("composto") << ModeloAntecipacao::Composto << QStringList{"93,74", "91,45", "89,15"} << "274,34" << "13,66" << 0.0240 << 0.0250;
}

void TesteAntecipacao::vendaEmTresParcelas()
{
    QFETCH(ModeloAntecipacao, modelo);
    QFETCH(QStringList, recebidos);
    QFETCH(QString, recebido);
    QFETCH(QString, custo);
    QFETCH(double, simples);
    QFETCH(double, composta);
    // Chosen out of order and with one already paid: the items come in date order, the past one left out.
    QList<ParcelaAntecipavel> parcelas = VendaEmTres;
    // The prepended installment falls on DiaDaAntecipacao itself and takes index 0, so the three
    // original installments become indices 1 to 3.
    parcelas.prepend({QDate(2010, 3, 16), reais("50,00"), QString(), QStringLiteral("VISA CREDITO"), QString()});
    // The choice list holds indices into parcelas, out of order and including 0, which is already
    // due.
    const QList<ItemAntecipado> itens = anteciparEscolhidas(parcelas, {3, 0, 1, 2}, DiaDaAntecipacao, condicoes(modelo, 25'000));
    QCOMPARE(itens.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // parcela is the index into the list passed in, not a position in itens.
        QCOMPARE(itens.at(i).parcela, i + 1);
        QCOMPARE(itens.at(i).antecipado.recebido.formatado(), recebidos.at(i));
    }
    QCOMPARE(QList<int>({itens.at(0).antecipado.dias, itens.at(1).antecipado.dias, itens.at(2).antecipado.dias}), QList<int>({29, 59, 90}));
    // 93,68 + 91,28 + 88,80 = 273,76 received, and 288,00 - 273,76 = 14,24 of cost.
    const TotaisAntecipacao totais = totaisDaAntecipacao(itens);
    QCOMPARE(totais.recebido.formatado(), recebido);
    QCOMPARE(totais.custo.formatado(), custo);
    QCOMPARE(totais.valor.formatado(), QStringLiteral("288,00"));
    // The implied rates are doubles, so they are compared within 0,0002 rather than exactly.
    QVERIFY2(std::abs(totais.taxas.simples - simples) < 0.0002, qPrintable(QString::number(totais.taxas.simples)));
    QVERIFY2(std::abs(totais.taxas.composta - composta) < 0.0002, qPrintable(QString::number(totais.taxas.composta)));
}

void TesteAntecipacao::taxaDigitada_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<qint64>("milionesimos");  // -1: refused
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("2,5") << "2,5" << qint64(25'000) << QString();
    QTest::newRow("com %") << " 1,99 % " << qint64(19'900) << QString();
    QTest::newRow("quatro casas") << "0,0082" << qint64(82) << QString();
    QTest::newRow("zero") << "0" << qint64(0) << QString();
    QTest::newRow("cem") << "100" << qint64(1'000'000) << QString();
    // One millionth above 100 % is already refused.
    QTest::newRow("acima de cem") << "100,0001" << qint64(-1) << "A taxa não pode passar de 100 %.";
    QTest::newRow("negativa") << "-1,5" << qint64(-1) << "A taxa não pode ser negativa.";
    // A point is not taken as the decimal comma.
    QTest::newRow("ponto decimal") << "2.5" << qint64(-1) << "\"2.5\" não é uma taxa: digite a porcentagem com vírgula, como 2,5 ou 1,99.";
    // Up to four decimals are kept (0,0082 is 82 millionths); a fifth is refused rather than
    // rounded.
    QTest::newRow("cinco casas") << "2,12345" << qint64(-1) << "\"2,12345\" não é uma taxa: digite a porcentagem com vírgula, como 2,5 ou 1,99.";
    QTest::newRow("texto") << "d'Ávila" << qint64(-1) << "\"d'Ávila\" não é uma taxa: digite a porcentagem com vírgula, como 2,5 ou 1,99.";
    QTest::newRow("vazia") << "" << qint64(-1) << "\"\" não é uma taxa: digite a porcentagem com vírgula, como 2,5 ou 1,99.";
}

void TesteAntecipacao::taxaDigitada()
{
    QFETCH(QString, texto);
    QFETCH(qint64, milionesimos);
    QFETCH(QString, mensagem);
    QString erro;
    // Every accepted row expects the error text to stay an empty QString.
    const std::optional<qint64> taxa = taxaDeTexto(texto, &erro);
    QCOMPARE(taxa.value_or(-1), milionesimos);
    QCOMPARE(erro, mensagem);
    // Round trip: formatting an accepted rate and reading it back, with no error pointer, must
    // give the same millionths.
    if (taxa)
        QCOMPARE(taxaDeTexto(taxaFormatada(*taxa), nullptr), taxa);
}

// Asked for an amount, the acquirer takes the nearest installments first and the last in part:
// the smallest part that brings in what is missing, to the cent.
void TesteAntecipacao::valorPedido()
{
    const CondicoesAntecipacao proRata = condicoes(ModeloAntecipacao::ProRata, 25'000);
    // The 29-day installment brings 93,68, leaving 6,32 to take from the 59-day one.
    const AntecipacaoDeValor cem = anteciparValor(VendaEmTres, reais("100,00"), DiaDaAntecipacao, proRata);
    QCOMPARE(cem.itens.size(), 2);
    QCOMPARE(cem.itens.at(0).antecipado.valor, reais("96,00"));
    QCOMPARE(cem.itens.at(1).parcela, 1);
    QCOMPARE(cem.itens.at(1).antecipado.valor, reais("6,65"));  // 6,64 would bring 6,31
    // 6,64 x 2,5 % x 59/30 is 0,3265, which rounds to 0,33 and leaves 6,31; 6,65 also costs 0,33
    // and brings exactly 6,32.
    QCOMPARE(antecipar(reais("6,64"), 59, proRata).recebido, reais("6,31"));
    QCOMPARE(totaisDaAntecipacao(cem.itens).recebido, reais("100,00"));
    // A default Dinheiro means nothing is left missing.
    QCOMPARE(cem.falta, Dinheiro());

    const AntecipacaoDeValor demais = anteciparValor(VendaEmTres, reais("1.000,00"), DiaDaAntecipacao, proRata);
    QCOMPARE(demais.itens.size(), 3);
    // All three installments bring only 273,76, so 1.000,00 - 273,76 = 726,24 is reported in
    // falta.
    QCOMPARE(demais.falta, reais("726,24"));
}

// Left on the overdraft: each day's balance at the monthly rate / 30, and with the IOF 0,0082 %
// a day plus 0,38 % of each rise of the amount used (100,00, then 200,00 more).
void TesteAntecipacao::chequeEspecial()
{
    CondicoesAntecipacao c;
    // 60'000 millionths is 6 % a month, which is 0,2 % a day.
    c.taxaChequeEspecial = 60'000;
    const QList<Dinheiro> saldos = {reais("-100,00"), reais("-300,00"), reais("-200,00")};
    // The three days use 600,00 in all, and 0,2 % of that is 1,20.
    QCOMPARE(custoNoChequeEspecial(saldos, c), reais("1,20"));
    c.iof = true;
    // The IOF adds 0,0082 % of 600,00 (0,0492) and 0,38 % of the 300,00 of rises (1,14), so 1,20 +
    // 1,1892 = 2,3892, rounded to 2,39.
    QCOMPARE(custoNoChequeEspecial(saldos, c), reais("2,39"));
}

// Builds main without any application object.
QTEST_APPLESS_MAIN(TesteAntecipacao)
#include "tst_antecipacao.moc"
