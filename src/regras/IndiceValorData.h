#pragma once
#include <QtGlobal>

#include <vector>

// Rows ordered once by amount and, within an amount, by date, so that the rows of an amount
// range and a date window are found by binary searches: one search per distinct amount in the
// range, never a walk over the rows. The bank matching finds a line's partners by it.
class IndiceValorData
{
public:
    struct Entrada
    {
        qint64 centavos;
        qint64 dia;  // the Julian day
        int posicao;  // in the caller's list
    };

    explicit IndiceValorData(std::vector<Entrada> entradas);

    // Positions of the rows whose amount lies between minimo and maximo and whose Julian day
    // between primeiroDia and ultimoDia, all bounds included; by amount, then date.
    std::vector<int> procurar(qint64 minimo, qint64 maximo, qint64 primeiroDia, qint64 ultimoDia) const;

private:
    std::vector<Entrada> entradas_;
};
