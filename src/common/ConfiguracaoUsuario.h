#pragma once
#include <QSettings>

// The user's own settings file, where the windows keep what the user typed last time (the
// forecast's opening balance, the advance's rates).
QSettings configuracaoDoUsuario();
