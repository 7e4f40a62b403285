/*
 * Picks, for each account, the SALDOSBANCARIOS row that is latest on or before ate. The subquery
 * drops a row when the same account has another, up to ate, with a later day or with the same day
 * and a higher CODEXTRATO.
 */
#include "SaldoDoBanco.h"

#include "ConexaoFirebird.h"

QList<SaldoBancario> saldoDoBanco(ConexaoFirebird& conexao, const QDate& ate)
{
    // Example with ate on the 15th: rows of the 10th (extract 5), the 12th (extract 3) and the
    // 12th (extract 7) keep only the 12th, extract 7.
    const auto r = conexao.consultar(
        QStringLiteral("select S.BANCO, S.AGENCIA, S.CONTA, S.DATA, S.SALDO from SALDOSBANCARIOS S"
                       " where S.DATA <= ? and not exists (select 1 from SALDOSBANCARIOS T"
                       " where T.BANCO = S.BANCO and T.AGENCIA = S.AGENCIA and T.CONTA = S.CONTA and T.DATA <= ?"
                       " and (T.DATA > S.DATA or (T.DATA = S.DATA and T.CODEXTRATO > S.CODEXTRATO)))"
                       " order by S.BANCO, S.AGENCIA, S.CONTA"),
        {ate, ate});
    QList<SaldoBancario> saldos;
    for (const auto& l : r.linhas)
        saldos << SaldoBancario{{l.at(0).toString(), l.at(1).toString(), l.at(2).toString()}, l.at(3).toDate(), l.at(4).value<Dinheiro>()};
    return saldos;
}
