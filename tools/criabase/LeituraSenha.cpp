#include "LeituraSenha.h"

#include "ErroPrograma.h"

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

#include <termios.h>
#include <unistd.h>

namespace {

termios terminalAntes;

// Ctrl+C while the echo is off must not leave the terminal silent.
extern "C" void restaurarEInterromper(int sinal)
{
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &terminalAntes);
    std::signal(sinal, SIG_DFL);
    std::raise(sinal);
}

// The terminal without echo while it lives.
class SemEco
{
public:
    SemEco()
    {
        tcgetattr(STDIN_FILENO, &terminalAntes);
        std::signal(SIGINT, restaurarEInterromper);
        std::signal(SIGTERM, restaurarEInterromper);
        std::signal(SIGHUP, restaurarEInterromper);
        termios semEco = terminalAntes;
        semEco.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &semEco);
    }
    ~SemEco()
    {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &terminalAntes);
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGHUP, SIG_DFL);
    }
    SemEco(const SemEco&) = delete;
    SemEco& operator=(const SemEco&) = delete;
};

QString lerLinha()
{
    std::string linha;
    if (!std::getline(std::cin, linha))
        throw ErroPrograma(QStringLiteral("A senha não foi informada: a entrada terminou antes dela. Nada foi alterado."));
    if (!linha.empty() && linha.back() == '\r')
        linha.pop_back();
    return QString::fromLocal8Bit(linha);
}

QString perguntarSemEco(const QString& pergunta)
{
    // The echo goes off before the question, so that nothing typed on seeing it shows.
    const SemEco semEco;
    std::cerr << pergunta.toLocal8Bit().constData() << std::flush;
    const QString resposta = lerLinha();
    // The Enter typed was not echoed either.
    std::cerr << std::endl;
    return resposta;
}

} // namespace

QString lerSenha(const QString& nome)
{
    if (!isatty(STDIN_FILENO))
        return lerLinha();
    const QString senha = perguntarSemEco(QStringLiteral("Senha do administrador %1: ").arg(nome));
    if (perguntarSemEco(QStringLiteral("Repita a senha: ")) != senha)
        throw ErroPrograma(QStringLiteral("As duas senhas digitadas não são iguais. Nada foi alterado."));
    return senha;
}
