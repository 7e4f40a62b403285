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
// Firebird counts dates from 17 November 1858, Julian day 2400001.
constexpr qint64 DiaJulianoZero = 2400001;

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

QString decodificarTexto(const char* bytes, unsigned tamanho, unsigned conjunto)
{
    if (conjunto == CharsetUtf8 || conjunto == CharsetUnicodeFss)
        return QString::fromUtf8(bytes, tamanho);
    if (conjunto == CharsetOctets)
        return QString::fromLatin1(bytes, tamanho);
    return deWin1252(QByteArray(bytes, tamanho));
}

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
    QString digitos = QString::number(negativo ? -valor : valor).rightJustified(-escala + 1, QLatin1Char('0'));
    digitos.insert(digitos.size() + escala, QLatin1Char('.'));
    return (negativo ? QStringLiteral("-") : QString()) + digitos;
}

QTime tempoDe(ISC_TIME t)
{
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(t / 10));
}

ISC_TIME tempoPara(const QTime& t)
{
    return static_cast<ISC_TIME>(t.msecsSinceStartOfDay()) * 10;
}

} // namespace

void descreverSaida(Firebird::ThrowStatusWrapper* status, Firebird::IMessageMetadata* metadados,
                    QList<ColunaResultado>& colunas, std::vector<Leitor>& leitores)
{
    const unsigned quantas = metadados->getCount(status);
    colunas.clear();
    leitores.clear();
    leitores.reserve(quantas);
    for (unsigned i = 0; i < quantas; ++i) {
        Leitor leitor;
        leitor.deslocamento = metadados->getOffset(status, i);
        leitor.deslocamentoNulo = metadados->getNullOffset(status, i);
        leitor.tipo = metadados->getType(status, i) & ~1u;
        leitor.escala = metadados->getScale(status, i);
        leitor.tamanhoBytes = metadados->getLength(status, i);
        leitor.conjunto = metadados->getCharSet(status, i) & 0xFF;
        leitores.push_back(leitor);

        ColunaResultado coluna;
        coluna.nome = QString::fromUtf8(metadados->getAlias(status, i));
        coluna.campo = QString::fromUtf8(metadados->getField(status, i));
        coluna.relacao = QString::fromUtf8(metadados->getRelation(status, i));
        coluna.tipoSql = static_cast<int>(leitor.tipo);
        coluna.escala = leitor.escala;
        coluna.tamanho = static_cast<int>(ehTexto(leitor.tipo)
                                              ? leitor.tamanhoBytes / bytesPorCaractere(leitor.conjunto)
                                              : leitor.tamanhoBytes);
        coluna.anulavel = metadados->isNullable(status, i);
        colunas.append(coluna);
    }
}

QVariant ler(const unsigned char* mensagem, const Leitor& leitor)
{
    if (lerBruto<short>(mensagem + leitor.deslocamentoNulo) != 0)
        return QVariant();
    const unsigned char* p = mensagem + leitor.deslocamento;
    switch (leitor.tipo) {
    case SQL_VARYING: {
        const auto tamanho = lerBruto<unsigned short>(p);
        return decodificarTexto(reinterpret_cast<const char*>(p + 2), tamanho, leitor.conjunto);
    }
    case SQL_TEXT: {
        // The server pads CHAR(n) to n characters' worth of bytes; keep n characters.
        const QString texto = decodificarTexto(reinterpret_cast<const char*>(p), leitor.tamanhoBytes, leitor.conjunto);
        return texto.left(leitor.tamanhoBytes / bytesPorCaractere(leitor.conjunto));
    }
    case SQL_SHORT: return inteiroComEscala(lerBruto<short>(p), leitor.escala, false);
    case SQL_LONG: return inteiroComEscala(lerBruto<int>(p), leitor.escala, false);
    case SQL_INT64: return inteiroComEscala(lerBruto<qint64>(p), leitor.escala, true);
    case SQL_FLOAT: return static_cast<double>(lerBruto<float>(p));
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return lerBruto<double>(p);
    case SQL_TYPE_DATE: return QDate::fromJulianDay(lerBruto<ISC_DATE>(p) + DiaJulianoZero);
    case SQL_TYPE_TIME: return tempoDe(lerBruto<ISC_TIME>(p));
    case SQL_TIMESTAMP: {
        const auto ts = lerBruto<ISC_TIMESTAMP>(p);
        return QDateTime(QDate::fromJulianDay(ts.timestamp_date + DiaJulianoZero), tempoDe(ts.timestamp_time));
    }
    case SQL_BOOLEAN: return lerBruto<unsigned char>(p) != 0;
    default:
        throw ErroBanco(QStringLiteral("Tipo de coluna não suportado (%1).").arg(leitor.tipo));
    }
}

Firebird::IMessageMetadata* metadadosEntrada(Firebird::ThrowStatusWrapper* status,
                                             Firebird::IMessageMetadata* doComando,
                                             const QList<QVariant>& parametros)
{
    const unsigned quantos = doComando->getCount(status);
    if (quantos != static_cast<unsigned>(parametros.size()))
        throw ErroBanco(QStringLiteral("O comando espera %1 parâmetro(s) e recebeu %2.").arg(quantos).arg(parametros.size()));
    Firebird::IMetadataBuilder* construtor = doComando->getBuilder(status);
    for (unsigned i = 0; i < quantos; ++i) {
        const QVariant& valor = parametros.at(static_cast<int>(i));
        if (valor.isNull())
            continue;
        const QMetaType tipo = valor.metaType();
        unsigned tipoSql = SQL_VARYING;
        unsigned tamanho = 0;
        int escala = 0;
        if (tipo == QMetaType::fromType<Dinheiro>()) {
            tipoSql = SQL_INT64; tamanho = 8; escala = -2;
        } else if (tipo == QMetaType::fromType<int>() || tipo == QMetaType::fromType<qlonglong>()
                   || tipo == QMetaType::fromType<uint>() || tipo == QMetaType::fromType<short>()) {
            tipoSql = SQL_INT64; tamanho = 8;
        } else if (tipo == QMetaType::fromType<double>()) {
            tipoSql = SQL_DOUBLE; tamanho = 8;
        } else if (tipo == QMetaType::fromType<QDate>()) {
            tipoSql = SQL_TYPE_DATE; tamanho = sizeof(ISC_DATE);
        } else if (tipo == QMetaType::fromType<QTime>()) {
            tipoSql = SQL_TYPE_TIME; tamanho = sizeof(ISC_TIME);
        } else if (tipo == QMetaType::fromType<QDateTime>()) {
            tipoSql = SQL_TIMESTAMP; tamanho = sizeof(ISC_TIMESTAMP);
        } else if (tipo == QMetaType::fromType<bool>()) {
            tipoSql = SQL_BOOLEAN; tamanho = 1;
        } else {
            tamanho = static_cast<unsigned>(std::max<qsizetype>(1, valor.toString().toUtf8().size()));
            construtor->setCharSet(status, i, CharsetUtf8);
        }
        construtor->setType(status, i, tipoSql | 1u);
        construtor->setSubType(status, i, 0);
        construtor->setLength(status, i, tamanho);
        construtor->setScale(status, i, escala);
    }
    Firebird::IMessageMetadata* metadados = construtor->getMetadata(status);
    construtor->release();
    return metadados;
}

void escrever(Firebird::ThrowStatusWrapper* status, Firebird::IMessageMetadata* metadados,
              const QList<QVariant>& parametros, std::vector<unsigned char>& mensagem)
{
    mensagem.assign(metadados->getMessageLength(status), 0);
    for (unsigned i = 0; i < static_cast<unsigned>(parametros.size()); ++i) {
        const QVariant& valor = parametros.at(static_cast<int>(i));
        unsigned char* nulo = mensagem.data() + metadados->getNullOffset(status, i);
        if (valor.isNull()) {
            escreverBruto<short>(nulo, -1);
            continue;
        }
        escreverBruto<short>(nulo, 0);
        unsigned char* p = mensagem.data() + metadados->getOffset(status, i);
        switch (metadados->getType(status, i) & ~1u) {
        case SQL_INT64:
            escreverBruto<qint64>(p, valor.metaType() == QMetaType::fromType<Dinheiro>()
                                         ? valor.value<Dinheiro>().centavos()
                                         : valor.toLongLong());
            break;
        case SQL_DOUBLE: escreverBruto<double>(p, valor.toDouble()); break;
        case SQL_TYPE_DATE:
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
            const QByteArray utf8 = valor.toString().toUtf8();
            escreverBruto<unsigned short>(p, static_cast<unsigned short>(utf8.size()));
            std::memcpy(p + 2, utf8.constData(), static_cast<size_t>(utf8.size()));
            break;
        }
        }
    }
}

} // namespace valores_firebird
