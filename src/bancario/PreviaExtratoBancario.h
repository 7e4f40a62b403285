#pragma once
#include "ArquivoBancario.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class ConexaoFirebird;

// What importing a transaction of the file would do.
enum class SituacaoNaPrevia {
    Novo,               // stored as a new line
    JaImportado,        // the account already has it: same FITID, day and amount
    EmConflito,         // the account has its FITID with another day or amount: stored as a new line all the same
    RepetidoNoArquivo,  // an earlier transaction of the file is the same one: stored once
};

// A stored transaction of the account with the identifier of one in conflict.
struct LancamentoGravado
{
    QDate data;
    Dinheiro valor;
};

struct LancamentoNaPrevia
{
    int conta = 0;       // its account's place in ArquivoBancario::contas
    int lancamento = 0;  // its place in that account's lancamentos
    SituacaoNaPrevia situacao = SituacaoNaPrevia::Novo;
    QList<LancamentoGravado> gravados;  // for a conflict, by day and amount
};

struct PreviaExtratoBancario
{
    // The refusal the import would give, when the file's content was imported before.
    std::optional<QString> importadoAntes;
    QList<LancamentoNaPrevia> lancamentos;  // every transaction, in the order of the file
};

// Reads, before anything is stored, what importing the file would do with each transaction: one
// query per account (two when it has more identifiers than one query takes). The file's texts are
// checked first, as the import checks them (ErroExtrato naming the line).
PreviaExtratoBancario previaExtratoBancario(ConexaoFirebird& conexao, const ArquivoBancario& arquivo);
