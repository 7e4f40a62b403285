#pragma once
#include <QByteArray>

class Planilha;

// The workbook as an Excel 97-2003 file: BIFF8 records in a "Workbook" stream of a Compound
// File. Raises ErroPlanilha when the sheet is beyond what the format holds.
QByteArray arquivoXls(const Planilha& planilha);
