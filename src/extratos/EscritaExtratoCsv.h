#pragma once
#include "LayoutExtrato.h"
#include "LinhaExtrato.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

// A CSV file of these cells: fields with the separator, quotes or line ends go in quotes.
QByteArray arquivoCsv(const QList<QStringList>& linhas, QChar separador, CodificacaoTexto codificacao, bool marcaUtf8 = false,
                      bool crlf = true);

// Statement lines as an acquirer portal exports them, in the columns of the layout, for
// lerExtratoCsv to read back: the lines to ignore first (the last holds the columns' names), then
// a line of data for each statement line. A type is written as the first text the layout gives it.
// It writes the set-up tool's demonstration statement, and statements for tests.
QByteArray extratoCsv(const QList<LinhaExtrato>& linhas, const LayoutExtrato& layout);
