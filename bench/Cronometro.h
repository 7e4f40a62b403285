#pragma once
#include <QList>

#include <ctime>
#include <functional>

// Wall and processor time of one timed run, in milliseconds. The processor time is the whole
// process's, the embedded database engine's threads included.
struct Tempo
{
    double parede = 0;
    double cpu = 0;
};

class Cronometro
{
public:
    Cronometro();
    Tempo decorrido() const;

private:
    timespec parede_;
    timespec cpu_;
};

// The median of several runs, wall and processor time taken apart.
Tempo mediana(QList<Tempo> tempos);

// The median of the given number of runs of the work; prepare runs before each, outside the timer.
Tempo medir(int rodadas, const std::function<void()>& preparar, const std::function<void()>& trabalho);

// A work and its floor timed in alternate rounds, so that a slower moment of the machine weighs
// on both alike; prepare runs before each timed run, outside the timer.
struct Comparacao
{
    Tempo medido;
    Tempo piso;
};
Comparacao comparar(int rodadas, const std::function<void()>& preparar, const std::function<void()>& trabalho,
                    const std::function<void()>& piso);
