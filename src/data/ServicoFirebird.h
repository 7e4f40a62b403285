#pragma once
#include "ConexaoFirebird.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>

namespace Firebird {
class IService;
}
class ClienteFirebird;

// The service manager of the machine a database lives on: the server's ("host/port:service_mgr")
// for "host/port:path", the embedded engine's for a file of this machine. A backup is streamed
// from it and a restore to it through the connection, so the backup file lives on this side,
// whichever machine holds the database. A server that stops answering is cut off after
// LimitesEspera::servidor, as with an attachment.
class ServicoFirebird
{
public:
    // Receives each piece of the backup file as it arrives; an empty one when a second went by
    // without any, so a window can keep painting.
    using Receber = std::function<void(QByteArrayView pedaco)>;
    // Fills destino with up to `maximo` bytes of the backup file and gives how many; 0 at its end.
    using Ler = std::function<qsizetype(char* destino, qsizetype maximo)>;
    // Each line the restore reports; an empty one when a second went by without any.
    using Relatar = std::function<void(const QString& linha)>;

    // Attaches to the service manager of the database's machine as the connection's user.
    explicit ServicoFirebird(const ParametrosConexao& banco);
    ~ServicoFirebird();
    ServicoFirebird(const ServicoFirebird&) = delete;
    ServicoFirebird& operator=(const ServicoFirebird&) = delete;

    // Backup of the database.
    void copiar(const Receber& receber);
    // Restore into the database, which must not exist unless substituir.
    void restaurar(bool substituir, const Ler& ler, const Relatar& relatar);
    // Whether a call failed because the connection to the server was lost or cut off.
    bool perdido() const { return perdido_; }

private:
    struct Resposta;
    void iniciar(const QByteArray& pedido);
    Resposta consultar(const QByteArray& envio, const QByteArray& itens);
    template <typename Funcao>
    void chamar(Funcao&& funcao);

    ClienteFirebird& cliente_;
    bool embutido_;  // the embedded engine's service manager, in this process
    QString banco_;  // the database as its service manager names it
    Firebird::IService* servico_ = nullptr;
    // The connection's sockets to the server, shut down to end a call the server leaves
    // unanswered; none for the embedded engine, which answers in this process.
    QList<int> sockets_;
    // The embedded engine's thread that runs the service, waited for when the service is done.
    QList<int> threadsDoServico_;
    // A call failed with the connection lost or cut off: the service is only given back.
    bool perdido_ = false;
};
