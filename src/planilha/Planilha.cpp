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

const char* Planilha::codigoDoFormato(FormatoNumero formato)
{
    switch (formato) {
    case FormatoNumero::Data: return "dd/mm/yyyy";
    case FormatoNumero::Dinheiro: return "#,##0.00";
    case FormatoNumero::Geral: break;
    }
    return nullptr;
}

void Planilha::escreverTexto(int linha, int coluna, const QString& texto, const EstiloCelula& estilo)
{
    celulas_.push_back({linha, coluna, FormatoNumero::Geral, true, texto, 0, indiceEstilo(estilo)});
}

void Planilha::escreverNumero(int linha, int coluna, double numero, const EstiloCelula& estilo)
{
    celulas_.push_back({linha, coluna, FormatoNumero::Geral, false, QString(), numero, indiceEstilo(estilo)});
}

void Planilha::escreverDinheiro(int linha, int coluna, Dinheiro valor, const EstiloCelula& estilo)
{
    // The cents are exact in a double and one division gives the double nearest the amount; a
    // double tells apart every decimal of up to 15 significant digits, which is also all the
    // spreadsheets keep. So the amounts of a NUMERIC(15,2) column reach the sheet to the cent; a
    // larger one (a running total) would arrive rounded, and the file is refused instead.
    if (!valor.cabeNaColuna() && !valorInexato_)
        valorInexato_ = valor;
    celulas_.push_back({linha, coluna, FormatoNumero::Dinheiro, false, QString(),
                        static_cast<double>(valor.centavos()) / 100.0, indiceEstilo(estilo)});
}

void Planilha::escreverData(int linha, int coluna, const QDate& data, const EstiloCelula& estilo)
{
    // The spreadsheets count days from 30/12/1899 but take 1900 for a leap year, so their dates
    // are right only from 01/03/1900 on. A null date sorts before and gives an empty text.
    static const QDate inicioDasDatas(1899, 12, 30);
    static const QDate primeiraDataCerta(1900, 3, 1);
    if (data < primeiraDataCerta) {
        escreverTexto(linha, coluna, data.toString(QStringLiteral("dd/MM/yyyy")), estilo);
        return;
    }
    celulas_.push_back({linha, coluna, FormatoNumero::Data, false, QString(),
                        static_cast<double>(inicioDasDatas.daysTo(data)), indiceEstilo(estilo)});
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
    if (valorInexato_)
        throw ErroPlanilha(QStringLiteral("o valor %1 tem mais algarismos do que a planilha guarda sem arredondar")
                               .arg(valorInexato_->formatado()));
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
