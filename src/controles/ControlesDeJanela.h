#pragma once
#include <QString>

class QDate;
class QDateEdit;
class QLabel;
class QPushButton;
class QToolButton;
class QWidget;

// The controls the business windows are made of, named after their components.

// A command button: bold, never the default button (Enter belongs to the grid and the fields).
QPushButton* botaoDeComando(QWidget* pai, const char* nome, const QString& texto, const QString& estilo = QString());
// "Sair": red, with the close icon; it closes the window, which runs the window's closing steps.
QPushButton* botaoSair(QWidget* janela);
// A label that shows its text as it is.
QLabel* rotulo(QWidget* pai, const char* nome, const QString& texto);
// The arrows beside the competência: the month before and the month after.
QToolButton* setaDeMes(QWidget* pai, const char* nome, bool anterior);
// A month picked as MM/yyyy (with a calendar), showing the month of `mes`.
QDateEdit* campoDeMes(QWidget* pai, const char* nome, const QDate& mes);
