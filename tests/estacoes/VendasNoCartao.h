#pragma once
#include <QString>
#include <QStringList>

class ConexaoFirebird;

// The card sales the station tests pass, and the checks of what the passes left.

// Sales of station 01, keys and orders 1..n, in 03/2010: odd ones in three installments (VISA 3),
// even ones single payments (VISA CREDITO), due on day n % 28 + 1; with their two payment forms.
QStringList vendasNoCartao(int n);

// The rows of a query, each as its values joined by '|' (amounts as 1234,50).
QStringList linhas(ConexaoFirebird& conexao, const QString& sql);

// The sales whose card payments are not whole: a sale in installments must have its three
// rows, each received, or be untouched (one row, not received); a single payment is received
// once. Gives the sales that break this, and how.
QStringList vendasIncoerentes(ConexaoFirebird& conexao);
