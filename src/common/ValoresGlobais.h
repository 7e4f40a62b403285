#pragma once
#include <QString>

// A program-wide text with a fixed maximum length: a longer value is cut, never refused.
class TextoLimitado
{
public:
    explicit TextoLimitado(qsizetype limite) : limite_(limite) {}

    TextoLimitado& operator=(const QString& texto)
    {
        valor_ = texto.left(limite_);
        return *this;
    }
    TextoLimitado& operator=(const TextoLimitado& outro) { return *this = outro.valor_; }

    operator const QString&() const { return valor_; }
    const QString& texto() const { return valor_; }
    bool isEmpty() const { return valor_.isEmpty(); }

private:
    qsizetype limite_;
    QString valor_;
};

// The accounting month the business windows work on, mm/yyyy; empty until chosen or loaded.
extern TextoLimitado Competencia;
// The operating system's user name until the login, then the typed name in upper case.
extern TextoLimitado NomeUsuario;
// The ACESSO text of the logged-in user.
extern TextoLimitado AcessoUsuario;
// The station code of the user's work area.
extern TextoLimitado EstacaoUsuario;
// The central server's address from QUINTARA.INI; empty means this machine, embedded.
extern TextoLimitado IPServidorCentral;
// The folder of the running executable, ending in a separator.
extern QString PastaPrograma;
