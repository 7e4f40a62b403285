/*
 * Proposes a match for each bank line among payables, acquirer deposits and receivables settled by
 * hand. The three kinds are flattened into one candidates vector in contiguous ranges, and each
 * range gets its own amount-and-date index. Each line queries only the ranges its sign allows and
 * records every hit as a Par. The pairs are sorted by their key and taken greedily, skipping any
 * line or candidate already used. Ranks from postos close the key, so ties do not depend on input
 * order.
 */
#include "ConciliacaoBancaria.h"

#include "IndiceValorData.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <tuple>
#include <vector>

namespace {

// A row a line may answer, whatever its kind: the amount and date it is matched by.
struct Candidato
{
    TipoCorrespondencia tipo;
    int codigo = 0;
    QString adquirente;
    QDate data;
    Dinheiro valor;
};

// A line and a row it may answer, with how far apart they are.
struct Par
{
    int prioridade;  // 1 for a payable not paid yet, which yields to one already paid
    qint64 diferenca;
    qint64 dias;
    int tipo;
    int postoDaLinha;
    int postoDoCandidato;
    int linha;
    int candidato;

    // linha and candidato stay out of the key: the two ranks already separate any two pairs,
    // because each line queries each index once and a candidate sits in one index only.
    auto chave() const { return std::tie(prioridade, diferenca, dias, tipo, postoDaLinha, postoDoCandidato); }
};

// The place of each item in the order chave gives, so that ties fall the same way whatever the
// order the items came in.
template<typename Itens, typename Chave>
std::vector<int> postos(const Itens& itens, Chave chave)
{
    // Sorts the indices by key, then inverts the permutation. Example: keys (5, 2, 9) give ordem
    // (1, 0, 2) and posto (1, 0, 2).
    std::vector<int> ordem(itens.size());
    std::iota(ordem.begin(), ordem.end(), 0);
    std::sort(ordem.begin(), ordem.end(), [&](int a, int b) { return chave(itens[a]) < chave(itens[b]); });
    std::vector<int> posto(itens.size());
    for (int i = 0; i < static_cast<int>(ordem.size()); ++i)
        posto[ordem[i]] = i;
    return posto;
}

// The candidates from inicio to fim that may answer a line: a positive amount and a date.
IndiceValorData indiceDe(const std::vector<Candidato>& candidatos, size_t inicio, size_t fim)
{
    std::vector<IndiceValorData::Entrada> entradas;
    for (size_t i = inicio; i < fim; ++i) {
        const Candidato& c = candidatos[i];
        // A row with no positive amount or no valid date never enters an index, so it can never be
        // matched; the entry keeps the row's position in candidatos.
        if (c.valor > Dinheiro() && c.data.isValid())
            entradas.push_back({c.valor.centavos(), c.data.toJulianDay(), static_cast<int>(i)});
    }
    return IndiceValorData(std::move(entradas));
}

qint64 limitado(__int128 valor)
{
    // The sum or difference is formed in 128 bits and saturated to the qint64 range, so a window
    // near the limits is clipped instead of wrapping.
    return static_cast<qint64>(std::clamp<__int128>(valor, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()));
}

} // namespace

QString textoDaCorrespondencia(TipoCorrespondencia tipo)
{
    switch (tipo) {
    case TipoCorrespondencia::ContaEmAberto:
        return QStringLiteral("Conta a pagar em aberto");
    case TipoCorrespondencia::ContaPaga:
        return QStringLiteral("Conta a pagar quitada");
    case TipoCorrespondencia::DepositoAdquirente:
        return QStringLiteral("Depósito da adquirente");
    case TipoCorrespondencia::RecebimentoManual:
        return QStringLiteral("Recebimento manual");
    case TipoCorrespondencia::Nenhuma:
        break;
    }
    // Nenhuma falls through to this text, as does any value the switch does not name.
    return QStringLiteral("Sem correspondência");
}

QList<CorrespondenciaBancaria> conciliarBanco(const QList<LancamentoBancario>& lancamentos, const QList<ContaAPagarCandidata>& contas,
                                              const QList<DepositoAdquirente>& depositos, const QList<RecebimentoManual>& recebimentos,
                                              const ToleranciaBancaria& tolerancia)
{
    std::vector<Candidato> candidatos;
    candidatos.reserve(contas.size() + depositos.size() + recebimentos.size());
    for (const ContaAPagarCandidata& c : contas)
        candidatos.push_back(c.paga ? Candidato{TipoCorrespondencia::ContaPaga, c.codigo, {}, c.dataPagamento, c.valorPago}
                                    : Candidato{TipoCorrespondencia::ContaEmAberto, c.codigo, {}, c.vencimento, c.valor});
    // These boundaries split candidatos into the three ranges indexed separately below.
    const size_t fimDasContas = candidatos.size();
    for (const DepositoAdquirente& d : depositos)
        candidatos.push_back({TipoCorrespondencia::DepositoAdquirente, 0, d.adquirente, d.data, d.valor});
    const size_t fimDosDepositos = candidatos.size();
    for (const RecebimentoManual& r : recebimentos)
        candidatos.push_back({TipoCorrespondencia::RecebimentoManual, r.codigo, {}, r.data, r.valor});
    const IndiceValorData indiceDasContas = indiceDe(candidatos, 0, fimDasContas);
    const IndiceValorData indiceDosDepositos = indiceDe(candidatos, fimDasContas, fimDosDepositos);
    const IndiceValorData indiceDosRecebimentos = indiceDe(candidatos, fimDosDepositos, candidatos.size());

    const std::vector<int> postoDaLinha =
        postos(lancamentos, [](const LancamentoBancario& l) { return std::tie(l.codigo, l.data, l.valor, l.nome, l.memo, l.documento); });
    const std::vector<int> postoDoCandidato =
        postos(candidatos, [](const Candidato& c) { return std::tie(c.tipo, c.codigo, c.data, c.adquirente, c.valor); });

    // Negative tolerances are clamped to zero, so a window never inverts.
    const qint64 diasConta = std::max(0, tolerancia.diasConta);
    const qint64 diasDeposito = std::max(0, tolerancia.diasDeposito);
    const qint64 centavosDeposito = std::max<qint64>(0, tolerancia.centavosDeposito.centavos());
    std::vector<Par> pares;
    for (int i = 0; i < static_cast<int>(lancamentos.size()); ++i) {
        const LancamentoBancario& l = lancamentos.at(i);
        // Such a line makes no pair and keeps the default Nenhuma.
        if (!l.data.isValid() || l.valor == Dinheiro())
            continue;
        // The comparison uses absolute values, so a debit of -50,00 meets a payable of 50,00.
        const qint64 valor = std::abs(l.valor.centavos());
        const qint64 dia = l.data.toJulianDay();
        const auto procurar = [&](const IndiceValorData& indice, qint64 centavos, qint64 dias) {
            // The window is amount ± centavos and day ± dias. Example: a credit of 100,00 on day
            // D, with 5 cents and 2 days, searches deposits of 99,95 to 100,05 dated D-2 to D+2.
            for (int c : indice.procurar(limitado(__int128(valor) - centavos), limitado(__int128(valor) + centavos), dia - dias, dia + dias)) {
                const Candidato& k = candidatos[c];
                pares.push_back({k.tipo == TipoCorrespondencia::ContaEmAberto ? 1 : 0, std::abs(valor - k.valor.centavos()),
                                 std::abs(k.data.daysTo(l.data)), static_cast<int>(k.tipo), postoDaLinha[i], postoDoCandidato[c], i, c});
            }
        };
        if (l.valor < Dinheiro()) {
            // Debits search payables only, with exact amounts.
            procurar(indiceDasContas, 0, diasConta);
        } else {
            procurar(indiceDosDepositos, centavosDeposito, diasDeposito);
            // A credit may hit both a deposit and a receivable; the sorted key decides, a deposit
            // winning ties on amount and days.
            procurar(indiceDosRecebimentos, 0, diasConta);
        }
    }

    // Nearest pairs first; a line or a row already taken is passed over.
    std::sort(pares.begin(), pares.end(), [](const Par& a, const Par& b) { return a.chave() < b.chave(); });
    QList<CorrespondenciaBancaria> resultado(lancamentos.size());
    std::vector<bool> candidatoTomado(candidatos.size(), false);
    for (const Par& par : pares) {
        CorrespondenciaBancaria& r = resultado[par.linha];
        // The greedy step: the first surviving pair for a line fixes it, so later, farther pairs
        // of that line or row are ignored.
        if (r.tipo != TipoCorrespondencia::Nenhuma || candidatoTomado[par.candidato])
            continue;
        candidatoTomado[par.candidato] = true;
        const Candidato& k = candidatos[par.candidato];
        const LancamentoBancario& l = lancamentos.at(par.linha);
        r.tipo = k.tipo;
        r.codigo = k.codigo;
        r.adquirente = k.adquirente;
        r.dataDoPar = k.data;
        // Positive when the bank's date is later. Example: due on the 10th, debited on the 12th,
        // gives 2.
        r.dias = static_cast<int>(k.data.daysTo(l.data));
        // Example: a credit of 100,03 against a deposit of 100,00 gives 0,03.
        r.diferenca = Dinheiro::deCentavos(std::abs(l.valor.centavos())) - k.valor;
    }
    return resultado;
}
