/*
 * Builds the import preview of a bank statement file. It checks the file's texts, asks whether the
 * same content was imported before, and then classifies every transaction of every account. For
 * each account it first gathers the distinct identifiers and fetches the stored rows that carry
 * them. Fetch and lookup both key on fitidComparado, so identifiers the server treats as equal
 * fall together.
 */
#include "PreviaExtratoBancario.h"

#include "ArquivoUnico.h"
#include "ConexaoFirebird.h"
#include "IdentidadeLancamento.h"
#include "TextoSql.h"

#include <QHash>
#include <QSet>

namespace {

// A statement with this many identifiers stays far below the server's limits on its length and
// on the items of a list.
constexpr int IdentificadoresPorConsulta = 1000;

// The stored transactions of the account with these identifiers, by identifier as the server
// compares it.
QHash<QString, QList<LancamentoGravado>> gravadosDaConta(TransacaoFirebird& t, const ContaBancaria& conta, const QStringList& fitids)
{
    QHash<QString, QList<LancamentoGravado>> gravados;
    // Each query takes at most IdentificadoresPorConsulta identifiers: 2500 give three queries of
    // 1000, 1000 and 500, and an empty list runs none and returns an empty hash.
    for (qsizetype inicio = 0; inicio < fitids.size(); inicio += IdentificadoresPorConsulta) {
        QStringList literais;
        for (const QString& fitid : fitids.mid(inicio, IdentificadoresPorConsulta))
            literais << entreAspas(fitid);
        const auto r = t.consultar(QStringLiteral("select FITID, DATA, VALOR from LANCAMENTOSBANCARIOS"
                                                  " where BANCO = ? and AGENCIA = ? and CONTA = ? and FITID in (%1) order by DATA, VALOR")
                                       .arg(literais.join(QLatin1Char(','))),
                                   {conta.banco, conta.agencia, conta.conta});
        // Keyed by the stored text as fitidComparado gives it, so the file's identifiers, passed
        // through the same function, find it. Within a key the rows keep the query's order by day
        // and amount.
        for (const auto& l : r.linhas)
            gravados[fitidComparado(l.at(0).toString())] << LancamentoGravado{l.at(1).toDate(), l.at(2).value<Dinheiro>()};
    }
    return gravados;
}

} // namespace

PreviaExtratoBancario previaExtratoBancario(ConexaoFirebird& conexao, const ArquivoBancario& arquivo)
{
    // Checked before the transaction opens, so a bad text raises ErroExtrato before anything is
    // read.
    conferirArquivoBancario(arquivo);
    TransacaoFirebird t(conexao);
    PreviaExtratoBancario previa;
    previa.importadoAntes = importacaoAnterior(t, QStringLiteral("EXTRATOSBANCARIOS"), arquivo.impressao);

    // Shared by all accounts of the file. Each identity is inserted only after its transaction is
    // judged, so only earlier transactions make a repeat.
    QSet<IdentidadeLancamento> vistos;
    for (qsizetype c = 0; c < arquivo.contas.size(); ++c) {
        const ContaOfx& conta = arquivo.contas.at(c);
        QStringList fitids;
        for (const LancamentoOfx& l : conta.lancamentos)
            fitids << fitidComparado(l.fitid);
        // A repeated identifier takes one place in the query's list.
        fitids.removeDuplicates();
        const auto gravados = gravadosDaConta(t, contaComparada(conta), fitids);
        for (qsizetype i = 0; i < conta.lancamentos.size(); ++i) {
            const LancamentoOfx& l = conta.lancamentos.at(i);
            LancamentoNaPrevia p{static_cast<int>(c), static_cast<int>(i), SituacaoNaPrevia::Novo, {}};
            const QList<LancamentoGravado> mesmoFitid = gravados.value(fitidComparado(l.fitid));
            const bool jaGravado = std::any_of(mesmoFitid.begin(), mesmoFitid.end(),
                                               [&](const LancamentoGravado& g) { return g.data == l.data && g.valor == l.valor; });
            // The order of the tests sets precedence. A FITID stored with another amount that
            // appears twice in the file gives EmConflito the first time and RepetidoNoArquivo the
            // second.
            if (jaGravado)
                p.situacao = SituacaoNaPrevia::JaImportado;
            else if (vistos.contains(identidadeDe(conta, l)))
                p.situacao = SituacaoNaPrevia::RepetidoNoArquivo;
            else if (!mesmoFitid.isEmpty()) {
                p.situacao = SituacaoNaPrevia::EmConflito;
                p.gravados = mesmoFitid;
            }
            vistos.insert(identidadeDe(conta, l));
            previa.lancamentos << p;
        }
    }
    return previa;
}
