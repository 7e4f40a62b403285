#pragma once
#include <QVariant>

// What settling a payable changes in its CTAPAGAR row (or, for a receivable, DATAPAGTO and
// VALORPAGO of its PAGPEDID row), as read or written, NULL kept as NULL: a row is written only
// where it still holds what was read, and undoing gives it back exactly.
struct ValoresDaConta
{
    QVariant dataPagto;
    QVariant valorPago;
    QVariant situacao;
    QVariant situacaoOriginal;
};
