/*
 * Runs a select through the Firebird client interface and reduces it to a row count and a sum of
 * one column's raw values. It finds the column by alias in the output metadata. It then fetches
 * every row into one reused buffer and reads only that column's null indicator and value.
 */
#include "LeituraCliente.h"

#include <cstring>
#include <vector>

using namespace Firebird;

LeituraCliente::LeituraCliente(const QString& arquivo)
    : cliente_(arquivo)
{
}

LeituraCliente::Resultado LeituraCliente::ler(const QString& sql, const QString& colunaValor)
{
    return cliente_.chamar([&](ThrowStatusWrapper* status) {
        Resultado resultado;
        ITransaction* transacao = cliente_.iniciarTransacao(status);
        IStatement* comando = cliente_.anexo()->prepare(status, transacao, 0, sql.toUtf8().constData(), 3,
                                                        IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata* metadados = comando->getOutputMetadata(status);
        const unsigned colunas = metadados->getCount(status);
        unsigned valor = 0;
        // The alias comparison is exact and case-sensitive, and the first match wins.
        while (valor < colunas && QString::fromUtf8(metadados->getAlias(status, valor)) != colunaValor)
            ++valor;
        // chamar catches only FbException, so this runtime_error reaches the caller unchanged.
        if (valor == colunas)
            throw std::runtime_error("a consulta não traz a coluna do valor");
        const unsigned deslocamento = metadados->getOffset(status, valor);
        const unsigned deslocamentoNulo = metadados->getNullOffset(status, valor);
        std::vector<unsigned char> mensagem(metadados->getMessageLength(status));
        IResultSet* cursor = comando->openCursor(status, transacao, nullptr, nullptr, metadados, 0);
        while (cursor->fetchNext(status, mensagem.data()) == IStatus::RESULT_OK) {
            ++resultado.linhas;
            short nulo;
            std::memcpy(&nulo, mensagem.data() + deslocamentoNulo, sizeof nulo);
            // Null values still count as rows but add nothing to the sum.
            if (!nulo) {
                qint64 centavos;
                // Reads 8 bytes as the scaled integer, so a NUMERIC(15,2) value of 12.34 arrives
                // as 1234.
                std::memcpy(&centavos, mensagem.data() + deslocamento, sizeof centavos);
                resultado.somaCentavos += centavos;
            }
        }
        cursor->close(status);
        metadados->release();
        comando->free(status);
        transacao->commit(status);
        return resultado;
    });
}
