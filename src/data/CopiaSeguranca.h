#pragma once
// Backups of the shop's database to a file of this machine, and restores from one, through the
// service manager of the machine that holds the database (a central server or this one), so a
// station backs up the server's database as it backs up its own.
#include "ConexaoFirebird.h"
#include "ErroBanco.h"

#include <QList>
#include <QString>

#include <functional>

// What a long backup/restore reports while it works, so a window can keep painting and show it.
using AndamentoCopia = std::function<void(const QString& etapa, qint64 bytes)>;
struct TabelaCopiada { QString tabela; qint64 linhas; };
struct CopiaVerificada { QString arquivo; qint64 bytes; QList<TabelaCopiada> tabelas; };

// Writes a backup of the database to a file of this machine and reads it back to verify it.
// The file takes its name only once verified; on any failure nothing is left under the name
// (a file that had it before is kept).
CopiaVerificada copiarBanco(const ParametrosConexao& banco, const QString& arquivo, const AndamentoCopia& andamento = {});
// Reads a backup file back (restores it into a temporary local database and counts its rows).
CopiaVerificada verificarCopia(const QString& arquivo, const AndamentoCopia& andamento = {});
// Restores a backup file of this machine into a new database (local or on a server); over an existing one only when substituir.
// A bad file never takes the place of a good database: here the database is restored beside the
// file it replaces and takes its name once whole (refused while another process has it open); on a
// server, the file is verified first. A restore into a new database that fails leaves nothing there.
void restaurarBanco(const QString& arquivo, const ParametrosConexao& destino, bool substituir, const AndamentoCopia& andamento = {});

// A restore refused because its destination already holds a database and substituir was not
// asked: that database was not touched.
class DestinoOcupado : public ErroBanco
{
public:
    using ErroBanco::ErroBanco;
};
