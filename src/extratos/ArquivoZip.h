#pragma once
#include <QByteArray>
#include <QString>

#include <optional>

// A ZIP archive held in memory, read through minizip.
class ArquivoZip
{
public:
    explicit ArquivoZip(const QByteArray& conteudo);
    ~ArquivoZip();
    ArquivoZip(const ArquivoZip&) = delete;
    ArquivoZip& operator=(const ArquivoZip&) = delete;

    // False when the bytes are not a ZIP archive.
    bool aberto() const { return zip_ != nullptr; }

    // The uncompressed bytes of a member (the name compared without regard to case); nothing when
    // the archive lacks it. Raises ErroExtrato when the member is damaged or would unpack to more
    // than any spreadsheet needs (a ZIP bomb).
    std::optional<QByteArray> ler(const QString& nome);

    struct Memoria
    {
        const QByteArray* dados;
        qint64 posicao;
    };

private:
    Memoria memoria_;
    void* zip_ = nullptr;
};
