#pragma once
#include "Tabela.h"

#include <QByteArray>
#include <QDate>

// The first sheet of an Office Open XML workbook (.xlsx): its rows with cells, by their
// references (a row or cell the file leaves out is empty), texts from the shared table or inline,
// numbers as written. Raises ErroExtrato when the bytes are not a ZIP archive, the workbook has
// no sheet or a part is damaged. Stops after the row numbered maximo when given.
struct PlanilhaXlsx
{
    QList<LinhaTabela> linhas;  // rows with at least one cell
    bool datas1904 = false;     // the workbook counts days from 1904 (set on old Mac spreadsheets)
};
PlanilhaXlsx lerPlanilhaXlsx(const QByteArray& conteudo, int maximo = -1);

// The date a spreadsheet's day number stands for (a time of day, the fraction, is dropped); an
// invalid date when none does. Counting from 1900, day 60 is the 29/02/1900 the spreadsheets
// invented, so it is no date, and the days after it are one fewer than counted.
QDate dataDoNumeroDeSerie(double serie, bool datas1904);
