#pragma once
#include "Dinheiro.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// One transaction of a bank statement (an OFX <STMTTRN>), as the bank wrote it.
struct LancamentoOfx
{
    int numeroLinha = 0;  // the line of its <STMTTRN> in the file, from 1
    QString fitid;        // the bank's identifier; some banks repeat it
    QDate data;           // DTPOSTED, the day it has in America/Sao_Paulo (a day written without a time is that day)
    Dinheiro valor;       // TRNAMT: below zero for a debit
    QString tipo;         // TRNTYPE as written: DEBIT, CREDIT, PAYMENT, XFER...
    QString documento;    // CHECKNUM, else REFNUM; empty when neither
    QString nome;         // NAME (or PAYEE's NAME)
    QString memo;         // MEMO
};

// One account's statement in the file (an OFX <STMTRS>).
struct ContaOfx
{
    QString banco;    // BANKID
    QString agencia;  // BRANCHID; empty when the bank leaves it out
    QString conta;    // ACCTID
    QString moeda;    // CURDEF, "BRL" also when the bank writes "BRC"
    QDate inicio;     // DTSTART
    QDate fim;        // DTEND
    std::optional<Dinheiro> saldo;  // LEDGERBAL's BALAMT; none when empty or missing
    QDate dataSaldo;                // LEDGERBAL's DTASOF
    QList<LancamentoOfx> lancamentos;  // in the order of the file
};

// Reads a bank statement in OFX: 1.x (SGML headers, tags left unclosed) or 2.x (XML); CHARSET
// 1252 or UTF-8, trusting the body's bytes where they contradict the header; a decimal comma in
// amounts; every account of the file. Amounts are exact money, never a float. Refuses the whole
// file with ErroExtrato naming the line: not OFX, truncated, a transaction without amount or date,
// a date that does not exist, an amount that is not a number.
QList<ContaOfx> lerOfx(const QByteArray& conteudo);
