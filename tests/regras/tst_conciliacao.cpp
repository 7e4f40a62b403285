/*
 * Checks conciliar, which pairs the installments a shop expects from its card sales with the lines
 * of an acquirer's statement, and gives each installment a state, the lines it took and the money
 * to write. Expected installments come from liquidacaoDoCartao through venda. Statement lines come
 * from pagamentoDaAdquirente and are then altered to stage each case. A hand-built Fixture with
 * named lines drives the table tests, which find a result by installment code and compare line
 * names rather than numbers. Seeded random shops then check that an exact statement reconciles
 * every installment, that input order changes nothing, and that a statement read twice only yields
 * repeated lines.
 */
#include "Cartoes.h"
#include "Conciliacao.h"
#include "PagamentoDaAdquirente.h"
#include "SementesTeste.h"

#include <QHash>
#include <QTest>

#include <algorithm>

namespace {

// Dereferences the parsed value unchecked, so every literal passed here must parse; the texts use
// a comma for cents and dots for thousands, as "1.000,00".
Dinheiro reais(const char* texto)
{
    return *Dinheiro::deTexto(QLatin1String(texto));
}

// A payment form as FORMASPG has it.
struct Contrato
{
    // The form's name; venda puts it on each expected installment.
    QString forma;
    // The settlement days, kept as text and handed as given to TermosCartao.
    QString dias;
    // The installment count; the single-payment forms here use 0, and venda records a total of 1
    // whenever the liquidation is not parceled.
    int parcelas;
    // A percentage held as Dinheiro: "4,00" is a 4% fee. The tests measure fee differences in
    // points of it, for example 4,20 against 4,00.
    Dinheiro taxa;
};

// The installments of a sale as the card pass writes them (settled on the expected day with the
// expected net); row codes are the sale's code followed by two digits of the installment.
QList<ParcelaEsperada> venda(int codigo, const Contrato& c, const QDate& data, Dinheiro bruto)
{
    const TermosCartao termos{c.dias, c.parcelas, c.taxa, QStringLiteral("S")};
    // Takes each receipt's day and net from the same liquidation code under test, so the expected
    // values are never written by hand here.
    const Liquidacao liquidacao = liquidacaoDoCartao(c.forma, bruto, data, 0, termos);
    QList<ParcelaEsperada> parcelas;
    for (const Recebimento& r : liquidacao.recebimentos)
        parcelas.append({codigo * 100 + r.parcela, c.forma, data, bruto, r.parcela, liquidacao.parcelada ? c.parcelas : 1, r.data, r.valor,
                         c.taxa, r.data, r.valor});
    return parcelas;
}

// Paid at the contracted fee.
LinhaExtrato pagamentoDaAdquirente(const ParcelaEsperada& p, const QString& nsu = QString())
{
    // Delegates to the three-argument builder with the contracted fee, and with no NSU unless one
    // is given.
    return pagamentoDaAdquirente(p, p.taxaContratada, nsu);
}

// The line that registers a sale.
LinhaExtrato registroDeVenda(const QDate& data, const char* bruto, const char* liquido, int parcelas, const QString& nsu)
{
    // Only the fields set here are filled; the brand is fixed to VISA, and there is no payment
    // date. Fixture::linha gives the line its number.
    LinhaExtrato l;
    l.tipo = TipoLinhaExtrato::Venda;
    l.bandeira = QStringLiteral("VISA");
    l.dataVenda = data;
    l.valorBruto = reais(bruto);
    l.valorLiquido = reais(liquido);
    l.totalParcelas = parcelas;
    l.nsu = nsu;
    return l;
}

// The same line as a chargeback: the money taken back some days after the payment.
LinhaExtrato estornoDe(LinhaExtrato l)
{
    // Takes the line by value, so the payment it copies stays usable as its own line. Gross, net
    // and fee all change sign.
    l.tipo = TipoLinhaExtrato::Estorno;
    l.valorBruto = -l.valorBruto;
    l.valorLiquido = -l.valorLiquido;
    l.taxa = -l.taxa;
    // Nineteen days after the expected day. For sale 13, that puts the chargeback after Hoje,
    // while the installment itself is counted as due.
    l.dataPagamento = l.dataPrevista.addDays(19);
    return l;
}

// A statement with every case the reconciliation tells apart, its lines named for the tests.
struct Fixture
{
    // Every expected installment of the sales made through vender, in sale order; conciliar gets
    // them in this order.
    QList<ParcelaEsperada> parcelas;
    // The statement in line order, so a line numbered n sits at index n - 1. estados relies on
    // this.
    QList<LinhaExtrato> extrato;
    QHash<QString, int> numeros;  // a line's name -> its number

    // Registers the sale as expected and returns its installments, so the caller can build lines
    // from them. Sales built with venda alone stay unknown to the system.
    QList<ParcelaEsperada> vender(int codigo, const Contrato& c, const QDate& data, const char* bruto)
    {
        const QList<ParcelaEsperada> novas = venda(codigo, c, data, reais(bruto));
        parcelas << novas;
        return novas;
    }
    void linha(const QString& nome, LinhaExtrato l)
    {
        // Numbers start at 1, because 0 in a result means that no line was paired.
        l.numeroLinha = static_cast<int>(extrato.size()) + 1;
        // Names must be unique; a repeated name would replace the earlier entry, and nomeDa could
        // no longer return it.
        numeros.insert(nome, l.numeroLinha);
        extrato.append(l);
    }
    // QHash::key searches every entry for the number; 0, or a number with no name, gives an empty
    // string. That is what the tables write for "no line".
    QString nomeDa(int numero) const { return numero == 0 ? QString() : numeros.key(numero); }
};

// The reconciliation's today: an unpaid installment is late or still to receive according to its
// distance from this day.
const QDate Hoje(2027, 6, 30);
// The first field is the money tolerance, used for gross and fee differences. The second is the
// days of grace: estados expects "Não pago" three days after the due day and "A receber" two days
// after.
const ToleranciaAdquirente Tolerancia{reais("0,02"), 2};

// VISA 3 and VISA 2 share days and fee and differ only in the installment count. Only VISA DEBITO
// settles with "1" as its days.
const Contrato Visa3{QStringLiteral("VISA 3"), QStringLiteral("30"), 3, reais("4,00")};
const Contrato Visa2{QStringLiteral("VISA 2"), QStringLiteral("30"), 2, reais("4,00")};
const Contrato MasterCredito{QStringLiteral("MASTER CREDITO"), QStringLiteral("30"), 0, reais("2,50")};
const Contrato VisaDebito{QStringLiteral("VISA DEBITO"), QStringLiteral("1"), 0, reais("1,50")};
const Contrato Master12{QStringLiteral("MASTER 12"), QStringLiteral("30"), 12, reais("3,99")};
const Contrato VisaCredito{QStringLiteral("VISA CREDITO"), QStringLiteral("30"), 0, reais("1,50")};
const Contrato MasterC{QStringLiteral("MASTER C"), QStringLiteral("30"), 0, reais("3,00")};

// Builds a fresh statement on each call; every estados row calls it and runs a full
// reconciliation.
Fixture fixtura()
{
    Fixture f;
    // Sale 1 is paid exactly as expected; its one installment is row 101.
    f.linha(QStringLiteral("1"), pagamentoDaAdquirente(f.vender(1, MasterCredito, QDate(2027, 3, 10), "150,00").at(0)));

    // 100,00 in 3: 33,34 + 33,33 + 33,33 at the acquirer, 33,33 each here; and its sale line.
    const QList<ParcelaEsperada> cemEmTres = f.vender(2, Visa3, QDate(2027, 3, 11), "100,00");
    for (const ParcelaEsperada& p : cemEmTres)
        f.linha(QStringLiteral("2/%1").arg(p.parcela), pagamentoDaAdquirente(p, QStringLiteral("2")));
    // Net 96,00 is 100,00 less 4%. In estados, only installment 201 names this line.
    f.linha(QStringLiteral("venda 2"), registroDeVenda(QDate(2027, 3, 11), "100,00", "96,00", 3, QStringLiteral("2")));

    // 100,01 in 12: the acquirer's first installment carries 5 cents of remainder.
    for (const ParcelaEsperada& p : f.vender(3, Master12, QDate(2026, 5, 5), "100,01"))
        f.linha(QStringLiteral("3/%1").arg(p.parcela), pagamentoDaAdquirente(p, QStringLiteral("3")));

    // Charged 4,20 against the contracted 4,00. On 100,00 per installment that is 0,20 less net,
    // which rows 401 and 403 expect.
    for (const ParcelaEsperada& p : f.vender(4, Visa3, QDate(2027, 3, 12), "300,00"))
        f.linha(QStringLiteral("4/%1").arg(p.parcela), pagamentoDaAdquirente(p, reais("4,20"), QStringLiteral("4")));

    // Due on Tiradentes (a Wednesday) and on Good Friday: paid on the next business day.
    LinhaExtrato feriado = pagamentoDaAdquirente(f.vender(5, MasterCredito, QDate(2027, 3, 22), "80,00").at(0));
    // A day after the Tiradentes due day, so row 501 expects 1 day.
    feriado.dataPagamento = QDate(2027, 4, 22);
    f.linha(QStringLiteral("5"), feriado);
    LinhaExtrato sextaSanta = pagamentoDaAdquirente(f.vender(6, MasterCredito, QDate(2027, 2, 24), "45,50").at(0));
    // The Monday after Good Friday: 3 days, as row 601 expects.
    sextaSanta.dataPagamento = QDate(2027, 3, 29);
    f.linha(QStringLiteral("6"), sextaSanta);

    // 2,70 against 2,50 on 200,00 is 0,40 of fee, and it is also a day late; row 701 reports the
    // fee state and still keeps the 1 day.
    LinhaExtrato taxaEData = pagamentoDaAdquirente(f.vender(7, MasterCredito, QDate(2027, 3, 15), "200,00").at(0), reais("2,70"));
    taxaEData.dataPagamento = taxaEData.dataPrevista.addDays(1);
    f.linha(QStringLiteral("7"), taxaEData);

    // Nothing paid: due a month ago, today, next month; three and two days ago with two of grace.
    f.vender(8, Visa3, QDate(2027, 5, 1), "90,00");
    // Sales 9 and 10 are rows 901 and 1001, three and two days past due, tested against
    // Tolerancia's two days of grace.
    f.vender(9, VisaDebito, QDate(2027, 6, 26), "20,00");
    f.vender(10, VisaDebito, QDate(2027, 6, 27), "30,00");

    const LinhaExtrato pagaEEstornada = pagamentoDaAdquirente(f.vender(11, MasterCredito, QDate(2027, 4, 1), "120,00").at(0));
    f.linha(QStringLiteral("11"), pagaEEstornada);
    // The chargeback makes the installment "Estornado"; its differences are zero and nothing is
    // written.
    f.linha(QStringLiteral("estorno 11"), estornoDe(pagaEEstornada));
    const ParcelaEsperada taxaAltaEstornada = f.vender(12, MasterCredito, QDate(2027, 4, 2), "60,00").at(0);
    // Paid at 3,50, so 1 point of 60,00 is 0,60 off, which row 1201 still reports while the
    // chargeback decides the state.
    f.linha(QStringLiteral("12"), pagamentoDaAdquirente(taxaAltaEstornada, reais("3,50")));
    // The chargeback is built at the contracted fee, so its amounts are not the exact opposite of
    // the payment above.
    f.linha(QStringLiteral("estorno 12"), estornoDe(pagamentoDaAdquirente(taxaAltaEstornada)));
    // A chargeback with no payment line: row 1301 counts its days from the due day to Hoje.
    f.linha(QStringLiteral("estorno 13"), estornoDe(pagamentoDaAdquirente(f.vender(13, VisaDebito, QDate(2027, 6, 20), "40,00").at(0))));

    const QList<ParcelaEsperada> antecipada = f.vender(14, Visa3, QDate(2027, 4, 5), "150,00");
    f.linha(QStringLiteral("14/1"), pagamentoDaAdquirente(antecipada.at(0)));
    f.linha(QStringLiteral("14/2"), pagamentoDaAdquirente(antecipada.at(1)));
    LinhaExtrato antecipacao = pagamentoDaAdquirente(antecipada.at(2));
    // The third installment is advanced to 20 May with 46,50 net instead of 48,00 (50,00 less 4%).
    // Row 1403 takes its date and the 1,50 discount from this line.
    antecipacao.tipo = TipoLinhaExtrato::Antecipacao;
    antecipacao.dataPagamento = QDate(2027, 5, 20);
    antecipacao.valorLiquido = reais("46,50");
    f.linha(QStringLiteral("14/3"), antecipacao);

    // Two equal sales on one day: the NSU pairs them (as numbers: 000900 before 1000), or, with
    // no NSU, the line order.
    const ParcelaEsperada primeiraIgual = f.vender(15, VisaDebito, QDate(2027, 4, 10), "80,00").at(0);
    f.vender(16, VisaDebito, QDate(2027, 4, 10), "80,00");
    // Both lines are built from sale 15, but sales 15 and 16 look the same, so only the NSU tells
    // them apart. The line for NSU 1000 comes first, yet row 1601 expects it, because 000900 is
    // the lower number and goes with the lower code.
    f.linha(QStringLiteral("NSU 1000"), pagamentoDaAdquirente(primeiraIgual, QStringLiteral("1000")));
    f.linha(QStringLiteral("NSU 000900"), pagamentoDaAdquirente(primeiraIgual, QStringLiteral("000900")));
    const ParcelaEsperada semNsu = f.vender(17, MasterCredito, QDate(2027, 4, 12), "50,00").at(0);
    // Its installment matches sale 17's in everything; the two identical lines below go to 17 and
    // 18 in line order.
    f.vender(18, MasterCredito, QDate(2027, 4, 12), "50,00");
    // Alike in day, brand and gross, told apart by the date they are paid on (credit and debit at
    // one fee), or by the net (another form's fee, same days); their lines come first in order.
    f.linha(QStringLiteral("24"), pagamentoDaAdquirente(f.vender(24, VisaCredito, QDate(2027, 4, 10), "80,00").at(0), QStringLiteral("24")));
    // Same day, MASTER brand and 50,00 as sales 17 and 18, but a 3,00 fee instead of 2,50. The net
    // sets it apart, so the line-order rule does not give it to sale 17.
    f.linha(QStringLiteral("25"), pagamentoDaAdquirente(f.vender(25, MasterC, QDate(2027, 4, 12), "50,00").at(0)));
    f.linha(QStringLiteral("sem NSU, primeira"), pagamentoDaAdquirente(semNsu));
    f.linha(QStringLiteral("sem NSU, segunda"), pagamentoDaAdquirente(semNsu));

    // Two sales two cents apart. The line first in order is a cent from both: nearest pairs go
    // first, so the cheaper sale keeps its exact line and the dearer one takes the other.
    const ParcelaEsperada barata = f.vender(26, MasterCredito, QDate(2027, 4, 14), "100,00").at(0);
    LinhaExtrato centavoAbaixo = pagamentoDaAdquirente(f.vender(27, MasterCredito, QDate(2027, 4, 14), "100,02").at(0), QStringLiteral("1"));
    // 100,01 gross and 97,51 net: one cent below sale 27 (100,02, net 97,52 at 2,50%) and one cent
    // above sale 26. Row 2701 expects -0,01 of net.
    centavoAbaixo.valorBruto = reais("100,01");
    centavoAbaixo.valorLiquido = reais("97,51");
    f.linha(QStringLiteral("27, um centavo abaixo"), centavoAbaixo);
    f.linha(QStringLiteral("26"), pagamentoDaAdquirente(barata, QStringLiteral("2")));

    // A sale the system lacks, its sale line, and a brand no form has.
    for (const ParcelaEsperada& p : venda(19, Visa2, QDate(2027, 3, 20), reais("70,00")))
        f.linha(QStringLiteral("ausente %1/2").arg(p.parcela), pagamentoDaAdquirente(p));
    f.linha(QStringLiteral("venda ausente"), registroDeVenda(QDate(2027, 3, 20), "70,00", "67,20", 2, QStringLiteral("19")));
    // Same code 19, also unregistered, but it is the brand that leaves this line unpaired.
    LinhaExtrato elo = pagamentoDaAdquirente(venda(19, MasterCredito, QDate(2027, 3, 20), reais("25,00")).at(0));
    elo.bandeira = QStringLiteral("ELO");
    f.linha(QStringLiteral("elo"), elo);

    // A fee a point above contract on a large sale, and one below contract.
    f.linha(QStringLiteral("20"), pagamentoDaAdquirente(f.vender(20, VisaDebito, QDate(2027, 4, 8), "500,00").at(0), reais("1,70")));
    // 2,00 against 2,50 on 400,00 gives 2,00 more net; row 2101 calls it divergent, but perdas
    // leaves it out.
    f.linha(QStringLiteral("21"), pagamentoDaAdquirente(f.vender(21, MasterCredito, QDate(2027, 4, 20), "400,00").at(0), reais("2,00")));

    // Paid a day early without an advance; and one the acquirer only schedules.
    LinhaExtrato cedo = pagamentoDaAdquirente(f.vender(22, VisaDebito, QDate(2027, 5, 10), "10,00").at(0));
    // Paid a day before the expected day; a Pagamento line paid early is "Data divergente" with -1
    // days, not an advance.
    cedo.dataPagamento = QDate(2027, 5, 10);
    f.linha(QStringLiteral("22"), cedo);
    LinhaExtrato agendada = pagamentoDaAdquirente(f.vender(23, MasterCredito, QDate(2027, 6, 15), "70,00").at(0));
    // An empty payment date: the line is paired, yet row 2301 stays "A receber" and nothing is
    // written.
    agendada.dataPagamento = QDate();
    f.linha(QStringLiteral("23 agendada"), agendada);
    return f;
}

const ParcelaEsperada& parcelaDeCodigo(const QList<ParcelaEsperada>& parcelas, int codigo)
{
    // Dereferences the result of find_if unchecked, so the code must exist. The reference points
    // into the list, and estados uses it to get the installment's index.
    return *std::find_if(parcelas.begin(), parcelas.end(), [&](const ParcelaEsperada& p) { return p.codPagPed == codigo; });
}

QString descricao(const ParcelaEsperada& p, const ResultadoParcela& r)
{
    // Puts every field of one result on one line; retrato sorts and compares these lines, and
    // extratoExatoConciliaTudo shows one when an installment fails.
    return QStringLiteral("%1/%2 %3 linhas %4 %5 %6, %7 dias, líquido %8, taxa %9, grava %10 %11 %12")
        .arg(p.codPagPed)
        .arg(p.parcela)
        .arg(textoDoEstado(r.estado))
        .arg(r.linhaPagamento)
        .arg(r.linhaEstorno)
        .arg(r.linhaVenda)
        .arg(r.dias)
        .arg(r.diferencaLiquido.formatado(), r.diferencaTaxa.formatado())
        .arg(r.gravar)
        .arg(r.liquidoReal.formatado(), r.dataReal.toString(Qt::ISODate));
}

QStringList numerosDas(const QList<LinhaExtrato>& linhas)
{
    QStringList numeros;
    for (const LinhaExtrato& l : linhas)
        numeros << QString::number(l.numeroLinha);
    return numeros;
}

QStringList totais(const ResultadoConciliacao& r)
{
    QStringList textos;
    for (auto t = r.totais.begin(); t != r.totais.end(); ++t)
        textos << QStringLiteral("%1: %2, %3 esperado, %4 real").arg(textoDoEstado(t.key())).arg(t->quantidade).arg(t->esperado.formatado(), t->real.formatado());
    return textos;
}

QStringList perdas(const ResultadoConciliacao& r)
{
    QStringList textos;
    for (const PerdaNaTaxa& p : r.perdas)
        textos << QStringLiteral("%1 %2: %3 em %4").arg(p.bandeira, p.competencia, p.valor.formatado()).arg(p.parcelas);
    return textos;
}

// All a reconciliation says, row by row in code order, so that two runs compare whatever the
// order of their input.
QStringList retrato(const QList<ParcelaEsperada>& parcelas, const ResultadoConciliacao& r)
{
    QStringList linhas;
    for (qsizetype i = 0; i < parcelas.size(); ++i)
        linhas << descricao(parcelas.at(i), r.parcelas.at(i));
    // A text sort; it only has to be the same for every ordering of the same input.
    linhas.sort();
    // The unmatched line numbers, totals and losses are added unsorted, so two runs match only if
    // conciliar gives them in the same order whatever the input order.
    linhas << QStringLiteral("só no extrato: ") + numerosDas(r.soNoExtrato).join(QLatin1Char(' ')) << totais(r) << perdas(r);
    return linhas;
}

// A shop's month of card sales over few days and forms, so that sales of one day, brand and
// amount meet: one sale in five repeats an earlier one, one in ten is a few cents off one (the
// remainders of their installments differ).
struct Loja
{
    QList<ParcelaEsperada> parcelas;
    // Codes run from 1 to 80; one sale in four gets an empty NSU, and the others get a random
    // number that may repeat another sale's NSU.
    QHash<int, QString> nsuDaVenda;  // by codPagPed / 100; empty for a sale the acquirer gave none
};

Loja lojaAleatoria(QRandomGenerator& sorte)
{
    QList<Contrato> contratos{{QStringLiteral("VISA CREDITO"), QStringLiteral("30"), 0, {}}, {QStringLiteral("VISA DEBITO"), QStringLiteral("1"), 0, {}},
                              {QStringLiteral("MASTER C"), QStringLiteral("30"), 0, {}},     {QStringLiteral("MASTER D"), QStringLiteral("2"), 0, {}},
                              {QStringLiteral("AMEX"), QStringLiteral("30"), 0, {}},         {QStringLiteral("VISA 2"), QStringLiteral("30"), 2, {}},
                              {QStringLiteral("MASTER 3"), QStringLiteral("30"), 3, {}},     {QStringLiteral("VISA 6"), QStringLiteral("30"), 6, {}},
                              {QStringLiteral("MASTER 12"), QStringLiteral("30"), 12, {}}};
    for (Contrato& c : contratos)
        c.taxa = Dinheiro::deCentavos(sorte.bounded(600));
    struct Venda
    {
        // An index into contratos.
        int contrato;
        QDate dia;
        Dinheiro bruto;
    };
    QList<Venda> vendas;
    Loja loja;
    for (int codigo = 1; codigo <= 80; ++codigo) {
        const int sorteio = sorte.bounded(10);
        // A braced initializer runs its random draws left to right, so each seed always gives the
        // same shop. Every draw here changes the draws that follow it. The day is one of 1 to 3
        // March; the gross is from 5,00 to 2.004,99.
        Venda v{static_cast<int>(sorte.bounded(contratos.size())), QDate(2027, 3, 1).addDays(sorte.bounded(3)),
                Dinheiro::deCentavos(500 + sorte.bounded(200000))};
        // Draws 0 and 1 copy an earlier sale as it is, and draw 2 adds 1 to 11 cents; the first
        // sale is never a copy.
        if (!vendas.isEmpty() && sorteio < 3) {
            v = vendas.at(sorte.bounded(vendas.size()));
            if (sorteio == 2)
                v.bruto += Dinheiro::deCentavos(sorte.bounded(1, 12));
        }
        vendas << v;
        loja.parcelas << venda(codigo, contratos.at(v.contrato), v.dia, v.bruto);
        loja.nsuDaVenda.insert(codigo, sorte.bounded(4) == 0 ? QString() : QString::number(sorte.bounded(1, 1000000)));
    }
    return loja;
}

// The statement the acquirer sends for the shop: every installment paid on its day; with
// perturbacoes, also what a month brings: fees off, late payments, advances, chargebacks,
// installments not paid, sales the shop never registered.
QList<LinhaExtrato> extratoDaLoja(const Loja& loja, QRandomGenerator* perturbacoes)
{
    QList<LinhaExtrato> extrato;
    for (const ParcelaEsperada& p : loja.parcelas) {
        // Each line gets its sale's NSU, so all installments of one sale share it.
        LinhaExtrato l = pagamentoDaAdquirente(p, loja.nsuDaVenda.value(p.codPagPed / 100));
        // Without a generator, every case is 0, and the statement is exact: one line per
        // installment. Cases 0 to 11 also leave the line as it is.
        const int caso = perturbacoes ? perturbacoes->bounded(20) : 0;
        if (caso == 12)
            l = pagamentoDaAdquirente(p, p.taxaContratada + Dinheiro::deCentavos(perturbacoes->bounded(1, 60)), l.nsu);
        else if (caso == 13)
            l.dataPagamento = l.dataPagamento.addDays(perturbacoes->bounded(1, 5));
        else if (caso == 14) {
            l.tipo = TipoLinhaExtrato::Antecipacao;
            // Advanced 10 to 39 days, and 0,01 to 2,99 less net.
            l.dataPagamento = l.dataPagamento.addDays(-perturbacoes->bounded(10, 40));
            l.valorLiquido -= Dinheiro::deCentavos(perturbacoes->bounded(1, 300));
        } else if (caso == 15)
            extrato << estornoDe(l);
        else if (caso == 16)
            l = estornoDe(l);
        else if (caso == 19) {
            LinhaExtrato ausente = l;
            // A copy 60 days later in sale date, matching no expected sale, written before the
            // real line.
            ausente.dataVenda = ausente.dataVenda.addDays(60);
            extrato << ausente;
        }
        // Cases 17 and 18 leave the installment unpaid.
        if (caso != 17 && caso != 18)
            extrato << l;
    }
    for (int i = 0; i < extrato.size(); ++i)
        extrato[i].numeroLinha = i + 1;
    return extrato;
}

} // namespace

// The data-driven tests share fixtura, and the three seeded tests read each row's quint32
// "semente" column, which sementes() fills.
class TesteConciliacao : public QObject
{
    Q_OBJECT
private slots:
    void estados_data();
    void estados();
    void sobrasTotaisEPerdas();
    void toleranciaDoBruto_data();
    void toleranciaDoBruto();
    void limiteDaTaxa_data();
    void limiteDaTaxa();
    void linhasSemParcela_data();
    void linhasSemParcela();
    void grafiasDaBandeira_data();
    void grafiasDaBandeira();
    void extratoExatoConciliaTudo();
    void extratoExatoConciliaTudo_data() { sementes(); }
    void ordemNaoImporta();
    void ordemNaoImporta_data() { sementes(); }
    void extratoEmDobro();
    void extratoEmDobro_data() { sementes(); }
};

void TesteConciliacao::estados_data()
{
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("estado");
    // Line names from the Fixture; the chargeback and sale-line columns work the same way.
    QTest::addColumn<QString>("pagamento");  // the names of the lines paired, empty for none
    QTest::addColumn<QString>("estorno");
    QTest::addColumn<QString>("venda");
    // Days from the expected day to the payment, or to Hoje when nothing was paid; negative is
    // earlier, as -31 for next month's installment.
    QTest::addColumn<int>("dias");
    // Real net minus expected net: 33,34 at 4% nets 32,01 against 32,00 for 33,33, which gives
    // 0,01 in row 201.
    QTest::addColumn<QString>("diferencaLiquido");
    QTest::addColumn<QString>("diferencaTaxa");
    // In these rows, true exactly where a paying line's net or date differs from what is expected;
    // reversed, unpaid, scheduled and exact installments have false.
    QTest::addColumn<bool>("gravar");

    QTest::newRow("pago como previsto") << 101 << "Conciliado" << "1" << "" << "" << 0 << "0,00" << "0,00" << false;
    QTest::newRow("100,00 em 3: o centavo do resto na parcela 1") << 201 << "Conciliado" << "2/1" << "" << "venda 2" << 0 << "0,01" << "0,00"
                                                                  << true;
    QTest::newRow("100,00 em 3: parcela 2") << 202 << "Conciliado" << "2/2" << "" << "" << 0 << "0,00" << "0,00" << false;
    QTest::newRow("100,01 em 12: 5 centavos de resto na parcela 1") << 301 << "Conciliado" << "3/1" << "" << "" << 0 << "0,05" << "0,00" << true;
    QTest::newRow("100,01 em 12: parcela 12") << 312 << "Conciliado" << "3/12" << "" << "" << 0 << "0,00" << "0,00" << false;
    QTest::newRow("taxa 0,2 ponto acima do contrato") << 401 << "Taxa divergente" << "4/1" << "" << "" << 0 << "-0,20" << "0,20" << true;
    QTest::newRow("taxa acima em todas as parcelas") << 403 << "Taxa divergente" << "4/3" << "" << "" << 0 << "-0,20" << "0,20" << true;
    QTest::newRow("taxa abaixo do contrato também diverge") << 2101 << "Taxa divergente" << "21" << "" << "" << 0 << "2,00" << "-2,00" << true;
    QTest::newRow("feriado numa quarta: um dia depois") << 501 << "Data divergente" << "5" << "" << "" << 1 << "0,00" << "0,00" << true;
    QTest::newRow("sexta-feira santa: pago na segunda") << 601 << "Data divergente" << "6" << "" << "" << 3 << "0,00" << "0,00" << true;
    QTest::newRow("pago um dia antes, sem antecipação") << 2201 << "Data divergente" << "22" << "" << "" << -1 << "0,00" << "0,00" << true;
    QTest::newRow("taxa e data fora: vale a taxa, os dias ficam") << 701 << "Taxa divergente" << "7" << "" << "" << 1 << "-0,40" << "0,40" << true;
    QTest::newRow("sem pagamento há um mês") << 801 << "Não pago" << "" << "" << "" << 30 << "0,00" << "0,00" << false;
    QTest::newRow("sem pagamento, previsto para hoje") << 802 << "A receber" << "" << "" << "" << 0 << "0,00" << "0,00" << false;
    QTest::newRow("sem pagamento, previsto para o mês que vem") << 803 << "A receber" << "" << "" << "" << -31 << "0,00" << "0,00" << false;
    QTest::newRow("três dias depois, carência de dois") << 901 << "Não pago" << "" << "" << "" << 3 << "0,00" << "0,00" << false;
    QTest::newRow("dois dias depois, carência de dois") << 1001 << "A receber" << "" << "" << "" << 2 << "0,00" << "0,00" << false;
    QTest::newRow("só agendada pela adquirente") << 2301 << "A receber" << "23 agendada" << "" << "" << -15 << "0,00" << "0,00" << false;
    QTest::newRow("paga e estornada") << 1101 << "Estornado" << "11" << "estorno 11" << "" << 0 << "0,00" << "0,00" << false;
    QTest::newRow("o estorno vence a taxa divergente") << 1201 << "Estornado" << "12" << "estorno 12" << "" << 0 << "-0,60" << "0,60" << false;
    QTest::newRow("cancelada antes de paga") << 1301 << "Estornado" << "" << "estorno 13" << "" << 9 << "0,00" << "0,00" << false;
    QTest::newRow("paga no dia, parcela 1 da antecipada") << 1401 << "Conciliado" << "14/1" << "" << "" << 0 << "0,00" << "0,00" << false;
    QTest::newRow("antecipada: a data e o desconto são da antecipação") << 1403 << "Antecipado" << "14/3" << "" << "" << -46 << "-1,50"
                                                                         << "0,00" << true;
    QTest::newRow("vendas iguais: o NSU 000900 com o código menor") << 1501 << "Conciliado" << "NSU 000900" << "" << "" << 0 << "0,00" << "0,00"
                                                                 << false;
    QTest::newRow("vendas iguais: o NSU 1000 com o código maior") << 1601 << "Conciliado" << "NSU 1000" << "" << "" << 0 << "0,00" << "0,00"
                                                                  << false;
    QTest::newRow("crédito e débito do mesmo valor no mesmo dia: a data separa") << 2401 << "Conciliado" << "24" << "" << "" << 0 << "0,00"
                                                                                   << "0,00" << false;
    QTest::newRow("mesmo valor, dia e prazo, outra taxa: o líquido separa") << 2501 << "Conciliado" << "25" << "" << "" << 0 << "0,00" << "0,00"
                                                                             << false;
    QTest::newRow("a linha exata fica com a venda mais barata") << 2601 << "Conciliado" << "26" << "" << "" << 0 << "0,00" << "0,00" << false;
    QTest::newRow("a linha um centavo abaixo, com a mais cara") << 2701 << "Conciliado" << "27, um centavo abaixo" << "" << "" << 0 << "-0,01"
                                                                << "0,00" << true;
    QTest::newRow("vendas iguais sem NSU: a primeira linha") << 1701 << "Conciliado" << "sem NSU, primeira" << "" << "" << 0 << "0,00" << "0,00"
                                                             << false;
    QTest::newRow("vendas iguais sem NSU: a segunda linha") << 1801 << "Conciliado" << "sem NSU, segunda" << "" << "" << 0 << "0,00" << "0,00"
                                                            << false;
}

void TesteConciliacao::estados()
{
    QFETCH(int, codigo);
    QFETCH(QString, estado);
    QFETCH(QString, pagamento);
    QFETCH(QString, estorno);
    QFETCH(QString, venda);
    QFETCH(int, dias);
    QFETCH(QString, diferencaLiquido);
    QFETCH(QString, diferencaTaxa);
    QFETCH(bool, gravar);

    // A fresh fixture and reconciliation for each row, so rows cannot affect one another.
    const Fixture f = fixtura();
    const ResultadoConciliacao resultado = conciliar(f.parcelas, f.extrato, Tolerancia, Hoje);
    QCOMPARE(resultado.parcelas.size(), f.parcelas.size());
    const ParcelaEsperada& p = parcelaDeCodigo(f.parcelas, codigo);
    // The installment's position in the input is its position in the result.
    const ResultadoParcela& r = resultado.parcelas.at(&p - f.parcelas.constData());
    QCOMPARE(textoDoEstado(r.estado), estado);
    QCOMPARE(f.nomeDa(r.linhaPagamento), pagamento);
    QCOMPARE(f.nomeDa(r.linhaEstorno), estorno);
    QCOMPARE(f.nomeDa(r.linhaVenda), venda);
    QCOMPARE(r.dias, dias);
    QCOMPARE(r.diferencaLiquido.formatado(), diferencaLiquido);
    QCOMPARE(r.diferencaTaxa.formatado(), diferencaTaxa);
    QCOMPARE(r.gravar, gravar);
    // Confirming writes the paying line's net and date, and nothing where nothing was paid.
    const bool recebido = estado == QLatin1String("Conciliado") || estado.endsWith(QLatin1String("divergente")) || estado == QLatin1String("Antecipado");
    // Valid only because line numbers are positions plus one; every row whose state counts as
    // received has a paying line, so the pointer is dereferenced only when it is set.
    const LinhaExtrato* linha = r.linhaPagamento ? &f.extrato.at(r.linhaPagamento - 1) : nullptr;
    QCOMPARE(r.dataReal, recebido ? linha->dataPagamento : QDate());
    QCOMPARE(r.liquidoReal, recebido ? linha->valorLiquido : Dinheiro());
}

void TesteConciliacao::sobrasTotaisEPerdas()
{
    const Fixture f = fixtura();
    const ResultadoConciliacao r = conciliar(f.parcelas, f.extrato, Tolerancia, Hoje);
    QStringList sobras;
    for (const LinhaExtrato& l : r.soNoExtrato)
        sobras << f.nomeDa(l.numeroLinha);
    // Unmatched lines in line order, the sale line among them.
    QCOMPARE(sobras, (QStringList{"ausente 1/2", "ausente 2/2", "venda ausente", "elo"}));
    QVERIFY(r.repetidas.isEmpty());
    QCOMPARE(totais(r), (QStringList{"Conciliado: 26, 1.011,67 esperado, 1.011,72 real", "Taxa divergente: 6, 1.365,50 esperado, 1.365,50 real",
                                     "Data divergente: 3, 132,21 esperado, 132,21 real", "Antecipado: 1, 48,00 esperado, 46,50 real",
                                     "Estornado: 3, 214,90 esperado, 0,00 real", "Não pago: 2, 48,50 esperado, 0,00 real",
                                     "A receber: 4, 155,40 esperado, 0,00 real", "Só no extrato: 4, 0,00 esperado, 91,58 real"}));
    // The fee above contract, by brand and month of payment; the one below contract and the one
    // of a sale taken back are not counted.
    QCOMPARE(perdas(r), (QStringList{"MASTER 04/2027: 0,40 em 1", "VISA 04/2027: 1,20 em 2", "VISA 05/2027: 0,20 em 1", "VISA 06/2027: 0,20 em 1"}));
}

void TesteConciliacao::toleranciaDoBruto_data()
{
    QTest::addColumn<bool>("parcelado");  // MASTER 12 on 100,01 (8,38 then 8,33 at the acquirer, 8,33 here), or one payment of 150,00
    QTest::addColumn<int>("parcela");
    QTest::addColumn<QString>("brutoDaLinha");
    QTest::addColumn<QString>("tolerancia");
    QTest::addColumn<bool>("pareada");

    QTest::newRow("à vista: 2 centavos acima") << false << 1 << "150,02" << "0,02" << true;
    QTest::newRow("à vista: 3 centavos acima") << false << 1 << "150,03" << "0,02" << false;
    QTest::newRow("à vista: 2 centavos abaixo") << false << 1 << "149,98" << "0,02" << true;
    QTest::newRow("à vista: 3 centavos abaixo") << false << 1 << "149,97" << "0,02" << false;
    QTest::newRow("parcela 1: a divisão da adquirente mais 2") << true << 1 << "8,40" << "0,02" << true;
    QTest::newRow("parcela 1: a divisão da adquirente mais 3") << true << 1 << "8,41" << "0,02" << false;
    QTest::newRow("parcela 1: partes iguais menos 2") << true << 1 << "8,31" << "0,02" << true;
    QTest::newRow("parcela 1: partes iguais menos 3") << true << 1 << "8,30" << "0,02" << false;
    QTest::newRow("parcela 2: mais 2") << true << 2 << "8,35" << "0,02" << true;
    QTest::newRow("parcela 2: mais 3") << true << 2 << "8,36" << "0,02" << false;
    QTest::newRow("parcela 2: menos 3") << true << 2 << "8,30" << "0,02" << false;
    QTest::newRow("sem tolerância: o resto na parcela 1") << true << 1 << "8,38" << "0,00" << true;
    QTest::newRow("sem tolerância: partes iguais") << true << 1 << "8,33" << "0,00" << true;
    QTest::newRow("sem tolerância: entre as duas") << true << 1 << "8,34" << "0,00" << false;
    QTest::newRow("sem tolerância: à vista exato") << false << 1 << "150,00" << "0,00" << true;
}

void TesteConciliacao::toleranciaDoBruto()
{
    QFETCH(bool, parcelado);
    QFETCH(int, parcela);
    QFETCH(QString, brutoDaLinha);
    QFETCH(QString, tolerancia);
    QFETCH(bool, pareada);

    // The parcel case uses the 100,01 sale in 12: 12 times 8,33 is 99,96, so the acquirer puts the
    // 5 cents of remainder in installment 1 (8,38).
    const QList<ParcelaEsperada> parcelas = parcelado ? venda(1, Master12, QDate(2026, 5, 5), reais("100,01"))
                                                      : venda(1, MasterCredito, QDate(2027, 3, 10), reais("150,00"));
    // The installment is 1-based; the line keeps that installment's other fields and gets the
    // row's gross.
    LinhaExtrato linha = pagamentoDaAdquirente(parcelas.at(parcela - 1));
    linha.numeroLinha = 1;
    linha.valorBruto = reais(qPrintable(brutoDaLinha));
    // Only the money tolerance varies; the 2 days of grace do not matter to a line paid on its
    // day.
    const ResultadoConciliacao r = conciliar(parcelas, {linha}, {reais(qPrintable(tolerancia)), 2}, Hoje);
    QCOMPARE(r.parcelas.at(parcela - 1).linhaPagamento, pareada ? 1 : 0);
    // A line that was not paired must be left in the statement, not dropped.
    QCOMPARE(r.soNoExtrato.size(), pareada ? 0 : 1);
}

void TesteConciliacao::limiteDaTaxa_data()
{
    QTest::addColumn<QString>("bruto");  // one card payment, at 4,00% by contract
    QTest::addColumn<QString>("taxaCobrada");
    QTest::addColumn<QString>("tolerancia");
    QTest::addColumn<QString>("estado");

    // The rows show both measures at work: 0,01 point on 1.000,00 (0,10) reconciles, while 0,2
    // point on 10,00 reconciles only because it comes to 0,02, within the tolerance.
    QTest::newRow("0,01 ponto acima em 1.000,00") << "1.000,00" << "4,01" << "0,02" << "Conciliado";
    QTest::newRow("0,02 ponto acima em 1.000,00") << "1.000,00" << "4,02" << "0,02" << "Taxa divergente";
    QTest::newRow("0,02 ponto abaixo em 1.000,00") << "1.000,00" << "3,98" << "0,02" << "Taxa divergente";
    QTest::newRow("0,2 ponto em 10,00: 2 centavos, dentro da tolerância") << "10,00" << "4,20" << "0,02" << "Conciliado";
    QTest::newRow("0,3 ponto em 10,00: 3 centavos") << "10,00" << "4,30" << "0,02" << "Taxa divergente";
    QTest::newRow("0,2 ponto em 100,00 sem tolerância") << "100,00" << "4,20" << "0,00" << "Taxa divergente";
    // 32,01 of 33,34 is a fee of 3,989%: only the rounding of the net to the cent.
    QTest::newRow("33,34 a 4%: o arredondamento não é taxa") << "33,34" << "4,00" << "0,00" << "Conciliado";
}

void TesteConciliacao::limiteDaTaxa()
{
    QFETCH(QString, bruto);
    QFETCH(QString, taxaCobrada);
    QFETCH(QString, tolerancia);
    QFETCH(QString, estado);

    const Contrato credito{QStringLiteral("VISA CREDITO"), QStringLiteral("30"), 0, reais("4,00")};
    // One installment, because the contract has no installment count.
    const QList<ParcelaEsperada> parcelas = venda(1, credito, QDate(2027, 3, 10), reais(qPrintable(bruto)));
    LinhaExtrato linha = pagamentoDaAdquirente(parcelas.at(0), reais(qPrintable(taxaCobrada)));
    linha.numeroLinha = 1;
    const ResultadoConciliacao r = conciliar(parcelas, {linha}, {reais(qPrintable(tolerancia)), 2}, Hoje);
    QCOMPARE(textoDoEstado(r.parcelas.at(0).estado), estado);
}

void TesteConciliacao::linhasSemParcela_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("valor");
    QTest::newRow("bandeira que nenhuma forma tem") << "bandeira" << "ELO";
    QTest::newRow("bandeira parecida") << "bandeira" << "MASTERPASS CARD X";
    QTest::newRow("sem data da venda") << "dataVenda" << "";
    QTest::newRow("outro dia") << "dataVenda" << "2027-03-11";
    QTest::newRow("parcela 0") << "parcela" << "0";
    QTest::newRow("parcela além do total") << "parcela" << "2";
    QTest::newRow("dois bilhões de parcelas") << "totalParcelas" << "2000000000";
    QTest::newRow("o maior bruto") << "valorBruto" << "9.999.999.999.999,99";
}

// What a file says of a line that no installment has is left in the statement, whatever it is.
void TesteConciliacao::linhasSemParcela()
{
    QFETCH(QString, campo);
    QFETCH(QString, valor);
    const QList<ParcelaEsperada> parcelas = venda(1, MasterCredito, QDate(2027, 3, 10), reais("150,00"));
    LinhaExtrato linha = pagamentoDaAdquirente(parcelas.at(0));
    // Any number but 1, so the check also sees that the line keeps its own number.
    linha.numeroLinha = 7;
    if (campo == QLatin1String("bandeira"))
        linha.bandeira = valor;
    else if (campo == QLatin1String("dataVenda"))
        linha.dataVenda = QDate::fromString(valor, Qt::ISODate);
    else if (campo == QLatin1String("parcela"))
        linha.parcela = valor.toInt();
    else if (campo == QLatin1String("totalParcelas"))
        linha.totalParcelas = valor.toInt();
    else
        linha.valorBruto = reais(qPrintable(valor));
    // The same changed line is tried as payment, chargeback and sale line, and none of them may
    // pair with the installment.
    for (const TipoLinhaExtrato tipo : {TipoLinhaExtrato::Pagamento, TipoLinhaExtrato::Estorno, TipoLinhaExtrato::Venda}) {
        // A sale line is about the sale, whatever installment it names.
        if (tipo == TipoLinhaExtrato::Venda && campo == QLatin1String("parcela"))
            continue;
        linha.tipo = tipo;
        const ResultadoConciliacao r = conciliar(parcelas, {linha}, Tolerancia, Hoje);
        QCOMPARE(numerosDas(r.soNoExtrato), QStringList{"7"});
        // The unpaired installment was due 30 days after 10 March, long before Hoje, so it stays
        // unpaid.
        QCOMPARE(textoDoEstado(r.parcelas.at(0).estado), QStringLiteral("Não pago"));
    }
}

void TesteConciliacao::grafiasDaBandeira_data()
{
    QTest::addColumn<QString>("forma");
    QTest::addColumn<QString>("bandeira");
    QTest::newRow("MASTERCARD do extrato eletrônico") << "MASTER CREDITO" << "MASTERCARD";
    QTest::newRow("Master Card de um portal") << "MASTER CREDITO" << "  Master   Card ";
    QTest::newRow("minúsculas") << "MASTER C" << "master";
    QTest::newRow("Maestro, o débito da Master") << "MASTER DEBITO" << "Maestro";
    QTest::newRow("Visa Electron") << "VISA DEBITO" << "VISA ELECTRON";
    QTest::newRow("American Express") << "AMEX" << "American Express";
}

// The acquirers spell a brand in their own ways; each pays the installment of the form's brand.
void TesteConciliacao::grafiasDaBandeira()
{
    QFETCH(QString, forma);
    QFETCH(QString, bandeira);
    // The form is the row's; its fee matches the line's 2,50, so the brand's spelling is the only
    // thing in question.
    const QList<ParcelaEsperada> parcelas = venda(1, {forma, QStringLiteral("30"), 0, reais("2,50")}, QDate(2027, 3, 10), reais("150,00"));
    LinhaExtrato linha = pagamentoDaAdquirente(parcelas.at(0), reais("2,50"));
    linha.numeroLinha = 1;
    linha.bandeira = bandeira;
    const ResultadoConciliacao r = conciliar(parcelas, {linha}, Tolerancia, Hoje);
    QCOMPARE(textoDoEstado(r.parcelas.at(0).estado), QStringLiteral("Conciliado"));
    QVERIFY(r.soNoExtrato.isEmpty());
}

void TesteConciliacao::extratoExatoConciliaTudo()
{
    QFETCH(quint32, semente);
    // The same seed gives the same shop and statement on every run.
    QRandomGenerator sorte(semente);
    const Loja loja = lojaAleatoria(sorte);
    const QList<LinhaExtrato> extrato = extratoDaLoja(loja, nullptr);
    // A today after every due day: nothing can be "A receber".
    const ResultadoConciliacao r = conciliar(loja.parcelas, extrato, Tolerancia, QDate(2028, 6, 1));
    QStringList usadas;
    for (qsizetype i = 0; i < loja.parcelas.size(); ++i) {
        QVERIFY2(r.parcelas.at(i).estado == EstadoConciliacao::Conciliado, qPrintable(descricao(loja.parcelas.at(i), r.parcelas.at(i))));
        usadas << QString::number(r.parcelas.at(i).linhaPagamento);
    }
    QVERIFY(r.soNoExtrato.isEmpty());
    QVERIFY(r.repetidas.isEmpty());
    // Every line paid one installment.
    usadas.removeDuplicates();
    // With no changes, there is one line per installment, so distinct paying lines equal to the
    // line count means no line paid two installments, not even for repeated sales or missing NSUs.
    QCOMPARE(usadas.size(), extrato.size());
}

void TesteConciliacao::ordemNaoImporta()
{
    QFETCH(quint32, semente);
    QRandomGenerator sorte(semente);
    const Loja loja = lojaAleatoria(sorte);
    // The one generator builds the shop, then the changes, then the day, grace and reorderings, in
    // this order.
    const QList<LinhaExtrato> extrato = extratoDaLoja(loja, &sorte);
    const QDate hoje = QDate(2027, 3, 1).addDays(sorte.bounded(200));
    // Grace of 0 to 5 days, so the late and unpaid cases fall on both sides of it.
    const ToleranciaAdquirente tolerancia{reais("0,02"), static_cast<int>(sorte.bounded(6))};
    const QStringList antes = retrato(loja.parcelas, conciliar(loja.parcelas, extrato, tolerancia, hoje));
    for (int vez = 0; vez < 3; ++vez) {
        const QList<ParcelaEsperada> parcelas = embaralhada(loja.parcelas, sorte);
        // Both lists are reordered, each list on its own.
        QCOMPARE(retrato(parcelas, conciliar(parcelas, embaralhada(extrato, sorte), tolerancia, hoje)), antes);
    }
}

void TesteConciliacao::extratoEmDobro()
{
    QFETCH(quint32, semente);
    QRandomGenerator sorte(semente);
    const Loja loja = lojaAleatoria(sorte);
    QList<LinhaExtrato> extrato = extratoDaLoja(loja, &sorte);
    const QDate hoje = QDate(2027, 3, 1).addDays(sorte.bounded(200));
    const QStringList umaVez = retrato(loja.parcelas, conciliar(loja.parcelas, extrato, Tolerancia, hoje));

    // The same file read twice: the same line numbers.
    const ResultadoConciliacao mesmoArquivo = conciliar(loja.parcelas, extrato + embaralhada(extrato, sorte), Tolerancia, hoje);
    QCOMPARE(retrato(loja.parcelas, mesmoArquivo), umaVez);
    QCOMPARE(mesmoArquivo.repetidas.size(), extrato.size());

    // Two statements that overlap: other numbers, the transactions named by NSU or authorization.
    for (LinhaExtrato& l : extrato)
        if (l.nsu.isEmpty())
            l.autorizacao = QStringLiteral("A%1").arg(l.numeroLinha);
    // The baseline is recomputed, because the lines now carry authorizations.
    const QStringList comAutorizacao = retrato(loja.parcelas, conciliar(loja.parcelas, extrato, Tolerancia, hoje));
    QList<LinhaExtrato> outroArquivo = extrato;
    for (LinhaExtrato& l : outroArquivo)
        l.numeroLinha += 1000;
    // The renumbered file comes first in the input, yet each line reported as repeated must be one
    // of its lines.
    const ResultadoConciliacao sobrepostos = conciliar(loja.parcelas, outroArquivo + extrato, Tolerancia, hoje);
    QCOMPARE(retrato(loja.parcelas, sobrepostos), comAutorizacao);
    QCOMPARE(sobrepostos.repetidas.size(), extrato.size());
    for (const LinhaExtrato& l : sobrepostos.repetidas)
        QVERIFY(l.numeroLinha > 1000);
}

// Runs the tests with no GUI; the moc file is included because the Q_OBJECT class is declared in
// this source.
QTEST_GUILESS_MAIN(TesteConciliacao)
#include "tst_conciliacao.moc"
