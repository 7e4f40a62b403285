/*
 * Gives the next 32-bit key after the highest one read, and refuses at the top of the int range.
 */
#include "Chaves.h"

#include "ErroPrograma.h"

#include <limits>

int chaveSeguinte(const QVariant& maior)
{
    if (!maior.isValid() || maior.isNull())
        return 1;
    const qint64 valor = maior.toLongLong();
    // Compared as 64-bit, so an INT_MAX key refuses instead of overflowing.
    if (valor >= std::numeric_limits<int>::max())
        throw ErroPrograma(QStringLiteral("Não há mais códigos livres: o maior código já é %1.").arg(valor));
    return static_cast<int>(valor + 1);
}
