#pragma once
#include <QDialog>

class DBGrid;

// A business window that the main window shows modally: its activation work runs once, the
// first time it becomes active (a message box over it does not run it again), and every way of
// closing it (the close box, "Sair", Esc outside the grid) goes through its closing steps,
// which may keep it open.
class JanelaDeNegocio : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;
    void reject() override;

protected:
    virtual void FormActivate() {}
    // The closing steps; false keeps the window open.
    virtual bool FormClose() { return true; }
    // Stores what the grid holds (the cell being typed, the row being edited, the changes the
    // server refused before) and closes its dataset. A refusal is shown and gives false.
    static bool fecharGravando(DBGrid& grade);
    // Places the window in the middle of the screen's free area.
    void centralizarNaTela();

    void changeEvent(QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    bool ativada_ = false;
};
