/*
 * Prevents the same file from being imported twice, keyed by its fingerprint in an IMPRESSAO
 * column. gravarArquivoUmaVez refuses a fingerprint that is already stored, picks the next key
 * from the table's maximum, and calls inserir. On a duplicate key it checks the fingerprint again,
 * since a concurrent import of the same file would explain the clash. Otherwise it retries, for up
 * to 11 attempts in all.
 */
#include "ArquivoUnico.h"

#include "Chaves.h"
#include "ConexaoFirebird.h"
#include "ErroBanco.h"
#include "GravacaoConcorrente.h"

#include <QDateTime>

std::optional<QString> importacaoAnterior(TransacaoFirebird& t, const QString& tabela, const QByteArray& impressao)
{
    // The fingerprint bytes are compared as a Latin-1 string; with no matching row the result is
    // nullopt.
    const auto r = t.consultar(QStringLiteral("select IMPORTADOEM, USUARIO from %1 where IMPRESSAO = ?").arg(tabela),
                               {QString::fromLatin1(impressao)});
    if (r.linhas.isEmpty())
        return std::nullopt;
    const QDateTime quando = r.linhas.at(0).at(0).toDateTime();
    return QStringLiteral("Este extrato já foi importado em %1 às %2 por %3.")
        .arg(quando.date().toString(QStringLiteral("dd/MM/yyyy")), quando.time().toString(QStringLiteral("HH:mm")),
             r.linhas.at(0).at(1).toString());
}

int gravarArquivoUmaVez(TransacaoFirebird& t, const QString& tabela, const QString& colunaChave, const QByteArray& impressao,
                        const std::function<void(int chave)>& inserir)
{
    if (const auto anterior = importacaoAnterior(t, tabela, impressao))
        throw ErroPrograma(*anterior);
    for (int tentativa = 0;; ++tentativa) {
        // The key is re-read on every attempt, so a key taken by another writer is passed over.
        const int chave = chaveSeguinte(t.consultar(QStringLiteral("select max(%1) from %2").arg(colunaChave, tabela)).linhas.at(0).at(0));
        try {
            inserir(chave);
            return chave;
        } catch (const ErroBanco& erro) {
            if (!chaveRepetida(erro))
                throw;
            if (const auto anterior = importacaoAnterior(t, tabela, impressao))
                throw ErroPrograma(*anterior);
            // Attempts 0 through 10 each get a try, so the eleventh duplicate is rethrown
            // unchanged.
            if (tentativa >= 10)
                throw;
        }
    }
}
