/*
 * Panel that simulates advancing card installments still to be received. The user sets a model, a
 * rate, IOF and an optional overdraft rate, then ticks installments, types an amount, or asks for
 * the negative days to be covered. mostrarPrevisao must run first: it stores the day balances, the
 * installments and today, which every later action reads, and it fills the installment table in
 * the order of parcelas_, so a row number is an installment index. Each result fills the Proposta
 * dataset shown by GradeProposta, its totals go to LabelResultado, and the balances with the
 * advance leave through saldosMudaram. Printing and Excel export read that grid.
 */
#include "PainelAntecipacao.h"

#include "ConfiguracaoUsuario.h"
#include "ControlesDeJanela.h"
#include "DBGrid.h"
#include "Dialogos.h"
#include "GridToExcelFile.h"
#include "GuardaErros.h"
#include "ImprimeGrade.h"
#include "SimulacaoAntecipacao.h"
#include "UDM.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// User-settings keys for the last accepted conditions, read back in the constructor and written by
// lerCondicoes once the rates parse.
const char PainelAntecipacao::ChaveModelo[] = "antecipacao/modelo";
const char PainelAntecipacao::ChaveTaxa[] = "antecipacao/taxaMilionesimos";
const char PainelAntecipacao::ChaveIof[] = "antecipacao/iof";
const char PainelAntecipacao::ChaveChequeEspecial[] = "antecipacao/chequeEspecialMilionesimos";
const char PainelAntecipacao::ChaveForma[] = "antecipacao/forma";

namespace {

// Qt date format for labels and table cells; the grid's DATA field gets its own format string in
// the constructor.
const QString DataBrasil = QStringLiteral("dd/MM/yyyy");

// Fields of the Proposta dataset, in the order mostrarItens builds each row. Changing them means
// changing that row, the columns given to ligar, and the money positions 5 to 8 passed when
// printing.
const QList<Campo> CamposProposta = {
    Campo::calculado(QStringLiteral("DATA"), TipoCampo::Data),          Campo::calculado(QStringLiteral("DIAS"), TipoCampo::Inteiro),
    Campo::calculado(QStringLiteral("PEDIDO"), TipoCampo::Texto, 60),   Campo::calculado(QStringLiteral("FORMA"), TipoCampo::Texto, 20),
    Campo::calculado(QStringLiteral("PARCELA"), TipoCampo::Texto, 16),  Campo::calculado(QStringLiteral("VALOR"), TipoCampo::Dinheiro),
    Campo::calculado(QStringLiteral("ANTECIPADO"), TipoCampo::Dinheiro), Campo::calculado(QStringLiteral("RECEBIDO"), TipoCampo::Dinheiro),
    Campo::calculado(QStringLiteral("CUSTO"), TipoCampo::Dinheiro),
};

QString porcento(double fracao)
{
    // Brazilian percentage with two decimals from a fraction: 0.0253 gives "2,53 %".
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(fracao * 100, 'f', 2) + QStringLiteral(" %");
}

QString reais(Dinheiro valor)
{
    // Prefixes the currency sign to Dinheiro's own formatting.
    return QStringLiteral("R$ ") + valor.formatado(true);
}

// The days no advance covers, consecutive ones together with the most that is missing among them:
// "20/03/2010 a 31/03/2010 (faltam até R$ 726,24)", "05/04/2010 (faltam R$ 10,00)".
QString diasSemCobertura(const QList<DiaSemCobertura>& dias)
{
    QStringList trechos;
    // i jumps to the day after each run, so every day lands in exactly one piece of text.
    for (qsizetype i = 0; i < dias.size();) {
        qsizetype fim = i;
        Dinheiro falta = dias.at(i).falta;
        // A run grows only while the next entry is the very next calendar day, keeping the largest
        // shortfall. For 20/03, 21/03 and 23/03 this gives one run 20/03 to 21/03 and then 23/03
        // alone.
        while (fim + 1 < dias.size() && dias.at(fim).data.addDays(1) == dias.at(fim + 1).data)
            falta = std::max(falta, dias.at(++fim).falta);
        // A single day says how much is missing; a longer run says "até" because its amount is the
        // largest of its days.
        trechos << (fim == i ? QStringLiteral("%1 (faltam %2)").arg(dias.at(i).data.toString(DataBrasil), reais(falta))
                             : QStringLiteral("%1 a %2 (faltam até %3)")
                                   .arg(dias.at(i).data.toString(DataBrasil), dias.at(fim).data.toString(DataBrasil), reais(falta)));
        i = fim + 1;
    }
    // An empty list gives an empty string.
    return trechos.join(QStringLiteral("; "));
}

// The item has no owner until setItem hands it to the table.
QTableWidgetItem* celula(const QString& texto, bool aDireita = false)
{
    auto* item = new QTableWidgetItem(texto);
    if (aDireita)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// Read-only tables with whole-row selection, no row numbers, 20-pixel rows and the last column
// stretched; they start with no rows.
QTableWidget* tabela(QWidget* pai, const char* nome, const QStringList& titulos)
{
    auto* t = new QTableWidget(0, static_cast<int>(titulos.size()), pai);
    t->setObjectName(QLatin1String(nome));
    t->setHorizontalHeaderLabels(titulos);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->verticalHeader()->hide();
    t->verticalHeader()->setDefaultSectionSize(20);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

} // namespace

PainelAntecipacao::PainelAntecipacao(QWidget* parent)
    : QWidget(parent)
    , Proposta(QStringLiteral("Antecipacao"), DM->SQLConnection1, QString())
{
    setObjectName(QStringLiteral("PainelAntecipacao"));
    ComboModelo = new QComboBox(this);
    ComboModelo->setObjectName(QStringLiteral("ComboModelo"));
    // The order matters: lerCondicoes casts the index to ModeloAntecipacao, index 2 turns the rate
    // label to per installment, and the stored index is clamped to 0..2.
    ComboModelo->addItems({QStringLiteral("Pro rata (juros simples)"), QStringLiteral("Juros compostos"), QStringLiteral("Taxa fixa por parcela")});
    LabelTaxa = new QLabel(this);
    EditTaxa = new QLineEdit(this);
    EditTaxa->setObjectName(QStringLiteral("EditTaxa"));
    EditTaxa->setPlaceholderText(QStringLiteral("ex.: 2,5"));
    // The label's text and mnemonic come later from nomearTaxa; the buddy makes that mnemonic
    // focus the rate field.
    LabelTaxa->setBuddy(EditTaxa);
    CheckIof = new QCheckBox(QStringLiteral("IOF (0,38 % + 0,0082 %/dia)"), this);
    CheckIof->setObjectName(QStringLiteral("CheckIof"));
    EditChequeEspecial = new QLineEdit(this);
    EditChequeEspecial->setObjectName(QStringLiteral("EditChequeEspecial"));
    EditChequeEspecial->setPlaceholderText(QStringLiteral("para comparar"));
    ComboForma = new QComboBox(this);
    ComboForma->setObjectName(QStringLiteral("ComboForma"));
    // Index 1 means FormaDeAntecipar::PorValor in cobrirNegativos, any other ParcelasInteiras; the
    // stored index is clamped to 0..1.
    ComboForma->addItems({QStringLiteral("Parcelas inteiras"), QStringLiteral("Por valor")});
    EditValor = new QLineEdit(this);
    EditValor->setObjectName(QStringLiteral("EditValor"));
    EditValor->setPlaceholderText(QStringLiteral("ou marque as parcelas"));
    BotaoSimular = botaoDeComando(this, "BotaoSimular", QStringLiteral("&Simular"));
    BotaoCobrir = botaoDeComando(this, "BotaoCobrir", QStringLiteral("Co&brir negativos"));
    BotaoLimpar = botaoDeComando(this, "BotaoLimpar", QStringLiteral("Limpar"));
    BotaoImprimir = botaoDeComando(this, "BotaoImprimirAntecipacao", QStringLiteral("Imprimir"));
    BotaoExcel = botaoDeComando(this, "BotaoExcelAntecipacao", QStringLiteral("Excel"), QStringLiteral("color: darkgreen;"));

    auto* condicoes = new QFormLayout;
    condicoes->addRow(QStringLiteral("&Modelo:"), ComboModelo);
    condicoes->addRow(LabelTaxa, EditTaxa);
    condicoes->addRow(QString(), CheckIof);
    condicoes->addRow(QStringLiteral("C&heque especial (% ao mês):"), EditChequeEspecial);
    condicoes->addRow(QStringLiteral("Ante&cipar:"), ComboForma);
    condicoes->addRow(QStringLiteral("&Valor desejado (R$):"), EditValor);
    auto* comandos = new QHBoxLayout;
    comandos->addWidget(BotaoSimular);
    comandos->addWidget(BotaoCobrir);
    auto* saidas = new QHBoxLayout;
    saidas->addWidget(BotaoLimpar);
    saidas->addWidget(BotaoImprimir);
    saidas->addWidget(BotaoExcel);
    // Only the three text fields are narrowed; the combos keep their own width.
    for (QLineEdit* campo : {EditTaxa, EditChequeEspecial, EditValor})
        campo->setMaximumWidth(130);
    auto* colunaEsquerda = new QWidget(this);
    // The left column is capped at 400 pixels, so the stretch factors below share the rest between
    // the middle and the right.
    colunaEsquerda->setMaximumWidth(400);
    auto* esquerda = new QVBoxLayout(colunaEsquerda);
    esquerda->setContentsMargins(0, 0, 0, 0);
    esquerda->addLayout(condicoes);
    esquerda->addLayout(comandos);
    esquerda->addLayout(saidas);
    esquerda->addStretch();

    // Columns as mostrarPrevisao fills them; column 0 also carries the checkbox that simular reads
    // and limpar clears.
    TabelaParcelas = tabela(this, "TabelaParcelas", {QStringLiteral("Data"), QStringLiteral("Dias"), QStringLiteral("Valor R$"),
                                                     QStringLiteral("Forma"), QStringLiteral("Pedido")});
    auto* tituloParcelas = new QLabel(QStringLiteral("&Parcelas de cartão a receber:"), this);
    tituloParcelas->setBuddy(TabelaParcelas);
    auto* meio = new QVBoxLayout;
    meio->addWidget(tituloParcelas);
    meio->addWidget(TabelaParcelas);

    LabelResultado = new QLabel(this);
    LabelResultado->setObjectName(QStringLiteral("LabelResultado"));
    LabelResultado->setWordWrap(true);
    LabelResultado->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LabelResultado->setStyleSheet(QStringLiteral("font-weight: bold;"));
    GradeProposta = new DBGrid(this);
    GradeProposta->setObjectName(QStringLiteral("GradeProposta"));
    GradeProposta->setSomenteLeitura(true);
    // The grid takes its own format codes (lower-case mm for months), unlike the Qt format in
    // DataBrasil.
    Proposta.setFieldFormat(QStringLiteral("DATA"), QStringLiteral("dd/mm/yyyy"));
    for (const char* nome : {"VALOR", "ANTECIPADO", "RECEBIDO", "CUSTO"})
        Proposta.setFieldFormat(QLatin1String(nome), QStringLiteral("##,##0.00"));
    // Opened empty so the grid has its columns before any simulation.
    Proposta.openWithRows(CamposProposta, {});
    // Each entry gives field, title and width; the "Parcela" column shows the installment's
    // observacao, as mostrarItens puts it in PARCELA.
    GradeProposta->ligar(Proposta, {
                                       {QStringLiteral("DATA"), QStringLiteral("Data"), 80, {}, Qt::AlignCenter},
                                       {QStringLiteral("DIAS"), QStringLiteral("Dias"), 40},
                                       {QStringLiteral("PEDIDO"), QStringLiteral("Pedido"), 170},
                                       {QStringLiteral("FORMA"), QStringLiteral("Forma"), 80},
                                       {QStringLiteral("PARCELA"), QStringLiteral("Parcela"), 80},
                                       {QStringLiteral("VALOR"), QStringLiteral("Valor"), 80},
                                       {QStringLiteral("ANTECIPADO"), QStringLiteral("Antecipado"), 80},
                                       {QStringLiteral("RECEBIDO"), QStringLiteral("Recebido hoje"), 90},
                                       {QStringLiteral("CUSTO"), QStringLiteral("Custo"), 70},
                                   });
    TabelaCorridas = tabela(this, "TabelaCorridas", {QStringLiteral("De"), QStringLiteral("Até"), QStringLiteral("Maior falta"),
                                                     QStringLiteral("Antecipando"), QStringLiteral("Cheque especial"),
                                                     QStringLiteral("Mais barato")});
    // Kept short so the proposal grid above gets most of the height.
    TabelaCorridas->setMaximumHeight(110);
    auto* direita = new QVBoxLayout;
    direita->addWidget(LabelResultado);
    direita->addWidget(GradeProposta, 1);
    direita->addWidget(TabelaCorridas);

    auto* tudo = new QHBoxLayout(this);
    tudo->addWidget(colunaEsquerda);
    tudo->addLayout(meio, 2);
    tudo->addLayout(direita, 3);

    // What the user typed last time.
    QSettings ajustes = configuracaoDoUsuario();
    // Clamped so a stored index outside the combo, say 7, selects the last model instead of none.
    ComboModelo->setCurrentIndex(std::clamp(ajustes.value(QLatin1String(ChaveModelo), 0).toInt(), 0, 2));
    // Restored only when stored, so a first run shows the placeholder.
    if (ajustes.contains(QLatin1String(ChaveTaxa)))
        EditTaxa->setText(taxaFormatada(ajustes.value(QLatin1String(ChaveTaxa)).toLongLong()));
    CheckIof->setChecked(ajustes.value(QLatin1String(ChaveIof), false).toBool());
    // lerCondicoes stores 0 for an empty overdraft field; only a positive value is written back,
    // so an empty field stays empty next time.
    if (ajustes.value(QLatin1String(ChaveChequeEspecial), 0).toLongLong() > 0)
        EditChequeEspecial->setText(taxaFormatada(ajustes.value(QLatin1String(ChaveChequeEspecial)).toLongLong()));
    ComboForma->setCurrentIndex(std::clamp(ajustes.value(QLatin1String(ChaveForma), 0).toInt(), 0, 1));
    // The rate's meaning follows the model: per installment for the fixed-rate model, per month
    // otherwise; connected so it changes with the combo.
    const auto nomearTaxa = [this] {
        LabelTaxa->setText(ComboModelo->currentIndex() == 2 ? QStringLiteral("&Taxa (% por parcela):") : QStringLiteral("&Taxa (% ao mês):"));
    };
    nomearTaxa();
    connect(ComboModelo, &QComboBox::currentIndexChanged, this, nomearTaxa);

    // Every button's action goes through executarProtegido.
    connect(BotaoSimular, &QPushButton::clicked, this, [this] { executarProtegido([this] { simular(); }); });
    connect(BotaoCobrir, &QPushButton::clicked, this, [this] { executarProtegido([this] { cobrirNegativos(); }); });
    connect(BotaoLimpar, &QPushButton::clicked, this, [this] { executarProtegido([this] { limpar(); }); });
    connect(BotaoImprimir, &QPushButton::clicked, this, [this] { executarProtegido([this] { imprimir(); }); });
    connect(BotaoExcel, &QPushButton::clicked, this, [this] { executarProtegido([this] { exportar(); }); });
}

void PainelAntecipacao::mostrarPrevisao(const QList<SaldoDoDia>& dias, const QList<ParcelaAntecipavel>& parcelas, const QDate& hoje)
{
    // Kept for every later simulation, coverage and balance; nothing here is reread from
    // elsewhere.
    dias_ = dias;
    parcelas_ = parcelas;
    hoje_ = hoje;
    // Dropping all rows first makes every row new, so no tick from an earlier forecast survives.
    TabelaParcelas->setRowCount(0);
    TabelaParcelas->setRowCount(static_cast<int>(parcelas_.size()));
    for (int i = 0; i < parcelas_.size(); ++i) {
        const ParcelaAntecipavel& p = parcelas_.at(i);
        auto* data = celula(p.data.toString(DataBrasil));
        data->setFlags(data->flags() | Qt::ItemIsUserCheckable);
        data->setCheckState(Qt::Unchecked);
        TabelaParcelas->setItem(i, 0, data);
        // Days from today to the installment's date; negative for a date before today.
        TabelaParcelas->setItem(i, 1, celula(QString::number(hoje_.daysTo(p.data)), true));
        TabelaParcelas->setItem(i, 2, celula(p.valor.formatado(true), true));
        // The form alone, or the form followed by the installment's note.
        TabelaParcelas->setItem(i, 3, celula(p.observacao.isEmpty() ? p.forma : p.forma + QStringLiteral(", ") + p.observacao));
        TabelaParcelas->setItem(i, 4, celula(p.descricao));
    }
    TabelaParcelas->resizeColumnsToContents();
    // A new forecast empties the proposal, its totals and the negative runs, since they were
    // worked out from the old one.
    Proposta.openWithRows(CamposProposta, {});
    LabelResultado->clear();
    TabelaCorridas->setRowCount(0);
}

// The rates as typed; a refused one is named and nothing is worked out. Accepted, they are kept
// for next time.
std::optional<CondicoesAntecipacao> PainelAntecipacao::lerCondicoes()
{
    CondicoesAntecipacao condicoes;
    QString erro;
    // An empty rate gets its own message; an empty overdraft rate, below, is taken as zero.
    if (EditTaxa->text().trimmed().isEmpty()) {
        Dialogos::atual().mensagem(QStringLiteral("Digite a taxa da antecipação, em porcentagem (como 2,5)."));
        EditTaxa->setFocus();
        return std::nullopt;
    }
    // On refusal taxaDeTexto returns no value and erro holds the reason shown after the field's
    // name.
    const std::optional<qint64> taxa = taxaDeTexto(EditTaxa->text(), &erro);
    if (!taxa) {
        Dialogos::atual().mensagem(QStringLiteral("Taxa da antecipação: ") + erro);
        EditTaxa->setFocus();
        return std::nullopt;
    }
    std::optional<qint64> chequeEspecial = 0;
    if (!EditChequeEspecial->text().trimmed().isEmpty()) {
        chequeEspecial = taxaDeTexto(EditChequeEspecial->text(), &erro);
        if (!chequeEspecial) {
            Dialogos::atual().mensagem(QStringLiteral("Taxa do cheque especial: ") + erro);
            EditChequeEspecial->setFocus();
            return std::nullopt;
        }
    }
    // Relies on the combo's items being in the order of the enum.
    condicoes.modelo = static_cast<ModeloAntecipacao>(ComboModelo->currentIndex());
    condicoes.taxa = *taxa;
    condicoes.iof = CheckIof->isChecked();
    condicoes.taxaChequeEspecial = *chequeEspecial;
    // Saved only after both rates parse, including the Antecipar choice, which simular does not
    // use.
    QSettings ajustes = configuracaoDoUsuario();
    ajustes.setValue(QLatin1String(ChaveModelo), ComboModelo->currentIndex());
    ajustes.setValue(QLatin1String(ChaveTaxa), condicoes.taxa);
    ajustes.setValue(QLatin1String(ChaveIof), condicoes.iof);
    ajustes.setValue(QLatin1String(ChaveChequeEspecial), condicoes.taxaChequeEspecial);
    ajustes.setValue(QLatin1String(ChaveForma), ComboForma->currentIndex());
    return condicoes;
}

// The installments ticked, or the amount typed when there is one.
void PainelAntecipacao::simular()
{
    const std::optional<CondicoesAntecipacao> condicoes = lerCondicoes();
    if (!condicoes)
        return;
    // Conditions are read and saved before this check, so they are kept even when nothing can be
    // advanced.
    if (parcelas_.isEmpty()) {
        Dialogos::atual().mensagem(QStringLiteral("Não há parcelas de cartão a receber depois de hoje para antecipar."));
        return;
    }
    const QString valorDigitado = EditValor->text().trimmed();
    // A typed amount wins over ticked installments; ticks are ignored then.
    if (!valorDigitado.isEmpty()) {
        const std::optional<Dinheiro> valor = Dinheiro::deTexto(valorDigitado);
        // A zero, negative or unreadable amount is refused, e.g. "0,00" or "abc".
        if (!valor || *valor <= Dinheiro()) {
            Dialogos::atual().mensagem(QStringLiteral("Valor desejado inválido: digite um valor positivo em reais, como 1.500,00."));
            EditValor->setFocus();
            return;
        }
        const AntecipacaoDeValor resultado = anteciparValor(parcelas_, *valor, hoje_, *condicoes);
        QString titulo = QStringLiteral("Simulação de %1").arg(reais(*valor));
        // falta above zero means all the installments together fall short of the amount; the
        // result is still shown.
        if (resultado.falta > Dinheiro())
            titulo += QStringLiteral(" (as parcelas a receber não chegam ao valor: faltam %1)").arg(reais(resultado.falta));
        mostrarItens(resultado.itens, titulo);
        return;
    }
    QList<int> escolhidas;
    // Row i is installment i, since mostrarPrevisao fills the table in the order of parcelas_, and
    // every row has its item in column 0.
    for (int i = 0; i < TabelaParcelas->rowCount(); ++i)
        if (TabelaParcelas->item(i, 0)->checkState() == Qt::Checked)
            escolhidas << i;
    if (escolhidas.isEmpty()) {
        Dialogos::atual().mensagem(QStringLiteral("Marque as parcelas a antecipar ou digite o valor desejado."));
        return;
    }
    mostrarItens(anteciparEscolhidas(parcelas_, escolhidas, hoje_, *condicoes), QStringLiteral("Simulação das parcelas marcadas"));
}

void PainelAntecipacao::cobrirNegativos()
{
    const std::optional<CondicoesAntecipacao> condicoes = lerCondicoes();
    if (!condicoes)
        return;
    const FormaDeAntecipar forma = ComboForma->currentIndex() == 1 ? FormaDeAntecipar::PorValor : FormaDeAntecipar::ParcelasInteiras;
    // The leading :: calls the free function of the same name rather than this member, which would
    // recurse.
    const PropostaAntecipacao proposta = ::cobrirNegativos(dias_, parcelas_, hoje_, *condicoes, forma);
    // The negative runs are shown even when coverage fails, so both costs stay visible.
    mostrarCorridas(proposta.corridas, *condicoes);
    if (!proposta.semCobertura.isEmpty()) {
        const QString texto = QStringLiteral("As parcelas de cartão a receber não bastam para cobrir ") + diasSemCobertura(proposta.semCobertura)
                              + QLatin1Char('.');
        // The grid is emptied first because an empty mostrarItens clears LabelResultado; setting
        // the text afterwards keeps it. This also sends out empty balances.
        mostrarItens({}, QString());
        LabelResultado->setText(texto);
        Dialogos::atual().mensagem(texto);
        return;
    }
    // No items and no uncovered days means no day from today on is negative.
    if (proposta.itens.isEmpty()) {
        mostrarItens({}, QString());
        LabelResultado->setText(QStringLiteral("Nenhum dia fica negativo a partir de hoje: não há o que cobrir."));
        return;
    }
    mostrarItens(proposta.itens, forma == FormaDeAntecipar::PorValor ? QStringLiteral("Proposta para cobrir os dias negativos (por valor)")
                                                                      : QStringLiteral("Proposta para cobrir os dias negativos (parcelas inteiras)"));
}

void PainelAntecipacao::limpar()
{
    // Only the ticks and the typed amount are cleared; the rates and choices stay.
    for (int i = 0; i < TabelaParcelas->rowCount(); ++i)
        TabelaParcelas->item(i, 0)->setCheckState(Qt::Unchecked);
    EditValor->clear();
    // Empties the grid and the totals and sends out empty balances, dropping the advance from the
    // window.
    mostrarItens({}, QString());
    TabelaCorridas->setRowCount(0);
}

// The items in the grid, their totals under the title, and their balances to the window.
void PainelAntecipacao::mostrarItens(const QList<ItemAntecipado>& itens, const QString& titulo)
{
    QList<QList<QVariant>> linhas;
    for (const ItemAntecipado& item : itens) {
        // item.parcela is an index into parcelas_, the list this proposal was worked out from.
        const ParcelaAntecipavel& p = parcelas_.at(item.parcela);
        const Antecipado& a = item.antecipado;
        // Values in the order of CamposProposta; PARCELA receives the installment's observacao.
        linhas.append({p.data, a.dias, p.descricao, p.forma, p.observacao, QVariant::fromValue(p.valor), QVariant::fromValue(a.valor),
                       QVariant::fromValue(a.recebido), QVariant::fromValue(a.custo)});
    }
    Proposta.openWithRows(CamposProposta, linhas);
    // An empty list means no advance: the label is cleared and an empty balance list is sent out.
    if (itens.isEmpty()) {
        LabelResultado->clear();
        emit saldosMudaram({});
        return;
    }
    const TotaisAntecipacao totais = totaisDaAntecipacao(itens);
    // The arg calls fill the placeholders in turn: title and date for %1 and %2, the count for %3,
    // then the amounts and rates for %4 to %8.
    LabelResultado->setText(QStringLiteral("%1 em %2: %3 parcela(s), antecipados %4. Recebido hoje: %5. Custo: %6. "
                                           "Taxa efetiva: %7 ao mês (juros simples), %8 ao mês (compostos).")
                                .arg(titulo, hoje_.toString(DataBrasil))
                                .arg(itens.size())
                                .arg(reais(totais.valor), reais(totais.recebido), reais(totais.custo), porcento(totais.taxas.simples),
                                     porcento(totais.taxas.composta)));
    // The day balances as they would be with these items advanced, sent out for the rest of the
    // window.
    emit saldosMudaram(saldosComAntecipacao(dias_, parcelas_, itens, hoje_));
}

void PainelAntecipacao::mostrarCorridas(const QList<CorridaNegativa>& corridas, const CondicoesAntecipacao& condicoes)
{
    TabelaCorridas->setRowCount(static_cast<int>(corridas.size()));
    for (int i = 0; i < corridas.size(); ++i) {
        const CorridaNegativa& c = corridas.at(i);
        QString maisBarato;
        // Without an advancing cost the run cannot be covered, so only the overdraft remains. With
        // a cost, the two are compared only when an overdraft rate was given, ties going to
        // advancing; otherwise the column stays empty.
        if (!c.custoAntecipando)
            maisBarato = QStringLiteral("sem cobertura: cheque especial");
        else if (condicoes.taxaChequeEspecial > 0)
            maisBarato = *c.custoAntecipando <= c.custoChequeEspecial ? QStringLiteral("antecipar") : QStringLiteral("cheque especial");
        const QStringList textos = {c.inicio.toString(DataBrasil), c.fim.toString(DataBrasil), c.maiorFalta.formatado(true),
                                    c.custoAntecipando ? c.custoAntecipando->formatado(true) : QStringLiteral("-"),
                                    c.custoChequeEspecial.formatado(true), maisBarato};
        for (int coluna = 0; coluna < textos.size(); ++coluna)
            TabelaCorridas->setItem(i, coluna, celula(textos.at(coluna), coluna >= 2 && coluna <= 4));
    }
    TabelaCorridas->resizeColumnsToContents();
}

void PainelAntecipacao::imprimir()
{
    // An empty grid has nothing to print, so the user is told what to do first.
    if (Proposta.recordCount() == 0) {
        Dialogos::atual().mensagem(QStringLiteral("Simule uma antecipação ou cubra os dias negativos antes de imprimir."));
        return;
    }
    // 9 and 5 to 8 match the number of fields in CamposProposta and the positions of its four
    // money fields.
    imprimirGrade(RvSystem1, *GradeProposta, listagemAntecipacao(hoje_, 9, {5, 6, 7, 8}));
}

void PainelAntecipacao::exportar()
{
    // Same guard as printing: an empty grid is not exported.
    if (Proposta.recordCount() == 0) {
        Dialogos::atual().mensagem(QStringLiteral("Simule uma antecipação ou cubra os dias negativos antes de exportar."));
        return;
    }
    GridToExcelFile(window(), *GradeProposta, QStringLiteral("Antecipação"));
}
