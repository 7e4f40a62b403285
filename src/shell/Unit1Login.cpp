// The login panel of the main window and the login itself.
#include "Unit1.h"

#include "Acesso.h"
#include "Competencias.h"
#include "Controle.h"
#include "Dialogos.h"
#include "GuardaErros.h"
#include "Imagens.h"
#include "UChKProt.h"
#include "UDM.h"
#include "ValoresGlobais.h"
#include "Win1252.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>

namespace {

// The password box shows "#" for every character typed.
class EstiloSenha : public QProxyStyle
{
public:
    int styleHint(StyleHint dica, const QStyleOption* opcao, const QWidget* widget, QStyleHintReturn* retorno) const override
    {
        if (dica == QStyle::SH_LineEdit_PasswordCharacter)
            return '#';
        return QProxyStyle::styleHint(dica, opcao, widget, retorno);
    }
};

// Whether the access text grants this program to a user whose upper-cased name begins with inicial.
bool acessoConcedido(const QString& acesso, const QString& nome)
{
    const QByteArray bytes = paraWin1252(acesso);
    if (bytes.size() < PosicaoAcesso || nome.isEmpty())
        return false;
    const auto inicial = static_cast<unsigned char>(paraWin1252(nome.left(1)).at(0));
    return static_cast<unsigned char>(bytes.at(PosicaoAcesso - 1)) == caractereAcesso(inicial);
}

} // namespace

void TForm1::criarPainelLogin()
{
    PainelLogin = new QFrame(centralWidget());
    PainelLogin->setObjectName(QStringLiteral("PainelLogin"));
    PainelLogin->hide();
    auto* fundo = new QLabel(PainelLogin);
    fundo->setGeometry(0, 0, 1129, 626);
    fundo->setPixmap(imagemFundo(fundo->size()));

    Panel4 = controle<QFrame>(PainelLogin, "Panel4", {385, 170, 360, 210});
    Panel4->setFrameShape(QFrame::StyledPanel);
    Panel4->setAutoFillBackground(true);
    Panel5 = controle<QLabel>(Panel4, "Panel5", {2, 2, 356, 32}, QStringLiteral("Identificação do Usuário"));
    Panel5->setAlignment(Qt::AlignCenter);
    Panel5->setStyleSheet(EstiloCabecalho);

    Label3 = controle<QLabel>(Panel4, "Label3", {30, 56, 60, 26}, QStringLiteral("Nome"));
    EditNome = controle<QLineEdit>(Panel4, "EditNome", {95, 54, 230, 28});
    Label4 = controle<QLabel>(Panel4, "Label4", {30, 98, 60, 26}, QStringLiteral("Senha"));
    EditSenhaU = controle<QLineEdit>(Panel4, "EditSenhaU", {95, 96, 230, 28});
    EditSenhaU->setEchoMode(QLineEdit::Password);
    auto* estilo = new EstiloSenha;
    estilo->setParent(EditSenhaU);
    EditSenhaU->setStyle(estilo);

    BotOkSenha = controle<QPushButton>(Panel4, "BotOkSenha", {95, 150, 105, 34}, QStringLiteral("OK"));
    BotCancSenha = controle<QPushButton>(Panel4, "BotCancSenha", {220, 150, 105, 34}, QStringLiteral("Cancela"));

    EditNome->installEventFilter(this);
    EditSenhaU->installEventFilter(this);
    // Leaving the name box shows the name in upper case.
    connect(EditNome, &QLineEdit::editingFinished, this, [this] { EditNome->setText(maiusculasAscii(EditNome->text())); });
    connect(BotOkSenha, &QPushButton::clicked, this, [this] { executarProtegido([this] { ValidarLogin(); }); });
    connect(BotCancSenha, &QPushButton::clicked, this, &QWidget::close);
}

void TForm1::prepararLogin()
{
    NomeUsuario = DM->NomeUsuarioWindows();
    EditNome->setText(NomeUsuario);
    mostrarLogin();
}

// The one switch between the login and the program. Logged out, the panel covers the window,
// every command but "Sair" is off (the big buttons perform menu items, so they answer to the same
// switch) and the work area under the panel takes neither focus, keys nor clicks.
void TForm1::definirLogado(bool logado)
{
    logado_ = logado;
    for (QAction* acao : findChildren<QAction*>())
        acao->setEnabled(logado || acao == Sair1);
    AreaTrabalho->setEnabled(logado);
    PainelLogin->setGeometry(0, 0, 1129, 626);
    PainelLogin->setVisible(!logado);
    PainelLogin->raise();
    botaoCancelar_ = logado ? BitBtn2 : BotCancSenha;
}

// Back to the login, with the focus in the name box.
void TForm1::mostrarLogin()
{
    definirLogado(false);
    if (EditNome->isEnabled() && EditNome->isVisible())
        EditNome->setFocus();
}

// A closed main window ends the program: nobody is logged in any more.
void TForm1::closeEvent(QCloseEvent* evento)
{
    definirLogado(false);
    QMainWindow::closeEvent(evento);
}

void TForm1::ValidarLogin()
{
    if (EditNome->text().isEmpty()) {
        Dialogos::atual().mensagem(QStringLiteral("Não foi informado o Nome do Usuário."));
        EditNome->setFocus();
        return;
    }
    ClientDataSet& usuarios = DM->Usuarios;
    const FecharAoSair fechar(usuarios);
    usuarios.open();
    const QString nome = maiusculasAscii(EditNome->text()).left(60);
    const QString naoAutorizado = QStringLiteral("Usuário ") + EditNome->text() + QStringLiteral(" não autorizado");
    [&] {
        if (!usuarios.locate(QStringLiteral("USUARIO"), ScrambleText(nome))) {
            Dialogos::atual().mensagem(naoAutorizado);
            EditNome->setFocus();
            return;
        }
        const QString senhaGuardada = usuarios.value(QStringLiteral("SENHA")).toString().left(20);
        if (ScrambleText(maiusculasAscii(EditSenhaU->text())) != senhaGuardada) {
            Dialogos::atual().mensagem(QStringLiteral("Senha incorreta. Tente novamente."));
            EditSenhaU->setFocus();
            return;
        }
        AcessoUsuario = usuarios.value(QStringLiteral("ACESSO")).toString();
        usuarios.close();
        if (!acessoConcedido(AcessoUsuario, nome)) {
            Dialogos::atual().mensagem(naoAutorizado);
            EditNome->setFocus();
            return;
        }
        abrirPrograma(nome);
        QString areaDeTrabalho;
        try {
            areaDeTrabalho = DM->IdentificarAreaTrabalho();
        } catch (...) {
            // Nobody works without an identified work area: back to the login, then the error.
            mostrarLogin();
            throw;
        }
        if (areaDeTrabalho.isEmpty()) {
            Dialogos::atual().mensagem(QStringLiteral("Não foi identificada uma área de trabalho para o usuáro ") + nome);
            close();
            return;
        }
        setWindowTitle(QStringLiteral("  QUINTARA - Financeiro  -  Usuário: \"") + NomeUsuario.texto()
                       + QStringLiteral("\"   Estação: ") + EstacaoUsuario.texto());
        avisarPassosFaltando();
    }();
}

void TForm1::abrirPrograma(const QString& nome)
{
    definirLogado(true);
    EditNome->clear();
    EditSenhaU->clear();
    if (BitBtn5->isEnabled() && BitBtn5->isVisible())
        BitBtn5->setFocus();
    else
        BitBtn2->setFocus();
    NomeUsuario = nome;
}
