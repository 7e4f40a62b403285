#include "AmbienteTeste.h"
#include "BancoTeste.h"
#include "CaminhoLocal.h"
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
#include <QTemporaryDir>
#include <QTest>

namespace {

void gravar(const QString& caminho, const QByteArray& conteudo)
{
    QDir().mkpath(QFileInfo(caminho).path());
    QFile arquivo(caminho);
    QVERIFY(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(conteudo);
}

} // namespace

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
};

void TesteInicio::init()
{
    IPServidorCentral = QString();
    EstacaoUsuario = QString();
}

void TesteInicio::semConfiguracaoAvisaETermina()
{
    QTemporaryDir pasta;
    DialogosGravados dialogos;
    QVERIFY(!lerConfiguracaoDaPasta(pasta.path() + QLatin1Char('/')));
    QCOMPARE(dialogos.textos, QStringList{QStringLiteral(
        "Arquivo QUINTARA.INI não encontrado. Execute o programa CriaBase.exe para criá-lo.")});
}

void TesteInicio::configuracaoLidaDaPastaDoPrograma()
{
    QTemporaryDir pasta;
    const QString folder = pasta.path() + QLatin1Char('/');
    gravar(folder + QStringLiteral("QUINTARA.INI"),
           "[Quintara]\r\n" + linhaConfiguracao(QLatin1String(RotuloIPServidorCentral), QStringLiteral("10.1.1.5")));
    DialogosGravados dialogos;
    QVERIFY(lerConfiguracaoDaPasta(folder));
    QCOMPARE(IPServidorCentral.texto(), QStringLiteral("10.1.1.5"));
    QCOMPARE(PastaPrograma, folder);
    QVERIFY(dialogos.textos.isEmpty());
}

void TesteInicio::janelaPrincipalCriada()
{
    // The test program's own folder has no QUINTARA.INI: the window says so and asks to end.
    DialogosGravados dialogos;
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

    QTest::newRow("local, sem arquivo de caminho")
        << "" << QVariant() << ":C:\\quintara\\dados\\quintara.bd" << ":C:\\quintara\\interfac\\quintara.bd" << "gds32.dll";
    QTest::newRow("servidor, pasta sem barra")
        << "192.168.0.10" << QVariant(QByteArray("C:\\GDS\r\noutra linha\r\n"))
        << "192.168.0.10:C:\\quintara\\dados\\quintara.bd" << "192.168.0.10:C:\\quintara\\interfac\\quintara.bd"
        << "C:\\GDS\\GDS32.DLL";
    QTest::newRow("pasta com barra")
        << "srv" << QVariant(QByteArray("C:\\GDS\\\n")) << "srv:C:\\quintara\\dados\\quintara.bd"
        << "srv:C:\\quintara\\interfac\\quintara.bd" << "C:\\GDS\\GDS32.DLL";
    QTest::newRow("primeira linha vazia")
        << "" << QVariant(QByteArray("\r\nC:\\GDS\r\n")) << ":C:\\quintara\\dados\\quintara.bd"
        << ":C:\\quintara\\interfac\\quintara.bd" << "gds32.dll";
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
    if (arquivoCaminhoGDS.isValid())
        gravar(CaminhoLocal(QStringLiteral("c:\\quintara\\CaminhoGDS.txt")), arquivoCaminhoGDS.toByteArray());
    IPServidorCentral = servidor;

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
    QCOMPARE(dialogos.textos.size(), 1);
    QVERIFY2(dialogos.textos.at(0).contains(QStringLiteral("quintara.bd")), qPrintable(dialogos.textos.at(0)));
    QVERIFY(!dm.SQLConnection1.conectada());

    // Once the database is there, the same connection works.
    BancoTeste banco;
    const QString destino = CaminhoLocal(QStringLiteral("C:\\quintara\\dados\\quintara.bd"));
    QDir().mkpath(QFileInfo(destino).path());
    QVERIFY(QFile::copy(banco.arquivo(), destino));
    executarProtegido([&] { dm.SQLConnection1.executarDireto(QStringLiteral("insert into DADOSCORR values ('12/2026')")); });
    QCOMPARE(dialogos.textos.size(), 1);
    QVERIFY(dm.SQLConnection1.conectada());
    QCOMPARE(dm.SQLConnection1.conexao().consultar(QStringLiteral("select COMPETENCIA from DADOSCORR")).linhas.at(0).at(0),
             QVariant(QStringLiteral("12/2026")));
}

QTEST_MAIN(TesteInicio)
#include "tst_inicio.moc"
