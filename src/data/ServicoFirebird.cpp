#include "ServicoFirebird.h"

#include "AvisoFirebird.h"
#include "ClienteFirebird.h"
#include "ErroBanco.h"
#include "InterfaceFirebird.h"
#include "LimitesEspera.h"
#include "VigiaServidor.h"

#include <QSet>

#include <algorithm>
#include <chrono>
#include <dirent.h>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>

using Firebird::FbException;

namespace {

// How much one answer of the service may carry, and one piece of the restore's file sent: the
// service's items give their lengths in two bytes.
constexpr int TamanhoResposta = 32768;
constexpr qsizetype MaximoEnvio = 32768;
// How long the service holds a query when it has nothing new, in seconds: the caller hears from
// it at least this often.
constexpr char EsperaPorConsulta = 1;

// How long the embedded engine's service thread is waited for after its service is done.
constexpr auto EsperaPelaThread = std::chrono::seconds(3);

// The numbered entries of one of the process's folders in /proc: its threads, its open files.
QSet<int> entradasNumeradas(const char* pasta)
{
    QSet<int> numeros;
    DIR* diretorio = ::opendir(pasta);
    if (!diretorio)
        return numeros;
    while (const dirent* entrada = ::readdir(diretorio)) {
        bool numero = false;
        const int n = QByteArray(entrada->d_name).toInt(&numero);
        if (numero)
            numeros.insert(n);
    }
    ::closedir(diretorio);
    return numeros;
}

QSet<int> threadsDoProcesso()
{
    return entradasNumeradas("/proc/self/task");
}

// The network sockets this process holds open.
QSet<int> socketsDeRede()
{
    QSet<int> sockets;
    for (const int fd : entradasNumeradas("/proc/self/fd")) {
        struct stat info;
        sockaddr_storage endereco{};
        socklen_t tamanho = sizeof endereco;
        if (::fstat(fd, &info) == 0 && S_ISSOCK(info.st_mode)
            && ::getsockname(fd, reinterpret_cast<sockaddr*>(&endereco), &tamanho) == 0
            && (endereco.ss_family == AF_INET || endereco.ss_family == AF_INET6))
            sockets.insert(fd);
    }
    return sockets;
}

void acrescentarInteiro(QByteArray& bloco, quint32 valor, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        bloco += static_cast<char>((valor >> (8 * i)) & 0xff);
}

quint32 lerInteiro(const char* p, int bytes)
{
    quint32 valor = 0;
    for (int i = 0; i < bytes; ++i)
        valor |= static_cast<quint32>(static_cast<unsigned char>(p[i])) << (8 * i);
    return valor;
}

// The send items of a query: how long the service may hold it, and the piece of the restore's file
// the service asked for, if any.
QByteArray envio(const std::optional<QByteArray>& pedacoDoArquivo = std::nullopt)
{
    QByteArray bloco;
    bloco += static_cast<char>(isc_info_svc_timeout);
    acrescentarInteiro(bloco, 4, 2);
    acrescentarInteiro(bloco, EsperaPorConsulta, 4);
    if (pedacoDoArquivo) {
        // An empty piece tells the service the file has ended.
        bloco += static_cast<char>(isc_info_svc_line);
        acrescentarInteiro(bloco, static_cast<quint32>(pedacoDoArquivo->size()), 2);
        bloco += *pedacoDoArquivo;
    }
    bloco += static_cast<char>(isc_info_end);
    return bloco;
}

} // namespace

// One answer of the service.
struct ServicoFirebird::Resposta
{
    QByteArray dados;          // a piece of the backup file
    QStringList linhas;        // lines the restore reported
    quint32 pedidoEntrada = 0; // how much of the restore's file it asks for next
    bool semNovidade = false;  // still working, nothing new within the wait

    // The service ends by answering with nothing at all.
    bool continua() const { return !dados.isEmpty() || !linhas.isEmpty() || pedidoEntrada > 0 || semNovidade; }

    static Resposta ler(const QByteArray& buffer)
    {
        Resposta resposta;
        const char* p = buffer.constData();
        const char* const fim = p + buffer.size();
        const auto comprimento = [&]() -> qsizetype {
            if (fim - p < 2)
                return -1;
            const qsizetype n = lerInteiro(p, 2);
            p += 2;
            return n <= fim - p ? n : -1;
        };
        while (p < fim) {
            switch (static_cast<unsigned char>(*p++)) {
            case isc_info_svc_to_eof: {
                const qsizetype n = comprimento();
                if (n < 0)
                    return resposta;
                resposta.dados.append(p, n);
                p += n;
                break;
            }
            case isc_info_svc_line: {
                const qsizetype n = comprimento();
                if (n < 0)
                    return resposta;
                if (n > 0)
                    resposta.linhas << textoDoServidor(p, n).trimmed();
                p += n;
                break;
            }
            case isc_info_svc_stdin:
                if (fim - p < 4)
                    return resposta;
                resposta.pedidoEntrada = lerInteiro(p, 4);
                p += 4;
                break;
            case isc_info_svc_timeout:
            case isc_info_data_not_ready:
                resposta.semNovidade = true;
                break;
            case isc_info_truncated:  // the buffer is full: the rest comes in the next answer
                break;
            default:  // isc_info_end
                return resposta;
            }
        }
        return resposta;
    }
};

ServicoFirebird::ServicoFirebird(const ParametrosConexao& banco)
    : cliente_(ClienteFirebird::carregar(banco.bibliotecaFornecedor))
    , embutido_(servidorDoDatabase(banco.database).isEmpty())
{
    const QString servidor = servidorDoDatabase(banco.database);
    banco_ = embutido_ ? destinoDoDatabase(banco.database) : banco.database.mid(servidor.size() + 1);
    const QByteArray nome = (embutido_ ? QStringLiteral("service_mgr") : servidor + QStringLiteral(":service_mgr")).toUtf8();
    const QSet<int> antes = embutido_ ? QSet<int>() : socketsDeRede();
    StatusFirebird status(cliente_);
    try {
        const Descartar<Firebird::IXpbBuilder> spb{
            cliente_.util()->getXpbBuilder(status.ptr(), Firebird::IXpbBuilder::SPB_ATTACH, nullptr, 0)};
        spb->insertString(status.ptr(), isc_spb_user_name, banco.usuario.toUtf8().constData());
        spb->insertString(status.ptr(), isc_spb_password, banco.senha.toUtf8().constData());
        spb->insertInt(status.ptr(), isc_spb_connect_timeout, LimitesEspera::atuais().conexao);
        servico_ = cliente_.provider()->attachServiceManager(status.ptr(), nome.constData(), spb->getBufferLength(status.ptr()),
                                                             spb->getBuffer(status.ptr()));
    } catch (const FbException& excecao) {
        cliente_.lancarErro(excecao, avisoDoErro(excecao.getStatus()->getErrors(), MomentoErro::Anexando, false));
    }
    if (!embutido_) {
        const QSet<int> novos = socketsDeRede() - antes;
        sockets_ = QList<int>(novos.begin(), novos.end());
    }
}

ServicoFirebird::~ServicoFirebird()
{
    // Detaching also stops a backup or restore still running.
    bool desanexado = false;
    if (!perdido_) {
        try {
            StatusFirebird status(cliente_);
            chamar([&] { servico_->detach(status.ptr()); });
            desanexado = true;
        } catch (const ErroBanco&) {
        }
    }
    if (!desanexado)
        servico_->release();
    // Firebird 3's embedded engine runs a service on a thread of its own that goes on for a moment
    // after the service's last answer; a process that ends in that moment crashes as the engine is
    // unloaded under it (its own fbsvcmgr too).
    const auto prazo = std::chrono::steady_clock::now() + EsperaPelaThread;
    while (!threadsDoServico_.isEmpty() && std::chrono::steady_clock::now() < prazo) {
        const QSet<int> vivas = threadsDoProcesso();
        threadsDoServico_.removeIf([&](int id) { return !vivas.contains(id); });
        if (!threadsDoServico_.isEmpty())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

template <typename Funcao>
void ServicoFirebird::chamar(Funcao&& funcao)
{
    std::optional<ChamadaVigiada> vigiada;
    // Shut down, the sockets make the call waiting on them return with an error.
    if (!sockets_.isEmpty())
        vigiada.emplace([sockets = sockets_] {
            for (const int socket : sockets)
                ::shutdown(socket, SHUT_RDWR);
        });
    try {
        funcao();
    } catch (const FbException& excecao) {
        const ISC_STATUS* erros = excecao.getStatus()->getErrors();
        const bool semResposta = vigiada && vigiada->abortada();
        perdido_ = perdido_ || semResposta || conexaoPerdida(erros);
        cliente_.lancarErro(excecao, avisoDaCopia(erros, semResposta));
    }
}

void ServicoFirebird::iniciar(const QByteArray& pedido)
{
    const QSet<int> antes = embutido_ ? threadsDoProcesso() : QSet<int>();
    StatusFirebird status(cliente_);
    chamar([&] {
        servico_->start(status.ptr(), static_cast<unsigned>(pedido.size()), reinterpret_cast<const unsigned char*>(pedido.constData()));
    });
    if (embutido_) {
        const QSet<int> novas = threadsDoProcesso() - antes;
        threadsDoServico_ = QList<int>(novas.begin(), novas.end());
    }
}

ServicoFirebird::Resposta ServicoFirebird::consultar(const QByteArray& envio, const QByteArray& itens)
{
    QByteArray buffer(TamanhoResposta, '\0');
    StatusFirebird status(cliente_);
    chamar([&] {
        servico_->query(status.ptr(), static_cast<unsigned>(envio.size()), reinterpret_cast<const unsigned char*>(envio.constData()),
                        static_cast<unsigned>(itens.size()), reinterpret_cast<const unsigned char*>(itens.constData()),
                        static_cast<unsigned>(buffer.size()), reinterpret_cast<unsigned char*>(buffer.data()));
    });
    return Resposta::ler(buffer);
}

namespace {

// The start of a backup or restore: the action and its parameters.
template <typename Preencher>
QByteArray pedido(ClienteFirebird& cliente, Preencher&& preencher)
{
    StatusFirebird status(cliente);
    try {
        const Descartar<Firebird::IXpbBuilder> spb{
            cliente.util()->getXpbBuilder(status.ptr(), Firebird::IXpbBuilder::SPB_START, nullptr, 0)};
        preencher(status.ptr(), spb.p);
        return QByteArray(reinterpret_cast<const char*>(spb->getBuffer(status.ptr())),
                          static_cast<qsizetype>(spb->getBufferLength(status.ptr())));
    } catch (const FbException& excecao) {
        cliente.lancarErro(excecao, QString());
    }
}

} // namespace

void ServicoFirebird::copiar(const Receber& receber)
{
    iniciar(pedido(cliente_, [&](Firebird::ThrowStatusWrapper* status, Firebird::IXpbBuilder* spb) {
        spb->insertTag(status, isc_action_svc_backup);
        spb->insertString(status, isc_spb_dbname, banco_.toUtf8().constData());
        spb->insertString(status, isc_spb_bkp_file, "stdout");
    }));
    const QByteArray itens(1, static_cast<char>(isc_info_svc_to_eof));
    for (;;) {
        const Resposta resposta = consultar(envio(), itens);
        receber(resposta.dados);
        if (!resposta.continua())
            return;
    }
}

void ServicoFirebird::restaurar(bool substituir, const Ler& ler, const Relatar& relatar)
{
    iniciar(pedido(cliente_, [&](Firebird::ThrowStatusWrapper* status, Firebird::IXpbBuilder* spb) {
        spb->insertTag(status, isc_action_svc_restore);
        spb->insertString(status, isc_spb_bkp_file, "stdin");
        spb->insertString(status, isc_spb_dbname, banco_.toUtf8().constData());
        spb->insertTag(status, isc_spb_verbose);
        spb->insertInt(status, isc_spb_options, substituir ? isc_spb_res_replace : isc_spb_res_create);
    }));
    const char itens[] = {isc_info_svc_line, isc_info_svc_stdin};
    quint32 pedidoEntrada = 0;
    for (;;) {
        std::optional<QByteArray> pedaco;
        if (pedidoEntrada > 0) {
            pedaco.emplace(std::min<qsizetype>(pedidoEntrada, MaximoEnvio), Qt::Uninitialized);
            pedaco->resize(ler(pedaco->data(), pedaco->size()));
        }
        const Resposta resposta = consultar(envio(pedaco), QByteArray(itens, sizeof itens));
        if (resposta.linhas.isEmpty())
            relatar(QString());
        for (const QString& linha : resposta.linhas)
            relatar(linha);
        pedidoEntrada = resposta.pedidoEntrada;
        if (!resposta.continua())
            return;
    }
}
