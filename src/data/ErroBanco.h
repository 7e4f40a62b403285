#pragma once
#include "ErroPrograma.h"

// An error of the database client or server, with its error code (the first code of Firebird's
// status vector; 0 for errors raised on this side). Where the program knows what the failure means
// for the user, the message says so in Portuguese and the server's own text is the details;
// otherwise the message is the server's text.
class ErroBanco : public ErroPrograma
{
public:
    ErroBanco(const QString& mensagem, qint64 codigo = 0, const QString& detalhes = QString())
        : ErroPrograma(mensagem, detalhes)
        , codigo_(codigo)
    {
    }
    qint64 codigo() const { return codigo_; }

private:
    qint64 codigo_;
};
