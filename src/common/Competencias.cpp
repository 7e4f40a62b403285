/*
 * Derives neighbouring competências and lists of months from the global Competencia or a given
 * today, always as zero-padded text, and gives the login's ASCII-only upper case.
 */
#include "Competencias.h"

#include "ValoresGlobais.h"

namespace {

QString doisDigitos(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString quatroDigitos(int n)
{
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

} // namespace

QString DeslocarCompetencia(int passo)
{
    const QString& atual = Competencia;
    const QString mes = atual.left(2);
    const int ano = atual.mid(3, 4).toInt();
    // Only January going back and December going forward cross a year: 01/2025 with passo -1 gives
    // 12/2024.
    if (mes == QLatin1String("01") && passo < 0)
        return QStringLiteral("12/") + quatroDigitos(ano + passo);
    if (mes == QLatin1String("12") && passo > 0)
        return QStringLiteral("01/") + quatroDigitos(ano + passo);
    // Any other month keeps the "/yyyy" tail: 03/2025 with passo 1 gives 04/2025.
    return doisDigitos(mes.toInt() + passo) + atual.mid(2);
}

QStringList listaCompetencias(const QDate& hoje)
{
    const int primeiroAno = hoje.year() - 1;
    QStringList lista;
    for (int k = 0; k < 60; ++k)
        lista << doisDigitos(k % 12 + 1) + QLatin1Char('/') + quatroDigitos(primeiroAno + k / 12);
    return lista;
}

QStringList mesesHistorico(const QDate& hoje)
{
    QStringList lista;
    QDate mes(hoje.year(), hoje.month(), 1);
    // For any day of March 2025 the list runs 03/25, 02/25, 01/25, 12/24 and on back.
    for (int k = 0; k < 36; ++k, mes = mes.addMonths(-1))
        lista << doisDigitos(mes.month()) + QLatin1Char('/') + doisDigitos(mes.year() % 100);
    return lista;
}

QString maiusculasAscii(const QString& texto)
{
    QString resultado = texto;
    for (QChar& c : resultado)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return resultado;
}
