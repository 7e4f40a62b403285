#include "LinhaAtual.h"

#include "ClientDataSet.h"

void seguirLinhaAtual(ClientDataSet& dataset, QObject* controle, const std::function<void()>& mostrar)
{
    QObject::connect(&dataset, &ClientDataSet::dataReset, controle, mostrar);
    QObject::connect(&dataset, &ClientDataSet::currentRowChanged, controle, mostrar);
    QObject::connect(&dataset, &ClientDataSet::rowChanged, controle, mostrar);
}
