#pragma once
#include <QString>
#include <stdexcept>

// The call stack at this point, one frame a line, innermost first (names demangled).
QString pilhaAtual(int quadrosIgnorados = 1);

// Base of the program's own errors: carries its text as Qt text, the original text it stands for
// when there is one (a server's own words behind a Portuguese message), and the call stack of the
// place that raised it, for the error handler's report.
class ErroPrograma : public std::runtime_error
{
public:
    explicit ErroPrograma(const QString& mensagem, const QString& detalhes = QString());

    // What the user reads.
    const QString& mensagem() const { return mensagem_; }
    // The original text, empty when the message is the whole story.
    const QString& detalhes() const { return detalhes_; }
    // What the error box keeps under its details and the log records: the original text, then
    // the call stack.
    QString detalhesComPilha() const;

private:
    QString mensagem_;
    QString detalhes_;
    QString pilha_;
};

// Ends the operation under way without a message of its own: what stopped it has already told
// the user (a text its field refused, reported when it was typed and still waiting in its box).
class OperacaoInterrompida : public std::exception
{
public:
    const char* what() const noexcept override { return "Operação interrompida."; }
};
