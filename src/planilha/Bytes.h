#pragma once
#include <QByteArray>
#include <QtEndian>

// Bytes of the Office 97-2003 binary formats, whose numbers are stored little-endian.
class Bytes
{
public:
    void u8(quint8 v) { dados.append(static_cast<char>(v)); }
    void u16(quint16 v) { anexar(v); }
    void u32(quint32 v) { anexar(v); }
    void f64(double v) { anexar(v); }
    QByteArray dados;

private:
    template <typename T>
    void anexar(T v)
    {
        char d[sizeof(T)];
        qToLittleEndian(v, d);
        dados.append(d, sizeof(T));
    }
};
