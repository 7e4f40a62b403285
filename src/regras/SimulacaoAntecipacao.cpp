/*
 * Turns a choice of installments, or an amount to raise, into advanced items, each priced by
 * antecipar at the days from hoje to the installment's date. Both paths go through futurasEmOrdem,
 * so only installments dated after hoje count, nearest first. totaisDaAntecipacao sums a set of
 * items and takes the effective rates from taxasEfetivas over the whole set.
 */
#include "SimulacaoAntecipacao.h"

#include <algorithm>
#include <numeric>

namespace {

// The installments after `hoje`, by index, in date order (the order given among equal dates).
QList<int> futurasEmOrdem(const QList<ParcelaAntecipavel>& parcelas, const QList<int>& indices, const QDate& hoje)
{
    QList<int> futuras;
    // Indices outside the list are dropped.
    for (int i : indices)
        if (i >= 0 && i < parcelas.size() && parcelas.at(i).data > hoje)
            futuras << i;
    // stable_sort keeps the given order among installments of the same date.
    std::stable_sort(futuras.begin(), futuras.end(), [&](int a, int b) { return parcelas.at(a).data < parcelas.at(b).data; });
    return futuras;
}

} // namespace

QList<ItemAntecipado> anteciparEscolhidas(const QList<ParcelaAntecipavel>& parcelas, const QList<int>& escolhidas, const QDate& hoje,
                                          const CondicoesAntecipacao& condicoes)
{
    QList<ItemAntecipado> itens;
    for (int i : futurasEmOrdem(parcelas, escolhidas, hoje))
        itens.append({i, antecipar(parcelas.at(i).valor, static_cast<int>(hoje.daysTo(parcelas.at(i).data)), condicoes)});
    return itens;
}

AntecipacaoDeValor anteciparValor(const QList<ParcelaAntecipavel>& parcelas, Dinheiro valor, const QDate& hoje,
                                  const CondicoesAntecipacao& condicoes)
{
    QList<int> todas(parcelas.size());
    std::iota(todas.begin(), todas.end(), 0);
    AntecipacaoDeValor resultado;
    Dinheiro falta = valor;
    for (int i : futurasEmOrdem(parcelas, todas, hoje)) {
        // Stops once the target is met; a valor of zero or less yields no items.
        if (falta <= Dinheiro())
            break;
        const ParcelaAntecipavel& p = parcelas.at(i);
        const int dias = static_cast<int>(hoje.daysTo(p.data));
        Antecipado inteira = antecipar(p.valor, dias, condicoes);
        // A binary search over the part in cents, from 1 to the whole installment, relying on the
        // amount received never falling as the part grows. If even one cent brings in more than is
        // missing, the part stays 1 cent.
        if (inteira.recebido > falta) {
            // The smallest part that still brings in what is missing: what is received never falls
            // as the part grows.
            qint64 menor = 1;
            qint64 maior = p.valor.centavos();
            while (menor < maior) {
                const qint64 meio = menor + (maior - menor) / 2;
                if (antecipar(Dinheiro::deCentavos(meio), dias, condicoes).recebido >= falta)
                    maior = meio;
                else
                    menor = meio + 1;
            }
            inteira = antecipar(Dinheiro::deCentavos(menor), dias, condicoes);
        }
        resultado.itens.append({i, inteira});
        falta -= inteira.recebido;
    }
    // A partial last item can overshoot by rounding: needing 100,00 and receiving 100,02 leaves
    // falta at -0,02, which is reported as zero.
    resultado.falta = std::max(falta, Dinheiro());
    return resultado;
}

TotaisAntecipacao totaisDaAntecipacao(const QList<ItemAntecipado>& itens)
{
    TotaisAntecipacao totais;
    QList<Antecipado> antecipados;
    for (const ItemAntecipado& item : itens) {
        totais.valor += item.antecipado.valor;
        totais.recebido += item.antecipado.recebido;
        totais.custo += item.antecipado.custo;
        antecipados << item.antecipado;
    }
    // The rates come from all the items together, not from summing each item's rates.
    totais.taxas = taxasEfetivas(antecipados);
    return totais;
}
