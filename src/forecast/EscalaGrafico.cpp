/*
 * Pure arithmetic behind the cash-flow chart's scales: the value axis tries ever larger round
 * steps until the range fits, and the date labels thin out by a ceiling division.
 */
#include "EscalaGrafico.h"

#include <algorithm>
#include <cmath>

namespace {

// Dates written side by side under the chart: a month of days fits.
constexpr int DatasQueCabem = 31;

} // namespace

EscalaValores escalaRedonda(double menor, double maior, int maximoDePassos)
{
    menor = std::min(menor, 0.0);
    maior = std::max(maior, 0.0);
    const double largura = std::max(maior - menor, 1.0);
    // Starts from the power of ten just under an even split. For -120..830 in 5 steps: 950/5 =
    // 190, so 100. Steps of 100 and 200 need 11 and 6 steps, 500 needs 3, which gives -500..1000.
    double potencia = std::pow(10.0, std::floor(std::log10(largura / maximoDePassos)));
    for (;; potencia *= 10) {
        for (const double fator : {1.0, 2.0, 5.0}) {
            const double passo = std::max(1.0, fator * potencia);
            const double de = std::floor(menor / passo) * passo;
            const double ate = std::ceil(maior / passo) * passo;
            if ((ate - de) / passo <= maximoDePassos)
                return {de, ate > de ? ate : de + passo, passo};
        }
    }
}

int passoDasDatas(int dias)
{
    return std::max(1, (dias + DatasQueCabem - 1) / DatasQueCabem);
}
