// The card pass alone next to its floor, on months of 1,000, 10,000 and 100,000 payments, a third
// of them single card payments and a tenth installment sales: the floor is the same claims,
// updates and inserts, prepared, in one transaction, with no list read. Pass and floor run in
// alternate rounds over the same list, loaded before the clock starts. Then the whole opening of
// the receivables window (stamps, list, card pass, list again) on the same months, and on the
// 10,000-payment month in a table that also holds 1,000,000 payments of other months.
// Prints medians, wall and processor time; run with --sem-milhao to skip the large table (it
// takes a while to fill).
#include "Cartoes.h"
#include "ContasBench.h"
#include "Cronometro.h"
#include "PassagemCartoes.h"
#include "UDM.h"
#include "UnitCtaReceber.h"
#include "ValoresGlobais.h"

#include <QApplication>
#include <QDate>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

const QString Mes = QStringLiteral("03/2025");
const QDate Inicio(2025, 3, 1);
const QDate Hoje(2026, 12, 12);
// The month's own payments have keys far above their installments' composed keys
// (station 97, the order, the installment), so no installment needs a key drawn anew.
constexpr int PrimeiraChave = 1000000000;

int rodadas(int noMes)
{
    return noMes > 10000 ? 3 : 5;
}

// The payment forms, and the month's payments with their orders, filled on the server.
void criar(const QString& arquivo, int noMes)
{
    auto conexao = criarBancoVazio(arquivo);
    conexao->executar(QStringLiteral("insert into FORMASPG (CODIGOFP, DESCRICAO, DIAS, QDEPARCELAS, TAXA1, QAUT) values (1, 'VISA CREDITO', '30', 0, 3, 'S')"));
    conexao->executar(QStringLiteral("insert into FORMASPG (CODIGOFP, DESCRICAO, DIAS, QDEPARCELAS, TAXA1, QAUT) values (2, 'VISA 3', '30', 3, 4, 'S')"));
    conexao->executar(QStringLiteral("insert into FORMASPG (CODIGOFP, DESCRICAO, DIAS, QDEPARCELAS, TAXA1, QAUT) values (3, 'DINHEIRO', '0', 0, 0, 'N')"));
    conexao->executar(QStringLiteral(
                          "execute block (n integer = ?, c integer = ?) as declare i integer = 1; begin"
                          " while (i <= n) do begin"
                          "  insert into PEDIDOS (ESTACAO, NPEDIDO, DATAPEDIDO, NOME, TIPOPEDIDO, RECEBIDOPOR)"
                          "   values ('97', :i, '2025-03-01', 'Cliente ' || :i, 'Pedido', 'Rita');"
                          "  insert into PAGPEDID (ESTACAO, NPEDIDO, FORMAPAG, VALOR, CODPAGPED, DATAVENC) values ('97', :i,"
                          "   trim(iif(mod(:i, 10) = 0, 'VISA 3', iif(mod(:i, 3) = 0, 'VISA CREDITO', 'DINHEIRO'))), 100 + mod(:i, 900),"
                          "   :c + :i, dateadd(mod(:i, 28) day to date '2025-03-01'));"
                          "  i = i + 1; end end"),
                      {noMes, PrimeiraChave});
}

// A million payments of other months, filled on the server in blocks short enough for the
// program's limit on a call the server takes long to answer.
void acrescentarOutrosMeses(const QString& arquivo, int quantos)
{
    auto conexao = ConexaoFirebird::anexar(parametrosDoArquivo(arquivo));
    constexpr int Bloco = 50000;
    for (int primeiro = 1; primeiro <= quantos; primeiro += Bloco)
        conexao->executar(QStringLiteral(
                          "execute block (p integer = ?, n integer = ?) as declare i integer; declare d date; begin"
                          " i = p; while (i <= n) do begin"
                          "  d = dateadd(mod(:i, 3650) day to date '2014-01-01');"
                          "  insert into PEDIDOS (ESTACAO, NPEDIDO, DATAPEDIDO, NOME, TIPOPEDIDO, RECEBIDOPOR)"
                          "   values ('98', :i, :d, 'Cliente ' || :i, 'Pedido', 'Rita');"
                          "  insert into PAGPEDID (ESTACAO, NPEDIDO, FORMAPAG, VALOR, CODPAGPED, DATAVENC, DATAPAGTO, VALORPAGO, INFOR1)"
                          "   values ('98', :i, 'DINHEIRO', 50, 10000000 + :i, :d, :d, 50,"
                          "   lpad(extract(month from :d), 2, '0') || '/' || extract(year from :d));"
                          "  i = i + 1; end end"),
                      {primeiro, std::min(quantos, primeiro + Bloco - 1)});
}

// Puts the month back as it was before any opening.
void desfazer(ConexaoFirebird& conexao)
{
    conexao.executar(QStringLiteral("delete from PAGPEDID where ESTACAO = '97' and NUMPARCELAS >= 2"));
    conexao.executar(QStringLiteral("update PAGPEDID set VALORPAGO = null, DATAPAGTO = null, NUMPARCELAS = null, INFOR1 = null "
                                    "where ESTACAO = '97'"));
}

// The month as the window lists it before its pass: stamped and loaded.
void listarMes(ConexaoFirebird& conexao, TDM& dm)
{
    desfazer(conexao);
    conexao.executar(QStringLiteral("update PAGPEDID set INFOR1 = ? where DATAPAGTO is null and DATAVENC >= ? and DATAVENC < ?"),
                     {Mes, Inicio, Inicio.addMonths(1)});
    dm.CtaReceber.requery(dm.CtaReceber.commandText() + QStringLiteral(" and INFOR1 = '") + Mes + QLatin1Char('\''));
}

// The pass's floor: over the rows already listed, each card payment claimed (still not received)
// and settled by one prepared update, each further installment inserted by one prepared insert,
// all in one transaction; the forms' terms known, no list read.
void pisoDaPassagem(ConexaoFirebird& conexao, const ClientDataSet& lista)
{
    const int codigo = lista.fieldIndex(QStringLiteral("CODPAGPED")), pedido = lista.fieldIndex(QStringLiteral("NPEDIDO")),
              forma = lista.fieldIndex(QStringLiteral("FORMAPAG")), valor = lista.fieldIndex(QStringLiteral("VALOR")),
              vencimento = lista.fieldIndex(QStringLiteral("DATAVENC"));
    const TermosCartao avista{QStringLiteral("30"), 0, Dinheiro::deCentavos(300), QStringLiteral("S")};
    const TermosCartao parcelado{QStringLiteral("30"), 3, Dinheiro::deCentavos(400), QStringLiteral("S")};
    TransacaoFirebird t(conexao);
    const QString aindaAberto = QStringLiteral(" where CODPAGPED = ? and (VALORPAGO is null or VALORPAGO < 0.0001)");
    ComandoFirebird liquidar = t.preparar(QStringLiteral("update PAGPEDID set VALORPAGO = ?, DATAPAGTO = ?, INFOR1 = ?") + aindaAberto);
    ComandoFirebird primeiraParcela = t.preparar(QStringLiteral("update PAGPEDID set VALORPAGO = ?, DATAPAGTO = ?, INFOR1 = ?, NUMPARCELAS = 1")
                                                 + aindaAberto + QStringLiteral(" and (NUMPARCELAS is null or NUMPARCELAS <= 1)"));
    ComandoFirebird inserir = t.preparar(QStringLiteral(
        "insert into PAGPEDID (ESTACAO, NPEDIDO, FORMAPAG, VALOR, NUMPARCELAS, DATAPAGTO, VALORPAGO, INFOR1, CODPAGPED, DATAVENC)"
        " values ('97', ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int l = 0; l < lista.recordCount(); ++l) {
        const QString f = lista.valueAt(l, forma).toString();
        if (f == QLatin1String("DINHEIRO"))
            continue;
        const bool emParcelas = f == QLatin1String("VISA 3");
        const QVariant n = lista.valueAt(l, pedido);
        const Liquidacao li = liquidacaoDoCartao(f, lista.valueAt(l, valor).value<Dinheiro>(), lista.valueAt(l, vencimento).toDate(), 0,
                                                 emParcelas ? parcelado : avista);
        const Recebimento& primeiro = li.recebimentos.first();
        (emParcelas ? primeiraParcela : liquidar)
            .executar({QVariant::fromValue(primeiro.valor), primeiro.data, competenciaDaData(primeiro.data), lista.valueAt(l, codigo)});
        for (const Recebimento& r : li.recebimentos.mid(1))
            inserir.executar({n, f, lista.valueAt(l, valor), r.parcela, r.data, QVariant::fromValue(r.valor), competenciaDaData(r.data),
                              (QStringLiteral("97") + n.toString() + QString::number(r.parcela)).toInt(), lista.valueAt(l, vencimento)});
    }
    t.commit();
}

struct Medida
{
    Comparacao passagem;
    Tempo janela;
};

Medida medirMes(const QString& arquivo, int noMes)
{
    auto conexao = ConexaoFirebird::anexar(parametrosDoArquivo(arquivo));
    TDM dm;
    DM = &dm;
    ligar(dm, arquivo);
    conexao->executar(QStringLiteral("delete from DADOSCORR"));
    conexao->executar(QStringLiteral("insert into DADOSCORR (COMPETENCIA) values (?)"), {Mes});
    Medida m;
    m.passagem = comparar(rodadas(noMes), [&] { listarMes(*conexao, dm); }, [&] { AtualizarCartoesETotais(dm, Hoje); },
                          [&] { pisoDaPassagem(*conexao, dm.CtaReceber); });
    m.janela = medir(rodadas(noMes), [&] { desfazer(*conexao); dm.CtaReceber.close(); Competencia = Mes; }, [&] { TFormCtaReceber janela; });
    DM = nullptr;
    return m;
}

void linha(const QString& nome, const Medida& m)
{
    const Comparacao& p = m.passagem;
    std::printf("%-34s passagem %8.1f ms (cpu %7.1f)  piso %8.1f ms (cpu %7.1f)  razão %4.2f (cpu %4.2f)   janela %8.1f ms (cpu %7.1f)\n",
                qPrintable(nome), p.medido.parede, p.medido.cpu, p.piso.parede, p.piso.cpu, p.medido.parede / p.piso.parede,
                p.medido.cpu / p.piso.cpu, m.janela.parede, m.janela.cpu);
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacao(argc, argv);
    const bool semMilhao = QCoreApplication::arguments().contains(QStringLiteral("--sem-milhao"));
    QTemporaryDir pasta;

    std::printf("medianas (5 rodadas, 3 com 100.000), passagem e piso alternados; um terço cartão à vista, um décimo parcelado em 3\n");
    QList<Medida> medidas;
    QString dezMil;
    for (const int noMes : {1000, 10000, 100000}) {
        const QString arquivo = pasta.filePath(QStringLiteral("mes%1.fdb").arg(noMes));
        criar(arquivo, noMes);
        medidas << medirMes(arquivo, noMes);
        linha(QStringLiteral("mês de %1 pagamentos (meta 1,3x)").arg(noMes), medidas.last());
        if (noMes == 10000)
            dezMil = arquivo;
    }
    std::printf("100.000 / 1.000 (linear é cerca de 100): passagem %.0f, piso %.0f, janela %.0f\n",
                medidas.last().passagem.medido.parede / medidas.first().passagem.medido.parede,
                medidas.last().passagem.piso.parede / medidas.first().passagem.piso.parede,
                medidas.last().janela.parede / medidas.first().janela.parede);
    if (semMilhao)
        return 0;
    acrescentarOutrosMeses(dezMil, 1000000);
    const Medida comMilhao = medirMes(dezMil, 10000);
    linha(QStringLiteral("o de 10.000 entre 1.000.000 de outros"), comMilhao);
    std::printf("com 1.000.000 de outros meses / só o mês, janela: %.2f (meta 1,5)\n", comMilhao.janela.parede / medidas.at(1).janela.parede);
    return 0;
}
