#pragma once
// The message buffers of one prepared statement and the conversion of their values to and from
// QVariant. Both messages are described once per statement and kept between its executions.
#include "ResultadoConsulta.h"

#include <firebird/Interface.h>

#include <vector>

namespace valores_firebird {

// Where a column of an output message lies and how to read it.
struct Leitor
{
    unsigned deslocamento = 0;
    unsigned deslocamentoNulo = 0;
    unsigned tipo = 0;
    int escala = 0;
    unsigned tamanhoBytes = 0;
    unsigned conjunto = 0;
};

// The statement's output message: its columns as a result gives them, the buffer a row is fetched
// into and the values of that row.
class MensagemSaida
{
public:
    MensagemSaida(Firebird::ThrowStatusWrapper* status, Firebird::IStatement* comando);
    ~MensagemSaida();
    MensagemSaida(const MensagemSaida&) = delete;
    MensagemSaida& operator=(const MensagemSaida&) = delete;

    const QList<ColunaResultado>& colunas() const { return colunas_; }
    bool temColunas() const { return !leitores_.empty(); }
    Firebird::IMessageMetadata* metadados() const { return metadados_; }
    unsigned char* buffer() { return buffer_.empty() ? nullptr : buffer_.data(); }
    // The values of the row in the buffer.
    QList<QVariant> linha() const;

private:
    Firebird::IMessageMetadata* metadados_;
    QList<ColunaResultado> colunas_;
    std::vector<Leitor> leitores_;
    std::vector<unsigned char> buffer_;
};

// The statement's input message. Its types follow the values given (the server converts them to
// the parameters' own types); a NULL keeps its place's type. The metadata is built again only when
// a value's type differs from its place's or a text outgrows the room its place has.
class MensagemEntrada
{
public:
    MensagemEntrada(Firebird::ThrowStatusWrapper* status, Firebird::IStatement* comando);
    ~MensagemEntrada();
    MensagemEntrada(const MensagemEntrada&) = delete;
    MensagemEntrada& operator=(const MensagemEntrada&) = delete;

    void preencher(Firebird::ThrowStatusWrapper* status, const QList<QVariant>& parametros);
    Firebird::IMessageMetadata* metadados() const { return metadados_; }
    unsigned char* buffer() { return buffer_.empty() ? nullptr : buffer_.data(); }

private:
    struct Lugar
    {
        unsigned tipo = 0;
        int escala = 0;
        unsigned tamanho = 0;
        unsigned tamanhoProprio = 0;  // the statement's own, for a text parameter
        unsigned conjunto = 0;
        bool trocado = false;  // by a value: no longer the statement's own type
        unsigned deslocamento = 0;
        unsigned deslocamentoNulo = 0;
    };
    void acomodar(Firebird::ThrowStatusWrapper* status, const QList<QVariant>& parametros);
    void construir(Firebird::ThrowStatusWrapper* status);

    Firebird::IMessageMetadata* doComando_;
    Firebird::IMessageMetadata* metadados_;
    std::vector<Lugar> lugares_;
    std::vector<QByteArray> textos_;  // the texts of this execution, in UTF-8
    std::vector<unsigned char> buffer_;
};

} // namespace valores_firebird
