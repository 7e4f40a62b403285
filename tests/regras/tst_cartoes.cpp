/*
 * Checks the card rules. classeDaForma and bandeiraDaForma read a payment-form name,
 * CalcularDataParcela dates each installment, and parteDaParcela splits a net sale.
 * liquidacaoDoCartao turns one sale row and its form's terms into dated receipts, and
 * valorNoTotalDoMes gives the gross share a row counts for in a month. The terms are passed as
 * TermosCartao, built in order from the days text, the installment count, the fee and the
 * automatic-settlement flag. Each data table feeds its test function row by row.
 */
#include "Cartoes.h"

#include <QTest>

// Registers the enum so data rows and QFETCH can carry it.
Q_DECLARE_METATYPE(ClasseForma)

namespace {

// Dereferences the parse result without checking it, so every value and rate column must be valid
// money text.
Dinheiro reais(const char* texto)
{
    return *Dinheiro::deTexto(QLatin1String(texto));
}

} // namespace

class TesteCartoes : public QObject
{
    Q_OBJECT
private slots:
    void classes_data();
    void classes();
    void datasDasParcelas_data();
    void datasDasParcelas();
    void parteDaParcela_data();
    void parteDaParcela();
    void liquidacao_data();
    void liquidacao();
    void valorNoTotalDoMes_data();
    void valorNoTotalDoMes();
};

void TesteCartoes::classes_data()
{
    QTest::addColumn<QString>("forma");
    QTest::addColumn<ClasseForma>("classe");
    QTest::addColumn<QString>("bandeira");
    // Names match without regard to case and the brand comes back upper case; credit, debit and a
    // one-letter suffix such as D all count as cash forms.
    QTest::newRow("Visa Credito") << "Visa Credito" << ClasseForma::CartaoAVista << "VISA";
    QTest::newRow("VISA DEBITO") << "VISA DEBITO" << ClasseForma::CartaoAVista << "VISA";
    QTest::newRow("master crédito") << "master crédito" << ClasseForma::CartaoAVista << "MASTER";
    QTest::newRow("MASTER D") << "MASTER D" << ClasseForma::CartaoAVista << "MASTER";
    QTest::newRow("Amex") << "Amex" << ClasseForma::CartaoAVista << "AMEX";
    // A trailing count marks an installment form, and an X after the count is accepted.
    QTest::newRow("VISA 3") << "VISA 3" << ClasseForma::Parcelado << "VISA";
    QTest::newRow("VISA 10") << "VISA 10" << ClasseForma::Parcelado << "VISA";
    QTest::newRow("MASTER 12X") << "MASTER 12X" << ClasseForma::Parcelado << "MASTER";
    QTest::newRow("master 2") << "master 2" << ClasseForma::Parcelado << "MASTER";
    // The rows accept counts 2, 3, 10 and 12 and refuse 1 and 13, which fall to Outra with an
    // empty brand.
    QTest::newRow("VISA 1") << "VISA 1" << ClasseForma::Outra << "";
    QTest::newRow("MASTER 13") << "MASTER 13" << ClasseForma::Outra << "";
    // The brand must stand as a whole word: VISAO is not VISA.
    QTest::newRow("VISAO") << "VISAO" << ClasseForma::Outra << "";
    QTest::newRow("Dinheiro") << "Dinheiro" << ClasseForma::Outra << "";
    QTest::newRow("vazia") << "" << ClasseForma::Outra << "";
}

void TesteCartoes::classes()
{
    QFETCH(QString, forma);
    QFETCH(ClasseForma, classe);
    QFETCH(QString, bandeira);
    QCOMPARE(classeDaForma(forma), classe);
    // The brand is checked for every row, so any form that is not a card must give an empty
    // string.
    QCOMPARE(bandeiraDaForma(forma), bandeira);
}

void TesteCartoes::datasDasParcelas_data()
{
    QTest::addColumn<int>("dias");
    QTest::addColumn<QDate>("base");
    QTest::addColumn<QList<QDate>>("datas");  // installments 1, 2, 3 ...
    // 15/03 plus 30 days is 14/04, and each later installment keeps day 14, one month further on.
    QTest::newRow("30 dias, todo dia 14") << 30 << QDate(2010, 3, 15)
                                          << QList<QDate>{QDate(2010, 4, 14), QDate(2010, 5, 14), QDate(2010, 6, 14)};
    // The months roll over into the next year.
    QTest::newRow("novembro passa o ano") << 0 << QDate(2009, 11, 10)
                                          << QList<QDate>{QDate(2009, 11, 10), QDate(2009, 12, 10), QDate(2010, 1, 10), QDate(2010, 2, 10)};
    // Months are counted from the first date, not from the previous installment: February clamps
    // to 28, yet March goes back to 31.
    QTest::newRow("31 de janeiro: fevereiro no último dia") << 0 << QDate(2010, 1, 31)
                                                            << QList<QDate>{QDate(2010, 1, 31), QDate(2010, 2, 28), QDate(2010, 3, 31)};
    // 30/01 plus one day is 31/01, and the next month clamps to 29 in a leap year.
    QTest::newRow("ano bissexto") << 1 << QDate(2024, 1, 30) << QList<QDate>{QDate(2024, 1, 31), QDate(2024, 2, 29)};
}

void TesteCartoes::datasDasParcelas()
{
    QFETCH(int, dias);
    QFETCH(QDate, base);
    QFETCH(QList<QDate>, datas);
    // k starts at 1, the installment's own number.
    for (int k = 1; k <= datas.size(); ++k)
        QCOMPARE(CalcularDataParcela(dias, k, base), datas.at(k - 1));
}

void TesteCartoes::parteDaParcela_data()
{
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("taxa");
    QTest::addColumn<int>("parcelas");
    QTest::addColumn<QString>("parte");

    // 98,77 x 0,9601 = 94,829077; / 2 = 47,4145385. Rounding the net first (94,83) gave 47,42.
    QTest::newRow("98,77 a 3,99% em 2: o líquido não é arredondado antes") << "98,77" << "3,99" << 2 << "47,41";
    // 300,00 less 4 % is 288,00, split in three: 96,00.
    QTest::newRow("300,00 a 4% em 3") << "300,00" << "4,00" << 3 << "96,00";
    // 100,00 / 3 is 33,333; each part is rounded on its own, and the lost cent goes to no
    // installment.
    QTest::newRow("100,00 em 3: sem ajuste do resto") << "100,00" << "0,00" << 3 << "33,33";
    // 66,667 rounds to 66,67, so the three parts add to 200,01.
    QTest::newRow("200,00 em 3: meio centavo para cima") << "200,00" << "0,00" << 3 << "66,67";
    // 0,025 is an exact half and rounds up.
    QTest::newRow("0,05 em 2: metade exata para cima") << "0,05" << "0,00" << 2 << "0,03";
    // 10,01 less 2,5 % is 9,75975, rounded to 9,76.
    QTest::newRow("uma parcela: o líquido") << "10,01" << "2,50" << 1 << "9,76";
    // A negative fee adds: 100,00 x 1,015 / 4 = 25,375, rounded up to 25,38.
    QTest::newRow("taxa negativa") << "100,00" << "-1,50" << 4 << "25,38";
    // Halves round away from zero, so a negative value mirrors the positive case.
    QTest::newRow("valor negativo: arredonda para longe do zero") << "-98,77" << "3,99" << 2 << "-47,41";
    QTest::newRow("-0,05 em 2") << "-0,05" << "0,00" << 2 << "-0,03";
    QTest::newRow("o maior valor da coluna em 12") << "9.999.999.999.999,99" << "3,99" << 12 << "800.083.333.333,33";
    // A 100 % fee leaves nothing to split.
    QTest::newRow("taxa de 100%") << "50,00" << "100,00" << 2 << "0,00";
}

void TesteCartoes::parteDaParcela()
{
    QFETCH(QString, valor);
    QFETCH(QString, taxa);
    QFETCH(int, parcelas);
    QFETCH(QString, parte);
    // The leading :: reaches the free function, which the slot of the same name would otherwise
    // hide.
    QCOMPARE(::parteDaParcela(reais(qPrintable(valor)), reais(qPrintable(taxa)), parcelas).formatado(), parte);
}

void TesteCartoes::liquidacao_data()
{
    QTest::addColumn<QString>("forma");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QDate>("vencimento");
    QTest::addColumn<int>("parcelaDaLinha");  // NUMPARCELAS of the row
    QTest::addColumn<QString>("dias");
    QTest::addColumn<int>("parcelas");
    QTest::addColumn<QString>("taxa");
    QTest::addColumn<QString>("automatica");
    QTest::addColumn<bool>("parcelada");
    QTest::addColumn<QStringList>("recebimentos");  // "k dd/MM/yyyy valor"

    const QDate marco(2010, 3, 15);
    // 300,00 less 4 % gives three parts of 96,00, the first 30 days after the due date and the
    // rest monthly after it.
    QTest::newRow("VISA 3 em 3x com 4% e 30 dias") << "VISA 3" << "300,00" << marco << 0 << "30" << 3 << "4,00" << "S" << true
                                       << QStringList{"1 14/04/2010 96,00", "2 14/05/2010 96,00", "3 14/06/2010 96,00"};
    // A cash form gives one receipt at the due date plus dias: 31/05 + 1 is 01/06, and 50,00 less
    // 2 % is 49,00.
    QTest::newRow("MASTER D com 2% em 1 dia") << "MASTER D" << "50,00" << QDate(2010, 5, 31) << 0 << "1" << 0 << "2,00" << "S" << false
                                         << QStringList{"1 01/06/2010 49,00"};
    // The count of 5 in the terms is ignored for a cash form.
    QTest::newRow("à vista ignora o número de parcelas") << "AMEX" << "10,00" << marco << 0 << "0" << 5 << "0" << "S" << false
                                                          << QStringList{"1 15/03/2010 10,00"};
    // The same split as parteDaParcela, 47,41 each, so the two receipts add to 94,82 and not to
    // the net 94,83.
    QTest::newRow("98,77 a 3,99% em 2: 47,41 cada") << "VISA 2" << "98,77" << marco << 0 << "0" << 2 << "3,99" << "S" << true
                                                    << QStringList{"1 15/03/2010 47,41", "2 15/04/2010 47,41"};
    // A row the split wrote, its receipt undone by hand: that installment again, nothing more.
    QTest::newRow("parcela 3 desfeita: só ela") << "VISA 3" << "300,00" << marco << 3 << "30" << 3 << "4,00" << "S" << true
                                                << QStringList{"3 14/06/2010 96,00"};
    // A row marked as installment 1 gives the whole sale again, just as a row with 0 does.
    QTest::newRow("parcela 1 desfeita: a venda toda") << "VISA 3" << "300,00" << marco << 1 << "30" << 3 << "4,00" << "S" << true
                                                      << QStringList{"1 14/04/2010 96,00", "2 14/05/2010 96,00", "3 14/06/2010 96,00"};
    // A row number above the terms' count gives nothing and is not parcelada.
    QTest::newRow("parcela além das da forma: nada") << "VISA 3" << "300,00" << marco << 4 << "30" << 3 << "4,00" << "S" << false
                                                     << QStringList();
    // A cash form ignores the row's installment number, and its receipt is numbered 1.
    QTest::newRow("à vista não tem parcela") << "VISA C" << "10,00" << marco << 2 << "0" << 0 << "0" << "S" << false
                                             << QStringList{"1 15/03/2010 10,00"};
    QTest::newRow("100 em 3: 33,33 cada") << "VISA 3" << "100,00" << marco << 0 << "0" << 3 << "0" << "S" << true
                                          << QStringList{"1 15/03/2010 33,33", "2 15/04/2010 33,33", "3 15/05/2010 33,33"};
    QTest::newRow("líquido arredondado ao centavo") << "VISA C" << "10,01" << marco << 0 << "0" << 0 << "2,50" << "S" << false
                                                    << QStringList{"1 15/03/2010 9,76"};
    // The flag is read without regard to case; with a zero fee the receipt lands two days after
    // the due date.
    QTest::newRow("s minúsculo liquida") << "VISA C" << "10,00" << marco << 0 << "2" << 0 << "0" << "s" << false
                                         << QStringList{"1 17/03/2010 10,00"};
    // The count comes from the terms, not from the name: VISA 2 with terms of one installment
    // gives only the row itself, still flagged parcelada.
    QTest::newRow("uma parcela: só a própria linha") << "VISA 2" << "80,00" << marco << 0 << "0" << 1 << "0" << "S" << true
                                                     << QStringList{"1 15/03/2010 80,00"};
    // Zero installments in the terms of an installment form give nothing.
    QTest::newRow("zero parcelas: nada") << "VISA 2" << "80,00" << marco << 0 << "0" << 0 << "0" << "S" << false << QStringList();
    // Only S or s settle; N and an empty flag give nothing.
    QTest::newRow("QAUT N: nada") << "VISA C" << "10,00" << marco << 0 << "0" << 0 << "0" << "N" << false << QStringList();
    QTest::newRow("QAUT vazio: nada") << "VISA C" << "10,00" << marco << 0 << "0" << 0 << "0" << "" << false << QStringList();
    QTest::newRow("forma que não é cartão: nada") << "DINHEIRO" << "10,00" << marco << 0 << "0" << 0 << "0" << "S" << false << QStringList();
    // A receipt needs a valid due date, and dias must be a plain number, so "30 dias" is refused.
    QTest::newRow("sem vencimento: nada") << "VISA C" << "10,00" << QDate() << 0 << "0" << 0 << "0" << "S" << false << QStringList();
    QTest::newRow("dias que não são número: nada") << "VISA C" << "10,00" << marco << 0 << "30 dias" << 0 << "0" << "S" << false << QStringList();
    // A 100 % fee and a zero value each give nothing.
    QTest::newRow("taxa de 100%: nada") << "VISA C" << "10,00" << marco << 0 << "0" << 0 << "100,00" << "S" << false << QStringList();
    QTest::newRow("valor zero: nada") << "VISA C" << "0,00" << marco << 0 << "0" << 0 << "0" << "S" << false << QStringList();
    // 0,05 / 12 is about 0,004, which would round to 0,00, so no receipt is made.
    QTest::newRow("parte abaixo de um centavo: nada") << "VISA 12" << "0,05" << marco << 0 << "0" << 12 << "0" << "S" << false
                                                      << QStringList();
}

void TesteCartoes::liquidacao()
{
    QFETCH(QString, forma);
    QFETCH(QString, valor);
    QFETCH(QDate, vencimento);
    QFETCH(int, parcelaDaLinha);
    QFETCH(QString, dias);
    QFETCH(int, parcelas);
    QFETCH(QString, taxa);
    QFETCH(QString, automatica);
    QFETCH(bool, parcelada);
    QFETCH(QStringList, recebimentos);

    // The braces build TermosCartao in order: days text, installment count, fee and automatic
    // flag.
    const Liquidacao l = liquidacaoDoCartao(forma, reais(qPrintable(valor)), vencimento, parcelaDaLinha,
                                            {dias, parcelas, reais(qPrintable(taxa)), automatica});
    QStringList vistos;
    for (const Recebimento& r : l.recebimentos)
        vistos << QStringLiteral("%1 %2 %3").arg(r.parcela).arg(r.data.toString(QStringLiteral("dd/MM/yyyy")), r.valor.formatado());
    QCOMPARE(vistos, recebimentos);
    // In these rows, parcelada is true exactly when an installment form yields receipts.
    QCOMPARE(l.parcelada, parcelada);
}

void TesteCartoes::valorNoTotalDoMes_data()
{
    QTest::addColumn<QString>("forma");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<int>("parcelaDaLinha");  // NUMPARCELAS of the row
    QTest::addColumn<int>("parcelas");        // QDEPARCELAS of the form; -1: no form of that name
    QTest::addColumn<QString>("total");

    // 388,67 / 2 is 194,335, and the half cent goes up.
    QTest::newRow("parcela 1 de 2: metade, meio centavo para cima") << "VISA 2" << "388,67" << 1 << 2 << "194,34";
    // Installment 2 gets the same rounded share, so the two together count 388,68.
    QTest::newRow("parcela 2 de 2") << "VISA 2" << "388,67" << 2 << 2 << "194,34";
    QTest::newRow("100,00 em 3: sem ajuste do resto") << "MASTER 3" << "100,00" << 3 << 3 << "33,33";
    // Row number 0 means the sale has not been split, so it counts whole.
    QTest::newRow("venda ainda não desdobrada: inteira") << "VISA 2" << "388,67" << 0 << 2 << "388,67";
    // With terms of a single installment, the row counts whole.
    QTest::newRow("forma de uma parcela: inteira") << "VISA 2" << "388,67" << 1 << 1 << "388,67";
    // -1 stands for a form with no registration, so the test passes null terms.
    QTest::newRow("forma sem cadastro: inteira") << "VISA 2" << "388,67" << 1 << -1 << "388,67";
    // Cash forms count whole even with an installment number and a count of 3.
    QTest::newRow("à vista com número de parcela: inteira") << "VISA CREDITO" << "388,67" << 1 << 3 << "388,67";
    QTest::newRow("dinheiro: inteiro") << "DINHEIRO" << "388,67" << 2 << 3 << "388,67";
}

void TesteCartoes::valorNoTotalDoMes()
{
    QFETCH(QString, forma);
    QFETCH(QString, valor);
    QFETCH(int, parcelaDaLinha);
    QFETCH(int, parcelas);
    QFETCH(QString, total);
    // The fee has no part in the gross share.
    const TermosCartao termos{QStringLiteral("30"), parcelas, reais("3,99"), QStringLiteral("S")};
    // A negative count sends nullptr instead of the terms, and the function must still give the
    // whole value.
    QCOMPARE(::valorNoTotalDoMes(forma, reais(qPrintable(valor)), parcelaDaLinha, parcelas < 0 ? nullptr : &termos).formatado(), total);
}

// Builds main with a core application and no GUI.
QTEST_GUILESS_MAIN(TesteCartoes)
#include "tst_cartoes.moc"
