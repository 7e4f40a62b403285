#pragma once
#include "ModeloGrade.h"

#include <QPointer>
#include <QTableView>

#include <functional>

class ClientDataSet;
class DelegadoGrade;

// A data grid over a client dataset. It follows the dataset's current row and the dataset
// follows its selection. Keys: Insert opens a new row above the current one, Ctrl+Delete deletes
// the current row after "Delete record?", Down on the last row appends a row, Esc cancels the
// edit of the row (or the changes the server refused), and leaving a changed row posts it.
// A text the field refuses is reported once (not again until it is changed) and its cell stays in
// edit. An open cell is one of the dataset's bound editors: a post, a move or a list change made
// from code takes its text first, and stops (silently, the refusal has been reported) while it is
// refused.
// Errors of these operations reach the program's error handler; the grid stays usable.
class DBGrid : public QTableView
{
    Q_OBJECT
public:
    explicit DBGrid(QWidget* parent = nullptr);

    // Binds the grid to the dataset with its column list.
    void ligar(ClientDataSet& dataset, const QList<ColunaGrade>& colunas);
    ClientDataSet* dataset() const;
    ModeloGrade* modelo() const { return modelo_; }
    const QList<ColunaGrade>& colunas() const;

    // A grid that only shows its rows: no cell editing, no new or deleted rows from the keys.
    void setSomenteLeitura(bool somenteLeitura);

    // The columns in the order the user sees them (they can be dragged to another place), by
    // index in the column list.
    QList<int> ordemNaTela() const;

    // The selected column, by index in the column list.
    int selectedIndex() const { return colunaSelecionada_; }
    void setSelectedIndex(int coluna);

    // Stores the text typed in the current cell into its field; the row stays in edit. False
    // when the field refused the text: the cell stays in edit and the error has been shown.
    bool gravarEdicaoDaCelula();

    // The window's own key handling, asked first (also for keys typed in a cell's editor); true
    // when it took the key.
    std::function<bool(QKeyEvent*)> aoTeclar;

protected:
    using QTableView::edit;
    bool edit(const QModelIndex& indice, EditTrigger gatilho, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void currentChanged(const QModelIndex& atual, const QModelIndex& anterior) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint dica) override;

private:
    void seguirDataset();
    bool ultimaLinha() const;

    ModeloGrade* modelo_ = nullptr;
    DelegadoGrade* delegado_ = nullptr;
    int colunaSelecionada_ = 0;
    bool somenteLeitura_ = false;
    bool sincronizando_ = false;
    bool mudandoLinhas_ = false;  // the model is adding or removing rows: the view's moves are not the user's
    QPointer<QWidget> editorAberto_;    // the cell editor last registered with the dataset
    QPointer<QWidget> editorRecusado_;  // a cell editor whose text its field refused: it stays open
    QString textoRecusado_;             // ... and that text
};
