// A write the disk has no room for, on the embedded database as the chart window writes it: the
// user reads what happened in Portuguese, with the server's text as details; the row refused
// stays pending, nothing committed before is lost, and once there is room again the same row goes
// through. The room is made small two ways: a small disk of its own (a tmpfs mounted in this
// test program's own mount namespace, which needs root) and a limit on the size of the files the
// process writes (RLIMIT_FSIZE, for anyone).
#include "BancoTeste.h"
#include "MontagensProprias.h"
#include "ErroBanco.h"
#include "UDM.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <optional>
#include <sys/mount.h>
#include <sys/resource.h>

namespace {

// Whether this process has a mount namespace of its own, where a small disk can be mounted
// that nobody else sees and that goes away with the process. Set before any thread starts.
bool montagensProprias = false;

constexpr qint64 Pagina = 4096;
// What is left free besides the ballast: a few of the database's pages.
constexpr qint64 Folga = 16 * 1024;
constexpr qint64 Lastro = 256 * 1024;
constexpr int MaximoLinhas = 5000;

qint64 arredondarPagina(qint64 bytes)
{
    return (bytes + Pagina - 1) / Pagina * Pagina;
}

// A row of its own text each time: the server compresses repeated characters.
QString observacao(int n)
{
    QString texto;
    for (int i = 0; texto.size() < 100; ++i)
        texto += QString::number((n * 7919 + i * 104729) % 1000003, 36);
    return texto.left(100);
}

} // namespace

class TesteDiscoCheio : public QObject
{
    Q_OBJECT
private slots:
    void semEspacoNadaSePerde_data();
    void semEspacoNadaSePerde();
};

void TesteDiscoCheio::semEspacoNadaSePerde_data()
{
    QTest::addColumn<bool>("discoProprio");  // false: the file size limit
    QTest::addColumn<QString>("aviso");
    QTest::addColumn<QString>("doServidor");
    QTest::newRow("disco cheio") << true << QStringLiteral("Não há espaço no disco para gravar no banco de dados (")
                                 << QStringLiteral("No space left on device");
    QTest::newRow("arquivo no tamanho máximo")
        << false << QStringLiteral("O arquivo do banco de dados (") << QStringLiteral("File too large");
}

void TesteDiscoCheio::semEspacoNadaSePerde()
{
    QFETCH(bool, discoProprio);
    QFETCH(QString, aviso);
    QFETCH(QString, doServidor);

    BancoTeste modelo;
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("quintara.bd"));
    const QString lastro = pasta.filePath(QStringLiteral("lastro"));
    std::function<bool()> abrirEspaco;
    std::function<void()> desfazer = [] {};
    const qint64 tamanho = QFileInfo(modelo.arquivo()).size();
    if (discoProprio) {
        if (!montagensProprias)
            QSKIP("sem um espaço de montagens próprio (unshare exige root): não há como montar um disco pequeno");
        const QByteArray opcoes = "size=" + QByteArray::number(arredondarPagina(tamanho) + Lastro + Folga);
        QVERIFY2(::mount("tmpfs", QFile::encodeName(pasta.path()).constData(), "tmpfs", 0, opcoes.constData()) == 0,
                 strerror(errno));
        desfazer = [&] { ::umount2(QFile::encodeName(pasta.path()).constData(), MNT_DETACH); };
        QFile peso(lastro);
        QVERIFY(peso.open(QIODevice::WriteOnly));
        QCOMPARE(peso.write(QByteArray(Lastro, '\0')), Lastro);
        peso.close();
        abrirEspaco = [&] { return QFile::remove(lastro); };
    } else {
        // Past the limit a write fails with EFBIG instead of ending the process with SIGXFSZ.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limite{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &limite), 0);
        const rlimit antes = limite;
        abrirEspaco = [antes] { return ::setrlimit(RLIMIT_FSIZE, &antes) == 0; };
        desfazer = [abrirEspaco] { abrirEspaco(); };
        limite.rlim_cur = static_cast<rlim_t>(tamanho + Folga);
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limite), 0);
    }
    const auto aoSair = qScopeGuard([&] { desfazer(); });
    QVERIFY(QFile::copy(modelo.arquivo(), arquivo));

    QStringList gravadas;
    {
        TDM dm;
        dm.SQLConnection1.definirParametro(QStringLiteral("Database"), arquivo);
        ClientDataSet& plano = dm.PlanoCT;
        plano.requery(QStringLiteral("select * from PLANODECONTAS order by CODPLANOCT"));
        std::optional<ErroBanco> recusa;
        for (int n = 1; n <= MaximoLinhas && !recusa; ++n) {
            plano.append();
            plano.setText(QStringLiteral("DESPESA"), QStringLiteral("Despesa %1").arg(n));
            plano.setText(QStringLiteral("OBSERVACOES"), observacao(n));
            try {
                plano.post();
                gravadas << QStringLiteral("Despesa %1").arg(n);
            } catch (const ErroBanco& e) {
                recusa = e;
            }
        }
        QVERIFY2(recusa, "o disco não encheu");
        // Named with its row when the insert failed, on its own when the commit did.
        const QString oQueHouve = recusa->mensagem().split(QLatin1Char('\n')).constLast();
        QVERIFY2(oQueHouve.startsWith(aviso), qPrintable(recusa->mensagem()));
        QVERIFY2(oQueHouve.contains(arquivo), qPrintable(recusa->mensagem()));
        QVERIFY2(oQueHouve.endsWith(QStringLiteral("o que não foi gravado continua pendente.")), qPrintable(recusa->mensagem()));
        QVERIFY2(recusa->detalhes().contains(doServidor), qPrintable(recusa->detalhes()));
        QCOMPARE(plano.changeCount(), 1);

        // Reading goes on while the disk is full.
        const ResultadoConsulta contagem =
            dm.SQLConnection1.conexao().consultar(QStringLiteral("select count(*) from PLANODECONTAS"));
        QCOMPARE(contagem.linhas.at(0).at(0).toInt(), gravadas.size());

        // With room again, the row that stayed pending goes through on the same connection.
        QVERIFY(abrirEspaco());
        plano.edit();
        plano.post();
        QCOMPARE(plano.changeCount(), 0);
        gravadas << QStringLiteral("Despesa %1").arg(gravadas.size() + 1);
    }

    // Everything committed, the retried row once, and nothing else.
    ParametrosConexao p;
    p.database = arquivo;
    const ResultadoConsulta r = ConexaoFirebird::anexar(p)->consultar(
        QStringLiteral("select DESPESA, OBSERVACOES from PLANODECONTAS order by CODPLANOCT"));
    QStringList noBanco;
    for (int i = 0; i < r.linhas.size(); ++i) {
        noBanco << r.linhas.at(i).at(0).toString();
        QCOMPARE(r.linhas.at(i).at(1).toString(), observacao(i + 1));
    }
    QCOMPARE(noBanco, gravadas);
}

int main(int argc, char* argv[])
{
    montagensProprias = separarMontagens();
    QCoreApplication aplicacao(argc, argv);
    TesteDiscoCheio teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_discocheio.moc"
