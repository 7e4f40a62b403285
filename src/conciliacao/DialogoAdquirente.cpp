/*
 * Builds and runs the dialog that edits one acquirer's settings. The constructor lays out the
 * controls, fills the name combo from ADQUIRENTESCARTAO and loads the named acquirer's saved
 * settings into them. Opening a sample file keeps its bytes in amostra_. atualizarAmostra then
 * splits its first lines with the layout on screen, keeps the first data line in exemplo_ and
 * refills every column combo from it, holding on to the columns already chosen. Gravar reads the
 * screen back into a ConfiguracaoAdquirente, checks it, saves it and sets adquirente_ before
 * accepting; the database and file steps run inside executarProtegido.
 */
#include "DialogoAdquirente.h"

#include "ConexaoFirebird.h"
#include "ControlesDeJanela.h"
#include "Dialogos.h"
#include "ErroExtrato.h"
#include "GuardaErros.h"
#include "LeituraExtratoTabela.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

// Longest name the name combo accepts, matching the 40 characters importarExtrato keeps of an
// acquirer's name; the combo is sized for half of it.
constexpr int TamanhoNome = 40;
// Data lines asked of the reader beyond the skipped ones: with 3 lines to skip, 13 lines are read
// for the table.
constexpr int LinhasDaAmostra = 10;
// Without a sample the columns are offered by number only.
constexpr int ColunasSemAmostra = 30;

// Pairs a statement field with the object name of the combo that picks its column.
struct ControleColuna
{
    ColunaExtrato coluna;
    const char* nome;  // the combo's object name
};

// One combo per field, laid out in this order three to a row; combosColunas_ is built from this
// list and is what preencherColunas and colunasEscolhidas go through.
constexpr std::array<ControleColuna, 13> Colunas{{
    {ColunaExtrato::DataVenda, "ComboDataVenda"},
    {ColunaExtrato::DataPrevista, "ComboDataPrevista"},
    {ColunaExtrato::DataPagamento, "ComboDataPagamento"},
    {ColunaExtrato::ValorBruto, "ComboValorBruto"},
    {ColunaExtrato::ValorLiquido, "ComboValorLiquido"},
    {ColunaExtrato::Taxa, "ComboTaxa"},
    {ColunaExtrato::Parcela, "ComboParcela"},
    {ColunaExtrato::TotalParcelas, "ComboTotalParcelas"},
    {ColunaExtrato::ParcelaDeTotal, "ComboParcelaDeTotal"},
    {ColunaExtrato::Autorizacao, "ComboAutorizacao"},
    {ColunaExtrato::Nsu, "ComboNsu"},
    {ColunaExtrato::Bandeira, "ComboBandeira"},
    {ColunaExtrato::Tipo, "ComboTipo"},
}};

// A line type with the object name of the edit that holds its texts and the label shown for it,
// which is also its item text in ComboTipoPadrao.
struct ControleTipo
{
    TipoLinhaExtrato tipo;
    const char* nome;  // the line edit's object name
    const char* texto;
};

// The order here is the order of the type edits on screen and of the items of ComboTipoPadrao.
constexpr std::array<ControleTipo, 4> Tipos{{
    {TipoLinhaExtrato::Venda, "EditTextosVenda", "Venda"},
    {TipoLinhaExtrato::Pagamento, "EditTextosPagamento", "Pagamento"},
    {TipoLinhaExtrato::Antecipacao, "EditTextosAntecipacao", "Antecipação"},
    {TipoLinhaExtrato::Estorno, "EditTextosEstorno", "Estorno"},
}};

// Item text for "no column"; its item data is -1, which colunasEscolhidas leaves out.
const QString SemColuna = QStringLiteral("—");

QComboBox* combo(QWidget* pai, const char* nome)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    return c;
}

// Spin box from 0 to maximo, owned by pai.
QSpinBox* spin(QWidget* pai, const char* nome, int maximo)
{
    auto* s = new QSpinBox(pai);
    s->setObjectName(QLatin1String(nome));
    s->setRange(0, maximo);
    return s;
}

// A label read by assistive technology as the name of its control.
QLabel* rotuloDe(QWidget* controle, const QString& texto)
{
    // The label is made under the control's parent, so the control must already have one; its
    // object name is "Label" followed by the control's own.
    QLabel* r = rotulo(controle->parentWidget(), "", texto);
    r->setObjectName(QStringLiteral("Label") + controle->objectName());
    r->setBuddy(controle);
    return r;
}

// "Valor bruto:" out of the column's name for the user.
QString tituloDaColuna(ColunaExtrato coluna)
{
    // Only the first character is upper-cased; the rest keeps the case nomeDaColuna gives.
    const QString nome = nomeDaColuna(coluna);
    return nome.left(1).toUpper() + nome.mid(1) + QLatin1Char(':');
}

void selecionar(QComboBox* c, const QVariant& dado)
{
    // findData gives -1 when no item holds dado; max turns that into the first item, so a value no
    // item offers shows as the first option (for a column combo, no column).
    c->setCurrentIndex(std::max(0, c->findData(dado)));
}

QString nomeDoTipo(TipoLinhaExtrato tipo)
{
    // Only called with types taken from editsTipos_, which is built from Tipos, so the entry found
    // is read directly.
    const auto t = std::find_if(Tipos.begin(), Tipos.end(), [tipo](const ControleTipo& c) { return c.tipo == tipo; });
    return QString::fromUtf8(t->texto);
}

bool ehXlsx(const QByteArray& conteudo)
{
    // Content is taken as XLSX when it starts with these four bytes; anything else is read as CSV
    // text.
    return conteudo.startsWith(QByteArrayLiteral("PK\x03\x04"));
}

} // namespace

DialogoAdquirente::DialogoAdquirente(ConexaoFirebird& conexao, const QString& adquirente, QWidget* pai)
    : QDialog(pai)
    , conexao_(conexao)
{
    setObjectName(QStringLiteral("DialogoAdquirente"));
    setWindowTitle(QStringLiteral("Adquirente"));
    montarControles();
    executarProtegido([&] {
        // Names come sorted from ADQUIRENTESCARTAO.
        const auto nomes = conexao_.consultar(QStringLiteral("select NOME from ADQUIRENTESCARTAO order by NOME"));
        for (const auto& linha : nomes.linhas)
            ComboNome->addItem(linha.at(0).toString());
        // findText gives -1 for a name not in the list, which leaves no item current; setEditText
        // then shows the given name either way.
        ComboNome->setCurrentIndex(ComboNome->findText(adquirente));
        ComboNome->setEditText(adquirente);
        // An empty name keeps the blank controls montarControles left.
        if (!adquirente.isEmpty())
            carregar(adquirente);
    });
    resize(900, 650);
}

QString DialogoAdquirente::adquirente() const
{
    return adquirente_;
}

void DialogoAdquirente::montarControles()
{
    ComboNome = combo(this, "ComboNome");
    // Typing is allowed so a new acquirer can be named, while NoInsert keeps typed names out of
    // the list.
    ComboNome->setEditable(true);
    ComboNome->setInsertPolicy(QComboBox::NoInsert);
    ComboNome->lineEdit()->setMaxLength(TamanhoNome);
    ComboNome->setMinimumContentsLength(TamanhoNome / 2);
    ComboExtratos = combo(this, "ComboExtratos");
    // Index 0 is the fixed-width statement and index 1 the portal sheet; planilha() and mostrar
    // depend on this order.
    ComboExtratos->addItems({QStringLiteral("Extrato eletrônico (posições fixas)"), QStringLiteral("Planilha do portal (CSV ou XLSX)")});
    // Tolerance runs from 0 to 99 cents and grace from 0 to 60 days.
    SpinTolerancia = spin(this, "SpinTolerancia", 99);
    SpinCarencia = spin(this, "SpinCarencia", 60);
    auto* geral = new QGridLayout;
    geral->addWidget(rotuloDe(ComboNome, QStringLiteral("Nome:")), 0, 0);
    geral->addWidget(ComboNome, 0, 1);
    geral->addWidget(rotuloDe(ComboExtratos, QStringLiteral("Extratos:")), 0, 2);
    geral->addWidget(ComboExtratos, 0, 3);
    geral->addWidget(rotuloDe(SpinTolerancia, QStringLiteral("Tolerância (centavos):")), 1, 0);
    geral->addWidget(SpinTolerancia, 1, 1, Qt::AlignLeft);
    geral->addWidget(rotuloDe(SpinCarencia, QStringLiteral("Dias de carência:")), 1, 2);
    geral->addWidget(SpinCarencia, 1, 3, Qt::AlignLeft);
    geral->setColumnStretch(1, 1);
    geral->setColumnStretch(3, 1);

    GrupoPlanilha = new QGroupBox(QStringLiteral("Planilha do portal"), this);
    GrupoPlanilha->setObjectName(QStringLiteral("GrupoPlanilha"));
    QPushButton* botaoArquivo = botaoDeComando(GrupoPlanilha, "BotaoArquivo", QStringLiteral("Arquivo de exemplo..."));
    LabelArquivo = rotulo(GrupoPlanilha, "LabelArquivo", QStringLiteral("Nenhum arquivo de exemplo aberto."));
    ComboSeparador = combo(GrupoPlanilha, "ComboSeparador");
    // Each separator item's data is the character itself, which layoutDaTela reads with at(0).
    ComboSeparador->addItem(QStringLiteral(";"), QStringLiteral(";"));
    ComboSeparador->addItem(QStringLiteral(","), QStringLiteral(","));
    ComboSeparador->addItem(QStringLiteral("Tabulação"), QStringLiteral("\t"));
    ComboSeparador->addItem(QStringLiteral("|"), QStringLiteral("|"));
    ComboCodificacao = combo(GrupoPlanilha, "ComboCodificacao");
    // Encoding items carry the enum as an int, which mostrar matches through selecionar.
    ComboCodificacao->addItem(QStringLiteral("UTF-8"), int(CodificacaoTexto::Utf8));
    ComboCodificacao->addItem(QStringLiteral("Windows-1252"), int(CodificacaoTexto::Windows1252));
    ComboMarcaDecimal = combo(GrupoPlanilha, "ComboMarcaDecimal");
    ComboMarcaDecimal->addItem(QStringLiteral("Vírgula"), QStringLiteral(","));
    ComboMarcaDecimal->addItem(QStringLiteral("Ponto"), QStringLiteral("."));
    ComboFormatoData = combo(GrupoPlanilha, "ComboFormatoData");
    // The date format can be typed, so layoutDaTela reads it through currentText rather than item
    // data.
    ComboFormatoData->setEditable(true);
    ComboFormatoData->setInsertPolicy(QComboBox::NoInsert);
    ComboFormatoData->addItems({QStringLiteral("dd/MM/yyyy"), QStringLiteral("dd/MM/yy"), QStringLiteral("yyyy-MM-dd")});
    SpinLinhasIgnoradas = spin(GrupoPlanilha, "SpinLinhasIgnoradas", 99);
    auto* arquivo = new QHBoxLayout;
    arquivo->addWidget(botaoArquivo);
    arquivo->addWidget(LabelArquivo, 1);
    arquivo->addWidget(rotuloDe(SpinLinhasIgnoradas, QStringLiteral("Linhas a ignorar no começo:")));
    arquivo->addWidget(SpinLinhasIgnoradas);
    auto* leitura = new QHBoxLayout;
    // Each reading control gets a label chosen by which control the loop is on.
    for (QWidget* controle : std::initializer_list<QWidget*>{ComboSeparador, ComboCodificacao, ComboMarcaDecimal, ComboFormatoData}) {
        const QString texto = controle == ComboSeparador      ? QStringLiteral("Separador:")
                              : controle == ComboCodificacao  ? QStringLiteral("Codificação:")
                              : controle == ComboMarcaDecimal ? QStringLiteral("Marca decimal:")
                                                              : QStringLiteral("Formato da data:");
        leitura->addWidget(rotuloDe(controle, texto));
        leitura->addWidget(controle);
        leitura->addSpacing(8);
    }
    leitura->addStretch();

    TabelaAmostra = new QTableWidget(GrupoPlanilha);
    TabelaAmostra->setObjectName(QStringLiteral("TabelaAmostra"));
    TabelaAmostra->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Row height follows the font, with a small margin.
    TabelaAmostra->verticalHeader()->setDefaultSectionSize(TabelaAmostra->fontMetrics().height() + 6);
    TabelaAmostra->setMinimumHeight(120);
    LabelErroAmostra = rotulo(GrupoPlanilha, "LabelErroAmostra", QString());
    LabelErroAmostra->setWordWrap(true);
    LabelErroAmostra->setStyleSheet(QStringLiteral("color: #b00000;"));

    auto* colunas = new QGridLayout;
    constexpr int PorLinha = 3;
    int posicao = 0;
    // Three fields to a row: position 4 lands on row 1, its label in grid column 2 and its combo
    // in column 3.
    for (const ControleColuna& c : Colunas) {
        QComboBox* escolha = combo(GrupoPlanilha, c.nome);
        escolha->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        escolha->setMinimumContentsLength(10);
        combosColunas_.insert(c.coluna, escolha);
        colunas->addWidget(rotuloDe(escolha, tituloDaColuna(c.coluna)), posicao / PorLinha, 2 * (posicao % PorLinha));
        colunas->addWidget(escolha, posicao / PorLinha, 2 * (posicao % PorLinha) + 1);
        ++posicao;
    }
    // Only the combo columns 1, 3 and 5 stretch.
    for (int coluna = 1; coluna < 2 * PorLinha; coluna += 2)
        colunas->setColumnStretch(coluna, 1);

    ComboTipoPadrao = combo(GrupoPlanilha, "ComboTipoPadrao");
    auto* tipoPadrao = new QHBoxLayout;
    tipoPadrao->addWidget(rotuloDe(ComboTipoPadrao, QStringLiteral("Tipo de toda linha, sem coluna de tipo:")));
    tipoPadrao->addWidget(ComboTipoPadrao);
    tipoPadrao->addSpacing(16);
    tipoPadrao->addWidget(rotulo(GrupoPlanilha, "LabelTextosTipos", QStringLiteral("Com coluna de tipo, os textos de cada tipo (separados por \";\"):")));
    tipoPadrao->addStretch();
    auto* tipos = new QHBoxLayout;
    // Each type adds its item to ComboTipoPadrao and gets its own edit, kept in editsTipos_ under
    // its type.
    for (const ControleTipo& t : Tipos) {
        ComboTipoPadrao->addItem(QString::fromUtf8(t.texto), int(t.tipo));
        auto* textos = new QLineEdit(GrupoPlanilha);
        textos->setObjectName(QLatin1String(t.nome));
        textos->setAccessibleName(QStringLiteral("Textos do tipo %1").arg(QString::fromUtf8(t.texto)));
        editsTipos_.insert(t.tipo, textos);
        tipos->addWidget(rotuloDe(textos, QString::fromUtf8(t.texto) + QLatin1Char(':')));
        tipos->addWidget(textos, 1);
    }

    auto* planilha = new QVBoxLayout(GrupoPlanilha);
    planilha->addLayout(arquivo);
    planilha->addLayout(leitura);
    planilha->addWidget(rotuloDe(TabelaAmostra, QStringLiteral("Primeiras linhas do arquivo de exemplo:")));
    planilha->addWidget(TabelaAmostra, 1);
    planilha->addWidget(LabelErroAmostra);
    planilha->addLayout(colunas);
    planilha->addLayout(tipoPadrao);
    planilha->addLayout(tipos);

    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* botaoGravar = botoes->button(QDialogButtonBox::Ok);
    botaoGravar->setObjectName(QStringLiteral("BotaoGravar"));
    botaoGravar->setText(QStringLiteral("Gravar"));
    QPushButton* cancelar = botoes->button(QDialogButtonBox::Cancel);
    cancelar->setObjectName(QStringLiteral("BotaoCancelar"));
    cancelar->setText(QStringLiteral("Cancelar"));

    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(geral);
    tudo->addWidget(GrupoPlanilha, 1);
    tudo->addWidget(botoes);

    // carregar runs when the user picks a name from the list.
    connect(ComboNome, &QComboBox::activated, this, [this](int indice) { executarProtegido([&] { carregar(ComboNome->itemText(indice)); }); });
    connect(ComboExtratos, &QComboBox::currentIndexChanged, this, [this] { atualizarHabilitacao(); });
    connect(botaoArquivo, &QPushButton::clicked, this, [this] { executarProtegido([this] { escolherArquivo(); }); });
    // Separator and encoding change how the sample splits, so they read it again; decimal mark and
    // date format do not touch the table.
    for (QComboBox* c : {ComboSeparador, ComboCodificacao})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { executarProtegido([this] { atualizarAmostra(); }); });
    connect(SpinLinhasIgnoradas, &QSpinBox::valueChanged, this, [this] { executarProtegido([this] { atualizarAmostra(); }); });
    // Choosing or clearing the Tipo column switches between the default type and the type texts.
    connect(combosColunas_.value(ColunaExtrato::Tipo), &QComboBox::currentIndexChanged, this, [this] { atualizarHabilitacao(); });
    // gravar closes the dialog only when it reaches accept.
    connect(botoes, &QDialogButtonBox::accepted, this, [this] { executarProtegido([this] { gravar(); }); });
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Offers the numbered columns, with none chosen, before any settings are loaded.
    preencherColunas({});
}

// The saved settings of the acquirer, or the blank ones of a new acquirer.
void DialogoAdquirente::carregar(const QString& nome)
{
    mostrar(configuracaoAdquirente(conexao_, nome).value_or(ConfiguracaoAdquirente{}));
}

void DialogoAdquirente::mostrar(const ConfiguracaoAdquirente& configuracao)
{
    // Without a saved layout the sheet controls still show a default LayoutExtrato, and
    // ComboExtratos is set to the fixed-width kind.
    const LayoutExtrato layout = configuracao.layout.value_or(LayoutExtrato{});
    ComboExtratos->setCurrentIndex(configuracao.layout ? 1 : 0);
    SpinTolerancia->setValue(static_cast<int>(configuracao.tolerancia.centavos.centavos()));
    SpinCarencia->setValue(configuracao.tolerancia.diasDeCarencia);
    // A separator no item offers is kept as it was saved.
    if (ComboSeparador->findData(QString(layout.separador)) < 0)
        ComboSeparador->addItem(QString(layout.separador), QString(layout.separador));
    selecionar(ComboSeparador, QString(layout.separador));
    selecionar(ComboCodificacao, int(layout.codificacao));
    selecionar(ComboMarcaDecimal, QString(layout.marcaDecimal));
    ComboFormatoData->setEditText(layout.formatoData);
    SpinLinhasIgnoradas->setValue(layout.linhasIgnoradas);
    selecionar(ComboTipoPadrao, int(layout.tipoPadrao));
    // tiposPorTexto maps each text to its type; inverting it gathers each type's texts, which are
    // joined by ';' into that type's edit in the form textosDosTipos splits again.
    QMap<TipoLinhaExtrato, QStringList> textos;
    for (auto [texto, tipo] : layout.tiposPorTexto.asKeyValueRange())
        textos[tipo] << texto;
    for (auto [tipo, edit] : editsTipos_.asKeyValueRange())
        edit->setText(textos.value(tipo).join(QLatin1Char(';')));
    // Columns are filled last, against whatever sample exemplo_ holds at that point.
    preencherColunas(layout.colunas);
}

void DialogoAdquirente::escolherArquivo()
{
    const QString caminho = Dialogos::atual().abrirArquivo(
        {this, QStringLiteral("Arquivo de exemplo da adquirente"),
         {QStringLiteral("Planilhas (*.csv *.xlsx *.txt)"), QStringLiteral("Todos os arquivos (*)")}, QString()});
    // An empty path means the user cancelled.
    if (caminho.isEmpty())
        return;
    QFile arquivo(caminho);
    // A failed open keeps the previous sample and its table.
    if (!arquivo.open(QIODevice::ReadOnly)) {
        LabelErroAmostra->setText(QStringLiteral("O arquivo %1 não pôde ser lido: %2").arg(caminho, arquivo.errorString()));
        LabelErroAmostra->show();
        return;
    }
    // The whole file is kept so that a later change of separator, encoding or skipped lines can
    // read it again without asking for it.
    amostra_ = arquivo.readAll();
    LabelArquivo->setText(QFileInfo(caminho).fileName() + (ehXlsx(amostra_) ? QStringLiteral(" (XLSX)") : QStringLiteral(" (CSV)")));
    atualizarAmostra();
}

// The sample's first lines as the chosen separator and encoding split them, the lines to skip in
// gray. A sample the reader refuses shows the reader's reason under the table, and the columns
// go back to their numbers; nothing chosen is lost.
void DialogoAdquirente::atualizarAmostra()
{
    const int ignoradas = SpinLinhasIgnoradas->value();
    QList<QStringList> linhas;
    LabelErroAmostra->clear();
    if (!amostra_.isEmpty()) {
        try {
            // Asks for the skipped lines plus LinhasDaAmostra. CSV is split with the layout on
            // screen; XLSX is read without it.
            linhas = ehXlsx(amostra_) ? primeirasLinhasXlsx(amostra_, ignoradas + LinhasDaAmostra)
                                      : primeirasLinhasCsv(amostra_, layoutDaTela(), ignoradas + LinhasDaAmostra);
        } catch (const ErroExtrato& erro) {
            // After a refusal linhas stays empty, so the table and exemplo_ empty as well.
            LabelErroAmostra->setText(erro.mensagem());
        }
    }
    LabelErroAmostra->setVisible(!LabelErroAmostra->text().isEmpty());
    int colunas = 0;
    for (const QStringList& linha : linhas)
        colunas = std::max(colunas, static_cast<int>(linha.size()));
    TabelaAmostra->clear();
    TabelaAmostra->setRowCount(static_cast<int>(linhas.size()));
    TabelaAmostra->setColumnCount(colunas);
    QStringList titulos;
    for (int c = 1; c <= colunas; ++c)
        titulos << QStringLiteral("Coluna %1").arg(c);
    TabelaAmostra->setHorizontalHeaderLabels(titulos);
    for (int l = 0; l < linhas.size(); ++l)
        for (int c = 0; c < linhas.at(l).size(); ++c) {
            auto* celula = new QTableWidgetItem(linhas.at(l).at(c));
            if (l < ignoradas)
                celula->setForeground(Qt::gray);
            TabelaAmostra->setItem(l, c, celula);
        }
    TabelaAmostra->resizeColumnsToContents();
    // value gives an empty list when the sample has no line past the skipped ones, and the combos
    // then offer numbered columns only.
    exemplo_ = linhas.value(ignoradas);
    // The current choices are read before the combos are cleared, which is how they survive the
    // refill.
    preencherColunas(colunasEscolhidas());
}

// Each field's combo: no column, or a column by its number and, with a sample, the text the
// sample's first line of data has in it. The columns chosen stay chosen.
void DialogoAdquirente::preencherColunas(const QMap<ColunaExtrato, int>& escolhidas)
{
    // With a sample the combos offer as many columns as its data line has; without one,
    // ColunasSemAmostra.
    const int oferecidas = exemplo_.isEmpty() ? ColunasSemAmostra : static_cast<int>(exemplo_.size());
    for (auto [campo, escolha] : combosColunas_.asKeyValueRange()) {
        const int escolhida = escolhidas.value(campo, -1);
        escolha->clear();
        escolha->addItem(SemColuna, -1);
        // A chosen column beyond that count is still offered: a saved index 34 without a sample
        // gives items up to "Coluna 35".
        for (int c = 0; c < std::max(oferecidas, escolhida + 1); ++c) {
            // value gives empty text past the end of the sample, and such a column is shown by its
            // number only.
            const QString texto = exemplo_.value(c).simplified();
            escolha->addItem(texto.isEmpty() ? QStringLiteral("Coluna %1").arg(c + 1) : QStringLiteral("Coluna %1: %2").arg(c + 1).arg(texto), c);
        }
        // Item data is the zero-based column index; -1 selects no column.
        selecionar(escolha, escolhida);
    }
    atualizarHabilitacao();
}

// The portal's settings only for an acquirer read from its portal's export; the texts of the
// types only with a column of the type, the type of every line only without one.
void DialogoAdquirente::atualizarHabilitacao()
{
    GrupoPlanilha->setEnabled(planilha());
    // currentData is -1 when no column is chosen for the type.
    const bool comTipo = combosColunas_.value(ColunaExtrato::Tipo)->currentData().toInt() >= 0;
    ComboTipoPadrao->setEnabled(!comTipo);
    for (QLineEdit* edit : editsTipos_)
        edit->setEnabled(comTipo);
}

QMap<ColunaExtrato, int> DialogoAdquirente::colunasEscolhidas() const
{
    QMap<ColunaExtrato, int> colunas;
    // Fields without a column are left out, so contains() on the result tells whether a field is
    // read at all.
    for (auto [campo, escolha] : combosColunas_.asKeyValueRange())
        if (escolha->currentData().toInt() >= 0)
            colunas.insert(campo, escolha->currentData().toInt());
    return colunas;
}

// Every text typed for a type, in the order typed.
QList<std::pair<QString, TipoLinhaExtrato>> DialogoAdquirente::textosDosTipos() const
{
    QList<std::pair<QString, TipoLinhaExtrato>> textos;
    // Goes type by type in the map's key order, and within a type in the order typed. Each text is
    // trimmed and blank ones are dropped: " venda ; ;x" gives "venda" and "x".
    for (auto [tipo, edit] : editsTipos_.asKeyValueRange())
        for (const QString& texto : edit->text().split(QLatin1Char(';')))
            if (!texto.trimmed().isEmpty())
                textos.append({texto.trimmed(), tipo});
    return textos;
}

LayoutExtrato DialogoAdquirente::layoutDaTela() const
{
    LayoutExtrato layout;
    layout.colunas = colunasEscolhidas();
    // Type texts are taken only when a Tipo column is chosen, so texts left in the disabled edits
    // are not saved.
    if (layout.colunas.contains(ColunaExtrato::Tipo))
        for (const auto& [texto, tipo] : textosDosTipos())
            layout.tiposPorTexto.insert(texto, tipo);
    // tipoPadrao is set even when a Tipo column is chosen.
    layout.tipoPadrao = static_cast<TipoLinhaExtrato>(ComboTipoPadrao->currentData().toInt());
    // Every separator and decimal mark item carries a one-character string, and only its first
    // character is kept.
    layout.separador = ComboSeparador->currentData().toString().at(0);
    layout.codificacao = static_cast<CodificacaoTexto>(ComboCodificacao->currentData().toInt());
    layout.marcaDecimal = ComboMarcaDecimal->currentData().toString().at(0);
    layout.linhasIgnoradas = SpinLinhasIgnoradas->value();
    layout.formatoData = ComboFormatoData->currentText().trimmed();
    return layout;
}

bool DialogoAdquirente::planilha() const
{
    // Index 1 is the portal sheet item added in montarControles.
    return ComboExtratos->currentIndex() == 1;
}

void DialogoAdquirente::gravar()
{
    // The name is trimmed before the check, so spaces alone count as no name.
    const QString nome = ComboNome->currentText().trimmed();
    if (nome.isEmpty()) {
        Dialogos::atual().mensagem(QStringLiteral("Informe o nome da adquirente."));
        return;
    }
    ConfiguracaoAdquirente configuracao;
    // Tolerance and grace days are saved for both kinds of statement.
    configuracao.tolerancia = {Dinheiro::deCentavos(SpinTolerancia->value()), SpinCarencia->value()};
    if (planilha()) {
        const LayoutExtrato layout = layoutDaTela();
        // The reader compares the texts without regard to case: one text under two types would
        // leave the type of its lines to chance.
        if (layout.colunas.contains(ColunaExtrato::Tipo)) {
            QMap<QString, TipoLinhaExtrato> vistos;
            for (const auto& [texto, tipo] : textosDosTipos()) {
                // Case-folded keys make "Venda" and "VENDA" the same text; the same text twice
                // under one type passes.
                const auto visto = vistos.constFind(texto.toCaseFolded());
                if (visto != vistos.cend() && *visto != tipo) {
                    Dialogos::atual().mensagem(QStringLiteral("O texto \"%1\" está em dois tipos: %2 e %3.")
                                                   .arg(texto, nomeDoTipo(*visto), nomeDoTipo(tipo)));
                    return;
                }
                vistos.insert(texto.toCaseFolded(), tipo);
            }
        }
        try {
            // A refusal from conferir is shown, nothing is saved, and the dialog stays open.
            layout.conferir();
        } catch (const ErroExtrato& erro) {
            Dialogos::atual().mensagem(erro.mensagem());
            return;
        }
        // Only a sheet acquirer gets a layout; a fixed-width one is saved without one, and mostrar
        // shows that as ComboExtratos index 0.
        configuracao.layout = layout;
    }
    gravarConfiguracaoAdquirente(conexao_, nome, configuracao);
    // adquirente_ is set and the dialog accepted only after the save call returns.
    adquirente_ = nome;
    accept();
}
