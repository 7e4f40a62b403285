/*
 * Quotes a text for a composed statement, doubling each inner quote: O'B becomes 'O''B'.
 */
#include "TextoSql.h"

QString entreAspas(const QString& valor)
{
    return QLatin1Char('\'') + QString(valor).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}
