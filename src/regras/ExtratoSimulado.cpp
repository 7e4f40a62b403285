/*
 * Builds a simulated acquirer statement from the expected installments, planting up to quantas
 * cases of each kind of difference. A shuffle seeded by semente fixes the order in which
 * installments are tried, so the same inputs and seed give the same statement. Installments due
 * after hoje get no line. The chosen ones are kept in escolhida, one difference each, and every
 * other due installment gets a normal payment line. Lines for unknown sales are added, then all
 * lines are sorted by payment date and numbered. parcelas records the positions chosen per
 * difference; semVenda records the lines no installment answers.
 */
#include "ExtratoSimulado.h"

#include "Cartoes.h"
#include "PagamentoDaAdquirente.h"

#include <QHash>
#include <QRandomGenerator>

#include <algorithm>
#include <map>
#include <numeric>
#include <tuple>

namespace {

const Dinheiro TaxaAcimaDoContrato = Dinheiro::deCentavos(20);  // 0,20 point
const Dinheiro DescontoDaAntecipacao = Dinheiro::deCentavos(150);  // 1,50 % of the gross, on top of the fee
constexpr int DiasDeAntecipacao = 10;
constexpr int DiasAteOEstorno = 5;
constexpr int PrimeiroNsu = 100000;

// All the matching knows of a sale: two installments equal in it are of equal sales.
using Venda = std::tuple<QString, QDate, qint64, int, int>;

Venda vendaDa(const ParcelaEsperada& p)
{
    return {p.formaPagamento, p.dataVenda, p.valorBrutoVenda.centavos(), p.parcela, p.totalParcelas};
}

QDate proximoDiaUtil(const QDate& dia)
{
    QDate d = dia.addDays(1);
    // Saturday and Sunday (dayOfWeek 6 and 7) are skipped; the result is always at least the next
    // day. Friday and Saturday both give Monday.
    while (d.dayOfWeek() > 5)
        d = d.addDays(1);
    return d;
}

bool fimDeSemana(const QDate& dia)
{
    return dia.dayOfWeek() > 5;
}

} // namespace

ExtratoSimulado simularExtrato(const QList<ParcelaEsperada>& esperadas, const ToleranciaAdquirente& tolerancia, const QDate& hoje,
                               int quantas, quint32 semente)
{
    using D = DiferencaSimulada;
    ExtratoSimulado extrato;
    QList<int> sorteadas(esperadas.size());
    std::iota(sorteadas.begin(), sorteadas.end(), 0);
    QRandomGenerator sorte(semente);
    // std::shuffle driven by the seeded generator makes the trial order reproducible.
    std::shuffle(sorteadas.begin(), sorteadas.end(), sorte);

    QDate primeiroDia;
    std::map<Venda, QList<int>> iguais;
    for (int i = 0; i < esperadas.size(); ++i) {
        const ParcelaEsperada& p = esperadas.at(i);
        // The earliest expected date is taken over all installments, future ones included; it
        // bounds the advance dates below.
        if (!primeiroDia.isValid() || p.dataPrevista < primeiroDia)
            primeiroDia = p.dataPrevista;
        // Only installments already due are grouped, since only they get lines.
        if (p.dataPrevista <= hoje)
            iguais[vendaDa(p)] << i;
    }

    // Equal sales are paid as they are: a difference on one of them would leave it to the order of
    // the pairing which of the two shows it.
    QHash<int, D> escolhida;
    for (int i : sorteadas) {
        const QList<int>& deMesmaVenda = iguais[vendaDa(esperadas.at(i))];
        // The first member reached marks the whole group, so each group is handled once.
        if (deMesmaVenda.size() < 2 || escolhida.contains(i))
            continue;
        // Tested before this group is added: each group adds two positions, so at most quantas
        // groups are listed. Every group is still marked, which keeps all equal sales out of the
        // other differences.
        const bool outraDupla = extrato.parcelas.value(D::VendasIguais).size() < 2 * quantas;
        for (int igual : deMesmaVenda)
            escolhida.insert(igual, D::VendasIguais);
        if (outraDupla)
            extrato.parcelas[D::VendasIguais] << deMesmaVenda.at(0) << deMesmaVenda.at(1);
    }
    const auto escolher = [&](D diferenca, const auto& serve) {
        for (int i : sorteadas) {
            const ParcelaEsperada& p = esperadas.at(i);
            // Each difference takes at most quantas due installments not yet chosen; differences
            // chosen earlier in the calls below get first pick.
            if (extrato.parcelas.value(diferenca).size() < quantas && !escolhida.contains(i) && p.dataPrevista <= hoje && serve(p)) {
                escolhida.insert(i, diferenca);
                extrato.parcelas[diferenca] << i;
            }
        }
    };
    escolher(D::CentavoNaPrimeira, [](const ParcelaEsperada& p) {
        // Example: 100,00 in 3 gives 10000 % 3 = 1, so the acquirer's first installment differs
        // from this system's by a cent.
        return p.parcela == 1 && p.totalParcelas > 1 && p.valorBrutoVenda.centavos() % p.totalParcelas != 0;
    });
    // Past the grace, so the missing line makes the installment Não pago rather than A receber.
    escolher(D::Faltando, [&](const ParcelaEsperada& p) { return p.dataPrevista.daysTo(hoje) > tolerancia.diasDeCarencia; });
    // Only installments whose chargeback date, 5 days after the expected date, is not after hoje.
    escolher(D::Estorno, [&](const ParcelaEsperada& p) { return p.dataPrevista.addDays(DiasAteOEstorno) <= hoje; });
    escolher(D::Antecipacao, [&](const ParcelaEsperada& p) {
        const QDate antes = p.dataPrevista.addDays(-DiasDeAntecipacao);
        // The advance date must not precede the earliest expected date and must fall after the
        // sale.
        return antes >= primeiroDia && antes > p.dataVenda;
    });
    // The acquirers move a payment due on a weekend to the Monday: those first.
    for (bool soFimDeSemana : {true, false})
        escolher(D::ProximoDiaUtil, [&](const ParcelaEsperada& p) {
            return (!soFimDeSemana || fimDeSemana(p.dataPrevista)) && proximoDiaUtil(p.dataPrevista) <= hoje;
        });
    // 0,2 point of the gross, less the 0,01 point allowed and a cent of rounding, beyond the tolerance.
    escolher(D::TaxaAcima, [&](const ParcelaEsperada& p) {
        return pagamentoDaAdquirente(p, p.taxaContratada).valorBruto.centavos() * 19 / 10000 > tolerancia.centavos.centavos() + 1;
    });

    int numero = 0;
    const auto nova = [&](const ParcelaEsperada& p, Dinheiro taxa) {
        ++numero;
        // NSUs run from PrimeiroNsu + 1 in creation order; the number is how unknown-sale lines
        // are found after sorting.
        LinhaExtrato l = pagamentoDaAdquirente(p, taxa, QString::number(PrimeiroNsu + numero));
        l.autorizacao = QStringLiteral("%1").arg(numero * 7919 % 1000000, 6, 10, QLatin1Char('0'));
        return l;
    };
    Dinheiro maiorVenda;
    for (int i = 0; i < esperadas.size(); ++i) {
        const ParcelaEsperada& p = esperadas.at(i);
        maiorVenda = std::max(maiorVenda, p.valorBrutoVenda);
        const auto diferenca = escolhida.constFind(i);
        const bool tem = diferenca != escolhida.cend();
        // A Faltando installment gets no line at all; every other due installment gets one.
        if (p.dataPrevista > hoje || (tem && *diferenca == D::Faltando))
            continue;
        LinhaExtrato l = nova(p, tem && *diferenca == D::TaxaAcima ? p.taxaContratada + TaxaAcimaDoContrato : p.taxaContratada);
        if (tem && *diferenca == D::ProximoDiaUtil) {
            // The acquirer's schedule says the day it pays.
            l.dataPrevista = l.dataPagamento = proximoDiaUtil(p.dataPrevista);
        } else if (tem && *diferenca == D::Antecipacao) {
            l.tipo = TipoLinhaExtrato::Antecipacao;
            l.dataPagamento = p.dataPrevista.addDays(-DiasDeAntecipacao);
            // Fees are in hundredths of a point, out of 10000. Example: a fee of 2,00 plus the
            // 1,50 discount gives 9650/10000, so a gross of 100,00 nets 96,50.
            l.valorLiquido = l.valorBruto.multiplicadoPor(10000 - (p.taxaContratada + DescontoDaAntecipacao).centavos(), 10000);
            l.taxa = l.valorBruto - l.valorLiquido;
        }
        extrato.linhas << l;
        if (tem && *diferenca == D::Estorno) {
            // The chargeback copies NSU and authorization, negates the three amounts and is dated
            // 5 days after the payment.
            LinhaExtrato estorno = l;
            estorno.tipo = TipoLinhaExtrato::Estorno;
            estorno.valorBruto = -l.valorBruto;
            estorno.valorLiquido = -l.valorLiquido;
            estorno.taxa = -l.taxa;
            estorno.dataPrevista = estorno.dataPagamento = l.dataPagamento.addDays(DiasAteOEstorno);
            extrato.linhas << estorno;
        }
    }
    // Sales larger than any the shop made, on days it sold: no installment answers them.
    QList<int> semVenda;
    for (int i : sorteadas) {
        if (semVenda.size() == quantas)
            break;
        ParcelaEsperada desconhecida = esperadas.at(i);
        if (desconhecida.dataPrevista > hoje)
            continue;
        // Each unknown sale is 10,00 more than the one before, starting 10,00 above the largest
        // sale.
        desconhecida.valorBrutoVenda = maiorVenda + Dinheiro::deCentavos(1000 * (semVenda.size() + 1));
        desconhecida.parcela = desconhecida.totalParcelas = 1;
        extrato.linhas << nova(desconhecida, desconhecida.taxaContratada);
        // After nova, numero is that line's own number.
        semVenda << numero;
    }

    // The sort is stable, so lines with the same payment date keep the order in which they were
    // made.
    std::stable_sort(extrato.linhas.begin(), extrato.linhas.end(),
                     [](const LinhaExtrato& a, const LinhaExtrato& b) { return a.dataPagamento < b.dataPagamento; });
    for (int n = 0; n < extrato.linhas.size(); ++n) {
        LinhaExtrato& l = extrato.linhas[n];
        // Numbers start at 1 and follow the sorted order.
        l.numeroLinha = n + 1;
        if (semVenda.contains(l.nsu.toInt() - PrimeiroNsu))
            extrato.semVenda << l;
    }
    return extrato;
}
