#include "Dialogos.h"
#include "DialogosQt.h"

namespace {
Dialogos* instalados = nullptr;
}

Dialogos& Dialogos::atual()
{
    static DialogosQt padrao;
    return instalados ? *instalados : padrao;
}

void Dialogos::instalar(Dialogos* dialogos)
{
    instalados = dialogos;
}
