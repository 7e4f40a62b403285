#pragma once
#include "ConciliacaoAdquirentes.h"
#include "ExtratosImportados.h"
#include "ParcelasDoPeriodo.h"

#include <optional>

class ConexaoFirebird;

// A month of the card reconciliation: the installments expected in it and the statement lines
// about it, reconciled acquirer by acquirer.
struct ConciliacaoDoMes
{
    QDate de;   // the month's first day
    QDate ate;  // and its last
    // Read over the month and MargemDias around it, so that a payment a few days late or a sale
    // registered the month before still meets its installment.
    ParcelasDoPeriodo esperadas;
    ExtratosDoPeriodo extratos;
    ConciliacaoAdquirentes conciliacao;

    static constexpr int MargemDias = 40;
};

// Reads and reconciles the month of mes (any day of it), taking hoje as today.
ConciliacaoDoMes conciliarMes(ConexaoFirebird& conexao, const QDate& mes, const QDate& hoje);

// What the window lists: every acquirer (empty) or one, every brand (empty) or one, every state
// or one. An installment no acquirer's line answers is listed under every acquirer: the shop does
// not record which acquirer took a sale, and an unpaid one may be any acquirer's.
struct FiltroConciliacao
{
    QString adquirente;
    QString bandeira;
    std::optional<EstadoConciliacao> estado;
};

// A row of the month: an expected installment (its position in esperadas.parcelas) or a line found
// only in a statement (its position in the result's soNoExtrato); the other is -1.
struct LinhaDoMes
{
    int parcela = -1;
    int sobra = -1;
};

// The month's rows the filter lets through: the installments expected in the month, by expected
// date, then the lines only in a statement whose date is in the month, by date.
QList<LinhaDoMes> linhasDoMes(const ConciliacaoDoMes& mes, const FiltroConciliacao& filtro);

// The totals per state and the losses to fees above contract of the rows the filter lets
// through, whatever its state.
ResultadoConciliacao totaisDoMes(const ConciliacaoDoMes& mes, const FiltroConciliacao& filtro);

// The part of the month's result and installments the rows hold, in their order: what confirming
// or undoing the rows on view is given.
struct ParteDoMes
{
    ParcelasDoPeriodo esperadas;
    ResultadoConciliacao resultado;
};
ParteDoMes parteDoMes(const ConciliacaoDoMes& mes, const QList<LinhaDoMes>& linhas);

// The brand a row of the month is about, in the forms' names (bandeiraDaForma / bandeiraDoExtrato).
QString bandeiraDaLinha(const ConciliacaoDoMes& mes, const LinhaDoMes& linha);
// The date a statement line is about: paid, else expected, else of the sale.
QDate dataDaLinhaDoExtrato(const LinhaExtrato& linha);
