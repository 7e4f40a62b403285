#pragma once
#include <QString>
#include <QStringList>

// A backup or a restore of the main database asked for on the command line. Neither writes
// QUINTARA.INI: the station's configuration stays as it is.
struct PedidoCopia
{
    QString copia;      // --copia: the backup file to write on this machine
    QString restaurar;  // --restaurar: the backup file to restore
    QString destino;    // --destino: where the restore makes the database (a path or alias on the server)
    bool substituir = false;
    QString endereco;   // --servidor: the central server; empty for the embedded database of this machine
    QString usuario;
    QString senha;
    QStringList outrasAcoes;  // the creation options given besides, which do not go with these
};

// Does what was asked, telling the user in Portuguese; gives the tool's exit code.
int executarCopia(const PedidoCopia& pedido);
