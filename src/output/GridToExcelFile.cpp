/*
 * Exports a grid's rows to a spreadsheet file. A save dialog proposes a name built from the
 * caption and today's date, and the chosen path is checked. preencher then writes a heading row
 * and one row per record through Planilha, turning each value into a cell by its field's type. The
 * walk runs inside programWalk and puts the cursor back on the row it started from. A save error
 * is shown and ends the export; in every other case the success message is shown, even when the
 * grid has no active dataset and nothing was written.
 */
#include "GridToExcelFile.h"

#include "Campo.h"
#include "ClientDataSet.h"
#include "DBGrid.h"
#include "Dialogos.h"
#include "Dinheiro.h"
#include "Planilha.h"
#include "Progresso.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QStandardPaths>

namespace {

// The dialog opens in the user's Documents folder. The proposed name is the caption, " - Data "
// and today's date as day.month.year, with "xls" as the extension when the user types none.
QString escolherArquivo(QWidget* dono, const QString& legenda)
{
    PedidoSalvar pedido;
    pedido.dono = dono;
    pedido.titulo = QStringLiteral("Salvar como");
    pedido.filtros = {QStringLiteral("Pasta de Trabalho do Excel 97-2003 (*.xls)"),
                      QStringLiteral("Pasta de Trabalho do Excel (*.xlsx)")};
    pedido.pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    pedido.nome = legenda + QStringLiteral(" - Data ") + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    pedido.extensaoPadrao = QStringLiteral("xls");
    return Dialogos::atual().salvarArquivo(pedido);
}

// A name worth writing to: a file name that is not all blanks, in a folder that exists, with an
// extension. A cancelled dialog gives no name at all.
bool arquivoAceitavel(const QString& caminho)
{
    // Only spaces are stripped before the blank test. A cancelled dialog's empty path has an empty
    // file name and fails the first test. A relative path fails isAbsolute, whether or not its
    // folder exists.
    const QFileInfo info(caminho);
    return !info.fileName().remove(QLatin1Char(' ')).isEmpty() && info.isAbsolute() && QDir(info.path()).exists()
        && !info.suffix().isEmpty();
}

// A value in the cell its field's type asks for: amounts as numbers shown with two decimals,
// other numbers as numbers, dates as dates, everything else as its plain text (a description that
// reads "1234" stays text). An empty value leaves the cell blank.
void escrever(Planilha& planilha, int linha, int coluna, const Campo& campo, const QVariant& valor, const EstiloCelula& estilo)
{
    // Both an invalid and a null value become an empty text cell, so the cell still gets the row's
    // colours.
    if (!valor.isValid() || valor.isNull()) {
        planilha.escreverTexto(linha, coluna, QString(), estilo);
        return;
    }
    switch (campo.tipo) {
    case TipoCampo::Dinheiro: planilha.escreverDinheiro(linha, coluna, valor.value<Dinheiro>(), estilo); return;
    case TipoCampo::Data: planilha.escreverData(linha, coluna, valor.toDate(), estilo); return;
    case TipoCampo::Inteiro:
    case TipoCampo::Decimal:  // its exact decimal text, which toDouble reads
    case TipoCampo::Real: planilha.escreverNumero(linha, coluna, valor.toDouble(), estilo); return;
    default: planilha.escreverTexto(linha, coluna, campo.textoSimples(valor), estilo); return;
    }
}

void preencher(Planilha& planilha, DBGrid& grade, Progresso& progresso)
{
    ClientDataSet& ds = *grade.dataset();
    const QList<ColunaGrade>& colunas = grade.colunas();
    // ordemNaTela holds indexes into colunas in the order the user sees them. The sheet's columns
    // follow that order, not the dataset's field order.
    const QList<int> ordem = grade.ordemNaTela();

    const QPalette& cabecalho = grade.horizontalHeader()->palette();
    const EstiloCelula titulo{true, cabecalho.color(QPalette::Button), cabecalho.color(QPalette::ButtonText), QColor()};
    const EstiloCelula celula{false, grade.palette().color(QPalette::Base), grade.palette().color(QPalette::Text),
                              grade.palette().color(QPalette::Button)};

    // Each column's field and field index are looked up once here, so the loop over the records
    // reads every value by index.
    QList<const Campo*> campos;
    QList<int> indicesCampos;
    for (int indice : ordem) {
        campos << &ds.field(colunas.at(indice).campo);
        indicesCampos << ds.fieldIndex(colunas.at(indice).campo);
    }

    // A negative row means no record was current. In that case the cursor is left where the walk
    // ends.
    const int linhaAntes = ds.currentRow();
    ds.programWalk([&] {
        ds.first();
        // Headings and widths are written only when there are records, so an empty dataset gives a
        // sheet with neither titles nor rows.
        if (!ds.isEmpty()) {
            for (int i = 0; i < ordem.size(); ++i) {
                planilha.escreverTexto(0, i, colunas.at(ordem[i]).titulo, titulo);
                planilha.definirLargura(i, campos[i]->larguraExibicao());
            }
        }
        // Sheet row 0 holds the headings, so the records start at row 1. The counter therefore
        // also equals the record's 1-based position.
        for (int linha = 1; !ds.eof(); ++linha, ds.next()) {
            // Progress is reported every 200 rows (200, 400, ...), not at each row.
            if (linha % 200 == 0)
                progresso(linha, ds.recordCount());
            for (int i = 0; i < campos.size(); ++i)
                escrever(planilha, linha, i, *campos[i], ds.valueAt(ds.currentRow(), indicesCampos[i]), celula);
        }
        if (linhaAntes >= 0)
            ds.moveTo(linhaAntes);
    });
}

}  // namespace

void GridToExcelFile(QWidget* dono, DBGrid& grade, const QString& legenda)
{
    const QString caminho = escolherArquivo(dono, legenda);
    if (!arquivoAceitavel(caminho))
        return;
    // A missing or inactive dataset skips the writing. The success message below still appears.
    if (grade.dataset() && grade.dataset()->active()) {
        Planilha planilha;
        Progresso progresso(dono, QStringLiteral("Exportando a planilha..."));
        preencher(planilha, grade, progresso);
        // Only ErroPlanilha is caught here. Any other exception goes on to the caller, and the
        // success message is not shown.
        try {
            planilha.salvar(caminho);
        } catch (const ErroPlanilha& erro) {
            Dialogos::atual().mensagem(QStringLiteral("Não foi possível gravar a planilha \"%1\": %2.")
                                           .arg(QDir::toNativeSeparators(caminho), erro.motivo()));
            return;
        }
    }
    Dialogos::atual().mensagem(QStringLiteral("Procedimento concluído com sucesso!"));
}
