#pragma once
#include "PassosEsquema.h"
#include "ResultadoConsulta.h"

#include <QStringList>

class ConexaoFirebird;

// What became of one schema step.
enum class DesfechoPasso {
    Aplicado,          // its objects made (those already there kept) and the step recorded
    JaExistia,         // every object was already there (made by an earlier version): only recorded
    AplicadoPorOutra,  // another station recorded it first
    Recusado,          // stored rows break the rule it adds: nothing done
};

struct ResultadoPasso
{
    DesfechoPasso desfecho;
    QStringList existentes;        // objects found already made, kept as they were
    ResultadoConsulta conflitos;   // the rows that break its rule, when refused
};

// Creates PASSOSESQUEMA when the database lacks it; another station creating it in the same
// moment is no failure. Gives whether this call created it.
bool criarTabelaPassos(ConexaoFirebird& conexao);

// Applies one step in a transaction of its own that also records it, so a failure or a kill
// leaves the step whole or absent. The step's row is written first: a second station applying
// the same step waits on it, then finds the step done. Creating an index waits for a table
// another station is writing to up to LimitesEspera::tabelaEmUso, then fails (ErroBanco naming
// the table) with nothing of the step applied.
// The row records the server's user (CURRENT_USER), this machine's name as the station and the
// program's version.
ResultadoPasso aplicarPasso(ConexaoFirebird& conexao, const PassoEsquema& passo);

// A new, empty main database as this program makes it: the suite's tables, PASSOSESQUEMA and
// every step.
void montarBancoPrincipal(ConexaoFirebird& novo);
