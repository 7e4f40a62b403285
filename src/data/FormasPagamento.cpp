/*
 * Reads FORMASPG once and keeps each form's card terms under its name with trailing blanks
 * dropped, so a payment's form name finds its terms whether or not it carries trailing blanks.
 */
#include "FormasPagamento.h"

#include "UnidadeTrabalho.h"

namespace {

QString semBrancosAoFim(const QString& texto)
{
    qsizetype fim = texto.size();
    while (fim > 0 && texto.at(fim - 1) == QLatin1Char(' '))
        --fim;
    return texto.left(fim);
}

} // namespace

TermosDasFormas::TermosDasFormas(UnidadeTrabalho& unidade)
{
    for (const auto& l : unidade.consultar(QStringLiteral("select DESCRICAO, DIAS, QDEPARCELAS, TAXA1, QAUT from FORMASPG order by CODIGOFP")).linhas) {
        const QString nome = semBrancosAoFim(l.at(0).toString());
        // Rows come ordered by CODIGOFP, so for a repeated name only the lowest code's terms are
        // kept.
        if (!termos_.contains(nome))
            termos_.insert(nome, {l.at(1).toString(), l.at(2).toInt(), dinheiroOuZero(l.at(3)), l.at(4).toString()});
    }
}

const TermosCartao* TermosDasFormas::de(const QString& forma) const
{
    const auto termo = termos_.constFind(semBrancosAoFim(forma));
    return termo == termos_.constEnd() ? nullptr : &*termo;
}
