#include "ArquivoComposto.h"

#include "Planilha.h"

#include <QtEndian>

namespace {

constexpr int TamanhoSetor = 512;
constexpr quint32 FimDaCadeia = 0xFFFFFFFE;
constexpr quint32 SetorLivre = 0xFFFFFFFF;
constexpr quint32 SetorDaFat = 0xFFFFFFFD;
constexpr quint32 SemEntrada = 0xFFFFFFFF;
constexpr int EntradasDifatNoCabecalho = 109;
constexpr int EntradasPorSetorDaFat = TamanhoSetor / 4;

void u16(QByteArray& b, quint16 v)
{
    char d[2];
    qToLittleEndian(v, d);
    b.append(d, 2);
}

void u32(QByteArray& b, quint32 v)
{
    char d[4];
    qToLittleEndian(v, d);
    b.append(d, 4);
}

// A 128-byte directory entry; type 0 is an unused entry.
QByteArray entrada(const QString& nome, quint8 tipo, quint32 filho, quint32 inicio, quint32 tamanho)
{
    QByteArray e;
    for (QChar c : nome)
        u16(e, c.unicode());
    e.append(64 - e.size(), '\0');
    u16(e, nome.isEmpty() ? 0 : static_cast<quint16>(2 * (nome.size() + 1)));
    e.append(static_cast<char>(tipo));
    e.append(static_cast<char>(1));  // black in the red-black tree
    u32(e, SemEntrada);              // left sibling
    u32(e, SemEntrada);              // right sibling
    u32(e, filho);
    e.append(16 + 4 + 8 + 8, '\0');  // class id, state bits, creation and modification times
    u32(e, inicio);
    u32(e, tamanho);
    u32(e, 0);  // high part of the size
    return e;
}

}  // namespace

QByteArray arquivoComposto(const QString& nomeFluxo, QByteArray fluxo)
{
    if (fluxo.size() < 4096)
        fluxo.append(4096 - fluxo.size(), '\0');
    const quint32 tamanhoFluxo = static_cast<quint32>(fluxo.size());
    fluxo.append((TamanhoSetor - fluxo.size() % TamanhoSetor) % TamanhoSetor, '\0');

    // Sectors: the stream, then one directory sector, then the allocation table.
    const quint32 setoresFluxo = static_cast<quint32>(fluxo.size() / TamanhoSetor);
    const quint32 setorDiretorio = setoresFluxo;
    quint32 setoresFat = 1;
    while (setoresFluxo + 1 + setoresFat > setoresFat * EntradasPorSetorDaFat)
        ++setoresFat;
    if (setoresFat > EntradasDifatNoCabecalho)
        throw ErroPlanilha(QStringLiteral("a planilha passa do tamanho que este formato comporta"));
    const quint32 primeiroSetorFat = setorDiretorio + 1;

    QByteArray arquivo;
    arquivo.reserve(TamanhoSetor * (1 + setoresFluxo + 1 + setoresFat));
    arquivo.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    arquivo.append(16, '\0');  // class id
    u16(arquivo, 0x003E);      // minor version
    u16(arquivo, 0x0003);      // major version: 512-byte sectors
    u16(arquivo, 0xFFFE);      // little-endian
    u16(arquivo, 9);           // sector size 2^9
    u16(arquivo, 6);           // mini sector size 2^6
    arquivo.append(6, '\0');
    u32(arquivo, 0);  // directory sectors (always 0 in version 3)
    u32(arquivo, setoresFat);
    u32(arquivo, setorDiretorio);
    u32(arquivo, 0);       // transaction signature
    u32(arquivo, 0x1000);  // mini stream cutoff
    u32(arquivo, FimDaCadeia);  // no mini allocation table
    u32(arquivo, 0);
    u32(arquivo, FimDaCadeia);  // no further allocation-table list sectors
    u32(arquivo, 0);
    for (quint32 i = 0; i < EntradasDifatNoCabecalho; ++i)
        u32(arquivo, i < setoresFat ? primeiroSetorFat + i : SetorLivre);

    arquivo.append(fluxo);

    arquivo.append(entrada(QStringLiteral("Root Entry"), 5, 1, FimDaCadeia, 0));
    arquivo.append(entrada(nomeFluxo, 2, SemEntrada, 0, tamanhoFluxo));
    arquivo.append(entrada(QString(), 0, SemEntrada, 0, 0));
    arquivo.append(entrada(QString(), 0, SemEntrada, 0, 0));

    for (quint32 setor = 0; setor < setoresFat * EntradasPorSetorDaFat; ++setor) {
        if (setor + 1 < setoresFluxo)
            u32(arquivo, setor + 1);
        else if (setor + 1 == setoresFluxo || setor == setorDiretorio)
            u32(arquivo, FimDaCadeia);
        else if (setor >= primeiroSetorFat && setor < primeiroSetorFat + setoresFat)
            u32(arquivo, SetorDaFat);
        else
            u32(arquivo, SetorLivre);
    }
    return arquivo;
}
