#pragma once
#include "ErroPrograma.h"

// Why a statement file (or a saved column layout) was refused. A statement is taken whole or not
// at all, so the message names the line that stopped it, counted from 1 as an editor shows it;
// linha() is 0 when the fault is the file's as a whole (not a ZIP, empty, a bad layout).
class ErroExtrato : public ErroPrograma
{
public:
    ErroExtrato(int linha, const QString& motivo)
        : ErroPrograma(linha > 0 ? QStringLiteral("Linha %1: %2").arg(linha).arg(motivo) : motivo)
        , linha_(linha)
    {
    }
    int linha() const { return linha_; }

private:
    int linha_;
};
