#pragma once
#include "Dinheiro.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// What it costs to have the acquirer pay future card installments today (antecipação de
// recebíveis). Rates are kept in millionths of one, so that 2,5 % is 25'000 and the pro rata
// model works to the cent with whole numbers.

// How the acquirer prices an advance.
enum class ModeloAntecipacao {
    ProRata,     // the installment times the monthly rate / 30 times the days until its date
    Composto,    // the installment's present value at the daily rate (1 + monthly)^(1/30) - 1
    PorParcela,  // a fixed percentage of each installment, whatever its date
};

struct CondicoesAntecipacao
{
    ModeloAntecipacao modelo = ModeloAntecipacao::ProRata;
    qint64 taxa = 0;             // millionths: a month for ProRata and Composto, per installment for PorParcela
    bool iof = false;            // the IOF of a credit operation on what is received
    qint64 taxaChequeEspecial = 0;  // the bank's overdraft rate, millionths a month; 0: no comparison
};

// IOF of a credit operation: 0,38 % once plus 0,0082 % a day, the days counted up to a year.
constexpr qint64 IofFixo = 3'800;
constexpr qint64 IofDiario = 82;
constexpr int IofDiasNoMaximo = 365;

// The largest rate accepted, 100 % a month.
constexpr qint64 TaxaMaxima = 1'000'000;

// A rate typed in percent in Brazilian form ("2,5", "1,99 %", up to four decimals). Nothing, with
// *erro set to a message for the user, when it is not such a number, is negative or above 100 %.
std::optional<qint64> taxaDeTexto(const QString& texto, QString* erro);
// A rate in percent in Brazilian form with the decimals it needs, at least two ("2,50", "0,0082").
QString taxaFormatada(qint64 milionesimos);

// A future card installment the acquirer could pay today.
struct ParcelaAntecipavel
{
    QDate data;          // the day the acquirer would pay it
    Dinheiro valor;      // what it would pay that day, net of its fee
    QString descricao;   // the order and its customer
    QString forma;       // the payment form
    QString observacao;  // "parcela 2 de 3", empty for a single payment
};

// An amount advanced on a day: what the acquirer pays and what it keeps.
struct Antecipado
{
    Dinheiro valor;     // the part of the installment advanced (its whole amount, or less when advancing by amount)
    int dias = 0;       // from the advance to the installment's date
    Dinheiro recebido;  // valor - custo
    Dinheiro custo;     // the acquirer's discount plus the IOF, each rounded to the cent once
};

// What the acquirer pays on `dia` for `valor` due `dias` days later, under the conditions.
Antecipado antecipar(Dinheiro valor, int dias, const CondicoesAntecipacao& condicoes);

// The monthly rate a set of advances costs, read two ways: simple (the cost over the sum of each
// amount times its months, the acquirer's pro rata rate) and compound (the rate that brings the
// amounts to what was received, each over its own months). Fractions of one; zero for an empty set.
struct TaxasEfetivas
{
    double simples = 0;
    double composta = 0;
};
TaxasEfetivas taxasEfetivas(const QList<Antecipado>& antecipados);

// What the bank charges for a run of days below zero left on the overdraft: each day's balance
// times the overdraft's monthly rate / 30 and, when the conditions ask for the IOF, 0,0082 % of each
// day's balance plus 0,38 % of each rise of the amount used. Rounded to the cent once.
// saldos: the run's balances at the end of each day, all below zero.
Dinheiro custoNoChequeEspecial(const QList<Dinheiro>& saldos, const CondicoesAntecipacao& condicoes);
