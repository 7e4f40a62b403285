/*
 * Solves the programme with a two-phase bounded simplex on a dense tableau. resolverProgramaLinear
 * divides the minimums and bounds by their largest magnitude and hands the result to Simplex.
 * resolver first minimises the sum of the artificials; if that sum is not near zero, it reports
 * each row's shortfall. Otherwise it switches to the caller's costs with the artificials capped at
 * zero. Each phase calls otimizar, which recomputes the reduced costs every pivot, picks an
 * entering column, runs a ratio test that allows bound flips, and updates the tableau through
 * pivotar. The answer is read off base_, valorBasico_ and noLimite_, then scaled back.
 */
#include "ProgramaLinear.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double Infinito = std::numeric_limits<double>::infinity();
// A column enters only if moving it lowers the cost by more than this.
constexpr double ToleranciaCusto = 1e-12;
// Tableau entries smaller than this in the entering column are treated as zero in the ratio test.
constexpr double ToleranciaPivo = 1e-9;
// A phase-one sum of artificials at or below this counts as feasible.
constexpr double ToleranciaViavel = 1e-9;
// After this many pivots without progress the entering column is the lowest index (Bland), which
// cannot cycle.
constexpr int PivosSemProgresso = 50;
// A guard against rounding errors keeping the simplex from ending: far more pivots than these
// sizes ever take.
constexpr int PivosPorColunaNoMaximo = 50;

// The bounded-variable primal simplex on a dense tableau. Columns: the structural ones, then one
// surplus per row (row·x - surplus + artificial = minimum), then one artificial per row. Every
// variable lies in [0, limite]; a non-basic one sits at either bound.
class Simplex
{
public:
    // For minimo 5 the row is stored as a·x - s + art = 5 with the artificial basic at 5. For
    // minimo -2 the row is negated to -a·x + s - art = 2, with the surplus basic at 2 and the
    // artificial capped at 0, so it can never enter. Every starting basic value is therefore
    // non-negative.
    explicit Simplex(const ProgramaLinear& p)
        : linhas_(static_cast<int>(p.minimos.size()))
        , estruturais_(static_cast<int>(p.custos.size()))
        , colunas_(estruturais_ + 2 * linhas_)
        , tabela_(static_cast<size_t>(linhas_) * colunas_, 0.0)
        , valorBasico_(linhas_)
        , base_(linhas_)
        , limite_(colunas_, Infinito)
        , noLimite_(colunas_, false)
        , custo_(colunas_, 0.0)
    {
        for (int j = 0; j < estruturais_; ++j)
            limite_[j] = p.limites[j];
        for (int i = 0; i < linhas_; ++i) {
            // A row already met at x = 0 starts with its surplus in the base; the others with
            // their artificial, which phase one drives to zero.
            const bool atendida = p.minimos[i] <= 0;
            const double sinal = atendida ? -1.0 : 1.0;
            for (int j = 0; j < estruturais_; ++j)
                em(i, j) = sinal * p.linhas[i][j];
            em(i, sobra(i)) = -sinal;
            em(i, artificial(i)) = sinal;
            valorBasico_[i] = sinal * p.minimos[i];
            base_[i] = atendida ? sobra(i) : artificial(i);
            if (atendida)
                limite_[artificial(i)] = 0;
        }
    }

    SolucaoLinear resolver(const std::vector<double>& custos)
    {
        SolucaoLinear s;
        // Phase one puts cost 1 on each artificial, so the optimum is the least total
        // infeasibility.
        for (int i = 0; i < linhas_; ++i)
            custo_[artificial(i)] = 1;
        otimizar();
        double inviabilidade = 0;
        for (int i = 0; i < linhas_; ++i)
            if (base_[i] >= artificial(0))
                inviabilidade += valorBasico_[i];
        if (inviabilidade > ToleranciaViavel) {
            s.faltas.assign(linhas_, 0.0);
            // The artificial's column minus artificial(0) is its row, so faltas is indexed by row.
            for (int i = 0; i < linhas_; ++i)
                if (base_[i] >= artificial(0) && valorBasico_[i] > ToleranciaViavel)
                    s.faltas[base_[i] - artificial(0)] = valorBasico_[i];
            return s;
        }
        std::fill(custo_.begin(), custo_.end(), 0.0);
        for (int j = 0; j < estruturais_; ++j)
            custo_[j] = custos[j];
        // With every artificial capped at zero, none can enter again (otimizar skips columns of
        // zero bound), and a basic one left at zero stays there.
        for (int i = 0; i < linhas_; ++i)
            limite_[artificial(i)] = 0;
        otimizar();
        s.viavel = true;
        s.valores.assign(estruturais_, 0.0);
        // A non-basic structural sits at its bound or at zero; a basic one is clamped to undo
        // rounding just outside [0, limite].
        for (int j = 0; j < estruturais_; ++j)
            s.valores[j] = noLimite_[j] ? limite_[j] : 0.0;
        for (int i = 0; i < linhas_; ++i)
            if (base_[i] < estruturais_)
                s.valores[base_[i]] = std::clamp(valorBasico_[i], 0.0, limite_[base_[i]]);
        return s;
    }

private:
    int sobra(int linha) const { return estruturais_ + linha; }
    int artificial(int linha) const { return estruturais_ + linhas_ + linha; }
    double& em(int linha, int coluna) { return tabela_[static_cast<size_t>(linha) * colunas_ + coluna]; }

    // The tableau rows already hold the basis-inverse times the columns, so each column's reduced
    // cost is its cost minus the basic costs times its row entries; rows whose basic cost is zero
    // add nothing and are skipped.
    std::vector<double> custosReduzidos()
    {
        std::vector<double> d = custo_;
        for (int i = 0; i < linhas_; ++i) {
            const double cb = custo_[base_[i]];
            if (cb == 0)
                continue;
            const double* linha = &tabela_[static_cast<size_t>(i) * colunas_];
            for (int k = 0; k < colunas_; ++k)
                d[k] -= cb * linha[k];
        }
        return d;
    }

    void otimizar()
    {
        std::vector<bool> basica(colunas_, false);
        for (int b : base_)
            basica[b] = true;
        double objetivoAnterior = Infinito;
        int semProgresso = 0;
        // The cap is per column: 10 structurals and 5 rows make 20 columns and at most 1000
        // pivots.
        for (int pivos = 0; pivos < PivosPorColunaNoMaximo * colunas_; ++pivos) {
            const std::vector<double> d = custosReduzidos();
            const bool bland = semProgresso >= PivosSemProgresso;
            int entra = -1;
            double melhor = 0;
            for (int k = 0; k < colunas_; ++k) {
                if (basica[k] || limite_[k] == 0)
                    continue;
                // A column at zero gains by rising when its reduced cost is negative; one at its
                // upper bound gains by falling when it is positive.
                const double ganho = noLimite_[k] ? d[k] : -d[k];
                if (ganho > ToleranciaCusto && (entra < 0 || (!bland && ganho > melhor))) {
                    entra = k;
                    melhor = ganho;
                    if (bland)
                        break;
                }
            }
            // No column lowers the cost, so the basis is optimal for the current costs.
            if (entra < 0)
                return;
            const double sentido = noLimite_[entra] ? -1.0 : 1.0;
            // The step starts at the entering column's own bound, so if no basic variable blocks
            // it first, the column just moves to its other bound.
            double passo = limite_[entra];
            int sai = -1;
            bool saiNoLimite = false;
            double pivoSai = 0;
            for (int i = 0; i < linhas_; ++i) {
                const double a = sentido * em(i, entra);
                double ate = Infinito;
                bool paraOLimite = false;
                if (a > ToleranciaPivo)
                    ate = std::max(0.0, valorBasico_[i]) / a;
                else if (a < -ToleranciaPivo && limite_[base_[i]] < Infinito) {
                    ate = std::max(0.0, limite_[base_[i]] - valorBasico_[i]) / -a;
                    paraOLimite = true;
                }
                if (ate == Infinito)
                    continue;
                // Ties go to the larger pivot (steadier numbers), or to the lowest index under Bland.
                const double folga = 1e-12 * std::max(1.0, passo == Infinito ? 1.0 : passo);
                const bool menor = ate < passo - folga;
                const bool empate = !menor && ate <= passo + folga && sai >= 0
                    && (bland ? base_[i] < base_[sai] : std::abs(a) > pivoSai);
                if (menor || empate) {
                    passo = ate;
                    sai = i;
                    saiNoLimite = paraOLimite;
                    pivoSai = std::abs(a);
                }
            }
            if (passo == Infinito)
                return;  // unbounded: cannot happen with costs >= 0 and a bounded phase-one objective
            // The update must use the entering column before pivotar turns it into a unit column.
            for (int i = 0; i < linhas_; ++i)
                valorBasico_[i] -= sentido * em(i, entra) * passo;
            if (sai < 0) {
                noLimite_[entra] = !noLimite_[entra];
            } else {
                // An entering column at bound 4 that falls by a step of 1.5 enters the base at
                // 2.5.
                const double valorEntra = (noLimite_[entra] ? limite_[entra] : 0.0) + sentido * passo;
                const int saiu = base_[sai];
                // The leaving variable stays at whichever bound it reached: the upper one when the
                // ratio test stopped it there.
                noLimite_[saiu] = saiNoLimite;
                basica[saiu] = false;
                basica[entra] = true;
                noLimite_[entra] = false;
                base_[sai] = entra;
                valorBasico_[sai] = valorEntra;
                pivotar(sai, entra);
            }
            // The objective is recomputed only to detect stalls: non-basic columns at their bounds
            // plus the basic values.
            double objetivo = 0;
            for (int k = 0; k < colunas_; ++k)
                if (!basica[k] && noLimite_[k])
                    objetivo += custo_[k] * limite_[k];
            for (int i = 0; i < linhas_; ++i)
                objetivo += custo_[base_[i]] * valorBasico_[i];
            // Progress counts only when the objective drops by more than a relative 1e-12;
            // otherwise the count grows until Bland's rule takes over.
            semProgresso = objetivo < objetivoAnterior - 1e-12 * std::max(1.0, std::abs(objetivo)) ? 0 : semProgresso + 1;
            // Keeping the best value seen means a rise and fall back to it is not counted as
            // progress.
            objetivoAnterior = std::min(objetivoAnterior, objetivo);
        }
    }

    // Gauss-Jordan step: the pivot row is divided by the pivot and the column is eliminated from
    // every other row; the exact 1 and 0 written afterwards leave no rounding residue in the basic
    // column.
    void pivotar(int linha, int coluna)
    {
        double* pivo = &tabela_[static_cast<size_t>(linha) * colunas_];
        const double p = pivo[coluna];
        for (int k = 0; k < colunas_; ++k)
            pivo[k] /= p;
        pivo[coluna] = 1;
        for (int i = 0; i < linhas_; ++i) {
            if (i == linha)
                continue;
            double* outra = &tabela_[static_cast<size_t>(i) * colunas_];
            const double f = outra[coluna];
            if (f == 0)
                continue;
            for (int k = 0; k < colunas_; ++k)
                outra[k] -= f * pivo[k];
            outra[coluna] = 0;
        }
    }

    int linhas_;
    int estruturais_;
    int colunas_;
    // Row-major, linhas_ by colunas_. valorBasico_[i] is the value of column base_[i], and
    // noLimite_ tells, for a non-basic column, whether it sits at its upper bound rather than at
    // zero.
    std::vector<double> tabela_;
    std::vector<double> valorBasico_;
    std::vector<int> base_;
    std::vector<double> limite_;
    std::vector<bool> noLimite_;
    std::vector<double> custo_;
};

} // namespace

SolucaoLinear resolverProgramaLinear(const ProgramaLinear& programa)
{
    // Scaled so that the amounts are near one and the tolerances mean the same for any size.
    double escala = 1;
    for (double m : programa.minimos)
        escala = std::max(escala, std::abs(m));
    for (double l : programa.limites)
        escala = std::max(escala, l);
    ProgramaLinear escalado = programa;
    for (double& m : escalado.minimos)
        m /= escala;
    for (double& l : escalado.limites)
        l /= escala;
    // The costs stay unscaled: scaling every variable by one constant scales the objective
    // uniformly and leaves the optimal point unchanged.
    SolucaoLinear s = Simplex(escalado).resolver(programa.custos);
    for (double& v : s.valores)
        v *= escala;
    for (double& f : s.faltas)
        f *= escala;
    return s;
}
