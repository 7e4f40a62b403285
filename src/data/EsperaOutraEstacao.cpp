#include "EsperaOutraEstacao.h"

#include "AvisoFirebird.h"
#include "ErroBanco.h"
#include "LimitesEspera.h"

#include <QElapsedTimer>

#include <algorithm>

bool registroEmUsoPorOutraEstacao(const ErroBanco& erro)
{
    return codigoDeRegistroEmUso(erro.codigo());
}

bool repetirEnquantoOutraEstacaoGrava(const std::function<void()>& tentativa)
{
    // The server counts a lock wait in whole seconds of the clock: the bound may run out up to a
    // second early.
    const qint64 esgotada = std::max(LimitesEspera::atuais().bloqueio - 1, 0) * qint64(1000);
    QElapsedTimer espera;
    espera.start();
    for (;;) {
        try {
            tentativa();
            return true;
        } catch (const ErroBanco& erro) {
            if (!registroEmUsoPorOutraEstacao(erro))
                throw;
            if (espera.elapsed() >= esgotada)
                return false;
        }
    }
}
