#include "IndiceValorData.h"

#include <algorithm>
#include <limits>
#include <tuple>

namespace {

auto chave(const IndiceValorData::Entrada& e)
{
    return std::tie(e.centavos, e.dia, e.posicao);
}

bool antes(const IndiceValorData::Entrada& a, const IndiceValorData::Entrada& b)
{
    return chave(a) < chave(b);
}

} // namespace

IndiceValorData::IndiceValorData(std::vector<Entrada> entradas) : entradas_(std::move(entradas))
{
    std::sort(entradas_.begin(), entradas_.end(), antes);
}

std::vector<int> IndiceValorData::procurar(qint64 minimo, qint64 maximo, qint64 primeiroDia, qint64 ultimoDia) const
{
    std::vector<int> posicoes;
    const auto inicioDe = [&](auto desde, qint64 centavos) {
        return std::lower_bound(desde, entradas_.end(), Entrada{centavos, primeiroDia, std::numeric_limits<int>::min()}, antes);
    };
    auto e = inicioDe(entradas_.begin(), minimo);
    while (e != entradas_.end() && e->centavos <= maximo) {
        if (e->dia < primeiroDia) {
            // The amount searched has nothing in the window: this is the next amount's first row.
            e = inicioDe(e, e->centavos);
        } else if (e->dia <= ultimoDia) {
            posicoes.push_back(e->posicao);
            ++e;
        } else if (e->centavos == std::numeric_limits<qint64>::max()) {
            break;
        } else {
            // Past the window in this amount: on to the window's first day in the next one.
            e = inicioDe(e, e->centavos + 1);
        }
    }
    return posicoes;
}
