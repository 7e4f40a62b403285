/*
 * Writes a file under a unique temporary name beside its destination and renames it into place
 * only when the caller finishes. The constructor creates the file with mkstemps. gravar writes
 * every byte, fechar flushes and closes, and darNome renames. The destructor removes the file
 * unless darNome succeeded. falhaAoGravar turns an errno value into a Portuguese message that
 * names the folder.
 */
#include "ArquivoParcial.h"

#include "ErroPrograma.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

QString falhaAoGravar(int erro, const QString& pasta)
{
    switch (erro) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("Não há espaço no disco da pasta %1. Libere espaço ou escolha outra pasta.").arg(pasta);
    case EFBIG:
        return QStringLiteral("O arquivo passou do tamanho máximo que o disco da pasta %1 aceita. Escolha outra pasta.").arg(pasta);
    case EACCES:
    case EPERM:
        return QStringLiteral("Este usuário não tem permissão para gravar na pasta %1. Escolha outra pasta, ou peça ao "
                              "administrador que libere a gravação nela.")
            .arg(pasta);
    case EROFS:
        return QStringLiteral("A pasta %1 está num disco somente para leitura. Escolha outra pasta.").arg(pasta);
    default:
        // Any other errno gets the system's own description in parentheses.
        return QStringLiteral("Não foi possível gravar na pasta %1 (%2).").arg(pasta, QString::fromLocal8Bit(std::strerror(erro)));
    }
}

ArquivoParcial::ArquivoParcial(const QString& destino)
    : destino_(destino)
    , pasta_(QFileInfo(destino).absolutePath())
{
    static constexpr char Sufixo[] = ".parcial";
    QByteArray modelo = QFile::encodeName(destino) + ".XXXXXX" + Sufixo;
    // The second argument is the suffix length (8 for ".parcial"), so the six X's before it are
    // replaced. mkstemps writes the chosen name back into modelo, which is then decoded.
    fd_ = ::mkstemps(modelo.data(), sizeof Sufixo - 1);
    if (fd_ < 0)
        throw ErroPrograma(falhaAoGravar(errno, pasta_));
    caminho_ = QFile::decodeName(modelo);
}

ArquivoParcial::~ArquivoParcial()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (!nomeado_)
        ::unlink(QFile::encodeName(caminho_).constData());
}

void ArquivoParcial::gravar(QByteArrayView dados)
{
    while (!dados.isEmpty()) {
        // write may store fewer bytes than asked. With 10 bytes and a return of 4, the slice
        // leaves 6 for the next pass. EINTR retries the same bytes.
        const ssize_t gravados = ::write(fd_, dados.data(), static_cast<size_t>(dados.size()));
        if (gravados < 0 && errno == EINTR)
            continue;
        if (gravados < 0)
            throw ErroPrograma(falhaAoGravar(errno, pasta_));
        dados = dados.sliced(gravados);
    }
}

void ArquivoParcial::fechar()
{
    // fsync runs before close, so a full disk that shows up only when data is flushed is reported
    // here.
    if (::fsync(fd_) != 0)
        throw ErroPrograma(falhaAoGravar(errno, pasta_));
    const int resultado = ::close(fd_);
    // fd_ is cleared even when close fails, so the destructor does not close the descriptor a
    // second time.
    fd_ = -1;
    if (resultado != 0)
        throw ErroPrograma(falhaAoGravar(errno, pasta_));
}

void ArquivoParcial::liberar()
{
    ::close(fd_);
    // After this the path exists nowhere until another program creates it. The destructor still
    // unlinks whatever is there, unless darNome succeeds.
    fd_ = -1;
    ::unlink(QFile::encodeName(caminho_).constData());
}

void ArquivoParcial::darNome()
{
    // Only after a successful rename is nomeado_ set, and that flag is what stops the destructor
    // from deleting the file.
    if (::rename(QFile::encodeName(caminho_).constData(), QFile::encodeName(destino_).constData()) != 0)
        throw ErroPrograma(falhaAoGravar(errno, pasta_));
    nomeado_ = true;
}
