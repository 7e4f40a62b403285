#pragma once
// Conversion between QVariant values and Firebird's message buffers.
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

// The columns of an output message, described for the result and for reading.
void descreverSaida(Firebird::ThrowStatusWrapper* status, Firebird::IMessageMetadata* metadados,
                    QList<ColunaResultado>& colunas, std::vector<Leitor>& leitores);

QVariant ler(const unsigned char* mensagem, const Leitor& leitor);

// Input message whose types follow the values given (the server converts them to the
// parameters' own types); NULL values keep the statement's type.
Firebird::IMessageMetadata* metadadosEntrada(Firebird::ThrowStatusWrapper* status,
                                             Firebird::IMessageMetadata* doComando,
                                             const QList<QVariant>& parametros);
void escrever(Firebird::ThrowStatusWrapper* status, Firebird::IMessageMetadata* metadados,
              const QList<QVariant>& parametros, std::vector<unsigned char>& mensagem);

} // namespace valores_firebird
