/*
 * Tests conciliarBanco, which pairs each bank line with at most one payable (open or paid),
 * acquirer deposit or manual receipt under a ToleranciaBancaria, and returns one
 * CorrespondenciaBancaria per line in line order. A data-driven table runs small cases against one
 * fixed month and compares each match as the text retrato builds. Two seeded tests draw a random
 * month with movimentoAleatorio. One checks that shuffling every input list leaves the sorted
 * line-to-match pairs unchanged. The other rebuilds each match's row key, takes that row from the
 * month's free rows, applies the podeSer rules to it, and then checks that no unmatched line could
 * still take a free row.
 */
#include "ConciliacaoBancaria.h"
#include "SementesTeste.h"

#include <QHash>
#include <QTest>

#include <cstdlib>

// QTest columns need a registered metatype, and the "tolerancia" column carries this type.
Q_DECLARE_METATYPE(ToleranciaBancaria)

namespace {

// Dereferences the parse result unchecked, so each literal passed here must parse; the texts in
// this file use a comma before the cents.
Dinheiro reais(const char* texto)
{
    return *Dinheiro::deTexto(QLatin1String(texto));
}

// Every fixed date is a day of the same March, so the day counts in the expected texts are plain
// subtractions of day numbers.
QDate marco(int dia)
{
    return QDate(2027, 3, dia);
}

// A bank line with the given code, date and signed amount: negative is a debit, positive a credit.
// The remaining text fields are fixed.
LancamentoBancario lancamento(int codigo, const QDate& data, const char* valor)
{
    return {codigo, data, reais(valor), QStringLiteral("PAGTO"), QString(), QString()};
}

// An unpaid payable, described from its code, with empty paid amount and payment date; it is
// matched by due date and face value.
ContaAPagarCandidata emAberto(int codigo, const char* valor, const QDate& vencimento)
{
    return {codigo, QStringLiteral("Conta %1").arg(codigo), reais(valor), vencimento, false, {}, {}};
}

// A paid payable whose due date is three days before the payment; it is matched by payment date
// and the paid amount, which may differ from its face value.
ContaAPagarCandidata quitada(int codigo, const char* valor, const char* valorPago, const QDate& pagamento)
{
    return {codigo, QStringLiteral("Conta %1").arg(codigo), reais(valor), pagamento.addDays(-3), true, reais(valorPago), pagamento};
}

// What a line was matched with, as a test compares it.
QString retrato(const CorrespondenciaBancaria& c)
{
    if (c.tipo == TipoCorrespondencia::Nenhuma)
        return textoDaCorrespondencia(c.tipo);
    return QStringLiteral("%1: %2 de %3, %4 dias, %5")
        .arg(textoDaCorrespondencia(c.tipo), c.adquirente.isEmpty() ? QString::number(c.codigo) : c.adquirente,
             c.dataDoPar.toString(QStringLiteral("dd/MM/yyyy")))
        .arg(c.dias)
        .arg(c.diferenca.formatado());
}

// The shop's month the table of cases is matched against: rows of distinct amounts, so that each
// case meets only the rows it is about.
const QList<ContaAPagarCandidata> Contas{
    emAberto(11, "150,00", marco(10)),
    emAberto(12, "2000,00", marco(5)),
    quitada(13, "2000,00", "2000,00", marco(12)),
    emAberto(14, "80,00", marco(15)),
    emAberto(15, "80,00", marco(15)),
    quitada(16, "300,00", "310,00", marco(20)),  // paid with a fine
};
// A's 700,03 on day 18 and B's 700,00 on day 19 let a credit weigh an exact amount against a
// nearer date. A's 250,00 on day 21 sits one day after receipt 22 of the same amount.
const QList<DepositoAdquirente> Depositos{
    {QStringLiteral("Adquirente A"), marco(12), reais("500,00"), 3},
    {QStringLiteral("Adquirente A"), marco(18), reais("700,03"), 2},
    {QStringLiteral("Adquirente B"), marco(19), reais("700,00"), 1},
    {QStringLiteral("Adquirente A"), marco(21), reais("250,00"), 1},
};
// The 95,00 on day 5 probes the day window from outside the payables' dates. The 250,00 on day 20
// competes with the deposit of day 21.
const QList<RecebimentoManual> Recebimentos{
    {21, QStringLiteral("DINHEIRO"), marco(5), reais("95,00")},
    {22, QStringLiteral("CHEQUE"), marco(20), reais("250,00")},
};

// A month drawn at random from few amounts and days, so that lines and rows compete: equal
// debits, payables of one amount, deposits a few cents apart.
struct Movimento
{
    QList<LancamentoBancario> lancamentos;
    QList<ContaAPagarCandidata> contas;
    QList<DepositoAdquirente> depositos;
    QList<RecebimentoManual> recebimentos;
    ToleranciaBancaria tolerancia;
};

// Draws the month from few values on purpose, so that rows and lines collide often and the tie
// rules get exercised.
Movimento movimentoAleatorio(QRandomGenerator& sorte)
{
    // Ten amounts from 10,00 to 509,99: bounded(50000) yields 0..49999 cents, which is shifted up
    // by 1000.
    QList<qint64> valores;
    for (int i = 0; i < 10; ++i)
        valores << 1000 + sorte.bounded(50000);
    const auto valor = [&] { return Dinheiro::deCentavos(valores.at(sorte.bounded(valores.size()))); };
    const auto dia = [&] { return marco(1 + sorte.bounded(20)); };
    // Symmetric noise of up to ate cents. For example, ate 4 draws from −4 to +4, and ate 0 always
    // yields zero.
    const auto centavos = [&](int ate) { return Dinheiro::deCentavos(sorte.bounded(-ate, ate + 1)); };

    Movimento m;
    // Tolerances go up to 6 days for payables and receipts, 3 days for deposits and 7 cents for
    // deposits, so they sometimes cover and sometimes miss the noise added below.
    m.tolerancia = {static_cast<int>(sorte.bounded(0, 7)), static_cast<int>(sorte.bounded(0, 4)), Dinheiro::deCentavos(sorte.bounded(0, 8))};
    // 40 payables, codes 100..139. About one in three is paid, with 0, 1 or 2 reais over face
    // value, so a debit may fit the paid amount and not the face value.
    for (int codigo = 100; codigo < 140; ++codigo) {
        ContaAPagarCandidata c{codigo, QStringLiteral("Conta %1").arg(codigo), valor(), dia(), false, {}, {}};
        if (sorte.bounded(3) == 0) {
            c.paga = true;
            c.valorPago = c.valor + Dinheiro::deCentavos(100 * sorte.bounded(3));
            c.dataPagamento = dia();
        }
        m.contas << c;
    }
    const QStringList adquirentes{QStringLiteral("Adquirente A"), QStringLiteral("Adquirente B"), QStringLiteral("Adquirente C")};
    // Deposits get up to ±4 cents of noise, enough that some fall outside a tight cent tolerance.
    for (int i = 0; i < 15; ++i)
        m.depositos << DepositoAdquirente{adquirentes.at(sorte.bounded(adquirentes.size())), dia(), valor() + centavos(4), 1 + static_cast<int>(sorte.bounded(5))};
    for (int codigo = 500; codigo < 515; ++codigo)
        m.recebimentos << RecebimentoManual{codigo, sorte.bounded(2) ? QStringLiteral("DINHEIRO") : QStringLiteral("CHEQUE"), dia(), valor()};
    // 70 lines. One in four gets up to ±3 cents off, which spoils exact payable and receipt
    // matches but may still fit a deposit. Half become debits.
    for (int codigo = 1; codigo <= 70; ++codigo) {
        LancamentoBancario l{codigo, dia(), valor() + centavos(sorte.bounded(4) == 0 ? 3 : 0), QStringLiteral("PAGTO"), {}, {}};
        if (sorte.bounded(2))
            l.valor = -l.valor;
        // About one line in five copies an earlier line's date and amount, creating identical
        // lines that must compete for the same rows.
        if (!m.lancamentos.isEmpty() && sorte.bounded(5) == 0) {
            const LancamentoBancario& igual = m.lancamentos.at(sorte.bounded(m.lancamentos.size()));
            l.data = igual.data;
            l.valor = igual.valor;
        }
        m.lancamentos << l;
    }
    return m;
}

QList<CorrespondenciaBancaria> conciliar(const Movimento& m)
{
    return conciliarBanco(m.lancamentos, m.contas, m.depositos, m.recebimentos, m.tolerancia);
}

// Each line's code and match, by code: what must not depend on the order the lists come in.
QStringList pares(const QList<LancamentoBancario>& lancamentos, const QList<CorrespondenciaBancaria>& correspondencias)
{
    QStringList pares;
    // The code is padded to width 3 so that the textual sort below orders codes 1..70 numerically.
    for (qsizetype i = 0; i < lancamentos.size(); ++i)
        pares << QStringLiteral("%1 -> %2").arg(lancamentos.at(i).codigo, 3).arg(retrato(correspondencias.at(i)));
    // Sorting removes the lines' positions, so only which code went with which match is compared.
    pares.sort();
    return pares;
}

// A row as a match names it: kind, code or acquirer, date and amount.
QString chaveDaLinha(TipoCorrespondencia tipo, int codigo, const QString& adquirente, const QDate& data, Dinheiro valor)
{
    return QStringLiteral("%1|%2|%3|%4|%5").arg(static_cast<int>(tipo)).arg(codigo).arg(adquirente, data.toString(Qt::ISODate), valor.formatado());
}

// Every row of the month by that name, with what a line must be to answer it.
struct Linha
{
    TipoCorrespondencia tipo;
    QDate data;
    Dinheiro valor;
};

// A multi-hash keeps identical rows, such as two deposits of one acquirer, date and amount, as
// separate entries, so each can be taken once. Equal keys always carry equal Linha values, so
// which entry is taken does not matter.
QMultiHash<QString, Linha> linhasDoMovimento(const Movimento& m)
{
    QMultiHash<QString, Linha> linhas;
    const auto incluir = [&](TipoCorrespondencia tipo, int codigo, const QString& adquirente, const QDate& data, Dinheiro valor) {
        linhas.insert(chaveDaLinha(tipo, codigo, adquirente, data, valor), {tipo, data, valor});
    };
    // A paid payable is named by its payment date and paid amount, an open one by its due date and
    // face value, matching what podeSer compares.
    for (const ContaAPagarCandidata& c : m.contas)
        c.paga ? incluir(TipoCorrespondencia::ContaPaga, c.codigo, {}, c.dataPagamento, c.valorPago)
               : incluir(TipoCorrespondencia::ContaEmAberto, c.codigo, {}, c.vencimento, c.valor);
    for (const DepositoAdquirente& d : m.depositos)
        incluir(TipoCorrespondencia::DepositoAdquirente, 0, d.adquirente, d.data, d.valor);
    for (const RecebimentoManual& r : m.recebimentos)
        incluir(TipoCorrespondencia::RecebimentoManual, r.codigo, {}, r.data, r.valor);
    return linhas;
}

// Whether the line may be that row, as the rules say it.
bool podeSer(const LancamentoBancario& l, const Linha& linha, const ToleranciaBancaria& t)
{
    const qint64 dias = std::abs(linha.data.daysTo(l.data));
    // The difference is taken on the line's absolute amount, so a −150,00 debit and a 150,00 row
    // give 0. The sign is checked separately by each rule.
    const qint64 diferenca = std::abs(std::abs(l.valor.centavos()) - linha.valor.centavos());
    switch (linha.tipo) {
    case TipoCorrespondencia::ContaEmAberto:
    case TipoCorrespondencia::ContaPaga:
        // Payables need a debit of the exact amount within the payable day window.
        return l.valor < Dinheiro() && diferenca == 0 && dias <= t.diasConta;
    case TipoCorrespondencia::DepositoAdquirente:
        // Deposits need a credit within both the cent margin and the deposit day window. For
        // example, 500,05 against 500,00 passes with a 5-cent margin.
        return l.valor > Dinheiro() && diferenca <= t.centavosDeposito.centavos() && dias <= t.diasDeposito;
    case TipoCorrespondencia::RecebimentoManual:
        // Receipts need an exact credit and use the same day window as payables.
        return l.valor > Dinheiro() && diferenca == 0 && dias <= t.diasConta;
    case TipoCorrespondencia::Nenhuma:
        break;
    }
    return false;
}

} // namespace

class TesteConciliacaoBancaria : public QObject
{
    Q_OBJECT
private slots:
    void casos_data();
    void casos();
    void textos();
    void ordemNaoImporta();
    // The seeded tests take their rows from sementes(), and each row is fetched as a quint32 named
    // semente.
    void ordemNaoImporta_data() { sementes(); }
    void paresDentroDasRegras();
    void paresDentroDasRegras_data() { sementes(); }
};

void TesteConciliacaoBancaria::casos_data()
{
    QTest::addColumn<QList<LancamentoBancario>>("lancamentos");
    QTest::addColumn<ToleranciaBancaria>("tolerancia");
    QTest::addColumn<QStringList>("esperado");
    // Going by the cases, the default allows 5 days for payables and receipts, 2 days for deposits
    // and 5 cents for deposits.
    const ToleranciaBancaria padrao;
    const QString nada = QStringLiteral("Sem correspondência");

    QTest::newRow("conta em aberto no vencimento")
        << QList{lancamento(1, marco(10), "-150,00")} << padrao << QStringList{"Conta a pagar em aberto: 11 de 10/03/2027, 0 dias, 0,00"};
    QTest::newRow("conta em aberto 5 dias depois do vencimento")
        << QList{lancamento(1, marco(15), "-150,00")} << padrao << QStringList{"Conta a pagar em aberto: 11 de 10/03/2027, 5 dias, 0,00"};
    QTest::newRow("conta em aberto 5 dias antes do vencimento")
        << QList{lancamento(1, marco(5), "-150,00")} << padrao << QStringList{"Conta a pagar em aberto: 11 de 10/03/2027, -5 dias, 0,00"};
    QTest::newRow("conta em aberto 6 dias depois: fora") << QList{lancamento(1, marco(16), "-150,00")} << padrao << QStringList{nada};
    QTest::newRow("conta em aberto 6 dias antes: fora") << QList{lancamento(1, marco(4), "-150,00")} << padrao << QStringList{nada};
    QTest::newRow("um centavo a mais que a conta") << QList{lancamento(1, marco(10), "-150,01")} << padrao << QStringList{nada};
    QTest::newRow("a tolerância da loja: 0 dias")
        << QList{lancamento(1, marco(11), "-150,00")} << ToleranciaBancaria{0, 2, reais("0,05")} << QStringList{nada};
    QTest::newRow("tolerância abaixo de zero vale zero")
        << QList{lancamento(1, marco(10), "-150,00")} << ToleranciaBancaria{-3, -1, reais("-0,05")}
        << QStringList{"Conta a pagar em aberto: 11 de 10/03/2027, 0 dias, 0,00"};
    // A debit of 2000,00 on day 7 is 2 days from open payable 12 and −5 days from paid payable 13,
    // yet the paid one wins.
    QTest::newRow("quitada antes da em aberto mais próxima")
        << QList{lancamento(1, marco(7), "-2000,00")} << padrao << QStringList{"Conta a pagar quitada: 13 de 12/03/2027, -5 dias, 0,00"};
    QTest::newRow("quitada pelo valor pago") << QList{lancamento(1, marco(22), "-310,00")} << padrao
                                             << QStringList{"Conta a pagar quitada: 16 de 20/03/2027, 2 dias, 0,00"};
    QTest::newRow("quitada não pelo valor da conta") << QList{lancamento(1, marco(20), "-300,00")} << padrao << QStringList{nada};
    QTest::newRow("dois débitos iguais, duas contas iguais")
        << QList{lancamento(1, marco(15), "-80,00"), lancamento(2, marco(15), "-80,00")} << padrao
        << QStringList{"Conta a pagar em aberto: 14 de 15/03/2027, 0 dias, 0,00", "Conta a pagar em aberto: 15 de 15/03/2027, 0 dias, 0,00"};
    QTest::newRow("dois débitos iguais dados na ordem inversa")
        << QList{lancamento(2, marco(15), "-80,00"), lancamento(1, marco(15), "-80,00")} << padrao
        << QStringList{"Conta a pagar em aberto: 15 de 15/03/2027, 0 dias, 0,00", "Conta a pagar em aberto: 14 de 15/03/2027, 0 dias, 0,00"};
    // The payable due on day 10 goes to the day-11 debit, 1 day away, rather than to the
    // earlier-listed day-8 debit, 2 days away. The first line is left with nothing.
    QTest::newRow("a conta fica com o débito mais próximo, não com o primeiro")
        << QList{lancamento(1, marco(8), "-150,00"), lancamento(2, marco(11), "-150,00")} << padrao
        << QStringList{nada, "Conta a pagar em aberto: 11 de 10/03/2027, 1 dias, 0,00"};
    QTest::newRow("crédito do valor de uma conta") << QList{lancamento(1, marco(10), "150,00")} << padrao << QStringList{nada};

    QTest::newRow("depósito exato") << QList{lancamento(1, marco(12), "500,00")} << padrao
                                    << QStringList{"Depósito da adquirente: Adquirente A de 12/03/2027, 0 dias, 0,00"};
    QTest::newRow("depósito um centavo abaixo do crédito")
        << QList{lancamento(1, marco(12), "500,01")} << padrao << QStringList{"Depósito da adquirente: Adquirente A de 12/03/2027, 0 dias, 0,01"};
    QTest::newRow("depósito um centavo acima do crédito")
        << QList{lancamento(1, marco(12), "499,99")} << padrao << QStringList{"Depósito da adquirente: Adquirente A de 12/03/2027, 0 dias, -0,01"};
    QTest::newRow("depósito 5 centavos fora: dentro")
        << QList{lancamento(1, marco(12), "500,05")} << padrao << QStringList{"Depósito da adquirente: Adquirente A de 12/03/2027, 0 dias, 0,05"};
    QTest::newRow("depósito 6 centavos fora: fora") << QList{lancamento(1, marco(12), "500,06")} << padrao << QStringList{nada};
    QTest::newRow("a tolerância da loja: centavo nenhum")
        << QList{lancamento(1, marco(12), "500,01")} << ToleranciaBancaria{5, 2, Dinheiro()} << QStringList{nada};
    QTest::newRow("depósito 2 dias antes") << QList{lancamento(1, marco(14), "500,00")} << padrao
                                           << QStringList{"Depósito da adquirente: Adquirente A de 12/03/2027, 2 dias, 0,00"};
    QTest::newRow("depósito 3 dias antes: fora") << QList{lancamento(1, marco(15), "500,00")} << padrao << QStringList{nada};
    QTest::newRow("depósito 3 dias antes, entre valores próximos: fora") << QList{lancamento(1, marco(22), "700,00")} << padrao << QStringList{nada};
    // A credit of 700,00 on day 18 takes B's exact deposit, 1 day off, over A's 700,03 on the same
    // day: the exact amount outranks the nearer date.
    QTest::newRow("depósito exato antes do mais próximo")
        << QList{lancamento(1, marco(18), "700,00")} << padrao << QStringList{"Depósito da adquirente: Adquirente B de 19/03/2027, -1 dias, 0,00"};
    QTest::newRow("um depósito, dois créditos") << QList{lancamento(1, marco(12), "500,00"), lancamento(2, marco(12), "500,00")} << padrao
                                                << QStringList{"Depósito da adquirente: Adquirente A de 12/03/2027, 0 dias, 0,00", nada};
    QTest::newRow("débito do valor de um depósito") << QList{lancamento(1, marco(12), "-500,00")} << padrao << QStringList{nada};

    QTest::newRow("recebimento 5 dias antes") << QList{lancamento(1, marco(10), "95,00")} << padrao
                                              << QStringList{"Recebimento manual: 21 de 05/03/2027, 5 dias, 0,00"};
    QTest::newRow("recebimento 6 dias antes: fora") << QList{lancamento(1, marco(11), "95,00")} << padrao << QStringList{nada};
    // A credit of 250,00 on day 20 is 0 days from receipt 22 and 1 day from A's day-21 deposit, so
    // the receipt wins. The next case reverses the distances.
    QTest::newRow("recebimento do dia antes do depósito do dia seguinte")
        << QList{lancamento(1, marco(20), "250,00")} << padrao << QStringList{"Recebimento manual: 22 de 20/03/2027, 0 dias, 0,00"};
    QTest::newRow("depósito do dia antes do recebimento da véspera")
        << QList{lancamento(1, marco(21), "250,00")} << padrao << QStringList{"Depósito da adquirente: Adquirente A de 21/03/2027, 0 dias, 0,00"};
    QTest::newRow("débito do valor de um recebimento") << QList{lancamento(1, marco(5), "-95,00")} << padrao << QStringList{nada};
    QTest::newRow("crédito que não é nada") << QList{lancamento(1, marco(12), "999,99")} << padrao << QStringList{nada};
    // An invalid date and a zero amount each match nothing.
    QTest::newRow("lançamento sem data ou sem valor")
        << QList{lancamento(1, QDate(), "-150,00"), lancamento(2, marco(12), "0,00")} << padrao << QStringList{nada, nada};
}

void TesteConciliacaoBancaria::casos()
{
    QFETCH(QList<LancamentoBancario>, lancamentos);
    QFETCH(ToleranciaBancaria, tolerancia);
    QFETCH(QStringList, esperado);
    QStringList obtido;
    // Compared in result order, which relies on the result being parallel to the input lines.
    for (const CorrespondenciaBancaria& c : conciliarBanco(lancamentos, Contas, Depositos, Recebimentos, tolerancia))
        obtido << retrato(c);
    QCOMPARE(obtido, esperado);
}

void TesteConciliacaoBancaria::textos()
{
    QCOMPARE(textoDaCorrespondencia(TipoCorrespondencia::Nenhuma), QStringLiteral("Sem correspondência"));
    QCOMPARE(textoDaCorrespondencia(TipoCorrespondencia::ContaEmAberto), QStringLiteral("Conta a pagar em aberto"));
    QCOMPARE(textoDaCorrespondencia(TipoCorrespondencia::ContaPaga), QStringLiteral("Conta a pagar quitada"));
    QCOMPARE(textoDaCorrespondencia(TipoCorrespondencia::DepositoAdquirente), QStringLiteral("Depósito da adquirente"));
    QCOMPARE(textoDaCorrespondencia(TipoCorrespondencia::RecebimentoManual), QStringLiteral("Recebimento manual"));
}

void TesteConciliacaoBancaria::ordemNaoImporta()
{
    QFETCH(quint32, semente);
    QRandomGenerator sorte(semente);
    const Movimento m = movimentoAleatorio(sorte);
    const QStringList antes = pares(m.lancamentos, conciliar(m));
    // Three different reorderings with the same generator, each compared with the first run's
    // pairs.
    for (int vez = 0; vez < 3; ++vez) {
        Movimento outraOrdem = m;
        outraOrdem.lancamentos = embaralhada(m.lancamentos, sorte);
        outraOrdem.contas = embaralhada(m.contas, sorte);
        outraOrdem.depositos = embaralhada(m.depositos, sorte);
        outraOrdem.recebimentos = embaralhada(m.recebimentos, sorte);
        QCOMPARE(pares(outraOrdem.lancamentos, conciliar(outraOrdem)), antes);
    }
}

// Each match is a row of the month the line may be, each row answers one line at most, and no
// line is left without a match while a row it may be is left without a line.
void TesteConciliacaoBancaria::paresDentroDasRegras()
{
    QFETCH(quint32, semente);
    QRandomGenerator sorte(semente);
    const Movimento m = movimentoAleatorio(sorte);
    const QList<CorrespondenciaBancaria> correspondencias = conciliar(m);
    // One match per line, including lines left as Nenhuma.
    QCOMPARE(correspondencias.size(), m.lancamentos.size());
    QMultiHash<QString, Linha> livres = linhasDoMovimento(m);
    int casados = 0;
    for (qsizetype i = 0; i < m.lancamentos.size(); ++i) {
        const LancamentoBancario& l = m.lancamentos.at(i);
        const CorrespondenciaBancaria& c = correspondencias.at(i);
        if (c.tipo == TipoCorrespondencia::Nenhuma)
            continue;
        ++casados;
        // Recovers the row's amount from the match: a credit of 500,01 with diferenca 0,01 names
        // the 500,00 row.
        const Dinheiro valorDaLinha = Dinheiro::deCentavos(std::abs(l.valor.centavos())) - c.diferenca;
        const QString chave = chaveDaLinha(c.tipo, c.codigo, c.adquirente, c.dataDoPar, valorDaLinha);
        // A miss means either that the match names no row of the month or that an earlier line
        // already took this row.
        const auto linha = livres.find(chave);
        QVERIFY2(linha != livres.end(), qPrintable(QStringLiteral("%1: %2 não está no mês ou já foi tomada").arg(l.codigo).arg(retrato(c))));
        QVERIFY2(podeSer(l, *linha, m.tolerancia), qPrintable(QStringLiteral("%1: %2 fora das regras").arg(l.codigo).arg(retrato(c))));
        // dias is signed from the row's date to the line's date, so a line five days before the
        // row gives −5.
        QCOMPARE(c.dias, c.dataDoPar.daysTo(l.data));
        // Removing the row makes a second line matched to it fail the find above.
        livres.erase(linha);
    }
    // Without at least one match, the checks above would pass vacuously.
    QVERIFY(casados > 0);
    // Every line left unmatched must fit none of the rows still free, or the reconciliation left a
    // possible pair unmade.
    for (qsizetype i = 0; i < m.lancamentos.size(); ++i)
        if (correspondencias.at(i).tipo == TipoCorrespondencia::Nenhuma)
            for (const Linha& linha : std::as_const(livres))
                QVERIFY2(!podeSer(m.lancamentos.at(i), linha, m.tolerancia),
                         qPrintable(QStringLiteral("o lançamento %1 ficou sem par").arg(m.lancamentos.at(i).codigo)));
}

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TesteConciliacaoBancaria)
#include "tst_conciliacaobancaria.moc"
