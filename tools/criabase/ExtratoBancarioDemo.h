#pragma once
#include "Dinheiro.h"

#include <QDate>
#include <QString>

class ConexaoFirebird;

// What the demo account held before the statement's first day.
inline constexpr Dinheiro SaldoAnteriorDemo = Dinheiro::deCentavos(4'500'000);

// Writes beside the card statement (gravarArquivoDemo) the OFX statement the shop's bank (001,
// agency 1234, account 56789-0) would send from the first day of the previous month to today, so
// that the bank reconciliation has something of each kind to propose: the payables paid in those
// days (a couple cleared a day or two after the day recorded), the first two still open that fell
// due, the acquirer's deposits of the card statement (linhasDoExtratoDemo) as that reconciliation
// sums them per day, a few cash receivables, and two bank fees the shop has no record of. The
// closing balance is SaldoAnteriorDemo plus every transaction. Must run after gravarExtratoDemo
// and before anything is settled. Gives the file's path.
QString gravarExtratoBancarioDemo(ConexaoFirebird& conexao, const QDate& hoje, const QString& pasta);
