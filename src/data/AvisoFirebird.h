#pragma once
#include <QString>

#include <ibase.h>

// When a call into the client library failed: attaching (where a server that cannot be reached
// is not yet a lost connection) or on an attachment made before.
enum class MomentoErro { Anexando, Usando };

// What a failure the client library reported means for the user, in Portuguese: what happened and
// what to do, in a line or two. Empty when the server's own text is all there is to say.
// semResposta: the call was ended because the server stopped answering.
QString avisoDoErro(const ISC_STATUS* erros, MomentoErro momento, bool semResposta);

// What a failed backup or restore through the service manager means for the user, in Portuguese:
// its cause, in a sentence or two, for the caller to follow what was not done. Empty when the
// server's own text is all there is to say. semResposta: the service stopped answering and its
// connection was closed.
QString avisoDaCopia(const ISC_STATUS* erros, bool semResposta);

// A code of Firebird's status vector saying another transaction holds the row: it still did when
// the wait ran out, or it committed a change to it (an update conflict).
bool codigoDeRegistroEmUso(qint64 codigo);

// The network or the server ended the attachment: nothing more goes through it.
bool conexaoPerdida(const ISC_STATUS* erros);

// A text of the client library or server: UTF-8 (the connection's character set), or a file name
// in some other single-byte encoding.
QString textoDoServidor(const char* bytes, qsizetype tamanho = -1);
