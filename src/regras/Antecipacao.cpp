/*
 * Parses and formats rates in millionths of one, prices the advance of one card installment under
 * the three acquirer models plus the optional IOF, reads a set of advances back as effective
 * monthly rates, and prices leaving a run of negative days on the overdraft instead. Amounts stay
 * in whole cents through Dinheiro. Only the compound model and the effective rates pass through
 * long double, and the compound model's present value is rounded back to the cent.
 */
#include "Antecipacao.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 Milhao = 1'000'000;

// An amount rounded half away from zero to the cent.
Dinheiro centavosArredondados(long double centavos)
{
    return Dinheiro::deCentavos(static_cast<qint64>(std::llround(centavos)));
}

} // namespace

std::optional<qint64> taxaDeTexto(const QString& texto, QString* erro)
{
    // Accepts an optional minus, one to three whole digits, up to four decimals after a comma,
    // then an optional percent sign, with blanks allowed around them; four decimals of a percent
    // are exactly millionths of one.
    static const QRegularExpression forma(QStringLiteral("^\\s*(-?)(\\d{1,3})(?:,(\\d{1,4}))?\\s*%?\\s*$"));
    const QRegularExpressionMatch partes = forma.match(texto);
    if (!partes.hasMatch()) {
        if (erro)
            *erro = QStringLiteral("\"%1\" não é uma taxa: digite a porcentagem com vírgula, como 2,5 ou 1,99.").arg(texto.trimmed());
        return std::nullopt;
    }
    const qint64 inteiros = partes.captured(2).toLongLong();
    // Decimals are padded on the right to four places: "2,5" gives 2 and "5000", so 2 * 10'000 +
    // 5'000 = 25'000 millionths.
    const qint64 decimais = partes.captured(3).leftJustified(4, QLatin1Char('0')).toLongLong();
    const qint64 milionesimos = inteiros * 10'000 + decimais;
    // A minus on a zero rate, as in "-0,00", is let through as zero.
    if (!partes.captured(1).isEmpty() && milionesimos != 0) {
        if (erro)
            *erro = QStringLiteral("A taxa não pode ser negativa.");
        return std::nullopt;
    }
    if (milionesimos > TaxaMaxima) {
        if (erro)
            *erro = QStringLiteral("A taxa não pode passar de 100 %.");
        return std::nullopt;
    }
    return milionesimos;
}

QString taxaFormatada(qint64 milionesimos)
{
    // Example: 25'000 gives "5000", which is cut to "50" for "2,50"; 82 gives "0082" and is kept
    // whole, for "0,0082".
    QString decimais = QString::number(milionesimos % 10'000).rightJustified(4, QLatin1Char('0'));
    while (decimais.size() > 2 && decimais.endsWith(QLatin1Char('0')))
        decimais.chop(1);
    return QString::number(milionesimos / 10'000) + QLatin1Char(',') + decimais;
}

Antecipado antecipar(Dinheiro valor, int dias, const CondicoesAntecipacao& condicoes)
{
    Antecipado a;
    a.valor = valor;
    a.dias = dias;
    Dinheiro desconto;
    switch (condicoes.modelo) {
    case ModeloAntecipacao::ProRata:
        // Example: 1000,00 at 25'000 for 45 days is 100'000 cents times 1'125'000 over 30'000'000,
        // which is 3'750 cents.
        desconto = valor.multiplicadoPor(condicoes.taxa * dias, 30 * Milhao);
        break;
    case ModeloAntecipacao::Composto: {
        const long double fator = std::pow(1.0L + static_cast<long double>(condicoes.taxa) / Milhao, static_cast<long double>(dias) / 30.0L);
        // The discount is the amount less its present value, and that present value is rounded to
        // the cent before the subtraction.
        desconto = valor - centavosArredondados(static_cast<long double>(valor.centavos()) / fator);
        break;
    }
    case ModeloAntecipacao::PorParcela:
        desconto = valor.multiplicadoPor(condicoes.taxa, Milhao);
        break;
    }
    const Dinheiro liquido = valor - desconto;
    Dinheiro iof;
    if (condicoes.iof)
        iof = liquido.multiplicadoPor(IofFixo + IofDiario * std::min(dias, IofDiasNoMaximo), Milhao);
    a.custo = desconto + iof;
    a.recebido = valor - a.custo;
    return a;
}

TaxasEfetivas taxasEfetivas(const QList<Antecipado>& antecipados)
{
    TaxasEfetivas taxas;
    long double custo = 0;
    long double valorVezesMeses = 0;
    long double recebido = 0;
    for (const Antecipado& a : antecipados) {
        custo += a.custo.centavos();
        valorVezesMeses += static_cast<long double>(a.valor.centavos()) * a.dias / 30.0L;
        recebido += a.recebido.centavos();
    }
    // With no time-weighted amount or nothing received, both rates stay zero, which also keeps the
    // divisions below away from zero.
    if (valorVezesMeses <= 0 || recebido <= 0)
        return taxas;
    taxas.simples = static_cast<double>(custo / valorVezesMeses);
    // The compound rate by halving: the present value falls as the rate rises.
    const auto presente = [&](long double taxa) {
        long double soma = 0;
        for (const Antecipado& a : antecipados)
            soma += a.valor.centavos() / std::pow(1.0L + taxa, a.dias / 30.0L);
        return soma;
    };
    long double baixa = 0;
    long double alta = 1;
    // Doubles the upper bound until the present value at it is no longer above what was received,
    // or until the bound passes 1e6.
    while (presente(alta) > recebido && alta < 1e6L)
        alta *= 2;
    // Bisection keeps the present value at baixa above what was received and the one at alta not
    // above it, stopping after 200 halvings or once the bracket is narrower than 1e-15.
    for (int i = 0; i < 200 && alta - baixa > 1e-15L; ++i) {
        const long double meio = (baixa + alta) / 2;
        (presente(meio) > recebido ? baixa : alta) = meio;
    }
    taxas.composta = static_cast<double>((baixa + alta) / 2);
    return taxas;
}

Dinheiro custoNoChequeEspecial(const QList<Dinheiro>& saldos, const CondicoesAntecipacao& condicoes)
{
    // Sums in hundredths of a cent times millionths, rounded once.
    __int128 juros = 0;
    __int128 iof = 0;
    qint64 usado = 0;
    for (const Dinheiro& saldo : saldos) {
        // falta is that day's amount used. The fixed IOF is charged only on its rise over the day
        // before: balances of -100, -150 and -120 pay it on 100, then 50, then nothing.
        const qint64 falta = std::max<qint64>(0, -saldo.centavos());
        juros += static_cast<__int128>(falta) * condicoes.taxaChequeEspecial;
        if (condicoes.iof) {
            // Multiplied by 30 so that the daily IOF shares the divisor 30 * Milhao with the
            // monthly overdraft rate.
            iof += static_cast<__int128>(falta) * IofDiario * 30;
            if (falta > usado)
                iof += static_cast<__int128>(falta - usado) * IofFixo * 30;
        }
        usado = falta;
    }
    const __int128 total = juros + iof;  // centavos * millionths * 30
    const __int128 divisor = static_cast<__int128>(30) * Milhao;
    // Adding half the divisor before dividing rounds half up: a total of 15'000'000 gives
    // (30'000'000 + 30'000'000) / 60'000'000 = 1 cent.
    return Dinheiro::deCentavos(static_cast<qint64>((total * 2 + divisor) / (divisor * 2)));
}
