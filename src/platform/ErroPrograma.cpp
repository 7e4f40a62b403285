/*
 * Captures the call stack when an ErroPrograma is built, demangling the C++ names in each
 * backtrace line, and appends it after the details for display.
 */
#include "ErroPrograma.h"

#include <QStringList>

#include <cxxabi.h>
#include <execinfo.h>
#include <cstdlib>
#include <memory>

namespace {

// backtrace_symbols gives "binary(mangled+0x12) [0xaddr]"; put the readable name in place.
QString demangle(const char* linha)
{
    const QString texto = QString::fromLocal8Bit(linha);
    const qsizetype abre = texto.indexOf(QLatin1Char('('));
    const qsizetype mais = texto.indexOf(QLatin1Char('+'), abre);
    // A line without a name, as "prog(+0x12)", or without parentheses, is returned unchanged.
    if (abre < 0 || mais <= abre + 1)
        return texto;
    const QByteArray nome = texto.mid(abre + 1, mais - abre - 1).toLocal8Bit();
    int estado = 0;
    std::unique_ptr<char, decltype(&std::free)> legivel(
        abi::__cxa_demangle(nome.constData(), nullptr, nullptr, &estado), &std::free);
    if (estado != 0 || !legivel)
        return texto;
    // "prog(_ZN3Foo3barEv+0x12) [0x…]" becomes "prog(Foo::bar()+0x12) [0x…]".
    return texto.left(abre + 1) + QString::fromLocal8Bit(legivel.get()) + texto.mid(mais);
}

} // namespace

QString pilhaAtual(int quadrosIgnorados)
{
    void* enderecos[64];
    // At most 64 frames are taken; deeper callers are dropped.
    const int quantos = backtrace(enderecos, 64);
    std::unique_ptr<char*, decltype(&std::free)> simbolos(backtrace_symbols(enderecos, quantos), &std::free);
    QStringList linhas;
    for (int i = quadrosIgnorados; i < quantos; ++i)
        linhas << demangle(simbolos ? simbolos.get()[i] : "?");
    return linhas.join(QLatin1Char('\n'));
}

// pilhaAtual(2) skips the two innermost frames, so the stack starts nearer the code that raised
// the error.
ErroPrograma::ErroPrograma(const QString& mensagem, const QString& detalhes)
    : std::runtime_error(mensagem.toStdString())
    , mensagem_(mensagem)
    , detalhes_(detalhes)
    , pilha_(pilhaAtual(2))
{
}

QString ErroPrograma::detalhesComPilha() const
{
    return detalhes_.isEmpty() ? pilha_ : detalhes_ + QStringLiteral("\n\n") + pilha_;
}
