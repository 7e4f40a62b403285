/*
 * Loads the Firebird client library at run time with dlopen, once per file path, and keeps a
 * ClienteFirebird on its master interface for the rest of the process. Loading tries the client
 * library beside the vendor's library, then the bare name. The first load registers an exit
 * handler that shuts down every loaded client's provider. Each library also gets a shutdown
 * callback that refuses the library's own signal shutdown whenever EncerramentoPorSinal::pedir()
 * reports the program ending itself. Engine exceptions become ErroBanco with the formatted status
 * text and the engine's code.
 */
#include "ClienteFirebird.h"

#include "AvisoFirebird.h"
#include "CaminhoLocal.h"
#include "EncerramentoPorSinal.h"
#include "ErroBanco.h"

#include <firebird/Interface.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cstdlib>
#include <dlfcn.h>
#include <memory>

namespace {

constexpr char BibliotecaCliente[] = "libfbclient.so.2";

using FuncaoMaster = Firebird::IMaster* (*)();
using FuncaoAvisoEncerramento = ISC_STATUS (*)(ISC_STATUS*, FB_SHUTDOWN_CALLBACK, int, void*);

// Every client loaded so far. It is a function-local static, so it exists on first use and is
// still there when encerrarClientes walks it at exit.
QList<ClienteFirebird*>& carregados()
{
    static QList<ClienteFirebird*> lista;
    return lista;
}

// The embedded engine keeps threads of its own: it must be shut down before the process exits.
void encerrarClientes()
{
    for (ClienteFirebird* cliente : carregados()) {
        Firebird::ThrowStatusWrapper status(cliente->master()->getStatus());
        try {
            // A failing shutdown of one client is dropped, so the loop still reaches the others.
            cliente->provider()->shutdown(&status, 0, fb_shutrsn_app_stopped);
        } catch (const Firebird::FbException&) {
        }
        status.dispose();
    }
}

// The client library catches SIGINT and SIGTERM itself and, left alone, closes every connection
// while the program runs on without them. It asks first: when the program ends itself on those
// signals, it refuses, and the program closes through its own steps.
int encerramentoPelaBiblioteca(const int motivo, const int, void*)
{
    constexpr int Aceita = 0;
    constexpr int Recusa = 1;
    return motivo == fb_shutrsn_signal && EncerramentoPorSinal::pedir() ? Recusa : Aceita;
}

void avisarEncerramento(void* biblioteca)
{
    // Registering the callback is optional: a library without fb_shutdown_callback is used without
    // it.
    auto registrar = reinterpret_cast<FuncaoAvisoEncerramento>(dlsym(biblioteca, "fb_shutdown_callback"));
    if (!registrar)
        return;
    ISC_STATUS_ARRAY status;
    registrar(status, encerramentoPelaBiblioteca, fb_shut_confirmation, nullptr);
}

QString pastaDaBiblioteca(const QString& bibliotecaFornecedor)
{
    // Either separator counts. "C:\\x\\lib.dll" gives "C:\\x"; a bare name gives an empty folder,
    // so no folder candidate is tried.
    const qsizetype barra = std::max(bibliotecaFornecedor.lastIndexOf(QLatin1Char('\\')),
                                     bibliotecaFornecedor.lastIndexOf(QLatin1Char('/')));
    return barra < 0 ? QString() : bibliotecaFornecedor.left(barra);
}

} // namespace

ClienteFirebird::ClienteFirebird(Firebird::IMaster* master)
    : master_(master)
    , util_(master->getUtilInterface())
    , provider_(master->getDispatcher())
{
}

ClienteFirebird& ClienteFirebird::carregar(const QString& bibliotecaFornecedor)
{
    static QHash<QString, ClienteFirebird*> porArquivo;

    QStringList candidatos;
    const QString pasta = pastaDaBiblioteca(bibliotecaFornecedor);
    if (!pasta.isEmpty()) {
        const QString naPasta = CaminhoLocal(pasta) + QLatin1Char('/') + QLatin1String(BibliotecaCliente);
        if (QFileInfo::exists(naPasta))
            candidatos << naPasta;
    }
    candidatos << QLatin1String(BibliotecaCliente);

    QString falhas;
    for (const QString& arquivo : candidatos) {
        // The cache is checked per candidate. A bare-name load is therefore shared by every caller
        // whose folder lacks the client library.
        if (ClienteFirebird* existente = porArquivo.value(arquivo))
            return *existente;
        // RTLD_NOW resolves every symbol at load, so a broken library fails here rather than at
        // its first call.
        void* biblioteca = dlopen(QFile::encodeName(arquivo).constData(), RTLD_NOW | RTLD_GLOBAL);
        if (!biblioteca) {
            // The reason for each refused candidate is kept, so the final error can list them all.
            falhas += QLatin1Char('\n') + QString::fromLocal8Bit(dlerror());
            continue;
        }
        auto funcao = reinterpret_cast<FuncaoMaster>(dlsym(biblioteca, "fb_get_master_interface"));
        if (!funcao) {
            falhas += QLatin1Char('\n') + arquivo + QStringLiteral(": fb_get_master_interface ausente");
            continue;
        }
        auto* cliente = new ClienteFirebird(funcao());
        avisarEncerramento(biblioteca);
        // Only the first load registers the exit handler, so it runs once for all clients.
        if (carregados().isEmpty())
            std::atexit(encerrarClientes);
        carregados().append(cliente);
        porArquivo.insert(arquivo, cliente);
        return *cliente;
    }
    throw ErroBanco(QStringLiteral("Biblioteca do cliente do banco de dados não encontrada (%1).").arg(bibliotecaFornecedor), 0,
                    falhas.trimmed());
}

void ClienteFirebird::lancarErro(const Firebird::FbException& excecao, const QString& aviso) const
{
    char buffer[2048];
    util_->formatStatus(buffer, sizeof buffer, excecao.getStatus());
    const ISC_STATUS* erros = excecao.getStatus()->getErrors();
    // The code is the status vector's second element only when the first is isc_arg_gds; otherwise
    // it is 0.
    const qint64 codigo = (erros && erros[0] == isc_arg_gds) ? erros[1] : 0;
    const QString doServidor = textoDoServidor(buffer);
    // Without a notice, the server's text is the message. With one, the notice is the message and
    // the server's text goes as the third argument.
    if (aviso.isEmpty())
        throw ErroBanco(doServidor, codigo);
    throw ErroBanco(aviso, codigo, doServidor);
}
