/*
 * Hashes the bytes with SHA-256 and returns the digest as lower-case hex.
 */
#include "ImpressaoArquivo.h"

#include <QCryptographicHash>

QByteArray impressaoDoArquivo(const QByteArray& conteudo)
{
    return QCryptographicHash::hash(conteudo, QCryptographicHash::Sha256).toHex();
}
