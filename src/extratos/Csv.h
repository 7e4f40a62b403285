#pragma once
#include "LayoutExtrato.h"
#include "Tabela.h"

#include <QByteArray>

// The records of a CSV file: fields split by the separator, a field in double quotes may hold the
// separator, line ends and doubled quotes; lines end in CRLF or LF; blank lines are no records.
// The bytes are decoded as the encoding says (a UTF-8 mark at the start is dropped); bytes that
// are not text in it, a UTF-8 mark in a file said to be Windows-1252, quotes never closed or text
// after closing quotes raise ErroExtrato naming the line. Stops after maximo records when given.
QList<LinhaTabela> lerTabelaCsv(const QByteArray& conteudo, QChar separador, CodificacaoTexto codificacao, int maximo = -1);
