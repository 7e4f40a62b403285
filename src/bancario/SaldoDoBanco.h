#pragma once
#include "ArquivoBancario.h"
#include "Dinheiro.h"

#include <QDate>
#include <QList>

class ConexaoFirebird;

// An account's closing balance as a statement gave it.
struct SaldoBancario
{
    ContaBancaria conta;
    QDate data;
    Dinheiro saldo;
};

// The latest closing balance of each account on a day up to ate, by account: where the cash-flow
// forecast starts from. Two files giving one account's balance on the same day: the one imported
// last. Read in one query.
QList<SaldoBancario> saldoDoBanco(ConexaoFirebird& conexao, const QDate& ate);
