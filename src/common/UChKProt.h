#pragma once
#include <QByteArray>
#include <QString>

// The letter form in which the suite's user table keeps user names and passwords: every
// character becomes two letters between "A" and "P". Nothing turns a form back into text.
// Texts are single-byte (code page 1252); letter case is left alone.

QString ScrambleText(const QString& texto);

qint64 IntPower(qint64 base, int expoente);
// Bit text without leading zeros, most significant bit first; 0 gives "00000000".
QString IntToBitText(qint64 valor);
// Exactly 8 digits.
QString ByteToBitText(unsigned char byte);
qint64 BitTextToInt(const QString& bits);
// "0000" -> "A" ... "1111" -> "P".
QString NibbleToLetter(const QString& quatroBits);
QString BytesToLetters(const QByteArray& bytes);
