#pragma once
#include <QString>

class TransacaoFirebird;

// A user of the suite and the station that is the user's work area, as the login reads them.
struct NovoUsuario
{
    QString nome;     // as typed at the login
    QString senha;    // as typed at the login
    bool financeiro;  // whether the access text admits this program
    QString estacao;  // station code
    QString tipoEstacao;
};

// USUARIOS.USUARIO and USUARIOS.SENHA hold 30 and 12 letters, two for each character of the
// name and of the password.
inline constexpr int MaximoNome = 30 / 2;
inline constexpr int MaximoSenha = 12 / 2;

// Whether the access text can hold the character that admits a user of this name: for a few
// initials it falls on a byte the code page leaves undefined, which the database refuses.
bool acessoGravavel(const QString& nome);

// Adds the user's row to USUARIOS (name and password upper-cased as the login does, then
// scrambled) and the station's row to ESTACOES.
void inserirUsuario(TransacaoFirebird& t, const NovoUsuario& usuario, int codigo);
