#pragma once
#include <QObject>

#include <functional>

class ClientDataSet;

// Calls mostrar whenever what a control bound to a field of the current row shows may have
// changed: the dataset opened, closed or was re-read, or another row became current (outraLinha
// true), or the current row's values changed (outraLinha false: a control still holding text
// typed into it keeps that text).
void seguirLinhaAtual(ClientDataSet& dataset, QObject* controle, const std::function<void(bool outraLinha)>& mostrar);
