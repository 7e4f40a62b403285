/*
 * Finds a column by its alias, ignoring case; the first match wins.
 */
#include "ResultadoConsulta.h"

int ResultadoConsulta::indiceColuna(const QString& nome) const
{
    for (int i = 0; i < colunas.size(); ++i)
        if (colunas.at(i).nome.compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}
