#pragma once
#include "ResultadoConsulta.h"

class ConexaoSQL;

// The data module's scratch query: one statement run for a single-value read (highest key,
// existence test, sums), its result read by field name and then let go.
class ConsultaAvulsa
{
public:
    explicit ConsultaAvulsa(ConexaoSQL& conexao) : conexao_(conexao) {}

    ResultadoConsulta abrir(const QString& sql);

private:
    ConexaoSQL& conexao_;
};
