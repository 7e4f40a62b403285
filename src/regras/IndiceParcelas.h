#pragma once
#include "ParcelaEsperada.h"

#include <QHash>
#include <QList>

#include <span>
#include <vector>

// The expected installments grouped once by what a statement line says of the installment it is
// about: the day of the sale, the brand, the number of installments and which one. Within a group
// the rows are ordered by the sale's gross, so a line finds the rows of its amount by a binary
// search: a statement of any length costs one lookup per line, never a walk over the rows.
// Rows of no card brand, with no sale day, or whose installment is not one of 1 to totalParcelas
// are left out: no line can be about them.
class IndiceParcelas
{
public:
    explicit IndiceParcelas(const QList<ParcelaEsperada>& parcelas);

    // Positions in the list of the group's rows whose sale gross lies between minimo and maximo,
    // both included; none when no row has that day, brand, count and installment. The brand is
    // the line's, in any of the acquirers' spellings (bandeiraDoExtrato).
    std::span<const int> procurar(const QDate& dataVenda, const QString& bandeira, int totalParcelas, int parcela, Dinheiro minimo,
                                  Dinheiro maximo) const;

private:
    struct Chave
    {
        qint64 dia;
        int bandeira;
        int totalParcelas;
        int parcela;
        bool operator==(const Chave&) const = default;
        friend size_t qHash(const Chave& c, size_t semente) { return qHashMulti(semente, c.dia, c.bandeira, c.totalParcelas, c.parcela); }
    };

    QHash<QString, int> bandeiras_;    // brand -> its number in the keys
    QHash<Chave, int> grupos_;         // key -> group
    std::vector<int> inicioDoGrupo_;   // group g is posicoes_[inicioDoGrupo_[g], inicioDoGrupo_[g + 1])
    std::vector<int> posicoes_;        // positions in the list, group after group, by gross within each
    std::vector<qint64> brutos_;       // the sale gross, in cents, of each of posicoes_
};
