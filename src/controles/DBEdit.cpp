/*
 * Binds a line edit to one field of a dataset's current row. Typing puts the row in edit. Both
 * `editingFinished` and the dataset's text writer go through `escreverNoCampo`, which stores only
 * while `isModified` is set. `mostrar` reloads the text together with the field's input mask and
 * length.
 */
#include "DBEdit.h"

#include "ClientDataSet.h"
#include "GuardaErros.h"
#include "LinhaAtual.h"

DBEdit::DBEdit(QWidget* parent)
    : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, [this] {
        executarProtegido([this] { dataset_->edit(); });
    });
    connect(this, &QLineEdit::editingFinished, this, &DBEdit::gravar);
}

void DBEdit::ligar(ClientDataSet& dataset, const QString& campo)
{
    dataset_ = &dataset;
    campo_ = campo;
    seguirLinhaAtual(dataset, this, [this](bool outraLinha) {
        // On the same row, a refresh keeps text still being typed and not yet stored.
        if (outraLinha || !isModified())
            mostrar();
    });
    // A post from a button or a window's close takes what is still being typed here.
    dataset.registerTextWriter(this, [this] { escreverNoCampo(); });
    mostrar();
}

void DBEdit::mostrar()
{
    const int campo = dataset_ && dataset_->active() ? dataset_->fieldIndex(campo_) : -1;
    // With no dataset, an inactive one, or an unknown field, the mask is removed and the box is
    // emptied.
    if (campo < 0) {
        setInputMask(QString());
        clear();
        return;
    }
    const Campo& definicao = dataset_->fields().at(campo);
    setInputMask(definicao.mascaraQt());
    if (definicao.tipo == TipoCampo::Texto && definicao.tamanho > 0)
        setMaxLength(definicao.tamanho);
    setText(definicao.textoEdicao(dataset_->value(campo_)));
}

void DBEdit::gravar()
{
    // Run from a signal, so errors go to the handler; the text writer calls `escreverNoCampo`
    // directly so its exception stops the post.
    executarProtegido([this] { escreverNoCampo(); });
}

void DBEdit::escreverNoCampo()
{
    if (!dataset_ || !isModified())
        return;
    const QString texto = text();
    dataset_->edit();
    setModified(false);  // shown again in the field's form once stored
    try {
        dataset_->setText(campo_, texto);
    } catch (...) {
        // Restored on failure, so the next post or `editingFinished` offers the text again.
        setModified(true);
        throw;
    }
}
