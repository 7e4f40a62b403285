// Opening the receivables window (stamps, list, card pass, list again) on a month of 2,000 and of
// 20,000 payments, a third of them single card payments and a tenth installment sales, each next
// to its floor: the same updates and inserts by the driver alone in one transaction. Then the
// 20,000-payment month again in a table that also holds 1,000,000 payments of other months.
// Prints the median of a few rounds, wall and processor time; run with --sem-milhao to skip the
// large table (it takes a while to fill).
#include "Cartoes.h"
#include "ContasBench.h"
#include "Cronometro.h"
#include "UDM.h"
#include "UnitCtaReceber.h"
#include "ValoresGlobais.h"

#include <QApplication>
#include <QDate>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

constexpr int Rodadas = 3;
const QString Mes = QStringLiteral("03/2025");
const QDate Inicio(2025, 3, 1);

// The payment forms, and the month's payments with their orders, filled on the server.
void criar(const QString& arquivo, int noMes)
{
    auto conexao = criarBancoVazio(arquivo);
    conexao->executar(QStringLiteral("insert into FORMASPG (CODIGOFP, DESCRICAO, DIAS, QDEPARCELAS, TAXA1, QAUT) values (1, 'VISA CREDITO', '30', 0, 3, 'S')"));
    conexao->executar(QStringLiteral("insert into FORMASPG (CODIGOFP, DESCRICAO, DIAS, QDEPARCELAS, TAXA1, QAUT) values (2, 'VISA 3', '30', 3, 4, 'S')"));
    conexao->executar(QStringLiteral("insert into FORMASPG (CODIGOFP, DESCRICAO, DIAS, QDEPARCELAS, TAXA1, QAUT) values (3, 'DINHEIRO', '0', 0, 0, 'N')"));
    conexao->executar(QStringLiteral(
                          "execute block (n integer = ?) as declare i integer = 1; begin"
                          " while (i <= n) do begin"
                          "  insert into PEDIDOS (ESTACAO, NPEDIDO, DATAPEDIDO, NOME, TIPOPEDIDO, RECEBIDOPOR)"
                          "   values ('97', :i, '2025-03-01', 'Cliente ' || :i, 'Pedido', 'Rita');"
                          "  insert into PAGPEDID (ESTACAO, NPEDIDO, FORMAPAG, VALOR, CODPAGPED, DATAVENC) values ('97', :i,"
                          "   trim(iif(mod(:i, 10) = 0, 'VISA 3', iif(mod(:i, 3) = 0, 'VISA CREDITO', 'DINHEIRO'))), 100 + mod(:i, 900),"
                          "   :i, dateadd(mod(:i, 28) day to date '2025-03-01'));"
                          "  i = i + 1; end end"),
                      {noMes});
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

// The floor: the stamps, the card rows' updates and the installments' inserts, prepared, in one
// transaction, with nothing else around them.
void piso(ConexaoFirebird& conexao)
{
    const QDate fim = Inicio.addMonths(1);
    TransacaoFirebird t(conexao);
    t.executar(QStringLiteral("update PAGPEDID set INFOR1 = ? where DATAPAGTO >= ? and DATAPAGTO < ?"), {Mes, Inicio, fim});
    t.executar(QStringLiteral("update PAGPEDID set INFOR1 = ? where DATAPAGTO is null and DATAVENC >= ? and DATAVENC < ?"), {Mes, Inicio, fim});
    const ResultadoConsulta cartoes = t.consultar(QStringLiteral(
        "select CODPAGPED, NPEDIDO, FORMAPAG, VALOR, DATAVENC from PAGPEDID where INFOR1 = ? and FORMAPAG <> 'DINHEIRO'"), {Mes});
    ComandoFirebird liquidar = t.preparar(QStringLiteral("update PAGPEDID set VALORPAGO = ?, DATAPAGTO = ?, INFOR1 = ? where CODPAGPED = ?"));
    ComandoFirebird inserir = t.preparar(QStringLiteral(
        "insert into PAGPEDID (ESTACAO, NPEDIDO, FORMAPAG, VALOR, NUMPARCELAS, DATAPAGTO, VALORPAGO, INFOR1, CODPAGPED, DATAVENC)"
        " values ('97', ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    int chave = 20000000;
    for (const auto& l : cartoes.linhas) {
        const bool parcelada = l.at(2).toString() == QLatin1String("VISA 3");
        const TermosCartao termos{QStringLiteral("30"), parcelada ? 3 : 0, Dinheiro::deCentavos(parcelada ? 400 : 300), QStringLiteral("S")};
        const Liquidacao li = liquidacaoDoCartao(l.at(2).toString(), l.at(3).value<Dinheiro>(), l.at(4).toDate(), 0, termos);
        const Recebimento& primeiro = li.recebimentos.first();
        liquidar.executar({QVariant::fromValue(primeiro.valor), primeiro.data, competenciaDaData(primeiro.data), l.at(0)});
        for (const Recebimento& r : li.recebimentos.mid(1))
            inserir.executar({l.at(1), l.at(2), l.at(3), r.parcela, r.data, QVariant::fromValue(r.valor), competenciaDaData(r.data), ++chave,
                              l.at(4)});
    }
    t.commit();
}

struct Medida
{
    Tempo janela;
    Tempo piso;
};

Medida abrirMes(const QString& arquivo)
{
    auto conexao = ConexaoFirebird::anexar(parametrosDoArquivo(arquivo));
    TDM dm;
    DM = &dm;
    ligar(dm, arquivo);
    conexao->executar(QStringLiteral("delete from DADOSCORR"));
    conexao->executar(QStringLiteral("insert into DADOSCORR (COMPETENCIA) values (?)"), {Mes});
    Medida m;
    m.janela = medir(Rodadas, [&] { desfazer(*conexao); dm.CtaReceber.close(); Competencia = Mes; }, [&] { TFormCtaReceber janela; });
    m.piso = medir(Rodadas, [&] { desfazer(*conexao); }, [&] { piso(*conexao); });
    DM = nullptr;
    return m;
}

void linha(const char* nome, const Medida& m)
{
    std::printf("%-40s janela %8.1f ms (cpu %7.1f)   piso %8.1f ms (cpu %7.1f)   razão %5.2f\n", nome, m.janela.parede, m.janela.cpu,
                m.piso.parede, m.piso.cpu, m.janela.parede / m.piso.parede);
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacao(argc, argv);
    const bool semMilhao = QCoreApplication::arguments().contains(QStringLiteral("--sem-milhao"));
    QTemporaryDir pasta;

    const QString pequeno = pasta.filePath(QStringLiteral("mes2000.fdb"));
    criar(pequeno, 2000);
    const Medida dois = abrirMes(pequeno);
    const QString grande = pasta.filePath(QStringLiteral("mes20000.fdb"));
    criar(grande, 20000);
    const Medida vinte = abrirMes(grande);

    std::printf("mediana de %d rodadas; um terço cartão à vista, um décimo parcelado em 3\n", Rodadas);
    linha("mês de 2.000 pagamentos (meta 2x)", dois);
    linha("mês de 20.000 pagamentos (meta 2x)", vinte);
    std::printf("20.000 / 2.000: %.1f (linear é cerca de 10)\n", vinte.janela.parede / dois.janela.parede);
    if (semMilhao)
        return 0;
    acrescentarOutrosMeses(grande, 1000000);
    const Medida comMilhao = abrirMes(grande);
    linha("o mesmo mês entre 1.000.000 de outros", comMilhao);
    std::printf("com 1.000.000 de outros meses / só o mês: %.2f (meta 1,5)\n", comMilhao.janela.parede / vinte.janela.parede);
    return 0;
}
