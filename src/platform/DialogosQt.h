#pragma once
#include "Dialogos.h"

// The program's dialogs: Qt message boxes over the active window.
class DialogosQt : public Dialogos
{
public:
    void mensagem(const QString& texto) override;
    bool confirmar(const QString& texto) override;
    QString salvarArquivo(const PedidoSalvar& pedido) override;
    QString abrirArquivo(const PedidoAbrir& pedido) override;
    void erro(const QString& texto, const QString& detalhes) override;
    bool tentarDeNovo(const QString& texto, const QString& detalhes) override;
};
