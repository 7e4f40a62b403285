/*
 * Reconciles a month's card installments with the imported acquirer statements and lets the user
 * confirm or undo the payments it finds. The constructor builds the filters, the buttons, the grid
 * and the two footer tables, then calls recalcular. recalcular reads the whole month into mes_
 * through conciliarMes and refreshes the acquirer and brand combos and the list of files. mostrar
 * filters mes_ into linhas_ and fills the grid and totals from it. The grid's colours, Confirmar
 * and Desfazer all index mes_ through linhas_, and import, confirm, undo and the acquirer dialog
 * each end in recalcular, so both are rebuilt from the database after every write.
 */
#include "UnitConciliacaoCartoes.h"

#include "Cartoes.h"
#include "ConfiguracaoAdquirente.h"
#include "ConfirmacaoConciliacao.h"
#include "ControlesDeJanela.h"
#include "DBGrid.h"
#include "DialogoAdquirente.h"
#include "Dialogos.h"
#include "ErroExtrato.h"
#include "GridToExcelFile.h"
#include "GuardaErros.h"
#include "ImpressaoArquivo.h"
#include "ImprimeGrade.h"
#include "LeituraExtratoFixo.h"
#include "LeituraExtratoTabela.h"
#include "UDM.h"
#include "ValoresGlobais.h"
#include "Vencimentos.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Format of the grid's money fields: thousands grouped, two decimals.
const QString DinheiroAgrupado = QStringLiteral("##,##0.00");
// First item of every filter combo; filtro reads index 0 as no filter, so it must stay at index 0.
const QString Todas = QStringLiteral("Todas");

// All 19 fields are calculated: the rows are built in mostrar, and each row must list its 19
// values in exactly this order, for installments and statement-only lines alike.
const QList<Campo> CamposLinhas = {
    Campo::calculado(QStringLiteral("SITUACAO"), TipoCampo::Texto, 16),  Campo::calculado(QStringLiteral("ADQUIRENTE"), TipoCampo::Texto, 40), Campo::calculado(QStringLiteral("BANDEIRA"), TipoCampo::Texto, 20),
    Campo::calculado(QStringLiteral("FORMA"), TipoCampo::Texto, 30),     Campo::calculado(QStringLiteral("VENDA"), TipoCampo::Data),           Campo::calculado(QStringLiteral("PARCELA"), TipoCampo::Texto, 7),
    Campo::calculado(QStringLiteral("BRUTO"), TipoCampo::Dinheiro),      Campo::calculado(QStringLiteral("PREVISTO"), TipoCampo::Data),        Campo::calculado(QStringLiteral("ESPERADO"), TipoCampo::Dinheiro),
    Campo::calculado(QStringLiteral("PAGOEM"), TipoCampo::Data),         Campo::calculado(QStringLiteral("PAGO"), TipoCampo::Dinheiro),        Campo::calculado(QStringLiteral("DIFERENCA"), TipoCampo::Dinheiro),
    Campo::calculado(QStringLiteral("TAXAACIMA"), TipoCampo::Dinheiro),  Campo::calculado(QStringLiteral("DIAS"), TipoCampo::Inteiro),         Campo::calculado(QStringLiteral("CONFIRMACAO"), TipoCampo::Texto, 20),
    Campo::calculado(QStringLiteral("EXTRATO"), TipoCampo::Texto, 250),  Campo::calculado(QStringLiteral("LINHA"), TipoCampo::Inteiro),        Campo::calculado(QStringLiteral("NSU"), TipoCampo::Texto, 30),
    Campo::calculado(QStringLiteral("AUTORIZACAO"), TipoCampo::Texto, 30),
};

// Order of the states in the Situação combo and in the totals table; a state missing here never
// shows in the totals.
const QList<EstadoConciliacao> Estados = {
    EstadoConciliacao::Conciliado, EstadoConciliacao::TaxaDivergente, EstadoConciliacao::DataDivergente, EstadoConciliacao::Antecipado,
    EstadoConciliacao::Estornado,  EstadoConciliacao::NaoPago,        EstadoConciliacao::AReceber,       EstadoConciliacao::SoNoExtrato,
};

QVariant dinheiro(const Dinheiro& d)
{
    return QVariant::fromValue(d);
}

// An invalid date becomes NULL, so the cell stays blank.
QVariant dataOuNula(const QDate& d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

// Read-only footer table: no row headers, 22-pixel rows, columns sized to their contents and the
// last one stretched.
QTableWidget* tabela(QWidget* pai, const char* nome, const QStringList& titulos)
{
    auto* t = new QTableWidget(0, static_cast<int>(titulos.size()), pai);
    t->setObjectName(QLatin1String(nome));
    t->setHorizontalHeaderLabels(titulos);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    t->verticalHeader()->setDefaultSectionSize(22);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

// Replaces all the rows, so a shorter list drops the old extra rows; column 0 holds the label, and
// every other column is right-aligned as a number.
void preencher(QTableWidget* t, const QList<QStringList>& linhas)
{
    t->setRowCount(static_cast<int>(linhas.size()));
    for (int i = 0; i < linhas.size(); ++i)
        for (int c = 0; c < linhas.at(i).size(); ++c) {
            auto* item = new QTableWidgetItem(linhas.at(i).at(c));
            if (c > 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            t->setItem(i, c, item);
        }
}

// The statement file a name of a content: a ZIP (an XLSX) by its signature, whatever its name.
QList<LinhaExtrato> lerArquivo(const QByteArray& conteudo, const ConfiguracaoAdquirente& configuracao)
{
    // With no saved layout the statement is a fixed-width electronic file. With a layout, content
    // that starts with the ZIP local-file signature is read as XLSX and anything else as CSV, a
    // .txt included.
    if (!configuracao.layout)
        return lerExtratoFixo(conteudo);
    if (conteudo.startsWith("PK\x03\x04"))
        return lerExtratoXlsx(conteudo, *configuracao.layout);
    return lerExtratoCsv(conteudo, *configuracao.layout);
}

// Whether the row was confirmed; an installment the card pass has not written yet cannot be.
QString confirmacao(const ConciliacaoDoMes& mes, const ParcelaEsperada& p, const ResultadoParcela& r)
{
    // Only a row with its own code can hold a confirmation. Code 0 with gravar set means the
    // result has something to write but no row exists for it yet; anything else gives an empty
    // cell.
    if (p.codPagPed != 0 && mes.esperadas.ligados.contains(p.codPagPed))
        return QStringLiteral("Confirmado");
    return p.codPagPed == 0 && r.gravar ? QStringLiteral("Aguarda a passagem") : QString();
}

// The refusal reasons, one per line, for the end of the result message.
QString recusados(const ResultadoGravacao& gravacao)
{
    QStringList motivos;
    for (const PagamentoRecusado& r : gravacao.recusados)
        motivos << r.motivo;
    return motivos.join(QLatin1Char('\n'));
}

} // namespace

TFormConciliacaoCartoes::TFormConciliacaoCartoes(QWidget* parent)
    : JanelaDeNegocio(parent)
    , Linhas(QStringLiteral("ConciliacaoCartoes"), DM->SQLConnection1, QString())
{
    setObjectName(QStringLiteral("FormConciliacaoCartoes"));
    setWindowTitle(QStringLiteral("   ZUK Administrativo - Conciliação de Cartões - Competência: ") + Competencia.texto());
    // Day/month/year for the three date fields, and the grouped format for the five money fields.
    for (const char* nome : {"VENDA", "PREVISTO", "PAGOEM"})
        Linhas.setFieldFormat(QLatin1String(nome), QStringLiteral("dd/mm/yyyy"));
    for (const char* nome : {"BRUTO", "ESPERADO", "PAGO", "DIFERENCA", "TAXAACIMA"})
        Linhas.setFieldFormat(QLatin1String(nome), DinheiroAgrupado);

    LabelMes = rotulo(this, "LabelMes", QStringLiteral("Mês:"));
    // The month starts at the competence's first day; if there is none, at today's date.
    const QDate primeiro = primeiroDiaDaCompetencia(Competencia);
    EditMes = campoDeMes(this, "EditMes", primeiro.isValid() ? primeiro : QDate::currentDate());
    LabelMes->setBuddy(EditMes);
    LabelAdquirente = rotulo(this, "LabelAdquirente", QStringLiteral("Adquirente:"));
    ComboAdquirente = new QComboBox(this);
    ComboAdquirente->setObjectName(QStringLiteral("ComboAdquirente"));
    ComboAdquirente->setMinimumContentsLength(18);
    LabelAdquirente->setBuddy(ComboAdquirente);
    LabelBandeira = rotulo(this, "LabelBandeira", QStringLiteral("Bandeira:"));
    ComboBandeira = new QComboBox(this);
    ComboBandeira->setObjectName(QStringLiteral("ComboBandeira"));
    // Starts with three brands; recalcular adds any other brand the statements name.
    ComboBandeira->addItems({Todas, QStringLiteral("VISA"), QStringLiteral("MASTER"), QStringLiteral("AMEX")});
    LabelBandeira->setBuddy(ComboBandeira);
    LabelSituacao = rotulo(this, "LabelSituacao", QStringLiteral("Situação:"));
    ComboSituacao = new QComboBox(this);
    ComboSituacao->setObjectName(QStringLiteral("ComboSituacao"));
    ComboSituacao->addItem(Todas);
    // Each state's enum value is stored as item data; filtro casts it back.
    for (EstadoConciliacao estado : Estados)
        ComboSituacao->addItem(textoDoEstado(estado), static_cast<int>(estado));
    LabelSituacao->setBuddy(ComboSituacao);

    BotaoImportar = botaoDeComando(this, "BotaoImportar", QStringLiteral("Importar extrato"));
    BotaoAdquirente = botaoDeComando(this, "BotaoAdquirente", QStringLiteral("Adquirente..."));
    BotaoConfirmar = botaoDeComando(this, "BotaoConfirmar", QStringLiteral("Confirmar"));
    BotaoDesfazer = botaoDeComando(this, "BotaoDesfazer", QStringLiteral("Desfazer"));
    BitBtn13 = botaoDeComando(this, "BitBtn13", QStringLiteral("Imprimir"));
    btn1 = botaoDeComando(this, "btn1", QStringLiteral("Excel"), QStringLiteral("color: darkgreen;"));
    BitBtn1 = botaoSair(this);
    LabelExtratos = rotulo(this, "LabelExtratos", QString());
    LabelExtratos->setWordWrap(true);

    DBGrid1 = new DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSomenteLeitura(true);
    // Opened with no rows before binding, so the grid has its fields; the grid's column order
    // differs from the field order (ADQUIRENTE shows near the end).
    Linhas.openWithRows(CamposLinhas, {});
    DBGrid1->ligar(Linhas, {
                               {QStringLiteral("SITUACAO"), QStringLiteral("Situação"), 115},
                               {QStringLiteral("BANDEIRA"), QStringLiteral("Bandeira"), 70},
                               {QStringLiteral("FORMA"), QStringLiteral("Forma"), 125},
                               {QStringLiteral("VENDA"), QStringLiteral("Venda"), 80, {}, Qt::AlignCenter},
                               {QStringLiteral("PARCELA"), QStringLiteral("Parcela"), 55, {}, Qt::AlignCenter},
                               {QStringLiteral("BRUTO"), QStringLiteral("Bruto da venda"), 95},
                               {QStringLiteral("PREVISTO"), QStringLiteral("Previsto"), 80, {}, Qt::AlignCenter},
                               {QStringLiteral("ESPERADO"), QStringLiteral("Líquido previsto"), 105},
                               {QStringLiteral("PAGOEM"), QStringLiteral("Pago em"), 80, {}, Qt::AlignCenter},
                               {QStringLiteral("PAGO"), QStringLiteral("Líquido pago"), 95},
                               {QStringLiteral("DIFERENCA"), QStringLiteral("Diferença"), 80},
                               {QStringLiteral("TAXAACIMA"), QStringLiteral("Taxa acima"), 75},
                               {QStringLiteral("DIAS"), QStringLiteral("Dias"), 40},
                               {QStringLiteral("CONFIRMACAO"), QStringLiteral("Confirmação"), 120},
                               {QStringLiteral("ADQUIRENTE"), QStringLiteral("Adquirente"), 110},
                               {QStringLiteral("EXTRATO"), QStringLiteral("Extrato"), 130},
                               {QStringLiteral("LINHA"), QStringLiteral("Linha"), 50},
                               {QStringLiteral("NSU"), QStringLiteral("NSU"), 90},
                               {QStringLiteral("AUTORIZACAO"), QStringLiteral("Autorização"), 90},
                           });
    // What needs a look stands out: money short, a day off, nothing paid, only in the statement.
    DBGrid1->modelo()->corDoTexto = [this](int linha) {
        // A row index past linhas_ gets the default colour.
        if (linha >= linhas_.size())
            return QColor();
        const LinhaDoMes& l = linhas_.at(linha);
        // parcela below 0 marks a statement-only line, which falls to the default branch.
        // Conciliado and AReceber keep the default colour, DataDivergente and Antecipado are dark
        // blue, and every other state is dark red.
        const EstadoConciliacao estado = l.parcela >= 0 ? mes_.conciliacao.resultado.parcelas.at(l.parcela).estado : EstadoConciliacao::SoNoExtrato;
        switch (estado) {
        case EstadoConciliacao::Conciliado:
        case EstadoConciliacao::AReceber:
            return QColor();
        case EstadoConciliacao::DataDivergente:
        case EstadoConciliacao::Antecipado:
            return QColor(0x1f, 0x4e, 0x79);
        default:
            return QColor(0xb0, 0, 0);
        }
    };

    TabelaTotais = tabela(this, "TabelaTotais", {QStringLiteral("Situação"), QStringLiteral("Quantidade"), QStringLiteral("Líquido previsto"),
                                                 QStringLiteral("Líquido pago")});
    TabelaPerdas = tabela(this, "TabelaPerdas", {QStringLiteral("Bandeira"), QStringLiteral("Mês do pagamento"), QStringLiteral("Parcelas"),
                                                 QStringLiteral("Perda com taxa acima do contrato")});
    auto* rotuloTotais = rotulo(this, "LabelTotais", QStringLiteral("Totais por situação"));
    rotuloTotais->setBuddy(TabelaTotais);
    auto* rotuloPerdas = rotulo(this, "LabelPerdas", QStringLiteral("Taxa divergente: perdas por bandeira e mês"));
    rotuloPerdas->setBuddy(TabelaPerdas);

    // Filters on the first row and commands on the second; the stretch pushes print, Excel and
    // exit to the right.
    auto* filtros = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{LabelMes, EditMes, LabelAdquirente, ComboAdquirente, LabelBandeira, ComboBandeira,
                                                       LabelSituacao, ComboSituacao})
        filtros->addWidget(w);
    filtros->addStretch();
    auto* comandos = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{BotaoImportar, BotaoAdquirente, BotaoConfirmar, BotaoDesfazer})
        comandos->addWidget(w);
    comandos->addStretch();
    for (QWidget* w : std::initializer_list<QWidget*>{BitBtn13, btn1, BitBtn1})
        comandos->addWidget(w);
    auto* rodape = new QGridLayout;
    rodape->addWidget(rotuloTotais, 0, 0);
    rodape->addWidget(rotuloPerdas, 0, 1);
    rodape->addWidget(TabelaTotais, 1, 0);
    rodape->addWidget(TabelaPerdas, 1, 1);
    auto* baixo = new QWidget(this);
    baixo->setLayout(rodape);
    // The grid takes three parts of the height and the footer one.
    auto* divisao = new QSplitter(Qt::Vertical, this);
    divisao->addWidget(DBGrid1);
    divisao->addWidget(baixo);
    divisao->setStretchFactor(0, 3);
    divisao->setStretchFactor(1, 1);
    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(filtros);
    tudo->addLayout(comandos);
    tudo->addWidget(LabelExtratos);
    tudo->addWidget(divisao, 1);

    // Turns a member action into a slot that runs it through executarProtegido.
    const auto protegido = [this](void (TFormConciliacaoCartoes::*acao)()) { return [this, acao] { executarProtegido([this, acao] { (this->*acao)(); }); }; };
    // A new month rereads the database. The combos only call mostrar, which works from the mes_
    // already read. activated fires on user choices only, so refilling the combos in recalcular
    // does not call mostrar again.
    connect(EditMes, &QDateEdit::dateChanged, this, protegido(&TFormConciliacaoCartoes::recalcular));
    for (QComboBox* combo : {ComboAdquirente, ComboBandeira, ComboSituacao})
        connect(combo, &QComboBox::activated, this, protegido(&TFormConciliacaoCartoes::mostrar));
    connect(BotaoImportar, &QPushButton::clicked, this, protegido(&TFormConciliacaoCartoes::importar));
    connect(BotaoAdquirente, &QPushButton::clicked, this, protegido(&TFormConciliacaoCartoes::editarAdquirente));
    connect(BotaoConfirmar, &QPushButton::clicked, this, protegido(&TFormConciliacaoCartoes::confirmar));
    connect(BotaoDesfazer, &QPushButton::clicked, this, protegido(&TFormConciliacaoCartoes::desfazer));
    connect(BitBtn13, &QPushButton::clicked, this, protegido(&TFormConciliacaoCartoes::imprimir));
    connect(btn1, &QPushButton::clicked, this,
            [this] { executarProtegido([this] { GridToExcelFile(parentWidget(), *DBGrid1, QStringLiteral("Conciliação de cartões")); }); });

    // The first reading also goes through executarProtegido, as the slots do.
    resize(1180, 720);
    centralizarNaTela();
    executarProtegido([this] { recalcular(); });
}

QDate TFormConciliacaoCartoes::hoje() const
{
    // hojeFixo_ when it is valid, otherwise today; conciliarMes gets it as the reference day.
    return hojeFixo_.isValid() ? hojeFixo_ : QDate::currentDate();
}

// The acquirers with saved settings or imported statements, after "Todas".
void TFormConciliacaoCartoes::preencherAdquirentes(const QString& escolher)
{
    // The choice survives the refill. If it no longer exists, findText gives -1 and max turns that
    // into 0, so "Todas" is selected.
    const QString atual = escolher.isEmpty() ? ComboAdquirente->currentText() : escolher;
    // The union drops duplicate names and sorts by them, so a name that is saved and also in
    // statements appears once.
    const auto r = DM->SQLConnection1.conexao().consultar(
        QStringLiteral("select NOME from ADQUIRENTESCARTAO union select distinct ADQUIRENTE from EXTRATOSCARTAO order by 1"));
    ComboAdquirente->clear();
    ComboAdquirente->addItem(Todas);
    for (const auto& l : r.linhas)
        ComboAdquirente->addItem(l.at(0).toString());
    ComboAdquirente->setCurrentIndex(std::max(0, ComboAdquirente->findText(atual)));
}

FiltroConciliacao TFormConciliacaoCartoes::filtro() const
{
    FiltroConciliacao f;
    // Each field is set only when its combo is past "Todas".
    if (ComboAdquirente->currentIndex() > 0)
        f.adquirente = ComboAdquirente->currentText();
    if (ComboBandeira->currentIndex() > 0)
        f.bandeira = ComboBandeira->currentText();
    // The item data stored when the combo was filled.
    if (ComboSituacao->currentIndex() > 0)
        f.estado = static_cast<EstadoConciliacao>(ComboSituacao->currentData().toInt());
    return f;
}

void TFormConciliacaoCartoes::recalcular()
{
    // Another station may have added an acquirer or imported a statement meanwhile.
    preencherAdquirentes(QString());
    // The whole month is read again, expected installments and statement lines alike.
    mes_ = conciliarMes(DM->SQLConnection1.conexao(), EditMes->date(), hoje());
    // Brands the statements name that no form has are offered too.
    for (const ExtratoDaAdquirente& extrato : mes_.extratos.adquirentes)
        for (const LinhaExtrato& l : extrato.linhas) {
            // Brands are only added, never removed; an empty brand is skipped.
            const QString bandeira = bandeiraDoExtrato(l.bandeira);
            if (!bandeira.isEmpty() && ComboBandeira->findText(bandeira) < 0)
                ComboBandeira->addItem(bandeira);
        }
    // origens is keyed by line number, so one file appears once per line; vistos keeps one name
    // per file key.
    QStringList arquivos;
    QSet<int> vistos;
    for (const OrigemLinha& origem : mes_.extratos.origens)
        if (!vistos.contains(origem.codExtrato)) {
            vistos.insert(origem.codExtrato);
            arquivos << origem.arquivo;
        }
    arquivos.sort();
    // The message says unpaid installments show as "Não pago" when no statement covers the month.
    LabelExtratos->setText(arquivos.isEmpty()
                               ? QStringLiteral("Nenhum extrato importado traz linhas deste mês: as parcelas vencidas aparecem como \"Não pago\".")
                               : QStringLiteral("Extratos com linhas deste mês: ") + arquivos.join(QStringLiteral(", ")));
    mostrar();
}

void TFormConciliacaoCartoes::mostrar()
{
    const FiltroConciliacao f = filtro();
    // Kept so that the colours, Confirmar and Desfazer act on exactly the rows shown.
    linhas_ = linhasDoMes(mes_, f);
    const ResultadoConciliacao& resultado = mes_.conciliacao.resultado;
    QList<QList<QVariant>> linhas;
    linhas.reserve(linhas_.size());
    const auto origem = [&](int numero) { return mes_.extratos.origens.value(numero); };
    // The lines are numbered across acquirers: one table finds any of them.
    QHash<int, const LinhaExtrato*> linhaDoNumero;
    // Line numbers are unique across all acquirers, so one table keyed by number finds any line.
    for (const ExtratoDaAdquirente& e : mes_.extratos.adquirentes)
        for (const LinhaExtrato& l : e.linhas)
            linhaDoNumero.insert(l.numeroLinha, &l);
    for (const LinhaDoMes& l : linhas_) {
        if (l.parcela >= 0) {
            const ParcelaEsperada& p = mes_.esperadas.parcelas.at(l.parcela);
            const ResultadoParcela& r = resultado.parcelas.at(l.parcela);
            // Picks the statement line to show: the reversal first, then the payment, then the
            // sale. For example, linhaEstorno 0 and linhaPagamento 12 give 12. Zero means no line,
            // which leaves the file, line, NSU and authorization cells empty.
            const int numero = r.linhaEstorno ? r.linhaEstorno : r.linhaPagamento ? r.linhaPagamento : r.linhaVenda;
            const LinhaExtrato* linha = linhaDoNumero.value(numero);
            // Without a real payment date, the paid and difference cells stay blank.
            const bool pago = r.dataReal.isValid();
            // The day count matters only when a date is off or missing.
            const bool mostraDias = r.estado == EstadoConciliacao::DataDivergente || r.estado == EstadoConciliacao::NaoPago
                                    || r.estado == EstadoConciliacao::Antecipado;
            linhas.append({textoDoEstado(r.estado), mes_.conciliacao.adquirenteDaParcela.at(l.parcela), bandeiraDaForma(p.formaPagamento),
                           p.formaPagamento, dataOuNula(p.dataVenda), QStringLiteral("%1/%2").arg(p.parcela).arg(p.totalParcelas),
                           dinheiro(p.valorBrutoVenda), dataOuNula(p.dataPrevista), dinheiro(p.valorLiquidoEsperado), dataOuNula(r.dataReal),
                           pago ? dinheiro(r.liquidoReal) : QVariant(), pago ? dinheiro(r.diferencaLiquido) : QVariant(),
                           r.estado == EstadoConciliacao::TaxaDivergente ? dinheiro(r.diferencaTaxa) : QVariant(),
                           mostraDias ? QVariant(r.dias) : QVariant(),
                           confirmacao(mes_, p, r),
                           numero ? origem(numero).arquivo : QString(), numero ? QVariant(origem(numero).numLinha) : QVariant(),
                           linha ? linha->nsu : QString(), linha ? linha->autorizacao : QString()});
        } else {
            // sobra indexes both the statement-only lines and their acquirers.
            const LinhaExtrato& s = resultado.soNoExtrato.at(l.sobra);
            linhas.append({textoDoEstado(EstadoConciliacao::SoNoExtrato), mes_.conciliacao.adquirenteDaSobra.at(l.sobra),
                           bandeiraDoExtrato(s.bandeira), QString(), dataOuNula(s.dataVenda),
                           QStringLiteral("%1/%2").arg(s.parcela).arg(s.totalParcelas), dinheiro(s.valorBruto), dataOuNula(s.dataPrevista),
                           QVariant(), dataOuNula(s.dataPagamento), dinheiro(s.valorLiquido), QVariant(), QVariant(), QVariant(), QString(),
                           origem(s.numeroLinha).arquivo, origem(s.numeroLinha).numLinha, s.nsu, s.autorizacao});
        }
    }
    // Reopening the dataset replaces the grid's rows.
    Linhas.openWithRows(CamposLinhas, linhas);

    // Same filter as the grid, so the footer totals match the rows shown.
    const ResultadoConciliacao totais = totaisDoMes(mes_, f);
    QList<QStringList> linhasTotais;
    // In the order of Estados, skipping any state that has no total.
    for (EstadoConciliacao estado : Estados)
        if (totais.totais.contains(estado)) {
            const TotalDoEstado& t = totais.totais.value(estado);
            linhasTotais << QStringList{textoDoEstado(estado), QString::number(t.quantidade), t.esperado.formatado(true), t.real.formatado(true)};
        }
    preencher(TabelaTotais, linhasTotais);
    QList<QStringList> linhasPerdas;
    for (const PerdaNaTaxa& p : totais.perdas)
        linhasPerdas << QStringList{p.bandeira, p.competencia, QString::number(p.parcelas), p.valor.formatado(true)};
    preencher(TabelaPerdas, linhasPerdas);
}

void TFormConciliacaoCartoes::importar()
{
    // A statement is stored under one acquirer's name and read with its layout, so "Todas" cannot
    // import.
    if (ComboAdquirente->currentIndex() <= 0) {
        Dialogos::atual().mensagem(QStringLiteral("Escolha em \"Adquirente\" de qual adquirente é o extrato antes de importá-lo. "
                                                  "Uma adquirente nova é cadastrada em \"Adquirente...\"."));
        return;
    }
    const QString adquirente = ComboAdquirente->currentText();
    ConexaoFirebird& conexao = DM->SQLConnection1.conexao();
    // Without saved settings there is no way to tell how the file is laid out.
    const std::optional<ConfiguracaoAdquirente> configuracao = configuracaoAdquirente(conexao, adquirente);
    if (!configuracao) {
        Dialogos::atual().mensagem(
            QStringLiteral("A adquirente %1 não tem configuração gravada. Cadastre-a em \"Adquirente...\" antes de importar.").arg(adquirente));
        return;
    }
    PedidoAbrir pedido;
    pedido.dono = this;
    pedido.titulo = QStringLiteral("Importar extrato de ") + adquirente;
    // The file dialog's filters follow the kind of reader that will be used.
    pedido.filtros = configuracao->layout
                         ? QStringList{QStringLiteral("Planilhas (*.csv *.xlsx *.txt)"), QStringLiteral("Todos os arquivos (*)")}
                         : QStringList{QStringLiteral("Extratos eletrônicos (*.txt *.cie *.edi *.ret)"), QStringLiteral("Todos os arquivos (*)")};
    const std::optional<ArquivoAberto> arquivo = abrirArquivoEscolhido(pedido);
    if (!arquivo)
        return;
    const QByteArray& conteudo = arquivo->conteudo;
    const QString& nome = arquivo->nome;
    QList<LinhaExtrato> linhas;
    // A reading error stores nothing and only tells the user; exceptions of any other type are not
    // caught here.
    try {
        linhas = lerArquivo(conteudo, *configuracao);
    } catch (const ErroExtrato& erro) {
        Dialogos::atual().mensagem(QStringLiteral("O extrato %1 não foi importado; nada foi gravado.\n%2").arg(nome, erro.mensagem()));
        return;
    }
    // A file with no statement lines is not stored.
    if (linhas.isEmpty()) {
        Dialogos::atual().mensagem(QStringLiteral("O arquivo %1 não tem nenhuma linha de extrato; nada foi gravado.").arg(nome));
        return;
    }
    // When importarExtrato refuses the file (same content already imported, or a text too long for
    // its column), the steps below do not run.
    importarExtrato(conexao, {adquirente, nome, impressaoDoArquivo(conteudo), linhas}, {NomeUsuario.texto(), EstacaoUsuario.texto()});
    QDate primeira, ultima;
    // First and last day among the lines, skipping lines without a date. For example, lines dated
    // 03, 01 and 15 give 01 to 15. If no line has a date, both stay invalid and print as empty.
    for (const LinhaExtrato& l : linhas) {
        const QDate dia = dataDaLinhaDoExtrato(l);
        if (!dia.isValid())
            continue;
        primeira = primeira.isValid() ? std::min(primeira, dia) : dia;
        ultima = ultima.isValid() ? std::max(ultima, dia) : dia;
    }
    // Rereads before the message, so the new lines are already in the grid.
    recalcular();
    Dialogos::atual().mensagem(QStringLiteral("Extrato %1 importado: %2 linhas, de %3 a %4.")
                                   .arg(nome)
                                   .arg(linhas.size())
                                   .arg(primeira.toString(QStringLiteral("dd/MM/yyyy")), ultima.toString(QStringLiteral("dd/MM/yyyy"))));
}

void TFormConciliacaoCartoes::editarAdquirente()
{
    // The current acquirer is edited; with "Todas" selected, the dialog gets an empty name.
    DialogoAdquirente dialogo(DM->SQLConnection1.conexao(), ComboAdquirente->currentIndex() > 0 ? ComboAdquirente->currentText() : QString(),
                              this);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    // recalcular refills the combo with the current choice; the next call then selects the
    // acquirer the dialog saved, and mostrar refilters with it.
    recalcular();
    preencherAdquirentes(dialogo.adquirente());
    mostrar();
}

void TFormConciliacaoCartoes::confirmar()
{
    // Restricts the month to the rows shown, so only the filtered list is confirmed.
    const ParteDoMes parte = parteDoMes(mes_, linhas_);
    int aGravar = 0;
    // Counts only results to be written that have a row of their own; "Aguarda a passagem" lines
    // are left out.
    for (qsizetype i = 0; i < parte.resultado.parcelas.size(); ++i)
        if (parte.resultado.parcelas.at(i).gravar && parte.esperadas.parcelas.at(i).codPagPed != 0)
            ++aGravar;
    if (aGravar == 0) {
        Dialogos::atual().mensagem(QStringLiteral("Nenhum pagamento da lista tem valor ou data a confirmar."));
        return;
    }
    if (!Dialogos::atual().confirmar(QStringLiteral("Confirmar %1 pagamento(s) da lista? O valor pago e a data de pagamento de cada um "
                                                    "passam a ser os do extrato; \"Desfazer\" os devolve.")
                                         .arg(aGravar)))
        return;
    // The line origins are passed so each confirmation can record its file and line.
    const ResultadoGravacao gravacao =
        confirmarConciliacao(DM->SQLConnection1.conexao(), parte.esperadas, parte.resultado, mes_.extratos.origens, NomeUsuario.texto());
    recalcular();
    Dialogos::atual().mensagem(QStringLiteral("%1 pagamento(s) confirmado(s).").arg(gravacao.gravados)
                               + (gravacao.recusados.isEmpty() ? QString() : QLatin1Char('\n') + recusados(gravacao)));
}

void TFormConciliacaoCartoes::desfazer()
{
    // Only confirmed rows shown in the list. Keyed by code, so a row that appears twice is undone
    // once.
    QHash<int, LigacaoConciliacao> ligados;
    for (const LinhaDoMes& l : linhas_) {
        const int codigo = l.parcela >= 0 ? mes_.esperadas.parcelas.at(l.parcela).codPagPed : 0;
        if (codigo != 0 && mes_.esperadas.ligados.contains(codigo))
            ligados.insert(codigo, mes_.esperadas.ligados.value(codigo));
    }
    if (ligados.isEmpty()) {
        Dialogos::atual().mensagem(QStringLiteral("Nenhum pagamento da lista foi confirmado pela conciliação."));
        return;
    }
    if (!Dialogos::atual().confirmar(QStringLiteral("Desfazer a confirmação de %1 pagamento(s) da lista? Cada um volta a ter o valor pago "
                                                    "e a data de pagamento de antes.")
                                         .arg(ligados.size())))
        return;
    const ResultadoGravacao gravacao = desfazerConciliacao(DM->SQLConnection1.conexao(), ligados);
    recalcular();
    Dialogos::atual().mensagem(QStringLiteral("%1 confirmação(ões) desfeita(s).").arg(gravacao.gravados)
                               + (gravacao.recusados.isEmpty() ? QString() : QLatin1Char('\n') + recusados(gravacao)));
}

void TFormConciliacaoCartoes::imprimir()
{
    // Landscape listing of the grid, titled with the month as MM/yyyy.
    imprimirGrade(RvSystem1, *DBGrid1, LayoutListagem{QStringLiteral("Conciliação de Cartões - Mês: ") + EditMes->date().toString(QStringLiteral("MM/yyyy")),
                                QPageLayout::Landscape, 0.38, 7.0, 14, 56, {5, 7, 9, 10, 11, 12}});
}
