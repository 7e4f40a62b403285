#pragma once
#include <QList>
#include <QString>

#include <functional>

class TDM;

// A chart row the generation left out because its due day is no day of the month.
struct DespesaSemDiaDoMes
{
    int codigo;
    QString despesa;
    int dia;
};

// What a monthly generation did: how many payables it made, the chart rows it left out for their
// day and, when it stopped at a chart row the server refused, which row and why (the payables
// made before it are stored).
struct ResultadoGeracao
{
    int geradas = 0;
    QList<DespesaSemDiaDoMes> semDiaDoMes;
    QString falha;
};

// The one message that ends a generation: the refused row, then the rows left out for their day;
// empty when there is nothing to tell.
QString avisoDaGeracao(const ResultadoGeracao& resultado);

// Makes the competência's payables from the chart of accounts: one per chart row that has none
// in the competência yet, in one unit of work. The chart is walked in the order of its dataset's
// current command text, which decides which row gets which new key. A row another station
// generated at the same moment counts as present (the server keeps one payable per chart row
// and competência). Manual payables (code 0) are never touched. A chart row whose due day is no
// day of the month (0 or below) is left out and listed, so that nothing without a due date slips
// past the totals; once its day is mended, the next generation makes it.
// progresso, when given, hears how many chart rows have been seen.
ResultadoGeracao gerarDespesasDoMes(TDM& dm, const QString& competencia, const std::function<void(int feitos, int total)>& progresso = {});
