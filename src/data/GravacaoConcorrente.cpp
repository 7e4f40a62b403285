/*
 * Recognises two outcomes of another station writing at the same moment: a repeated key, and a row
 * held past the wait, which an update reports as zero rows written.
 */
#include "GravacaoConcorrente.h"

#include "AvisoFirebird.h"
#include "ConexaoFirebird.h"
#include "ErroBanco.h"

#include <ibase.h>

bool chaveRepetida(const ErroBanco& erro)
{
    return erro.codigo() == isc_unique_key_violation || erro.codigo() == isc_no_dup;
}

int gravarSeAinda(ComandoFirebird& comando, const QList<QVariant>& parametros)
{
    try {
        return comando.executar(parametros);
    } catch (const ErroBanco& erro) {
        if (codigoDeRegistroEmUso(erro.codigo()))
            return 0;
        throw;
    }
}
