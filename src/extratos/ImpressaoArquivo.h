#pragma once
#include <QByteArray>

// A file's identity by its content (SHA-256 of the bytes, in lower-case hex), so that a statement
// imported twice, under any name, is recognised and stored once.
QByteArray impressaoDoArquivo(const QByteArray& conteudo);
