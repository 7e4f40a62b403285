#include "AvisoFirebird.h"

#include "LimitesEspera.h"

#include <QList>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <initializer_list>

namespace {

// The status vector as a list: each error code with the texts that fill in its message, and the
// operating system's error number when the failure came from the system (a file that is not
// there, a full disk).
class StatusLido
{
public:
    explicit StatusLido(const ISC_STATUS* vetor)
    {
        for (const ISC_STATUS* p = vetor; p && *p != isc_arg_end;) {
            switch (*p) {
            case isc_arg_gds:
                erros_.append(Erro{p[1], {}});
                p += 2;
                break;
            case isc_arg_string:
            case isc_arg_interpreted:
                acrescentarTexto(textoDoServidor(reinterpret_cast<const char*>(p[1])));
                p += 2;
                break;
            case isc_arg_cstring: // length and pointer
                acrescentarTexto(textoDoServidor(reinterpret_cast<const char*>(p[2]), p[1]));
                p += 3;
                break;
            case isc_arg_unix:
                erroSistema_ = static_cast<int>(p[1]);
                p += 2;
                break;
            default:
                p += 2;
                break;
            }
        }
    }

    bool contem(ISC_STATUS codigo) const
    {
        return std::any_of(erros_.begin(), erros_.end(), [codigo](const Erro& e) { return e.codigo == codigo; });
    }

    bool contemAlgum(std::initializer_list<ISC_STATUS> codigos) const
    {
        return std::any_of(codigos.begin(), codigos.end(), [this](ISC_STATUS c) { return contem(c); });
    }

    bool contemAlgum(bool (*condicao)(qint64 codigo)) const
    {
        return std::any_of(erros_.begin(), erros_.end(), [condicao](const Erro& e) { return condicao(e.codigo); });
    }

    QStringList textos(ISC_STATUS codigo) const
    {
        for (const Erro& e : erros_)
            if (e.codigo == codigo)
                return e.textos;
        return {};
    }

    int erroSistema() const { return erroSistema_; }

    // The database file the failure names, between parentheses, ready to follow a noun; empty
    // when it names none.
    QString arquivoCitado() const
    {
        QString arquivo = textos(isc_io_error).value(1);  // operation, file
        if (arquivo.isEmpty())
            arquivo = textos(isc_bad_db_format).value(0);
        if (arquivo.isEmpty())
            arquivo = textos(isc_db_corrupt).value(0);
        if (arquivo.isEmpty())
            arquivo = textos(isc_no_priv).value(2);  // "read-write", "database", file
        return arquivo.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(arquivo);
    }

private:
    struct Erro
    {
        ISC_STATUS codigo;
        QStringList textos;
    };

    void acrescentarTexto(const QString& texto)
    {
        if (!erros_.isEmpty())
            erros_.last().textos << texto;
    }

    QList<Erro> erros_;
    int erroSistema_ = 0;
};

bool conexaoPerdida(const StatusLido& status)
{
    return status.contemAlgum({isc_network_error, isc_net_read_err, isc_net_write_err, isc_lost_db_connection,
                               isc_conn_lost, isc_att_shutdown, isc_shutdown, isc_shutinprog, isc_net_server_shutdown});
}

// The server could not be reached, or did not take the attachment (it gave up waiting for a
// server that does not answer).
bool servidorInalcancavel(const StatusLido& status)
{
    return status.contemAlgum({isc_network_error, isc_net_connect_err, isc_net_read_err, isc_net_write_err,
                               isc_connect_reject});
}

const QString AvisoPendente = QStringLiteral("O que não foi gravado continua pendente: tente de novo; se o erro "
                                             "continuar, verifique se o servidor está ligado e o endereço do "
                                             "servidor no QUINTARA.INI.");

const QString AvisoCopiaSeguranca = QStringLiteral("Restaure a última cópia de segurança do banco de dados.");

// The database file itself: not there, unreadable, not a database or damaged, or no room to write
// to it.
QString avisoDoArquivo(const StatusLido& status)
{
    const QString arquivo = status.arquivoCitado();
    const QString semPermissao = QStringLiteral("Este usuário não tem permissão para abrir o banco de dados%1 para "
                                                "leitura e gravação. Peça ao administrador que libere a leitura e a "
                                                "gravação do arquivo para este usuário e tente de novo.")
                                     .arg(arquivo);
    // The embedded engine of one process holds the file for itself.
    if (status.contem(isc_already_opened))
        return QStringLiteral("O programa já está aberto nesta máquina: o banco de dados%1 está em uso por outra "
                              "cópia dele (ou por outro programa). Use a janela que já está aberta, ou feche-a e "
                              "tente de novo.")
            .arg(arquivo);
    if (status.contem(isc_io_error)) {
        switch (status.erroSistema()) {
        case ENOENT:
            return QStringLiteral("O banco de dados não foi encontrado%1. Confira se o arquivo foi apagado ou "
                                  "movido; para criar um banco novo, execute o programa CriaBase.")
                .arg(arquivo);
        case EACCES:
            return semPermissao;
        case ENOSPC:
        case EDQUOT:
            return QStringLiteral("Não há espaço no disco para gravar no banco de dados%1. Libere espaço no disco "
                                  "e grave de novo: o que não foi gravado continua pendente.")
                .arg(arquivo);
        case EFBIG:
            return QStringLiteral("O arquivo do banco de dados%1 chegou ao tamanho máximo que o sistema permite. "
                                  "Peça ajuda ao administrador: o que não foi gravado continua pendente.")
                .arg(arquivo);
        default:
            break;
        }
        // A read past the end of the file, without a system error: the file was cut short.
        if (status.contem(isc_random))
            return QStringLiteral("O arquivo do banco de dados%1 está vazio ou incompleto e não pode ser lido. ")
                       .arg(arquivo)
                + AvisoCopiaSeguranca;
    }
    // A file the user may read but not write is opened read-only, which the engine refuses.
    if (status.textos(isc_no_priv).value(0) == QLatin1String("read-write"))
        return semPermissao;
    if (status.contem(isc_read_only_database))
        return QStringLiteral("O banco de dados está marcado como somente leitura e não aceita alterações. Peça ao "
                              "administrador que o coloque de volta em leitura e gravação.");
    if (status.contemAlgum({isc_bad_db_format, isc_db_corrupt}))
        return QStringLiteral("O arquivo%1 não é um banco de dados, ou está danificado. ").arg(arquivo) + AvisoCopiaSeguranca;
    return QString();
}

} // namespace

QString avisoDoErro(const ISC_STATUS* erros, MomentoErro momento, bool semResposta)
{
    const StatusLido status(erros);
    if (semResposta)
        return QStringLiteral("O servidor do banco de dados não respondeu em %1 segundos e a operação foi "
                              "interrompida. ")
                   .arg(LimitesEspera::atuais().servidor)
            + AvisoPendente;
    if (momento == MomentoErro::Anexando && servidorInalcancavel(status))
        return QStringLiteral("Não foi possível conectar ao servidor do banco de dados. Verifique se o servidor "
                              "está ligado e o endereço do servidor no QUINTARA.INI, e tente de novo.");
    if (momento == MomentoErro::Anexando && status.contem(isc_login))
        return QStringLiteral("O servidor do banco de dados recusou o usuário e a senha. Confira-os e tente de novo.");
    if (conexaoPerdida(status))
        return QStringLiteral("A conexão com o servidor do banco de dados caiu. ") + AvisoPendente;
    // Changing the database's structure (an index made at commit) waits for a table that an open
    // transaction of another station has written to; the server names it TABLE "NAME".
    if (status.contem(isc_obj_in_use)) {
        const QString objeto = status.textos(isc_obj_in_use).value(0);
        const QString tabela = objeto.section(QLatin1Char('"'), 1, 1);
        return QStringLiteral("A tabela %1 está em uso por outra estação, que tem nela alterações ainda não concluídas: a "
                              "estrutura do banco não pôde ser alterada.")
            .arg(tabela.isEmpty() ? objeto : tabela);
    }
    if (status.contemAlgum(codigoDeRegistroEmUso))
        return QStringLiteral("O registro está em uso por outra estação. A alteração continua pendente: "
                              "grave de novo daqui a pouco.");
    if (status.contem(isc_transliteration_failed))
        return QStringLiteral("O texto contém um caractere que o banco de dados (WIN1252) não aceita.");
    const QString doArquivo = avisoDoArquivo(status);
    if (!doArquivo.isEmpty())
        return doArquivo;
    // A user of the server other than SYSDBA and the database's owner, with no grant: reading a
    // table, or changing the database's structure.
    if (status.contemAlgum({isc_no_priv, isc_dyn_no_priv}))
        return QStringLiteral("Este usuário do banco de dados não tem permissão para esta operação. Use o usuário SYSDBA ou o "
                              "dono do banco de dados.");
    return QString();
}

QString avisoDaCopia(const ISC_STATUS* erros, bool semResposta)
{
    const StatusLido status(erros);
    if (semResposta)
        return QStringLiteral("O servidor do banco de dados ficou %1 segundos sem responder e a operação foi interrompida.")
            .arg(LimitesEspera::atuais().servidor);
    if (conexaoPerdida(status))
        return QStringLiteral("A conexão com o servidor do banco de dados caiu no meio da operação.");
    if (status.contem(isc_gbak_missing_bkup_desc))
        return QStringLiteral("O arquivo não é uma cópia de segurança do banco de dados.");
    // The file's first bytes are no version of the backup format this Firebird knows: a file
    // that is not a backup (emptied, zeroed), or one a newer Firebird wrote.
    if (status.contemAlgum({isc_gbak_inv_bkup_ver, isc_gbak_inv_bkup_ver2}))
        return QStringLiteral("O arquivo não é uma cópia de segurança que este Firebird leia: não é uma cópia, está danificado "
                              "ou foi feito por uma versão mais nova do Firebird.");
    if (status.contem(isc_gbak_read_error))
        return QStringLiteral("A cópia de segurança está incompleta ou danificada: o arquivo acaba antes do fim da cópia.");
    if (status.contem(isc_gbak_db_exists))
        return QStringLiteral("Já existe um banco de dados no destino.");
    if (status.contem(isc_adm_task_denied))
        return QStringLiteral("Só o usuário SYSDBA e o dono do banco de dados podem fazer cópias de segurança e restaurações dele.");
    if (status.contem(isc_gbak_db_in_use))
        return QStringLiteral("O banco de dados de destino está em uso. Feche o programa nas estações e tente de novo.");
    if (status.contem(isc_io_error)) {
        const QString arquivo = status.arquivoCitado();
        switch (status.erroSistema()) {
        case ENOSPC:
        case EDQUOT:
            return QStringLiteral("Não há espaço no disco para gravar o banco de dados%1.").arg(arquivo);
        case ENOENT:
            // Creating the file (a restore): its folder is missing.
            if (status.textos(isc_io_error).value(0).contains(QLatin1String("CREAT"), Qt::CaseInsensitive))
                return QStringLiteral("A pasta do banco de dados%1 não existe.").arg(arquivo);
            break;
        default:
            break;
        }
    }
    // The database could not be opened: not there, not readable, in use by another program.
    return avisoDoErro(erros, MomentoErro::Anexando, false);
}

bool codigoDeRegistroEmUso(qint64 codigo)
{
    return codigo == isc_lock_conflict || codigo == isc_lock_timeout || codigo == isc_update_conflict
        || codigo == isc_deadlock;
}

bool conexaoPerdida(const ISC_STATUS* erros)
{
    return conexaoPerdida(StatusLido(erros));
}

QString textoDoServidor(const char* bytes, qsizetype tamanho)
{
    const QByteArray texto = tamanho < 0 ? QByteArray(bytes) : QByteArray(bytes, tamanho);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decodificado = utf8(texto);
    return utf8.hasError() ? QString::fromLatin1(texto) : decodificado;
}
