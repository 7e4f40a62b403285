#pragma once
#include <QObject>

#include <functional>

class ClientDataSet;

// Calls mostrar whenever what a control bound to a field of the current row shows may have
// changed: the dataset opened, closed or was re-read, another row became current, or the current
// row's values changed.
void seguirLinhaAtual(ClientDataSet& dataset, QObject* controle, const std::function<void()>& mostrar);
