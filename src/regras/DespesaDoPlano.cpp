/*
 * Builds chart-of-accounts rows from column values and derives from one row the payable the
 * monthly generation makes in a competência.
 */
#include "DespesaDoPlano.h"

#include "Vencimentos.h"

namespace {

bool vazio(const QVariant& valor)
{
    // Both an invalid QVariant and a null one count as empty.
    return !valor.isValid() || valor.isNull();
}

} // namespace

LinhaDoPlano linhaDoPlano(const QVariant& dia, const QString& classificacao, const QVariant& valor)
{
    return {vazio(dia) ? std::nullopt : std::optional<int>(dia.toInt()), classificacao,
            vazio(valor) ? std::nullopt : std::optional<Dinheiro>(valor.value<Dinheiro>())};
}

DespesaDoMes despesaDoMes(const LinhaDoPlano& linha, const QString& competencia)
{
    DespesaDoMes despesa;
    // A day that ehDiaDoMes rejects makes nothing; a row with no day still generates, with an
    // invalid due date.
    if (linha.dia && !ehDiaDoMes(*linha.dia))
        return despesa;
    despesa.gerada = true;
    despesa.vencimento = vencimentoDoDia(linha.dia, competencia);
    despesa.valor = linha.valor;
    // An automatic debit counts as paid only when it has a due date.
    despesa.paga = linha.classificacao == QStringLiteral("Débito automático") && despesa.vencimento.isValid();
    return despesa;
}
