/*
 * Converts values between Firebird message buffers and QVariant for one prepared statement.
 * MensagemSaida reads the output metadata once into a Leitor per column, and linha decodes
 * whichever row was last fetched into its buffer. MensagemEntrada reads the input metadata once.
 * Before each execution preencher checks the count, lets acomodar retype places to the values
 * given (construir rebuilds the metadata and offsets when any changed), and then writes each value
 * and its null indicator. Callers must take metadados() and buffer() only after preencher, because
 * construir can replace both.
 */
#include "ValoresFirebird.h"

#include "Dinheiro.h"
#include "ErroBanco.h"
#include "Win1252.h"

#include <QDate>
#include <QDateTime>
#include <QStringDecoder>
#include <QTime>

#include <cstring>

namespace valores_firebird {

namespace {

constexpr unsigned CharsetNone = 0;
constexpr unsigned CharsetOctets = 1;
constexpr unsigned CharsetUnicodeFss = 3;
constexpr unsigned CharsetUtf8 = 4;
// The most bytes a VARCHAR holds.
constexpr unsigned LimiteVarchar = 32765;
// Firebird counts dates from 17 November 1858, Julian day 2400001.
constexpr qint64 DiaJulianoZero = 2400001;

// Turns a text column's length in bytes into characters: a UTF8 CHAR(10) is 40 bytes, and 40 / 4
// gives 10.
unsigned bytesPorCaractere(unsigned conjunto)
{
    switch (conjunto) {
    case CharsetUnicodeFss: return 3;
    case CharsetUtf8: return 4;
    case 5: case 6: case 44: case 56: case 57: return 2; // SJIS, EUCJ, KSC, BIG5, GB2312
    case 69: return 4;                                   // GB18030
    default: return 1;
    }
}

bool ehTexto(unsigned tipo)
{
    return tipo == SQL_TEXT || tipo == SQL_VARYING;
}

// OCTETS maps each byte to one character. Every other set, NONE included, goes through deWin1252.
// fromRawData does not copy, so the view lives only as long as this call.
QString decodificarTexto(const char* bytes, unsigned tamanho, unsigned conjunto)
{
    if (conjunto == CharsetUtf8 || conjunto == CharsetUnicodeFss)
        return QString::fromUtf8(bytes, tamanho);
    if (conjunto == CharsetOctets)
        return QString::fromLatin1(bytes, tamanho);
    return deWin1252(QByteArray::fromRawData(bytes, static_cast<qsizetype>(tamanho)));
}

// memcpy reads a value at any offset in the byte buffer, whatever its alignment, without breaking
// aliasing rules.
template <typename T>
T lerBruto(const unsigned char* p)
{
    T valor;
    std::memcpy(&valor, p, sizeof valor);
    return valor;
}

template <typename T>
void escreverBruto(unsigned char* p, T valor)
{
    std::memcpy(p, &valor, sizeof valor);
}

// Scale 0 gives an int, or a qlonglong for INT64. Scales -2 and -1 give Dinheiro in cents: 123 at
// scale -1 is 12.3, read as 1230 cents.
QVariant inteiroComEscala(qint64 valor, int escala, bool largo)
{
    if (escala == 0)
        return largo ? QVariant(static_cast<qlonglong>(valor)) : QVariant(static_cast<int>(valor));
    if (escala == -2)
        return QVariant::fromValue(Dinheiro::deCentavos(valor));
    if (escala == -1)
        return QVariant::fromValue(Dinheiro::deCentavos(valor * 10));
    // More than two fraction digits: exact decimal text.
    const bool negativo = valor < 0;
    // The padding keeps one digit before the point: 5 at scale -3 becomes "0005" and then "0.005",
    // and -12345 becomes "-12.345".
    QString digitos = QString::number(negativo ? -valor : valor).rightJustified(-escala + 1, QLatin1Char('0'));
    digitos.insert(digitos.size() + escala, QLatin1Char('.'));
    return (negativo ? QStringLiteral("-") : QString()) + digitos;
}

// ISC_TIME counts ten-thousandths of a second; dividing by 10 gives milliseconds, and the last
// digit is dropped.
QTime tempoDe(ISC_TIME t)
{
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(t / 10));
}

ISC_TIME tempoPara(const QTime& t)
{
    return static_cast<ISC_TIME>(t.msecsSinceStartOfDay()) * 10;
}


QVariant ler(const unsigned char* mensagem, const Leitor& leitor)
{
    // A nonzero null indicator means NULL whatever the data bytes hold.
    if (lerBruto<short>(mensagem + leitor.deslocamentoNulo) != 0)
        return QVariant();
    const unsigned char* p = mensagem + leitor.deslocamento;
    switch (leitor.tipo) {
    case SQL_VARYING: {
        // VARCHAR data starts with a two-byte length, then the bytes themselves.
        const auto tamanho = lerBruto<unsigned short>(p);
        return decodificarTexto(reinterpret_cast<const char*>(p + 2), tamanho, leitor.conjunto);
    }
    case SQL_TEXT: {
        // The server pads CHAR(n) to n characters' worth of bytes; keep n characters.
        QString texto = decodificarTexto(reinterpret_cast<const char*>(p), leitor.tamanhoBytes, leitor.conjunto);
        // For "ção" in a UTF8 CHAR(3), the 12 bytes are 5 bytes of text and 7 spaces. They decode
        // to 10 characters and are cut back to "ção".
        texto.truncate(leitor.tamanhoBytes / bytesPorCaractere(leitor.conjunto));
        return texto;
    }
    case SQL_SHORT: return inteiroComEscala(lerBruto<short>(p), leitor.escala, false);
    case SQL_LONG: return inteiroComEscala(lerBruto<int>(p), leitor.escala, false);
    case SQL_INT64: return inteiroComEscala(lerBruto<qint64>(p), leitor.escala, true);
    case SQL_FLOAT: return static_cast<double>(lerBruto<float>(p));
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return lerBruto<double>(p);
    // Adding DiaJulianoZero turns the server's day count into a Julian day, so day 0 is 17
    // November 1858.
    case SQL_TYPE_DATE: return QDate::fromJulianDay(lerBruto<ISC_DATE>(p) + DiaJulianoZero);
    case SQL_TYPE_TIME: return tempoDe(lerBruto<ISC_TIME>(p));
    case SQL_TIMESTAMP: {
        const auto ts = lerBruto<ISC_TIMESTAMP>(p);
        return QDateTime(QDate::fromJulianDay(ts.timestamp_date + DiaJulianoZero), tempoDe(ts.timestamp_time));
    }
    case SQL_BOOLEAN: return lerBruto<unsigned char>(p) != 0;
    default:
        // Any type not listed above, such as a blob or an array, fails the whole row.
        throw ErroBanco(QStringLiteral("Tipo de coluna não suportado (%1).").arg(leitor.tipo));
    }
}

// The message type a value travels as; the length only for types of a fixed length.
struct TipoMensagem
{
    unsigned tipo = SQL_VARYING;
    int escala = 0;
    unsigned tamanho = 0;
};

// Decides the type a parameter is sent as. Dinheiro goes as INT64 at scale -2 (cents), and every
// integer type as INT64 at scale 0. Any type not listed, QString among them, falls to the default
// SQL_VARYING and is sent as its toString text.
TipoMensagem tipoDoValor(const QVariant& valor)
{
    const QMetaType tipo = valor.metaType();
    if (tipo == QMetaType::fromType<Dinheiro>())
        return {SQL_INT64, -2, 8};
    if (tipo == QMetaType::fromType<int>() || tipo == QMetaType::fromType<qlonglong>()
        || tipo == QMetaType::fromType<uint>() || tipo == QMetaType::fromType<short>())
        return {SQL_INT64, 0, 8};
    if (tipo == QMetaType::fromType<double>())
        return {SQL_DOUBLE, 0, 8};
    if (tipo == QMetaType::fromType<QDate>())
        return {SQL_TYPE_DATE, 0, sizeof(ISC_DATE)};
    if (tipo == QMetaType::fromType<QTime>())
        return {SQL_TYPE_TIME, 0, sizeof(ISC_TIME)};
    if (tipo == QMetaType::fromType<QDateTime>())
        return {SQL_TIMESTAMP, 0, sizeof(ISC_TIMESTAMP)};
    if (tipo == QMetaType::fromType<bool>())
        return {SQL_BOOLEAN, 0, 1};
    return {};
}

} // namespace

MensagemSaida::MensagemSaida(Firebird::ThrowStatusWrapper* status, Firebird::IStatement* comando)
    : metadados_(comando->getOutputMetadata(status))
{
    try {
        const unsigned quantas = metadados_->getCount(status);
        leitores_.reserve(quantas);
        for (unsigned i = 0; i < quantas; ++i) {
            Leitor leitor;
            leitor.deslocamento = metadados_->getOffset(status, i);
            leitor.deslocamentoNulo = metadados_->getNullOffset(status, i);
            // The low bit of a type only marks the column as nullable; clearing it leaves the base
            // type to switch on.
            leitor.tipo = metadados_->getType(status, i) & ~1u;
            leitor.escala = metadados_->getScale(status, i);
            leitor.tamanhoBytes = metadados_->getLength(status, i);
            // The low byte is the character set; the high byte carries the collation.
            leitor.conjunto = metadados_->getCharSet(status, i) & 0xFF;
            leitores_.push_back(leitor);

            ColunaResultado coluna;
            coluna.nome = QString::fromUtf8(metadados_->getAlias(status, i));
            coluna.campo = QString::fromUtf8(metadados_->getField(status, i));
            coluna.relacao = QString::fromUtf8(metadados_->getRelation(status, i));
            coluna.tipoSql = static_cast<int>(leitor.tipo);
            coluna.escala = leitor.escala;
            // Text lengths are given in characters, other lengths in bytes.
            coluna.tamanho = static_cast<int>(ehTexto(leitor.tipo)
                                                  ? leitor.tamanhoBytes / bytesPorCaractere(leitor.conjunto)
                                                  : leitor.tamanhoBytes);
            coluna.anulavel = metadados_->isNullable(status, i);
            colunas_.append(coluna);
        }
        buffer_.resize(metadados_->getMessageLength(status));
    } catch (...) {
        metadados_->release();
        throw;
    }
}

MensagemSaida::~MensagemSaida()
{
    metadados_->release();
}

QList<QVariant> MensagemSaida::linha() const
{
    // The list is sized up front and filled in column order, one value per Leitor.
    QList<QVariant> valores(static_cast<qsizetype>(leitores_.size()));
    QVariant* valor = valores.data();
    for (const Leitor& leitor : leitores_)
        *valor++ = ler(buffer_.data(), leitor);
    return valores;
}

MensagemEntrada::MensagemEntrada(Firebird::ThrowStatusWrapper* status, Firebird::IStatement* comando)
    : doComando_(comando->getInputMetadata(status))
    , metadados_(doComando_)
{
    // doComando_ and metadados_ start as the same object, and each needs its own reference,
    // because both are released later. construir swaps only metadados_.
    metadados_->addRef();
    try {
        const unsigned quantos = doComando_->getCount(status);
        lugares_.resize(quantos);
        textos_.resize(quantos);
        for (unsigned i = 0; i < quantos; ++i) {
            Lugar& lugar = lugares_[i];
            lugar.tipo = doComando_->getType(status, i) & ~1u;
            lugar.escala = doComando_->getScale(status, i);
            lugar.tamanho = doComando_->getLength(status, i);
            lugar.tamanhoProprio = ehTexto(lugar.tipo) ? lugar.tamanho : 0;
            lugar.conjunto = doComando_->getCharSet(status, i) & 0xFF;
            lugar.deslocamento = doComando_->getOffset(status, i);
            lugar.deslocamentoNulo = doComando_->getNullOffset(status, i);
        }
        // The buffer starts zeroed, so every null indicator starts at 0 (not null).
        buffer_.assign(doComando_->getMessageLength(status), 0);
    } catch (...) {
        metadados_->release();
        doComando_->release();
        throw;
    }
}

MensagemEntrada::~MensagemEntrada()
{
    metadados_->release();
    doComando_->release();
}

// Gives every value's place the type the value travels as, and builds the metadata again when a
// place changed.
void MensagemEntrada::acomodar(Firebird::ThrowStatusWrapper* status, const QList<QVariant>& parametros)
{
    bool mudou = false;
    for (size_t i = 0; i < lugares_.size(); ++i) {
        // parametros holds at least as many values as there are places, because preencher checks
        // the count first.
        const QVariant& valor = parametros.at(static_cast<qsizetype>(i));
        // A NULL keeps its place's current type, because only the indicator is written.
        if (valor.isNull())
            continue;
        Lugar& lugar = lugares_[i];
        const TipoMensagem tipo = tipoDoValor(valor);
        if (tipo.tipo == SQL_VARYING) {
            textos_[i] = valor.toString().toUtf8();
            // An empty text still takes one byte of room.
            const unsigned necessario = std::max<unsigned>(1, static_cast<unsigned>(textos_[i].size()));
            if (lugar.trocado && lugar.tipo == SQL_VARYING && necessario <= lugar.tamanho)
                continue;
            // Room to spare, so that a longer text next time does not build the metadata again. The
            // room is never the parameter's own length: the server then converts every text to the
            // parameter's type and refuses one longer than it there, whatever its room.
            const unsigned tinha = ehTexto(lugar.tipo) ? lugar.tamanho : 0;
            // If the statement's VARCHAR(20) UTF8 has 80 bytes and "abc" comes first, the room
            // becomes max(3, 160) = 160. A later 200-byte text gives max(200, 320) = 320. A
            // non-text place gets exactly what the text needs.
            lugar.tamanho = std::max(necessario, std::min(2 * tinha, LimiteVarchar));
            // When the room would match the parameter's own length, it grows by one byte so it
            // never does, except at the VARCHAR limit.
            if (lugar.tamanho == lugar.tamanhoProprio && lugar.tamanho < LimiteVarchar)
                ++lugar.tamanho;
            lugar.tipo = SQL_VARYING;
            lugar.conjunto = CharsetUtf8;
            lugar.escala = 0;
        } else if (lugar.tipo != tipo.tipo || lugar.escala != tipo.escala) {
            lugar.tipo = tipo.tipo;
            lugar.escala = tipo.escala;
            lugar.tamanho = tipo.tamanho;
        } else {
            continue;
        }
        lugar.trocado = true;
        mudou = true;
    }
    if (mudou)
        construir(status);
}

void MensagemEntrada::construir(Firebird::ThrowStatusWrapper* status)
{
    // The builder starts from the statement's own metadata, so places not changed by a value keep
    // their own types and only trocado places are set.
    Firebird::IMetadataBuilder* construtor = doComando_->getBuilder(status);
    Firebird::IMessageMetadata* novos = nullptr;
    try {
        for (unsigned i = 0; i < static_cast<unsigned>(lugares_.size()); ++i) {
            const Lugar& lugar = lugares_[i];
            if (!lugar.trocado)
                continue;
            if (lugar.tipo == SQL_VARYING)
                construtor->setCharSet(status, i, lugar.conjunto);
            // The added low bit makes each place nullable, so its null indicator is honoured.
            construtor->setType(status, i, lugar.tipo | 1u);
            construtor->setSubType(status, i, 0);
            construtor->setLength(status, i, lugar.tamanho);
            construtor->setScale(status, i, lugar.escala);
        }
        novos = construtor->getMetadata(status);
        construtor->release();
        construtor = nullptr;
        for (unsigned i = 0; i < static_cast<unsigned>(lugares_.size()); ++i) {
            // Offsets change with lengths and types, so every place's offsets are read again, not
            // only the changed ones.
            lugares_[i].deslocamento = novos->getOffset(status, i);
            lugares_[i].deslocamentoNulo = novos->getNullOffset(status, i);
        }
        buffer_.assign(novos->getMessageLength(status), 0);
    } catch (...) {
        if (construtor)
            construtor->release();
        if (novos)
            novos->release();
        throw;
    }
    // Drops the current metadata, either the extra reference on doComando_ or an earlier rebuilt
    // one. On failure the catch above keeps the old metadata in place.
    metadados_->release();
    metadados_ = novos;
}

void MensagemEntrada::preencher(Firebird::ThrowStatusWrapper* status, const QList<QVariant>& parametros)
{
    if (lugares_.size() != static_cast<size_t>(parametros.size()))
        throw ErroBanco(QStringLiteral("O comando espera %1 parâmetro(s) e recebeu %2.").arg(lugares_.size()).arg(parametros.size()));
    acomodar(status, parametros);
    for (size_t i = 0; i < lugares_.size(); ++i) {
        const QVariant& valor = parametros.at(static_cast<qsizetype>(i));
        const Lugar& lugar = lugares_[i];
        unsigned char* nulo = buffer_.data() + lugar.deslocamentoNulo;
        if (valor.isNull()) {
            // -1 tells the server the value is NULL; the data bytes are left as they were.
            escreverBruto<short>(nulo, -1);
            continue;
        }
        escreverBruto<short>(nulo, 0);
        unsigned char* p = buffer_.data() + lugar.deslocamento;
        switch (lugar.tipo) {
        case SQL_INT64:
            // A place at scale -2 holds Dinheiro in cents; any other INT64 place takes toLongLong.
            escreverBruto<qint64>(p, lugar.escala == -2 ? valor.value<Dinheiro>().centavos() : valor.toLongLong());
            break;
        case SQL_DOUBLE: escreverBruto<double>(p, valor.toDouble()); break;
        case SQL_TYPE_DATE:
            // The reverse of reading: 17 November 1858 is written as 0.
            escreverBruto<ISC_DATE>(p, static_cast<ISC_DATE>(valor.toDate().toJulianDay() - DiaJulianoZero));
            break;
        case SQL_TYPE_TIME: escreverBruto<ISC_TIME>(p, tempoPara(valor.toTime())); break;
        case SQL_TIMESTAMP: {
            const QDateTime dt = valor.toDateTime();
            ISC_TIMESTAMP ts;
            ts.timestamp_date = static_cast<ISC_DATE>(dt.date().toJulianDay() - DiaJulianoZero);
            ts.timestamp_time = tempoPara(dt.time());
            escreverBruto(p, ts);
            break;
        }
        case SQL_BOOLEAN: escreverBruto<unsigned char>(p, valor.toBool() ? 1 : 0); break;
        default: {
            // The UTF-8 bytes come from acomodar in this same call. The room it reserved is at
            // least their size, so the copy fits the place.
            const QByteArray& utf8 = textos_[i];
            escreverBruto<unsigned short>(p, static_cast<unsigned short>(utf8.size()));
            std::memcpy(p + 2, utf8.constData(), static_cast<size_t>(utf8.size()));
            break;
        }
        }
    }
}

} // namespace valores_firebird
