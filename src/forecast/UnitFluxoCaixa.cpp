/*
 * The cash-flow window: it reads the movements of a period, builds a day-by-day forecast from an
 * opening balance, and shows it as a grid and a chart, with the advance panel in a second tab.
 * calcular is the central path: it reads the typed balance, reads the movements in a read-only
 * unit of work, builds fluxo_, fills the grid, hands the day balances and card installments to
 * PainelAntecipacao, then redraws the label and chart. The panel answers through saldosMudaram,
 * which only stores saldosAntecipados_ and redraws the grid and chart, without recalculating. The
 * grid has one or two rows before the days, counted in linhasAntesDosDias_, and every mapping
 * between a grid row, a bar and a day relies on that count.
 */
#include "UnitFluxoCaixa.h"

#include "ConfiguracaoUsuario.h"
#include "ControlesDeJanela.h"
#include "DBGrid.h"
#include "EscalaGrafico.h"
#include "Dialogos.h"
#include "ErroPrograma.h"
#include "GridToExcelFile.h"
#include "GuardaErros.h"
#include "ImprimeGrade.h"
#include "PainelAntecipacao.h"
#include "SaldoDoBanco.h"
#include "UDM.h"
#include "ValoresGlobais.h"
#include "Vencimentos.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCategoryAxis>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QLocale>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

// The opening balance is stored as a whole number of centavos under this key.
const char TFormFluxoCaixa::ChaveSaldo[] = "fluxoDeCaixa/saldoInicialCentavos";

namespace {

// The grouped money format given to every money field of the day grid.
const QString DinheiroAgrupado = QStringLiteral("##,##0.00");

// Nine fields, in the same order as the values each row list in mostrarDias is built with; the two
// must change together.
const QList<Campo> CamposDias = {
    Campo::calculado(QStringLiteral("DATA"), TipoCampo::Data),         Campo::calculado(QStringLiteral("DIA"), TipoCampo::Texto, 20),          Campo::calculado(QStringLiteral("APAGAR"), TipoCampo::Dinheiro),
    Campo::calculado(QStringLiteral("PAGO"), TipoCampo::Dinheiro),     Campo::calculado(QStringLiteral("ARECEBER"), TipoCampo::Dinheiro),  Campo::calculado(QStringLiteral("RECEBIDO"), TipoCampo::Dinheiro),
    Campo::calculado(QStringLiteral("LIQUIDO"), TipoCampo::Dinheiro),  Campo::calculado(QStringLiteral("SALDO"), TipoCampo::Dinheiro),
    Campo::calculado(QStringLiteral("SALDOANTECIPADO"), TipoCampo::Dinheiro),
};

// The grid keeps the exact Dinheiro value; corDoTexto reads it back with value<Dinheiro>().
QVariant dinheiro(const Dinheiro& d)
{
    return QVariant::fromValue(d);
}

// Centavos to reais, for example 12345 centavos gives 123.45.
double reais(const Dinheiro& d)
{
    return static_cast<double>(d.centavos()) / 100.0;  // only for drawing the chart
}

// The type's name for the detail dialog; a value outside the four cases gives an empty string.
QString nomeDoTipo(Movimento::Tipo tipo)
{
    switch (tipo) {
    case Movimento::Tipo::APagar: return QStringLiteral("A pagar");
    case Movimento::Tipo::Pago: return QStringLiteral("Pago");
    case Movimento::Tipo::AReceber: return QStringLiteral("A receber");
    case Movimento::Tipo::Recebido: return QStringLiteral("Recebido");
    }
    return QString();
}

} // namespace

// Builds the controls, grid, chart and tabs, loads the saved balance, wires the actions, and
// calculates once so the window opens with a forecast.
TFormFluxoCaixa::TFormFluxoCaixa(QWidget* parent)
    : JanelaDeNegocio(parent)
    , Dias(QStringLiteral("FluxoCaixa"), DM->SQLConnection1, QString())
{
    setObjectName(QStringLiteral("FormFluxoCaixa"));
    setWindowTitle(QStringLiteral("   ZUK Administrativo - Fluxo de Caixa - Competência: ") + Competencia.texto());
    Dias.setFieldFormat(QStringLiteral("DATA"), QStringLiteral("dd/mm/yyyy"));
    for (const char* nome : {"APAGAR", "PAGO", "ARECEBER", "RECEBIDO", "LIQUIDO", "SALDO", "SALDOANTECIPADO"})
        Dias.setFieldFormat(QLatin1String(nome), DinheiroAgrupado);

    LabelInicio = new QLabel(QStringLiteral("Início:"), this);
    EditInicio = new QDateEdit(this);
    EditInicio->setObjectName(QStringLiteral("EditInicio"));
    EditInicio->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    EditInicio->setCalendarPopup(true);
    // The start defaults to the first day of the competência, or today when that date is not
    // valid.
    const QDate primeiro = primeiroDiaDaCompetencia(Competencia);
    EditInicio->setDate(primeiro.isValid() ? primeiro : QDate::currentDate());
    LabelInicio->setBuddy(EditInicio);
    LabelPeriodo = new QLabel(QStringLiteral("Período:"), this);
    ComboPeriodo = new QComboBox(this);
    ComboPeriodo->setObjectName(QStringLiteral("ComboPeriodo"));
    // The item order matches the day counts in fimDoPeriodo: index 0 means the end of the start's
    // month.
    ComboPeriodo->addItems({QStringLiteral("Até o fim do mês"), QStringLiteral("30 dias"), QStringLiteral("60 dias"), QStringLiteral("90 dias")});
    LabelPeriodo->setBuddy(ComboPeriodo);
    LabelSaldo = new QLabel(QStringLiteral("Saldo inicial (R$):"), this);
    EditSaldo = new QLineEdit(this);
    EditSaldo->setObjectName(QStringLiteral("EditSaldo"));
    EditSaldo->setAlignment(Qt::AlignRight);
    EditSaldo->setMaximumWidth(140);
    LabelSaldo->setBuddy(EditSaldo);
    BotaoCalcular = botaoDeComando(this, "BotaoCalcular", QStringLiteral("Calcular"));
    BotaoSaldoBanco = botaoDeComando(this, "BotaoSaldoBanco", QStringLiteral("Saldo do banco"));
    BitBtn13 = botaoDeComando(this, "BitBtn13", QStringLiteral("Imprimir"));
    btn1 = botaoDeComando(this, "btn1", QStringLiteral("Excel"), QStringLiteral("color: darkgreen;"));
    BitBtn1 = botaoSair(this);
    LabelNegativo = new QLabel(this);
    LabelNegativo->setObjectName(QStringLiteral("LabelNegativo"));
    LabelNegativo->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold; font-size: 11pt;"));

    DBGrid1 = new DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSomenteLeitura(true);
    // Opened with its fields and no rows so the grid can bind its columns before the first
    // calculation.
    Dias.openWithRows(CamposDias, {});
    DBGrid1->ligar(Dias, {
                             {QStringLiteral("DATA"), QStringLiteral("Data"), 90, {}, Qt::AlignCenter},
                             {QStringLiteral("DIA"), QStringLiteral("Dia"), 110},
                             {QStringLiteral("APAGAR"), QStringLiteral("Contas a pagar"), 120},
                             {QStringLiteral("PAGO"), QStringLiteral("Contas pagas"), 120},
                             {QStringLiteral("ARECEBER"), QStringLiteral("A receber"), 120},
                             {QStringLiteral("RECEBIDO"), QStringLiteral("Recebido"), 120},
                             {QStringLiteral("LIQUIDO"), QStringLiteral("Saldo do dia"), 120},
                             {QStringLiteral("SALDO"), QStringLiteral("Saldo"), 130},
                             {QStringLiteral("SALDOANTECIPADO"), QStringLiteral("Saldo com antecipação"), 150},
                         });
    // A row is written in red when its SALDO is below zero; the count check keeps the colour
    // lookup inside the dataset's rows, and the overdue and up-to-start rows follow the same rule.
    DBGrid1->modelo()->corDoTexto = [this](int linha) {
        const int saldo = Dias.fieldIndex(QStringLiteral("SALDO"));
        return linha < Dias.recordCount() && Dias.valueAt(linha, saldo).value<Dinheiro>() < Dinheiro() ? QColor(0xb0, 0, 0) : QColor();
    };

    auto* grafico = new QChart;
    grafico->setAnimationOptions(QChart::NoAnimation);
    grafico->legend()->setAlignment(Qt::AlignBottom);
    Grafico = new QChartView(grafico, this);
    Grafico->setObjectName(QStringLiteral("Grafico"));
    Grafico->setRenderHint(QPainter::Antialiasing);
    Grafico->setMinimumHeight(260);

    auto* topo = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(LabelInicio), static_cast<QWidget*>(EditInicio), static_cast<QWidget*>(LabelPeriodo),
                       static_cast<QWidget*>(ComboPeriodo), static_cast<QWidget*>(LabelSaldo), static_cast<QWidget*>(EditSaldo),
                       static_cast<QWidget*>(BotaoSaldoBanco), static_cast<QWidget*>(BotaoCalcular)})
        topo->addWidget(w);
    topo->addStretch();
    topo->addWidget(BitBtn13);
    topo->addWidget(btn1);
    topo->addWidget(BitBtn1);
    Antecipacao = new PainelAntecipacao(this);
    Abas = new QTabWidget(this);
    Abas->setObjectName(QStringLiteral("Abas"));
    Abas->addTab(Grafico, QStringLiteral("&Gráfico"));
    Abas->addTab(Antecipacao, QStringLiteral("&Antecipação"));
    auto* divisao = new QSplitter(Qt::Vertical, this);
    divisao->addWidget(DBGrid1);
    divisao->addWidget(Abas);
    // The grid and the tabs share the height evenly.
    divisao->setStretchFactor(0, 1);
    divisao->setStretchFactor(1, 1);
    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(topo);
    tudo->addWidget(LabelNegativo);
    tudo->addWidget(divisao, 1);

    // The opening balance of the last time, kept in the user's own settings file.
    saldoInicial_ = Dinheiro::deCentavos(configuracaoDoUsuario().value(QLatin1String(ChaveSaldo), 0).toLongLong());
    EditSaldo->setText(saldoInicial_.formatado(true));

    // Only redraws: fluxo_ stays as calculated, and an empty list removes the advance column and
    // line.
    connect(Antecipacao, &PainelAntecipacao::saldosMudaram, this, [this](const QList<SaldoDoDia>& saldos) {
        saldosAntecipados_ = saldos;
        mostrarDias();
        mostrarGrafico();
    });
    connect(BotaoCalcular, &QPushButton::clicked, this, [this] { executarProtegido([this] { calcular(); }); });
    connect(BotaoSaldoBanco, &QPushButton::clicked, this, [this] { executarProtegido([this] { saldoDoBancoComoInicial(); }); });
    // Enter in the balance field and picking a period both recalculate, like the button.
    connect(EditSaldo, &QLineEdit::returnPressed, this, [this] { executarProtegido([this] { calcular(); }); });
    connect(ComboPeriodo, &QComboBox::activated, this, [this] { executarProtegido([this] { calcular(); }); });
    // A new start date recalculates; the field losing the focus to a dialog does not (it would
    // throw away the advance worked out on the forecast).
    connect(EditInicio, &QDateEdit::editingFinished, this, [this] {
        executarProtegido([this] {
            // Recalculates only when the date differs from the forecast's first day, since
            // calcular clears the advance already worked out.
            if (fluxo_.dias.isEmpty() || EditInicio->date() != fluxo_.dias.first().data)
                calcular();
        });
    });
    // The grid row goes to mostrarDetalhe, which turns it into the overdue row, the up-to-start
    // row or a day.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& indice) { executarProtegido([&] { mostrarDetalhe(indice.row()); }); });
    // The listing and the export walk the day rows as they walk the other grids.
    connect(BitBtn13, &QPushButton::clicked, this, [this] {
        // The balance with the advance is printed when there is one.
        const bool antecipado = !saldosAntecipados_.isEmpty();
        executarProtegido([this, antecipado] {
            imprimirGrade(RvSystem1, *DBGrid1,
                          listagemFluxoCaixa(EditInicio->date(), fimDoPeriodo(), antecipado ? 9 : 8,
                                             antecipado ? QList<int>{2, 3, 4, 5, 6, 7, 8} : QList<int>{2, 3, 4, 5, 6, 7}));
        });
    });
    connect(btn1, &QPushButton::clicked, this,
            [this] { executarProtegido([this] { GridToExcelFile(parentWidget(), *DBGrid1, QStringLiteral("Fluxo de caixa")); }); });

    resize(1153, 687);
    centralizarNaTela();
    calcular();
}

// The date field loses the focus as the window's controls are taken down; by then there is no
// forecast left to work out.
TFormFluxoCaixa::~TFormFluxoCaixa()
{
    // Drops every connection from the date field to this window, so editingFinished during
    // teardown cannot reach calcular.
    EditInicio->disconnect(this);
}

QDate TFormFluxoCaixa::hoje() const
{
    // When hojeFixo_ is set it stands for today everywhere the window asks: the period, the
    // advance panel and comAntecipacao.
    return hojeFixo_.isValid() ? hojeFixo_ : QDate::currentDate();
}

QDate TFormFluxoCaixa::fimDoPeriodo() const
{
    const QDate inicio = EditInicio->date();
    const int dias[] = {0, 30, 60, 90};
    // An empty combo reports -1; it is taken as the first choice.
    const int escolha = std::max(0, ComboPeriodo->currentIndex());
    if (escolha == 0)
        return QDate(inicio.year(), inicio.month(), inicio.daysInMonth());
    // Counts the start day itself: with 30 days, day 1 plus 29 ends on day 30, thirty days in all.
    return inicio.addDays(dias[escolha] - 1);
}

// The typed balance through the money input's rules; refused, the previous one stays.
bool TFormFluxoCaixa::lerSaldo()
{
    // A throwaway money field used only for its text-to-value rules.
    Campo saldo;
    saldo.nome = QStringLiteral("SALDO");
    saldo.tipo = TipoCampo::Dinheiro;
    try {
        const QVariant valor = saldo.valorDeTexto(EditSaldo->text());
        // An invalid value, such as from empty text, is taken as zero.
        saldoInicial_ = valor.isValid() ? valor.value<Dinheiro>() : Dinheiro();
    } catch (const ErroPrograma& erro) {
        Dialogos::atual().mensagem(erro.mensagem());
        // The field shows the previous balance again, and false stops calcular before anything is
        // read.
        EditSaldo->setText(saldoInicial_.formatado(true));
        return false;
    }
    // The accepted balance is written back formatted and saved, so the next opening starts from
    // it.
    EditSaldo->setText(saldoInicial_.formatado(true));
    configuracaoDoUsuario().setValue(QLatin1String(ChaveSaldo), saldoInicial_.centavos());
    return true;
}

// The bank accounts' real balance in place of a typed one: the forecast's balance is the one the
// day starts with, so the latest closing balance each imported statement gave up to the day
// before, summed over the accounts.
void TFormFluxoCaixa::saldoDoBancoComoInicial()
{
    // The day before the balance's date, because the forecast starts from the balance at the start
    // of that day.
    const QDate dia = PeriodoFluxo{EditInicio->date(), fimDoPeriodo(), hoje()}.saldoEm().addDays(-1);
    const QList<SaldoBancario> saldos = saldoDoBanco(DM->SQLConnection1.conexao(), dia);
    // With no statement the typed balance and the forecast stay as they were.
    if (saldos.isEmpty()) {
        Dialogos::atual().mensagem(QStringLiteral("Nenhum extrato bancário importado traz o saldo da conta até %1.")
                                       .arg(dia.toString(QStringLiteral("dd/MM/yyyy"))));
        return;
    }
    Dinheiro total;
    QStringList contas;
    // Sums every account's balance and lists each one, with its statement date, in the field's
    // tooltip.
    for (const SaldoBancario& s : saldos) {
        total += s.saldo;
        contas << QStringLiteral("%1 %2 %3: %4 em %5")
                      .arg(s.conta.banco, s.conta.agencia, s.conta.conta, s.saldo.formatado(true), s.data.toString(QStringLiteral("dd/MM/yyyy")));
    }
    EditSaldo->setText(total.formatado(true));
    EditSaldo->setToolTip(QStringLiteral("Saldo dos extratos bancários: ") + contas.join(QStringLiteral("; ")));
    // calcular reads the total back through lerSaldo, so it is parsed and saved like a typed
    // balance.
    calcular();
}

void TFormFluxoCaixa::calcular()
{
    if (!lerSaldo())
        return;
    const PeriodoFluxo periodo{EditInicio->date(), fimDoPeriodo(), hoje()};
    QList<Movimento> movimentos;
    {
        // Read only: the unit ends without a commit.
        UnidadeTrabalho leitura = DM->unidadeDeTrabalho();
        movimentos = lerMovimentos(leitura, periodo);
    }
    fluxo_ = montarFluxoCaixa(movimentos, periodo, saldoInicial_);
    // The label names the day the typed balance applies to, which may differ from the start date.
    LabelSaldo->setText(QStringLiteral("Saldo em %1 (R$):").arg(periodo.saldoEm().toString(QStringLiteral("dd/MM/yyyy"))));
    // A start after today adds the "from today to the start" row after the overdue one: two rows
    // before the days, otherwise one.
    linhasAntesDosDias_ = periodo.inicio > periodo.hoje ? 2 : 1;
    // Cleared before the grid is filled, so a new forecast never shows an advance worked out on
    // the old one.
    saldosAntecipados_.clear();
    mostrarDias();

    // What the acquirers could pay earlier: the card money still to come, in the period or after it.
    QList<SaldoDoDia> dias;
    // The panel gets each day's date and closing balance, in the same order as fluxo_.dias.
    for (const DiaFluxo& d : fluxo_.dias)
        dias.append({d.data, d.saldo});
    QList<ParcelaAntecipavel> parcelas;
    // Only card receivables can be advanced; the stable sort orders them by date and keeps equal
    // dates in reading order.
    for (const Movimento& m : movimentos)
        if (m.deCartao && m.tipo == Movimento::Tipo::AReceber)
            parcelas.append({m.data, m.valor, m.descricao, m.forma, m.observacao});
    std::stable_sort(parcelas.begin(), parcelas.end(), [](const ParcelaAntecipavel& a, const ParcelaAntecipavel& b) { return a.data < b.data; });
    Antecipacao->mostrarPrevisao(dias, parcelas, periodo.hoje);

    // The warning shows the first day the balance goes negative and is hidden when there is none.
    if (fluxo_.primeiroNegativo.isValid()) {
        LabelNegativo->setText(QStringLiteral("Saldo negativo a partir de ") + fluxo_.primeiroNegativo.toString(QStringLiteral("dd/MM/yyyy")));
        LabelNegativo->show();
    } else {
        LabelNegativo->clear();
        LabelNegativo->hide();
    }
    mostrarGrafico();
}

// Whether the day (by index) has a balance with the advance: one is shown, and the day is not past
// (an advance made today leaves the days before as they were).
bool TFormFluxoCaixa::comAntecipacao(int dia) const
{
    // Index i of saldosAntecipados_ is taken as the same day as index i of fluxo_.dias; past days
    // get no advanced balance.
    return dia < saldosAntecipados_.size() && fluxo_.dias.at(dia).data >= hoje();
}

// The grid's rows: the overdue one, the one up to the start when the start lies ahead, then the days.
void TFormFluxoCaixa::mostrarDias()
{
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    QList<QList<QVariant>> linhas;
    // Values follow CamposDias; an invalid date becomes null, and the advance value is null on
    // rows without one.
    const auto linha = [&](const DiaFluxo& d, const QString& dia, const QVariant& antecipado) {
        linhas.append({d.data.isValid() ? QVariant(d.data) : QVariant(), dia, dinheiro(d.aPagar), dinheiro(d.pago), dinheiro(d.aReceber),
                       dinheiro(d.recebido), dinheiro(d.liquido()), dinheiro(d.saldo), antecipado});
    };
    // The overdue row is always grid row 0.
    linha(fluxo_.atraso, QStringLiteral("Em atraso"), QVariant());
    if (linhasAntesDosDias_ == 2)
        linha(fluxo_.ateInicio, QStringLiteral("De hoje até o início"), QVariant());
    for (int i = 0; i < fluxo_.dias.size(); ++i) {
        const DiaFluxo& d = fluxo_.dias.at(i);
        linha(d, brasil.dayName(d.data.dayOfWeek()), comAntecipacao(i) ? dinheiro(saldosAntecipados_.at(i).saldo) : QVariant());
    }
    // The row the user is on stays current when the advance's column is filled in.
    const int atual = Dias.currentRow();
    Dias.openWithRows(CamposDias, linhas);
    if (atual > 0 && atual < Dias.recordCount())
        Dias.moveTo(atual);
}

void TFormFluxoCaixa::mostrarGrafico()
{
    QChart* grafico = Grafico->chart();
    // Clearing series and axes first keeps each redraw from stacking on the last one.
    grafico->removeAllSeries();
    // A removed axis is handed back to the caller, with its labels still in the scene.
    for (QAbstractAxis* eixo : grafico->axes()) {
        grafico->removeAxis(eixo);
        delete eixo;
    }

    auto* entradas = new QBarSet(QStringLiteral("Entradas"));
    auto* saidas = new QBarSet(QStringLiteral("Saídas"));
    entradas->setColor(QColor(0x2e, 0x7d, 0x32));
    saidas->setColor(QColor(0xc6, 0x28, 0x28));
    auto* saldo = new QLineSeries;
    saldo->setName(QStringLiteral("Saldo"));
    saldo->setPen(QPen(QColor(0x1f, 0x4e, 0x79), 2));
    auto* zero = new QLineSeries;
    zero->setName(QStringLiteral("Zero"));
    zero->setPen(QPen(Qt::black, 1, Qt::DashLine));
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    QStringList dias;
    // Both bounds start at zero, so the scale always includes the zero line.
    double menor = 0;
    double maior = 0;
    for (int i = 0; i < fluxo_.dias.size(); ++i) {
        const DiaFluxo& d = fluxo_.dias.at(i);
        // Inflows are what is to be received plus what was received; outflows are what is to be
        // paid plus what was paid.
        const double entrou = reais(d.aReceber + d.recebido);
        const double saiu = reais(d.aPagar + d.pago);
        *entradas << entrou;
        *saidas << saiu;
        saldo->append(i, reais(d.saldo));
        zero->append(i, 0);
        dias << d.data.toString(QStringLiteral("dd/MM"));
        menor = std::min({menor, reais(d.saldo)});
        maior = std::max({maior, entrou, saiu, reais(d.saldo)});
    }
    auto* barras = new QBarSeries;
    barras->append(entradas);
    barras->append(saidas);
    grafico->addSeries(barras);
    grafico->addSeries(saldo);
    // The advance line has points only on days from today on, at the same x indexes as the bars.
    if (!saldosAntecipados_.isEmpty()) {
        auto* antecipado = new QLineSeries;
        antecipado->setName(QStringLiteral("Saldo com antecipação"));
        antecipado->setPen(QPen(QColor(0xe0, 0x8a, 0x00), 2));
        for (int i = 0; i < saldosAntecipados_.size(); ++i) {
            if (!comAntecipacao(i))
                continue;
            antecipado->append(i, reais(saldosAntecipados_.at(i).saldo));
            menor = std::min(menor, reais(saldosAntecipados_.at(i).saldo));
            maior = std::max(maior, reais(saldosAntecipados_.at(i).saldo));
        }
        grafico->addSeries(antecipado);
    }
    grafico->addSeries(zero);
    // Only every n-th date is written, where they fit side by side; the days between keep their bars.
    auto* eixoX = new QCategoryAxis;
    eixoX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Each bar sits on its integer index; the half-day margins keep the first and last bars whole.
    eixoX->setRange(-0.5, fluxo_.dias.size() - 0.5);
    const int passoX = passoDasDatas(static_cast<int>(fluxo_.dias.size()));
    // Labels go on indexes 0, passoX, 2·passoX and so on; with a step of 3 they fall on days 0, 3,
    // 6.
    for (int i = 0; i < dias.size(); i += passoX)
        eixoX->append(dias.at(i), i);
    eixoX->setLabelsAngle(-90);
    QFont pequena = eixoX->labelsFont();
    pequena.setPointSize(7);
    eixoX->setLabelsFont(pequena);
    // Whole reais in round steps with the Brazilian thousands mark, written here: the chart's own
    // localised numbers are measured unformatted and come out cut short.
    const EscalaValores escala = escalaRedonda(menor, maior);
    auto* eixoY = new QCategoryAxis;
    eixoY->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    eixoY->setRange(escala.menor, escala.maior);
    eixoY->setStartValue(escala.menor);
    // For a scale from -10000 to 30000 in steps of 10000 this gives 4, so five labels from -10000
    // to 30000; the rounding absorbs floating-point error in the division.
    const int passosY = static_cast<int>(std::lround((escala.maior - escala.menor) / escala.passo));
    for (int i = 0; i <= passosY; ++i) {
        const double valor = escala.menor + i * escala.passo;
        eixoY->append(brasil.toString(valor, 'f', 0), valor);
    }
    grafico->addAxis(eixoX, Qt::AlignBottom);
    grafico->addAxis(eixoY, Qt::AlignLeft);
    // Every series, bars and lines, is attached to both axes only after the axes are added to the
    // chart.
    for (QAbstractSeries* serie : grafico->series()) {
        serie->attachAxis(eixoX);
        serie->attachAxis(eixoY);
    }
    // Clicking a day's bar selects its row.
    connect(barras, &QBarSeries::clicked, this, [this](int indice) {
        // Bar index plus the leading rows gives the grid row: with two leading rows, bar 3 selects
        // row 5.
        executarProtegido([this, indice] { Dias.moveTo(indice + linhasAntesDosDias_); });
    });
}

void TFormFluxoCaixa::mostrarDetalhe(int linha)
{
    // With two leading rows, row 0 is overdue, row 1 is today-to-start and row 5 is day 3; rows
    // past the last day are ignored.
    const int dia0 = linha - linhasAntesDosDias_;
    if (linha < 0 || dia0 >= fluxo_.dias.size())
        return;
    const DiaFluxo& dia = linha == 0 ? fluxo_.atraso : dia0 < 0 ? fluxo_.ateInicio : fluxo_.dias.at(dia0);
    QDialog detalhe(this);
    detalhe.setObjectName(QStringLiteral("DetalheDoDia"));
    detalhe.setWindowTitle(linha == 0  ? QStringLiteral("Movimentos em atraso")
                           : dia0 < 0 ? QStringLiteral("Movimentos de hoje até o início")
                                      : QStringLiteral("Movimentos de ") + dia.data.toString(QStringLiteral("dd/MM/yyyy")));
    // One row per movement of the chosen row, in six read-only columns; column 4, the value, is
    // right-aligned.
    auto* tabela = new QTableWidget(static_cast<int>(dia.movimentos.size()), 6, &detalhe);
    tabela->setObjectName(QStringLiteral("TabelaMovimentos"));
    tabela->setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Tipo"), QStringLiteral("Descrição ou pedido"),
                                       QStringLiteral("Forma"), QStringLiteral("Valor R$"), QStringLiteral("Observação")});
    tabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int i = 0; i < dia.movimentos.size(); ++i) {
        const Movimento& m = dia.movimentos.at(i);
        const QStringList textos = {m.data.toString(QStringLiteral("dd/MM/yyyy")), nomeDoTipo(m.tipo), m.descricao, m.forma,
                                    m.valor.formatado(true), m.observacao};
        for (int c = 0; c < textos.size(); ++c) {
            auto* item = new QTableWidgetItem(textos.at(c));
            if (c == 4)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            tabela->setItem(i, c, item);
        }
    }
    tabela->resizeColumnsToContents();
    tabela->horizontalHeader()->setStretchLastSection(true);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Close, &detalhe);
    connect(botoes, &QDialogButtonBox::rejected, &detalhe, &QDialog::reject);
    auto* coluna = new QVBoxLayout(&detalhe);
    coluna->addWidget(tabela);
    coluna->addWidget(botoes);
    detalhe.resize(900, 400);
    // The dialog lives on the stack and owns the table and buttons, so they go when it closes.
    detalhe.exec();
}
