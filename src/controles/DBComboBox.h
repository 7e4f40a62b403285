#pragma once
#include <QComboBox>

class ClientDataSet;

// A drop-down bound to a field of a client dataset's current row: it shows the field's value,
// and picking an entry (mouse or arrow keys) puts the row into edit, or starts a new row when the
// dataset is empty, and stores the entry's text. Text typed into an editable box is stored when
// the row is posted.
class DBComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit DBComboBox(QWidget* parent = nullptr);
    void ligar(ClientDataSet& dataset, const QString& campo);

signals:
    // The shown text changed, by a pick or by the dataset.
    void textoMudou(const QString& texto);

private:
    void mostrar();
    void escolher(int indice);
    void escreverDigitado();

    ClientDataSet* dataset_ = nullptr;
    QString campo_;
    bool digitado_ = false;
};
