/*
 * Opens the user's own INI settings under quintara/financeiro.
 */
#include "ConfiguracaoUsuario.h"

QSettings configuracaoDoUsuario()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("quintara"), QStringLiteral("financeiro"));
}
