/*
 * Gathers everything a bank reconciliation could match within a period widened by a margin on both
 * ends. It collects payables, card acquirers' deposits summed per acquirer and payment day, and
 * manual order receipts, dropping any already linked in CONCILIACOESBANCARIAS. candidatosDoPeriodo
 * widens the dates, then runs the three readers on one connection, each appending to the same
 * CandidatosDoPeriodo. Payables and receipts also keep their raw columns as read, keyed by code,
 * in contasLidas and recebimentosLidos.
 */
#include "CandidatosDoPeriodo.h"

#include "Cartoes.h"
#include "ConexaoFirebird.h"

namespace {

void lerContas(ConexaoFirebird& conexao, const QDate& de, const QDate& ate, CandidatosDoPeriodo& candidatos)
{
    // An unpaid payable counts by its due date and a paid one only by its payment date. A payable
    // due inside the window but paid outside it is therefore left out. Rows come ordered by that
    // effective date, then by code.
    const auto r = conexao.consultar(
        QStringLiteral("select P.CODCTAPAGAR, P.DESCRICAO, P.VALOR, P.VENCIMENTO, P.DATAPAGTO, P.VALORPAGO, P.SITUACAO, P.SITUACAOORIGINAL"
                       " from CTAPAGAR P"
                       " where ((P.DATAPAGTO is null and P.VENCIMENTO between ? and ?) or P.DATAPAGTO between ? and ?)"
                       " and not exists (select 1 from CONCILIACOESBANCARIAS C where C.CODCTAPAGAR = P.CODCTAPAGAR)"
                       " order by coalesce(P.DATAPAGTO, P.VENCIMENTO), P.CODCTAPAGAR"),
        {de, ate, de, ate});
    for (const auto& l : r.linhas) {
        ContaAPagarCandidata c;
        c.codigo = l.at(0).toInt();
        c.descricao = l.at(1).toString();
        c.valor = dinheiroOuZero(l.at(2));
        c.vencimento = l.at(3).toDate();
        // A null DATAPAGTO marks the payable unpaid, and its dataPagamento is then an invalid
        // QDate.
        c.paga = !l.at(4).isNull();
        c.dataPagamento = l.at(4).toDate();
        c.valorPago = dinheiroOuZero(l.at(5));
        candidatos.contas << c;
        // Keeps the four columns exactly as read (payment date, amount paid, SITUACAO,
        // SITUACAOORIGINAL), nulls included, under the payable's code.
        candidatos.contasLidas.insert(c.codigo, {l.at(4), l.at(5), l.at(6), l.at(7)});
    }
}

void lerDepositos(ConexaoFirebird& conexao, const QDate& de, const QDate& ate, CandidatosDoPeriodo& candidatos)
{
    // The date is the expression of the lines' date index (a paid line's is its payment date), so
    // the index serves it.
    const auto r = conexao.consultar(
        QStringLiteral("select E.ADQUIRENTE, L.DATAPAGAMENTO,"
                       " sum(iif(L.TIPO = 'ESTORNO', -abs(L.VALORLIQUIDO), L.VALORLIQUIDO)), sum(iif(L.TIPO = 'ESTORNO', 0, 1))"
                       " from LINHASEXTRATOCARTAO L join EXTRATOSCARTAO E on E.CODEXTRATO = L.CODEXTRATO"
                       " where coalesce(L.DATAPAGAMENTO, L.DATAPREVISTA, L.DATAVENDA) between ? and ? and L.DATAPAGAMENTO is not null"
                       " and L.TIPO in ('PAGAMENTO', 'ANTECIPACAO', 'ESTORNO')"
                       " and not exists (select 1 from CONCILIACOESBANCARIAS C where C.ADQUIRENTE = E.ADQUIRENTE"
                       " and C.DATADEPOSITO = L.DATAPAGAMENTO)"
                       " group by E.ADQUIRENTE, L.DATAPAGAMENTO"
                       " having sum(iif(L.TIPO = 'ESTORNO', 0, 1)) > 0"
                       " order by 2, 1"),
        {de, ate});
    // Reversals enter the sum as the negative of their absolute net amount and are left out of the
    // count. Payments of 100 and 50 plus a reversal of 30 on one day give 120 over 2 lines. Days
    // holding only reversals are dropped by the having clause.
    for (const auto& l : r.linhas)
        candidatos.depositos << DepositoAdquirente{l.at(0).toString(), l.at(1).toDate(), dinheiroOuZero(l.at(2)), l.at(3).toInt()};
}

void lerRecebimentos(ConexaoFirebird& conexao, const QDate& de, const QDate& ate, CandidatosDoPeriodo& candidatos)
{
    // Only orders of type 'Pedido' with an amount paid above zero, paid within the window, and not
    // yet reconciled are read.
    const auto r = conexao.consultar(
        QStringLiteral("select A.CODPAGPED, A.FORMAPAG, A.DATAPAGTO, A.VALORPAGO"
                       " from PAGPEDID A join PEDIDOS B on A.ESTACAO = B.ESTACAO and A.NPEDIDO = B.NPEDIDO"
                       " where B.TIPOPEDIDO = 'Pedido' and A.VALORPAGO > 0 and A.DATAPAGTO between ? and ?"
                       " and not exists (select 1 from CONCILIACOESBANCARIAS C where C.CODPAGPED = A.CODPAGPED)"
                       " order by A.DATAPAGTO, A.CODPAGPED"),
        {de, ate});
    for (const auto& l : r.linhas) {
        const QString forma = l.at(1).toString();
        // Only forms classified as ClasseForma::Outra are kept; any other class is skipped.
        if (classeDaForma(forma) != ClasseForma::Outra)
            continue;
        const int codigo = l.at(0).toInt();
        candidatos.recebimentos << RecebimentoManual{codigo, forma.trimmed(), l.at(2).toDate(), dinheiroOuZero(l.at(3))};
        // The two empty places stand for columns that receipts do not read.
        candidatos.recebimentosLidos.insert(codigo, {l.at(2), l.at(3), {}, {}});
    }
}

} // namespace

CandidatosDoPeriodo candidatosDoPeriodo(ConexaoFirebird& conexao, const QDate& de, const QDate& ate, int margemDias)
{
    // With de = 2025-06-10 and margemDias = 3, the readers search from 2025-06-07.
    const QDate inicio = de.addDays(-margemDias);
    const QDate fim = ate.addDays(margemDias);
    CandidatosDoPeriodo candidatos;
    lerContas(conexao, inicio, fim, candidatos);
    lerDepositos(conexao, inicio, fim, candidatos);
    lerRecebimentos(conexao, inicio, fim, candidatos);
    return candidatos;
}
