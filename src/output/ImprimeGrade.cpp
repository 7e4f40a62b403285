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
    return {QStringLiteral("Relação de Despesas - Competência: ") + Competencia.texto(), QPageLayout::Portrait, 1.0, 10, 6, 60, {2, 3}};
}

LayoutListagem listagemReceitas()
{
    return {QStringLiteral("Relação de Receitas - Competência: ") + Competencia.texto(), QPageLayout::Landscape, 0.38, 8.5, 10, 48, {2, 3}};
}

LayoutListagem listagemFluxoCaixa(const QDate& inicio, const QDate& fim, int colunas, const QList<int>& colunasDeValor)
{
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
constexpr int TamanhoMaximoTitulo = 65;
constexpr double YDataEmissao = 1.5;
constexpr double YCabecalhos = 2.0;
const QString Separador = QStringLiteral("   ");

// A printed column: its field, its heading and its width in characters.
struct ColunaImpressa
{
    int campo;
    QString titulo;
    int largura;
    bool aDireita;
};

QList<ColunaImpressa> colunasImpressas(DBGrid& grade, const LayoutListagem& layout)
{
    const ClientDataSet& dados = *grade.dataset();
    const QList<int> ordem = grade.ordemNaTela();
    QList<ColunaImpressa> colunas;
    for (int i = 0; i < std::min(layout.colunas, static_cast<int>(ordem.size())); ++i) {
        const ColunaGrade& coluna = grade.colunas().at(ordem.at(i));
        colunas.append({dados.fieldIndex(coluna.campo), coluna.titulo, static_cast<int>(coluna.titulo.size()),
                        layout.colunasADireita.contains(i)});
    }
    // One pass over the rows for every column's width.
    for (int linha = 0; linha < dados.recordCount(); ++linha)
        for (ColunaImpressa& c : colunas)
            c.largura = std::max(c.largura, static_cast<int>(dados.fields().at(c.campo).textoListagem(dados.valueAt(linha, c.campo)).size()));
    return colunas;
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

void imprimirLinha(ReportCanvas& canvas, const ClientDataSet& dados, const LayoutListagem& layout, const QList<ColunaImpressa>& colunas)
{
    for (int i = 0; i < colunas.size(); ++i) {
        const ColunaImpressa& c = colunas.at(i);
        const QString texto = dados.fields().at(c.campo).textoListagem(dados.valueAt(dados.currentRow(), c.campo));
        const QString cheio = c.aDireita ? texto.rightJustified(c.largura, QLatin1Char(' ')) : texto.leftJustified(c.largura, QLatin1Char('_'));
        if (i == 0)
            canvas.printLeft(layout.x, cheio);
        else
            canvas.print(Separador + cheio);
    }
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
    const QList<ColunaImpressa> colunas = colunasImpressas(grade, layout);
    topoDaPagina(canvas, layout, colunas);
    canvas.newLine();
    // The walk leaves the dataset on its last row; what follows a row change (the payables
    // totals) runs once, at its end.
    dados.programWalk([&] {
        int linhasNaPagina = 0;
        for (dados.first(); !dados.eof(); dados.next()) {
            imprimirLinha(canvas, dados, layout, colunas);
            if (++linhasNaPagina == layout.linhasPorPagina) {
                canvas.newPage();
                topoDaPagina(canvas, layout, colunas);
                linhasNaPagina = 0;
            }
            canvas.newLine();
            canvas.adjustLine();
        }
    });
}

GradeOculta::GradeOculta(DBGrid& grade)
    : grade_(grade)
{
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
        const GradeOculta oculta(grade);
        ImprimeGrade(canvas, grade, layout);
    });
}
