#pragma once
#include "Conciliacao.h"
#include "LayoutExtrato.h"

#include <QString>

#include <optional>

class ConexaoFirebird;

// What the shop set for one acquirer: how to read its CSV or XLSX exports (none for an acquirer
// whose electronic fixed-width statement is read) and what it allows for in the matching.
struct ConfiguracaoAdquirente
{
    std::optional<LayoutExtrato> layout;
    ToleranciaAdquirente tolerancia;
};

// Saves the settings under the acquirer's name (up to 40 characters), in place of those before.
void gravarConfiguracaoAdquirente(ConexaoFirebird& conexao, const QString& adquirente, const ConfiguracaoAdquirente& configuracao);

// The acquirer's settings; none when it has none saved.
std::optional<ConfiguracaoAdquirente> configuracaoAdquirente(ConexaoFirebird& conexao, const QString& adquirente);
