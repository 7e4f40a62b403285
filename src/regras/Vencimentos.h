#pragma once
#include <QDate>
#include <QString>

#include <optional>

// The first day of a competência's month (mm/yyyy); invalid when the text is not a month.
QDate primeiroDiaDaCompetencia(const QString& competencia);

// Whether a day the chart keeps is a day of the month, read as the due date reads it: its text
// cut to the first two characters (400 is read as 40, -123 as -1). A day below 1 is none; a day
// past the month's end is one (it falls on the month's last day).
bool ehDiaDoMes(int dia);

// The due date of a recurring expense in a competência, from the day of the month the chart
// keeps. The day's text is cut to its first two characters (400 is read as 40, 123 as 12); a
// day the month lacks falls on its last day, except that February stops at the 28th in every
// year; no day, or one that is no day of the month, gives no due date.
QDate vencimentoDoDia(std::optional<int> dia, const QString& competencia);
