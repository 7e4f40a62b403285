#pragma once
#include <QString>

// The payables the benchmarks read and write: the data module's own select of CTAPAGAR.
extern const QString ConsultaContas;

// Creates the database file with the program's tables and the given number of payables: a
// year of due dates, two in three paid.
void criarContasAPagar(const QString& arquivo, int linhas);
