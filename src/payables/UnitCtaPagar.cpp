/*
 * Manages the current competência's payables in a window. A grid bound to DM->ContasP lists the
 * month's CTAPAGAR rows, with buttons to step the month, re-sort, generate the month from the
 * chart of accounts, add a payable by hand, print and export. A context menu settles or unsettles
 * a row, shows a single due day, or reports a total. Every user action runs through
 * executarProtegido. Adding a payable appends a held row that only a panel laid over the grid
 * edits; while the panel is open everything else is disabled, and closing the window must save or
 * drop the row first. The totals labels are refreshed whenever DM emits totaisPagar.
 */
#include "UnitCtaPagar.h"

#include "Competencias.h"
#include "ControlesDeJanela.h"
#include "DBComboBox.h"
#include "DBEdit.h"
#include "DBGrid.h"
#include "Dialogos.h"
#include "ErroPrograma.h"
#include "GridToExcelFile.h"
#include "GeracaoMensal.h"
#include "GuardaErros.h"
#include "Progresso.h"
#include "ImprimeGrade.h"
#include "TextoSql.h"
#include "UDM.h"
#include "ValoresGlobais.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

// This column list is outside the anonymous namespace, so it has external linkage. Every query in
// this window selects these columns.
const QString CamposCtaPagar = QStringLiteral("CODCTAPAGAR, CODPLANOCT, DESCRICAO, VALOR, VENCIMENTO, CODBARRA, DATAPAGTO, VALORPAGO, "
                                              "SITUACAO, COMPETENCIA, FUNCIONARIO, SITUACAOORIGINAL, OBSERVACOES");

namespace {

const QString OrdemPadrao = QStringLiteral(" order by VENCIMENTO, DESCRICAO");
// The situations offered both in the grid's Situação column and in the panel's combo.
const QStringList Situacoes = {QStringLiteral("Pago"), QStringLiteral("Atualizado (pagar)"), QStringLiteral("Aguardar atualização"),
                               QStringLiteral("Débito automático"), QStringLiteral("Ver observação")};
// Counting the columns bound in the constructor from 0 (Vencimento, Despesa, Valor R$, Situação),
// Situação is index 3.
constexpr int ColunaSituacao = 3;
const QString PerguntaAoFecharComInclusao = QStringLiteral("Deseja gravar a nova despesa antes de sair?\n\n"
                                                          "OK grava a despesa e fecha a janela; Cancelar descarta a despesa e fecha a janela.");

// A total as the labels and messages show it: "###,###,##0.00" with the Brazilian marks.
QString textoTotal(const Dinheiro& valor)
{
    // The formatted text is cut to 20 characters.
    return valor.formatado(true).left(20);
}

// The competência's payables, in the given order (none: as the server returns them).
QString contasDoMes(const QString& ordem)
{
    // The competência goes through entreAspas. The order clause is appended as given, so it must
    // begin with its own space, as OrdemPadrao does.
    return QStringLiteral("Select ") + CamposCtaPagar + QStringLiteral(" from CTAPAGAR where COMPETENCIA = ") + entreAspas(Competencia)
           + ordem;
}

} // namespace

TFormCtaPagar::TFormCtaPagar(QWidget* parent)
    : JanelaDeNegocio(parent)
{
    setObjectName(QStringLiteral("FormCtaPagar"));
    criarControles();
    criarPainelInclusao();
    // The four totals labels follow every totaisPagar emission, including those caused by other
    // windows.
    connect(DM, &TDM::totaisPagar, this, &TFormCtaPagar::mostrarTotais);
    // Each entry gives the field, the heading and the width in pixels. The Situação column also
    // gets the Situacoes pick list.
    DBGrid1->ligar(DM->ContasP, {
                                    {QStringLiteral("VENCIMENTO"), QStringLiteral("Vencimento"), 80},
                                    {QStringLiteral("DESCRICAO"), QStringLiteral("Despesa"), 244},
                                    {QStringLiteral("VALOR"), QStringLiteral("Valor R$"), 100},
                                    {QStringLiteral("SITUACAO"), QStringLiteral("Situação"), 140, Situacoes},
                                    {QStringLiteral("VALORPAGO"), QStringLiteral("Val pago"), 100},
                                    {QStringLiteral("DATAPAGTO"), QStringLiteral("Data Pagto"), 80},
                                    {QStringLiteral("OBSERVACOES"), QStringLiteral("Observações"), 269},
                                });
    DBEdit1->ligar(DM->ContasP, QStringLiteral("DESCRICAO"));
    DBEdit2->ligar(DM->ContasP, QStringLiteral("VALOR"));
    DBEdit4->ligar(DM->ContasP, QStringLiteral("VENCIMENTO"));
    DBEdit3->ligar(DM->ContasP, QStringLiteral("COMPETENCIA"));
    DBComboBox1->ligar(DM->ContasP, QStringLiteral("SITUACAO"));
    DBEdit6->ligar(DM->ContasP, QStringLiteral("OBSERVACOES"));
    // FormCreate reads the competência and lists the month. It is also what the "Mostrar o mês
    // inteiro" menu item runs.
    FormCreate();
    centralizarNaTela();
}

void TFormCtaPagar::criarControles()
{
    Label2 = rotulo(this, "Label2", QStringLiteral("Competência:"));
    LabelCompetencia = rotulo(this, "LabelCompetencia", QString());
    LabelCompetencia->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12pt; color: navy;"));
    SpeedButton1 = setaDeMes(this, "SpeedButton1", true);
    SpeedButton2 = setaDeMes(this, "SpeedButton2", false);
    BitBtn6 = botaoDeComando(this, "BitBtn6", QStringLiteral("Carregar despesas do mês"), QStringLiteral("color: darkgreen;"));
    Label1 = rotulo(this, "Label1", QStringLiteral("Ordenar por:"));
    BitBtn3 = botaoDeComando(this, "BitBtn3", QStringLiteral("> Dia Vencim."));
    BitBtn2 = botaoDeComando(this, "BitBtn2", QStringLiteral("> Despesa"));
    BitBtn4 = botaoDeComando(this, "BitBtn4", QStringLiteral("> Valor R$"));
    BitBtn5 = botaoDeComando(this, "BitBtn5", QStringLiteral("> Data Pagto"));
    BitBtn7 = botaoDeComando(this, "BitBtn7", QStringLiteral("Incluir uma nova despesa"), QStringLiteral("color: navy;"));
    BitBtn13 = botaoDeComando(this, "BitBtn13", QStringLiteral("Imprimir"));
    btn1 = botaoDeComando(this, "btn1", QStringLiteral("Excel"), QStringLiteral("color: darkgreen;"));
    BitBtn1 = botaoSair(this);

    DBGrid1 = new DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);

    Label10 = rotulo(this, "Label10", QStringLiteral("Desp. total do mês (R$)"));
    DespesaTotal = rotulo(this, "DespesaTotal", QStringLiteral("0.00"));
    Label11 = rotulo(this, "Label11", QStringLiteral("Total a pagar do mês (R$)"));
    TotalAPagar = rotulo(this, "TotalAPagar", QStringLiteral("0.00"));
    Label12 = rotulo(this, "Label12", QStringLiteral("Total pago no mês (R$) "));
    TotalPago = rotulo(this, "TotalPago", QStringLiteral("0.00"));
    Label14 = rotulo(this, "Label14", QStringLiteral("Total a pagar até final do ano (R$)"));
    APagarAteFinalAno = rotulo(this, "APagarAteFinalAno", QStringLiteral("0.00"));
    for (QLabel* valor : {DespesaTotal, TotalAPagar, TotalPago, APagarAteFinalAno}) {
        valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        valor->setMinimumWidth(140);
        valor->setFrameShape(QFrame::StyledPanel);
        valor->setStyleSheet(QStringLiteral("font-weight: bold; padding: 2px 6px; background: white;"));
    }
    Label9 = rotulo(this, "Label9", QStringLiteral("<Ctrl><Del> exclui a despesa selecionada"));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto item = [this](const char* nome, const QString& texto, void (TFormCtaPagar::*acao)()) {
        QAction* a = PopupMenu1->addAction(texto);
        a->setObjectName(QLatin1String(nome));
        // Each menu item runs its member function through executarProtegido, so an error thrown
        // there is reported instead of escaping the slot.
        connect(a, &QAction::triggered, this, [this, acao] { executarProtegido([this, acao] { (this->*acao)(); }); });
        return a;
    };
    Quitarestadespesa1 = item("Quitarestadespesa1", QStringLiteral("Quitar esta despesa"), &TFormCtaPagar::Quitarestadespesa1Click);
    Cancelarquitaodestadespesa1 = item("Cancelarquitaodestadespesa1", QStringLiteral("Cancelar quitação desta despesa"),
                                       &TFormCtaPagar::Cancelarquitaodestadespesa1Click);
    Mostrarsomenteodiaselecionado1 = item("Mostrarsomenteodiaselecionado1", QStringLiteral("Mostrar somente o dia selecionado"),
                                          &TFormCtaPagar::Mostrarsomenteodiaselecionado1Click);
    // This rereads the competência from DadosCorr and relists in the default order, undoing
    // "Mostrar somente o dia selecionado".
    Mostraromsinteiro1 = item("Mostraromsinteiro1", QStringLiteral("Mostrar o mês inteiro"), &TFormCtaPagar::FormCreate);
    otalapagarnoms1 = PopupMenu1->addAction(QStringLiteral("Total a pagar no mês"));
    otalpagonoms1 = PopupMenu1->addAction(QStringLiteral("Total pago no mês"));
    ValorTotalcomvencimentonomscorrente1 = PopupMenu1->addAction(QStringLiteral("Despesa Total do mês corrente"));
    otalapagarnoms1->setObjectName(QStringLiteral("otalapagarnoms1"));
    otalpagonoms1->setObjectName(QStringLiteral("otalpagonoms1"));
    ValorTotalcomvencimentonomscorrente1->setObjectName(QStringLiteral("ValorTotalcomvencimentonomscorrente1"));
    // The first and the third message begin with the same words.
    const QString aPagar = QStringLiteral("Valor total a pagar do mês ");
    // Each entry pairs an action with a pointer to the TotaisPagar amount it reports and the
    // opening words of its message.
    const QList<std::tuple<QAction*, Dinheiro TotaisPagar::*, QString>> mensagens = {
        {otalapagarnoms1, &TotaisPagar::aPagar, aPagar},
        {otalpagonoms1, &TotaisPagar::pago, QStringLiteral("Valor total pago no mês ")},
        {ValorTotalcomvencimentonomscorrente1, &TotaisPagar::despesaTotal, aPagar},
    };
    for (const auto& [acao, qual, inicio] : mensagens)
        connect(acao, &QAction::triggered, this, [this, qual, inicio] { executarProtegido([&] { mostrarTotal(qual, inicio); }); });
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& ponto) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(ponto)); });

    auto topo = new QHBoxLayout;
    topo->addWidget(Label2);
    topo->addWidget(SpeedButton1);
    topo->addWidget(LabelCompetencia);
    topo->addWidget(SpeedButton2);
    topo->addSpacing(16);
    topo->addWidget(BitBtn6);
    topo->addWidget(BitBtn7);
    topo->addStretch();
    topo->addWidget(BitBtn13);
    topo->addWidget(btn1);
    topo->addWidget(BitBtn1);
    auto ordem = new QHBoxLayout;
    ordem->addWidget(Label1);
    for (QPushButton* b : {BitBtn3, BitBtn2, BitBtn4, BitBtn5})
        ordem->addWidget(b);
    ordem->addStretch();
    auto totais = new QGridLayout;
    // Labels go in row 0 and values in row 1, one column each. After the loop, coluna is 4, and
    // that column stretches and holds the Ctrl+Del hint at its right.
    int coluna = 0;
    for (auto [rotuloTotal, valor] : {std::pair{Label10, DespesaTotal}, std::pair{Label11, TotalAPagar}, std::pair{Label12, TotalPago},
                                      std::pair{Label14, APagarAteFinalAno}}) {
        totais->addWidget(rotuloTotal, 0, coluna);
        totais->addWidget(valor, 1, coluna++);
    }
    totais->setColumnStretch(coluna, 1);
    totais->addWidget(Label9, 1, coluna, Qt::AlignRight);
    auto tudo = new QVBoxLayout(this);
    tudo->addLayout(topo);
    tudo->addLayout(ordem);
    tudo->addWidget(DBGrid1, 1);
    tudo->addLayout(totais);

    auto ligar = [this](QAbstractButton* b, void (TFormCtaPagar::*acao)()) {
        connect(b, &QAbstractButton::clicked, this, [this, acao] { executarProtegido([this, acao] { (this->*acao)(); }); });
    };
    // -1 steps to the previous competência and +1 to the next, through deslocarMes.
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { executarProtegido([this] { deslocarMes(-1); }); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { executarProtegido([this] { deslocarMes(+1); }); });
    ligar(BitBtn6, &TFormCtaPagar::BitBtn6Click);
    ligar(BitBtn7, &TFormCtaPagar::BitBtn7Click);
    // Each sort button requeries the month with its own order clause. The due date breaks ties in
    // the three non-default orders.
    const QList<std::pair<QPushButton*, QString>> ordens = {
        {BitBtn3, OrdemPadrao},
        {BitBtn2, QStringLiteral(" order by DESCRICAO, VENCIMENTO")},
        {BitBtn4, QStringLiteral(" order by VALOR, VENCIMENTO")},
        {BitBtn5, QStringLiteral(" order by DATAPAGTO, VENCIMENTO")},
    };
    for (const auto& [b, clausula] : ordens)
        connect(b, &QPushButton::clicked, this, [this, clausula] { executarProtegido([this, clausula] { listarMes(clausula); }); });
    connect(BitBtn13, &QPushButton::clicked, this, [this] { executarProtegido([this] { BitBtn13Click(); }); });
    connect(btn1, &QPushButton::clicked, this,
            [this] { executarProtegido([this] { GridToExcelFile(parentWidget(), *DBGrid1, QStringLiteral("Contas a pagar")); }); });
}

void TFormCtaPagar::criarPainelInclusao()
{
    Painel_Incluir_Despesa = new QFrame(this);
    Painel_Incluir_Despesa->setObjectName(QStringLiteral("Painel_Incluir_Despesa"));
    Painel_Incluir_Despesa->setFrameShape(QFrame::StyledPanel);
    Painel_Incluir_Despesa->setFrameShadow(QFrame::Raised);
    Painel_Incluir_Despesa->setAutoFillBackground(true);
    // The panel starts hidden; BitBtn7Click shows it over the grid.
    Painel_Incluir_Despesa->hide();
    Panel1 = rotulo(Painel_Incluir_Despesa, "Panel1", QStringLiteral("Inclusão de nova despesa na tabela de contas a pagar"));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setStyleSheet(QStringLiteral("background: navy; color: white; font-weight: bold; font-size: 12pt; padding: 8px;"));

    auto campo = [this](const char* nome) {
        auto* e = new DBEdit(Painel_Incluir_Despesa);
        e->setObjectName(QLatin1String(nome));
        // The filter lets eventFilter turn Enter into moving to the next field and see when
        // DBEdit4 loses the focus.
        e->installEventFilter(this);
        return e;
    };
    DBEdit1 = campo("DBEdit1");
    DBEdit2 = campo("DBEdit2");
    DBEdit4 = campo("DBEdit4");
    DBEdit3 = campo("DBEdit3");
    DBComboBox1 = new DBComboBox(Painel_Incluir_Despesa);
    DBComboBox1->setObjectName(QStringLiteral("DBComboBox1"));
    DBComboBox1->setEditable(true);
    DBComboBox1->addItems(Situacoes);
    DBComboBox1->installEventFilter(this);
    // The combo is editable, so keys reach its line edit. The filter is installed on both so Enter
    // works either way.
    DBComboBox1->lineEdit()->installEventFilter(this);
    DBEdit6 = campo("DBEdit6");
    BitBtn8 = botaoDeComando(Painel_Incluir_Despesa, "BitBtn8", QStringLiteral("Salvar e sair"), QStringLiteral("color: darkgreen;"));
    BitBtn9 = botaoDeComando(Painel_Incluir_Despesa, "BitBtn9", QStringLiteral("Cancelar e sair"), QStringLiteral("color: red;"));

    auto* grade = new QGridLayout;
    const QList<std::pair<QString, QWidget*>> linhas = {
        {QStringLiteral("Descrição"), DBEdit1}, {QStringLiteral("Valor"), DBEdit2},           {QStringLiteral("Vencimento"), DBEdit4},
        {QStringLiteral("Competência"), DBEdit3}, {QStringLiteral("Situação"), DBComboBox1}, {QStringLiteral("Observação"), DBEdit6},
    };
    int linha = 0;
    for (const auto& [texto, controle] : linhas) {
        auto* l = new QLabel(texto, Painel_Incluir_Despesa);
        l->setBuddy(controle);
        grade->addWidget(l, linha, 0, Qt::AlignRight);
        grade->addWidget(controle, linha++, 1);
    }
    DBEdit2->setMaximumWidth(160);
    DBEdit4->setMaximumWidth(110);
    DBEdit3->setMaximumWidth(110);
    DBComboBox1->setMaximumWidth(260);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BitBtn8);
    botoes->addWidget(BitBtn9);
    auto* coluna = new QVBoxLayout(Painel_Incluir_Despesa);
    coluna->setContentsMargins(0, 0, 0, 24);
    coluna->addWidget(Panel1);
    auto* miolo = new QVBoxLayout;
    miolo->setContentsMargins(120, 40, 120, 0);
    miolo->addLayout(grade);
    miolo->addSpacing(24);
    miolo->addLayout(botoes);
    miolo->addStretch();
    coluna->addLayout(miolo);

    // Tab order as the panel lists its fields.
    QWidget* anterior = DBEdit1;
    // The chain gives Tab and focusNextChild this order: description, value, due date,
    // competência, situação, observation, save, cancel.
    for (QWidget* proximo : {static_cast<QWidget*>(DBEdit2), static_cast<QWidget*>(DBEdit4), static_cast<QWidget*>(DBEdit3),
                             static_cast<QWidget*>(DBComboBox1), static_cast<QWidget*>(DBEdit6), static_cast<QWidget*>(BitBtn8),
                             static_cast<QWidget*>(BitBtn9)}) {
        setTabOrder(anterior, proximo);
        anterior = proximo;
    }
    connect(BitBtn8, &QPushButton::clicked, this, [this] { executarProtegido([this] { BitBtn8Click(); }); });
    connect(BitBtn9, &QPushButton::clicked, this, [this] { executarProtegido([this] { BitBtn9Click(); }); });
}

void TFormCtaPagar::FormCreate()
{
    {
        // The inner block bounds the guard's lifetime, so its work on DadosCorr ends before the
        // month is listed.
        const FecharAoSair fechar(DM->DadosCorr);
        DM->DadosCorr.open();
        // Sets the shared competência that every query and title here uses.
        Competencia = DM->DadosCorr.value(QStringLiteral("COMPETENCIA")).toString();
    }
    LabelCompetencia->setText(Competencia);
    resize(1153, 687);
    listarMes(OrdemPadrao);
}

void TFormCtaPagar::legenda()
{
    // The title is cut to 84 characters.
    setWindowTitle((QStringLiteral("   ZUK Administrativo - Contas a Pagar - Competência: ") + Competencia.texto()).left(84));
}

void TFormCtaPagar::FormActivate()
{
    legenda();
    DBGrid1->setFocus();
    // Puts the grid's cursor on the Situação column (index 3).
    DBGrid1->setSelectedIndex(ColunaSituacao);
}

// The month list, as every sort and step shows it.
void TFormCtaPagar::listarMes(const QString& ordem)
{
    // Replaces the dataset's command text with the month query and reopens it.
    DM->ContasP.requery(contasDoMes(ordem));
}

void TFormCtaPagar::deslocarMes(int passo)
{
    ClientDataSet& contas = DM->ContasP;
    // The current row's description is kept to find a payable of the same name in the new month.
    // An inactive list gives an invalid value, and no search is made.
    const QVariant descricao = contas.active() ? contas.value(QStringLiteral("DESCRICAO")) : QVariant();
    // The list's own pending change first: refused, nothing changes.
    contas.close();
    // Competencia is assigned only after the store succeeds. On failure the old month is relisted
    // and the error is rethrown to executarProtegido, leaving the window on the month it had.
    const QString novo = DeslocarCompetencia(passo);
    try {
        DM->GravarCompetencia(novo);
    } catch (...) {
        listarMes(OrdemPadrao);  // the month that stays
        throw;
    }
    Competencia = novo;
    listarMes(OrdemPadrao);
    // locate runs only when the new month has rows and a description was kept.
    if (!contas.isEmpty() && descricao.isValid())
        contas.locate(QStringLiteral("DESCRICAO"), descricao);
    LabelCompetencia->setText(Competencia);
    legenda();
    // Recomputes the totals for the new month; the labels change through the totaisPagar signal
    // and mostrarTotais.
    DM->AtualizaTotaisPagar();
}

void TFormCtaPagar::mostrarTotais(const TotaisPagar& totais)
{
    TotalAPagar->setText(textoTotal(totais.aPagar));
    TotalPago->setText(textoTotal(totais.pago));
    DespesaTotal->setText(textoTotal(totais.despesaTotal));
    APagarAteFinalAno->setText(textoTotal(totais.aPagarAteFinalAno));
}

void TFormCtaPagar::mostrarTotal(Dinheiro TotaisPagar::*qual, const QString& inicio)
{
    // The competência is read from the label's first 10 characters, not from Competencia. The
    // total is computed on the server, not summed from the grid.
    const QString c = LabelCompetencia->text().left(10);
    const TotaisPagar totais = calcularTotaisPagar(DM->SQLConnection1.conexao(), c);
    // For example: "Valor total pago no mês ", the competência, ": R$ " and the formatted amount.
    Dialogos::atual().mensagem(inicio + c + QStringLiteral(": R$ ") + textoTotal(totais.*qual));
}

void TFormCtaPagar::BitBtn6Click()
{
    // The list's own pending change goes first, as before every change of the list.
    if (DM->ContasP.active())
        DM->ContasP.close();
    ResultadoGeracao resultado;
    {
        // The progress dialog lives only for this block, so it is gone before the list is reloaded
        // and the message is shown.
        Progresso progresso(this, QStringLiteral("Gerando as despesas do mês..."));
        // std::ref makes the std::function call this one Progresso object instead of a copy, so
        // its dialog hears every count.
        resultado = gerarDespesasDoMes(*DM, Competencia, std::ref(progresso));
    }
    // The month as the server now holds it, unordered.
    DM->ContasP.requery(contasDoMes(QString()));
    DBGrid1->setFocus();
    DBGrid1->setSelectedIndex(ColunaSituacao);
    const QString aviso = avisoDaGeracao(resultado);
    // The message appears only when the generation refused a row or left some out for their day.
    if (!aviso.isEmpty())
        Dialogos::atual().mensagem(aviso);
}

void TFormCtaPagar::Quitarestadespesa1Click()
{
    ClientDataSet& contas = DM->ContasP;
    // With no list or no rows there is nothing to settle, and the call does nothing.
    if (!contas.active() || contas.isEmpty())
        return;
    contas.edit();
    // Paid on the due date, not today.
    contas.setValue(QStringLiteral("DATAPAGTO"), contas.value(QStringLiteral("VENCIMENTO")));
    // The paid value is the payable's full value.
    contas.setValue(QStringLiteral("VALORPAGO"), contas.value(QStringLiteral("VALOR")));
    // Keeps the situation from before payment so cancelling the settlement can restore it.
    // Settling a row already "Pago" stores "Pago" there.
    contas.setValue(QStringLiteral("SITUACAOORIGINAL"), contas.value(QStringLiteral("SITUACAO")));
    contas.setValue(QStringLiteral("SITUACAO"), QStringLiteral("Pago"));
    contas.post();
}

void TFormCtaPagar::Cancelarquitaodestadespesa1Click()
{
    ClientDataSet& contas = DM->ContasP;
    if (!contas.active() || contas.isEmpty())
        return;
    contas.edit();
    // The payment date and paid value become null, so the row reads as unpaid again.
    contas.setValue(QStringLiteral("DATAPAGTO"), QVariant());
    contas.setValue(QStringLiteral("VALORPAGO"), QVariant());
    // Restores the situation kept at settlement.
    contas.setValue(QStringLiteral("SITUACAO"), contas.value(QStringLiteral("SITUACAOORIGINAL")));
    contas.post();
}

void TFormCtaPagar::Mostrarsomenteodiaselecionado1Click()
{
    ClientDataSet& contas = DM->ContasP;
    if (!contas.active() || contas.isEmpty())
        return;
    // A row without a valid due date leaves the list unchanged.
    const QDate dia = contas.value(QStringLiteral("VENCIMENTO")).toDate();
    if (!dia.isValid())
        return;
    // Payables of other competências due that day are listed too.
    contas.requery(QStringLiteral("Select ") + CamposCtaPagar + QStringLiteral(" from CTAPAGAR where VENCIMENTO = '")
                   + dia.toString(QStringLiteral("MM/dd/yy")) + QLatin1Char('\'') + OrdemPadrao);
}

void TFormCtaPagar::BitBtn7Click()
{
    ClientDataSet& contas = DM->ContasP;
    // The new row is appended to ContasP. Code 0 in CODPLANOCT marks it as a manual payable, which
    // the monthly generation does not touch.
    contas.append();
    contas.setValue(QStringLiteral("CODPLANOCT"), 0);
    // The new row is the panel's until "Salvar e sair" or "Cancelar e sair": nothing else may post
    // it half typed or take the panel to another row.
    contas.holdInsert(QStringLiteral("Termine a inclusão da nova despesa (Salvar e sair ou Cancelar e sair) antes de continuar."));
    // Clears the last warned due date, so the new row's first out-of-month date is warned about.
    vencimentoAvisado_.clear();
    // Fixed geometry laid over the grid area of the window's fixed size.
    Painel_Incluir_Despesa->setGeometry(40, 77, 1049, 558);
    mostrarPainelInclusao(true);
    DBEdit1->setFocus();
}

void TFormCtaPagar::BitBtn8Click()
{
    // A row the server refused before is posted again as it stands now.
    DM->ContasP.edit();
    // If post throws, the lines below do not run, so the panel stays open with what was typed.
    DM->ContasP.post();
    mostrarPainelInclusao(false);
    DBGrid1->setFocus();
}

void TFormCtaPagar::BitBtn9Click()
{
    // Drops the appended row and its hold.
    DM->ContasP.cancel();
    mostrarPainelInclusao(false);
    DBGrid1->setFocus();
}

// While the panel is open, the new payable is the window's only business: every other control
// and command is off but "Sair", whose closing asks what becomes of the new payable.
void TFormCtaPagar::mostrarPainelInclusao(bool aberto)
{
    // Only direct children are switched. The panel's own fields, being its children, stay usable;
    // BitBtn1 stays enabled so the window can still be closed.
    for (QWidget* controle : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (controle != Painel_Incluir_Despesa && controle != BitBtn1)
            controle->setEnabled(!aberto);
    // Menu actions are not child widgets, so they are switched separately.
    for (QAction* comando : PopupMenu1->actions())
        comando->setEnabled(!aberto);
    Painel_Incluir_Despesa->setVisible(aberto);
    // raise keeps the panel above the grid and the other controls.
    Painel_Incluir_Despesa->raise();
}

// Closing with the panel open: OK saves the new payable, Cancelar drops it. A save the server or a
// field refuses keeps the window open with its reason, the panel and what was typed.
bool TFormCtaPagar::encerrarInclusaoAoFechar()
{
    // Cancelar drops the new row, and the close goes on.
    if (!Dialogos::atual().confirmar(PerguntaAoFecharComInclusao)) {
        BitBtn9Click();
        return true;
    }
    try {
        BitBtn8Click();
    } catch (const ErroPrograma& erro) {
        relatarErro(erro.mensagem(), erro.detalhesComPilha());
        return false;
    }
    return true;
}

void TFormCtaPagar::DBEdit4Exit()
{
    // Only the month of the due date is compared with the competência's; an empty date differs.
    // Each date is said once: leaving again with it goes on.
    const QString vencimento = DBEdit4->text();
    // The two characters after the first three of the due-date text are compared with the
    // competência text's first two. A date equal to the last warned one passes, so the user is
    // warned once per date.
    if (vencimento.mid(3, 2) == DBEdit3->text().left(2) || vencimento == vencimentoAvisado_)
        return;
    vencimentoAvisado_ = vencimento;
    Dialogos::atual().mensagem(QStringLiteral("O vencimento está fora do período de competência da despesa."));
    // Back to the date once the focus change under way is over.
    QTimer::singleShot(0, DBEdit4, [this] { DBEdit4->setFocus(); });
}

bool TFormCtaPagar::eventFilter(QObject* objeto, QEvent* evento)
{
    // Focus loss from the due date counts only while the panel is open.
    if (evento->type() == QEvent::FocusOut && objeto == DBEdit4 && Painel_Incluir_Despesa->isVisible()) {
        const auto razao = static_cast<QFocusEvent*>(evento)->reason();
        // The focus has already moved: leaving for "Salvar e sair", "Cancelar e sair" or "Sair"
        // lets the button do its work without a warning that would swallow the click.
        const QWidget* destino = QApplication::focusWidget();
        const bool paraUmBotao = destino == BitBtn8 || destino == BitBtn9 || destino == BitBtn1;
        // A focus loss caused by a popup or another window becoming active is not a leaving of the
        // field, and brings no warning.
        if (razao != Qt::PopupFocusReason && razao != Qt::ActiveWindowFocusReason && !paraUmBotao)
            executarProtegido([this] { DBEdit4Exit(); });
        // false lets DBEdit4 still receive its focus-out.
        return false;
    }
    if (evento->type() != QEvent::KeyPress)
        return QDialog::eventFilter(objeto, evento);
    const int tecla = static_cast<QKeyEvent*>(evento)->key();
    if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter)
        return QDialog::eventFilter(objeto, evento);
    // Enter moves through the panel's fields; from the last it goes back to the first.
    if (objeto == DBEdit6) {
        DBEdit1->setFocus();
        return true;
    }
    if (objeto == DBEdit1 || objeto == DBEdit2 || objeto == DBEdit4 || objeto == DBEdit3 || objeto == DBComboBox1
        || objeto == DBComboBox1->lineEdit()) {
        // focusNextChild follows the tab chain set in criarPainelInclusao. For example, Enter in
        // the competência field moves to the situação combo.
        focusNextChild();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFormCtaPagar::keyPressEvent(QKeyEvent* evento)
{
    // Esc in the panel is "Cancelar e sair", not the window's close.
    if (evento->key() == Qt::Key_Escape && Painel_Incluir_Despesa->isVisible()) {
        executarProtegido([this] { BitBtn9Click(); });
        return;
    }
    JanelaDeNegocio::keyPressEvent(evento);
}

// Closing stores the row being edited. A change the server (or a required field) refuses is
// not dropped: its reason is shown and the window stays open until it is corrected or
// cancelled (Esc).
bool TFormCtaPagar::FormClose()
{
    // The open panel is settled first. If it keeps the window open, the grid's row is not stored.
    if (Painel_Incluir_Despesa->isVisible() && !encerrarInclusaoAoFechar())
        return false;
    // fecharGravando posts the grid's pending row. Its result decides whether the window closes.
    return fecharGravando(*DBGrid1);
}

void TFormCtaPagar::BitBtn13Click()
{
    configurarImpressoraListagem(RvSystem1.settings);
    // The printer settings are set before each print. RvSystem1Print runs inside the report's
    // canvas callback.
    RvSystem1.execute([this](ReportCanvas& canvas) { RvSystem1Print(canvas); });
}

void TFormCtaPagar::RvSystem1Print(ReportCanvas& canvas)
{
    // The grid is hidden while the listing walks ContasP and shown again when this function
    // returns.
    const GradeOculta oculta(*DBGrid1);
    ImprimeGrade(canvas, *DBGrid1, listagemDespesas());
}
