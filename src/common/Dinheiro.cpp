/*
 * Parses typed amounts into exact cents by trying three anchored patterns in turn. It formats
 * cents in the Brazilian form and scales amounts with 128-bit intermediates and a single rounding.
 * The patterns are built on first use from one shared grouped-integer fragment.
 */
#include "Dinheiro.h"

#include <QRegularExpression>

namespace {

// Integer part: plain digits, or groups of three after a first group of one to three digits
// with no leading zero ("0.500" could be half or five hundred, so it is refused).
// Constant-initialised: amounts are read from other files' static data too.
constexpr QLatin1StringView Agrupado("[1-9][0-9]{0,2}(?:\\.[0-9]{3})+");

const QRegularExpression& comVirgula()
{
    static const QRegularExpression padrao(QRegularExpression::anchoredPattern(
        QStringLiteral("(-?)([0-9]*|%1),([0-9]{1,2})").arg(Agrupado)));
    return padrao;
}

const QRegularExpression& semVirgula()
{
    static const QRegularExpression padrao(QRegularExpression::anchoredPattern(
        QStringLiteral("(-?)([0-9]+|%1)").arg(Agrupado)));
    return padrao;
}

const QRegularExpression& pontoDecimal()
{
    static const QRegularExpression padrao(QRegularExpression::anchoredPattern(QStringLiteral("(-?)([0-9]*)\\.([0-9]{1,2})")));
    return padrao;
}

} // namespace

std::optional<Dinheiro> Dinheiro::deTexto(const QString& entrada, bool* excedeLimite)
{
    if (excedeLimite)
        *excedeLimite = false;
    const QString texto = entrada.trimmed();
    QRegularExpressionMatch partes;
    // Order matters: semVirgula reads "1.000" as grouped thousands before pontoDecimal can see it,
    // while "1.00" fails semVirgula and pontoDecimal reads it as 1,00.
    for (const QRegularExpression* padrao : {&comVirgula(), &semVirgula(), &pontoDecimal()}) {
        partes = padrao->match(texto);
        if (partes.hasMatch())
            break;
    }
    if (!partes.hasMatch())
        return std::nullopt;
    // Only significant digits count against the 13-digit limit. ".5" leaves an empty integer part,
    // which reads as 0.
    QString inteira = partes.captured(2).remove(QLatin1Char('.'));
    const QString fracao = partes.captured(3);
    while (inteira.startsWith(QLatin1Char('0')))
        inteira.remove(0, 1);
    if (inteira.size() > 13) {
        if (excedeLimite)
            *excedeLimite = true;
        return std::nullopt;
    }
    // One decimal is padded: "1.234,5" gives 1234 * 100 + 50 = 123450. Thirteen nines with 99 give
    // exactly LimiteCentavos, so this cannot overflow.
    const qint64 centavos = inteira.toLongLong() * 100 + fracao.leftJustified(2, QLatin1Char('0')).toLongLong();
    return Dinheiro(partes.captured(1).isEmpty() ? centavos : -centavos);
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
    // The 128-bit product of two qint64 values cannot overflow.
    __int128 produto = static_cast<__int128>(centavos_) * numerador;
    __int128 divisor = denominador;
    if (divisor < 0) {
        divisor = -divisor;
        produto = -produto;
    }
    const bool negativo = produto < 0;
    const __int128 absoluto = negativo ? -produto : produto;
    // Adding half the divisor rounds half up on the absolute value. For example, 101 times 1/2
    // gives (202 + 2) / 4 = 51, and -101 gives -51.
    const __int128 arredondado = (absoluto * 2 + divisor) / (divisor * 2);
    return Dinheiro(static_cast<qint64>(negativo ? -arredondado : arredondado));
}
