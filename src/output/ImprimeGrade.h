#pragma once
#include <QDate>
#include <QList>
#include <QPageLayout>
#include <QString>

class DBGrid;
class ReportSystem;
class ReportCanvas;
struct ReportSettings;

// The layout values of one paged listing of a grid.
struct LayoutListagem
{
    QString titulo;
    QPageLayout::Orientation orientacao;
    double x;               // left position of the title, the date line and the rows (layout units)
    double tamanhoFonte;    // of the date line, the headings and the rows (points)
    int colunas;            // the first grid columns, in the order on screen
    int linhasPorPagina;
    QList<int> colunasADireita;  // printed columns aligned right (indexes among the printed ones)
};

// The payables and receivables listings of the competência.
LayoutListagem listagemDespesas();
LayoutListagem listagemReceitas();
// The cash-flow forecast's: every column, the money ones aligned right.
LayoutListagem listagemFluxoCaixa(const QDate& inicio, const QDate& fim, int colunas, const QList<int>& colunasDeValor);
// The advance of card installments simulated or proposed on a day: every column, the money ones aligned right.
LayoutListagem listagemAntecipacao(const QDate& dia, int colunas, const QList<int>& colunasDeValor);

// The printer set-up of the windows' listings: margins, 2.5 layout units per inch, one copy, the
// preview maximised.
void configurarImpressoraListagem(ReportSettings& ajuste);

// Prints the rows of the grid's dataset as it is listed now, the first columns in the order on
// screen, in fixed-width character columns. The dataset ends on its last row.
void ImprimeGrade(ReportCanvas& canvas, DBGrid& grade, const LayoutListagem& layout);

// A window's "Imprimir": the listings' printer set-up, then the grid's rows as ImprimeGrade prints
// them, the grid hidden meanwhile.
void imprimirGrade(ReportSystem& relatorio, DBGrid& grade, const LayoutListagem& layout);

// Hides a grid while a listing walks its rows (so it does not repaint at each one) and shows it
// again however the listing ends.
class GradeOculta
{
public:
    explicit GradeOculta(DBGrid& grade);
    ~GradeOculta();
    GradeOculta(const GradeOculta&) = delete;
    GradeOculta& operator=(const GradeOculta&) = delete;

private:
    DBGrid& grade_;
};
