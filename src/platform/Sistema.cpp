/*
 * Gives the executable's folder from Qt, and the effective user's login name from the system's
 * password database.
 */
#include "Sistema.h"

#include <QCoreApplication>

#include <pwd.h>
#include <unistd.h>

QString pastaExecutavel()
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

QString nomeUsuarioSistema()
{
    const passwd* entrada = getpwuid(geteuid());
    if (!entrada || !entrada->pw_name)
        return QString();
    return QString::fromLocal8Bit(entrada->pw_name);
}
