#include "AmbienteTeste.h"
#include "BancoTeste.h"
#include "DBGrid.h"
#include "EscalaGrafico.h"
#include "FluxoCaixa.h"
#include "GeracaoMensal.h"
#include "ImportacaoExtratoBancario.h"
#include "ImpressaoArquivo.h"
#include "JanelaTeste.h"
#include "LeituraPlanilha.h"
#include "PdfTexto.h"
#include "ReportUiGravada.h"
#include "PassagemCartoes.h"
#include "UDM.h"
#include "PainelAntecipacao.h"
#include "UnitFluxoCaixa.h"

#include <QApplication>
#include <QCheckBox>
#include <QChartView>
#include <QGraphicsTextItem>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

QString conta(int codigo, const QString& valor, const QString& vencimento, const QString& pagamento = QString())
{
    return QStringLiteral("insert into CTAPAGAR (CODCTAPAGAR, CODPLANOCT, DESCRICAO, VALOR, VENCIMENTO, DATAPAGTO, VALORPAGO) "
                          "values (%1, 0, 'Conta %1', %2, '%3', %4, %5)")
        .arg(codigo)
        .arg(valor, vencimento, pagamento.isEmpty() ? QStringLiteral("null") : QLatin1Char('\'') + pagamento + QLatin1Char('\''),
             pagamento.isEmpty() ? QStringLiteral("null") : valor);
}

// A sale of one payment: its order and its payment row.
QStringList venda(int numero, const QString& forma, const QString& valor, const QString& vencimento, const QString& tipo = QStringLiteral("Pedido"),
                  const QString& pagamento = QString(), const QString& valorPago = QString())
{
    return {QStringLiteral("insert into PEDIDOS (ESTACAO, NPEDIDO, NOME, TIPOPEDIDO) values ('01', %1, 'Cliente %1', '%2')").arg(numero).arg(tipo),
            QStringLiteral("insert into PAGPEDID (ESTACAO, NPEDIDO, FORMAPAG, VALOR, CODPAGPED, DATAVENC, DATAPAGTO, VALORPAGO) "
                           "values ('01', %1, '%2', %3, %1, '%4', %5, %6)")
                .arg(numero)
                .arg(forma, valor, vencimento, pagamento.isEmpty() ? QStringLiteral("null") : QLatin1Char('\'') + pagamento + QLatin1Char('\''),
                     valorPago.isEmpty() ? QStringLiteral("null") : valorPago)};
}

QString forma(int codigo, const QString& descricao, int dias, int parcelas, const QString& taxa, const QString& qaut)
{
    return QStringLiteral("insert into FORMASPG (CODIGOFP, DESCRICAO, DIAS, QDEPARCELAS, TAXA1, QAUT) values (%1, '%2', '%3', %4, %5, '%6')")
        .arg(codigo)
        .arg(descricao)
        .arg(dias)
        .arg(parcelas)
        .arg(taxa, qaut);
}

FluxoCaixa calcular(const BancoTeste& banco, const QDate& inicio, const QDate& fim, Dinheiro saldo, const QDate& hoje)
{
    TDM dm;
    banco.ligar(dm);
    UnidadeTrabalho leitura = dm.unidadeDeTrabalho();
    const PeriodoFluxo periodo{inicio, fim, hoje};
    return montarFluxoCaixa(lerMovimentos(leitura, periodo), periodo, saldo);
}

QString linha(const DiaFluxo& d)
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
        .arg(d.data.isValid() ? d.data.toString(QStringLiteral("dd/MM")) : QStringLiteral("-"), d.aPagar.formatado(), d.pago.formatado(),
             d.aReceber.formatado(), d.recebido.formatado(), d.saldo.formatado());
}

// The days that move, and every receivable's day total.
QStringList diasComMovimento(const FluxoCaixa& f)
{
    QStringList dias;
    for (const DiaFluxo& d : f.dias)
        if (!d.movimentos.isEmpty())
            dias << linha(d);
    return dias;
}

QStringList recebiveisPorDia(const FluxoCaixa& f)
{
    QStringList dias;
    for (const DiaFluxo& d : f.dias)
        if (d.aReceber + d.recebido != Dinheiro())
            dias << d.data.toString(Qt::ISODate) + QLatin1Char('=') + (d.aReceber + d.recebido).formatado();
    return dias;
}

Dinheiro reais(qint64 r)
{
    return Dinheiro::deCentavos(r * 100);
}

QString dataSql(const QDate& d)
{
    return d.toString(Qt::ISODate);
}

// The card money the acquirers could pay earlier, as the advance panel lists it.
QStringList antecipaveis(const BancoTeste& banco, const QDate& inicio, const QDate& fim, const QDate& hoje)
{
    TDM dm;
    banco.ligar(dm);
    UnidadeTrabalho leitura = dm.unidadeDeTrabalho();
    QStringList lista;
    for (const Movimento& m : lerMovimentos(leitura, PeriodoFluxo{inicio, fim, hoje}))
        if (m.deCartao && m.tipo == Movimento::Tipo::AReceber)
            lista << QStringLiteral("%1|%2|%3|%4|%5").arg(m.data.toString(Qt::ISODate), m.valor.formatado(), m.forma, m.descricao, m.observacao);
    lista.sort();
    return lista;
}

// Every row of the forecast: what is overdue, what comes from today to the start, then each day.
QStringList linhas(const FluxoCaixa& f)
{
    QStringList todas{linha(f.atraso), linha(f.ateInicio)};
    for (const DiaFluxo& d : f.dias)
        todas << linha(d);
    return todas;
}

// A random shop around the start: payment forms of every kind with random terms (and one sale
// on a form the table lacks), sales on card and cash due months before the start to weeks after
// it, some settled by hand.
QStringList lojaAleatoria(QRandomGenerator& sorte, const QDate& inicio)
{
    const QStringList nomes{"VISA 3", "MASTER 2", "VISA 12", "VISA CREDITO", "MASTER D", "AMEX", "DINHEIRO"};
    QStringList comandos;
    for (int i = 0; i < nomes.size(); ++i) {
        const QString qaut = QStringList{"S", "S", "s", "N"}.at(sorte.bounded(4));
        comandos << forma(i + 1, nomes.at(i), sorte.bounded(46), sorte.bounded(5),
                          Dinheiro::deCentavos(sorte.bounded(600)).formatado(false).replace(QLatin1Char(','), QLatin1Char('.')), qaut);
    }
    for (int n = 1; n <= 40; ++n) {
        const QString nome = n % 13 == 0 ? QStringLiteral("ELO") : nomes.at(sorte.bounded(static_cast<int>(nomes.size())));
        const Dinheiro valor = Dinheiro::deCentavos(100 + sorte.bounded(300000));
        const QDate vencimento = inicio.addDays(sorte.bounded(-150, 60));
        const bool quitada = sorte.bounded(6) == 0;
        const QString texto = valor.formatado(false).replace(QLatin1Char(','), QLatin1Char('.'));
        comandos << venda(n, nome, texto, dataSql(vencimento), QStringLiteral("Pedido"),
                          quitada ? dataSql(vencimento.addDays(sorte.bounded(20))) : QString(), quitada ? texto : QString());
    }
    return comandos;
}

// The card pass as the receivables window runs it over one month's sales.
void passarMes(const BancoTeste& banco, const QDate& mes, const QDate& hoje)
{
    TDM dm;
    banco.ligar(dm);
    dm.CtaReceber.requery(dm.CtaReceber.commandText()
                          + QStringLiteral(" and A.DATAVENC >= '%1' and A.DATAVENC < '%2'").arg(dataSql(mes), dataSql(mes.addMonths(1))));
    const QList<VendaNaoProcessada> falhas = AtualizarCartoesETotais(dm, hoje).falhas;
    QVERIFY2(falhas.isEmpty(), qPrintable(falhas.value(0).motivo));
}

} // namespace

class TesteFluxoCaixa : public QObject
{
    Q_OBJECT
private slots:
    void mesComSomasConhecidas();
    void previsaoIgualAoQueOPasseGrava();
    void previsaoNaoDependeDosPasses_data();
    void previsaoNaoDependeDosPasses();
    void hojeSeparaOAtrasoDoInicio_data();
    void hojeSeparaOAtrasoDoInicio();
    void mesNaoGeradoPrevistoPeloPlano();
    void periodoVazioMostraOSaldoInicial();
    void janela();
    void escalaRedonda_data();
    void escalaRedonda();
    void rotulosDoGrafico_data();
    void rotulosDoGrafico();
    void listagemEPlanilha();
    void saldoDoBanco();
    void antecipacao();
    void antecipacaoSemCobertura();
    void antecipacaoListagemEPlanilha();
};

void TesteFluxoCaixa::mesComSomasConhecidas()
{
    BancoTeste banco;
    QStringList dados{
        forma(1, QStringLiteral("VISA CREDITO"), 30, 0, QStringLiteral("3"), QStringLiteral("S")),
        forma(2, QStringLiteral("DINHEIRO"), 0, 0, QStringLiteral("0"), QStringLiteral("N")),
        conta(1, QStringLiteral("1000"), QStringLiteral("2027-04-05")),
        conta(2, QStringLiteral("500"), QStringLiteral("2027-04-10"), QStringLiteral("2027-04-12")),  // paid late
        conta(3, QStringLiteral("200"), QStringLiteral("2027-03-20")),                                // overdue
        conta(4, QStringLiteral("999"), QStringLiteral("2026-01-01")),                                // more than a year back
        conta(5, QStringLiteral("77"), QStringLiteral("2027-03-01"), QStringLiteral("2027-03-30")),   // paid before the start
    };
    dados << venda(1, QStringLiteral("DINHEIRO"), QStringLiteral("300"), QStringLiteral("2027-04-03"))
          << venda(2, QStringLiteral("VISA CREDITO"), QStringLiteral("100"), QStringLiteral("2027-03-15"))  // paid by the acquirer on 14/04
          << venda(3, QStringLiteral("DINHEIRO"), QStringLiteral("250"), QStringLiteral("2027-04-01"), QStringLiteral("Pedido"),
                   QStringLiteral("2027-04-20"), QStringLiteral("250"))
          << venda(4, QStringLiteral("DINHEIRO"), QStringLiteral("5000"), QStringLiteral("2027-04-02"), QStringLiteral("Orçamento"))
          << venda(5, QStringLiteral("ELO"), QStringLiteral("80"), QStringLiteral("2027-04-08"))
          << venda(6, QStringLiteral("DINHEIRO"), QStringLiteral("60"), QStringLiteral("2027-03-25"));
    banco.executar(dados);

    const FluxoCaixa f = calcular(banco, QDate(2027, 4, 1), QDate(2027, 4, 30), reais(500), QDate(2027, 4, 1));
    QCOMPARE(f.dias.size(), 30);
    QCOMPARE(linha(f.atraso), QStringLiteral("-|200,00|0,00|60,00|0,00|360,00"));
    QCOMPARE(diasComMovimento(f), (QStringList{"03/04|0,00|0,00|300,00|0,00|660,00", "05/04|1.000,00|0,00|0,00|0,00|-340,00",
                                               "08/04|0,00|0,00|80,00|0,00|-260,00", "12/04|0,00|500,00|0,00|0,00|-760,00",
                                               "14/04|0,00|0,00|97,00|0,00|-663,00", "20/04|0,00|0,00|250,00|0,00|-413,00"}));
    QCOMPARE(f.dias.last().saldo, Dinheiro::deCentavos(-41300));
    QCOMPARE(f.primeiroNegativo, QDate(2027, 4, 5));
    // A form missing from the table: counted gross on its due date, and said so.
    const DiaFluxo& oito = f.dias.at(7);
    QCOMPARE(oito.movimentos.size(), 1);
    QCOMPARE(oito.movimentos.first().observacao, QStringLiteral("forma de pagamento sem cadastro"));
    QCOMPARE(oito.movimentos.first().descricao, QStringLiteral("Pedido 01/5 - Cliente 5"));

    // Up to today the money is received, after it expected.
    const FluxoCaixa depois = calcular(banco, QDate(2027, 4, 1), QDate(2027, 4, 30), reais(500), QDate(2027, 4, 25));
    QCOMPARE(depois.dias.at(19).recebido, reais(250));
    QCOMPARE(depois.dias.at(19).saldo, Dinheiro::deCentavos(-41300));
}

void TesteFluxoCaixa::previsaoIgualAoQueOPasseGrava()
{
    BancoTeste banco;
    QStringList dados{
        forma(1, QStringLiteral("VISA 3"), 30, 3, QStringLiteral("4"), QStringLiteral("S")),
        forma(2, QStringLiteral("VISA 12"), 0, 12, QStringLiteral("2.5"), QStringLiteral("S")),
        forma(3, QStringLiteral("MASTER 2"), 0, 2, QStringLiteral("1"), QStringLiteral("s")),
        forma(4, QStringLiteral("VISA CREDITO"), 1, 0, QStringLiteral("2"), QStringLiteral("S")),
        forma(5, QStringLiteral("AMEX"), 15, 0, QStringLiteral("2.5"), QStringLiteral("S")),
        forma(6, QStringLiteral("MASTER 3"), 30, 3, QStringLiteral("4"), QStringLiteral("N")),
        forma(7, QStringLiteral("DINHEIRO"), 0, 0, QStringLiteral("0"), QStringLiteral("N")),
    };
    dados << venda(1, QStringLiteral("VISA 3"), QStringLiteral("300"), QStringLiteral("2010-03-15"))
          << venda(2, QStringLiteral("VISA 12"), QStringLiteral("1000"), QStringLiteral("2009-11-10"))  // carries into the next year
          << venda(3, QStringLiteral("MASTER 2"), QStringLiteral("99.99"), QStringLiteral("2010-01-31"))  // 31 January, then February
          << venda(4, QStringLiteral("VISA CREDITO"), QStringLiteral("50"), QStringLiteral("2010-05-31"))
          << venda(5, QStringLiteral("AMEX"), QStringLiteral("10.01"), QStringLiteral("2010-02-20"))
          << venda(6, QStringLiteral("MASTER 3"), QStringLiteral("120"), QStringLiteral("2010-04-01"))
          << venda(7, QStringLiteral("DINHEIRO"), QStringLiteral("45.5"), QStringLiteral("2010-04-02"));
    banco.executar(dados);
    const QDate inicio(2009, 11, 1);
    const QDate fim(2011, 1, 31);
    const QStringList previsto = recebiveisPorDia(calcular(banco, inicio, fim, Dinheiro(), QDate(2026, 12, 12)));
    QVERIFY(previsto.contains(QStringLiteral("2010-04-14=96,00")));
    QVERIFY(previsto.contains(QStringLiteral("2010-02-28=49,50")));

    const auto passarTudo = [&] {
        TDM dm;
        banco.ligar(dm);
        dm.CtaReceber.open();
        const QList<VendaNaoProcessada> falhas = AtualizarCartoesETotais(dm, QDate(2026, 12, 12)).falhas;
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.value(0).motivo));
    };
    passarTudo();
    QCOMPARE(recebiveisPorDia(calcular(banco, inicio, fim, Dinheiro(), QDate(2026, 12, 12))), previsto);

    // Receipts undone by hand, of a sale's first row and of its installments 2 and 3 (those of
    // a sale in 12 too): each amount is still counted once, where it will come, and the next pass
    // settles them there again, inserting nothing.
    const QString recebimentosDasVendas = QStringLiteral(
        "select NPEDIDO, NUMPARCELAS, DATAPAGTO, VALORPAGO, INFOR1 from PAGPEDID where NPEDIDO in (1, 2) order by 1, 2");
    const auto recebimentos = [&] {
        QStringList linhas;
        for (const auto& l : banco.conectar()->consultar(recebimentosDasVendas).linhas)
            linhas << QStringLiteral("%1|%2|%3|%4|%5")
                          .arg(l.at(0).toInt())
                          .arg(l.at(1).toInt())
                          .arg(l.at(2).toDate().toString(Qt::ISODate), dinheiroOuZero(l.at(3)).formatado(), l.at(4).toString());
        return linhas;
    };
    const QStringList recebidos = recebimentos();
    QCOMPARE(recebidos.size(), 15);
    banco.executar({QStringLiteral("update PAGPEDID set VALORPAGO = null, DATAPAGTO = null where NPEDIDO = 1"),
                    QStringLiteral("update PAGPEDID set VALORPAGO = null, DATAPAGTO = null where NPEDIDO = 2 and NUMPARCELAS in (2, 12)")});
    QCOMPARE(recebiveisPorDia(calcular(banco, inicio, fim, Dinheiro(), QDate(2026, 12, 12))), previsto);
    passarTudo();
    QCOMPARE(recebimentos(), recebidos);
    QCOMPARE(recebiveisPorDia(calcular(banco, inicio, fim, Dinheiro(), QDate(2026, 12, 12))), previsto);
}

void TesteFluxoCaixa::previsaoNaoDependeDosPasses_data()
{
    QTest::addColumn<quint32>("semente");
    for (quint32 semente : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u})
        QTest::addRow("semente %u", semente) << semente;
}

// The forecast reads money facts only: running the card pass over any months, in any order,
// changes no row of it, the overdue one included, whatever today is.
void TesteFluxoCaixa::previsaoNaoDependeDosPasses()
{
    QFETCH(quint32, semente);
    QRandomGenerator sorte(semente);
    const QDate inicio(2027, 12, 1);
    const QDate fim = inicio.addDays(89);
    const QDate hoje = inicio.addDays(sorte.bounded(-45, 45));
    BancoTeste banco;
    banco.executar(lojaAleatoria(sorte, inicio));
    const QStringList antes = linhas(calcular(banco, inicio, fim, reais(1000), hoje));
    const QStringList antecipaveisAntes = antecipaveis(banco, inicio, fim, hoje);

    QList<QDate> meses;
    for (QDate mes = QDate(inicio.year(), inicio.month(), 1).addMonths(-6); mes < fim; mes = mes.addMonths(1))
        if (sorte.bounded(3) != 0)
            meses.insert(sorte.bounded(static_cast<int>(meses.size()) + 1), mes);
    QStringList passados;
    for (const QDate& mes : meses) {
        passarMes(banco, mes, hoje);
        passados << mes.toString(QStringLiteral("MM/yyyy"));
        const QStringList depois = linhas(calcular(banco, inicio, fim, reais(1000), hoje));
        for (int i = 0; i < antes.size(); ++i)
            QVERIFY2(depois.at(i) == antes.at(i), qPrintable(QStringLiteral("semente %1, hoje %2, passes de %3: linha %4 era %5, ficou %6")
                                                              .arg(semente)
                                                              .arg(hoje.toString(QStringLiteral("dd/MM/yyyy")), passados.join(QStringLiteral(", ")))
                                                              .arg(i)
                                                              .arg(antes.at(i), depois.at(i))));
        // And the card money that could be advanced is the same installments, passed or not.
        QCOMPARE(antecipaveis(banco, inicio, fim, hoje), antecipaveisAntes);
    }
}

void TesteFluxoCaixa::hojeSeparaOAtrasoDoInicio_data()
{
    QTest::addColumn<QDate>("hoje");
    QTest::addColumn<QStringList>("esperado");  // overdue, today to the start, 07/01, 10/01
    QTest::newRow("início antes de hoje") << QDate(2028, 1, 15)
                                          << QStringList{"-|300,00|0,00|50,00|0,00|750,00", "-|0,00|0,00|0,00|0,00|750,00",
                                                         "07/01|0,00|0,00|0,00|700,00|1.450,00", "10/01|400,00|0,00|0,00|0,00|1.050,00"};
    QTest::newRow("início hoje") << QDate(2028, 1, 1)
                                 << QStringList{"-|300,00|0,00|50,00|0,00|750,00", "-|0,00|0,00|0,00|0,00|750,00",
                                                "07/01|0,00|0,00|700,00|0,00|1.450,00", "10/01|400,00|0,00|0,00|0,00|1.050,00"};
    // December's bills not yet due and its card money still to come are not overdue.
    QTest::newRow("início depois de hoje") << QDate(2027, 12, 10)
                                           << QStringList{"-|100,00|0,00|50,00|0,00|950,00", "-|200,00|0,00|1.500,00|0,00|2.250,00",
                                                          "07/01|0,00|0,00|700,00|0,00|2.950,00", "10/01|400,00|0,00|0,00|0,00|2.550,00"};
    QTest::newRow("início um mês depois de hoje") << QDate(2027, 12, 1)
                                                  << QStringList{"-|100,00|0,00|0,00|0,00|900,00", "-|200,00|300,00|1.550,00|0,00|1.950,00",
                                                                 "07/01|0,00|0,00|700,00|0,00|2.650,00", "10/01|400,00|0,00|0,00|0,00|2.250,00"};
}

// The opening balance is the cash on the earlier of the start and today: what was paid or
// received before that day is in it, what was due before it and is still open is overdue, and
// what falls between today and a start ahead has a row of its own.
void TesteFluxoCaixa::hojeSeparaOAtrasoDoInicio()
{
    QFETCH(QDate, hoje);
    QFETCH(QStringList, esperado);
    BancoTeste banco;
    QStringList dados{
        forma(1, QStringLiteral("VISA CREDITO"), 30, 0, QStringLiteral("0"), QStringLiteral("S")),
        forma(2, QStringLiteral("DINHEIRO"), 0, 0, QStringLiteral("0"), QStringLiteral("N")),
        conta(1, QStringLiteral("100"), QStringLiteral("2027-11-20")),
        conta(2, QStringLiteral("200"), QStringLiteral("2027-12-20")),
        conta(3, QStringLiteral("300"), QStringLiteral("2027-12-05"), QStringLiteral("2027-12-05")),  // an automatic debit
        conta(4, QStringLiteral("400"), QStringLiteral("2028-01-10")),
    };
    dados << venda(1, QStringLiteral("VISA CREDITO"), QStringLiteral("1000"), QStringLiteral("2027-11-25"))  // comes on 25/12
          << venda(2, QStringLiteral("VISA CREDITO"), QStringLiteral("500"), QStringLiteral("2027-11-15"), QStringLiteral("Pedido"),
                   QStringLiteral("2027-12-15"), QStringLiteral("500"))  // settled by the pass for 15/12
          << venda(3, QStringLiteral("VISA CREDITO"), QStringLiteral("700"), QStringLiteral("2027-12-08"))  // comes on 07/01
          << venda(4, QStringLiteral("DINHEIRO"), QStringLiteral("50"), QStringLiteral("2027-12-01"));
    banco.executar(dados);
    const FluxoCaixa f = calcular(banco, QDate(2028, 1, 1), QDate(2028, 1, 31), reais(1000), hoje);
    QCOMPARE((QStringList{linha(f.atraso), linha(f.ateInicio), linha(f.dias.at(6)), linha(f.dias.at(9))}), esperado);
    QCOMPARE(f.dias.last().saldo, f.dias.at(9).saldo);
}

QString plano(int codigo, const QString& despesa, const QString& dia, const QString& classificacao, const QString& valor)
{
    return QStringLiteral("insert into PLANODECONTAS (CODPLANOCT, DESPESA, DIAVENCIMENTO, CLASSIFICACAO, VALORMEDIO12MESES) "
                          "values (%1, '%2', %3, '%4', %5)")
        .arg(codigo)
        .arg(despesa, dia, classificacao, valor);
}

// A month whose payables were never generated is counted from the chart of accounts, by the
// generation's own rule: generating it changes nothing in the forecast.
void TesteFluxoCaixa::mesNaoGeradoPrevistoPeloPlano()
{
    BancoTeste banco;
    banco.executar({
        plano(1, QStringLiteral("Aluguel"), QStringLiteral("10"), QStringLiteral("Boleto"), QStringLiteral("500")),
        plano(2, QStringLiteral("Energia"), QStringLiteral("5"), QStringLiteral("Débito automático"), QStringLiteral("120")),
        plano(3, QStringLiteral("Contador"), QStringLiteral("31"), QStringLiteral("Boleto"), QStringLiteral("300")),  // 28/02 and 31/03
        plano(4, QStringLiteral("Sem dia"), QStringLiteral("null"), QStringLiteral("Débito automático"), QStringLiteral("70")),
        plano(5, QStringLiteral("Dia zero"), QStringLiteral("0"), QStringLiteral("Boleto"), QStringLiteral("80")),
        plano(6, QStringLiteral("Sem valor"), QStringLiteral("20"), QStringLiteral("Boleto"), QStringLiteral("null")),
        // February's rent is generated and paid already, on another day and amount; a manual bill stands for no chart row.
        QStringLiteral("insert into CTAPAGAR (CODCTAPAGAR, COMPETENCIA, CODPLANOCT, DESCRICAO, VALOR, VENCIMENTO, DATAPAGTO, VALORPAGO) "
                       "values (1, '02/2027', 1, 'Aluguel', 500, '2027-02-10', '2027-02-12', 510)"),
        QStringLiteral("insert into CTAPAGAR (CODCTAPAGAR, COMPETENCIA, CODPLANOCT, DESCRICAO, VALOR, VENCIMENTO) "
                       "values (2, '03/2027', 0, 'Conserto', 90, '2027-03-15')"),
    });
    const QDate inicio(2027, 2, 1);
    const QDate fim(2027, 3, 31);
    const QDate hoje(2027, 2, 11);
    const FluxoCaixa antes = calcular(banco, inicio, fim, reais(1000), hoje);
    const QStringList linhasAntes = linhas(antes);
    QCOMPARE(diasComMovimento(antes), (QStringList{"05/02|0,00|120,00|0,00|0,00|880,00", "12/02|0,00|510,00|0,00|0,00|370,00",
                                                   "20/02|0,00|0,00|0,00|0,00|370,00", "28/02|300,00|0,00|0,00|0,00|70,00",
                                                   "05/03|0,00|120,00|0,00|0,00|-50,00", "10/03|500,00|0,00|0,00|0,00|-550,00",
                                                   "15/03|90,00|0,00|0,00|0,00|-640,00", "20/03|0,00|0,00|0,00|0,00|-640,00",
                                                   "31/03|300,00|0,00|0,00|0,00|-940,00"}));
    const Movimento& energia = antes.dias.at(4).movimentos.first();
    QCOMPARE(energia.descricao, QStringLiteral("Energia"));
    QCOMPARE(energia.observacao, QStringLiteral("previsto pelo plano de contas"));

    for (const QString& mes : {QStringLiteral("03/2027"), QStringLiteral("02/2027")}) {
        TDM dm;
        banco.ligar(dm);
        const ResultadoGeracao gerado = gerarDespesasDoMes(dm, mes);
        QCOMPARE(gerado.falha, QString());
        QCOMPARE(linhas(calcular(banco, inicio, fim, reais(1000), hoje)), linhasAntes);
    }
}

void TesteFluxoCaixa::periodoVazioMostraOSaldoInicial()
{
    BancoTeste banco;
    const FluxoCaixa f = calcular(banco, QDate(2027, 2, 1), QDate(2027, 2, 28), Dinheiro::deCentavos(123456), QDate(2026, 12, 12));
    QCOMPARE(f.dias.size(), 28);
    for (const DiaFluxo& d : f.dias)
        QCOMPARE(d.saldo, Dinheiro::deCentavos(123456));
    QVERIFY(!f.primeiroNegativo.isValid());
}

void TesteFluxoCaixa::janela()
{
    AmbienteTeste ambiente;
    {
        JanelaTeste<TFormFluxoCaixa> j({conta(1, QStringLiteral("1000"), QStringLiteral("2027-04-05"))}, QStringLiteral("04/2027"));
        TFormFluxoCaixa& w = *j.janela;
        w.fixarHoje(QDate(2027, 4, 1));
        w.BotaoCalcular->click();
        QCOMPARE(w.LabelSaldo->text(), QStringLiteral("Saldo em 01/04/2027 (R$):"));
        QCOMPARE(w.EditInicio->date(), QDate(2027, 4, 1));
        QCOMPARE(w.fimDoPeriodo(), QDate(2027, 4, 30));
        QCOMPARE(w.EditSaldo->text(), QStringLiteral("0,00"));
        // The first row is what is overdue, then one per day; a day below zero in red and named.
        QCOMPARE(w.DBGrid1->model()->rowCount(), 31);
        QCOMPARE(w.DBGrid1->model()->index(0, 1).data().toString(), QStringLiteral("Em atraso"));
        QCOMPARE(w.DBGrid1->model()->index(5, 0).data().toString(), QStringLiteral("05/04/2027"));
        QCOMPARE(w.DBGrid1->model()->index(5, 7).data().toString(), QStringLiteral("-1.000,00"));
        QCOMPARE(w.DBGrid1->model()->index(5, 7).data(Qt::ForegroundRole).value<QColor>(), QColor(0xb0, 0, 0));
        QVERIFY(!w.DBGrid1->model()->index(4, 7).data(Qt::ForegroundRole).isValid());
        QCOMPARE(w.LabelNegativo->text(), QStringLiteral("Saldo negativo a partir de 05/04/2027"));

        // Brazilian money input; a text that is no amount is refused and the balance stays.
        w.EditSaldo->setText(QStringLiteral("1.500"));
        w.BotaoCalcular->click();
        QCOMPARE(w.EditSaldo->text(), QStringLiteral("1.500,00"));
        QCOMPARE(w.DBGrid1->model()->index(5, 7).data().toString(), QStringLiteral("500,00"));
        QVERIFY(w.LabelNegativo->isHidden());
        w.EditSaldo->setText(QStringLiteral("1.5.5"));
        w.BotaoCalcular->click();
        QCOMPARE(j.dialogos.textos, QStringList{"'1.5.5' is not a valid floating point value"});
        QCOMPARE(w.EditSaldo->text(), QStringLiteral("1.500,00"));
        w.EditSaldo->setText(QStringLiteral("10'; delete from CTAPAGAR --"));
        w.BotaoCalcular->click();
        QCOMPARE(j.dialogos.textos.size(), 2);
        QCOMPARE(w.EditSaldo->text(), QStringLiteral("1.500,00"));
        QCOMPARE(j.banco.conectar()->consultar(QStringLiteral("select count(*) from CTAPAGAR")).linhas.at(0).at(0).toInt(), 1);

        // Sixty days from the start.
        w.ComboPeriodo->setCurrentIndex(2);
        w.BotaoCalcular->click();
        QCOMPARE(w.DBGrid1->model()->rowCount(), 61);

        // Double-clicking a day lists its movements.
        const auto detalhe = [&](int linhaDaGrade) {
            QStringList textos;
            QTimer::singleShot(0, [&] {
                if (auto* tabela = QApplication::activeModalWidget()->findChild<QTableWidget*>(QStringLiteral("TabelaMovimentos")))
                    for (int c = 0; c < tabela->columnCount(); ++c)
                        textos << (tabela->item(0, c) ? tabela->item(0, c)->text() : QString());
                QApplication::activeModalWidget()->close();
            });
            emit w.DBGrid1->doubleClicked(w.DBGrid1->model()->index(linhaDaGrade, 0));
            return textos;
        };
        const QStringList contaUm{"05/04/2027", "A pagar", "Conta 1", "", "1.000,00", ""};
        QCOMPARE(detalhe(5), contaUm);

        // A start ahead of today: the balance is today's, and a row carries the days up to the start.
        w.fixarHoje(QDate(2027, 3, 20));
        w.BotaoCalcular->click();
        QCOMPARE(w.LabelSaldo->text(), QStringLiteral("Saldo em 20/03/2027 (R$):"));
        QCOMPARE(w.DBGrid1->model()->rowCount(), 62);
        QCOMPARE(w.DBGrid1->model()->index(1, 1).data().toString(), QStringLiteral("De hoje até o início"));
        QCOMPARE(w.DBGrid1->model()->index(6, 0).data().toString(), QStringLiteral("05/04/2027"));
        QCOMPARE(detalhe(6), contaUm);

        // The balance is remembered for the next opening, in the user's settings, not the database.
        j.janela.reset();
        TFormFluxoCaixa outra;
        QCOMPARE(outra.EditSaldo->text(), QStringLiteral("1.500,00"));
    }
    QCOMPARE(QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("quintara"), QStringLiteral("financeiro"))
                 .value(QLatin1String(TFormFluxoCaixa::ChaveSaldo))
                 .toLongLong(),
             150000);
}

void TesteFluxoCaixa::escalaRedonda_data()
{
    QTest::addColumn<double>("menor");
    QTest::addColumn<double>("maior");
    QTest::addColumn<QString>("esperado");  // from | to | step

    QTest::newRow("só positivos, zero embaixo") << 0.0 << 8436.75 << QStringLiteral("0|10000|2000");
    QTest::newRow("negativos e positivos") << -4991.36 << 13428.11 << QStringLiteral("-5000|15000|5000");
    QTest::newRow("tudo zero") << 0.0 << 0.0 << QStringLiteral("0|1|1");
    QTest::newRow("centavos") << 0.0 << 3.5 << QStringLiteral("0|4|1");
    QTest::newRow("milhões") << -1234567.0 << 9876543.21 << QStringLiteral("-5000000|10000000|5000000");
    QTest::newRow("só negativos, zero em cima") << -2500.0 << 0.0 << QStringLiteral("-2500|0|500");
}

void TesteFluxoCaixa::escalaRedonda()
{
    QFETCH(double, menor);
    QFETCH(double, maior);
    QFETCH(QString, esperado);
    const EscalaValores e = ::escalaRedonda(menor, maior);
    QCOMPARE(QStringLiteral("%1|%2|%3").arg(e.menor, 0, 'f', 0).arg(e.maior, 0, 'f', 0).arg(e.passo, 0, 'f', 0), esperado);
}

void TesteFluxoCaixa::rotulosDoGrafico_data()
{
    QTest::addColumn<int>("periodo");
    QTest::addColumn<int>("datas");
    QTest::addColumn<QString>("primeira");
    QTest::addColumn<QString>("ultima");

    QTest::newRow("30 dias: todos") << 1 << 30 << QStringLiteral("01/04") << QStringLiteral("30/04");
    QTest::newRow("60 dias: um sim, um não") << 2 << 30 << QStringLiteral("01/04") << QStringLiteral("29/05");
    QTest::newRow("90 dias: um a cada três") << 3 << 30 << QStringLiteral("01/04") << QStringLiteral("27/06");
}

// What the chart writes: dates that fit, none cut short, and amounts in round steps with the
// Brazilian thousands mark.
void TesteFluxoCaixa::rotulosDoGrafico()
{
    QFETCH(int, periodo);
    QFETCH(int, datas);
    QFETCH(QString, primeira);
    QFETCH(QString, ultima);
    AmbienteTeste ambiente;
    JanelaTeste<TFormFluxoCaixa> j({conta(1, QStringLiteral("2500"), QStringLiteral("2027-04-05"))}, QStringLiteral("04/2027"));
    TFormFluxoCaixa& w = *j.janela;
    w.fixarHoje(QDate(2027, 4, 1));
    w.EditSaldo->setText(QStringLiteral("0"));
    w.ComboPeriodo->setCurrentIndex(periodo);
    w.BotaoCalcular->click();
    // The chart drops the last axes' labels and lays out the new ones on the next turns of the loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    QStringList textos;
    for (QGraphicsItem* item : w.Grafico->scene()->items())
        if (auto* texto = dynamic_cast<QGraphicsTextItem*>(item); texto && texto->isVisible())
            textos << texto->toPlainText();
    static const QRegularExpression data(QStringLiteral("^\\d\\d/\\d\\d$"));
    QStringList rotulosDeData = textos.filter(data);
    std::sort(rotulosDeData.begin(), rotulosDeData.end(), [](const QString& a, const QString& b) {
        return QDate::fromString(a + QStringLiteral("/2027"), QStringLiteral("dd/MM/yyyy")) < QDate::fromString(b + QStringLiteral("/2027"), QStringLiteral("dd/MM/yyyy"));
    });
    QCOMPARE(rotulosDeData.size(), datas);
    QCOMPARE(rotulosDeData.first(), primeira);
    QCOMPARE(rotulosDeData.last(), ultima);
    for (const QString& t : textos)
        QVERIFY2(!t.contains(QChar(0x2026)) && !t.contains(QChar(0x22EE)) && !t.contains(QStringLiteral("...")), qPrintable(t));
    for (const char* valor : {"-4.000", "-2.000", "0", "2.000", "4.000"})
        QVERIFY2(textos.contains(QLatin1String(valor)), qPrintable(textos.join(QLatin1Char(' '))));
}

void TesteFluxoCaixa::listagemEPlanilha()
{
    AmbienteTeste ambiente;
    ReportUiGravada relatorios;
    QTemporaryDir pasta;
    {
        JanelaTeste<TFormFluxoCaixa> j({conta(1, QStringLiteral("1234.5"), QStringLiteral("2027-04-05"))}, QStringLiteral("04/2027"));
        TFormFluxoCaixa& w = *j.janela;
        w.fixarHoje(QDate(2027, 4, 1));
        w.BotaoCalcular->click();
        // The listing: every column, the money ones aligned right, under the period's title.
        const QString texto = pasta.filePath(QStringLiteral("fluxo.txt"));
        relatorios.saidas = {saidaEmArquivo(ReportFileFormat::Text, texto)};
        w.BitBtn13->click();
        const QStringList paginas = paginasDoTexto(texto);
        QVERIFY(!paginas.isEmpty());
        QVERIFY2(paginas.first().contains(QStringLiteral("Fluxo de Caixa - Período: 01/04/2027 a 30/04/2027")), qPrintable(paginas.first()));
        QVERIFY(paginas.first().contains(QStringLiteral("Data         Dia")));
        QVERIFY2(paginas.first().contains(QStringLiteral("05/04/2027   segunda-feira         1.234,50           0,00")), qPrintable(paginas.first()));
        QVERIFY(paginas.first().contains(QStringLiteral("Em atraso")));

        // The spreadsheet: the day rows as the grid shows them, amounts as numbers with two
        // decimals (the balance below zero), dates as dates; the overdue row has no date.
        for (const char* extensao : {"xls", "xlsx"}) {
            const QString planilha = pasta.filePath(QStringLiteral("fluxo.") + QLatin1String(extensao));
            j.dialogos.textos.clear();
            j.dialogos.arquivosEscolhidos = {planilha};
            w.btn1->click();
            QCOMPARE(j.dialogos.textos, QStringList{"Procedimento concluído com sucesso!"});
            const PlanilhaLida lida = lerPlanilha(planilha);
            QCOMPARE(lida.erro, QString());
            QCOMPARE(lida.folha, QStringLiteral("Planilha1"));
            const auto celula = [&](int linha, int coluna) {
                const CelulaLida c = lida.celula(linha, coluna);
                return c.tipo + QLatin1Char(':') + c.valor + QLatin1Char('|') + c.formato;
            };
            QCOMPARE(celula(0, 0), QStringLiteral("texto:Data|General"));
            QCOMPARE(celula(1, 0), QStringLiteral("vazia:|General"));
            QCOMPARE(celula(1, 1), QStringLiteral("texto:Em atraso|General"));
            QCOMPARE(celula(1, 2), QStringLiteral("numero:0|#,##0.00"));
            QCOMPARE(celula(6, 0), QStringLiteral("data:2027-04-05|dd/mm/yyyy"));
            QCOMPARE(celula(6, 1), QStringLiteral("texto:segunda-feira|General"));
            QCOMPARE(celula(6, 2), QStringLiteral("numero:1234.5|#,##0.00"));
            QCOMPARE(celula(6, 7), QStringLiteral("numero:-1234.5|#,##0.00"));
        }

        // A balance beyond what the sheet keeps to the cent: the file is refused, not rounded.
        w.EditSaldo->setText(QStringLiteral("-9.999.999.999.999,99"));
        w.BotaoCalcular->click();
        const QString grande = pasta.filePath(QStringLiteral("grande.xls"));
        j.dialogos.textos.clear();
        j.dialogos.arquivosEscolhidos = {grande};
        w.btn1->click();
        QCOMPARE(j.dialogos.textos, QStringList{QStringLiteral("Não foi possível gravar a planilha \"%1\": o valor -10.000.000.001.234,49 "
                                                               "tem mais algarismos do que a planilha guarda sem arredondar.")
                                                    .arg(grande)});
        QVERIFY(!QFileInfo::exists(grande));
    }
}

// The bank accounts' closing balances up to the day before the forecast starts, summed, take the
// place of the typed balance; a balance of a later day does not count; with none, the typed one
// stays and the user is told.
void TesteFluxoCaixa::saldoDoBanco()
{
    AmbienteTeste ambiente;
    JanelaTeste<TFormFluxoCaixa> j({}, QStringLiteral("04/2027"));
    TFormFluxoCaixa& w = *j.janela;
    w.fixarHoje(QDate(2027, 4, 1));
    w.EditSaldo->setText(QStringLiteral("10,00"));
    w.BotaoCalcular->click();
    w.BotaoSaldoBanco->click();
    QCOMPARE(j.dialogos.textos, QStringList{"Nenhum extrato bancário importado traz o saldo da conta até 31/03/2027."});
    QCOMPARE(w.EditSaldo->text(), QStringLiteral("10,00"));

    const auto conta = [](const char* numero, const char* saldo, const QDate& dia) {
        ContaOfx c;
        c.banco = QStringLiteral("001");
        c.conta = QLatin1String(numero);
        c.moeda = QStringLiteral("BRL");
        c.saldo = Dinheiro::deTexto(QLatin1String(saldo));
        c.dataSaldo = dia;
        return c;
    };
    auto c = j.banco.conectar();
    importarExtratoBancario(*c, {QStringLiteral("marco.ofx"), impressaoDoArquivo("marco"),
                                 {conta("111", "1.000,00", QDate(2027, 3, 31)), conta("222", "-250,50", QDate(2027, 3, 30))}},
                            {QStringLiteral("RITA"), QString()});
    importarExtratoBancario(*c, {QStringLiteral("abril.ofx"), impressaoDoArquivo("abril"), {conta("111", "5.000,00", QDate(2027, 4, 5))}},
                            {QStringLiteral("RITA"), QString()});
    j.dialogos.textos.clear();
    w.BotaoSaldoBanco->click();
    QCOMPARE(j.dialogos.textos, QStringList());
    QCOMPARE(w.EditSaldo->text(), QStringLiteral("749,50"));
    QCOMPARE(w.fluxo().dias.first().saldo, Dinheiro::deCentavos(74950));
}


namespace {

// A sale of three card installments of 96,00 (no fee) on 14/04, 14/05 and 14/06/2010, a bill of
// 150,00 on 20/03 and today 16/03/2010: the month goes below zero from the 20th.
QStringList vendaEmTresEConta(const QString& valorDaConta)
{
    return QStringList{forma(1, QStringLiteral("VISA 3"), 30, 3, QStringLiteral("0"), QStringLiteral("S")),
                       conta(1, valorDaConta, QStringLiteral("2010-03-20"))}
           + venda(1, QStringLiteral("VISA 3"), QStringLiteral("288"), QStringLiteral("2010-03-15"));
}

// The window with today on 16/03/2010 and a zero opening balance, the forecast worked out.
void calcularEm16DeMarco(TFormFluxoCaixa& w)
{
    w.fixarHoje(QDate(2010, 3, 16));
    w.EditSaldo->setText(QStringLiteral("0"));
    w.BotaoCalcular->click();
}

QString celulaDaGrade(DBGrid& grade, int linha, int coluna)
{
    return grade.model()->index(linha, coluna).data().toString();
}

QStringList linhaDaTabela(QTableWidget& tabela, int linha)
{
    QStringList textos;
    for (int c = 0; c < tabela.columnCount(); ++c)
        textos << (tabela.item(linha, c) ? tabela.item(linha, c)->text() : QString());
    return textos;
}

} // namespace

// The panel over the forecast: the installments still to come, the simulation of the ticked ones
// under each model, the cheapest cover of the negative days beside the overdraft, the second
// balance in the grid and the chart, bad rates refused, the rates kept for next time.
void TesteFluxoCaixa::antecipacao()
{
    AmbienteTeste ambiente;
    {
        JanelaTeste<TFormFluxoCaixa> j(vendaEmTresEConta(QStringLiteral("150")), QStringLiteral("03/2010"));
        TFormFluxoCaixa& w = *j.janela;
        PainelAntecipacao& p = *w.Antecipacao;
        calcularEm16DeMarco(w);
        QCOMPARE(w.LabelNegativo->text(), QStringLiteral("Saldo negativo a partir de 20/03/2010"));
        QCOMPARE(p.TabelaParcelas->rowCount(), 3);
        QCOMPARE(linhaDaTabela(*p.TabelaParcelas, 2),
                 (QStringList{"14/06/2010", "90", "96,00", "VISA 3, parcela 3 de 3", "Pedido 01/1 - Cliente 1"}));

        // Without a rate, or with one that is not a percentage, nothing is worked out.
        for (const char* taxa : {"", "abc", "-1", "150", "2.5"}) {
            j.dialogos.textos.clear();
            p.EditTaxa->setText(QLatin1String(taxa));
            p.BotaoSimular->click();
            QCOMPARE(j.dialogos.textos.size(), 1);
            QVERIFY2(j.dialogos.textos.at(0).contains(QStringLiteral("taxa"), Qt::CaseInsensitive), qPrintable(j.dialogos.textos.at(0)));
        }
        QCOMPARE(p.Proposta.recordCount(), 0);

        // Nothing ticked and no amount: the user is told what to do.
        p.EditTaxa->setText(QStringLiteral("2,5"));
        j.dialogos.textos.clear();
        p.BotaoSimular->click();
        QCOMPARE(j.dialogos.textos, QStringList{"Marque as parcelas a antecipar ou digite o valor desejado."});

        // The three installments: pro rata, then compound.
        for (int i = 0; i < 3; ++i)
            p.TabelaParcelas->item(i, 0)->setCheckState(Qt::Checked);
        p.BotaoSimular->click();
        QVERIFY2(p.LabelResultado->text().contains(QStringLiteral("Recebido hoje: R$ 273,76. Custo: R$ 14,24. "
                                                                  "Taxa efetiva: 2,50 % ao mês (juros simples), 2,61 % ao mês (compostos).")),
                 qPrintable(p.LabelResultado->text()));
        QCOMPARE(p.Proposta.recordCount(), 3);
        QCOMPARE(celulaDaGrade(*p.GradeProposta, 1, 7), QStringLiteral("91,28"));
        // The balance with the advance beside the forecast's: 273,76 in from today, the bill on the 20th.
        QCOMPARE(celulaDaGrade(*w.DBGrid1, 16, 8), QStringLiteral("273,76"));
        QCOMPARE(celulaDaGrade(*w.DBGrid1, 20, 8), QStringLiteral("123,76"));
        QCOMPARE(celulaDaGrade(*w.DBGrid1, 20, 7), QStringLiteral("-150,00"));
        QCOMPARE(celulaDaGrade(*w.DBGrid1, 15, 8), QString());  // yesterday: no advance reaches it
        const auto series = w.Grafico->chart()->series();
        QVERIFY(std::any_of(series.begin(), series.end(), [](QAbstractSeries* s) { return s->name() == QStringLiteral("Saldo com antecipação"); }));
        p.ComboModelo->setCurrentIndex(1);
        p.BotaoSimular->click();
        QVERIFY2(p.LabelResultado->text().contains(QStringLiteral("Recebido hoje: R$ 274,34. Custo: R$ 13,66.")), qPrintable(p.LabelResultado->text()));

        // An amount asked for: the nearest installments first, the last in part.
        p.ComboModelo->setCurrentIndex(0);
        p.EditValor->setText(QStringLiteral("100"));
        p.BotaoSimular->click();
        QVERIFY2(p.LabelResultado->text().contains(QStringLiteral("Recebido hoje: R$ 100,00.")), qPrintable(p.LabelResultado->text()));
        QCOMPARE(celulaDaGrade(*p.GradeProposta, 1, 6), QStringLiteral("6,65"));
        p.EditValor->setText(QStringLiteral("10'; drop table PAGPEDID"));
        j.dialogos.textos.clear();
        p.BotaoSimular->click();
        QCOMPARE(j.dialogos.textos, QStringList{"Valor desejado inválido: digite um valor positivo em reais, como 1.500,00."});
        p.BotaoLimpar->click();
        QCOMPARE(p.Proposta.recordCount(), 0);
        QCOMPARE(celulaDaGrade(*w.DBGrid1, 16, 8), QString());

        // The cover in whole installments: the two nearest (7,04) beat the first and the last (9,52);
        // the overdraft at 8 % a month costs 4,80 for the twelve days of 150,00 and is cheaper.
        p.EditChequeEspecial->setText(QStringLiteral("8"));
        p.BotaoCobrir->click();
        QVERIFY2(p.LabelResultado->text().contains(QStringLiteral("Recebido hoje: R$ 184,96. Custo: R$ 7,04.")), qPrintable(p.LabelResultado->text()));
        QCOMPARE(celulaDaGrade(*w.DBGrid1, 20, 8), QStringLiteral("34,96"));
        QCOMPARE(linhaDaTabela(*p.TabelaCorridas, 0), (QStringList{"20/03/2010", "31/03/2010", "150,00", "7,04", "4,80", "cheque especial"}));
        // By amount: the first whole and 59,23 of the second.
        p.ComboForma->setCurrentIndex(1);
        p.BotaoCobrir->click();
        QVERIFY2(p.LabelResultado->text().contains(QStringLiteral("Recebido hoje: R$ 150,00. Custo: R$ 5,23.")), qPrintable(p.LabelResultado->text()));
        QCOMPARE(celulaDaGrade(*w.DBGrid1, 20, 8), QStringLiteral("0,00"));

        // A new forecast clears the advance worked out on the old one.
        w.BotaoCalcular->click();
        QCOMPARE(p.Proposta.recordCount(), 0);
        QCOMPARE(celulaDaGrade(*w.DBGrid1, 20, 8), QString());

        // The rates come back in the next window.
        j.janela.reset();
        TFormFluxoCaixa outra;
        QCOMPARE(outra.Antecipacao->EditTaxa->text(), QStringLiteral("2,50"));
        QCOMPARE(outra.Antecipacao->EditChequeEspecial->text(), QStringLiteral("8,00"));
        QCOMPARE(outra.Antecipacao->ComboForma->currentIndex(), 1);
    }
}

// A bill the card money cannot reach is named with what is missing; with no card money at all the
// simulation says there is nothing to advance; a month with no day below zero has nothing to cover.
void TesteFluxoCaixa::antecipacaoSemCobertura()
{
    AmbienteTeste ambiente;
    {
        JanelaTeste<TFormFluxoCaixa> j(vendaEmTresEConta(QStringLiteral("1000")), QStringLiteral("03/2010"));
        TFormFluxoCaixa& w = *j.janela;
        PainelAntecipacao& p = *w.Antecipacao;
        calcularEm16DeMarco(w);
        p.EditTaxa->setText(QStringLiteral("2,5"));
        p.ComboForma->setCurrentIndex(0);
        p.BotaoCobrir->click();
        const QString falta = QStringLiteral("As parcelas de cartão a receber não bastam para cobrir 20/03/2010 a 31/03/2010 (faltam até R$ 726,24).");
        QCOMPARE(j.dialogos.textos, QStringList{falta});
        QCOMPARE(p.LabelResultado->text(), falta);
        QCOMPARE(p.Proposta.recordCount(), 0);
        QCOMPARE(linhaDaTabela(*p.TabelaCorridas, 0).mid(0, 4), (QStringList{"20/03/2010", "31/03/2010", "1.000,00", "-"}));

        w.EditSaldo->setText(QStringLiteral("2.000"));
        w.BotaoCalcular->click();
        p.BotaoCobrir->click();
        QCOMPARE(p.LabelResultado->text(), QStringLiteral("Nenhum dia fica negativo a partir de hoje: não há o que cobrir."));
    }
    {
        JanelaTeste<TFormFluxoCaixa> j({conta(1, QStringLiteral("10"), QStringLiteral("2010-03-20"))}, QStringLiteral("03/2010"));
        TFormFluxoCaixa& w = *j.janela;
        calcularEm16DeMarco(w);
        w.Antecipacao->EditTaxa->setText(QStringLiteral("2,5"));
        w.Antecipacao->BotaoSimular->click();
        QCOMPARE(j.dialogos.textos, QStringList{"Não há parcelas de cartão a receber depois de hoje para antecipar."});
        j.dialogos.textos.clear();
        w.Antecipacao->BotaoCobrir->click();
        QCOMPARE(j.dialogos.textos, QStringList{"As parcelas de cartão a receber não bastam para cobrir 20/03/2010 a 31/03/2010 (faltam até R$ 10,00)."});
    }
}

// The proposal printed and exported as the other grids are, and the forecast's listing with the
// balance after the advance.
void TesteFluxoCaixa::antecipacaoListagemEPlanilha()
{
    AmbienteTeste ambiente;
    ReportUiGravada relatorios;
    QTemporaryDir pasta;
    {
        JanelaTeste<TFormFluxoCaixa> j(vendaEmTresEConta(QStringLiteral("150")), QStringLiteral("03/2010"));
        TFormFluxoCaixa& w = *j.janela;
        PainelAntecipacao& p = *w.Antecipacao;
        calcularEm16DeMarco(w);
        p.EditTaxa->setText(QStringLiteral("2,5"));
        p.ComboForma->setCurrentIndex(0);

        // Nothing to print before a simulation.
        p.BotaoImprimir->click();
        QCOMPARE(j.dialogos.textos, QStringList{"Simule uma antecipação ou cubra os dias negativos antes de imprimir."});

        p.BotaoCobrir->click();
        const QString texto = pasta.filePath(QStringLiteral("antecipacao.txt"));
        relatorios.saidas = {saidaEmArquivo(ReportFileFormat::Text, texto)};
        p.BotaoImprimir->click();
        const QStringList paginas = paginasDoTexto(texto);
        QVERIFY(!paginas.isEmpty());
        QVERIFY2(paginas.first().contains(QStringLiteral("Antecipação de Recebíveis - Em: 16/03/2010")), qPrintable(paginas.first()));
        QVERIFY2(paginas.first().contains(QStringLiteral("14/05/2010")) && paginas.first().contains(QStringLiteral("91,28")), qPrintable(paginas.first()));

        const QString listagem = pasta.filePath(QStringLiteral("fluxo.txt"));
        relatorios.saidas = {saidaEmArquivo(ReportFileFormat::Text, listagem)};
        w.BitBtn13->click();
        const QStringList dias = paginasDoTexto(listagem);
        QVERIFY(!dias.isEmpty());
        QVERIFY2(dias.first().contains(QStringLiteral("Saldo com antecipação")), qPrintable(dias.first()));
        QVERIFY2(dias.first().contains(QStringLiteral("-150,00")) && dias.first().contains(QStringLiteral("34,96")), qPrintable(dias.first()));

        const QString planilha = pasta.filePath(QStringLiteral("antecipacao.xlsx"));
        j.dialogos.textos.clear();
        j.dialogos.arquivosEscolhidos = {planilha};
        p.BotaoExcel->click();
        QCOMPARE(j.dialogos.textos, QStringList{"Procedimento concluído com sucesso!"});
        const PlanilhaLida lida = lerPlanilha(planilha);
        QCOMPARE(lida.erro, QString());
        QCOMPARE(lida.celula(0, 7).valor, QStringLiteral("Recebido hoje"));
        QCOMPARE(lida.celula(1, 0).valor, QStringLiteral("2010-04-14"));
        QCOMPARE(lida.celula(2, 7).valor, QStringLiteral("91.28"));
        QCOMPARE(lida.celula(2, 8).valor, QStringLiteral("4.72"));
    }
}
QTEST_MAIN(TesteFluxoCaixa)
#include "tst_fluxocaixa.moc"
