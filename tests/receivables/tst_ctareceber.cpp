/*
 * Exercises the accounts-receivable window and the card pass it runs on activation, against a test
 * database. Helpers build the SQL that seeds orders, payments and payment forms, and Janela opens
 * TFormCtaReceber on those rows for a month, then reads grid columns and server rows back as text.
 * Most tests follow sales through the pass: single card payments are settled at the form's rate
 * and moved to the payment's month, installment sales are split into one row per installment, and
 * sales the server refuses are left whole and reported once in a summary whose full list goes to a
 * file. Other tests cover two stations at once, another station's lock, month stepping, filters,
 * settling by hand, closing with a refused edit, progress reports and monthly totals.
 */
#include "AmbienteTeste.h"
#include "AvisoPassagem.h"
#include "BancoTeste.h"
#include "DBGrid.h"
#include "JanelaTeste.h"
#include "LimitesEspera.h"
#include "PassagemCartoes.h"
#include "UDM.h"
#include "UnitCtaReceber.h"
#include "ValoresGlobais.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <latch>
#include <thread>

#include <sys/stat.h>

namespace {

// Seeds one order dated 1 March 2010. tipo is quoted here, but atendente goes in bare, so it must
// already be an SQL literal such as 'Rita', '' or null; filtros relies on this to tell an empty
// attendant from a missing one.
QString pedido(const QString& estacao, int numero, const QString& nome, const QString& atendente = QStringLiteral("'Rita'"),
               const QString& tipo = QStringLiteral("Pedido"))
{
    // The single-argument calls fill %1 and %2 in turn, then the three strings fill %3, %4 and %5
    // together.
    return QStringLiteral("insert into PEDIDOS (ESTACAO, NPEDIDO, DATAPEDIDO, NOME, TIPOPEDIDO, RECEBIDOPOR) values ('%1', %2, '2010-03-01', '%3', '%4', %5)")
        .arg(estacao)
        .arg(numero)
        .arg(nome, tipo, atendente);
}

// A payment; extra columns as "COLUNA=valor" pairs, values as SQL literals.
QString pagamento(int codigo, const QString& estacao, int numero, const QString& forma, const QString& valor, const QString& vencimento,
                  const QStringList& extra = {})
{
    // Codes, order numbers and amounts go in bare; station, form and due date are quoted here, so
    // callers pass them as plain text.
    QStringList colunas{"CODPAGPED", "ESTACAO", "NPEDIDO", "FORMAPAG", "VALOR", "DATAVENC"};
    QStringList valores{QString::number(codigo), QLatin1Char('\'') + estacao + QLatin1Char('\''), QString::number(numero),
                        QLatin1Char('\'') + forma + QLatin1Char('\''), valor, QLatin1Char('\'') + vencimento + QLatin1Char('\'')};
    // Each extra pair splits at its first '=': "DATAPAGTO='2010-03-20'" adds the column DATAPAGTO
    // with the literal '2010-03-20', the quotes coming from the caller.
    for (const QString& e : extra) {
        colunas << e.section(QLatin1Char('='), 0, 0);
        valores << e.section(QLatin1Char('='), 1);
    }
    return QStringLiteral("insert into PAGPEDID (%1) values (%2)").arg(colunas.join(QLatin1Char(',')), valores.join(QLatin1Char(',')));
}

QString forma(int codigo, const QString& descricao, const QString& dias, int parcelas, const QString& taxa, const QString& qaut)
{
    // descricao and dias are quoted, while parcelas and taxa go in bare. A null qaut stores SQL
    // null, and any other value is quoted.
    return QStringLiteral("insert into FORMASPG (CODIGOFP, DESCRICAO, DIAS, QDEPARCELAS, TAXA1, QAUT) values (%1, '%2', '%3', %4, %5, %6)")
        .arg(codigo)
        .arg(descricao, dias)
        .arg(parcelas)
        .arg(taxa, qaut.isNull() ? QStringLiteral("null") : QLatin1Char('\'') + qaut + QLatin1Char('\''));
}

// QDEPARCELAS above zero makes an installment form (VISA 3, VISA 2), and zero makes a single
// payment. The pass takes the card forms whose QAUT is S or s, and leaves MASTER CREDITO with N
// and DINHEIRO as they are, as quaisLinhasOPassePega shows. TAXA1 is the percent taken off: 300,00
// on VISA 3 at 4 becomes 288,00, in three rows of 96,00.
const QStringList Formas = {
    forma(1, QStringLiteral("VISA 3"), QStringLiteral("30"), 3, QStringLiteral("4"), QStringLiteral("S")),
    forma(2, QStringLiteral("MASTER D"), QStringLiteral("1"), 0, QStringLiteral("2"), QStringLiteral("S")),
    forma(3, QStringLiteral("VISA CREDITO"), QStringLiteral("30"), 0, QStringLiteral("3"), QStringLiteral("s")),
    forma(4, QStringLiteral("MASTER CREDITO"), QStringLiteral("30"), 0, QStringLiteral("3"), QStringLiteral("N")),
    forma(5, QStringLiteral("DINHEIRO"), QStringLiteral("0"), 0, QStringLiteral("0"), QStringLiteral("")),
    forma(6, QStringLiteral("VISA 2"), QStringLiteral("30"), 2, QStringLiteral("3.99"), QStringLiteral("S")),
};

// The window opened on March 2010 by default, with the payment forms above in the table.
struct Janela : JanelaTeste<TFormCtaReceber>
{
    // The payment forms always come first, so preparo may name them in its payments and may add
    // further forms or constraints.
    explicit Janela(const QStringList& preparo, const QString& competencia = QStringLiteral("03/2010"))
        : JanelaTeste(Formas + preparo, competencia)
    {
    }
    // One cell text per model row, in the order the grid shows them.
    QStringList coluna(int c)
    {
        QStringList textos;
        for (int linha = 0; linha < grade().model()->rowCount(); ++linha)
            textos << grade().model()->index(linha, c).data().toString();
        return textos;
    }
    // Each query runs on its own connection, so it sees only what the window committed. Rows come
    // back as fields joined by '|': dates as dd/MM/yyyy, money formatted, and other values as
    // text, so a null field is empty, as in "1|VISA 3|300,00||||03/2010|15/03/2010".
    QStringList noServidor(const QString& sql)
    {
        QStringList linhas;
        for (const auto& l : banco.conectar()->consultar(sql).linhas) {
            QStringList valores;
            for (const QVariant& v : l)
                valores << (v.metaType() == QMetaType::fromType<QDate>() ? v.toDate().toString(QStringLiteral("dd/MM/yyyy"))
                            : v.metaType() == QMetaType::fromType<Dinheiro>() ? v.value<Dinheiro>().formatado(false)
                                                                               : v.toString());
            linhas << valores.join(QLatin1Char('|'));
        }
        return linhas;
    }
    QStringList pagamentos()
    {
        // The field order that every expected payment row in this file follows: CODPAGPED,
        // FORMAPAG, VALOR, NUMPARCELAS, DATAPAGTO, VALORPAGO, INFOR1, DATAVENC.
        return noServidor(QStringLiteral("select CODPAGPED, FORMAPAG, VALOR, NUMPARCELAS, DATAPAGTO, VALORPAGO, INFOR1, DATAVENC "
                                         "from PAGPEDID order by CODPAGPED"));
    }
    // Makes the payment with this key the current record, which the menu actions then act on.
    void irPara(int codigo) { QVERIFY(dm.CtaReceber.locate(QStringLiteral("CODPAGPED"), codigo)); }
};

// A sale in three installments: station 01, order 345, VISA 3, 300.00 due on 15 March 2010.
const QStringList VendaVisa3 = {pedido(QStringLiteral("01"), 345, QStringLiteral("Ana")),
                                pagamento(1, QStringLiteral("01"), 345, QStringLiteral("VISA 3"), QStringLiteral("300"),
                                          QStringLiteral("2010-03-15"))};

} // namespace

class TesteCtaReceber : public QObject
{
    Q_OBJECT
private slots:
    void aberturaEAtivacao();
    void vendasNoCartao_data();
    void vendasNoCartao();
    void quaisLinhasOPassePega_data();
    void quaisLinhasOPassePega();
    void parcelaQueFalhaDesfazAVenda();
    void vendaRecusadaEntreOutras_data();
    void vendaRecusadaEntreOutras();
    void muitasVendasQueNaoPassam();
    void avisoDasVendasQueNaoPassam_data();
    void avisoDasVendasQueNaoPassam();
    void outraEstacaoSeguraUmaVendaDoFiltro();
    void reexpandirNaoDuplica();
    void chavesDasParcelas_data();
    void chavesDasParcelas();
    void duasEstacoesAbrindoOMesmoMes();
    void deslocarMes_data();
    void deslocarMes();
    void filtros();
    void quitarECancelarAMao();
    void fecharComRecusa();
    void passeContaSeuProgresso();
    void doisCartoesIguaisNoMesmoPedido();
    void parcelaDesfeitaRecebidaDeNovo();
    void totalDoMesContaAParteDaParcela();

private:
    // The lists of sales a pass leaves behind go to this user's data folder, not the machine's.
    AmbienteTeste ambiente_;
};

void TesteCtaReceber::aberturaEAtivacao()
{
    // Two cash payments and no cards, so activation changes no row and the test sees only layout,
    // order and totals.
    Janela j({pedido(QStringLiteral("01"), 7, QStringLiteral("Bruno")),
              pagamento(1, QStringLiteral("01"), 7, QStringLiteral("DINHEIRO"), QStringLiteral("1234.5"), QStringLiteral("2010-03-20"),
                        {"DATAPAGTO='2010-03-20'", "VALORPAGO=1000"}),
              pagamento(2, QStringLiteral("01"), 7, QStringLiteral("DINHEIRO"), QStringLiteral("10"), QStringLiteral("2010-03-02"))});
    TFormCtaReceber& w = *j.janela;
    QCOMPARE(w.windowTitle(), QStringLiteral(" QUINTARA - Contas a Receber"));
    QVERIFY(j.ativa());
    // The caption changes only on activation, and then it names the month.
    QCOMPARE(w.windowTitle(), QStringLiteral("   ZUK Administrativo - Contas a Receber - Competência: 03/2010"));
    QCOMPARE(w.size(), QSize(1153, 687));
    QCOMPARE(w.LabelCompetencia->text(), QStringLiteral("03/2010"));
    QStringList titulos;
    for (const ColunaGrade& c : j.grade().colunas())
        titulos << c.titulo;
    QCOMPARE(titulos, (QStringList{" Data Venc.", " Valor R$", " Data Pagto.", " Val. Pago R$", " Forma de Pagamento", "Atendente",
                                   "Cliente", " Data Pedido ", " Est.", "Pedido"}));
    QCOMPARE(j.grade().columnWidth(1), 90);
    QCOMPARE(j.grade().columnWidth(4), 140);
    QCOMPARE(j.grade().columnWidth(6), 212);
    QCOMPARE(j.grade().columnWidth(9), 55);
    QCOMPARE(j.grade().model()->index(0, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::Alignment(Qt::AlignCenter));
    QCOMPARE(j.grade().selectedIndex(), 3);
    QCOMPARE(QApplication::focusWidget(), w.DBGrid1);
    QStringList sorts;
    for (QPushButton* b : {w.BitBtn3, w.BitBtn4, w.BitBtn5, w.BitBtn2, w.BitBtn6, w.BitBtn7})
        sorts << b->text();
    QCOMPARE(sorts, (QStringList{"> Dia Vencim.", "> Valor R$", "> Data Pagto", "> Forma Pagto", "> Atendente", "> Cliente"}));
    QStringList menu;
    for (QAction* a : w.PopupMenu1->actions())
        menu << a->text();
    QCOMPARE(menu, (QStringList{"Quitar esta receita", "Cancelar quitação desta receita", "Mostrar somente o dia selecionado",
                                "Mostrar somente o atendente selecionado", "Mostrar somente a Forma de Pagto selecionada",
                                "Mostrar todos os dados da competência corrente"}));
    // By due date; amounts as "0.00" in Brazilian form, dates as dd/mm/yy.
    QCOMPARE(j.coluna(1), (QStringList{"10,00", "1234,50"}));
    QCOMPARE(j.coluna(0), (QStringList{"02/03/10", "20/03/10"}));
    // Edit1 sums VALOR over the listed rows, 10,00 + 1.234,50 = 1.244,50. Edit2 sums the amounts
    // paid, 1.000,00.
    QCOMPARE(w.Edit1->text(), QStringLiteral("1.244,50"));
    QCOMPARE(w.Edit2->text(), QStringLiteral("1.000,00"));
    QVERIFY(!w.Edit3->isVisible() && !w.Label5->isVisible());
    // Edit3, their difference of 244,50, is filled even while it is hidden.
    QCOMPARE(w.Edit3->text(), QStringLiteral("244,50"));
    QVERIFY(j.dialogos.textos.isEmpty());
}

void TesteCtaReceber::vendasNoCartao_data()
{
    QTest::addColumn<QStringList>("preparo");
    QTest::addColumn<QString>("competencia");
    QTest::addColumn<QStringList>("pagamentos");
    QTest::addColumn<int>("listados");

    // Due 15 March with 30 days, the installments fall on 14 April, 14 May and 14 June. Each is
    // 300,00 less 4% split in three, 96,00. The first installment rewrites the original row (key
    // 1), and the others get keys made of station, order and installment, 01 345 2 giving 13452;
    // likewise 02 77 2 gives 2772 in the VISA 2 row.
    QTest::newRow("VISA 3: 96,00 em abril, maio e junho") << VendaVisa3 << "03/2010"
        << QStringList{"1|VISA 3|300,00|1|14/04/2010|96,00|04/2010|15/03/2010",
                       "13452|VISA 3|300,00|2|14/05/2010|96,00|05/2010|15/03/2010",
                       "13453|VISA 3|300,00|3|14/06/2010|96,00|06/2010|15/03/2010"}
        << 0;
    // A single payment: NUMPARCELAS stays empty, and it is paid one day after the due date at
    // 50,00 less 2% = 49,00, with INFOR1 moved to June.
    QTest::newRow("MASTER D: 49,00 em 1º de junho")
        << QStringList{pedido(QStringLiteral("02"), 9, QStringLiteral("Beto")),
                       pagamento(5, QStringLiteral("02"), 9, QStringLiteral("MASTER D"), QStringLiteral("50"), QStringLiteral("2010-05-31"))}
        << "05/2010" << QStringList{"5|MASTER D|50,00||01/06/2010|49,00|06/2010|31/05/2010"} << 0;
    // The share of the unrounded net: 98,77 x 0,9601 / 2 = 47,4145.
    QTest::newRow("VISA 2 a 3,99%: 47,41 em abril e maio")
        << QStringList{pedido(QStringLiteral("02"), 77, QStringLiteral("Caio")),
                       pagamento(7, QStringLiteral("02"), 77, QStringLiteral("VISA 2"), QStringLiteral("98.77"), QStringLiteral("2010-03-15"))}
        << "03/2010"
        << QStringList{"7|VISA 2|98,77|1|14/04/2010|47,41|04/2010|15/03/2010", "2772|VISA 2|98,77|2|14/05/2010|47,41|05/2010|15/03/2010"}
        << 0;
}

void TesteCtaReceber::vendasNoCartao()
{
    QFETCH(QStringList, preparo);
    QFETCH(QString, competencia);
    QFETCH(QStringList, pagamentos);
    QFETCH(int, listados);
    Janela j(preparo, competencia);
    QVERIFY(j.ativa());
    QCOMPARE(j.pagamentos(), pagamentos);
    // Moved to the months of their payments, they drop out of the list; the totals saw them.
    QCOMPARE(j.dm.CtaReceber.recordCount(), listados);
    QVERIFY(j.janela->Edit1->text() != QStringLiteral("0,00"));
    QVERIFY(j.dialogos.textos.isEmpty());
}

void TesteCtaReceber::quaisLinhasOPassePega_data()
{
    QTest::addColumn<QString>("forma");
    QTest::addColumn<QString>("valorPago");  // SQL literal
    QTest::addColumn<QString>("depois");     // NUMPARCELAS|DATAPAGTO|VALORPAGO|INFOR1 of the row

    // Settled like any open row: 100,00 less 3% = 97,00, on 15 March plus 30 days, and moved to
    // April.
    QTest::newRow("QAUT s minúsculo liquida") << "VISA CREDITO" << "null" << "|14/04/2010|97,00|04/2010";
    // A zero or negative VALORPAGO counts as not received, so the row is settled as if it were
    // null.
    QTest::newRow("valor pago zero conta como aberto") << "VISA CREDITO" << "0" << "|14/04/2010|97,00|04/2010";
    QTest::newRow("valor pago negativo conta como aberto") << "VISA CREDITO" << "-1" << "|14/04/2010|97,00|04/2010";
    // Any positive amount marks the row as received. The pass leaves the amount and date alone and
    // only stamps the open month in INFOR1.
    QTest::newRow("um centavo já é recebido") << "VISA CREDITO" << "0.01" << "||0,01|03/2010";
    // Rows the pass does not take (QAUT N, a form missing from FORMASPG, cash) are only stamped
    // with the open month.
    QTest::newRow("QAUT N fica como está") << "MASTER CREDITO" << "null" << "|||03/2010";
    QTest::newRow("forma sem cadastro fica como está") << "ELO CREDITO" << "null" << "|||03/2010";
    QTest::newRow("dinheiro fica como está") << "DINHEIRO" << "null" << "|||03/2010";
}

void TesteCtaReceber::quaisLinhasOPassePega()
{
    QFETCH(QString, forma);
    QFETCH(QString, valorPago);
    QFETCH(QString, depois);
    Janela j({pedido(QStringLiteral("01"), 7, QStringLiteral("Bruno")),
              pagamento(1, QStringLiteral("01"), 7, forma, QStringLiteral("100"), QStringLiteral("2010-03-15"), {"VALORPAGO=" + valorPago})});
    QVERIFY(j.ativa());
    QCOMPARE(j.noServidor(QStringLiteral("select NUMPARCELAS, DATAPAGTO, VALORPAGO, INFOR1 from PAGPEDID")), QStringList{depois});
    // Counted in the month's total either way.
    QCOMPARE(j.janela->Edit1->text(), QStringLiteral("100,00"));
}

void TesteCtaReceber::parcelaQueFalhaDesfazAVenda()
{
    // The constraint refuses only a row with NUMPARCELAS 3, so the VISA 3 sale fails at its last
    // installment after the earlier rows were written. That its first row comes back unchanged
    // shows the sale is undone as a unit. The VISA CREDITO sale settles at 50,00 less 3% = 48,50
    // on 15 April.
    Janela j(VendaVisa3 + QStringList{pedido(QStringLiteral("01"), 346, QStringLiteral("Caio")),
                                      pagamento(2, QStringLiteral("01"), 346, QStringLiteral("VISA CREDITO"), QStringLiteral("50"),
                                                QStringLiteral("2010-03-16")),
                                      QStringLiteral("alter table PAGPEDID add constraint SEM_TERCEIRA check (NUMPARCELAS is distinct from 3)")});
    QVERIFY(j.ativa());
    // The VISA 3 sale is as it was, its first row included; the other sale went through.
    QCOMPARE(j.pagamentos(), (QStringList{"1|VISA 3|300,00||||03/2010|15/03/2010", "2|VISA CREDITO|50,00||15/04/2010|48,50|04/2010|16/03/2010"}));
    QCOMPARE(j.dialogos.textos.size(), 1);
    const QStringList aviso = j.dialogos.textos.at(0).split(QLatin1Char('\n'));
    // The message gives the kind and count of the sales left, the server's reason, and the sales
    // themselves.
    QCOMPARE(aviso.mid(0, 5), (QStringList{"A passagem dos cartões deixou como estavam, para a próxima passagem:",
                                           "- 1 venda parcelada não desdobrada em parcelas",
                                           "Motivo: Operation violates CHECK constraint SEM_TERCEIRA on view or table PAGPEDID",
                                           "As vendas:", "- Pedido 01/345 (VISA 3), venda parcelada"}));
    // Only the sale left as it was remains listed in March.
    QCOMPARE(j.coluna(4), QStringList{"VISA 3"});
}

void TesteCtaReceber::vendaRecusadaEntreOutras_data()
{
    QTest::addColumn<QString>("recusa");  // the check the server holds the month's rows to
    QTest::addColumn<QString>("venda");   // the sale named as left as it was

    // Each row's constraint blocks one step for one order: the first row's settlement, the insert
    // of the second or third installment, or a single payment's settlement.
    QTest::newRow("primeira linha da venda parcelada") << "NPEDIDO <> 3 or VALORPAGO is null" << "- Pedido 01/3 (VISA 3), venda parcelada";
    QTest::newRow("segunda parcela") << "NPEDIDO <> 3 or NUMPARCELAS is distinct from 2" << "- Pedido 01/3 (VISA 3), venda parcelada";
    QTest::newRow("terceira parcela") << "NPEDIDO <> 3 or NUMPARCELAS is distinct from 3" << "- Pedido 01/3 (VISA 3), venda parcelada";
    QTest::newRow("pagamento à vista") << "NPEDIDO <> 4 or VALORPAGO is null" << "- Pedido 01/4 (VISA CREDITO), pagamento à vista";
}

// Sales in installments and single payments one after the other, one of them refused by the
// server: that sale is left whole as it was, every sale before and after it is stored whole.
void TesteCtaReceber::vendaRecusadaEntreOutras()
{
    QFETCH(QString, recusa);
    QFETCH(QString, venda);
    QStringList preparo{QStringLiteral("alter table PAGPEDID add constraint RECUSADA check (%1)").arg(recusa)};
    // Orders 1 to 6, odd ones VISA 3 and even ones VISA CREDITO, 90,00 each, due on 11 to 16
    // March.
    for (int p = 1; p <= 6; ++p)
        preparo << pedido(QStringLiteral("01"), p, QStringLiteral("Cliente %1").arg(p))
                << pagamento(p, QStringLiteral("01"), p, p % 2 ? QStringLiteral("VISA 3") : QStringLiteral("VISA CREDITO"), QStringLiteral("90"),
                             QStringLiteral("2010-03-1%1").arg(p));
    Janela j(preparo);
    QVERIFY(j.ativa());
    const bool parcelada = venda.endsWith(QLatin1String("parcelada"));
    // Per order, the rows and the settled rows. A good installment sale gives 3|3 and a single
    // payment 1|1. The refused sale stays at one unsettled row, whichever step was refused.
    QCOMPARE(j.noServidor(QStringLiteral("select NPEDIDO, count(*), count(VALORPAGO) from PAGPEDID group by NPEDIDO order by 1")),
             (QStringList{"1|3|3", "2|1|1", parcelada ? "3|1|0" : "3|3|3", parcelada ? "4|1|1" : "4|1|0", "5|3|3", "6|1|1"}));
    QCOMPARE(j.dialogos.textos.size(), 1);
    QVERIFY2(j.dialogos.textos.at(0).contains(QStringLiteral("CHECK constraint RECUSADA")), qPrintable(j.dialogos.textos.at(0)));
    // Only the refused sale is named.
    QCOMPARE(j.dialogos.textos.at(0).split(QLatin1Char('\n')).filter(QStringLiteral("- Pedido ")), QStringList{venda});
    // The list loaded after the pass: only the sale left as it was is still in March.
    QCOMPARE(j.coluna(9), QStringList{parcelada ? "3" : "4"});
}

// Pass over 60 sales whose settlement the server refuses for 50 of them, for two reasons.
void TesteCtaReceber::muitasVendasQueNaoPassam()
{
    // DISCO_CHEIO refuses settlement for orders 11 to 50 and OUTRO_MOTIVO for orders 51 to 60, so
    // orders 1 to 10 pass. Odd orders are VISA 3 and even ones VISA CREDITO, so the 50 left split
    // into 25 of each kind.
    QStringList preparo{QStringLiteral("alter table PAGPEDID add constraint DISCO_CHEIO check (VALORPAGO is null or NPEDIDO <= 10 or NPEDIDO > 50)"),
                        QStringLiteral("alter table PAGPEDID add constraint OUTRO_MOTIVO check (VALORPAGO is null or NPEDIDO <= 50)")};
    for (int p = 1; p <= 60; ++p)
        preparo << pedido(QStringLiteral("01"), p, QStringLiteral("Cliente %1").arg(p))
                << pagamento(p, QStringLiteral("01"), p, p % 2 ? QStringLiteral("VISA 3") : QStringLiteral("VISA CREDITO"), QStringLiteral("90"),
                             QStringLiteral("2010-03-10"));
    Janela j(preparo);
    QVERIFY(j.ativa());

    // What went through is stored whole; the rest is untouched.
    QCOMPARE(j.noServidor(QStringLiteral("select count(*), count(VALORPAGO) from PAGPEDID where NPEDIDO <= 10")), QStringList{"20|20"});
    // The 50 refused sales keep one unsettled row each.
    QCOMPARE(j.noServidor(QStringLiteral("select count(*), count(VALORPAGO) from PAGPEDID where NPEDIDO > 10")), QStringList{"50|0"});

    // One short message: how many of each kind, why, the first few and where the rest are.
    QCOMPARE(j.dialogos.textos.size(), 1);
    const QStringList aviso = j.dialogos.textos.at(0).split(QLatin1Char('\n'));
    const QString pasta = ambiente_.dadosUsuario() + QStringLiteral("/quintara/");
    // Reasons are counted per sale: 40 for orders 11 to 50 and 10 for orders 51 to 60. Only the
    // first five sales are named, and the other 50 − 5 = 45 are counted.
    QCOMPARE(aviso.mid(0, aviso.size() - 1),
             (QStringList{"A passagem dos cartões deixou como estavam, para a próxima passagem:",
                          "- 25 pagamentos à vista não liquidados",
                          "- 25 vendas parceladas não desdobradas em parcelas",
                          "Motivos:",
                          "- Operation violates CHECK constraint DISCO_CHEIO on view or table PAGPEDID (40 vendas)",
                          "- Operation violates CHECK constraint OUTRO_MOTIVO on view or table PAGPEDID (10 vendas)",
                          "As primeiras:",
                          "- Pedido 01/11 (VISA 3), venda parcelada",
                          "- Pedido 01/12 (VISA CREDITO), pagamento à vista",
                          "- Pedido 01/13 (VISA 3), venda parcelada",
                          "- Pedido 01/14 (VISA CREDITO), pagamento à vista",
                          "- Pedido 01/15 (VISA 3), venda parcelada",
                          "- e mais 45"}));
    // The message's last line names the file that holds the full list.
    const QRegularExpressionMatch arquivo =
        QRegularExpression(QStringLiteral("^A lista completa, com o erro de cada venda, está em (.*)\\.$")).match(aviso.last());
    QVERIFY2(arquivo.hasMatch() && arquivo.captured(1).startsWith(pasta + QStringLiteral("passagem-cartoes-")), qPrintable(aviso.last()));

    // The file, readable by this user only, names every sale left with its whole error.
    struct stat estado {};
    QCOMPARE(::stat(QFile::encodeName(arquivo.captured(1)).constData(), &estado), 0);
    // Only the owner's read and write bits are set.
    QCOMPARE(estado.st_mode & 0777, 0600u);
    QFile lista(arquivo.captured(1));
    QVERIFY(lista.open(QIODevice::ReadOnly));
    const QStringList linhas = QString::fromUtf8(lista.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // A header line ending with the count of sales, then one line per sale: 1 + 50 = 51.
    QVERIFY2(linhas.value(0).endsWith(QStringLiteral(". Vendas que ficaram como estavam: 50.")), qPrintable(linhas.value(0)));
    QCOMPARE(linhas.size(), 51);
    for (int p = 11; p <= 60; ++p) {
        // Each line holds the order, form, kind and the whole server error, then a '|' before the
        // rest. Each order must appear exactly once.
        const QString inicio = QStringLiteral("Pedido 01/%1 (%2: Operation violates CHECK constraint %3 on view or table PAGPEDID | ")
                                   .arg(p)
                                   .arg(p % 2 ? QStringLiteral("VISA 3), venda parcelada") : QStringLiteral("VISA CREDITO), pagamento à vista"),
                                        p <= 50 ? QStringLiteral("DISCO_CHEIO") : QStringLiteral("OUTRO_MOTIVO"));
        QCOMPARE(linhas.filter(inicio).size(), 1);
    }
}

void TesteCtaReceber::avisoDasVendasQueNaoPassam_data()
{
    QTest::addColumn<int>("aVista");
    QTest::addColumn<int>("desfeitas");        // the last sales: installments 2, 3... whose receipt was undone
    QTest::addColumn<QStringList>("motivos");  // one per sale, in order
    QTest::addColumn<bool>("pastaGravavel");
    QTest::addColumn<QStringList>("aviso");    // but its last line, the list's file

    // Only the first line of a reason shows in the message: "Disco cheio.\nI/O error" appears as
    // "Disco cheio.".
    QTest::newRow("uma venda à vista") << 1 << 0 << QStringList{"Disco cheio.\nI/O error"} << true
                                       << QStringList{"A passagem dos cartões deixou como estavam, para a próxima passagem:",
                                                      "- 1 pagamento à vista não liquidado", "Motivo: Disco cheio.", "As vendas:",
                                                      "- Pedido 01/1 (VISA CREDITO), pagamento à vista"};
    // The three most frequent reasons are named, the others counted together.
    QTest::newRow("cinco motivos") << 2 << 0 << QStringList{"A", "B", "A", "C", "B", "A", "D", "E"} << true
                                   << QStringList{"A passagem dos cartões deixou como estavam, para a próxima passagem:",
                                                  "- 2 pagamentos à vista não liquidados",
                                                  "- 6 vendas parceladas não desdobradas em parcelas",
                                                  "Motivos:", "- A (3 vendas)", "- B (2 vendas)", "- C (1 venda)", "- outros motivos (2 vendas)",
                                                  "As primeiras:", "- Pedido 01/1 (VISA CREDITO), pagamento à vista",
                                                  "- Pedido 01/2 (VISA CREDITO), pagamento à vista", "- Pedido 01/3 (VISA 3), venda parcelada",
                                                  "- Pedido 01/4 (VISA 3), venda parcelada", "- Pedido 01/5 (VISA 3), venda parcelada", "- e mais 3"};
    // With the data folder blocked the summary is the same, and only its last line changes to say
    // the list could not be written.
    QTest::newRow("lista que não se grava") << 0 << 0 << QStringList{"Disco cheio."} << false
                                            << QStringList{"A passagem dos cartões deixou como estavam, para a próxima passagem:",
                                                           "- 1 venda parcelada não desdobrada em parcelas", "Motivo: Disco cheio.", "As vendas:",
                                                           "- Pedido 01/1 (VISA 3), venda parcelada"};
    // An installment settled again is named for what it is, not as a sale left unexpanded.
    QTest::newRow("parcelas desfeitas") << 1 << 2 << QStringList{"Disco cheio.", "Disco cheio.", "Disco cheio.", "Disco cheio."} << true
                                        << QStringList{"A passagem dos cartões deixou como estavam, para a próxima passagem:",
                                                       "- 1 pagamento à vista não liquidado",
                                                       "- 1 venda parcelada não desdobrada em parcelas",
                                                       "- 2 parcelas com recebimento desfeito não liquidadas de novo",
                                                       "Motivo: Disco cheio.", "As vendas:",
                                                       "- Pedido 01/1 (VISA CREDITO), pagamento à vista", "- Pedido 01/2 (VISA 3), venda parcelada",
                                                       "- Pedido 01/3 (VISA 3), parcela 2 com recebimento desfeito",
                                                       "- Pedido 01/4 (VISA 3), parcela 3 com recebimento desfeito"};
}

void TesteCtaReceber::avisoDasVendasQueNaoPassam()
{
    QFETCH(int, aVista);
    QFETCH(int, desfeitas);
    QFETCH(QStringList, motivos);
    QFETCH(bool, pastaGravavel);
    QFETCH(QStringList, aviso);
    QList<VendaNaoProcessada> falhas;
    // Undone installments are the last sales. With four reasons and desfeitas 2, primeiraDesfeita
    // is 2, so sales 3 and 4 carry installments 2 and 3. With desfeitas 0 no sale reaches it, and
    // every installment number is 0.
    const int primeiraDesfeita = motivos.size() - desfeitas;
    // The first aVista sales are VISA CREDITO single payments, and the rest are VISA 3 with the
    // fourth value true. Each sale is order v + 1 on station 01, with its own reason.
    for (int v = 0; v < motivos.size(); ++v)
        falhas.append({QStringLiteral("01"), v + 1, v < aVista ? QStringLiteral("VISA CREDITO") : QStringLiteral("VISA 3"), v >= aVista,
                       motivos.at(v), v >= primeiraDesfeita ? v - primeiraDesfeita + 2 : 0});
    // A fixed moment, so the list's name is known in advance: passagem-cartoes-20100331-180509.
    const QDateTime agora(QDate(2010, 3, 31), QTime(18, 5, 9));
    const QString dados = ambiente_.dadosUsuario();
    // A file standing where the data folder should be keeps the folder from being made.
    if (!pastaGravavel) {
        // The data folder cannot be made: a file stands where it should be.
        QDir().mkpath(QFileInfo(dados).path());
        QFile(dados).open(QIODevice::WriteOnly);
    }
    // ambiente_ lives as long as the test object, so its folder is shared by every row. The guard
    // removes either the blocking file or the folder with its lists, so the next row starts clean.
    const auto restaurar = qScopeGuard([&] {
        QFile::remove(dados);
        QDir(dados).removeRecursively();
    });
    const QString pasta = dados + QStringLiteral("/quintara/passagem-cartoes-20100331-180509");

    const QStringList texto = avisoDeVendasNaoProcessadas(falhas, agora).split(QLatin1Char('\n'));
    QCOMPARE(texto.mid(0, texto.size() - 1), aviso);
    if (!pastaGravavel) {
        // Whatever follows the colon, the reason the write failed, is not checked.
        QVERIFY2(texto.last().startsWith(QStringLiteral("A lista completa não pôde ser gravada em %1.txt: ").arg(pasta)), qPrintable(texto.last()));
        return;
    }
    QCOMPARE(texto.last(), QStringLiteral("A lista completa, com o erro de cada venda, está em %1.txt.").arg(pasta));
    // A second pass in the same second keeps the first list and writes beside it.
    const QString outra = avisoDeVendasNaoProcessadas(falhas, agora).split(QLatin1Char('\n')).last();
    QCOMPARE(outra, QStringLiteral("A lista completa, com o erro de cada venda, está em %1-2.txt.").arg(pasta));
    QFile primeira(pasta + QStringLiteral(".txt"));
    QVERIFY(primeira.open(QIODevice::ReadOnly));
    // The first file still names every sale once.
    QCOMPARE(QString::fromUtf8(primeira.readAll()).count(QStringLiteral("Pedido 01/")), motivos.size());
}

// Past the lock bound a filter's pass stops at the sale another station holds: the window stays
// on the list as stored and says so.
void TesteCtaReceber::outraEstacaoSeguraUmaVendaDoFiltro()
{
    QStringList preparo;
    // Six VISA CREDITO sales due on 1 to 6 March, already stamped March.
    for (int p = 1; p <= 6; ++p)
        preparo << pedido(QStringLiteral("01"), p, QStringLiteral("Cliente %1").arg(p))
                << pagamento(p, QStringLiteral("01"), p, QStringLiteral("VISA CREDITO"), QStringLiteral("100"),
                             QStringLiteral("2010-03-0%1").arg(p), {"INFOR1='03/2010'"});
    Janela j(preparo);
    QVERIFY(j.ativa());
    // Activation settled them; reopening them on the server gives the next pass work to do.
    j.banco.executar({QStringLiteral("update PAGPEDID set VALORPAGO = null, DATAPAGTO = null, INFOR1 = '03/2010'")});
    const LimitesEspera antes = LimitesEspera::atuais();
    // Tighter waiting limits for this test only, put back by the guard even when a check fails.
    LimitesEspera::definir({2, 5, 3});
    const auto restaurar = qScopeGuard([&] { LimitesEspera::definir(antes); });
    auto outra = j.banco.conectar();
    // This transaction keeps row 4 locked until the rollback below, so the pass cannot write it.
    TransacaoFirebird retida(*outra);
    retida.executar(QStringLiteral("update PAGPEDID set OBS = 'outra estação' where CODPAGPED = 4"));

    // Listing the whole month runs the pass again over the rows in order.
    j.janela->Mostraromsinteiro1->trigger();
    QCOMPARE(j.dialogos.textos, QStringList{"Outra estação está processando as contas a receber deste mês. Mostre a lista de novo daqui a pouco."});
    QVERIFY(j.janela->isVisible());
    // Released only after the window has given up and reported. Sale 1, due 1 March, is paid on 31
    // March and stays listed; sales 2 and 3 are paid on 1 and 2 April and leave the list.
    retida.rollback();
    // The sales before the one held are stored; it and those after it are left to the other station.
    QCOMPARE(j.noServidor(QStringLiteral("select CODPAGPED, VALORPAGO from PAGPEDID order by 1")),
             (QStringList{"1|97,00", "2|97,00", "3|97,00", "4|", "5|", "6|"}));
    // Listed: those left, and the sale paid within March.
    QCOMPARE(j.coluna(0), (QStringList{"01/03/10", "04/03/10", "05/03/10", "06/03/10"}));
}

void TesteCtaReceber::reexpandirNaoDuplica()
{
    // Expanded when April opened; its settlement undone by hand; the next pass rewrites the row
    // and inserts nothing twice.
    Janela j(VendaVisa3 + QStringList{QStringLiteral("update PAGPEDID set INFOR1 = '04/2010'")}, QStringLiteral("04/2010"));
    QVERIFY(j.ativa());
    // Activation had already expanded the sale into three rows.
    QCOMPARE(j.pagamentos().size(), 3);
    j.irPara(1);
    // Cancels the settlement of row 1 through the menu, leaving DATAPAGTO and VALORPAGO empty.
    j.janela->Cancelarquitaodestadespesa1->trigger();
    QCOMPARE(j.noServidor(QStringLiteral("select DATAPAGTO, VALORPAGO from PAGPEDID where CODPAGPED = 1")), QStringList{"|"});
    // The pass rewrites row 1 as installment 1 again. The unchanged rows and keys show that
    // nothing was inserted.
    j.janela->Mostraromsinteiro1->trigger();
    QCOMPARE(j.pagamentos(), (QStringList{"1|VISA 3|300,00|1|14/04/2010|96,00|04/2010|15/03/2010",
                                          "13452|VISA 3|300,00|2|14/05/2010|96,00|05/2010|15/03/2010",
                                          "13453|VISA 3|300,00|3|14/06/2010|96,00|06/2010|15/03/2010"}));
    QVERIFY(j.dialogos.textos.isEmpty());
}

void TesteCtaReceber::chavesDasParcelas_data()
{
    QTest::addColumn<QString>("estacao");
    QTest::addColumn<QString>("formaDaVenda");
    QTest::addColumn<QStringList>("preparo");
    QTest::addColumn<QStringList>("chaves");

    const QString visa3 = QStringLiteral("VISA 3");
    // Station 01 and order 345 give the composite keys 13452 and 13453 for installments 2 and 3.
    QTest::newRow("chave composta") << "01" << visa3 << QStringList() << QStringList{"1", "13452", "13453"};
    // 13452 already belongs to station 09's row, so installment 2 takes 13453, and installment 3,
    // finding 13453 taken, gets 13454.
    QTest::newRow("composta já usada por outra linha: a próxima livre")
        << "01" << visa3
        << QStringList{pagamento(13452, QStringLiteral("09"), 1, QStringLiteral("PIX"), QStringLiteral("1"), QStringLiteral("2001-01-01"))}
        << QStringList{"1", "13452", "13453", "13454"};
    // A station that is not a number cannot build a composite key, so the next free keys 2 and 3
    // are used.
    QTest::newRow("estação com letras: a próxima livre") << "AB" << visa3 << QStringList() << QStringList{"1", "2", "3"};
    // Installments 10 to 12 have keys of two more digits; 134511 is another row's.
    QStringList dozeParcelas{"1"};
    // Installments 2 to 9 get 13452 to 13459.
    for (int k = 2; k <= 9; ++k)
        dozeParcelas << QStringLiteral("1345%1").arg(k);
    // 134510 is installment 10 and 134511 is the other row's, so installment 11 takes 134512 and
    // installment 12 then takes 134513.
    dozeParcelas << "134510" << "134511" << "134512" << "134513";
    QTest::newRow("doze parcelas, uma composta de dois dígitos já usada")
        << "01" << "VISA 12"
        << QStringList{forma(7, QStringLiteral("VISA 12"), QStringLiteral("30"), 12, QStringLiteral("0"), QStringLiteral("S")),
                       pagamento(134511, QStringLiteral("09"), 1, QStringLiteral("PIX"), QStringLiteral("1"), QStringLiteral("2001-01-01"))}
        << dozeParcelas;
}

void TesteCtaReceber::chavesDasParcelas()
{
    QFETCH(QString, estacao);
    QFETCH(QString, formaDaVenda);
    QFETCH(QStringList, preparo);
    QFETCH(QStringList, chaves);
    Janela j(preparo + QStringList{pedido(estacao, 345, QStringLiteral("Ana")),
                                   pagamento(1, estacao, 345, formaDaVenda, QStringLiteral("300"), QStringLiteral("2010-03-15"))});
    QVERIFY(j.ativa());
    QCOMPARE(j.noServidor(QStringLiteral("select CODPAGPED from PAGPEDID order by 1")), chaves);
    // The installment count comes from the form name's second word: "VISA 12" gives 12.
    const int parcelas = formaDaVenda.section(QLatin1Char(' '), 1).toInt();
    QStringList numeros;
    for (int k = 1; k <= parcelas; ++k)
        numeros << QString::number(k);
    // The sale's rows carry installments 1 to n once each; the filter on the form leaves the PIX
    // row out.
    QCOMPARE(j.noServidor(QStringLiteral("select NUMPARCELAS from PAGPEDID where FORMAPAG = '%1' order by NUMPARCELAS").arg(formaDaVenda)),
             numeros);
}

// Two stations run the pass on the same month at once, three times over. Neither may report a
// failure, and no sale may be expanded or settled twice.
void TesteCtaReceber::duasEstacoesAbrindoOMesmoMes()
{
    BancoTeste banco;
    QStringList vendas = Formas;
    // 15 VISA 3 and 15 VISA CREDITO sales, due on day p % 28 + 1 padded to two digits, all stamped
    // March.
    for (int p = 1; p <= 30; ++p)
        vendas << pedido(QStringLiteral("01"), p, QStringLiteral("Cliente %1").arg(p))
               << pagamento(p, QStringLiteral("01"), p, p % 2 ? QStringLiteral("VISA 3") : QStringLiteral("VISA CREDITO"),
                            QStringLiteral("90"), QStringLiteral("2010-03-%1").arg(p % 28 + 1, 2, 10, QLatin1Char('0')),
                            {"INFOR1='03/2010'"});
    banco.executar(vendas);
    for (int rodada = 0; rodada < 3; ++rodada) {
        // The latch holds each thread until both have loaded their rows, so the two passes start
        // together on the same list.
        std::latch largada(2);
        QList<VendaNaoProcessada> falhas[2];
        auto estacao = [&](int e) {
            // Each thread uses its own data module and connection.
            TDM dm;
            banco.ligar(dm);
            // The pass works over the open query's rows, here restricted to rows stamped March.
            dm.CtaReceber.requery(dm.CtaReceber.commandText() + QStringLiteral(" and INFOR1 = '03/2010'"));
            largada.arrive_and_wait();
            falhas[e] = AtualizarCartoesETotais(dm, QDate(2026, 12, 12)).falhas;
        };
        std::thread a(estacao, 0);
        std::thread b(estacao, 1);
        a.join();
        b.join();
        // On failure, the first reason found is printed.
        QVERIFY2(falhas[0].isEmpty() && falhas[1].isEmpty(), qPrintable((falhas[0] + falhas[1]).value(0).motivo));
        auto conexao = banco.conectar();
        // 15 VISA 3 sales in three rows each, 15 single payments: every sale once.
        QCOMPARE(conexao->consultar(QStringLiteral("select count(*), count(distinct NPEDIDO || '/' || coalesce(NUMPARCELAS, 0)) from PAGPEDID"))
                     .linhas.at(0),
                 (QList<QVariant>{60, 60}));
        QCOMPARE(conexao->consultar(QStringLiteral("select count(*) from PAGPEDID where VALORPAGO is null")).linhas.at(0).at(0).toInt(), 0);
        // The original rows hold keys 1 to 30, so deleting above 30 removes the installments the
        // pass inserted. The update then reopens the rest for the next round.
        conexao->executar(QStringLiteral("delete from PAGPEDID where CODPAGPED > 30"));
        conexao->executar(QStringLiteral("update PAGPEDID set VALORPAGO = null, DATAPAGTO = null, NUMPARCELAS = null, INFOR1 = '03/2010'"));
    }
}

void TesteCtaReceber::deslocarMes_data()
{
    QTest::addColumn<QString>("seta");
    QTest::addColumn<QString>("competencia");
    QTest::addColumn<QString>("pago");

    // In each month: a row received today (10,00) and a row with an amount but no date (5,00).
    QTest::newRow("para trás soma todo valor pago") << "SpeedButton1" << "12/2009" << "15,00";
    QTest::newRow("para a frente só o recebido antes de hoje") << "SpeedButton2" << "02/2010" << "5,00";
}

void TesteCtaReceber::deslocarMes()
{
    QFETCH(QString, seta);
    QFETCH(QString, competencia);
    QFETCH(QString, pago);
    // Today's date in ISO form, for the rows received today.
    const QString hoje = QDate::currentDate().toString(Qt::ISODate);
    QStringList preparo{pedido(QStringLiteral("01"), 1, QStringLiteral("Ana"))};
    int codigo = 0;
    // December and February each get a row paid today and a row with VALORPAGO but no date. INFOR1
    // alone puts each row in its month.
    for (const QString& mes : {QStringLiteral("12/2009"), QStringLiteral("02/2010")}) {
        preparo << pagamento(++codigo, QStringLiteral("01"), 1, QStringLiteral("DINHEIRO"), QStringLiteral("10"), QStringLiteral("2009-12-01"),
                             {"DATAPAGTO='" + hoje + "'", "VALORPAGO=10", "INFOR1='" + mes + "'"});
        preparo << pagamento(++codigo, QStringLiteral("01"), 1, QStringLiteral("DINHEIRO"), QStringLiteral("7"), QStringLiteral("2009-12-01"),
                             {"VALORPAGO=5", "INFOR1='" + mes + "'"});
    }
    // Opened on January, which has no rows, so each arrow moves to December or February.
    Janela j(preparo, QStringLiteral("01/2010"));
    QVERIFY(j.ativa());
    j.janela->findChild<QToolButton*>(seta)->click();
    // The step changes both the global competência and the one stored in DADOSCORR.
    QCOMPARE(Competencia.texto(), competencia);
    QCOMPARE(j.janela->LabelCompetencia->text(), competencia);
    QCOMPARE(j.noServidor(QStringLiteral("select COMPETENCIA from DADOSCORR")), QStringList{competencia});
    // The caption keeps the month of the activation.
    QCOMPARE(j.janela->windowTitle(), QStringLiteral("   ZUK Administrativo - Contas a Receber - Competência: 01/2010"));
    // Both rows of the month are listed, and Edit1 adds their VALOR, 10,00 + 7,00.
    QCOMPARE(j.dm.CtaReceber.recordCount(), 2);
    QCOMPARE(j.janela->Edit1->text(), QStringLiteral("17,00"));
    QCOMPARE(j.janela->Edit2->text(), pago);
    // Stepping neither stamps nor settles: nothing changed on the server.
    QCOMPARE(j.noServidor(QStringLiteral("select count(*) from PAGPEDID where INFOR1 = '01/2010'")), QStringList{"0"});
}

void TesteCtaReceber::filtros()
{
    const QString nulo = QStringLiteral("null");
    // Ana's attendant is an empty string and Bia's is null, so the attendant filter can tell them
    // apart.
    Janela j({pedido(QStringLiteral("01"), 1, QStringLiteral("Ana"), QStringLiteral("''")),
              pedido(QStringLiteral("01"), 2, QStringLiteral("Bia"), nulo),
              pedido(QStringLiteral("01"), 3, QStringLiteral("Caio"), QStringLiteral("'Rita'")),
              pedido(QStringLiteral("01"), 4, QStringLiteral("Davi"), QStringLiteral("'Rita'")),
              pagamento(1, QStringLiteral("01"), 1, QStringLiteral("DINHEIRO"), QStringLiteral("10"), QStringLiteral("2010-03-05")),
              pagamento(2, QStringLiteral("01"), 2, QStringLiteral("DINHEIRO"), QStringLiteral("20"), QStringLiteral("2010-03-06")),
              pagamento(3, QStringLiteral("01"), 3, QStringLiteral("PIX"), QStringLiteral("30"), QStringLiteral("2010-03-07")),
              // Due on the 5th but listed in another competência.
              pagamento(4, QStringLiteral("01"), 4, QStringLiteral("PIX"), QStringLiteral("40"), QStringLiteral("2010-03-05"),
                        {"DATAPAGTO='2010-04-01'", "VALORPAGO=40", "INFOR1='04/2010'"})});
    QVERIFY(j.ativa());
    TFormCtaReceber& w = *j.janela;
    // Davi's payment is stamped April, so March lists only the other three.
    QCOMPARE(j.coluna(6), (QStringList{"Ana", "Bia", "Caio"}));

    j.irPara(1);
    w.Mostrarsomenteodiaselecionado1->trigger();
    // The day filter matches DATAVENC, written month first, whatever the competência. So Davi's
    // row due on the 5th joins Ana's, and the total is 10,00 + 40,00.
    QVERIFY2(j.dm.CtaReceber.commandText().contains(QStringLiteral("DATAVENC = '03/05/2010' order by")), qPrintable(j.dm.CtaReceber.commandText()));
    QCOMPARE(j.coluna(6), (QStringList{"Ana", "Davi"}));
    QCOMPARE(w.Edit1->text(), QStringLiteral("50,00"));

    w.Mostraromsinteiro1->trigger();
    j.irPara(1);
    w.Mostrarsomenteoatendenteselecionado1->trigger();  // an empty attendant: not the missing one
    QCOMPARE(j.coluna(6), QStringList{"Ana"});

    w.Mostraromsinteiro1->trigger();
    j.irPara(3);
    // Davi also pays by PIX, yet only Caio is listed: unlike the day filter, the form filter keeps
    // to the month.
    w.MostrarsomenteaFdePagtoselecionada1->trigger();
    QCOMPARE(j.coluna(6), QStringList{"Caio"});
    QCOMPARE(w.Edit1->text(), QStringLiteral("30,00"));

    // A sort lists the whole month again; the totals stay.
    w.BitBtn4->click();
    // BitBtn4 sorts by amount, largest first: 30, 20, 10. The total stays that of the filter,
    // 30,00.
    QCOMPARE(j.coluna(6), (QStringList{"Caio", "Bia", "Ana"}));
    QCOMPARE(w.Edit1->text(), QStringLiteral("30,00"));
    QVERIFY(j.dialogos.textos.isEmpty());
}

void TesteCtaReceber::quitarECancelarAMao()
{
    Janela j({pedido(QStringLiteral("01"), 1, QStringLiteral("Ana")),
              pagamento(1, QStringLiteral("01"), 1, QStringLiteral("DINHEIRO"), QStringLiteral("80"), QStringLiteral("2010-03-10"))});
    QVERIFY(j.ativa());
    TFormCtaReceber& w = *j.janela;
    const QString totais = w.Edit1->text() + w.Edit2->text();
    // Settling by hand sets the payment date to the due date and VALORPAGO to the full VALOR, and
    // stamps the month.
    w.Quitarestadespesa1->trigger();
    QCOMPARE(j.noServidor(QStringLiteral("select DATAPAGTO, VALORPAGO, INFOR1 from PAGPEDID")), QStringList{"10/03/2010|80,00|03/2010"});
    // The totals shown stay as they were after settling.
    QCOMPARE(w.Edit1->text() + w.Edit2->text(), totais);
    w.Cancelarquitaodestadespesa1->trigger();
    // Cancelling empties the date and the amount but keeps the month stamp.
    QCOMPARE(j.noServidor(QStringLiteral("select DATAPAGTO, VALORPAGO, INFOR1 from PAGPEDID")), QStringList{"||03/2010"});

    // On an empty list nothing is written.
    w.SpeedButton2->click();
    // April has no rows.
    QCOMPARE(j.dm.CtaReceber.recordCount(), 0);
    // Every row action on an empty list does nothing and shows no message.
    for (QAction* a : {w.Quitarestadespesa1, w.Cancelarquitaodestadespesa1, w.Mostrarsomenteodiaselecionado1,
                       w.Mostrarsomenteoatendenteselecionado1, w.MostrarsomenteaFdePagtoselecionada1})
        a->trigger();
    QCOMPARE(j.noServidor(QStringLiteral("select count(*) from PAGPEDID")), QStringList{"1"});
    QVERIFY(j.dialogos.textos.isEmpty());
}

void TesteCtaReceber::fecharComRecusa()
{
    Janela j({pedido(QStringLiteral("01"), 1, QStringLiteral("Ana")),
              pagamento(1, QStringLiteral("01"), 1, QStringLiteral("DINHEIRO"), QStringLiteral("80"), QStringLiteral("2010-03-10")),
              QStringLiteral("alter table PAGPEDID add constraint PAGO_POSITIVO check (VALORPAGO is null or VALORPAGO > 0)")});
    QVERIFY(j.ativa());
    // A negative paid amount breaks PAGO_POSITIVO when the edit is posted.
    j.dm.CtaReceber.edit();
    j.dm.CtaReceber.setText(QStringLiteral("VALORPAGO"), QStringLiteral("-5"));
    // Closing posts the pending edit. The server's refusal is shown, and the window stays open.
    j.janela->BitBtn1->click();
    QVERIFY(j.janela->isVisible());
    QCOMPARE(j.dialogos.textos.size(), 1);
    QVERIFY2(j.dialogos.textos.at(0).contains(QStringLiteral("PAGO_POSITIVO")), qPrintable(j.dialogos.textos.at(0)));
    // With the edit cancelled there is nothing left to post, so closing succeeds.
    j.dm.CtaReceber.cancel();
    j.janela->BitBtn1->click();
    QVERIFY(!j.janela->isVisible());
}

void TesteCtaReceber::passeContaSeuProgresso()
{
    BancoTeste banco;
    QStringList vendas = Formas;
    for (int p = 1; p <= 120; ++p)
        vendas << pedido(QStringLiteral("01"), p, QStringLiteral("Cliente %1").arg(p))
               << pagamento(p, QStringLiteral("01"), p, QStringLiteral("VISA CREDITO"), QStringLiteral("10"), QStringLiteral("2010-03-10"));
    banco.executar(vendas);
    // The data module is opened on its own, without the window, so the pass can be called
    // directly.
    TDM dm;
    banco.ligar(dm);
    dm.CtaReceber.open();
    QStringList ouvidos;
    // The callback receives the done and total counts: at 0, then after every 50 sales, with no
    // call at 120.
    AtualizarCartoesETotais(dm, QDate(2026, 12, 12), [&](int feitos, int total) { ouvidos << QStringLiteral("%1/%2").arg(feitos).arg(total); });
    QCOMPARE(ouvidos, (QStringList{"0/120", "50/120", "100/120"}));
}

void TesteCtaReceber::doisCartoesIguaisNoMesmoPedido()
{
    // One order paid with two cards of the same amount: two sales, each with its installments.
    Janela j(VendaVisa3 + QStringList{pagamento(2, QStringLiteral("01"), 345, QStringLiteral("VISA 3"), QStringLiteral("300"),
                                                QStringLiteral("2010-03-15"))});
    QVERIFY(j.ativa());
    // Each card is its own sale: two rows per installment, 96,00 each, making 192,00.
    QCOMPARE(j.noServidor(QStringLiteral("select NUMPARCELAS, count(*), sum(VALORPAGO) from PAGPEDID group by 1 order by 1")),
             (QStringList{"1|2|192,00", "2|2|192,00", "3|2|192,00"}));
    QVERIFY(j.dialogos.textos.isEmpty());
}

void TesteCtaReceber::parcelaDesfeitaRecebidaDeNovo()
{
    // Expanded when April opened; then the receipts of installment 3 (by the menu, in June) and of
    // installment 2 (while listed in June) undone by hand. The next pass settles each again as that
    // installment of the sale, on its own date and in its month, and inserts nothing.
    Janela j(VendaVisa3 + QStringList{QStringLiteral("update PAGPEDID set INFOR1 = '04/2010'")}, QStringLiteral("04/2010"));
    QVERIFY(j.ativa());
    const QStringList expandida = j.pagamentos();
    QCOMPARE(expandida.size(), 3);
    // Two steps forward from April reach June.
    j.janela->SpeedButton2->click();
    j.janela->SpeedButton2->click();
    QCOMPARE(Competencia.texto(), QStringLiteral("06/2010"));
    j.irPara(13453);
    // Undoes installment 3 through the menu while June lists it.
    j.janela->Cancelarquitaodestadespesa1->trigger();
    // Undoes installment 2 on the server and stamps it June, as if it had been undone while listed
    // there.
    j.banco.executar({QStringLiteral("update PAGPEDID set VALORPAGO = null, DATAPAGTO = null, INFOR1 = '06/2010' where CODPAGPED = 13452")});
    QCOMPARE(j.noServidor(QStringLiteral("select count(*) from PAGPEDID where VALORPAGO is null")), QStringList{"2"});
    j.janela->Mostraromsinteiro1->trigger();
    // The pass settles both again into exactly the rows the expansion produced.
    QCOMPARE(j.pagamentos(), expandida);
    QCOMPARE(j.coluna(4), QStringList{"VISA 3"});  // June lists its own installment again
    QVERIFY(j.dialogos.textos.isEmpty());
}

void TesteCtaReceber::totalDoMesContaAParteDaParcela()
{
    // 388,67 on VISA 2, due 20 November 2009: installments on 20 December and 20 January, each
    // row keeping the whole sale's 388,67, as stored and shown; each month's total counts half.
    Janela j({pedido(QStringLiteral("01"), 50, QStringLiteral("Ana")),
              pagamento(1, QStringLiteral("01"), 50, QStringLiteral("VISA 2"), QStringLiteral("388.67"), QStringLiteral("2009-11-20"))},
             QStringLiteral("11/2009"));
    QVERIFY(j.ativa());
    TFormCtaReceber& w = *j.janela;
    QCOMPARE(w.Edit1->text(), QStringLiteral("388,67"));  // the sale as it was before the pass split it
    QCOMPARE(j.noServidor(QStringLiteral("select NUMPARCELAS, VALOR, INFOR1 from PAGPEDID order by 1")),
             (QStringList{"1|388,67|12/2009", "2|388,67|01/2010"}));

    w.SpeedButton2->click();  // December, by stepping
    QCOMPARE(j.coluna(1), QStringList{"388,67"});
    // Each installment row keeps the whole 388,67, but the month's total counts its share: 388,67
    // / 2 = 194,335, shown as 194,34.
    QCOMPARE(w.Edit1->text(), QStringLiteral("194,34"));
    w.Mostraromsinteiro1->trigger();  // December, by the pass
    QCOMPARE(w.Edit1->text(), QStringLiteral("194,34"));
    w.SpeedButton2->click();  // January
    QCOMPARE(j.coluna(1), QStringList{"388,67"});
    QCOMPARE(w.Edit1->text(), QStringLiteral("194,34"));
    w.SpeedButton1->click();  // back to December: every amount received counts
    QCOMPARE(w.Edit1->text(), QStringLiteral("194,34"));
    // Edit3 is 194,34 less what Edit2 shows as paid.
    QCOMPARE(w.Edit3->text(), (Dinheiro::deCentavos(19434) - *Dinheiro::deTexto(w.Edit2->text())).formatado());
    QVERIFY(j.dialogos.textos.isEmpty());
}

QTEST_MAIN(TesteCtaReceber)
#include "tst_ctareceber.moc"
