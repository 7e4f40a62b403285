/*
 * Qt Test cases for the payables window TFormCtaPagar, each run against a test database seeded
 * with its own SQL statements. Every case builds a Janela, which hands the seed statements and a
 * competência to JanelaTeste. The case then clicks buttons, triggers menu actions or types keys.
 * It checks the grid, the four total labels, the dialog texts collected in dialogos.textos and the
 * rows read back from the server through a fresh connection. Data-driven cases pair a _data slot,
 * which declares columns and rows, with the slot that fetches them; answers to confirmations are
 * queued in dialogos.respostasConfirmacao before the action that asks.
 */
#include "BancoTeste.h"
#include "DBComboBox.h"
#include "DBEdit.h"
#include "DBGrid.h"
#include "DialogosGravados.h"
#include "JanelaTeste.h"
#include "ReportUiGravada.h"
#include "GeracaoMensal.h"
#include "UDM.h"
#include "UnitCtaPagar.h"
#include "ValoresGlobais.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <latch>
#include <thread>

namespace {

// Grid column indices used by coluna() and the selection checks; column 0 holds the due date.
constexpr int ColunaDescricao = 1;
constexpr int ColunaValor = 2;
constexpr int ColunaSituacao = 3;

// Builds one CTAPAGAR insert with CODPLANOCT 0 and SITUACAO 'Atualizado (pagar)'. An empty
// vencimento becomes SQL null; any other value is quoted. A non-empty extra appends the DATAPAGTO
// and VALORPAGO columns and puts extra verbatim after the last value.
QString conta(int codigo, const QString& descricao, const QString& valor, const QString& vencimento,
              const QString& competencia = QStringLiteral("03/2024"), const QString& extra = QString())
{
    // %1 takes the optional column names and %2 the key; the multi-arg call then fills %3 to %7.
    // For example, conta(3, "DAS", "1234.56", "2024-03-05", "03/2024", "'2024-03-04', 1234.56")
    // yields "... SITUACAO, DATAPAGTO, VALORPAGO) values (3, 0, 'DAS', 1234.56, '2024-03-05',
    // '03/2024', 'Atualizado (pagar)', '2024-03-04', 1234.56)".
    return QStringLiteral("insert into CTAPAGAR (CODCTAPAGAR, CODPLANOCT, DESCRICAO, VALOR, VENCIMENTO, COMPETENCIA, SITUACAO%1) "
                          "values (%2, 0, '%3', %4, %5, '%6', 'Atualizado (pagar)'%7)")
        .arg(extra.isEmpty() ? QString() : QStringLiteral(", DATAPAGTO, VALORPAGO"))
        .arg(codigo)
        .arg(descricao, valor, vencimento.isEmpty() ? QStringLiteral("null") : QLatin1Char('\'') + vencimento + QLatin1Char('\''),
             competencia, extra.isEmpty() ? QString() : QStringLiteral(", ") + extra);
}

// Three payables of March 2024, one of February due in March, and the window shown on 03/2024.
const QStringList MesDeMarco = {
    conta(1, QStringLiteral("Aluguel"), QStringLiteral("4500"), QStringLiteral("2024-03-05")),
    conta(2, QStringLiteral("Luz"), QStringLiteral("300.50"), QStringLiteral("2024-03-20")),
    conta(3, QStringLiteral("DAS"), QStringLiteral("1234.56"), QStringLiteral("2024-03-05"), QStringLiteral("03/2024"),
          QStringLiteral("'2024-03-04', 1234.56")),
    conta(4, QStringLiteral("Água de fevereiro"), QStringLiteral("80"), QStringLiteral("2024-03-05"), QStringLiteral("02/2024")),
};

// Test fixture: the payables window opened on a seeded database, plus helpers that read the grid,
// the total labels and the server tables as plain strings, so they can be compared with
// QStringList literals.
struct Janela : JanelaTeste<TFormCtaPagar>
{
    // Defaults to the March seed shown on 03/2024, the scenario most cases start from.
    explicit Janela(const QStringList& preparo = MesDeMarco, const QString& competencia = QStringLiteral("03/2024"))
        : JanelaTeste(preparo, competencia)
    {
    }
    // Reads the display text of column c for every model row, in grid order. With no rows it
    // returns an empty list.
    QStringList coluna(int c = ColunaDescricao)
    {
        QStringList textos;
        for (int linha = 0; linha < grade().model()->rowCount(); ++linha)
            textos << grade().model()->index(linha, c).data().toString();
        return textos;
    }
    // Always in this order: despesa total, total a pagar, total pago, a pagar até final do ano.
    // For the March seed that is 4500 + 300,50 + 1234,56 + 80 = 6.115,06 for the first figure and
    // 4500 + 300,50 + 80 = 4.880,50 for the second.
    QStringList totais()
    {
        return {janela->DespesaTotal->text(), janela->TotalAPagar->text(), janela->TotalPago->text(),
                janela->APagarAteFinalAno->text()};
    }
    // Runs sql on a new connection, so it sees only what the window has already stored. Each row
    // becomes its values joined by '|'.
    QStringList noServidor(const QString& sql)
    {
        QStringList linhas;
        for (const auto& l : banco.conectar()->consultar(sql).linhas) {
            QStringList valores;
            // Dates come out as ISO text and Dinheiro as formatado(false). Anything else goes
            // through toString, so a null column shows as an empty field, e.g.
            // "5|0|Contador|1500,00|2024-03-25|03/2024|Pago|Honorários||".
            for (const QVariant& v : l)
                valores << (v.metaType() == QMetaType::fromType<QDate>() ? v.toDate().toString(Qt::ISODate)
                            : v.metaType() == QMetaType::fromType<Dinheiro>() ? v.value<Dinheiro>().formatado(false)
                                                                               : v.toString());
            linhas << valores.join(QLatin1Char('|'));
        }
        return linhas;
    }
    // Makes the row with this DESCRICAO current in ContasP. A failed QVERIFY here returns only
    // from this helper, so the calling test goes on.
    void irPara(const QString& descricao) { QVERIFY(dm.ContasP.locate(QStringLiteral("DESCRICAO"), descricao)); }
    // True when the focus is on w or on one of its children; a combo box can hand its focus to an
    // inner editor.
    static bool focoEm(const QWidget* w)
    {
        const QWidget* foco = QApplication::focusWidget();
        return foco == w || w->isAncestorOf(foco);
    }
    // Every column that the panel can fill, in key order, so a whole-table comparison catches any
    // stray insert or update.
    QStringList todasAsContas()
    {
        return noServidor(QStringLiteral("select CODCTAPAGAR, CODPLANOCT, DESCRICAO, VALOR, VENCIMENTO, COMPETENCIA, SITUACAO, "
                                         "OBSERVACOES, DATAPAGTO, VALORPAGO from CTAPAGAR order by 1"));
    }
    // "Incluir uma nova despesa", then the description and the due date typed into the panel;
    // the focus is left in the due date.
    void incluirComVencimento(const QString& descricao, const QString& vencimento)
    {
        // A simulated mouse click rather than click(), so the press goes through the widget's own
        // event handling.
        QTest::mouseClick(janela->BitBtn7, Qt::LeftButton);
        digitar(descricao);
        // The description is in DBEdit1 after the click; the due date is typed straight into
        // DBEdit4, skipping the value.
        janela->DBEdit4->setFocus();
        digitar(vencimento);
    }

};

// Title expected for 03/2024, including its three leading spaces.
const QString TituloMarco = QStringLiteral("   ZUK Administrativo - Contas a Pagar - Competência: 03/2024");

} // namespace

// One private slot per case. QTest runs each slot ending in _data to fill the rows of the slot
// with the same name without the suffix.
class TesteCtaPagar : public QObject
{
    Q_OBJECT
private slots:
    void aberturaEAtivacao();
    void mesSemContasDeixaOsTotaisIniciais();
    void ordens_data();
    void ordens();
    void deslocarMes_data();
    void deslocarMes();
    void filtroDoDia();
    void mensagensDosTotais();
    void quitarECancelar_data();
    void quitarECancelar();
    void menusNumaListaVazia();
    void geracao_data();
    void geracao();
    void geracaoDuasVezesEDespesasManuais();
    void geracaoDeixaDeForaDiasQueNaoSaoDoMes();
    void avisoDeMuitasDespesasSemDiaDoMes();
    void geracaoQueFalhaNumaLinha();
    void duasEstacoesGerandoOMesmoMes();
    void novaDespesa();
    void novaDespesaConfereOMesDoVencimento_data();
    void novaDespesaConfereOMesDoVencimento();
    void novaDespesaDeOutraCompetenciaSaiDaLista();
    void novaDespesaCanceladaERecusada();
    void painelAbertoNaoDeixaOutroComandoMexerNaLista();
    void escNoPainelCancelaAInclusao();
    void vencimentoForaDoMesAvisaUmaVezENaoPrendeOsBotoes_data();
    void vencimentoForaDoMesAvisaUmaVezENaoPrendeOsBotoes();
    void fecharComPainelAbertoPerguntaOQueFazer_data();
    void fecharComPainelAbertoPerguntaOQueFazer();
    void fechar();
    void excluirAUltimaZeraOsTotais();
    void mesRecusadoPeloServidorNaoMuda();
};

// Checks how the window first appears on 03/2024: geometry, column titles and widths, the choices
// of the Situação column, the focus and selected column, the popup menu, the labels and the first
// list and totals.
void TesteCtaPagar::aberturaEAtivacao()
{
    Janela j;
    QVERIFY(j.ativa());
    TFormCtaPagar& w = *j.janela;
    QCOMPARE(w.windowTitle(), TituloMarco);
    QCOMPARE(w.size(), QSize(1153, 687));
    QCOMPARE(w.LabelCompetencia->text(), QStringLiteral("03/2024"));
    QStringList titulos;
    QList<int> larguras;
    for (int c = 0; c < j.grade().colunas().size(); ++c) {
        titulos << j.grade().colunas().at(c).titulo;
        larguras << j.grade().columnWidth(c);
    }
    // Seven grid columns in this order; the widths on the next check line up with these titles by
    // index.
    QCOMPARE(titulos, (QStringList{"Vencimento", "Despesa", "Valor R$", "Situação", "Val pago", "Data Pagto", "Observações"}));
    QCOMPARE(larguras, (QList<int>{80, 244, 100, 140, 100, 80, 269}));
    QCOMPARE(j.grade().colunas().at(ColunaSituacao).listaEscolha,
             (QStringList{"Pago", "Atualizado (pagar)", "Aguardar atualização", "Débito automático", "Ver observação"}));
    QCOMPARE(QApplication::focusWidget(), j.janela->DBGrid1);
    // The grid opens with the Situação column selected, not the first one.
    QCOMPARE(j.grade().selectedIndex(), ColunaSituacao);
    QStringList menu;
    for (QAction* a : w.PopupMenu1->actions())
        menu << a->text();
    QCOMPARE(menu, (QStringList{"Quitar esta despesa", "Cancelar quitação desta despesa", "Mostrar somente o dia selecionado",
                                "Mostrar o mês inteiro", "Total a pagar no mês", "Total pago no mês", "Despesa Total do mês corrente"}));
    QCOMPARE((QStringList{w.Label10->text(), w.Label11->text(), w.Label12->text(), w.Label14->text()}),
             (QStringList{"Desp. total do mês (R$)", "Total a pagar do mês (R$)", "Total pago no mês (R$) ",
                          "Total a pagar até final do ano (R$)"}));
    QCOMPARE(w.Label9->text(), QStringLiteral("<Ctrl><Del> exclui a despesa selecionada"));
    QCOMPARE(w.BitBtn6->text(), QStringLiteral("Carregar despesas do mês"));
    QCOMPARE(w.BitBtn7->text(), QStringLiteral("Incluir uma nova despesa"));
    QVERIFY(!w.Painel_Incluir_Despesa->isVisible());
    // Due date then description; amounts and dates in the fields' forms.
    QCOMPARE(j.coluna(), (QStringList{"Aluguel", "DAS", "Luz"}));
    QCOMPARE(j.coluna(ColunaValor), (QStringList{"4.500,00", "1.234,56", "300,50"}));
    QCOMPARE(j.coluna(0), (QStringList{"05/03/24", "05/03/24", "20/03/24"}));
    // The totals of March, by due and payment dates: the February payable due in March counts.
    QCOMPARE(j.totais(), (QStringList{"6.115,06", "4.880,50", "1.234,56", "4.880,50"}));
}

// Opening 05/2024, where no payable exists, and then stepping to 06/2024.
void TesteCtaPagar::mesSemContasDeixaOsTotaisIniciais()
{
    Janela j(MesDeMarco, QStringLiteral("05/2024"));
    QVERIFY(j.ativa());
    QCOMPARE(j.grade().model()->rowCount(), 0);
    // Before any refresh the labels keep "0.00", with a dot, unlike the formatted "0,00" that
    // follows.
    QCOMPARE(j.totais(), (QStringList{"0.00", "0.00", "0.00", "0.00"}));
    // A month step refreshes them even without rows.
    j.janela->SpeedButton2->click();
    // In 06/2024 the month figures are zero, while the year-end figure stays 4.880,50, the same
    // sum as March's unpaid 4500 + 300,50 + 80.
    QCOMPARE(j.totais(), (QStringList{"0,00", "0,00", "0,00", "4.880,50"}));
}

// Each row names a sorting button by object name and gives the descriptions it should list.
void TesteCtaPagar::ordens_data()
{
    QTest::addColumn<QString>("botao");
    QTest::addColumn<QStringList>("descricoes");
    QTest::newRow("Dia Vencim.") << "BitBtn3" << QStringList{"Aluguel", "DAS", "Luz"};
    QTest::newRow("Despesa") << "BitBtn2" << QStringList{"Aluguel", "DAS", "Luz"};
    // Ascending by value: 300,50 < 1.234,56 < 4.500,00.
    QTest::newRow("Valor R$, menor primeiro") << "BitBtn4" << QStringList{"Luz", "DAS", "Aluguel"};
    // Only DAS has a payment date, so the two unpaid rows come first.
    QTest::newRow("Data Pagto, vazias primeiro") << "BitBtn5" << QStringList{"Aluguel", "Luz", "DAS"};
}

// Clicks the named sort button and compares the Despesa column; sorting must show no dialog.
void TesteCtaPagar::ordens()
{
    QFETCH(QString, botao);
    QFETCH(QStringList, descricoes);
    Janela j;
    QVERIFY(j.ativa());
    // A wrong object name makes findChild return null here.
    j.janela->findChild<QPushButton*>(botao)->click();
    QCOMPARE(j.coluna(), descricoes);
    QVERIFY(j.dialogos.textos.isEmpty());
}

// Steps the competência one month back or forward from a given list state; "lista" is the expected
// Despesa column and "atual" is the current row's description afterwards.
void TesteCtaPagar::deslocarMes_data()
{
    QTest::addColumn<QString>("inicial");
    QTest::addColumn<QString>("antes");       // "valor", "dia" or nothing: what the list showed before the step
    QTest::addColumn<QString>("seta");
    QTest::addColumn<QString>("final");
    QTest::addColumn<QStringList>("lista");
    QTest::addColumn<QString>("atual");

    // Going back from January crosses the year into 12/2023, whose payables are Internet (day 10)
    // and Telefone (day 20).
    QTest::newRow("janeiro para trás vira dezembro") << "01/2024" << "" << "SpeedButton1" << "12/2023"
                                                     << QStringList{"Internet", "Telefone"} << "Telefone";
    // January 2024 has Internet on the 10th and Gás and Telefone both on the 22nd, so the
    // description orders the last two.
    QTest::newRow("dezembro para a frente vira janeiro") << "12/2023" << "" << "SpeedButton2" << "01/2024"
                                                         << QStringList{"Internet", "Gás", "Telefone"} << "Telefone";
    QTest::newRow("ordem por valor volta à do vencimento") << "01/2024" << "valor" << "SpeedButton1" << "12/2023"
                                                           << QStringList{"Internet", "Telefone"} << "Telefone";
    QTest::newRow("filtro do dia volta ao mês inteiro") << "01/2024" << "dia" << "SpeedButton1" << "12/2023"
                                                         << QStringList{"Internet", "Telefone"} << "Telefone";
}

// Seeds Telefone and Internet in both months and Gás only in January, then changes the list's
// order or filter before the step.
void TesteCtaPagar::deslocarMes()
{
    QFETCH(QString, inicial);
    QFETCH(QString, antes);
    QFETCH(QString, seta);
    QFETCH(QString, final);
    QFETCH(QStringList, lista);
    QFETCH(QString, atual);
    Janela j({conta(1, QStringLiteral("Telefone"), QStringLiteral("90"), QStringLiteral("2023-12-20"), QStringLiteral("12/2023")),
              conta(2, QStringLiteral("Internet"), QStringLiteral("120"), QStringLiteral("2023-12-10"), QStringLiteral("12/2023")),
              conta(3, QStringLiteral("Telefone"), QStringLiteral("95"), QStringLiteral("2024-01-22"), QStringLiteral("01/2024")),
              conta(4, QStringLiteral("Internet"), QStringLiteral("100"), QStringLiteral("2024-01-10"), QStringLiteral("01/2024")),
              conta(5, QStringLiteral("Gás"), QStringLiteral("5"), QStringLiteral("2024-01-22"), QStringLiteral("01/2024"))},
             inicial);
    QVERIFY(j.ativa());
    // The current row is Telefone before the step; after it the check expects a Telefone payable
    // again, though of another month and key.
    j.irPara(QStringLiteral("Telefone"));
    if (antes == QLatin1String("valor")) {
        j.janela->BitBtn4->click();
        j.irPara(QStringLiteral("Telefone"));
    } else if (antes == QLatin1String("dia")) {
        j.janela->Mostrarsomenteodiaselecionado1->trigger();
        // In January the day filter on the 22nd keeps Gás and Telefone; in December it would keep
        // only Telefone, due on the 20th.
        QCOMPARE(j.grade().model()->rowCount(), inicial == QLatin1String("01/2024") ? 2 : 1);
        j.irPara(QStringLiteral("Telefone"));
    }
    j.janela->findChild<QToolButton*>(seta)->click();

    // The step must reach the global Competencia, the label, the title and the month stored in
    // DADOSCORR alike.
    QCOMPARE(Competencia.texto(), final);
    QCOMPARE(j.janela->LabelCompetencia->text(), final);
    QCOMPARE(j.janela->windowTitle(), QStringLiteral("   ZUK Administrativo - Contas a Pagar - Competência: ") + final);
    QCOMPARE(j.noServidor(QStringLiteral("select COMPETENCIA from DADOSCORR")), QStringList{final});
    QCOMPARE(j.coluna(), lista);
    QCOMPARE(j.dm.ContasP.value(QStringLiteral("DESCRICAO")).toString(), atual);
    QVERIFY(j.dialogos.textos.isEmpty());
}

// Filters the list to the due day of the current row and then returns to the whole month.
void TesteCtaPagar::filtroDoDia()
{
    Janela j;
    QVERIFY(j.ativa());
    j.irPara(QStringLiteral("Aluguel"));
    j.janela->Mostrarsomenteodiaselecionado1->trigger();
    // The query compares against '03/05/24', month first, for 5 March 2024.
    QVERIFY2(j.dm.ContasP.commandText().contains(QStringLiteral("where VENCIMENTO = '03/05/24' order by VENCIMENTO, DESCRICAO")),
             qPrintable(j.dm.ContasP.commandText()));
    // Other competências due that day are listed too; the month shown stays.
    QCOMPARE(j.coluna(), (QStringList{"Aluguel", "DAS", "Água de fevereiro"}));
    QCOMPARE(j.janela->LabelCompetencia->text(), QStringLiteral("03/2024"));
    QCOMPARE(j.janela->windowTitle(), TituloMarco);

    j.janela->Mostraromsinteiro1->trigger();
    QCOMPARE(j.coluna(), (QStringList{"Aluguel", "DAS", "Luz"}));
}

// Triggers the three popup items for totals; each reports its figure as one dialog text.
void TesteCtaPagar::mensagensDosTotais()
{
    Janela j;
    QVERIFY(j.ativa());
    j.janela->otalapagarnoms1->trigger();
    j.janela->otalpagonoms1->trigger();
    j.janela->ValorTotalcomvencimentonomscorrente1->trigger();
    // The third message shows 6.115,06, the same figure as the despesa total label, although its
    // wording says "a pagar".
    QCOMPARE(j.dialogos.textos, (QStringList{"Valor total a pagar do mês 03/2024: R$ 4.880,50",
                                             "Valor total pago no mês 03/2024: R$ 1.234,56",
                                             "Valor total a pagar do mês 03/2024: R$ 6.115,06"}));
}

// Each row lists the popup actions applied in turn to Aluguel; "noServidor" is its stored state
// afterwards and "totais" are the labels.
void TesteCtaPagar::quitarECancelar_data()
{
    QTest::addColumn<QStringList>("acoes");  // q: settle, c: cancel
    QTest::addColumn<QString>("noServidor"); // DATAPAGTO|VALORPAGO|SITUACAO|SITUACAOORIGINAL of "Aluguel"
    QTest::addColumn<QStringList>("totais");

    const QStringList aberto{"6.115,06", "4.880,50", "1.234,56", "4.880,50"};
    // Once Aluguel is paid: a pagar 300,50 + 80 = 380,50 and pago 4500 + 1234,56 = 5.734,56; the
    // despesa total does not move.
    const QStringList pago{"6.115,06", "380,50", "5.734,56", "380,50"};
    // Settling copies the due date into DATAPAGTO and VALOR into VALORPAGO, and keeps the former
    // situação in SITUACAOORIGINAL.
    QTest::newRow("quitar: no vencimento, com o valor") << QStringList{"q"} << "2024-03-05|4500,00|Pago|Atualizado (pagar)" << pago;
    QTest::newRow("quitar e cancelar") << QStringList{"q", "c"} << "||Atualizado (pagar)|Atualizado (pagar)" << aberto;
    // The second settle finds "Pago" already set and keeps it as the original, so the cancel
    // restores "Pago".
    QTest::newRow("quitar duas vezes guarda Pago como original") << QStringList{"q", "q", "c"} << "||Pago|Pago" << aberto;
    // Cancelling a row that was never settled copies the empty original, leaving SITUACAO empty as
    // well.
    QTest::newRow("cancelar o que nunca foi quitado") << QStringList{"c"} << "|||" << aberto;
}

// After the actions, Aluguel must still be the current row and no dialog may have appeared.
void TesteCtaPagar::quitarECancelar()
{
    QFETCH(QStringList, acoes);
    QFETCH(QString, noServidor);
    QFETCH(QStringList, totais);
    Janela j;
    QVERIFY(j.ativa());
    j.irPara(QStringLiteral("Aluguel"));
    for (const QString& a : acoes)
        (a == QLatin1String("q") ? j.janela->Quitarestadespesa1 : j.janela->Cancelarquitaodestadespesa1)->trigger();
    QCOMPARE(j.noServidor(QStringLiteral("select DATAPAGTO, VALORPAGO, SITUACAO, SITUACAOORIGINAL from CTAPAGAR where CODCTAPAGAR = 1")),
             QStringList{noServidor});
    QCOMPARE(j.dm.ContasP.value(QStringLiteral("DESCRICAO")).toString(), QStringLiteral("Aluguel"));
    QCOMPARE(j.totais(), totais);
    QVERIFY(j.dialogos.textos.isEmpty());
}

// With 06/2024 empty, the row actions must do nothing: the table keeps its 4 rows and no message
// appears.
void TesteCtaPagar::menusNumaListaVazia()
{
    Janela j(MesDeMarco, QStringLiteral("06/2024"));
    QVERIFY(j.ativa());
    for (QAction* a : {j.janela->Quitarestadespesa1, j.janela->Cancelarquitaodestadespesa1, j.janela->Mostrarsomenteodiaselecionado1})
        a->trigger();
    QCOMPARE(j.noServidor(QStringLiteral("select count(*) from CTAPAGAR")), QStringList{"4"});
    QCOMPARE(j.dm.ContasP.recordCount(), 0);
    QVERIFY(j.dialogos.textos.isEmpty());
}

// Generates one plan row into the month; "gerada" lists
// VENCIMENTO|DATAPAGTO|VALORPAGO|SITUACAO|VALOR of the result.
void TesteCtaPagar::geracao_data()
{
    QTest::addColumn<QString>("competencia");
    QTest::addColumn<QString>("dia");             // "null" for none
    QTest::addColumn<QString>("classificacao");
    QTest::addColumn<QString>("gerada");          // VENCIMENTO|DATAPAGTO|VALORPAGO|SITUACAO|VALOR

    QTest::newRow("dia 5 de março") << "03/2024" << "5" << "Boleto" << "2024-03-05|||Aguardar atualização|120,00";
    // Days past the month's end become its last day as the test expects it; for 02/2024 both 29
    // and 31 give 2024-02-28.
    QTest::newRow("31 em fevereiro bissexto") << "02/2024" << "31" << "Boleto" << "2024-02-28|||Aguardar atualização|120,00";
    QTest::newRow("29 em fevereiro bissexto") << "02/2024" << "29" << "Boleto" << "2024-02-28|||Aguardar atualização|120,00";
    QTest::newRow("31 em abril") << "04/2024" << "31" << "Boleto" << "2024-04-30|||Aguardar atualização|120,00";
    // The stored day 400 ends up as 30 April, like 31, as the row name says.
    QTest::newRow("400 lido como 40") << "04/2024" << "400" << "Boleto" << "2024-04-30|||Aguardar atualização|120,00";
    QTest::newRow("sem dia: sem vencimento nem pagamento") << "04/2024" << "null" << "Débito automático"
                                                           << "|||Aguardar atualização|120,00";
    // A "Débito automático" row is born with DATAPAGTO equal to the due date and VALORPAGO equal
    // to the value, but keeps the plan's SITUACAO.
    QTest::newRow("débito automático já pago, com a situação do plano")
        << "04/2024" << "10" << "Débito automático" << "2024-04-10|2024-04-10|120,00|Aguardar atualização|120,00";
    // The unaccented spelling is not recognised, so no payment is filled in.
    QTest::newRow("débito com outra grafia não é débito") << "04/2024" << "10" << "Debito automatico"
                                                          << "2024-04-10|||Aguardar atualização|120,00";
}

// The chart row has key 7, a value of 120, situação "Aguardar atualização" and observações
// "Fibra"; the value and observações reach the new payable.
void TesteCtaPagar::geracao()
{
    QFETCH(QString, competencia);
    QFETCH(QString, dia);
    QFETCH(QString, classificacao);
    QFETCH(QString, gerada);
    // %1 is put in unquoted, so "null" becomes SQL null; %2 is quoted.
    Janela j({QStringLiteral("insert into PLANODECONTAS (CODPLANOCT, DESPESA, DIAVENCIMENTO, CLASSIFICACAO, VALORMEDIO12MESES, "
                             "SITUACAO, OBSERVACOES) values (7, 'Internet', %1, '%2', 120, 'Aguardar atualização', 'Fibra')")
                  .arg(dia, classificacao)},
             competencia);
    QVERIFY(j.ativa());
    j.janela->BitBtn6->click();
    QCOMPARE(j.noServidor(QStringLiteral("select VENCIMENTO, DATAPAGTO, VALORPAGO, SITUACAO, VALOR from CTAPAGAR")), QStringList{gerada});
    // The new payable gets key 1, the plan's key and description, the competência and the
    // observações; CODBARRA, FUNCIONARIO and SITUACAOORIGINAL stay empty.
    QCOMPARE(j.noServidor(QStringLiteral("select CODCTAPAGAR, CODPLANOCT, DESCRICAO, COMPETENCIA, OBSERVACOES, CODBARRA, "
                                         "FUNCIONARIO, SITUACAOORIGINAL from CTAPAGAR")),
             QStringList{QStringLiteral("1|7|Internet|%1|Fibra|||").arg(competencia)});
    QVERIFY(j.dialogos.textos.isEmpty());
}

// Adds three chart rows, due on days 29, 28 and 27, to the March seed, then generates twice.
void TesteCtaPagar::geracaoDuasVezesEDespesasManuais()
{
    QStringList preparo = MesDeMarco;
    for (int c = 1; c <= 3; ++c)
        preparo << QStringLiteral("insert into PLANODECONTAS (CODPLANOCT, DESPESA, DIAVENCIMENTO, VALORMEDIO12MESES) values (%1, 'Plano %1', %2, 10)")
                       .arg(c)
                       .arg(30 - c);
    Janela j(preparo);
    QVERIFY(j.ativa());
    j.janela->BitBtn6->click();
    // One per chart row, keys in the chart's order (by due day: 3, 2, 1); the manual ones untouched.
    const QStringList depois = j.noServidor(QStringLiteral("select CODCTAPAGAR, CODPLANOCT, DESCRICAO from CTAPAGAR order by 1"));
    // The four seeded rows keep keys 1 to 4; the generated ones follow from 5.
    QCOMPARE(depois.mid(4), (QStringList{"5|3|Plano 3", "6|2|Plano 2", "7|1|Plano 1"}));
    QCOMPARE(depois.size(), 7);
    // The month unordered, "Situação" selected.
    QVERIFY(!j.dm.ContasP.commandText().contains(QStringLiteral("order by")));
    // Three March payables from the seed plus three generated make 6; the February one stays out.
    QCOMPARE(j.grade().model()->rowCount(), 6);
    QCOMPARE(j.grade().selectedIndex(), ColunaSituacao);
    QCOMPARE(QApplication::focusWidget(), j.janela->DBGrid1);

    // The second click creates nothing: each chart row already has its payable for 03/2024.
    j.janela->BitBtn6->click();
    QCOMPARE(j.noServidor(QStringLiteral("select CODCTAPAGAR, CODPLANOCT, DESCRICAO from CTAPAGAR order by 1")), depois);
    QVERIFY(j.dialogos.textos.isEmpty());
}

// Chart days 5, 0, -3, null and 31 for April 2024.
void TesteCtaPagar::geracaoDeixaDeForaDiasQueNaoSaoDoMes()
{
    const QString linha = QStringLiteral("insert into PLANODECONTAS (CODPLANOCT, DESPESA, DIAVENCIMENTO, CLASSIFICACAO, VALORMEDIO12MESES) "
                                         "values (%1, '%2', %3, '%4', %5)");
    Janela j({linha.arg(1).arg(QStringLiteral("Aluguel"), QStringLiteral("5"), QStringLiteral("Boleto"), QStringLiteral("1000")),
              linha.arg(2).arg(QStringLiteral("Internet"), QStringLiteral("0"), QStringLiteral("Débito automático"), QStringLiteral("120")),
              linha.arg(3).arg(QStringLiteral("Luz"), QStringLiteral("-3"), QStringLiteral("Boleto"), QStringLiteral("50")),
              linha.arg(4).arg(QStringLiteral("Água"), QStringLiteral("null"), QStringLiteral("Boleto"), QStringLiteral("80")),
              linha.arg(5).arg(QStringLiteral("Contador"), QStringLiteral("31"), QStringLiteral("Boleto"), QStringLiteral("300"))},
             QStringLiteral("04/2024"));
    QVERIFY(j.ativa());
    j.janela->BitBtn6->click();
    // The rows with a day of the month are stored, the empty day without a due date as always;
    // the others are listed once, in the chart's order, with the day the chart holds.
    QCOMPARE(j.noServidor(QStringLiteral("select CODPLANOCT, VENCIMENTO from CTAPAGAR order by CODPLANOCT")),
             (QStringList{"1|2024-04-05", "4|", "5|2024-04-30"}));
    QCOMPARE(j.dialogos.textos,
             QStringList{"As despesas abaixo não foram geradas porque o dia de vencimento não é um dia do mês:\n"
                         "  3 - Luz (dia -3)\n"
                         "  2 - Internet (dia 0)\n"
                         "Corrija o dia no Plano de Contas e carregue as despesas do mês de novo."});
    QCOMPARE(j.grade().model()->rowCount(), 3);
    // Only rows with a due date count: 1000 + 300 = 1.300,00, leaving out the 80 of Água. Nothing
    // is paid yet, since the only "Débito automático" row was skipped.
    QCOMPARE(j.totais(), (QStringList{"1.300,00", "1.300,00", "0,00", "1.300,00"}));

    // Once the day is mended, the next generation makes what is still missing.
    j.banco.executar({QStringLiteral("update PLANODECONTAS set DIAVENCIMENTO = 10 where CODPLANOCT = 2")});
    // Cleared so that only the second generation's message is compared.
    j.dialogos.textos.clear();
    j.janela->BitBtn6->click();
    QCOMPARE(j.noServidor(QStringLiteral("select CODPLANOCT, VENCIMENTO, DATAPAGTO from CTAPAGAR order by CODPLANOCT")),
             (QStringList{"1|2024-04-05|", "2|2024-04-10|2024-04-10", "4||", "5|2024-04-30|"}));
    // With one skipped row the message switches to the singular wording.
    QCOMPARE(j.dialogos.textos,
             QStringList{"A despesa abaixo não foi gerada porque o dia de vencimento não é um dia do mês:\n"
                         "  3 - Luz (dia -3)\n"
                         "Corrija o dia no Plano de Contas e carregue as despesas do mês de novo."});
}

// Calls avisoDaGeracao directly on a hand-built result with twelve skipped rows and a failure
// text.
void TesteCtaPagar::avisoDeMuitasDespesasSemDiaDoMes()
{
    ResultadoGeracao resultado;
    for (int c = 1; c <= 12; ++c)
        resultado.semDiaDoMes.append({c, QStringLiteral("Plano %1").arg(c), -c});
    // A percent sign in a description is text, not a place for the next value.
    resultado.semDiaDoMes[0].despesa = QStringLiteral("Taxa 5%3");
    resultado.falha = QStringLiteral("A despesa 20 (Reforma) do plano de contas não foi gerada.\nrecusada");
    QString lista = QStringLiteral("\n  1 - Taxa 5%3 (dia -1)");
    for (int c = 2; c <= 10; ++c)
        lista += QStringLiteral("\n  %1 - Plano %1 (dia -%1)").arg(c);
    // The failure first, then the first ten rows and a count of the rest.
    QCOMPARE(avisoDaGeracao(resultado),
             QStringLiteral("A despesa 20 (Reforma) do plano de contas não foi gerada.\nrecusada\n\n"
                            "As despesas abaixo não foram geradas porque o dia de vencimento não é um dia do mês:")
                 + lista + QStringLiteral("\n  ... e mais 2.\nCorrija o dia no Plano de Contas e carregue as despesas do mês de novo."));
}

// A check constraint refuses VALOR >= 1000, so of the plans with values 100, 5000 and 50 only the
// second can fail.
void TesteCtaPagar::geracaoQueFalhaNumaLinha()
{
    Janela j({QStringLiteral("insert into PLANODECONTAS (CODPLANOCT, DESPESA, DIAVENCIMENTO, VALORMEDIO12MESES) values (1, 'Aluguel', 5, 100)"),
              QStringLiteral("insert into PLANODECONTAS (CODPLANOCT, DESPESA, DIAVENCIMENTO, VALORMEDIO12MESES) values (2, 'Reforma', 10, 5000)"),
              QStringLiteral("insert into PLANODECONTAS (CODPLANOCT, DESPESA, DIAVENCIMENTO, VALORMEDIO12MESES) values (3, 'Luz', 15, 50)"),
              QStringLiteral("alter table CTAPAGAR add constraint TETO check (VALOR < 1000)")},
             QStringLiteral("06/2024"));
    QVERIFY(j.ativa());
    j.janela->BitBtn6->click();
    // A single dialog reports the failed chart row and carries the server's reason, which names
    // the constraint.
    QCOMPARE(j.dialogos.textos.size(), 1);
    QVERIFY2(j.dialogos.textos.at(0).startsWith(QStringLiteral("A despesa 2 (Reforma) do plano de contas não foi gerada.\n")),
             qPrintable(j.dialogos.textos.at(0)));
    QVERIFY(j.dialogos.textos.at(0).contains(QStringLiteral("TETO")));
    // Plan 3 is not stored either: generation stops at the failing row, and plan 1 stays.
    QCOMPARE(j.noServidor(QStringLiteral("select CODPLANOCT from CTAPAGAR order by 1")), QStringList{"1"});
    QCOMPARE(j.grade().model()->rowCount(), 1);

    j.banco.executar({QStringLiteral("alter table CTAPAGAR drop constraint TETO")});
    // Once the constraint is dropped, the same button adds plans 2 and 3 without repeating plan 1.
    j.janela->BitBtn6->click();
    QCOMPARE(j.noServidor(QStringLiteral("select CODPLANOCT from CTAPAGAR order by 1")), (QStringList{"1", "2", "3"}));
}

// Two threads, each with its own TDM, generate 03/2024 at the same moment over four rounds.
// Together they must create exactly one payable per chart row and leave the manual one alone.
void TesteCtaPagar::duasEstacoesGerandoOMesmoMes()
{
    BancoTeste banco;
    QStringList plano;
    for (int c = 1; c <= 40; ++c)
        plano << QStringLiteral("insert into PLANODECONTAS (CODPLANOCT, DESPESA, DIAVENCIMENTO, VALORMEDIO12MESES) values (%1, 'Plano %1', %2, 10)")
                     .arg(c)
                     .arg(c % 28 + 1);
    // Key 900 with CODPLANOCT 0 stands for a payable typed by hand.
    plano << conta(900, QStringLiteral("Manual"), QStringLiteral("1"), QStringLiteral("2024-03-01"));
    banco.executar(plano);
    for (int rodada = 0; rodada < 4; ++rodada) {
        // Each station has its own attachment, started at the same moment.
        std::latch largada(2);
        // Each thread writes only its own index, and the values are read after both joins.
        int geradas[2] = {0, 0};
        QString falhas[2];
        auto estacao = [&](int e) {
            TDM dm;
            banco.ligar(dm);
            dm.SQLConnection1.conexao();
            largada.arrive_and_wait();
            const ResultadoGeracao r = gerarDespesasDoMes(dm, QStringLiteral("03/2024"));
            geradas[e] = r.geradas;
            falhas[e] = r.falha;
        };
        std::thread a(estacao, 0);
        std::thread b(estacao, 1);
        a.join();
        b.join();
        QCOMPARE(falhas[0] + falhas[1], QString());
        // Between the two stations exactly 40 rows are reported as generated, whichever one made
        // each.
        QCOMPARE(geradas[0] + geradas[1], 40);
        auto conexao = banco.conectar();
        QCOMPARE(conexao->consultar(QStringLiteral("select count(*), count(distinct CODPLANOCT) from CTAPAGAR where CODPLANOCT <> 0"))
                     .linhas.at(0),
                 (QList<QVariant>{40, 40}));
        QCOMPARE(conexao->consultar(QStringLiteral("select count(*) from CTAPAGAR where CODPLANOCT = 0")).linhas.at(0).at(0).toInt(), 1);
        // Removes the generated rows so the next round starts from the chart and the manual row
        // alone.
        conexao->executar(QStringLiteral("delete from CTAPAGAR where CODPLANOCT <> 0"));
    }
}

// Fills the new-expense panel field by field with Enter, saves it, and checks the stored row and
// the totals.
void TesteCtaPagar::novaDespesa()
{
    Janela j;
    QVERIFY(j.ativa());
    TFormCtaPagar& w = *j.janela;
    w.BitBtn7->click();
    QVERIFY(w.Painel_Incluir_Despesa->isVisible());
    QCOMPARE(w.Painel_Incluir_Despesa->geometry(), QRect(40, 77, 1049, 558));
    QCOMPARE(w.Panel1->text(), QStringLiteral("Inclusão de nova despesa na tabela de contas a pagar"));
    QCOMPARE(QApplication::focusWidget(), w.DBEdit1);
    // The competência field comes filled with the month shown.
    QCOMPARE(w.DBEdit3->text(), QStringLiteral("03/2024"));

    // Enter goes through the fields in their order and from the last back to the first.
    j.digitar(QStringLiteral("Contador"));
    j.tecla(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.DBEdit2);
    // "1.500" is stored as 1500,00, and "250324" as 2024-03-25.
    j.digitar(QStringLiteral("1.500"));
    j.tecla(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.DBEdit4);
    // From the due date Enter goes back to the competência field in DBEdit3 before reaching the
    // situação.
    j.digitar(QStringLiteral("250324"));
    j.tecla(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.DBEdit3);
    j.tecla(Qt::Key_Return);
    QVERIFY(Janela::focoEm(w.DBComboBox1));
    j.digitar(QStringLiteral("Pago"));
    j.tecla(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.DBEdit6);
    j.digitar(QStringLiteral("Honorários"));
    j.tecla(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.DBEdit1);
    QVERIFY(j.dialogos.textos.isEmpty());

    w.BitBtn8->click();
    QVERIFY(!w.Painel_Incluir_Despesa->isVisible());
    // The first free key after the four seeded rows is 5.
    QCOMPARE(j.noServidor(QStringLiteral("select CODCTAPAGAR, CODPLANOCT, DESCRICAO, VALOR, VENCIMENTO, COMPETENCIA, SITUACAO, "
                                         "OBSERVACOES, DATAPAGTO, VALORPAGO from CTAPAGAR where CODCTAPAGAR = 5")),
             QStringList{"5|0|Contador|1500,00|2024-03-25|03/2024|Pago|Honorários||"});
    // "Pago" without a payment date is still unpaid for the totals; the new row is current.
    QCOMPARE(j.totais(), (QStringList{"7.615,06", "6.380,50", "1.234,56", "6.380,50"}));
    QCOMPARE(j.dm.ContasP.value(QStringLiteral("DESCRICAO")).toString(), QStringLiteral("Contador"));
}

// Checks the warning shown when the due date's month differs from the competência; only the month
// is compared, so March 2025 passes.
void TesteCtaPagar::novaDespesaConfereOMesDoVencimento_data()
{
    QTest::addColumn<QString>("vencimento");
    QTest::addColumn<bool>("avisa");
    QTest::newRow("no mês") << "150324" << false;
    QTest::newRow("em outro mês") << "150424" << true;
    QTest::newRow("no mês de outro ano") << "150325" << false;
    // An empty date also warns.
    QTest::newRow("vazio") << "" << true;
}

void TesteCtaPagar::novaDespesaConfereOMesDoVencimento()
{
    QFETCH(QString, vencimento);
    QFETCH(bool, avisa);
    Janela j;
    QVERIFY(j.ativa());
    TFormCtaPagar& w = *j.janela;
    w.BitBtn7->click();
    // Two Enters with empty description and value bring the focus to the due date.
    j.tecla(Qt::Key_Return);
    j.tecla(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.DBEdit4);
    j.digitar(vencimento);
    j.tecla(Qt::Key_Return);
    if (avisa) {
        const QString aviso = QStringLiteral("O vencimento está fora do período de competência da despesa.");
        QCOMPARE(j.dialogos.textos, QStringList{aviso});
        // The focus goes back to the date, possibly after the event loop runs, hence QTRY.
        QTRY_COMPARE(QApplication::focusWidget(), w.DBEdit4);
        // Said once for the date: leaving again (Tab) goes on; another date is checked anew.
        j.tecla(Qt::Key_Tab);
        // Lets any deferred focus or warning events run before the check.
        QTest::qWait(20);
        QCOMPARE(QApplication::focusWidget(), w.DBEdit3);
        QCOMPARE(j.dialogos.textos.size(), 1);
        w.DBEdit4->setFocus();
        w.DBEdit4->selectAll();
        // A different date, 1 May, is checked again and warns a second time.
        j.digitar(QStringLiteral("010524"));
        j.tecla(Qt::Key_Tab);
        QCOMPARE(j.dialogos.textos, (QStringList{aviso, aviso}));
        QTRY_COMPARE(QApplication::focusWidget(), w.DBEdit4);
    } else {
        QVERIFY(j.dialogos.textos.isEmpty());
        QCOMPARE(QApplication::focusWidget(), w.DBEdit3);
    }
    // It only warns: saving still works.
    w.BitBtn8->click();
    QVERIFY(!w.Painel_Incluir_Despesa->isVisible());
    QCOMPARE(j.noServidor(QStringLiteral("select count(*) from CTAPAGAR")), QStringList{"5"});
}

// A new payable saved with competência 04/2024 is stored but does not join the March list.
void TesteCtaPagar::novaDespesaDeOutraCompetenciaSaiDaLista()
{
    Janela j;
    QVERIFY(j.ativa());
    TFormCtaPagar& w = *j.janela;
    w.BitBtn7->click();
    j.digitar(QStringLiteral("Seguro"));
    w.DBEdit3->setFocus();
    w.DBEdit3->selectAll();
    j.digitar(QStringLiteral("04/2024"));
    w.BitBtn8->click();
    QCOMPARE(j.noServidor(QStringLiteral("select DESCRICAO, COMPETENCIA from CTAPAGAR where CODCTAPAGAR = 5")), QStringList{"Seguro|04/2024"});
    QCOMPARE(j.coluna(), (QStringList{"Aluguel", "DAS", "Luz"}));
}

// Cancel drops the new row, and the constraint COM_DESCRICAO refuses the description "x".
void TesteCtaPagar::novaDespesaCanceladaERecusada()
{
    Janela j(MesDeMarco + QStringList{QStringLiteral("alter table CTAPAGAR add constraint COM_DESCRICAO check (DESCRICAO <> 'x')")});
    QVERIFY(j.ativa());
    TFormCtaPagar& w = *j.janela;
    w.BitBtn7->click();
    j.digitar(QStringLiteral("Nada"));
    // BitBtn9 cancels: nothing reaches the server and the list is unchanged.
    w.BitBtn9->click();
    QVERIFY(!w.Painel_Incluir_Despesa->isVisible());
    QCOMPARE(j.noServidor(QStringLiteral("select count(*) from CTAPAGAR")), QStringList{"4"});
    QCOMPARE(j.coluna(), (QStringList{"Aluguel", "DAS", "Luz"}));

    // Refused by the server: the reason is shown, the panel stays with the row pending.
    w.BitBtn7->click();
    j.digitar(QStringLiteral("x"));
    w.BitBtn8->click();
    QCOMPARE(j.dialogos.textos.size(), 1);
    QVERIFY2(j.dialogos.textos.at(0).contains(QStringLiteral("COM_DESCRICAO")), qPrintable(j.dialogos.textos.at(0)));
    QVERIFY(w.Painel_Incluir_Despesa->isVisible());
    // The refused row stays as one pending change, so saving again retries it.
    QCOMPARE(j.dm.ContasP.changeCount(), 1);
    w.DBEdit1->setFocus();
    w.DBEdit1->selectAll();
    j.digitar(QStringLiteral("Correto"));
    w.BitBtn8->click();
    QVERIFY(!w.Painel_Incluir_Despesa->isVisible());
    // The corrected row takes key 5, as if the refused attempt had never been stored.
    QCOMPARE(j.noServidor(QStringLiteral("select DESCRICAO from CTAPAGAR where CODCTAPAGAR = 5")), QStringList{"Correto"});
}

// What the user could click, press or pick while the panel is open: none of it posts the half
// typed row, changes the list or takes the panel to another payable. Every command the window
// has is tried, also one added later.
void TesteCtaPagar::painelAbertoNaoDeixaOutroComandoMexerNaLista()
{
    // Reports are recorded by this object, so a report command does not open a real preview.
    ReportUiGravada relatorios;
    Janela j;
    QVERIFY(j.ativa());
    TFormCtaPagar& w = *j.janela;
    const QStringList antes = j.todasAsContas();
    j.irPara(QStringLiteral("Aluguel"));
    QTest::mouseClick(w.BitBtn7, Qt::LeftButton);
    j.digitar(QStringLiteral("Aluguel da loja"));
    // The list's query is kept to prove that no command reloads or refilters ContasP.
    const QString lista = j.dm.ContasP.commandText();
    // QVERIFY2 inside the lambda returns only from the lambda; the loops keep trying the next
    // command.
    auto nadaMudou = [&](const QString& comando) {
        QVERIFY2(w.Painel_Incluir_Despesa->isVisible(), qPrintable(comando));
        QVERIFY2(j.dm.ContasP.state() == ClientDataSet::State::Insert, qPrintable(comando));
        QVERIFY2(j.dm.ContasP.commandText() == lista, qPrintable(comando));
        QVERIFY2(w.DBEdit1->text() == QStringLiteral("Aluguel da loja"), qPrintable(comando));
        QVERIFY2(j.todasAsContas() == antes, qPrintable(comando));
        QVERIFY2(j.dialogos.textos.isEmpty(), qPrintable(comando + QLatin1Char(' ') + j.dialogos.textos.join(QLatin1Char('|'))));
        QVERIFY2(j.dialogos.pedidosSalvar.isEmpty(), qPrintable(comando));
    };

    QStringList tentados;
    for (QAbstractButton* botao : w.findChildren<QAbstractButton*>()) {
        // Every other button must be disabled, and a click on it must change nothing.
        if (w.Painel_Incluir_Despesa->isAncestorOf(botao) || botao == w.BitBtn1)
            continue;  // "Sair" asks first: see the closing test
        QVERIFY2(!botao->isEnabled(), qPrintable(botao->objectName()));
        QTest::mouseClick(botao, Qt::LeftButton);
        tentados << botao->objectName();
        nadaMudou(botao->objectName());
    }
    // Actions that only open a submenu are skipped; each other action must be disabled and
    // harmless when triggered.
    for (QAction* acao : w.findChildren<QAction*>()) {
        if (acao->menu())
            continue;
        QVERIFY2(!acao->isEnabled(), qPrintable(acao->objectName()));
        acao->trigger();
        tentados << acao->objectName();
        nadaMudou(acao->objectName());
    }
    QVERIFY(!w.DBGrid1->isEnabled());
    for (const QKeyCombination tecla : {QKeyCombination(Qt::ControlModifier, Qt::Key_Delete), QKeyCombination(Qt::Key_Insert),
                                        QKeyCombination(Qt::Key_Down)}) {
        QTest::keyClick(w.DBGrid1, tecla.key(), tecla.keyboardModifiers());
        nadaMudou(QKeySequence(tecla).toString());
    }
    // The loops above find widgets by walking the children, so this list confirms that the known
    // commands were really reached.
    for (const char* comando : {"BitBtn2", "BitBtn3", "BitBtn4", "BitBtn5", "BitBtn6", "BitBtn13", "btn1", "SpeedButton1",
                                "SpeedButton2", "Quitarestadespesa1", "Mostraromsinteiro1", "otalapagarnoms1"})
        QVERIFY2(tentados.contains(QLatin1String(comando)), comando);

    // What is typed next goes into the new payable, which is stored once; the others stay.
    w.DBEdit2->setFocus();
    j.digitar(QStringLiteral("99"));
    QTest::mouseClick(w.BitBtn8, Qt::LeftButton);
    QVERIFY(!w.Painel_Incluir_Despesa->isVisible());
    QVERIFY(w.DBGrid1->isEnabled() && w.BitBtn3->isEnabled() && w.Quitarestadespesa1->isEnabled());
    // The new row has no due date, since only the description and the value 99 were typed.
    QCOMPARE(j.todasAsContas(), antes + QStringList{"5|0|Aluguel da loja|99,00||03/2024||||"});
    QVERIFY(j.dialogos.textos.isEmpty());
}

// Esc cancels the insert whether the focus is in the description, in the due date or on the Save
// button; the window stays open.
void TesteCtaPagar::escNoPainelCancelaAInclusao()
{
    Janela j;
    QVERIFY(j.ativa());
    TFormCtaPagar& w = *j.janela;
    for (QWidget* campo : {static_cast<QWidget*>(w.DBEdit1), static_cast<QWidget*>(w.DBEdit4), static_cast<QWidget*>(w.BitBtn8)}) {
        QTest::mouseClick(w.BitBtn7, Qt::LeftButton);
        j.digitar(QStringLiteral("Desistência"));
        campo->setFocus();
        j.tecla(Qt::Key_Escape);
        QVERIFY2(!w.Painel_Incluir_Despesa->isVisible(), qPrintable(campo->objectName()));
        QVERIFY(w.isVisible());
        // Browse means the pending insert was dropped, not posted.
        QCOMPARE(j.dm.ContasP.state(), ClientDataSet::State::Browse);
        QCOMPARE(j.coluna(), (QStringList{"Aluguel", "DAS", "Luz"}));
    }
    QCOMPARE(j.noServidor(QStringLiteral("select count(*) from CTAPAGAR")), QStringList{"4"});
    QVERIFY(j.dialogos.textos.isEmpty());
}

// Rows cross two dates that warn (another month and empty) with Save and Cancel, plus "Sair" with
// a date from another month; "gravadas" is 5 when the row is saved and 4 otherwise.
void TesteCtaPagar::vencimentoForaDoMesAvisaUmaVezENaoPrendeOsBotoes_data()
{
    QTest::addColumn<QString>("vencimento");
    QTest::addColumn<QString>("botao");
    QTest::addColumn<int>("gravadas");  // rows on the server afterwards
    for (const char* vencimento : {"150424", ""}) {
        const QString v = QString::fromLatin1(vencimento);
        const QString nome = v.isEmpty() ? QStringLiteral("vazio") : QStringLiteral("em outro mês");
        QTest::newRow(qPrintable(nome + QStringLiteral(", Salvar e sair"))) << v << "BitBtn8" << 5;
        QTest::newRow(qPrintable(nome + QStringLiteral(", Cancelar e sair"))) << v << "BitBtn9" << 4;
    }
    QTest::newRow("em outro mês, Sair gravando") << "150424" << "BitBtn1" << 5;
}

// A click on the panel's buttons or on "Sair" is not swallowed by the warning about the date.
void TesteCtaPagar::vencimentoForaDoMesAvisaUmaVezENaoPrendeOsBotoes()
{
    QFETCH(QString, vencimento);
    QFETCH(QString, botao);
    QFETCH(int, gravadas);
    const QString aviso = QStringLiteral("O vencimento está fora do período de competência da despesa.");
    Janela j;
    QVERIFY(j.ativa());
    TFormCtaPagar& w = *j.janela;
    // The focus is left in the due date, so the click below is what makes it leave.
    j.incluirComVencimento(QStringLiteral("Seguro anual"), vencimento);

    // From the date straight to the button: no warning, the click does its work.
    QTest::mouseClick(w.findChild<QPushButton*>(botao), Qt::LeftButton);
    // "Sair" only asks what becomes of the new payable (OK: it is saved).
    QCOMPARE(j.dialogos.textos.size(), botao == QLatin1String("BitBtn1") ? 1 : 0);
    QVERIFY(!j.dialogos.textos.contains(aviso));
    QVERIFY(!w.Painel_Incluir_Despesa->isVisible());
    // Save and "Sair" with OK store the row; Cancel keeps the four seeded rows.
    QCOMPARE(j.noServidor(QStringLiteral("select count(*) from CTAPAGAR")), QStringList{QString::number(gravadas)});
    // Only "Sair" closes the window.
    QCOMPARE(w.isVisible(), botao != QLatin1String("BitBtn1"));
}

// "ok" is the queued answer to the close question and "novas" lists the descriptions stored above
// key 4.
void TesteCtaPagar::fecharComPainelAbertoPerguntaOQueFazer_data()
{
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("descricao");
    QTest::addColumn<bool>("fecha");
    QTest::addColumn<QStringList>("novas");  // the new payable on the server
    QTest::newRow("OK grava e fecha") << true << "Seguro" << true << QStringList{"Seguro"};
    QTest::newRow("Cancel descarta e fecha") << false << "Seguro" << true << QStringList{};
    QTest::newRow("OK recusado fica aberta com o que foi digitado") << true << "x" << false << QStringList{};
}

void TesteCtaPagar::fecharComPainelAbertoPerguntaOQueFazer()
{
    QFETCH(bool, ok);
    QFETCH(QString, descricao);
    QFETCH(bool, fecha);
    QFETCH(QStringList, novas);
    // The constraint COM_DESCRICAO makes the description "x" the refused case.
    Janela j(MesDeMarco + QStringList{QStringLiteral("alter table CTAPAGAR add constraint COM_DESCRICAO check (DESCRICAO <> 'x')")});
    QVERIFY(j.ativa());
    TFormCtaPagar& w = *j.janela;
    const QStringList antes = j.todasAsContas();
    j.incluirComVencimento(descricao, QStringLiteral("200324"));
    // Queued before close() so that the question gets this answer.
    j.dialogos.respostasConfirmacao << ok;
    w.close();

    QCOMPARE(j.dialogos.textos.value(0), QStringLiteral("Deseja gravar a nova despesa antes de sair?\n\n"
                                                        "OK grava a despesa e fecha a janela; Cancelar descarta a despesa e fecha a janela."));
    QCOMPARE(w.isVisible(), !fecha);
    // Only the expected number of new rows may appear, and the seeded rows must stay unchanged.
    QCOMPARE(j.todasAsContas().mid(antes.size()).size(), novas.size());
    QCOMPARE(j.noServidor(QStringLiteral("select DESCRICAO from CTAPAGAR where CODCTAPAGAR > 4")), novas);
    QCOMPARE(j.todasAsContas().mid(0, antes.size()), antes);
    if (!fecha) {
        // The reason is shown; the panel and what was typed stay for the user to correct.
        QCOMPARE(j.dialogos.textos.size(), 2);
        QVERIFY2(j.dialogos.textos.at(1).contains(QStringLiteral("COM_DESCRICAO")), qPrintable(j.dialogos.textos.at(1)));
        QVERIFY(w.Painel_Incluir_Despesa->isVisible());
        QCOMPARE(w.DBEdit1->text(), descricao);
    } else {
        QCOMPARE(j.dialogos.textos.size(), 1);
    }
}

// Three ways to close: with nothing pending, with a grid cell being edited, and with an edit the
// server refuses.
void TesteCtaPagar::fechar()
{
    {
        // Nothing pending: closes silently.
        Janela j;
        QVERIFY(j.ativa());
        j.janela->BitBtn1->click();
        QVERIFY(!j.janela->isVisible());
        // Closing also closes ContasP.
        QVERIFY(!j.dm.ContasP.active());
        QVERIFY(j.dialogos.textos.isEmpty());
    }
    {
        // A cell being typed is stored.
        Janela j;
        QVERIFY(j.ativa());
        j.irPara(QStringLiteral("Luz"));
        // Typing goes into the Descrição cell of the Luz row.
        j.grade().setSelectedIndex(ColunaDescricao);
        j.digitar(QStringLiteral("Energia"));
        j.janela->close();
        QVERIFY(!j.janela->isVisible());
        QCOMPARE(j.noServidor(QStringLiteral("select DESCRICAO from CTAPAGAR where CODCTAPAGAR = 2")), QStringList{"Energia"});
    }
    {
        // Refused: the reason is shown and the window stays; Esc drops the change, then it closes.
        Janela j(MesDeMarco + QStringList{QStringLiteral("alter table CTAPAGAR add constraint POSITIVO check (VALOR > 0)")});
        QVERIFY(j.ativa());
        j.irPara(QStringLiteral("Luz"));
        j.grade().setSelectedIndex(ColunaValor);
        j.digitar(QStringLiteral("-1"));
        j.janela->BitBtn1->click();
        QVERIFY(j.janela->isVisible());
        QCOMPARE(j.dialogos.textos.size(), 1);
        // The message names the key and description of the refused row.
        QVERIFY2(j.dialogos.textos.at(0).startsWith(QStringLiteral("O registro 2 (Luz) não foi gravado.")), qPrintable(j.dialogos.textos.at(0)));
        j.grade().setFocus();
        // Esc in the grid drops the edit, so the next close has nothing to store.
        j.tecla(Qt::Key_Escape);
        j.janela->BitBtn1->click();
        QVERIFY(!j.janela->isVisible());
        // The stored value is still the seeded 300,50.
        QCOMPARE(j.noServidor(QStringLiteral("select VALOR from CTAPAGAR where CODCTAPAGAR = 2")), QStringList{"300,50"});
    }
}

// Deletes the only row with Ctrl+Del; the confirmation is recorded as a dialog text.
void TesteCtaPagar::excluirAUltimaZeraOsTotais()
{
    Janela j({conta(1, QStringLiteral("Aluguel"), QStringLiteral("4500"), QStringLiteral("2024-03-05"))});
    QVERIFY(j.ativa());
    QCOMPARE(j.totais(), (QStringList{"4.500,00", "4.500,00", "0,00", "4.500,00"}));
    j.grade().setFocus();
    j.tecla(Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(j.dialogos.textos, QStringList{"Delete record?"});
    QCOMPARE(j.noServidor(QStringLiteral("select count(*) from CTAPAGAR")), QStringList{"0"});
    // After the last row goes, the labels read "0,00", formatted, not the "0.00" seen when a month
    // opens with no rows.
    QCOMPARE(j.totais(), (QStringList{"0,00", "0,00", "0,00", "0,00"}));
}

// The constraint SEM_ABRIL refuses storing 04/2024 in DADOSCORR, so stepping forward from March
// fails.
void TesteCtaPagar::mesRecusadoPeloServidorNaoMuda()
{
    Janela j(MesDeMarco + QStringList{QStringLiteral("alter table DADOSCORR add constraint SEM_ABRIL check (COMPETENCIA <> '04/2024')")});
    QVERIFY(j.ativa());
    j.janela->SpeedButton2->click();
    QCOMPARE(j.dialogos.textos.size(), 1);
    QVERIFY2(j.dialogos.textos.at(0).contains(QStringLiteral("SEM_ABRIL")), qPrintable(j.dialogos.textos.at(0)));
    // The month, its label, its list and the stored month stay; nothing refused is read later.
    QCOMPARE(Competencia.texto(), QStringLiteral("03/2024"));
    QCOMPARE(j.janela->LabelCompetencia->text(), QStringLiteral("03/2024"));
    QCOMPARE(j.coluna(), (QStringList{"Aluguel", "DAS", "Luz"}));
    QCOMPARE(j.noServidor(QStringLiteral("select COMPETENCIA from DADOSCORR")), QStringList{"03/2024"});
    // Showing the whole month again must read the global Competencia, still 03/2024, and not the
    // refused month.
    j.janela->Mostraromsinteiro1->trigger();
    QCOMPARE(Competencia.texto(), QStringLiteral("03/2024"));
}

// Creates the application object that the widgets need and runs every private slot of
// TesteCtaPagar.
QTEST_MAIN(TesteCtaPagar)
#include "tst_ctapagar.moc"
