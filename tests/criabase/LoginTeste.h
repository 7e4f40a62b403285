#pragma once
// The login as the program runs it: the main window first (it reads the QUINTARA.INI beside the
// test program), then the data module, then the first activation, the name and the password.
#include "DialogosGravados.h"
#include "UDM.h"
#include "Unit1.h"
#include "ValoresGlobais.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

struct ResultadoLogin
{
    bool pediuLogin;  // the window came up with the login panel
    bool entrou;      // the panel is gone and the window still open: name, password, access and work area passed
    QStringList mensagens;
    QString estacao;
    QString titulo;
};

inline ResultadoLogin entrarNoPrograma(const QString& nome, const QString& senha)
{
    DialogosGravados dialogos;
    Competencia = QString();
    NomeUsuario = QString();
    AcessoUsuario = QString();
    EstacaoUsuario = QString();
    TForm1 janela;
    TDM modulo;
    Form1 = &janela;
    DM = &modulo;
    janela.show();
    janela.activateWindow();
    ResultadoLogin resultado{};
    resultado.pediuLogin = QTest::qWaitForWindowActive(&janela) && janela.PainelLogin->isVisible();
    janela.EditNome->setText(nome);
    janela.EditSenhaU->setText(senha);
    janela.BotOkSenha->click();
    resultado.entrou = !janela.PainelLogin->isVisible() && janela.isVisible();
    resultado.mensagens = dialogos.textos;
    resultado.estacao = EstacaoUsuario.texto();
    resultado.titulo = janela.windowTitle();
    DM = nullptr;
    Form1 = nullptr;
    return resultado;
}

// The station of the work area the user got in with; when the login kept the user out, what it showed.
inline QString estacaoAoEntrar(const QString& nome, const QString& senha)
{
    const ResultadoLogin resultado = entrarNoPrograma(nome, senha);
    return resultado.entrou ? resultado.estacao : QStringLiteral("não entrou: ") + resultado.mensagens.join(QLatin1Char('\n'));
}
