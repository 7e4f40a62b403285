#include "DBGrid.h"

#include "ClientDataSet.h"
#include "DelegadoGrade.h"
#include "Dialogos.h"
#include "ErroPrograma.h"
#include "GuardaErros.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

DBGrid::DBGrid(QWidget* parent)
    : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSomenteLeitura(false);
    setAlternatingRowColors(true);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setFixedWidth(18);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setSectionsMovable(true);
}

void DBGrid::setSomenteLeitura(bool somenteLeitura)
{
    somenteLeitura_ = somenteLeitura;
    setEditTriggers(somenteLeitura ? QAbstractItemView::NoEditTriggers
                                   : QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                                         | QAbstractItemView::EditKeyPressed);
}

QList<int> DBGrid::ordemNaTela() const
{
    QList<int> ordem;
    for (int visual = 0; visual < horizontalHeader()->count(); ++visual)
        ordem << horizontalHeader()->logicalIndex(visual);
    return ordem;
}

void DBGrid::ligar(ClientDataSet& dataset, const QList<ColunaGrade>& colunas)
{
    auto* anterior = modelo_;
    modelo_ = new ModeloGrade(dataset, colunas, this);
    // Connected before the view's own selection model, so the moves it makes while rows come
    // and go are known not to be the user's; after a reset (which clears the view's current
    // cell) the grid goes back to the dataset's row once the view is done.
    auto inicio = [this] { mudandoLinhas_ = true; };
    auto fim = [this] {
        mudandoLinhas_ = false;
        seguirDataset();
    };
    connect(modelo_, &QAbstractItemModel::modelAboutToBeReset, this, inicio);
    connect(modelo_, &QAbstractItemModel::rowsAboutToBeInserted, this, inicio);
    connect(modelo_, &QAbstractItemModel::rowsAboutToBeRemoved, this, inicio);
    connect(modelo_, &QAbstractItemModel::rowsInserted, this, fim);
    connect(modelo_, &QAbstractItemModel::rowsRemoved, this, fim);
    delegado_ = new DelegadoGrade(*modelo_, this);
    delegado_->teclaNoEditor = [this](QKeyEvent* tecla) { return aoTeclar && aoTeclar(tecla); };
    setModel(modelo_);
    connect(modelo_, &QAbstractItemModel::modelReset, this, fim);
    setItemDelegate(delegado_);
    delete anterior;

    const int larguraCaractere = fontMetrics().averageCharWidth();
    for (int c = 0; c < colunas.size(); ++c) {
        int largura = colunas.at(c).largura;
        if (largura <= 0) {
            const int campo = modelo_->indiceCampo(c);
            const int caracteres = campo >= 0 ? dataset.fields().at(campo).larguraExibicao() : 10;
            largura = std::max(caracteres, static_cast<int>(colunas.at(c).titulo.size())) * larguraCaractere + 8;
        }
        setColumnWidth(c, largura);
    }
    connect(&dataset, &ClientDataSet::currentRowChanged, this, &DBGrid::seguirDataset);
    seguirDataset();
}

ClientDataSet* DBGrid::dataset() const
{
    return modelo_ ? &modelo_->dataset() : nullptr;
}

const QList<ColunaGrade>& DBGrid::colunas() const
{
    static const QList<ColunaGrade> nenhuma;
    return modelo_ ? modelo_->colunas() : nenhuma;
}

void DBGrid::setSelectedIndex(int coluna)
{
    colunaSelecionada_ = std::clamp(coluna, 0, std::max(0, static_cast<int>(colunas().size()) - 1));
    seguirDataset();
}

// Puts the view's current cell on the dataset's current row, in the selected column.
void DBGrid::seguirDataset()
{
    if (!modelo_ || sincronizando_ || mudandoLinhas_)
        return;
    const int linha = dataset()->currentRow();
    const QModelIndex alvo = linha >= 0 ? modelo_->index(linha, colunaSelecionada_) : QModelIndex();
    if (alvo == currentIndex())
        return;
    sincronizando_ = true;
    setCurrentIndex(alvo);
    if (alvo.isValid())
        scrollTo(alvo);
    sincronizando_ = false;
}

void DBGrid::currentChanged(const QModelIndex& atual, const QModelIndex& anterior)
{
    // The base class hands a cell being edited to the model first.
    QTableView::currentChanged(atual, anterior);
    if (editorRecusado_ && !sincronizando_) {
        // The cell left keeps its refused text in edit: the grid goes back to it.
        QWidget* editor = editorRecusado_.data();
        sincronizando_ = true;
        setCurrentIndex(anterior);
        sincronizando_ = false;
        editor->setFocus();
        return;
    }
    if (atual.isValid())
        colunaSelecionada_ = atual.column();
    if (sincronizando_ || mudandoLinhas_ || !modelo_ || !atual.isValid() || atual.row() == dataset()->currentRow())
        return;
    // Moving to another row posts the one left; if that fails the grid goes back to it.
    executarProtegido([&] { dataset()->moveTo(atual.row()); });
    seguirDataset();
}

bool DBGrid::edit(const QModelIndex& indice, EditTrigger gatilho, QEvent* evento)
{
    const bool editando = QTableView::edit(indice, gatilho, evento);
    QWidget* editor = editando ? indexWidget(indice) : nullptr;
    if (editor && editor != editorAberto_) {
        editorAberto_ = editor;
        // While it is open on its cell, the dataset asks it for its text before anything that
        // would post the row or change the list.
        dataset()->registerTextWriter(editor, [this, editor, celula = QPersistentModelIndex(indice)] {
            if (indexWidget(celula) != editor)
                return;
            commitData(editor);
            if (editor == editorRecusado_)
                throw OperacaoInterrompida();
        });
    }
    return editando;
}

bool DBGrid::gravarEdicaoDaCelula()
{
    // indexWidget also gives the editor the delegate opened on the cell.
    if (QWidget* editor = indexWidget(currentIndex()))
        commitData(editor);
    return editorRecusado_.isNull();
}

void DBGrid::commitData(QWidget* editor)
{
    // A text is refused once: offered again unchanged (the box saying so takes the focus from the
    // editor, which commits it again, and so does every click elsewhere) it just stays in edit.
    const QString texto = DelegadoGrade::textoDoEditor(editor);
    if (editor == editorRecusado_ && texto == textoRecusado_)
        return;
    editorRecusado_ = editor;
    textoRecusado_ = texto;
    QTableView::commitData(editor);
    if (!modelo_ || !modelo_->entradaRecusada())
        editorRecusado_.clear();
}

void DBGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint dica)
{
    // A refused text stays in its cell for the user to correct; Esc still drops it.
    if (editor == editorRecusado_ && dica != QAbstractItemDelegate::RevertModelCache) {
        editor->setFocus();
        return;
    }
    editorRecusado_.clear();
    QTableView::closeEditor(editor, dica);
    // Esc in a cell cancels the row's edit, as in the grid's own Esc.
    if (dica == QAbstractItemDelegate::RevertModelCache && modelo_)
        executarProtegido([&] { dataset()->cancel(); });
}

void DBGrid::mousePressEvent(QMouseEvent* evento)
{
    // A click on another cell first offers the text of a refused cell again; while it is still
    // refused, the click changes nothing (not even the highlighted cell).
    if (editorRecusado_ && indexAt(evento->position().toPoint()) != currentIndex() && !gravarEdicaoDaCelula()) {
        editorRecusado_->setFocus();
        return;
    }
    QTableView::mousePressEvent(evento);
}

bool DBGrid::ultimaLinha() const
{
    return dataset()->currentRow() >= dataset()->recordCount() - 1;
}

void DBGrid::keyPressEvent(QKeyEvent* evento)
{
    if (aoTeclar && aoTeclar(evento))
        return;
    if (!modelo_ || !dataset()->active() || somenteLeitura_) {
        QTableView::keyPressEvent(evento);
        return;
    }
    ClientDataSet& ds = *dataset();
    const bool ctrl = evento->modifiers() & Qt::ControlModifier;
    switch (evento->key()) {
    case Qt::Key_Insert:
        executarProtegido([&] { ds.insert(); });
        return;
    case Qt::Key_Delete:
        if (!ctrl)
            break;
        executarProtegido([&] {
            if (!ds.isEmpty() && Dialogos::atual().confirmar(QStringLiteral("Delete record?")))
                ds.deleteRecord();
        });
        return;
    case Qt::Key_Escape:
        executarProtegido([&] { ds.cancel(); });
        return;
    case Qt::Key_Down:
        if (!ds.isEmpty() && !ultimaLinha())
            break;
        // Past the last row a new row is appended, unless the new row is still untouched.
        executarProtegido([&] {
            if (!(ds.state() == ClientDataSet::State::Insert && !ds.modified()))
                ds.append();
        });
        return;
    default:
        break;
    }
    QTableView::keyPressEvent(evento);
}
