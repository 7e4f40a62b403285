#include "EscritorXls.h"

#include "ArquivoComposto.h"
#include "Bytes.h"
#include "Planilha.h"

#include <QHash>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace {

// Record types of the BIFF8 format.
enum Registro : quint16 {
    BOF = 0x0809,
    EOF_ = 0x000A,
    CODEPAGE = 0x0042,
    WINDOW1 = 0x003D,
    DATEMODE = 0x0022,
    FONT = 0x0031,
    FORMAT = 0x041E,
    XF = 0x00E0,
    STYLE = 0x0293,
    PALETTE = 0x0092,
    BOUNDSHEET = 0x0085,
    SST = 0x00FC,
    CONTINUE = 0x003C,
    EXTSST = 0x00FF,
    COLINFO = 0x007D,
    DIMENSIONS = 0x0200,
    LABELSST = 0x00FD,
    NUMBER = 0x0203,
    BLANK = 0x0201,
    WINDOW2 = 0x023E,
};

constexpr int MaximoDadosRegistro = 8224;
constexpr quint16 PrimeiroFormatoProprio = 164;  // the first number format a file may define
constexpr quint16 CorAutomatica = 0x7FFF;
constexpr quint16 CorTextoSistema = 0x40;
constexpr quint16 CorFundoSistema = 0x41;
constexpr int XfsDeEstilo = 15;
constexpr int XfCelulaPadrao = 15;
constexpr int PrimeiroXfProprio = 16;
constexpr int CoresNaPaleta = 56;
constexpr int PrimeiraCorDaPaleta = 8;  // palette entry 0 is colour index 8
constexpr int MaximoLinhas = 65536;
constexpr int MaximoColunas = 256;

// The number format of the file for each of the sheet's: General is built in, the date and the
// amount formats are the file's own, in FORMAT records.
quint16 indiceFormato(Planilha::FormatoNumero formato)
{
    const int f = static_cast<int>(formato);
    return static_cast<quint16>(f == 0 ? 0 : PrimeiroFormatoProprio + f - 1);
}

// Text as UTF-16 with a one- or two-byte character count.
void texto(Bytes& b, const QString& t, bool contagemCurta)
{
    contagemCurta ? b.u8(static_cast<quint8>(t.size())) : b.u16(static_cast<quint16>(t.size()));
    b.u8(0x01);  // characters stored in two bytes
    for (QChar c : t)
        b.u16(c.unicode());
}

class Fluxo : public Bytes
{
public:
    void registro(quint16 tipo, const Bytes& corpo)
    {
        u16(tipo);
        u16(static_cast<quint16>(corpo.dados.size()));
        dados.append(corpo.dados);
    }
    int posicao() const { return static_cast<int>(dados.size()); }
};

Bytes bof(quint16 tipoSubfluxo)
{
    Bytes b;
    b.u16(0x0600);  // BIFF8
    b.u16(tipoSubfluxo);
    b.u16(0x0DBB);  // build
    b.u16(0x07CC);  // year
    b.u32(0);
    b.u32(0x00000006);  // lowest version that can read the file
    return b;
}

// The palette: the first colours of the format's standard palette, then the workbook's colours.
class Paleta
{
public:
    Paleta()
    {
        for (QRgb padrao : {0x000000u, 0xFFFFFFu, 0xFF0000u, 0x00FF00u, 0x0000FFu, 0xFFFF00u, 0xFF00FFu, 0x00FFFFu})
            cores_.append(QColor::fromRgb(padrao));
    }
    quint16 indice(const QColor& cor)
    {
        const QColor opaca = QColor::fromRgb(cor.rgb() & 0xFFFFFF);
        qsizetype i = cores_.indexOf(opaca);
        if (i < 0) {
            if (cores_.size() == CoresNaPaleta)
                throw ErroPlanilha(QStringLiteral("a planilha usa mais cores do que este formato comporta"));
            cores_.append(opaca);
            i = cores_.size() - 1;
        }
        return static_cast<quint16>(PrimeiraCorDaPaleta + i);
    }
    Bytes registro() const
    {
        Bytes b;
        b.u16(CoresNaPaleta);
        for (int i = 0; i < CoresNaPaleta; ++i) {
            const QColor cor = i < cores_.size() ? cores_[i] : QColor(Qt::white);
            b.u8(static_cast<quint8>(cor.red()));
            b.u8(static_cast<quint8>(cor.green()));
            b.u8(static_cast<quint8>(cor.blue()));
            b.u8(0);
        }
        return b;
    }

private:
    QList<QColor> cores_;
};

Bytes fonte(bool negrito, quint16 cor)
{
    Bytes b;
    b.u16(200);  // 10 points, in twentieths
    b.u16(0);
    b.u16(cor);
    b.u16(negrito ? 700 : 400);
    b.u16(0);  // no super- or subscript
    b.u8(0);   // no underline
    b.u8(2);   // family: swiss
    b.u8(0);   // character set
    b.u8(0);
    texto(b, QStringLiteral("Arial"), true);
    return b;
}

Bytes xfDeEstilo(bool normal)
{
    Bytes b;
    b.u16(0);
    b.u16(0);
    b.u16(0xFFF5);  // locked, a style, no parent
    b.u8(0x20);     // aligned to the bottom
    b.u8(0);
    b.u8(0);
    b.u8(normal ? 0x00 : 0xF4);
    b.u32(0);
    b.u32(0);
    b.u16(CorTextoSistema | (CorFundoSistema << 7));
    return b;
}

Bytes xfDeCelula(quint16 indiceFonte, quint16 formato, int corBorda, int corFundo)
{
    Bytes b;
    b.u16(indiceFonte);
    b.u16(formato);
    b.u16(0x0001);  // locked, a cell, parent style 0 (Normal)
    b.u8(0x20);
    b.u8(0);
    b.u8(0);
    b.u8(0xFC);  // number format, font, alignment, border, fill and protection are this XF's own
    const bool borda = corBorda >= 0;
    const quint32 icvBorda = borda ? static_cast<quint32>(corBorda) : CorTextoSistema;
    b.u32((borda ? 0x1111u : 0u) | (icvBorda << 16) | (icvBorda << 23));
    b.u32(icvBorda | (icvBorda << 7) | ((corFundo >= 0 ? 1u : 0u) << 26));  // pattern 1: solid
    b.u16(static_cast<quint16>((corFundo >= 0 ? corFundo : CorTextoSistema) | (CorFundoSistema << 7)));
    return b;
}

// Widths in 1/256 of a character, with the cell padding spreadsheets add to a width in characters.
quint16 larguraColuna(double caracteres)
{
    const double pixels = std::floor(caracteres * 7 + 0.5) + 5;
    return static_cast<quint16>(std::clamp(pixels / 7 * 256, 0.0, 65535.0));
}

// The shared string table and its index, split into CONTINUE records where it outgrows one record.
void tabelaDeTextos(Fluxo& fluxo, const QStringList& textos, quint32 usos)
{
    const int porGrupo = std::max<int>(8, static_cast<int>(textos.size() / 128 + 1));
    Bytes indice;
    indice.u16(static_cast<quint16>(porGrupo));

    Bytes corpo;
    corpo.u32(usos);
    corpo.u32(static_cast<quint32>(textos.size()));
    quint16 tipo = SST;
    auto fechar = [&] {
        fluxo.registro(tipo, corpo);
        corpo = Bytes();
        tipo = CONTINUE;
    };
    for (qsizetype i = 0; i < textos.size(); ++i) {
        const QString& t = textos[i];
        if (corpo.dados.size() + 5 > MaximoDadosRegistro)
            fechar();
        if (i % porGrupo == 0) {
            indice.u32(static_cast<quint32>(fluxo.posicao() + 4 + corpo.dados.size()));
            indice.u16(static_cast<quint16>(4 + corpo.dados.size()));
            indice.u16(0);
        }
        corpo.u16(static_cast<quint16>(t.size()));
        corpo.u8(0x01);
        for (QChar c : t) {
            if (corpo.dados.size() + 2 > MaximoDadosRegistro) {
                fechar();
                corpo.u8(0x01);  // a string carried on repeats its character width
            }
            corpo.u16(c.unicode());
        }
    }
    fechar();
    fluxo.registro(EXTSST, indice);
}

}  // namespace

QByteArray arquivoXls(const Planilha& planilha)
{
    std::vector<Planilha::Celula> celulas = planilha.celulas();
    std::stable_sort(celulas.begin(), celulas.end(), [](const auto& a, const auto& b) {
        return a.linha != b.linha ? a.linha < b.linha : a.coluna < b.coluna;
    });
    int primeiraLinha = 0, ultimaLinha = -1, primeiraColuna = 0, ultimaColuna = -1;
    if (!celulas.empty()) {
        primeiraLinha = celulas.front().linha;
        ultimaLinha = celulas.back().linha;
        primeiraColuna = MaximoColunas;
        for (const auto& c : celulas) {
            primeiraColuna = std::min(primeiraColuna, c.coluna);
            ultimaColuna = std::max(ultimaColuna, c.coluna);
        }
    }
    for (int coluna : planilha.larguras().keys())
        ultimaColuna = std::max(ultimaColuna, coluna);
    if (ultimaLinha >= MaximoLinhas || ultimaColuna >= MaximoColunas || primeiraLinha < 0 || primeiraColuna < 0)
        throw ErroPlanilha(QStringLiteral("o formato do Excel 97-2003 comporta até 65.536 linhas e 256 colunas"));

    // Fonts, colours and cell formats of the styles: each style gives an XF per number format.
    Paleta paleta;
    QList<Bytes> fontes;
    QList<QPair<bool, quint16>> chavesFontes;
    QList<Bytes> xfs;
    for (const EstiloCelula& estilo : planilha.estilos()) {
        const QPair<bool, quint16> chave(estilo.negrito, estilo.fonte.isValid() ? paleta.indice(estilo.fonte) : CorAutomatica);
        qsizetype f = chavesFontes.indexOf(chave);
        if (f < 0) {
            chavesFontes.append(chave);
            fontes.append(fonte(chave.first, chave.second));
            f = fontes.size() - 1;
        }
        const quint16 indiceFonte = static_cast<quint16>(5 + f);  // font index 4 does not exist
        const int borda = estilo.borda.isValid() ? paleta.indice(estilo.borda) : -1;
        const int fundo = estilo.fundo.isValid() ? paleta.indice(estilo.fundo) : -1;
        for (int f = 0; f < Planilha::QuantosFormatos; ++f)
            xfs.append(xfDeCelula(indiceFonte, indiceFormato(static_cast<Planilha::FormatoNumero>(f)), borda, fundo));
    }

    QStringList textos;
    QHash<QString, quint32> indiceTexto;
    quint32 usos = 0;
    for (const auto& c : celulas) {
        if (!c.ehTexto || c.texto.isEmpty())
            continue;
        ++usos;
        if (!indiceTexto.contains(c.texto)) {
            indiceTexto.insert(c.texto, static_cast<quint32>(textos.size()));
            textos.append(c.texto);
        }
    }

    Fluxo fluxo;
    fluxo.registro(BOF, bof(0x0005));
    Bytes b;
    b.u16(1200);  // UTF-16
    fluxo.registro(CODEPAGE, b);
    b = Bytes();
    for (quint16 v : {0, 0, 0x3000, 0x2000, 0x0038, 0, 0, 1, 0x0258})
        b.u16(v);
    fluxo.registro(WINDOW1, b);
    b = Bytes();
    b.u16(0);  // dates count from 1900
    fluxo.registro(DATEMODE, b);
    for (int i = 0; i < 4; ++i)
        fluxo.registro(FONT, fonte(false, CorAutomatica));
    for (const Bytes& f : fontes)
        fluxo.registro(FONT, f);
    for (int f = 1; f < Planilha::QuantosFormatos; ++f) {
        const auto formato = static_cast<Planilha::FormatoNumero>(f);
        b = Bytes();
        b.u16(indiceFormato(formato));
        texto(b, QString::fromLatin1(Planilha::codigoDoFormato(formato)), false);
        fluxo.registro(FORMAT, b);
    }
    for (int i = 0; i < XfsDeEstilo; ++i)
        fluxo.registro(XF, xfDeEstilo(i == 0));
    fluxo.registro(XF, xfDeCelula(0, 0, -1, -1));
    for (const Bytes& xf : xfs)
        fluxo.registro(XF, xf);
    b = Bytes();
    b.u16(0x8000);  // the built-in style Normal, on XF 0
    b.u8(0);
    b.u8(0xFF);
    fluxo.registro(STYLE, b);
    fluxo.registro(PALETTE, paleta.registro());
    const int posicaoFolha = fluxo.posicao() + 4;
    b = Bytes();
    b.u32(0);  // where the sheet starts, filled in below
    b.u8(0);   // visible
    b.u8(0);   // a worksheet
    texto(b, QString::fromLatin1(Planilha::NomeDaFolha), true);
    fluxo.registro(BOUNDSHEET, b);
    tabelaDeTextos(fluxo, textos, usos);
    fluxo.registro(EOF_, Bytes());
    qToLittleEndian(static_cast<quint32>(fluxo.posicao()), fluxo.dados.data() + posicaoFolha);

    fluxo.registro(BOF, bof(0x0010));
    for (auto [coluna, largura] : planilha.larguras().asKeyValueRange()) {
        b = Bytes();
        b.u16(static_cast<quint16>(coluna));
        b.u16(static_cast<quint16>(coluna));
        b.u16(larguraColuna(largura));
        b.u16(XfCelulaPadrao);
        b.u16(0);
        b.u16(0);
        fluxo.registro(COLINFO, b);
    }
    b = Bytes();
    b.u32(static_cast<quint32>(primeiraLinha));
    b.u32(static_cast<quint32>(ultimaLinha + 1));
    b.u16(static_cast<quint16>(primeiraColuna));
    b.u16(static_cast<quint16>(celulas.empty() ? 0 : ultimaColuna + 1));
    b.u16(0);
    fluxo.registro(DIMENSIONS, b);
    for (const auto& c : celulas) {
        b = Bytes();
        b.u16(static_cast<quint16>(c.linha));
        b.u16(static_cast<quint16>(c.coluna));
        b.u16(static_cast<quint16>(PrimeiroXfProprio + Planilha::QuantosFormatos * c.estilo + static_cast<int>(c.formato)));
        if (!c.ehTexto) {
            b.f64(c.numero);
            fluxo.registro(NUMBER, b);
        } else if (c.texto.isEmpty()) {
            fluxo.registro(BLANK, b);
        } else {
            b.u32(indiceTexto.value(c.texto));
            fluxo.registro(LABELSST, b);
        }
    }
    b = Bytes();
    b.u16(0x06B6);  // grid lines, headers, zeros, outline symbols; the selected and shown sheet
    b.u16(0);
    b.u16(0);
    b.u32(CorTextoSistema);
    b.u16(0);
    b.u16(0);
    b.u32(0);
    fluxo.registro(WINDOW2, b);
    fluxo.registro(EOF_, Bytes());

    return arquivoComposto(QStringLiteral("Workbook"), fluxo.dados);
}
