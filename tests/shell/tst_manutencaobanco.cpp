// What the program offers for the care of its database: the backup from the menu, and the one
// notice per session of a database the set-up tool has not brought up to date.
#include "ArquivoTeste.h"
#include "ConteudoBanco.h"
#include "CopiaSeguranca.h"
#include "PassosEsquema.h"
#include "ProgramaTeste.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace {

const QString Aviso = QStringLiteral("Este banco de dados ainda não recebeu todas as atualizações do Financeiro");

// The notices of the session that mention the missing steps.
QStringList avisos(const QStringList& textos)
{
    QStringList lista;
    for (const QString& texto : textos)
        if (texto.startsWith(Aviso))
            lista << texto;
    return lista;
}

} // namespace

class TesteManutencaoBanco : public QObject
{
    Q_OBJECT
private slots:
    void avisoDePassosFaltando_data();
    void avisoDePassosFaltando();
    void copiaPeloMenu();
    void copiaRecusada_data();
    void copiaRecusada();
    void copiaSobreUmArquivoQueExiste_data();
    void copiaSobreUmArquivoQueExiste();
};

void TesteManutencaoBanco::avisoDePassosFaltando_data()
{
    QTest::addColumn<QStringList>("preparo");
    QTest::addColumn<QList<int>>("faltando");

    const QList<PassoEsquema>& todos = passosEsquema();
    QList<int> numeros;
    for (const PassoEsquema& passo : todos)
        numeros << passo.numero;
    QTest::newRow("banco em dia") << QStringList{} << QList<int>{};
    QTest::newRow("falta o último passo")
        << QStringList{QStringLiteral("delete from PASSOSESQUEMA where PASSO = %1").arg(numeros.last())} << QList<int>{numeros.last()};
    // As the suite's other programs make the database: no table of steps at all.
    QTest::newRow("banco sem a tabela de passos") << QStringList{QStringLiteral("drop table PASSOSESQUEMA")} << numeros;
}

void TesteManutencaoBanco::avisoDePassosFaltando()
{
    QFETCH(QStringList, preparo);
    QFETCH(QList<int>, faltando);

    ProgramaTeste p(preparo);
    QVERIFY(p.ativa());
    p.entrar();
    QVERIFY(p.janela->PainelLogin->isHidden());
    const QStringList vistos = avisos(p.dialogos.textos);
    if (faltando.isEmpty()) {
        QVERIFY2(vistos.isEmpty(), qPrintable(vistos.join(QLatin1Char('\n'))));
        return;
    }
    QCOMPARE(vistos.size(), 1);
    for (const PassoEsquema& passo : passosEsquema())
        QCOMPARE(vistos.at(0).contains(passo.semEle), faltando.contains(passo.numero));
    QVERIFY(vistos.at(0).contains(QStringLiteral("criabase --atualizar")));

    // Once per session: the login panel back and a second login say nothing again.
    p.dialogos.textos.clear();
    p.janela->close();
    p.janela->show();
    QVERIFY(!p.janela->PainelLogin->isHidden());
    p.entrar();
    QVERIFY(avisos(p.dialogos.textos).isEmpty());
}

void TesteManutencaoBanco::copiaPeloMenu()
{
    ProgramaTeste p({QStringLiteral("insert into CTAPAGAR (CODCTAPAGAR, CODPLANOCT, DESCRICAO, VALOR, COMPETENCIA) "
                                    "values (1, 0, 'Aluguel D''Ávila', 1234.56, '03/2026')"),
                     QStringLiteral("insert into DADOSCORR (COMPETENCIA) values ('03/2026')")});
    QVERIFY(p.ativa());
    p.entrar();
    QDir().mkpath(p.ambiente.dadosUsuario());
    const QString arquivo = QDir(p.ambiente.dadosUsuario()).filePath(QStringLiteral("cópia de março.fbk"));
    p.dialogos.arquivosEscolhidos << arquivo;
    p.janela->CopiadeSeguranca1->trigger();

    QCOMPARE(p.dialogos.pedidosSalvar.size(), 1);
    QCOMPARE(p.dialogos.textos.size(), 1);
    QVERIFY2(p.dialogos.textos.at(0).startsWith(QStringLiteral("Cópia de segurança gravada e conferida")), qPrintable(p.dialogos.textos.at(0)));
    QVERIFY(p.dialogos.textos.at(0).contains(arquivo));
    // The file holds the database: read back on its own, it has the rows the database has.
    const CopiaVerificada lida = verificarCopia(arquivo);
    auto conexao = p.banco.conectar();
    QVERIFY(!lida.tabelas.isEmpty());
    for (const TabelaCopiada& tabela : lida.tabelas)
        QCOMPARE(tabela.linhas, quantasLinhas(*conexao, tabela.tabela));
}

void TesteManutencaoBanco::copiaRecusada_data()
{
    QTest::addColumn<QString>("pasta");
    QTest::newRow("pasta que não existe") << QStringLiteral("não existe/nem esta");
    // Refused also to root, who may write any folder.
    QTest::newRow("pasta que é um arquivo") << QStringLiteral("um arquivo");
}

void TesteManutencaoBanco::copiaRecusada()
{
    QFETCH(QString, pasta);

    ProgramaTeste p;
    QVERIFY(p.ativa());
    p.entrar();
    // A folder of its own: the error log lives in the user's data folder.
    const QDir dados(p.ambiente.dadosUsuario() + QStringLiteral("/cópias"));
    QDir().mkpath(dados.path());
    QFile umArquivo(dados.filePath(QStringLiteral("um arquivo")));
    QVERIFY(umArquivo.open(QIODevice::WriteOnly));
    umArquivo.close();
    const QString arquivo = dados.filePath(pasta + QStringLiteral("/cópia.fbk"));
    p.dialogos.arquivosEscolhidos << arquivo;
    p.janela->CopiadeSeguranca1->trigger();

    // The refusal is told in the program's words, nothing is left under the name, and the
    // program carries on.
    QCOMPARE(p.dialogos.textos.size(), 1);
    QVERIFY2(p.dialogos.textos.at(0).contains(QStringLiteral("cópia")) || p.dialogos.textos.at(0).contains(QStringLiteral("Cópia")),
             qPrintable(p.dialogos.textos.at(0)));
    QVERIFY(!QFileInfo::exists(arquivo));
    QCOMPARE(dados.entryList(QDir::Files), QStringList{QStringLiteral("um arquivo")});
    QVERIFY(p.janela->isVisible() && p.janela->PainelLogin->isHidden());
}

void TesteManutencaoBanco::copiaSobreUmArquivoQueExiste_data()
{
    QTest::addColumn<bool>("proprioBanco");  // the file chosen is the database the program has open
    QTest::newRow("cópia anterior") << false;
    QTest::newRow("o próprio banco, aberto pelo programa") << true;
}

// The save dialog asked before the file chosen is replaced: a backup of before gives way to the
// new one, whole and verified; the database the program has open never does.
void TesteManutencaoBanco::copiaSobreUmArquivoQueExiste()
{
    QFETCH(bool, proprioBanco);

    ProgramaTeste p({QStringLiteral("insert into DADOSCORR (COMPETENCIA) values ('03/2026')")});
    QVERIFY(p.ativa());
    p.entrar();
    const QString arquivo = proprioBanco ? p.banco.arquivo() : QDir(p.ambiente.dadosUsuario()).filePath(QStringLiteral("cópia.fbk"));
    if (!proprioBanco)
        QVERIFY(gravarArquivo(arquivo, QByteArrayLiteral("a cópia da semana passada")));
    const QStringList naPasta = QDir(QFileInfo(arquivo).path()).entryList(QDir::Files | QDir::Hidden);
    p.dialogos.arquivosEscolhidos << arquivo;
    p.janela->CopiadeSeguranca1->trigger();

    QCOMPARE(p.dialogos.textos.size(), 1);
    const QString esperado = proprioBanco ? QStringLiteral("%1 é o próprio banco de dados: dê outro nome à cópia.").arg(arquivo)
                                          : QStringLiteral("Cópia de segurança gravada e conferida");
    QVERIFY2(p.dialogos.textos.at(0).contains(esperado), qPrintable(p.dialogos.textos.at(0)));
    QCOMPARE(QDir(QFileInfo(arquivo).path()).entryList(QDir::Files | QDir::Hidden), naPasta);
    if (!proprioBanco)
        QCOMPARE(verificarCopia(arquivo).bytes, QFileInfo(arquivo).size());
    // The program's database is whole and still in use.
    QCOMPARE(quantasLinhas(*p.banco.conectar(), QStringLiteral("DADOSCORR")), 1);
    QVERIFY(p.janela->isVisible() && p.janela->PainelLogin->isHidden());
}

QTEST_MAIN(TesteManutencaoBanco)
#include "tst_manutencaobanco.moc"
