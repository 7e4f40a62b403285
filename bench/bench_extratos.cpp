// Reading an electronic card statement of 100,000 lines (a header, 49,999 summaries each with its
// sale, a trailer) against its floor: splitting the same bytes into lines and nothing more.
// Prints the median of several rounds, the reading alternating with its floor, wall and
// processor time, and the ratio.
#include "Cronometro.h"
#include "ExtratosTeste.h"
#include "LeituraExtratoFixo.h"

#include <cstdio>

namespace {

constexpr int Vendas = 49999;
constexpr int Rodadas = 9;

QByteArray extrato()
{
    QList<LinhaExtrato> linhas;
    linhas.reserve(Vendas);
    const QDate inicio(2025, 1, 1);
    for (int i = 0; i < Vendas; ++i) {
        const int total = i % 6 + 1;
        LinhaExtrato l = linhaExtrato(TipoLinhaExtrato::Venda, i % 2 ? "VISA" : "MASTERCARD", inicio.addDays(i % 300),
                                      inicio.addDays(i % 300 + 30), {}, "0", "0", i % total + 1, total,
                                      QString::number(100000 + i), QString::number(i));
        l.valorBruto = Dinheiro::deCentavos(1000 + i * 7);
        l.valorLiquido = l.valorBruto.multiplicadoPor(97, 100);
        l.taxa = l.valorBruto - l.valorLiquido;
        linhas << l;
    }
    return extratoFixo(3, linhas);
}

// What any reader must do at least: find every line and its length.
qsizetype dividirEmLinhas(const QByteArray& conteudo)
{
    qsizetype caracteres = 0;
    for (qsizetype inicio = 0; inicio < conteudo.size();) {
        qsizetype fim = conteudo.indexOf('\n', inicio);
        if (fim < 0)
            fim = conteudo.size();
        caracteres += fim - inicio;
        inicio = fim + 1;
    }
    return caracteres;
}

} // namespace

int main()
{
    const QByteArray conteudo = extrato();
    qsizetype lidas = 0;
    volatile qsizetype caracteres = 0;
    const Comparacao c = comparar(Rodadas, [] {}, [&] { lidas = lerExtratoFixo(conteudo).size(); },
                                  [&] { caracteres = dividirEmLinhas(conteudo); });
    std::printf("extrato eletrônico, %lld linhas (%lld vendas lidas), mediana de %d rodadas\n",
                static_cast<long long>(conteudo.count('\n')), static_cast<long long>(lidas), Rodadas);
    std::printf("leitura %8.1f ms (cpu %7.1f)   piso %8.1f ms (cpu %7.1f)   razão %6.1f\n", c.medido.parede, c.medido.cpu,
                c.piso.parede, c.piso.cpu, c.medido.parede / c.piso.parede);
    return 0;
}
