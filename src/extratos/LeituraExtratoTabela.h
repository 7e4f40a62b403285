#pragma once
#include "LayoutExtrato.h"
#include "LinhaExtrato.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

// Reads an acquirer portal's CSV or XLSX export by its saved column layout, one statement line
// per line of data (the lines after layout.linhasIgnoradas; blank ones are skipped), or refuses the
// whole file with ErroExtrato naming the line: a cell that is not the amount, date or installment
// its column should hold, an amount beyond what the program keeps, a type text the layout does
// not list, a gross amount missing, or a CSV line whose number of columns differs from the first
// line of data's. Amounts keep the file's sign; a fee written with the opposite sign of the gross
// amount (a deduction written "-2,50") counts as the deduction it is; the net amount or the fee,
// when one is missing, is the gross amount less the other.
QList<LinhaExtrato> lerExtratoCsv(const QByteArray& conteudo, const LayoutExtrato& layout);
// An XLSX statement is read from its first sheet; number cells hold amounts in any case and dates
// as day numbers, and text cells are read as in a CSV.
QList<LinhaExtrato> lerExtratoXlsx(const QByteArray& conteudo, const LayoutExtrato& layout);

// The first lines of a file as its cells' texts, for choosing a layout while looking at them. A
// CSV is split by the layout's separator and decoded by its encoding, blank lines left out; an
// XLSX gives its first rows as numbered, empty ones included, dates as dd/mm/yyyy. Raises
// ErroExtrato as the readers do.
QList<QStringList> primeirasLinhasCsv(const QByteArray& conteudo, const LayoutExtrato& layout, int quantas);
QList<QStringList> primeirasLinhasXlsx(const QByteArray& conteudo, int quantas);
