#pragma once
#include <QWidget>

class ClientDataSet;
class QToolButton;

// The record navigator: first, prior, next, last, insert, delete (after "Delete record?"), edit,
// post, cancel and refresh on a client dataset, each button enabled only when it can act.
class DBNavigator : public QWidget
{
    Q_OBJECT
public:
    explicit DBNavigator(QWidget* parent = nullptr);
    void ligar(ClientDataSet& dataset);

private:
    QToolButton* botao(const QString& nome, const QString& simbolo, const QString& dica, void (DBNavigator::*acao)());
    void atualizarBotoes();

    void primeiro();
    void anterior();
    void proximo();
    void ultimo();
    void incluir();
    void excluir();
    void editar();
    void gravar();
    void cancelar();
    void atualizar();

    ClientDataSet* dataset_ = nullptr;
    QList<QToolButton*> botoes_;
};
