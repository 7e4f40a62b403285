#pragma once
#include <QList>
#include <QString>
#include <QVariant>

// A column of a fetched result, as the server describes it.
struct ColunaResultado
{
    QString nome;     // the alias the select gives it (upper case unless quoted)
    QString campo;    // the column's own name in its table
    QString relacao;  // the table the column comes from; empty for expressions
    int tipoSql = 0;  // Firebird's SQL type, without the nullable bit
    int escala = 0;
    int tamanho = 0;  // for text, its length in characters
    bool anulavel = true;
};

// Every row of a query, fetched at once. Values are int, qlonglong, Dinheiro, QString, QDate,
// QTime, QDateTime, double or bool; a NULL is an invalid QVariant.
struct ResultadoConsulta
{
    QList<ColunaResultado> colunas;
    QList<QList<QVariant>> linhas;

    // Index of the column with this name, without regard to case; -1 when none.
    int indiceColuna(const QString& nome) const;
};
