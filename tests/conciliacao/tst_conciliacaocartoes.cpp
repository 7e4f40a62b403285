// The card reconciliation window over a real database: a portal's statement imported through the
// file dialog, each installment of the month in its state, the filters, the totals and the fee
// losses, a repeated or malformed file refused with nothing stored, and confirming then undoing
// the rows on view.
#include "AmbienteTeste.h"
#include "ArquivoTeste.h"
#include "ConfiguracaoAdquirente.h"
#include "GradeTeste.h"
#include "JanelaTeste.h"
#include "SaidasDaJanela.h"
#include "UnitConciliacaoCartoes.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

// The name has an apostrophe and an accent, so saving the settings and choosing the acquirer in
// the combo both handle text that needs quoting and non-ASCII characters.
const QString Adquirente = QStringLiteral("Rede D'Ávila");

// Card sales of February 2027, due from the acquirer in March: VISA CREDITO (30 days, 3%) and
// MASTER 2 (30 days, 3,99%), and a cash sale the reconciliation leaves out.
const QStringList Vendas = {
    QStringLiteral("insert into FORMASPG (CODIGOFP, DESCRICAO, DIAS, QDEPARCELAS, TAXA1, QAUT) values (1, 'VISA CREDITO', '30', 0, 3, 'S')"),
    QStringLiteral("insert into FORMASPG (CODIGOFP, DESCRICAO, DIAS, QDEPARCELAS, TAXA1, QAUT) values (2, 'MASTER 2', '30', 2, 3.99, 'S')"),
    QStringLiteral("insert into FORMASPG (CODIGOFP, DESCRICAO, DIAS, QDEPARCELAS, TAXA1, QAUT) values (3, 'DINHEIRO', '0', 0, 0, '')"),
    QStringLiteral("insert into PEDIDOS (ESTACAO, NPEDIDO, DATAPEDIDO, TIPOPEDIDO) values ('01', 1, '2027-02-10', 'Pedido')"),
    QStringLiteral("insert into PEDIDOS (ESTACAO, NPEDIDO, DATAPEDIDO, TIPOPEDIDO) values ('01', 2, '2027-02-11', 'Pedido')"),
    QStringLiteral("insert into PEDIDOS (ESTACAO, NPEDIDO, DATAPEDIDO, TIPOPEDIDO) values ('01', 3, '2027-02-12', 'Pedido')"),
    QStringLiteral("insert into PEDIDOS (ESTACAO, NPEDIDO, DATAPEDIDO, TIPOPEDIDO) values ('01', 4, '2027-02-15', 'Pedido')"),
    QStringLiteral("insert into PEDIDOS (ESTACAO, NPEDIDO, DATAPEDIDO, TIPOPEDIDO) values ('01', 5, '2027-02-15', 'Pedido')"),
    QStringLiteral("insert into PAGPEDID (CODPAGPED, ESTACAO, NPEDIDO, FORMAPAG, VALOR, DATAVENC, INFOR1) values (1, '01', 1, 'VISA CREDITO', 100, '2027-02-10', '02/2027')"),
    QStringLiteral("insert into PAGPEDID (CODPAGPED, ESTACAO, NPEDIDO, FORMAPAG, VALOR, DATAVENC, INFOR1) values (2, '01', 2, 'VISA CREDITO', 200, '2027-02-11', '02/2027')"),
    QStringLiteral("insert into PAGPEDID (CODPAGPED, ESTACAO, NPEDIDO, FORMAPAG, VALOR, DATAVENC, INFOR1) values (3, '01', 3, 'MASTER 2', 300, '2027-02-12', '02/2027')"),
    QStringLiteral("insert into PAGPEDID (CODPAGPED, ESTACAO, NPEDIDO, FORMAPAG, VALOR, DATAVENC, INFOR1) values (4, '01', 4, 'VISA CREDITO', 50, '2027-02-15', '02/2027')"),
    QStringLiteral("insert into PAGPEDID (CODPAGPED, ESTACAO, NPEDIDO, FORMAPAG, VALOR, DATAVENC, INFOR1) values (5, '01', 5, 'DINHEIRO', 80, '2027-02-15', '02/2027')"),
};

// The portal's export: sale 1 as expected, sale 2 at 3,20% instead of 3%, the first installment of
// the MASTER sale (not split by the card pass yet), sale 4 a day late, and a sale the shop does not
// have.
const QByteArray Extrato = "Venda;Pagamento;Bruto;Liquido;Parcela;Parcelas;Bandeira;NSU\r\n"
                           "10/02/2027;12/03/2027;100,00;97,00;1;1;Visa;1001\r\n"
                           "11/02/2027;13/03/2027;200,00;193,60;1;1;Visa;1002\r\n"
                           "12/02/2027;14/03/2027;150,00;144,02;1;2;Mastercard;1003\r\n"
                           "15/02/2027;18/03/2027;50,00;48,50;1;1;Visa;1004\r\n"
                           "20/02/2027;22/03/2027;75,00;72,75;1;1;Visa;D'Ávila \"1005\"\r\n";

LayoutExtrato layoutDoPortal()
{
    LayoutExtrato l;
    // Columns are matched by position, in the same order as the eight headings of Extrato.
    l.colunas = {{ColunaExtrato::DataVenda, 0}, {ColunaExtrato::DataPagamento, 1}, {ColunaExtrato::ValorBruto, 2},
                 {ColunaExtrato::ValorLiquido, 3}, {ColunaExtrato::Parcela, 4}, {ColunaExtrato::TotalParcelas, 5},
                 {ColunaExtrato::Bandeira, 6}, {ColunaExtrato::Nsu, 7}};
    l.tipoPadrao = TipoLinhaExtrato::Pagamento;
    // Skips the header, so a file holding only the header has no statement lines left.
    l.linhasIgnoradas = 1;
    return l;
}

// The window under test on a fresh database seeded with Vendas for 03/2027, plus helpers that
// write files, import them and read back the grid and PAGPEDID.
struct Janela : JanelaTeste<TFormConciliacaoCartoes>
{
    Janela() : JanelaTeste(Vendas, QStringLiteral("03/2027"))
    {
        NomeUsuario = QStringLiteral("RITA");
        // Stores the portal layout with a 2-cent tolerance and 3 days' grace for the acquirer, so
        // importing reads Extrato without asking for a layout.
        gravarConfiguracaoAdquirente(DM->SQLConnection1.conexao(), Adquirente, {layoutDoPortal(), {Dinheiro::deCentavos(2), 3}});
        // A fixed today, after every March due date, keeps the states independent of the clock;
        // with no statement every installment is past due.
        janela->fixarHoje(QDate(2027, 4, 30));
    }

    QString arquivo(const char* nome, const QByteArray& conteudo)
    {
        // Files are written in the temporary folder, which is removed together with the Janela.
        const QString caminho = pasta.filePath(QLatin1String(nome));
        gravarArquivo(caminho, conteudo);
        return caminho;
    }

    // Chooses the acquirer and imports the file through the window's button.
    void importar(const QString& caminho)
    {
        janela->recalcular();
        escolherNoCombo(janela->ComboAdquirente, Adquirente);
        // The stubbed file dialog hands back this queued path when the click opens it.
        dialogos.arquivosEscolhidos << caminho;
        janela->BotaoImportar->click();
    }

    // The grid's rows: state, form, gross, paid net, confirmed.
    QStringList linhas() { return linhasDoDataset(janela->Linhas, {"SITUACAO", "FORMA", "BRUTO", "PAGO", "CONFIRMACAO"}); }

    // Each row becomes its cells joined with '|'; every cell of a table read here must hold an
    // item.
    static QStringList celulas(QTableWidget* t)
    {
        QStringList linhas;
        for (int i = 0; i < t->rowCount(); ++i) {
            QStringList c;
            for (int k = 0; k < t->columnCount(); ++k)
                c << t->item(i, k)->text();
            linhas << c.join(QLatin1Char('|'));
        }
        return linhas;
    }

    // Counts through a connection of its own, not the window's.
    int extratosGravados() { return banco.conectar()->consultar(QStringLiteral("select count(*) from EXTRATOSCARTAO")).linhas.at(0).at(0).toInt(); }

    QStringList pagamentos()
    {
        QStringList t;
        // A NULL VALORPAGO shows as <null>, and a NULL date as an empty field because an invalid
        // QDate formats to an empty string; an unconfirmed row reads "3|<null>|".
        for (const auto& l : banco.conectar()->consultar(QStringLiteral("select CODPAGPED, VALORPAGO, DATAPAGTO from PAGPEDID order by 1")).linhas)
            t << QStringLiteral("%1|%2|%3").arg(l.at(0).toInt()).arg(l.at(1).isNull() ? QStringLiteral("<null>") : l.at(1).value<Dinheiro>().formatado(true),
                                                                    l.at(2).toDate().toString(Qt::ISODate));
        return t;
    }

    QTemporaryDir pasta;
};

// Rows follow the statement. Sale 3 shows 144,02 paid against its 300,00 gross because only its
// first MASTER installment is in the file and the card pass has not split it. The NSU 1005 line
// matches no sale, so it has no form. The cash sale 5 never appears.
const QStringList LinhasDoMes = {
    "Conciliado|VISA CREDITO|100,00|97,00|",
    "Taxa divergente|VISA CREDITO|200,00|193,60|",
    "Conciliado|MASTER 2|300,00|144,02|Aguarda a passagem",
    "Data divergente|VISA CREDITO|50,00|48,50|",
    "Só no extrato||75,00|72,75|",
};

} // namespace

class TesteConciliacaoCartoes : public QObject
{
    Q_OBJECT
private slots:
    void importarEConciliar();
    void filtros_data();
    void filtros();
    void arquivoRecusado_data();
    void arquivoRecusado();
    void importarSemAdquirente();
    void confirmarEDesfazer();
    void listagemEPlanilha();
};

void TesteConciliacaoCartoes::importarEConciliar()
{
    Janela j;
    QVERIFY(j.ativa());
    // With no statement, every installment past its day is unpaid.
    j.janela->recalcular();
    // Before any import the four card sales are unpaid and have no paid net; the cash sale is left
    // out.
    QCOMPARE(j.linhas(), (QStringList{"Não pago|VISA CREDITO|100,00||", "Não pago|VISA CREDITO|200,00||", "Não pago|MASTER 2|300,00||",
                                      "Não pago|VISA CREDITO|50,00||"}));
    QVERIFY(j.janela->LabelExtratos->text().startsWith(QStringLiteral("Nenhum extrato importado")));

    j.importar(j.arquivo("rede-marco.csv", Extrato));
    // The range runs from the earliest payment date in the file, 12/03, to the latest, 22/03.
    QCOMPARE(j.dialogos.textos, QStringList{"Extrato rede-marco.csv importado: 5 linhas, de 12/03/2027 a 22/03/2027."});
    QCOMPARE(j.linhas(), LinhasDoMes);
    QCOMPARE(j.janela->LabelExtratos->text(), QStringLiteral("Extratos com linhas deste mês: rede-marco.csv"));
    // Quotes in a statement's text are kept as they came.
    QCOMPARE(j.janela->Linhas.valueAt(4, j.janela->Linhas.fieldIndex(QStringLiteral("NSU"))).toString(), QStringLiteral("D'Ávila \"1005\""));
    // Columns are state, count, expected net and paid net. Conciliado adds 97,00 and 144,02 into
    // 241,02 on both sides. The diverging fee expects 200,00 less 3%, which is 194,00, against
    // 193,60 paid. The statement-only line expects nothing.
    QCOMPARE(Janela::celulas(j.janela->TabelaTotais), (QStringList{"Conciliado|2|241,02|241,02", "Taxa divergente|1|194,00|193,60",
                                                                   "Data divergente|1|48,50|48,50", "Só no extrato|1|0,00|72,75"}));
    // One VISA loss in 03/2027: 194,00 − 193,60 = 0,40, above the 2-cent tolerance.
    QCOMPARE(Janela::celulas(j.janela->TabelaPerdas), QStringList{"VISA|03/2027|1|0,40"});

    // The same content again, under any name: refused, naming the first import; nothing more stored.
    j.dialogos.textos.clear();
    // The same bytes under a new name: the refusal goes by content, not by file name.
    j.importar(j.arquivo("copia.csv", Extrato));
    QCOMPARE(j.dialogos.textos.size(), 1);
    QVERIFY2(j.dialogos.textos.at(0).startsWith(QStringLiteral("Este extrato já foi importado em ")), qPrintable(j.dialogos.textos.at(0)));
    QVERIFY(j.dialogos.textos.at(0).endsWith(QStringLiteral(" por RITA.")));
    // Still only the first statement is stored, and the grid is unchanged.
    QCOMPARE(j.extratosGravados(), 1);
    QCOMPARE(j.linhas(), LinhasDoMes);
}

void TesteConciliacaoCartoes::filtros_data()
{
    QTest::addColumn<QString>("bandeira");
    QTest::addColumn<QString>("situacao");
    QTest::addColumn<QStringList>("linhas");
    // "Todas" leaves that combo unfiltered.
    QTest::newRow("taxa divergente") << "Todas" << "Taxa divergente" << QStringList{LinhasDoMes.at(1)};
    QTest::newRow("master") << "MASTER" << "Todas" << QStringList{LinhasDoMes.at(2)};
    QTest::newRow("visa, só no extrato") << "VISA" << "Só no extrato" << QStringList{LinhasDoMes.at(4)};
    // No sale is AMEX, so nothing is listed.
    QTest::newRow("amex") << "AMEX" << "Todas" << QStringList{};
}

// The filters pick the rows; the totals follow the acquirer and brand, not the state.
void TesteConciliacaoCartoes::filtros()
{
    QFETCH(QString, bandeira);
    QFETCH(QString, situacao);
    QFETCH(QStringList, linhas);
    Janela j;
    QVERIFY(j.ativa());
    j.importar(j.arquivo("rede.csv", Extrato));
    escolherNoCombo(j.janela->ComboBandeira, bandeira);
    escolherNoCombo(j.janela->ComboSituacao, situacao);
    QCOMPARE(j.linhas(), linhas);
    // The totals ignore the state filter, so they shrink only with MASTER, to its single 144,02
    // row.
    if (bandeira == QLatin1String("MASTER"))
        QCOMPARE(Janela::celulas(j.janela->TabelaTotais), QStringList{"Conciliado|1|144,02|144,02"});
    // Another month picked in the field is read at once; back to March, the filters stay.
    j.janela->EditMes->setDate(QDate(2027, 4, 1));
    QCOMPARE(j.janela->mes().de, QDate(2027, 4, 1));
    j.janela->EditMes->setDate(QDate(2027, 3, 1));
    QCOMPARE(j.janela->mes().de, QDate(2027, 3, 1));
    QCOMPARE(j.linhas(), linhas);
}

void TesteConciliacaoCartoes::arquivoRecusado_data()
{
    QTest::addColumn<QByteArray>("conteudo");
    QTest::addColumn<QString>("motivo");
    QByteArray colunas = Extrato;
    colunas.replace("20/02/2027;22/03/2027;75,00;72,75;1;1;Visa;", "20/02/2027;22/03/2027;75,00;72,75;1;1;");
    QTest::newRow("uma linha com menos colunas") << colunas << "Linha 6:";
    QByteArray dataRuim = Extrato;
    dataRuim.replace("11/02/2027", "30/02/2027");
    QTest::newRow("data que não existe") << dataRuim << "Linha 3:";
    // After the one ignored header line, nothing is left to read.
    QTest::newRow("só o cabeçalho") << QByteArray("Venda;Pagamento;Bruto;Liquido;Parcela;Parcelas;Bandeira;NSU\r\n")
                                    << "não tem nenhuma linha de extrato";
}

// A file the reader refuses is named with its line and reason; nothing is stored.
void TesteConciliacaoCartoes::arquivoRecusado()
{
    QFETCH(QByteArray, conteudo);
    QFETCH(QString, motivo);
    Janela j;
    QVERIFY(j.ativa());
    j.importar(j.arquivo("ruim.csv", conteudo));
    QCOMPARE(j.dialogos.textos.size(), 1);
    QVERIFY2(j.dialogos.textos.at(0).contains(motivo), qPrintable(j.dialogos.textos.at(0)));
    // The message names the file as well as the line.
    QVERIFY(j.dialogos.textos.at(0).contains(QStringLiteral("ruim.csv")));
    QCOMPARE(j.extratosGravados(), 0);
}

void TesteConciliacaoCartoes::importarSemAdquirente()
{
    Janela j;
    QVERIFY(j.ativa());
    // The file is queued, but no acquirer has been chosen.
    j.dialogos.arquivosEscolhidos << j.arquivo("rede.csv", Extrato);
    j.janela->BotaoImportar->click();
    QCOMPARE(j.dialogos.textos, QStringList{"Escolha em \"Adquirente\" de qual adquirente é o extrato antes de importá-lo. "
                                            "Uma adquirente nova é cadastrada em \"Adquirente...\"."});
    // The dialog is never asked to open, so the acquirer check comes before choosing a file.
    QVERIFY(j.dialogos.pedidosAbrir.isEmpty());
    QCOMPARE(j.extratosGravados(), 0);
}

// Confirming writes the statement's net and date into the rows on view (and only those); undoing
// brings every row back as it was.
void TesteConciliacaoCartoes::confirmarEDesfazer()
{
    Janela j;
    QVERIFY(j.ativa());
    j.importar(j.arquivo("rede.csv", Extrato));
    // PAGPEDID after the import and before any confirmation; undoing must bring the rows back to
    // this.
    const QStringList antes = j.pagamentos();

    escolherNoCombo(j.janela->ComboSituacao, QStringLiteral("Taxa divergente"));
    j.dialogos.textos.clear();
    // With no answer queued, the question is accepted, as the second message shows.
    j.janela->BotaoConfirmar->click();
    QCOMPARE(j.dialogos.textos, (QStringList{"Confirmar 1 pagamento(s) da lista? O valor pago e a data de pagamento de cada um passam a ser "
                                             "os do extrato; \"Desfazer\" os devolve.",
                                             "1 pagamento(s) confirmado(s)."}));
    // Row 2 takes the statement's net of 193,60 and its payment date of 13/03.
    QCOMPARE(j.pagamentos().at(1), QStringLiteral("2|193,60|2027-03-13"));
    QCOMPARE(j.linhas(), QStringList{"Taxa divergente|VISA CREDITO|200,00|193,60|Confirmado"});

    escolherNoCombo(j.janela->ComboSituacao, QStringLiteral("Todas"));
    j.dialogos.textos.clear();
    j.janela->BotaoConfirmar->click();
    // Only rows 1 and 4 are new. Row 2 is already confirmed, sale 3 waits for the card pass, the
    // statement-only line has no row, and cash sale 5 is not listed.
    QCOMPARE(j.dialogos.textos.at(1), QStringLiteral("2 pagamento(s) confirmado(s)."));
    QCOMPARE(j.pagamentos(), (QStringList{"1|97,00|2027-03-12", "2|193,60|2027-03-13", "3|<null>|", "4|48,50|2027-03-18", "5|<null>|"}));
    // Confirmed, the rows keep their states.
    QStringList confirmadas = LinhasDoMes;
    for (int i : {0, 1, 3})
        confirmadas[i] += QStringLiteral("Confirmado");
    QCOMPARE(j.linhas(), confirmadas);
    j.dialogos.textos.clear();
    j.janela->BotaoConfirmar->click();
    // A third click finds every listed row already holding the statement's values.
    QCOMPARE(j.dialogos.textos, QStringList{"Nenhum pagamento da lista tem valor ou data a confirmar."});

    j.dialogos.textos.clear();
    // The queued false declines the first undo, so row 1 stays confirmed.
    j.dialogos.respostasConfirmacao << false;
    j.janela->BotaoDesfazer->click();
    QCOMPARE(j.pagamentos().at(0), QStringLiteral("1|97,00|2027-03-12"));
    j.janela->BotaoDesfazer->click();
    // The second undo is accepted and restores all three confirmed rows.
    QCOMPARE(j.dialogos.textos.last(), QStringLiteral("3 confirmação(ões) desfeita(s)."));
    QCOMPARE(j.pagamentos(), antes);
    QCOMPARE(j.linhas(), LinhasDoMes);
}

// The listing and the spreadsheet carry the rows as the grid shows them.
void TesteConciliacaoCartoes::listagemEPlanilha()
{
    AmbienteTeste ambiente;
    Janela j;
    QVERIFY(j.ativa());
    j.importar(j.arquivo("rede.csv", Extrato));
    // Presses the window's print and export buttons through the stubbed dialogs, saving into the
    // test folder.
    const SaidasDaJanela saidas = imprimirEExportar(j.janela->BitBtn13, j.janela->btn1, j.dialogos, j.pasta.path());
    QCOMPARE(saidas.paginas.size(), 1);
    for (const char* trecho : {"Conciliação de Cartões - Mês: 03/2027", "Taxa divergente", "193,60", "Só no extrato", "Aguarda a passagem"})
        QVERIFY2(saidas.paginas.first().contains(QString::fromUtf8(trecho)), qPrintable(saidas.paginas.first()));
    QCOMPARE(saidas.mensagens, QStringList{"Procedimento concluído com sucesso!"});
    const PlanilhaLida& lida = saidas.planilha;
    QCOMPARE(lida.erro, QString());
    // Row 0 holds the headings. Data rows follow in grid order, so row 2 is the diverging fee and
    // row 5 the statement-only line.
    QCOMPARE(lida.celula(0, 0).valor, QStringLiteral("Situação"));
    QCOMPARE(lida.celula(2, 0).valor, QStringLiteral("Taxa divergente"));
    // The paid net is stored as a number with a decimal point, not as the formatted text 193,60.
    QCOMPARE(lida.celula(2, 9).tipo + QLatin1Char(':') + lida.celula(2, 9).valor, QStringLiteral("numero:193.6"));
    QCOMPARE(lida.celula(5, 0).valor, QStringLiteral("Só no extrato"));
}

// Supplies main, which runs each private slot as a test; slots with a _data function run once for
// each row.
QTEST_MAIN(TesteConciliacaoCartoes)
#include "tst_conciliacaocartoes.moc"
