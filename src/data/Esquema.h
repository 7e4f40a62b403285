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
