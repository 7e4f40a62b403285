#include "DespesaDoPlano.h"

#include "Vencimentos.h"

DespesaDoMes despesaDoMes(const LinhaDoPlano& linha, const QString& competencia)
{
    DespesaDoMes despesa;
    if (linha.dia && !ehDiaDoMes(*linha.dia))
        return despesa;
    despesa.gerada = true;
    despesa.vencimento = vencimentoDoDia(linha.dia, competencia);
    despesa.valor = linha.valor;
    despesa.paga = linha.classificacao == QStringLiteral("Débito automático") && despesa.vencimento.isValid();
    return despesa;
}
