#pragma once
#include "ArquivoUnico.h"
#include "ConciliacaoAdquirentes.h"
#include "LinhaExtrato.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

class ConexaoFirebird;

// A statement file as read, to be stored once: the acquirer it came from, its name, its content's
// identity (impressaoDoArquivo) and its lines.
struct ExtratoLido
{
    QString adquirente;
    QString nomeArquivo;
    QByteArray impressao;
    QList<LinhaExtrato> linhas;
};

// Stores the file and all its lines in one transaction and gives the file's key (CODEXTRATO).
// A file whose content was imported before, under any name, is refused (ErroPrograma) with
// "Este extrato já foi importado em DD/MM/AAAA às HH:MM por USUÁRIO.", naming the first import;
// two stations importing the same file at once: the unique index on the identity decides, the
// second gets the same message. A text longer than its column is refused naming the line;
// nothing is stored then.
int importarExtrato(ConexaoFirebird& conexao, const ExtratoLido& extrato, const AutorImportacao& autor);

// The lines of an imported file, by line number.
QList<LinhaExtrato> linhasImportadas(ConexaoFirebird& conexao, int codExtrato);

// Where a line of a period came from: the imported file (its key and name) and its line there.
struct OrigemLinha
{
    int codExtrato = 0;
    int numLinha = 0;
    QString arquivo;
};

struct ExtratosDoPeriodo
{
    // One per acquirer with lines in the period, by name, with its tolerance (none saved: none).
    // The lines are numbered 1, 2, ... across all the acquirers, so a number names one line of
    // one file: origens tells which.
    QList<ExtratoDaAdquirente> adquirentes;
    QHash<int, OrigemLinha> origens;
};

// The imported lines about the days from de to ate (their payment date, else their expected date,
// else their sale date), of every file, read in one query.
ExtratosDoPeriodo extratosDoPeriodo(ConexaoFirebird& conexao, const QDate& de, const QDate& ate);
