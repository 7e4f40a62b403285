#include "PassagemCartoes.h"

#include "Cartoes.h"
#include "Chaves.h"
#include "ErroPrograma.h"
#include "EsperaOutraEstacao.h"
#include "FormasPagamento.h"
#include "UDM.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

namespace {

// A row of the list as the pass found it.
struct Pagamento
{
    int codigo;
    QString estacao;
    int pedido;
    QString forma;
    Dinheiro valor;
    QDate vencimento;
    int parcela;  // NUMPARCELAS: 2 or more on an installment the pass wrote
};

// The claim found the row already received: another station took it.
struct JaTomada
{
};

// An installment's own key: the digits of the station, the order and the installment run
// together; none when that is no number or too large.
std::optional<int> chaveComposta(const Pagamento& p, int k)
{
    bool numero = false;
    const qlonglong composta = (p.estacao + QString::number(p.pedido) + QString::number(k)).toLongLong(&numero);
    if (numero && composta > 0 && composta <= std::numeric_limits<int>::max())
        return static_cast<int>(composta);
    return std::nullopt;
}

} // namespace

TotaisReceber totaisDaLista(const ClientDataSet& lista, const TermosDasFormas& termos, RecebidosAte regra, const QDate& hoje)
{
    TotaisReceber totais;
    const int forma = lista.fieldIndex(QStringLiteral("FORMAPAG"));
    const int valor = lista.fieldIndex(QStringLiteral("VALOR"));
    const int parcela = lista.fieldIndex(QStringLiteral("NUMPARCELAS"));
    const int valorPago = lista.fieldIndex(QStringLiteral("VALORPAGO"));
    const int dataPagto = lista.fieldIndex(QStringLiteral("DATAPAGTO"));
    for (int l = 0; l < lista.recordCount(); ++l) {
        const QString formaDaLinha = lista.valueAt(l, forma).toString();
        totais.doMes += valorNoTotalDoMes(formaDaLinha, dinheiroOuZero(lista.valueAt(l, valor)), lista.valueAt(l, parcela).toInt(),
                                          termos.de(formaDaLinha));
        const QDate pagamento = lista.valueAt(l, dataPagto).toDate();
        if (regra == RecebidosAte::Sempre || !pagamento.isValid() || pagamento < hoje)
            totais.pago += dinheiroOuZero(lista.valueAt(l, valorPago));
    }
    return totais;
}

ResultadoPassagem AtualizarCartoesETotais(TDM& dm, const QDate& hoje, const std::function<void(int feitos, int total)>& progresso)
{
    ClientDataSet& lista = dm.CtaReceber;
    ResultadoPassagem resultado;
    UnidadeTrabalho unidade = dm.unidadeDeTrabalho();
    const TermosDasFormas termos(unidade);
    resultado.totais = totaisDaLista(lista, termos, RecebidosAte::AntesDeHoje, hoje);

    // The rows listed now, not yet received; rows the pass inserts are not visited.
    const auto campo = [&](const char* nome) { return lista.fieldIndex(QLatin1String(nome)); };
    const int codigo = campo("CODPAGPED"), estacao = campo("ESTACAO"), pedido = campo("NPEDIDO"), forma = campo("FORMAPAG"),
              valor = campo("VALOR"), valorPago = campo("VALORPAGO"), vencimento = campo("DATAVENC"), parcela = campo("NUMPARCELAS");
    QList<Pagamento> pendentes;
    for (int l = 0; l < lista.recordCount(); ++l)
        if (dinheiroOuZero(lista.valueAt(l, valorPago)) <= Dinheiro())
            pendentes.append({lista.valueAt(l, codigo).toInt(), lista.valueAt(l, estacao).toString(), lista.valueAt(l, pedido).toInt(),
                              lista.valueAt(l, forma).toString(), dinheiroOuZero(lista.valueAt(l, valor)), lista.valueAt(l, vencimento).toDate(),
                              lista.valueAt(l, parcela).toInt()});
    if (pendentes.isEmpty()) {
        lista.first();
        return resultado;
    }

    // Still not received on the server: the claim that keeps two stations off one sale.
    const QString aindaAberto = QStringLiteral(" where CODPAGPED = ? and (VALORPAGO is null or VALORPAGO < 0.0001)");
    ComandoFirebird liquidar = unidade.preparar(QStringLiteral("update PAGPEDID set VALORPAGO = ?, DATAPAGTO = ?, INFOR1 = ?") + aindaAberto);
    ComandoFirebird primeiraParcela = unidade.preparar(QStringLiteral("update PAGPEDID set VALORPAGO = ?, DATAPAGTO = ?, INFOR1 = ?, NUMPARCELAS = 1")
                                                       + aindaAberto + QStringLiteral(" and (NUMPARCELAS is null or NUMPARCELAS <= 1)"));
    // A sale's rows, to count by installment with how many of them are settled: installment k is
    // missing while the sale holds fewer rows of it than settled first installments (two equal
    // cards in one order are two sales). Found by the order alone, and counted here: the server,
    // given the due date or a grouping too, would walk every payment due that day or its index of
    // installments whole for each sale.
    ComandoFirebird linhasDaVenda = unidade.preparar(QStringLiteral(
        "select NUMPARCELAS, VALORPAGO from PAGPEDID where ESTACAO = ? and NPEDIDO = ? and FORMAPAG = ? and VALOR = ? and DATAVENC + 0 = ?"));
    // The keys taken among a sale's own installment keys: those of one digit in a row, those of
    // two digits in another.
    ComandoFirebird chavesTomadas =
        unidade.preparar(QStringLiteral("select CODPAGPED from PAGPEDID where CODPAGPED between ? and ? or CODPAGPED between ? and ?"));
    ComandoFirebird maiorChave = unidade.preparar(QStringLiteral("select max(CODPAGPED) from PAGPEDID"));
    ComandoFirebird inserir = unidade.preparar(QStringLiteral(
        "insert into PAGPEDID (ESTACAO, NPEDIDO, FORMAPAG, VALOR, NUMPARCELAS, DATAPAGTO, VALORPAGO, INFOR1, CODPAGPED, DATAVENC)"
        " values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));

    // The own keys of installments 2 to the last that are taken, read once for the sale.
    const auto tomadasDaVenda = [&](const Pagamento& p, int ultima) {
        QList<QVariant> faixas;
        for (const auto& [de, ate] : {std::pair{2, std::min(ultima, 9)}, std::pair{10, ultima}}) {
            const std::optional<int> primeira = de <= ate ? chaveComposta(p, de) : std::nullopt;
            faixas << (primeira ? *primeira : 1) << (primeira ? chaveComposta(p, ate).value_or(std::numeric_limits<int>::max()) : 0);
        }
        QSet<int> tomadas;
        for (const auto& l : chavesTomadas.consultar(faixas).linhas)
            tomadas.insert(l.at(0).toInt());
        return tomadas;
    };
    // The installment's key: its own, or the next free key when that is no number, too large or taken.
    const auto chaveDaParcela = [&](const Pagamento& p, int k, const QSet<int>& tomadas) {
        const std::optional<int> composta = chaveComposta(p, k);
        if (composta && !tomadas.contains(*composta))
            return *composta;
        return chaveSeguinte(maiorChave.consultar().linhas.at(0).at(0));
    };

    for (int i = 0; i < pendentes.size(); ++i) {
        const Pagamento& p = pendentes.at(i);
        if (progresso && i % 50 == 0)
            progresso(i, static_cast<int>(pendentes.size()));
        const TermosCartao* termo = termos.de(p.forma);
        if (!termo)
            continue;
        const Liquidacao liquidacao = liquidacaoDoCartao(p.forma, p.valor, p.vencimento, p.parcela, *termo);
        if (liquidacao.recebimentos.isEmpty())
            continue;
        // A sale's first row, or a row standing for one installment of its own (a single payment,
        // or an installment whose receipt was undone by hand).
        const Recebimento& primeiro = liquidacao.recebimentos.first();
        ComandoFirebird& reivindicar = liquidacao.parcelada && primeiro.parcela == 1 ? primeiraParcela : liquidar;
        const auto processar = [&] {
            if (reivindicar.executar({QVariant::fromValue(primeiro.valor), primeiro.data, competenciaDaData(primeiro.data), p.codigo}) == 0)
                throw JaTomada();
            if (liquidacao.recebimentos.size() < 2)
                return;
            QHash<int, int> linhasDaParcela;
            int primeirasLiquidadas = 0;
            for (const auto& l : linhasDaVenda.consultar({p.estacao, p.pedido, p.forma, QVariant::fromValue(p.valor), p.vencimento}).linhas) {
                const int numero = l.at(0).toInt();
                ++linhasDaParcela[numero];
                if (numero == 1 && dinheiroOuZero(l.at(1)) >= Dinheiro::deCentavos(1))
                    ++primeirasLiquidadas;
            }
            QSet<int> tomadas = tomadasDaVenda(p, liquidacao.recebimentos.last().parcela);
            for (const Recebimento& parcela : liquidacao.recebimentos.mid(1)) {
                // Expanded before (a settlement undone by hand): nothing twice.
                if (linhasDaParcela.value(parcela.parcela) >= primeirasLiquidadas)
                    continue;
                const int chave = chaveDaParcela(p, parcela.parcela, tomadas);
                inserir.executar({p.estacao, p.pedido, p.forma, QVariant::fromValue(p.valor), parcela.parcela, parcela.data,
                                  QVariant::fromValue(parcela.valor), competenciaDaData(parcela.data), chave, p.vencimento});
                tomadas.insert(chave);
            }
        };
        try {
            // A sale another station let go of is read again; one it keeps past the bound is its.
            // A sale of one row is one statement, which the server undoes whole when it fails; a
            // sale of several rows is done whole or not at all under a savepoint.
            const bool feita = repetirEnquantoOutraEstacaoGrava([&] {
                if (liquidacao.recebimentos.size() < 2)
                    processar();
                else
                    unidade.emPontoDeSalvamento(processar);
            });
            if (!feita) {
                resultado.outraEstacaoProcessando = true;
                break;
            }
        } catch (const JaTomada&) {
        } catch (const ErroPrograma& erro) {
            // What the user reads first, the server's own words after it.
            const QString motivo = erro.detalhes().isEmpty() ? erro.mensagem() : erro.mensagem() + QLatin1Char('\n') + erro.detalhes();
            const int parcela = liquidacao.recebimentos.first().parcela;
            resultado.falhas.append({p.estacao, p.pedido, p.forma, liquidacao.parcelada, motivo, parcela > 1 ? parcela : 0});
            if (!unidade.podeGravar())
                break;  // the commit below says why nothing of the pass was stored
        }
    }
    unidade.commit();
    lista.first();
    return resultado;
}
