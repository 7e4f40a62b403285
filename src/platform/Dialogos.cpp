/*
 * Keeps the installed dialogs, falling back to a Qt instance, and reads a chosen file whole. Read
 * failures are reported through the same dialogs.
 */
#include "Dialogos.h"
#include "DialogosQt.h"

#include <QFile>
#include <QFileInfo>

namespace {
Dialogos* instalados = nullptr;
}

Dialogos& Dialogos::atual()
{
    // Built on the first call and kept for the rest of the program.
    static DialogosQt padrao;
    return instalados ? *instalados : padrao;
}

void Dialogos::instalar(Dialogos* dialogos)
{
    instalados = dialogos;
}

std::optional<ArquivoAberto> abrirArquivoEscolhido(const PedidoAbrir& pedido)
{
    const QString caminho = Dialogos::atual().abrirArquivo(pedido);
    if (caminho.isEmpty())
        return std::nullopt;
    QFile arquivo(caminho);
    // A file that vanished or is unreadable is reported here; the caller gets nothing.
    if (!arquivo.open(QIODevice::ReadOnly)) {
        Dialogos::atual().mensagem(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(caminho, arquivo.errorString()));
        return std::nullopt;
    }
    return ArquivoAberto{caminho, QFileInfo(caminho).fileName(), arquivo.readAll()};
}
