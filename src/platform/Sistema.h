#pragma once
#include <QString>

// The folder of the running executable, ending in a separator.
QString pastaExecutavel();

// The operating system's name for the user running the program; empty when it gives none.
QString nomeUsuarioSistema();
