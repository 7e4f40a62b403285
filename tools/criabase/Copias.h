#pragma once
#include <QCommandLineOption>
#include <QList>

class QCommandLineParser;
class QTextStream;
struct ParametrosConexao;

// Backups and restores of the main database: --copia writes a verified backup of it to a file of
// this machine, --restaurar makes a database from one at --destino. Neither writes QUINTARA.INI.
QList<QCommandLineOption> opcoesDeCopia();
bool pedeCopia(const QCommandLineParser& opcoes);

// Writes a verified backup of the main database to a file of this machine and tells what it holds.
void gravarCopia(const ParametrosConexao& principal, const QString& arquivo, QTextStream& saida);

// Does what the options ask of the main database (here or on its server) and tells it; gives the
// exit code: 0 when done, 2 when the restore's destination already holds a database (nothing was
// changed), 1 on an error.
int copiaDoBanco(const QCommandLineParser& opcoes, const ParametrosConexao& principal, QTextStream& saida, QTextStream& erros);
