// Several stations at once, each a process of its own, through the test run's server as through
// the central server; then the server stopped or frozen in the middle of an operation. After each
// case the whole database is checked with queries.
#include "AmbienteTeste.h"
#include "ConexaoFirebird.h"
#include "ErroBanco.h"
#include "ServidorTeste.h"
#include "VendasNoCartao.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <memory>
#include <vector>

namespace {

using ServidorTeste::parametrosPrincipal;

void executar(const QStringList& comandos)
{
    auto conexao = ConexaoFirebird::anexar(parametrosPrincipal());
    for (const QString& c : comandos)
        conexao->executar(c);
}

QStringList consultar(const QString& sql)
{
    return linhas(*ConexaoFirebird::anexar(parametrosPrincipal()), sql);
}

QString umValor(const QString& sql)
{
    return consultar(sql).value(0);
}

// One station process. It reports "pronto" once attached and prepared; each line it is sent runs
// its operation once more, and each run answers with one line.
class Estacao
{
public:
    Estacao(const QStringList& operacao, const QString& limites = QStringLiteral("10,15,5"))
    {
        processo_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        processo_.start(QStringLiteral(PROGRAMA_ESTACAO), QStringList{ServidorTeste::databasePrincipal(), limites} + operacao);
    }
    ~Estacao()
    {
        processo_.closeWriteChannel();
        if (!processo_.waitForFinished(10000))
            processo_.kill();
    }
    // Waits for the next line the station prints; empty when none came within the time.
    QString linha(int milissegundos = 60000)
    {
        QElapsedTimer tempo;
        tempo.start();
        while (!processo_.canReadLine() && tempo.elapsed() < milissegundos)
            processo_.waitForReadyRead(100);
        return QString::fromUtf8(processo_.readLine()).trimmed();
    }
    void largar() { processo_.write("\n"); }
    int encerrar()
    {
        processo_.closeWriteChannel();
        processo_.waitForFinished(30000);
        return processo_.exitCode();
    }

private:
    QProcess processo_;
};

using Estacoes = std::vector<std::unique_ptr<Estacao>>;

// Starts the stations, waits until every one is ready, sends all the start signal at once and
// gives what each printed.
QStringList correr(Estacoes& estacoes)
{
    for (auto& e : estacoes) {
        const QString pronto = e->linha();
        if (pronto != QLatin1String("pronto"))
            return {QStringLiteral("não ficou pronta: ") + pronto};
    }
    for (auto& e : estacoes)
        e->largar();
    QStringList resultados;
    for (auto& e : estacoes)
        resultados << e->linha();
    return resultados;
}

QStringList plano(int n)
{
    QStringList comandos;
    for (int c = 1; c <= n; ++c)
        comandos << QStringLiteral("insert into PLANODECONTAS (CODPLANOCT, DESPESA, DIAVENCIMENTO, VALORMEDIO12MESES) values (%1, 'Plano %1', %2, 10)")
                        .arg(c)
                        .arg(c % 28 + 1);
    return comandos;
}

// The month as the sales program leaves it: its sales not yet stamped with their competência;
// and the competência stored, for the receivables window to open on.
QStringList mesPorAbrir(int vendas)
{
    return vendasNoCartao(vendas) << QStringLiteral("update PAGPEDID set INFOR1 = null")
                                  << QStringLiteral("insert into DADOSCORR (COMPETENCIA) values ('03/2010')");
}

QStringList vendasIncoerentes()
{
    return ::vendasIncoerentes(*ConexaoFirebird::anexar(parametrosPrincipal()));
}

} // namespace

class TesteEstacoes : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void insercoesSimultaneas_data();
    void insercoesSimultaneas();
    void mesmaContaAoMesmoTempo_data();
    void mesmaContaAoMesmoTempo();
    void geracaoSimultanea();
    void recebimentoSimultaneo();
    void vendasDuranteAPassagem();
    void duasEstacoesAbremOMesmoMes();
    void outraEstacaoSeguraOMes_data();
    void outraEstacaoSeguraOMes();
    void servidorCaiNoMeio_data();
    void servidorCaiNoMeio();

private:
    // The stations' own files (a pass's list of sales left behind) go to a folder of the test's.
    AmbienteTeste ambiente_;
};

void TesteEstacoes::init()
{
    EXIGIR_SERVIDOR_TESTE();
    ServidorTeste::recriarBancoPrincipal();
}

void TesteEstacoes::cleanup()
{
    if (!ServidorTeste::disponivel())
        return;
    // A failed case must not leave the server stopped or frozen for the next.
    ServidorTeste::iniciar();
    ServidorTeste::descongelar();
}

void TesteEstacoes::insercoesSimultaneas_data()
{
    QTest::addColumn<QString>("operacao");
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("chave");
    QTest::addColumn<QString>("descricao");
    QTest::newRow("plano de contas") << "plano" << "PLANODECONTAS" << "CODPLANOCT" << "DESPESA";
    QTest::newRow("contas a pagar") << "contas" << "CTAPAGAR" << "CODCTAPAGAR" << "DESCRICAO";
}

void TesteEstacoes::insercoesSimultaneas()
{
    QFETCH(QString, operacao);
    QFETCH(QString, tabela);
    QFETCH(QString, chave);
    QFETCH(QString, descricao);
    constexpr int PorEstacao = 15;
    Estacoes estacoes;
    for (int e = 1; e <= 4; ++e)
        estacoes.push_back(std::make_unique<Estacao>(
            QStringList{operacao, QString::number(PorEstacao), QStringLiteral("E%1-").arg(e), QStringLiteral("03/2024")}));
    const QStringList resultados = correr(estacoes);

    // Every row of every station landed once, under the key the station shows for it.
    for (int e = 0; e < 4; ++e) {
        QVERIFY2(resultados.at(e).startsWith(QLatin1String("ok ")), qPrintable(resultados.at(e)));
        const QStringList chaves = resultados.at(e).mid(3).split(QLatin1Char(' '));
        QCOMPARE(chaves.size(), PorEstacao);
        for (int r = 0; r < PorEstacao; ++r)
            QCOMPARE(umValor(QStringLiteral("select %1 from %2 where %3 = %4").arg(descricao, tabela, chave, chaves.at(r))),
                     QStringLiteral("E%1-%2").arg(e + 1).arg(r + 1));
    }
    QCOMPARE(consultar(QStringLiteral("select count(*), count(distinct %1), count(distinct %2) from %3").arg(chave, descricao, tabela)),
             QStringList{QStringLiteral("60|60|60")});
    for (auto& e : estacoes)
        QCOMPARE(e->encerrar(), 0);
}

void TesteEstacoes::mesmaContaAoMesmoTempo_data()
{
    QTest::addColumn<QStringList>("primeira");
    QTest::addColumn<QStringList>("segunda");
    QTest::addColumn<QStringList>("finais");
    // Different columns: both land, whichever applies first.
    QTest::newRow("quita e altera o valor") << QStringList{"quitar", "1"} << QStringList{"valor", "1", "15000"}
                                            << QStringList{"150,00|100,00|Pago"};
    // The same column: the last apply wins.
    QTest::newRow("dois valores") << QStringList{"valor", "1", "15000"} << QStringList{"valor", "1", "20000"}
                                  << QStringList{"150,00||A pagar", "200,00||A pagar"};
}

void TesteEstacoes::mesmaContaAoMesmoTempo()
{
    QFETCH(QStringList, primeira);
    QFETCH(QStringList, segunda);
    QFETCH(QStringList, finais);
    // Free, the two applies rarely meet; held by a third connection that then lets go, both wait
    // for the row and meet for sure: one goes through, the other is refused.
    for (const bool retida : {false, true}) {
        executar({QStringLiteral("delete from CTAPAGAR"),
                  QStringLiteral("insert into CTAPAGAR (CODCTAPAGAR, CODPLANOCT, DESCRICAO, VALOR, VENCIMENTO, SITUACAO, COMPETENCIA) "
                                 "values (1, 0, 'Aluguel', 100, '2024-03-10', 'A pagar', '03/2024')")});
        Estacoes estacoes;
        estacoes.push_back(std::make_unique<Estacao>(primeira));
        estacoes.push_back(std::make_unique<Estacao>(segunda));
        std::unique_ptr<ConexaoFirebird> outra = ConexaoFirebird::anexar(parametrosPrincipal());
        TransacaoFirebird retencao(*outra);
        if (retida)
            retencao.executar(QStringLiteral("update CTAPAGAR set OBSERVACOES = null where CODCTAPAGAR = 1"));
        QCOMPARE(estacoes[0]->linha(), QStringLiteral("pronto"));
        QCOMPARE(estacoes[1]->linha(), QStringLiteral("pronto"));
        estacoes[0]->largar();
        estacoes[1]->largar();
        if (retida) {
            QTest::qWait(1000);
            retencao.rollback();
        }
        int recusadas = 0;
        for (auto& e : estacoes) {
            const QString resultado = e->linha();
            if (resultado == QLatin1String("ok pendentes 0"))
                continue;
            // This apply was refused, its change pending; sent again it goes through.
            QVERIFY2(resultado.contains(QStringLiteral("O registro está em uso por outra estação")), qPrintable(resultado));
            ++recusadas;
            e->largar();
            QCOMPARE(e->linha(), QStringLiteral("ok pendentes 0"));
        }
        if (retida)
            QCOMPARE(recusadas, 1);
        const QString final = umValor(QStringLiteral("select VALOR, VALORPAGO, SITUACAO from CTAPAGAR"));
        QVERIFY2(finais.contains(final), qPrintable(final));
        QCOMPARE(umValor(QStringLiteral("select DESCRICAO, VENCIMENTO, count(*) from CTAPAGAR group by DESCRICAO, VENCIMENTO")),
                 QStringLiteral("Aluguel|2024-03-10|1"));
    }
}

void TesteEstacoes::geracaoSimultanea()
{
    executar(plano(200) << QStringLiteral("insert into CTAPAGAR (CODCTAPAGAR, CODPLANOCT, DESCRICAO, COMPETENCIA) values (900, 0, 'Manual', '03/2024')"));
    Estacoes estacoes;
    for (int e = 0; e < 3; ++e)
        estacoes.push_back(std::make_unique<Estacao>(QStringList{"gerar", "03/2024"}));
    const QStringList resultados = correr(estacoes);
    int geradas = 0;
    for (const QString& r : resultados) {
        QVERIFY2(r.startsWith(QLatin1String("ok geradas ")), qPrintable(r));
        geradas += r.section(QLatin1Char(' '), 2).toInt();
    }
    QCOMPARE(geradas, 200);
    QCOMPARE(consultar(QStringLiteral("select count(*), count(distinct CODPLANOCT) from CTAPAGAR where CODPLANOCT <> 0")),
             QStringList{QStringLiteral("200|200")});
    QCOMPARE(umValor(QStringLiteral("select count(*) from CTAPAGAR where CODPLANOCT = 0")), QStringLiteral("1"));
}

void TesteEstacoes::recebimentoSimultaneo()
{
    executar(vendasNoCartao(60));
    Estacoes estacoes;
    for (int e = 0; e < 3; ++e)
        estacoes.push_back(std::make_unique<Estacao>(QStringList{"receber", "03/2010"}));
    for (const QString& r : correr(estacoes))
        QVERIFY2(r.startsWith(QLatin1String("ok ")), qPrintable(r));
    // 30 sales in three installments, 30 single payments: each expanded once, all received.
    QCOMPARE(vendasIncoerentes(), QStringList());
    QCOMPARE(consultar(QStringLiteral("select count(*), count(VALORPAGO) from PAGPEDID")), QStringList{QStringLiteral("120|120")});
}

void TesteEstacoes::vendasDuranteAPassagem()
{
    executar(vendasNoCartao(40));
    Estacoes estacoes;
    estacoes.push_back(std::make_unique<Estacao>(QStringList{"vender", "1000", "80"}));
    for (int e = 0; e < 2; ++e)
        estacoes.push_back(std::make_unique<Estacao>(QStringList{"receber", "03/2010"}));
    for (const QString& r : correr(estacoes))
        QVERIFY2(r.startsWith(QLatin1String("ok ")), qPrintable(r));
    // A sale that came in during the pass was processed whole or left for the next pass.
    QCOMPARE(vendasIncoerentes(), QStringList());
    QCOMPARE(umValor(QStringLiteral("select count(*) from PEDIDOS")), QStringLiteral("120"));

    // The next pass takes what was left: 100 sales in three installments, 20 single payments.
    Estacoes depois;
    depois.push_back(std::make_unique<Estacao>(QStringList{"receber", "03/2010"}));
    QVERIFY(correr(depois).value(0).startsWith(QLatin1String("ok ")));
    QCOMPARE(vendasIncoerentes(), QStringList());
    QCOMPARE(consultar(QStringLiteral("select count(*), count(VALORPAGO) from PAGPEDID")), QStringList{QStringLiteral("320|320")});
}

void TesteEstacoes::duasEstacoesAbremOMesmoMes()
{
    // 200 sales as the sales program left them. A third connection holds their rows while both
    // stations start, then lets go: both windows stamp the same rows at the same moment, then pass
    // the same sales, one waiting for the other.
    const QString pagamentos = QStringLiteral("select count(*), count(VALORPAGO), sum(VALORPAGO), count(INFOR1) from PAGPEDID");
    const QString linhasPorVenda = QStringLiteral(
        "select LINHAS, count(*) from (select count(*) LINHAS from PAGPEDID group by ESTACAO, NPEDIDO) group by LINHAS");
    for (int tentativa = 1; tentativa <= 10; ++tentativa) {
        executar({QStringLiteral("delete from PAGPEDID"), QStringLiteral("delete from PEDIDOS"), QStringLiteral("delete from FORMASPG"),
                  QStringLiteral("delete from DADOSCORR")});
        executar(mesPorAbrir(200));
        Estacoes estacoes;
        for (int e = 0; e < 2; ++e)
            estacoes.push_back(std::make_unique<Estacao>(QStringList{"abrir", "03/2010"}));
        std::unique_ptr<ConexaoFirebird> outra = ConexaoFirebird::anexar(parametrosPrincipal());
        TransacaoFirebird retida(*outra);
        retida.executar(QStringLiteral("update PAGPEDID set OBS = null"));
        for (auto& e : estacoes)
            QCOMPARE(e->linha(), QStringLiteral("pronto"));
        for (auto& e : estacoes)
            e->largar();
        QTest::qWait(500);
        retida.rollback();
        QStringList resultados;
        for (auto& e : estacoes)
            resultados << e->linha();
        // Both windows open on the settled month: of its sales seven are paid within March.
        QVERIFY2(resultados == QStringList(2, QStringLiteral("ok aberta, listadas 7")),
                 qPrintable(QStringLiteral("tentativa %1: ").arg(tentativa) + resultados.join(QStringLiteral(" / "))));
        // 100 sales in three installments of 28,80, 100 single payments of 87,30: each once.
        QCOMPARE(vendasIncoerentes(), QStringList());
        QCOMPARE(consultar(linhasPorVenda), (QStringList{"1|100", "3|100"}));
        QCOMPARE(consultar(pagamentos), QStringList{"400|400|17370,00|400"});
    }
}

void TesteEstacoes::outraEstacaoSeguraOMes_data()
{
    QTest::addColumn<bool>("carimbado");      // the month stamped before (by an earlier opening)
    QTest::addColumn<QString>("retencao");    // what the other station holds, uncommitted
    QTest::addColumn<bool>("soltaLogo");      // it commits a second later; else it holds on
    QTest::addColumn<QString>("limites");
    QTest::addColumn<QString>("resposta");
    QTest::addColumn<QString>("entao");       // rows, received, stamped, after the answer

    const QString carimbo = QStringLiteral("update PAGPEDID set INFOR1 = '03/2010' where INFOR1 is null");
    const QString vendaLiquidada = QStringLiteral(
        "update PAGPEDID set VALORPAGO = 87.30, DATAPAGTO = '2010-04-20', INFOR1 = '04/2010' where CODPAGPED = 20");
    const QString vendaSegura = QStringLiteral("update PAGPEDID set OBS = 'outra estação' where CODPAGPED = 21");
    const QString aberta = QStringLiteral("ok aberta, listadas 1");
    const QString recusada = QStringLiteral("erro: Outra estação está processando as contas a receber deste mês. "
                                            "Abra a janela de novo daqui a pouco.");

    // The other station's stamp or pass commits within the bound: the window waits and opens on
    // the settled month.
    QTest::newRow("carimbo de outra estação, gravado logo") << false << carimbo << true << "10,15,5" << aberta << "80|80|80";
    QTest::newRow("venda passada por outra estação, gravada logo") << true << vendaLiquidada << true << "10,15,5" << aberta << "80|80|80";
    // Past the bound the window does not open. Stopped at its stamp, nothing changed; stopped at
    // sale 21 (due on the 22nd), the 33 sales listed before it are stored whole and the 7 from it
    // on are left to the other station.
    QTest::newRow("carimbo de outra estação além do limite") << false << carimbo << false << "2,5,3" << recusada << "40|0|0";
    QTest::newRow("venda segura por outra estação além do limite") << true << vendaSegura << false << "2,5,3" << recusada << "72|65|72";
}

void TesteEstacoes::outraEstacaoSeguraOMes()
{
    QFETCH(bool, carimbado);
    QFETCH(QString, retencao);
    QFETCH(bool, soltaLogo);
    QFETCH(QString, limites);
    QFETCH(QString, resposta);
    QFETCH(QString, entao);
    executar(mesPorAbrir(40));
    if (carimbado)
        executar({QStringLiteral("update PAGPEDID set INFOR1 = '03/2010'")});
    Estacoes estacoes;
    estacoes.push_back(std::make_unique<Estacao>(QStringList{"abrir", "03/2010"}, limites));
    Estacao& estacao = *estacoes.front();
    std::unique_ptr<ConexaoFirebird> outra = ConexaoFirebird::anexar(parametrosPrincipal());
    TransacaoFirebird retida(*outra);
    retida.executar(retencao);

    QCOMPARE(estacao.linha(), QStringLiteral("pronto"));
    QElapsedTimer tempo;
    tempo.start();
    estacao.largar();
    if (soltaLogo) {
        QTest::qWait(1000);
        retida.commit();
    }
    QCOMPARE(estacao.linha(), resposta);
    // It did wait for the other station.
    QVERIFY2(tempo.elapsed() >= 900, qPrintable(QString::number(tempo.elapsed())));
    if (!soltaLogo)
        retida.rollback();
    QCOMPARE(vendasIncoerentes(), QStringList());
    const QString pagamentos = QStringLiteral("select count(*), count(VALORPAGO), count(INFOR1) from PAGPEDID");
    QCOMPARE(consultar(pagamentos), QStringList{entao});

    // Opened again once the other station is done, the window finds the month settled.
    estacao.largar();
    QCOMPARE(estacao.linha(), QStringLiteral("ok aberta, listadas 1"));
    QCOMPARE(vendasIncoerentes(), QStringList());
    QCOMPARE(consultar(pagamentos), QStringList{"80|80|80"});
}

void TesteEstacoes::servidorCaiNoMeio_data()
{
    QTest::addColumn<QStringList>("preparo");
    QTest::addColumn<QString>("retencao");
    QTest::addColumn<QStringList>("operacao");
    QTest::addColumn<QString>("consulta");
    QTest::addColumn<QString>("antes");
    QTest::addColumn<QString>("depois");
    QTest::addColumn<bool>("congelado");

    // Each operation is stopped in its middle, and then the server stops, or goes silent. The
    // generation and the pass stop themselves at a progress report, after 100 chart rows made or
    // 100 sales expanded, and go on once the server is down: a row held for them would be waited
    // for only up to the lock bound, and a server slow to stop would find them done. A post has no
    // middle but its wait for the payable another connection keeps.
    const QStringList geracao = plano(300);
    const QString contaGerada = QStringLiteral("select count(*), count(distinct CODPLANOCT) from CTAPAGAR where CODPLANOCT <> 0");
    const QStringList recebimento = vendasNoCartao(120);
    const QString recebidas = QStringLiteral("select count(*), count(VALORPAGO) from PAGPEDID");
    const QStringList conta{QStringLiteral(
        "insert into CTAPAGAR (CODCTAPAGAR, CODPLANOCT, DESCRICAO, VALOR, VENCIMENTO, SITUACAO, COMPETENCIA) "
        "values (1, 0, 'Aluguel', 100, '2024-03-10', 'A pagar', '03/2024')")};
    const QString retemConta = QStringLiteral("update CTAPAGAR set OBSERVACOES = 'outra estação' where CODCTAPAGAR = 1");
    const QString valorDaConta = QStringLiteral("select VALOR, OBSERVACOES from CTAPAGAR");

    for (const bool congelado : {false, true}) {
        const char* falha = congelado ? "servidor congelado" : "servidor parado";
        QTest::addRow("geração do mês, %s", falha) << geracao << QString() << QStringList{"gerar", "03/2024", "100"} << contaGerada
                                                  << "0|0" << "300|300" << congelado;
        // The second run lists the month again: the 60 sales in installments have 180 rows then.
        QTest::addRow("passagem dos cartões, %s", falha) << recebimento << QString() << QStringList{"receber", "03/2010", "100"} << recebidas
                                                       << "120|0" << "240|240" << congelado;
        QTest::addRow("gravação de uma conta, %s", falha) << conta << retemConta << QStringList{"valor", "1", "15000"} << valorDaConta
                                                        << "100,00|" << "150,00|" << congelado;
    }
}

void TesteEstacoes::servidorCaiNoMeio()
{
    QFETCH(QStringList, preparo);
    QFETCH(QString, retencao);
    QFETCH(QStringList, operacao);
    QFETCH(QString, consulta);
    QFETCH(QString, antes);
    QFETCH(QString, depois);
    QFETCH(bool, congelado);
    executar(preparo);
    // A silent server is given up after 5 seconds, a row after 4. Stopping the server may take up
    // to ten seconds (it is killed then): a post waiting for a row waits longer than that.
    const int servidor = congelado ? 5 : 20;
    const int bloqueio = congelado ? 4 : 15;
    Estacoes estacoes;
    estacoes.push_back(std::make_unique<Estacao>(operacao, QStringLiteral("%1,%2,3").arg(bloqueio).arg(servidor)));
    Estacao& estacao = *estacoes.front();

    std::unique_ptr<ConexaoFirebird> outra = ConexaoFirebird::anexar(parametrosPrincipal());
    auto retida = std::make_unique<TransacaoFirebird>(*outra);
    const bool pausa = retencao.isEmpty();
    if (!pausa)
        retida->executar(retencao);

    QCOMPARE(estacao.linha(), QStringLiteral("pronto"));
    estacao.largar();
    if (pausa)
        QCOMPARE(estacao.linha(), QStringLiteral("no meio"));
    else
        QTest::qWait(1000);
    if (congelado)
        ServidorTeste::congelar();
    else
        ServidorTeste::parar();
    QElapsedTimer tempo;
    tempo.start();
    if (pausa)
        estacao.largar();
    const QString erro = estacao.linha();
    const qint64 ate = tempo.elapsed();
    const QString esperado = congelado ? QStringLiteral("O servidor do banco de dados não respondeu em %1 segundos").arg(servidor)
                                       : QStringLiteral("A conexão com o servidor do banco de dados caiu.");
    QVERIFY2(erro.startsWith(QLatin1String("erro: ")) && erro.contains(esperado), qPrintable(erro));
    // A stopped server is noticed at once, a silent one within the station's limit; with room for
    // a loaded machine.
    QVERIFY2(ate < ((congelado ? servidor : 0) + 5) * 1000, qPrintable(QString::number(ate)));

    // The server back: the other connection lets go of its row.
    if (congelado) {
        ServidorTeste::descongelar();
        retida->rollback();
    } else {
        ServidorTeste::iniciar();
    }
    retida.reset();
    outra.reset();
    // Nothing of the interrupted operation stayed: no half-expanded sale, no payable made.
    QCOMPARE(consultar(consulta), QStringList{antes});
    QCOMPARE(vendasIncoerentes(), QStringList());

    // The same station, still running, does the same operation again.
    estacao.largar();
    const QString novamente = estacao.linha();
    QVERIFY2(novamente.startsWith(QLatin1String("ok ")), qPrintable(novamente));
    QCOMPARE(consultar(consulta), QStringList{depois});
    QCOMPARE(vendasIncoerentes(), QStringList());
    QCOMPARE(estacao.encerrar(), 0);
}

QTEST_GUILESS_MAIN(TesteEstacoes)
#include "tst_estacoes.moc"
