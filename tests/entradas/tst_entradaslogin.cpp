// Hostile text typed or pasted into the login's name and password boxes and the history's month
// box: no crash, nothing run as SQL (a canary table survives), and a clear refusal.
#include "ProgramaTeste.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// A table that a statement smuggled in through a typed text would drop.
const QStringList Canario = {QStringLiteral("create table CANARIO (VIVO integer)"), QStringLiteral("insert into CANARIO values (1)")};

bool canarioVivo(const BancoTeste& banco)
{
    return banco.conectar()->consultar(QStringLiteral("select count(*) from CANARIO")).linhas.at(0).at(0).toInt() == 1;
}

} // namespace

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
    ProgramaTeste p(Canario);
    QVERIFY(p.ativa());

    // As the name: no such user.
    p.entrar(texto, QStringLiteral("1234"));
    QCOMPARE(p.dialogos.textos, QStringList{QStringLiteral("Usuário ") + texto + QStringLiteral(" não autorizado")});
    QVERIFY(p.janela->PainelLogin->isVisible());

    // As the password of a user that exists: refused as wrong.
    p.dialogos.textos.clear();
    p.entrar(QStringLiteral("gerente"), texto);
    QCOMPARE(p.dialogos.textos, QStringList{QStringLiteral("Senha incorreta. Tente novamente.")});
    QVERIFY(p.janela->PainelLogin->isVisible());
    QVERIFY(canarioVivo(p.banco));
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
    ProgramaTeste p(Canario + QStringList{QStringLiteral("insert into DADOSCORR (COMPETENCIA) values ('03/2026')")});
    QVERIFY(p.ativa());
    TForm1& janela = *p.janela;
    p.entrar();
    QVERIFY2(!janela.PainelLogin->isVisible(), qPrintable(p.dialogos.textos.join(QLatin1Char('\n'))));
    p.dialogos.textos.clear();
    janela.Histricodecancelamentosdequitaes1->trigger();
    QVERIFY(janela.PainelLOG->isVisible());

    // Typed into the month box: the month is its first two characters, the year the two after
    // the separator; no such history, and nothing else is read or made.
    janela.ComboBox1->setEditText(texto);
    QVERIFY(!p.dialogos.textos.isEmpty());
    QCOMPARE(p.dialogos.textos.last(),
             QStringLiteral("Histórico de ") + texto.left(2) + QLatin1Char('/') + texto.mid(3, 2) + QStringLiteral(" não encontrado."));
    QCOMPARE(janela.Memo1->toPlainText(), QString());

    QStringList criados;
    for (QDirIterator i(p.ambiente.driveC(), QDir::Files, QDirIterator::Subdirectories); i.hasNext();)
        criados << i.next();
    for (QDirIterator i(p.ambiente.unc(), QDir::Files, QDirIterator::Subdirectories); i.hasNext();)
        criados << i.next();
    QCOMPARE(criados, QStringList());
    QVERIFY(canarioVivo(p.banco));
}

QTEST_MAIN(TesteEntradasLogin)
#include "tst_entradaslogin.moc"
