#pragma once
#include <QString>

#include <functional>

class TDM;

// What a monthly generation did: how many payables it made and, when it stopped at a chart row
// the server refused, which row and why (the payables made before it are stored).
struct ResultadoGeracao
{
    int geradas = 0;
    QString falha;
};

// Makes the competência's payables from the chart of accounts: one per chart row that has none
// in the competência yet, in one unit of work. The chart is walked in the order of its dataset's
// current command text, which decides which row gets which new key. A row another station
// generated at the same moment counts as present (the server keeps one payable per chart row
// and competência). Manual payables (code 0) are never touched.
// progresso, when given, hears how many chart rows have been seen.
ResultadoGeracao gerarDespesasDoMes(TDM& dm, const QString& competencia, const std::function<void(int feitos, int total)>& progresso = {});
