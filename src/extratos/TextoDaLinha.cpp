/*
 * Refuses a text longer than its column, or one holding a character the database's code page
 * cannot carry.
 */
#include "TextoDaLinha.h"

#include "ErroExtrato.h"
#include "Win1252.h"

void conferirTexto(int numeroLinha, const QString& campo, const QString& valor, int tamanho)
{
    if (valor.size() > tamanho)
        throw ErroExtrato(numeroLinha, QStringLiteral("%1 \"%2\" tem mais de %3 caracteres.").arg(campo, valor).arg(tamanho));
    // A round trip through Windows-1252 must give back the same text; any change means a character
    // that code page cannot hold.
    if (deWin1252(paraWin1252(valor)) != valor)
        throw ErroExtrato(numeroLinha, QStringLiteral("%1 \"%2\" tem um caractere que o banco de dados não guarda.").arg(campo, valor));
}
