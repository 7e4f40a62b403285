/*
 * Builds the system's database and log locations from a server name and a station code. A database
 * is named "server:path", and the cancellation log sits on the server's Quintara share.
 */
#include "CaminhosSistema.h"

QString databaseBancoPrincipal(const QString& servidor)
{
    return servidor + QLatin1Char(':') + QLatin1String(CaminhoBancoPrincipal);
}

QString caminhoBancoInterface(const QString& estacao)
{
    return QStringLiteral("C:\\quintara\\interfac") + estacao + QStringLiteral("\\quintara.bd");
}

QString databaseBancoInterface(const QString& servidor, const QString& estacao)
{
    return servidor + QLatin1Char(':') + caminhoBancoInterface(estacao);
}

QString caminhoHistoricoCancelamentos(const QString& servidor, const QString& mm, const QString& yy)
{
    // Year comes before month: server SRV, mm 03 and yy 25 give
    // \\SRV\Quintara\LOG\QUITCANCEL_25_03.TXT.
    return QStringLiteral("\\\\") + servidor + QStringLiteral("\\Quintara\\LOG\\QUITCANCEL_") + yy
        + QLatin1Char('_') + mm + QStringLiteral(".TXT");
}
