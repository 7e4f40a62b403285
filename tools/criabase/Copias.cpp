/*
 * Checks the backup and restore options, then either writes a verified backup of the main database
 * through copiarBanco or restores one into a new database through restaurarBanco. Both paths
 * report each stage once through the callback that etapas builds. copiaDoBanco turns the outcome
 * into an exit code: a refused combination or any ErroPrograma gives Falha, and DestinoOcupado
 * gives BancoJaExiste with a hint about --substituir.
 */
#include "Copias.h"

#include "CaminhoLocal.h"
#include "CopiaSeguranca.h"
#include "SaidaDaFerramenta.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>
#include <QTextStream>

namespace {

// Names of the options this file reads; opcoesDeCopia declares Copia, Restaurar and Destino with
// these same strings, so declaring and reading stay in step.
const QString Copia = QStringLiteral("copia");
const QString Restaurar = QStringLiteral("restaurar");
const QString Destino = QStringLiteral("destino");
const QString Substituir = QStringLiteral("substituir");
// The actions that make or change a database in other ways.
const QStringList OutrasAcoes = {QStringLiteral("criar-banco"), QStringLiteral("demo"), QStringLiteral("administrador"),
                                 QStringLiteral("manter-existente"), QStringLiteral("atualizar"), QStringLiteral("verificar")};

// The options that do not go together, as a sentence; empty when they do.
QString combinacaoRecusada(const QCommandLineParser& opcoes)
{
    // The checks run in order and the first rule broken is the only one reported, so --copia with
    // both --restaurar and --demo is refused for --demo alone.
    QStringList outras;
    for (const QString& outra : OutrasAcoes)
        if (opcoes.isSet(outra))
            outras << QStringLiteral("--") + outra;
    if (!outras.isEmpty())
        return QStringLiteral("--copia e --restaurar são feitos sozinhos, sem %1.").arg(outras.join(QStringLiteral(", ")));
    if (opcoes.isSet(Copia) && opcoes.isSet(Restaurar))
        return QStringLiteral("Use --copia ou --restaurar, não os dois de uma vez.");
    // Restore needs a destination, and a destination without a restore is refused rather than
    // ignored.
    if (opcoes.isSet(Restaurar) && !opcoes.isSet(Destino))
        return QStringLiteral("--restaurar precisa de --destino: o caminho do banco a criar.");
    if (!opcoes.isSet(Restaurar) && opcoes.isSet(Destino))
        return QStringLiteral("--destino só vale com --restaurar.");
    // A blank path would be a file of that name in the folder the tool runs in.
    if (opcoes.isSet(Destino) && opcoes.value(Destino).trimmed().isEmpty())
        return QStringLiteral("--destino precisa de um caminho.");
    // An empty string tells copiaDoBanco to go ahead.
    return QString();
}

// Tells each stage once, as it starts.
AndamentoCopia etapas(QTextStream& saida)
{
    // atual starts empty and is kept between calls because the lambda is mutable, so repeated
    // reports of one stage print once: "A", "A", "B" print two lines. The second argument is
    // ignored. saida is captured by reference and must outlive the callback.
    return [&saida, atual = QString()](const QString& etapa, qint64) mutable {
        if (etapa == atual)
            return;
        atual = etapa;
        saida << etapa << "..." << Qt::endl;
    };
}

// The destination is a path of this machine (a relative one from the folder the tool runs in),
// or, with the main database on a server, a path or alias the server reads as it stands.
void restaurar(const QString& arquivo, const QString& caminho, bool substituir, const ParametrosConexao& principal,
               QTextStream& saida)
{
    // An empty server part means the main database is local, and the destination is resolved on
    // this machine.
    const QString servidor = servidorDoDatabase(principal.database);
    const QString local = QFileInfo(CaminhoLocal(caminho)).absoluteFilePath();
    ParametrosConexao destino = principal;
    // Locally, a relative path is made absolute and prefixed with a colon. With a server, caminho
    // is passed untouched after "server:", for example "srv" and "dados/novo.fdb" give
    // "srv:dados/novo.fdb".
    destino.database = servidor.isEmpty() ? QLatin1Char(':') + local : servidor + QLatin1Char(':') + caminho;
    restaurarBanco(arquivo, destino, substituir, etapas(saida));
    // The message shows the resolved local path, or the full server string.
    saida << "Banco de dados restaurado em " << (servidor.isEmpty() ? local : destino.database) << " a partir de " << arquivo
          << "." << Qt::endl;
}

} // namespace

void gravarCopia(const ParametrosConexao& principal, const QString& arquivo, QTextStream& saida)
{
    // copiarBanco reports its stages through etapas and returns the file name, its size and the
    // rows per table.
    const CopiaVerificada copia = copiarBanco(principal, arquivo, etapas(saida));
    // Brazilian grouping, so 1234567 bytes prints as "1.234.567".
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    saida << "Cópia de segurança gravada e conferida: " << copia.arquivo << " (" << brasil.toString(copia.bytes) << " bytes)."
          << Qt::endl;
    // Singular "linha" only when a table has exactly one row; zero rows print "linhas".
    for (const TabelaCopiada& tabela : copia.tabelas)
        saida << "  " << tabela.tabela << ": " << brasil.toString(tabela.linhas) << (tabela.linhas == 1 ? " linha" : " linhas")
              << Qt::endl;
}

QList<QCommandLineOption> opcoesDeCopia()
{
    return {
        QCommandLineOption(Copia,
                           QStringLiteral("Grava no arquivo, nesta máquina, uma cópia de segurança do banco principal (o do servidor, "
                                          "com --servidor) e a confere lendo-a de volta; só então o arquivo ganha o nome. Código de "
                                          "saída: 0 se a cópia foi gravada e conferida, 1 se não. Não grava o QUINTARA.INI."),
                           QStringLiteral("arquivo")),
        QCommandLineOption(Restaurar,
                           QStringLiteral("Restaura a cópia de segurança do arquivo num banco novo em --destino; sobre um banco que "
                                          "já existe, só com --substituir, e a cópia é conferida antes. Código de saída: 0 se o "
                                          "banco foi restaurado, 2 se o destino já tem um banco (nada foi alterado), 1 em caso de "
                                          "erro. Não grava o QUINTARA.INI."),
                           QStringLiteral("arquivo")),
        QCommandLineOption(Destino,
                           QStringLiteral("Onde --restaurar cria o banco: um caminho desta máquina, ou, com --servidor, um caminho "
                                          "ou apelido no servidor."),
                           QStringLiteral("caminho")),
    };
}

bool pedeCopia(const QCommandLineParser& opcoes)
{
    // --destino alone also counts, so copiaDoBanco receives it and combinacaoRecusada refuses it
    // instead of leaving it silently unused.
    return opcoes.isSet(Copia) || opcoes.isSet(Restaurar) || opcoes.isSet(Destino);
}

int copiaDoBanco(const QCommandLineParser& opcoes, const ParametrosConexao& principal, QTextStream& saida, QTextStream& erros)
{
    try {
        // A refusal is thrown as ErroPrograma so it leaves through the same error path and exit
        // code as any other failure.
        const QString recusa = combinacaoRecusada(opcoes);
        if (!recusa.isEmpty())
            throw ErroPrograma(recusa + QStringLiteral(" Nada foi feito."));
        // Once the checks pass, exactly one of --copia and --restaurar is set, and a restore
        // always has --destino.
        if (opcoes.isSet(Copia))
            gravarCopia(principal, opcoes.value(Copia), saida);
        else
            restaurar(opcoes.value(Restaurar), opcoes.value(Destino), opcoes.isSet(Substituir), principal, saida);
        return Sucesso;
    } catch (const DestinoOcupado& e) {
        escreverErro(erros, e);
        erros << "Use --substituir para restaurar sobre ele." << Qt::endl;
        return BancoJaExiste;
    } catch (const ErroPrograma& e) {
        escreverErro(erros, e);
        return Falha;
    }
}
