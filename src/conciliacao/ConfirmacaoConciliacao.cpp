#include "ConfirmacaoConciliacao.h"

#include "AvisoFirebird.h"
#include "ConexaoFirebird.h"
#include "ErroBanco.h"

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

// Runs the update; 0 rows when the row no longer holds the values, or another station holds it
// past the wait (its change will not be what was read).
int gravarSeAinda(ComandoFirebird& comando, const QList<QVariant>& parametros)
{
    try {
        return comando.executar(parametros);
    } catch (const ErroBanco& erro) {
        if (codigoDeRegistroEmUso(erro.codigo()))
            return 0;
        throw;
    }
}

} // namespace

ResultadoGravacao confirmarConciliacao(ConexaoFirebird& conexao, const ParcelasDoPeriodo& esperadas, const ResultadoConciliacao& resultado,
                                       int codExtrato, const QString& usuario)
{
    ResultadoGravacao gravacao;
    TransacaoFirebird t(conexao);
    ComandoFirebird jaLigado = t.preparar(QStringLiteral("select CODEXTRATO, NUMLINHA from CONCILIACOESCARTAO where CODPAGPED = ?"));
    ComandoFirebird gravar = t.preparar(QStringLiteral("update PAGPEDID set VALORPAGO = ?, DATAPAGTO = ?") + AindaComOsValores);
    ComandoFirebird ligar = t.preparar(QStringLiteral(
        "insert into CONCILIACOESCARTAO (CODPAGPED, CODEXTRATO, NUMLINHA, ESTADO, VALORPAGOANTES, DATAPAGTOANTES,"
        " VALORPAGOCONCILIADO, DATAPAGTOCONCILIADO, CONFIRMADOEM, CONFIRMADOPOR) values (?, ?, ?, ?, ?, ?, ?, ?, current_timestamp, ?)"));
    for (qsizetype i = 0; i < resultado.parcelas.size() && i < esperadas.parcelas.size(); ++i) {
        const ResultadoParcela& r = resultado.parcelas.at(i);
        const int codigo = esperadas.parcelas.at(i).codPagPed;
        if (!r.gravar || !r.dataReal.isValid() || codigo == 0 || !esperadas.lidos.contains(codigo))
            continue;
        const auto ligado = jaLigado.consultar({codigo});
        if (!ligado.linhas.isEmpty()) {
            gravacao.recusados.append({codigo, QStringLiteral("O pagamento %1 já foi conciliado com a linha %2 de outro extrato; "
                                                              "desfaça aquela conciliação antes.")
                                                   .arg(codigo)
                                                   .arg(ligado.linhas.at(0).at(1).toInt())});
            continue;
        }
        const ValoresDoPagamento& antes = esperadas.lidos.value(codigo);
        if (gravarSeAinda(gravar, {QVariant::fromValue(r.liquidoReal), r.dataReal, codigo, antes.valorPago, antes.dataPagto}) == 0) {
            gravacao.recusados.append({codigo, mudouNoServidor(codigo)});
            continue;
        }
        ligar.executar({codigo, codExtrato, r.linhaPagamento, textoDoEstado(r.estado), antes.valorPago, antes.dataPagto,
                        QVariant::fromValue(r.liquidoReal), r.dataReal, usuario.left(30)});
        ++gravacao.gravados;
    }
    t.commit();
    return gravacao;
}

ResultadoGravacao desfazerConciliacao(ConexaoFirebird& conexao, int codExtrato)
{
    ResultadoGravacao gravacao;
    TransacaoFirebird t(conexao);
    ComandoFirebird restaurar = t.preparar(QStringLiteral("update PAGPEDID set VALORPAGO = ?, DATAPAGTO = ?") + AindaComOsValores);
    ComandoFirebird desligar = t.preparar(QStringLiteral("delete from CONCILIACOESCARTAO where CODPAGPED = ?"));
    const auto ligados = t.consultar(QStringLiteral("select CODPAGPED, VALORPAGOANTES, DATAPAGTOANTES, VALORPAGOCONCILIADO,"
                                                    " DATAPAGTOCONCILIADO from CONCILIACOESCARTAO where CODEXTRATO = ? order by CODPAGPED"),
                                     {codExtrato});
    for (const auto& l : ligados.linhas) {
        const int codigo = l.at(0).toInt();
        if (gravarSeAinda(restaurar, {l.at(1), l.at(2), codigo, l.at(3), l.at(4)}) == 0) {
            gravacao.recusados.append({codigo, QStringLiteral("O pagamento %1 foi alterado depois da conciliação e ficou como está, "
                                                              "ainda conciliado. Confira-o em \"Contas a Receber\".")
                                                   .arg(codigo)});
            continue;
        }
        desligar.executar({codigo});
        ++gravacao.gravados;
    }
    t.commit();
    return gravacao;
}
