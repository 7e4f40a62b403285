// Backups and restores through Firebird's service manager, of a database of this machine and of
// the test run's server's, to and from files of this machine: what is restored holds what was
// backed up, and every failure says what happened in Portuguese, leaves no file under the backup's
// name (nor a half database where a restore was going) and touches nothing that was there.
// Small disks of their own need root (a mount namespace of this program's); short waiting limits
// keep the silent server's case to seconds.
#include "ArquivoTeste.h"
#include "BancoTeste.h"
#include "ConteudoBanco.h"
#include "CopiaSeguranca.h"
#include "ErroBanco.h"
#include "Esquema.h"
#include "LimitesEspera.h"
#include "MontagensProprias.h"
#include "OutroBancoNoServidor.h"
#include "TodasAsTabelas.h"
#include "ServidorTeste.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <unistd.h>

namespace {

// Set once in main from separarMontagens() before any case runs. When it is false, the cases that
// mount a small disk skip themselves: the full disk in copiaQueFalha and restauracaoQueFalha, and,
// for root, the folder that cannot be written.
bool montagensProprias = false;

// Installed by initTestCase before the first case, so every case, including the ones that stop or
// freeze the server, runs under these limits.
constexpr LimitesEspera LimitesCurtos{2, 4, 2};
// Every backup case writes under this name inside its own temporary folder. The ProprioBanco case
// puts the database file itself under this name, so the backup's target and its source are the
// same file.
const QString NomeCopia = QStringLiteral("copia.fbk");
// Progress stage names that copiarBanco reports. copiaERestauracao expects exactly these two
// stages, in this order, and copiaQueFalha acts on the first progress of this one with a nonzero
// byte count.
const QString EtapaGravacao = QStringLiteral("Gravando a cópia de segurança");
const QString EtapaConferencia = QStringLiteral("Conferindo a cópia de segurança");
// Written under the backup's name before a backup that must fail, then read back to show the
// failure left it byte for byte as it was.
const QByteArray CopiaAnterior = QByteArrayLiteral("a cópia da semana passada");
// Payments enough that a backup takes many answers of the service.
constexpr int PagamentosAMais = 3000;

// Lists only files, hidden ones included, so a dot-named piece left beside the backup would show
// up in the comparisons. Subfolders, "." and ".." are left out.
QStringList arquivosEm(const QString& pasta)
{
    return QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Another program of this machine with a database open through its own embedded engine, as the
// program holds its local database while it runs; it lets the file go when destroyed.
class OutroProcessoComOBanco
{
public:
    // Starts isql-fb quietly as SYSDBA on the file and asks for the row count of RDB$DATABASE.
    // Once a '1' appears in the output the file is open. If the program cannot start, or nothing
    // arrives for 10000 ms, the loop ends and aberto() reports the result.
    explicit OutroProcessoComOBanco(const QString& arquivo)
    {
        isql_.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), arquivo});
        isql_.write("select count(*) from RDB$DATABASE;\n");
        // Each read drains the output that has arrived so far. Any '1' in it ends the wait, and
        // the body is empty on purpose.
        while (isql_.waitForReadyRead(10000) && !isql_.readAllStandardOutput().contains('1')) {
        }
    }
    // Closing isql's input ends its session, and waiting for it to finish means the file is let go
    // before the destructor returns.
    ~OutroProcessoComOBanco()
    {
        isql_.closeWriteChannel();
        isql_.waitForFinished();
    }
    // Checked right after construction; a program that never started or already exited reads as
    // not running.
    bool aberto() const { return isql_.state() == QProcess::Running; }

private:
    QProcess isql_;
};

// The server's main database, filled.
ParametrosConexao principalDoServidor(int pagamentosAMais)
{
    // The connection that anexar returns is destroyed at the end of this statement, after the
    // tables are filled and before the parameters are handed back.
    ServidorTeste::recriarBancoPrincipal();
    preencherTodasAsTabelas(*ConexaoFirebird::anexar(ServidorTeste::parametrosPrincipal()), pagamentosAMais);
    return ServidorTeste::parametrosPrincipal();
}

// The error the call raised: its message, and whether it refused a destination that exists.
struct Falha
{
    // For a DestinoOcupado this is the bare message. For any other ErroPrograma, a "[detalhes]"
    // line follows it, so callers match only the start.
    QString mensagem;
    // True only when DestinoOcupado was thrown. In restauracaoQueFalha this holds just for the
    // rows that expect the "já existe" message.
    bool destinoOcupado = false;
};

// Returns nullopt when the call returns normally. DestinoOcupado is caught before ErroPrograma so
// the two are told apart. Exceptions of any other type leave this function and fail the case.
template <typename Funcao>
std::optional<Falha> falhaDe(Funcao&& funcao)
{
    try {
        funcao();
        return std::nullopt;
    } catch (const DestinoOcupado& e) {
        return Falha{e.mensagem(), true};
    } catch (const ErroPrograma& e) {
        return Falha{e.mensagem() + QStringLiteral("\n[detalhes] ") + e.detalhes(), false};
    }
}

// One value per row of copiaQueFalha; the switch there turns each value into its setup and its
// expected message.
enum class CausaNaCopia {
    PastaSemGravacao,
    PastaQueNaoExiste,
    DiscoCheio,
    ProprioBanco,
    BancoQueNaoExiste,
    SenhaErrada,
    UsuarioComum,
    ServidorCongeladoAntes,
    ServidorParado,
    ServidorCongelado
};

} // namespace

// Lets QTest::addColumn<CausaNaCopia> and QFETCH carry the enum through QVariant.
Q_DECLARE_METATYPE(CausaNaCopia)

class TesteCopiaSeguranca : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void copiaERestauracao_data();
    void copiaERestauracao();
    void copiaQueFalha_data();
    void copiaQueFalha();
    void copiaSobreUmBanco_data();
    void copiaSobreUmBanco();
    void restauracaoQueFalha_data();
    void restauracaoQueFalha();

private:
    // Filled in initTestCase and kept for the whole run, so every row of restauracaoQueFalha reads
    // the same files.
    QTemporaryDir copias_;  // a good backup, and bad ones made from it
};

void TesteCopiaSeguranca::initTestCase()
{
    LimitesEspera::definir(LimitesCurtos);
    const BancoTeste banco;
    preencherTodasAsTabelas(*banco.conectar());
    const QString boa = copias_.filePath(QStringLiteral("boa.fbk"));
    copiarBanco(banco.parametros(), boa);
    const QByteArray bytes = lerArquivo(boa);
    // Makes sure the good backup really holds data before the damaged copies are cut from it.
    QVERIFY(bytes.size() > 10000);
    QVERIFY(gravarArquivo(copias_.filePath(QStringLiteral("truncada.fbk")), bytes.left(bytes.size() / 2)));
    QVERIFY(gravarArquivo(copias_.filePath(QStringLiteral("lixo.fbk")), QByteArrayLiteral("Relação de despesas de março\n")));
    QVERIFY(gravarArquivo(copias_.filePath(QStringLiteral("vazia.fbk")), QByteArray()));
    // What a disk's failure may leave: the file's size, and nothing in it.
    QVERIFY(gravarArquivo(copias_.filePath(QStringLiteral("zerada.fbk")), QByteArray(bytes.size(), '\0')));
    // A backup of another database: a station's own.
    QTemporaryDir estacao;
    // This database lives in a temporary folder that goes away when initTestCase returns. Its
    // backup is written into copias_ before that happens, and only the backup is used later.
    ParametrosConexao daEstacao;
    daEstacao.database = estacao.filePath(QStringLiteral("interface.fdb"));
    aplicarEsquema(*ConexaoFirebird::criarBanco(daEstacao), ddlBancoInterface());
    copiarBanco(daEstacao, copias_.filePath(QStringLiteral("estacao.fbk")));
}

// Runs after every case. Without a test server there is nothing on the server to put back.
void TesteCopiaSeguranca::cleanup()
{
    if (!ServidorTeste::disponivel())
        return;
    // A failed case must not leave the server stopped or frozen, nor its databases, for the next.
    ServidorTeste::iniciar();
    ServidorTeste::descongelar();
    // A later restore into a new database on the server would find this file and fail as "já
    // existe", so it is removed after each case.
    QFile::remove(arquivoNoServidor(QStringLiteral("restaurado.fdb")));
}

void TesteCopiaSeguranca::copiaERestauracao_data()
{
    QTest::addColumn<bool>("servidor");
    QTest::addColumn<bool>("substituir");
    QTest::addColumn<bool>("porLigacao");  // the destination named through a symbolic link to its file
    QTest::newRow("nesta máquina, num banco novo") << false << false << false;
    QTest::newRow("nesta máquina, sobre um banco que existe") << false << true << false;
    // The file the link leads to is replaced; the link stays.
    QTest::newRow("nesta máquina, sobre um banco por um link simbólico") << false << true << true;
    // From the server to a file of this machine, and from it to a new database on the server.
    QTest::newRow("pelo servidor, num banco novo") << true << false << false;
}

// Backs up a source, checks the reported tables and progress against the file, then restores into
// a new file, over an existing one, or through a link. It then compares the content with the
// source, which must itself be unchanged.
void TesteCopiaSeguranca::copiaERestauracao()
{
    QFETCH(bool, servidor);
    QFETCH(bool, substituir);
    QFETCH(bool, porLigacao);
    if (servidor)
        EXIGIR_SERVIDOR_TESTE();
    const BancoTeste local;
    // The server's source is filled by principalDoServidor instead; with 0 it adds no extra
    // payments.
    if (!servidor)
        preencherTodasAsTabelas(*local.conectar());
    const ParametrosConexao origem = servidor ? principalDoServidor(0) : local.parametros();
    // Each line begins with its table's name, followed by '|'.
    const QStringList original = conteudoDoBanco(origem);

    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(NomeCopia);
    QList<QPair<QString, qint64>> andamento;
    const CopiaVerificada copia = copiarBanco(origem, arquivo, [&](const QString& etapa, qint64 bytes) { andamento.append({etapa, bytes}); });
    QCOMPARE(copia.arquivo, arquivo);
    QCOMPARE(copia.bytes, QFileInfo(arquivo).size());
    // The backup is the only file in its folder, so no temporary piece stays behind.
    QCOMPARE(arquivosEm(pasta.path()), QStringList{NomeCopia});

    // Read back, every table has its rows, and every table has some.
    QMap<QString, qint64> linhasPorTabela;
    // Counts rows per table name: three lines starting with "CTAPAGAR|" give CTAPAGAR → 3. A table
    // with no rows gets no key here, so a zero-row entry in copia.tabelas would make the maps
    // differ.
    for (const QString& linha : original)
        ++linhasPorTabela[linha.section(QLatin1Char('|'), 0, 0)];
    QMap<QString, qint64> lidas;
    for (const TabelaCopiada& tabela : copia.tabelas)
        lidas.insert(tabela.tabela, tabela.linhas);
    QCOMPARE(lidas, linhasPorTabela);

    // The file written, then read back, each up to its whole size.
    QStringList etapas;
    QHash<QString, qint64> ultimo;
    // A stage enters the list only when it differs from the one before. For example, (Gravando,
    // 0), (Gravando, 5000), (Conferindo, 5000) gives two stages. A stage that came back after the
    // other would be listed twice and fail the comparison below. Within a stage, the byte count
    // must never go down.
    for (const auto& [etapa, bytes] : andamento) {
        if (etapas.isEmpty() || etapas.constLast() != etapa)
            etapas << etapa;
        QVERIFY2(bytes >= ultimo.value(etapa), qPrintable(etapa));
        ultimo[etapa] = bytes;
    }
    QCOMPARE(etapas, (QStringList{EtapaGravacao, EtapaConferencia}));
    // The last count of each stage is the whole file size that the call reported.
    QCOMPARE(ultimo.value(EtapaGravacao), copia.bytes);
    QCOMPARE(ultimo.value(EtapaConferencia), copia.bytes);

    QTemporaryDir outraPasta;
    ParametrosConexao destino;
    destino.database = outraPasta.filePath(QStringLiteral("restaurado.fdb"));
    // On the server, the whole set of parameters is replaced; the local folder is not used.
    if (servidor)
        destino = parametrosDe(databaseNoServidor(QStringLiteral("restaurado.fdb")));
    // The destination is filled first with a copy of another database, one with an extra DADOSCORR
    // row, so a restore that did not replace it would show different content.
    if (substituir) {
        const BancoTeste outro;
        outro.executar({QStringLiteral("insert into DADOSCORR values ('12/2024')")});
        QVERIFY(QFile::copy(outro.arquivo(), destino.database));
    }
    const QString arquivoRestaurado = destino.database;
    // The link is made in the backup's folder and points at the destination's real path. Only the
    // row that also replaces uses it, so the target exists.
    if (porLigacao) {
        destino.database = pasta.filePath(QStringLiteral("ligação.fdb"));
        QVERIFY(QFile::link(arquivoRestaurado, destino.database));
    }
    bool restaurando = false;
    // Only the restore stage is looked for; the bytes it reports are not checked.
    restaurarBanco(arquivo, destino, substituir, [&](const QString& etapa, qint64) {
        restaurando = restaurando || etapa == QStringLiteral("Restaurando o banco de dados");
    });
    QVERIFY(restaurando);
    QCOMPARE(conteudoDoBanco(destino), original);
    if (porLigacao) {
        // After the replacement the link is still a link to the same path, and the file it leads
        // to has the restored content.
        QCOMPARE(QFileInfo(destino.database).symLinkTarget(), arquivoRestaurado);
        QCOMPARE(conteudoDoBanco(parametrosDe(arquivoRestaurado)), original);
    }
    // outraPasta is used only for a local destination.
    if (!servidor)
        QCOMPARE(arquivosEm(outraPasta.path()), QStringList{QStringLiteral("restaurado.fdb")});
    QCOMPARE(conteudoDoBanco(origem), original);

    // Reading the finished file again gives the same size and the same number of tables that
    // copiarBanco reported.
    const CopiaVerificada lida = verificarCopia(arquivo);
    QCOMPARE(lida.bytes, copia.bytes);
    QCOMPARE(lida.tabelas.size(), copia.tabelas.size());
}

void TesteCopiaSeguranca::copiaQueFalha_data()
{
    QTest::addColumn<CausaNaCopia>("causa");
    QTest::addColumn<bool>("servidor");
    QTest::addColumn<bool>("anterior");  // a backup of before under the name, which stays as it was
    QTest::newRow("pasta sem gravação") << CausaNaCopia::PastaSemGravacao << false << false;
    QTest::newRow("pasta que não existe") << CausaNaCopia::PastaQueNaoExiste << false << false;
    QTest::newRow("disco cheio") << CausaNaCopia::DiscoCheio << false << true;
    QTest::newRow("cópia sobre o próprio banco") << CausaNaCopia::ProprioBanco << false << false;
    QTest::newRow("banco que não existe") << CausaNaCopia::BancoQueNaoExiste << false << true;
    QTest::newRow("senha errada no servidor") << CausaNaCopia::SenhaErrada << true << true;
    QTest::newRow("usuário que não é o dono do banco") << CausaNaCopia::UsuarioComum << true << true;
    QTest::newRow("servidor congelado antes da cópia") << CausaNaCopia::ServidorCongeladoAntes << true << false;
    QTest::newRow("servidor parado no meio da cópia") << CausaNaCopia::ServidorParado << true << false;
    QTest::newRow("servidor congelado no meio da cópia") << CausaNaCopia::ServidorCongelado << true << true;
}

// Each row breaks the backup in one way. The failure must start with the header that names the
// file, followed by the cause. Afterwards the folder must hold only what was there before, and the
// source must keep its content.
void TesteCopiaSeguranca::copiaQueFalha()
{
    QFETCH(CausaNaCopia, causa);
    QFETCH(bool, servidor);
    QFETCH(bool, anterior);
    if (servidor)
        EXIGIR_SERVIDOR_TESTE();
    // Root ignores permission bits, so for root a folder that cannot be written has to come from a
    // mount instead of from chmod.
    const bool semGravacaoPorMontagem = causa == CausaNaCopia::PastaSemGravacao && ::geteuid() == 0;
    if ((causa == CausaNaCopia::DiscoCheio || semGravacaoPorMontagem) && !montagensProprias)
        QSKIP("sem um espaço de montagens próprio (unshare exige root): não há como montar um disco pequeno");

    const BancoTeste local;
    if (!servidor)
        preencherTodasAsTabelas(*local.conectar(), PagamentosAMais);
    // Not const: the switch may point it at another file or another user.
    ParametrosConexao origem = servidor ? principalDoServidor(PagamentosAMais) : local.parametros();
    const QStringList original = conteudoDoBanco(origem);

    QTemporaryDir raiz;
    // The folder sits inside raiz, so PastaQueNaoExiste can name a sibling path that is never
    // created.
    QString pasta = raiz.filePath(QStringLiteral("copias"));
    QVERIFY(QDir().mkpath(pasta));
    std::optional<DiscoPequeno> disco;
    QString esperada;
    switch (causa) {
    case CausaNaCopia::PastaSemGravacao:
        // Root writes anywhere but on a read-only disk.
        if (semGravacaoPorMontagem) {
            disco.emplace(pasta, 1 << 20, true);
            esperada = QStringLiteral("A pasta %1 está num disco somente para leitura.").arg(pasta);
        } else {
            // Leaves only read and enter permission for the owner, so a user other than root
            // cannot create the backup there.
            QVERIFY(QFile::setPermissions(pasta, QFile::ReadOwner | QFile::ExeOwner));
            esperada = QStringLiteral("Este usuário não tem permissão para gravar na pasta %1.").arg(pasta);
        }
        break;
    case CausaNaCopia::PastaQueNaoExiste:
        pasta = raiz.filePath(QStringLiteral("nao-existe"));
        esperada = QStringLiteral("A pasta %1 não existe.").arg(pasta);
        break;
    case CausaNaCopia::DiscoCheio:
        // The case expects a backup of a database with PagamentosAMais extra payments not to fit
        // in 64 * 1024 = 65536 bytes.
        disco.emplace(pasta, 64 * 1024);
        esperada = QStringLiteral("Não há espaço no disco da pasta %1.").arg(pasta);
        break;
    case CausaNaCopia::ProprioBanco:
        // The local database is copied into the folder under the backup's name and used as the
        // source, so the backup would land on the database itself. That file is why NomeCopia is
        // still listed afterwards.
        origem.database = QDir(pasta).filePath(NomeCopia);
        QVERIFY(QFile::copy(local.arquivo(), origem.database));
        esperada = QStringLiteral("%1 é o próprio banco de dados: dê outro nome à cópia.").arg(origem.database);
        break;
    case CausaNaCopia::BancoQueNaoExiste:
        // Never created, and the original content was read before this change. That is why the
        // case returns early after the file checks.
        origem.database = raiz.filePath(QStringLiteral("sumiu.fdb"));
        esperada = QStringLiteral("O banco de dados não foi encontrado (%1).").arg(origem.database);
        break;
    case CausaNaCopia::SenhaErrada:
        origem.senha = QStringLiteral("errada");
        esperada = QStringLiteral("O servidor do banco de dados recusou o usuário e a senha.");
        break;
    case CausaNaCopia::UsuarioComum:
        // Replaces the whole set of parameters with the ordinary user's, not just the password.
        origem = ServidorTeste::parametrosUsuarioComum();
        esperada = QStringLiteral("Só o usuário SYSDBA e o dono do banco de dados podem fazer cópias de segurança e "
                                  "restaurações dele.");
        break;
    case CausaNaCopia::ServidorCongeladoAntes:
        // Attaching gives up after the connection limit.
        ServidorTeste::congelar();
        esperada = QStringLiteral("Não foi possível conectar ao servidor do banco de dados.");
        break;
    case CausaNaCopia::ServidorParado:
        esperada = QStringLiteral("A conexão com o servidor do banco de dados caiu no meio da operação.");
        break;
    case CausaNaCopia::ServidorCongelado:
        esperada = QStringLiteral("O servidor do banco de dados ficou 4 segundos sem responder e a operação foi interrompida.");
        break;
    }
    // The small disk must really be mounted, or the case would test something else.
    if (disco)
        QVERIFY2(disco->erro().isEmpty(), qPrintable(disco->erro()));
    const QString arquivo = QDir(pasta).filePath(NomeCopia);
    if (anterior)
        QVERIFY(gravarArquivo(arquivo, CopiaAnterior));

    // The server goes away once the backup is under way.
    bool foiEmbora = false;
    // Acts once, on the first progress of the writing stage that has a nonzero byte count, so the
    // server stops or freezes with part of the backup already sent. For the other causes it only
    // sets the flag.
    const auto andamento = [&](const QString& etapa, qint64 bytes) {
        if (foiEmbora || etapa != EtapaGravacao || bytes == 0)
            return;
        foiEmbora = true;
        if (causa == CausaNaCopia::ServidorParado)
            ServidorTeste::parar();
        else if (causa == CausaNaCopia::ServidorCongelado)
            ServidorTeste::congelar();
    };
    // Only the prefix is compared, because details may follow the cause's sentence.
    const std::optional<Falha> falha = falhaDe([&] { copiarBanco(origem, arquivo, andamento); });
    QVERIFY(falha);
    const QString inicio = QStringLiteral("A cópia de segurança não foi feita: nada foi gravado em %1.\n").arg(arquivo) + esperada;
    QVERIFY2(falha->mensagem.startsWith(inicio), qPrintable(falha->mensagem));

    // Nothing under the name but what was there, and no piece of the backup beside it.
    QCOMPARE(arquivosEm(pasta), anterior || causa == CausaNaCopia::ProprioBanco ? QStringList{NomeCopia} : QStringList());
    if (anterior)
        QCOMPARE(lerArquivo(arquivo), CopiaAnterior);
    if (causa == CausaNaCopia::BancoQueNaoExiste)
        return;
    // The server back as it was, for the source to be read; a local source needs none.
    if (servidor) {
        ServidorTeste::iniciar();
        ServidorTeste::descongelar();
    }
    QCOMPARE(conteudoDoBanco(servidor ? ServidorTeste::parametrosPrincipal() : origem), original);
}

void TesteCopiaSeguranca::copiaSobreUmBanco_data()
{
    QTest::addColumn<bool>("servidor");
    // On the server's own machine, the server's database file is a file of this machine too.
    QTest::newRow("o próprio banco do servidor") << true;
    QTest::newRow("outro banco desta máquina") << false;
}

// A backup never takes the name of a database file: it would put an end to that database.
void TesteCopiaSeguranca::copiaSobreUmBanco()
{
    QFETCH(bool, servidor);
    if (servidor)
        EXIGIR_SERVIDOR_TESTE();
    const BancoTeste local;
    preencherTodasAsTabelas(*local.conectar());
    const BancoTeste outro;
    outro.executar({QStringLiteral("insert into DADOSCORR values ('12/2024')")});
    const ParametrosConexao origem = servidor ? principalDoServidor(0) : local.parametros();
    // On the server, the source is also the database whose content is checked. Locally, the target
    // is a second database whose file becomes the backup's name.
    const ParametrosConexao alvo = servidor ? origem : outro.parametros();
    const QString arquivo = servidor ? arquivoNoServidor(QStringLiteral("quintara.fdb")) : outro.arquivo();
    const QStringList antes = conteudoDoBanco(alvo);
    // A snapshot of the folder, so the check afterwards shows that nothing was added or removed.
    const QStringList naPasta = arquivosEm(QFileInfo(arquivo).path());

    const std::optional<Falha> falha = falhaDe([&] { copiarBanco(origem, arquivo); });
    QVERIFY(falha);
    const QString inicio = QStringLiteral("A cópia de segurança não foi feita: nada foi gravado em %1.\n%1 é um banco de dados do "
                                          "Firebird, e a cópia não toma o lugar de um banco: dê outro nome à cópia.")
                               .arg(arquivo);
    QVERIFY2(falha->mensagem.startsWith(inicio), qPrintable(falha->mensagem));
    QCOMPARE(arquivosEm(QFileInfo(arquivo).path()), naPasta);
    QCOMPARE(conteudoDoBanco(alvo), antes);
}

void TesteCopiaSeguranca::restauracaoQueFalha_data()
{
    QTest::addColumn<QString>("operacao");  // restaurar, substituir or verificar
    QTest::addColumn<QString>("copia");     // the file in copias_
    QTest::addColumn<QString>("destino");   // novo, existente, em uso, aberto em outro programa, pasta, a própria cópia or disco cheio
    QTest::addColumn<bool>("servidor");
    QTest::addColumn<QString>("senha");     // of the server; empty for the system's
    QTest::addColumn<QString>("esperada");  // %1: the destination, or the file verified
    QTest::addColumn<bool>("ocupado");

    // A %1 left in these templates is filled in by restauracaoQueFalha with the destination or,
    // for verificar, the backup file. Rows list only the start of the message.
    const QString naoRestaurado = QStringLiteral("O banco de dados não foi restaurado em %1. Nada foi alterado.\n");
    const QString naoConferida = QStringLiteral("O banco de dados não foi restaurado em %1: a cópia não passou na conferência, e o "
                                                "banco que está lá não foi alterado.\n");
    const QString naoLida = QStringLiteral("A cópia de segurança %1 não pôde ser lida de volta.\n");
    const QString jaExiste = QStringLiteral("O banco de dados não foi restaurado: já existe um banco de dados em %1, e ele não foi alterado.");
    const QString naoECopia = QStringLiteral("O arquivo não é uma cópia de segurança do banco de dados.");
    const QString incompleta = QStringLiteral("A cópia de segurança está incompleta ou danificada: o arquivo acaba antes do fim da cópia.");

    QTest::newRow("não é uma cópia") << "restaurar" << "lixo.fbk" << "novo" << false << "" << naoRestaurado + naoECopia << false;
    // Firebird leaves the tables restored so far: the half database is dropped.
    QTest::newRow("cópia truncada") << "restaurar" << "truncada.fbk" << "novo" << false << "" << naoRestaurado + incompleta << false;
    QTest::newRow("cópia truncada sobre um banco") << "substituir" << "truncada.fbk" << "existente" << false << ""
                                                   << naoRestaurado + incompleta << false;
    QTest::newRow("conferência de uma cópia vazia") << "verificar" << "vazia.fbk" << "" << false << "" << naoLida + naoECopia << false;
    QTest::newRow("conferência de uma cópia zerada") << "verificar" << "zerada.fbk" << "" << false << ""
                                                    << naoLida + QStringLiteral("O arquivo não é uma cópia de segurança que este "
                                                                                "Firebird leia")
                                                    << false;
    QTest::newRow("conferência de uma cópia truncada") << "verificar" << "truncada.fbk" << "" << false << "" << naoLida + incompleta
                                                       << false;
    // Only the start of the table list is given, so the check does not depend on the full list.
    const QString deOutroBanco = QStringLiteral("A cópia não tem as tabelas do sistema que o banco de dados de lá tem (PLANODECONTAS, CTAPAGAR, ");
    QTest::newRow("cópia de outro banco sobre o da loja") << "substituir" << "estacao.fbk" << "existente" << false << ""
                                                          << naoRestaurado + deOutroBanco << false;
    QTest::newRow("destino que já existe") << "restaurar" << "boa.fbk" << "existente" << false << "" << jaExiste << true;
    // Firebird's own replacement empties the file first, though another process has it open.
    QTest::newRow("substituição de um banco aberto em outro programa")
        << "substituir" << "boa.fbk" << "aberto em outro programa" << false << ""
        << naoRestaurado + QStringLiteral("O banco de dados de destino está aberto em outro programa desta máquina") << false;
    QTest::newRow("destino que é uma pasta") << "restaurar" << "boa.fbk" << "pasta" << false << ""
                                             << naoRestaurado + QStringLiteral("%1 é uma pasta: dê o caminho do arquivo do banco de dados.")
                                             << false;
    QTest::newRow("substituição de uma pasta") << "substituir" << "boa.fbk" << "pasta" << false << ""
                                               << naoRestaurado + QStringLiteral("%1 é uma pasta: dê o caminho do arquivo do banco de dados.")
                                               << false;
    QTest::newRow("cópia sobre ela mesma") << "substituir" << "boa.fbk" << "a própria cópia" << false << ""
                                           << naoRestaurado + QStringLiteral("A cópia de segurança e o banco de destino são o mesmo arquivo.")
                                           << false;
    QTest::newRow("disco cheio no destino") << "restaurar" << "boa.fbk" << "disco cheio" << false << ""
                                            << naoRestaurado + QStringLiteral("Não há espaço no disco para gravar o banco de dados (")
                                            << false;
    QTest::newRow("servidor: cópia truncada") << "restaurar" << "truncada.fbk" << "novo" << true << "" << naoRestaurado + incompleta
                                              << false;
    // On the server, Firebird drops the database there before it restores: the copy is read back first.
    QTest::newRow("servidor: cópia truncada sobre um banco") << "substituir" << "truncada.fbk" << "existente" << true << ""
                                                             << naoConferida + incompleta << false;
    QTest::newRow("servidor: cópia de outro banco sobre o da loja") << "substituir" << "estacao.fbk" << "existente" << true << ""
                                                                    << naoRestaurado + deOutroBanco << false;
    QTest::newRow("servidor: destino que já existe") << "restaurar" << "boa.fbk" << "existente" << true << "" << jaExiste << true;
    // A station has the database open: Firebird does not drop it to put the copy in its place.
    QTest::newRow("servidor: substituição de um banco em uso")
        << "substituir" << "boa.fbk" << "em uso" << true << ""
        << naoRestaurado + QStringLiteral("O banco de dados de destino está em uso. Feche o programa nas estações e tente de novo.")
        << false;
    QTest::newRow("servidor: senha errada") << "restaurar" << "boa.fbk" << "novo" << true << "errada"
                                            << naoRestaurado + QStringLiteral("O servidor do banco de dados recusou o usuário e a senha.")
                                            << false;
}

// Sets up a destination of the kind the row names, then restores, replaces or verifies. The
// message start and the occupied flag must match the row, and afterwards an existing database
// keeps its content, while a destination that was empty or new is left with no file.
void TesteCopiaSeguranca::restauracaoQueFalha()
{
    QFETCH(QString, operacao);
    QFETCH(QString, copia);
    QFETCH(QString, destino);
    QFETCH(bool, servidor);
    QFETCH(QString, senha);
    QFETCH(QString, esperada);
    QFETCH(bool, ocupado);
    if (servidor)
        EXIGIR_SERVIDOR_TESTE();
    if (destino == QStringLiteral("disco cheio") && !montagensProprias)
        QSKIP("sem um espaço de montagens próprio (unshare exige root): não há como montar um disco pequeno");
    // The "a própria cópia" row repoints this at the destination's path.
    QString arquivo = copias_.filePath(copia);

    // Where the database goes: a file of this machine or of the server, and that file.
    QTemporaryDir pasta;
    ParametrosConexao alvo;
    QString arquivoDoAlvo = pasta.filePath(QStringLiteral("restaurado.fdb"));
    alvo.database = arquivoDoAlvo;
    std::optional<BancoTeste> existente;
    std::optional<DiscoPequeno> disco;
    if (servidor) {
        arquivoDoAlvo = arquivoNoServidor(QStringLiteral("restaurado.fdb"));
        alvo = parametrosDe(databaseNoServidor(QStringLiteral("restaurado.fdb")));
        // Both kinds use the recreated main database. arquivoDoAlvo is cleared because no local
        // file is checked for the server.
        if (destino == QStringLiteral("existente") || destino == QStringLiteral("em uso")) {
            alvo = principalDoServidor(0);
            arquivoDoAlvo.clear();
        }
    } else if (destino == QStringLiteral("existente") || destino == QStringLiteral("aberto em outro programa")) {
        // A local database with data, whose file and folder are checked afterwards.
        existente.emplace();
        preencherTodasAsTabelas(*existente->conectar());
        alvo = existente->parametros();
        arquivoDoAlvo = existente->arquivo();
    } else if (destino == QStringLiteral("a própria cópia")) {
        // The backup is copied to the destination path, and the restore reads from that same path.
        QVERIFY(QFile::copy(arquivo, arquivoDoAlvo));
        arquivo = arquivoDoAlvo;
    } else if (destino == QStringLiteral("disco cheio")) {
        // 256 * 1024 = 262144 bytes are mounted over the destination's folder.
        disco.emplace(pasta.path(), 256 * 1024);
        QVERIFY2(disco->erro().isEmpty(), qPrintable(disco->erro()));
    } else if (destino == QStringLiteral("pasta")) {
        // A folder is made where the database file should go.
        QVERIFY(QDir().mkpath(arquivoDoAlvo));
    }
    // Only the row that gives a password overrides the connection's own.
    if (!senha.isEmpty())
        alvo.senha = senha;
    const bool existia = destino == QStringLiteral("existente") || destino == QStringLiteral("em uso")
        || destino == QStringLiteral("aberto em outro programa");
    const QStringList antes = existia ? conteudoDoBanco(alvo) : QStringList();
    // A server destination is named in the message by its database name; a local one is named by
    // its file path.
    const QString onde = servidor ? alvo.database : arquivoDoAlvo;
    std::unique_ptr<ConexaoFirebird> emUso;
    // Keeps an attachment open for the whole restore, so the database is in use.
    if (destino == QStringLiteral("em uso"))
        emUso = ConexaoFirebird::anexar(alvo);
    std::optional<OutroProcessoComOBanco> outroPrograma;
    if (destino == QStringLiteral("aberto em outro programa")) {
        outroPrograma.emplace(arquivoDoAlvo);
        QVERIFY2(outroPrograma->aberto(), "isql-fb (pacote firebird3.0-utils) não pôde ser executado");
    }

    // Replacement is asked for only by "substituir"; "restaurar" must not touch an existing
    // database.
    const std::optional<Falha> falha = falhaDe([&] {
        if (operacao == QStringLiteral("verificar"))
            verificarCopia(arquivo);
        else
            restaurarBanco(arquivo, alvo, operacao == QStringLiteral("substituir"));
    });
    QVERIFY(falha);
    // A verify names the backup file it read; a restore names the destination.
    const QString inicio = esperada.arg(operacao == QStringLiteral("verificar") ? arquivo : onde);
    QVERIFY2(falha->mensagem.startsWith(inicio), qPrintable(falha->mensagem));
    QCOMPARE(falha->destinoOcupado, ocupado);

    // What was there stays as it was; where nothing was, nothing is left.
    emUso.reset();
    outroPrograma.reset();
    if (existia) {
        alvo.senha = ServidorTeste::parametrosPrincipal().senha;
        QCOMPARE(conteudoDoBanco(alvo), antes);
        // Locally, only the database file is left in its folder, with no piece beside it.
        if (!servidor)
            QCOMPARE(arquivosEm(QFileInfo(arquivoDoAlvo).path()), QStringList{QFileInfo(arquivoDoAlvo).fileName()});
    } else if (destino == QStringLiteral("a própria cópia")) {
        // The backup, which was also the destination, is byte for byte the file in copias_.
        QCOMPARE(lerArquivo(arquivo), lerArquivo(copias_.filePath(copia)));
    } else if (destino == QStringLiteral("pasta")) {
        // The folder is still there and still empty, and no file was left next to it.
        QVERIFY(QFileInfo(arquivoDoAlvo).isDir());
        QCOMPARE(QDir(arquivoDoAlvo).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        QCOMPARE(arquivosEm(pasta.path()), QStringList());
    } else if (!destino.isEmpty()) {
        QVERIFY2(!QFileInfo::exists(arquivoDoAlvo), qPrintable(arquivoDoAlvo));
        if (!servidor)
            QCOMPARE(arquivosEm(pasta.path()), QStringList());
    }
}

int main(int argc, char* argv[])
{
    // Whether this program got its own mount namespace is decided before anything else runs. The
    // cases that need a small disk check the result.
    montagensProprias = separarMontagens();
    QCoreApplication aplicacao(argc, argv);
    TesteCopiaSeguranca teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_copiaseguranca.moc"
