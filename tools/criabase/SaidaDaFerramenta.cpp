/*
 * Prints the error's message after "Erro: ", then its details on their own line only when there
 * are any.
 */
#include "SaidaDaFerramenta.h"

#include "ErroPrograma.h"

#include <QTextStream>

void escreverErro(QTextStream& erros, const ErroPrograma& erro)
{
    erros << "Erro: " << erro.mensagem() << Qt::endl;
    if (!erro.detalhes().isEmpty())
        erros << erro.detalhes() << Qt::endl;
}
