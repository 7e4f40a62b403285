#include "Planilha.h"

#include "EscritorXls.h"
#include "EscritorXlsx.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Removes the temporary file unless it was renamed into place.
class ArquivoTemporario
{
public:
    explicit ArquivoTemporario(const QString& destino)
    {
        const QFileInfo info(destino);
        for (int n = 0; caminho_.isEmpty() || QFileInfo::exists(caminho_); ++n)
            caminho_ = info.absoluteDir().filePath(QStringLiteral(".~%1.%2.tmp").arg(info.fileName()).arg(n));
    }
    ~ArquivoTemporario()
    {
        if (!renomeado_)
            QFile::remove(caminho_);
    }
    const QString& caminho() const { return caminho_; }
    void renomearPara(const QString& destino)
    {
        if (std::rename(QFile::encodeName(caminho_).constData(), QFile::encodeName(destino).constData()) != 0)
            throw ErroPlanilha(QString::fromLocal8Bit(std::strerror(errno)));
        renomeado_ = true;
    }

private:
    QString caminho_;
    bool renomeado_ = false;
};

}  // namespace

void Planilha::escreverTexto(int linha, int coluna, const QString& texto, const EstiloCelula& estilo)
{
    celulas_.push_back({linha, coluna, texto, QDate(), indiceEstilo(estilo)});
}

void Planilha::escreverData(int linha, int coluna, const QDate& data, const EstiloCelula& estilo)
{
    celulas_.push_back({linha, coluna, QString(), data, indiceEstilo(estilo)});
}

void Planilha::definirLargura(int coluna, double caracteres)
{
    larguras_[coluna] = caracteres;
}

int Planilha::indiceEstilo(const EstiloCelula& estilo)
{
    // Cells of one column share a look: the last style is the likely one.
    for (qsizetype i = estilos_.size() - 1; i >= 0; --i)
        if (estilos_[i] == estilo)
            return static_cast<int>(i);
    estilos_.append(estilo);
    return static_cast<int>(estilos_.size() - 1);
}

void Planilha::salvar(const QString& caminho) const
{
    ArquivoTemporario temporario(caminho);
    if (QFileInfo(caminho).suffix().compare(QStringLiteral("xlsx"), Qt::CaseInsensitive) == 0) {
        gravarXlsx(*this, temporario.caminho());
    } else {
        QFile arquivo(temporario.caminho());
        const QByteArray conteudo = arquivoXls(*this);
        if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(conteudo) != conteudo.size() || !arquivo.flush())
            throw ErroPlanilha(arquivo.errorString());
        arquivo.close();
        if (arquivo.error() != QFileDevice::NoError)
            throw ErroPlanilha(arquivo.errorString());
    }
    temporario.renomearPara(caminho);
}
