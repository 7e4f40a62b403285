/*
 * The receivables window lists one competência's payment rows of orders of type 'Pedido', runs the
 * card pass over them and shows the totals. On creation it stamps the month into INFOR1, reads the
 * stored competência, lists the month, runs the pass and lists again. When another station holds
 * the month, desistirDeAbrir marks the opening refused, and exec returns Rejected without showing
 * the window. Every button and menu item runs inside executarProtegido. The filters and the
 * full-month item run the pass again on their own list, while the month arrows and the order
 * buttons only list again.
 */
#include "UnitCtaReceber.h"

#include "AvisoPassagem.h"
#include "Competencias.h"
#include "ControlesDeJanela.h"
#include "DBGrid.h"
#include "Dialogos.h"
#include "EsperaOutraEstacao.h"
#include "FormasPagamento.h"
#include "GridToExcelFile.h"
#include "GuardaErros.h"
#include "Progresso.h"
#include "ImprimeGrade.h"
#include "PassagemCartoes.h"
#include "TextoSql.h"
#include "UDM.h"
#include "ValoresGlobais.h"
#include "Vencimentos.h"

#include <QAction>
#include <QDate>
#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// The fields of every query of this window: A is PAGPEDID and B is PEDIDOS, joined in listar.
const QString CamposCtaReceber = QStringLiteral(
    "A.ESTACAO, A.NPEDIDO, A.FORMAPAG, A.VALOR, A.NUMCARTAO, A.BANDEIRA, A.NUMPARCELAS, A.DATAPAGTO, A.VALORPAGO, A.BANCO, "
    "A.AGENCIA, A.CONTA, A.TIPOCONTA, A.NUMCHEQUE, A.OBS, A.INFOR1, A.INFOR2, A.CODPAGPED, A.DATAVENC, B.ESTACAO, B.NPEDIDO, "
    "B.DATAPEDIDO, B.NOME, B.TIPOPEDIDO, B.RECEBIDOPOR");

namespace {

// The order used on opening, after a change of month, after the filters and by the "> Dia Vencim."
// button.
const QString OrdemPadrao = QStringLiteral(" order by DATAVENC, A.ESTACAO, A.NPEDIDO");
// Ends in a space because each use appends the sentence telling the user what to do next.
const QString OutraEstacaoProcessando = QStringLiteral("Outra estação está processando as contas a receber deste mês. ");
// Index of VALORPAGO among the grid's columns bound in criarControles (the fourth, counted from
// zero).
constexpr int ColunaValorPago = 3;

// Builds a read-only, right-aligned box for one of the totals.
QLineEdit* total(QWidget* pai, const char* nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(150);
    return e;
}

// The month is the competência of INFOR1; what follows (a further condition, the order) is added.
QString doMes(const QString& resto)
{
    // The current Competencia goes in as a literal quoted by entreAspas. resto starts with " and
    // ..." or " order by ...".
    return QStringLiteral("INFOR1 = ") + entreAspas(Competencia) + resto;
}

// Every payment row whose settlement date, or due date when it has none, falls in the month
// is marked as belonging to it. Date ranges the indexes serve; a row already marked is left alone,
// so a month another station has just stamped (or is settling) is not touched again. False when
// another station kept rows of the month past the lock bound.
bool carimbarMes(TDM& dm, const QString& competencia)
{
    // A competência that names no valid month stamps nothing and counts as success.
    const QDate inicio = primeiroDiaDaCompetencia(competencia);
    if (!inicio.isValid())
        return true;
    // The range is half-open: from the first day of the month up to, but not including, the first
    // day of the next.
    const QDate fim = inicio.addMonths(1);
    // The whole unit is done again while another station is writing; a false result from
    // repetirEnquantoOutraEstacaoGrava is returned as it is.
    return repetirEnquantoOutraEstacaoGrava([&] {
        UnidadeTrabalho unidade = dm.unidadeDeTrabalho();
        // "is distinct from" also matches rows whose INFOR1 is null, which "<>" would skip.
        unidade.executar(QStringLiteral("update PAGPEDID set INFOR1 = ? where DATAPAGTO >= ? and DATAPAGTO < ? and INFOR1 is distinct from ?"),
                         {competencia, inicio, fim, competencia});
        // Only rows with no payment date are stamped by due date, so no row is stamped by both
        // statements.
        unidade.executar(QStringLiteral("update PAGPEDID set INFOR1 = ? where DATAPAGTO is null and DATAVENC >= ? and DATAVENC < ? "
                                        "and INFOR1 is distinct from ?"),
                         {competencia, inicio, fim, competencia});
        // Both updates are committed together.
        unidade.commit();
    });
}

} // namespace

TFormCtaReceber::TFormCtaReceber(QWidget* parent)
    : JanelaDeNegocio(parent)
{
    setObjectName(QStringLiteral("FormCtaReceber"));
    setWindowTitle(QStringLiteral(" QUINTARA - Contas a Receber"));
    // The controls come first: FormCreate fills LabelCompetencia and lists into the grid bound
    // here.
    criarControles();
    FormCreate();
    centralizarNaTela();
}

void TFormCtaReceber::criarControles()
{
    Label2 = rotulo(this, "Label2", QStringLiteral("Competência:"));
    LabelCompetencia = rotulo(this, "LabelCompetencia", QString());
    LabelCompetencia->setAlignment(Qt::AlignCenter);
    LabelCompetencia->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12pt; color: navy;"));
    SpeedButton1 = setaDeMes(this, "SpeedButton1", true);
    SpeedButton2 = setaDeMes(this, "SpeedButton2", false);
    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::StyledPanel);
    Label1 = rotulo(Bevel1, "Label1", QStringLiteral("Ordenar por:"));
    BitBtn3 = botaoDeComando(Bevel1, "BitBtn3", QStringLiteral("> Dia Vencim."));
    BitBtn4 = botaoDeComando(Bevel1, "BitBtn4", QStringLiteral("> Valor R$"));
    BitBtn5 = botaoDeComando(Bevel1, "BitBtn5", QStringLiteral("> Data Pagto"));
    BitBtn2 = botaoDeComando(Bevel1, "BitBtn2", QStringLiteral("> Forma Pagto"));
    BitBtn6 = botaoDeComando(Bevel1, "BitBtn6", QStringLiteral("> Atendente"));
    BitBtn7 = botaoDeComando(Bevel1, "BitBtn7", QStringLiteral("> Cliente"));
    BitBtn13 = botaoDeComando(this, "BitBtn13", QStringLiteral("Imprimir"));
    btn1 = botaoDeComando(this, "btn1", QStringLiteral("Excel"));
    BitBtn1 = botaoSair(this);

    DBGrid1 = new DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);

    Label3 = rotulo(this, "Label3", QStringLiteral("Total do mês R$"));
    Edit1 = total(this, "Edit1");
    Label4 = rotulo(this, "Label4", QStringLiteral("Total pago R$"));
    Edit2 = total(this, "Edit2");
    Label5 = rotulo(this, "Label5", QStringLiteral("Total a receber R$"));
    Edit3 = total(this, "Edit3");
    // The amount to receive is still set by mostrarTotais, but its box and label stay hidden.
    Label5->hide();
    Edit3->hide();

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Each menu action runs inside executarProtegido, so an error ends that action only.
    auto item = [this](const char* nome, const QString& texto, const std::function<void()>& acao) {
        QAction* a = PopupMenu1->addAction(texto);
        a->setObjectName(QLatin1String(nome));
        connect(a, &QAction::triggered, this, [acao] { executarProtegido(acao); });
        return a;
    };
    Quitarestadespesa1 = item("Quitarestadespesa1", QStringLiteral("Quitar esta receita"), [this] { Quitarestadespesa1Click(); });
    Cancelarquitaodestadespesa1 = item("Cancelarquitaodestadespesa1", QStringLiteral("Cancelar quitação desta receita"),
                                       [this] { Cancelarquitaodestadespesa1Click(); });
    Mostrarsomenteodiaselecionado1 = item("Mostrarsomenteodiaselecionado1", QStringLiteral("Mostrar somente o dia selecionado"),
                                          [this] { Mostrarsomenteodiaselecionado1Click(); });
    Mostrarsomenteoatendenteselecionado1 =
        item("Mostrarsomenteoatendenteselecionado1", QStringLiteral("Mostrar somente o atendente selecionado"),
             [this] { filtrarPor(QStringLiteral("RECEBIDOPOR"), QStringLiteral(" and B.RECEBIDOPOR = ")); });
    MostrarsomenteaFdePagtoselecionada1 =
        item("MostrarsomenteaFdePagtoselecionada1", QStringLiteral("Mostrar somente a Forma de Pagto selecionada"),
             [this] { filtrarPor(QStringLiteral("FORMAPAG"), QStringLiteral(" and FORMAPAG = ")); });
    // The whole month is listed first, then the pass runs on that list.
    Mostraromsinteiro1 = item("Mostraromsinteiro1", QStringLiteral("Mostrar todos os dados da competência corrente"), [this] {
        listar(doMes(OrdemPadrao));
        passarCartoesNaLista();
    });
    // The click point comes in the viewport's coordinates and is mapped to screen coordinates for
    // the popup.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& ponto) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(ponto)); });

    auto* ordem = new QHBoxLayout(Bevel1);
    ordem->setContentsMargins(6, 2, 6, 2);
    ordem->addWidget(Label1);
    for (QPushButton* b : {BitBtn3, BitBtn4, BitBtn5, BitBtn2, BitBtn6, BitBtn7})
        ordem->addWidget(b);
    ordem->addStretch();
    auto* topo = new QHBoxLayout;
    topo->addWidget(Label2);
    topo->addWidget(SpeedButton1);
    topo->addWidget(LabelCompetencia);
    topo->addWidget(SpeedButton2);
    topo->addStretch();
    topo->addWidget(BitBtn13);
    topo->addWidget(btn1);
    topo->addWidget(BitBtn1);
    auto* totais = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(Label3), static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Label4),
                       static_cast<QWidget*>(Edit2), static_cast<QWidget*>(Label5), static_cast<QWidget*>(Edit3)})
        totais->addWidget(w);
    totais->addStretch();
    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(topo);
    tudo->addWidget(Bevel1);
    tudo->addWidget(DBGrid1, 1);
    tudo->addLayout(totais);

    // -1 moves to the previous competência, +1 to the next.
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { executarProtegido([this] { deslocarMes(-1); }); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { executarProtegido([this] { deslocarMes(+1); }); });
    const QList<std::pair<QPushButton*, QString>> ordens = {
        {BitBtn3, OrdemPadrao},
        {BitBtn4, QStringLiteral(" order by VALOR DESC, DATAVENC, A.ESTACAO, A.NPEDIDO")},
        {BitBtn5, QStringLiteral(" order by DATAPAGTO, A.ESTACAO, A.NPEDIDO")},
        {BitBtn2, QStringLiteral(" order by FORMAPAG, DATAVENC, A.ESTACAO, A.NPEDIDO")},
        {BitBtn6, QStringLiteral(" order by RECEBIDOPOR, DATAVENC, A.ESTACAO, A.NPEDIDO")},
        {BitBtn7, QStringLiteral(" order by NOME, DATAVENC, A.ESTACAO, A.NPEDIDO")},
    };
    for (const auto& [b, clausula] : ordens)
        connect(b, &QPushButton::clicked, this, [this, clausula] { executarProtegido([this, clausula] { listar(doMes(clausula)); }); });
    connect(BitBtn13, &QPushButton::clicked, this, [this] { executarProtegido([this] { BitBtn13Click(); }); });
    connect(btn1, &QPushButton::clicked, this,
            [this] { executarProtegido([this] { GridToExcelFile(parentWidget(), *DBGrid1, QStringLiteral("Contas a receber")); }); });

    // The column order here puts VALORPAGO fourth, which ColunaValorPago relies on.
    DBGrid1->ligar(DM->CtaReceber, {
                                       {QStringLiteral("DATAVENC"), QStringLiteral(" Data Venc."), 0, {}, Qt::AlignCenter},
                                       {QStringLiteral("VALOR"), QStringLiteral(" Valor R$"), 90},
                                       {QStringLiteral("DATAPAGTO"), QStringLiteral(" Data Pagto."), 0, {}, Qt::AlignCenter},
                                       {QStringLiteral("VALORPAGO"), QStringLiteral(" Val. Pago R$"), 90},
                                       {QStringLiteral("FORMAPAG"), QStringLiteral(" Forma de Pagamento"), 140},
                                       {QStringLiteral("RECEBIDOPOR"), QStringLiteral("Atendente")},
                                       {QStringLiteral("NOME"), QStringLiteral("Cliente"), 212},
                                       {QStringLiteral("DATAPEDIDO"), QStringLiteral(" Data Pedido "), 0, {}, Qt::AlignCenter},
                                       {QStringLiteral("ESTACAO"), QStringLiteral(" Est."), 0, {}, Qt::AlignRight | Qt::AlignVCenter},
                                       {QStringLiteral("NPEDIDO"), QStringLiteral("Pedido"), 55, {}, Qt::AlignLeft | Qt::AlignVCenter},
                                   });
}

void TFormCtaReceber::FormCreate()
{
    // The first seven characters of Competencia's text name the month to stamp. If another station
    // keeps rows of it past the lock bound, the window gives up before reading anything.
    if (!carimbarMes(*DM, Competencia.texto().left(7))) {
        desistirDeAbrir();
        return;
    }
    {
        const FecharAoSair fechar(DM->DadosCorr);
        DM->DadosCorr.open();
        // The competência stored in DadosCorr replaces the one used for stamping, and the window
        // works on it from here.
        Competencia = DM->DadosCorr.value(QStringLiteral("COMPETENCIA")).toString();
    }
    LabelCompetencia->setText(Competencia);
    resize(1153, 687);
    // This first listing gives the pass the rows it works on.
    listar(doMes(OrdemPadrao));
    // If another station stopped the pass, the window gives up rather than showing a list that is
    // still changing.
    if (!passarCartoes()) {
        desistirDeAbrir();
        return;
    }
    // The list as the pass left it: rows it moved to another month drop out.
    listar(doMes(OrdemPadrao));
}

// Another station is settling the month's card sales: a list shown now would change under the
// user's eyes and the other station's rows could not be edited, so the window does not open and
// the user opens it again once that station is done (and finds the month settled).
void TFormCtaReceber::desistirDeAbrir()
{
    // The dataset is closed, so nothing of the month stays loaded.
    DM->CtaReceber.close();
    // Read by exec, which then returns Rejected without showing the window.
    aberturaRecusada_ = true;
    Dialogos::atual().mensagem(OutraEstacaoProcessando + QStringLiteral("Abra a janela de novo daqui a pouco."));
}

int TFormCtaReceber::exec()
{
    // The refusal is decided in the constructor, before the caller reaches exec, so it is checked
    // here.
    return aberturaRecusada_ ? QDialog::Rejected : JanelaDeNegocio::exec();
}

void TFormCtaReceber::FormActivate()
{
    setWindowTitle(QStringLiteral("   ZUK Administrativo - Contas a Receber - Competência: ") + Competencia.texto());
    DBGrid1->setFocus();
    // Opens on the received-amount column, the one Quitar and Cancelar change.
    DBGrid1->setSelectedIndex(ColunaValorPago);
}

// Every list is the receivables of orders of type 'Pedido' under one condition.
void TFormCtaReceber::listar(const QString& condicao)
{
    // condicao follows "and " directly, so it has to begin with a condition, not with an order
    // clause; doMes supplies the INFOR1 one.
    DM->CtaReceber.requery(QStringLiteral("Select ") + CamposCtaReceber
                           + QStringLiteral(" from PAGPEDID A, PEDIDOS B where A.ESTACAO=B.ESTACAO and A.NPEDIDO=B.NPEDIDO "
                                            "and B.TIPOPEDIDO='Pedido' and ")
                           + condicao);
}

bool TFormCtaReceber::passarCartoes()
{
    ResultadoPassagem resultado;
    {
        // The progress object lives in its own block, so it is destroyed when the pass returns,
        // before the totals and any message appear.
        Progresso progresso(this, QStringLiteral("Liquidando cartões e desdobrando parcelas..."));
        // std::ref hands the std::function the progress object itself, not a copy of it.
        resultado = AtualizarCartoesETotais(*DM, QDate::currentDate(), std::ref(progresso));
    }
    // These are the totals of the rows as listed before the pass stored anything.
    mostrarTotais(resultado.totais);
    if (!resultado.falhas.isEmpty())
        Dialogos::atual().mensagem(avisoDeVendasNaoProcessadas(resultado.falhas, QDateTime::currentDateTime()));
    // True unless another station made the pass stop.
    return !resultado.outraEstacaoProcessando;
}

// After a filter the window stays: the list shows what is stored.
void TFormCtaReceber::passarCartoesNaLista()
{
    const bool passou = passarCartoes();
    // Whether or not the pass finished, the dataset is refreshed and put on its first row before
    // the user is told.
    DM->CtaReceber.refresh();
    DM->CtaReceber.first();
    if (!passou)
        Dialogos::atual().mensagem(OutraEstacaoProcessando + QStringLiteral("Mostre a lista de novo daqui a pouco."));
}

void TFormCtaReceber::mostrarTotais(const TotaisReceber& totais)
{
    Edit1->setText(totais.doMes.formatado(true));
    Edit2->setText(totais.pago.formatado(true));
    Edit3->setText(totais.aReceber().formatado(true));
}

void TFormCtaReceber::deslocarMes(int passo)
{
    // The list is closed before the month changes.
    DM->CtaReceber.close();
    const QString novo = DeslocarCompetencia(passo);
    try {
        DM->GravarCompetencia(novo);
    } catch (...) {
        // If the new month could not be stored, the old month is listed again in place of the
        // closed list, and the error goes on to executarProtegido.
        listar(doMes(OrdemPadrao));  // the month that stays
        throw;
    }
    // Competencia changes only after the new month has been stored.
    Competencia = novo;
    LabelCompetencia->setText(Competencia);
    listar(doMes(OrdemPadrao));
    // Back, every amount received counts; forward, only what was received before today.
    UnidadeTrabalho leitura = DM->unidadeDeTrabalho();
    // No pass runs here: the totals come from the list just loaded.
    mostrarTotais(totaisDaLista(DM->CtaReceber, TermosDasFormas(leitura), passo < 0 ? RecebidosAte::Sempre : RecebidosAte::AntesDeHoje,
                                QDate::currentDate()));
    DM->CtaReceber.first();
}

void TFormCtaReceber::Quitarestadespesa1Click()
{
    ClientDataSet& lista = DM->CtaReceber;
    if (!lista.active() || lista.isEmpty())
        return;
    // Edits the current row of the grid.
    lista.edit();
    // Received on the due date, not today.
    lista.setValue(QStringLiteral("DATAPAGTO"), lista.value(QStringLiteral("DATAVENC")));
    // The full VALOR is recorded as received.
    lista.setValue(QStringLiteral("VALORPAGO"), lista.value(QStringLiteral("VALOR")));
    lista.post();
}

void TFormCtaReceber::Cancelarquitaodestadespesa1Click()
{
    ClientDataSet& lista = DM->CtaReceber;
    if (!lista.active() || lista.isEmpty())
        return;
    lista.edit();
    // Both fields become null, so the row counts as not received and the next pass takes it up
    // again.
    lista.setValue(QStringLiteral("DATAPAGTO"), QVariant());
    lista.setValue(QStringLiteral("VALORPAGO"), QVariant());
    lista.post();
}

void TFormCtaReceber::Mostrarsomenteodiaselecionado1Click()
{
    ClientDataSet& lista = DM->CtaReceber;
    if (!lista.active() || lista.isEmpty())
        return;
    const QDate dia = lista.value(QStringLiteral("DATAVENC")).toDate();
    // A row with no valid due date leaves the list as it is.
    if (!dia.isValid())
        return;
    // Every receivable due that day, whatever its competência.
    listar(QStringLiteral("DATAVENC = '") + dia.toString(QStringLiteral("MM/dd/yyyy")) + QLatin1Char('\'') + OrdemPadrao);
    passarCartoesNaLista();
}

// The competência's receivables with the current row's attendant or payment form; an empty one
// is compared as an empty text.
void TFormCtaReceber::filtrarPor(const QString& campo, const QString& condicao)
{
    ClientDataSet& lista = DM->CtaReceber;
    if (!lista.active() || lista.isEmpty())
        return;
    const QString valor = lista.value(campo).toString();
    // The filter sits between the INFOR1 condition and the order clause.
    listar(doMes(condicao + entreAspas(valor) + OrdemPadrao));
    passarCartoesNaLista();
}

// Closing stores the row being edited; a change the server refuses is shown and the window stays
// open until it is corrected or cancelled (Esc).
bool TFormCtaReceber::FormClose()
{
    // The window closes only when fecharGravando returns true.
    return fecharGravando(*DBGrid1);
}

void TFormCtaReceber::BitBtn13Click()
{
    // The printer is set up before execute, which draws the report through RvSystem1Print.
    configurarImpressoraListagem(RvSystem1.settings);
    RvSystem1.execute([this](ReportCanvas& canvas) { RvSystem1Print(canvas); });
}

void TFormCtaReceber::RvSystem1Print(ReportCanvas& canvas)
{
    // oculta is kept alive for the whole ImprimeGrade call.
    const GradeOculta oculta(*DBGrid1);
    ImprimeGrade(canvas, *DBGrid1, listagemReceitas());
}
