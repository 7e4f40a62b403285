#include "GridToExcelFile.h"

#include "Campo.h"
#include "ClientDataSet.h"
#include "DBGrid.h"
#include "Dialogos.h"
#include "Planilha.h"
#include "Progresso.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QStandardPaths>

namespace {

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
    const QFileInfo info(caminho);
    return !info.fileName().remove(QLatin1Char(' ')).isEmpty() && info.isAbsolute() && QDir(info.path()).exists()
        && !info.suffix().isEmpty();
}

void preencher(Planilha& planilha, DBGrid& grade, Progresso& progresso)
{
    ClientDataSet& ds = *grade.dataset();
    const QList<ColunaGrade>& colunas = grade.colunas();
    const QList<int> ordem = grade.ordemNaTela();

    const QPalette& cabecalho = grade.horizontalHeader()->palette();
    const EstiloCelula titulo{true, cabecalho.color(QPalette::Button), cabecalho.color(QPalette::ButtonText), QColor()};
    const EstiloCelula celula{false, grade.palette().color(QPalette::Base), grade.palette().color(QPalette::Text),
                              grade.palette().color(QPalette::Button)};

    QList<const Campo*> campos;
    QList<int> indicesCampos;
    for (int indice : ordem) {
        campos << &ds.field(colunas.at(indice).campo);
        indicesCampos << ds.fieldIndex(colunas.at(indice).campo);
    }

    const int linhaAntes = ds.currentRow();
    ds.programWalk([&] {
        ds.first();
        if (!ds.isEmpty()) {
            for (int i = 0; i < ordem.size(); ++i) {
                planilha.escreverTexto(0, i, colunas.at(ordem[i]).titulo, titulo);
                planilha.definirLargura(i, campos[i]->larguraExibicao());
            }
        }
        for (int linha = 1; !ds.eof(); ++linha, ds.next()) {
            if (linha % 200 == 0)
                progresso(linha, ds.recordCount());
            for (int i = 0; i < campos.size(); ++i) {
                const QString texto = campos[i]->textoSimples(ds.valueAt(ds.currentRow(), indicesCampos[i]));
                const QDate data = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
                if (data.isValid())
                    planilha.escreverData(linha, i, data, celula);
                else
                    planilha.escreverTexto(linha, i, texto, celula);
            }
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
    if (grade.dataset() && grade.dataset()->active()) {
        Planilha planilha;
        Progresso progresso(dono, QStringLiteral("Exportando a planilha..."));
        preencher(planilha, grade, progresso);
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
