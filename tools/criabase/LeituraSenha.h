#pragma once
#include <QString>

// The new user's password: asked twice on the terminal, without echo, and refused when the two
// differ; when standard input is not a terminal (a script, a pipe), its first line.
QString lerSenha(const QString& nome);
