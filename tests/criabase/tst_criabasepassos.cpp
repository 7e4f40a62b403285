// The set-up tool bringing a database that exists up to this program's schema steps: a database
// the suite's other programs made, one an earlier version of this program made, one with rows that
// break a step's rule, an upgrade killed half-way, two upgrades at once and a table another
// station holds (these two on the test run's own server).
#include "AmbienteTeste.h"
#include "AplicacaoPassos.h"
#include "BancoTeste.h"
#include "CaminhoLocal.h"
#include "CaminhosSistema.h"
#include "ConteudoBanco.h"
#include "CopiaSeguranca.h"
#include "CriaBaseTeste.h"
#include "Dinheiro.h"
#include "Esquema.h"
#include "PlanoServidor.h"
#include "ServidorTeste.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

const QStringList Todos = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                           QStringLiteral("7")};

QString arquivoLocal()
{
    return CaminhoLocal(QLatin1String(CaminhoBancoPrincipal));
}

ParametrosConexao parametrosLocal()
{
    ParametrosConexao p;
    p.database = arquivoLocal();
    return p;
}

// The database becomes this machine's main database, where the tool finds it.
void colocarNaMaquina(const BancoTeste& banco)
{
    QDir().mkpath(QFileInfo(arquivoLocal()).path());
    QFile::copy(banco.arquivo(), arquivoLocal());
    QFile::setPermissions(arquivoLocal(), QFile::ReadOwner | QFile::WriteOwner);
}

// Payables and payments as the suite's other programs leave them: quantas of each, every tenth
// payable entered by hand, the others one per chart row and month.
void gravarMovimento(ConexaoFirebird& conexao, int quantas)
{
    TransacaoFirebird t(conexao);
    ComandoFirebird conta = t.preparar(QStringLiteral(
        "insert into CTAPAGAR (CODCTAPAGAR, CODPLANOCT, DESCRICAO, VALOR, VENCIMENTO, SITUACAO, COMPETENCIA)"
        " values (?, ?, ?, ?, ?, 'Aguardar atualização', ?)"));
    ComandoFirebird pagamento = t.preparar(QStringLiteral(
        "insert into PAGPEDID (CODPAGPED, ESTACAO, NPEDIDO, FORMAPAG, VALOR, DATAVENC, INFOR1) values (?, '01', ?, 'DINHEIRO', ?, ?, ?)"));
    for (int i = 1; i <= quantas; ++i) {
        const QDate dia = QDate(2025, 1, 1).addDays(i % 400);
        const QString mes = dia.toString(QStringLiteral("MM/yyyy"));
        const QVariant valor = QVariant::fromValue(Dinheiro::deCentavos(i * 137));
        conta.executar({i, i % 10 == 0 ? 0 : i, QStringLiteral("Despesa %1").arg(i), valor, dia, mes});
        pagamento.executar({i, i, valor, dia, mes});
    }
    t.commit();
}

// The suite's tables with some rows; the steps given applied by the library.
BancoTeste bancoDaSuite(int movimento, const QList<int>& aplicados = {})
{
    BancoTeste banco(EsquemaTeste::SoTabelasDaSuite);
    auto conexao = banco.conectar();
    gravarMovimento(*conexao, movimento);
    if (!aplicados.isEmpty())
        criarTabelaPassos(*conexao);
    for (const PassoEsquema& passo : passosEsquema())
        if (aplicados.contains(passo.numero))
            aplicarPasso(*conexao, passo);
    return banco;
}

// Every row of the suite's tables: the steps' own table aside.
QStringList dadosDaSuite(ConexaoFirebird& conexao)
{
    QStringList linhas = conteudoDoBanco(conexao);
    linhas.removeIf([](const QString& linha) { return linha.startsWith(QLatin1String(TabelaPassos) + QLatin1Char('|')); });
    return linhas;
}

// The steps recorded, and what breaks "each step whole or absent": a step recorded without one
// of its objects (or with it inactive), or a step not recorded with one of them made.
struct EstadoPassos
{
    QStringList registrados;
    QStringList incoerencias;
};

EstadoPassos estadoDosPassos(ConexaoFirebird& conexao)
{
    EstadoPassos estado;
    if (tabelaPassosExiste(conexao))
        for (const auto& linha : conexao.consultar(QStringLiteral("select PASSO from PASSOSESQUEMA order by PASSO")).linhas)
            estado.registrados << linha.at(0).toString();
    for (const PassoEsquema& passo : passosEsquema()) {
        const bool registrado = estado.registrados.contains(QString::number(passo.numero));
        for (const ObjetoEsquema& objeto : passo.objetos) {
            // An index, or a table (always active).
            const auto indice = conexao.consultar(
                QStringLiteral("select coalesce(RDB$INDEX_INACTIVE, 0) from RDB$INDICES where RDB$INDEX_NAME = ?"
                               " union all select 0 from RDB$RELATIONS where RDB$RELATION_NAME = ?"),
                {objeto.nome, objeto.nome});
            const bool feito = !indice.linhas.isEmpty() && indice.linhas.at(0).at(0).toInt() == 0;
            if (feito != registrado)
                estado.incoerencias << QStringLiteral("passo %1 %2, objeto %3 %4")
                                           .arg(passo.numero)
                                           .arg(registrado ? QStringLiteral("registrado") : QStringLiteral("não registrado"))
                                           .arg(objeto.nome, indice.linhas.isEmpty() ? QStringLiteral("ausente")
                                                                                     : feito ? QStringLiteral("presente")
                                                                                             : QStringLiteral("inativo"));
        }
    }
    return estado;
}

EstadoPassos estadoLocal()
{
    return estadoDosPassos(*ConexaoFirebird::anexar(parametrosLocal()));
}

EstadoPassos estadoNoServidor()
{
    return estadoDosPassos(*ConexaoFirebird::anexar(ServidorTeste::parametrosPrincipal()));
}

// The errors the server's validation finds in the file; empty when none. A process killed while
// it built an index leaves orphan pages (pages nothing uses: lost space, not damage), which the
// validation counts as warnings only.
QString validacao(const QString& arquivo)
{
    QProcess gfix;
    gfix.start(QStringLiteral("gfix"), {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-n"), QStringLiteral("-user"),
                                        QStringLiteral("SYSDBA"), arquivo});
    if (!gfix.waitForFinished(60000))
        return QStringLiteral("gfix (pacote firebird3.0-utils) não terminou: ") + gfix.errorString();
    const QString saida = QString::fromUtf8(gfix.readAllStandardOutput() + gfix.readAllStandardError()).trimmed();
    if (gfix.exitCode() != 0 || saida.contains(QRegularExpression(QStringLiteral("errors\\s*:\\s*[1-9]"))))
        return QStringLiteral("código %1: %2").arg(gfix.exitCode()).arg(saida);
    return QString();
}

QStringList noServidor(const QStringList& opcoes)
{
    return QStringList{QStringLiteral("--servidor"), ServidorTeste::endereco(), QStringLiteral("--senha"), QStringLiteral("chavebase")}
        + opcoes;
}

// The line that says step n was applied, as the tool writes it.
QString linhaAplicado(int numero)
{
    return QStringLiteral("Passo %1 (%2): aplicado").arg(numero).arg(passosEsquema().at(numero - 1).titulo);
}

} // namespace

class TesteCriaBasePassos : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void bancoDaSuiteAtualizado();
    void opcoesRecusadas_data();
    void opcoesRecusadas();
    void copiaAntesDeAtualizar_data();
    void copiaAntesDeAtualizar();
    void bancoRecusado_data();
    void bancoRecusado();
    void planoDoBancoAtualizado_data();
    void planoDoBancoAtualizado();
    void bancoDeVersaoAnterior_data();
    void bancoDeVersaoAnterior();
    void tabelasDaConciliacaoNumBancoSemElas();
    void contasGeradasDuasVezes();
    void interrompida_data();
    void interrompida();
    void criacaoDaTabelaInterrompida();
    void duasAtualizacoesJuntas_data();
    void duasAtualizacoesJuntas();
    void tabelaEmUso_data();
    void tabelaEmUso();
    void usuarioSemPermissao();

private:
    QTemporaryDir atualizado_;  // a database of the suite's tables, upgraded by the tool
};

void TesteCriaBasePassos::initTestCase()
{
    AmbienteTeste ambiente;
    colocarNaMaquina(bancoDaSuite(50));
    const Execucao e = criabase({QStringLiteral("--atualizar")});
    QVERIFY2(e.codigo == 0, qPrintable(e.saida));
    QVERIFY(QFile::copy(arquivoLocal(), atualizado_.filePath(QStringLiteral("quintara.fdb"))));
}

// The database the suite's other programs made: --verificar lists every step, --atualizar applies
// them one by one, a second run changes nothing, and no row of the suite's tables changes. Neither
// writes the station's configuration.
void TesteCriaBasePassos::bancoDaSuiteAtualizado()
{
    AmbienteTeste ambiente;
    colocarNaMaquina(bancoDaSuite(200));
    const QStringList antes = dadosDaSuite(*ConexaoFirebird::anexar(parametrosLocal()));
    QTemporaryDir programa;
    const QStringList naPasta{QStringLiteral("--pasta"), programa.path()};

    const Execucao verificado = criabase(naPasta + QStringList{QStringLiteral("--verificar")});
    QVERIFY2(verificado.codigo == 3, qPrintable(verificado.saida));
    QVERIFY2(verificado.saida.contains(QStringLiteral("Faltam %1 passos").arg(passosEsquema().size())), qPrintable(verificado.saida));
    for (const PassoEsquema& passo : passosEsquema())
        QVERIFY2(verificado.saida.contains(QStringLiteral("Passo %1 (%2)").arg(passo.numero).arg(passo.titulo))
                     && verificado.saida.contains(passo.semEle),
                 qPrintable(verificado.saida));
    QVERIFY(!tabelaPassosExiste(*ConexaoFirebird::anexar(parametrosLocal())));

    const Execucao atualizado = criabase(naPasta + QStringList{QStringLiteral("--atualizar"), QStringLiteral("--sem-copia")});
    QVERIFY2(atualizado.codigo == 0, qPrintable(atualizado.saida));
    for (const PassoEsquema& passo : passosEsquema())
        QVERIFY2(atualizado.saida.contains(linhaAplicado(passo.numero) + QStringLiteral(" (criados: ")), qPrintable(atualizado.saida));
    QVERIFY2(atualizado.saida.contains(QStringLiteral("Banco atualizado.")), qPrintable(atualizado.saida));

    const Execucao denovo = criabase(naPasta + QStringList{QStringLiteral("--atualizar")});
    QVERIFY2(denovo.codigo == 0 && denovo.saida.contains(QStringLiteral("O banco já está atualizado")), qPrintable(denovo.saida));
    const Execucao depois = criabase(naPasta + QStringList{QStringLiteral("--verificar")});
    QVERIFY2(depois.codigo == 0 && depois.saida.contains(QStringLiteral("nenhum passo falta")), qPrintable(depois.saida));

    const EstadoPassos estado = estadoLocal();
    QCOMPARE(estado.registrados, Todos);
    QCOMPARE(estado.incoerencias, QStringList());
    QCOMPARE(dadosDaSuite(*ConexaoFirebird::anexar(parametrosLocal())), antes);
    QCOMPARE(validacao(arquivoLocal()), QString());
    QCOMPARE(QDir(programa.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TesteCriaBasePassos::opcoesRecusadas_data()
{
    QTest::addColumn<QStringList>("opcoes");
    QTest::addColumn<QString>("mensagem");

    const QString sozinhos = QStringLiteral("--atualizar e --verificar são feitos sozinhos");
    QTest::newRow("espera zero") << QStringList{"--atualizar", "--espera", "0"} << QStringLiteral("--espera precisa de um número");
    QTest::newRow("espera sem número") << QStringList{"--atualizar", "--espera", "meio minuto"}
                                       << QStringLiteral("(veio \"meio minuto\")");
    QTest::newRow("com --demo") << QStringList{"--atualizar", "--demo"} << sozinhos;
    QTest::newRow("com --criar-banco") << QStringList{"--verificar", "--criar-banco"} << sozinhos;
    QTest::newRow("as duas") << QStringList{"--atualizar", "--verificar"} << sozinhos;
    QTest::newRow("com --restaurar") << QStringList{"--atualizar", "--restaurar", "a.fbk", "--destino", "b.fdb"} << sozinhos;
    const QString nomeDaCopia = QStringLiteral("--copia dá o nome da cópia de segurança feita antes dos passos");
    QTest::newRow("verificar com --copia") << QStringList{"--verificar", "--copia", "a.fbk"} << nomeDaCopia;
    QTest::newRow("--copia e --sem-copia") << QStringList{"--atualizar", "--sem-copia", "--copia", "a.fbk"} << nomeDaCopia;
}

// Options that do not go together are refused before the database is touched.
void TesteCriaBasePassos::opcoesRecusadas()
{
    QFETCH(QStringList, opcoes);
    QFETCH(QString, mensagem);
    AmbienteTeste ambiente;
    colocarNaMaquina(BancoTeste(EsquemaTeste::SoTabelasDaSuite));
    QTemporaryDir programa;

    const Execucao e = criabase(QStringList{QStringLiteral("--pasta"), programa.path()} + opcoes);
    QVERIFY2(e.codigo == 1 && e.saida.contains(mensagem), qPrintable(e.saida));
    QVERIFY(!tabelaPassosExiste(*ConexaoFirebird::anexar(parametrosLocal())));
    QCOMPARE(QDir(programa.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TesteCriaBasePassos::copiaAntesDeAtualizar_data()
{
    QTest::addColumn<QString>("nome");  // the --copia given, under the test's folder; empty for none
    QTest::addColumn<bool>("feita");

    QTest::newRow("na pasta do usuário") << QString() << true;
    QTest::newRow("no arquivo de --copia") << QStringLiteral("antes.fbk") << true;
    QTest::newRow("numa pasta que não existe") << QStringLiteral("não existe/antes.fbk") << false;
}

// An upgrade first writes a verified backup of the database as it was; a backup that cannot be
// made stops the upgrade before any change.
void TesteCriaBasePassos::copiaAntesDeAtualizar()
{
    QFETCH(QString, nome);
    QFETCH(bool, feita);
    AmbienteTeste ambiente;
    colocarNaMaquina(bancoDaSuite(30));
    QTemporaryDir pasta;
    const QString arquivo = nome.isEmpty() ? QString() : pasta.filePath(nome);
    // Backups of earlier runs under the names this run's moment would give: none may be replaced.
    const QString copias = pastaDadosUsuario() + QStringLiteral("/copias");
    QDir().mkpath(copias);
    QStringList anteriores;
    for (int segundos = 0; segundos < 3; ++segundos) {
        const QString nomeAnterior = copias + QStringLiteral("/quintara-antes-da-atualizacao-")
                                   + QDateTime::currentDateTime().addSecs(segundos).toString(QStringLiteral("yyyy-MM-dd-HHmmss"))
                                   + QStringLiteral(".fbk");
        gravarArquivo(nomeAnterior, "cópia de uma execução anterior");
        anteriores << nomeAnterior;
    }

    const Execucao e = criabase(arquivo.isEmpty() ? QStringList{QStringLiteral("--atualizar")}
                                                   : QStringList{QStringLiteral("--atualizar"), QStringLiteral("--copia"), arquivo});
    if (!feita) {
        QVERIFY2(e.codigo == 1 && e.saida.contains(QStringLiteral("nada foi alterado no banco")), qPrintable(e.saida));
        QVERIFY(!tabelaPassosExiste(*ConexaoFirebird::anexar(parametrosLocal())));
        QVERIFY(!QFileInfo::exists(arquivo));
        return;
    }
    QVERIFY2(e.codigo == 0, qPrintable(e.saida));
    const QRegularExpressionMatch gravada =
        QRegularExpression(QStringLiteral("Cópia de segurança gravada e conferida: (.+) \\(")).match(e.saida);
    QVERIFY2(gravada.hasMatch(), qPrintable(e.saida));
    QVERIFY2(gravada.capturedStart() < e.saida.indexOf(linhaAplicado(1)), qPrintable(e.saida));
    const QString copia = gravada.captured(1);
    QVERIFY2(!anteriores.contains(copia), qPrintable(copia));
    for (const QString& anterior : std::as_const(anteriores))
        QCOMPARE(lerArquivo(anterior), QByteArray("cópia de uma execução anterior"));
    QCOMPARE(QFileInfo(copia).absolutePath(),
             arquivo.isEmpty() ? QFileInfo(pastaDadosUsuario() + QStringLiteral("/copias")).absoluteFilePath()
                               : QFileInfo(arquivo).absolutePath());
    // The backup holds the database from before the steps: the suite's rows, no table of steps.
    QTemporaryDir restaurado;
    ParametrosConexao destino;
    destino.database = QLatin1Char(':') + restaurado.filePath(QStringLiteral("antes.fdb"));
    restaurarBanco(copia, destino, false);
    auto antes = ConexaoFirebird::anexar(destino);
    QVERIFY(!tabelaPassosExiste(*antes));
    QCOMPARE(dadosDaSuite(*antes), dadosDaSuite(*ConexaoFirebird::anexar(parametrosLocal())));
}

void TesteCriaBasePassos::bancoRecusado_data()
{
    QTest::addColumn<QStringList>("ddl");  // the database's tables
    QTest::addColumn<QString>("mensagem");

    QStringList suite = ddlBancoPrincipal();
    QTest::newRow("PASSOSESQUEMA de outra forma")
        << (suite << QStringLiteral("create table PASSOSESQUEMA (PASSO integer not null primary key, APLICADOEM timestamp not null)"))
        << QStringLiteral("Erro: A tabela PASSOSESQUEMA deste banco não tem a forma que este programa lhe dá");
    // The tool pointed at a database that is not the shop's: a station's own.
    QTest::newRow("banco de uma estação") << ddlBancoInterface()
                                          << QStringLiteral("não tem as tabelas do sistema (faltam PLANODECONTAS, CTAPAGAR, ");
}

// A database the steps cannot be applied to as it is: both options say why in Portuguese before
// anything is done, neither a backup nor a step.
void TesteCriaBasePassos::bancoRecusado()
{
    QFETCH(QStringList, ddl);
    QFETCH(QString, mensagem);
    AmbienteTeste ambiente;
    QDir().mkpath(QFileInfo(arquivoLocal()).path());
    aplicarEsquema(*ConexaoFirebird::criarBanco(parametrosLocal()), ddl);
    const QStringList antes = conteudoDoBanco(parametrosLocal());

    for (const QString& opcao : {QStringLiteral("--verificar"), QStringLiteral("--atualizar")}) {
        const Execucao e = criabase({opcao});
        QVERIFY2(e.codigo == 1, qPrintable(e.saida));
        QVERIFY2(e.saida.contains(mensagem), qPrintable(e.saida));
    }
    QVERIFY(!QFileInfo::exists(pastaDadosUsuario() + QStringLiteral("/copias")));
    QCOMPARE(conteudoDoBanco(parametrosLocal()), antes);
    const auto indices = ConexaoFirebird::anexar(parametrosLocal())->consultar(QStringLiteral(
        "select count(*) from RDB$INDICES where coalesce(RDB$SYSTEM_FLAG, 0) = 0 and RDB$INDEX_NAME not starting with 'RDB$'"));
    QCOMPARE(indices.linhas.at(0).at(0).toInt(), 0);
}

void TesteCriaBasePassos::planoDoBancoAtualizado_data()
{
    linhasDasConsultasIndexadas();
}

// The statements the program runs most read through the indexes the upgrade made.
void TesteCriaBasePassos::planoDoBancoAtualizado()
{
    QFETCH(QString, sql);
    QFETCH(QString, indice);
    const QString plano = planoDoServidor(atualizado_.filePath(QStringLiteral("quintara.fdb")), sql);
    QVERIFY2(planoUsaIndice(plano, indice), qPrintable(plano));
}

void TesteCriaBasePassos::bancoDeVersaoAnterior_data()
{
    QTest::addColumn<QString>("semIndice");  // the one index the earlier version's database lacks
    QTest::addColumn<QStringList>("linhas");

    const auto jaEstava = [](int numero) {
        return QStringLiteral("Passo %1 (%2): já estava no banco").arg(numero).arg(passosEsquema().at(numero - 1).titulo);
    };
    QTest::newRow("todos os índices") << QString() << QStringList{jaEstava(1), jaEstava(2), jaEstava(3), jaEstava(4)};
    QTest::newRow("sem um dos índices")
        << QStringLiteral("CTAPAGAR_VENCIMENTO")
        << QStringList{jaEstava(1),
                       linhaAplicado(2) + QStringLiteral(" (criados: CTAPAGAR_VENCIMENTO). Já estavam no banco e ficaram como "
                                                         "estavam: CTAPAGAR_COMPETENCIA, CTAPAGAR_DATAPAGTO, CTAPAGAR_PLANO."),
                       jaEstava(3), jaEstava(4)};
}

// An earlier version made the indexes by name but had no steps' table: the steps are recorded
// without making them again.
void TesteCriaBasePassos::bancoDeVersaoAnterior()
{
    QFETCH(QString, semIndice);
    QFETCH(QStringList, linhas);
    AmbienteTeste ambiente;
    {
        const BancoTeste banco = bancoDaSuite(20);
        auto conexao = banco.conectar();
        for (const PassoEsquema& passo : passosEsquema())
            for (const ObjetoEsquema& objeto : passo.objetos)
                if (objeto.nome != semIndice)
                    conexao->executar(objeto.ddl);
        conexao.reset();
        colocarNaMaquina(banco);
    }

    const Execucao antes = criabase({QStringLiteral("--verificar")});
    QVERIFY2(antes.codigo == 3 && antes.saida.contains(QStringLiteral("não tem a tabela PASSOSESQUEMA")), qPrintable(antes.saida));
    const Execucao atualizado = criabase({QStringLiteral("--atualizar")});
    QVERIFY2(atualizado.codigo == 0, qPrintable(atualizado.saida));
    for (const QString& linha : linhas)
        QVERIFY2(atualizado.saida.contains(linha), qPrintable(atualizado.saida));
    const Execucao depois = criabase({QStringLiteral("--verificar")});
    QVERIFY2(depois.codigo == 0, qPrintable(depois.saida));

    const EstadoPassos estado = estadoLocal();
    QCOMPARE(estado.registrados, Todos);
    QCOMPARE(estado.incoerencias, QStringList());
}

// A database the program brought up to step 4 gets the card reconciliation's tables, and the
// statements' identity is unique in them; no row of the suite's tables changes.
void TesteCriaBasePassos::tabelasDaConciliacaoNumBancoSemElas()
{
    AmbienteTeste ambiente;
    colocarNaMaquina(bancoDaSuite(100, {1, 2, 3, 4}));
    const QStringList antes = dadosDaSuite(*ConexaoFirebird::anexar(parametrosLocal()));

    const Execucao atualizado = criabase({QStringLiteral("--atualizar"), QStringLiteral("--sem-copia")});
    QVERIFY2(atualizado.codigo == 0, qPrintable(atualizado.saida));
    QVERIFY2(atualizado.saida.contains(linhaAplicado(5) + QStringLiteral(" (criados: EXTRATOSCARTAO, LINHASEXTRATOCARTAO, "
                                                                          "CONCILIACOESCARTAO, ADQUIRENTESCARTAO)")),
             qPrintable(atualizado.saida));
    QVERIFY2(!atualizado.saida.contains(linhaAplicado(4)), qPrintable(atualizado.saida));
    const EstadoPassos estado = estadoLocal();
    QCOMPARE(estado.registrados, Todos);
    QCOMPARE(estado.incoerencias, QStringList());

    auto conexao = ConexaoFirebird::anexar(parametrosLocal());
    QCOMPARE(dadosDaSuite(*conexao), antes);
    const QString extrato = QStringLiteral("insert into EXTRATOSCARTAO (CODEXTRATO, ADQUIRENTE, ARQUIVO, IMPRESSAO, IMPORTADOEM, LINHAS)"
                                           " values (?, 'Rede', 'a.csv', 'abc', current_timestamp, 0)");
    conexao->executar(extrato, {1});
    QVERIFY_THROWS_EXCEPTION(ErroPrograma, conexao->executar(extrato, {2}));
}

// Payables generated twice from one chart row in one competência keep the unique index out: the
// step is refused with the rows listed, the other steps run, and no row changes. Once someone
// settles them by hand, the next run applies it.
void TesteCriaBasePassos::contasGeradasDuasVezes()
{
    AmbienteTeste ambiente;
    {
        const BancoTeste banco(EsquemaTeste::SoTabelasDaSuite);
        banco.executar({
            // The same chart row in the same month, twice.
            QStringLiteral("insert into CTAPAGAR (CODCTAPAGAR, CODPLANOCT, DESCRICAO, VALOR, VENCIMENTO, SITUACAO, COMPETENCIA)"
                           " values (11, 7, 'Aluguel', 1500, '2026-03-10', 'Aguardar atualização', '03/2026')"),
            QStringLiteral("insert into CTAPAGAR (CODCTAPAGAR, CODPLANOCT, DESCRICAO, VALOR, VENCIMENTO, DATAPAGTO, VALORPAGO, SITUACAO,"
                           " COMPETENCIA) values (12, 7, 'Aluguel', 1500, '2026-03-10', '2026-03-09', 1500, 'Pago', '03/2026')"),
            QStringLiteral("insert into CTAPAGAR (CODCTAPAGAR, CODPLANOCT, DESCRICAO, VALOR, VENCIMENTO, SITUACAO, COMPETENCIA)"
                           " values (21, 8, 'Energia', 310.45, '2026-04-15', 'Aguardar atualização', '04/2026')"),
            QStringLiteral("insert into CTAPAGAR (CODCTAPAGAR, CODPLANOCT, DESCRICAO, VALOR, VENCIMENTO, SITUACAO, COMPETENCIA)"
                           " values (22, 8, 'Energia', 298.1, '2026-04-15', 'Débito automático', '04/2026')"),
            // Not duplicates: the same row in another month, payables entered by hand, rows without a competência.
            QStringLiteral("insert into CTAPAGAR (CODCTAPAGAR, CODPLANOCT, DESCRICAO, VALOR, COMPETENCIA)"
                           " values (13, 7, 'Aluguel', 1500, '04/2026')"),
            QStringLiteral("insert into CTAPAGAR (CODCTAPAGAR, CODPLANOCT, DESCRICAO, VALOR, COMPETENCIA)"
                           " values (31, 0, 'Compra avulsa', 50, '03/2026')"),
            QStringLiteral("insert into CTAPAGAR (CODCTAPAGAR, CODPLANOCT, DESCRICAO, VALOR, COMPETENCIA)"
                           " values (32, 0, 'Compra avulsa', 50, '03/2026')"),
            QStringLiteral("insert into CTAPAGAR (CODCTAPAGAR, CODPLANOCT, DESCRICAO, VALOR) values (41, 9, 'Água', 80)"),
            QStringLiteral("insert into CTAPAGAR (CODCTAPAGAR, CODPLANOCT, DESCRICAO, VALOR) values (42, 9, 'Água', 80)"),
        });
        colocarNaMaquina(banco);
    }
    const QStringList antes = dadosDaSuite(*ConexaoFirebird::anexar(parametrosLocal()));

    const Execucao e = criabase({QStringLiteral("--atualizar")});
    QVERIFY2(e.codigo == 3, qPrintable(e.saida));
    for (int numero = 1; numero <= 3; ++numero)
        QVERIFY2(e.saida.contains(linhaAplicado(numero)), qPrintable(e.saida));
    QVERIFY2(e.saida.contains(QStringLiteral("Passo 4 (%1): NÃO aplicado.").arg(passosEsquema().at(3).titulo)), qPrintable(e.saida));
    QVERIFY2(e.saida.contains(QStringLiteral("CODCTAPAGAR 12 | CODPLANOCT 7 | COMPETENCIA 03/2026 | DESCRICAO Aluguel | "
                                             "VALOR 1.500,00 | VALORPAGO 1.500,00 | SITUACAO Pago")),
             qPrintable(e.saida));
    for (const int chave : {11, 21, 22})
        QVERIFY2(e.saida.contains(QStringLiteral("CODCTAPAGAR %1 |").arg(chave)), qPrintable(e.saida));
    for (const int chave : {13, 31, 32, 41, 42})
        QVERIFY2(!e.saida.contains(QStringLiteral("CODCTAPAGAR %1 |").arg(chave)), qPrintable(e.saida));
    QVERIFY2(e.saida.contains(QStringLiteral("\"Contas a Pagar\"")), qPrintable(e.saida));
    QVERIFY2(e.saida.contains(QStringLiteral("o passo 4 não foi aplicado")), qPrintable(e.saida));

    // The steps after the refused one are applied all the same.
    EstadoPassos estado = estadoLocal();
    QCOMPARE(estado.registrados, (QStringList{"1", "2", "3", "5", "6", "7"}));
    QCOMPARE(estado.incoerencias, QStringList());
    QCOMPARE(dadosDaSuite(*ConexaoFirebird::anexar(parametrosLocal())), antes);

    // --verificar tells beforehand that the step would be refused, and why.
    const Execucao verificado = criabase({QStringLiteral("--verificar")});
    QVERIFY2(verificado.codigo == 3 && verificado.saida.contains(QStringLiteral("CODCTAPAGAR 22 |")), qPrintable(verificado.saida));

    // Settled by hand in the payables window.
    ConexaoFirebird::anexar(parametrosLocal())->executar(QStringLiteral("delete from CTAPAGAR where CODCTAPAGAR in (12, 22)"));
    const Execucao resolvido = criabase({QStringLiteral("--atualizar")});
    QVERIFY2(resolvido.codigo == 0 && resolvido.saida.contains(linhaAplicado(4)), qPrintable(resolvido.saida));
    estado = estadoLocal();
    QCOMPARE(estado.registrados, Todos);
    QCOMPARE(estado.incoerencias, QStringList());
}

void TesteCriaBasePassos::interrompida_data()
{
    QTest::addColumn<int>("passo");       // killed as soon as the line of this step appears; 0: after a time
    QTest::addColumn<int>("milissegundos");

    for (int passo = 1; passo <= 4; ++passo)
        QTest::addRow("ao mostrar o passo %d", passo) << passo << 0;
    // A whole run takes about a tenth of a second on this machine: the moments fall inside it.
    for (int i = 0; i < 3; ++i) {
        const int milissegundos = QRandomGenerator::global()->bounded(20, 160);
        QTest::addRow("aos %d ms", milissegundos) << 0 << milissegundos;
    }
}

// Killed at any moment, the upgrade leaves each step whole or absent, and the next run completes it.
void TesteCriaBasePassos::interrompida()
{
    QFETCH(int, passo);
    QFETCH(int, milissegundos);
    AmbienteTeste ambiente;
    colocarNaMaquina(bancoDaSuite(3000));
    const QStringList antes = dadosDaSuite(*ConexaoFirebird::anexar(parametrosLocal()));

    QProcess processo;
    iniciarCriabase(processo, {QStringLiteral("--atualizar")});
    QVERIFY(processo.waitForStarted());
    if (passo > 0) {
        const QString linha = QStringLiteral("Passo %1 (").arg(passo);
        QString lido;
        QElapsedTimer relogio;
        relogio.start();
        while (!lido.contains(linha) && relogio.elapsed() < 60000 && processo.state() == QProcess::Running) {
            processo.waitForReadyRead(50);
            lido += QString::fromUtf8(processo.readAllStandardOutput());
        }
        QVERIFY2(lido.contains(linha), qPrintable(lido));
    } else {
        QThread::msleep(milissegundos);
    }
    processo.kill();
    processo.waitForFinished();

    EstadoPassos estado = estadoLocal();
    QCOMPARE(estado.incoerencias, QStringList());
    QVERIFY2(estado.registrados.size() >= passo, qPrintable(estado.registrados.join(QLatin1Char(' '))));

    const Execucao retomada = criabase({QStringLiteral("--atualizar")});
    QVERIFY2(retomada.codigo == 0, qPrintable(retomada.saida));
    estado = estadoLocal();
    QCOMPARE(estado.registrados, Todos);
    QCOMPARE(estado.incoerencias, QStringList());
    QCOMPARE(dadosDaSuite(*ConexaoFirebird::anexar(parametrosLocal())), antes);
    QCOMPARE(validacao(arquivoLocal()), QString());
}

// Firebird 3 leaves the pages of a table whose creation was killed during its commit, and gives
// the next new table the same number over them, where its primary key cannot be made. The
// creation killed here is made slow by an index over every payable, so the kill falls inside it.
void TesteCriaBasePassos::criacaoDaTabelaInterrompida()
{
    AmbienteTeste ambiente;
    {
        const BancoTeste banco(EsquemaTeste::SoTabelasDaSuite);
        banco.executar({QStringLiteral("execute block as declare i int = 1; begin while (i <= 20000) do begin"
                                       " insert into CTAPAGAR (CODCTAPAGAR, CODPLANOCT, DESCRICAO) values (:i, :i, 'Despesa ' || :i);"
                                       " i = i + 1; end end")});
        colocarNaMaquina(banco);
    }
    QProcess isql;
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), arquivoLocal()});
    QVERIFY2(isql.waitForStarted(), "isql-fb (pacote firebird3.0-utils) não pôde ser executado");
    // One transaction: the table, the slow index, and the commit that makes them.
    isql.write("set autoddl off;\n" + ddlTabelaPassos().toUtf8()
               + ";\ncreate index LENTO on CTAPAGAR computed by (hash(lpad(DESCRICAO, 30000, DESCRICAO)));\ncommit;\n");
    QVERIFY(isql.waitForBytesWritten());
    QThread::msleep(400);
    isql.kill();
    isql.waitForFinished();
    const auto restos = ConexaoFirebird::anexar(parametrosLocal())->consultar(QStringLiteral(
        "select count(*) from RDB$PAGES where RDB$RELATION_ID not in (select RDB$RELATION_ID from RDB$RELATIONS)"));
    QVERIFY2(restos.linhas.at(0).at(0).toInt() > 0, "a criação da tabela não foi interrompida no meio do commit");

    const Execucao e = criabase({QStringLiteral("--atualizar")});
    QVERIFY2(e.codigo == 0 && e.saida.contains(QStringLiteral("Tabela PASSOSESQUEMA criada")), qPrintable(e.saida));
    const EstadoPassos estado = estadoLocal();
    QCOMPARE(estado.registrados, Todos);
    QCOMPARE(estado.incoerencias, QStringList());
    // Nothing of the way out is left behind.
    const auto tabelas = ConexaoFirebird::anexar(parametrosLocal())->consultar(QStringLiteral(
        "select count(*) from RDB$RELATIONS where RDB$SYSTEM_FLAG = 0 and RDB$RELATION_NAME starting with 'PASSOSESQUEMA'"));
    QCOMPARE(tabelas.linhas.at(0).at(0).toInt(), 1);
    QCOMPARE(validacao(arquivoLocal()), QString());
}

void TesteCriaBasePassos::duasAtualizacoesJuntas_data()
{
    QTest::addColumn<QString>("presa");  // a table another station writes to until both upgrades wait on it

    QTest::newRow("juntas") << QString();
    QTest::newRow("juntas, esperando pela mesma tabela") << QStringLiteral("FORMASPG");
}

// Two administrators upgrading the central server's database at once: both end well, each step
// is recorded once, and one of them tells the other did it.
void TesteCriaBasePassos::duasAtualizacoesJuntas()
{
    EXIGIR_SERVIDOR_TESTE();
    QFETCH(QString, presa);
    const auto restaurar = qScopeGuard([] { ServidorTeste::recriarBancoPrincipal(); });
    ServidorTeste::substituirBancoPrincipal(bancoDaSuite(2000).arquivo());
    auto estacao = ConexaoFirebird::anexar(ServidorTeste::parametrosPrincipal());
    std::optional<TransacaoFirebird> escrevendo;
    if (!presa.isEmpty()) {
        escrevendo.emplace(*estacao);
        escrevendo->executar(QStringLiteral("insert into FORMASPG (CODIGOFP, DESCRICAO) values (900, 'PIX')"));
    }

    QProcess primeira, segunda;
    const QStringList opcoes = noServidor({QStringLiteral("--atualizar"), QStringLiteral("--espera"), QStringLiteral("30")});
    iniciarCriabase(primeira, opcoes);
    iniciarCriabase(segunda, opcoes);
    if (escrevendo) {
        // Steps 1 and 2 recorded: one upgrade waits on the table for step 3, the other on that step's row.
        QElapsedTimer relogio;
        relogio.start();
        while (relogio.elapsed() < 30000
               && (!tabelaPassosExiste(*estacao)
                   || estacao->consultar(QStringLiteral("select count(*) from PASSOSESQUEMA")).linhas.at(0).at(0).toInt() < 2))
            QThread::msleep(50);
        QThread::msleep(1000);
        escrevendo->commit();
    }
    QVERIFY(primeira.waitForFinished(60000) && segunda.waitForFinished(60000));
    const QString saidas = QString::fromUtf8(primeira.readAll() + primeira.readAllStandardError()) + QStringLiteral("\n---\n")
        + QString::fromUtf8(segunda.readAll() + segunda.readAllStandardError());
    QVERIFY2(primeira.exitCode() == 0 && segunda.exitCode() == 0, qPrintable(saidas));
    if (escrevendo)
        QVERIFY2(saidas.contains(QStringLiteral("Passo 3 (%1): aplicado por outra estação").arg(passosEsquema().at(2).titulo)),
                 qPrintable(saidas));
    else
        QVERIFY2(saidas.contains(QStringLiteral("aplicado por outra estação")) || saidas.contains(QStringLiteral("já está atualizado")),
                 qPrintable(saidas));
    const EstadoPassos estado = estadoNoServidor();
    QCOMPARE(estado.registrados, Todos);
    QCOMPARE(estado.incoerencias, QStringList());
}

void TesteCriaBasePassos::tabelaEmUso_data()
{
    QTest::addColumn<QString>("comando");     // what another station's open transaction did
    QTest::addColumn<QList<int>>("aplicados"); // steps applied before
    QTest::addColumn<int>("parado");           // the step the upgrade stops at; 0: none
    QTest::addColumn<QString>("tabela");

    const QString conta = QStringLiteral("insert into CTAPAGAR (CODCTAPAGAR, CODPLANOCT, COMPETENCIA) values (9000, 0, '03/2026')");
    QTest::newRow("gravando em CTAPAGAR") << conta << QList<int>{} << 1 << QStringLiteral("CTAPAGAR");
    QTest::newRow("gravando em FORMASPG") << QStringLiteral("insert into FORMASPG (CODIGOFP, DESCRICAO) values (900, 'PIX')")
                                          << QList<int>{} << 3 << QStringLiteral("FORMASPG");
    QTest::newRow("gravando em CTAPAGAR, falta só a regra") << conta << QList<int>{1, 2, 3} << 4 << QStringLiteral("CTAPAGAR");
    // Reading does not hold a table.
    QTest::newRow("lendo CTAPAGAR") << QStringLiteral("select count(*) from CTAPAGAR") << QList<int>{} << 0 << QString();
}

// A table another station is writing to: the upgrade waits for it up to --espera, then stops at
// that step with a message naming the table, leaving nothing of the step; once the station is
// done, a new run applies it.
void TesteCriaBasePassos::tabelaEmUso()
{
    EXIGIR_SERVIDOR_TESTE();
    QFETCH(QString, comando);
    QFETCH(QList<int>, aplicados);
    QFETCH(int, parado);
    QFETCH(QString, tabela);
    const auto restaurar = qScopeGuard([] { ServidorTeste::recriarBancoPrincipal(); });
    ServidorTeste::substituirBancoPrincipal(bancoDaSuite(100, aplicados).arquivo());

    auto estacao = ConexaoFirebird::anexar(ServidorTeste::parametrosPrincipal());
    TransacaoFirebird aberta(*estacao);
    aberta.executar(comando);
    QElapsedTimer relogio;
    relogio.start();
    const Execucao e = criabase(noServidor({QStringLiteral("--atualizar"), QStringLiteral("--espera"), QStringLiteral("2")}));
    const qint64 esperou = relogio.elapsed();
    if (parado == 0) {
        QVERIFY2(e.codigo == 0, qPrintable(e.saida));
        QCOMPARE(estadoNoServidor().registrados, Todos);
        return;
    }
    QVERIFY2(e.codigo == 1, qPrintable(e.saida));
    QVERIFY2(e.saida.contains(QStringLiteral("Passo %1 (%2): não aplicado").arg(parado).arg(passosEsquema().at(parado - 1).titulo)),
             qPrintable(e.saida));
    QVERIFY2(e.saida.contains(QStringLiteral("A tabela %1 está em uso por outra estação").arg(tabela)), qPrintable(e.saida));
    QVERIFY2(e.saida.contains(QStringLiteral("quando as estações estiverem fora do programa")), qPrintable(e.saida));
    // It waited for the table as long as --espera says, not less and not the program's usual wait.
    QVERIFY2(esperou >= 1000 && esperou < 10000, qPrintable(QString::number(esperou)));
    EstadoPassos estado = estadoNoServidor();
    QStringList antesDoParado;
    for (int numero = 1; numero < parado; ++numero)
        antesDoParado << QString::number(numero);
    QCOMPARE(estado.registrados, antesDoParado);
    QCOMPARE(estado.incoerencias, QStringList());

    aberta.commit();
    const Execucao depois = criabase(noServidor({QStringLiteral("--atualizar")}));
    QVERIFY2(depois.codigo == 0 && depois.saida.contains(linhaAplicado(parado)), qPrintable(depois.saida));
    estado = estadoNoServidor();
    QCOMPARE(estado.registrados, Todos);
    QCOMPARE(estado.incoerencias, QStringList());
}

// A user of the server who is neither SYSDBA nor the database's owner may not read the tables nor
// change the database's structure: both options say so in Portuguese, and nothing is changed.
void TesteCriaBasePassos::usuarioSemPermissao()
{
    EXIGIR_SERVIDOR_TESTE();
    const auto restaurar = qScopeGuard([] { ServidorTeste::recriarBancoPrincipal(); });
    ServidorTeste::substituirBancoPrincipal(bancoDaSuite(10).arquivo());
    const ParametrosConexao usuario = ServidorTeste::parametrosUsuarioComum();
    const QStringList comoUsuario{QStringLiteral("--servidor"), ServidorTeste::endereco(), QStringLiteral("--usuario"), usuario.usuario,
                                  QStringLiteral("--senha"), usuario.senha};
    for (const QStringList& opcoes : {QStringList{"--verificar"}, QStringList{"--atualizar", "--sem-copia"}}) {
        const Execucao e = criabase(comoUsuario + opcoes);
        QVERIFY2(e.codigo == 1, qPrintable(e.saida));
        QVERIFY2(e.saida.contains(QStringLiteral("Erro: Este usuário do banco de dados não tem permissão para esta operação")),
                 qPrintable(e.saida));
    }
    const EstadoPassos estado = estadoNoServidor();
    QCOMPARE(estado.registrados, QStringList());
    QCOMPARE(estado.incoerencias, QStringList());
}

QTEST_GUILESS_MAIN(TesteCriaBasePassos)
#include "tst_criabasepassos.moc"
