/*
 * One set of wait limits for the whole process, holding the defaults until definir replaces them.
 */
#include "LimitesEspera.h"

namespace {

LimitesEspera& limites()
{
    static LimitesEspera valores;
    return valores;
}

} // namespace

const LimitesEspera& LimitesEspera::atuais()
{
    return limites();
}

void LimitesEspera::definir(const LimitesEspera& novos)
{
    limites() = novos;
}
