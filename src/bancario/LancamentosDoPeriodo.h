#pragma once
#include "ArquivoBancario.h"
#include "ConciliacaoBancaria.h"
#include "ValoresDaConta.h"

#include <QDateTime>
#include <QList>

#include <optional>

class ConexaoFirebird;

// A bank line's confirmation as stored: what it was matched with (the payable's or receivable's
// key, or the acquirer and day of a deposit), what the row held before and what the confirmation
// wrote (only a payable settled by it changes), when and by whom.
struct ConciliacaoGravada
{
    TipoCorrespondencia tipo = TipoCorrespondencia::Nenhuma;
    int codigo = 0;
    QString adquirente;
    QDate dataDeposito;
    ValoresDaConta antes;
    ValoresDaConta conciliado;
    QDateTime confirmadoEm;
    QString confirmadoPor;
};

// A stored line of a bank statement, with its account and its confirmation if it has one.
struct LancamentoDoPeriodo
{
    LancamentoBancario lancamento;
    ContaBancaria conta;
    QString fitid;
    QString tipo;  // TRNTYPE
    std::optional<ConciliacaoGravada> conciliacao;
};

// The stored lines of the days from de to ate, by day and key, with their confirmations, read in
// one query.
QList<LancamentoDoPeriodo> lancamentosDoPeriodo(ConexaoFirebird& conexao, const QDate& de, const QDate& ate);

// The kinds of match as CONCILIACOESBANCARIAS.TIPO holds them.
QString tipoGravado(TipoCorrespondencia tipo);
TipoCorrespondencia tipoDoGravado(const QString& texto);
