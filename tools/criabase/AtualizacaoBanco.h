#pragma once
#include <QCommandLineOption>
#include <QList>

class QCommandLineParser;
class QTextStream;
struct ParametrosConexao;

// Upkeep of a main database that exists: --verificar lists the schema steps it lacks and what
// each changes, --atualizar applies them. Neither writes QUINTARA.INI.
QList<QCommandLineOption> opcoesDeManutencao();
bool pedeManutencao(const QCommandLineParser& opcoes);

// Does what the options ask of the database and tells it step by step; gives the exit code: 0
// when nothing is missing (any more), 3 when a step is missing or could not be applied because
// of the rows stored, 1 on an error.
int manutencaoDoBanco(const QCommandLineParser& opcoes, const ParametrosConexao& banco, QTextStream& saida,
                      QTextStream& erros);
