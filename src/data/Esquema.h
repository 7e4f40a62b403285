#pragma once
#include <QStringList>

class ConexaoFirebird;

// The suite's tables as its other programs make them, each with its primary key and nothing of
// this program's (its indexes come as schema steps, PassosEsquema.h). The suite's other programs
// share the tables, so names and widths are fixed.
QStringList ddlBancoPrincipal();
QStringList ddlBancoInterface();

// The names of the suite's tables, as ddlBancoPrincipal makes them.
QStringList tabelasDaSuite();
// The tables of a database, by name: neither Firebird's own nor views.
QStringList tabelasDoBanco(ConexaoFirebird& conexao);
// The suite's tables the database lacks: all of them for a database that is not the shop's.
QStringList tabelasDaSuiteQueFaltam(ConexaoFirebird& conexao);

// Runs the statements on a new, empty database, each committed on its own.
void aplicarEsquema(ConexaoFirebird& conexao, const QStringList& ddl);
