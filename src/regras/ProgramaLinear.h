#pragma once
#include <vector>

// A small linear programme solved exactly enough for money: minimise custos·x with every row
// linhas[i]·x >= minimos[i] and 0 <= x[j] <= limites[j]. Dense: meant for a few hundred rows and
// columns. The values are doubles; the caller turns them into cents and checks the result.
struct ProgramaLinear
{
    std::vector<std::vector<double>> linhas;
    std::vector<double> minimos;
    std::vector<double> limites;
    std::vector<double> custos;
};

struct SolucaoLinear
{
    bool viavel = false;
    std::vector<double> valores;  // one per column when viavel
    // When not viavel: how far each row stays below its minimum at the least infeasible point.
    std::vector<double> faltas;
};

SolucaoLinear resolverProgramaLinear(const ProgramaLinear& programa);
