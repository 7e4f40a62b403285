// Reconciling an acquirer's statement from end to end, as the window does it, over a database of
// a year of 1,000,000 card payment rows: the fixed-width file read from disk and identified, its
// lines stored, the period's expected installments read, the matching. Statements of 10,000,
// 30,000 and 100,000 lines, each against its floor, timed in alternate rounds: reading the same
// file and fetching the period's rows with the plainest select, nothing else. Prints the median
// of a few rounds, each step of the whole path apart, and the time per line.
#include "Cartoes.h"
#include "Conciliacao.h"
#include "ContasBench.h"
#include "Cronometro.h"
#include "ExtratosImportados.h"
#include "ExtratosTeste.h"
#include "ImpressaoArquivo.h"
#include "LeituraExtratoFixo.h"
#include "PagamentoDaAdquirente.h"
#include "ParcelasDoPeriodo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Rodadas = 3;
constexpr int Pagamentos = 1000000;
const QDate InicioDasVendas(2026, 1, 1);
const QDate InicioDoPasseAberto(2026, 12, 1);  // December's sales are not settled by the pass yet
const QDate InicioDoExtrato(2026, 10, 1);

// Visa forms only: the statement names that brand as the forms do.
struct Forma
{
    int codigo;
    const char* nome;
    TermosCartao termos;
    int percentual;  // of the sales
};

const Forma Formas[] = {{1, "VISA CREDITO", {"30", 0, Dinheiro::deCentavos(299), "S"}, 40},
                        {2, "VISA DEBITO", {"1", 0, Dinheiro::deCentavos(149), "S"}, 30},
                        {3, "VISA 3", {"30", 3, Dinheiro::deCentavos(399), "S"}, 15},
                        {4, "VISA 6", {"30", 6, Dinheiro::deCentavos(420), "S"}, 10},
                        {5, "VISA 12", {"30", 12, Dinheiro::deCentavos(450), "S"}, 5}};

const Forma& formaDaVenda(int venda)
{
    int faixa = venda % 100;
    for (const Forma& f : Formas) {
        if (faixa < f.percentual)
            return f;
        faixa -= f.percentual;
    }
    return Formas[0];
}

// A year of card sales, one order each: the payments through one prepared insert, then their
// orders from them on the server, in one transaction.
// The sales before December were settled by the card pass: an installment sale has one row per
// installment, each with the sale's gross, its number, and the date and net the pass gave it.
// December's sales still have their single row as the station wrote it.
void preencher(ConexaoFirebird& conexao)
{
    TransacaoFirebird t(conexao);
    ComandoFirebird forma = t.preparar(QStringLiteral(
        "insert into FORMASPG (CODIGOFP, DESCRICAO, DIAS, QDEPARCELAS, TAXA1, QAUT) values (?, ?, ?, ?, ?, ?)"));
    for (const Forma& f : Formas)
        forma.executar({f.codigo, QLatin1String(f.nome), f.termos.dias, f.termos.quantidadeParcelas, QVariant::fromValue(f.termos.taxa),
                        f.termos.liquidacaoAutomatica});
    ComandoFirebird pagamento = t.preparar(QStringLiteral(
        "insert into PAGPEDID (ESTACAO, NPEDIDO, FORMAPAG, VALOR, CODPAGPED, DATAVENC, NUMPARCELAS, DATAPAGTO, VALORPAGO, INFOR1)"
        " values ('01', ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    int codigo = 0;
    int venda = 0;
    while (codigo < Pagamentos) {
        ++venda;
        const Forma& f = formaDaVenda(venda);
        const QString nome = QLatin1String(f.nome);
        const QDate dia = InicioDasVendas.addDays((venda - 1) % 365);
        const QVariant bruto = QVariant::fromValue(Dinheiro::deCentavos(1000 + (venda * 7919LL) % 300000));
        if (dia >= InicioDoPasseAberto) {
            pagamento.executar({venda, nome, bruto, ++codigo, dia, QVariant(), QVariant(), QVariant(), QVariant()});
            continue;
        }
        const Liquidacao liquidacao = liquidacaoDoCartao(nome, bruto.value<Dinheiro>(), dia, 0, f.termos);
        for (const Recebimento& r : liquidacao.recebimentos) {
            if (codigo == Pagamentos)
                break;
            pagamento.executar({venda, nome, bruto, ++codigo, dia, liquidacao.parcelada ? QVariant(r.parcela) : QVariant(), r.data,
                                QVariant::fromValue(r.valor), competenciaDaData(r.data)});
        }
    }
    // In blocks short enough for the limit on a call.
    constexpr int Bloco = 50000;
    for (int primeiro = 1; primeiro <= venda; primeiro += Bloco)
        t.executar(QStringLiteral("insert into PEDIDOS (ESTACAO, NPEDIDO, DATAPEDIDO, NOME, TIPOPEDIDO, RECEBIDOPOR)"
                                  " select ESTACAO, NPEDIDO, min(DATAVENC), 'Cliente ' || NPEDIDO, 'Pedido', 'Rita' from PAGPEDID"
                                  " where ESTACAO = '01' and NPEDIDO between ? and ? group by ESTACAO, NPEDIDO"),
                   {primeiro, primeiro + Bloco - 1});
    t.commit();
    // The indexes' statistics as a database has them whose indexes were made over its rows (by
    // the set-up tool's upgrade) or that was restored from a backup: these were made empty.
    TransacaoFirebird estatisticas(conexao);
    for (const auto& l : estatisticas.consultar(QStringLiteral("select trim(RDB$INDEX_NAME) from RDB$INDICES where RDB$RELATION_NAME = 'PAGPEDID'")).linhas)
        estatisticas.executar(QStringLiteral("set statistics index ") + l.at(0).toString());
    estatisticas.commit();
}

struct Extrato
{
    QByteArray conteudo;
    int linhas = 0;
    QDate ate;  // the last expected date it pays; the period starts at InicioDoExtrato
};

// The first `quantas` installments expected from InicioDoExtrato, as the acquirer pays them:
// a few at a fee above contract, a day late, taken back, and a few lines of a sale the shop
// never had. The expected installments of the last day that do not fit stay unpaid.
Extrato escreverExtrato(const QList<ParcelaEsperada>& esperadas, int quantas)
{
    QList<LinhaExtrato> linhas;
    linhas.reserve(quantas);
    for (int i = 0; i < quantas; ++i) {
        const ParcelaEsperada& p = esperadas.at(i);
        const int caso = i % 200;
        LinhaExtrato l = pagamentoDaAdquirente(p, p.taxaContratada + Dinheiro::deCentavos(caso < 2 ? 20 : 0), QString::number(i + 1));
        if (caso == 2 || caso == 3) {
            l.dataPrevista = l.dataPrevista.addDays(1);
            l.dataPagamento = l.dataPrevista;
        } else if (caso == 4) {
            l.valorBruto = Dinheiro() - l.valorBruto;
            l.valorLiquido = Dinheiro() - l.valorLiquido;
            l.taxa = l.valorBruto - l.valorLiquido;
        } else if (caso == 5) {
            l.dataVenda = InicioDasVendas.addDays(-100);
        }
        linhas << l;
    }
    return {extratoFixo(4, linhas), quantas, esperadas.at(quantas - 1).dataPrevista};
}

// Puts a new number in the header's sequence field, which the reader does not read: the file is
// another file to the import, read alike.
void gravarComNumero(const QString& caminho, const QByteArray& conteudo, int numero)
{
    QByteArray c = conteudo;
    c.replace(35, 7, QByteArray::number(numero).rightJustified(7, '0'));
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(c) != c.size())
        qFatal("não gravou %s", qPrintable(caminho));
}

QByteArray lerDoDisco(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        qFatal("não leu %s", qPrintable(caminho));
    return arquivo.readAll();
}

// The steps of the whole path, the time of each round.
struct Etapas
{
    QList<Tempo> leitura, impressao, importacao, parcelas, conciliacao;
};

QString texto(const QList<Tempo>& tempos)
{
    const Tempo t = mediana(tempos);
    return QStringLiteral("%1 ms (cpu %2)").arg(t.parede, 0, 'f', 1).arg(t.cpu, 0, 'f', 1);
}

struct Medida
{
    int linhas = 0;
    Comparacao tempos;
    Etapas etapas;
    qsizetype esperadas = 0;
    qsizetype linhasDoPiso = 0;
    ResultadoConciliacao resultado;
};

Medida medir(ConexaoFirebird& conexao, const Extrato& extrato, const QString& caminho, int& numeroDoArquivo)
{
    Medida m;
    m.linhas = extrato.linhas;
    const ToleranciaAdquirente tolerancia{Dinheiro::deCentavos(2), 2};
    const QDate hoje = extrato.ate.addDays(1);
    const auto etapa = [](QList<Tempo>& tempos, const auto& trabalho) {
        const Cronometro cronometro;
        trabalho();
        tempos << cronometro.decorrido();
    };
    m.tempos = comparar(
        Rodadas, [&] { gravarComNumero(caminho, extrato.conteudo, ++numeroDoArquivo); },
        [&] {
            ExtratoLido lido{QStringLiteral("Adquirente de teste"), caminho, {}, {}};
            QByteArray conteudo;
            etapa(m.etapas.leitura, [&] {
                conteudo = lerDoDisco(caminho);
                lido.linhas = lerExtratoFixo(conteudo);
            });
            etapa(m.etapas.impressao, [&] { lido.impressao = impressaoDoArquivo(conteudo); });
            etapa(m.etapas.importacao, [&] { importarExtrato(conexao, lido, {QStringLiteral("Rita"), QStringLiteral("01")}); });
            ParcelasDoPeriodo periodo;
            etapa(m.etapas.parcelas, [&] { periodo = parcelasDoPeriodo(conexao, InicioDoExtrato, extrato.ate); });
            etapa(m.etapas.conciliacao, [&] { m.resultado = conciliar(periodo.parcelas, lido.linhas, tolerancia, hoje); });
            m.esperadas = periodo.parcelas.size();
        },
        [&] {
            const qsizetype lidas = lerExtratoFixo(lerDoDisco(caminho)).size();
            m.linhasDoPiso = conexao
                                 .consultar(QStringLiteral("select CODPAGPED, FORMAPAG, VALOR, DATAVENC, NUMPARCELAS, VALORPAGO, DATAPAGTO"
                                                           " from PAGPEDID where DATAPAGTO between ? and ?"),
                                            {InicioDoExtrato, extrato.ate})
                                 .linhas.size();
            if (lidas != extrato.linhas)
                qFatal("o piso leu %lld linhas", static_cast<long long>(lidas));
        });
    std::printf("%7d linhas (%s a %s, %lld parcelas esperadas, %lld linhas no piso)\n", m.linhas,
                qPrintable(InicioDoExtrato.toString(QStringLiteral("dd/MM"))), qPrintable(extrato.ate.toString(QStringLiteral("dd/MM"))),
                static_cast<long long>(m.esperadas), static_cast<long long>(m.linhasDoPiso));
    std::printf("   caminho inteiro %8.1f ms (cpu %8.1f)   piso %7.1f ms (cpu %7.1f)   razão %5.2f   %6.1f µs por linha\n",
                m.tempos.medido.parede, m.tempos.medido.cpu, m.tempos.piso.parede, m.tempos.piso.cpu,
                m.tempos.medido.parede / m.tempos.piso.parede, m.tempos.medido.parede * 1e3 / m.linhas);
    std::printf("   leitura %s, impressão %s, importação %s, parcelas do período %s, conciliação %s\n", qPrintable(texto(m.etapas.leitura)),
                qPrintable(texto(m.etapas.impressao)), qPrintable(texto(m.etapas.importacao)), qPrintable(texto(m.etapas.parcelas)),
                qPrintable(texto(m.etapas.conciliacao)));
    return m;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication aplicacao(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each figure as it comes, the run being long
    QElapsedTimer relogio;
    relogio.start();
    QTemporaryDir pasta;
    auto conexao = criarBancoVazio(pasta.filePath(QStringLiteral("conciliacao.fdb")));
    preencher(*conexao);
    std::printf("%d pagamentos com cartão gravados em %.1f s\n", Pagamentos, relogio.elapsed() / 1e3);

    QList<ParcelaEsperada> esperadas = parcelasDoPeriodo(*conexao, InicioDoExtrato, InicioDoExtrato.addDays(120)).parcelas;
    std::stable_sort(esperadas.begin(), esperadas.end(),
                     [](const ParcelaEsperada& a, const ParcelaEsperada& b) { return a.dataPrevista < b.dataPrevista; });

    std::printf("mediana de %d rodadas, caminho inteiro e piso alternados\n", Rodadas);
    const QString caminho = pasta.filePath(QStringLiteral("extrato.txt"));
    int numeroDoArquivo = 0;
    QList<Medida> medidas;
    for (int linhas : {10000, 30000, 100000})
        medidas << medir(*conexao, escreverExtrato(esperadas, linhas), caminho, numeroDoArquivo);

    const Medida& pequena = medidas.first();
    const Medida& grande = medidas.last();
    std::printf("100.000 / 10.000 linhas: %.1f (linear é cerca de 10; o piso: %.1f); por linha %.1f µs e %.1f µs\n",
                grande.tempos.medido.parede / pequena.tempos.medido.parede, grande.tempos.piso.parede / pequena.tempos.piso.parede,
                pequena.tempos.medido.parede * 1e3 / pequena.linhas, grande.tempos.medido.parede * 1e3 / grande.linhas);
    for (auto t = grande.resultado.totais.begin(); t != grande.resultado.totais.end(); ++t)
        std::printf("  %s: %d\n", qPrintable(textoDoEstado(t.key())), t->quantidade);
    std::printf("tempo total: %.1f s\n", relogio.elapsed() / 1e3);
    return 0;
}
