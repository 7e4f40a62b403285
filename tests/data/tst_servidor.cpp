// Two stations through a real Firebird server, as with the central server. Runs when the test
// command has started the server on this machine (QUINTARA_SERVIDOR_TESTE names it).
#include "ConexaoFirebird.h"
#include "ErroBanco.h"
#include "Esquema.h"
#include "UDM.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString servidor()
{
    return qEnvironmentVariable("QUINTARA_SERVIDOR_TESTE");
}

} // namespace

class TesteServidor : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void duasEstacoesPeloServidor();
    void servidorQueNaoResponde();

private:
    std::unique_ptr<QTemporaryDir> pasta_;
    QString database_;
};

void TesteServidor::init()
{
    if (servidor().isEmpty())
        QSKIP("sem servidor Firebird de teste (o comando de testes o inicia quando roda como root)");
    // The server runs as its own user: the folder must be open to it.
    pasta_ = std::make_unique<QTemporaryDir>();
    QFile::setPermissions(pasta_->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                              | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    database_ = servidor() + QLatin1Char(':') + pasta_->filePath(QStringLiteral("quintara.fdb"));
    ParametrosConexao p;
    p.database = database_;
    p.senha = QStringLiteral("chavebase");
    aplicarEsquema(*ConexaoFirebird::criarBanco(p), ddlBancoPrincipal());
}

void TesteServidor::duasEstacoesPeloServidor()
{
    TDM estacao1;
    TDM estacao2;
    for (TDM* dm : {&estacao1, &estacao2})
        dm->SQLConnection1.definirParametro(QStringLiteral("Database"), database_);
    estacao1.PlanoCT.requery(QStringLiteral("select * from PLANODECONTAS order by CODPLANOCT"));
    estacao2.PlanoCT.requery(QStringLiteral("select * from PLANODECONTAS order by CODPLANOCT"));

    // Both draw key 1; the second to post gets a fresh one from the server.
    estacao1.PlanoCT.append();
    estacao2.PlanoCT.append();
    estacao1.PlanoCT.setText(QStringLiteral("DESPESA"), QStringLiteral("Água"));
    estacao2.PlanoCT.setText(QStringLiteral("DESPESA"), QStringLiteral("Energia elétrica"));
    estacao1.PlanoCT.post();
    estacao2.PlanoCT.post();

    // What one station committed, the other reads at its next refresh.
    estacao1.PlanoCT.refresh();
    QCOMPARE(estacao1.PlanoCT.recordCount(), 2);
    QStringList descricoes;
    for (estacao1.PlanoCT.first(); !estacao1.PlanoCT.eof(); estacao1.PlanoCT.next())
        descricoes << estacao1.PlanoCT.value(QStringLiteral("CODPLANOCT")).toString() + QLatin1Char(':')
                + estacao1.PlanoCT.value(QStringLiteral("DESPESA")).toString();
    QCOMPARE(descricoes, (QStringList{"1:Água", "2:Energia elétrica"}));
}

void TesteServidor::servidorQueNaoResponde()
{
    TDM dm;
    dm.SQLConnection1.definirParametro(QStringLiteral("Database"), servidor() + QStringLiteral("/3059:/srv/quintara.fdb"));
    try {
        dm.PlanoCT.open();
        QFAIL("abriu sem servidor");
    } catch (const ErroBanco& e) {
        QVERIFY2(e.mensagem().contains(QStringLiteral("network")), qPrintable(e.mensagem()));
    }
    QVERIFY(!dm.SQLConnection1.conectada());
}

QTEST_GUILESS_MAIN(TesteServidor)
#include "tst_servidor.moc"
