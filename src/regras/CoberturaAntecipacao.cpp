#include "CoberturaAntecipacao.h"

#include "ProgramaLinear.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

// Up to this many installments the whole-installment choice tries every subset.
constexpr int CandidatasParaTodosOsSubconjuntos = 16;
// An amount large enough that the cost's rounding to the cent is negligible: the cost's share of
// one installment's amount, the same for every amount of the same date under every model.
constexpr qint64 ValorParaTaxa = 1'000'000'000'000;
// The rounding repair adds cents a few times at most; this only guards against a loop.
constexpr int ReparosNoMaximo = 10'000;

// An installment that may be advanced, seen from the days from today on.
struct Candidata
{
    int parcela = 0;
    QDate data;
    int dias = 0;       // from today to its date
    int posicao = 0;    // the first day from today on that its advance lowers (days before it rise)
    Dinheiro valor;
    Antecipado inteira;  // advanced whole
    double taxa = 0;     // cost per unit advanced
};

// The forecast from today on and what may lift it.
struct Cenario
{
    QDate hoje;
    CondicoesAntecipacao condicoes;
    std::vector<qint64> saldos;  // the days from today on, in cents
    std::vector<Candidata> candidatas;  // by date
    QList<QDate> datas;  // of the days from today on
};

// What an advance of `a` does to the days from today on: those before `posicao` rise by what is
// received, the others fall by the cost.
void somarEfeito(std::vector<qint64>& saldos, int posicao, const Antecipado& a, int sinal)
{
    for (int k = 0; k < posicao; ++k)
        saldos[k] += sinal * a.recebido.centavos();
    for (int k = posicao; k < static_cast<int>(saldos.size()); ++k)
        saldos[k] -= sinal * a.custo.centavos();
}

Cenario cenario(const QList<SaldoDoDia>& dias, const QList<ParcelaAntecipavel>& parcelas, const QDate& hoje,
                const CondicoesAntecipacao& condicoes)
{
    Cenario c;
    c.hoje = hoje;
    c.condicoes = condicoes;
    for (const SaldoDoDia& d : dias) {
        if (d.data < hoje)
            continue;
        c.saldos.push_back(d.saldo.centavos());
        c.datas << d.data;
    }
    if (c.datas.isEmpty())
        return c;
    const int m = static_cast<int>(c.saldos.size());
    for (int i = 0; i < parcelas.size(); ++i) {
        const ParcelaAntecipavel& p = parcelas.at(i);
        if (p.data <= hoje || p.valor <= Dinheiro())
            continue;
        Candidata k;
        k.parcela = i;
        k.data = p.data;
        k.dias = static_cast<int>(hoje.daysTo(p.data));
        k.posicao = static_cast<int>(std::clamp<qint64>(c.datas.first().daysTo(p.data), 0, m));
        k.valor = p.valor;
        k.inteira = antecipar(p.valor, k.dias, condicoes);
        k.taxa = static_cast<double>(antecipar(Dinheiro::deCentavos(ValorParaTaxa), k.dias, condicoes).custo.centavos())
            / static_cast<double>(ValorParaTaxa);
        c.candidatas.push_back(k);
    }
    std::stable_sort(c.candidatas.begin(), c.candidatas.end(),
                     [](const Candidata& a, const Candidata& b) { return a.data < b.data; });
    return c;
}

// The answer for a set of days: how much of each candidate to advance, or how short the days stay.
struct Escolha
{
    bool viavel = false;
    std::vector<qint64> adiantado;  // cents of each candidate
    std::vector<qint64> faltas;     // when not viavel: cents missing on each day from today on
};

std::vector<qint64> faltasDe(const std::vector<qint64>& saldos, const std::vector<bool>& restritos)
{
    std::vector<qint64> faltas(saldos.size(), 0);
    for (size_t k = 0; k < saldos.size(); ++k)
        if (restritos[k] && saldos[k] < 0)
            faltas[k] = -saldos[k];
    return faltas;
}

int primeiroNegativo(const std::vector<qint64>& saldos, const std::vector<bool>& restritos)
{
    for (size_t k = 0; k < saldos.size(); ++k)
        if (restritos[k] && saldos[k] < 0)
            return static_cast<int>(k);
    return -1;
}

// The fractional optimum over the days asked for, one column per date (the cost is the same share
// of any amount of one date, so a date's installments are one column holding their sum).
struct Colunas
{
    std::vector<int> inicio;  // first candidate of each date; one past the last at the end
    SolucaoLinear solucao;
};

Colunas otimoFracionario(const Cenario& c, const std::vector<bool>& restritos)
{
    Colunas colunas;
    ProgramaLinear p;
    for (int i = 0; i < static_cast<int>(c.candidatas.size()); ++i) {
        const Candidata& k = c.candidatas[i];
        if (i == 0 || c.candidatas[i - 1].data != k.data) {
            colunas.inicio.push_back(i);
            p.limites.push_back(0);
            p.custos.push_back(k.taxa);
        }
        p.limites.back() += static_cast<double>(k.valor.centavos());
    }
    colunas.inicio.push_back(static_cast<int>(c.candidatas.size()));
    for (size_t d = 0; d < c.saldos.size(); ++d) {
        if (!restritos[d])
            continue;
        std::vector<double> linha(p.custos.size());
        for (size_t j = 0; j < linha.size(); ++j) {
            const Candidata& k = c.candidatas[colunas.inicio[j]];
            linha[j] = static_cast<int>(d) < k.posicao ? 1.0 - k.taxa : -k.taxa;
        }
        p.linhas.push_back(std::move(linha));
        p.minimos.push_back(-static_cast<double>(c.saldos[d]));
    }
    colunas.solucao = resolverProgramaLinear(p);
    if (!colunas.solucao.viavel) {
        // Back from rows to days.
        std::vector<double> porDia(c.saldos.size(), 0.0);
        size_t linha = 0;
        for (size_t d = 0; d < c.saldos.size(); ++d)
            if (restritos[d])
                porDia[d] = colunas.solucao.faltas[linha++];
        colunas.solucao.faltas = std::move(porDia);
    }
    return colunas;
}

// No advance by amount keeps the days at zero: what each stays short at the least short point.
Escolha inviavel(const Colunas& colunas)
{
    Escolha e;
    for (double f : colunas.solucao.faltas)
        e.faltas.push_back(f > 0 ? std::max<qint64>(1, static_cast<qint64>(std::ceil(f - 1e-6))) : 0);
    return e;
}

// Any amount of each installment: the fractional optimum in cents, whole installments of a date
// first and then part of one, with the few cents its rounding costs added back where a day fell
// below zero.
Escolha porValor(const Cenario& c, const std::vector<bool>& restritos)
{
    const Colunas colunas = otimoFracionario(c, restritos);
    if (!colunas.solucao.viavel)
        return inviavel(colunas);
    Escolha e;
    e.adiantado.assign(c.candidatas.size(), 0);
    std::vector<qint64> saldos = c.saldos;
    std::vector<Antecipado> precos(c.candidatas.size());
    const auto acrescentar = [&](int i, qint64 centavos) {
        const Candidata& k = c.candidatas[i];
        if (e.adiantado[i] > 0)
            somarEfeito(saldos, k.posicao, precos[i], -1);
        e.adiantado[i] += centavos;
        precos[i] = antecipar(Dinheiro::deCentavos(e.adiantado[i]), k.dias, c.condicoes);
        somarEfeito(saldos, k.posicao, precos[i], 1);
    };
    // Fills a date's installments in order with `centavos` more, no more than they have left.
    const auto encher = [&](size_t j, qint64 centavos) {
        for (int i = colunas.inicio[j]; i < colunas.inicio[j + 1] && centavos > 0; ++i) {
            const qint64 cabe = std::min(centavos, c.candidatas[i].valor.centavos() - e.adiantado[i]);
            if (cabe > 0) {
                acrescentar(i, cabe);
                centavos -= cabe;
            }
        }
    };
    std::vector<qint64> livre(colunas.solucao.valores.size());
    for (size_t j = 0; j < livre.size(); ++j) {
        qint64 capacidade = 0;
        for (int i = colunas.inicio[j]; i < colunas.inicio[j + 1]; ++i)
            capacidade += c.candidatas[i].valor.centavos();
        const qint64 quanto = std::min(capacidade, static_cast<qint64>(std::llround(colunas.solucao.valores[j])));
        encher(j, quanto);
        livre[j] = capacidade - quanto;
    }
    for (int reparos = 0; reparos < ReparosNoMaximo; ++reparos) {
        const int dia = primeiroNegativo(saldos, restritos);
        if (dia < 0) {
            e.viavel = true;
            return e;
        }
        // The cheapest date after the day that still has some amount left.
        int melhor = -1;
        for (size_t j = 0; j < livre.size(); ++j) {
            const Candidata& k = c.candidatas[colunas.inicio[j]];
            if (livre[j] > 0 && k.posicao > dia && k.taxa < 1 && (melhor < 0 || k.taxa < c.candidatas[colunas.inicio[melhor]].taxa))
                melhor = static_cast<int>(j);
        }
        if (melhor < 0)
            break;
        const double taxa = c.candidatas[colunas.inicio[melhor]].taxa;
        const qint64 quanto = std::min(livre[melhor], static_cast<qint64>(std::ceil(-saldos[dia] / (1.0 - taxa))) + 1);
        encher(melhor, quanto);
        livre[melhor] -= quanto;
    }
    e.faltas = faltasDe(saldos, restritos);
    return e;
}

// Whole installments, few of them: every subset in Gray-code order (one installment in or out per
// step), the cheapest that leaves no day asked for below zero. When none does, the days stay as
// short as in the subset that leaves the least missing in all.
Escolha todosOsSubconjuntos(const Cenario& c, const std::vector<bool>& restritos)
{
    const int n = static_cast<int>(c.candidatas.size());
    std::vector<qint64> saldos = c.saldos;
    const auto faltaTotal = [&] {
        qint64 total = 0;
        for (size_t k = 0; k < saldos.size(); ++k)
            if (restritos[k] && saldos[k] < 0)
                total -= saldos[k];
        return total;
    };
    quint32 mascara = 0;
    qint64 custo = 0;
    std::optional<qint64> melhorCusto;
    quint32 melhor = 0;
    quint32 menosFalta = 0;
    qint64 menorFalta = faltaTotal();
    if (menorFalta == 0)
        melhorCusto = 0;
    for (quint32 passo = 1; passo < (1u << n); ++passo) {
        const int i = std::countr_zero(passo);
        const Candidata& k = c.candidatas[i];
        const int sinal = (mascara >> i) & 1u ? -1 : 1;
        mascara ^= 1u << i;
        somarEfeito(saldos, k.posicao, k.inteira, sinal);
        custo += sinal * k.inteira.custo.centavos();
        const qint64 falta = faltaTotal();
        if (falta == 0 && (!melhorCusto || custo < *melhorCusto)) {
            melhorCusto = custo;
            melhor = mascara;
        }
        if (falta < menorFalta) {
            menorFalta = falta;
            menosFalta = mascara;
        }
    }
    Escolha e;
    e.viavel = melhorCusto.has_value();
    const quint32 escolhida = e.viavel ? melhor : menosFalta;
    e.adiantado.assign(n, 0);
    saldos = c.saldos;
    for (int i = 0; i < n; ++i)
        if ((escolhida >> i) & 1u) {
            e.adiantado[i] = c.candidatas[i].valor.centavos();
            somarEfeito(saldos, c.candidatas[i].posicao, c.candidatas[i].inteira, 1);
        }
    if (!e.viavel)
        e.faltas = faltasDe(saldos, restritos);
    return e;
}

// Whole installments, many of them: the fractional optimum rounded up to whole installments of
// each date, then, while a day is below zero, the cheapest installment after it added, then every
// installment chosen dropped, dearest first, while no day falls below zero without it.
Escolha arredondandoOOtimo(const Cenario& c, const std::vector<bool>& restritos)
{
    const Colunas colunas = otimoFracionario(c, restritos);
    if (!colunas.solucao.viavel)
        return inviavel(colunas);
    const int n = static_cast<int>(c.candidatas.size());
    std::vector<bool> escolhida(n, false);
    std::vector<qint64> saldos = c.saldos;
    const auto trocar = [&](int i) {
        escolhida[i] = !escolhida[i];
        somarEfeito(saldos, c.candidatas[i].posicao, c.candidatas[i].inteira, escolhida[i] ? 1 : -1);
    };
    for (size_t j = 0; j + 1 < colunas.inicio.size(); ++j) {
        std::vector<int> daData(colunas.inicio[j + 1] - colunas.inicio[j]);
        std::iota(daData.begin(), daData.end(), colunas.inicio[j]);
        std::stable_sort(daData.begin(), daData.end(), [&](int a, int b) { return c.candidatas[a].valor > c.candidatas[b].valor; });
        double falta = colunas.solucao.valores[j];
        for (int i : daData) {
            if (falta < 0.5)
                break;
            trocar(i);
            falta -= static_cast<double>(c.candidatas[i].valor.centavos());
        }
    }
    for (;;) {
        const int dia = primeiroNegativo(saldos, restritos);
        if (dia < 0)
            break;
        // The lowest cost share after the day; of those, the smallest that covers the day alone, or
        // else the largest.
        int melhor = -1;
        const auto preferida = [&](int i) {
            const Candidata& a = c.candidatas[i];
            const Candidata& b = c.candidatas[melhor];
            if (a.taxa != b.taxa)
                return a.taxa < b.taxa;
            const bool aCobre = a.inteira.recebido.centavos() >= -saldos[dia];
            const bool bCobre = b.inteira.recebido.centavos() >= -saldos[dia];
            if (aCobre != bCobre)
                return aCobre;
            return aCobre ? a.valor < b.valor : a.valor > b.valor;
        };
        for (int i = 0; i < n; ++i)
            if (!escolhida[i] && c.candidatas[i].posicao > dia && c.candidatas[i].inteira.recebido > Dinheiro()
                && (melhor < 0 || preferida(i)))
                melhor = i;
        if (melhor < 0) {
            Escolha e;
            e.faltas = faltasDe(saldos, restritos);
            return e;
        }
        trocar(melhor);
    }
    std::vector<int> porCusto;
    for (int i = 0; i < n; ++i)
        if (escolhida[i])
            porCusto.push_back(i);
    std::stable_sort(porCusto.begin(), porCusto.end(),
                     [&](int a, int b) { return c.candidatas[a].inteira.custo > c.candidatas[b].inteira.custo; });
    for (int i : porCusto) {
        trocar(i);
        if (primeiroNegativo(saldos, restritos) >= 0)
            trocar(i);
    }
    Escolha e;
    e.viavel = true;
    e.adiantado.assign(n, 0);
    for (int i = 0; i < n; ++i)
        if (escolhida[i])
            e.adiantado[i] = c.candidatas[i].valor.centavos();
    return e;
}

Escolha escolher(const Cenario& c, const std::vector<bool>& restritos, FormaDeAntecipar forma)
{
    if (forma == FormaDeAntecipar::PorValor)
        return porValor(c, restritos);
    if (c.candidatas.size() <= CandidatasParaTodosOsSubconjuntos)
        return todosOsSubconjuntos(c, restritos);
    return arredondandoOOtimo(c, restritos);
}

QList<ItemAntecipado> itensDe(const Cenario& c, const Escolha& e)
{
    QList<ItemAntecipado> itens;
    for (size_t i = 0; i < c.candidatas.size(); ++i) {
        if (e.adiantado[i] <= 0)
            continue;
        const Candidata& k = c.candidatas[i];
        itens << ItemAntecipado{k.parcela, e.adiantado[i] == k.valor.centavos()
                                               ? k.inteira
                                               : antecipar(Dinheiro::deCentavos(e.adiantado[i]), k.dias, c.condicoes)};
    }
    return itens;
}

Dinheiro custoDe(const QList<ItemAntecipado>& itens)
{
    Dinheiro custo;
    for (const ItemAntecipado& item : itens)
        custo += item.antecipado.custo;
    return custo;
}

// The days that even every installment after them, advanced whole, cannot lift to zero.
QList<DiaSemCobertura> diasSemCobertura(const Cenario& c)
{
    const int m = static_cast<int>(c.saldos.size());
    std::vector<qint64> recebidoAPartir(m + 1, 0);
    for (const Candidata& k : c.candidatas)
        recebidoAPartir[k.posicao] += k.inteira.recebido.centavos();
    QList<DiaSemCobertura> dias;
    qint64 depois = 0;  // received from the installments dated after day k
    std::vector<qint64> falta(m, 0);
    for (int k = m - 1; k >= 0; --k) {
        depois += recebidoAPartir[k + 1];
        falta[k] = -(c.saldos[k] + depois);
    }
    for (int k = 0; k < m; ++k)
        if (falta[k] > 0)
            dias << DiaSemCobertura{c.datas.at(k), Dinheiro::deCentavos(falta[k])};
    return dias;
}

QList<DiaSemCobertura> diasDasFaltas(const Cenario& c, const std::vector<qint64>& faltas)
{
    QList<DiaSemCobertura> dias;
    for (size_t k = 0; k < faltas.size(); ++k)
        if (faltas[k] > 0)
            dias << DiaSemCobertura{c.datas.at(static_cast<qsizetype>(k)), Dinheiro::deCentavos(faltas[k])};
    return dias;
}

QList<CorridaNegativa> corridasNegativas(const Cenario& c, FormaDeAntecipar forma)
{
    QList<CorridaNegativa> corridas;
    const int m = static_cast<int>(c.saldos.size());
    for (int inicio = 0; inicio < m;) {
        if (c.saldos[inicio] >= 0) {
            ++inicio;
            continue;
        }
        int fim = inicio;
        while (fim + 1 < m && c.saldos[fim + 1] < 0)
            ++fim;
        CorridaNegativa corrida;
        corrida.inicio = c.datas.at(inicio);
        corrida.fim = c.datas.at(fim);
        QList<Dinheiro> saldos;
        std::vector<bool> restritos(m, false);
        for (int k = inicio; k <= fim; ++k) {
            saldos << Dinheiro::deCentavos(c.saldos[k]);
            corrida.maiorFalta = std::max(corrida.maiorFalta, Dinheiro::deCentavos(-c.saldos[k]));
            restritos[k] = true;
        }
        const Escolha e = escolher(c, restritos, forma);
        if (e.viavel)
            corrida.custoAntecipando = custoDe(itensDe(c, e));
        corrida.custoChequeEspecial = custoNoChequeEspecial(saldos, c.condicoes);
        corridas << corrida;
        inicio = fim + 1;
    }
    return corridas;
}

} // namespace

PropostaAntecipacao cobrirNegativos(const QList<SaldoDoDia>& dias, const QList<ParcelaAntecipavel>& parcelas, const QDate& hoje,
                                    const CondicoesAntecipacao& condicoes, FormaDeAntecipar forma)
{
    const Cenario c = cenario(dias, parcelas, hoje, condicoes);
    PropostaAntecipacao proposta;
    proposta.saldos = dias;
    proposta.corridas = corridasNegativas(c, forma);
    if (proposta.corridas.isEmpty())
        return proposta;
    proposta.semCobertura = diasSemCobertura(c);
    if (!proposta.semCobertura.isEmpty())
        return proposta;
    const Escolha e = escolher(c, std::vector<bool>(c.saldos.size(), true), forma);
    if (!e.viavel) {
        proposta.semCobertura = diasDasFaltas(c, e.faltas);
        return proposta;
    }
    proposta.itens = itensDe(c, e);
    for (const ItemAntecipado& item : proposta.itens) {
        proposta.recebido += item.antecipado.recebido;
        proposta.custo += item.antecipado.custo;
    }
    proposta.saldos = saldosComAntecipacao(dias, parcelas, proposta.itens, hoje);
    return proposta;
}

QList<SaldoDoDia> saldosComAntecipacao(const QList<SaldoDoDia>& dias, const QList<ParcelaAntecipavel>& parcelas,
                                       const QList<ItemAntecipado>& itens, const QDate& hoje)
{
    QList<SaldoDoDia> saldos = dias;
    if (dias.isEmpty())
        return saldos;
    // Changes by the day they start from, summed as the days go by.
    const qsizetype n = dias.size();
    const auto indice = [&](const QDate& data) { return std::clamp<qint64>(dias.first().data.daysTo(data), 0, n); };
    const qint64 primeiro = indice(hoje);
    std::vector<qint64> mudanca(n + 1, 0);
    for (const ItemAntecipado& item : itens) {
        mudanca[primeiro] += item.antecipado.recebido.centavos();
        mudanca[std::max(primeiro, indice(parcelas.at(item.parcela).data))] -= item.antecipado.valor.centavos();
    }
    qint64 acumulado = 0;
    for (qsizetype k = primeiro; k < n; ++k) {
        acumulado += mudanca[k];
        saldos[k].saldo += Dinheiro::deCentavos(acumulado);
    }
    return saldos;
}
