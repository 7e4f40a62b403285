/*
 * Runs one statement on the connection, attaching it first when needed.
 */
#include "ConsultaAvulsa.h"

#include "ConexaoSQL.h"

ResultadoConsulta ConsultaAvulsa::abrir(const QString& sql)
{
    return conexao_.conexao().consultar(sql);
}
