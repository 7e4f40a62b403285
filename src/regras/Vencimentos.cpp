#include "Vencimentos.h"

QDate primeiroDiaDaCompetencia(const QString& competencia)
{
    if (competencia.size() != 7 || competencia.at(2) != QLatin1Char('/'))
        return QDate();
    bool mesOk = false;
    bool anoOk = false;
    const int mes = competencia.left(2).toInt(&mesOk);
    const int ano = competencia.mid(3, 4).toInt(&anoOk);
    if (!mesOk || !anoOk || ano < 1)
        return QDate();
    return QDate(ano, mes, 1);
}

QDate vencimentoDoDia(std::optional<int> dia, const QString& competencia)
{
    const QDate primeiro = primeiroDiaDaCompetencia(competencia);
    if (!dia || !primeiro.isValid())
        return QDate();
    const int numero = QString::number(*dia).left(2).toInt();
    if (numero < 1)
        return QDate();
    const int ultimo = primeiro.month() == 2 ? 28 : primeiro.daysInMonth();
    return QDate(primeiro.year(), primeiro.month(), std::min(numero, ultimo));
}
