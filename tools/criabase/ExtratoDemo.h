#pragma once
#include "LinhaExtrato.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

class ConexaoFirebird;

// The acquirer whose statement the demonstration brings.
QString adquirenteDemo();

// Writes in the program's folder (the user's data folder when that one cannot be written) the CSV
// statement that acquirer would send for the demo's card installments expected from the first day
// of the previous month to today, with a few of each difference the reconciliation shows (a fee
// above contract, a payment on the next business day, installments missing, taken back and
// advanced, sales the shop does not have), and saves the acquirer's column layout and tolerance in
// the database, so the file imports as it is. Gives the file's path.
QString gravarExtratoDemo(ConexaoFirebird& conexao, const QDate& hoje, const QString& pasta);

// The lines of that statement: the same every time for the same day and the same demo data.
QList<LinhaExtrato> linhasDoExtratoDemo(ConexaoFirebird& conexao, const QDate& hoje);

// Writes a file of the demonstration in the program's folder (the user's data folder when that one
// cannot be written). Gives the file's path.
QString gravarArquivoDemo(const QString& pasta, const QString& nome, const QByteArray& conteudo);
