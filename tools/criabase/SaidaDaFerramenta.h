#pragma once

class ErroPrograma;
class QTextStream;

// The tool's exit codes; each option's help says which it gives.
inline constexpr int Sucesso = 0;
inline constexpr int Falha = 1;
// The database asked for, or a restore's destination, already exists: nothing was changed.
inline constexpr int BancoJaExiste = 2;
// A schema step is missing, or could not be applied because of the rows stored.
inline constexpr int PassosPendentes = 3;

// An error as the tool reports it: its message, then the server's own words, for whoever looks
// into it.
void escreverErro(QTextStream& erros, const ErroPrograma& erro);
