/*
 * Builds the key that tells bank transactions apart, with texts trimmed as the server compares
 * them and hashed consistently with equality.
 */
#include "IdentidadeLancamento.h"

namespace {

QString semBrancosNoFim(QString texto)
{
    // Only trailing spaces are removed, so "001  " and "001" compare equal.
    while (texto.endsWith(QLatin1Char(' ')))
        texto.chop(1);
    return texto;
}

} // namespace

size_t qHash(const IdentidadeLancamento& identidade, size_t semente)
{
    // Every field that operator== compares is hashed, so equal identities always get the same
    // hash.
    return qHashMulti(semente, identidade.conta.banco, identidade.conta.agencia, identidade.conta.conta, identidade.fitid, identidade.data,
                      identidade.centavos);
}

QString fitidComparado(const QString& fitid)
{
    return semBrancosNoFim(fitid);
}

ContaBancaria contaComparada(const ContaOfx& conta)
{
    return {semBrancosNoFim(conta.banco), semBrancosNoFim(conta.agencia), semBrancosNoFim(conta.conta)};
}

IdentidadeLancamento identidadeDe(const ContaOfx& conta, const LancamentoOfx& lancamento)
{
    return {contaComparada(conta), fitidComparado(lancamento.fitid), lancamento.data, lancamento.valor.centavos()};
}
