/*
 * Builds the index in one pass over the rows and answers each lookup with two binary searches. The
 * constructor numbers each brand as it first appears and gives each usable row a group by its key.
 * It then lays the rows out group after group in posicoes_, sorts each group by sale gross, and
 * copies the grosses into brutos_ in the same order. procurar turns the line's brand into that
 * number, finds the group by key, narrows it to the gross range and returns a view into posicoes_
 * that lives as long as the index.
 */
#include "IndiceParcelas.h"

#include "Cartoes.h"

#include <algorithm>

IndiceParcelas::IndiceParcelas(const QList<ParcelaEsperada>& parcelas)
{
    // A year holds a million rows but a handful of payment forms: each form's brand is read once.
    QHash<QString, int> bandeiraDaFormaLida;
    // -1 marks a row left out of every group; the placing pass below skips it.
    std::vector<int> grupoDaParcela(parcelas.size(), -1);
    std::vector<int> tamanhos;
    for (qsizetype i = 0; i < parcelas.size(); ++i) {
        const ParcelaEsperada& p = parcelas.at(i);
        auto forma = bandeiraDaFormaLida.constFind(p.formaPagamento);
        if (forma == bandeiraDaFormaLida.constEnd()) {
            const QString bandeira = bandeiraDaForma(p.formaPagamento);
            int numero = -1;
            if (!bandeira.isEmpty())
                numero = bandeiras_.contains(bandeira) ? bandeiras_.value(bandeira) : bandeiras_.insert(bandeira, static_cast<int>(bandeiras_.size())).value();
            forma = bandeiraDaFormaLida.insert(p.formaPagamento, numero);
        }
        if (*forma < 0 || !p.dataVenda.isValid() || p.parcela < 1 || p.parcela > p.totalParcelas)
            continue;
        const Chave chave{p.dataVenda.toJulianDay(), *forma, p.totalParcelas, p.parcela};
        auto grupo = grupos_.constFind(chave);
        if (grupo == grupos_.constEnd()) {
            // A new group's number is its index in tamanhos, so group numbers run from 0 with no
            // gaps.
            grupo = grupos_.insert(chave, static_cast<int>(tamanhos.size()));
            tamanhos.push_back(0);
        }
        grupoDaParcela[i] = *grupo;
        ++tamanhos[*grupo];
    }

    // Prefix sums of the group sizes: sizes 2 and 3 give starts 0, 2, 5, so group 1 is
    // posicoes_[2..4] and the last entry is the number of rows indexed.
    inicioDoGrupo_.assign(tamanhos.size() + 1, 0);
    for (size_t g = 0; g < tamanhos.size(); ++g)
        inicioDoGrupo_[g + 1] = inicioDoGrupo_[g] + tamanhos[g];
    posicoes_.resize(inicioDoGrupo_.back());
    // proxima holds each group's next free slot, so rows enter their group in list order before
    // the sort by gross.
    std::vector<int> proxima(inicioDoGrupo_.begin(), inicioDoGrupo_.end() - 1);
    for (size_t i = 0; i < grupoDaParcela.size(); ++i)
        if (grupoDaParcela[i] >= 0)
            posicoes_[proxima[grupoDaParcela[i]]++] = static_cast<int>(i);
    const auto bruto = [&](int i) { return parcelas.at(i).valorBrutoVenda.centavos(); };
    for (size_t g = 0; g < tamanhos.size(); ++g)
        std::sort(posicoes_.begin() + inicioDoGrupo_[g], posicoes_.begin() + inicioDoGrupo_[g + 1],
                  [&](int a, int b) { return bruto(a) < bruto(b); });
    // Kept parallel to posicoes_ so the searches compare plain cents and an offset into one is the
    // same offset into the other.
    brutos_.reserve(posicoes_.size());
    for (int i : posicoes_)
        brutos_.push_back(bruto(i));
}

std::span<const int> IndiceParcelas::procurar(const QDate& dataVenda, const QString& bandeira, int totalParcelas, int parcela,
                                              Dinheiro minimo, Dinheiro maximo) const
{
    const auto numero = bandeiras_.constFind(bandeiraDoExtrato(bandeira));
    // A brand no row ever had, or a null sale date, finds nothing.
    if (numero == bandeiras_.constEnd() || !dataVenda.isValid())
        return {};
    const auto grupo = grupos_.constFind(Chave{dataVenda.toJulianDay(), *numero, totalParcelas, parcela});
    if (grupo == grupos_.constEnd())
        return {};
    const auto inicio = brutos_.begin() + inicioDoGrupo_[*grupo];
    const auto fim = brutos_.begin() + inicioDoGrupo_[*grupo + 1];
    // lower_bound gives the first gross at or above minimo, upper_bound from there the first above
    // maximo, so both ends are included; a minimo above maximo yields an empty span.
    const auto de = std::lower_bound(inicio, fim, minimo.centavos());
    const auto ate = std::upper_bound(de, fim, maximo.centavos());
    return {posicoes_.data() + (de - brutos_.begin()), static_cast<size_t>(ate - de)};
}
