#pragma once
#include <QStyledItemDelegate>

#include <functional>

class QKeyEvent;

class ModeloGrade;

// The in-place editors of a data grid: a drop-down that still takes free text for columns with
// a pick list, a line edit with the field's edit mask (and its size as the limit) otherwise.
class DelegadoGrade : public QStyledItemDelegate
{
    Q_OBJECT
public:
    DelegadoGrade(ModeloGrade& modelo, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    // The text typed in one of these editors.
    static QString textoDoEditor(const QWidget* editor);

    // Keys typed in a cell's editor, offered to the grid's owner before the editor acts on them;
    // true when taken.
    std::function<bool(QKeyEvent*)> teclaNoEditor;

protected:
    bool eventFilter(QObject* editor, QEvent* evento) override;

private:
    ModeloGrade& modelo_;
};
