/*
 * Supplies the grid's cell editors from the column settings and the dataset's field definitions.
 * createEditor picks a combo box or a line edit, setEditorData fills it from the model's edit
 * text, and setModelData hands the typed text back to the model. The model does the conversion to
 * a field value. eventFilter offers each key press to the optional teclaNoEditor callback before
 * the usual delegate handling.
 */
#include "DelegadoGrade.h"

#include "ClientDataSet.h"
#include "ModeloGrade.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

DelegadoGrade::DelegadoGrade(ModeloGrade& modelo, QObject* parent)
    : QStyledItemDelegate(parent)
    , modelo_(modelo)
{
}

QWidget* DelegadoGrade::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const ColunaGrade& coluna = modelo_.colunas().at(index.column());
    // Gives -1 while the dataset is closed or the field is missing; the editor is then a plain
    // line edit with no mask or length limit.
    const int campo = modelo_.indiceCampo(index.column());
    if (!coluna.listaEscolha.isEmpty()) {
        auto* lista = new QComboBox(parent);
        // Being editable lets the user type a value that is not in the pick list.
        lista->setEditable(true);
        lista->addItems(coluna.listaEscolha);
        return lista;
    }
    auto* linha = new QLineEdit(parent);
    if (campo >= 0) {
        const Campo& definicao = modelo_.dataset().fields().at(campo);
        // An edit mask takes precedence: the text-length limit applies only to text fields that
        // have no mask.
        if (!definicao.mascaraEdicao.isEmpty())
            linha->setInputMask(definicao.mascaraQt());
        else if (definicao.tipo == TipoCampo::Texto && definicao.tamanho > 0)
            linha->setMaxLength(definicao.tamanho);
    }
    return linha;
}

void DelegadoGrade::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString texto = index.data(Qt::EditRole).toString();
    if (auto* lista = qobject_cast<QComboBox*>(editor))
        lista->setEditText(texto);
    else if (auto* linha = qobject_cast<QLineEdit*>(editor))
        linha->setText(texto);
}

void DelegadoGrade::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    // The raw text is passed on; ModeloGrade::setData converts it through the field and decides
    // whether the row goes into edit.
    model->setData(index, textoDoEditor(editor), Qt::EditRole);
}

QString DelegadoGrade::textoDoEditor(const QWidget* editor)
{
    if (const auto* lista = qobject_cast<const QComboBox*>(editor))
        return lista->currentText();
    if (const auto* linha = qobject_cast<const QLineEdit*>(editor))
        return linha->text();
    // An editor of any other kind yields an empty string.
    return QString();
}

bool DelegadoGrade::eventFilter(QObject* editor, QEvent* evento)
{
    // A true result from the callback consumes the key, so the editor never sees it. With no
    // callback set, every event takes the default path.
    if (evento->type() == QEvent::KeyPress && teclaNoEditor && teclaNoEditor(static_cast<QKeyEvent*>(evento)))
        return true;
    return QStyledItemDelegate::eventFilter(editor, evento);
}
