/*
 * Draws a row of ten record buttons and keeps each one enabled only when its action can apply to
 * the bound dataset. The constructor builds the buttons through botao, and each click runs one
 * member action inside executarProtegido. ligar binds the dataset and hooks four of its signals to
 * atualizarBotoes, which recomputes every button's state. atualizarBotoes pairs its flags with
 * botoes_ by position, so the button order here and the flag order there must stay the same.
 */
#include "DBNavigator.h"

#include "ClientDataSet.h"
#include "Dialogos.h"
#include "GuardaErros.h"

#include <QHBoxLayout>
#include <QToolButton>

DBNavigator::DBNavigator(QWidget* parent)
    : QWidget(parent)
{
    auto* linha = new QHBoxLayout(this);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->setSpacing(1);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Object names and hints as the data framework gives them.
    for (QToolButton* b : {
             // The order of this list sets each button's index in botoes_, and atualizarBotoes
             // reads its habilitado flags by that same index.
             botao(QStringLiteral("First"), QStringLiteral("|\u25C0"), QStringLiteral("First record"), &DBNavigator::primeiro),
             botao(QStringLiteral("Prior"), QStringLiteral("\u25C0"), QStringLiteral("Prior record"), &DBNavigator::anterior),
             botao(QStringLiteral("Next"), QStringLiteral("\u25B6"), QStringLiteral("Next record"), &DBNavigator::proximo),
             botao(QStringLiteral("Last"), QStringLiteral("\u25B6|"), QStringLiteral("Last record"), &DBNavigator::ultimo),
             botao(QStringLiteral("Insert"), QStringLiteral("+"), QStringLiteral("Insert record"), &DBNavigator::incluir),
             botao(QStringLiteral("Delete"), QStringLiteral("\u2212"), QStringLiteral("Delete record"), &DBNavigator::excluir),
             botao(QStringLiteral("Edit"), QStringLiteral("\u25B2"), QStringLiteral("Edit record"), &DBNavigator::editar),
             botao(QStringLiteral("Post"), QStringLiteral("\u2714"), QStringLiteral("Post edit"), &DBNavigator::gravar),
             botao(QStringLiteral("Cancel"), QStringLiteral("\u2716"), QStringLiteral("Cancel edit"), &DBNavigator::cancelar),
             botao(QStringLiteral("Refresh"), QStringLiteral("\u21BB"), QStringLiteral("Refresh data"), &DBNavigator::atualizar),
         }) {
        linha->addWidget(b);
        botoes_ << b;
    }
    // No dataset is bound yet, so this first pass disables all ten buttons.
    atualizarBotoes();
}

// The member pointer lets one helper wire every button. The lambda captures acao by value, so each
// button keeps its own action after this call returns.
QToolButton* DBNavigator::botao(const QString& nome, const QString& simbolo, const QString& dica, void (DBNavigator::*acao)())
{
    auto* b = new QToolButton(this);
    b->setObjectName(nome);
    b->setText(simbolo);
    b->setToolTip(dica);
    b->setFixedSize(26, 24);
    connect(b, &QToolButton::clicked, this, [this, acao] { executarProtegido([this, acao] { (this->*acao)(); }); });
    return b;
}

void DBNavigator::ligar(ClientDataSet& dataset)
{
    dataset_ = &dataset;
    // Each of these four signals can change the position, the emptiness or the edit state that the
    // button flags are derived from.
    connect(dataset_, &ClientDataSet::dataReset, this, &DBNavigator::atualizarBotoes);
    connect(dataset_, &ClientDataSet::currentRowChanged, this, &DBNavigator::atualizarBotoes);
    connect(dataset_, &ClientDataSet::stateChanged, this, &DBNavigator::atualizarBotoes);
    connect(dataset_, &ClientDataSet::rowRemoved, this, &DBNavigator::atualizarBotoes);
    atualizarBotoes();
}

void DBNavigator::atualizarBotoes()
{
    // The flags build on one another: vazio and the row tests depend on ativo. Dereferencing
    // dataset_ after this point is reached only when ativo is true, which already implies dataset_
    // is set.
    const bool ativo = dataset_ && dataset_->active();
    const bool editando = ativo && (dataset_->state() == ClientDataSet::State::Edit || dataset_->state() == ClientDataSet::State::Insert);
    const bool vazio = !ativo || dataset_->isEmpty();
    // A closed or missing dataset gives row -1, so First, Prior, Next and Last are all disabled.
    const int linha = ativo ? dataset_->currentRow() : -1;
    const bool noInicio = vazio || linha <= 0;
    // With 5 records and row 4 current, 4 >= 5 - 1 holds, so Next and Last are off while First and
    // Prior stay on.
    const bool noFim = vazio || linha >= dataset_->recordCount() - 1;
    // By index: First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh. Edit is
    // offered only on a non-empty dataset that is not already editing.
    const bool habilitado[] = {!noInicio, !noInicio, !noFim, !noFim, ativo, !vazio, ativo && !editando && !vazio,
                               editando, editando || (ativo && dataset_->changeCount() > 0), ativo};
    for (int i = 0; i < botoes_.size(); ++i)
        botoes_.at(i)->setEnabled(habilitado[i]);
}

void DBNavigator::primeiro() { dataset_->first(); }
void DBNavigator::anterior() { dataset_->prior(); }
void DBNavigator::proximo() { dataset_->next(); }
void DBNavigator::ultimo() { dataset_->last(); }
void DBNavigator::incluir() { dataset_->insert(); }
void DBNavigator::editar() { dataset_->edit(); }
void DBNavigator::gravar() { dataset_->post(); }
void DBNavigator::cancelar() { dataset_->cancel(); }
void DBNavigator::atualizar() { dataset_->refresh(); }

void DBNavigator::excluir()
{
    // The record is deleted only after the user confirms; answering no leaves the dataset
    // untouched.
    if (Dialogos::atual().confirmar(QStringLiteral("Delete record?")))
        dataset_->deleteRecord();
}
