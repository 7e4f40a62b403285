// The card reconciliation of one statement against a year of expected installments: 10,000 lines
// against 100,000 rows, and 100,000 lines against 1,000,000 rows. Each figure is set against its
// floor, timed in alternate rounds: the same index built and each line looked up in it, no rule.
#include "Cartoes.h"
#include "Conciliacao.h"
#include "Cronometro.h"
#include "IndiceParcelas.h"
#include "PagamentoDaAdquirente.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <cstdio>
#include <limits>

namespace {

constexpr int Rodadas = 5;

struct Contrato
{
    const char* forma;
    TermosCartao termos;
};

const Contrato Contratos[] = {
    {"VISA CREDITO", {"30", 0, Dinheiro::deCentavos(299), "S"}}, {"VISA DEBITO", {"1", 0, Dinheiro::deCentavos(149), "S"}},
    {"MASTER C", {"30", 0, Dinheiro::deCentavos(310), "S"}},     {"MASTER D", {"1", 0, Dinheiro::deCentavos(160), "S"}},
    {"AMEX", {"30", 0, Dinheiro::deCentavos(350), "S"}},         {"VISA 3", {"30", 3, Dinheiro::deCentavos(399), "S"}},
    {"MASTER 6", {"30", 6, Dinheiro::deCentavos(420), "S"}},     {"VISA 12", {"30", 12, Dinheiro::deCentavos(450), "S"}}};

struct Dados
{
    QList<ParcelaEsperada> parcelas;
    QList<LinhaExtrato> extrato;
};

// A year of card sales, every installment as the pass wrote it; one installment in ten on the
// statement, as the acquirer pays it (remainder on the first installment), a few of them late,
// at another fee or taken back, and a few lines of sales the shop never had.
Dados gerar(int quantasParcelas)
{
    QRandomGenerator sorte(20270101);
    Dados dados;
    dados.parcelas.reserve(quantasParcelas);
    int codigo = 0;
    while (dados.parcelas.size() < quantasParcelas) {
        const Contrato& c = Contratos[sorte.bounded(static_cast<int>(std::size(Contratos)))];
        const QDate dia = QDate(2026, 1, 1).addDays(sorte.bounded(365));
        const Dinheiro bruto = Dinheiro::deCentavos(1000 + sorte.bounded(300000));
        const Liquidacao liquidacao = liquidacaoDoCartao(QLatin1String(c.forma), bruto, dia, 0, c.termos);
        ++codigo;
        for (const Recebimento& r : liquidacao.recebimentos)
            dados.parcelas.append({codigo * 100 + r.parcela, QLatin1String(c.forma), dia, bruto, r.parcela,
                                   liquidacao.parcelada ? c.termos.quantidadeParcelas : 1, r.data, r.valor, c.termos.taxa, r.data, r.valor});
    }
    for (int i = 0; i < dados.parcelas.size(); i += 10) {
        const ParcelaEsperada& p = dados.parcelas.at(i);
        const int caso = sorte.bounded(100);
        const Dinheiro taxaCobrada = p.taxaContratada + Dinheiro::deCentavos(caso < 2 ? 20 : 0);
        LinhaExtrato l = pagamentoDaAdquirente(p, taxaCobrada, QString::number(p.codPagPed / 100));
        l.numeroLinha = static_cast<int>(dados.extrato.size()) + 1;
        if (caso >= 2 && caso < 5)
            l.dataPagamento = l.dataPagamento.addDays(1);
        else if (caso == 5)
            l.tipo = TipoLinhaExtrato::Estorno;
        else if (caso == 6)
            l.dataVenda = l.dataVenda.addYears(1);
        dados.extrato.append(l);
    }
    return dados;
}

// The floor: the same index, and each line's group found in it.
qsizetype olharCadaLinha(const Dados& dados)
{
    const IndiceParcelas indice(dados.parcelas);
    qsizetype achadas = 0;
    for (const LinhaExtrato& l : dados.extrato)
        achadas += indice
                       .procurar(l.dataVenda, l.bandeira, l.totalParcelas, l.parcela, Dinheiro::deCentavos(std::numeric_limits<qint64>::min()),
                                 Dinheiro::deCentavos(std::numeric_limits<qint64>::max()))
                       .size();
    return achadas;
}

struct Medida
{
    Comparacao tempos;
    ResultadoConciliacao resultado;
};

Medida medir(const Dados& dados)
{
    Medida m;
    const ToleranciaAdquirente tolerancia{Dinheiro::deCentavos(2), 2};
    const QDate hoje(2026, 12, 31);
    qsizetype achadas = 0;
    m.tempos = comparar(
        Rodadas, [] {}, [&] { m.resultado = conciliar(dados.parcelas, dados.extrato, tolerancia, hoje); },
        [&] { achadas = olharCadaLinha(dados); });
    std::printf("%7lld linhas contra %9lld parcelas: conciliação %8.1f ms (cpu %8.1f)   piso %7.1f ms (cpu %7.1f)   razão %5.2f   "
                "%5.0f ns por parcela (%lld achadas no piso)\n",
                static_cast<long long>(dados.extrato.size()), static_cast<long long>(dados.parcelas.size()), m.tempos.medido.parede,
                m.tempos.medido.cpu, m.tempos.piso.parede, m.tempos.piso.cpu, m.tempos.medido.parede / m.tempos.piso.parede,
                m.tempos.medido.parede * 1e6 / dados.parcelas.size(), static_cast<long long>(achadas));
    return m;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication aplicacao(argc, argv);
    std::printf("mediana de %d rodadas, conciliação e piso alternados\n", Rodadas);
    const Medida pequena = medir(gerar(100000));
    const Medida grande = medir(gerar(1000000));
    std::printf("100.000 / 10.000 linhas: %.1f (linear é cerca de 10; o piso: %.1f)\n", grande.tempos.medido.parede / pequena.tempos.medido.parede,
                grande.tempos.piso.parede / pequena.tempos.piso.parede);
    for (auto t = grande.resultado.totais.begin(); t != grande.resultado.totais.end(); ++t)
        std::printf("  %s: %d\n", qPrintable(textoDoEstado(t.key())), t->quantidade);
    return 0;
}
