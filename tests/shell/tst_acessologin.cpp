// Nobody reaches the program without logging in. Every command of the main window (each action,
// each button outside the login panel, each control with a pop-up menu, found as a command added
// later would be), reached every way a person or an assistive tool can, opens nothing and writes
// nothing while the login is up, after a failed login, after "Cancela"; after a good login each
// one does its job.
#include "ConteudoBanco.h"
#include "ProgramaTeste.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QContextMenuEvent>
#include <QHash>
#include <QMenuBar>
#include <QRegion>
#include <QRegularExpression>
#include <QShortcut>
#include <QTest>

namespace {

// A month with a card sale in three installments: opening the receivables stamps the payment with
// the month and inserts the two further installments, so a window opened by mistake would show in
// the database.
const QStringList MesComVenda = {
    QStringLiteral("insert into DADOSCORR (COMPETENCIA) values ('03/2010')"),
    QStringLiteral("insert into FORMASPG (CODIGOFP, DESCRICAO, DIAS, QDEPARCELAS, TAXA1, QAUT) values (1, 'VISA 3', '30', 3, 4, 'S')"),
    QStringLiteral("insert into PEDIDOS (ESTACAO, NPEDIDO, DATAPEDIDO, NOME, TIPOPEDIDO, RECEBIDOPOR) "
                   "values ('01', 345, '2010-03-01', 'Ana', 'Pedido', 'Rita')"),
    QStringLiteral("insert into PAGPEDID (CODPAGPED, ESTACAO, NPEDIDO, FORMAPAG, VALOR, DATAVENC) "
                   "values (1, '01', 345, 'VISA 3', 300, '2010-03-15')"),
};

// The commands of a main window, found as a command added later would be: its actions, its
// buttons outside the login panel (the menu bar's own buttons are its actions') and the controls
// that offer a pop-up menu. Two windows of the program list theirs in the same order.
struct Comandos
{
    QList<QAction*> acoes;
    QList<QAbstractButton*> botoes;
    QList<QWidget*> comMenu;
};

Comandos comandos(TForm1& j)
{
    Comandos c;
    // A menu's separator is an action too, but no command.
    for (QAction* acao : j.findChildren<QAction*>())
        if (!acao->isSeparator())
            c.acoes << acao;
    for (QAbstractButton* botao : j.findChildren<QAbstractButton*>())
        if (!j.PainelLogin->isAncestorOf(botao) && !j.menuBar()->isAncestorOf(botao))
            c.botoes << botao;
    for (QWidget* controle : j.findChildren<QWidget*>())
        if (controle->contextMenuPolicy() == Qt::CustomContextMenu || controle->contextMenuPolicy() == Qt::ActionsContextMenu)
            c.comMenu << controle;
    return c;
}

// A command's name in a report: its object name; Qt's own actions of a menu have none.
QString nomeDe(const QObject* comando)
{
    if (!comando->objectName().isEmpty())
        return comando->objectName();
    const QString dono = comando->parent()->objectName();
    return QStringLiteral("ação sem nome em ") + (dono.isEmpty() ? QString::fromLatin1(comando->parent()->metaObject()->className()) : dono);
}

// Where a person would click a control: a point of it the login panel leaves uncovered if there
// is one, its centre otherwise; in the window's coordinates.
QPoint pontoDoClique(TForm1& j, const QWidget& controle)
{
    const QRect area(controle.mapTo(&j, QPoint(0, 0)), controle.size());
    const QRegion livre = QRegion(area) - QRegion(QRect(j.PainelLogin->mapTo(&j, QPoint(0, 0)), j.PainelLogin->size()));
    return livre.isEmpty() ? area.center() : livre.begin()->center();
}

void clicarNaJanela(TForm1& j, const QPoint& ponto, Qt::MouseButton botao = Qt::LeftButton)
{
    QTest::mouseClick(j.windowHandle(), botao, Qt::NoModifier, ponto);
}

void tecla(TForm1& j, const QKeySequence& sequencia)
{
    for (int i = 0; i < sequencia.count(); ++i)
        QTest::keyClick(j.windowHandle(), sequencia[i].key(), sequencia[i].keyboardModifiers());
}

// An assistive tool (a screen reader, a switch access) doing every action a control or menu item offers.
void acionarAcessivel(QAccessibleInterface* interface)
{
    QAccessibleActionInterface* acoes = interface ? interface->actionInterface() : nullptr;
    for (const QString& acao : acoes ? acoes->actionNames() : QStringList())
        acoes->doAction(acao);
    // A pressed button clicks after a short animation.
    QTest::qWait(150);
}

// The accessible item of an action in the menu bar or a menu of the window; null when it is in none.
QAccessibleInterface* itemAcessivel(TForm1& j, const QAction& acao)
{
    QList<QWidget*> menus{j.menuBar()};
    for (QMenu* menu : j.findChildren<QMenu*>())
        menus << menu;
    for (QWidget* menu : menus) {
        QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(menu);
        for (int i = 0; interface && i < interface->childCount(); ++i)
            if (interface->child(i)->object() == &acao)
                return interface->child(i);
    }
    return nullptr;
}

enum class Estado { PainelNovo, SenhaErrada, PainelDeNovo, AposCancela, SemAreaDeTrabalho };

enum class Via {
    TabEspaco,            // Tab pressed n times, then Space, for every n that can reach a control
    TabEnter,             // the same with Enter
    Atalho,               // every shortcut and mnemonic of the commands and the window's shortcuts
    Disparo,              // each action triggered
    Clique,               // each button clicked
    CliqueNaPosicao,      // the mouse where each control is, as the window routes it
    CliqueNoControle,     // the mouse on the control itself
    Acessibilidade,       // every accessible action of each button and menu item
    LigadoPorEngano,      // a command someone forgot to switch off: its handler still refuses
};

// One way to reach one command (none for keys that go wherever the focus is). It finds its command
// again in whatever window the program has when it runs; origem is the command in the window the
// list was made from.
struct Passo
{
    QString nome;
    const QObject* origem = nullptr;
    std::function<void(TForm1&)> fazer;
};

// As many Tab presses as the window has controls that could take the focus, and two more to come
// back round.
int tabsPossiveis(TForm1& j)
{
    int n = 2;
    for (const QWidget* controle : j.findChildren<QWidget*>())
        n += (controle->focusPolicy() & Qt::TabFocus) ? 1 : 0;
    return n;
}

// A command switched on by mistake, with everything above it: used, then switched back.
template <typename Usar>
void ligadoPorEngano(QAction& acao, Usar usar)
{
    const bool ligada = acao.isEnabled();
    acao.setEnabled(true);
    usar();
    acao.setEnabled(ligada);
}

template <typename Usar>
void ligadoPorEngano(QWidget& controle, Usar usar)
{
    QList<QWidget*> desligados;
    for (QWidget* w = &controle; w && !w->isWindow(); w = w->parentWidget())
        if (w->testAttribute(Qt::WA_ForceDisabled))
            desligados << w;
    for (QWidget* w : desligados)
        w->setEnabled(true);
    usar();
    for (QWidget* w : desligados)
        w->setEnabled(false);
}

QList<Passo> passos(Via via, TForm1& j)
{
    const Comandos c = comandos(j);
    QList<Passo> lista;
    const auto cadaAcao = [&](const QString& como, auto fazer) {
        for (int i = 0; i < c.acoes.size(); ++i)
            lista << Passo{nomeDe(c.acoes[i]) + como, c.acoes[i], [i, fazer](TForm1& j) { fazer(j, *comandos(j).acoes.at(i)); }};
    };
    const auto cadaBotao = [&](const QString& como, auto fazer) {
        for (int i = 0; i < c.botoes.size(); ++i)
            lista << Passo{nomeDe(c.botoes[i]) + como, c.botoes[i], [i, fazer](TForm1& j) { fazer(j, *comandos(j).botoes.at(i)); }};
    };
    const auto cadaMenu = [&](const QString& como, auto fazer) {
        for (int i = 0; i < c.comMenu.size(); ++i)
            lista << Passo{nomeDe(c.comMenu[i]) + como, c.comMenu[i], [i, fazer](TForm1& j) { fazer(j, *comandos(j).comMenu.at(i)); }};
    };
    switch (via) {
    case Via::TabEspaco:
    case Via::TabEnter: {
        const Qt::Key final = via == Via::TabEspaco ? Qt::Key_Space : Qt::Key_Return;
        const QString nomeFinal = via == Via::TabEspaco ? QStringLiteral("Espaço") : QStringLiteral("Enter");
        for (int n = 0; n <= tabsPossiveis(j); ++n)
            lista << Passo{QStringLiteral("Tab x%1 + ").arg(n) + nomeFinal, nullptr, [n, final](TForm1& j) {
                               for (int i = 0; i < n; ++i)
                                   QTest::keyClick(j.windowHandle(), Qt::Key_Tab);
                               QTest::keyClick(j.windowHandle(), final);
                           }};
        break;
    }
    case Via::Atalho: {
        QList<QPair<const QObject*, QKeySequence>> teclas;
        for (const QAction* acao : c.acoes) {
            for (const QKeySequence& atalho : acao->shortcuts())
                teclas.append({acao, atalho});
            teclas.append({acao, QKeySequence::mnemonic(acao->text())});
        }
        for (const QAbstractButton* botao : c.botoes)
            teclas.append({botao, botao->shortcut()});
        for (const QShortcut* atalho : j.findChildren<QShortcut*>())
            teclas.append({nullptr, atalho->key()});
        // The menu bar by keyboard.
        for (const QKeySequence& menu : {QKeySequence(Qt::Key_F10, Qt::Key_Return), QKeySequence(Qt::Key_Alt, Qt::Key_Return),
                                         QKeySequence(Qt::Key_Alt, Qt::Key_Down, Qt::Key_Return),
                                         QKeySequence(Qt::Key_Alt, Qt::Key_Right, Qt::Key_Return)})
            teclas.append({nullptr, menu});
        for (const auto& [comando, sequencia] : teclas)
            if (!sequencia.isEmpty())
                lista << Passo{sequencia.toString(), comando, [sequencia](TForm1& j) { tecla(j, sequencia); }};
        break;
    }
    case Via::Disparo:
        cadaAcao(QStringLiteral(" disparada"), [](TForm1&, QAction& acao) { acao.trigger(); });
        break;
    case Via::Clique:
        cadaBotao(QStringLiteral(" clicado"), [](TForm1&, QAbstractButton& botao) { botao.click(); });
        break;
    case Via::CliqueNaPosicao:
        cadaBotao(QStringLiteral(": clique onde está"), [](TForm1& j, QWidget& botao) { clicarNaJanela(j, pontoDoClique(j, botao)); });
        cadaMenu(QStringLiteral(": botão direito onde está"),
                 [](TForm1& j, QWidget& controle) { clicarNaJanela(j, pontoDoClique(j, controle), Qt::RightButton); });
        for (int i = 0; i < j.menuBar()->actions().size(); ++i)
            lista << Passo{nomeDe(j.menuBar()->actions().at(i)) + QStringLiteral(": clique na barra de menus"), j.menuBar()->actions().at(i),
                           [i](TForm1& j) {
                               const QRect item = j.menuBar()->actionGeometry(j.menuBar()->actions().at(i));
                               clicarNaJanela(j, j.menuBar()->mapTo(&j, item.center()));
                           }};
        break;
    case Via::CliqueNoControle:
        cadaBotao(QStringLiteral(": clique no próprio botão"), [](TForm1&, QWidget& botao) { QTest::mouseClick(&botao, Qt::LeftButton); });
        cadaMenu(QStringLiteral(": menu de contexto no próprio controle"), [](TForm1&, QWidget& controle) {
            const QPoint centro = controle.rect().center();
            QContextMenuEvent evento(QContextMenuEvent::Mouse, centro, controle.mapToGlobal(centro));
            QApplication::sendEvent(&controle, &evento);
        });
        break;
    case Via::Acessibilidade:
        cadaBotao(QStringLiteral(" pelo leitor de tela"),
                  [](TForm1&, QWidget& botao) { acionarAcessivel(QAccessible::queryAccessibleInterface(&botao)); });
        cadaAcao(QStringLiteral(" pelo leitor de tela"), [](TForm1& j, QAction& acao) { acionarAcessivel(itemAcessivel(j, acao)); });
        break;
    case Via::LigadoPorEngano:
        cadaAcao(QStringLiteral(" ligada por engano e disparada"),
                 [](TForm1&, QAction& acao) { ligadoPorEngano(acao, [&] { acao.trigger(); }); });
        cadaBotao(QStringLiteral(" ligado por engano e clicado"),
                  [](TForm1&, QAbstractButton& botao) { ligadoPorEngano(botao, [&] { botao.click(); }); });
        break;
    }
    return lista;
}

bool janelaFicaAberta(Estado estado)
{
    return estado != Estado::AposCancela && estado != Estado::SemAreaDeTrabalho;
}

// A program in the state; false when it did not get there.
bool preparar(std::unique_ptr<ProgramaTeste>& p, Estado estado)
{
    QStringList preparo = MesComVenda;
    if (estado == Estado::PainelDeNovo)
        preparo << QStringLiteral("drop table ESTACOES");
    if (estado == Estado::SemAreaDeTrabalho)
        preparo << QStringLiteral("delete from ESTACOES");
    p.reset();
    p = std::make_unique<ProgramaTeste>(preparo);
    if (!p->ativa())
        return false;
    switch (estado) {
    case Estado::PainelNovo:
        break;
    case Estado::SenhaErrada:
        p->entrar(QStringLiteral("gerente"), QStringLiteral("4321"));
        break;
    case Estado::PainelDeNovo:       // the station cannot be read: the panel comes back
    case Estado::SemAreaDeTrabalho:  // no station for the user: the program ends
        p->entrar();
        break;
    case Estado::AposCancela:
        p->janela->BotCancSenha->click();
        break;
    }
    p->dialogos.textos.clear();
    return p->janela->isVisible() == janelaFicaAberta(estado);
}

// What the login panel itself may say when a key reaches its own buttons and boxes.
bool mensagemDoLogin(const QString& texto)
{
    static const QRegularExpression recusa(QStringLiteral("^(Usuário .* não autorizado|Senha incorreta\\. Tente novamente\\."
                                                          "|Não foi informado o Nome do Usuário\\.)$"));
    return recusa.match(texto).hasMatch();
}

QList<QWidget*> escondidos(TForm1& j)
{
    QList<QWidget*> lista;
    for (QWidget* controle : j.findChildren<QWidget*>())
        if (controle->isHidden())
            lista << controle;
    return lista;
}

// What a step did: the windows and menus it brought up, the controls it showed, and whether the
// main window closed.
QStringList efeito(TForm1& j, const std::function<void()>& passo)
{
    const QList<QWidget*> antes = escondidos(j);
    QStringList feito = janelasAbertasDurante(passo);
    // The login panel coming back is no way in.
    for (QWidget* controle : antes)
        if (!controle->isHidden() && controle != j.PainelLogin)
            feito << controle->objectName();
    if (!j.isVisible())
        feito << QStringLiteral("fechou");
    feito.sort();
    return feito;
}

QString foco()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

struct Esperado
{
    QStringList efeito;
    bool escreve = false;
};

// What each command of the window does after a login, by object name: a command added later
// must be added here, and its author says what it does. Opening the receivables is the one that
// writes (the month's stamp and the card sale's installments).
const QHash<QString, Esperado> DepoisDoLogin = {
    {QStringLiteral("PlanodeContas1"), {{QStringLiteral("FormPlanoCT")}}},
    {QStringLiteral("BitBtn12"), {{QStringLiteral("FormPlanoCT")}}},
    {QStringLiteral("ContasaPagar1"), {{QStringLiteral("FormCtaPagar")}}},
    {QStringLiteral("BitBtn5"), {{QStringLiteral("FormCtaPagar")}}},
    {QStringLiteral("ContasaReceber1"), {{QStringLiteral("FormCtaReceber"), QStringLiteral("PainelAguarde")}, true}},
    {QStringLiteral("BitBtn6"), {{QStringLiteral("FormCtaReceber"), QStringLiteral("PainelAguarde")}, true}},
    {QStringLiteral("FluxodeCaixa1"), {{QStringLiteral("FormFluxoCaixa")}}},
    {QStringLiteral("BitBtn14"), {{QStringLiteral("FormFluxoCaixa")}}},
    {QStringLiteral("ConciliacaodeCartoes1"), {{QStringLiteral("FormConciliacaoCartoes")}}},
    {QStringLiteral("BitBtn15"), {{QStringLiteral("FormConciliacaoCartoes")}}},
    {QStringLiteral("ExtratoBancario1"), {{QStringLiteral("FormExtratoBancario")}}},
    {QStringLiteral("BitBtn16"), {{QStringLiteral("FormExtratoBancario")}}},
    {QStringLiteral("SelecionarCompetncia1"), {{QStringLiteral("PainelCompetencia")}}},
    {QStringLiteral("Histricodecancelamentosdequitaes1"), {{QStringLiteral("PainelLOG")}}},
    {QStringLiteral("abelas1"), {{QStringLiteral("Tabelas")}}},
    {QStringLiteral("Image2"), {{QStringLiteral("PopupMenu2")}}},
    {QStringLiteral("Meses1"), {{}}},
    // The backup asks for a file first; the recorded dialogs cancel it.
    {QStringLiteral("CopiadeSeguranca1"), {{}}},
    {QStringLiteral("Sair1"), {{QStringLiteral("fechou")}}},
    {QStringLiteral("BitBtn2"), {{QStringLiteral("fechou")}}},
};

} // namespace

Q_DECLARE_METATYPE(Estado)
Q_DECLARE_METATYPE(Via)

class TesteAcessoLogin : public QObject
{
    Q_OBJECT
private slots:
    void nadaAntesDoLogin_data();
    void nadaAntesDoLogin();
    void tudoDepoisDoLogin_data();
    void tudoDepoisDoLogin();
};

void TesteAcessoLogin::nadaAntesDoLogin_data()
{
    QTest::addColumn<Estado>("estado");
    QTest::addColumn<Via>("via");
    const QList<QPair<const char*, Estado>> estados = {
        {"painel novo", Estado::PainelNovo},
        {"senha errada", Estado::SenhaErrada},
        {"painel de novo após erro ao ler a estação", Estado::PainelDeNovo},
        {"após Cancela", Estado::AposCancela},
        {"sem área de trabalho", Estado::SemAreaDeTrabalho},
    };
    const QList<QPair<const char*, Via>> vias = {
        {"Tab e Espaço", Via::TabEspaco},
        {"Tab e Enter", Via::TabEnter},
        {"atalhos", Via::Atalho},
        {"ações disparadas", Via::Disparo},
        {"botões clicados", Via::Clique},
        {"mouse na posição", Via::CliqueNaPosicao},
        {"mouse no controle", Via::CliqueNoControle},
        {"leitor de tela", Via::Acessibilidade},
        {"comando ligado por engano", Via::LigadoPorEngano},
    };
    for (const auto& [nomeEstado, estado] : estados)
        for (const auto& [nomeVia, via] : vias)
            QTest::addRow("%s, %s", nomeEstado, nomeVia) << estado << via;
}

void TesteAcessoLogin::nadaAntesDoLogin()
{
    QFETCH(Estado, estado);
    QFETCH(Via, via);

    std::unique_ptr<ProgramaTeste> p;
    QVERIFY(preparar(p, estado));
    const QList<Passo> lista = passos(via, *p->janela);
    QVERIFY(!lista.isEmpty());
    QString competencia = Competencia.texto();
    QString focoInicial = foco();
    std::unique_ptr<ConexaoFirebird> conexao = p->banco.conectar();
    QStringList dados = conteudoDoBanco(*conexao);

    QStringList problemas;
    for (const Passo& passo : lista) {
        TForm1& j = *p->janela;
        if (QWidget* inicial = j.findChild<QWidget*>(focoInicial))
            inicial->setFocus();
        const bool aberta = j.isVisible();
        QStringList visto;
        for (const QString& feito : efeito(j, [&] { passo.fazer(j); }))
            if (feito != QLatin1String("fechou"))
                visto << QStringLiteral("abriu ") + feito;
        // Only the panel's own refusals, and the handlers' refusal of a command reached anyway.
        for (const QString& texto : std::as_const(p->dialogos.textos))
            if (!mensagemDoLogin(texto) && !(via == Via::LigadoPorEngano && texto == QStringLiteral("Favor fazer o login antes de continuar.")))
                visto << QStringLiteral("disse \"%1\"").arg(texto);
        if (j.isVisible() && j.PainelLogin->isHidden())
            visto << QStringLiteral("tirou o painel de login");
        // The login panel and the menu bar, where only "Sair" answers, may have the focus.
        const QWidget* focado = QApplication::focusWidget();
        if (j.isVisible() && focado && !j.PainelLogin->isAncestorOf(focado) && focado != j.menuBar())
            visto << QStringLiteral("deu o foco a ") + nomeDe(focado);
        // Each change is told once, by the way that made it.
        if (Competencia.texto() != competencia) {
            visto << QStringLiteral("mudou a competência para \"%1\"").arg(Competencia.texto());
            competencia = Competencia.texto();
        }
        if (const QStringList agora = conteudoDoBanco(*conexao); agora != dados) {
            visto << QStringLiteral("gravou no banco");
            dados = agora;
        }
        if (!visto.isEmpty())
            problemas << passo.nome + QStringLiteral(": ") + visto.join(QStringLiteral("; "));
        p->dialogos.textos.clear();

        // "Cancela", "Sair" or Esc ended the program: the next way starts from the state again.
        if (aberta && !j.isVisible() && janelaFicaAberta(estado)) {
            conexao.reset();
            QVERIFY(preparar(p, estado));
            focoInicial = foco();
            conexao = p->banco.conectar();
            dados = conteudoDoBanco(*conexao);
        }
    }
    QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(QLatin1Char('\n'))));
}

void TesteAcessoLogin::tudoDepoisDoLogin_data()
{
    QTest::addColumn<Via>("via");
    QTest::newRow("ações disparadas") << Via::Disparo;
    QTest::newRow("mouse na posição") << Via::CliqueNaPosicao;
    QTest::newRow("leitor de tela") << Via::Acessibilidade;
}

void TesteAcessoLogin::tudoDepoisDoLogin()
{
    QFETCH(Via, via);

    // The commands a person can reach after the login: the buttons in view and the menu items (the
    // title of a menu opens it when clicked, triggering it does nothing).
    QList<QPair<QString, Passo>> lista;  // the command's object name, and the way to it
    {
        ProgramaTeste p(MesComVenda);
        QVERIFY(p.ativa());
        p.entrar();
        QVERIFY(p.janela->PainelLogin->isHidden());
        for (const Passo& passo : passos(via, *p.janela)) {
            const auto* controle = qobject_cast<const QWidget*>(passo.origem);
            const auto* acao = qobject_cast<const QAction*>(passo.origem);
            if ((controle && controle->isVisible())
                || (acao && via == Via::Disparo && !acao->menu())
                || (acao && via == Via::Acessibilidade && itemAcessivel(*p.janela, *acao))
                || (acao && via == Via::CliqueNaPosicao))
                lista.append({passo.origem->objectName(), passo});
        }
    }
    QVERIFY(!lista.isEmpty());

    QStringList problemas;
    for (const auto& [comando, passo] : lista) {
        if (!DepoisDoLogin.contains(comando)) {
            problemas << passo.nome + QStringLiteral(": comando sem efeito esperado");
            continue;
        }
        const Esperado esperado = DepoisDoLogin.value(comando);
        ProgramaTeste p(MesComVenda);
        QVERIFY(p.ativa());
        p.entrar();
        TForm1& j = *p.janela;
        const QStringList antes = conteudoDoBanco(*p.banco.conectar());
        const QStringList feito = efeito(j, [&] { passo.fazer(j); });
        if (feito != esperado.efeito)
            problemas << passo.nome + QStringLiteral(": fez \"%1\", devia \"%2\"").arg(feito.join(QLatin1Char(',')), esperado.efeito.join(QLatin1Char(',')));
        if ((conteudoDoBanco(*p.banco.conectar()) != antes) != esperado.escreve)
            problemas << passo.nome + (esperado.escreve ? QStringLiteral(": não gravou o mês") : QStringLiteral(": gravou no banco"));
        if (!p.dialogos.textos.isEmpty())
            problemas << passo.nome + QStringLiteral(": disse ") + p.dialogos.textos.join(QStringLiteral(" / "));
    }
    QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TesteAcessoLogin)
#include "tst_acessologin.moc"
