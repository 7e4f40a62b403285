/*
 * Writes reconciliation results onto PAGPEDID and records or removes their links in
 * CONCILIACOESCARTAO, one transaction per call. A payment is updated only while it still holds the
 * values read earlier. A changed or already linked payment goes into recusados and is skipped, and
 * the others go on, so the commit keeps what was written.
 */
#include "ConfirmacaoConciliacao.h"

#include "ConexaoFirebird.h"
#include "GravacaoConcorrente.h"

#include <algorithm>

namespace {

// The row is written only while it holds these values (is not distinct from: NULL as a value).
const QString AindaComOsValores =
    QStringLiteral(" where CODPAGPED = ? and VALORPAGO is not distinct from ? and DATAPAGTO is not distinct from ?");

QString mudouNoServidor(int codPagPed)
{
    return QStringLiteral("O pagamento %1 foi alterado em outra estação depois de lido e ficou como está. "
                          "Leia a conciliação de novo para conferi-lo.")
        .arg(codPagPed);
}

} // namespace

ResultadoGravacao confirmarConciliacao(ConexaoFirebird& conexao, const ParcelasDoPeriodo& esperadas, const ResultadoConciliacao& resultado,
                                       const QHash<int, OrigemLinha>& origens, const QString& usuario)
{
    ResultadoGravacao gravacao;
    TransacaoFirebird t(conexao);
    ComandoFirebird gravar = t.preparar(QStringLiteral("update PAGPEDID set VALORPAGO = ?, DATAPAGTO = ?") + AindaComOsValores);
    ComandoFirebird ligar = t.preparar(QStringLiteral(
        "insert into CONCILIACOESCARTAO (CODPAGPED, CODEXTRATO, NUMLINHA, ESTADO, VALORPAGOANTES, DATAPAGTOANTES,"
        " VALORPAGOCONCILIADO, DATAPAGTOCONCILIADO, CONFIRMADOEM, CONFIRMADOPOR) values (?, ?, ?, ?, ?, ?, ?, ?, current_timestamp, ?)"));
    // Results and installments are paired by position, up to the shorter list.
    for (qsizetype i = 0; i < resultado.parcelas.size() && i < esperadas.parcelas.size(); ++i) {
        const ResultadoParcela& r = resultado.parcelas.at(i);
        const int codigo = esperadas.parcelas.at(i).codPagPed;
        // These are skipped without a message: results not marked to write, results without a real
        // date, code 0, payments not read, and results with no known statement line.
        if (!r.gravar || !r.dataReal.isValid() || codigo == 0 || !esperadas.lidos.contains(codigo) || !origens.contains(r.linhaPagamento))
            continue;
        if (const auto ligado = esperadas.ligados.constFind(codigo); ligado != esperadas.ligados.constEnd()) {
            gravacao.recusados.append({codigo, QStringLiteral("O pagamento %1 já foi conciliado com a linha %2 de outro extrato; "
                                                              "desfaça aquela conciliação antes.")
                                                   .arg(codigo)
                                                   .arg(ligado->numLinha)});
            continue;
        }
        const ValoresDoPagamento& antes = esperadas.lidos.value(codigo);
        // New values come first, then the code and the old values for the where clause. Zero rows
        // means the payment changed since it was read.
        if (gravarSeAinda(gravar, {QVariant::fromValue(r.liquidoReal), r.dataReal, codigo, antes.valorPago, antes.dataPagto}) == 0) {
            gravacao.recusados.append({codigo, mudouNoServidor(codigo)});
            continue;
        }
        // A link made since the read holds values this confirmation did not read: the update
        // above already found the row changed. The link's key guards what remains.
        const OrigemLinha& origem = origens.value(r.linhaPagamento);
        // The link keeps both the before and the reconciled values, which desfazerConciliacao
        // later restores from and checks against.
        ligar.executar({codigo, origem.codExtrato, origem.numLinha, textoDoEstado(r.estado), antes.valorPago, antes.dataPagto,
                        QVariant::fromValue(r.liquidoReal), r.dataReal, usuario.left(30)});
        ++gravacao.gravados;
    }
    // Committing after the loop keeps the accepted payments even when others were refused.
    t.commit();
    return gravacao;
}

ResultadoGravacao desfazerConciliacao(ConexaoFirebird& conexao, const QHash<int, LigacaoConciliacao>& ligados)
{
    ResultadoGravacao gravacao;
    TransacaoFirebird t(conexao);
    ComandoFirebird restaurar = t.preparar(QStringLiteral("update PAGPEDID set VALORPAGO = ?, DATAPAGTO = ?") + AindaComOsValores);
    ComandoFirebird desligar = t.preparar(QStringLiteral("delete from CONCILIACOESCARTAO where CODPAGPED = ?"));
    QList<int> codigos = ligados.keys();
    // Sorting the codes gives a fixed order of updates.
    std::sort(codigos.begin(), codigos.end());
    for (const int codigo : codigos) {
        const LigacaoConciliacao& l = ligados.value(codigo);
        // The payment is restored only while it still holds the reconciled values. The parameters
        // are the old values first, then those the where clause checks.
        if (gravarSeAinda(restaurar, {l.antes.valorPago, l.antes.dataPagto, codigo, l.conciliado.valorPago, l.conciliado.dataPagto}) == 0) {
            gravacao.recusados.append({codigo, QStringLiteral("O pagamento %1 foi alterado depois da conciliação e ficou como está, "
                                                              "ainda conciliado. Confira-o em \"Contas a Receber\".")
                                                   .arg(codigo)});
            continue;
        }
        // The link is deleted only after its payment was restored.
        desligar.executar({codigo});
        ++gravacao.gravados;
    }
    t.commit();
    return gravacao;
}
