/*
 * Runs the Firebird access layer against a fresh test database for each case. It covers money
 * values bound, written as literals and summed on the server; dates, texts and NULLs
 * round-tripped; column metadata; refusals carrying the server's code and text; files that cannot
 * be attached; a database marked read-only; visibility between two connections; affected-row
 * counts; and one prepared statement reused with changing value types. Each slot builds its own
 * BancoTeste, so no state passes between cases. ArquivoSomenteLeitura takes write access away from
 * a file and gives it back when it goes out of scope.
 */
#include "ArquivoTeste.h"
#include "BancoTeste.h"
#include "Dinheiro.h"
#include "ErroBanco.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <firebird/Interface.h>

#include <unistd.h>

namespace {

// Takes the writing of a file away from this process, and gives it back when it goes out of
// scope. A user other than root loses the write permission; root, whom permissions do not stop,
// has the file made immutable (chattr +i), where the file system allows it.
class ArquivoSomenteLeitura
{
public:
    // Undoes whichever change aplicar made. An immutable file gets chattr -i. Otherwise, if
    // aplicar was called at all, the owner gets read and write back. That also covers root when
    // chattr failed.
    ~ArquivoSomenteLeitura()
    {
        if (imutavel_)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), arquivo_});
        else if (!arquivo_.isEmpty())
            QFile::setPermissions(arquivo_, QFile::ReadOwner | QFile::WriteOwner);
    }

    // Returns whether write access was actually removed. QProcess::execute gives a negative value
    // when chattr cannot be started, so any result other than 0 counts as failure and leaves
    // imutavel_ false.
    bool aplicar(const QString& arquivo)
    {
        arquivo_ = arquivo;
        // For a user other than root, permissions are enough: the file becomes read-only for
        // owner, group and others.
        if (::geteuid() != 0)
            return QFile::setPermissions(arquivo, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        imutavel_ = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), arquivo}) == 0;
        return imutavel_;
    }

private:
    // Empty until aplicar runs, which tells the destructor there is nothing to restore.
    QString arquivo_;
    // Set only when chattr +i succeeded, so the destructor runs chattr -i only in that case.
    bool imutavel_ = false;
};

} // namespace

// Each slot is independent. Data slots supply rows to the slot of the same name without the
// `_data` suffix.
class TesteFirebird : public QObject
{
    Q_OBJECT
private slots:
    void dinheiroExato_data();
    void dinheiroExato();
    void dinheiroSomadoNoServidor();
    void datasTextosENulos_data();
    void datasTextosENulos();
    void metadadosDasColunas();
    void recusasTrazemOMotivoDoServidor_data();
    void recusasTrazemOMotivoDoServidor();
    void arquivoQueNaoAbre_data();
    void arquivoQueNaoAbre();
    void bancoSomenteLeituraRecusaGravar();
    void duasConexoesLeituraConfirmada();
    void quantidadeDeLinhasAfetadas();
    void comandoPreparadoComOutrosValores_data();
    void comandoPreparadoComOutrosValores();
};

void TesteFirebird::dinheiroExato_data()
{
    QTest::addColumn<QString>("literal");  // how the value is written into the statement; empty: bound
    QTest::addColumn<qint64>("enviado");
    QTest::addColumn<qint64>("lido");

    QTest::newRow("0,10 ligado") << "" << qint64(10) << qint64(10);
    QTest::newRow("0,20 ligado") << "" << qint64(20) << qint64(20);
    // 999999999999999 cents is the largest value of a NUMERIC(15,2) column, bound as a parameter.
    QTest::newRow("maior valor ligado") << "" << qint64(999999999999999) << qint64(999999999999999);
    QTest::newRow("negativo ligado") << "" << qint64(-1) << qint64(-1);
    // The literal 1.005 goes into the statement text, so the server rounds it to two places: 1.01,
    // read back as 101 cents, the same result as Dinheiro::deTexto gives for this text. The
    // `enviado` column is not used for literal rows.
    QTest::newRow("1.005 literal arredonda como o servidor") << "1.005" << qint64(0) << qint64(101);
    // 9999999999999.99 written as a literal gives the same 15-digit maximum in cents.
    QTest::newRow("maior valor literal") << "9999999999999.99" << qint64(0) << qint64(999999999999999);
}

void TesteFirebird::dinheiroExato()
{
    QFETCH(QString, literal);
    QFETCH(qint64, enviado);
    QFETCH(qint64, lido);

    BancoTeste banco;
    auto conexao = banco.conectar();
    // An empty literal means the value is bound as a Dinheiro parameter. Otherwise the literal is
    // spliced into the SQL through arg.
    if (literal.isEmpty())
        conexao->executar(QStringLiteral("insert into CTAPAGAR (CODCTAPAGAR, VALOR) values (1, ?)"),
                          {QVariant::fromValue(Dinheiro::deCentavos(enviado))});
    else
        conexao->executar(QStringLiteral("insert into CTAPAGAR (CODCTAPAGAR, VALOR) values (1, %1)").arg(literal));

    const ResultadoConsulta r = conexao->consultar(QStringLiteral("select VALOR from CTAPAGAR"));
    // The read-back value is expected to convert to Dinheiro, so the column comes back as an exact
    // cent amount and not as a double.
    QCOMPARE(r.linhas.at(0).at(0).value<Dinheiro>().centavos(), lido);
}

void TesteFirebird::dinheiroSomadoNoServidor()
{
    BancoTeste banco;
    auto conexao = banco.conectar();
    // Inserts 10, 20 and 20 cents, since i == 3 gives 20 and the others give 10 × i. The server's
    // sum must be exactly 50 cents.
    for (int i = 1; i <= 3; ++i)
        conexao->executar(QStringLiteral("insert into CTAPAGAR (CODCTAPAGAR, VALOR) values (?, ?)"),
                          {i, QVariant::fromValue(Dinheiro::deCentavos(i == 3 ? 20 : 10 * i))});
    // 0.10 + 0.20 + 0.20: a double would give 0.5000000000000001.
    const ResultadoConsulta r = conexao->consultar(QStringLiteral("select sum(VALOR) as TOTAL from CTAPAGAR"));
    QCOMPARE(r.linhas.at(0).at(0).value<Dinheiro>(), Dinheiro::deCentavos(50));
}

void TesteFirebird::datasTextosENulos_data()
{
    QTest::addColumn<QVariant>("data");
    QTest::addColumn<QVariant>("descricao");

    QTest::newRow("29 de fevereiro") << QVariant(QDate(2024, 2, 29)) << QVariant(QStringLiteral("Aluguel"));
    QTest::newRow("datas extremas") << QVariant(QDate(1900, 1, 1)) << QVariant(QStringLiteral("x"));
    // A null QString is bound for the description, and the row expects the value read back to
    // compare equal to that variant.
    QTest::newRow("fim de século") << QVariant(QDate(2099, 12, 31)) << QVariant(QString());
    // Accented letters, the euro sign and an en dash, all characters of WIN1252, must survive the
    // round trip unchanged.
    QTest::newRow("acentos do WIN1252")
        << QVariant(QDate(2026, 3, 5)) << QVariant(QStringLiteral("Água, pão e maçã – Ação € ÇÃÕ"));
    // The apostrophe is bound as a parameter, so it never needs escaping inside the statement
    // text.
    QTest::newRow("apóstrofo") << QVariant(QDate(2026, 3, 5)) << QVariant(QStringLiteral("Farmácia D'Ávila"));
    // Both values are invalid QVariants, which are sent as NULL and expected back as invalid
    // QVariants.
    QTest::newRow("nulos") << QVariant() << QVariant();
}

void TesteFirebird::datasTextosENulos()
{
    QFETCH(QVariant, data);
    QFETCH(QVariant, descricao);

    BancoTeste banco;
    auto conexao = banco.conectar();
    conexao->executar(QStringLiteral("insert into CTAPAGAR (CODCTAPAGAR, VENCIMENTO, DESCRICAO) values (7, ?, ?)"),
                      {data, descricao});
    const ResultadoConsulta r = conexao->consultar(
        QStringLiteral("select VENCIMENTO, DESCRICAO, VALOR from CTAPAGAR where CODCTAPAGAR = ?"), {7});
    QCOMPARE(r.linhas.size(), 1);
    QCOMPARE(r.linhas.at(0).at(0), data);
    QCOMPARE(r.linhas.at(0).at(1), descricao);
    // VALOR was never given a value, so it is NULL. The test expects a NULL column to read back as
    // an invalid QVariant.
    QVERIFY(!r.linhas.at(0).at(2).isValid());
}

void TesteFirebird::metadadosDasColunas()
{
    BancoTeste banco;
    auto conexao = banco.conectar();
    // The tables are empty, so no rows come back, yet the column descriptions must still be filled
    // in from the prepared statement.
    const ResultadoConsulta r = conexao->consultar(QStringLiteral(
        "select A.ESTACAO, A.VALOR, B.ESTACAO, B.NOME, max(A.CODPAGPED) as MaiorCODPAGPED from PAGPEDID A, PEDIDOS B"
        " where A.ESTACAO = B.ESTACAO group by A.ESTACAO, A.VALOR, B.ESTACAO, B.NOME"));
    QCOMPARE(r.colunas.size(), 5);
    QCOMPARE(r.colunas.at(0).relacao, QStringLiteral("PAGPEDID"));
    // The width and nullability are those of PAGPEDID.ESTACAO as the server describes it.
    QCOMPARE(r.colunas.at(0).tamanho, 2);
    QVERIFY(!r.colunas.at(0).anulavel);
    // VALOR is scaled by two decimal places, which the server reports as a scale of -2.
    QCOMPARE(r.colunas.at(1).escala, -2);
    QCOMPARE(r.colunas.at(2).relacao, QStringLiteral("PEDIDOS"));
    QCOMPARE(r.colunas.at(2).nome, QStringLiteral("ESTACAO"));
    QCOMPARE(r.colunas.at(3).tamanho, 40);
    // An aggregate belongs to no table, so its relation is empty.
    QCOMPARE(r.colunas.at(4).relacao, QString());
    // The alias was written as MaiorCODPAGPED and is looked up with other casing, so indiceColuna
    // is expected to ignore case.
    QCOMPARE(r.indiceColuna(QStringLiteral("MaiorCodPagPed")), 4);
    QVERIFY(r.linhas.isEmpty());
}

void TesteFirebird::recusasTrazemOMotivoDoServidor_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariant>("parametro");
    QTest::addColumn<qint64>("codigo");
    QTest::addColumn<QString>("trecho");

    // Key 1 already exists, because the test inserts it before running the statement.
    QTest::newRow("chave duplicada")
        << "insert into PLANODECONTAS (CODPLANOCT, DESPESA) values (1, ?)" << QVariant(QStringLiteral("Outra"))
        << qint64(isc_unique_key_violation) << "PLANODECONTAS";
    // A NULL bound to the not-null key. The message must name the column CODPLANOCT.
    QTest::newRow("obrigatório nulo")
        << "insert into PLANODECONTAS (CODPLANOCT, DESPESA) values (?, 'x')" << QVariant()
        << qint64(isc_not_valid) << "CODPLANOCT";
    // Ł is outside WIN1252, so the server refuses the conversion and its message names the
    // character set.
    QTest::newRow("caractere fora do WIN1252")
        << "update PLANODECONTAS set DESPESA = ?" << QVariant(QStringLiteral("Łódź"))
        << qint64(isc_arith_except) << "WIN1252";
    // A 21-character text is longer than GRUPODESP holds, so the refusal is expected to mention
    // truncation.
    QTest::newRow("texto longo demais")
        << "update PLANODECONTAS set GRUPODESP = ?" << QVariant(QString(21, QLatin1Char('x')))
        << qint64(isc_dsql_error) << "truncation";
    // The statement prepares without error. The invalid date is refused only when it runs.
    QTest::newRow("data inexistente, recusada na leitura")
        << "select cast('31.02.2024' as date) from RDB$DATABASE where 1 = ?" << QVariant(1)
        << qint64(isc_convert_error) << "31.02.2024";
    QTest::newRow("tabela inexistente")
        << "select * from NAOEXISTE where 1 = ?" << QVariant(1) << qint64(isc_dsql_error) << "NAOEXISTE";
}

void TesteFirebird::recusasTrazemOMotivoDoServidor()
{
    QFETCH(QString, sql);
    QFETCH(QVariant, parametro);
    QFETCH(qint64, codigo);
    QFETCH(QString, trecho);

    BancoTeste banco;
    auto conexao = banco.conectar();
    // The row that the key and update cases clash with. It must still be the only row, unchanged,
    // after each refusal.
    conexao->executar(QStringLiteral("insert into PLANODECONTAS (CODPLANOCT, DESPESA) values (1, 'Aluguel')"));
    try {
        // consultar runs every kind of statement here, inserts and updates included. Any of them
        // must throw ErroBanco.
        conexao->consultar(sql, {parametro});
        QFAIL("o servidor aceitou");
    } catch (const ErroBanco& e) {
        QCOMPARE(e.codigo(), codigo);
        QVERIFY2(e.mensagem().contains(trecho), qPrintable(e.mensagem()));
    }
    // Nothing of the refused statement stayed.
    const ResultadoConsulta r = conexao->consultar(QStringLiteral("select DESPESA, GRUPODESP from PLANODECONTAS"));
    QCOMPARE(r.linhas.size(), 1);
    QCOMPARE(r.linhas.at(0).at(0).toString(), QStringLiteral("Aluguel"));
}

void TesteFirebird::arquivoQueNaoAbre_data()
{
    QTest::addColumn<QString>("defeito");
    QTest::addColumn<qint64>("codigo");
    QTest::addColumn<QString>("aviso");       // how the message begins; the file's path follows
    QTest::addColumn<QString>("doServidor");  // in the details

    QTest::newRow("arquivo ausente") << "ausente" << qint64(isc_io_error)
                                     << "O banco de dados não foi encontrado (" << "No such file or directory";
    QTest::newRow("arquivo vazio") << "vazio" << qint64(isc_io_error) << "O arquivo do banco de dados ("
                                   << "File size is less than expected";
    QTest::newRow("cortado ao meio") << "cortado" << qint64(isc_io_error) << "O arquivo do banco de dados ("
                                     << "File size is less than expected";
    QTest::newRow("bytes aleatórios") << "aleatorio" << qint64(isc_bad_db_format) << "O arquivo ("
                                      << "is not a valid database";
    QTest::newRow("páginas zeradas depois do cabeçalho") << "zerado" << qint64(isc_db_corrupt) << "O arquivo ("
                                                         << "database file appears corrupt";
    QTest::newRow("somente leitura") << "somente leitura" << qint64(isc_no_priv)
                                     << "Este usuário não tem permissão para abrir o banco de dados ("
                                     << "no permission for read-write access";
}

// A database file that cannot be opened is explained in Portuguese, the file named, the server's
// own words kept as the details; the file is left as it was.
void TesteFirebird::arquivoQueNaoAbre()
{
    QFETCH(QString, defeito);
    QFETCH(qint64, codigo);
    QFETCH(QString, aviso);
    QFETCH(QString, doServidor);

    BancoTeste banco;
    // The good file's bytes, the source for the cut and zeroed variants.
    const QByteArray bom = lerArquivo(banco.arquivo());
    QVERIFY(!bom.isEmpty());
    QByteArray conteudo;
    // Builds the damaged contents. "ausente" removes the file. "vazio" empties it. "cortado" keeps
    // the first half. "zerado" keeps the first 8192 bytes and zeroes the rest, so the size stays
    // the same. "aleatorio" writes 65536 random bytes. "somente leitura" keeps the good bytes.
    if (defeito == QLatin1String("ausente"))
        QVERIFY(QFile::remove(banco.arquivo()));
    else if (defeito == QLatin1String("vazio"))
        conteudo = QByteArray();
    else if (defeito == QLatin1String("cortado"))
        conteudo = bom.left(bom.size() / 2);
    else if (defeito == QLatin1String("zerado"))
        conteudo = bom.left(8192) + QByteArray(bom.size() - 8192, '\0');
    else if (defeito == QLatin1String("aleatorio"))
        for (int i = 0; i < 65536; ++i)
            conteudo += static_cast<char>(QRandomGenerator::global()->bounded(256));
    else
        conteudo = bom;
    if (defeito != QLatin1String("ausente"))
        QVERIFY(gravarArquivo(banco.arquivo(), conteudo));
    // Declared before the attach so its destructor gives write access back however the test ends,
    // whether it passes, fails or is skipped.
    ArquivoSomenteLeitura somenteLeitura;
    // The && means aplicar runs only for the read-only row. A failure to remove writing skips that
    // row instead of failing it.
    if (defeito == QLatin1String("somente leitura") && !somenteLeitura.aplicar(banco.arquivo()))
        QSKIP("não há como tirar deste usuário a gravação no arquivo (root sem chattr neste sistema de arquivos)");

    try {
        banco.conectar();
        QFAIL("anexou ao arquivo");
    } catch (const ErroBanco& e) {
        QCOMPARE(e.codigo(), codigo);
        // The path is taken from banco.arquivo(), so the message must name exactly that file.
        QVERIFY2(e.mensagem().startsWith(aviso + banco.arquivo() + QLatin1Char(')')), qPrintable(e.mensagem()));
        // The server's text must not leak into the user-facing message. It belongs only in the
        // details.
        QVERIFY2(!e.mensagem().contains(doServidor), qPrintable(e.mensagem()));
        QVERIFY2(e.detalhes().contains(doServidor), qPrintable(e.detalhes()));
    }
    // A failed attach must leave the bytes exactly as written. A missing file has nothing to
    // compare.
    if (defeito != QLatin1String("ausente"))
        QCOMPARE(lerArquivo(banco.arquivo()), conteudo);
}

// A database the administrator marked read-only opens and reads; a change is refused in words
// the user can act on.
void TesteFirebird::bancoSomenteLeituraRecusaGravar()
{
    BancoTeste banco;
    banco.executar({QStringLiteral("insert into PLANODECONTAS (CODPLANOCT, DESPESA) values (1, 'Aluguel')")});
    // Marks the database read-only with the gfix tool, and only after the row is inserted, since
    // nothing can be written once the mode is set.
    const int gfix = QProcess::execute(QStringLiteral("gfix"), {QStringLiteral("-user"), QStringLiteral("sysdba"), QStringLiteral("-mode"),
                                                               QStringLiteral("read_only"), banco.arquivo()});
    // QProcess::execute returns a negative value when the program cannot be started, so a missing
    // gfix skips the test instead of failing it.
    if (gfix < 0)
        QSKIP("gfix (firebird3.0-utils) não está instalado");
    QCOMPARE(gfix, 0);
    auto conexao = banco.conectar();
    // Reading still works in read-only mode.
    QCOMPARE(conexao->consultar(QStringLiteral("select DESPESA from PLANODECONTAS")).linhas.size(), 1);
    try {
        conexao->executar(QStringLiteral("update PLANODECONTAS set DESPESA = 'Luz'"));
        QFAIL("gravou num banco somente leitura");
    } catch (const ErroBanco& e) {
        QVERIFY2(e.mensagem().startsWith(QStringLiteral("O banco de dados está marcado como somente leitura")), qPrintable(e.mensagem()));
        QVERIFY2(e.detalhes().contains(QStringLiteral("read-only database")), qPrintable(e.detalhes()));
    }
    // The refused update changed nothing, so the original text is still there.
    QCOMPARE(conexao->consultar(QStringLiteral("select DESPESA from PLANODECONTAS")).linhas.at(0).at(0).toString(),
             QStringLiteral("Aluguel"));
}

void TesteFirebird::duasConexoesLeituraConfirmada()
{
    BancoTeste banco;
    auto estacao1 = banco.conectar();
    auto estacao2 = banco.conectar();
    const QString contar = QStringLiteral("select count(*) from DADOSCORR");

    // The two transactions run on separate connections, standing in for two stations working on
    // the same file.
    TransacaoFirebird leitura(*estacao1);
    TransacaoFirebird escrita(*estacao2);
    escrita.executar(QStringLiteral("insert into DADOSCORR (COMPETENCIA) values ('03/2026')"));
    // Not yet committed: the other station does not see it.
    QCOMPARE(leitura.consultar(contar).linhas.at(0).at(0).toLongLong(), 0);
    escrita.commit();
    // Committed: the next statement of the open transaction sees it.
    QCOMPARE(leitura.consultar(contar).linhas.at(0).at(0).toLongLong(), 1);
    // The reading transaction still sees the row in its second query, so it reads what is
    // committed at each statement rather than a snapshot fixed when it began.
    leitura.commit();
}

void TesteFirebird::quantidadeDeLinhasAfetadas()
{
    BancoTeste banco;
    auto conexao = banco.conectar();
    TransacaoFirebird t(*conexao);
    // Prepared once and run five times in the same transaction, each run reporting one inserted
    // row.
    ComandoFirebird insercao = t.preparar(QStringLiteral("insert into PLANODECONTAS (CODPLANOCT) values (?)"));
    for (int i = 1; i <= 5; ++i)
        QCOMPARE(insercao.executar({i}), 1);
    // Keys 3, 4 and 5 are greater than 2, so three rows are updated.
    QCOMPARE(t.executar(QStringLiteral("update PLANODECONTAS set DESPESA = 'x' where CODPLANOCT > ?"), {2}), 3);
    // There is no key 99, so the delete reports zero rows and is not an error.
    QCOMPARE(t.executar(QStringLiteral("delete from PLANODECONTAS where CODPLANOCT = 99")), 0);
    t.commit();
}

namespace {

using Execucoes = QList<QList<QVariant>>;

// Shorthand for a Dinheiro wrapped in a QVariant, as the execution rows need.
QVariant dinheiro(qint64 centavos)
{
    return QVariant::fromValue(Dinheiro::deCentavos(centavos));
}

// A stored payable as "key|description|cents|due date", NULL for a null.
QString contaGravada(const QList<QVariant>& linha)
{
    // Gives the formatted text for a non-NULL value and the word NULL for an invalid QVariant.
    auto ou = [](const QVariant& v, const QString& texto) { return v.isValid() ? texto : QStringLiteral("NULL"); };
    // The amount is shown in cents and the date in ISO form, which is what the expected strings in
    // the data rows use.
    return QStringList{linha.at(0).toString(), ou(linha.at(1), linha.at(1).toString()),
                       ou(linha.at(2), QString::number(linha.at(2).value<Dinheiro>().centavos())),
                       ou(linha.at(3), linha.at(3).toDate().toString(Qt::ISODate))}
        .join(QLatin1Char('|'));
}

} // namespace

// One prepared statement run again and again with values of other types, NULLs and texts of other
// lengths: each execution stores what it was given, whatever the executions before it sent.
void TesteFirebird::comandoPreparadoComOutrosValores_data()
{
    QTest::addColumn<Execucoes>("execucoes");  // key, description, amount, due date
    QTest::addColumn<QStringList>("retornos"); // rows changed by each, or "recusado"
    QTest::addColumn<QStringList>("gravadas");

    const QDate dia(2026, 3, 5);
    const QString longo = QString(60, QChar(0x00E7));  // 60 characters, 120 bytes in UTF-8
    // NULLs are sent first, then real values of each type through the same prepared statement.
    QTest::newRow("nulos e depois valores")
        << Execucoes{{1, QVariant(), QVariant(), QVariant()}, {2, QStringLiteral("Aluguel"), dinheiro(150), dia}}
        << QStringList{"1", "1"} << QStringList{"1|NULL|NULL|NULL", "2|Aluguel|150|2026-03-05"};
    QTest::newRow("valores, nulos, valores")
        << Execucoes{{1, QStringLiteral("Água"), dinheiro(10), dia},
                     {2, QVariant(), QVariant(), QVariant()},
                     {3, QStringLiteral("Luz"), dinheiro(20), dia.addDays(1)}}
        << QStringList{"1", "1", "1"}
        << QStringList{"1|Água|10|2026-03-05", "2|NULL|NULL|NULL", "3|Luz|20|2026-03-06"};
    // A plain int 7 bound to VALOR is expected to be stored as 7.00, which is 700 cents, between
    // two Dinheiro values.
    QTest::newRow("dinheiro, inteiro e dinheiro no mesmo valor")
        << Execucoes{{1, QStringLiteral("a"), dinheiro(150), dia}, {2, QStringLiteral("b"), 7, dia},
                     {3, QStringLiteral("c"), dinheiro(5), dia}}
        << QStringList{"1", "1", "1"} << QStringList{"1|a|150|2026-03-05", "2|b|700|2026-03-05", "3|c|5|2026-03-05"};
    // The key arrives as the text "1", then an int, then a qlonglong. All three must be stored as
    // keys 1, 2 and 3.
    QTest::newRow("chave em texto, inteiro e inteiro longo")
        << Execucoes{{QStringLiteral("1"), QStringLiteral("a"), QVariant(), QVariant()},
                     {2, QStringLiteral("b"), QVariant(), QVariant()},
                     {qlonglong(3), QStringLiteral("c"), QVariant(), QVariant()}}
        << QStringList{"1", "1", "1"} << QStringList{"1|a|NULL|NULL", "2|b|NULL|NULL", "3|c|NULL|NULL"};
    // The description grows from one character to sixty and back. The null QString in the last run
    // is expected back as an empty, non-NULL text.
    QTest::newRow("texto que cresce e encolhe")
        << Execucoes{{1, QStringLiteral("a"), QVariant(), QVariant()}, {2, longo, QVariant(), QVariant()},
                     {3, QStringLiteral("b"), QVariant(), QVariant()}, {4, QString(), QVariant(), QVariant()}}
        << QStringList{"1", "1", "1", "1"}
        << QStringList{"1|a|NULL|NULL", "2|" + longo + "|NULL|NULL", "3|b|NULL|NULL", "4||NULL|NULL"};
    // Sixty-one characters is one too many. That run is refused, and the same statement then
    // stores the next row normally.
    QTest::newRow("texto longo demais entre dois que cabem")
        << Execucoes{{1, QStringLiteral("curto"), QVariant(), QVariant()},
                     {2, longo + QLatin1Char('x'), QVariant(), QVariant()},
                     {3, QStringLiteral("depois"), QVariant(), QVariant()}}
        << QStringList{"1", "recusado", "1"} << QStringList{"1|curto|NULL|NULL", "3|depois|NULL|NULL"};
    // The first date arrives as ISO text and is stored as that date. The last one is NULL.
    QTest::newRow("data em texto, data e nula")
        << Execucoes{{1, QStringLiteral("a"), QVariant(), QStringLiteral("2026-03-05")},
                     {2, QStringLiteral("b"), QVariant(), dia.addDays(1)},
                     {3, QStringLiteral("c"), QVariant(), QVariant()}}
        << QStringList{"1", "1", "1"} << QStringList{"1|a|NULL|2026-03-05", "2|b|NULL|2026-03-06", "3|c|NULL|NULL"};
}

void TesteFirebird::comandoPreparadoComOutrosValores()
{
    QFETCH(Execucoes, execucoes);
    QFETCH(QStringList, retornos);
    QFETCH(QStringList, gravadas);

    BancoTeste banco;
    auto conexao = banco.conectar();
    TransacaoFirebird t(*conexao);
    ComandoFirebird inserir =
        t.preparar(QStringLiteral("insert into CTAPAGAR (CODCTAPAGAR, DESCRICAO, VALOR, VENCIMENTO) values (?, ?, ?, ?)"));
    QStringList deuCada;
    // Records each run's affected-row count, or "recusado" when it throws. Catching ErroBanco
    // keeps the loop going, so later runs show whether the statement still works.
    for (const QList<QVariant>& valores : execucoes) {
        try {
            deuCada << QString::number(inserir.executar(valores));
        } catch (const ErroBanco&) {
            deuCada << QStringLiteral("recusado");
        }
    }
    // One commit for all runs. A refused run must not stop the others from being committed.
    t.commit();
    QCOMPARE(deuCada, retornos);

    QStringList lidas;
    const ResultadoConsulta r = conexao->consultar(
        QStringLiteral("select CODCTAPAGAR, DESCRICAO, VALOR, VENCIMENTO from CTAPAGAR order by CODCTAPAGAR"));
    // Rows are read back in key order and formatted the same way as the expected strings.
    for (const auto& linha : r.linhas)
        lidas << contaGravada(linha);
    QCOMPARE(lidas, gravadas);
}

QTEST_GUILESS_MAIN(TesteFirebird)
#include "tst_firebird.moc"
