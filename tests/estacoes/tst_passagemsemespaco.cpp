// A card pass that runs out of disk in its middle. The station opens the receivables window on the
// embedded database kept on a small disk of its own: a tmpfs mounted in this test program's own
// mount namespace (which needs root; the station, its child, sees it too), filled up before the
// window opens, and emptied for a second opening.
#include "AmbienteTeste.h"
#include "BancoTeste.h"
#include "ConexaoFirebird.h"
#include "MontagensProprias.h"
#include "VendasNoCartao.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/stat.h>

namespace {

// Whether this process has a mount namespace of its own, where a small disk can be mounted
// that nobody else sees and that goes away with the process. Set before any thread starts.
bool montagensProprias = false;

// More sales than the free pages inside the database hold: the pass needs the file to grow.
constexpr int Vendas = 3000;

// Fills the disk the file is on: what it writes until the disk refuses.
void encher(const QString& arquivo)
{
    QFile enchimento(arquivo);
    enchimento.open(QIODevice::WriteOnly);
    const QByteArray bloco(64 * 1024, '\0');
    while (enchimento.write(bloco) == bloco.size() && enchimento.flush()) {
    }
}

// The station's one opening of the window on the database: what it printed after "pronto".
QString abrirJanela(const QString& banco, const QString& dados)
{
    QProcess estacao;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("XDG_DATA_HOME"), dados);
    estacao.setProcessEnvironment(ambiente);
    estacao.start(QStringLiteral(PROGRAMA_ESTACAO), {banco, QStringLiteral("20,45,15"), QStringLiteral("abrir"), QStringLiteral("03/2010")});
    estacao.write("\n");
    estacao.closeWriteChannel();
    if (!estacao.waitForFinished(120000))
        return QStringLiteral("a estação não terminou");
    return QString::fromUtf8(estacao.readAllStandardOutput()).split(QLatin1Char('\n')).value(1);
}

std::unique_ptr<ConexaoFirebird> abrir(const QString& arquivo)
{
    ParametrosConexao p;
    p.database = arquivo;
    return ConexaoFirebird::anexar(p);
}

QString umValor(ConexaoFirebird& banco, const QString& sql)
{
    return linhas(banco, sql).value(0);
}

// The orders of the sales a text names ("Pedido 01/345").
QSet<QString> pedidosNomeados(const QString& texto)
{
    static const QRegularExpression pedido(QStringLiteral("Pedido 01/(\\d+) "));
    QSet<QString> pedidos;
    for (auto m = pedido.globalMatch(texto); m.hasNext();)
        pedidos << m.next().captured(1);
    return pedidos;
}

} // namespace

class TestePassagemSemEspaco : public QObject
{
    Q_OBJECT
private slots:
    void passagemSemEspaco_data();
    void passagemSemEspaco();
};

void TestePassagemSemEspaco::passagemSemEspaco_data()
{
    QTest::addColumn<bool>("listaNoDiscoCheio");
    // The user's data folder elsewhere, or on the full disk too: the list cannot be written then.
    QTest::newRow("lista em outro disco") << false;
    QTest::newRow("lista no disco cheio") << true;
}

void TestePassagemSemEspaco::passagemSemEspaco()
{
    QFETCH(bool, listaNoDiscoCheio);
    if (!montagensProprias)
        QSKIP("sem um espaço de montagens próprio (unshare exige root): não há como montar um disco pequeno");
    const AmbienteTeste ambiente;
    const BancoTeste modelo;
    modelo.executar(vendasNoCartao(Vendas) << QStringLiteral("insert into DADOSCORR (COMPETENCIA) values ('03/2010')"));
    QTemporaryDir pasta;
    QVERIFY2(::mount("tmpfs", QFile::encodeName(pasta.path()).constData(), "tmpfs", 0, "size=16m") == 0, strerror(errno));
    const auto desmontar = qScopeGuard([&] { ::umount2(QFile::encodeName(pasta.path()).constData(), MNT_DETACH); });
    const QString banco = pasta.filePath(QStringLiteral("quintara.bd"));
    QVERIFY(QFile::copy(modelo.arquivo(), banco));
    const QString dados = listaNoDiscoCheio ? pasta.filePath(QStringLiteral("dados")) : ambiente.dadosUsuario();
    const QString enchimento = pasta.filePath(QStringLiteral("enchimento"));
    encher(enchimento);

    // The window opened on the full disk and said, in a few lines, what stayed as it was.
    const QString cheio = abrirJanela(banco, dados);
    const QString inicio = QStringLiteral("ok aberta, listadas ");
    QVERIFY2(cheio.startsWith(inicio) && cheio.contains(QStringLiteral(", avisos: ")), qPrintable(cheio));
    const QStringList aviso = cheio.section(QStringLiteral(", avisos: "), 1).split(QStringLiteral(" | "));

    // Sales went through before the disk filled, and are whole; the others are untouched.
    auto depoisDoCheio = abrir(banco);
    QCOMPARE(vendasIncoerentes(*depoisDoCheio), QStringList());
    const QString naoLiquidados = umValor(*depoisDoCheio, QStringLiteral("select count(*) from PAGPEDID where FORMAPAG = 'VISA CREDITO' and VALORPAGO is null"));
    const QString naoDesdobradas = umValor(*depoisDoCheio, QStringLiteral("select count(*) from PAGPEDID where FORMAPAG = 'VISA 3' and VALORPAGO is null"));
    const int deixadas = naoLiquidados.toInt() + naoDesdobradas.toInt();
    QVERIFY2(deixadas > 0 && deixadas < Vendas, qPrintable(QString::number(deixadas)));
    QVERIFY(naoLiquidados.toInt() > 0 && naoDesdobradas.toInt() > 0);
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    QCOMPARE(aviso.size(), 12);
    QCOMPARE(aviso.mid(0, 3), (QStringList{QStringLiteral("A passagem dos cartões deixou como estavam, para a próxima passagem:"),
                                           QStringLiteral("- %1 pagamentos à vista não liquidados").arg(brasil.toString(naoLiquidados.toInt())),
                                           QStringLiteral("- %1 vendas parceladas não desdobradas em parcelas").arg(brasil.toString(naoDesdobradas.toInt()))}));
    QVERIFY2(aviso.at(3).startsWith(QStringLiteral("Motivo: Não há espaço no disco para gravar no banco de dados")), qPrintable(aviso.at(3)));
    QCOMPARE(aviso.at(4), QStringLiteral("As primeiras:"));
    QCOMPARE(aviso.at(10), QStringLiteral("- e mais %1").arg(brasil.toString(deixadas - 5)));
    const QStringList semRecebimento = linhas(*depoisDoCheio, QStringLiteral("select NPEDIDO from PAGPEDID where VALORPAGO is null"));
    const QSet<QString> deixadasNoBanco(semRecebimento.begin(), semRecebimento.end());
    const QSet<QString> primeiras = pedidosNomeados(aviso.mid(5, 5).join(QLatin1Char('\n')));
    QCOMPARE(primeiras.size(), 5);
    QVERIFY(deixadasNoBanco.contains(primeiras));

    const QString lista = aviso.at(11);
    if (listaNoDiscoCheio) {
        // The list could not be written either, and the message says so instead of naming a file.
        const QString recusada = QStringLiteral("A lista completa não pôde ser gravada em %1/quintara/passagem-cartoes-").arg(dados);
        QVERIFY2(lista.startsWith(recusada) && lista.contains(QStringLiteral("No space left on device")), qPrintable(lista));
    } else {
        const QRegularExpression gravada(QStringLiteral("^A lista completa, com o erro de cada venda, está em (%1/quintara/passagem-cartoes-\\d{8}-\\d{6}\\.txt)\\.$")
                                             .arg(QRegularExpression::escape(dados)));
        const QRegularExpressionMatch arquivo = gravada.match(lista);
        QVERIFY2(arquivo.hasMatch(), qPrintable(lista));
        struct stat estado {};
        QCOMPARE(::stat(QFile::encodeName(arquivo.captured(1)).constData(), &estado), 0);
        QCOMPARE(estado.st_mode & 0777, 0600u);
        QFile texto(arquivo.captured(1));
        QVERIFY(texto.open(QIODevice::ReadOnly));
        const QString conteudo = QString::fromUtf8(texto.readAll());
        // Every sale left as it was, each with its error; no other.
        QCOMPARE(pedidosNomeados(conteudo), deixadasNoBanco);
        QCOMPARE(conteudo.count(aviso.at(3).mid(8)), deixadas);
    }

    // On a freed disk the window opens again and completes the month; what was stored stays.
    const QString recebidas = QStringLiteral("select CODPAGPED, NPEDIDO, NUMPARCELAS, DATAPAGTO, VALORPAGO, INFOR1 from PAGPEDID "
                                             "where VALORPAGO is not null");
    const QStringList antes = linhas(*depoisDoCheio, recebidas);
    depoisDoCheio.reset();
    QVERIFY(QFile::remove(enchimento));
    QCOMPARE(abrirJanela(banco, dados), QStringLiteral("ok aberta, listadas 107"));
    auto depoisDoLivre = abrir(banco);
    QCOMPARE(vendasIncoerentes(*depoisDoLivre), QStringList());
    QCOMPARE(linhas(*depoisDoLivre, QStringLiteral("select count(*), count(VALORPAGO), sum(VALORPAGO) from PAGPEDID")),
             QStringList{QStringLiteral("6000|6000|260550,00")});
    const QStringList depois = linhas(*depoisDoLivre, recebidas);
    QVERIFY(QSet<QString>(depois.begin(), depois.end()).contains(QSet<QString>(antes.begin(), antes.end())));
}

int main(int argc, char* argv[])
{
    montagensProprias = separarMontagens();
    QCoreApplication aplicacao(argc, argv);
    TestePassagemSemEspaco teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_passagemsemespaco.moc"
