/*
 * Reads the bank lines of a period, each with its stored reconciliation if it has one. It
 * translates reconciliation types to and from the texts stored in CONCILIACOESBANCARIAS.
 */
#include "LancamentosDoPeriodo.h"

#include "ConexaoFirebird.h"
#include "ErroPrograma.h"

#include <utility>

namespace {

const QList<std::pair<TipoCorrespondencia, QString>>& tiposGravados()
{
    static const QList<std::pair<TipoCorrespondencia, QString>> tipos = {
        {TipoCorrespondencia::ContaEmAberto, QStringLiteral("CONTAEMABERTO")},
        {TipoCorrespondencia::ContaPaga, QStringLiteral("CONTAPAGA")},
        {TipoCorrespondencia::DepositoAdquirente, QStringLiteral("DEPOSITO")},
        {TipoCorrespondencia::RecebimentoManual, QStringLiteral("RECEBIMENTO")},
    };
    return tipos;
}

} // namespace

QString tipoGravado(TipoCorrespondencia tipo)
{
    // Nenhuma has no stored text, so it falls through to the empty string.
    for (const auto& [t, texto] : tiposGravados())
        if (t == tipo)
            return texto;
    return QString();
}

TipoCorrespondencia tipoDoGravado(const QString& texto)
{
    for (const auto& [t, gravado] : tiposGravados())
        if (gravado == texto)
            return t;
    // An unknown stored text stops the read instead of being guessed.
    throw ErroPrograma(QStringLiteral("Tipo de conciliação bancária desconhecido no banco: \"%1\".").arg(texto));
}

QList<LancamentoDoPeriodo> lancamentosDoPeriodo(ConexaoFirebird& conexao, const QDate& de, const QDate& ate)
{
    // A left join, so lines without a link come back with every C column null. Rows are ordered by
    // day, then by code.
    const auto r = conexao.consultar(
        QStringLiteral("select L.CODLANCAMENTO, L.DATA, L.VALOR, L.NOME, L.MEMO, L.DOCUMENTO, L.BANCO, L.AGENCIA, L.CONTA, L.FITID, L.TIPO,"
                       " C.TIPO, coalesce(C.CODCTAPAGAR, C.CODPAGPED), C.ADQUIRENTE, C.DATADEPOSITO,"
                       " C.DATAPAGTOANTES, C.VALORPAGOANTES, C.SITUACAOANTES, C.SITUACAOORIGINALANTES,"
                       " C.DATAPAGTOCONCILIADO, C.VALORPAGOCONCILIADO, C.SITUACAOCONCILIADA, C.SITUACAOORIGINALCONCILIADA,"
                       " C.CONFIRMADOEM, C.CONFIRMADOPOR"
                       " from LANCAMENTOSBANCARIOS L left join CONCILIACOESBANCARIAS C on C.CODLANCAMENTO = L.CODLANCAMENTO"
                       " where L.DATA between ? and ? order by L.DATA, L.CODLANCAMENTO"),
        {de, ate});
    QList<LancamentoDoPeriodo> lancamentos;
    for (const auto& v : r.linhas) {
        LancamentoDoPeriodo l;
        l.lancamento = {v.at(0).toInt(), v.at(1).toDate(), v.at(2).value<Dinheiro>(), v.at(3).toString(), v.at(4).toString(), v.at(5).toString()};
        l.conta = {v.at(6).toString(), v.at(7).toString(), v.at(8).toString()};
        l.fitid = v.at(9).toString();
        l.tipo = v.at(10).toString();
        // A null C.TIPO means the line has no reconciliation.
        if (!v.at(11).isNull())
            l.conciliacao = ConciliacaoGravada{tipoDoGravado(v.at(11).toString()), v.at(12).toInt(), v.at(13).toString(), v.at(14).toDate(),
                                               {v.at(15), v.at(16), v.at(17), v.at(18)}, {v.at(19), v.at(20), v.at(21), v.at(22)},
                                               v.at(23).toDateTime(), v.at(24).toString()};
        lancamentos << l;
    }
    return lancamentos;
}
