// The acquirer settings dialog over a real database, driven through its controls as the
// administrator would: a portal layout made over a sample file and read back, saved settings
// loaded and changed, the fixed-width statement saving no layout, refusals that keep the dialog
// and what was typed, and samples the reader refuses.
#include "AmbienteTeste.h"
#include "ArquivoTeste.h"
#include "BancoTeste.h"
#include "ConfiguracaoAdquirente.h"
#include "DialogoAdquirente.h"
#include "DialogosGravados.h"
#include "EscritaExtratoCsv.h"
#include "ExtratosTeste.h"
#include "LeituraExtratoTabela.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Declaring the layout as a metatype lets QTest::addColumn<LayoutExtrato> and QFETCH carry whole
// layouts as a column of test data.
Q_DECLARE_METATYPE(LayoutExtrato)

namespace {

using T = TipoLinhaExtrato;

// Finds a descendant by object name at any depth, so controls inside group boxes are found too. A
// missing name stops the whole run with qFatal rather than handing back a null that every caller
// would dereference at once.
template <typename Controle>
Controle* controle(const QWidget& dialogo, const char* nome)
{
    auto* c = dialogo.findChild<Controle*>(QLatin1String(nome));
    if (!c)
        qFatal("o diálogo não tem o controle %s", nome);
    return c;
}

// Sets a combo (by an item's text, or the edit text of an editable one), a line edit or a spin
// box, named "Objeto=valor", as typed or chosen.
void preencher(const QWidget& dialogo, const QStringList& trocas)
{
    for (const QString& troca : trocas) {
        // The name is the text before the first '=' and the value is everything after it. For
        // example, "ComboFormatoData=yyyy-MM-dd" gives the name "ComboFormatoData" and the value
        // "yyyy-MM-dd". The value may be empty, as in "EditTextosPagamento=".
        const QByteArray nome = troca.section(QLatin1Char('='), 0, 0).toLatin1();
        const QString valor = troca.section(QLatin1Char('='), 1);
        // Combos are tried first, then spin boxes. Any other name must be a line edit, so a name
        // matching no control ends the run inside controle.
        if (auto* combo = dialogo.findChild<QComboBox*>(QLatin1String(nome))) {
            // On a combo that is not editable, setCurrentText only selects an existing item, so a
            // misspelt item would go unnoticed. A failure here is reported with the whole
            // "Objeto=valor" pair and returns from this helper, not from the calling test.
            QVERIFY2(combo->isEditable() || combo->findText(valor) >= 0, qPrintable(troca));
            combo->setCurrentText(valor);
        } else if (auto* spin = dialogo.findChild<QSpinBox*>(QLatin1String(nome))) {
            // Non-numeric text becomes 0, and setValue clamps the number to the spin box's range.
            spin->setValue(valor.toInt());
        } else {
            controle<QLineEdit>(dialogo, nome.constData())->setText(valor);
        }
    }
}

// The column is matched against the items' data, not their visible text, so this works whether or
// not a sample has filled in the labels. A column that no item carries makes findData return -1,
// which leaves the combo with no current item.
void escolherColuna(const QWidget& dialogo, const char* combo, int coluna)
{
    QComboBox* c = controle<QComboBox>(dialogo, combo);
    c->setCurrentIndex(c->findData(coluna));
}

// Reads the column kept as the current item's data. The tests expect -1 for a column left
// unchosen.
int colunaEscolhida(const QWidget& dialogo, const char* combo)
{
    return controle<QComboBox>(dialogo, combo)->currentData().toInt();
}

// An item chosen in the combo's list, as a click on it does.
void escolherNaLista(QComboBox* combo, int indice)
{
    // setCurrentIndex alone does not emit activated, which Qt sends only on user interaction.
    // Emitting it by hand runs what a real click runs, which is how the tests see the chosen
    // acquirer's settings loaded.
    combo->setCurrentIndex(indice);
    emit combo->activated(indice);
}

// What every named control of the dialog holds.
QStringList estado(const QWidget& dialogo)
{
    // The snapshot depends on findChildren order, so two snapshots of the same dialog compare
    // entry by entry.
    QStringList valores;
    for (const QComboBox* c : dialogo.findChildren<QComboBox*>())
        valores << c->objectName() + QLatin1Char('=') + c->currentText();
    // Unnamed line edits are left out, since preencher cannot reach them by name.
    for (const QLineEdit* e : dialogo.findChildren<QLineEdit*>())
        if (!e->objectName().isEmpty())
            valores << e->objectName() + QLatin1Char('=') + e->text();
    for (const QSpinBox* s : dialogo.findChildren<QSpinBox*>())
        valores << s->objectName() + QLatin1Char('=') + QString::number(s->value());
    return valores;
}

QStringList textosDaLinha(const QTableWidget& tabela, int linha)
{
    QStringList textos;
    // A missing cell counts as an empty text, so the list always has columnCount entries and
    // compares directly with a row of the sample.
    for (int c = 0; c < tabela.columnCount(); ++c)
        textos << (tabela.item(linha, c) ? tabela.item(linha, c)->text() : QString());
    return textos;
}

// A portal export: a title line, then a payment in three installments and the chargeback of an
// installment of another sale. Amounts and dates as the row's marks write them.
QList<QStringList> celulasDaAmostra(QChar marcaDecimal, const QString& formatoData)
{
    // A dot mark writes plain amounts such as 1234.56. A comma mark writes them with a dot for
    // thousands, such as 1.234,56.
    const bool ponto = marcaDecimal == QLatin1Char('.');
    const auto data = [&](int d) { return dia(d, 3).toString(formatoData); };
    // The first row is the title line that layouts skip with one ignored line. In the rows that
    // follow, columns 3 to 5 hold the gross amount, the fee and the net amount.
    return {
        {"Data da venda", "Tipo", "Bandeira", "Valor bruto", "Taxa", "Valor líquido", "Parcela", "Autorização", "NSU"},
        {data(10), "Crédito", "Visa", ponto ? "1234.56" : "1.234,56", ponto ? "30.86" : "30,86", ponto ? "1203.70" : "1.203,70",
         "1/3", "A1", "000123"},
        {data(11), "Cancelamento", "Master", ponto ? "-80.00" : "-80,00", ponto ? "-2.00" : "-2,00", ponto ? "-78.00" : "-78,00",
         "2/6", "Z9", "9"},
    };
}

QList<LinhaExtrato> linhasDaAmostra()
{
    // These are the lines the reader must produce from every variant of the sample. Amounts are
    // always written with a comma mark, and brands are in capitals, whatever the file held.
    QList<LinhaExtrato> linhas{
        linhaExtrato(T::Pagamento, "VISA", dia(10, 3), {}, {}, "1.234,56", "1.203,70", 1, 3, "A1", "000123"),
        linhaExtrato(T::Estorno, "MASTER", dia(11, 3), {}, {}, "-80,00", "-78,00", 2, 6, "Z9", "9"),
    };
    linhas[0].numeroLinha = 2;
    linhas[1].numeroLinha = 3;
    return linhas;
}

// The sample as an XLSX sheet: the amounts as number cells, the rest as inline texts.
QByteArray amostraXlsx()
{
    QByteArray folha;
    // A dot mark is used here because the amounts become numeric <v> cells.
    const QList<QStringList> celulas = celulasDaAmostra(QLatin1Char('.'), QStringLiteral("dd/MM/yyyy"));
    for (int l = 0; l < celulas.size(); ++l) {
        folha += "<row r=\"" + QByteArray::number(l + 1) + "\">";
        for (int c = 0; c < celulas.at(l).size(); ++c) {
            // Builds the cell reference from the column letter and the 1-based row, for example
            // row index 1 and column 3 give "D2". A single letter covers only 26 columns, and the
            // sample has nine.
            const QByteArray referencia = QByteArray(1, char('A' + c)) + QByteArray::number(l + 1);
            // Escaping keeps characters such as & and < from breaking the sheet's XML.
            const QByteArray texto = celulas.at(l).at(c).toHtmlEscaped().toUtf8();
            // Only data rows (l > 0) in the three amount columns (3 to 5) become number cells. The
            // title row and every other field are inline strings.
            folha += l > 0 && c >= 3 && c <= 5 ? "<c r=\"" + referencia + "\"><v>" + texto + "</v></c>"
                                               : "<c r=\"" + referencia + "\" t=\"inlineStr\"><is><t>" + texto + "</t></is></c>";
        }
        folha += "</row>";
    }
    return zip(partesXlsx(folha));
}

// The layout of the sample's columns, with its types, as the administrator is to choose it.
LayoutExtrato layoutDaAmostra()
{
    LayoutExtrato layout;
    // Column indexes are 0-based and follow the order of the sample's cells.
    layout.colunas = {{ColunaExtrato::DataVenda, 0}, {ColunaExtrato::Tipo, 1},           {ColunaExtrato::Bandeira, 2},
                      {ColunaExtrato::ValorBruto, 3}, {ColunaExtrato::Taxa, 4},          {ColunaExtrato::ValorLiquido, 5},
                      {ColunaExtrato::ParcelaDeTotal, 6}, {ColunaExtrato::Autorizacao, 7}, {ColunaExtrato::Nsu, 8}};
    // "Pagamento" does not appear in the sample. It is here because the dialog is given "Crédito;
    // Pagamento" as the payment texts.
    layout.tiposPorTexto = {{"Crédito", T::Pagamento}, {"Pagamento", T::Pagamento}, {"Cancelamento", T::Estorno}};
    // One ignored line skips the title row.
    layout.linhasIgnoradas = 1;
    return layout;
}

void escolherColunasDaAmostra(const QWidget& dialogo)
{
    // Columns are chosen before the type texts are typed, because the text fields stay disabled
    // until the type column is chosen.
    escolherColuna(dialogo, "ComboDataVenda", 0);
    escolherColuna(dialogo, "ComboTipo", 1);
    escolherColuna(dialogo, "ComboBandeira", 2);
    escolherColuna(dialogo, "ComboValorBruto", 3);
    escolherColuna(dialogo, "ComboTaxa", 4);
    escolherColuna(dialogo, "ComboValorLiquido", 5);
    escolherColuna(dialogo, "ComboParcelaDeTotal", 6);
    escolherColuna(dialogo, "ComboAutorizacao", 7);
    escolherColuna(dialogo, "ComboNsu", 8);
    // The space after ';' is typed on purpose. The layout reloaded later shows
    // "Crédito;Pagamento", so the parts are saved without spaces around them.
    preencher(dialogo, {"EditTextosPagamento=Crédito; Pagamento", "EditTextosEstorno=Cancelamento"});
}

// A fresh database and its connection, the recording dialogs, a folder for the sample files.
struct Cenario
{
    std::unique_ptr<DialogoAdquirente> abrir(const QString& adquirente)
    {
        // The unique_ptr owns the dialog. An empty name opens it for a new acquirer, and show()
        // makes it visible so isVisible can be checked after a refused save.
        auto dialogo = std::make_unique<DialogoAdquirente>(*conexao, adquirente);
        dialogo->show();
        return dialogo;
    }
    // A new portal acquirer "Rede" with the sample's columns chosen, not saved yet.
    std::unique_ptr<DialogoAdquirente> abrirPortalNovo()
    {
        auto dialogo = abrir(QString());
        // The statement text must be an item of its combo, or preencher fails.
        preencher(*dialogo, {"ComboNome=Rede", "ComboExtratos=Planilha do portal (CSV ou XLSX)"});
        escolherColunasDaAmostra(*dialogo);
        return dialogo;
    }
    // The sample chosen in the open-file dialog.
    void abrirAmostra(const QWidget& dialogo, const QByteArray& conteudo, const QString& nome)
    {
        // Each scenario has its own temporary folder. The caller's file name decides the extension
        // the dialog sees.
        const QString caminho = pasta.filePath(nome);
        QVERIFY(gravarArquivo(caminho, conteudo));
        // The path is queued before the click, so the open request made by BotaoArquivo is
        // answered with this sample.
        dialogos.arquivosEscolhidos << caminho;
        controle<QPushButton>(dialogo, "BotaoArquivo")->click();
    }
    // Counts rows straight from the database. This shows a refused save wrote nothing and a
    // changed acquirer replaced its row rather than adding one.
    int adquirentesGravadas() { return conexao->consultar(QStringLiteral("select count(*) from ADQUIRENTESCARTAO")).linhas.at(0).at(0).toInt(); }

    // Members are built in declaration order. banco must come before conexao, whose initializer
    // calls banco.conectar(), and destruction runs in reverse, closing the connection before the
    // database.
    AmbienteTeste ambiente;
    DialogosGravados dialogos;
    BancoTeste banco;
    std::unique_ptr<ConexaoFirebird> conexao = banco.conectar();
    QTemporaryDir pasta;
};

} // namespace

// QtTest runs each private slot as a test, feeding it the rows of the _data slot with the matching
// name.
class TesteDialogoAdquirente : public QObject
{
    Q_OBJECT
private slots:
    void planilhaNovaPelaAmostra_data();
    void planilhaNovaPelaAmostra();
    void configuracaoGravadaCarregadaEAlterada();
    void extratoEletronicoNaoGravaLayout();
    void gravacao_data();
    void gravacao();
    void amostraRecusada_data();
    void amostraRecusada();
};

void TesteDialogoAdquirente::planilhaNovaPelaAmostra_data()
{
    QTest::addColumn<QByteArray>("amostra");
    QTest::addColumn<QStringList>("leitura");   // the reading settings, chosen after the sample is open
    QTest::addColumn<QString>("textoDoBruto");  // the gross amount's column as its combo offers it
    QTest::addColumn<LayoutExtrato>("esperado");

    const QString iso = QStringLiteral("yyyy-MM-dd");
    // The tab-separated row changes every reading setting, so its expected layout records each
    // one.
    LayoutExtrato tabulacao = layoutDaAmostra();
    tabulacao.separador = QLatin1Char('\t');
    tabulacao.codificacao = CodificacaoTexto::Windows1252;
    tabulacao.marcaDecimal = QLatin1Char('.');
    tabulacao.formatoData = iso;
    // Only the ignored lines are set here, yet the expected layout is layoutDaAmostra, which sets
    // no separator, encoding, mark or date format. So the dialog's defaults (semicolon, UTF-8,
    // comma, dd/MM/yyyy) must save the same as the layout's defaults.
    QTest::newRow("CSV com ponto e vírgula, UTF-8")
        << arquivoCsv(celulasDaAmostra(QLatin1Char(','), QStringLiteral("dd/MM/yyyy")), QLatin1Char(';'), CodificacaoTexto::Utf8)
        << QStringList{"SpinLinhasIgnoradas=1"} << QStringLiteral("Coluna 4: 1.234,56") << layoutDaAmostra();
    QTest::newRow("CSV com tabulação, Windows-1252, ponto decimal")
        << arquivoCsv(celulasDaAmostra(QLatin1Char('.'), iso), QLatin1Char('\t'), CodificacaoTexto::Windows1252)
        << QStringList{"ComboSeparador=Tabulação", "ComboCodificacao=Windows-1252", "ComboMarcaDecimal=Ponto",
                       "ComboFormatoData=" + iso, "SpinLinhasIgnoradas=1"}
        << QStringLiteral("Coluna 4: 1234.56") << tabulacao;
    // The XLSX number cell is shown as 1234.56, even though the reading settings are left at their
    // comma default.
    QTest::newRow("XLSX") << amostraXlsx() << QStringList{"SpinLinhasIgnoradas=1"} << QStringLiteral("Coluna 4: 1234.56")
                          << layoutDaAmostra();
}

// A new acquirer whose portal export is read by columns chosen over a sample: the preview splits
// the sample as chosen, the combos show the first line of data, and the layout saved reads the
// sample into the right statement lines.
void TesteDialogoAdquirente::planilhaNovaPelaAmostra()
{
    QFETCH(QByteArray, amostra);
    QFETCH(QStringList, leitura);
    QFETCH(QString, textoDoBruto);
    QFETCH(LayoutExtrato, esperado);
    Cenario cenario;
    auto dialogo = cenario.abrir(QString());
    QCOMPARE(dialogo->windowTitle(), QStringLiteral("Adquirente"));
    // The portal group stays disabled until the portal statement is chosen.
    QVERIFY(!controle<QGroupBox>(*dialogo, "GrupoPlanilha")->isEnabled());
    // With no sample open, the combos offer numbered columns. Item 0 is the "—" entry and item i
    // labels column index i-1 in 1-based form, so item 30 reads "Coluna 30".
    QCOMPARE(controle<QComboBox>(*dialogo, "ComboValorBruto")->itemText(30), QStringLiteral("Coluna 30"));

    preencher(*dialogo, {"ComboNome=Portal Novo", "ComboExtratos=Planilha do portal (CSV ou XLSX)", "SpinTolerancia=3", "SpinCarencia=2"});
    QVERIFY(controle<QGroupBox>(*dialogo, "GrupoPlanilha")->isEnabled());
    // The XLSX row is also saved as .txt and must still preview its three rows.
    cenario.abrirAmostra(*dialogo, amostra, QStringLiteral("amostra.txt"));
    QCOMPARE(cenario.dialogos.pedidosAbrir.size(), 1);
    // Two filters are expected: spreadsheets (including .txt) and all files.
    QCOMPARE(cenario.dialogos.pedidosAbrir.at(0).filtros,
             (QStringList{"Planilhas (*.csv *.xlsx *.txt)", "Todos os arquivos (*)"}));
    // The reading settings are set after the file is open, so the preview must re-read the sample
    // whenever they change.
    preencher(*dialogo, leitura);

    const auto& tabela = *controle<QTableWidget>(*dialogo, "TabelaAmostra");
    // The title line is still shown in the preview, even with one line ignored, giving three rows.
    QCOMPARE(tabela.rowCount(), 3);
    // Only the title row is taken from this call, and it holds no date.
    QCOMPARE(textosDaLinha(tabela, 0), celulasDaAmostra(QLatin1Char(','), QString()).at(0));
    // The cell shows the amount as the file wrote it, which is the part of textoDoBruto after ":
    // ", for example "1.234,56".
    QCOMPARE(tabela.item(1, 3)->text(), textoDoBruto.section(QStringLiteral(": "), 1));
    QCOMPARE(controle<QLabel>(*dialogo, "LabelErroAmostra")->text(), QString());
    QComboBox* bruto = controle<QComboBox>(*dialogo, "ComboValorBruto");
    QCOMPARE(bruto->count(), 10);  // "—" and the sample's nine columns
    // Item 4 names column index 3 in 1-based form, followed by its value on the first line after
    // the ignored ones.
    QCOMPARE(bruto->itemText(4), textoDoBruto);
    QCOMPARE(bruto->itemText(2), QStringLiteral("Coluna 2: Crédito"));

    QVERIFY(!controle<QLineEdit>(*dialogo, "EditTextosPagamento")->isEnabled());
    escolherColunasDaAmostra(*dialogo);
    QVERIFY(controle<QLineEdit>(*dialogo, "EditTextosPagamento")->isEnabled());
    // Once a type column is chosen, the default type combo is disabled.
    QVERIFY(!controle<QComboBox>(*dialogo, "ComboTipoPadrao")->isEnabled());
    controle<QPushButton>(*dialogo, "BotaoGravar")->click();

    QCOMPARE(cenario.dialogos.textos, QStringList());
    QCOMPARE(dialogo->result(), int(QDialog::Accepted));
    QCOMPARE(dialogo->adquirente(), QStringLiteral("Portal Novo"));
    const auto gravada = configuracaoAdquirente(*cenario.conexao, QStringLiteral("Portal Novo"));
    QVERIFY(gravada && gravada->layout);
    // Comparing the text forms first gives a readable difference on failure. The equality check
    // then covers the whole layout.
    QCOMPARE(gravada->layout->paraTexto(), esperado.paraTexto());
    QVERIFY(*gravada->layout == esperado);
    QCOMPARE(gravada->tolerancia.centavos, Dinheiro::deCentavos(3));
    QCOMPARE(gravada->tolerancia.diasDeCarencia, 2);
    // "PK" begins a ZIP archive, so XLSX samples go to the XLSX reader. The CSV samples begin with
    // their title text.
    const QList<LinhaExtrato> lidas = amostra.startsWith("PK") ? lerExtratoXlsx(amostra, *gravada->layout)
                                                               : lerExtratoCsv(amostra, *gravada->layout);
    QCOMPARE(descrever(lidas), descrever(linhasDaAmostra()));
}

// Saved settings come back in the controls, opened by name or chosen in the list; a change is
// saved over them, and Cancel leaves them as they were.
void TesteDialogoAdquirente::configuracaoGravadaCarregadaEAlterada()
{
    Cenario cenario;
    LayoutExtrato layout = layoutDaAmostra();
    // insert replaces the NSU column 8 with 41, which lies beyond the numbered items a dialog
    // offers without a sample.
    layout.colunas.insert(ColunaExtrato::Nsu, 41);  // beyond the columns offered without a sample
    layout.formatoData = QStringLiteral("dd.MM.yyyy");
    gravarConfiguracaoAdquirente(*cenario.conexao, QStringLiteral("Rede"), {layout, {Dinheiro::deCentavos(5), 3}});
    // Cielo is saved with no layout, which the dialog must show as the electronic statement.
    gravarConfiguracaoAdquirente(*cenario.conexao, QStringLiteral("Cielo"), {std::nullopt, {Dinheiro::deCentavos(1), 7}});

    auto dialogo = cenario.abrir(QString());
    QComboBox* nome = controle<QComboBox>(*dialogo, "ComboNome");
    QCOMPARE(nome->count(), 2);
    // Cielo comes first in the list even though it was saved second.
    QCOMPARE(nome->itemText(0), QStringLiteral("Cielo"));
    // Nothing is loaded until a name is picked, so the fields still hold their blanks.
    QCOMPARE(nome->currentText(), QString());
    QCOMPARE(controle<QSpinBox>(*dialogo, "SpinCarencia")->value(), 0);
    escolherNaLista(nome, 1);
    QCOMPARE(controle<QComboBox>(*dialogo, "ComboExtratos")->currentIndex(), 1);
    QCOMPARE(controle<QSpinBox>(*dialogo, "SpinTolerancia")->value(), 5);
    QCOMPARE(controle<QSpinBox>(*dialogo, "SpinCarencia")->value(), 3);
    QCOMPARE(controle<QComboBox>(*dialogo, "ComboFormatoData")->currentText(), QStringLiteral("dd.MM.yyyy"));
    QCOMPARE(controle<QLineEdit>(*dialogo, "EditTextosPagamento")->text(), QStringLiteral("Crédito;Pagamento"));
    QCOMPARE(controle<QComboBox>(*dialogo, "ComboValorBruto")->currentText(), QStringLiteral("Coluna 4"));
    // Column index 41 must be added to the combo, labelled 1-based as "Coluna 42".
    QCOMPARE(controle<QComboBox>(*dialogo, "ComboNsu")->currentText(), QStringLiteral("Coluna 42"));
    // The layout uses the installment-of-total column, so the separate installment combo keeps -1.
    QCOMPARE(colunaEscolhida(*dialogo, "ComboParcela"), -1);
    // Picking Cielo loads its electronic statement over Rede's settings and disables the portal
    // group again.
    escolherNaLista(nome, 0);
    QCOMPARE(controle<QComboBox>(*dialogo, "ComboExtratos")->currentIndex(), 0);
    QCOMPARE(controle<QSpinBox>(*dialogo, "SpinCarencia")->value(), 7);
    QVERIFY(!controle<QGroupBox>(*dialogo, "GrupoPlanilha")->isEnabled());

    // Changed and cancelled: nothing saved.
    auto cancelado = cenario.abrir(QStringLiteral("Rede"));
    preencher(*cancelado, {"SpinTolerancia=9", "ComboExtratos=Extrato eletrônico (posições fixas)"});
    controle<QPushButton>(*cancelado, "BotaoCancelar")->click();
    QCOMPARE(cancelado->result(), int(QDialog::Rejected));
    // Cancel must leave the database as it was, even after the statement type was changed.
    QCOMPARE(configuracaoAdquirente(*cenario.conexao, QStringLiteral("Rede"))->layout->paraTexto(), layout.paraTexto());

    // Changed and saved: the new settings in place of the old ones.
    auto alterado = cenario.abrir(QStringLiteral("Rede"));
    QCOMPARE(controle<QComboBox>(*alterado, "ComboNome")->currentText(), QStringLiteral("Rede"));
    QCOMPARE(controle<QSpinBox>(*alterado, "SpinTolerancia")->value(), 5);
    // -1 drops the fee column. Column 9 adds a payment date column that the sample does not have.
    escolherColuna(*alterado, "ComboTaxa", -1);
    escolherColuna(*alterado, "ComboDataPagamento", 9);
    // The separator combo is editable, so "|" is taken as typed.
    preencher(*alterado, {"SpinTolerancia=9", "ComboSeparador=|", "EditTextosAntecipacao=Antecipação", "EditTextosPagamento=Crédito"});
    controle<QPushButton>(*alterado, "BotaoGravar")->click();
    QCOMPARE(cenario.dialogos.textos, QStringList());
    QCOMPARE(alterado->result(), int(QDialog::Accepted));
    layout.colunas.remove(ColunaExtrato::Taxa);
    layout.colunas.insert(ColunaExtrato::DataPagamento, 9);
    layout.separador = QLatin1Char('|');
    // "Pagamento" disappears because the payment field now holds only "Crédito". The chargeback
    // text is kept from the loaded settings.
    layout.tiposPorTexto = {{"Crédito", T::Pagamento}, {"Antecipação", T::Antecipacao}, {"Cancelamento", T::Estorno}};
    const auto gravada = configuracaoAdquirente(*cenario.conexao, QStringLiteral("Rede"));
    QCOMPARE(gravada->layout->paraTexto(), layout.paraTexto());
    QCOMPARE(gravada->tolerancia.centavos, Dinheiro::deCentavos(9));
    // Two rows remain: Rede was replaced and Cielo was not touched.
    QCOMPARE(cenario.adquirentesGravadas(), 2);
}

// An acquirer switched to the electronic statement keeps no layout, whatever the portal's part of
// the dialog still shows.
void TesteDialogoAdquirente::extratoEletronicoNaoGravaLayout()
{
    Cenario cenario;
    gravarConfiguracaoAdquirente(*cenario.conexao, QStringLiteral("Stone"), {layoutDaAmostra(), {Dinheiro::deCentavos(2), 1}});
    auto dialogo = cenario.abrir(QStringLiteral("Stone"));
    // Switching to the electronic statement disables the portal group but leaves the loaded
    // columns in it.
    preencher(*dialogo, {"ComboExtratos=Extrato eletrônico (posições fixas)", "SpinCarencia=4"});
    QVERIFY(!controle<QGroupBox>(*dialogo, "GrupoPlanilha")->isEnabled());
    controle<QPushButton>(*dialogo, "BotaoGravar")->click();
    QCOMPARE(dialogo->result(), int(QDialog::Accepted));
    const auto gravada = configuracaoAdquirente(*cenario.conexao, QStringLiteral("Stone"));
    QVERIFY(gravada);
    QVERIFY(!gravada->layout);
    // The tolerance was not touched, so its loaded 2 cents is saved again next to the new grace of
    // 4 days.
    QCOMPARE(gravada->tolerancia.centavos, Dinheiro::deCentavos(2));
    QCOMPARE(gravada->tolerancia.diasDeCarencia, 4);
}

void TesteDialogoAdquirente::gravacao_data()
{
    QTest::addColumn<QStringList>("trocas");   // over a valid portal acquirer named "Rede"
    QTest::addColumn<QString>("mensagem");     // empty: saved
    QTest::addColumn<QString>("gravadaComo");  // the name it is saved under

    // The apostrophe must reach the database intact.
    QTest::newRow("nome com aspas") << QStringList{"ComboNome=D'Ávila Pagamentos"} << QString() << QStringLiteral("D'Ávila Pagamentos");
    // The name is saved trimmed.
    QTest::newRow("nome com espaços em volta") << QStringList{"ComboNome=  Rede  "} << QString() << QStringLiteral("Rede");
    // Forty-five characters are saved as the first 40.
    QTest::newRow("nome de 40 caracteres") << QStringList{"ComboNome=" + QString(45, QLatin1Char('x'))} << QString()
                                           << QString(40, QLatin1Char('x'));
    // A name of only spaces counts as empty once trimmed.
    QTest::newRow("nome vazio") << QStringList{"ComboNome=   "} << QStringLiteral("Informe o nome da adquirente.") << QString();
    // "—" is the item that means no column.
    QTest::newRow("sem o valor bruto") << QStringList{"ComboValorBruto=—"}
                                       << QStringLiteral("O layout do extrato não serve: falta a coluna do valor bruto.") << QString();
    // Empty parts between semicolons are dropped, so " ; " gives no text at all.
    QTest::newRow("coluna do tipo sem textos")
        << QStringList{"EditTextosPagamento=", "EditTextosEstorno= ; "}
        << QStringLiteral("O layout do extrato não serve: a coluna do tipo precisa dos textos que ela traz e do tipo de cada um.") << QString();
    // "crédito" clashes with "Crédito" because texts are matched regardless of case. The message
    // quotes the text as the payment field wrote it.
    QTest::newRow("um texto em dois tipos") << QStringList{"EditTextosVenda=crédito"}
                                            << QStringLiteral("O texto \"Crédito\" está em dois tipos: Venda e Pagamento.") << QString();
    QTest::newRow("data sem ano") << QStringList{"ComboFormatoData=dd/MM"}
                                  << QStringLiteral("O layout do extrato não serve: o formato de data \"dd/MM\" precisa de dia (d), mês (M) e ano (yy ou yyyy).")
                                  << QString();
    // Refused by the server: shown, and the dialog stays as it was.
    QTest::newRow("nome fora do WIN1252") << QStringList{"ComboNome=Łódź Pagamentos"}
                                          << QStringLiteral("O texto contém um caractere que o banco de dados (WIN1252) não aceita.")
                                          << QString();
}

// What is saved, and what is refused with its message while the dialog stays open with all that
// was typed and nothing is saved.
void TesteDialogoAdquirente::gravacao()
{
    QFETCH(QStringList, trocas);
    QFETCH(QString, mensagem);
    QFETCH(QString, gravadaComo);
    Cenario cenario;
    auto dialogo = cenario.abrirPortalNovo();
    preencher(*dialogo, trocas);
    // The snapshot is taken after typing and before saving, to be compared after a refusal.
    const QStringList antes = estado(*dialogo);
    controle<QPushButton>(*dialogo, "BotaoGravar")->click();

    if (mensagem.isEmpty()) {
        QCOMPARE(cenario.dialogos.textos, QStringList());
        QCOMPARE(dialogo->result(), int(QDialog::Accepted));
        QCOMPARE(dialogo->adquirente(), gravadaComo);
        QCOMPARE(cenario.adquirentesGravadas(), 1);
        // Listed and loaded by the next opening.
        auto outro = cenario.abrir(QString());
        QComboBox* nome = controle<QComboBox>(*outro, "ComboNome");
        QCOMPARE(nome->itemText(0), gravadaComo);
        escolherNaLista(nome, 0);
        QCOMPARE(controle<QComboBox>(*outro, "ComboExtratos")->currentIndex(), 1);
        QCOMPARE(colunaEscolhida(*outro, "ComboValorBruto"), 3);
        return;
    }
    QCOMPARE(cenario.dialogos.textos.size(), 1);
    // Only the message's first line is compared, so any lines after it are free.
    QCOMPARE(cenario.dialogos.textos.at(0).section(QLatin1Char('\n'), 0, 0), mensagem);
    QVERIFY(dialogo->isVisible());
    // Rejected is also a dialog's result before it is ever closed. It is visibility that shows the
    // dialog stayed open.
    QCOMPARE(dialogo->result(), int(QDialog::Rejected));
    QCOMPARE(cenario.adquirentesGravadas(), 0);
    // A refusal must not clear or change anything the administrator typed.
    QCOMPARE(estado(*dialogo), antes);
}

void TesteDialogoAdquirente::amostraRecusada_data()
{
    QTest::addColumn<QByteArray>("amostra");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QStringList>("correcao");  // settings that read it, if any

    const QList<QStringList> celulas = celulasDaAmostra(QLatin1Char(','), QStringLiteral("dd/MM/yyyy"));
    // The dialog's default encoding is UTF-8, so Windows-1252 bytes are refused until the encoding
    // is changed. That is the only row with a correction.
    QTest::newRow("Windows-1252 lido como UTF-8")
        << arquivoCsv(celulas, QLatin1Char(';'), CodificacaoTexto::Windows1252)
        << QStringLiteral("Linha 1: há bytes que não são texto UTF-8; confira a codificação do layout (talvez seja Windows-1252).")
        << QStringList{"ComboCodificacao=Windows-1252"};
    QTest::newRow("aspas que não se fecham")
        << QByteArray("Data;Valor\r\n10/03/2025;\"1,00\r\n")
        << QStringLiteral("Linha 2: um campo abre aspas que não se fecham até o fim do arquivo.") << QStringList();
    // The "PK" start sends this to the XLSX reader, which then finds no archive.
    QTest::newRow("XLSX danificado") << QByteArray("PK\x03\x04 não é um ZIP de verdade")
                                     << QStringLiteral("O arquivo não é uma planilha XLSX: não é um arquivo compactado (ZIP).") << QStringList();
}

// A sample the reader refuses shows the reader's message under the preview, opens no box, keeps
// the columns chosen and the settings still save.
void TesteDialogoAdquirente::amostraRecusada()
{
    QFETCH(QByteArray, amostra);
    QFETCH(QString, mensagem);
    QFETCH(QStringList, correcao);
    Cenario cenario;
    auto dialogo = cenario.abrirPortalNovo();
    // This time the file is named .csv.
    cenario.abrirAmostra(*dialogo, amostra, QStringLiteral("amostra.csv"));
    preencher(*dialogo, {"SpinLinhasIgnoradas=1"});

    QCOMPARE(controle<QLabel>(*dialogo, "LabelErroAmostra")->text(), mensagem);
    QCOMPARE(controle<QTableWidget>(*dialogo, "TabelaAmostra")->rowCount(), 0);
    // The column chosen earlier stays, labelled without a sample value because no sample was read.
    QCOMPARE(controle<QComboBox>(*dialogo, "ComboValorBruto")->currentText(), QStringLiteral("Coluna 4"));
    // A refused sample is reported in the label only, with no message box.
    QCOMPARE(cenario.dialogos.textos, QStringList());

    LayoutExtrato esperado = layoutDaAmostra();
    if (!correcao.isEmpty()) {
        // With the encoding corrected, the error clears, the three rows come back and the labels
        // carry the sample's values again.
        preencher(*dialogo, correcao);
        QCOMPARE(controle<QLabel>(*dialogo, "LabelErroAmostra")->text(), QString());
        QCOMPARE(controle<QTableWidget>(*dialogo, "TabelaAmostra")->rowCount(), 3);
        QCOMPARE(controle<QComboBox>(*dialogo, "ComboTipo")->currentText(), QStringLiteral("Coluna 2: Crédito"));
        esperado.codificacao = CodificacaoTexto::Windows1252;
    }
    controle<QPushButton>(*dialogo, "BotaoGravar")->click();
    QCOMPARE(cenario.dialogos.textos, QStringList());
    // Saving works despite a refused sample. The saved layout equals layoutDaAmostra apart from
    // the corrected encoding.
    QCOMPARE(configuracaoAdquirente(*cenario.conexao, QStringLiteral("Rede"))->layout->paraTexto(), esperado.paraTexto());
}

// QTEST_MAIN creates the application object that widgets need and runs the slots. The .moc include
// is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TesteDialogoAdquirente)
#include "tst_dialogoadquirente.moc"
