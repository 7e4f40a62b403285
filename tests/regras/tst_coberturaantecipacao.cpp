#include "CoberturaAntecipacao.h"
#include "SementesTeste.h"

#include <QTest>

#include <algorithm>
#include <optional>

namespace {

Dinheiro reais(const char* texto)
{
    return *Dinheiro::deTexto(QLatin1String(texto));
}

const QDate Hoje(2026, 3, 2);

struct Caso
{
    QList<SaldoDoDia> dias;
    QList<ParcelaAntecipavel> parcelas;
};

QList<SaldoDoDia> diasDesde(const QDate& inicio, const QList<Dinheiro>& saldos)
{
    QList<SaldoDoDia> dias;
    for (const Dinheiro& s : saldos)
        dias << SaldoDoDia{inicio.addDays(dias.size()), s};
    return dias;
}

ParcelaAntecipavel parcela(const QDate& data, Dinheiro valor)
{
    return ParcelaAntecipavel{data, valor, QStringLiteral("pedido"), QStringLiteral("VISA 3"), QString()};
}

// Random forecast: a few past days, then days from today on with runs below zero, their depth in
// hundreds of reais times `escala`; installments from before today to beyond the last day.
Caso casoAleatorio(QRandomGenerator& sorte, int parcelas, int dias, qint64 escala = 1)
{
    Caso caso;
    qint64 saldo = escala * sorte.bounded(-40'000, 20'000);
    for (int d = -3; d < dias; ++d) {
        saldo += escala * sorte.bounded(-25'000, 25'000);
        saldo = std::clamp<qint64>(saldo, escala * -60'000, escala * 80'000);
        caso.dias << SaldoDoDia{Hoje.addDays(d), Dinheiro::deCentavos(saldo)};
    }
    for (int i = 0; i < parcelas; ++i)
        caso.parcelas << parcela(Hoje.addDays(sorte.bounded(-2, dias + 15)), Dinheiro::deCentavos(sorte.bounded(1'000, 60'000)));
    return caso;
}

QList<CondicoesAntecipacao> todasAsCondicoes(QRandomGenerator& sorte)
{
    QList<CondicoesAntecipacao> condicoes;
    for (ModeloAntecipacao modelo : {ModeloAntecipacao::ProRata, ModeloAntecipacao::Composto, ModeloAntecipacao::PorParcela})
        for (bool iof : {false, true})
            condicoes << CondicoesAntecipacao{modelo, sorte.bounded(5'000, 60'000), iof, 0};
    return condicoes;
}

QString descricao(quint32 semente, const CondicoesAntecipacao& c)
{
    return QStringLiteral("semente %1, modelo %2, taxa %3, iof %4").arg(semente).arg(static_cast<int>(c.modelo)).arg(c.taxa).arg(c.iof);
}

// The balances under a set of advances, walked day by day over every item: what the rule says,
// with nothing shared with the code under test.
QList<qint64> saldosDiaADia(const Caso& caso, const QList<ItemAntecipado>& itens)
{
    QList<qint64> saldos;
    for (const SaldoDoDia& dia : caso.dias) {
        qint64 saldo = dia.saldo.centavos();
        if (dia.data >= Hoje)
            for (const ItemAntecipado& item : itens) {
                saldo += item.antecipado.recebido.centavos();
                if (caso.parcelas.at(item.parcela).data <= dia.data)
                    saldo -= item.antecipado.valor.centavos();
            }
        saldos << saldo;
    }
    return saldos;
}

// The first day from today on below zero in the balances, or nothing.
std::optional<int> diaNegativo(const Caso& caso, const QList<qint64>& saldos, const QDate& de, const QDate& ate)
{
    for (int k = 0; k < caso.dias.size(); ++k)
        if (caso.dias.at(k).data >= std::max(Hoje, de) && caso.dias.at(k).data <= ate && saldos.at(k) < 0)
            return k;
    return std::nullopt;
}

// The cheapest advance built from the given pieces of each installment (each piece count is a
// choice of how many pieces of that installment to advance), trying every combination.
std::optional<qint64> menorCustoPorPedacos(const Caso& caso, const CondicoesAntecipacao& c, int pedacos, const QDate& de,
                                           const QDate& ate)
{
    QList<int> antecipaveis;
    for (int i = 0; i < caso.parcelas.size(); ++i)
        if (caso.parcelas.at(i).data > Hoje)
            antecipaveis << i;
    QList<int> quantos(antecipaveis.size(), 0);
    std::optional<qint64> melhor;
    for (;;) {
        QList<ItemAntecipado> itens;
        qint64 custo = 0;
        for (int j = 0; j < antecipaveis.size(); ++j) {
            if (quantos.at(j) == 0)
                continue;
            const ParcelaAntecipavel& p = caso.parcelas.at(antecipaveis.at(j));
            const Dinheiro valor = quantos.at(j) == pedacos ? p.valor : p.valor.multiplicadoPor(quantos.at(j), pedacos);
            itens << ItemAntecipado{antecipaveis.at(j), antecipar(valor, static_cast<int>(Hoje.daysTo(p.data)), c)};
            custo += itens.last().antecipado.custo.centavos();
        }
        if (!diaNegativo(caso, saldosDiaADia(caso, itens), de, ate) && (!melhor || custo < *melhor))
            melhor = custo;
        int j = 0;
        while (j < quantos.size() && quantos.at(j) == pedacos)
            quantos[j++] = 0;
        if (j == quantos.size())
            return melhor;
        ++quantos[j];
    }
}

// What a proposal must be whatever the form: items of installments after today, priced as the
// pricing does, in date order, summed, and no day from today on below zero by the day-by-day walk.
void conferirProposta(const Caso& caso, const PropostaAntecipacao& p, const CondicoesAntecipacao& c, FormaDeAntecipar forma,
                      const QString& onde)
{
    Dinheiro recebido;
    Dinheiro custo;
    QDate anterior;
    for (const ItemAntecipado& item : p.itens) {
        QVERIFY2(item.parcela >= 0 && item.parcela < caso.parcelas.size(), qPrintable(onde));
        const ParcelaAntecipavel& parcela = caso.parcelas.at(item.parcela);
        QVERIFY2(parcela.data > Hoje && parcela.data >= anterior, qPrintable(onde));
        anterior = parcela.data;
        QVERIFY2(item.antecipado.valor > Dinheiro() && item.antecipado.valor <= parcela.valor, qPrintable(onde));
        if (forma == FormaDeAntecipar::ParcelasInteiras)
            QVERIFY2(item.antecipado.valor == parcela.valor, qPrintable(onde));
        const Antecipado esperado = antecipar(item.antecipado.valor, static_cast<int>(Hoje.daysTo(parcela.data)), c);
        QVERIFY2(item.antecipado.custo == esperado.custo && item.antecipado.recebido == esperado.recebido, qPrintable(onde));
        recebido += item.antecipado.recebido;
        custo += item.antecipado.custo;
    }
    QVERIFY2(p.recebido == recebido && p.custo == custo, qPrintable(onde));
    const QList<qint64> saldos = saldosDiaADia(caso, p.itens);
    QCOMPARE(p.saldos.size(), caso.dias.size());
    for (int k = 0; k < caso.dias.size(); ++k)
        QVERIFY2(p.saldos.at(k).data == caso.dias.at(k).data && p.saldos.at(k).saldo.centavos() == saldos.at(k), qPrintable(onde));
    if (p.semCobertura.isEmpty())
        QVERIFY2(!diaNegativo(caso, saldos, Hoje, caso.dias.last().data), qPrintable(onde));
    else
        QVERIFY2(p.itens.isEmpty(), qPrintable(onde));
}


} // namespace

class TesteCoberturaAntecipacao : public QObject
{
    Q_OBJECT
private slots:
    void antecipacaoBaixaOsDiasDepoisDaParcela();
    void semCobertura_data();
    void semCobertura();
    void chequeEspecialDaCorrida_data();
    void chequeEspecialDaCorrida();
    void casosPequenosNoOtimo_data() { sementes(); }
    void casosPequenosNoOtimo();
    void casosGrandesPertoDoOtimo_data() { sementes(); }
    void casosGrandesPertoDoOtimo();
};

// Advancing the installment of day 2 alone would lift days 0 and 1 to zero at the lowest cost, but
// its cost then sinks days 2 and 3, which nothing can lift: the later installment is needed.
void TesteCoberturaAntecipacao::antecipacaoBaixaOsDiasDepoisDaParcela()
{
    const Caso caso{diasDesde(Hoje, {reais("-90,00"), reais("-90,00"), reais("5,00"), reais("5,00")}),
                    {parcela(Hoje.addDays(2), reais("100,00")), parcela(Hoje.addDays(10), reais("200,00"))}};
    const CondicoesAntecipacao c{ModeloAntecipacao::PorParcela, 100'000, false, 0};

    const PropostaAntecipacao inteiras = cobrirNegativos(caso.dias, caso.parcelas, Hoje, c, FormaDeAntecipar::ParcelasInteiras);
    conferirProposta(caso, inteiras, c, FormaDeAntecipar::ParcelasInteiras, QStringLiteral("inteiras"));
    QCOMPARE(inteiras.itens.size(), 1);
    QCOMPARE(inteiras.itens.first().parcela, 1);
    QCOMPARE(inteiras.custo, reais("20,00"));
    QCOMPARE(inteiras.saldos.at(2).saldo, reais("185,00"));

    // By amount: 100,00 in all, at least 5,00 of it from the later installment so that days 2 and
    // 3 lose no more than their 5,00.
    const PropostaAntecipacao porValor = cobrirNegativos(caso.dias, caso.parcelas, Hoje, c, FormaDeAntecipar::PorValor);
    conferirProposta(caso, porValor, c, FormaDeAntecipar::PorValor, QStringLiteral("por valor"));
    QVERIFY2(porValor.custo >= reais("10,00") && porValor.custo <= reais("10,01"), qPrintable(porValor.custo.formatado()));

    // The run alone (days 0 and 1) is covered by the earlier installment, whatever it does after.
    QCOMPARE(inteiras.corridas.size(), 1);
    QCOMPARE(inteiras.corridas.first().inicio, Hoje);
    QCOMPARE(inteiras.corridas.first().fim, Hoje.addDays(1));
    QCOMPARE(inteiras.corridas.first().maiorFalta, reais("90,00"));
    QCOMPARE(inteiras.corridas.first().custoAntecipando, std::optional<Dinheiro>(reais("10,00")));
}

void TesteCoberturaAntecipacao::semCobertura_data()
{
    QTest::addColumn<QList<Dinheiro>>("saldos");
    QTest::addColumn<QList<int>>("diasDasParcelas");
    QTest::addColumn<QList<Dinheiro>>("valores");
    QTest::addColumn<QList<int>>("diasSemCobertura");
    QTest::addColumn<QList<Dinheiro>>("faltas");
    // Day 0 gets at most the 45,00 of the only installment; day 2 has nothing after it.
    QTest::newRow("nada depois basta") << QList<Dinheiro>{reais("-100,00"), reais("10,00"), reais("-30,00")} << QList<int>{2}
                                       << QList<Dinheiro>{reais("50,00")} << QList<int>{0, 2}
                                       << QList<Dinheiro>{reais("55,00"), reais("30,00")};
    // Each day alone could be lifted, but the 111,12 day 0 needs costs day 1 more than its 5,00.
    QTest::newRow("o custo afunda o dia seguinte") << QList<Dinheiro>{reais("-100,00"), reais("5,00")} << QList<int>{1}
                                                  << QList<Dinheiro>{reais("1.000,00")} << QList<int>{} << QList<Dinheiro>{};
}

void TesteCoberturaAntecipacao::semCobertura()
{
    QFETCH(QList<Dinheiro>, saldos);
    QFETCH(QList<int>, diasDasParcelas);
    QFETCH(QList<Dinheiro>, valores);
    QFETCH(QList<int>, diasSemCobertura);
    QFETCH(QList<Dinheiro>, faltas);
    Caso caso{diasDesde(Hoje, saldos), {}};
    for (int i = 0; i < valores.size(); ++i)
        caso.parcelas << parcela(Hoje.addDays(diasDasParcelas.at(i)), valores.at(i));
    const CondicoesAntecipacao c{ModeloAntecipacao::PorParcela, 100'000, false, 0};
    for (FormaDeAntecipar forma : {FormaDeAntecipar::ParcelasInteiras, FormaDeAntecipar::PorValor}) {
        const PropostaAntecipacao p = cobrirNegativos(caso.dias, caso.parcelas, Hoje, c, forma);
        QVERIFY(p.itens.isEmpty());
        QCOMPARE(p.custo, Dinheiro());
        QCOMPARE(p.saldos.size(), caso.dias.size());
        for (int k = 0; k < caso.dias.size(); ++k)
            QCOMPARE(p.saldos.at(k).saldo, caso.dias.at(k).saldo);
        QVERIFY(!p.semCobertura.isEmpty());
        if (diasSemCobertura.isEmpty())
            continue;  // which day is named depends on how the shortfall is spread
        QCOMPARE(p.semCobertura.size(), diasSemCobertura.size());
        for (int i = 0; i < diasSemCobertura.size(); ++i) {
            QCOMPARE(p.semCobertura.at(i).data, Hoje.addDays(diasSemCobertura.at(i)));
            QCOMPARE(p.semCobertura.at(i).falta, faltas.at(i));
        }
    }
}

void TesteCoberturaAntecipacao::chequeEspecialDaCorrida_data()
{
    QTest::addColumn<bool>("iof");
    QTest::addColumn<qint64>("taxa");
    QTest::addColumn<Dinheiro>("custo");
    // 3 % a month is 0,1 % a day of 1.000,00 and then 2.000,00.
    QTest::newRow("juros") << false << qint64(30'000) << reais("3,00");
    // Plus 0,0082 % a day of each balance (0,246) and 0,38 % of each rise (1.000,00 twice: 7,60).
    QTest::newRow("juros e IOF") << true << qint64(30'000) << reais("10,85");
    QTest::newRow("sem taxa") << false << qint64(0) << Dinheiro();
}

void TesteCoberturaAntecipacao::chequeEspecialDaCorrida()
{
    QFETCH(bool, iof);
    QFETCH(qint64, taxa);
    QFETCH(Dinheiro, custo);
    const QList<SaldoDoDia> dias = diasDesde(Hoje.addDays(-1), {reais("-500,00"), reais("-1.000,00"), reais("-2.000,00"), reais("1,00")});
    const CondicoesAntecipacao c{ModeloAntecipacao::ProRata, 20'000, iof, taxa};
    const PropostaAntecipacao p = cobrirNegativos(dias, {}, Hoje, c, FormaDeAntecipar::ParcelasInteiras);
    QCOMPARE(p.corridas.size(), 1);  // the past day is not part of it
    QCOMPARE(p.corridas.first().inicio, Hoje);
    QCOMPARE(p.corridas.first().fim, Hoje.addDays(1));
    QCOMPARE(p.corridas.first().maiorFalta, reais("2.000,00"));
    QCOMPARE(p.corridas.first().custoAntecipando, std::nullopt);
    QCOMPARE(p.corridas.first().custoChequeEspecial, custo);
}

// Up to nine installments, under every model with and without IOF: whole installments cost exactly
// the cheapest feasible subset, by amount no more than that and no less than any combination of
// half installments; the runs alike on their own days.
void TesteCoberturaAntecipacao::casosPequenosNoOtimo()
{
    QFETCH(quint32, semente);
    QRandomGenerator sorte(semente);
    for (int rodada = 0; rodada < 6; ++rodada) {
        const Caso caso = casoAleatorio(sorte, sorte.bounded(1, rodada < 2 ? 15 : 10), sorte.bounded(3, 15));
        const int pedacos = caso.parcelas.size() < 10 ? 2 : 1;
        for (const CondicoesAntecipacao& c : todasAsCondicoes(sorte)) {
            const QString onde = descricao(semente, c) + QStringLiteral(", rodada %1").arg(rodada);
            const PropostaAntecipacao inteiras = cobrirNegativos(caso.dias, caso.parcelas, Hoje, c, FormaDeAntecipar::ParcelasInteiras);
            const PropostaAntecipacao porValor = cobrirNegativos(caso.dias, caso.parcelas, Hoje, c, FormaDeAntecipar::PorValor);
            conferirProposta(caso, inteiras, c, FormaDeAntecipar::ParcelasInteiras, onde);
            conferirProposta(caso, porValor, c, FormaDeAntecipar::PorValor, onde);
            const QDate ultimo = caso.dias.last().data;
            const std::optional<qint64> otimoInteiras = menorCustoPorPedacos(caso, c, 1, Hoje, ultimo);
            QVERIFY2(inteiras.semCobertura.isEmpty() == otimoInteiras.has_value(), qPrintable(onde));
            if (otimoInteiras)
                QVERIFY2(inteiras.custo.centavos() == *otimoInteiras, qPrintable(onde));
            // Cents of rounding: each item's cost is rounded on its own.
            const qint64 arredondamento = porValor.itens.size() + inteiras.itens.size() + 2;
            if (otimoInteiras)
                QVERIFY2(porValor.semCobertura.isEmpty() && porValor.custo.centavos() <= *otimoInteiras + arredondamento, qPrintable(onde));
            const std::optional<qint64> otimoPedacos = menorCustoPorPedacos(caso, c, pedacos, Hoje, ultimo);
            if (otimoPedacos)
                QVERIFY2(porValor.semCobertura.isEmpty() && porValor.custo.centavos() <= *otimoPedacos + arredondamento,
                         qPrintable(onde + QStringLiteral(": %1 por valor, %2 em pedaços").arg(porValor.custo.centavos()).arg(*otimoPedacos)));

            // Runs: the days from today on below zero as given, each covered on its own.
            QList<CorridaNegativa> esperadas;
            for (const SaldoDoDia& d : caso.dias) {
                if (d.data < Hoje || d.saldo >= Dinheiro())
                    continue;
                if (esperadas.isEmpty() || esperadas.last().fim != d.data.addDays(-1))
                    esperadas << CorridaNegativa{d.data, d.data, Dinheiro(), std::nullopt, Dinheiro()};
                esperadas.last().fim = d.data;
                esperadas.last().maiorFalta = std::max(esperadas.last().maiorFalta, -d.saldo);
            }
            QVERIFY2(inteiras.corridas.size() == esperadas.size() && porValor.corridas.size() == esperadas.size(), qPrintable(onde));
            for (int r = 0; r < esperadas.size(); ++r) {
                const CorridaNegativa& i = inteiras.corridas.at(r);
                const CorridaNegativa& v = porValor.corridas.at(r);
                QVERIFY2(i.inicio == esperadas.at(r).inicio && i.fim == esperadas.at(r).fim && i.maiorFalta == esperadas.at(r).maiorFalta,
                         qPrintable(onde));
                QVERIFY2(v.inicio == i.inicio && v.fim == i.fim && v.maiorFalta == i.maiorFalta, qPrintable(onde));
                const std::optional<qint64> daCorrida = menorCustoPorPedacos(caso, c, 1, i.inicio, i.fim);
                QVERIFY2(i.custoAntecipando.has_value() == daCorrida.has_value(), qPrintable(onde));
                if (daCorrida) {
                    QVERIFY2(i.custoAntecipando->centavos() == *daCorrida, qPrintable(onde));
                    QVERIFY2(v.custoAntecipando && v.custoAntecipando->centavos() <= *daCorrida + arredondamento, qPrintable(onde));
                }
            }
        }
    }
}

// 2.000 installments over 60 days, runs below zero that take hundreds of them: no day below zero, and whole installments cost no more than
// the optimum by amount plus the dearest single installment.
void TesteCoberturaAntecipacao::casosGrandesPertoDoOtimo()
{
    QFETCH(quint32, semente);
    QRandomGenerator sorte(semente);
    const Caso caso = casoAleatorio(sorte, 2'000, 60, 40);
    for (const CondicoesAntecipacao& c : todasAsCondicoes(sorte)) {
        const QString onde = descricao(semente, c);
        const PropostaAntecipacao inteiras = cobrirNegativos(caso.dias, caso.parcelas, Hoje, c, FormaDeAntecipar::ParcelasInteiras);
        const PropostaAntecipacao porValor = cobrirNegativos(caso.dias, caso.parcelas, Hoje, c, FormaDeAntecipar::PorValor);
        conferirProposta(caso, inteiras, c, FormaDeAntecipar::ParcelasInteiras, onde);
        conferirProposta(caso, porValor, c, FormaDeAntecipar::PorValor, onde);
        QVERIFY2(porValor.semCobertura.isEmpty() && inteiras.semCobertura.isEmpty(), qPrintable(onde));
        Dinheiro maisCara;
        for (const ParcelaAntecipavel& p : caso.parcelas)
            if (p.data > Hoje)
                maisCara = std::max(maisCara, antecipar(p.valor, static_cast<int>(Hoje.daysTo(p.data)), c).custo);
        QVERIFY2(inteiras.custo <= porValor.custo + maisCara,
                 qPrintable(onde + QStringLiteral(": inteiras %1, por valor %2, a mais cara %3")
                                       .arg(inteiras.custo.formatado(), porValor.custo.formatado(), maisCara.formatado())));
        QVERIFY2(porValor.custo <= inteiras.custo + Dinheiro::deCentavos(porValor.itens.size()), qPrintable(onde));
    }
}

QTEST_GUILESS_MAIN(TesteCoberturaAntecipacao)
#include "tst_coberturaantecipacao.moc"
