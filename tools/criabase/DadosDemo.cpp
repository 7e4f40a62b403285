/*
 * Fills a new database with demo data inside one transaction that is committed only at the end:
 * two users, weighted payment forms, a chart of monthly expenses, the payables of the previous and
 * the current month, a large purchase due soon, and the orders and payments of both stations from
 * the start of the previous month to today. A generator with a fixed seed makes the demo the same
 * for the same day. Every draw depends on the ones before it, so adding, removing or reordering a
 * call to sorteio changes all the data generated after it. gravarHistoricosDemo separately writes
 * text files of cancelled settlements for the current and previous month.
 */
#include "DadosDemo.h"

#include "CaminhoLocal.h"
#include "CaminhosSistema.h"
#include "ConexaoFirebird.h"
#include "Dinheiro.h"
#include "ErroPrograma.h"
#include "Usuarios.h"
#include "Win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace {

// Used both as a classification and as a situation; inserirContasAPagar tells automatic debits
// apart by comparing the classification with this exact string.
const QString DebitoAutomatico = QStringLiteral("Débito automático");

// Wraps an amount in cents as a Dinheiro in a QVariant so it can be bound as a statement
// parameter.
QVariant dinheiro(qint64 centavos)
{
    return QVariant::fromValue(Dinheiro::deCentavos(centavos));
}

// Month zero-padded to two digits and year to four, so month 3 gives "03/" followed by the year.
QString mesAno(const QDate& data)
{
    return QStringLiteral("%1/%2").arg(data.month(), 2, 10, QLatin1Char('0')).arg(data.year(), 4, 10, QLatin1Char('0'));
}

// Clamps the day to the month's length, so day 31 falls on the 30th in a 30-day month and day 30
// on the 28th in a 28-day February.
QDate diaNoMes(const QDate& primeiroDia, int dia)
{
    return QDate(primeiroDia.year(), primeiroDia.month(), std::min(dia, primeiroDia.daysInMonth()));
}

void inserirUsuariosEEstacoes(TransacaoFirebird& t, const QString& estacao)
{
    // Only the first user gets the flag set to true and the station passed in; the second is fixed
    // to station "02".
    inserirUsuario(t, {QLatin1String(UsuarioDemo), QLatin1String(SenhaDemo), true, estacao, QStringLiteral("Retaguarda")}, 1);
    inserirUsuario(t, {QStringLiteral("CAIXA"), QStringLiteral("1111"), false, QStringLiteral("02"), QStringLiteral("Caixa")}, 2);
}

struct FormaPagamento
{
    int codigo;
    QString tipo;
    QString descricao;
    int dias;
    int parcelas;
    // Goes through dinheiro like an amount in cents, so 199 is stored as 1.99.
    qint64 taxaCentesimos;
    QString automatica;
    int peso;  // how often the demo customers pay this way
};

// Built once on first use. The weights add up to 100, so each weight reads as a percentage of the
// drawn payments.
const QList<FormaPagamento>& formasPagamento()
{
    static const QList<FormaPagamento> formas = {
        {1, QStringLiteral("Dinheiro"), QStringLiteral("DINHEIRO"), 0, 1, 0, QStringLiteral("N"), 28},
        {2, QStringLiteral("Cheque"), QStringLiteral("CHEQUE"), 30, 1, 0, QStringLiteral("N"), 2},
        {3, QStringLiteral("Cartão débito"), QStringLiteral("MASTER DEBITO"), 1, 1, 199, QStringLiteral("S"), 10},
        {4, QStringLiteral("Cartão débito"), QStringLiteral("VISA DEBITO"), 1, 1, 189, QStringLiteral("S"), 10},
        {5, QStringLiteral("Cartão crédito"), QStringLiteral("MASTER CREDITO"), 30, 1, 349, QStringLiteral("S"), 9},
        {6, QStringLiteral("Cartão crédito"), QStringLiteral("VISA CREDITO"), 30, 1, 329, QStringLiteral("s"), 9},
        {7, QStringLiteral("Cartão crédito"), QStringLiteral("AMEX"), 30, 1, 450, QStringLiteral("S"), 2},
        {8, QStringLiteral("Parcelado"), QStringLiteral("MASTER 2X"), 30, 2, 399, QStringLiteral("S"), 3},
        {9, QStringLiteral("Parcelado"), QStringLiteral("VISA 3X"), 30, 3, 420, QStringLiteral("S"), 3},
        {10, QStringLiteral("Parcelado"), QStringLiteral("MASTER 6X"), 30, 6, 510, QStringLiteral("S"), 1},
        {11, QStringLiteral("Cartão crédito"), QStringLiteral("ELO CREDITO"), 30, 1, 360, QStringLiteral("N"), 4},
        {12, QStringLiteral("Pix"), QStringLiteral("PIX"), 0, 1, 0, QStringLiteral("N"), 16},
        {13, QStringLiteral("Convênio"), QStringLiteral("CONVENIO"), 30, 1, 0, QStringLiteral("N"), 3},
    };
    return formas;
}

void inserirFormasPagamento(TransacaoFirebird& t)
{
    ComandoFirebird insercao = t.preparar(QStringLiteral(
        "insert into FORMASPG (CODIGOFP, TIPO, DESCRICAO, DIAS, QDEPARCELAS, TAXA1, TAXA2, CTABANCO, FORMAPAG, QAUT)"
        " values (?, ?, ?, ?, ?, ?, 0, ?, ?, ?)"));
    // DIAS is bound as text. A bank account is set only for forms paid later, FORMAPAG takes the
    // first 15 characters of the type, and TAXA2 is always 0.
    for (const FormaPagamento& f : formasPagamento())
        insercao.executar({f.codigo, f.tipo, f.descricao, QString::number(f.dias), f.parcelas, dinheiro(f.taxaCentesimos),
                           f.dias > 0 ? QStringLiteral("341-1234-5") : QString(), f.tipo.left(15), f.automatica});
}

struct Despesa
{
    QString grupo;
    QString descricao;
    // Due day of the month; diaNoMes clamps it in shorter months.
    int dia;
    QString classificacao;
    // Zero means the amount is not known in advance; such a bill is never marked paid unless it is
    // an automatic debit.
    qint64 valorCentavos;
    QString situacao;
    QString observacoes;
    bool variavel;  // bills whose amount changes from month to month
};

const QList<Despesa>& despesas()
{
    static const QList<Despesa> lista = {
        {QStringLiteral("Ocupação"), QStringLiteral("Aluguel da loja"), 5, QStringLiteral("Boleto"), 450000, QStringLiteral("Atualizado (pagar)"), QString(), false},
        {QStringLiteral("Ocupação"), QStringLiteral("Condomínio"), 10, QStringLiteral("Boleto"), 68000, QStringLiteral("Atualizado (pagar)"), QString(), false},
        {QStringLiteral("Ocupação"), QStringLiteral("IPTU"), 15, QStringLiteral("Boleto"), 21540, QStringLiteral("Atualizado (pagar)"), QStringLiteral("Parcela mensal, fevereiro a novembro"), false},
        {QStringLiteral("Utilidades"), QStringLiteral("Energia elétrica"), 15, DebitoAutomatico, 123645, DebitoAutomatico, QString(), true},
        {QStringLiteral("Utilidades"), QStringLiteral("Água e esgoto"), 12, DebitoAutomatico, 18230, DebitoAutomatico, QString(), true},
        {QStringLiteral("Utilidades"), QStringLiteral("Telefone e internet"), 20, DebitoAutomatico, 28990, DebitoAutomatico, QString(), false},
        {QStringLiteral("Pessoal"), QStringLiteral("Salários"), 5, QStringLiteral("Depósito em conta"), 1485000, QStringLiteral("Atualizado (pagar)"), QStringLiteral("Quatro balconistas e um farmacêutico"), false},
        {QStringLiteral("Pessoal"), QStringLiteral("FGTS"), 7, QStringLiteral("Boleto"), 118800, QStringLiteral("Aguardar atualização"), QString(), true},
        {QStringLiteral("Pessoal"), QStringLiteral("INSS"), 20, QStringLiteral("Boleto"), 326700, QStringLiteral("Aguardar atualização"), QString(), true},
        {QStringLiteral("Pessoal"), QStringLiteral("Vale-transporte"), 30, QStringLiteral("Boleto"), 62000, QStringLiteral("Atualizado (pagar)"), QString(), false},
        {QStringLiteral("Pessoal"), QStringLiteral("Plano de saúde"), 10, QStringLiteral("Boleto"), 145000, QStringLiteral("Atualizado (pagar)"), QString(), false},
        {QStringLiteral("Impostos"), QStringLiteral("Simples Nacional (DAS)"), 20, QStringLiteral("Boleto"), 523075, QStringLiteral("Aguardar atualização"), QStringLiteral("Valor conforme faturamento do mês anterior"), true},
        {QStringLiteral("Serviços"), QStringLiteral("Contabilidade"), 10, QStringLiteral("Boleto"), 95000, QStringLiteral("Atualizado (pagar)"), QString(), false},
        {QStringLiteral("Serviços"), QStringLiteral("Sistema de gestão"), 15, QStringLiteral("Boleto"), 38900, QStringLiteral("Atualizado (pagar)"), QString(), false},
        {QStringLiteral("Serviços"), QStringLiteral("Limpeza"), 28, QStringLiteral("Em dinheiro"), 60000, QStringLiteral("Atualizado (pagar)"), QString(), false},
        {QStringLiteral("Serviços"), QStringLiteral("Segurança monitorada"), 25, DebitoAutomatico, 15990, DebitoAutomatico, QString(), false},
        {QStringLiteral("Serviços"), QStringLiteral("Coleta de resíduos de saúde"), 18, QStringLiteral("Boleto"), 21000, QStringLiteral("Atualizado (pagar)"), QString(), false},
        {QStringLiteral("Financeiro"), QStringLiteral("Tarifa bancária"), 1, DebitoAutomatico, 7990, DebitoAutomatico, QString(), false},
        {QStringLiteral("Financeiro"), QStringLiteral("Aluguel das maquininhas"), 2, DebitoAutomatico, 11800, DebitoAutomatico, QString(), false},
        {QStringLiteral("Regulatório"), QStringLiteral("Anuidade do CRF"), 31, QStringLiteral("Boleto"), 0, QStringLiteral("Ver observação"), QStringLiteral("Anual: valor e vencimento no boleto de março"), false},
        {QStringLiteral("Ocupação"), QStringLiteral("Seguro da loja"), 22, QStringLiteral("Boleto"), 24000, QStringLiteral("Atualizado (pagar)"), QString(), false},
    };
    return lista;
}

void inserirPlanoDeContas(TransacaoFirebird& t)
{
    ComandoFirebird insercao = t.preparar(QStringLiteral(
        "insert into PLANODECONTAS (CODPLANOCT, GRUPODESP, DESPESA, DATAINICIO, DIAVENCIMENTO, CLASSIFICACAO,"
        " VALORMEDIO12MESES, SITUACAO, FREQUENCIA, CODFUNCIONARIO, CODFORNECEDOR, OBSERVACOES)"
        " values (?, ?, ?, ?, ?, ?, ?, ?, 'Mensal', null, ?, ?)"));
    // Codes follow the order of despesas() starting at 1, and inserirContasAPagar counts the same
    // way for CODPLANOCT, so both lists must keep that order. The supplier code is 100 plus this
    // code.
    int codigo = 1;
    for (const Despesa& d : despesas()) {
        insercao.executar({codigo, d.grupo, d.descricao, QDate(2014, 1, 1), d.dia, d.classificacao, dinheiro(d.valorCentavos),
                           d.situacao, 100 + codigo, d.observacoes.isEmpty() ? QVariant() : QVariant(d.observacoes)});
        ++codigo;
    }
}

// The payables of one month, as the monthly generation and the settlements of a careful
// administrator leave them: everything due before today is paid, bar one late bill.
void inserirContasAPagar(TransacaoFirebird& t, const QDate& primeiroDia, const QDate& hoje, int& proximaChave,
                         QRandomGenerator& sorteio)
{
    ComandoFirebird insercao = t.preparar(QStringLiteral(
        "insert into CTAPAGAR (CODCTAPAGAR, CODPLANOCT, DESCRICAO, VALOR, VENCIMENTO, CODBARRA, DATAPAGTO, VALORPAGO,"
        " SITUACAO, COMPETENCIA, FUNCIONARIO, SITUACAOORIGINAL, OBSERVACOES) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, null, ?, ?)"));
    // Every bill generated for the month carries that month's competence, whatever its due date.
    const QString competencia = mesAno(primeiroDia);
    int codigoPlano = 1;
    for (const Despesa& d : despesas()) {
        const QDate vencimento = diaNoMes(primeiroDia, d.dia);
        qint64 valor = d.valorCentavos;
        // bounded(17) gives 0 to 16, so the amount varies between 92% and 108% in whole cents,
        // truncated. For example 123645 at 97% gives 11993565 / 100 = 119935.
        if (d.variavel)
            valor = valor * (92 + sorteio.bounded(17)) / 100;
        const bool automatica = d.classificacao == DebitoAutomatico;
        const bool atrasada = d.descricao == QStringLiteral("Coleta de resíduos de saúde");
        // Automatic debits count as settled on their due day itself; other bills only once the day
        // has passed and only with a positive amount, so the zero-valued annual fee stays open.
        const bool vencida = automatica ? vencimento <= hoje : (vencimento < hoje && valor > 0);
        // The bill marked late is overdue but never paid.
        const bool paga = vencida && !atrasada;
        // The late bill draws its payment day too, so the amounts and days drawn after it stay the same.
        const QDate diaPago = automatica || !vencida ? vencimento : vencimento.addDays(-sorteio.bounded(3));
        QVariant dataPagamento, valorPago, situacaoOriginal;
        QString situacao = d.situacao;
        // Automatic debits keep their situation and no original situation; other paid bills become
        // "Pago" and keep the previous situation in SITUACAOORIGINAL.
        if (paga) {
            dataPagamento = diaPago;
            valorPago = dinheiro(valor);
            if (!automatica) {
                situacaoOriginal = situacao;
                situacao = QStringLiteral("Pago");
            }
        }
        // Only bills paid by boleto get a bar code, ending in the row key padded to five digits.
        const QVariant codigoBarras = d.classificacao == QLatin1String("Boleto")
            ? QVariant(QStringLiteral("34191790010104351004791020150008%1").arg(proximaChave, 5, 10, QLatin1Char('0')))
            : QVariant();
        // proximaChave is shared across calls, so the keys of the second month continue where the
        // first stopped; codigoPlano follows the chart's order.
        insercao.executar({proximaChave++, codigoPlano++, d.descricao, dinheiro(valor), vencimento, codigoBarras, dataPagamento,
                           valorPago, situacao, competencia, situacaoOriginal,
                           d.observacoes.isEmpty() ? QVariant() : QVariant(d.observacoes)});
    }
    // One bill entered by hand.
    const QDate vencimento = diaNoMes(primeiroDia, 17);
    // The hand-entered bill has plan code 0 and no draws. It counts as paid, on its due day, once
    // that day is before today.
    const bool paga = vencimento < hoje;
    insercao.executar({proximaChave++, 0, QStringLiteral("Manutenção do ar-condicionado"), dinheiro(38500), vencimento, QVariant(),
                       paga ? QVariant(vencimento) : QVariant(), paga ? dinheiro(38500) : QVariant(),
                       paga ? QStringLiteral("Pago") : QStringLiteral("Atualizado (pagar)"), competencia,
                       paga ? QVariant(QStringLiteral("Atualizado (pagar)")) : QVariant(), QStringLiteral("Técnico: Refrigeração Ártico")});
}

// The Christmas stock, bought on a bill due two days from today: larger than the cash the month
// leaves, it takes the forecast below zero for a while before the card money comes in (what the
// advance of card installments is for).
void inserirCompraDeEstoque(TransacaoFirebird& t, const QDate& hoje, int& proximaChave)
{
    // No payment is recorded, and the competence is that of the due date, which may fall in the
    // next month.
    const QDate vencimento = hoje.addDays(2);
    t.executar(QStringLiteral("insert into CTAPAGAR (CODCTAPAGAR, CODPLANOCT, DESCRICAO, VALOR, VENCIMENTO, SITUACAO, COMPETENCIA, OBSERVACOES)"
                              " values (?, 0, 'Compra de mercadorias para o Natal', ?, ?, 'Atualizado (pagar)', ?, ?)"),
               {proximaChave++, dinheiro(900000), vencimento, mesAno(vencimento), QStringLiteral("Distribuidora Boa Saúde, boleto único")});
}

const FormaPagamento& sortearForma(QRandomGenerator& sorteio)
{
    // Weighted pick: draw 0 to total−1 and subtract weights until the rest is below one. A draw of
    // 35 leaves 7 after cash and 5 after cheque, which is below 10, so the Mastercard debit is
    // chosen.
    int total = 0;
    for (const FormaPagamento& f : formasPagamento())
        total += f.peso;
    int escolha = static_cast<int>(sorteio.bounded(total));
    for (const FormaPagamento& f : formasPagamento()) {
        if (escolha < f.peso)
            return f;
        escolha -= f.peso;
    }
    // Reached only if the loop runs out, which a draw below the positive weight total rules out.
    return formasPagamento().first();
}

// Orders of both stations from the first day of the previous month to today, with their
// payments as the stations record them: cash and Pix received at once, cards, cheques and
// agreements still to be received.
void inserirPedidos(TransacaoFirebird& t, const QDate& inicio, const QDate& hoje, QRandomGenerator& sorteio)
{
    static const QStringList clientes = {
        QStringLiteral("Consumidor"), QStringLiteral("Maria da Silva"), QStringLiteral("João Pereira"),
        QStringLiteral("Ana Souza"), QStringLiteral("Carlos Oliveira"), QStringLiteral("Fernanda Lima"),
        QStringLiteral("José dos Santos"), QStringLiteral("Luíza Almeida"), QStringLiteral("Paulo Ribeiro"),
        QStringLiteral("Beatriz Carvalho"), QStringLiteral("Antônio Gomes"), QStringLiteral("Mariana Costa"),
        QStringLiteral("Rafael Martins"), QStringLiteral("Juliana Rocha"), QStringLiteral("Rita D'Ávila"),
        QStringLiteral("Clínica São Lucas"), QStringLiteral("Conceição Araújo"),
    };
    static const QStringList atendentes = {
        QStringLiteral("Cláudia"), QStringLiteral("Marcos"), QStringLiteral("Patrícia"), QStringLiteral("Renato"),
    };
    ComandoFirebird pedido = t.preparar(QStringLiteral(
        "insert into PEDIDOS (ESTACAO, NPEDIDO, DATAPEDIDO, NOME, TIPOPEDIDO, RECEBIDOPOR) values (?, ?, ?, ?, ?, ?)"));
    ComandoFirebird pagamento = t.preparar(QStringLiteral(
        "insert into PAGPEDID (ESTACAO, NPEDIDO, FORMAPAG, VALOR, NUMCARTAO, BANDEIRA, NUMPARCELAS, DATAPAGTO, VALORPAGO,"
        " BANCO, AGENCIA, CONTA, TIPOCONTA, NUMCHEQUE, OBS, INFOR1, INFOR2, CODPAGPED, DATAVENC)"
        " values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, null, ?, null, ?, ?)"));

    // Each station numbers its orders on its own from 1001; chave numbers payments across both
    // stations.
    int numero[2] = {1001, 1001};
    int chave = 1;
    // Today is included.
    for (QDate dia = inicio; dia <= hoje; dia = dia.addDays(1)) {
        const bool domingo = dia.dayOfWeek() == 7;
        for (int e = 0; e < 2; ++e) {
            const QString estacao = QStringLiteral("0%1").arg(e + 1);
            // Sundays get 1 to 3 orders per station, other days 4 to 9.
            const int quantos = domingo ? 1 + sorteio.bounded(3) : 4 + sorteio.bounded(6);
            for (int p = 0; p < quantos; ++p) {
                const int npedido = numero[e]++;
                // A draw of 0 to 99 gives a sale 94 times in 100, a quote 4 times and a return 2
                // times.
                const int sorteioTipo = sorteio.bounded(100);
                const QString tipo = sorteioTipo < 94 ? QStringLiteral("Pedido")
                    : sorteioTipo < 98 ? QStringLiteral("Orçamento") : QStringLiteral("Devolução");
                pedido.executar({estacao, npedido, dia, clientes.at(sorteio.bounded(clientes.size())), tipo,
                                 atendentes.at(sorteio.bounded(atendentes.size()))});

                // Totals from 890 to 44889 cents.
                const qint64 total = 890 + sorteio.bounded(44000);
                const bool dividido = sorteio.bounded(10) == 0;
                // One order in ten is split in two, and the odd cent goes to the second half: 1001
                // gives 500 and 501. Unsplit orders have a zero second part, which the loop skips.
                const qint64 partes[2] = {dividido ? total / 2 : total, dividido ? total - total / 2 : 0};
                for (const qint64 valor : partes) {
                    if (valor == 0)
                        continue;
                    const FormaPagamento& forma = sortearForma(sorteio);
                    const bool cartao = forma.tipo.startsWith(QLatin1String("Cartão")) || forma.tipo == QLatin1String("Parcelado");
                    const bool cheque = forma.descricao == QLatin1String("CHEQUE");
                    // Only forms with zero days, cash and Pix, are recorded as received on the
                    // order day.
                    const bool recebido = forma.dias == 0;
                    // Agreements are due on the 10th of the following month, cheques 30 days
                    // later, and everything else on the order day.
                    const QDate vencimento = forma.descricao == QLatin1String("CONVENIO")
                        ? QDate(dia.year(), dia.month(), 10).addMonths(1)
                        : cheque ? dia.addDays(30) : dia;
                    // Visa and Mastercard get full brand names; other cards take the first word of
                    // the description, such as "AMEX" or "ELO".
                    const QString bandeira = forma.descricao.startsWith(QLatin1String("VISA")) ? QStringLiteral("VISA")
                        : forma.descricao.startsWith(QLatin1String("MASTER")) ? QStringLiteral("MASTERCARD")
                        : forma.descricao.section(QLatin1Char(' '), 0, 0);
                    // The masked card number is drawn only for cards, so the form chosen decides
                    // how many draws follow. The competence is the receipt day when received,
                    // otherwise the due date.
                    pagamento.executar({
                        estacao, npedido, forma.descricao, dinheiro(valor),
                        cartao ? QVariant(QStringLiteral("************%1").arg(1000 + sorteio.bounded(9000))) : QVariant(),
                        cartao ? QVariant(bandeira) : QVariant(), QVariant(),
                        recebido ? QVariant(dia) : QVariant(), recebido ? dinheiro(valor) : QVariant(),
                        cheque ? QVariant(QStringLiteral("Banco do Brasil")) : QVariant(),
                        cheque ? QVariant(QStringLiteral("1234-5")) : QVariant(),
                        cheque ? QVariant(QStringLiteral("56789-0")) : QVariant(),
                        cheque ? QVariant(QStringLiteral("Corrente")) : QVariant(),
                        cheque ? QVariant(QString::number(850000 + npedido)) : QVariant(),
                        mesAno(recebido ? dia : vencimento), chave++, vencimento,
                    });
                }
            }
        }
    }
}

} // namespace

void preencherBancoDemo(ConexaoFirebird& conexao, const QDate& hoje, const QString& estacao)
{
    // A fixed seed: the same demo every time for the same day.
    QRandomGenerator sorteio(20140101u);
    // esteMes and mesAnterior are first days, so the payables cover two whole months and the
    // orders begin on the first of the previous month.
    const QDate esteMes(hoje.year(), hoje.month(), 1);
    const QDate mesAnterior = esteMes.addMonths(-1);

    // All inserts share this transaction; nothing is kept unless commit is reached.
    TransacaoFirebird t(conexao);
    inserirUsuariosEEstacoes(t, estacao);
    inserirFormasPagamento(t);
    inserirPlanoDeContas(t);
    int chave = 1;
    // The key counter is passed by reference so keys stay unique across both months and the
    // purchase.
    inserirContasAPagar(t, mesAnterior, hoje, chave, sorteio);
    inserirContasAPagar(t, esteMes, hoje, chave, sorteio);
    inserirCompraDeEstoque(t, hoje, chave);
    inserirPedidos(t, mesAnterior, hoje, sorteio);
    // Marks today's month as the current competence.
    t.executar(QStringLiteral("insert into DADOSCORR (COMPETENCIA) values (?)"), {mesAno(hoje)});
    t.commit();
}

void gravarHistoricosDemo(const QString& servidor, const QDate& hoje)
{
    struct Cancelamento { int dia; QString hora; QString despesa; qint64 valor; };
    const QList<Cancelamento> cancelamentos = {
        {3, QStringLiteral("09:12:44"), QStringLiteral("Condomínio"), 68000},
        {8, QStringLiteral("16:40:02"), QStringLiteral("Contabilidade"), 95000},
        {11, QStringLiteral("11:05:37"), QStringLiteral("Manutenção do ar-condicionado"), 38500},
    };
    // Writes one file for the current month and one for the previous month.
    for (int mesesAtras = 0; mesesAtras < 2; ++mesesAtras) {
        const QDate mes = QDate(hoje.year(), hoje.month(), 1).addMonths(-mesesAtras);
        const QString mm = QStringLiteral("%1").arg(mes.month(), 2, 10, QLatin1Char('0'));
        const QString yy = QStringLiteral("%1").arg(mes.year() % 100, 2, 10, QLatin1Char('0'));
        // The month and year are each passed as two zero-padded digits to build the path of that
        // month's file.
        const QString caminho = CaminhoLocal(caminhoHistoricoCancelamentos(servidor, mm, yy));
        // Creates the folder first, because opening the file does not create missing folders.
        QDir().mkpath(QFileInfo(caminho).path());
        QFile arquivo(caminho);
        if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw ErroPrograma(QStringLiteral("Não foi possível gravar %1: %2").arg(caminho, arquivo.errorString()));
        QString texto = QStringLiteral("QUITAÇÕES CANCELADAS - %1/%2\r\n").arg(mm, QString::number(mes.year()))
            + QStringLiteral("Data      Hora      Usuário     Despesa                          Valor pago\r\n")
            + QString(78, QLatin1Char('-')) + QStringLiteral("\r\n");
        for (const Cancelamento& c : cancelamentos) {
            // Days 3, 8 and 11 exist in every month. Entries after today are skipped, so early in
            // the current month its file may hold only the header.
            const QDate dia(mes.year(), mes.month(), c.dia);
            if (dia > hoje)
                continue;
            // Fixed-width columns that line up with the header: user padded to 10, expense to 30,
            // and the amount right-aligned in 13.
            texto += dia.toString(QStringLiteral("dd/MM/yy")) + QStringLiteral("  ") + c.hora + QStringLiteral("  ")
                + QString::fromLatin1(UsuarioDemo).leftJustified(10) + QStringLiteral("  ") + c.despesa.leftJustified(30)
                + Dinheiro::deCentavos(c.valor).formatado().rightJustified(13) + QStringLiteral("\r\n");
        }
        // The whole text, with CRLF line ends, is encoded to Windows-1252 before it is written.
        arquivo.write(paraWin1252(texto));
    }
}
