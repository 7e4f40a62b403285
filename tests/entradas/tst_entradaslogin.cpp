// Hostile text typed or pasted into the login's name and password boxes and the history's month
// box: no crash, nothing run as SQL (a canary table survives), and a clear refusal.
#include "Acesso.h"
#include "AmbienteTeste.h"
#include "BancoTeste.h"
#include "DialogosGravados.h"
#include "UChKProt.h"
#include "UDM.h"
#include "Unit1.h"
#include "ValoresGlobais.h"
#include "Win1252.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

class TesteEntradasLogin : public QObject
{
    Q_OBJECT
private slots:
    void nomeESenha_data();
    void nomeESenha();
    void mesDoHistorico_data();
    void mesDoHistorico();
};

void TesteEntradasLogin::nomeESenha_data()
{
    QTest::addColumn<QString>("texto");
    QTest::newRow("aspas") << QStringLiteral("D'Ávila \"O'Brien\" ''");
    QTest::newRow("comando encaixado") << QStringLiteral("x'; drop table CANARIO; --");
    QTest::newRow("comentário e ponto e vírgula") << QStringLiteral("a -- b; /* c */");
    QTest::newRow("mais longo que o nome") << QString(300, QLatin1Char('x'));
    QTest::newRow("emoji e CJK") << QStringLiteral("Luz 💡 電気代");
    QTest::newRow("NUL") << QStringLiteral("ab") + QChar(0) + QStringLiteral("cd");
    QTest::newRow("quebras de linha e tab") << QStringLiteral("a\r\nb\nc\td");
}

void TesteEntradasLogin::nomeESenha()
{
    QFETCH(QString, texto);
    AmbienteTeste ambiente;
    DialogosGravados dialogos;
    BancoTeste banco;
    banco.executar({QStringLiteral("create table CANARIO (VIVO integer)"), QStringLiteral("insert into CANARIO values (1)"),
                    QStringLiteral("insert into USUARIOS (USUARIO, SENHA, ACESSO) values ('%1', '%2', 'S')")
                        .arg(ScrambleText(QStringLiteral("GERENTE")), ScrambleText(QStringLiteral("1234")))});
    TDM dm;
    banco.ligar(dm);
    DM = &dm;
    Competencia = QString();
    NomeUsuario = QString();
    {
        TForm1 janela;
        Form1 = &janela;
        janela.show();
        janela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&janela));

        // As the name: no such user.
        janela.EditNome->setText(texto);
        janela.EditSenhaU->setText(QStringLiteral("1234"));
        janela.BotOkSenha->click();
        QCOMPARE(dialogos.textos, QStringList{QStringLiteral("Usuário ") + texto + QStringLiteral(" não autorizado")});
        QVERIFY(janela.PainelLogin->isVisible());

        // As the password of a user that exists: refused as wrong.
        dialogos.textos.clear();
        janela.EditNome->setText(QStringLiteral("gerente"));
        janela.EditSenhaU->setText(texto);
        janela.BotOkSenha->click();
        QCOMPARE(dialogos.textos, QStringList{QStringLiteral("Senha incorreta. Tente novamente.")});
        QVERIFY(janela.PainelLogin->isVisible());
        Form1 = nullptr;
    }
    QCOMPARE(banco.conectar()->consultar(QStringLiteral("select count(*) from CANARIO")).linhas.at(0).at(0).toInt(), 1);
    DM = nullptr;
}

void TesteEntradasLogin::mesDoHistorico_data()
{
    nomeESenha_data();
    QTest::newRow("caminho para fora") << QStringLiteral("../../../etc/passwd");
    QTest::newRow("barras invertidas") << QStringLiteral("\\\\outro\\c$");
}

void TesteEntradasLogin::mesDoHistorico()
{
    QFETCH(QString, texto);
    AmbienteTeste ambiente;
    DialogosGravados dialogos;
    BancoTeste banco;
    QByteArray acesso(30, 'S');
    acesso[PosicaoAcesso - 1] = static_cast<char>(caractereAcesso('G'));
    banco.executar({QStringLiteral("create table CANARIO (VIVO integer)"), QStringLiteral("insert into CANARIO values (1)"),
                    QStringLiteral("insert into USUARIOS (USUARIO, SENHA, ACESSO) values ('%1', '%2', '%3')")
                        .arg(ScrambleText(QStringLiteral("GERENTE")), ScrambleText(QStringLiteral("1234")), deWin1252(acesso)),
                    QStringLiteral("insert into ESTACOES (ESTACAO, DATBASNAM, USUARIO) values ('01', 'C:\\Quintara\\Interfac01\\quintara.bd', 'Gerente')"),
                    QStringLiteral("insert into DADOSCORR (COMPETENCIA) values ('03/2026')")});
    TDM dm;
    banco.ligar(dm);
    DM = &dm;
    Competencia = QString();
    NomeUsuario = QString();
    {
        TForm1 janela;
        Form1 = &janela;
        janela.show();
        janela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        janela.EditNome->setText(QStringLiteral("gerente"));
        janela.EditSenhaU->setText(QStringLiteral("1234"));
        janela.BotOkSenha->click();
        QVERIFY2(!janela.PainelLogin->isVisible(), qPrintable(dialogos.textos.join(QLatin1Char('\n'))));
        dialogos.textos.clear();
        janela.Histricodecancelamentosdequitaes1->trigger();
        QVERIFY(janela.PainelLOG->isVisible());

        // Typed into the month box: the month is its first two characters, the year the two after
        // the separator; no such history, and nothing else is read or made.
        janela.ComboBox1->setEditText(texto);
        QVERIFY(!dialogos.textos.isEmpty());
        QCOMPARE(dialogos.textos.last(),
                 QStringLiteral("Histórico de ") + texto.left(2) + QLatin1Char('/') + texto.mid(3, 2) + QStringLiteral(" não encontrado."));
        QCOMPARE(janela.Memo1->toPlainText(), QString());
        Form1 = nullptr;
    }
    QStringList criados;
    for (QDirIterator i(ambiente.driveC(), QDir::Files, QDirIterator::Subdirectories); i.hasNext();)
        criados << i.next();
    for (QDirIterator i(ambiente.unc(), QDir::Files, QDirIterator::Subdirectories); i.hasNext();)
        criados << i.next();
    QCOMPARE(criados, QStringList());
    QCOMPARE(banco.conectar()->consultar(QStringLiteral("select count(*) from CANARIO")).linhas.at(0).at(0).toInt(), 1);
    DM = nullptr;
}

QTEST_MAIN(TesteEntradasLogin)
#include "tst_entradaslogin.moc"
