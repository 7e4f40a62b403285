#pragma once
#include <QDate>
#include <QStringList>

// The competência one month before (passo -1) or after (passo +1) Competencia, mm/yyyy.
QString DeslocarCompetencia(int passo);

// The 60 competências offered by the main window, mm/yyyy: January of last year to December of
// the third year ahead.
QStringList listaCompetencias(const QDate& hoje);

// The 36 months of the cancellation history, mm/yy: this month first, then each earlier one.
QStringList mesesHistorico(const QDate& hoje);

// Upper case as the suite's login takes it: only the letters a to z change.
QString maiusculasAscii(const QString& texto);
