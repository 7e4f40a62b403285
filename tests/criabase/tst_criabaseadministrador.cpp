// A shop starting from an empty database: the set-up tool adds the first user, and that user gets
// through the program's login and work-area identification.
#include "AmbienteTeste.h"
#include "CaminhoLocal.h"
#include "CaminhosSistema.h"
#include "Competencias.h"
#include "ConexaoFirebird.h"
#include "CriaBaseTeste.h"
#include "LoginTeste.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The station's configuration goes beside this test program, where the main window reads it.
QStringList nestaEstacao(const QStringList& opcoes)
{
    // The login tests read QUINTARA.INI beside this test program, so the tool is pointed at the
    // test program's folder, not a temporary one.
    return QStringList{QStringLiteral("--pasta"), QCoreApplication::applicationDirPath()} + opcoes;
}

// Opens a new connection for each count; the table name is put straight into the SQL.
int contar(const QString& tabela)
{
    ParametrosConexao p;
    p.database = CaminhoLocal(QLatin1String(CaminhoBancoPrincipal));
    return ConexaoFirebird::anexar(p)->consultar(QStringLiteral("select count(*) from ") + tabela).linhas.at(0).at(0).toInt();
}

// Builds the window title the login is expected to set, with its exact spacing; callers pass the
// name already upper-cased.
QString tituloDe(const QString& nome, const QString& estacao)
{
    return QStringLiteral("  QUINTARA - Financeiro  -  Usuário: \"") + nome + QStringLiteral("\"   Estação: ") + estacao;
}

// A pseudo-terminal as the tool's standard input: what is typed on it, what it shows, and its echo.
class Terminal
{
public:
    // If openpty fails, nome_ stays empty; the test checks for that before using the terminal.
    Terminal()
    {
        char nome[256] = {};
        if (openpty(&mestre_, &escravo_, nome, nullptr, nullptr) == 0) {
            nome_ = QString::fromLocal8Bit(nome);
            // The master side is made non-blocking so mostrado can read until nothing is left
            // instead of waiting.
            fcntl(mestre_, F_SETFL, O_NONBLOCK);
        }
    }
    ~Terminal()
    {
        // With no terminal opened there are no descriptors to close.
        if (nome_.isEmpty())
            return;
        close(mestre_);
        close(escravo_);
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    const QString& nome() const { return nome_; }
    // Writing to the master is typing: the tool reads it from the slave side, which is its
    // standard input. A short write fails the test.
    void digitar(const QByteArray& linha) { QCOMPARE(write(mestre_, linha.constData(), linha.size()), linha.size()); }
    // Collects all that the terminal has shown so far, including any echo of typed text, stopping
    // at the first read that returns nothing.
    QByteArray mostrado()
    {
        QByteArray texto;
        char bloco[256];
        for (ssize_t n; (n = read(mestre_, bloco, sizeof bloco)) > 0;)
            texto.append(bloco, n);
        return texto;
    }
    // Reads the slave's local modes, where the tool turns echo off while a password is typed.
    bool comEco() const
    {
        termios modo{};
        tcgetattr(escravo_, &modo);
        return modo.c_lflag & ECHO;
    }

private:
    int mestre_ = -1;
    int escravo_ = -1;
    QString nome_;
};

// Reads what the process writes until the text appears; false when it ends or stays silent first.
bool esperarTexto(QProcess& processo, QByteArray& lido, const QByteArray& texto)
{
    // Each wait allows 30 seconds for more output; text split across reads is found because it is
    // searched in all that has been read.
    while (!lido.contains(texto)) {
        if (!processo.waitForReadyRead(30000))
            return false;
        lido += processo.readAll();
    }
    return true;
}

} // namespace

class TesteCriaBaseAdministrador : public QObject
{
    Q_OBJECT
private slots:
    void entraNoPrograma_data();
    void entraNoPrograma();
    void recusas_data();
    void recusas();
    void bancoQueJaTemUsuarios();
    void senhaNoTerminal_data();
    void senhaNoTerminal();
};

// Each row gives the name given to the tool, the typed password, extra options, and what the user
// then types at login.
void TesteCriaBaseAdministrador::entraNoPrograma_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QByteArray>("entrada");
    QTest::addColumn<QStringList>("opcoes");
    QTest::addColumn<QString>("nomeDigitado");
    QTest::addColumn<QString>("senhaDigitada");
    QTest::addColumn<QString>("estacao");

    // Typed at login in capitals, name and password still match.
    QTest::newRow("minúsculas na ferramenta, maiúsculas no login")
        << QStringLiteral("ana") << QByteArray("abc\n") << QStringList() << QStringLiteral("ANA") << QStringLiteral("ABC")
        << QStringLiteral("01");
    // Only ASCII letters are case-blind at login, so the accented letters must be typed as given,
    // and a CR LF ending is accepted.
    QTest::newRow("aspa e acentos: só a-z mudam de caixa")
        << QStringLiteral("José d'Ávila") << QByteArray("çé1\r\n") << QStringList() << QStringLiteral("josé D'Ávila")
        << QStringLiteral("çé1") << QStringLiteral("01");
    QTest::newRow("minúscula acentuada no começo") << QStringLiteral("élio") << QByteArray("x\n") << QStringList()
                                                  << QStringLiteral("élio") << QStringLiteral("x") << QStringLiteral("01");
    // At the limits: a 15-character name and a 6-character password, with the station chosen.
    QTest::newRow("15 caracteres e senha de 6, estação escolhida")
        << QStringLiteral("Administradora1") << QByteArray("123456\n") << QStringList{QStringLiteral("--estacao"), QStringLiteral("07")}
        << QStringLiteral("administradora1") << QStringLiteral("123456") << QStringLiteral("07");
}

void TesteCriaBaseAdministrador::entraNoPrograma()
{
    QFETCH(QString, nome);
    QFETCH(QByteArray, entrada);
    QFETCH(QStringList, opcoes);
    QFETCH(QString, nomeDigitado);
    QFETCH(QString, senhaDigitada);
    QFETCH(QString, estacao);
    AmbienteTeste ambiente;

    const Execucao e = criabase(nestaEstacao(QStringList{QStringLiteral("--criar-banco"), QStringLiteral("--administrador"), nome} + opcoes),
                                {}, entrada);
    // The tool reads the password from a pipe here, not a terminal.
    QVERIFY2(e.codigo == 0, qPrintable(e.saida));
    // An empty shop: the one user and its station, nothing else.
    QCOMPARE(contar(QStringLiteral("USUARIOS")), 1);
    QCOMPARE(contar(QStringLiteral("ESTACOES")), 1);
    QCOMPARE(contar(QStringLiteral("PLANODECONTAS")), 0);

    // A password one character too long fails with only the incorrect-password message, and the
    // login panel stays up.
    const ResultadoLogin errada = entrarNoPrograma(nomeDigitado, senhaDigitada + QLatin1Char('9'));
    QVERIFY(errada.pediuLogin);
    QCOMPARE(errada.mensagens, QStringList{QStringLiteral("Senha incorreta. Tente novamente.")});
    QVERIFY(!errada.entrou);

    const ResultadoLogin certa = entrarNoPrograma(nomeDigitado, senhaDigitada);
    QVERIFY(certa.pediuLogin);
    QVERIFY2(certa.entrou, qPrintable(certa.mensagens.join(QLatin1Char('\n'))));
    QCOMPARE(certa.mensagens, QStringList());
    QCOMPARE(certa.estacao, estacao);
    // The title shows the name with its ASCII letters in capitals, as the login keeps it.
    QCOMPARE(certa.titulo, tituloDe(maiusculasAscii(nomeDigitado), estacao));
}

void TesteCriaBaseAdministrador::recusas_data()
{
    QTest::addColumn<QStringList>("opcoes");
    QTest::addColumn<QByteArray>("entrada");
    QTest::addColumn<QString>("mensagem");

    // Every name row uses the password abc; every password row uses the name ana.
    const auto criar = [](const QString& nome) {
        return QStringList{QStringLiteral("--criar-banco"), QStringLiteral("--administrador"), nome};
    };
    // A name refused, with a good password; a password refused, for a good name.
    const auto nomeRecusado = [&](const char* caso, const QString& nome, const QString& mensagem) {
        QTest::newRow(caso) << criar(nome) << QByteArray("abc\n") << mensagem;
    };
    const auto senhaRecusada = [&](const char* caso, const QByteArray& entrada, const QString& mensagem) {
        QTest::newRow(caso) << criar(QStringLiteral("ana")) << entrada << mensagem;
    };

    nomeRecusado("nome vazio", QString(), QStringLiteral("Informe o nome do administrador."));
    // Limits are 15 characters for a name and 6 for a password.
    nomeRecusado("nome de 16 caracteres, com %", QStringLiteral("Administrador%3%"),
                 QStringLiteral("pode ter no máximo 15 caracteres; \"Administrador%3%\" tem 16."));
    nomeRecusado("espaço antes do nome", QStringLiteral(" ana"), QStringLiteral("não pode começar nem terminar com espaço"));
    nomeRecusado("nome fora do código 1252", QStringLiteral("Łukasz"), QStringLiteral("caractere que o sistema não aceita: \"Ł\""));
    nomeRecusado("tabulação no nome", QStringLiteral("a\tb"), QStringLiteral("caractere que o sistema não aceita: U+0009 (controle)"));
    nomeRecusado("controle C1 no nome", QStringLiteral("a\u0081b"),
                 QStringLiteral("caractere que o sistema não aceita: U+0081 (controle)"));
    // Their access characters fall on bytes the code page leaves undefined.
    nomeRecusado("inicial ~", QStringLiteral("~ana"), QStringLiteral("não pode começar com \"~\""));
    nomeRecusado("inicial Œ", QStringLiteral("Œdipo"), QStringLiteral("não pode começar com \"Œ\""));
    senhaRecusada("senha vazia", QByteArray("\n"), QStringLiteral("A senha não pode ficar vazia."));
    senhaRecusada("senha de 7 caracteres", QByteArray("1234567\n"),
                  QStringLiteral("A senha pode ter no máximo 6 caracteres; a informada tem 7."));
    senhaRecusada("senha com emoji", QByteArray("a\xf0\x9f\x92\xa1\n"), QStringLiteral("A senha tem um caractere que o sistema não aceita"));
    // Empty input: the tool finds no password line at all.
    senhaRecusada("entrada sem senha", QByteArray(), QStringLiteral("a entrada terminou antes dela"));
    // The last two rows are refused for their options, not their values.
    QTest::newRow("com --demo") << QStringList{QStringLiteral("--demo"), QStringLiteral("--administrador"), QStringLiteral("ana")}
                                << QByteArray("abc\n") << QStringLiteral("--administrador não pode ser usado com --demo");
    QTest::newRow("sem banco e sem --criar-banco") << QStringList{QStringLiteral("--administrador"), QStringLiteral("ana")}
                                                   << QByteArray("abc\n") << QStringLiteral("O banco de dados não existe em");
}

void TesteCriaBaseAdministrador::recusas()
{
    QFETCH(QStringList, opcoes);
    QFETCH(QByteArray, entrada);
    QFETCH(QString, mensagem);
    AmbienteTeste ambiente;
    QTemporaryDir programa;

    const Execucao e = criabase(QStringList{QStringLiteral("--pasta"), programa.path()} + opcoes, {}, entrada);
    // Every refusal ends with code 1 and says nothing changed.
    QCOMPARE(e.codigo, 1);
    QVERIFY2(e.saida.contains(mensagem), qPrintable(e.saida));
    QVERIFY2(e.saida.contains(QStringLiteral("Nada foi alterado")), qPrintable(e.saida));
    // Refused before anything was made: no database without its administrator, no configuration.
    QVERIFY(!QFile::exists(CaminhoLocal(QLatin1String(CaminhoBancoPrincipal))));
    // Hidden files are not listed here; only visible files must be absent.
    QCOMPARE(QDir(programa.path()).entryList(QDir::Files), QStringList());
}

void TesteCriaBaseAdministrador::bancoQueJaTemUsuarios()
{
    AmbienteTeste ambiente;
    // Demonstration data gives the database its users, in station 01 by default.
    QCOMPARE(criabase(nestaEstacao({QStringLiteral("--demo")})).codigo, 0);

    // Refused, changing nothing: a name that is already a user; a station that already has one.
    const QList<std::pair<QString, QString>> recusas{
        {QStringLiteral("gerente"), QStringLiteral("O usuário GERENTE já existe. Nada foi alterado.")},
        {QStringLiteral("Nova"), QStringLiteral("A estação 01 já é a área de trabalho de GERENTE.")},
    };
    // gerente clashes with GERENTE, the same name in other capitals; Nova is refused only because
    // the default station 01 is taken.
    for (const auto& [nome, mensagem] : recusas) {
        const Execucao recusa = criabase(nestaEstacao({QStringLiteral("--administrador"), nome}), {}, "abc\n");
        QCOMPARE(recusa.codigo, 1);
        QVERIFY2(recusa.saida.contains(mensagem), qPrintable(recusa.saida));
    }
    // After both refusals the counts are still the demonstration's.
    QCOMPARE(contar(QStringLiteral("USUARIOS")), 2);
    QCOMPARE(contar(QStringLiteral("ESTACOES")), 2);

    // With a free station the same name is accepted and gets that station.
    const Execucao incluido = criabase(
        nestaEstacao({QStringLiteral("--administrador"), QStringLiteral("Nova"), QStringLiteral("--estacao"), QStringLiteral("03")}), {},
        "abc\n");
    QVERIFY2(incluido.codigo == 0, qPrintable(incluido.saida));
    QCOMPARE(estacaoAoEntrar(QStringLiteral("nova"), QStringLiteral("abc")), QStringLiteral("03"));
    // The demo's manager still works in his own station.
    QCOMPARE(estacaoAoEntrar(QStringLiteral("gerente"), QStringLiteral("1234")), QStringLiteral("01"));
}

void TesteCriaBaseAdministrador::senhaNoTerminal_data()
{
    // The two lines typed at the prompt and the exit code expected.
    QTest::addColumn<QByteArray>("primeira");
    QTest::addColumn<QByteArray>("segunda");
    QTest::addColumn<int>("codigo");

    QTest::newRow("iguais") << QByteArray("sol12\n") << QByteArray("sol12\n") << 0;
    QTest::newRow("diferentes") << QByteArray("sol12\n") << QByteArray("sol13\n") << 1;
}

void TesteCriaBaseAdministrador::senhaNoTerminal()
{
    QFETCH(QByteArray, primeira);
    QFETCH(QByteArray, segunda);
    QFETCH(int, codigo);
    AmbienteTeste ambiente;
    // The terminal must exist and start with echo on, so its later state shows that the tool
    // restored it.
    Terminal terminal;
    QVERIFY(!terminal.nome().isEmpty());
    QVERIFY(terminal.comEco());

    QProcess processo;
    // The tool's standard input is the terminal's slave side, opened by name, so it sees a
    // terminal and not a pipe.
    processo.setStandardInputFile(terminal.nome());
    processo.setProcessChannelMode(QProcess::MergedChannels);
    // Output and errors are merged so both prompts arrive on one channel.
    iniciarCriabase(processo, nestaEstacao({QStringLiteral("--criar-banco"), QStringLiteral("--administrador"), QStringLiteral("sol")}));
    QByteArray saida;
    // Each line is typed only after its prompt appears; the prompt shows the name in capitals.
    QVERIFY2(esperarTexto(processo, saida, "Senha do administrador SOL: "), saida.constData());
    terminal.digitar(primeira);
    QVERIFY2(esperarTexto(processo, saida, "Repita a senha: "), saida.constData());
    terminal.digitar(segunda);
    QVERIFY(processo.waitForFinished(120000));
    saida += processo.readAll();
    QVERIFY2(processo.exitCode() == codigo, saida.constData());

    // Nothing typed showed on the terminal, and its echo is back.
    const QByteArray mostrado = terminal.mostrado();
    // Both passwords start with sol1, so this catches the echo of either.
    QVERIFY2(!mostrado.contains("sol1"), mostrado.constData());
    QVERIFY(terminal.comEco());
    // When the two differ, the tool says so, and no database is left behind.
    if (codigo != 0) {
        QVERIFY2(saida.contains("As duas senhas digitadas não são iguais. Nada foi alterado."), saida.constData());
        QVERIFY(!QFile::exists(CaminhoLocal(QLatin1String(CaminhoBancoPrincipal))));
        return;
    }
    // The password is typed at login without its newline.
    QCOMPARE(estacaoAoEntrar(QStringLiteral("sol"), QString::fromLatin1(primeira.trimmed())), QStringLiteral("01"));
}

// A full application is needed, since the login opens the main window.
QTEST_MAIN(TesteCriaBaseAdministrador)
#include "tst_criabaseadministrador.moc"
