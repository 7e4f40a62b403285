/*
 * Times work by the wall clock and the process CPU clock together, and reduces repeated runs to
 * medians. medir runs preparar untimed, then starts a Cronometro and times trabalho. comparar
 * interleaves one work run and one floor run per round.
 */
#include "Cronometro.h"

#include <algorithm>

namespace {

timespec agora(clockid_t relogio)
{
    timespec t;
    clock_gettime(relogio, &t);
    return t;
}

double milissegundos(const timespec& de, const timespec& ate)
{
    // The nanosecond difference may be negative and the seconds term makes it up: 1.9 s to 2.1 s
    // gives 1000 ms - 800 ms = 200 ms.
    return (ate.tv_sec - de.tv_sec) * 1e3 + (ate.tv_nsec - de.tv_nsec) / 1e6;
}

double meio(QList<double> valores)
{
    std::sort(valores.begin(), valores.end());
    const qsizetype n = valores.size();
    // Even counts average the two middle values, so {1, 3, 4, 9} gives 3.5; at least one value is
    // needed for the indexing.
    return n % 2 ? valores.at(n / 2) : (valores.at(n / 2 - 1) + valores.at(n / 2)) / 2;
}

} // namespace

Cronometro::Cronometro()
    : parede_(agora(CLOCK_MONOTONIC))
    , cpu_(agora(CLOCK_PROCESS_CPUTIME_ID))
{
}

Tempo Cronometro::decorrido() const
{
    return {milissegundos(parede_, agora(CLOCK_MONOTONIC)), milissegundos(cpu_, agora(CLOCK_PROCESS_CPUTIME_ID))};
}

Tempo mediana(QList<Tempo> tempos)
{
    QList<double> parede;
    QList<double> cpu;
    for (const Tempo& t : tempos) {
        parede << t.parede;
        cpu << t.cpu;
    }
    // The wall and CPU medians are taken separately, so they may come from different runs.
    return {meio(parede), meio(cpu)};
}

Tempo medir(int rodadas, const std::function<void()>& preparar, const std::function<void()>& trabalho)
{
    QList<Tempo> tempos;
    for (int r = 0; r < rodadas; ++r) {
        preparar();
        const Cronometro cronometro;
        trabalho();
        tempos << cronometro.decorrido();
    }
    return mediana(tempos);
}

Comparacao comparar(int rodadas, const std::function<void()>& preparar, const std::function<void()>& trabalho,
                    const std::function<void()>& piso)
{
    QList<Tempo> medidos;
    QList<Tempo> pisos;
    for (int r = 0; r < rodadas; ++r) {
        medidos << medir(1, preparar, trabalho);
        pisos << medir(1, preparar, piso);
    }
    return {mediana(medidos), mediana(pisos)};
}
