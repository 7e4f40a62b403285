#pragma once
#include <QDate>
#include <QString>

#include <optional>

// The first day of a competência's month (mm/yyyy); invalid when the text is not a month.
QDate primeiroDiaDaCompetencia(const QString& competencia);

// The due date of a recurring expense in a competência, from the day of the month the chart
// keeps. The day's text is cut to its first two characters (400 is read as 40, 123 as 12); a
// day the month lacks falls on its last day, except that February stops at the 28th in every
// year; no day, or a day below 1, gives no due date.
QDate vencimentoDoDia(std::optional<int> dia, const QString& competencia);
