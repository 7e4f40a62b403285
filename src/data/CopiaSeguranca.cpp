#include "CopiaSeguranca.h"

#include "ArquivoParcial.h"
#include "Esquema.h"
#include "ServicoFirebird.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <ibase.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString EtapaGravacao = QStringLiteral("Gravando a cópia de segurança");
const QString EtapaConferencia = QStringLiteral("Conferindo a cópia de segurança");
const QString EtapaRestauracao = QStringLiteral("Restaurando o banco de dados");

void avisar(const AndamentoCopia& andamento, const QString& etapa, qint64 bytes)
{
    if (andamento)
        andamento(etapa, bytes);
}

// An error raised again with what was not done before its own message.
[[noreturn]] void relancar(const ErroPrograma& erro, const QString& oQueHouve)
{
    const QString mensagem = oQueHouve + QLatin1Char('\n') + erro.mensagem();
    if (const auto* doBanco = dynamic_cast<const ErroBanco*>(&erro))
        throw ErroBanco(mensagem, doBanco->codigo(), doBanco->detalhes());
    throw ErroPrograma(mensagem, erro.detalhes());
}

// Whether the two names are one file of this machine (through links, or written two ways).
bool mesmoArquivo(const QString& umNome, const QString& outroNome)
{
    const QString um = QFileInfo(umNome).canonicalFilePath();
    return !um.isEmpty() && um == QFileInfo(outroNome).canonicalFilePath();
}

// Whether the file is a Firebird database (of any program, or a server's): its first page is the
// database's header, of page type 1, with the page size and the version of the on-disk structure,
// which Firebird marks with its own flag.
bool bancoFirebird(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray inicio = f.read(20);
    if (inicio.size() < 20 || inicio.at(0) != 1)
        return false;
    const auto palavra = [&](int i) {
        return quint16(quint8(inicio.at(i)) | quint8(inicio.at(i + 1)) << 8);
    };
    const quint16 tamanhoPagina = palavra(16);
    const quint16 versao = palavra(18);
    return tamanhoPagina >= 1024 && tamanhoPagina <= 32768 && (tamanhoPagina & (tamanhoPagina - 1)) == 0 && (versao & 0x8000);
}

// The file of a database of this machine; empty for one on a server.
QString arquivoDoBanco(const ParametrosConexao& banco)
{
    return servidorDoDatabase(banco.database).isEmpty() ? destinoDoDatabase(banco.database) : QString();
}

void abrirCopia(QFile& arquivo)
{
    if (!arquivo.exists())
        throw ErroPrograma(QStringLiteral("O arquivo %1 não existe.").arg(arquivo.fileName()));
    if (!arquivo.open(QIODevice::ReadOnly))
        throw ErroPrograma(QStringLiteral("O arquivo %1 não pode ser lido (%2).").arg(arquivo.fileName(), arquivo.errorString()));
}

// Sends the backup file to the service's restore, reporting the bytes sent.
void restaurar(ServicoFirebird& servico, QFile& entrada, bool substituir, const QString& etapa, const AndamentoCopia& andamento)
{
    qint64 lidos = 0;
    servico.restaurar(
        substituir,
        [&](char* destino, qsizetype maximo) {
            const qint64 n = entrada.read(destino, maximo);
            if (n < 0)
                throw ErroPrograma(QStringLiteral("O arquivo %1 não pôde ser lido até o fim (%2).")
                                       .arg(entrada.fileName(), entrada.errorString()));
            lidos += n;
            avisar(andamento, etapa, lidos);
            return static_cast<qsizetype>(n);
        },
        [&](const QString&) { avisar(andamento, etapa, lidos); });
}

// The rows of every table of the database.
QList<TabelaCopiada> contarLinhas(const ParametrosConexao& banco)
{
    auto conexao = ConexaoFirebird::anexar(banco);
    QList<TabelaCopiada> contagens;
    for (const QString& tabela : tabelasDoBanco(*conexao)) {
        const QString nome = QLatin1Char('"') + QString(tabela).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
        const ResultadoConsulta contagem = conexao->consultar(QStringLiteral("select count(*) from ") + nome);
        contagens.append({tabela, contagem.linhas.at(0).at(0).toLongLong()});
    }
    return contagens;
}

// Reads a backup file back: restores it with the embedded engine into a database of its own, which
// goes away after, and counts its rows. Raises why it could not. The client library is the one the
// program already uses, so one engine serves the process.
CopiaVerificada conferir(const QString& arquivo, const QString& bibliotecaFornecedor, const AndamentoCopia& andamento)
{
    QFile entrada(arquivo);
    abrirCopia(entrada);
    const QTemporaryDir pasta;
    if (!pasta.isValid())
        throw ErroPrograma(QStringLiteral("Não foi possível criar a pasta temporária onde a cópia é conferida (%1).").arg(pasta.errorString()));
    ParametrosConexao conferencia;
    conferencia.database = pasta.filePath(QStringLiteral("conferencia.fdb"));
    conferencia.bibliotecaFornecedor = bibliotecaFornecedor;
    {
        ServicoFirebird servico(conferencia);
        restaurar(servico, entrada, false, EtapaConferencia, andamento);
    }
    return {arquivo, entrada.size(), contarLinhas(conferencia)};
}

// Whether a database answers at that place.
bool bancoExiste(const ParametrosConexao& banco)
{
    try {
        ConexaoFirebird::anexar(banco);
        return true;
    } catch (const ErroPrograma&) {
        return false;
    }
}

// Drops what a failed restore left on a server where no database was before it (Firebird leaves
// the tables restored so far, in single-user maintenance mode). False when it could not.
bool descartarRestauracaoIncompleta(const ParametrosConexao& destino)
{
    try {
        ConexaoFirebird::anexar(destino)->apagarBanco();
        return true;
    } catch (const ErroPrograma&) {
        // Nothing there that opens: nothing this restore made, or a server that is gone.
        return false;
    }
}

// A backup of another database (a station's, another program's) must not take the place of the
// shop's: the suite's tables the database there holds must all be in it. A database there that
// does not open is not looked at (a damaged one is what a restore is for).
void conferirQueEDoMesmoBanco(const QStringList& tabelasDaCopia, const ParametrosConexao& destino)
{
    QStringList faltam;
    try {
        auto conexao = ConexaoFirebird::anexar(destino);
        const QStringList existentes = tabelasDoBanco(*conexao);
        for (const QString& tabela : tabelasDaSuite())
            if (existentes.contains(tabela) && !tabelasDaCopia.contains(tabela))
                faltam << tabela;
    } catch (const ErroPrograma&) {
        return;
    }
    if (!faltam.isEmpty())
        throw ErroPrograma(QStringLiteral("A cópia não tem as tabelas do sistema que o banco de dados de lá tem (%1): ela é a "
                                          "cópia de outro banco, e não toma o lugar deste.")
                               .arg(faltam.join(QStringLiteral(", "))));
}

// Gives the restored file the place of the database file there, as that file's owner and mode.
// Another process with the database open (the program, through its own embedded engine, or a
// Firebird server) holds a lock on the file; that lock, taken here, keeps it away while the name
// changes hands.
void substituirArquivoDoBanco(ArquivoParcial& restaurado, const QString& arquivo)
{
    const int fd = ::open(QFile::encodeName(arquivo).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw ErroPrograma(QStringLiteral("O banco de dados %1 não pode ser aberto para ser substituído (%2).")
                               .arg(arquivo, QString::fromLocal8Bit(std::strerror(errno))));
    const auto fechar = qScopeGuard([fd] { ::close(fd); });
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        throw ErroPrograma(QStringLiteral("O banco de dados de destino está aberto em outro programa desta máquina (o "
                                          "Financeiro, ou o servidor do Firebird). Feche-o e tente de novo."));
    struct stat antigo;
    const QByteArray novo = QFile::encodeName(restaurado.caminho());
    if (::fstat(fd, &antigo) != 0 || ::chmod(novo.constData(), antigo.st_mode & 07777) != 0
        || ::chown(novo.constData(), antigo.st_uid, antigo.st_gid) != 0)
        throw ErroPrograma(QStringLiteral("O banco restaurado não pôde receber o dono e as permissões de %1 (%2).")
                               .arg(arquivo, QString::fromLocal8Bit(std::strerror(errno))));
    restaurado.darNome();
}

// A restore into a file of this machine goes to a new file beside it, which takes the name only
// once whole: a restore that fails, is cancelled or killed leaves what was there as it was.
// Firebird's own replacement would empty the old file first, even while another process has the
// database open.
void restaurarNestaMaquina(QFile& entrada, const ParametrosConexao& destino, const QString& arquivo, const AndamentoCopia& andamento)
{
    const QFileInfo info(arquivo);
    const bool existe = info.exists();
    // Named through a link, the file it leads to is replaced and the link stays.
    const QString alvo = existe ? info.canonicalFilePath() : info.absoluteFilePath();
    QDir().mkpath(QFileInfo(alvo).absolutePath());
    ArquivoParcial restaurado(alvo);
    restaurado.liberar();
    ParametrosConexao aoLado = destino;
    aoLado.database = QLatin1Char(':') + restaurado.caminho();  // a local path, even with a colon in it
    {
        ServicoFirebird servico(aoLado);
        restaurar(servico, entrada, false, EtapaRestauracao, andamento);
    }
    if (!existe) {
        restaurado.darNome();
        return;
    }
    ParametrosConexao antigo = destino;
    antigo.database = QLatin1Char(':') + alvo;
    conferirQueEDoMesmoBanco(tabelasDoBanco(*ConexaoFirebird::anexar(aoLado)), antigo);
    substituirArquivoDoBanco(restaurado, alvo);
}

} // namespace

CopiaVerificada copiarBanco(const ParametrosConexao& banco, const QString& arquivo, const AndamentoCopia& andamento)
{
    if (arquivo.trimmed().isEmpty())
        throw ErroPrograma(QStringLiteral("A cópia de segurança não foi feita: falta o nome do arquivo da cópia."));
    const QString destino = QFileInfo(arquivo).absoluteFilePath();
    QString oQueHouve = QStringLiteral("A cópia de segurança não foi feita: nada foi gravado em %1.").arg(destino);
    try {
        // Taking its name, the backup would put an end to the database itself.
        if (mesmoArquivo(destino, arquivoDoBanco(banco)))
            throw ErroPrograma(QStringLiteral("%1 é o próprio banco de dados: dê outro nome à cópia.").arg(destino));
        const QString pasta = QFileInfo(destino).absolutePath();
        if (!QFileInfo(pasta).isDir())
            throw ErroPrograma(QStringLiteral("A pasta %1 não existe.").arg(pasta));
        if (QFileInfo(destino).isDir())
            throw ErroPrograma(QStringLiteral("%1 é uma pasta: dê um nome de arquivo para a cópia.").arg(destino));
        // Another database of this machine, or the server's own file seen from the server's machine.
        if (bancoFirebird(destino))
            throw ErroPrograma(QStringLiteral("%1 é um banco de dados do Firebird, e a cópia não toma o lugar de um banco: dê "
                                              "outro nome à cópia.")
                                   .arg(destino));
        ArquivoParcial parcial(destino);
        {
            ServicoFirebird servico(banco);
            qint64 gravados = 0;
            servico.copiar([&](QByteArrayView pedaco) {
                parcial.gravar(pedaco);
                gravados += pedaco.size();
                avisar(andamento, EtapaGravacao, gravados);
            });
        }
        parcial.fechar();
        oQueHouve = QStringLiteral("A cópia de segurança foi descartada: lida de volta para conferência, ela falhou. Nada foi "
                                   "gravado em %1.")
                        .arg(destino);
        CopiaVerificada copia = conferir(parcial.caminho(), banco.bibliotecaFornecedor, andamento);
        parcial.darNome();
        copia.arquivo = destino;
        return copia;
    } catch (const ErroPrograma& e) {
        relancar(e, oQueHouve);
    }
}

CopiaVerificada verificarCopia(const QString& arquivo, const AndamentoCopia& andamento)
{
    try {
        return conferir(arquivo, ParametrosConexao().bibliotecaFornecedor, andamento);
    } catch (const ErroPrograma& e) {
        relancar(e, QStringLiteral("A cópia de segurança %1 não pôde ser lida de volta.").arg(arquivo));
    }
}

void restaurarBanco(const QString& arquivo, const ParametrosConexao& destino, bool substituir, const AndamentoCopia& andamento)
{
    const QString arquivoLocal = arquivoDoBanco(destino);
    const bool local = !arquivoLocal.isEmpty();
    const QString onde = local ? arquivoLocal : destino.database;
    const QString nadaAlterado = QStringLiteral("O banco de dados não foi restaurado em %1. Nada foi alterado.").arg(onde);
    const auto ocupado = [&](qint64 codigo, const QString& detalhes) {
        return DestinoOcupado(QStringLiteral("O banco de dados não foi restaurado: já existe um banco de dados em %1, e ele não "
                                             "foi alterado.")
                                  .arg(onde),
                              codigo, detalhes);
    };
    QString oQueHouve = nadaAlterado;
    try {
        QFile entrada(arquivo);
        abrirCopia(entrada);
        if (mesmoArquivo(arquivo, arquivoLocal))
            throw ErroPrograma(QStringLiteral("A cópia de segurança e o banco de destino são o mesmo arquivo."));
        if (local) {
            if (QFileInfo(arquivoLocal).isDir())
                throw ErroPrograma(QStringLiteral("%1 é uma pasta: dê o caminho do arquivo do banco de dados.").arg(arquivoLocal));
            if (!substituir && QFileInfo::exists(arquivoLocal))
                throw ocupado(isc_gbak_db_exists, QString());
            restaurarNestaMaquina(entrada, destino, arquivoLocal, andamento);
            return;
        }
        if (substituir) {
            // A file that does not restore must not take the place of the database there.
            oQueHouve = QStringLiteral("O banco de dados não foi restaurado em %1: a cópia não passou na conferência, e o banco "
                                       "que está lá não foi alterado.")
                            .arg(onde);
            const CopiaVerificada copia = conferir(arquivo, destino.bibliotecaFornecedor, andamento);
            oQueHouve = nadaAlterado;
            QStringList tabelasDaCopia;
            for (const TabelaCopiada& tabela : copia.tabelas)
                tabelasDaCopia << tabela.tabela;
            conferirQueEDoMesmoBanco(tabelasDaCopia, destino);
        } else if (bancoExiste(destino)) {
            throw ocupado(isc_gbak_db_exists, QString());
        }
        std::optional<ServicoFirebird> servico(std::in_place, destino);
        try {
            restaurar(*servico, entrada, substituir, EtapaRestauracao, andamento);
        } catch (const ErroPrograma& e) {
            const auto* doBanco = dynamic_cast<const ErroBanco*>(&e);
            const qint64 codigo = doBanco ? doBanco->codigo() : 0;
            const bool semServidor = servico->perdido();
            // Detached, the service has ended its work before what it left is looked at.
            servico.reset();
            if (codigo == isc_gbak_db_exists)
                throw ocupado(codigo, e.detalhes());
            if (!substituir) {
                // Only a database this restore made is dropped: none opened there before it.
                if (!descartarRestauracaoIncompleta(destino) && semServidor)
                    oQueHouve = QStringLiteral("O banco de dados não foi restaurado em %1. O servidor pode ter deixado ali um banco "
                                               "incompleto: apague-o antes de restaurar de novo.")
                                    .arg(onde);
            } else if (codigo != isc_gbak_db_in_use) {
                oQueHouve = QStringLiteral("O banco de dados não foi restaurado em %1, e o banco que estava lá pode ter sido "
                                           "apagado antes da falha: restaure a cópia de novo.")
                                .arg(onde);
            }
            throw;
        }
    } catch (const DestinoOcupado&) {
        throw;
    } catch (const ErroPrograma& e) {
        relancar(e, oQueHouve);
    }
}
