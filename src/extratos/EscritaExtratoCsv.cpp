/*
 * Writes statement lines back out as a CSV in a layout's columns, formatting each field as the
 * layout reads it. extratoCsv builds a grid of strings, the ignored heading lines first, then one
 * row per statement line, and hands it to arquivoCsv, which quotes the fields that need it and
 * encodes the text.
 */
#include "EscritaExtratoCsv.h"

#include "Win1252.h"

#include <algorithm>

namespace {

QString valor(Dinheiro v, const LayoutExtrato& layout)
{
    // Every comma in the formatted amount becomes the layout's decimal mark.
    return v.formatado(false).replace(QLatin1Char(','), layout.marcaDecimal);
}

QString textoDoTipo(TipoLinhaExtrato tipo, const LayoutExtrato& layout)
{
    // QMap runs in key order, so the text used is the alphabetically first one mapped to the type;
    // empty when the layout has none.
    for (auto [texto, doTexto] : layout.tiposPorTexto.asKeyValueRange())
        if (doTexto == tipo)
            return texto;
    return QString();
}

QString campo(const LinhaExtrato& l, ColunaExtrato coluna, const LayoutExtrato& layout)
{
    switch (coluna) {
    case ColunaExtrato::DataVenda:
        return l.dataVenda.toString(layout.formatoData);
    case ColunaExtrato::DataPrevista:
        return l.dataPrevista.toString(layout.formatoData);
    case ColunaExtrato::DataPagamento:
        return l.dataPagamento.toString(layout.formatoData);
    case ColunaExtrato::ValorBruto:
        return valor(l.valorBruto, layout);
    case ColunaExtrato::ValorLiquido:
        return valor(l.valorLiquido, layout);
    case ColunaExtrato::Taxa:
        return valor(l.taxa, layout);
    case ColunaExtrato::Parcela:
        return QString::number(l.parcela);
    case ColunaExtrato::TotalParcelas:
        return QString::number(l.totalParcelas);
    case ColunaExtrato::ParcelaDeTotal:
        return QStringLiteral("%1/%2").arg(l.parcela).arg(l.totalParcelas);
    case ColunaExtrato::Autorizacao:
        return l.autorizacao;
    case ColunaExtrato::Nsu:
        return l.nsu;
    case ColunaExtrato::Bandeira:
        return l.bandeira;
    case ColunaExtrato::Tipo:
        return textoDoTipo(l.tipo, layout);
    }
    // Reached only for a value outside the enum.
    return QString();
}

} // namespace

QByteArray arquivoCsv(const QList<QStringList>& linhas, QChar separador, CodificacaoTexto codificacao, bool marcaUtf8, bool crlf)
{
    QString texto;
    for (const QStringList& linha : linhas) {
        QStringList campos;
        for (QString campo : linha) {
            // A field is quoted when the reader would otherwise split it, with inner quotes
            // doubled: a"b is written "a""b".
            if (campo.contains(separador) || campo.contains(QLatin1Char('"')) || campo.contains(QLatin1Char('\n')) || campo.contains(QLatin1Char('\r')))
                campo = QLatin1Char('"') + campo.replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
            campos << campo;
        }
        texto += campos.join(separador) + (crlf ? QStringLiteral("\r\n") : QStringLiteral("\n"));
    }
    // For Windows-1252 the marcaUtf8 flag has no effect.
    if (codificacao == CodificacaoTexto::Windows1252)
        return paraWin1252(texto);
    return (marcaUtf8 ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + texto.toUtf8();
}

QByteArray extratoCsv(const QList<LinhaExtrato>& linhas, const LayoutExtrato& layout)
{
    // One cell past the highest index, so gaps between mapped columns stay empty: indices 0 and 3
    // give rows of 4 cells.
    int colunas = 0;
    for (int indice : layout.colunas)
        colunas = std::max(colunas, indice + 1);
    QList<QStringList> celulas;
    for (int n = 1; n <= layout.linhasIgnoradas; ++n)
        celulas << QStringList(colunas);
    // With a single ignored line, first and last are the same row, so a column at index 0 writes
    // its name over the title.
    if (layout.linhasIgnoradas > 0) {
        celulas.first()[0] = QStringLiteral("Extrato de recebimentos");
        for (auto [coluna, indice] : layout.colunas.asKeyValueRange())
            celulas.last()[indice] = nomeDaColuna(coluna);
    }
    for (const LinhaExtrato& l : linhas) {
        QStringList linha(colunas);
        for (auto [coluna, indice] : layout.colunas.asKeyValueRange())
            linha[indice] = campo(l, coluna, layout);
        celulas << linha;
    }
    // Written with the default of no UTF-8 mark and CRLF line ends.
    return arquivoCsv(celulas, layout.separador, layout.codificacao);
}
