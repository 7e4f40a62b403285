#pragma once
#include <QString>

class ConexaoFirebird;

// The shop's first user: one the login admits to this program, with a work area of its own.

// Checks the name, then asks for the password and checks it: both must be what the login can
// match as they are typed. Refuses (ErroPrograma) what cannot be used.
QString senhaDoAdministrador(const QString& nome);

// Adds the user and its station to the main database. Refuses, changing nothing, a name that is
// already a user and a station that already has one.
void incluirAdministrador(ConexaoFirebird& conexao, const QString& nome, const QString& senha, const QString& estacao);
