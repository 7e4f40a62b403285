#pragma once
#include "LayoutFixo.h"
#include "LinhaExtrato.h"

#include <QByteArray>
#include <QList>

// Reads an electronic statement in fixed-width records by its layout, or refuses it whole with
// ErroExtrato naming the line: a record of the wrong width, of a type the layout lacks, a field
// that is not what the layout says (letters in a number, a date that does not exist, a sign that
// is neither "+" nor "-"), no header first, no trailer last, or a trailer whose count disagrees.
//
// The lines it gives, in the order of the file:
// * each sale under a summary gives one line with its own gross amount; the summary's net amount
//   is shared among its sales in proportion to their gross amounts, to the cent, so the lines add
//   up to what the summary pays, and the fee is gross minus net;
// * a summary with no sales under it (the later installments of a plan, the open balance) gives
//   one line with its own totals;
// * a sale the acquirer rejected (it carries a rejection reason) gives no line: it is not paid;
// * the type is the one the summary's record fixes, otherwise the statement's option's, and a
//   debit (a negative gross amount) is a chargeback or cancellation (Estorno); amounts keep the
//   statement's sign;
// * a date the sale lacks comes from its summary, and one the summary lacks from the advance
//   operation before it; in a payments statement a line without a payment date was paid on the
//   date the summary expected;
// * a single payment (installment 0 of 0) is installment 1 of 1.
QList<LinhaExtrato> lerExtratoFixo(const QByteArray& conteudo, const LayoutFixo& layout = layoutExtratoEletronico());
