/*
 * Matches an acquirer's statement lines to the card installments the system expects, and gives
 * each installment a reconciliation state. conciliar gives every line an identity and a fixed
 * pairing order, and marks as repeated any line identical to one earlier in that order. Then, for
 * each role (pays, reverses, registers the sale), paresPossiveis lists the candidate line–row
 * pairs found through IndiceParcelas, and the nearest pairs are taken greedily. From the lines it
 * took, each row gets its state, differences and whether its payment must be stored. Lines left
 * over are reported as repeated or statement-only, and totalizar sums the result.
 */
#include "Conciliacao.h"

#include "Cartoes.h"
#include "IndiceParcelas.h"

#include <QSet>

#include <algorithm>
#include <limits>
#include <numeric>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// What a line does to the installment it answers. A row takes at most one line of each.
enum Papel { Paga, Estorna, Registra, QuantosPapeis };

// Sales register, reversals reverse, and payments and advances both pay; any other value also
// falls to Paga.
Papel papelDa(TipoLinhaExtrato tipo)
{
    switch (tipo) {
    case TipoLinhaExtrato::Venda:
        return Registra;
    case TipoLinhaExtrato::Estorno:
        return Estorna;
    case TipoLinhaExtrato::Pagamento:
    case TipoLinhaExtrato::Antecipacao:
        break;
    }
    return Paga;
}

// Everything a line says but its number; and its number too when it names no transaction (no
// NSU, no authorization). Lines alike in it are one transaction told twice.
struct IdentidadeLinha
{
    QString nsu;
    QString autorizacao;
    QString bandeira;
    int tipo;
    int parcela;
    int totalParcelas;
    qint64 dataVenda;
    qint64 dataPrevista;
    qint64 dataPagamento;
    qint64 bruto;
    qint64 liquido;
    qint64 taxa;
    // Zero whenever the line has an NSU or an authorization, so two such lines equal in every
    // other field count as one transaction told twice; lines with neither differ by line number.
    int numeroSemTransacao;

    auto campos() const
    {
        return std::tie(nsu, autorizacao, bandeira, tipo, parcela, totalParcelas, dataVenda, dataPrevista, dataPagamento, bruto, liquido, taxa,
                        numeroSemTransacao);
    }
    bool operator==(const IdentidadeLinha& outra) const { return campos() == outra.campos(); }
    // Hashes the same fields operator== compares, so equal identities always hash alike in the
    // QSet.
    friend size_t qHash(const IdentidadeLinha& i, size_t semente)
    {
        return std::apply([semente](const auto&... campo) { return qHashMulti(semente, campo...); }, i.campos());
    }
};

IdentidadeLinha identidade(const LinhaExtrato& l)
{
    const bool semTransacao = l.nsu.isEmpty() && l.autorizacao.isEmpty();
    return {l.nsu,
            l.autorizacao,
            l.bandeira,
            static_cast<int>(l.tipo),
            l.parcela,
            l.totalParcelas,
            l.dataVenda.toJulianDay(),
            l.dataPrevista.toJulianDay(),
            l.dataPagamento.toJulianDay(),
            l.valorBruto.centavos(),
            l.valorLiquido.centavos(),
            l.taxa.centavos(),
            semTransacao ? l.numeroLinha : 0};
}

// The lines' order for pairing: by NSU as a number (no leading zeros, the shorter first), then
// authorization and line number; the rest of the line only keeps the order whole.
std::vector<int> ordemDasLinhas(const QList<LinhaExtrato>& linhas, const std::vector<IdentidadeLinha>& identidades)
{
    // NSUs with their leading zeros stripped, e.g. "0042" becomes "42", so that ordering by length
    // and then text compares them as numbers: "42" (length 2) comes before "100" (length 3).
    std::vector<QString> nsus;
    nsus.reserve(linhas.size());
    for (const LinhaExtrato& l : linhas) {
        qsizetype zeros = 0;
        while (zeros < l.nsu.size() && l.nsu.at(zeros) == QLatin1Char('0'))
            ++zeros;
        nsus.push_back(l.nsu.mid(zeros));
    }
    std::vector<int> ordem(linhas.size());
    std::iota(ordem.begin(), ordem.end(), 0);
    // The identity fields at the end only break ties, so that the sort gives the same order
    // whatever order the lines arrive in.
    const auto chave = [&](int i) {
        return std::tuple_cat(std::make_tuple(nsus[i].size()), std::tie(nsus[i], linhas.at(i).autorizacao, linhas.at(i).numeroLinha),
                              identidades[i].campos());
    };
    std::sort(ordem.begin(), ordem.end(), [&](int a, int b) { return chave(a) < chave(b); });
    return ordem;
}

// Installment k of a sale's gross as the acquirers split it: the division remainder on the first.
qint64 brutoNaAdquirente(Dinheiro bruto, int parcelas, int k)
{
    // Example: 1000 cents in 3 gives parte 333; installment 1 is 1000 − 666 = 334 and installments
    // 2 and 3 are 333.
    const qint64 parte = bruto.centavos() / parcelas;
    return k == 1 ? bruto.centavos() - parte * (parcelas - 1) : parte;
}

// A sale gross bound in cents, held within what Dinheiro holds: a line's amounts and count are
// whatever its file says.
Dinheiro limite(__int128 centavos)
{
    // Sums such as n times a gross are formed in 128 bits and clamped here, so a huge amount or
    // count in a file yields an extreme bound rather than an overflow.
    return Dinheiro::deCentavos(
        static_cast<qint64>(std::clamp<__int128>(centavos, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max())));
}

// Whether a paid net is off what the contracted fee, give or take 0,01 point, leaves of the
// line's gross, by more than the tolerance.
bool taxaDivergente(const LinhaExtrato& l, Dinheiro taxa, Dinheiro tolerancia)
{
    const Dinheiro umCentesimo = Dinheiro::deCentavos(1);
    // A fee one hundredth higher leaves the smallest acceptable net and one lower the largest; the
    // tolerance widens both ends.
    return l.valorLiquido < parteDaParcela(l.valorBruto, taxa + umCentesimo, 1) - tolerancia
           || l.valorLiquido > parteDaParcela(l.valorBruto, taxa - umCentesimo, 1) + tolerancia;
}

// A line and a row it may answer, with how far apart they are.
struct Par
{
    // Distance between the line's gross and the row's, in cents; pairs are ranked by it first.
    qint64 bruto;
    // Days between the row's expected date and the line's payment date (its expected date when
    // unpaid); zero when neither date is valid.
    qint64 dias;
    // Distance between the line's net, taken without sign, and the row's expected net.
    qint64 liquido;
    // The line's position in pairing order, used as a tie-break; linha is its index in the
    // statement and parcela the row's index in esperadas.
    int ordemDaLinha;
    int linha;
    int parcela;
};

// Every row each line may answer, by role.
std::vector<Par> paresPossiveis(const IndiceParcelas& indice, const QList<ParcelaEsperada>& esperadas, const QList<LinhaExtrato>& linhas,
                                const std::vector<int>& ordem, const std::vector<bool>& repetida, Papel papel, qint64 tolerancia)
{
    std::vector<Par> pares;
    for (int posicao = 0; posicao < static_cast<int>(ordem.size()); ++posicao) {
        const int i = ordem[posicao];
        const LinhaExtrato& l = linhas.at(i);
        // Repeated lines are never paired, so they always end among the leftovers.
        if (repetida[i] || papelDa(l.tipo) != papel)
            continue;
        // The gross is taken without its sign, so a reversal with a negative amount is compared
        // like the sale it undoes.
        const qint64 bruto = std::abs(l.valorBruto.centavos());
        const __int128 largura = tolerancia;
        if (papel == Registra) {
            // A sale line is looked up as installment 1 by the whole sale's gross, so only that
            // row of each sale can take it, and its distance is just the gross gap.
            for (int p : indice.procurar(l.dataVenda, l.bandeira, l.totalParcelas, 1, limite(bruto - largura), limite(bruto + largura)))
                pares.push_back({std::abs(bruto - esperadas.at(p).valorBrutoVenda.centavos()), 0, 0, posicao, i, p});
            continue;
        }
        // A share is within a cent below the sale's gross over n and n - 1 cents above it.
        const __int128 n = l.totalParcelas;
        // Days are measured to the actual payment date when the line has one, otherwise to the
        // date it forecasts.
        const QDate quando = l.dataPagamento.isValid() ? l.dataPagamento : l.dataPrevista;
        // The range in cents is inverted from the share: with n = 3, tolerance 0 and a 334-cent
        // line, any sale gross from 3 × 331 = 993 to 3 × 335 = 1005 is looked up.
        for (int p : indice.procurar(l.dataVenda, l.bandeira, l.totalParcelas, l.parcela, limite(n * (bruto - largura - n)),
                                     limite(n * (bruto + largura + 1)))) {
            // Within the tolerance of the share split either way; nearest first to the acquirers'
            // split, so that an evenly split sale never takes a line of a remainder-laden one.
            const ParcelaEsperada& e = esperadas.at(p);
            // For the 1000-cent sale in 3, a 334-cent line is 0 from installment 1 and 1 from
            // installments 2 and 3 in the acquirers' split, so installment 1 ranks first for it.
            const qint64 naAdquirente = std::abs(bruto - brutoNaAdquirente(e.valorBrutoVenda, e.totalParcelas, e.parcela));
            const qint64 emPartesIguais = std::abs(bruto - parteDaParcela(e.valorBrutoVenda, Dinheiro(), e.totalParcelas).centavos());
            // The index search is only coarse; this check drops rows whose share is off by more
            // than the tolerance under both splits.
            if (std::min(naAdquirente, emPartesIguais) <= tolerancia)
                pares.push_back({naAdquirente, quando.isValid() ? std::abs(e.dataPrevista.daysTo(quando)) : 0,
                                 std::abs(std::abs(l.valorLiquido.centavos()) - e.valorLiquidoEsperado.centavos()), posicao, i, p});
        }
    }
    return pares;
}

} // namespace

// Text shown for each state; SoNoExtrato and any value not listed fall to the last return.
QString textoDoEstado(EstadoConciliacao estado)
{
    switch (estado) {
    case EstadoConciliacao::Conciliado:
        return QStringLiteral("Conciliado");
    case EstadoConciliacao::TaxaDivergente:
        return QStringLiteral("Taxa divergente");
    case EstadoConciliacao::DataDivergente:
        return QStringLiteral("Data divergente");
    case EstadoConciliacao::Antecipado:
        return QStringLiteral("Antecipado");
    case EstadoConciliacao::Estornado:
        return QStringLiteral("Estornado");
    case EstadoConciliacao::NaoPago:
        return QStringLiteral("Não pago");
    case EstadoConciliacao::AReceber:
        return QStringLiteral("A receber");
    case EstadoConciliacao::SoNoExtrato:
        break;
    }
    return QStringLiteral("Só no extrato");
}

ResultadoConciliacao conciliar(const QList<ParcelaEsperada>& esperadas, const QList<LinhaExtrato>& extrato,
                               const ToleranciaAdquirente& tolerancia, const QDate& hoje)
{
    std::vector<IdentidadeLinha> identidades;
    identidades.reserve(extrato.size());
    for (const LinhaExtrato& l : extrato)
        identidades.push_back(identidade(l));
    const std::vector<int> ordem = ordemDasLinhas(extrato, identidades);
    std::vector<bool> repetida(extrato.size(), false);
    QSet<IdentidadeLinha> vistas;
    // In pairing order the first of identical lines is kept and each later copy is marked; among
    // lines with an NSU or authorization, the one with the lowest line number is kept.
    for (int i : ordem) {
        const qsizetype antes = vistas.size();
        vistas.insert(identidades[i]);
        repetida[i] = vistas.size() == antes;
    }

    // Nearest pairs first; a line or a row already taken in a role is passed over.
    std::vector<std::vector<int>> linhaDaParcela(QuantosPapeis, std::vector<int>(esperadas.size(), -1));
    std::vector<bool> linhaTomada(extrato.size(), false);
    const IndiceParcelas indice(esperadas);
    for (int papel = 0; papel < QuantosPapeis; ++papel) {
        std::vector<Par> pares = paresPossiveis(indice, esperadas, extrato, ordem, repetida, static_cast<Papel>(papel), tolerancia.centavos.centavos());
        // Ties on every distance are broken by line order and then by the row's own fields, so the
        // same input always gives the same pairs.
        const auto chave = [&](const Par& par) {
            const ParcelaEsperada& e = esperadas.at(par.parcela);
            return std::tie(par.bruto, par.dias, par.liquido, par.ordemDaLinha, e.codPagPed, e.parcela, par.parcela);
        };
        std::sort(pares.begin(), pares.end(), [&](const Par& a, const Par& b) { return chave(a) < chave(b); });
        // Greedy: a pair is taken only if neither its line nor, in this role, its row is taken
        // yet, so an earlier and nearer pair can leave a later line without any row.
        for (const Par& par : pares)
            if (!linhaTomada[par.linha] && linhaDaParcela[papel][par.parcela] < 0) {
                linhaTomada[par.linha] = true;
                linhaDaParcela[papel][par.parcela] = par.linha;
            }
    }

    ResultadoConciliacao resultado;
    resultado.parcelas.resize(esperadas.size());
    for (qsizetype i = 0; i < esperadas.size(); ++i) {
        const ParcelaEsperada& p = esperadas.at(i);
        ResultadoParcela& r = resultado.parcelas[i];
        const auto linhaNoPapel = [&](Papel papel) {
            const int l = linhaDaParcela[papel][i];
            return l < 0 ? nullptr : &extrato.at(l);
        };
        const LinhaExtrato* paga = linhaNoPapel(Paga);
        const LinhaExtrato* estorno = linhaNoPapel(Estorna);
        const LinhaExtrato* venda = linhaNoPapel(Registra);
        r.linhaPagamento = paga ? paga->numeroLinha : 0;
        r.linhaEstorno = estorno ? estorno->numeroLinha : 0;
        r.linhaVenda = venda ? venda->numeroLinha : 0;

        // A payment line with no payment date counts as not yet paid, though its line number is
        // still reported; an advance counts as paid even without a date.
        const bool pago = paga && (paga->tipo == TipoLinhaExtrato::Antecipacao || paga->dataPagamento.isValid());
        // Positive means late: expected on the 10th and paid on the 12th gives 2; when unpaid it
        // counts up to today instead.
        r.dias = p.dataPrevista.daysTo(pago && paga->dataPagamento.isValid() ? paga->dataPagamento : hoje);
        bool taxaFora = false;
        if (pago) {
            r.diferencaLiquido = paga->valorLiquido - p.valorLiquidoEsperado;
            if (paga->tipo == TipoLinhaExtrato::Pagamento) {
                // Only for plain payments: what the contracted fee leaves of the gross minus what
                // was paid, so a positive value means less was paid than the contract gives.
                r.diferencaTaxa = parteDaParcela(paga->valorBruto, p.taxaContratada, 1) - paga->valorLiquido;
                taxaFora = taxaDivergente(*paga, p.taxaContratada, tolerancia.centavos);
            }
        }

        // A reversal outranks everything; an unpaid row becomes NaoPago only once more days than
        // the grace period have passed, so rows still due or within the grace period stay
        // AReceber.
        if (estorno)
            r.estado = EstadoConciliacao::Estornado;
        else if (!pago)
            r.estado = r.dias > tolerancia.diasDeCarencia ? EstadoConciliacao::NaoPago : EstadoConciliacao::AReceber;
        else {
            // Among paid rows an advance outranks a fee divergence, which in turn outranks a late
            // or early date.
            r.estado = paga->tipo == TipoLinhaExtrato::Antecipacao ? EstadoConciliacao::Antecipado
                       : taxaFora                                  ? EstadoConciliacao::TaxaDivergente
                       : r.dias != 0                               ? EstadoConciliacao::DataDivergente
                                                                   : EstadoConciliacao::Conciliado;
            r.liquidoReal = paga->valorLiquido;
            r.dataReal = paga->dataPagamento;
            // Only a payment with a valid date is stored, and only when its net or date differs
            // from what is already stored.
            r.gravar = r.dataReal.isValid() && (r.liquidoReal != p.valorPagoGravado || r.dataReal != p.dataPagamentoGravada);
        }

    }

    // The lines left over, by number (and in pairing order where numbers repeat).
    std::vector<int> sobras;
    // Leftovers start in pairing order, so the stable sort by line number keeps that order among
    // lines sharing a number.
    for (int i : ordem)
        if (!linhaTomada[i])
            sobras.push_back(i);
    std::stable_sort(sobras.begin(), sobras.end(), [&](int a, int b) { return extrato.at(a).numeroLinha < extrato.at(b).numeroLinha; });
    for (int i : sobras) {
        const LinhaExtrato& l = extrato.at(i);
        if (repetida[i]) {
            resultado.repetidas.append(l);
            continue;
        }
        resultado.soNoExtrato.append(l);
    }
    // The totals are computed last, from the finished rows and leftovers.
    totalizar(resultado, esperadas);
    return resultado;
}

void totalizar(ResultadoConciliacao& resultado, const QList<ParcelaEsperada>& esperadas)
{
    // Cleared first, so totals can be computed again on a result already totalled.
    resultado.totais.clear();
    QMap<std::pair<QString, int>, PerdaNaTaxa> perdas;
    // Bounded by both lists, so a result with a different row count than esperadas sums only their
    // common prefix.
    for (qsizetype i = 0; i < resultado.parcelas.size() && i < esperadas.size(); ++i) {
        const ParcelaEsperada& p = esperadas.at(i);
        const ResultadoParcela& r = resultado.parcelas.at(i);
        TotalDoEstado& total = resultado.totais[r.estado];
        ++total.quantidade;
        total.esperado += p.valorLiquidoEsperado;
        total.real += r.liquidoReal;
        // Only a paid net below what the contract gives counts as lost on the fee; overpayments
        // are left out.
        if (r.estado == EstadoConciliacao::TaxaDivergente && r.diferencaTaxa > Dinheiro()) {
            const QString bandeira = bandeiraDaForma(p.formaPagamento);
            // Year × 12 + month orders months within a brand chronologically, e.g. March of 2024
            // is 2024 × 12 + 3 = 24291, so values() comes out by brand and then by month.
            PerdaNaTaxa& perda = perdas[{bandeira, r.dataReal.year() * 12 + r.dataReal.month()}];
            perda.bandeira = bandeira;
            perda.competencia = competenciaDaData(r.dataReal);
            ++perda.parcelas;
            perda.valor += r.diferencaTaxa;
        }
    }
    resultado.perdas = perdas.values();
    for (const LinhaExtrato& l : resultado.soNoExtrato) {
        TotalDoEstado& total = resultado.totais[EstadoConciliacao::SoNoExtrato];
        ++total.quantidade;
        // A sale line brings no money in, so it is counted in the statement-only total but adds
        // nothing to its real amount; repeated lines are not counted at all.
        if (papelDa(l.tipo) != Registra)
            total.real += l.valorLiquido;
    }
}
