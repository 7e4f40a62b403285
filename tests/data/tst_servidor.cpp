// Stations through the test run's own Firebird server, as with the central server: the main
// database by the system's path through the server's alias.
#include "ConexaoFirebird.h"
#include "ErroBanco.h"
#include "ServidorTeste.h"
#include "UDM.h"

#include <QTest>

namespace {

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

// Posts the row in edit; gives the error the user would see, or an empty text.
QString gravar(ClientDataSet& dataset)
{
    try {
        dataset.post();
        return QString();
    } catch (const ErroBanco& e) {
        return e.mensagem();
    }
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
};

void TesteServidor::init()
{
    EXIGIR_SERVIDOR_TESTE();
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
        QVERIFY2(e.mensagem().contains(QStringLiteral("network request")), qPrintable(e.mensagem()));
    }
    QVERIFY(!dm.SQLConnection1.conectada());
}

QTEST_GUILESS_MAIN(TesteServidor)
#include "tst_servidor.moc"
