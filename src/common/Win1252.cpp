#include "Win1252.h"

namespace {

// Code points of bytes 0x80..0x9F; the rest of the page equals Latin-1. 0 marks a byte the page
// leaves undefined: it stands for the control character of the same number, as on Windows.
constexpr char16_t faixa80a9F[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

char byteDe(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    if (c <= 0x9F && faixa80a9F[c - 0x80] == 0)
        return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (faixa80a9F[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

QByteArray paraWin1252(const QString& texto)
{
    QByteArray bytes;
    bytes.reserve(texto.size());
    for (const QChar c : texto)
        bytes.append(byteDe(c.unicode()));
    return bytes;
}

QString deWin1252(const QByteArray& bytes)
{
    QString texto;
    texto.reserve(bytes.size());
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        const char16_t c = (u >= 0x80 && u <= 0x9F && faixa80a9F[u - 0x80]) ? faixa80a9F[u - 0x80] : u;
        texto.append(QChar(c));
    }
    return texto;
}
