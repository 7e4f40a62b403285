/*
 * Stores fetched rows column by column. Each column settles on a type from its first non-null
 * value and packs its values into a plain array with a null flag per row: 32-bit slots for ints,
 * dates, times and bools, 64-bit slots for longs, money and doubles, and one shared string with
 * end offsets for text. A value of another type, or one that cannot be packed, turns the whole
 * column into a list of QVariants. reiniciar sets the shape, acrescentar or acrescentarTodas fill
 * it, ajustar trims spare capacity, and linha rebuilds a row.
 */
#include "LinhasEmColunas.h"

#include "Dinheiro.h"

#include <QDate>
#include <QTime>

#include <algorithm>
#include <bit>
#include <limits>

namespace {

// Reads the stored object in place with no conversion, so it is only called once the value's type
// is known to be T.
template <typename T>
const T& lido(const QVariant& valor)
{
    return *static_cast<const T*>(valor.constData());
}

// A date the column keeps as its day number: valid, and its day number fits in 32 bits.
bool cabeNumDia(const QDate& data)
{
    const qint64 dia = data.toJulianDay();
    return data.isValid() && dia >= std::numeric_limits<qint32>::min() && dia <= std::numeric_limits<qint32>::max();
}

} // namespace

void LinhasEmColunas::reiniciar(int colunas, qsizetype linhasPrevistas)
{
    // assign drops every earlier column, so each column starts again with no type and no rows.
    colunas_.assign(static_cast<size_t>(colunas), Coluna());
    linhas_ = 0;
    for (Coluna& coluna : colunas_)
        coluna.reservar(linhasPrevistas);
}

int LinhasEmColunas::acrescentar(const QList<QVariant>& valores)
{
    for (size_t c = 0; c < colunas_.size(); ++c)
        colunas_[c].acrescentar(valores.at(static_cast<qsizetype>(c)));
    // Returns the new row's index, counting from 0.
    return linhas_++;
}

void LinhasEmColunas::acrescentarTodas(QList<QList<QVariant>>& linhas)
{
    constexpr qsizetype Bloco = 64;         // rows whose values stay in the processor's cache
    constexpr qsizetype LinhaDeCache = 64;  // bytes
    for (qsizetype inicio = 0; inicio < linhas.size(); inicio += Bloco) {
        const qsizetype fim = std::min(inicio + Bloco, linhas.size());
        // The fetched rows lie apart in memory: the block's rows are all asked for before the
        // first is read, so that their loads overlap.
        for (qsizetype l = inicio; l < fim; ++l) {
            const char* dados = reinterpret_cast<const char*>(linhas.at(l).constData());
            const qsizetype bytes = linhas.at(l).size() * static_cast<qsizetype>(sizeof(QVariant));
            for (qsizetype b = 0; b < bytes; b += LinhaDeCache)
                __builtin_prefetch(dados + b);
        }
        for (size_t c = 0; c < colunas_.size(); ++c) {
            Coluna& coluna = colunas_[c];
            for (qsizetype l = inicio; l < fim; ++l)
                coluna.acrescentar(linhas.at(l).at(static_cast<qsizetype>(c)));
        }
        // Each source row is emptied as soon as its block is copied, so the fetched QVariants are
        // freed while the columns grow, instead of both full copies being held at once.
        for (qsizetype l = inicio; l < fim; ++l)
            linhas[l] = QList<QVariant>();
        linhas_ += static_cast<int>(fim - inicio);
    }
}

void LinhasEmColunas::ajustar()
{
    for (Coluna& coluna : colunas_)
        coluna.ajustar();
}

QList<QVariant> LinhasEmColunas::linha(int linha) const
{
    QList<QVariant> valores;
    valores.reserve(static_cast<qsizetype>(colunas_.size()));
    for (const Coluna& coluna : colunas_)
        valores.append(coluna.valor(linha));
    return valores;
}

LinhasEmColunas::Coluna::Tipo LinhasEmColunas::Coluna::tipoDe(const QVariant& valor)
{
    // Dinheiro's type id is only known at run time, so it cannot be a case label; it is looked up
    // once.
    static const int dinheiro = qMetaTypeId<Dinheiro>();
    const int id = valor.metaType().id();
    switch (id) {
    case QMetaType::Int: return Tipo::Inteiro;
    case QMetaType::LongLong: return Tipo::Longo;
    case QMetaType::Double: return Tipo::Real;
    case QMetaType::Bool: return Tipo::Logico;
    case QMetaType::QString: return Tipo::Texto;
    case QMetaType::QDate: return Tipo::Data;
    case QMetaType::QTime: return Tipo::Hora;
    default: return id == dinheiro ? Tipo::Dinheiro : Tipo::Variante;
    }
}

void LinhasEmColunas::Coluna::acrescentar(const QVariant& valor)
{
    // The usual value has the column's type: it goes straight in.
    if (valor.isValid() && valor.metaType() == meta_ && guardar(valor))
        return;
    // A null does not fix the column's type; a column that has only seen nulls stays Indefinido
    // and holds only flags.
    if (!valor.isValid()) {
        acrescentarNulo();
        return;
    }
    const Tipo tipo = tipoDe(valor);
    // The first non-null value fixes the type. A later value of another kind, such as a LongLong
    // in an Int column, turns the column into variants before it is stored.
    if (tipo_ == Tipo::Indefinido)
        definir(tipo, valor.metaType());
    else if (tipo != tipo_ && tipo_ != Tipo::Variante)
        paraVariantes();
    // For example, a date whose day number does not fit in 32 bits is refused by a Data column, so
    // the column becomes variants and the date is kept as it is.
    if (!guardar(valor)) {
        paraVariantes();
        guardar(valor);
    }
}

bool LinhasEmColunas::Coluna::guardar(const QVariant& valor)
{
    switch (tipo_) {
    case Tipo::Inteiro: curtos_.push_back(lido<int>(valor)); break;
    case Tipo::Data: {
        const QDate data = lido<QDate>(valor);
        if (!cabeNumDia(data))
            return false;
        curtos_.push_back(static_cast<qint32>(data.toJulianDay()));
        break;
    }
    case Tipo::Hora:
        if (!lido<QTime>(valor).isValid())
            return false;
        curtos_.push_back(lido<QTime>(valor).msecsSinceStartOfDay());
        break;
    case Tipo::Logico: curtos_.push_back(lido<bool>(valor) ? 1 : 0); break;
    case Tipo::Longo: longos_.push_back(lido<qlonglong>(valor)); break;
    case Tipo::Dinheiro: longos_.push_back(lido<Dinheiro>(valor).centavos()); break;
    case Tipo::Real: longos_.push_back(std::bit_cast<qint64>(lido<double>(valor))); break;
    case Tipo::Texto: {
        const QString& texto = lido<QString>(valor);
        // Text offsets are 32-bit, so the shared string may not grow past what quint32 can index.
        if (texto_.size() + texto.size() > std::numeric_limits<quint32>::max())
            return false;
        texto_.append(texto);
        // fins_ holds where each row's text ends; a row's text starts where the previous row's
        // ends.
        fins_.push_back(static_cast<quint32>(texto_.size()));
        break;
    }
    case Tipo::Variante: variantes_.append(valor); break;
    case Tipo::Indefinido: return false;
    }
    // The flag is pushed only on success, so a refused value leaves nulos_ and the typed array
    // with the same length.
    nulos_.push_back(false);
    return true;
}

void LinhasEmColunas::Coluna::acrescentarNulo()
{
    // A null still takes a slot in the typed array so that index l is the same row in both. For
    // text, the end repeats the previous end, so the slot is empty. While Indefinido, only the
    // flag is kept.
    nulos_.push_back(true);
    switch (tipo_) {
    case Tipo::Inteiro:
    case Tipo::Data:
    case Tipo::Hora:
    case Tipo::Logico: curtos_.push_back(0); break;
    case Tipo::Longo:
    case Tipo::Dinheiro:
    case Tipo::Real: longos_.push_back(0); break;
    case Tipo::Texto: fins_.push_back(static_cast<quint32>(texto_.size())); break;
    case Tipo::Variante: variantes_.append(QVariant()); break;
    case Tipo::Indefinido: break;
    }
}

void LinhasEmColunas::Coluna::definir(Tipo tipo, QMetaType meta)
{
    tipo_ = tipo;
    meta_ = tipo == Tipo::Variante ? QMetaType() : meta;
    const size_t antes = nulos_.size();
    switch (tipo_) {
    case Tipo::Inteiro:
    case Tipo::Data:
    case Tipo::Hora:
    case Tipo::Logico:
        curtos_.reserve(previstas_);
        // Rows before the first value were all nulls; resize gives them zero slots, or empty
        // variants, so the typed array lines up with nulos_ again.
        curtos_.resize(antes);
        break;
    case Tipo::Longo:
    case Tipo::Dinheiro:
    case Tipo::Real:
        longos_.reserve(previstas_);
        longos_.resize(antes);
        break;
    case Tipo::Texto:
        fins_.reserve(previstas_);
        fins_.resize(antes);
        break;
    case Tipo::Variante:
        variantes_.reserve(static_cast<qsizetype>(previstas_));
        variantes_.resize(static_cast<qsizetype>(antes));
        break;
    case Tipo::Indefinido: break;
    }
}

void LinhasEmColunas::Coluna::paraVariantes()
{
    QList<QVariant> valores;
    valores.reserve(static_cast<qsizetype>(nulos_.size()));
    // Every earlier row is rebuilt through valor while tipo_ still names the old packing, and only
    // then is the packed storage freed; nulls come back as invalid QVariants.
    for (size_t linha = 0; linha < nulos_.size(); ++linha)
        valores.append(valor(static_cast<int>(linha)));
    curtos_ = {};
    longos_ = {};
    texto_ = QString();
    fins_ = {};
    variantes_ = std::move(valores);
    tipo_ = Tipo::Variante;
    meta_ = QMetaType();
}

QVariant LinhasEmColunas::Coluna::valor(int linha) const
{
    const auto l = static_cast<size_t>(linha);
    if (nulos_.at(l))
        return QVariant();
    switch (tipo_) {
    case Tipo::Inteiro: return QVariant(static_cast<int>(curtos_[l]));
    case Tipo::Data: return QVariant(QDate::fromJulianDay(curtos_[l]));
    case Tipo::Hora: return QVariant(QTime::fromMSecsSinceStartOfDay(curtos_[l]));
    case Tipo::Logico: return QVariant(curtos_[l] != 0);
    case Tipo::Longo: return QVariant(static_cast<qlonglong>(longos_[l]));
    case Tipo::Dinheiro: return QVariant::fromValue(Dinheiro::deCentavos(longos_[l]));
    // The double's bits were stored unchanged, so NaN and negative zero come back exactly.
    case Tipo::Real: return QVariant(std::bit_cast<double>(longos_[l]));
    case Tipo::Texto: {
        // For the texts "ab", "" and "cde", fins_ holds 2, 2 and 5, so row 2 starts at 2 and has
        // length 3.
        const quint32 inicio = l == 0 ? 0 : fins_[l - 1];
        return QVariant(QString(texto_.constData() + inicio, fins_[l] - inicio));
    }
    case Tipo::Variante: return variantes_.at(linha);
    case Tipo::Indefinido: break;
    }
    return QVariant();
}

void LinhasEmColunas::Coluna::reservar(qsizetype linhas)
{
    // The expected count is kept so that definir can reserve the typed array once the type is
    // known.
    previstas_ = static_cast<size_t>(linhas);
    nulos_.reserve(previstas_);
}

void LinhasEmColunas::Coluna::ajustar()
{
    // Frees the capacity reserved beyond the rows actually stored, once filling is done.
    nulos_.shrink_to_fit();
    curtos_.shrink_to_fit();
    longos_.shrink_to_fit();
    texto_.squeeze();
    fins_.shrink_to_fit();
    variantes_.squeeze();
}
