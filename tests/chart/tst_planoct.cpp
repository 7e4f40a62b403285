/*
 * Drives the chart-of-accounts window with Qt Test against a test database seeded with three
 * expense rows. It checks the grid's contents, the sort buttons, Enter navigation, the defaults of
 * an inserted row, and what closing, sorting or Esc do with pending or refused edits. Each test
 * builds a Janela, which runs the seed SQL plus any extra statements and then opens and shows the
 * window. Its helpers read the grid's first column and re-query the server, so a test can compare
 * what is shown with what was stored. Recorded dialogs (dialogos) or answered real boxes
 * (CaixasRespondidas) collect error texts so tests can count them.
 */
#include "BancoTeste.h"
#include "CaixasRespondidas.h"
#include "DBGrid.h"
#include "DialogosGravados.h"
#include "ErroBanco.h"
#include "JanelaTeste.h"
#include "UDM.h"
#include "UnitPlanoCT.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPushButton>
#include <QTest>

namespace {

// Grid column indexes, matching the title order checked in janelaAbertaPorCodigo: 0 Código, 1 Tipo
// de Despesa, 2 Descrição, 3 Valor Médio, 4 Dia, 5 Frequência, 6 Forma Pagamento, 7 Situação, 8
// Observações, 9 Data Início.
constexpr int ColunaTipo = 1;
constexpr int ColunaDescricao = 2;
constexpr int ColunaDia = 4;
constexpr int ColunaObservacoes = 8;
constexpr int ColunaDataInicio = 9;

// Codes, groups, days and values are ordered differently, so sorting changes the row order. By day
// (5, 20, 10) the codes come as 1, 3, 2, and by group (Impostos, Ocupação, Utilidades) as 3, 1, 2.
const QStringList TresDespesas{
    QStringLiteral("insert into PLANODECONTAS (CODPLANOCT, GRUPODESP, DESPESA, DIAVENCIMENTO, VALORMEDIO12MESES) "
                   "values (1, 'Ocupação', 'Aluguel', 5, 4500)"),
    QStringLiteral("insert into PLANODECONTAS (CODPLANOCT, GRUPODESP, DESPESA, DIAVENCIMENTO, VALORMEDIO12MESES) "
                   "values (2, 'Utilidades', 'Luz', 20, 300.50)"),
    QStringLiteral("insert into PLANODECONTAS (CODPLANOCT, GRUPODESP, DESPESA, DIAVENCIMENTO, VALORMEDIO12MESES) "
                   "values (3, 'Impostos', 'DAS', 10, 5230.75)"),
};

// A chart of three rows, the data module and the window, shown.
struct Janela : JanelaTeste<TFormPlanoCT>
{
    // The extra statements in preparo run after the three inserts, so updates and constraints act
    // on the seeded rows.
    explicit Janela(const QStringList& preparo = {})
        : JanelaTeste(TresDespesas + preparo, QStringLiteral("03/2026"))
    {
    }
    // Reads column 0 of each model row in display order, so the list reflects the current sort,
    // not the codes' numeric order.
    QList<int> codigosNaGrade()
    {
        QList<int> codigos;
        for (int linha = 0; linha < grade().model()->rowCount(); ++linha)
            codigos << grade().model()->index(linha, 0).data().toInt();
        return codigos;
    }
    // Reads the server, not the grid, ordered by the first selected column. Each row's values are
    // joined with ':', so a row reads like "1:Aluguel".
    QStringList noServidor(const QString& colunas = QStringLiteral("CODPLANOCT, DESPESA"))
    {
        QStringList linhas;
        for (const auto& l : banco.conectar()->consultar(QStringLiteral("select %1 from PLANODECONTAS order by 1").arg(colunas)).linhas) {
            QStringList valores;
            for (const QVariant& v : l)
                valores << (v.metaType() == QMetaType::fromType<QDate>() ? v.toDate().toString(Qt::ISODate) : v.toString());
            linhas << valores.join(QLatin1Char(':'));
        }
        return linhas;
    }
};

} // namespace

class TestePlanoCT : public QObject
{
    Q_OBJECT
private slots:
    void janelaAbertaPorCodigo();
    void ordens_data();
    void ordens();
    void linhaNovaComPadroes();
    void linhaNovaVaziaSomeAoFechar();
    void enterPercorreAsColunas_data();
    void enterPercorreAsColunas();
    void fecharEditandoGravaALinha();
    void fecharComLinhaRecusadaMantemAJanela_data();
    void fecharComLinhaRecusadaMantemAJanela();
    void listasDeEscolha();
    void textoRecusadoUmErroEFicaEmEdicao();
    void ordenarGravaOQueEstaSendoDigitado();
    void ordenarComRecusaMantemALista();
    void escForaDaGradeFazOsPassosDeFechamento();
    void janelaQueNaoAbreNaoDeixaLigacao();
};

// A freshly opened window has the grid focused and rows in code order. The Valor Médio column
// shows a comma decimal: the seeded 300.50 for Luz appears at row 1, column 3 as "300,50".
void TestePlanoCT::janelaAbertaPorCodigo()
{
    Janela j;
    QVERIFY(j.ativa());
    QCOMPARE(j.janela->windowTitle(), QStringLiteral(" ZUK Administrativo - Plano de Contas"));
    QCOMPARE(j.janela->size(), QSize(1153, 687));
    QCOMPARE(j.codigosNaGrade(), (QList<int>{1, 2, 3}));
    QCOMPARE(QApplication::focusWidget(), j.janela->DBGrid1);
    QStringList titulos;
    for (const ColunaGrade& c : j.grade().colunas())
        titulos << c.titulo;
    // QCOMPARE is exact, so the trailing space in "Dia " is part of the expected title.
    QCOMPARE(titulos, (QStringList{"Código", "Tipo de Despesa", "Descrição da Despesa", "Valor Médio", "Dia ", "Frequência",
                                   "Forma Pagamento", "Situação", "Observações", "Data Início"}));
    QCOMPARE(j.grade().model()->index(1, 3).data().toString(), QStringLiteral("300,50"));
    QCOMPARE(j.janela->Label2->text(), QStringLiteral("<Ins> Incluir             <Ctrl-Del> Excluir"));
}

// Each row pairs a button's object name, found with findChild, with the code order expected after
// clicking it. The value sort puts the largest first: 5230.75, 4500, then Luz's value gives 3, 1,
// 2.
void TestePlanoCT::ordens_data()
{
    QTest::addColumn<QString>("botao");
    QTest::addColumn<QList<int>>("codigos");
    QTest::newRow("Dia Vencimento") << "BitBtn3" << QList<int>{1, 3, 2};
    QTest::newRow("Tipo Despesa") << "BitBtn2" << QList<int>{3, 1, 2};
    QTest::newRow("Valor R$, maior primeiro") << "BitBtn4" << QList<int>{3, 1, 2};
    QTest::newRow("Código") << "BitBtn5" << QList<int>{1, 2, 3};
}

void TestePlanoCT::ordens()
{
    QFETCH(QString, botao);
    QFETCH(QList<int>, codigos);
    Janela j({QStringLiteral("update PLANODECONTAS set VALORMEDIO12MESES = 10 where CODPLANOCT = 2")});
    QVERIFY(j.ativa());
    j.janela->findChild<QPushButton*>(botao)->click();
    QCOMPARE(j.codigosNaGrade(), codigos);
    // After any sort, the data set's cursor is back on the first row.
    QCOMPARE(j.dm.PlanoCT.currentRow(), 0);
}

// Insert puts the new row at model row 0 with the cursor on Tipo, not on Código. It gets code 4,
// one past the seeded 1 to 3, preset texts in Frequência, Forma Pagamento and Situação, and
// DATAINICIO 2014-01-01.
void TestePlanoCT::linhaNovaComPadroes()
{
    Janela j;
    QVERIFY(j.ativa());
    j.tecla(Qt::Key_Insert);
    QCOMPARE(j.grade().selectedIndex(), ColunaTipo);
    QCOMPARE(j.grade().currentIndex().column(), ColunaTipo);
    const QAbstractItemModel& m = *j.grade().model();
    QCOMPARE(m.index(0, 0).data().toString(), QStringLiteral("4"));
    QCOMPARE(m.index(0, 5).data().toString(), QStringLiteral("Mensal"));
    QCOMPARE(m.index(0, 6).data().toString(), QStringLiteral("A pagar"));
    QCOMPARE(m.index(0, 7).data().toString(), QStringLiteral("Aguardar atualização"));
    QCOMPARE(j.dm.PlanoCT.value(QStringLiteral("DATAINICIO")).toDate(), QDate(2014, 1, 1));
}

void TestePlanoCT::linhaNovaVaziaSomeAoFechar()
{
    Janela j;
    QVERIFY(j.ativa());
    j.tecla(Qt::Key_Insert);
    j.tecla(Qt::Key_Down);  // leaving the new row stores it, without a description
    // Four rows on the server prove the blank row was stored before the close is tested.
    QCOMPARE(j.noServidor().size(), 4);
    j.janela->BitBtn1->click();
    QVERIFY(!j.janela->isVisible());
    // Closing with BitBtn1 removes the stored row that has no description, closes the data set and
    // raises no dialog.
    QCOMPARE(j.noServidor(), (QStringList{"1:Aluguel", "2:Luz", "3:DAS"}));
    QVERIFY(!j.dm.PlanoCT.active());
    QVERIFY(j.dialogos.textos.isEmpty());
}

// Each row gives the start column, the text typed first (empty means none) and the column expected
// after Enter. Enter steps one column right, wraps from Observações (8) to Código (0), and stays
// on Data Início (9).
void TestePlanoCT::enterPercorreAsColunas_data()
{
    QTest::addColumn<int>("coluna");
    QTest::addColumn<QString>("texto");  // typed before Enter; empty: nothing typed
    QTest::addColumn<int>("depois");
    QTest::newRow("Descrição para Valor, guardando o texto") << ColunaDescricao << "Aluguel da loja" << ColunaDescricao + 1;
    QTest::newRow("Dia para Frequência") << ColunaDia << "" << ColunaDia + 1;
    QTest::newRow("Observações volta ao Código") << ColunaObservacoes << "Reajuste em maio" << 0;
    QTest::newRow("Data Início fica") << ColunaDataInicio << "" << ColunaDataInicio;
}

void TestePlanoCT::enterPercorreAsColunas()
{
    QFETCH(int, coluna);
    QFETCH(QString, texto);
    QFETCH(int, depois);
    Janela j;
    QVERIFY(j.ativa());
    j.grade().setSelectedIndex(coluna);
    // With no text, only the Return key reaches the grid, which tests bare navigation.
    if (!texto.isEmpty())
        j.digitar(texto);
    j.tecla(Qt::Key_Return);
    QCOMPARE(j.grade().selectedIndex(), depois);
    // Enter never changes the row; all cases stay on row 0.
    QCOMPARE(j.grade().currentIndex().row(), 0);
    if (!texto.isEmpty()) {
        // Stored in its column; the row stays in edit until it is left.
        QCOMPARE(j.grade().model()->index(0, coluna).data().toString(), texto);
        QCOMPARE(j.dm.PlanoCT.state(), ClientDataSet::State::Edit);
    }
}

// close() with the cell editor still open commits the typed text to the server before the window
// hides.
void TestePlanoCT::fecharEditandoGravaALinha()
{
    Janela j;
    QVERIFY(j.ativa());
    j.grade().setSelectedIndex(ColunaDescricao);
    j.digitar(QStringLiteral("Aluguel e condomínio"));  // the cell's editor is still open
    j.janela->close();
    QVERIFY(!j.janela->isVisible());
    QCOMPARE(j.noServidor().at(0), QStringLiteral("1:Aluguel e condomínio"));
}

// Two ways a row is refused at close. The check constraint added by the test rejects day 40, and a
// blank code fails the required-field check. motivo is a fragment searched for in the recorded
// dialog text.
void TestePlanoCT::fecharComLinhaRecusadaMantemAJanela_data()
{
    QTest::addColumn<int>("coluna");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("regra do banco") << ColunaDia << "40" << "DIA_VALIDO";
    QTest::newRow("campo obrigatório vazio") << 0 << " " << "Field 'CODPLANOCT' must have a value";
}

void TestePlanoCT::fecharComLinhaRecusadaMantemAJanela()
{
    QFETCH(int, coluna);
    QFETCH(QString, texto);
    QFETCH(QString, motivo);
    Janela j({QStringLiteral("alter table PLANODECONTAS add constraint DIA_VALIDO check (DIAVENCIMENTO between 1 and 31)")});
    QVERIFY(j.ativa());
    j.grade().setSelectedIndex(coluna);
    j.digitar(texto);
    j.tecla(Qt::Key_Return);
    // The row was refused on Enter and is still pending, so closing reports it again.
    j.janela->BitBtn1->click();

    // The refused close keeps the window and the data set open and shows exactly one dialog.
    QVERIFY(j.janela->isVisible());
    QCOMPARE(j.dialogos.textos.size(), 1);
    QVERIFY2(j.dialogos.textos.at(0).contains(motivo), qPrintable(j.dialogos.textos.at(0)));
    QVERIFY(j.dm.PlanoCT.active());

    // Esc drops the refused change; closing again is silent and the chart is as it was.
    j.janela->DBGrid1->setFocus();
    j.tecla(Qt::Key_Escape);
    j.janela->BitBtn1->click();
    QVERIFY(!j.janela->isVisible());
    QCOMPARE(j.dialogos.textos.size(), 1);
    QCOMPARE(j.noServidor(QStringLiteral("CODPLANOCT, DESPESA, DIAVENCIMENTO")),
             (QStringList{"1:Aluguel:5", "2:Luz:20", "3:DAS:10"}));
}

// Forma Pagamento (6) and Situação (7) offer fixed pick lists. The Situação default set by Insert,
// "Aguardar atualização", is one of its entries.
void TestePlanoCT::listasDeEscolha()
{
    Janela j;
    QVERIFY(j.ativa());
    QCOMPARE(j.grade().colunas().at(6).listaEscolha,
             (QStringList{"Boleto", "Depósito em conta", "Débito automático", "Em dinheiro"}));
    QCOMPARE(j.grade().colunas().at(7).listaEscolha,
             (QStringList{"Atualizado (pagar)", "Aguardar atualização", "Débito automático", "Ver observação"}));
}

// With the real message box, which takes the focus from the cell's editor while it is up.
void TestePlanoCT::textoRecusadoUmErroEFicaEmEdicao()
{
    Janela j;
    QVERIFY(j.ativa());
    // CaixasRespondidas records and answers the real message boxes, unlike dialogos, which the
    // other tests read.
    CaixasRespondidas caixas;
    j.grade().setSelectedIndex(ColunaDia);
    j.digitar(QStringLiteral("dez"));
    j.tecla(Qt::Key_Return);
    // QTRY_COMPARE keeps processing events until the box has been counted or the wait times out.
    QTRY_COMPARE(caixas.textos.size(), 1);
    // Extra time lets events queued while the box took and returned focus run, so a second refusal
    // caused by that focus change would be counted below.
    QTest::qWait(100);
    QCOMPARE(caixas.textos, QStringList{"'dez' is not a valid integer value"});
    // The stack trace only under the details.
    QVERIFY2(caixas.detalhes.value(0).contains(QStringLiteral("ModeloGrade::setData")), qPrintable(caixas.detalhes.value(0)));
    QCOMPARE(j.grade().selectedIndex(), ColunaDia);
    auto* editor = qobject_cast<QLineEdit*>(j.grade().indexWidget(j.grade().currentIndex()));
    QVERIFY(editor);  // still in edit, the text kept
    QCOMPARE(editor->text(), QStringLiteral("dez"));

    // Clicking another cell does not leave it, and the same text is not refused again.
    const QModelIndex celulaDoDia = j.grade().currentIndex();
    const QModelIndex outraCelula = j.grade().model()->index(1, ColunaDescricao);
    // Two clicks on another row's Descrição cell leave the current and the selected index on the
    // Dia cell and raise no new box, because the same refused text is not reported twice.
    for (int clique = 0; clique < 2; ++clique)
        QTest::mouseClick(j.grade().viewport(), Qt::LeftButton, {}, j.grade().visualRect(outraCelula).center());
    QTest::qWait(100);
    QCOMPARE(caixas.textos.size(), 1);
    QCOMPARE(j.grade().currentIndex(), celulaDoDia);
    QCOMPARE(j.grade().selectionModel()->selectedIndexes(), QModelIndexList{celulaDoDia});

    // Another wrong text is another entry: said once more.
    editor->setText(QStringLiteral("doze"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(caixas.textos.size(), 2);
    QCOMPARE(caixas.textos.at(1), QStringLiteral("'doze' is not a valid integer value"));

    // Corrected, Enter stores it and moves on.
    editor->setText(QStringLiteral("12"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(j.grade().selectedIndex(), ColunaDia + 1);
    QCOMPARE(caixas.textos.size(), 2);
    QCOMPARE(j.dm.PlanoCT.value(QStringLiteral("DIAVENCIMENTO")).toInt(), 12);
}

// Clicking a sort button with the editor open stores the typed description before sorting, with no
// dialog.
void TestePlanoCT::ordenarGravaOQueEstaSendoDigitado()
{
    Janela j;
    QVERIFY(j.ativa());
    j.grade().setSelectedIndex(ColunaDescricao);
    j.digitar(QStringLiteral("Aluguel novo"));  // the cell's editor is still open
    j.janela->BitBtn5->click();
    QCOMPARE(j.noServidor().at(0), QStringLiteral("1:Aluguel novo"));
    QVERIFY(j.dialogos.textos.isEmpty());
}

// A refused row blocks the sort. The value sort would give 3, 1, 2, yet the grid keeps 1, 2, 3,
// one dialog names record 1, and the change stays pending (changeCount 1).
void TestePlanoCT::ordenarComRecusaMantemALista()
{
    Janela j({QStringLiteral("alter table PLANODECONTAS add constraint DIA_VALIDO check (DIAVENCIMENTO between 1 and 31)")});
    QVERIFY(j.ativa());
    j.grade().setSelectedIndex(ColunaDia);
    j.digitar(QStringLiteral("40"));
    j.tecla(Qt::Key_Return);
    j.janela->BitBtn4->click();  // by value: would list 3, 1, 2
    QCOMPARE(j.dialogos.textos.size(), 1);
    QVERIFY2(j.dialogos.textos.at(0).startsWith(QStringLiteral("O registro 1 (Aluguel) não foi gravado.")),
             qPrintable(j.dialogos.textos.at(0)));
    QCOMPARE(j.codigosNaGrade(), (QList<int>{1, 2, 3}));
    QCOMPARE(j.dm.PlanoCT.changeCount(), 1);
}

// Esc pressed on a button outside the grid runs the same closing steps as BitBtn1, including
// removal of the blank row.
void TestePlanoCT::escForaDaGradeFazOsPassosDeFechamento()
{
    Janela j;
    QVERIFY(j.ativa());
    j.tecla(Qt::Key_Insert);
    j.tecla(Qt::Key_Down);  // a row without a description is stored
    QCOMPARE(j.noServidor().size(), 4);
    j.janela->BitBtn5->setFocus();
    QTest::keyClick(j.janela->BitBtn5, Qt::Key_Escape);
    QVERIFY(!j.janela->isVisible());
    QCOMPARE(j.noServidor(), (QStringList{"1:Aluguel", "2:Luz", "3:DAS"}));
}

void TestePlanoCT::janelaQueNaoAbreNaoDeixaLigacao()
{
    // A window whose creation fails leaves the data module nothing that points at it.
    DialogosGravados dialogos;
    BancoTeste banco;
    // Without these tables, building the window throws ErroBanco.
    banco.executar({QStringLiteral("drop table CTAPAGAR"), QStringLiteral("drop table PLANODECONTAS")});
    // The subclass exposes QObject's protected isSignalConnected, so the test can ask whether
    // planoInserido still has a receiver.
    struct ModuloVisto : TDM
    {
        using TDM::isSignalConnected;
    } dm;
    banco.ligar(dm);
    // The window reads the global DM during construction. It is reset afterwards so the global
    // does not point at the local module once it is destroyed.
    DM = &dm;
    QVERIFY_THROWS_EXCEPTION(ErroBanco, TFormPlanoCT());
    // After the constructor threw, no connection to planoInserido may remain from the half-built
    // window.
    QVERIFY(!dm.isSignalConnected(QMetaMethod::fromSignal(&TDM::planoInserido)));
    DM = nullptr;
}

// QTEST_MAIN creates a QApplication, which the widgets need. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestePlanoCT)
#include "tst_planoct.moc"
