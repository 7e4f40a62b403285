// The schema's indexes serve the statements that need them: the server's plan names the index,
// not a walk through the whole table. The schema steps a database lacks are read without changing it.
#include "AplicacaoPassos.h"
#include "BancoTeste.h"
#include "ErroPrograma.h"
#include "PassosEsquema.h"
#include "PlanoServidor.h"

#include <QTest>

namespace {

// Collects the step numbers in list order, so a list of steps can be compared with a plain list of
// ints.
QList<int> numeros(const QList<PassoEsquema>& passos)
{
    QList<int> n;
    for (const PassoEsquema& passo : passos)
        n << passo.numero;
    return n;
}

} // namespace

// Checks that indexed statements get plans that use their index, which schema steps a database is
// missing, and how a PASSOSESQUEMA table of a different shape is handled.
class TesteEsquema : public QObject
{
    Q_OBJECT
private slots:
    void planoUsaIndice_data();
    void planoUsaIndice();
    void passosFaltando_data();
    void passosFaltando();
    void tabelaDePassosDeOutroFeitio_data();
    void tabelaDePassosDeOutroFeitio();
};

void TesteEsquema::planoUsaIndice_data()
{
    // The rows come from a shared helper. It must declare the `sql` and `indice` columns that
    // planoUsaIndice fetches.
    linhasDasConsultasIndexadas();
}

void TesteEsquema::planoUsaIndice()
{
    QFETCH(QString, sql);
    QFETCH(QString, indice);

    BancoTeste banco;
    // The plan text is also printed when the check fails, so a full table scan shows up in the
    // test output.
    const QString plano = planoDoServidor(banco.arquivo(), sql);
    // The `::` qualifier is needed because the slot of the same name would otherwise hide the free
    // function.
    QVERIFY2(::planoUsaIndice(plano, indice), qPrintable(plano));
}

void TesteEsquema::passosFaltando_data()
{
    QTest::addColumn<int>("esquema");
    QTest::addColumn<bool>("comTabela");        // PASSOSESQUEMA made on the suite's tables
    QTest::addColumn<QList<int>>("aplicados");  // then these steps applied
    QTest::addColumn<QList<int>>("faltando");

    // Two starting points: the full schema the program creates, or only the suite's own tables,
    // with no schema steps applied.
    const int doPrograma = int(EsquemaTeste::DoPrograma), daSuite = int(EsquemaTeste::SoTabelasDaSuite);
    QTest::newRow("banco que o programa cria") << doPrograma << true << QList<int>{} << QList<int>{};
    // Without the table, all seven steps count as missing, and the rest of the test checks that
    // this lookup did not create the table.
    QTest::newRow("só as tabelas da suíte, sem PASSOSESQUEMA") << daSuite << false << QList<int>{} << QList<int>{1, 2, 3, 4, 5, 6, 7};
    QTest::newRow("PASSOSESQUEMA vazia") << daSuite << true << QList<int>{} << QList<int>{1, 2, 3, 4, 5, 6, 7};
    // Applying steps 1 and 3 leaves the others, listed in ascending order.
    QTest::newRow("dois passos aplicados") << daSuite << true << QList<int>{1, 3} << QList<int>{2, 4, 5, 6, 7};
}

void TesteEsquema::passosFaltando()
{
    QFETCH(int, esquema);
    QFETCH(bool, comTabela);
    QFETCH(QList<int>, aplicados);
    QFETCH(QList<int>, faltando);

    // The int column is cast back to the enum. The column holds ints because the rows were written
    // with int.
    BancoTeste banco(static_cast<EsquemaTeste>(esquema));
    auto conexao = banco.conectar();
    if (comTabela)
        criarTabelaPassos(*conexao);
    // Steps are applied in the order passosEsquema gives them, skipping any step that the row does
    // not list.
    for (const PassoEsquema& passo : passosEsquema())
        if (aplicados.contains(passo.numero))
            aplicarPasso(*conexao, passo);

    // Qualified for the same reason as planoUsaIndice: the member slot has the same name as the
    // free function.
    QCOMPARE(numeros(::passosFaltando(*conexao)), faltando);
    // Only read: a database without the table still has none.
    QCOMPARE(tabelaPassosExiste(*conexao), comTabela);
}

void TesteEsquema::tabelaDePassosDeOutroFeitio_data()
{
    QTest::addColumn<QString>("ddl");
    // When this is false, reading the steps must already throw. When it is true, only applying a
    // step may throw.
    QTest::addColumn<bool>("legivel");  // the steps can be read; it is recording one that fails

    // Uses an existing column name but lacks the columns the program records into, so even reading
    // is refused.
    QTest::newRow("sem as colunas do registro")
        << "create table PASSOSESQUEMA (PASSO integer not null primary key, APLICADOEM timestamp not null)" << false;
    QTest::newRow("sem a coluna do passo") << "create table PASSOSESQUEMA (NUMERO integer)" << false;
    // All the column names are present but narrower, so reading works and writing the record
    // fails.
    QTest::newRow("colunas mais estreitas")
        << "create table PASSOSESQUEMA (PASSO integer, APLICADOEM timestamp, USUARIO varchar(31), ESTACAO varchar(15), VERSAO varchar(1))"
        << true;
    // An extra NOT NULL column that the program never fills makes the insert of the record fail.
    QTest::newRow("uma coluna a mais, obrigatória")
        << "create table PASSOSESQUEMA (PASSO integer, APLICADOEM timestamp, USUARIO varchar(31), ESTACAO varchar(15),"
           " VERSAO varchar(20), OBS varchar(10) not null)"
        << true;
}

// A PASSOSESQUEMA someone made otherwise is named in Portuguese, with what to do, and nothing of
// the step is applied.
void TesteEsquema::tabelaDePassosDeOutroFeitio()
{
    QFETCH(QString, ddl);
    QFETCH(bool, legivel);

    BancoTeste banco(EsquemaTeste::SoTabelasDaSuite);
    banco.executar({ddl});
    auto conexao = banco.conectar();
    // Prefix that the ErroPrograma message must start with.
    const QString esperada = QStringLiteral("A tabela PASSOSESQUEMA deste banco não tem a forma que este programa lhe dá");
    try {
        // For a readable table, this must return all seven steps. Applying the first must then
        // throw. Reaching QFAIL means the step was recorded in a table of the wrong shape.
        const QList<PassoEsquema> faltando = ::passosFaltando(*conexao);
        QVERIFY(legivel);
        QCOMPARE(numeros(faltando), (QList<int>{1, 2, 3, 4, 5, 6, 7}));
        aplicarPasso(*conexao, faltando.first());
        QFAIL("o passo foi registrado");
    } catch (const ErroPrograma& e) {
        QVERIFY2(e.mensagem().startsWith(esperada), qPrintable(e.mensagem()));
        // The message must also tell the user to drop the table.
        QVERIFY2(e.mensagem().contains(QStringLiteral("drop table PASSOSESQUEMA")), qPrintable(e.mensagem()));
    }
    // The first object of step 1 is looked up by name in RDB$INDICES. A count of zero shows that
    // the step's DDL did not stay behind after the failure.
    const auto indices = conexao->consultar(QStringLiteral("select count(*) from RDB$INDICES where RDB$INDEX_NAME = ?"),
                                            {passosEsquema().first().objetos.first().nome});
    QCOMPARE(indices.linhas.at(0).at(0).toInt(), 0);
}

QTEST_GUILESS_MAIN(TesteEsquema)
#include "tst_esquema.moc"
