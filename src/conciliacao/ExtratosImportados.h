#pragma once
#include "LinhaExtrato.h"

#include <QByteArray>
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

// Who imports it: the program's user and the station.
struct AutorImportacao
{
    QString usuario;
    QString estacao;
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
