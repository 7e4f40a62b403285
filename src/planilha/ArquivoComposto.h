#pragma once
#include <QByteArray>
#include <QString>

// A Compound File (the container of the Office 97-2003 formats) holding one stream at its root.
// Streams shorter than 4096 bytes are padded with zeros to that size, so that they live in
// regular sectors and no mini stream is needed.
QByteArray arquivoComposto(const QString& nomeFluxo, QByteArray fluxo);
