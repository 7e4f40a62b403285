#pragma once
#include <QList>

#include <ctime>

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
