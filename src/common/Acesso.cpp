/*
 * Gives the byte that grants access to a user whose name begins with inicial.
 */
#include "Acesso.h"

unsigned char caractereAcesso(unsigned char inicial)
{
    return static_cast<unsigned char>((inicial + DeslocamentoAcesso) % 256);
}
