/*
 * Converts between text and an exact count of cents, and scales an amount by a fraction. Parsing
 * strips a sign, picks the decimal mark, drops the grouping mark, then builds cents from the whole
 * and fraction digits. Formatting works on the absolute value and puts the sign in front.
 */
#include "Dinheiro.h"


namespace {

bool somenteDigitos(const QString& texto)
{
    for (const QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

std::optional<Dinheiro> Dinheiro::deTexto(const QString& entrada)
{
    QString texto = entrada.trimmed();
    bool negativo = false;
    if (texto.startsWith(QLatin1Char('-')) || texto.startsWith(QLatin1Char('+'))) {
        negativo = texto.startsWith(QLatin1Char('-'));
        texto = texto.mid(1).trimmed();
    }

    QString inteira = texto;
    QString fracao;
    const qsizetype virgulas = texto.count(QLatin1Char(','));
    const qsizetype pontos = texto.count(QLatin1Char('.'));
    qsizetype marca = -1;
    // "1.234,56" has both marks, so the decimal mark is the last of them, the comma at index 5.
    // "1.234.567" has several full stops and no comma, so it has no decimal mark and every full
    // stop is grouping. "1,234,567" has several commas and no full stop, so it is refused.
    if (virgulas > 0 && pontos > 0)
        marca = std::max(texto.lastIndexOf(QLatin1Char(',')), texto.lastIndexOf(QLatin1Char('.')));
    else if (virgulas == 1)
        marca = texto.indexOf(QLatin1Char(','));
    else if (virgulas == 0 && pontos == 1)
        marca = texto.indexOf(QLatin1Char('.'));
    else if (virgulas > 1)
        return std::nullopt;
    if (marca >= 0) {
        inteira = texto.left(marca);
        fracao = texto.mid(marca + 1);
    }
    // The grouping mark is the other one; it may not stand in the fraction.
    const QChar agrupamento = (marca >= 0 && texto.at(marca) == QLatin1Char(',')) ? QLatin1Char('.') : QLatin1Char(',');
    inteira.remove(agrupamento);
    if (marca < 0)
        inteira.remove(QLatin1Char('.'));

    // An empty whole part is allowed when a fraction follows: "-,5" reads as -50 cents. Any mark
    // left in either part fails the digit check.
    if ((inteira.isEmpty() && fracao.isEmpty()) || !somenteDigitos(inteira) || !somenteDigitos(fracao))
        return std::nullopt;
    // With at most 16 digits, the whole part times 100 stays well within qint64.
    if (inteira.size() > 16)
        return std::nullopt;

    qint64 centavos = inteira.isEmpty() ? 0 : inteira.toLongLong() * 100;
    const QString duas = fracao.left(2).leftJustified(2, QLatin1Char('0'));
    centavos += duas.toLongLong();
    // The third fraction digit rounds the magnitude before the sign is applied: "1,555" gives 155
    // + 1 = 156, and "-1,555" gives -156.
    if (fracao.size() > 2 && fracao.at(2) >= QLatin1Char('5'))
        centavos += 1;
    return Dinheiro(negativo ? -centavos : centavos);
}

QString Dinheiro::formatado(bool agrupar) const
{
    const qint64 absoluto = centavos_ < 0 ? -centavos_ : centavos_;
    QString inteira = QString::number(absoluto / 100);
    if (agrupar)
        for (qsizetype i = inteira.size() - 3; i > 0; i -= 3)
            inteira.insert(i, QLatin1Char('.'));
    return (centavos_ < 0 ? QStringLiteral("-") : QString()) + inteira + QLatin1Char(',')
        + QString::number(absoluto % 100).rightJustified(2, QLatin1Char('0'));
}

Dinheiro Dinheiro::multiplicadoPor(qint64 numerador, qint64 denominador) const
{
    // The product is taken in 128 bits, so multiplying two qint64 values cannot overflow it.
    __int128 produto = static_cast<__int128>(centavos_) * numerador;
    __int128 divisor = denominador;
    if (divisor < 0) {
        divisor = -divisor;
        produto = -produto;
    }
    const bool negativo = produto < 0;
    const __int128 absoluto = negativo ? -produto : produto;
    // Adding half the divisor before dividing rounds the magnitude half up. For example, 5 cents
    // times 1/2 gives (10 + 2) / 4 = 3, and -5 gives -3.
    const __int128 arredondado = (absoluto * 2 + divisor) / (divisor * 2);
    return Dinheiro(static_cast<qint64>(negativo ? -arredondado : arredondado));
}
