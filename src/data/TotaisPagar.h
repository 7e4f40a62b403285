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

// One statement over the indexes on VENCIMENTO and DATAPAGTO: the month's payables are read
// once by their due date for two totals, those paid in the month by their payment date, the
// year's by their due date. A text that is not a month (mm/yyyy) matches nothing.
TotaisPagar calcularTotaisPagar(ConexaoFirebird& conexao, const QString& competencia);
