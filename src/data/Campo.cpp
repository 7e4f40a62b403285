/*
 * Converts between the values a query returns and the texts that grids, listings and editors show
 * and take, for one field of a dataset. daColuna maps a result column's SQL type and scale to a
 * TipoCampo. The texto* methods format a stored value, each narrower one falling back to a broader
 * one (textoSimples to textoListagem to textoExibicao). valorDeTexto and normalizar go the other
 * way, turning typed text or a value set by code into the field's type, and raise ErroPrograma
 * when they cannot. What a display format implies is cached in preparado_ and worked out again
 * when formatoExibicao changes.
 */
#include "Campo.h"

#include "Dinheiro.h"
#include "ErroPrograma.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <firebird/Interface.h>

namespace {

// Integer SQL types with a scale are fixed-point values. Scale 0 is Inteiro; -1 or -2 (at most two
// decimals) is money, held as Dinheiro; -3 and below are Decimal. Types not listed fall back to
// Texto.
TipoCampo tipoDaColuna(const ColunaResultado& c)
{
    switch (c.tipoSql) {
    case SQL_TEXT:
    case SQL_VARYING: return TipoCampo::Texto;
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        if (c.escala == 0)
            return TipoCampo::Inteiro;
        return c.escala >= -2 ? TipoCampo::Dinheiro : TipoCampo::Decimal;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return TipoCampo::Real;
    case SQL_TYPE_DATE: return TipoCampo::Data;
    case SQL_TYPE_TIME: return TipoCampo::Hora;
    case SQL_TIMESTAMP: return TipoCampo::DataHora;
    case SQL_BOOLEAN: return TipoCampo::Logico;
    default: return TipoCampo::Texto;
    }
}

// "dd/mm/yy" in the framework's notation -> Qt's "dd/MM/yy".
QString formatoDataQt(const QString& formato)
{
    QString qt = formato;
    return qt.replace(QLatin1Char('m'), QLatin1Char('M'));
}

// tipo is appended as given, so callers pass the whole phrase ("integer value", "floating point
// value").
[[noreturn]] void naoConverte(const QString& texto, const char* tipo)
{
    throw ErroPrograma(QStringLiteral("'%1' is not a valid %2").arg(texto, QLatin1String(tipo)));
}

// The limit is written through Dinheiro's own formatting of LimiteCentavos, so it reads like any
// displayed amount.
[[noreturn]] void excedeLimite(const QString& valor)
{
    throw ErroPrograma(QStringLiteral("O valor %1 excede o limite de %2.")
                           .arg(valor, Dinheiro::deCentavos(Dinheiro::LimiteCentavos).formatado()));
}

// A whole number of reais, exact; other kinds of value are refused by the caller.
bool inteiroExato(const QVariant& valor)
{
    // Only Int, UInt and LongLong count. A double holding 5.0 or a ULongLong gives false; text
    // never reaches here, because normalizar sends it to valorDeTexto first.
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong: return true;
    default: return false;
    }
}

// True when the text holds nothing but the mask's '_' placeholders, spaces and '/' separators,
// e.g. the "__/__/__" of an untouched date mask.
bool mascaraVazia(const QString& texto)
{
    for (const QChar c : texto)
        if (c != QLatin1Char('_') && c != QLatin1Char(' ') && c != QLatin1Char('/'))
            return false;
    return true;
}

} // namespace

QDate dataDeTexto(const QString& entrada, const QDate& hoje)
{
    const QStringList partes = entrada.trimmed().split(QLatin1Char('/'));
    // Only day/month or day/month/year: "15" and "1/2/3/4" give an invalid QDate.
    if (partes.size() < 2 || partes.size() > 3)
        return QDate();
    bool ok = true;
    QList<int> numeros;
    for (const QString& parte : partes) {
        const QString p = parte.trimmed();
        // An empty part ("1//24") or a part longer than four characters is refused before any
        // conversion.
        if (p.isEmpty() || p.size() > 4)
            return QDate();
        numeros << p.toInt(&ok);
        if (!ok)
            return QDate();
    }
    // Without a year part, hoje's year is used.
    int ano = hoje.year();
    if (partes.size() == 3) {
        ano = numeros.at(2);
        // Only a year typed with one or two digits is windowed: "024" stays year 24. In 2026, "76"
        // becomes 2076, which is past 2075, so it turns into 1976. In 2090, "30" becomes 2030,
        // which is before 2040, so it turns into 2130.
        if (partes.at(2).trimmed().size() <= 2) {
            ano += (hoje.year() / 100) * 100;
            if (ano > hoje.year() + 49)
                ano -= 100;
            else if (ano < hoje.year() - 50)
                ano += 100;
        }
    }
    // Day first, then month. QDate gives an invalid date for a day or month out of range, e.g.
    // 31/02.
    return QDate(ano, numeros.at(1), numeros.at(0));
}

// relacao stays empty and obrigatorio false, so post never requires a value for such a field.
Campo Campo::calculado(const QString& nome, TipoCampo tipo, int tamanho)
{
    Campo c;
    c.nome = nome;
    c.origem = nome;
    c.tipo = tipo;
    c.tamanho = tamanho;
    return c;
}

// obrigatorio follows the column's nullability; post checks it before it leaves edit or insert
// mode.
Campo Campo::daColuna(const ColunaResultado& coluna)
{
    Campo campo;
    campo.nome = coluna.nome;
    campo.origem = coluna.campo;
    campo.relacao = coluna.relacao;
    campo.tipo = tipoDaColuna(coluna);
    campo.tamanho = coluna.tamanho;
    campo.obrigatorio = !coluna.anulavel;
    return campo;
}

// Only Texto uses the column's size, so a text of size 0 gives 0. Dates take 10 characters
// (dd/mm/yyyy), money 15, and every other type 10.
int Campo::larguraExibicao() const
{
    switch (tipo) {
    case TipoCampo::Texto: return tamanho;
    case TipoCampo::Data: return 10;
    case TipoCampo::Dinheiro: return 15;
    default: return 10;
    }
}

// Worked out again only when the format text differs from the one it came from. A format set after
// the field is made, or a field copied at open, is therefore picked up on the next call, and every
// other cell reuses the result.
const Campo::FormatoPreparado& Campo::formatoPreparado() const
{
    if (!preparado_.pronto || preparado_.formato != formatoExibicao) {
        preparado_.formato = formatoExibicao;
        // With no format, dates show four-digit years.
        preparado_.data = formatoExibicao.isEmpty() ? QStringLiteral("dd/MM/yyyy") : formatoDataQt(formatoExibicao);
        // "##,##0.00" groups thousands; "0.00" does not. Both show two decimals.
        preparado_.agrupar = formatoExibicao.contains(QLatin1Char(','));
        preparado_.pronto = true;
    }
    return preparado_;
}

QString Campo::textoExibicao(const QVariant& valor) const
{
    if (!valor.isValid() || valor.isNull())
        return QString();
    switch (tipo) {
    // Of the format text, only the presence of a comma matters here: it decides the thousands
    // grouping.
    case TipoCampo::Dinheiro: return valor.value<Dinheiro>().formatado(formatoPreparado().agrupar);
    case TipoCampo::Data: return valor.toDate().toString(formatoPreparado().data);
    case TipoCampo::Hora: return valor.toTime().toString(QStringLiteral("HH:mm:ss"));
    case TipoCampo::DataHora: return valor.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case TipoCampo::Real: {
        // Brazilian locale: a decimal comma and at most 15 significant digits.
        static const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
        return brasil.toString(valor.toDouble(), 'g', 15);
    }
    // Decimal shows its variant's own text, with the point turned into a comma and no grouping.
    case TipoCampo::Decimal: return valor.toString().replace(QLatin1Char('.'), QLatin1Char(','));
    case TipoCampo::Logico: return valor.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return valor.toString();
    }
}

// Differs from textoExibicao only for dates, which ignore formatoExibicao and always get
// four-digit years.
QString Campo::textoListagem(const QVariant& valor) const
{
    if (tipo == TipoCampo::Data && valor.isValid() && !valor.isNull())
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return textoExibicao(valor);
}

// Money loses trailing zeros and then a bare comma: "96,50" becomes "96,5", and "96,00" becomes
// "96".
QString Campo::textoSimples(const QVariant& valor) const
{
    if (!valor.isValid() || valor.isNull())
        return QString();
    if (tipo == TipoCampo::Dinheiro) {
        QString texto = valor.value<Dinheiro>().formatado(false);
        while (texto.endsWith(QLatin1Char('0')))
            texto.chop(1);
        if (texto.endsWith(QLatin1Char(',')))
            texto.chop(1);
        return texto;
    }
    return textoListagem(valor);
}

// Money is offered without grouping, so the text can be read back by valorDeTexto. A date under an
// edit mask gets a two-digit year, to fit a mask like "!99/99/00".
QString Campo::textoEdicao(const QVariant& valor) const
{
    if (!valor.isValid() || valor.isNull())
        return QString();
    if (tipo == TipoCampo::Dinheiro)
        return valor.value<Dinheiro>().formatado(false);
    if (tipo == TipoCampo::Data && !mascaraEdicao.isEmpty())
        return valor.toDate().toString(QStringLiteral("dd/MM/yy"));
    if (tipo == TipoCampo::Data)
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return textoExibicao(valor);
}

// Text is not trimmed. It is cut to tamanho characters only when tamanho is positive. Every other
// type is trimmed first.
QVariant Campo::valorDeTexto(const QString& texto) const
{
    // As in the data framework, an empty text stores NULL.
    if (tipo == TipoCampo::Texto)
        return texto.isEmpty() ? QVariant() : QVariant(texto.left(tamanho > 0 ? tamanho : texto.size()));
    const QString limpo = texto.trimmed();
    // A mask's untouched placeholders count as empty and give NULL, but only for a field that has
    // a mask.
    if (limpo.isEmpty() || (!mascaraEdicao.isEmpty() && mascaraVazia(limpo)))
        return QVariant();
    switch (tipo) {
    case TipoCampo::Inteiro: {
        bool ok = false;
        // Read as 64-bit and checked against int, so "3000000000" is reported as not valid instead
        // of wrapping around.
        const qlonglong n = limpo.toLongLong(&ok);
        if (!ok || n < INT_MIN || n > INT_MAX)
            naoConverte(texto, "integer value");
        return static_cast<int>(n);
    }
    case TipoCampo::Dinheiro: {
        bool excede = false;
        // An amount beyond the limit is told apart from unreadable text, so the user sees the
        // limit and not "not a valid floating point value".
        const auto valor = Dinheiro::deTexto(limpo, &excede);
        if (excede)
            excedeLimite(QLatin1Char('\'') + limpo + QLatin1Char('\''));
        if (!valor)
            naoConverte(texto, "floating point value");
        return QVariant::fromValue(*valor);
    }
    case TipoCampo::Data: {
        // Leftover '_' placeholders become spaces, which dataDeTexto trims from each part:
        // "5_/03/24" is read as 5 March 2024.
        const QDate data = dataDeTexto(QString(limpo).replace(QLatin1Char('_'), QLatin1Char(' ')), QDate::currentDate());
        if (!data.isValid())
            naoConverte(texto, "date");
        return data;
    }
    case TipoCampo::Hora: {
        // Hours, minutes and seconds are all required: "8:05:00" is read, "8:05" is refused.
        const QTime hora = QTime::fromString(limpo, QStringLiteral("H:mm:ss"));
        if (!hora.isValid())
            naoConverte(texto, "time");
        return hora;
    }
    case TipoCampo::Real: {
        bool ok = false;
        const double d = QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(limpo, &ok);
        if (!ok)
            naoConverte(texto, "floating point value");
        return d;
    }
    default:
        // Decimal, DataHora and Logico come here: the untrimmed text is returned without
        // conversion.
        return texto;
    }
}

QVariant Campo::normalizar(const QVariant& valor) const
{
    if (!valor.isValid() || valor.isNull())
        return QVariant();
    // A QString is handled exactly like typed text, so trimming, masks and error messages are the
    // same as in valorDeTexto.
    if (valor.metaType() == QMetaType::fromType<QString>())
        return valorDeTexto(valor.toString());
    switch (tipo) {
    // A size of 0 means no cut.
    case TipoCampo::Texto: return valor.toString().left(tamanho > 0 ? tamanho : INT_MAX);
    case TipoCampo::Inteiro: return valor.toInt();
    case TipoCampo::Dinheiro: {
        Dinheiro dinheiro;
        if (valor.metaType() == QMetaType::fromType<Dinheiro>()) {
            dinheiro = valor.value<Dinheiro>();
        } else if (inteiroExato(valor)) {
            const qlonglong reais = valor.toLongLong();
            // Checked in whole reais before the multiplication by 100, so the product stays in
            // range.
            if (reais < -Dinheiro::LimiteCentavos / 100 || reais > Dinheiro::LimiteCentavos / 100)
                excedeLimite(QString::number(reais));
            dinheiro = Dinheiro::deCentavos(reais * 100);
        } else {
            throw ErroPrograma(QStringLiteral("O campo %1 guarda dinheiro exato e não aceita um valor %2 (%3): converta-o "
                                              "para Dinheiro dizendo como arredondar.")
                                   .arg(nome, QLatin1String(valor.metaType().name()), valor.toString()));
        }
        // A Dinheiro given directly is also checked against what the column holds.
        if (!dinheiro.cabeNaColuna())
            excedeLimite(dinheiro.formatado());
        return QVariant::fromValue(dinheiro);
    }
    // A QDateTime loses its time here.
    case TipoCampo::Data: return valor.toDate();
    default: return valor;
    }
}

QString Campo::mascaraQt() const
{
    // "!99/99/00;1;_": in the framework's notation 0 is a required digit and 9 an optional one;
    // Qt has them the other way round. "!" (trim) and the "keep literals" part have no Qt match.
    if (mascaraEdicao.isEmpty())
        return QString();
    const QStringList partes = mascaraEdicao.split(QLatin1Char(';'));
    QString qt;
    for (const QChar c : partes.at(0)) {
        if (c == QLatin1Char('!'))
            continue;
        // Example: "!99/99/00;1;_" gives "00/00/99;_". The '!' is skipped, and 0 and 9 swap.
        qt += c == QLatin1Char('0') ? QLatin1Char('9') : c == QLatin1Char('9') ? QLatin1Char('0') : c;
    }
    // The blank character is the mask's third part, or '_' when that part is missing or empty.
    return qt + QLatin1Char(';') + (partes.size() > 2 && !partes.at(2).isEmpty() ? partes.at(2) : QStringLiteral("_"));
}
