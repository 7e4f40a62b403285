#include "Vencimentos.h"

#include <QRegularExpression>

QDate primeiroDiaDaCompetencia(const QString& competencia)
{
    // Exactly two digits, a slash and four digits, as the competência picker writes it; trailing
    // blanks, which the server ignores when it compares texts, are ignored here too. A sign or a
    // blank inside is no month: the text the server compares would never match it.
    static const QRegularExpression mesAno(QStringLiteral("^(\\d\\d)/(\\d\\d\\d\\d) *$"));
    const QRegularExpressionMatch partes = mesAno.match(competencia);
    if (!partes.hasMatch())
        return QDate();
    const int ano = partes.captured(2).toInt();
    return ano < 1 ? QDate() : QDate(ano, partes.captured(1).toInt(), 1);
}

namespace {

// The chart's day as the due date reads it: its decimal text cut to two characters.
int diaLido(int dia)
{
    return QString::number(dia).left(2).toInt();
}

} // namespace

bool ehDiaDoMes(int dia)
{
    return diaLido(dia) >= 1;
}

QDate vencimentoDoDia(std::optional<int> dia, const QString& competencia)
{
    const QDate primeiro = primeiroDiaDaCompetencia(competencia);
    if (!dia || !ehDiaDoMes(*dia) || !primeiro.isValid())
        return QDate();
    const int ultimo = primeiro.month() == 2 ? 28 : primeiro.daysInMonth();
    return QDate(primeiro.year(), primeiro.month(), std::min(diaLido(*dia), ultimo));
}
