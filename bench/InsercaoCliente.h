#pragma once
#include "AnexoCliente.h"

#include <QDate>
#include <QString>

// The floor under the program's prepared insert: the payables ContasBench's InsercaoContas
// inserts, with the same values, through the Firebird client library's own interface called
// directly: one statement prepared once, its own input message described once and filled per row,
// all in one transaction.
class InsercaoCliente
{
public:
    explicit InsercaoCliente(const QString& arquivo);

    // Inserts payables primeiro .. primeiro + quantas - 1 as criarContasAPagar does, and commits.
    void inserirContas(int primeiro, int quantas);

private:
    AnexoCliente cliente_;
};
