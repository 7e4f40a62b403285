/*
 * Classifies payment forms by the prefix of their name and turns a card payment row into the dates
 * and net amounts the acquirer will pay, under the form's terms. classeDaForma decides for
 * bandeiraDaForma, liquidacaoDoCartao and valorNoTotalDoMes. parteDaParcela is where each of these
 * amounts is split into installment shares.
 */
#include "Cartoes.h"

#include <QHash>
#include <QRegularExpression>

ClasseForma classeDaForma(const QString& formaPagamento)
{
    const QString nome = formaPagamento.toUpper();
    for (const char* prefixo : {"MASTER C", "MASTER D", "VISA C", "VISA D", "AMEX"})
        if (nome.startsWith(QLatin1String(prefixo)))
            return ClasseForma::CartaoAVista;
    // Only the digits after the space are checked, so "VISA 1" and "VISA 13" fall to Outra.
    static const QRegularExpression parcelado(QStringLiteral("^(MASTER|VISA) ([2-9]|1[0-2])"));
    return parcelado.match(nome).hasMatch() ? ClasseForma::Parcelado : ClasseForma::Outra;
}

QString bandeiraDaForma(const QString& formaPagamento)
{
    if (classeDaForma(formaPagamento) == ClasseForma::Outra)
        return {};
    const QString nome = formaPagamento.toUpper();
    for (const char* bandeira : {"MASTER", "VISA", "AMEX"})
        if (nome.startsWith(QLatin1String(bandeira)))
            return QLatin1String(bandeira);
    return {};
}

QString bandeiraDoExtrato(const QString& nome)
{
    const QString texto = nome.simplified().toUpper();
    QString junto = texto;
    // Blanks are removed only for the lookup, so "Master Card" finds MASTER; a name not in the
    // table comes back with its inner blanks kept.
    junto.remove(QLatin1Char(' '));
    static const QHash<QString, QString> grafias = {
        {QStringLiteral("MASTERCARD"), QStringLiteral("MASTER")}, {QStringLiteral("MAESTRO"), QStringLiteral("MASTER")},
        {QStringLiteral("VISAELECTRON"), QStringLiteral("VISA")}, {QStringLiteral("ELECTRON"), QStringLiteral("VISA")},
        {QStringLiteral("AMERICANEXPRESS"), QStringLiteral("AMEX")},
    };
    return grafias.value(junto, texto);
}

QDate CalcularDataParcela(int dias, int k, const QDate& base)
{
    const QDate primeira = base.addDays(dias);
    if (k <= 1)
        return primeira;
    // Counting from day 1 of the first payment's month keeps each date independent of the others:
    // with the first on 31/01, installment 3 falls on 31/03, not on a day clamped by February.
    const QDate mes = QDate(primeira.year(), primeira.month(), 1).addMonths(k - 1);
    return QDate(mes.year(), mes.month(), std::min(primeira.day(), mes.daysInMonth()));
}

Dinheiro parteDaParcela(Dinheiro valor, Dinheiro taxa, int parcelas)
{
    // The fee is in hundredths of a percent: 1 - taxa/100 is (10000 - taxa) / 10000.
    return valor.multiplicadoPor(10000 - taxa.centavos(), 10000 * static_cast<qint64>(parcelas));
}

Liquidacao liquidacaoDoCartao(const QString& formaPagamento, Dinheiro valor, const QDate& vencimento, int parcelaDaLinha,
                              const TermosCartao& termos)
{
    Liquidacao resultado;
    const ClasseForma classe = classeDaForma(formaPagamento);
    if (classe == ClasseForma::Outra || termos.liquidacaoAutomatica.toUpper() != QLatin1String("S") || !vencimento.isValid())
        return resultado;
    bool inteiro = false;
    const int dias = termos.dias.trimmed().toInt(&inteiro);
    if (!inteiro)
        return resultado;
    const int parcelas = classe == ClasseForma::Parcelado ? termos.quantidadeParcelas : 1;
    if (parcelas <= 0)
        return resultado;
    const Dinheiro parte = parteDaParcela(valor, termos.taxa, parcelas);
    // A share under one cent, including one from a zero or negative amount or a fee of 100 % or
    // more, leaves the row as it is.
    if (parte < Dinheiro::deCentavos(1))
        return resultado;
    const bool parcelada = classe == ClasseForma::Parcelado;
    const bool soEstaParcela = parcelada && parcelaDaLinha >= 2;
    if (soEstaParcela && parcelaDaLinha > parcelas)
        return resultado;
    resultado.parcelada = parcelada;
    // A row of installment 0 or 1 expands into every installment from 1 on. A row of installment 2
    // or more gives only its own receipt: row 2 of 3 gives one receipt, one month after the first
    // date.
    for (int k = soEstaParcela ? parcelaDaLinha : 1; k <= (soEstaParcela ? parcelaDaLinha : parcelas); ++k)
        resultado.recebimentos.append({k, CalcularDataParcela(dias, k, vencimento), parte});
    return resultado;
}

Dinheiro valorNoTotalDoMes(const QString& formaPagamento, Dinheiro valor, int parcelaDaLinha, const TermosCartao* termos)
{
    if (termos && termos->quantidadeParcelas > 1 && parcelaDaLinha >= 1 && classeDaForma(formaPagamento) == ClasseForma::Parcelado)
        return parteDaParcela(valor, Dinheiro(), termos->quantidadeParcelas);
    return valor;
}

QString competenciaDaData(const QDate& data)
{
    return data.toString(QStringLiteral("MM/yyyy"));
}
