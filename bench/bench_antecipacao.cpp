// The cheapest advance of card installments that lifts a 90-day forecast with 30 days below zero,
// 10,000 installments over the next 13 months, by whole installments and by amount, against its
// floor: the balances under one proposal holding every installment, the least any choice must do
// to know where the days end. Prints the median of several rounds, each form alternating with
// the floor, wall and processor time, and the ratio.
#include "CoberturaAntecipacao.h"
#include "Cronometro.h"

#include <QRandomGenerator>

#include <cstdio>

namespace {

constexpr int Dias = 90;
constexpr int Parcelas = 10'000;
constexpr int Rodadas = 9;
const QDate Hoje(2026, 3, 2);

// Positive days around runs below zero that start on days 5, 20, 41, 60 and 78 and last six days
// each: 30 in all.
QList<SaldoDoDia> previsao()
{
    QRandomGenerator sorte(7);
    QList<SaldoDoDia> dias;
    for (int d = 0; d < Dias; ++d) {
        const bool negativo = (d >= 5 && d < 11) || (d >= 20 && d < 26) || (d >= 41 && d < 47) || (d >= 60 && d < 66) || (d >= 78 && d < 84);
        const qint64 centavos = negativo ? -sorte.bounded(2'000'000, 8'000'000) : sorte.bounded(100'000, 1'500'000);
        dias << SaldoDoDia{Hoje.addDays(d), Dinheiro::deCentavos(centavos)};
    }
    return dias;
}

QList<ParcelaAntecipavel> parcelas()
{
    QRandomGenerator sorte(11);
    QList<ParcelaAntecipavel> lista;
    for (int i = 0; i < Parcelas; ++i)
        lista << ParcelaAntecipavel{Hoje.addDays(1 + sorte.bounded(395)), Dinheiro::deCentavos(sorte.bounded(5'000, 50'000)),
                                    QStringLiteral("pedido %1").arg(i), QStringLiteral("VISA 6"), QString()};
    return lista;
}

} // namespace

int main()
{
    const QList<SaldoDoDia> dias = previsao();
    const QList<ParcelaAntecipavel> lista = parcelas();
    const CondicoesAntecipacao condicoes{ModeloAntecipacao::Composto, 25'000, true, 80'000};
    QList<ItemAntecipado> todas;
    for (int i = 0; i < lista.size(); ++i)
        todas << ItemAntecipado{i, antecipar(lista.at(i).valor, static_cast<int>(Hoje.daysTo(lista.at(i).data)), condicoes)};

    std::printf("cobertura de %d dias (30 negativos) com %d parcelas em 13 meses, mediana de %d rodadas\n", Dias, Parcelas, Rodadas);
    for (const auto& [forma, nome] : {std::pair{FormaDeAntecipar::ParcelasInteiras, "parcelas inteiras"},
                                     std::pair{FormaDeAntecipar::PorValor, "por valor"}}) {
        PropostaAntecipacao proposta;
        volatile qsizetype saldos = 0;
        const Comparacao c = comparar(Rodadas, [] {}, [&] { proposta = cobrirNegativos(dias, lista, Hoje, condicoes, forma); },
                                      [&] { saldos = saldosComAntecipacao(dias, lista, todas, Hoje).size(); });
        std::printf("%-17s %8.2f ms (cpu %7.2f)   piso %7.3f ms (cpu %7.3f)   razão %7.1f   %lld itens, custo %s, %lld corridas\n", nome,
                    c.medido.parede, c.medido.cpu, c.piso.parede, c.piso.cpu, c.medido.parede / c.piso.parede,
                    static_cast<long long>(proposta.itens.size()), qPrintable(proposta.custo.formatado()),
                    static_cast<long long>(proposta.corridas.size()));
    }
    return 0;
}
