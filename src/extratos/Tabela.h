#pragma once
#include <QList>
#include <QString>

// A cell of a CSV or XLSX file, as the file holds it.
struct CelulaTabela
{
    QString texto;        // the text; for a number, the number as the file writes it ("1234.5", "4.5E-2")
    bool numero = false;  // an XLSX number (a date is a number of days)
    bool data = false;    // an XLSX number whose cell format shows it as a date
};

// A line of the file with its cells, in column order from 0 (an empty cell where the file skips one).
struct LinhaTabela
{
    int numero = 0;  // the line the user sees: the CSV line where the record begins, the sheet's row number
    QList<CelulaTabela> celulas;
};
