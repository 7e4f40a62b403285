#pragma once
#include <QByteArray>
#include <QString>

// The suite's files and databases use the Windows code page 1252 (single-byte text).
// A character the code page lacks becomes '?'.
QByteArray paraWin1252(const QString& texto);
QString deWin1252(const QByteArray& bytes);
