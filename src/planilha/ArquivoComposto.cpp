#include "ArquivoComposto.h"

#include "Bytes.h"
#include "Planilha.h"

namespace {

constexpr int TamanhoSetor = 512;
constexpr quint32 FimDaCadeia = 0xFFFFFFFE;
constexpr quint32 SetorLivre = 0xFFFFFFFF;
constexpr quint32 SetorDaFat = 0xFFFFFFFD;
constexpr quint32 SemEntrada = 0xFFFFFFFF;
constexpr int EntradasDifatNoCabecalho = 109;
constexpr int EntradasPorSetorDaFat = TamanhoSetor / 4;

// A 128-byte directory entry; type 0 is an unused entry.
QByteArray entrada(const QString& nome, quint8 tipo, quint32 filho, quint32 inicio, quint32 tamanho)
{
    Bytes e;
    for (QChar c : nome)
        e.u16(c.unicode());
    e.dados.append(64 - e.dados.size(), '\0');
    e.u16(nome.isEmpty() ? 0 : static_cast<quint16>(2 * (nome.size() + 1)));
    e.u8(tipo);
    e.u8(1);  // black in the red-black tree
    e.u32(SemEntrada);  // left sibling
    e.u32(SemEntrada);  // right sibling
    e.u32(filho);
    e.dados.append(16 + 4 + 8 + 8, '\0');  // class id, state bits, creation and modification times
    e.u32(inicio);
    e.u32(tamanho);
    e.u32(0);  // high part of the size
    return e.dados;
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

    Bytes arquivo;
    arquivo.dados.reserve(TamanhoSetor * (1 + setoresFluxo + 1 + setoresFat));
    arquivo.dados.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    arquivo.dados.append(16, '\0');  // class id
    arquivo.u16(0x003E);             // minor version
    arquivo.u16(0x0003);             // major version: 512-byte sectors
    arquivo.u16(0xFFFE);             // little-endian
    arquivo.u16(9);                  // sector size 2^9
    arquivo.u16(6);                  // mini sector size 2^6
    arquivo.dados.append(6, '\0');
    arquivo.u32(0);  // directory sectors (always 0 in version 3)
    arquivo.u32(setoresFat);
    arquivo.u32(setorDiretorio);
    arquivo.u32(0);            // transaction signature
    arquivo.u32(0x1000);       // mini stream cutoff
    arquivo.u32(FimDaCadeia);  // no mini allocation table
    arquivo.u32(0);
    arquivo.u32(FimDaCadeia);  // no further allocation-table list sectors
    arquivo.u32(0);
    for (quint32 i = 0; i < EntradasDifatNoCabecalho; ++i)
        arquivo.u32(i < setoresFat ? primeiroSetorFat + i : SetorLivre);

    arquivo.dados.append(fluxo);

    arquivo.dados.append(entrada(QStringLiteral("Root Entry"), 5, 1, FimDaCadeia, 0));
    arquivo.dados.append(entrada(nomeFluxo, 2, SemEntrada, 0, tamanhoFluxo));
    arquivo.dados.append(entrada(QString(), 0, SemEntrada, 0, 0));
    arquivo.dados.append(entrada(QString(), 0, SemEntrada, 0, 0));

    for (quint32 setor = 0; setor < setoresFat * EntradasPorSetorDaFat; ++setor) {
        if (setor + 1 < setoresFluxo)
            arquivo.u32(setor + 1);
        else if (setor + 1 == setoresFluxo || setor == setorDiretorio)
            arquivo.u32(FimDaCadeia);
        else if (setor >= primeiroSetorFat && setor < primeiroSetorFat + setoresFat)
            arquivo.u32(SetorDaFat);
        else
            arquivo.u32(SetorLivre);
    }
    return arquivo.dados;
}
