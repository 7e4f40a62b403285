/*
 * Inserts payables straight through the Firebird client interface, with the values InsercaoContas
 * uses. Mensagem lays out the statement's input message once from its metadata, recording each
 * parameter's data and null-indicator offsets. Each row then overwrites fields in that one buffer
 * before execute reads it. The whole batch runs inside chamar, in one transaction committed at the
 * end.
 */
#include "InsercaoCliente.h"

#include <cstring>
#include <vector>

using namespace Firebird;

namespace {

// Firebird counts dates from 17 November 1858, Julian day 2400001.
constexpr qint64 DiaJulianoZero = 2400001;

// The input message of the insert, with where each value goes in it.
class Mensagem
{
public:
    // The buffer is sized once to the full message length, and offsets are indexed by parameter
    // position.
    Mensagem(ThrowStatusWrapper* status, IMessageMetadata* metadados)
        : buffer_(metadados->getMessageLength(status))
    {
        const unsigned quantos = metadados->getCount(status);
        for (unsigned i = 0; i < quantos; ++i) {
            deslocamentos_.push_back(metadados->getOffset(status, i));
            nulos_.push_back(metadados->getNullOffset(status, i));
        }
    }

    unsigned char* dados() { return buffer_.data(); }

    template <typename T>
    void valor(unsigned i, T v)
    {
        marcarNulo(i, false);
        // memcpy avoids alignment assumptions; T must match the parameter's declared type and
        // size, since nothing here checks it.
        std::memcpy(buffer_.data() + deslocamentos_[i], &v, sizeof v);
    }
    void texto(unsigned i, const QString& v)
    {
        const QByteArray utf8 = v.toUtf8();
        // Written as a varchar: a 16-bit length prefix, then the UTF-8 bytes, so "Pago" gives
        // length 4. The length counts bytes, not characters.
        const auto tamanho = static_cast<unsigned short>(utf8.size());
        valor(i, tamanho);
        std::memcpy(buffer_.data() + deslocamentos_[i] + sizeof tamanho, utf8.constData(), tamanho);
    }
    // Example: 17 November 1858 becomes 0, and each later day adds one.
    void data(unsigned i, const QDate& v) { valor(i, static_cast<ISC_DATE>(v.toJulianDay() - DiaJulianoZero)); }
    void marcarNulo(unsigned i, bool nulo)
    {
        // Firebird reads -1 as null and 0 as a present value.
        const short indicador = nulo ? -1 : 0;
        std::memcpy(buffer_.data() + nulos_[i], &indicador, sizeof indicador);
    }

private:
    std::vector<unsigned char> buffer_;
    std::vector<unsigned> deslocamentos_;
    std::vector<unsigned> nulos_;
};

} // namespace

InsercaoCliente::InsercaoCliente(const QString& arquivo)
    : cliente_(arquivo)
{
}

void InsercaoCliente::inserirContas(int primeiro, int quantas)
{
    cliente_.chamar([&](ThrowStatusWrapper* status) {
        ITransaction* transacao = cliente_.iniciarTransacao(status);
        // Dialect 3; statement length 0 lets the library read the text up to its terminating zero.
        IStatement* comando = cliente_.anexo()->prepare(
            status, transacao, 0,
            "insert into CTAPAGAR (CODCTAPAGAR, CODPLANOCT, DESCRICAO, VALOR, VENCIMENTO, DATAPAGTO, VALORPAGO, SITUACAO, "
            "COMPETENCIA) values (?, 0, ?, ?, ?, ?, ?, ?, ?)",
            3, IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata* metadados = comando->getInputMetadata(status);
        Mensagem m(status, metadados);
        const QDate inicio(2025, 1, 1);
        for (int codigo = primeiro; codigo < primeiro + quantas; ++codigo) {
            const QDate vencimento = inicio.addDays(codigo % 365);
            const bool paga = codigo % 3 != 0;
            // VALOR and VALORPAGO go as a 64-bit count of cents, so codigo 10 sends 370.
            const qint64 centavos = static_cast<qint64>(codigo) * 37;
            m.valor(0, static_cast<ISC_LONG>(codigo));
            m.texto(1, QStringLiteral("Despesa número %1").arg(codigo));
            m.valor(2, centavos);
            m.data(3, vencimento);
            // valor clears the null flag, so marcarNulo must come after it on each row to make
            // DATAPAGTO and VALORPAGO null for unpaid payables.
            m.data(4, vencimento);
            m.marcarNulo(4, !paga);
            m.valor(5, centavos);
            m.marcarNulo(5, !paga);
            m.texto(6, paga ? QStringLiteral("Pago") : QStringLiteral("Aguardar atualização"));
            m.texto(7, vencimento.toString(QStringLiteral("MM/yyyy")));
            // The one buffer is reused, and every field is rewritten each iteration, so no value
            // carries over from the previous row.
            comando->execute(status, transacao, metadados, m.dados(), nullptr, nullptr);
        }
        // The metadata is released before the statement is freed, and the commit comes last so
        // that all rows become visible together.
        metadados->release();
        comando->free(status);
        transacao->commit(status);
    });
}
