/*
 * Tests the data-aware grid, navigator, combo box and edit box against a test database, driving
 * them with real key and mouse events. Most tests build a Cenario: two rows in PLANODECONTAS, a
 * TDM bound to the database, its PlanoCT queried and a DBGrid bound to it, shown offscreen and
 * focused. Each test then checks three things: the dataset's state, the grid's model, and what the
 * server holds, read back by planoNoServidor. DialogosGravados collects every message shown and
 * answers confirmations from the queue in respostasConfirmacao.
 */
#include "BancoTeste.h"
#include "DBComboBox.h"
#include "DBEdit.h"
#include "DBGrid.h"
#include "DBNavigator.h"
#include "DialogosGravados.h"
#include "ErroPrograma.h"
#include "UDM.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace {

// The grid's columns in display order. ColunaDescricao and ColunaDataInicio are indexes into this
// list, so reordering it must move them too. CLASSIFICACAO also carries two choices.
const QList<ColunaGrade> ColunasPlano = {
    {QStringLiteral("CODPLANOCT"), QStringLiteral("Código")},
    {QStringLiteral("GRUPODESP"), QStringLiteral("Tipo de Despesa")},
    {QStringLiteral("DESPESA"), QStringLiteral("Descrição da Despesa")},
    {QStringLiteral("VALORMEDIO12MESES"), QStringLiteral("Valor Médio")},
    {QStringLiteral("CLASSIFICACAO"), QStringLiteral("Forma Pagamento"), 0,
     {QStringLiteral("Boleto"), QStringLiteral("Débito automático")}},
    {QStringLiteral("DATAINICIO"), QStringLiteral("Data Início")},
};
// Index 2 is DESPESA and index 5 is DATAINICIO in ColunasPlano.
constexpr int ColunaDescricao = 2;
constexpr int ColunaDataInicio = 5;

// Reads the table on a fresh connection, so it shows only what was posted, not what the dataset
// still holds. Each row becomes code, description and ISO date joined by colons, for example
// "1:Aluguel:2020-01-01".
QStringList planoNoServidor(const BancoTeste& banco)
{
    QStringList linhas;
    const auto r = banco.conectar()->consultar(
        QStringLiteral("select CODPLANOCT, DESPESA, DATAINICIO from PLANODECONTAS order by 1"));
    for (const auto& l : r.linhas)
        linhas << QStringLiteral("%1:%2:%3").arg(l.at(0).toString(), l.at(1).toString(), l.at(2).toDate().toString(Qt::ISODate));
    return linhas;
}

// A chart with two rows, its data module and a grid over it, shown offscreen.
struct Cenario
{
    // The rows are inserted before the module is bound and queried, so every grid opens on exactly
    // two rows with row 0 current. A failing QVERIFY here records the failure and leaves the
    // constructor early.
    Cenario()
    {
        banco.executar({QStringLiteral("insert into PLANODECONTAS (CODPLANOCT, DESPESA, DATAINICIO) values (1, 'Aluguel', '2020-01-01')"),
                        QStringLiteral("insert into PLANODECONTAS (CODPLANOCT, DESPESA, DATAINICIO) values (2, 'Luz', '2020-01-01')")});
        banco.ligar(dm);
        dm.PlanoCT.requery(QStringLiteral("select * from PLANODECONTAS order by CODPLANOCT"));
        grade.ligar(dm.PlanoCT, ColunasPlano);
        grade.resize(900, 300);
        grade.show();
        grade.setFocus();
        QVERIFY(QTest::qWaitForWindowExposed(&grade));
    }
    // Types into the current cell: the first key opens the cell's editor, the rest go to it.
    void digitar(const QString& texto)
    {
        // Each letter goes to whatever has focus. The first opens the cell's editor and takes
        // focus to it, so the rest land in the editor.
        for (const QChar letra : texto)
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(letra), Qt::NoModifier);
        // If the grid still has focus, no editor opened and the typed text went nowhere.
        QVERIFY(QApplication::focusWidget() != &grade);
    }

    // Members are built in this order and destroyed in reverse. The recorder exists before
    // anything can show a message, and the grid goes before the module and database it is bound
    // to.
    DialogosGravados dialogos;
    BancoTeste banco;
    TDM dm;
    DBGrid grade;
};

} // namespace

class TesteControles : public QObject
{
    Q_OBJECT
private slots:
    void insertDataDigitadaESairDaLinhaGrava();
    void escNaLinhaNovaDescarta();
    void ctrlDeleteConfirmaOuNao_data();
    void ctrlDeleteConfirmaOuNao();
    void abaixoDaUltimaAcrescenta();
    void gradeEDatasetSeguemUmAoOutro();
    void textoInvalidoAvisaEFicaEmEdicao();
    void navegador();
    void caixaDeEscolhaEmTabelaVazia();
    void caixaDeTexto();
    void gravarPorCodigoLevaOQueEstaSendoDigitado();
    void celulaAbertaEntregaSeuTextoAntesDeMudarALista_data();
    void celulaAbertaEntregaSeuTextoAntesDeMudarALista();
};

void TesteControles::insertDataDigitadaESairDaLinhaGrava()
{
    Cenario c;
    c.grade.setSelectedIndex(ColunaDescricao);
    QTest::keyClick(&c.grade, Qt::Key_Down);
    QCOMPARE(c.dm.PlanoCT.currentRow(), 1);

    // Insert opens the new row at the current position and pushes Luz down to row 2. The new row
    // shows the next code, 3, and is marked "*" in the vertical header.
    QTest::keyClick(&c.grade, Qt::Key_Insert);
    QCOMPARE(c.dm.PlanoCT.state(), ClientDataSet::State::Insert);
    QCOMPARE(c.grade.model()->rowCount(), 3);
    QCOMPARE(c.grade.currentIndex().row(), 1);  // above the row that was current
    QCOMPARE(c.grade.model()->index(1, 0).data().toString(), QStringLiteral("3"));
    QCOMPARE(c.grade.model()->headerData(1, Qt::Vertical).toString(), QStringLiteral("*"));

    c.digitar(QStringLiteral("Água"));
    // Changing column closes the cell, which hands its text to DESPESA before the row is posted.
    c.grade.setSelectedIndex(ColunaDataInicio);
    QCOMPARE(c.dm.PlanoCT.value(QStringLiteral("DESPESA")).toString(), QStringLiteral("Água"));
    // The digits are read as day, month, year: "100326" becomes 2026-03-10.
    c.digitar(QStringLiteral("100326"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);  // leave the row: it is posted

    QCOMPARE(c.dm.PlanoCT.state(), ClientDataSet::State::Browse);
    // The new row is last because the query orders by code.
    QCOMPARE(planoNoServidor(c.banco), (QStringList{"1:Aluguel:2020-01-01", "2:Luz:2020-01-01", "3:Água:2026-03-10"}));
    QVERIFY(c.dialogos.textos.isEmpty());
}

void TesteControles::escNaLinhaNovaDescarta()
{
    Cenario c;
    // With no move first, the insert goes in at row 0.
    QTest::keyClick(&c.grade, Qt::Key_Insert);
    c.grade.setSelectedIndex(ColunaDescricao);
    c.digitar(QStringLiteral("Gás"));
    // Esc on an inserted row cancels the insert, so the cursor returns to row 0 and the server
    // never sees the row.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(c.dm.PlanoCT.state(), ClientDataSet::State::Browse);
    QCOMPARE(c.grade.model()->rowCount(), 2);
    QCOMPARE(c.grade.currentIndex().row(), 0);
    QCOMPARE(planoNoServidor(c.banco).size(), 2);
}

void TesteControles::ctrlDeleteConfirmaOuNao_data()
{
    // Each row queues the answer to "Delete record?". OK removes Luz; Cancel leaves both rows.
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("noServidor");
    QTest::newRow("OK") << true << QStringList{"1:Aluguel:2020-01-01"};
    QTest::newRow("Cancel") << false << QStringList{"1:Aluguel:2020-01-01", "2:Luz:2020-01-01"};
}

void TesteControles::ctrlDeleteConfirmaOuNao()
{
    QFETCH(bool, ok);
    QFETCH(QStringList, noServidor);
    Cenario c;
    // Moving down makes Luz the current row, so it is the one the delete targets.
    QTest::keyClick(&c.grade, Qt::Key_Down);
    c.dialogos.respostasConfirmacao << ok;
    QTest::keyClick(&c.grade, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(c.dialogos.textos, QStringList{"Delete record?"});
    QCOMPARE(planoNoServidor(c.banco), noServidor);
    QCOMPARE(c.grade.model()->rowCount(), static_cast<int>(noServidor.size()));
}

void TesteControles::abaixoDaUltimaAcrescenta()
{
    Cenario c;
    // The second Down, from the last row, appends a new row in Insert state instead of stopping.
    QTest::keyClick(&c.grade, Qt::Key_Down);
    QTest::keyClick(&c.grade, Qt::Key_Down);
    QCOMPARE(c.dm.PlanoCT.state(), ClientDataSet::State::Insert);
    QCOMPARE(c.grade.currentIndex().row(), 2);
    QCOMPARE(c.grade.model()->rowCount(), 3);
}

void TesteControles::gradeEDatasetSeguemUmAoOutro()
{
    Cenario c;
    // A move made in code moves the grid's current row.
    c.dm.PlanoCT.moveTo(1);
    QCOMPARE(c.grade.currentIndex().row(), 1);
    const QModelIndex primeira = c.grade.model()->index(0, ColunaDescricao);
    // A click moves the dataset the other way, to the clicked row, and selects the clicked column.
    QTest::mouseClick(c.grade.viewport(), Qt::LeftButton, {}, c.grade.visualRect(primeira).center());
    QCOMPARE(c.dm.PlanoCT.currentRow(), 0);
    QCOMPARE(c.grade.selectedIndex(), ColunaDescricao);
    // A refresh keeps the current row and column.
    c.dm.PlanoCT.refresh();
    QCOMPARE(c.grade.currentIndex(), primeira);
}

void TesteControles::textoInvalidoAvisaEFicaEmEdicao()
{
    Cenario c;
    c.grade.setSelectedIndex(ColunaDataInicio);
    // The cell shows the six digits as '31/02/24', a date that does not exist.
    c.digitar(QStringLiteral("310224"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();  // the grid hands an Enter-closed cell over once the key is handled
    // The refusal is shown once, the field keeps its old date and the server is untouched.
    QCOMPARE(c.dialogos.textos, QStringList{"'31/02/24' is not a valid date"});
    QCOMPARE(c.dm.PlanoCT.value(QStringLiteral("DATAINICIO")).toDate(), QDate(2020, 1, 1));
    QCOMPARE(planoNoServidor(c.banco).at(0), QStringLiteral("1:Aluguel:2020-01-01"));
}

void TesteControles::navegador()
{
    Cenario c;
    DBNavigator navegador;
    navegador.ligar(c.dm.PlanoCT);
    auto botao = [&](const char* nome) { return navegador.findChild<QToolButton*>(QLatin1String(nome)); };
    // On the first row in browse state there is nothing to go back to and nothing to post.
    QVERIFY(!botao("First")->isEnabled());
    QVERIFY(!botao("Post")->isEnabled());

    botao("Last")->click();
    QCOMPARE(c.grade.currentIndex().row(), 1);
    // On the last row, Next is disabled.
    QVERIFY(!botao("Next")->isEnabled());

    botao("Insert")->click();
    QVERIFY(botao("Post")->isEnabled());
    c.dm.PlanoCT.setValue(QStringLiteral("DESPESA"), QStringLiteral("Internet"));
    botao("Post")->click();
    // Only DESPESA was set, so the posted row's date, 2014-01-01, is the one stored without a
    // typed date.
    QCOMPARE(planoNoServidor(c.banco).last(), QStringLiteral("3:Internet:2014-01-01"));

    // Answers are used in order: the first delete is declined and the second accepted, giving
    // three rows and then two.
    c.dialogos.respostasConfirmacao << false << true;
    botao("Delete")->click();
    QCOMPARE(planoNoServidor(c.banco).size(), 3);
    botao("Delete")->click();
    QCOMPARE(planoNoServidor(c.banco).size(), 2);
    QCOMPARE(c.dialogos.textos, (QStringList{"Delete record?", "Delete record?"}));
}

void TesteControles::caixaDeEscolhaEmTabelaVazia()
{
    DialogosGravados dialogos;
    BancoTeste banco;
    TDM dm;
    banco.ligar(dm);
    DBComboBox caixa;
    caixa.addItems({QStringLiteral("01/2026"), QStringLiteral("02/2026"), QStringLiteral("03/2026")});
    caixa.ligar(dm.DadosCorr, QStringLiteral("COMPETENCIA"));
    // The table is empty, so the box starts with no entry (index -1).
    dm.DadosCorr.open();
    QCOMPARE(caixa.currentIndex(), -1);
    caixa.show();
    caixa.setFocus();
    // Picking an entry on an empty table starts a new row (Insert) to hold it.
    QTest::keyClick(&caixa, Qt::Key_Down);  // the arrow picks an entry
    QCOMPARE(dm.DadosCorr.state(), ClientDataSet::State::Insert);
    dm.DadosCorr.post();
    // The posted value is the box's current text.
    QCOMPARE(banco.conectar()->consultar(QStringLiteral("select COMPETENCIA from DADOSCORR")).linhas.at(0).at(0).toString(),
             caixa.currentText());
    QVERIFY(dialogos.textos.isEmpty());
}

void TesteControles::caixaDeTexto()
{
    Cenario c;
    DBEdit data;
    data.ligar(c.dm.PlanoCT, QStringLiteral("DATAINICIO"));
    // Dates are shown as dd/MM/yy.
    QCOMPARE(data.text(), QStringLiteral("01/01/20"));
    data.show();
    data.setFocus();
    data.selectAll();
    // Typing over the selection puts the dataset in Edit before any key hands the text over.
    QTest::keyClicks(&data, QStringLiteral("150626"));
    QCOMPARE(c.dm.PlanoCT.state(), ClientDataSet::State::Edit);
    // Return hands the text to the field: "150626" becomes 2026-06-15.
    QTest::keyClick(&data, Qt::Key_Return);
    QCOMPARE(c.dm.PlanoCT.value(QStringLiteral("DATAINICIO")).toDate(), QDate(2026, 6, 15));
    c.dm.PlanoCT.post();
    QCOMPARE(planoNoServidor(c.banco).at(0), QStringLiteral("1:Aluguel:2026-06-15"));
    c.dm.PlanoCT.next();
    // Moving to the next row shows that row's date, not the edited one.
    QCOMPARE(data.text(), QStringLiteral("01/01/20"));
}

void TesteControles::gravarPorCodigoLevaOQueEstaSendoDigitado()
{
    // A button or a window's close posts while the text is still in the box, not yet stored.
    Cenario c;
    DBEdit descricao;
    descricao.ligar(c.dm.PlanoCT, QStringLiteral("DESPESA"));
    DBComboBox forma;
    forma.setEditable(true);
    forma.addItems({QStringLiteral("Boleto"), QStringLiteral("Débito automático")});
    forma.ligar(c.dm.PlanoCT, QStringLiteral("CLASSIFICACAO"));
    descricao.show();
    forma.show();
    descricao.selectAll();
    QTest::keyClicks(&descricao, QStringLiteral("Aluguel da loja"));
    QTest::keyClicks(forma.lineEdit(), QStringLiteral("Pix"));
    // The texts are still only in the boxes, yet post stores both.
    c.dm.PlanoCT.post();
    const auto r = c.banco.conectar()->consultar(QStringLiteral("select DESPESA, CLASSIFICACAO from PLANODECONTAS where CODPLANOCT = 1"));
    QCOMPARE(r.linhas.at(0).at(0).toString(), QStringLiteral("Aluguel da loja"));
    QCOMPARE(r.linhas.at(0).at(1).toString(), QStringLiteral("Pix"));
    QVERIFY(c.dialogos.textos.isEmpty());

    // A text the field refuses stops the post with the field's message; nothing is stored.
    DBEdit data;
    data.ligar(c.dm.PlanoCT, QStringLiteral("DATAINICIO"));
    data.show();
    data.selectAll();
    QTest::keyClicks(&data, QStringLiteral("310224"));
    // The field's refusal reaches the caller of post as an ErroPrograma. The QFAIL runs only if
    // post returns normally.
    try {
        c.dm.PlanoCT.post();
        QFAIL("gravou uma data inexistente");
    } catch (const ErroPrograma& e) {
        QCOMPARE(e.mensagem(), QStringLiteral("'31/02/24' is not a valid date"));
    }
    // The earlier post stands, and the refused date changed nothing.
    QCOMPARE(planoNoServidor(c.banco).at(0), QStringLiteral("1:Aluguel da loja:2020-01-01"));
}

void TesteControles::celulaAbertaEntregaSeuTextoAntesDeMudarALista_data()
{
    QTest::addColumn<QString>("operacao");
    QTest::addColumn<int>("coluna");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("recusa");  // empty: the text is accepted
    QTest::addColumn<QString>("noServidor");
    const QString recusa = QStringLiteral("'31/02/24' is not a valid date");
    // For each of the three list changes there are two cases: an accepted description, and a
    // refused date that must block the change.
    for (const char* operacao : {"requery", "close", "refresh"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1 grava a célula").arg(QLatin1String(operacao))))
            << QString::fromLatin1(operacao) << ColunaDescricao << "Aluguel da loja" << "" << "1:Aluguel da loja:2020-01-01";
        QTest::newRow(qPrintable(QStringLiteral("%1 com texto recusado não muda a lista").arg(QLatin1String(operacao))))
            << QString::fromLatin1(operacao) << ColunaDataInicio << "310224" << recusa << "1:Aluguel:2020-01-01";
    }
}

// A list change made from code (a window's button) while a cell is still being typed: the cell's
// text goes with its row, or, refused, stops the change after one message and stays in edit.
void TesteControles::celulaAbertaEntregaSeuTextoAntesDeMudarALista()
{
    QFETCH(QString, operacao);
    QFETCH(int, coluna);
    QFETCH(QString, texto);
    QFETCH(QString, recusa);
    QFETCH(QString, noServidor);
    Cenario c;
    c.grade.setSelectedIndex(coluna);
    c.digitar(texto);
    // The open cell editor is kept, to check afterwards that the same widget is still open with
    // its text.
    auto* editor = qobject_cast<QLineEdit*>(c.grade.indexWidget(c.grade.currentIndex()));
    QVERIFY(editor);
    // Saved to show that a refused requery does not swap in the descending query.
    const QString comando = c.dm.PlanoCT.commandText();
    auto mudar = [&] {
        if (operacao == QLatin1String("requery"))
            c.dm.PlanoCT.requery(QStringLiteral("select * from PLANODECONTAS order by CODPLANOCT desc"));
        else if (operacao == QLatin1String("close"))
            c.dm.PlanoCT.close();
        else
            c.dm.PlanoCT.refresh();
    };
    if (recusa.isEmpty()) {
        // An accepted text is posted with its row before the list changes, with no message.
        mudar();
        QVERIFY(c.dialogos.textos.isEmpty());
    } else {
        // Tried twice: the refusal is said once, the list stays, the cell keeps its text in edit.
        for (int vez = 0; vez < 2; ++vez)
            QVERIFY_THROWS_EXCEPTION(OperacaoInterrompida, mudar());
        QCOMPARE(c.dialogos.textos, QStringList{recusa});
        QVERIFY(c.dm.PlanoCT.active());
        QCOMPARE(c.dm.PlanoCT.commandText(), comando);
        QCOMPARE(c.grade.indexWidget(c.grade.currentIndex()), editor);
        QCOMPARE(editor->text(), QStringLiteral("31/02/24"));
    }
    // The server is read in code order whatever the requery asked for, so row 0 is always code 1.
    QCOMPARE(planoNoServidor(c.banco).at(0), noServidor);
}

QTEST_MAIN(TesteControles)
#include "tst_controles.moc"
