/*
 * Writes and undoes bank reconciliations, each in one transaction. confirmarConciliacaoBancaria
 * builds a Confirmacao, which prepares its statements once, and hands it each bank line paired
 * with its match. Each confirmar inserts the link into CONCILIACOESBANCARIAS first, then writes or
 * locks the matched row, and takes the link back out when the row no longer holds what
 * CandidatosDoPeriodo read. desfazerConciliacaoBancaria restores settled payables from the values
 * stored in the link, then deletes the link. Refusals are collected while the other lines still
 * commit; an unrecognised database error leaves before the commit.
 */
#include "ConfirmacaoBancaria.h"

#include "AvisoFirebird.h"
#include "ConexaoFirebird.h"
#include "ErroBanco.h"
#include "GravacaoConcorrente.h"

#include <algorithm>

namespace {

// The row holds these values (is not distinct from: NULL as a value).
const QString ContaComOsValores = QStringLiteral(
    " where CODCTAPAGAR = ? and DATAPAGTO is not distinct from ? and VALORPAGO is not distinct from ?"
    " and SITUACAO is not distinct from ? and SITUACAOORIGINAL is not distinct from ?");

// The four values in the order ContaComOsValores, the update's set list and the link's before and
// after columns all take them: payment date, amount paid, status, original status.
QList<QVariant> comoParametros(const ValoresDaConta& v)
{
    return {v.dataPagto, v.valorPago, v.situacao, v.situacaoOriginal};
}

// "de 05/03/2026, de -1.234,56", to follow "o lançamento".
QString diaEValor(const LancamentoBancario& l)
{
    return QStringLiteral("de %1, de %2").arg(l.data.toString(QStringLiteral("dd/MM/yyyy")), l.valor.formatado());
}

// Names the matched row for refusal messages. Payables of both kinds read alike, and Nenhuma gives
// an empty text because the caller skips it.
QString doPar(const CorrespondenciaBancaria& c)
{
    switch (c.tipo) {
    case TipoCorrespondencia::ContaEmAberto:
    case TipoCorrespondencia::ContaPaga:
        return QStringLiteral("a conta a pagar %1").arg(c.codigo);
    case TipoCorrespondencia::RecebimentoManual:
        return QStringLiteral("o recebimento %1").arg(c.codigo);
    case TipoCorrespondencia::DepositoAdquirente:
        return QStringLiteral("o depósito de %1 em %2").arg(c.adquirente, c.dataDoPar.toString(QStringLiteral("dd/MM/yyyy")));
    case TipoCorrespondencia::Nenhuma:
        break;
    }
    return QString();
}

// One confirmation inside the transaction: the link first (its unique keys tell a line, payable,
// receivable or deposit linked meanwhile), then the row, written or held only where it still
// holds what was read; a row that does not takes its link back out. Gives why it was refused, or
// nothing.
class Confirmacao
{
public:
    // Holds the candidates by reference, so they must outlive this object; the statements are
    // prepared once and reused for every line.
    Confirmacao(TransacaoFirebird& t, const CandidatosDoPeriodo& candidatos, const QString& usuario)
        : candidatos_(candidatos)
        , usuario_(usuario.left(30))
        , ligar_(t.preparar(QStringLiteral(
              "insert into CONCILIACOESBANCARIAS (CODLANCAMENTO, TIPO, CODCTAPAGAR, CODPAGPED, ADQUIRENTE, DATADEPOSITO, DATAPAGTOANTES,"
              " VALORPAGOANTES, SITUACAOANTES, SITUACAOORIGINALANTES, DATAPAGTOCONCILIADO, VALORPAGOCONCILIADO, SITUACAOCONCILIADA,"
              " SITUACAOORIGINALCONCILIADA, CONFIRMADOEM, CONFIRMADOPOR) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, current_timestamp, ?)")))
        , desligar_(t.preparar(QStringLiteral("delete from CONCILIACOESBANCARIAS where CODLANCAMENTO = ?")))
        , quitar_(t.preparar(QStringLiteral("update CTAPAGAR set DATAPAGTO = ?, VALORPAGO = ?, SITUACAO = ?, SITUACAOORIGINAL = ?")
                             + ContaComOsValores))
        , conferirConta_(t.preparar(QStringLiteral("select CODCTAPAGAR from CTAPAGAR") + ContaComOsValores + QStringLiteral(" with lock")))
        , conferirRecebimento_(t.preparar(QStringLiteral("select CODPAGPED from PAGPEDID where CODPAGPED = ? and DATAPAGTO is not distinct from ?"
                                                         " and VALORPAGO is not distinct from ? with lock")))
    {
    }

    QString confirmar(const LancamentoBancario& l, const CorrespondenciaBancaria& c)
    {
        // Receivables are looked up among those read by CODPAGPED; every other type is looked up
        // among the payables read by CODCTAPAGAR.
        const QHash<int, ValoresDaConta>& lidos =
            c.tipo == TipoCorrespondencia::RecebimentoManual ? candidatos_.recebimentosLidos : candidatos_.contasLidas;
        // A deposit has no row of its own, so it skips the lookup and keeps empty before values.
        const bool temLinha = c.tipo != TipoCorrespondencia::DepositoAdquirente;
        if (temLinha && !lidos.contains(c.codigo))
            return QStringLiteral("O lançamento %1 não foi conciliado: %2 não está entre as lidas para a conciliação.").arg(diaEValor(l), doPar(c));
        const ValoresDaConta antes = temLinha ? lidos.value(c.codigo) : ValoresDaConta{};
        // Settling a payable paid already would lose its payment; linking one not paid would say it was.
        if (c.tipo == TipoCorrespondencia::ContaEmAberto && !antes.dataPagto.isNull())
            return QStringLiteral("O lançamento %1 não foi conciliado: %2 já estava paga quando foi lida.").arg(diaEValor(l), doPar(c));
        if (c.tipo == TipoCorrespondencia::ContaPaga && antes.dataPagto.isNull())
            return QStringLiteral("O lançamento %1 não foi conciliado: %2 não estava paga quando foi lida.").arg(diaEValor(l), doPar(c));
        // Only a payable settled here gets after values; for the other types they stay empty,
        // because their row is not written.
        ValoresDaConta depois;
        if (c.tipo == TipoCorrespondencia::ContaEmAberto)
            depois = {l.data, QVariant::fromValue(l.valor < Dinheiro() ? -l.valor : l.valor), QStringLiteral("Pago"), antes.situacao};

        const bool deConta = c.tipo == TipoCorrespondencia::ContaEmAberto || c.tipo == TipoCorrespondencia::ContaPaga;
        // Fifteen parameters in the insert's order: the line and its stored type; the payable or
        // receivable code, only one of which is set; for a deposit, the acquirer (cut to 40
        // characters) and the deposit day; then the before values, the after values and the user.
        QList<QVariant> ligacao{l.codigo, tipoGravado(c.tipo), deConta ? QVariant(c.codigo) : QVariant(),
                                c.tipo == TipoCorrespondencia::RecebimentoManual ? QVariant(c.codigo) : QVariant(),
                                c.tipo == TipoCorrespondencia::DepositoAdquirente ? QVariant(c.adquirente.left(40)) : QVariant(),
                                c.tipo == TipoCorrespondencia::DepositoAdquirente ? QVariant(c.dataDoPar) : QVariant()};
        ligacao << comoParametros(antes) << comoParametros(depois) << usuario_;
        try {
            ligar_.executar(ligacao);
        } catch (const ErroBanco& erro) {
            // Only the errors that these two checks recognise become a refusal; any other error
            // propagates past the commit.
            if (!chaveRepetida(erro) && !codigoDeRegistroEmUso(erro.codigo()))
                throw;
            return QStringLiteral("O lançamento %1 não foi conciliado: ele ou %2 já foi conciliado em outra estação. "
                                  "Leia a conciliação de novo.")
                .arg(diaEValor(l), doPar(c));
        }
        if (aindaComoLida(c, antes, depois))
            return QString();
        // The link was inserted in this same transaction, so removing it leaves only this line
        // unreconciled while the rest of the batch still commits.
        desligar_.executar({l.codigo});
        return QStringLiteral("O lançamento %1 não foi conciliado: %2 foi alterado em outra estação depois de lido e ficou como está. "
                              "Leia a conciliação de novo para conferi-lo.")
            .arg(diaEValor(l), doPar(c));
    }

private:
    // Settles the payable, or holds the row that is only linked, where it still holds what was read.
    bool aindaComoLida(const CorrespondenciaBancaria& c, const ValoresDaConta& antes, const ValoresDaConta& depois)
    {
        switch (c.tipo) {
        case TipoCorrespondencia::ContaEmAberto:
            // The where clause repeats the values that were read, so the update touches the
            // payable only if nothing changed it; exactly one row updated counts as success.
            return gravarSeAinda(quitar_, comoParametros(depois) << c.codigo << comoParametros(antes)) == 1;
        case TipoCorrespondencia::ContaPaga:
            // A paid payable or a receivable is not written, only locked while it still matches
            // what was read.
            return segura(conferirConta_, QList<QVariant>{c.codigo} << comoParametros(antes));
        case TipoCorrespondencia::RecebimentoManual:
            return segura(conferirRecebimento_, {c.codigo, antes.dataPagto, antes.valorPago});
        case TipoCorrespondencia::DepositoAdquirente:
        case TipoCorrespondencia::Nenhuma:
            break;
        }
        return true;
    }

    // Holds the row until the end of the transaction, where it still holds the values: no station
    // changes it while it is being linked.
    static bool segura(ComandoFirebird& conferir, const QList<QVariant>& parametros)
    {
        // A row locked elsewhere raises an error that codigoDeRegistroEmUso recognises; it counts
        // as not holding the values.
        try {
            return !conferir.consultar(parametros).linhas.isEmpty();
        } catch (const ErroBanco& erro) {
            if (codigoDeRegistroEmUso(erro.codigo()))
                return false;
            throw;
        }
    }

    const CandidatosDoPeriodo& candidatos_;
    QString usuario_;
    ComandoFirebird ligar_;
    ComandoFirebird desligar_;
    ComandoFirebird quitar_;
    ComandoFirebird conferirConta_;
    ComandoFirebird conferirRecebimento_;
};

} // namespace

ResultadoConciliacaoBancaria confirmarConciliacaoBancaria(ConexaoFirebird& conexao, const QList<LancamentoBancario>& lancamentos,
                                                          const QList<CorrespondenciaBancaria>& correspondencias,
                                                          const CandidatosDoPeriodo& candidatos, const QString& usuario)
{
    ResultadoConciliacaoBancaria resultado;
    TransacaoFirebird t(conexao);
    Confirmacao confirmacao(t, candidatos, usuario);
    // Lines and matches are paired by position, and the loop stops at the shorter list.
    for (qsizetype i = 0; i < lancamentos.size() && i < correspondencias.size(); ++i) {
        const CorrespondenciaBancaria& c = correspondencias.at(i);
        if (c.tipo == TipoCorrespondencia::Nenhuma)
            continue;
        const QString recusa = confirmacao.confirmar(lancamentos.at(i), c);
        if (recusa.isEmpty())
            ++resultado.gravados;
        else
            resultado.recusados.append({lancamentos.at(i).codigo, recusa});
    }
    // The transaction is committed once, after every line, so a refused line never undoes the ones
    // that succeeded.
    t.commit();
    return resultado;
}

ResultadoConciliacaoBancaria desfazerConciliacaoBancaria(ConexaoFirebird& conexao, const QList<LancamentoDoPeriodo>& lancamentos)
{
    ResultadoConciliacaoBancaria resultado;
    TransacaoFirebird t(conexao);
    // This is the same statement as the settling update, but here the set list takes the before
    // values and the where clause takes the values the confirmation wrote.
    ComandoFirebird restaurar = t.preparar(QStringLiteral("update CTAPAGAR set DATAPAGTO = ?, VALORPAGO = ?, SITUACAO = ?, SITUACAOORIGINAL = ?")
                                           + ContaComOsValores);
    ComandoFirebird desligar = t.preparar(QStringLiteral("delete from CONCILIACOESBANCARIAS where CODLANCAMENTO = ?"));
    for (const LancamentoDoPeriodo& l : lancamentos) {
        if (!l.conciliacao)
            continue;
        const ConciliacaoGravada& c = *l.conciliacao;
        // Zero rows updated means the payable changed since it was settled, so it keeps both its
        // values and its link.
        if (c.tipo == TipoCorrespondencia::ContaEmAberto
            && gravarSeAinda(restaurar, comoParametros(c.antes) << c.codigo << comoParametros(c.conciliado)) == 0) {
            resultado.recusados.append({l.lancamento.codigo,
                                        QStringLiteral("A conta a pagar %1 foi alterada depois da conciliação e ficou como está, ainda "
                                                       "conciliada com %2. Confira-a em \"Contas a Pagar\".")
                                            .arg(c.codigo)
                                            .arg(QStringLiteral("o lançamento ") + diaEValor(l.lancamento))});
            continue;
        }
        // A row count of zero means the link was already gone. Paid payables, receivables and
        // deposits have nothing to restore, so they come straight here.
        if (desligar.executar({l.lancamento.codigo}) == 0) {
            resultado.recusados.append({l.lancamento.codigo, QStringLiteral("A conciliação do lançamento %1 já tinha sido desfeita em outra estação.")
                                                                 .arg(diaEValor(l.lancamento))});
            continue;
        }
        ++resultado.gravados;
    }
    t.commit();
    return resultado;
}
