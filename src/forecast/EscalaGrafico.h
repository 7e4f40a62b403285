#pragma once

// The scales of the cash-flow chart, worked out apart from the drawing so they can be checked.

// A value axis in round steps (1, 2 or 5 times a power of ten, at least 1) that takes in both
// ends and zero, in no more than the given number of steps.
struct EscalaValores
{
    double menor;
    double maior;
    double passo;
};
EscalaValores escalaRedonda(double menor, double maior, int maximoDePassos = 5);

// Every how many days a date label is written under a chart of that many days, so that the
// labels fit side by side: every day up to a month, every second day up to two, and so on.
int passoDasDatas(int dias);
