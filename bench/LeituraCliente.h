#pragma once
#include "AnexoCliente.h"

#include <QString>

// The floor under the program's reading: the Firebird client library's own interface, called
// directly (not through the program's driver), fetching every row of a select into one message
// buffer and keeping nothing but a count and a sum.
class LeituraCliente
{
public:
    // Attaches to the database file with the embedded engine, as the driver does.
    explicit LeituraCliente(const QString& arquivo);

    struct Resultado
    {
        qint64 linhas = 0;
        qint64 somaCentavos = 0;  // of the NUMERIC(15,2) column asked for
    };
    // Runs the select in a read-committed transaction of its own, like the driver.
    Resultado ler(const QString& sql, const QString& colunaValor);

private:
    AnexoCliente cliente_;
};
