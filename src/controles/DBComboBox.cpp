/*
 * Binds a combo box to one field of a dataset's current row. `ligar` records the dataset and field
 * and refreshes the shown text whenever the row changes. In an editable box, typing marks the text
 * as pending in `digitado_`, and `escreverDigitado` is registered as the dataset's text writer so
 * that a post stores it. `escolher` stores a picked entry at once, and `mostrar` reloads the
 * field's value and drops the pending mark.
 */
#include "DBComboBox.h"

#include "ClientDataSet.h"
#include "GuardaErros.h"
#include "LinhaAtual.h"

#include <QLineEdit>

DBComboBox::DBComboBox(QWidget* parent)
    : QComboBox(parent)
{
    // `activated` comes only from a user's pick, not from `setCurrentIndex` in `mostrar`, so
    // showing the field's value never writes it back.
    connect(this, &QComboBox::activated, this, &DBComboBox::escolher);
    connect(this, &QComboBox::currentTextChanged, this, &DBComboBox::textoMudou);
}

void DBComboBox::ligar(ClientDataSet& dataset, const QString& campo)
{
    dataset_ = &dataset;
    campo_ = campo;
    seguirLinhaAtual(dataset, this, [this](bool outraLinha) {
        // On the same row a refresh skips a box holding unstored typing, so the typed text is not
        // replaced before it is posted.
        if (outraLinha || !digitado_)
            mostrar();
    });
    // Text typed into an editable box is stored when the row is posted, also from code.
    if (isEditable()) {
        connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
            digitado_ = true;
            executarProtegido([this] { dataset_->edit(); });
        });
        dataset.registerTextWriter(this, [this] { escreverDigitado(); });
    }
    mostrar();
}

void DBComboBox::escreverDigitado()
{
    if (!digitado_)
        return;
    const QString texto = currentText();
    dataset_->edit();
    // Cleared before storing and set again if `setText` throws, so a refused text stays pending
    // for the next post.
    digitado_ = false;
    try {
        dataset_->setText(campo_, texto);
    } catch (...) {
        digitado_ = true;
        throw;
    }
}

void DBComboBox::mostrar()
{
    digitado_ = false;
    const bool temCampo = dataset_ && dataset_->active() && dataset_->fieldIndex(campo_) >= 0;
    const QString texto = temCampo ? dataset_->value(campo_).toString() : QString();
    // `findText` gives -1 for a value missing from the list, which leaves no entry selected.
    setCurrentIndex(findText(texto, Qt::MatchExactly));
    // An editable box shows the value even when the list does not hold it.
    if (isEditable())
        setEditText(texto);
}

void DBComboBox::escolher(int indice)
{
    // A box not yet bound, or an activation with no valid entry, writes nothing.
    if (!dataset_ || indice < 0)
        return;
    const QString texto = itemText(indice);
    executarProtegido([&] {
        dataset_->edit();
        dataset_->setText(campo_, texto);
    });
}
