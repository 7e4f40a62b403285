#pragma once
#include <QLineEdit>

class ClientDataSet;

// A line edit bound to a field of a client dataset's current row. Typing puts the row into
// edit; leaving the box (or Enter), or a post of the row, stores the text through the field's
// conversion.
class DBEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr);
    void ligar(ClientDataSet& dataset, const QString& campo);

private:
    void mostrar();
    void gravar();
    void escreverNoCampo();

    ClientDataSet* dataset_ = nullptr;
    QString campo_;
};
