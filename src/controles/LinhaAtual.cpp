#include "LinhaAtual.h"

#include "ClientDataSet.h"

// Links three dataset signals to mostrar, with the connections bound to controle's lifetime; a
// data reset or a change of current row pass true, a change within the row passes false.
void seguirLinhaAtual(ClientDataSet& dataset, QObject* controle, const std::function<void(bool outraLinha)>& mostrar)
{
    QObject::connect(&dataset, &ClientDataSet::dataReset, controle, [mostrar] { mostrar(true); });
    QObject::connect(&dataset, &ClientDataSet::currentRowChanged, controle, [mostrar] { mostrar(true); });
    QObject::connect(&dataset, &ClientDataSet::rowChanged, controle, [mostrar] { mostrar(false); });
}
