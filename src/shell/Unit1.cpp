/*
 * Builds the main window and routes every command through one gate. The constructor lays a fixed
 * background picture under a work area holding the buttons, the logo and hidden panels, connects
 * the menu actions, and ends with FormCreate, which sizes and centres the window and reads the
 * configuration. Menu actions are bound with ligarComando and the buttons simply trigger those
 * actions, so both go through executarComando, which wraps the handler in executarProtegido and
 * refuses it while logado_ is false. The first activation binds the competência box to the data
 * module, loads the stored month and prepares the login. Most windows need a competência first and
 * are opened modally by abrirJanela.
 */
#include "Unit1.h"

#include "Competencias.h"
#include "Configuracao.h"
#include "Controle.h"
#include "DBComboBox.h"
#include "Dialogos.h"
#include "GuardaErros.h"
#include "Imagens.h"
#include "UDM.h"
#include "ClientDataSet.h"
#include "UnitCtaPagar.h"
#include "UnitCtaReceber.h"
#include "UnitConciliacaoCartoes.h"
#include "UnitExtratoBancario.h"
#include "UnitFluxoCaixa.h"
#include "UnitPlanoCT.h"
#include "ValoresGlobais.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTimer>

// Starts null; this file never assigns it.
TForm1* Form1 = nullptr;

namespace {

// A top-row button: standard style icon at 28x28, bold font two points above the default; the
// caller sets its geometry.
QPushButton* botaoGrande(QWidget* pai, const char* nome, const QString& texto, QStyle::StandardPixmap icone)
{
    auto* botao = new QPushButton(texto, pai);
    botao->setObjectName(QLatin1String(nome));
    // A caption broken in two lines to fit is read as one.
    botao->setAccessibleName(QString(texto).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    botao->setIcon(pai->style()->standardIcon(icone));
    botao->setIconSize(QSize(28, 28));
    QFont fonte = botao->font();
    fonte.setPointSize(fonte.pointSize() + 2);
    fonte.setBold(true);
    botao->setFont(fonte);
    return botao;
}


// A raised, self-filling frame that starts hidden; callers give it geometry and show and raise it
// when needed.
QFrame* painel(QWidget* pai, const char* nome)
{
    auto* quadro = new QFrame(pai);
    quadro->setObjectName(QLatin1String(nome));
    quadro->setFrameShape(QFrame::StyledPanel);
    quadro->setFrameShadow(QFrame::Raised);
    quadro->setAutoFillBackground(true);
    quadro->hide();
    return quadro;
}

} // namespace

TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("  ZUK Administrativo"));
    setCentralWidget(new QWidget(this));
    Image1 = new QLabel(centralWidget());
    Image1->setObjectName(QStringLiteral("Image1"));
    // Same size that FormCreate gives the window, so the painted background covers it at its
    // starting size.
    Image1->setGeometry(0, 0, 1165, 690);
    Image1->setPixmap(imagemFundo(Image1->size()));

    // Everything of the window but its background and the login panel lives in the work area, so
    // that one switch keeps all of it out of reach until someone logs in.
    AreaTrabalho = new QWidget(centralWidget());
    AreaTrabalho->setObjectName(QStringLiteral("AreaTrabalho"));
    // Only AreaTrabalho goes in the layout and fills the central widget; Image1 keeps its fixed
    // geometry and, made first, stays underneath.
    auto* preencher = new QGridLayout(centralWidget());
    preencher->setContentsMargins(0, 0, 0, 0);
    preencher->addWidget(AreaTrabalho);

    Image2 = new QLabel(AreaTrabalho);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(870, 400, 270, 230);
    Image2->setPixmap(imagemLogotipo(Image2->size()));
    // Right-clicking the logo emits customContextMenuRequested, which pops PopupMenu2 at the click
    // mapped to screen coordinates.
    Image2->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Histricodecancelamentosdequitaes1 = PopupMenu2->addAction(QStringLiteral("Histórico de cancelamentos de quitações"));
    Histricodecancelamentosdequitaes1->setObjectName(QStringLiteral("Histricodecancelamentosdequitaes1"));
    connect(Image2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& ponto) { PopupMenu2->popup(Image2->mapToGlobal(ponto)); });
    // Bound through ligarComando, so the history is refused before login like any other command.
    ligarComando(Histricodecancelamentosdequitaes1, &TForm1::Histricodecancelamentosdequitaes1Click);

    criarBotoesEMenu();
    criarPainelCompetencia();
    criarPainelAguarde();
    criarPainelHistorico();
    criarPainelLogin();

    // Nobody is logged in until the login panel says so.
    definirLogado(false);

    // Esc clicks whatever botaoCancelar_ points to; while it is null the key does nothing.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this] {
        if (botaoCancelar_)
            botaoCancelar_->click();
    });
    // Last, because it sets PainelLOG's geometry, which exists only after criarPainelHistorico.
    FormCreate();
}

void TForm1::FormCreate()
{
    resize(1165, 690);
    // Resized first: the centring uses rect(), so it needs the final size.
    if (const QScreen* tela = QApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
    PainelLOG->setGeometry(3, 3, 1127, 525);
    // A file that cannot be read is reported like any error; the program then ends.
    executarProtegido([this] { configuracaoLida_ = LerConfiguracao(); });
}

void TForm1::criarBotoesEMenu()
{
    BitBtn12 = botaoGrande(AreaTrabalho, "BitBtn12", QStringLiteral("Plano de Contas"), QStyle::SP_FileDialogDetailedView);
    BitBtn5 = botaoGrande(AreaTrabalho, "BitBtn5", QStringLiteral("Contas a pagar"), QStyle::SP_ArrowUp);
    BitBtn6 = botaoGrande(AreaTrabalho, "BitBtn6", QStringLiteral("Contas a receber"), QStyle::SP_ArrowDown);
    BitBtn14 = botaoGrande(AreaTrabalho, "BitBtn14", QStringLiteral("Fluxo de Caixa"), QStyle::SP_FileDialogContentsView);
    BitBtn15 = botaoGrande(AreaTrabalho, "BitBtn15", QStringLiteral("Conciliação\nde Cartões"), QStyle::SP_DialogApplyButton);
    BitBtn16 = botaoGrande(AreaTrabalho, "BitBtn16", QStringLiteral("Extrato\nBancário"), QStyle::SP_DriveNetIcon);
    BitBtn2 = botaoGrande(AreaTrabalho, "BitBtn2", QStringLiteral("Sair"), QStyle::SP_DialogCloseButton);
    // Left to right with 8-pixel gaps: 8 + 175 + 8 = 191, 191 + 170 + 8 = 369, and so on up to
    // 1031.
    BitBtn12->setGeometry(8, 8, 175, 56);
    BitBtn5->setGeometry(191, 8, 170, 56);
    BitBtn6->setGeometry(369, 8, 180, 56);
    BitBtn14->setGeometry(557, 8, 170, 56);
    BitBtn15->setGeometry(735, 8, 150, 56);
    BitBtn16->setGeometry(893, 8, 130, 56);
    BitBtn2->setGeometry(1031, 8, 100, 56);

    QMenu* tabelas = menuBar()->addMenu(QStringLiteral("Tabelas"));
    // The menu's own action, kept as a handle to the Tabelas menu.
    abelas1 = tabelas->menuAction();
    abelas1->setObjectName(QStringLiteral("abelas1"));
    PlanodeContas1 = tabelas->addAction(QStringLiteral("Plano de Contas"));
    ContasaPagar1 = tabelas->addAction(QStringLiteral("Contas a Pagar"));
    ContasaReceber1 = tabelas->addAction(QStringLiteral("Contas a Receber"));
    FluxodeCaixa1 = tabelas->addAction(QStringLiteral("Fluxo de Caixa"));
    ConciliacaodeCartoes1 = tabelas->addAction(QStringLiteral("Conciliação de Cartões"));
    ExtratoBancario1 = tabelas->addAction(QStringLiteral("Extrato Bancário"));
    Meses1 = tabelas->addAction(QStringLiteral("Meses"));
    tabelas->addSeparator();
    CopiadeSeguranca1 = tabelas->addAction(QStringLiteral("Cópia de segurança"));
    SelecionarCompetncia1 = menuBar()->addAction(QStringLiteral("Competência"));
    Sair1 = menuBar()->addAction(QStringLiteral("Sair"));
    PlanodeContas1->setObjectName(QStringLiteral("PlanodeContas1"));
    ContasaPagar1->setObjectName(QStringLiteral("ContasaPagar1"));
    ContasaReceber1->setObjectName(QStringLiteral("ContasaReceber1"));
    FluxodeCaixa1->setObjectName(QStringLiteral("FluxodeCaixa1"));
    ConciliacaodeCartoes1->setObjectName(QStringLiteral("ConciliacaodeCartoes1"));
    ExtratoBancario1->setObjectName(QStringLiteral("ExtratoBancario1"));
    Meses1->setObjectName(QStringLiteral("Meses1"));
    CopiadeSeguranca1->setObjectName(QStringLiteral("CopiadeSeguranca1"));
    SelecionarCompetncia1->setObjectName(QStringLiteral("SelecionarCompetncia1"));
    Sair1->setObjectName(QStringLiteral("Sair1"));

    ligarComando(PlanodeContas1, &TForm1::PlanodeContas1Click);
    ligarComando(ContasaPagar1, &TForm1::ContasaPagar1Click);
    ligarComando(ContasaReceber1, &TForm1::ContasaReceber1Click);
    ligarComando(FluxodeCaixa1, &TForm1::FluxodeCaixa1Click);
    ligarComando(ConciliacaodeCartoes1, &TForm1::ConciliacaodeCartoes1Click);
    ligarComando(ExtratoBancario1, &TForm1::ExtratoBancario1Click);
    ligarComando(SelecionarCompetncia1, &TForm1::SelecionarCompetncia1Click);
    ligarComando(CopiadeSeguranca1, &TForm1::CopiadeSeguranca1Click);
    // Closing goes straight to close, not through executarComando, so Sair works before anyone
    // logs in.
    connect(Sair1, &QAction::triggered, this, &QWidget::close);
    // The buttons perform the menu items.
    connect(BitBtn12, &QPushButton::clicked, PlanodeContas1, &QAction::trigger);
    connect(BitBtn5, &QPushButton::clicked, ContasaPagar1, &QAction::trigger);
    connect(BitBtn6, &QPushButton::clicked, ContasaReceber1, &QAction::trigger);
    connect(BitBtn14, &QPushButton::clicked, FluxodeCaixa1, &QAction::trigger);
    connect(BitBtn15, &QPushButton::clicked, ConciliacaodeCartoes1, &QAction::trigger);
    connect(BitBtn16, &QPushButton::clicked, ExtratoBancario1, &QAction::trigger);
    connect(BitBtn2, &QPushButton::clicked, this, &QWidget::close);
}

// Every handler of the program's own commands (menus, buttons, the panels over the work area)
// enters through here, however it was reached: the error guard, and a refusal while nobody is
// logged in.
void TForm1::executarComando(const std::function<void()>& manipulador)
{
    executarProtegido([this, &manipulador] {
        // Checked when the command runs, not when it is connected, so the same connections serve
        // before and after login.
        if (!logado_) {
            Dialogos::atual().mensagem(QStringLiteral("Favor fazer o login antes de continuar."));
            return;
        }
        manipulador();
    });
}

void TForm1::ligarComando(QAction* acao, void (TForm1::*manipulador)())
{
    // The member pointer is captured by value; each trigger calls it inside executarComando.
    connect(acao, &QAction::triggered, this, [this, manipulador] { executarComando([this, manipulador] { (this->*manipulador)(); }); });
}

void TForm1::criarPainelCompetencia()
{
    PainelCompetencia = painel(AreaTrabalho, "PainelCompetencia");
    Panel2 = controle<QLabel>(PainelCompetencia, "Panel2", {2, 2, 261, 30}, QStringLiteral("Competência"));
    Panel2->setAlignment(Qt::AlignCenter);
    Panel2->setStyleSheet(EstiloCabecalho);
    DBComboBox1 = controle<DBComboBox>(PainelCompetencia, "DBComboBox1", {40, 52, 185, 30});
    // Editable so the text shows in a line edit, which is then made read-only.
    DBComboBox1->setEditable(true);
    // Only list entries may be chosen: nothing typed or pasted reaches the box.
    DBComboBox1->lineEdit()->setReadOnly(true);
    DBComboBox1->setMaxVisibleItems(14);
    // Filtered on both the box and its line edit, since key presses reach whichever has focus; see
    // eventFilter.
    DBComboBox1->installEventFilter(this);
    DBComboBox1->lineEdit()->installEventFilter(this);
    BitBtn1 = controle<QPushButton>(PainelCompetencia, "BitBtn1", {85, 104, 95, 34}, QStringLiteral("OK"));
    // activated fires only on a user's choice, so the clear and fill in PreencherCompetencias do
    // not change Competencia.
    connect(DBComboBox1, &QComboBox::activated, this, [this] { executarComando([this] { DBComboBox1Change(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { executarComando([this] { BitBtn1Click(); }); });
}

void TForm1::criarPainelAguarde()
{
    PainelAguarde = painel(AreaTrabalho, "PainelAguarde");
    // Both labels span the panel's full 425-pixel width and centre their text.
    Label5 = controle<QLabel>(PainelAguarde, "Label5", {0, 12, 425, 24}, QStringLiteral("Isso pode demorar um pouco"));
    Label5->setAlignment(Qt::AlignCenter);
    Label6 = controle<QLabel>(PainelAguarde, "Label6", {0, 40, 425, 48}, QStringLiteral("Por favor, aguarde..."));
    Label6->setAlignment(Qt::AlignCenter);
    QFont grande = Label6->font();
    grande.setPointSize(grande.pointSize() + 10);
    grande.setBold(true);
    Label6->setFont(grande);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Single shot: five seconds after start, Timer1Timer hides the notice.
    Timer1->setInterval(5000);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
}

void TForm1::changeEvent(QEvent* evento)
{
    QMainWindow::changeEvent(evento);
    // The activation handler runs once, the first time the window becomes active.
    if (evento->type() == QEvent::ActivationChange && isActiveWindow() && !ativada_) {
        ativada_ = true;
        executarProtegido([this] { FormActivate(); });
    }
}

bool TForm1::eventFilter(QObject* objeto, QEvent* evento)
{
    // Everything but key presses goes to the default handling.
    if (evento->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(objeto, evento);
    auto* tecla = static_cast<QKeyEvent*>(evento);
    const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
    if (objeto == DBComboBox1 || objeto == DBComboBox1->lineEdit()) {
        // A competência is only picked from the list: typed characters are swallowed.
        const bool editaTexto = tecla->key() == Qt::Key_Delete || tecla->key() == Qt::Key_Backspace;
        // Swallows any key that produces text, except Enter, plus Delete and Backspace: 'a' is
        // eaten, while Down (no text) passes, so the list can still be browsed.
        return (!tecla->text().isEmpty() && !enter) || editaTexto;
    }
    // Enter in the name moves to the password; Enter in the password presses OK.
    if (objeto == EditNome && enter) {
        EditSenhaU->setFocus();
        return true;
    }
    if (objeto == EditSenhaU && enter) {
        BotOkSenha->click();
        return true;
    }
    return QMainWindow::eventFilter(objeto, evento);
}

void TForm1::PreencherCompetencias()
{
    DBComboBox1->clear();
    // Rebuilt from today's date on each call, so the list follows the calendar.
    DBComboBox1->addItems(listaCompetencias(QDate::currentDate()));
}

void TForm1::legendaCompetencia()
{
    setWindowTitle(QStringLiteral("  ZUK Administrativo - Competência ") + Competencia.texto());
}

void TForm1::FormActivate()
{
    // The data module exists from here on (it is created after this window).
    DBComboBox1->ligar(DM->DadosCorr, QStringLiteral("COMPETENCIA"));
    PreencherCompetencias();
    // A database that cannot be reached is reported, and the login still covers the window.
    executarProtegido([] {
        // fechar is built on DadosCorr for the lambda's scope only.
        const FecharAoSair fechar(DM->DadosCorr);
        DM->DadosCorr.open();
        // The month comes from the COMPETENCIA field of the current record once the set is open.
        Competencia = DM->DadosCorr.value(QStringLiteral("COMPETENCIA")).toString();
    });
    // Runs even when the read failed; Competencia may then stay empty, and competenciaEscolhida
    // will ask for it.
    legendaCompetencia();
    prepararLogin();
}

void TForm1::SelecionarCompetncia1Click()
{
    // Just below the top buttons, which end at y = 8 + 56 = 64.
    PainelCompetencia->setGeometry(8, 70, 265, 161);
    PainelCompetencia->show();
    PainelCompetencia->raise();
    // Reopened here because BitBtn1Click closes it, and the box is bound to it.
    DM->DadosCorr.open();
    DBComboBox1->setFocus();
}

void TForm1::DBComboBox1Change()
{
    // Competencia follows each pick at once, before OK is pressed.
    Competencia = DBComboBox1->currentText();
}

void TForm1::BitBtn1Click()
{
    // Read again for the case where OK is pressed without a pick having fired activated.
    Competencia = DBComboBox1->currentText();
    // Pressing OK without having picked anything does no harm; a refusal of the server while
    // storing a chosen month is shown, and the panel stays for another try.
    ClientDataSet& dadosCorr = DM->DadosCorr;
    // Post only from Edit or Insert; in any other state the set is simply closed.
    if (dadosCorr.state() == ClientDataSet::State::Edit || dadosCorr.state() == ClientDataSet::State::Insert)
        dadosCorr.post();
    dadosCorr.close();
    legendaCompetencia();
    // The payables window reads the month afresh.
    DM->ContasP.close();
    PainelCompetencia->hide();
}

bool TForm1::competenciaEscolhida()
{
    // Any non-empty text counts as chosen; otherwise the panel opens and false tells the caller to
    // stop.
    if (!Competencia.isEmpty())
        return true;
    Dialogos::atual().mensagem(QStringLiteral("Favor especificar a competência antes de prosseguir."));
    SelecionarCompetncia1Click();
    return false;
}

template <typename Janela>
void TForm1::abrirJanela()
{
    // Modal: exec returns when the window closes, and deleteLater frees it once control is back in
    // the event loop.
    auto* janela = new Janela(this);
    janela->exec();
    janela->deleteLater();
}

void TForm1::PlanodeContas1Click()
{
    // The only window opened here without needing a competência.
    abrirJanela<TFormPlanoCT>();
}

void TForm1::ContasaPagar1Click()
{
    if (competenciaEscolhida())
        abrirJanela<TFormCtaPagar>();
}

void TForm1::ContasaReceber1Click()
{
    if (!competenciaEscolhida())
        return;
    PainelAguarde->setGeometry(360, 120, 425, 100);
    PainelAguarde->show();
    PainelAguarde->raise();
    // The notice is painted before the long build of the window.
    PainelAguarde->repaint();
    // Lets pending events run before the window's construction takes over the thread.
    QApplication::processEvents();
    // Started before exec; the modal window's own event loop lets the timeout fire and hide the
    // notice while it is open.
    Timer1->start();
    abrirJanela<TFormCtaReceber>();
}

void TForm1::FluxodeCaixa1Click()
{
    if (competenciaEscolhida())
        abrirJanela<TFormFluxoCaixa>();
}

void TForm1::ConciliacaodeCartoes1Click()
{
    if (competenciaEscolhida())
        abrirJanela<TFormConciliacaoCartoes>();
}

void TForm1::ExtratoBancario1Click()
{
    if (competenciaEscolhida())
        abrirJanela<TFormExtratoBancario>();
}

void TForm1::Timer1Timer()
{
    PainelAguarde->hide();
    Timer1->stop();
}
