#pragma once
#include <QStringList>

class ConexaoFirebird;

// The tables the program relies on, in one place: the set-up tool and the tests' databases are
// made from these statements. The suite's other programs share the tables, so names and widths
// are fixed.
QStringList ddlBancoPrincipal();
QStringList ddlBancoInterface();

// Runs the statements on a new, empty database.
void aplicarEsquema(ConexaoFirebird& conexao, const QStringList& ddl);

// The indexes of the statements that a database made elsewhere (by the suite's other programs,
// or by an earlier version of the set-up tool) lacks, created on its tables as they are. An
// index the server refuses (a unique one over rows that repeat) is reported with the server's
// text and the others go on; the tables and their rows are never changed.
struct IndicesCompletados
{
    QStringList criados;
    QStringList recusados;  // "NOME: texto do servidor"
};
IndicesCompletados completarIndices(ConexaoFirebird& conexao, const QStringList& ddl);
