#pragma once
#include <QString>

// A text of a statement's line its column holds: no longer than tamanho, and only characters of
// the database's code page (the server would refuse the whole import without naming the line).
// Refused with ErroExtrato naming the line (numeroLinha; 0 for the file as a whole) and the field
// (campo, as the sentence begins: "O NSU", "A bandeira").
void conferirTexto(int numeroLinha, const QString& campo, const QString& valor, int tamanho);
