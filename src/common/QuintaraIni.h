#pragma once
#include <QByteArray>
#include <QString>

// QUINTARA.INI: single-byte lines in fixed columns; the label in columns 1-48, column 49 not
// read, the value in columns 50-109.
inline constexpr char NomeArquivoConfiguracao[] = "QUINTARA.INI";
inline constexpr char RotuloIPServidorCentral[] = "IP DO SERVIDOR CENTRAL.........................:";

// The central server's address in the file's contents: the value of the last line whose label
// is exactly RotuloIPServidorCentral, trimmed of spaces (only) and cut to 30 characters;
// empty when no line has the label.
QString IPServidorDoConteudo(const QByteArray& conteudo);

// One line of the file, label and value in their columns.
QByteArray linhaConfiguracao(const QString& rotulo, const QString& valor);
