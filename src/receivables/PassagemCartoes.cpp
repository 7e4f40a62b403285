#include "PassagemCartoes.h"

#include "Cartoes.h"
#include "ErroBanco.h"
#include "UDM.h"

#include <QHash>

#include <firebird/Interface.h>

#include <limits>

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
};

// The claim found the row already received: another station took it.
struct JaTomada
{
};

Dinheiro dinheiro(const QVariant& v)
{
    return v.isValid() ? v.value<Dinheiro>() : Dinheiro();
}

bool emUsoPorOutraEstacao(const ErroBanco& erro)
{
    const qint64 c = erro.codigo();
    return c == isc_deadlock || c == isc_update_conflict || c == isc_lock_conflict || c == isc_lock_timeout;
}

// The first row of each payment form by name, as the form lookup gives it.
QHash<QString, TermosCartao> termosDasFormas(UnidadeTrabalho& unidade)
{
    QHash<QString, TermosCartao> termos;
    const ResultadoConsulta r = unidade.consultar(
        QStringLiteral("select DESCRICAO, DIAS, QDEPARCELAS, TAXA1, QAUT from FORMASPG order by CODIGOFP"));
    for (const auto& l : r.linhas)
        if (!termos.contains(l.at(0).toString()))
            termos.insert(l.at(0).toString(), {l.at(1).toString(), l.at(2).toInt(), dinheiro(l.at(3)), l.at(4).toString()});
    return termos;
}

} // namespace

TotaisReceber totaisDaLista(const ClientDataSet& lista, RecebidosAte regra, const QDate& hoje)
{
    TotaisReceber totais;
    const int valor = lista.fieldIndex(QStringLiteral("VALOR"));
    const int valorPago = lista.fieldIndex(QStringLiteral("VALORPAGO"));
    const int dataPagto = lista.fieldIndex(QStringLiteral("DATAPAGTO"));
    for (int l = 0; l < lista.recordCount(); ++l) {
        totais.doMes += dinheiro(lista.valueAt(l, valor));
        const QDate pagamento = lista.valueAt(l, dataPagto).toDate();
        if (regra == RecebidosAte::Sempre || !pagamento.isValid() || pagamento < hoje)
            totais.pago += dinheiro(lista.valueAt(l, valorPago));
    }
    return totais;
}

ResultadoPassagem AtualizarCartoesETotais(TDM& dm, const QDate& hoje, const std::function<void(int feitos, int total)>& progresso)
{
    ClientDataSet& lista = dm.CtaReceber;
    ResultadoPassagem resultado;
    resultado.totais = totaisDaLista(lista, RecebidosAte::AntesDeHoje, hoje);

    // The rows listed now, not yet received; rows the pass inserts are not visited.
    const auto campo = [&](const char* nome) { return lista.fieldIndex(QLatin1String(nome)); };
    const int codigo = campo("CODPAGPED"), estacao = campo("ESTACAO"), pedido = campo("NPEDIDO"), forma = campo("FORMAPAG"),
              valor = campo("VALOR"), valorPago = campo("VALORPAGO"), vencimento = campo("DATAVENC");
    QList<Pagamento> pendentes;
    for (int l = 0; l < lista.recordCount(); ++l)
        if (dinheiro(lista.valueAt(l, valorPago)) <= Dinheiro())
            pendentes.append({lista.valueAt(l, codigo).toInt(), lista.valueAt(l, estacao).toString(), lista.valueAt(l, pedido).toInt(),
                              lista.valueAt(l, forma).toString(), dinheiro(lista.valueAt(l, valor)), lista.valueAt(l, vencimento).toDate()});
    if (pendentes.isEmpty()) {
        lista.first();
        return resultado;
    }

    UnidadeTrabalho unidade = dm.unidadeDeTrabalho();
    const QHash<QString, TermosCartao> termos = termosDasFormas(unidade);
    // Still not received on the server: the claim that keeps two stations off one sale.
    const QString aindaAberto = QStringLiteral(" where CODPAGPED = ? and (VALORPAGO is null or VALORPAGO < 0.0001)");
    ComandoFirebird liquidar = unidade.preparar(QStringLiteral("update PAGPEDID set VALORPAGO = ?, DATAPAGTO = ?, INFOR1 = ?") + aindaAberto);
    ComandoFirebird primeiraParcela = unidade.preparar(
        QStringLiteral("update PAGPEDID set VALORPAGO = ?, DATAPAGTO = ?, INFOR1 = ?, NUMPARCELAS = 1") + aindaAberto);
    ComandoFirebird parcelaExiste = unidade.preparar(QStringLiteral(
        "select count(*) from PAGPEDID where ESTACAO = ? and NPEDIDO = ? and FORMAPAG = ? and VALOR = ? and DATAVENC = ? and NUMPARCELAS = ?"));
    ComandoFirebird chaveOcupada = unidade.preparar(QStringLiteral("select count(*) from PAGPEDID where CODPAGPED = ?"));
    ComandoFirebird maiorChave = unidade.preparar(QStringLiteral("select max(CODPAGPED) from PAGPEDID"));
    ComandoFirebird inserir = unidade.preparar(QStringLiteral(
        "insert into PAGPEDID (ESTACAO, NPEDIDO, FORMAPAG, VALOR, NUMPARCELAS, DATAPAGTO, VALORPAGO, INFOR1, CODPAGPED, DATAVENC)"
        " values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));

    // The installment's key: the digits of the station, the order and the installment run
    // together, or the next free key when that is no number, too large or taken.
    const auto chaveDaParcela = [&](const Pagamento& p, int k) {
        bool numero = false;
        const qlonglong composta = (p.estacao + QString::number(p.pedido) + QString::number(k)).toLongLong(&numero);
        if (numero && composta > 0 && composta <= std::numeric_limits<int>::max()
            && chaveOcupada.consultar({static_cast<int>(composta)}).linhas.at(0).at(0).toInt() == 0)
            return static_cast<int>(composta);
        const QVariant maior = maiorChave.consultar().linhas.at(0).at(0);
        if (maior.isValid() && maior.toLongLong() >= std::numeric_limits<int>::max())
            throw ErroPrograma(QStringLiteral("Não há mais códigos livres: o maior código já é %1.").arg(maior.toLongLong()));
        return maior.isValid() ? maior.toInt() + 1 : 1;
    };

    for (int i = 0; i < pendentes.size(); ++i) {
        const Pagamento& p = pendentes.at(i);
        if (progresso && i % 50 == 0)
            progresso(i, static_cast<int>(pendentes.size()));
        const auto termo = termos.constFind(p.forma);
        if (termo == termos.constEnd())
            continue;
        const Liquidacao liquidacao = liquidacaoDoCartao(p.forma, p.valor, p.vencimento, *termo);
        if (liquidacao.recebimentos.isEmpty())
            continue;
        try {
            unidade.emPontoDeSalvamento([&] {
                const Recebimento& primeiro = liquidacao.recebimentos.first();
                ComandoFirebird& reivindicar = liquidacao.parcelada ? primeiraParcela : liquidar;
                if (reivindicar.executar({QVariant::fromValue(primeiro.valor), primeiro.data, competenciaDaData(primeiro.data), p.codigo}) == 0)
                    throw JaTomada();
                for (const Recebimento& parcela : liquidacao.recebimentos.mid(1)) {
                    // Expanded before (a settlement undone by hand): nothing twice.
                    if (parcelaExiste.consultar({p.estacao, p.pedido, p.forma, QVariant::fromValue(p.valor), p.vencimento, parcela.parcela})
                            .linhas.at(0).at(0).toInt() > 0)
                        continue;
                    inserir.executar({p.estacao, p.pedido, p.forma, QVariant::fromValue(p.valor), parcela.parcela, parcela.data,
                                      QVariant::fromValue(parcela.valor), competenciaDaData(parcela.data), chaveDaParcela(p, parcela.parcela),
                                      p.vencimento});
                }
            });
        } catch (const JaTomada&) {
        } catch (const ErroPrograma& erro) {
            const auto* doBanco = dynamic_cast<const ErroBanco*>(&erro);
            if (doBanco && emUsoPorOutraEstacao(*doBanco))
                continue;
            resultado.falhas << QStringLiteral("Pedido %1/%2 (%3): %4").arg(p.estacao).arg(p.pedido).arg(p.forma, erro.mensagem());
        }
    }
    unidade.commit();
    lista.refresh();
    lista.first();
    return resultado;
}
