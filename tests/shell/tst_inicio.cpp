/*
 * Tests the program's start: reading QUINTARA.INI from the program's folder, building the main
 * window, the connection strings the data module derives from the central server address and an
 * optional CaminhoGDS.txt, the handling of a main database that cannot be reached or opened, and a
 * second copy of the real executable on the same embedded database. DialogosGravados records each
 * message, its details and the answers to "Tentar de novo" instead of showing them, so the tests
 * compare texts. The globals IPServidorCentral and EstacaoUsuario are shared by the configuration
 * and the data module, so init clears them before every test. Windows-style paths are turned into
 * local ones by CaminhoLocal.
 */
#include "AmbienteTeste.h"
#include "ArquivoTeste.h"
#include "BancoTeste.h"
#include "CaminhoLocal.h"
#include "ConexaoInicial.h"
#include "Configuracao.h"
#include "DialogosGravados.h"
#include "ErroBanco.h"
#include "GuardaErros.h"
#include "QuintaraIni.h"
#include "UDM.h"
#include "Unit1.h"
#include "ValoresGlobais.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>


class TesteInicio : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void semConfiguracaoAvisaETermina();
    void configuracaoLidaDaPastaDoPrograma();
    void janelaPrincipalCriada();
    void stringsDeConexao_data();
    void stringsDeConexao();
    void bancoInalcancavelAvisaEProgramaSegue();
    void bancoQueNaoAbreNaPartida();
    void segundaCopiaDoPrograma();
};

void TesteInicio::init()
{
    // An empty server is the state stringsDeConexao relies on for its local rows, where the
    // Database string starts with a bare colon; a server left over from another test would change
    // every expected string.
    IPServidorCentral = QString();
    EstacaoUsuario = QString();
}

void TesteInicio::semConfiguracaoAvisaETermina()
{
    // A fresh empty folder, so no QUINTARA.INI can exist there; the folder is passed with its
    // trailing slash, the form PastaPrograma keeps.
    QTemporaryDir pasta;
    DialogosGravados dialogos;
    // A missing file gives false and exactly one message naming CriaBase.exe; no other dialog is
    // recorded.
    QVERIFY(!lerConfiguracaoDaPasta(pasta.path() + QLatin1Char('/')));
    QCOMPARE(dialogos.textos, QStringList{QStringLiteral(
        "Arquivo QUINTARA.INI não encontrado. Execute o programa CriaBase.exe para criá-lo.")});
}

void TesteInicio::configuracaoLidaDaPastaDoPrograma()
{
    QTemporaryDir pasta;
    const QString folder = pasta.path() + QLatin1Char('/');
    // The file uses CRLF line ends under the [Quintara] section, and linhaConfiguracao builds the
    // key line from the label RotuloIPServidorCentral.
    QVERIFY(gravarArquivo(folder + QStringLiteral("QUINTARA.INI"),
                          "[Quintara]\r\n" + linhaConfiguracao(QLatin1String(RotuloIPServidorCentral), QStringLiteral("10.1.1.5"))));
    DialogosGravados dialogos;
    QVERIFY(lerConfiguracaoDaPasta(folder));
    QCOMPARE(IPServidorCentral.texto(), QStringLiteral("10.1.1.5"));
    // The folder is remembered exactly as given, trailing slash included.
    QCOMPARE(PastaPrograma, folder);
    QVERIFY(dialogos.textos.isEmpty());
}

void TesteInicio::janelaPrincipalCriada()
{
    // The test program's own folder has no QUINTARA.INI: the window says so and asks to end.
    DialogosGravados dialogos;
    // Constructing TForm1 already reads the configuration from the test program's folder, so the
    // single recorded dialog is the missing-file message.
    TForm1 janela;
    QVERIFY(!janela.configuracaoLida());
    QCOMPARE(dialogos.textos.size(), 1);
    QCOMPARE(janela.size(), QSize(1165, 690));
    QCOMPARE(janela.windowTitle(), QStringLiteral("  ZUK Administrativo"));
    QCOMPARE(janela.PainelLOG->geometry(), QRect(3, 3, 1127, 525));
    QVERIFY(janela.PainelLOG->isHidden());
}

void TesteInicio::stringsDeConexao_data()
{
    QTest::addColumn<QString>("servidor");
    QTest::addColumn<QVariant>("arquivoCaminhoGDS");  // invalid: no file
    QTest::addColumn<QString>("database1");
    QTest::addColumn<QString>("database2");
    QTest::addColumn<QString>("biblioteca1");

    // The Database string is the server text, a colon, then the fixed path, so an empty server
    // gives ":C:\...". With no CaminhoGDS.txt the vendor library stays gds32.dll.
    QTest::newRow("local, sem arquivo de caminho")
        << "" << QVariant() << ":C:\\quintara\\dados\\quintara.bd" << ":C:\\quintara\\interfac\\quintara.bd" << "gds32.dll";
    // Only the first line of CaminhoGDS.txt counts, its CR/LF dropped; a folder without a trailing
    // backslash gets one before GDS32.DLL, so "C:\GDS" gives "C:\GDS\GDS32.DLL".
    QTest::newRow("servidor, pasta sem barra")
        << "192.168.0.10" << QVariant(QByteArray("C:\\GDS\r\noutra linha\r\n"))
        << "192.168.0.10:C:\\quintara\\dados\\quintara.bd" << "192.168.0.10:C:\\quintara\\interfac\\quintara.bd"
        << "C:\\GDS\\GDS32.DLL";
    QTest::newRow("pasta com barra")
        << "srv" << QVariant(QByteArray("C:\\GDS\\\n")) << "srv:C:\\quintara\\dados\\quintara.bd"
        << "srv:C:\\quintara\\interfac\\quintara.bd" << "C:\\GDS\\GDS32.DLL";
    // An empty first line keeps the default library even though the next line holds a folder.
    QTest::newRow("primeira linha vazia")
        << "" << QVariant(QByteArray("\r\nC:\\GDS\r\n")) << ":C:\\quintara\\dados\\quintara.bd"
        << ":C:\\quintara\\interfac\\quintara.bd" << "gds32.dll";
    // The first line is cut to 100 characters: "C:\" (3) plus 120 letters keeps 3 + 97 = 100, and
    // "\GDS32.DLL" is then appended.
    QTest::newRow("primeira linha cortada em 100")
        << "" << QVariant(QByteArray("C:\\") + QByteArray(120, 'p')) << ":C:\\quintara\\dados\\quintara.bd"
        << ":C:\\quintara\\interfac\\quintara.bd" << QString("C:\\" + QString(97, 'p') + "\\GDS32.DLL");
}

void TesteInicio::stringsDeConexao()
{
    QFETCH(QString, servidor);
    QFETCH(QVariant, arquivoCaminhoGDS);
    QFETCH(QString, database1);
    QFETCH(QString, database2);
    QFETCH(QString, biblioteca1);

    AmbienteTeste ambiente;
    // The file is written only for rows that give contents; an invalid QVariant means the file
    // must not exist.
    if (arquivoCaminhoGDS.isValid())
        QVERIFY(gravarArquivo(CaminhoLocal(QStringLiteral("c:\\quintara\\CaminhoGDS.txt")), arquivoCaminhoGDS.toByteArray()));
    IPServidorCentral = servidor;

    // Building TDM only sets parameters: both connections stay closed, and SQLConnection2 keeps
    // gds32.dll in every row whatever the file holds.
    TDM dm;
    QCOMPARE(dm.SQLConnection1.parametro(QStringLiteral("Database")), database1);
    QCOMPARE(dm.SQLConnection2.parametro(QStringLiteral("database")), database2);
    QCOMPARE(dm.SQLConnection1.bibliotecaFornecedor(), biblioteca1);
    QCOMPARE(dm.SQLConnection2.bibliotecaFornecedor(), QStringLiteral("gds32.dll"));
    QVERIFY(!dm.SQLConnection1.conectada());
    QVERIFY(!dm.SQLConnection2.conectada());
}

void TesteInicio::bancoInalcancavelAvisaEProgramaSegue()
{
    AmbienteTeste ambiente;
    DialogosGravados dialogos;
    TDM dm;

    // No database at the configured place yet: the first access fails with the server's words.
    executarProtegido([&] { dm.SQLConnection1.executarDireto(QStringLiteral("delete from DADOSCORR")); });
    // executarProtegido turns the failed first access into exactly one recorded dialog naming the
    // database file, and the connection is left closed so a later statement can try again.
    QCOMPARE(dialogos.textos.size(), 1);
    QVERIFY2(dialogos.textos.at(0).contains(QStringLiteral("quintara.bd")), qPrintable(dialogos.textos.at(0)));
    QVERIFY(!dm.SQLConnection1.conectada());

    // Once the database is there, the same connection works.
    BancoTeste banco;
    const QString destino = CaminhoLocal(QStringLiteral("C:\\quintara\\dados\\quintara.bd"));
    QDir().mkpath(QFileInfo(destino).path());
    // Once the test database is copied to the configured place, the same TDM connects on its next
    // statement without another dialog.
    QVERIFY(QFile::copy(banco.arquivo(), destino));
    executarProtegido([&] { dm.SQLConnection1.executarDireto(QStringLiteral("insert into DADOSCORR values ('12/2026')")); });
    QCOMPARE(dialogos.textos.size(), 1);
    QVERIFY(dm.SQLConnection1.conectada());
    // Reading the row back through the open connection shows the insert reached the database file.
    QCOMPARE(dm.SQLConnection1.conexao().consultar(QStringLiteral("select COMPETENCIA from DADOSCORR")).linhas.at(0).at(0),
             QVariant(QStringLiteral("12/2026")));
}

// The database is opened before the login: when it cannot be, the user reads why, the details and
// the log keep the server's words, "Tentar de novo" tries again and "Fechar" ends the start.
void TesteInicio::bancoQueNaoAbreNaPartida()
{
    AmbienteTeste ambiente;
    DialogosGravados dialogos;
    TDM dm;
    const QString destino = CaminhoLocal(QStringLiteral("C:\\quintara\\dados\\quintara.bd"));
    const QString aviso = QStringLiteral("O banco de dados não foi encontrado (%1).").arg(destino);

    // The answers are used in order: true once retries, and the next prompt closes, so two failed
    // attempts give two dialogs and the call returns false.
    dialogos.respostasTentarDeNovo = {true};  // once more, then "Fechar"
    QVERIFY(!conectarBancoPrincipal(dm));
    QCOMPARE(dialogos.textos.size(), 2);
    for (const QString& texto : dialogos.textos)
        QVERIFY2(texto.startsWith(aviso), qPrintable(texto));
    // The details keep the server's own error text while the main text is the notice for the user.
    QVERIFY2(dialogos.detalhes.at(0).startsWith(QStringLiteral("I/O error during \"open\" operation for file")),
             qPrintable(dialogos.detalhes.at(0)));
    QVERIFY(!dm.SQLConnection1.conectada());
    // The error log holds both the notice and the system's cause, so the reason survives after the
    // dialog is closed.
    const QString registrado = QString::fromUtf8(lerArquivo(arquivoLogErros()));
    QVERIFY2(registrado.contains(aviso) && registrado.contains(QStringLiteral("No such file or directory")), qPrintable(registrado));

    // The database in its place: the start goes on without a word.
    BancoTeste banco;
    QDir().mkpath(QFileInfo(destino).path());
    QVERIFY(QFile::copy(banco.arquivo(), destino));
    // With the file in place the same call succeeds and adds no dialog; the count stays at two.
    QVERIFY(conectarBancoPrincipal(dm));
    QCOMPARE(dialogos.textos.size(), 2);
    QVERIFY(dm.SQLConnection1.conectada());
}

// Two copies of the real program on this machine's embedded database: the second one says the
// program is already open, and closing that message ends it before any window, with a non-zero
// status; the first goes on.
void TesteInicio::segundaCopiaDoPrograma()
{
    AmbienteTeste ambiente;
    QTemporaryDir pasta;
    const QString programa = pasta.filePath(QStringLiteral("financeiro"));
    QVERIFY(QFile::copy(QStringLiteral(FINANCEIRO), programa));
    QFile::setPermissions(programa, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Without --servidor, unlike the shutdown test, the copy is configured for this machine's
    // embedded database at the local path.
    QCOMPARE(QProcess::execute(QStringLiteral(CRIABASE), {QStringLiteral("--pasta"), pasta.path()}), 0);
    BancoTeste banco;
    const QString destino = CaminhoLocal(QStringLiteral("C:\\quintara\\dados\\quintara.bd"));
    QDir().mkpath(QFileInfo(destino).path());
    QVERIFY(QFile::copy(banco.arquivo(), destino));

    QProcess primeira;
    primeira.setProcessChannelMode(QProcess::ForwardedChannels);
    primeira.start(programa);
    QVERIFY(primeira.waitForStarted());
    // encerrar sends SIGTERM, waits up to ten seconds and kills only if the process is still
    // running; a process already ended is skipped, so calling it again from the scope guard does
    // nothing.
    const auto encerrar = [](QProcess& copia) {
        if (copia.state() == QProcess::NotRunning)
            return;
        ::kill(static_cast<pid_t>(copia.processId()), SIGTERM);
        if (!copia.waitForFinished(10000)) {
            copia.kill();
            copia.waitForFinished();
        }
    };
    // The guard ends the first copy when a check fails and returns early, so no program is left
    // running.
    const auto aoSair = qScopeGuard([&] { encerrar(primeira); });
    // The first copy holds the database once its start is done.
    const QString banco1 = QFileInfo(destino).canonicalFilePath();
    // Lists /proc/<pid>/fd and compares each descriptor's link target with the canonical database
    // path, so a symbolic link in the temporary path cannot hide a match.
    const auto abertoPelaPrimeira = [&] {
        const QDir descritores(QStringLiteral("/proc/%1/fd").arg(primeira.processId()));
        for (const QFileInfo& d : descritores.entryInfoList(QDir::Files | QDir::System))
            if (d.symLinkTarget() == banco1)
                return true;
        return false;
    };
    // The second copy starts only after the first holds the file; otherwise either copy could be
    // the one refused.
    QTRY_VERIFY_WITH_TIMEOUT(abertoPelaPrimeira(), 20000);

    QProcess segunda;
    segunda.setProcessChannelMode(QProcess::ForwardedChannels);
    segunda.start(programa);
    QVERIFY(segunda.waitForStarted());
    const QString aviso = QStringLiteral("O programa já está aberto nesta máquina: o banco de dados (%1)").arg(destino);
    // The second copy's message waits in a dialog, so its text is awaited in the error log rather
    // than on screen.
    QTRY_VERIFY_WITH_TIMEOUT(QString::fromUtf8(lerArquivo(arquivoLogErros())).contains(aviso), 20000);
    // Its message closed (as the system closes it at log-out): the start ends there.
    encerrar(segunda);
    QCOMPARE(segunda.exitStatus(), QProcess::NormalExit);
    // Exit status 1 marks a start that was ended, distinct from the 0 of a program closed after a
    // normal start.
    QCOMPARE(segunda.exitCode(), 1);

    // The same start in this process, where the message and its details can be read.
    DialogosGravados dialogos;
    // The first copy still holds the database, so the same start inside this process fails with
    // one dialog whose details carry the engine's text.
    TDM dm;
    QVERIFY(!conectarBancoPrincipal(dm));
    QCOMPARE(dialogos.textos.size(), 1);
    QVERIFY2(dialogos.textos.at(0).startsWith(aviso), qPrintable(dialogos.textos.at(0)));
    QVERIFY2(dialogos.detalhes.at(0).contains(QStringLiteral("Database already opened with engine instance")),
             qPrintable(dialogos.detalhes.at(0)));

    // The first copy went on; once it ends, the database opens here.
    QCOMPARE(primeira.state(), QProcess::Running);
    encerrar(primeira);
    QCOMPARE(primeira.exitStatus(), QProcess::NormalExit);
    QCOMPARE(primeira.exitCode(), 0);
    // With the first copy ended, the file is free and the connection opens without another dialog.
    QVERIFY(conectarBancoPrincipal(dm));
    QCOMPARE(dialogos.textos.size(), 1);
}

QTEST_MAIN(TesteInicio)
#include "tst_inicio.moc"
