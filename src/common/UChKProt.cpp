/*
 * Turns text into the letter form by way of bit texts. The code page 1252 bytes are written as one
 * string of binary digits, rotated left by three, and cut back into bytes from the end. Each
 * resulting byte's two halves are then written as letters A to P.
 */
#include "UChKProt.h"

#include "Win1252.h"

qint64 IntPower(qint64 base, int expoente)
{
    qint64 resultado = 1;
    for (int i = 0; i < expoente; ++i)
        resultado *= base;
    return resultado;
}

QString IntToBitText(qint64 valor)
{
    if (valor == 0)
        return QStringLiteral("00000000");
    QString bits;
    // Halving gives the bits least significant first, so each one is prepended.
    for (; valor > 0; valor /= 2)
        bits.prepend(valor % 2 ? QLatin1Char('1') : QLatin1Char('0'));
    return bits;
}

QString ByteToBitText(unsigned char byte)
{
    // For example, 5 gives "101", which is padded to "00000101".
    return IntToBitText(byte).rightJustified(8, QLatin1Char('0'));
}

qint64 BitTextToInt(const QString& bits)
{
    const int k = int(bits.size());
    qint64 soma = 0;
    // Position i from the left weighs 2^(k - i), so "101" gives 4 + 1 = 5.
    for (int i = 1; i <= k; ++i)
        if (bits.at(i - 1) == QLatin1Char('1'))
            soma += IntPower(2, k - i);
    return soma;
}

QString NibbleToLetter(const QString& quatroBits)
{
    return QChar(char16_t(u'A' + BitTextToInt(quatroBits)));
}

QString BytesToLetters(const QByteArray& bytes)
{
    QString letras;
    letras.reserve(bytes.size() * 2);
    for (const char b : bytes) {
        const QString bits = ByteToBitText(static_cast<unsigned char>(b));
        letras += NibbleToLetter(bits.left(4));
        letras += NibbleToLetter(bits.mid(4, 4));
    }
    return letras;
}

QString ScrambleText(const QString& texto)
{
    QString bits;
    for (const char c : paraWin1252(texto))
        bits += ByteToBitText(static_cast<unsigned char>(c));

    // Rotate the whole bit text left by three places.
    const QString r = bits.mid(3) + bits.left(3);

    // Regroup from the end: the first byte comes from the last eight digits of r.
    QByteArray intermediario;
    QString grupo;
    // The bit text is a whole number of bytes, so the output bytes come out in the reverse order
    // of the rotated ones. An empty text gives an empty result.
    for (qsizetype i = r.size() - 1; i >= 0; --i) {
        grupo.prepend(r.at(i));
        if (grupo.size() == 8) {
            intermediario.append(static_cast<char>(BitTextToInt(grupo)));
            grupo.clear();
        }
    }
    return BytesToLetters(intermediario);
}
