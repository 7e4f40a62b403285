/*
 * Opens the main database connection, retrying until it works or the user chooses to stop.
 */
#include "ConexaoInicial.h"

#include "Dialogos.h"
#include "ErroPrograma.h"
#include "GuardaErros.h"
#include "UDM.h"

bool conectarBancoPrincipal(TDM& dm)
{
    for (;;) {
        try {
            dm.SQLConnection1.conexao();
            return true;
        } catch (const ErroPrograma& erro) {
            const QString detalhes = erro.detalhesComPilha();
            // Each failure is logged and offered for retry; declining ends the loop with false.
            if (!Dialogos::atual().tentarDeNovo(registrarErro(erro.mensagem(), detalhes), detalhes))
                return false;
        }
    }
}
