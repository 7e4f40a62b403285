#pragma once
#include "ErroPrograma.h"

// An error of the database client or server, with the server's own message and its error code
// (the first code of Firebird's status vector; 0 for errors raised on this side).
class ErroBanco : public ErroPrograma
{
public:
    ErroBanco(const QString& mensagem, qint64 codigo = 0) : ErroPrograma(mensagem), codigo_(codigo) {}
    qint64 codigo() const { return codigo_; }

private:
    qint64 codigo_;
};
