#pragma once
#include <QString>

class DBGrid;
class QWidget;

// Writes the rows of a grid into a one-sheet spreadsheet the user names in a save dialog owned by
// `dono` (the main window): row 1 the column titles in bold, then one row per dataset row, all
// grid columns in the order on screen, with the grid's colours. Each value goes as its field's
// type says: amounts, numbers and dates as cells the spreadsheet can sum and sort, texts as text.
// The extension chosen decides the format: .xlsx, or the Excel 97-2003 format for any other.
// Ends silently when the name is blank, its folder missing or it has no extension; a file that
// cannot be written is reported. The dataset is back on its row afterwards.
void GridToExcelFile(QWidget* dono, DBGrid& grade, const QString& legenda);
