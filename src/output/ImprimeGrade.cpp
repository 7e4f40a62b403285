/*
 * Prints a grid's rows as a fixed-width text listing on a ReportCanvas. The layout functions give
 * each window's listing its title, orientation, left position, font size, column count, page
 * length and right-aligned columns. textosDaListagem formats every cell once into a flat list and
 * widens each column to its longest text. ImprimeGrade then walks the dataset, printing one padded
 * line per record, and repeats the page top (title, issue date, underlined headings) after each
 * linhasPorPagina rows. imprimirGrade adds the listing printer settings and keeps the grid hidden
 * while the print runs.
 */
#include "ImprimeGrade.h"

#include "ClientDataSet.h"
#include "DBGrid.h"
#include "ReportCanvas.h"
#include "ReportSystem.h"
#include "ValoresGlobais.h"

#include <QDate>

#include <algorithm>

LayoutListagem listagemDespesas()
{
    // Portrait, left position 1.0, 10-point rows, the first 6 grid columns, 60 rows per page,
    // printed columns 2 and 3 aligned right.
    return {QStringLiteral("Relação de Despesas - Competência: ") + Competencia.texto(), QPageLayout::Portrait, 1.0, 10, 6, 60, {2, 3}};
}

LayoutListagem listagemReceitas()
{
    // Landscape, at 0.38 with 8.5-point rows, up to 10 columns and 48 rows per page.
    return {QStringLiteral("Relação de Receitas - Competência: ") + Competencia.texto(), QPageLayout::Landscape, 0.38, 8.5, 10, 48, {2, 3}};
}

LayoutListagem listagemFluxoCaixa(const QDate& inicio, const QDate& fim, int colunas, const QList<int>& colunasDeValor)
{
    // Both ends of the period are formatted as dd/MM/yyyy and joined by " a ".
    const QString periodo = inicio.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ") + fim.toString(QStringLiteral("dd/MM/yyyy"));
    return {QStringLiteral("Fluxo de Caixa - Período: ") + periodo, QPageLayout::Landscape, 0.38, 8.5, colunas, 48, colunasDeValor};
}

LayoutListagem listagemAntecipacao(const QDate& dia, int colunas, const QList<int>& colunasDeValor)
{
    return {QStringLiteral("Antecipação de Recebíveis - Em: ") + dia.toString(QStringLiteral("dd/MM/yyyy")), QPageLayout::Landscape, 0.38, 8.5,
            colunas, 48, colunasDeValor};
}

namespace {

const QString FonteListagem = QStringLiteral("Courier New");
const QString FonteTitulo = QStringLiteral("Arial");
constexpr double TamanhoTitulo = 12;
// Titles longer than this many characters are cut before printing.
constexpr int TamanhoMaximoTitulo = 65;
// The date line and the headings sit at fixed heights in layout units, whatever the title's size.
constexpr double YDataEmissao = 1.5;
constexpr double YCabecalhos = 2.0;
const QString Separador = QStringLiteral("   ");

// A printed column: its field, its heading and its width in characters.
struct ColunaImpressa
{
    int campo;
    QString titulo;
    int largura;
    // Right-aligned texts are padded with spaces on the left. The others are padded with
    // underscores on the right.
    bool aDireita;
};

// The printed columns and every row's texts in them, row after row: formatted once, for the
// columns' widths and then for the lines.
struct TextosDaListagem
{
    QList<ColunaImpressa> colunas;
    QStringList textos;

    // Row-major: with 4 columns, row 2 column 1 is at 2 * 4 + 1 = 9.
    const QString& texto(int linha, int coluna) const { return textos.at(linha * colunas.size() + coluna); }
};

TextosDaListagem textosDaListagem(DBGrid& grade, const LayoutListagem& layout)
{
    const ClientDataSet& dados = *grade.dataset();
    const QList<int> ordem = grade.ordemNaTela();
    TextosDaListagem listagem;
    // At most layout.colunas columns are printed, and fewer when the grid shows fewer.
    for (int i = 0; i < std::min(layout.colunas, static_cast<int>(ordem.size())); ++i) {
        const ColunaGrade& coluna = grade.colunas().at(ordem.at(i));
        // The width starts at the heading's length and grows below to the longest text of the
        // column.
        listagem.colunas.append({dados.fieldIndex(coluna.campo), coluna.titulo, static_cast<int>(coluna.titulo.size()),
                                 layout.colunasADireita.contains(i)});
    }
    listagem.textos.reserve(dados.recordCount() * listagem.colunas.size());
    // Rows are read by position through valueAt, so this pass does not move the cursor.
    // ImprimeGrade later picks each line by currentRow, which must match these positions.
    for (int linha = 0; linha < dados.recordCount(); ++linha)
        for (ColunaImpressa& c : listagem.colunas) {
            listagem.textos << dados.fields().at(c.campo).textoListagem(dados.valueAt(linha, c.campo));
            // For example, a heading "Valor R$" (8 characters) and a longest value of 10
            // characters give the column a width of 10.
            c.largura = std::max(c.largura, static_cast<int>(listagem.textos.last().size()));
        }
    return listagem;
}

void topoDaPagina(ReportCanvas& canvas, const LayoutListagem& layout, const QList<ColunaImpressa>& colunas)
{
    canvas.setFont(FonteTitulo, TamanhoTitulo);
    canvas.setUnderline(false);
    canvas.setBold(true);
    canvas.printLeft(layout.x, layout.titulo.left(TamanhoMaximoTitulo));
    canvas.newLine();
    canvas.gotoXY(layout.x, YDataEmissao);
    canvas.setFont(FonteListagem, layout.tamanhoFonte);
    canvas.printLeft(layout.x, QStringLiteral("Data Emissão: ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yy")));
    canvas.newLine();
    canvas.gotoXY(layout.x, YCabecalhos);
    canvas.setBold(true);
    canvas.setUnderline(true);
    for (int i = 0; i < colunas.size(); ++i)
        canvas.print((i == 0 ? QString() : Separador) + colunas.at(i).titulo.leftJustified(colunas.at(i).largura, QLatin1Char(' ')));
    canvas.setBold(false);
    canvas.setUnderline(false);
}

// A row as one piece of text: its columns padded to their widths, with the separator between.
void imprimirLinha(ReportCanvas& canvas, const TextosDaListagem& listagem, int linha, const LayoutListagem& layout)
{
    QString texto;
    for (int i = 0; i < listagem.colunas.size(); ++i) {
        const ColunaImpressa& c = listagem.colunas.at(i);
        if (i > 0)
            texto += Separador;
        // Padding with underscores draws a leader to the next column. For example, "Luz" in a
        // width of 8 prints as "Luz_____".
        texto += c.aDireita ? listagem.texto(linha, i).rightJustified(c.largura, QLatin1Char(' '))
                            : listagem.texto(linha, i).leftJustified(c.largura, QLatin1Char('_'));
    }
    canvas.printLeft(layout.x, texto);
}

} // namespace

void configurarImpressoraListagem(ReportSettings& ajuste)
{
    ajuste.marginLeft = 0.5;
    ajuste.marginTop = 0.5;
    ajuste.unitsPerInch = 2.5;
    ajuste.copies = 1;
    ajuste.previewMaximized = true;
}

void ImprimeGrade(ReportCanvas& canvas, DBGrid& grade, const LayoutListagem& layout)
{
    ClientDataSet& dados = *grade.dataset();
    canvas.setOrientation(layout.orientacao);
    const TextosDaListagem listagem = textosDaListagem(grade, layout);
    topoDaPagina(canvas, layout, listagem.colunas);
    // Moves below the headings so the first row does not print over them.
    canvas.newLine();
    // The walk leaves the dataset on its last row; what follows a row change (the payables
    // totals) runs once, at its end.
    dados.programWalk([&] {
        int linhasNaPagina = 0;
        for (dados.first(); !dados.eof(); dados.next()) {
            imprimirLinha(canvas, listagem, dados.currentRow(), layout);
            // With 48 rows per page, the 48th row is printed, then the page break and a new page
            // top, and the count starts again.
            if (++linhasNaPagina == layout.linhasPorPagina) {
                canvas.newPage();
                topoDaPagina(canvas, layout, listagem.colunas);
                linhasNaPagina = 0;
            }
            // This also runs after a page break, which moves the next row below the new page's
            // headings.
            canvas.newLine();
            canvas.adjustLine();
        }
    });
}

GradeOculta::GradeOculta(DBGrid& grade)
    : grade_(grade)
{
    // The grid stays hidden for the lifetime of this object. The destructor shows it again, also
    // when the listing ends by an exception.
    grade_.hide();
}

GradeOculta::~GradeOculta()
{
    grade_.show();
}

void imprimirGrade(ReportSystem& relatorio, DBGrid& grade, const LayoutListagem& layout)
{
    configurarImpressoraListagem(relatorio.settings);
    relatorio.execute([&grade, &layout](ReportCanvas& canvas) {
        // The guard lives inside the print callback, so the grid is hidden only while ImprimeGrade
        // walks the rows.
        const GradeOculta oculta(grade);
        ImprimeGrade(canvas, grade, layout);
    });
}
