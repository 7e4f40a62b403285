// The set-up tool creating the main database and its users on a central server: the test run's
// own server, whose databases.conf maps the system's path of the main database to a file of its own.
#include "AmbienteTeste.h"
#include "CaminhosSistema.h"
#include "ConexaoFirebird.h"
#include "CriaBaseTeste.h"
#include "LoginTeste.h"
#include "QuintaraIni.h"
#include "ServidorTeste.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The users of the main database on the server, as a station attaches to it.
int usuariosNoServidor()
{
    return ConexaoFirebird::anexar(ServidorTeste::parametrosPrincipal())
        ->consultar(QStringLiteral("select count(*) from USUARIOS"))
        .linhas.at(0)
        .at(0)
        .toInt();
}

const QString LinhaAlias = QStringLiteral("C:\\quintara\\dados\\quintara.bd = /var/lib/firebird/3.0/data/quintara.fdb");

} // namespace

class TesteCriaBaseServidor : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void criarNoServidor_data();
    void criarNoServidor();
    void bancoQueJaExiste();
    void administradorNoServidor();
};

void TesteCriaBaseServidor::init()
{
    EXIGIR_SERVIDOR_TESTE();
    ServidorTeste::removerBancoPrincipal();
}

void TesteCriaBaseServidor::cleanup()
{
    if (ServidorTeste::disponivel())
        ServidorTeste::recriarBancoPrincipal();
}

void TesteCriaBaseServidor::criarNoServidor_data()
{
    QTest::addColumn<QStringList>("opcoes");
    QTest::addColumn<QStringList>("ambiente");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<int>("usuarios");
    QTest::addColumn<QByteArray>("iniAntes"); // empty: none

    QTest::newRow("vazio, senha da opção") << QStringList{"--criar-banco", "--usuario", "sysdba", "--senha", "chavebase"}
                                           << QStringList{"ISC_PASSWORD=errada"} << 0 << 0 << QByteArray();
    QTest::newRow("demonstração, senha do ambiente, troca o INI de antes")
        << QStringList{"--demo"} << QStringList{"ISC_USER=SYSDBA", "ISC_PASSWORD=chavebase"} << 0 << 2 << iniDeOutroServidor();
    QTest::newRow("senha errada no ambiente: nenhum INI") << QStringList{"--criar-banco"} << QStringList{"ISC_PASSWORD=errada"} << 1
                                                          << 0 << QByteArray();
    QTest::newRow("senha errada na demonstração: o INI de antes fica")
        << QStringList{"--demo", "--senha", "errada"} << QStringList{} << 1 << 0 << iniDeOutroServidor();
}

void TesteCriaBaseServidor::criarNoServidor()
{
    QFETCH(QStringList, opcoes);
    QFETCH(QStringList, ambiente);
    QFETCH(int, codigo);
    QFETCH(int, usuarios);
    QFETCH(QByteArray, iniAntes);
    AmbienteTeste pastas;
    QTemporaryDir programa;
    const QString ini = programa.filePath(QStringLiteral("QUINTARA.INI"));
    if (!iniAntes.isEmpty())
        QVERIFY(gravarArquivo(ini, iniAntes));
    const Execucao e = criabase(QStringList{"--pasta", programa.path(), "--servidor", ServidorTeste::endereco()} + opcoes, ambiente);
    QVERIFY2(e.codigo == codigo, qPrintable(e.saida));
    // The line the administrator adds to the server's databases.conf, whatever the outcome.
    QVERIFY2(e.saida.contains(LinhaAlias), qPrintable(e.saida));
    if (codigo != 0) {
        QVERIFY2(e.saida.contains(QStringLiteral("Não foi possível criar o banco no servidor %1.").arg(ServidorTeste::endereco())),
                 qPrintable(e.saida));
        QVERIFY2(e.saida.contains(QStringLiteral("password")), qPrintable(e.saida));
        // The station is not pointed at a database that was never made: its file stays as it was.
        QVERIFY2(e.saida.contains(QStringLiteral("O QUINTARA.INI não foi gravado em %1.").arg(ini)), qPrintable(e.saida));
        QCOMPARE(QDir(programa.path()).entryList(QDir::Files | QDir::Hidden),
                 iniAntes.isEmpty() ? QStringList() : QStringList{"QUINTARA.INI"});
        QCOMPARE(lerArquivo(ini), iniAntes);
        return;
    }
    QCOMPARE(usuariosNoServidor(), usuarios);
    QCOMPARE(IPServidorDoConteudo(lerArquivo(ini)), ServidorTeste::endereco());
}

void TesteCriaBaseServidor::bancoQueJaExiste()
{
    AmbienteTeste pastas;
    QTemporaryDir programa;
    const QStringList servidor{"--pasta", programa.path(), "--servidor", ServidorTeste::endereco()};
    QCOMPARE(criabase(servidor + QStringList{"--demo"}, {}).codigo, 0);

    // A refusal changes nothing, the station's configuration included.
    const QString ini = programa.filePath(QStringLiteral("QUINTARA.INI"));
    QVERIFY(gravarArquivo(ini, iniDeOutroServidor()));
    const Execucao recusa = criabase(servidor + QStringList{"--criar-banco"}, {});
    QCOMPARE(recusa.codigo, 2);
    QVERIFY2(recusa.saida.contains(QStringLiteral("O banco de dados já existe no servidor")), qPrintable(recusa.saida));
    QVERIFY2(recusa.saida.contains(QStringLiteral("O QUINTARA.INI não foi gravado")), qPrintable(recusa.saida));
    QCOMPARE(lerArquivo(ini), iniDeOutroServidor());
    // Keeping the database points the station at it.
    const Execucao mantido = criabase(servidor + QStringList{"--criar-banco", "--manter-existente"}, {});
    QVERIFY2(mantido.codigo == 0, qPrintable(mantido.saida));
    QCOMPARE(IPServidorDoConteudo(lerArquivo(ini)), ServidorTeste::endereco());
    // The demo's users are still there.
    QCOMPARE(usuariosNoServidor(), 2);
}

void TesteCriaBaseServidor::administradorNoServidor()
{
    AmbienteTeste pastas;
    // This station's configuration goes beside the test program, where its main window reads it.
    const QStringList estacao{"--pasta", QCoreApplication::applicationDirPath(), "--servidor", ServidorTeste::endereco()};
    const Execucao criado = criabase(estacao + QStringList{"--criar-banco", "--administrador", "Ana", "--usuario", "sysdba",
                                                           "--senha", "chavebase"}, {}, "abc\n");
    QVERIFY2(criado.codigo == 0, qPrintable(criado.saida));

    // Another one on the database that exists: the server's password is needed for it too.
    const QStringList outro{"--administrador", "Bia", "--estacao", "02"};
    const Execucao semSenha = criabase(estacao + outro, {"ISC_PASSWORD=errada"}, "xyz\n");
    QCOMPARE(semSenha.codigo, 1);
    QVERIFY2(semSenha.saida.contains(QStringLiteral("Não foi possível abrir o banco %1 para incluir o administrador.")
                                         .arg(ServidorTeste::databasePrincipal())),
             qPrintable(semSenha.saida));
    QCOMPARE(usuariosNoServidor(), 1);
    const Execucao incluido = criabase(estacao + outro, {"ISC_PASSWORD=chavebase"}, "xyz\n");
    QVERIFY2(incluido.codigo == 0, qPrintable(incluido.saida));

    QCOMPARE(estacaoAoEntrar(QStringLiteral("ana"), QStringLiteral("abc")), QStringLiteral("01"));
    QCOMPARE(estacaoAoEntrar(QStringLiteral("bia"), QStringLiteral("xyz")), QStringLiteral("02"));
}

QTEST_MAIN(TesteCriaBaseServidor)
#include "tst_criabaseservidor.moc"
