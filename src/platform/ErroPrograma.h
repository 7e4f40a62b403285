#pragma once
#include <QString>
#include <stdexcept>

// The call stack at this point, one frame a line, innermost first (names demangled).
QString pilhaAtual(int quadrosIgnorados = 1);

// Base of the program's own errors: carries its text as Qt text and the call stack of the
// place that raised it, for the error handler's report.
class ErroPrograma : public std::runtime_error
{
public:
    explicit ErroPrograma(const QString& mensagem);

    const QString& mensagem() const { return mensagem_; }
    const QString& pilha() const { return pilha_; }

private:
    QString mensagem_;
    QString pilha_;
};
