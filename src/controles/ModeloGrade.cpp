/*
 * Presents a ClientDataSet as a Qt table model without copying rows. It turns the dataset's
 * signals into the matching model notifications. campos_ maps each column to a field index and is
 * rebuilt on every data reset. linhaIndicada_ remembers which row's vertical header holds the
 * marker, so both the old and the new row can be repainted. setData converts typed text through
 * the field and records in entradaRecusada_ whether the conversion failed.
 */
#include "ModeloGrade.h"

#include "ClientDataSet.h"
#include "GuardaErros.h"

ModeloGrade::ModeloGrade(ClientDataSet& dataset, const QList<ColunaGrade>& colunas, QObject* parent)
    : QAbstractTableModel(parent)
    , dataset_(dataset)
    , colunas_(colunas)
{
    ligarCampos();
    connect(&dataset_, &ClientDataSet::dataReset, this, [this] {
        // A reset can change activity, fields and row count all at once, so the column-to-field
        // map is rebuilt inside the model reset.
        beginResetModel();
        ligarCampos();
        endResetModel();
        indicadorMudou();
    });
    connect(&dataset_, &ClientDataSet::rowInserted, this, [this](int linha) {
        beginInsertRows(QModelIndex(), linha, linha);
        endInsertRows();
    });
    connect(&dataset_, &ClientDataSet::rowRemoved, this, [this](int linha) {
        beginRemoveRows(QModelIndex(), linha, linha);
        endRemoveRows();
    });
    connect(&dataset_, &ClientDataSet::rowChanged, this, [this](int linha) {
        // The whole row is refreshed, because the signal does not say which field changed.
        emit dataChanged(index(linha, 0), index(linha, columnCount() - 1));
    });
    connect(&dataset_, &ClientDataSet::currentRowChanged, this, &ModeloGrade::indicadorMudou);
    connect(&dataset_, &ClientDataSet::stateChanged, this, &ModeloGrade::indicadorMudou);
}

void ModeloGrade::ligarCampos()
{
    campos_.clear();
    // While the dataset is closed, every column maps to -1; when it is open, fieldIndex's result
    // is stored as given.
    for (const ColunaGrade& coluna : colunas_)
        campos_ << (dataset_.active() ? dataset_.fieldIndex(coluna.campo) : -1);
}

void ModeloGrade::indicadorMudou()
{
    // Moving from row 3 to row 5 emits header changes for 3 and then 5. Rows outside
    // 0..rowCount()-1 are skipped, such as -1 or a row that has since been removed.
    const int anterior = linhaIndicada_;
    linhaIndicada_ = dataset_.currentRow();
    const int total = rowCount();
    if (anterior >= 0 && anterior < total)
        emit headerDataChanged(Qt::Vertical, anterior, anterior);
    if (linhaIndicada_ >= 0 && linhaIndicada_ < total)
        emit headerDataChanged(Qt::Vertical, linhaIndicada_, linhaIndicada_);
}

int ModeloGrade::indiceCampo(int coluna) const
{
    // QList::value returns -1 for a column outside campos_.
    return campos_.value(coluna, -1);
}

int ModeloGrade::rowCount(const QModelIndex& parent) const
{
    // A closed dataset shows no rows, and the model has no child rows under any parent.
    return parent.isValid() || !dataset_.active() ? 0 : dataset_.recordCount();
}

int ModeloGrade::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(colunas_.size());
}

QVariant ModeloGrade::data(const QModelIndex& index, int role) const
{
    const int campo = indiceCampo(index.column());
    // A column with no field, or a row past the current count, yields an empty value for every
    // role.
    if (campo < 0 || index.row() >= rowCount())
        return QVariant();
    const Campo& definicao = dataset_.fields().at(campo);
    switch (role) {
    case Qt::DisplayRole:
        return definicao.textoExibicao(dataset_.valueAt(index.row(), campo));
    case Qt::EditRole:
        return definicao.textoEdicao(dataset_.valueAt(index.row(), campo));
    case Qt::TextAlignmentRole: {
        const Qt::Alignment dada = colunas_.at(index.column()).alinhamento;
        // A column's own alignment wins. Otherwise any non-text field, for example a number or a
        // date, is right-aligned and text is left-aligned, both vertically centred.
        if (dada)
            return QVariant::fromValue(dada);
        const bool numero = definicao.tipo != TipoCampo::Texto;
        return QVariant::fromValue((numero ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    case Qt::ForegroundRole: {
        // With no callback, or an invalid colour, no value is returned and the view uses its
        // default text colour.
        const QColor cor = corDoTexto ? corDoTexto(index.row()) : QColor();
        return cor.isValid() ? QVariant(cor) : QVariant();
    }
    default:
        return QVariant();
    }
}

QVariant ModeloGrade::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return colunas_.value(section).titulo;
    // Only the current row's header carries a marker; every other row shows empty text.
    if (section != dataset_.currentRow())
        return QString();
    switch (dataset_.state()) {
    case ClientDataSet::State::Edit: return QStringLiteral("I");
    case ClientDataSet::State::Insert: return QStringLiteral("*");
    default: return QStringLiteral("\u25B6");
    }
}

Qt::ItemFlags ModeloGrade::flags(const QModelIndex& index) const
{
    // Every cell is marked editable; cells whose column has no field are refused later by setData.
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

bool ModeloGrade::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const int campo = indiceCampo(index.column());
    if (role != Qt::EditRole || campo < 0)
        return false;
    bool gravado = false;
    // The flag is set before any step can fail, so a failure in moveTo or in the conversion leaves
    // it true. It is cleared only after valorDeTexto returns.
    entradaRecusada_ = true;
    executarProtegido([&] {
        if (dataset_.currentRow() != index.row())
            dataset_.moveTo(index.row());
        const Campo& definicao = dataset_.fields().at(campo);
        const QVariant novo = definicao.valorDeTexto(value.toString());
        entradaRecusada_ = false;
        if (novo == dataset_.valueAt(dataset_.currentRow(), campo))
            return;  // unchanged: opening and leaving a cell does not put the row into edit
        dataset_.edit();
        dataset_.setValue(definicao.nome, novo);
        gravado = true;
    });
    // False when the role or the column is rejected, when the value is unchanged, or when the
    // lambda did not complete.
    return gravado;
}
