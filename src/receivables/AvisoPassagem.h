#pragma once
#include "PassagemCartoes.h"

#include <QDateTime>
#include <QList>
#include <QString>

// What the user is told of the card sales a pass could not process: one short message with how
// many single payments were not settled and how many installment sales were not expanded, why,
// the first few of them, and the file in the user's data folder that lists them all (or why that
// file could not be written). A month can leave thousands of sales behind (a full disk): they go
// to the file, never all into the message box.
QString avisoDeVendasNaoProcessadas(const QList<VendaNaoProcessada>& falhas, const QDateTime& agora);
