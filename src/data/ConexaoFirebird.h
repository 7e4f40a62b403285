#pragma once
#include "ResultadoConsulta.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

namespace Firebird {
class IAttachment;
class ITransaction;
class IStatement;
class ThrowStatusWrapper;
}
class ClienteFirebird;
namespace valores_firebird {
class MensagemEntrada;
class MensagemSaida;
}

// Where and as whom to connect. database is "server:path" for a server, ":path" or a plain path
// for the embedded engine on this machine (a Windows path goes through the path mapping).
struct ParametrosConexao
{
    QString database;
    QString usuario = QStringLiteral("sysdba");
    QString senha;
    QString bibliotecaFornecedor = QStringLiteral("gds32.dll");
};

// The server of a database string ("host" or "host/port" before the colon); empty for a database
// of this machine.
QString servidorDoDatabase(const QString& database);
// What Firebird is given to open: "server:path" as it stands; the file of this machine, through
// the path mapping, for ":path" and Windows or plain paths.
QString destinoDoDatabase(const QString& database);

class TransacaoFirebird;

// One attachment to a Firebird database. Texts travel as UTF-8 and the server converts them to
// the database's WIN1252; money as exact scaled integers; dates as QDate.
// An attachment the network or the server dropped is lost for good: the next transaction on this
// connection attaches again, so the program carries on once the server is back.
class ConexaoFirebird
{
public:
    static std::unique_ptr<ConexaoFirebird> anexar(const ParametrosConexao& parametros);
    // Creates the database file (dialect 3, WIN1252) and returns the attachment to it.
    static std::unique_ptr<ConexaoFirebird> criarBanco(const ParametrosConexao& parametros);
    ~ConexaoFirebird();

    ConexaoFirebird(const ConexaoFirebird&) = delete;
    ConexaoFirebird& operator=(const ConexaoFirebird&) = delete;

    // Each runs in a transaction of its own, committed when it succeeds.
    ResultadoConsulta consultar(const QString& sql, const QList<QVariant>& parametros = {});
    // Gives the number of rows the statement changed.
    int executar(const QString& sql, const QList<QVariant>& parametros = {});
    // Drops the database: its file is deleted and this connection ends with it.
    void apagarBanco();

    ClienteFirebird& cliente() const { return cliente_; }

private:
    friend class TransacaoFirebird;
    friend class ChamadaFirebird;
    ConexaoFirebird(ClienteFirebird& cliente, Firebird::IAttachment* anexo, const ParametrosConexao& parametros);
    void reanexar();

    ClienteFirebird& cliente_;
    Firebird::IAttachment* anexo_;
    ParametrosConexao parametros_;
    // The attachment was lost (network, server shut down, a call the server left unanswered);
    // the next transaction attaches again.
    bool perdida_ = false;
    // ... because the server stopped answering: later errors on it say so too.
    bool semResposta_ = false;
};

// A prepared statement inside a transaction, to run many times with other parameters. Its type and
// both its messages are described once, when it is prepared.
class ComandoFirebird
{
public:
    ~ComandoFirebird();
    ComandoFirebird(ComandoFirebird&& outro) noexcept;
    ComandoFirebird(const ComandoFirebird&) = delete;
    ComandoFirebird& operator=(const ComandoFirebird&) = delete;

    ResultadoConsulta consultar(const QList<QVariant>& parametros = {});
    int executar(const QList<QVariant>& parametros = {});

private:
    friend class TransacaoFirebird;
    ComandoFirebird(TransacaoFirebird& transacao, Firebird::IStatement* comando);
    void descrever(Firebird::ThrowStatusWrapper* status);
    ResultadoConsulta rodar(Firebird::ThrowStatusWrapper* status, const QList<QVariant>& parametros);

    TransacaoFirebird* transacao_;
    Firebird::IStatement* comando_;
    unsigned tipo_ = 0;
    std::unique_ptr<valores_firebird::MensagemEntrada> entrada_;
    std::unique_ptr<valores_firebird::MensagemSaida> saida_;
};

// A read-committed (record version), read-write transaction that waits for a row another station
// holds, up to LimitesEspera::bloqueio or the seconds given. Rolled back when it goes out of scope
// without a commit.
class TransacaoFirebird
{
public:
    explicit TransacaoFirebird(ConexaoFirebird& conexao);
    TransacaoFirebird(ConexaoFirebird& conexao, int segundosDeEspera);
    ~TransacaoFirebird();
    TransacaoFirebird(const TransacaoFirebird&) = delete;
    TransacaoFirebird& operator=(const TransacaoFirebird&) = delete;

    ComandoFirebird preparar(const QString& sql);
    ResultadoConsulta consultar(const QString& sql, const QList<QVariant>& parametros = {});
    int executar(const QString& sql, const QList<QVariant>& parametros = {});
    void commit();
    void rollback();

private:
    friend class ComandoFirebird;
    bool anexoPerdido() const;

    ConexaoFirebird& conexao_;
    Firebird::IAttachment* anexo_;  // the connection's attachment when it started, held
    Firebird::ITransaction* transacao_;
};
