#pragma once
#include "ArquivoBancario.h"

#include <QHashFunctions>

// What makes a bank transaction the one it is: its account, the bank's identifier, its day and its
// amount, compared as the unique index of the stored lines compares them.
struct IdentidadeLancamento
{
    ContaBancaria conta;
    QString fitid;
    QDate data;
    qint64 centavos = 0;

    bool operator==(const IdentidadeLancamento&) const = default;
};

size_t qHash(const IdentidadeLancamento& identidade, size_t semente = 0);

// An identifier as the server compares texts: without its trailing blanks.
QString fitidComparado(const QString& fitid);

// An account as the server compares it: its texts without their trailing blanks.
ContaBancaria contaComparada(const ContaOfx& conta);

IdentidadeLancamento identidadeDe(const ContaOfx& conta, const LancamentoOfx& lancamento);
