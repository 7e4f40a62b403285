#pragma once
#include "Dinheiro.h"

#include <QString>

class ConexaoFirebird;

// The payables totals of a competência's month. Payables are chosen by the month of their due
// date or of their payment date, never by their COMPETENCIA; an empty sum is zero.
struct TotaisPagar
{
    Dinheiro aPagar;             // unpaid, due in the month
    Dinheiro pago;               // VALORPAGO of those paid in the month
    Dinheiro despesaTotal;       // due in the month, paid or not
    Dinheiro aPagarAteFinalAno;  // unpaid, due in any month of the competência's year
};

// One statement whose date ranges the indexes on VENCIMENTO and DATAPAGTO serve. A text that
// is not a month (mm/yyyy) matches nothing.
TotaisPagar calcularTotaisPagar(ConexaoFirebird& conexao, const QString& competencia);
