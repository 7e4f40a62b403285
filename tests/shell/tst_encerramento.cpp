// The program ends cleanly, with status 0, on the signals a log-out or shutdown (SIGTERM), Ctrl+C
// (SIGINT) or a closed terminal (SIGHUP) send, while attached to the central server as at a
// station: the real executable, copied to a folder of its own so no real QUINTARA.INI is touched.
#include "AmbienteTeste.h"
#include "ConexaoFirebird.h"
#include "ServidorTeste.h"

#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>

namespace {

// Whether the process attached to the server (its client library is then loaded, with the
// library's own handling of the signals) before the wait ran out.
bool anexouAoServidor(qint64 pid)
{
    auto monitor = ConexaoFirebird::anexar(ServidorTeste::parametrosPrincipal());
    for (int tentativa = 0; tentativa < 200; ++tentativa) {
        const ResultadoConsulta r = monitor->consultar(
            QStringLiteral("select count(*) from MON$ATTACHMENTS where MON$REMOTE_PID = ?"), {static_cast<int>(pid)});
        if (r.linhas.at(0).at(0).toInt() > 0)
            return true;
        QTest::qWait(100);
    }
    return false;
}

} // namespace

class TesteEncerramento : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void terminaPeloSinal_data();
    void terminaPeloSinal();
};

void TesteEncerramento::initTestCase()
{
    EXIGIR_SERVIDOR_TESTE();
    ServidorTeste::recriarBancoPrincipal();
}

void TesteEncerramento::terminaPeloSinal_data()
{
    QTest::addColumn<int>("sinal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void TesteEncerramento::terminaPeloSinal()
{
    QFETCH(int, sinal);
    const AmbienteTeste ambiente;
    QTemporaryDir pasta;
    const QString programa = pasta.filePath(QStringLiteral("financeiro"));
    QVERIFY(QFile::copy(QStringLiteral(FINANCEIRO), programa));
    QFile::setPermissions(programa, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(QProcess::execute(QStringLiteral(CRIABASE),
                               {QStringLiteral("--pasta"), pasta.path(), QStringLiteral("--servidor"), ServidorTeste::endereco()}),
             0);

    QProcess financeiro;
    financeiro.setProcessChannelMode(QProcess::ForwardedChannels);
    financeiro.start(programa);
    QVERIFY(financeiro.waitForStarted());
    QVERIFY2(anexouAoServidor(financeiro.processId()), "o programa não se conectou ao servidor");

    ::kill(static_cast<pid_t>(financeiro.processId()), sinal);
    const bool terminou = financeiro.waitForFinished(10000);
    if (!terminou) {
        financeiro.kill();
        financeiro.waitForFinished();
    }
    QVERIFY2(terminou, "o programa continuou rodando");
    QCOMPARE(financeiro.exitStatus(), QProcess::NormalExit);
    QCOMPARE(financeiro.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TesteEncerramento)
#include "tst_encerramento.moc"
