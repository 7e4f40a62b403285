// Stations through the test run's own Firebird server, as with the central server: the main
// database by the system's path through the server's alias, a server that stops, comes back or
// goes silent, and rows another station holds. Short waiting limits keep each case to seconds.
#include "ConexaoFirebird.h"
#include "ErroBanco.h"
#include "LimitesEspera.h"
#include "ServidorTeste.h"
#include "UDM.h"

#include <QElapsedTimer>
#include <QTest>

#include <future>
#include <thread>

namespace {

constexpr LimitesEspera LimitesCurtos{2, 4, 2};

QStringList despesasGravadas()
{
    QStringList despesas;
    const ResultadoConsulta r = ConexaoFirebird::anexar(ServidorTeste::parametrosPrincipal())
                                    ->consultar(QStringLiteral("select DESPESA from PLANODECONTAS order by CODPLANOCT"));
    for (const auto& linha : r.linhas)
        despesas << linha.at(0).toString();
    return despesas;
}

// A data module of one station, on the server, with the chart of accounts open.
struct Estacao
{
    TDM dm;
    Estacao()
    {
        dm.SQLConnection1.definirParametro(QStringLiteral("Database"), ServidorTeste::databasePrincipal());
        dm.PlanoCT.requery(QStringLiteral("select * from PLANODECONTAS order by CODPLANOCT"));
    }
    ClientDataSet& plano() { return dm.PlanoCT; }
    void novaDespesa(const QString& despesa)
    {
        plano().append();
        plano().setText(QStringLiteral("DESPESA"), despesa);
    }
};

// Posts the row in edit; gives the error the user would see, or an empty text, and the server's
// own text kept as its details.
QString gravar(ClientDataSet& dataset, QString* detalhes = nullptr)
{
    try {
        dataset.post();
        return QString();
    } catch (const ErroBanco& e) {
        if (detalhes)
            *detalhes = e.detalhes();
        return e.mensagem();
    }
}

// A row the server refused stays pending; posting it again sends it.
QString gravarDeNovo(ClientDataSet& dataset)
{
    dataset.edit();
    return gravar(dataset);
}

} // namespace

class TesteServidor : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void duasEstacoesPeloServidor();
    void servidorDesligado();
    void conexaoPerdidaVoltaComOServidor_data();
    void conexaoPerdidaVoltaComOServidor();
    void servidorQueSilencia();
    void silencioComLimiteEncurtado();
    void comandoPreparadoDeNovoDepoisDaQueda();
    void registroEmUsoPorOutraEstacao_data();
    void registroEmUsoPorOutraEstacao();
};

void TesteServidor::init()
{
    EXIGIR_SERVIDOR_TESTE();
    LimitesEspera::definir(LimitesCurtos);
    ServidorTeste::recriarBancoPrincipal();
}

void TesteServidor::cleanup()
{
    if (!ServidorTeste::disponivel())
        return;
    // A failed case must not leave the server stopped or frozen for the next.
    ServidorTeste::iniciar();
    ServidorTeste::descongelar();
}

void TesteServidor::duasEstacoesPeloServidor()
{
    Estacao estacao1;
    Estacao estacao2;

    // Both draw key 1; the second to post gets a fresh one from the server.
    estacao1.novaDespesa(QStringLiteral("Água"));
    estacao2.novaDespesa(QStringLiteral("Energia elétrica"));
    QCOMPARE(gravar(estacao1.plano()), QString());
    QCOMPARE(gravar(estacao2.plano()), QString());

    // What one station committed, the other reads at its next refresh.
    estacao1.plano().refresh();
    QStringList descricoes;
    for (estacao1.plano().first(); !estacao1.plano().eof(); estacao1.plano().next())
        descricoes << estacao1.plano().value(QStringLiteral("CODPLANOCT")).toString() + QLatin1Char(':')
                + estacao1.plano().value(QStringLiteral("DESPESA")).toString();
    QCOMPARE(descricoes, (QStringList{"1:Água", "2:Energia elétrica"}));
}

void TesteServidor::servidorDesligado()
{
    ServidorTeste::parar();
    TDM dm;
    dm.SQLConnection1.definirParametro(QStringLiteral("Database"), ServidorTeste::databasePrincipal());
    try {
        dm.PlanoCT.open();
        QFAIL("abriu sem servidor");
    } catch (const ErroBanco& e) {
        QVERIFY2(e.mensagem().startsWith(QStringLiteral("Não foi possível conectar ao servidor do banco de dados.")),
                 qPrintable(e.mensagem()));
        QVERIFY2(e.mensagem().contains(QStringLiteral("QUINTARA.INI")), qPrintable(e.mensagem()));
        // The server's own text is under the details, not in the message.
        QVERIFY2(!e.mensagem().contains(QLatin1Char('\n')), qPrintable(e.mensagem()));
        QVERIFY2(e.detalhes().contains(QStringLiteral("network request")), qPrintable(e.detalhes()));
    }
    QVERIFY(!dm.SQLConnection1.conectada());
}

void TesteServidor::conexaoPerdidaVoltaComOServidor_data()
{
    QTest::addColumn<bool>("voltaAntesDeGravar");
    // Down while the user types: the post fails; it works once the server is back.
    QTest::newRow("servidor fora do ar") << false;
    // Restarted meanwhile: the old attachment is dead although the server answers again.
    QTest::newRow("servidor reiniciado") << true;
}

void TesteServidor::conexaoPerdidaVoltaComOServidor()
{
    QFETCH(bool, voltaAntesDeGravar);
    Estacao estacao;
    estacao.novaDespesa(QStringLiteral("Aluguel"));
    QCOMPARE(gravar(estacao.plano()), QString());

    estacao.novaDespesa(QStringLiteral("Telefone"));
    if (voltaAntesDeGravar)
        ServidorTeste::reiniciar();
    else
        ServidorTeste::parar();
    QString detalhes;
    const QString erro = gravar(estacao.plano(), &detalhes);
    QVERIFY2(erro.startsWith(QStringLiteral("A conexão com o servidor do banco de dados caiu.")), qPrintable(erro));
    QVERIFY2(!erro.contains(QLatin1Char('\n')), qPrintable(erro));
    QVERIFY2(detalhes.contains(QStringLiteral("connection")), qPrintable(detalhes));
    QCOMPARE(estacao.plano().changeCount(), 1);

    ServidorTeste::iniciar();
    QCOMPARE(gravarDeNovo(estacao.plano()), QString());
    QCOMPARE(estacao.plano().changeCount(), 0);
    QCOMPARE(despesasGravadas(), (QStringList{"Aluguel", "Telefone"}));
}

void TesteServidor::servidorQueSilencia()
{
    Estacao estacao;
    estacao.novaDespesa(QStringLiteral("Internet"));
    ServidorTeste::congelar();
    // The watchdog ends the call: without it the post would wait for ever.
    const QString erro = gravar(estacao.plano());
    QVERIFY2(erro.startsWith(QStringLiteral("O servidor do banco de dados não respondeu em 4 segundos")), qPrintable(erro));
    QVERIFY2(erro.contains(QStringLiteral("continua pendente")), qPrintable(erro));
    QCOMPARE(estacao.plano().changeCount(), 1);

    // Attaching again to a server still silent gives up after the connection limit.
    const QString aindaSilencioso = gravarDeNovo(estacao.plano());
    QVERIFY2(aindaSilencioso.startsWith(QStringLiteral("Não foi possível conectar ao servidor")), qPrintable(aindaSilencioso));
    QCOMPARE(estacao.plano().changeCount(), 1);

    ServidorTeste::descongelar();
    QCOMPARE(gravarDeNovo(estacao.plano()), QString());
    QCOMPARE(estacao.plano().changeCount(), 0);
    QCOMPARE(despesasGravadas(), QStringList{"Internet"});
}

// The watchdog sleeps until the deadline of the call it last saw running; a call made under a
// shorter limit set meanwhile is still ended when its own limit runs out.
void TesteServidor::silencioComLimiteEncurtado()
{
    LimitesEspera longos = LimitesCurtos;
    longos.servidor = 60;
    LimitesEspera::definir(longos);
    auto conexao = ConexaoFirebird::anexar(ServidorTeste::parametrosPrincipal());
    auto outraEstacao = ConexaoFirebird::anexar(ServidorTeste::parametrosPrincipal());
    conexao->executar(QStringLiteral("insert into PLANODECONTAS (CODPLANOCT, DESPESA) values (1, 'Luz')"));
    {
        // A call that waits for a row the other station holds, long enough for the watchdog to see
        // it and sleep until its deadline, a minute away.
        TransacaoFirebird segura(*outraEstacao);
        segura.executar(QStringLiteral("update PLANODECONTAS set DESPESA = 'Gás' where CODPLANOCT = 1"));
        QVERIFY_THROWS_EXCEPTION(ErroBanco, conexao->executar(QStringLiteral("update PLANODECONTAS set DESPESA = 'Água' where CODPLANOCT = 1")));
    }

    LimitesEspera::definir(LimitesCurtos);
    TransacaoFirebird transacao(*conexao);
    ServidorTeste::congelar();
    QElapsedTimer relogio;
    relogio.start();
    try {
        transacao.consultar(QStringLiteral("select count(*) from PLANODECONTAS"));
        QFAIL("o servidor congelado respondeu");
    } catch (const ErroBanco& e) {
        QVERIFY2(e.mensagem().startsWith(QStringLiteral("O servidor do banco de dados não respondeu em 4 segundos")),
                 qPrintable(e.mensagem()));
    }
    QVERIFY2(relogio.elapsed() < 20000, qPrintable(QString::number(relogio.elapsed())));
}

// A statement prepared on an attachment the server dropped fails with the connection's message; the
// same statement prepared again once the connection attached anew runs with values of any type.
void TesteServidor::comandoPreparadoDeNovoDepoisDaQueda()
{
    const QString inserir = QStringLiteral("insert into PLANODECONTAS (CODPLANOCT, DESPESA) values (?, ?)");
    auto conexao = ConexaoFirebird::anexar(ServidorTeste::parametrosPrincipal());
    TransacaoFirebird antes(*conexao);
    ComandoFirebird preparadoAntes = antes.preparar(inserir);
    QCOMPARE(preparadoAntes.executar({1, QStringLiteral("Aluguel")}), 1);
    antes.commit();

    TransacaoFirebird caida(*conexao);
    ComandoFirebird preparadoNaQueda = caida.preparar(inserir);
    ServidorTeste::reiniciar();
    try {
        preparadoNaQueda.executar({2, QStringLiteral("Perdida")});
        QFAIL("gravou numa conexão que caiu");
    } catch (const ErroBanco& e) {
        QVERIFY2(e.mensagem().startsWith(QStringLiteral("A conexão com o servidor do banco de dados caiu.")),
                 qPrintable(e.mensagem()));
    }

    TransacaoFirebird depois(*conexao);
    ComandoFirebird preparadoDepois = depois.preparar(inserir);
    QCOMPARE(preparadoDepois.executar({qlonglong(2), QVariant()}), 1);
    QCOMPARE(preparadoDepois.executar({QStringLiteral("3"), QStringLiteral("Telefone")}), 1);
    depois.commit();
    QCOMPARE(despesasGravadas(), (QStringList{"Aluguel", "", "Telefone"}));
}

void TesteServidor::registroEmUsoPorOutraEstacao_data()
{
    QTest::addColumn<bool>("outraConfirma");
    QTest::addColumn<QString>("despesaFinal");
    // The other station keeps the row until the wait runs out.
    QTest::newRow("espera esgotada") << false << QStringLiteral("Luz");
    // The other station commits its change while this one waits: an update conflict.
    QTest::newRow("outra estação confirma") << true << QStringLiteral("Luz e força");
}

void TesteServidor::registroEmUsoPorOutraEstacao()
{
    QFETCH(bool, outraConfirma);
    QFETCH(QString, despesaFinal);
    Estacao estacao;
    estacao.novaDespesa(QStringLiteral("Luz"));
    QCOMPARE(gravar(estacao.plano()), QString());

    // The other station changes the row in a transaction of its own, on a thread of its own since
    // this one waits; when told to, it commits while this station is still waiting for the row.
    std::promise<void> alterou;
    std::thread outraEstacao([&] {
        auto conexao = ConexaoFirebird::anexar(ServidorTeste::parametrosPrincipal());
        TransacaoFirebird transacao(*conexao);
        transacao.executar(QStringLiteral("update PLANODECONTAS set DESPESA = 'Luz e força' where CODPLANOCT = 1"));
        alterou.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(outraConfirma ? 500 : 3000));
        if (outraConfirma)
            transacao.commit();
    });
    alterou.get_future().wait();

    estacao.plano().edit();
    estacao.plano().setText(QStringLiteral("DESPESA"), QStringLiteral("Luz (conta nova)"));
    QString detalhes;
    const QString erro = gravar(estacao.plano(), &detalhes);
    outraEstacao.join();
    // The row is named, then what happened; the server's own text is the details.
    QCOMPARE(erro, QStringLiteral("O registro 1 (Luz (conta nova)) não foi gravado.\nO registro está em uso por outra estação. "
                                  "A alteração continua pendente: grave de novo daqui a pouco."));
    QVERIFY2(detalhes.contains(QStringLiteral("update conflicts with concurrent update")), qPrintable(detalhes));
    QCOMPARE(estacao.plano().changeCount(), 1);
    QCOMPARE(despesasGravadas(), QStringList{despesaFinal});

    // Once the other station is done, the change that stayed pending goes through.
    QCOMPARE(gravarDeNovo(estacao.plano()), QString());
    QCOMPARE(despesasGravadas(), QStringList{"Luz (conta nova)"});
}

QTEST_GUILESS_MAIN(TesteServidor)
#include "tst_servidor.moc"
