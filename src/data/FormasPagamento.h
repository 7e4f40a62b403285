#pragma once
#include "Cartoes.h"

#include <QHash>
#include <QString>

class UnidadeTrabalho;

// The card terms of every payment form, read once, by name. As in the server's comparison of a
// payment's FORMAPAG with a form's DESCRICAO, trailing blanks do not count; the first row of a
// name (by code) is the one that counts.
class TermosDasFormas
{
public:
    explicit TermosDasFormas(UnidadeTrabalho& unidade);
    // The terms of the form; nullptr when no form has the name.
    const TermosCartao* de(const QString& forma) const;

private:
    QHash<QString, TermosCartao> termos_;
};
