#pragma once
#include "LeituraOfx.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <tuple>

// A bank statement file as read, to be stored once: its name, its content's identity
// (impressaoDoArquivo) and the statement of each account in it.
struct ArquivoBancario
{
    QString nome;
    QByteArray impressao;
    QList<ContaOfx> contas;
};

// An account as the bank names it: BANKID, BRANCHID (empty when the bank leaves it out), ACCTID.
struct ContaBancaria
{
    QString banco;
    QString agencia;
    QString conta;

    auto operator<=>(const ContaBancaria& outra) const
    {
        return std::tie(banco, agencia, conta) <=> std::tie(outra.banco, outra.agencia, outra.conta);
    }
    bool operator==(const ContaBancaria&) const = default;
};

// Every text of the file its column holds, and every amount: refused with ErroExtrato naming the
// transaction's line (the account's fields name the account), before anything is read or stored.
void conferirArquivoBancario(const ArquivoBancario& arquivo);
