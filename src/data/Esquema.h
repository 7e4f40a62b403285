#pragma once
#include <QStringList>

class ConexaoFirebird;

// The suite's tables as its other programs make them, each with its primary key and nothing of
// this program's (its indexes come as schema steps, PassosEsquema.h). The suite's other programs
// share the tables, so names and widths are fixed.
QStringList ddlBancoPrincipal();
QStringList ddlBancoInterface();

// Runs the statements on a new, empty database, each committed on its own.
void aplicarEsquema(ConexaoFirebird& conexao, const QStringList& ddl);
