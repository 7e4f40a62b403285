/*
 * Opens a ZIP archive held in a QByteArray by giving minizip a set of file callbacks that read
 * from that array through a Memoria cursor, then unpacks one named member at a time into a new
 * array. The archive keeps a pointer to the caller's bytes rather than a copy, so those bytes must
 * outlive the ArquivoZip. Writing always fails, and a seek can never leave the bytes.
 */
#include "ArquivoZip.h"

#include "ErroExtrato.h"

#include <unzip.h>

#include <cstring>

namespace {

// Far above any statement's sheet, far below what would exhaust the memory.
constexpr qint64 MaiorMembro = 256 * 1024 * 1024;

// minizip's file functions over the bytes in memory.
voidpf abrir(voidpf memoria, const void*, int)
{
    // The opaque pointer handed back here is the &memoria_ from the callback table; minizip passes
    // it as the stream to every other callback.
    return memoria;
}

uLong lerBytes(voidpf, voidpf fluxo, void* destino, uLong tamanho)
{
    auto& m = *static_cast<ArquivoZip::Memoria*>(fluxo);
    // Clamped so that a read past the end copies nothing: with 100 bytes, posicao 90 and tamanho
    // 64, it copies 10.
    const qint64 quantos = qBound<qint64>(0, m.dados->size() - m.posicao, tamanho);
    std::memcpy(destino, m.dados->constData() + m.posicao, quantos);
    m.posicao += quantos;
    return static_cast<uLong>(quantos);
}

uLong escrever(voidpf, voidpf, const void*, uLong)
{
    return 0;
}

ZPOS64_T posicao(voidpf, voidpf fluxo)
{
    return static_cast<ZPOS64_T>(static_cast<ArquivoZip::Memoria*>(fluxo)->posicao);
}

long mover(voidpf, voidpf fluxo, ZPOS64_T deslocamento, int origem)
{
    auto& m = *static_cast<ArquivoZip::Memoria*>(fluxo);
    // Any origin other than SET or CUR counts from the end.
    const qint64 base = origem == ZLIB_FILEFUNC_SEEK_SET ? 0 : origem == ZLIB_FILEFUNC_SEEK_CUR ? m.posicao : m.dados->size();
    const qint64 nova = base + static_cast<qint64>(deslocamento);
    // A seek before the start or past the end fails with -1 and leaves the cursor where it was.
    if (nova < 0 || nova > m.dados->size())
        return -1;
    m.posicao = nova;
    return 0;
}

int fechar(voidpf, voidpf)
{
    return 0;
}

int erro(voidpf, voidpf)
{
    return 0;
}

} // namespace

ArquivoZip::ArquivoZip(const QByteArray& conteudo)
    : memoria_{&conteudo, 0}
{
    zlib_filefunc64_def funcoes{abrir, lerBytes, escrever, posicao, mover, fechar, erro, &memoria_};
    // The name is ignored by abrir; zip_ stays null when the bytes are not a ZIP, which aberto()
    // reports.
    zip_ = unzOpen2_64("", &funcoes);
}

ArquivoZip::~ArquivoZip()
{
    if (zip_)
        unzClose(zip_);
}

std::optional<QByteArray> ArquivoZip::ler(const QString& nome)
{
    // A case flag of 2 makes minizip compare names without regard to case.
    if (!zip_ || unzLocateFile(zip_, nome.toUtf8().constData(), 2) != UNZ_OK)
        return std::nullopt;
    const auto danificado = [&] {
        return ErroExtrato(0, QStringLiteral("O arquivo XLSX está danificado: não foi possível descompactar %1.").arg(nome));
    };
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(zip_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK || unzOpenCurrentFile(zip_) != UNZ_OK)
        throw danificado();
    QByteArray bytes;
    // The size in the member's header is only what the archive claims, so the reservation is
    // capped at the limit.
    bytes.reserve(static_cast<qsizetype>(qMin<ZPOS64_T>(info.uncompressed_size, MaiorMembro)));
    char bloco[65536];
    int lidos = 0;
    while ((lidos = unzReadCurrentFile(zip_, bloco, sizeof bloco)) > 0) {
        // Checked before appending, so the array never grows past MaiorMembro; the member is
        // closed before throwing.
        if (bytes.size() + lidos > MaiorMembro) {
            unzCloseCurrentFile(zip_);
            throw ErroExtrato(0, QStringLiteral("O arquivo XLSX é grande demais: %1 passa de %2 MB descompactado.")
                                     .arg(nome).arg(MaiorMembro / (1024 * 1024)));
        }
        bytes.append(bloco, lidos);
    }
    // Closing checks the member's CRC once it was read to the end.
    if (unzCloseCurrentFile(zip_) != UNZ_OK || lidos < 0)
        throw danificado();
    return bytes;
}
