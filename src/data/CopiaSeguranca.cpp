#include "CopiaSeguranca.h"

#include "ServicoFirebird.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <ibase.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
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

// Why a file could not be created or written in a folder, in Portuguese.
QString falhaAoGravar(int erro, const QString& pasta)
{
    switch (erro) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("Não há espaço no disco da pasta %1. Libere espaço ou escolha outra pasta.").arg(pasta);
    case EFBIG:
        return QStringLiteral("O arquivo passou do tamanho máximo que o disco da pasta %1 aceita. Escolha outra pasta.").arg(pasta);
    case EACCES:
    case EPERM:
        return QStringLiteral("Este usuário não tem permissão para gravar na pasta %1. Escolha outra pasta, ou peça ao "
                              "administrador que libere a gravação nela.")
            .arg(pasta);
    case EROFS:
        return QStringLiteral("A pasta %1 está num disco somente para leitura. Escolha outra pasta.").arg(pasta);
    default:
        return QStringLiteral("Não foi possível gravar na pasta %1 (%2).").arg(pasta, QString::fromLocal8Bit(std::strerror(erro)));
    }
}

// The backup file while it is written: beside its name, in the same folder (so on the same disk,
// where rename(2) replaces at once), taking the name only once it is complete and verified, and
// removed otherwise.
class ArquivoParcial
{
public:
    explicit ArquivoParcial(const QString& destino)
        : destino_(destino)
        , pasta_(QFileInfo(destino).absolutePath())
    {
        if (!QFileInfo(pasta_).isDir())
            throw ErroPrograma(QStringLiteral("A pasta %1 não existe.").arg(pasta_));
        if (QFileInfo(destino).isDir())
            throw ErroPrograma(QStringLiteral("%1 é uma pasta: dê um nome de arquivo para a cópia.").arg(destino));
        static constexpr char Sufixo[] = ".parcial";
        QByteArray modelo = QFile::encodeName(destino) + ".XXXXXX" + Sufixo;
        fd_ = ::mkstemps(modelo.data(), sizeof Sufixo - 1);
        if (fd_ < 0)
            throw ErroPrograma(falhaAoGravar(errno, pasta_));
        caminho_ = QFile::decodeName(modelo);
    }

    ~ArquivoParcial()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!nomeado_)
            ::unlink(QFile::encodeName(caminho_).constData());
    }

    ArquivoParcial(const ArquivoParcial&) = delete;
    ArquivoParcial& operator=(const ArquivoParcial&) = delete;

    const QString& caminho() const { return caminho_; }

    void gravar(QByteArrayView dados)
    {
        while (!dados.isEmpty()) {
            const ssize_t gravados = ::write(fd_, dados.data(), static_cast<size_t>(dados.size()));
            if (gravados < 0 && errno == EINTR)
                continue;
            if (gravados < 0)
                throw ErroPrograma(falhaAoGravar(errno, pasta_));
            dados = dados.sliced(gravados);
        }
    }

    // On the disk, whole (a full disk may only tell when the data is flushed).
    void fechar()
    {
        if (::fsync(fd_) != 0)
            throw ErroPrograma(falhaAoGravar(errno, pasta_));
        const int resultado = ::close(fd_);
        fd_ = -1;
        if (resultado != 0)
            throw ErroPrograma(falhaAoGravar(errno, pasta_));
    }

    void darNome()
    {
        if (::rename(QFile::encodeName(caminho_).constData(), QFile::encodeName(destino_).constData()) != 0)
            throw ErroPrograma(falhaAoGravar(errno, pasta_));
        nomeado_ = true;
    }

private:
    QString destino_;
    QString pasta_;
    QString caminho_;
    int fd_ = -1;
    bool nomeado_ = false;
};

// Whether the two names are one file of this machine (through links, or written two ways).
bool mesmoArquivo(const QString& umNome, const QString& outroNome)
{
    const QString um = QFileInfo(umNome).canonicalFilePath();
    return !um.isEmpty() && um == QFileInfo(outroNome).canonicalFilePath();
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
    const ResultadoConsulta tabelas = conexao->consultar(QStringLiteral(
        "select trim(RDB$RELATION_NAME) from RDB$RELATIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
        "and RDB$VIEW_BLR is null order by 1"));
    QList<TabelaCopiada> contagens;
    for (const QList<QVariant>& linha : tabelas.linhas) {
        const QString tabela = linha.at(0).toString();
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

// Drops what a failed restore left at a place where no database was before it (Firebird leaves
// the tables restored so far, in single-user maintenance mode). False when it could not look.
bool descartarRestauracaoIncompleta(const ParametrosConexao& destino)
{
    const QString arquivoLocal = arquivoDoBanco(destino);
    if (!arquivoLocal.isEmpty())
        return !QFileInfo::exists(arquivoLocal) || QFile::remove(arquivoLocal);
    try {
        ConexaoFirebird::anexar(destino)->apagarBanco();
        return true;
    } catch (const ErroPrograma&) {
        // Nothing there that opens: nothing this restore made, or a server that is gone.
        return false;
    }
}

} // namespace

CopiaVerificada copiarBanco(const ParametrosConexao& banco, const QString& arquivo, const AndamentoCopia& andamento)
{
    const QString destino = QFileInfo(arquivo).absoluteFilePath();
    QString oQueHouve = QStringLiteral("A cópia de segurança não foi feita: nada foi gravado em %1.").arg(destino);
    try {
        // Taking its name, the backup would put an end to the database itself.
        if (mesmoArquivo(destino, arquivoDoBanco(banco)))
            throw ErroPrograma(QStringLiteral("%1 é o próprio banco de dados: dê outro nome à cópia.").arg(destino));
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
        if (substituir) {
            // A file that does not restore must not take the place of the database there.
            oQueHouve = QStringLiteral("O banco de dados não foi restaurado em %1: a cópia não passou na conferência, e o banco "
                                       "que está lá não foi alterado.")
                            .arg(onde);
            conferir(arquivo, destino.bibliotecaFornecedor, andamento);
            oQueHouve = nadaAlterado;
        } else if (local ? QFileInfo::exists(onde) : bancoExiste(destino)) {
            throw ocupado(isc_gbak_db_exists, QString());
        }
        if (local)
            QDir().mkpath(QFileInfo(onde).absolutePath());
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
