// The set-up tool's backups and restores, run as an administrator runs them: of the embedded main
// database of this machine and of the test run's server's, to and from files of this machine.
// They tell what they did, and never touch the station's QUINTARA.INI.
#include "AmbienteTeste.h"
#include "BancoTeste.h"
#include "ConteudoBanco.h"
#include "CaminhoLocal.h"
#include "CaminhosSistema.h"
#include "ConexaoFirebird.h"
#include "CriaBaseTeste.h"
#include "OutroBancoNoServidor.h"
#include "TodasAsTabelas.h"
#include "ServidorTeste.h"

#include "CopiaSeguranca.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>

namespace {

// Attaches to the given database and returns the PAGPEDID row count, read from the single cell of
// the count query. For the large database, a completed restore is checked by this count rather
// than by its whole content.
qint64 pagamentos(const ParametrosConexao& banco)
{
    return ConexaoFirebird::anexar(banco)->consultar(QStringLiteral("select count(*) from PAGPEDID")).linhas.at(0).at(0).toLongLong();
}

} // namespace

// The test rows share one large backup, made once in initTestCase. restauracaoInterrompida
// restores it in every row and compares a completed restore against pagamentosDaCopia_.
class TesteCriaBaseCopias : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void copiaERestauracao_data();
    void copiaERestauracao();
    void restauracaoInterrompida_data();
    void restauracaoInterrompida();
    void pedidoRecusado_data();
    void pedidoRecusado();

private:
    QTemporaryDir grande_;  // the backup of a database whose restore takes a few seconds
    // The PAGPEDID count of the database that grande.fbk was copied from. It is taken from that
    // same database right after the copy, so it equals what a whole restore of the file holds.
    qint64 pagamentosDaCopia_ = 0;
};

// The database is filled with preencherTodasAsTabelas given 400000 so that its restore lasts long
// enough for a signal to land inside it. The BancoTeste lives only for this method, and the backup
// file outlives it in grande_.
void TesteCriaBaseCopias::initTestCase()
{
    const BancoTeste banco;
    preencherTodasAsTabelas(*banco.conectar(), 400000);
    copiarBanco(banco.parametros(), grande_.filePath(QStringLiteral("grande.fbk")));
    pagamentosDaCopia_ = pagamentos(banco.parametros());
}

// Runs after each row. It removes the restored file from the server so that the next server row
// finds no database at the destination. Without this, that row's first restore would be refused
// with code 2.
void TesteCriaBaseCopias::cleanup()
{
    if (ServidorTeste::disponivel())
        QFile::remove(arquivoNoServidor(QStringLiteral("restaurado.fdb")));
}

void TesteCriaBaseCopias::copiaERestauracao_data()
{
    // One row runs against a local file, the other against the test server; the server row first
    // calls EXIGIR_SERVIDOR_TESTE.
    QTest::addColumn<bool>("servidor");
    QTest::newRow("banco desta máquina") << false;
    QTest::newRow("banco do servidor") << true;
}

void TesteCriaBaseCopias::copiaERestauracao()
{
    QFETCH(bool, servidor);
    if (servidor)
        EXIGIR_SERVIDOR_TESTE();
    const AmbienteTeste ambiente;
    QTemporaryDir programa;
    QTemporaryDir copias;
    const QString ini = programa.filePath(QStringLiteral("QUINTARA.INI"));
    // The program folder gets a QUINTARA.INI naming another server. It is compared byte for byte
    // at the end, which shows that neither a backup nor a restore rewrites it, even when
    // --servidor is given.
    QVERIFY(gravarArquivo(ini, iniDeOutroServidor()));
    QStringList opcoes{"--pasta", programa.path()};
    QString principal;  // the main database as this machine reaches it
    QString destino;    // where the restore goes, as the tool is given it
    QString restaurado; // and as this machine reaches it
    // On the server, the tool is given the file path on the server (destino), while this machine
    // reaches the same database through the server's database string (restaurado). Locally both
    // are one path.
    if (servidor) {
        ServidorTeste::recriarBancoPrincipal();
        principal = ServidorTeste::databasePrincipal();
        opcoes << "--servidor" << ServidorTeste::endereco();
        destino = arquivoNoServidor(QStringLiteral("restaurado.fdb"));
        restaurado = databaseNoServidor(QStringLiteral("restaurado.fdb"));
    } else {
        const BancoTeste modelo;
        principal = CaminhoLocal(QLatin1String(CaminhoBancoPrincipal));
        // The folder of the main database may not exist yet, and QFile::copy does not create
        // folders.
        QVERIFY(QDir().mkpath(QFileInfo(principal).path()));
        QVERIFY(QFile::copy(modelo.arquivo(), principal));
        destino = copias.filePath(QStringLiteral("restaurado.fdb"));
        restaurado = destino;
    }
    // The main database is filled before the snapshot, so the comparisons after backup and restore
    // cover rows in every table.
    preencherTodasAsTabelas(*ConexaoFirebird::anexar(parametrosDe(principal)));
    const QStringList original = conteudoDoBanco(parametrosDe(principal));

    const QString arquivo = copias.filePath(QStringLiteral("quintara.fbk"));
    const Execucao copia = criabase(opcoes + QStringList{"--copia", arquivo});
    QVERIFY2(copia.codigo == 0, qPrintable(copia.saida));
    // The size in the message is formatted with the Brazilian locale, so a backup of 1234567 bytes
    // appears as "1.234.567 bytes".
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    QVERIFY2(copia.saida.contains(QStringLiteral("Cópia de segurança gravada e conferida: %1 (%2 bytes).\n")
                                      .arg(arquivo, brasil.toString(QFileInfo(arquivo).size()))),
             qPrintable(copia.saida));
    // The tool reports a row count per table; the singular "linha" is used for a count of 1.
    for (const QString& tabela : {QStringLiteral("  CTAPAGAR: 2 linhas\n"), QStringLiteral("  DADOSCORR: 1 linha\n"),
                                  QStringLiteral("  PAGPEDID: 2 linhas\n")})
        QVERIFY2(copia.saida.contains(tabela), qPrintable(copia.saida));

    // One argument list serves three runs: the first restore, the refused repeat and, with
    // --substituir added, the replacement.
    const QStringList restaurar{"--restaurar", arquivo, "--destino", destino};
    const Execucao restauracao = criabase(opcoes + restaurar);
    QVERIFY2(restauracao.codigo == 0, qPrintable(restauracao.saida));
    QVERIFY2(restauracao.saida.contains(QStringLiteral("Banco de dados restaurado em %1 a partir de %2.").arg(restaurado, arquivo)),
             qPrintable(restauracao.saida));
    QCOMPARE(conteudoDoBanco(parametrosDe(restaurado)), original);

    // Once there, the database is only replaced when asked.
    const Execucao recusa = criabase(opcoes + restaurar);
    // Code 2 marks a restore refused because a database already exists at the destination, as
    // distinct from code 1 for a refused request.
    QCOMPARE(recusa.codigo, 2);
    QVERIFY2(recusa.saida.contains(QStringLiteral("já existe um banco de dados em %1, e ele não foi alterado.\nUse --substituir")
                                       .arg(restaurado)),
             qPrintable(recusa.saida));
    const Execucao substituicao = criabase(opcoes + restaurar + QStringList{"--substituir"});
    QVERIFY2(substituicao.codigo == 0, qPrintable(substituicao.saida));
    QCOMPARE(conteudoDoBanco(parametrosDe(restaurado)), original);

    QCOMPARE(lerArquivo(ini), iniDeOutroServidor());
    // The backup must leave the source database unchanged.
    QCOMPARE(conteudoDoBanco(parametrosDe(principal)), original);
}

void TesteCriaBaseCopias::restauracaoInterrompida_data()
{
    QTest::addColumn<int>("sinal");
    QTest::addColumn<bool>("substituir");
    // There is no Ctrl+C row for a new database. SIGINT is only tried over an existing one.
    QTest::newRow("morta, sobre um banco que existe") << int(SIGKILL) << true;
    QTest::newRow("Ctrl+C, sobre um banco que existe") << int(SIGINT) << true;
    QTest::newRow("morta, num banco novo") << int(SIGKILL) << false;
}

// A restore cut short by the administrator or by the machine leaves the database that was there as
// it was, and no half database under the destination's name: at most a file beside it whose name
// says it is partial, which the next restore does not mind.
void TesteCriaBaseCopias::restauracaoInterrompida()
{
    QFETCH(int, sinal);
    QFETCH(bool, substituir);
    const AmbienteTeste ambiente;
    QTemporaryDir pasta;
    const QString destino = pasta.filePath(QStringLiteral("quintara.fdb"));
    QStringList antes;
    // With --substituir, a filled database is put at the destination first, and its content is
    // snapshotted to check that an interrupted replacement left it intact.
    if (substituir) {
        const BancoTeste existente;
        preencherTodasAsTabelas(*existente.conectar());
        QVERIFY(QFile::copy(existente.arquivo(), destino));
        antes = conteudoDoBanco(parametrosDe(destino));
    }
    QStringList opcoes{"--restaurar", grande_.filePath(QStringLiteral("grande.fbk")), "--destino", destino};
    if (substituir)
        opcoes << "--substituir";

    QProcess processo;
    iniciarCriabase(processo, opcoes);
    QVERIFY(processo.waitForStarted());
    QString saida;
    QElapsedTimer relogio;
    relogio.start();
    // Reads stdout in 50 ms waits until the restore announces itself, 60 s pass or the process
    // ends. The 300 ms pause after the loop makes the signal fall inside the restore rather than
    // before it.
    while (!saida.contains(QStringLiteral("Restaurando o banco de dados")) && relogio.elapsed() < 60000
           && processo.state() == QProcess::Running) {
        processo.waitForReadyRead(50);
        saida += QString::fromUtf8(processo.readAllStandardOutput());
    }
    QThread::msleep(300);
    ::kill(static_cast<pid_t>(processo.processId()), sinal);
    QVERIFY(processo.waitForFinished(60000));
    // stderr is appended as well, so a completion message on either stream counts.
    saida += QString::fromUtf8(processo.readAllStandardOutput() + processo.readAllStandardError());

    // Cut short, or done in the moment before (Firebird may finish before it heeds Ctrl+C): under
    // the name is a whole database, the one of before or the restored one, never half of either.
    if (saida.contains(QStringLiteral("Banco de dados restaurado")))
        QCOMPARE(pagamentos(parametrosDe(destino)), pagamentosDaCopia_);
    else if (substituir)
        QCOMPARE(conteudoDoBanco(parametrosDe(destino)), antes);
    else
        QVERIFY(!QFileInfo::exists(destino));
    // Every file except the destination must be a partial file, for example
    // "quintara.fdb.a1B2c3.parcial", and it is allowed only after SIGKILL. After SIGINT, the tool
    // must leave nothing beside the destination.
    QStringList restos = QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden);
    restos.removeOne(QStringLiteral("quintara.fdb"));
    const QRegularExpression parcial(QStringLiteral("^quintara\\.fdb\\.\\w{6}\\.parcial$"));
    for (const QString& resto : restos)
        QVERIFY2(sinal == SIGKILL && parcial.match(resto).hasMatch(), qPrintable(resto));

    // A fresh restore over whatever was left, whether a whole database, a partial file or nothing,
    // must succeed. --substituir covers the case where the destination exists.
    const Execucao denovo = criabase(opcoes + QStringList{"--substituir"});
    QVERIFY2(denovo.codigo == 0, qPrintable(denovo.saida));
}

void TesteCriaBaseCopias::pedidoRecusado_data()
{
    // Both the options and the message contain %1, which is replaced by the same temporary folder.
    QTest::addColumn<QStringList>("opcoes");  // %1 in them: a temporary folder
    QTest::addColumn<QString>("mensagem");

    QTest::newRow("cópia numa pasta que não existe")
        << QStringList{"--copia", "%1/nao-existe/quintara.fbk"}
        << QStringLiteral("Erro: A cópia de segurança não foi feita: nada foi gravado em %1/nao-existe/quintara.fbk.\n"
                          "A pasta %1/nao-existe não existe.");
    QTest::newRow("restauração de um arquivo que não é cópia")
        << QStringList{"--restaurar", "%1/lista.txt", "--destino", "%1/novo.fdb"}
        << QStringLiteral("Erro: O banco de dados não foi restaurado em %1/novo.fdb. Nada foi alterado.\n"
                          "O arquivo não é uma cópia de segurança do banco de dados.");
    // An empty name for --copia, and a single space as --destino in the next row, are both refused
    // as missing paths.
    QTest::newRow("cópia sem nome") << QStringList{"--copia", ""}
                                    << QStringLiteral("Erro: A cópia de segurança não foi feita: falta o nome do arquivo da cópia.");
    QTest::newRow("restauração para um destino sem nome") << QStringList{"--restaurar", "%1/lista.txt", "--destino", " "}
                                                          << QStringLiteral("Erro: --destino precisa de um caminho.");
    QTest::newRow("restauração sem destino") << QStringList{"--restaurar", "%1/lista.txt"}
                                             << QStringLiteral("Erro: --restaurar precisa de --destino");
    QTest::newRow("destino sem restauração") << QStringList{"--destino", "%1/novo.fdb"}
                                             << QStringLiteral("Erro: --destino só vale com --restaurar.");
    QTest::newRow("cópia e restauração juntas") << QStringList{"--copia", "%1/a.fbk", "--restaurar", "%1/lista.txt"}
                                                << QStringLiteral("Erro: Use --copia ou --restaurar, não os dois de uma vez.");
    QTest::newRow("cópia com criação") << QStringList{"--copia", "%1/a.fbk", "--demo"}
                                       << QStringLiteral("Erro: --copia e --restaurar são feitos sozinhos, sem --demo. Nada foi feito.");
}

void TesteCriaBaseCopias::pedidoRecusado()
{
    QFETCH(QStringList, opcoes);
    QFETCH(QString, mensagem);
    const AmbienteTeste ambiente;
    QTemporaryDir programa;
    QTemporaryDir pasta;
    // lista.txt serves as a restore source that is not a backup. It is also the only file the
    // folder may hold afterwards.
    QVERIFY(gravarArquivo(pasta.filePath(QStringLiteral("lista.txt")), "Despesas de março\n"));
    for (QString& opcao : opcoes)
        opcao.replace(QStringLiteral("%1"), pasta.path());

    // Each refused request exits with code 1, unlike the code 2 used for an existing destination.
    const Execucao e = criabase(QStringList{"--pasta", programa.path()} + opcoes);
    QCOMPARE(e.codigo, 1);
    // The fetched message is a copy, so replacing %1 in place does not affect other rows.
    QVERIFY2(e.saida.contains(mensagem.replace(QStringLiteral("%1"), pasta.path())), qPrintable(e.saida));
    // Nothing made, and no configuration written.
    QCOMPARE(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"lista.txt"});
    // An empty program folder shows that no configuration was written for a refused request.
    QCOMPARE(QDir(programa.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

QTEST_GUILESS_MAIN(TesteCriaBaseCopias)
#include "tst_criabasecopias.moc"
