// Set-up tool: on request creates the main and the station interface databases, optionally
// filled with demo data, adds the shop's administrator, and then writes QUINTARA.INI beside the
// program.
#include "Administrador.h"
#include "AplicacaoPassos.h"
#include "AtualizacaoBanco.h"
#include "CaminhoLocal.h"
#include "CaminhosSistema.h"
#include "Competencias.h"
#include "ConexaoFirebird.h"
#include "Copias.h"
#include "DadosDemo.h"
#include "ExtratoBancarioDemo.h"
#include "ExtratoDemo.h"
#include "ErroPrograma.h"
#include "Esquema.h"
#include "QuintaraIni.h"
#include "SaidaDaFerramenta.h"
#include "Sistema.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

namespace {

QTextStream& saida()
{
    static QTextStream fluxo(stdout);
    return fluxo;
}

QTextStream& erros()
{
    static QTextStream fluxo(stderr);
    return fluxo;
}

QString caminhoConfiguracao(const QString& pasta)
{
    return QDir(pasta).filePath(QLatin1String(NomeArquivoConfiguracao));
}

// Replaces the file whole or not at all: a write that fails half-way leaves the old one. A file
// that already says the same is left alone, so that a user who may not write the program's
// folder (an installed package) can still create a local database.
void gravarConfiguracao(const QString& pasta, const QString& servidor)
{
    const QString caminho = caminhoConfiguracao(pasta);
    const QByteArray conteudo = linhaConfiguracao(QLatin1String(RotuloIPServidorCentral), servidor);
    const QString destino = servidor.isEmpty() ? QStringLiteral(" (banco local, nesta máquina).")
                                               : QStringLiteral(" (servidor %1).").arg(servidor);
    QFile atual(caminho);
    if (atual.open(QIODevice::ReadOnly) && atual.readAll() == conteudo) {
        saida() << "Configuração mantida em " << caminho << destino << Qt::endl;
        return;
    }
    QDir().mkpath(pasta);
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(conteudo) < 0 || !arquivo.commit()) {
        // The installed program's file belongs to root.
        const QFileInfo info(caminho);
        const bool deOutro = info.exists() ? !info.isWritable() : !QFileInfo(pasta).isWritable();
        throw ErroPrograma(QStringLiteral("Não foi possível gravar %1: %2").arg(caminho, arquivo.errorString())
                           + (deOutro ? QStringLiteral("\nSó o administrador da máquina altera este arquivo: rode a ferramenta "
                                                       "como root (sudo).")
                                      : QString()));
    }
    saida() << "Configuração gravada em " << caminho << destino << Qt::endl;
}

// The file of a database on this machine, or empty when the database lives on a server.
QString arquivoLocal(const QString& servidor, const QString& caminhoWindows)
{
    return servidor.isEmpty() ? CaminhoLocal(caminhoWindows) : QString();
}

// Who creates the databases: the server's user and password from the options, else from the
// variables the Firebird tools read, else the system's own.
struct Credenciais
{
    QString usuario;
    QString senha;

    // The connection to the database as this user.
    ParametrosConexao para(const QString& database) const
    {
        ParametrosConexao parametros;
        parametros.database = database;
        parametros.usuario = usuario;
        parametros.senha = senha;
        return parametros;
    }
};

// The main database with the suite's tables and every schema step of this program.
std::unique_ptr<ConexaoFirebird> criarBancoPrincipal(const QString& database, const Credenciais& credenciais)
{
    auto conexao = ConexaoFirebird::criarBanco(credenciais.para(database));
    montarBancoPrincipal(*conexao);
    return conexao;
}

// The line of the server's databases.conf that leads the system's path of the main database to
// a file of the server (the file is the Debian package's data folder, as an example).
QString linhaAlias()
{
    return QLatin1String(CaminhoBancoPrincipal) + QStringLiteral(" = /var/lib/firebird/3.0/data/quintara.fdb");
}

bool existeNoServidor(const QString& database, const Credenciais& credenciais)
{
    try {
        ConexaoFirebird::anexar(credenciais.para(database));
        return true;
    } catch (const ErroPrograma&) {
        return false;
    }
}

// The main database on the central server. The interface database of a station is not made
// there: the program never opens it.
std::unique_ptr<ConexaoFirebird> criarNoServidor(const QString& endereco, const Credenciais& credenciais)
{
    saida() << "No servidor " << endereco << ", o databases.conf do Firebird precisa desta linha "
            << "(o arquivo à direita pode ser outro):" << Qt::endl
            << "    " << linhaAlias() << Qt::endl;
    try {
        return criarBancoPrincipal(databaseBancoPrincipal(endereco), credenciais);
    } catch (const ErroPrograma& e) {
        throw ErroPrograma(QStringLiteral("Não foi possível criar o banco no servidor %1. Confira a linha acima no databases.conf "
                                          "do servidor (e reinicie o Firebird depois de alterá-lo), o usuário e a senha.\n")
                               .arg(endereco)
                               + e.mensagem(),
                           e.detalhes());
    }
}

// What the options ask of the databases.
struct PedidoBancos
{
    QString endereco;
    QString estacao;
    Credenciais credenciais;
    bool demo;
    QString pasta;  // the program's folder, where the demonstration's statement goes
    bool substituir;
    bool manter;
};

// Creates the databases as asked, or keeps or refuses those that exist; gives the exit code.
int prepararBancos(const PedidoBancos& pedido)
{
    const QString principal = arquivoLocal(pedido.endereco, QLatin1String(CaminhoBancoPrincipal));
    const QString interface = arquivoLocal(pedido.endereco, caminhoBancoInterface(pedido.estacao));
    if (!principal.isEmpty() && QFileInfo::exists(principal)) {
        if (pedido.manter) {
            saida() << "O banco de dados já existe em " << principal << "; mantido como está." << Qt::endl;
            return Sucesso;
        }
        if (!pedido.substituir) {
            erros() << "O banco de dados já existe em " << principal
                    << ". Nada foi alterado. Use --substituir para apagá-lo e criá-lo de novo." << Qt::endl;
            return BancoJaExiste;
        }
        QFile::remove(principal);
        QFile::remove(interface);
    }

    if (!pedido.endereco.isEmpty() && existeNoServidor(databaseBancoPrincipal(pedido.endereco), pedido.credenciais)) {
        if (pedido.manter) {
            saida() << "O banco de dados já existe no servidor " << pedido.endereco << "; mantido como está." << Qt::endl;
            return Sucesso;
        }
        erros() << "O banco de dados já existe no servidor " << pedido.endereco
                << ". Nada foi alterado. Para criá-lo de novo, apague o arquivo no servidor." << Qt::endl;
        return BancoJaExiste;
    }

    std::unique_ptr<ConexaoFirebird> conexao;
    if (!pedido.endereco.isEmpty()) {
        conexao = criarNoServidor(pedido.endereco, pedido.credenciais);
    } else {
        conexao = criarBancoPrincipal(databaseBancoPrincipal(pedido.endereco), pedido.credenciais);
        if (QFileInfo::exists(interface))
            saida() << "O banco da estação já existe em " << interface << "; mantido como está." << Qt::endl;
        else
            aplicarEsquema(*ConexaoFirebird::criarBanco(pedido.credenciais.para(databaseBancoInterface(pedido.endereco, pedido.estacao))),
                           ddlBancoInterface());
    }
    if (pedido.demo) {
        const QDate hoje = QDate::currentDate();
        preencherBancoDemo(*conexao, hoje, pedido.estacao);
        gravarHistoricosDemo(pedido.endereco, hoje);
        saida() << "Dados de demonstração gravados. Usuário: " << UsuarioDemo << ", senha: " << SenhaDemo << Qt::endl;
        saida() << "Extrato de demonstração (" << adquirenteDemo() << ", para a conciliação de cartões): "
                << gravarExtratoDemo(*conexao, hoje, pedido.pasta) << Qt::endl;
        saida() << "Extrato bancário de demonstração (para o extrato bancário): " << gravarExtratoBancarioDemo(*conexao, hoje, pedido.pasta)
                << Qt::endl;
    }
    saida() << "Banco de dados criado: " << (principal.isEmpty() ? databaseBancoPrincipal(pedido.endereco) : principal) << Qt::endl;
    return Sucesso;
}

// The user asked for with --administrador, in the main database that now exists.
void incluirAdministradorPedido(const PedidoBancos& pedido, const QString& nome, const QString& senha)
{
    const QString principal = arquivoLocal(pedido.endereco, QLatin1String(CaminhoBancoPrincipal));
    if (!principal.isEmpty() && !QFileInfo::exists(principal))
        throw ErroPrograma(QStringLiteral("O banco de dados não existe em %1. Nada foi alterado; crie-o com --criar-banco junto com --administrador.")
                               .arg(principal));
    const QString database = databaseBancoPrincipal(pedido.endereco);
    std::unique_ptr<ConexaoFirebird> conexao;
    try {
        conexao = ConexaoFirebird::anexar(pedido.credenciais.para(database));
    } catch (const ErroPrograma& e) {
        throw ErroPrograma(QStringLiteral("Não foi possível abrir o banco %1 para incluir o administrador.\n").arg(database)
                               + e.mensagem(),
                           e.detalhes());
    }
    incluirAdministrador(*conexao, nome, senha, pedido.estacao);
    saida() << "Administrador " << maiusculasAscii(nome) << " incluído, com a estação " << pedido.estacao << "." << Qt::endl;
}

// The embedded engine's lock folder, when none is given: the user's own, as the installed
// program's launcher takes it. The shared /tmp/firebird belongs to whoever made it first, a
// Firebird server or another user, and refuses everyone else; a local database is its user's
// own, and Firebird locks its file besides.
void usarTravasDoUsuario()
{
    if (!qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
        return;
    const QString travas = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/quintara/firebird");
    QDir().mkpath(travas);
    qputenv("FIREBIRD_LOCK", QFile::encodeName(travas));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication aplicacao(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("criabase"));
    usarTravasDoUsuario();

    QCommandLineParser opcoes;
    opcoes.setApplicationDescription(QStringLiteral(
        "Prepara o Financeiro: se pedido, cria os bancos de dados e inclui o administrador; depois grava o QUINTARA.INI "
        "ao lado do programa (não o grava se algo do que foi pedido não pôde ser feito)."));
    opcoes.addHelpOption();
    const QCommandLineOption servidor(QStringLiteral("servidor"),
        QStringLiteral("Endereço do servidor central (sem ele: banco local nesta máquina)."), QStringLiteral("endereço"));
    const QCommandLineOption pasta(QStringLiteral("pasta"),
        QStringLiteral("Pasta do programa, onde gravar o QUINTARA.INI (padrão: a pasta desta ferramenta)."), QStringLiteral("pasta"));
    const QCommandLineOption criar(QStringLiteral("criar-banco"), QStringLiteral("Cria o banco principal e o da estação."));
    const QCommandLineOption demo(QStringLiteral("demo"), QStringLiteral("Cria os bancos com dados de demonstração."));
    const QCommandLineOption estacao(QStringLiteral("estacao"), QStringLiteral("Código da estação (padrão 01)."),
                                     QStringLiteral("código"), QStringLiteral("01"));
    const QCommandLineOption substituir(QStringLiteral("substituir"), QStringLiteral("Apaga e recria um banco que já existe."));
    const QCommandLineOption manter(QStringLiteral("manter-existente"),
        QStringLiteral("Se o banco já existe, mantém-no como está e termina sem erro."));
    const QCommandLineOption usuario(QStringLiteral("usuario"),
        QStringLiteral("Usuário do servidor que cria o banco (padrão: ISC_USER, ou SYSDBA)."), QStringLiteral("usuário"));
    const QCommandLineOption senha(QStringLiteral("senha"),
        QStringLiteral("Senha desse usuário (padrão: ISC_PASSWORD, ou a senha do sistema)."), QStringLiteral("senha"));
    const QCommandLineOption administrador(QStringLiteral("administrador"),
        QStringLiteral("Inclui no banco principal um usuário com acesso a este programa e uma estação (a de --estacao) "
                       "para ele. A senha é pedida duas vezes no terminal, ou lida da primeira linha da entrada padrão."),
        QStringLiteral("nome"));
    opcoes.addOptions({servidor, pasta, criar, demo, estacao, substituir, manter, usuario, senha, administrador});
    opcoes.addOptions(opcoesDeManutencao());
    opcoes.addOptions(opcoesDeCopia());
    opcoes.process(aplicacao);

    const QString endereco = opcoes.value(servidor).trimmed();
    const QString codigoEstacao = opcoes.value(estacao).left(2);
    const auto valorOuAmbiente = [&](const QCommandLineOption& opcao, const char* variavel, const QString& padrao) {
        if (opcoes.isSet(opcao))
            return opcoes.value(opcao);
        const QString doAmbiente = qEnvironmentVariable(variavel);
        return doAmbiente.isEmpty() ? padrao : doAmbiente;
    };
    const Credenciais credenciais{valorOuAmbiente(usuario, "ISC_USER", QStringLiteral("SYSDBA")),
                                  valorOuAmbiente(senha, "ISC_PASSWORD", QStringLiteral("chavebase"))};
    // Backups, restores and upkeep of a database that exists leave the station's configuration alone.
    // An upgrade takes --copia as the name of the backup it makes first.
    if (pedeManutencao(opcoes))
        return manutencaoDoBanco(opcoes, credenciais.para(databaseBancoPrincipal(endereco)), saida(), erros());
    if (pedeCopia(opcoes))
        return copiaDoBanco(opcoes, credenciais.para(databaseBancoPrincipal(endereco)), saida(), erros());
    const QString pastaPrograma = opcoes.isSet(pasta) ? opcoes.value(pasta) : pastaExecutavel();
    // The station's configuration is written only once its databases are ready: a station must
    // not be pointed at a database that was never made.
    const auto naoGravada = [&] {
        erros() << "O QUINTARA.INI não foi gravado em " << caminhoConfiguracao(pastaPrograma) << "." << Qt::endl;
    };
    const PedidoBancos pedido{endereco, codigoEstacao, credenciais, opcoes.isSet(demo), pastaPrograma, opcoes.isSet(substituir),
                              opcoes.isSet(manter)};
    const QString nomeAdministrador = opcoes.value(administrador);
    try {
        // The name and the password are checked before any database is made: a refusal leaves nothing half done.
        // The demonstration's own manager takes the station the administrator would get.
        if (opcoes.isSet(administrador) && opcoes.isSet(demo))
            throw ErroPrograma(QStringLiteral("--administrador não pode ser usado com --demo: a demonstração já tem o usuário %1 na "
                                              "estação %2. Nada foi alterado.")
                                   .arg(QLatin1String(UsuarioDemo), codigoEstacao));
        const QString senhaAdministrador = opcoes.isSet(administrador) ? senhaDoAdministrador(nomeAdministrador) : QString();
        const int resultado = opcoes.isSet(criar) || opcoes.isSet(demo) ? prepararBancos(pedido) : Sucesso;
        if (resultado != Sucesso) {
            naoGravada();
            return resultado;
        }
        if (opcoes.isSet(administrador))
            incluirAdministradorPedido(pedido, nomeAdministrador, senhaAdministrador);
        gravarConfiguracao(pastaPrograma, endereco);
        return Sucesso;
    } catch (const ErroPrograma& e) {
        escreverErro(erros(), e);
        naoGravada();
        return Falha;
    }
}
