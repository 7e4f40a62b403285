#pragma once
#include <QString>

class ConexaoFirebird;

// The shop's first user: one the login admits to this program, with a work area of its own.

// Why the name or the password cannot be used (the login must be able to match them as they are
// typed); empty when they can.
QString recusaNomeAdministrador(const QString& nome);
QString recusaSenhaAdministrador(const QString& senha);

// Adds the user and its station to the main database. Refuses, changing nothing, a name that is
// already a user and a station that already has one.
void incluirAdministrador(ConexaoFirebird& conexao, const QString& nome, const QString& senha, const QString& estacao);
