#pragma once
#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>

#include <functional>

class ClientDataSet;

// One column of a data grid.
struct ColunaGrade
{
    ColunaGrade() = default;
    ColunaGrade(const QString& campo, const QString& titulo, int largura = 0, const QStringList& listaEscolha = {},
                Qt::Alignment alinhamento = {})
        : campo(campo), titulo(titulo), largura(largura), listaEscolha(listaEscolha), alinhamento(alinhamento)
    {
    }

    QString campo;
    QString titulo;
    int largura = 0;              // pixels; 0 takes the field's display width
    QStringList listaEscolha;     // offered in a drop-down; other text is still accepted
    Qt::Alignment alinhamento;    // none given: numbers and dates right, text left
};

// The rows of a client dataset as a table, read in place (nothing is copied per paint). The
// vertical header marks the current row as the data framework does: an arrow, "I" while the row
// is edited, "*" while it is a new row.
class ModeloGrade : public QAbstractTableModel
{
    Q_OBJECT
public:
    ModeloGrade(ClientDataSet& dataset, const QList<ColunaGrade>& colunas, QObject* parent = nullptr);

    ClientDataSet& dataset() const { return dataset_; }
    const QList<ColunaGrade>& colunas() const { return colunas_; }
    // Index of the column's field in the dataset; -1 while closed or when the field is missing.
    int indiceCampo(int coluna) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Typing into a cell: the row becomes current and goes into edit; the text goes through the
    // field's conversion. A refused text is reported and the cell keeps its value.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    // The colour of a row's text, when the window marks rows (the forecast's negative days).
    std::function<QColor(int linha)> corDoTexto;

    // Whether the last text typed into a cell was refused by its field's conversion.
    bool entradaRecusada() const { return entradaRecusada_; }

private:
    void ligarCampos();
    void indicadorMudou();

    ClientDataSet& dataset_;
    QList<ColunaGrade> colunas_;
    QList<int> campos_;
    int linhaIndicada_ = -1;
    bool entradaRecusada_ = false;
};
