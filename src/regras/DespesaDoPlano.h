#pragma once
#include "Dinheiro.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

// A chart-of-accounts row as the monthly generation reads it.
struct LinhaDoPlano
{
    std::optional<int> dia;          // DIAVENCIMENTO
    QString classificacao;           // the payment method
    std::optional<Dinheiro> valor;   // VALORMEDIO12MESES
};

// A chart row from the values its columns hold: an empty day or amount is none.
LinhaDoPlano linhaDoPlano(const QVariant& dia, const QString& classificacao, const QVariant& valor);

// The payable the monthly generation makes of a chart row in a competência. The generation
// writes it and the cash-flow forecast counts it for a month not generated yet, so both read it here.
struct DespesaDoMes
{
    bool gerada = false;             // false: the due day is no day of the month, nothing is made
    QDate vencimento;                // invalid when the chart keeps no day
    std::optional<Dinheiro> valor;
    bool paga = false;               // an automatic debit: paid on its due day, with its amount
};

DespesaDoMes despesaDoMes(const LinhaDoPlano& linha, const QString& competencia);
