// Set-up tool: writes QUINTARA.INI beside the program and, on request, creates the main and the
// station interface databases, optionally filled with demo data.
#include "CaminhoLocal.h"
#include "CaminhosSistema.h"
#include "ConexaoFirebird.h"
#include "DadosDemo.h"
#include "ErroPrograma.h"
#include "Esquema.h"
#include "QuintaraIni.h"
#include "Sistema.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

// Exit codes.
constexpr int Sucesso = 0;
constexpr int BancoJaExiste = 2;
constexpr int Falha = 1;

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

void gravarConfiguracao(const QString& pasta, const QString& servidor)
{
    QDir().mkpath(pasta);
    const QString caminho = QDir(pasta).filePath(QLatin1String(NomeArquivoConfiguracao));
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw ErroPrograma(QStringLiteral("Não foi possível gravar %1: %2").arg(caminho, arquivo.errorString()));
    arquivo.write(linhaConfiguracao(QLatin1String(RotuloIPServidorCentral), servidor));
    saida() << "Configuração gravada em " << caminho
            << (servidor.isEmpty() ? QStringLiteral(" (banco local, nesta máquina).") : QStringLiteral(" (servidor %1).").arg(servidor))
            << Qt::endl;
}

// The file of a database on this machine, or empty when the database lives on a server.
QString arquivoLocal(const QString& servidor, const QString& caminhoWindows)
{
    return servidor.isEmpty() ? CaminhoLocal(caminhoWindows) : QString();
}

std::unique_ptr<ConexaoFirebird> criarBanco(const QString& database, const QStringList& ddl)
{
    ParametrosConexao parametros;
    parametros.database = database;
    parametros.senha = QStringLiteral("chavebase");
    auto conexao = ConexaoFirebird::criarBanco(parametros);
    aplicarEsquema(*conexao, ddl);
    return conexao;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication aplicacao(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("criabase"));

    QCommandLineParser opcoes;
    opcoes.setApplicationDescription(QStringLiteral(
        "Prepara o Financeiro: grava o QUINTARA.INI ao lado do programa e, se pedido, cria os bancos de dados."));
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
    opcoes.addOptions({servidor, pasta, criar, demo, estacao, substituir, manter});
    opcoes.process(aplicacao);

    const QString endereco = opcoes.value(servidor).trimmed();
    const QString codigoEstacao = opcoes.value(estacao).left(2);
    try {
        gravarConfiguracao(opcoes.isSet(pasta) ? opcoes.value(pasta) : pastaExecutavel(), endereco);
        if (!opcoes.isSet(criar) && !opcoes.isSet(demo))
            return Sucesso;

        const QString principal = arquivoLocal(endereco, QLatin1String(CaminhoBancoPrincipal));
        const QString interface = arquivoLocal(endereco, caminhoBancoInterface(codigoEstacao));
        if (!principal.isEmpty() && QFileInfo::exists(principal)) {
            if (opcoes.isSet(manter)) {
                saida() << "O banco de dados já existe em " << principal << "; mantido como está." << Qt::endl;
                return Sucesso;
            }
            if (!opcoes.isSet(substituir)) {
                erros() << "O banco de dados já existe em " << principal
                        << ". Nada foi alterado. Use --substituir para apagá-lo e criá-lo de novo." << Qt::endl;
                return BancoJaExiste;
            }
            QFile::remove(principal);
            QFile::remove(interface);
        }

        auto conexao = criarBanco(databaseBancoPrincipal(endereco), ddlBancoPrincipal());
        if (!interface.isEmpty() && QFileInfo::exists(interface))
            saida() << "O banco da estação já existe em " << interface << "; mantido como está." << Qt::endl;
        else
            criarBanco(databaseBancoInterface(endereco, codigoEstacao), ddlBancoInterface());
        if (opcoes.isSet(demo)) {
            const QDate hoje = QDate::currentDate();
            preencherBancoDemo(*conexao, hoje, codigoEstacao);
            gravarHistoricosDemo(endereco, hoje);
            saida() << "Dados de demonstração gravados. Usuário: " << UsuarioDemo << ", senha: " << SenhaDemo << Qt::endl;
        }
        saida() << "Banco de dados criado: " << (principal.isEmpty() ? databaseBancoPrincipal(endereco) : principal) << Qt::endl;
        return Sucesso;
    } catch (const ErroPrograma& e) {
        erros() << "Erro: " << e.mensagem() << Qt::endl;
        return Falha;
    }
}
