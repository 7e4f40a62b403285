#include "LeituraCliente.h"

#include <firebird/Interface.h>

#include <cstring>
#include <stdexcept>
#include <vector>

using namespace Firebird;

namespace {

// The client library's error as an exception the bench's caller prints.
[[noreturn]] void relancar(IMaster* master, const FbException& erro)
{
    char texto[1024];
    master->getUtilInterface()->formatStatus(texto, sizeof texto, erro.getStatus());
    throw std::runtime_error(texto);
}

} // namespace

LeituraCliente::LeituraCliente(const QString& arquivo)
    : master_(fb_get_master_interface())
    , status_(master_->getStatus())
{
    ThrowStatusWrapper status(status_);
    try {
        IXpbBuilder* dpb = master_->getUtilInterface()->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&status, isc_dpb_user_name, "SYSDBA");
        dpb->insertString(&status, isc_dpb_lc_ctype, "UTF8");
        IProvider* provedor = master_->getDispatcher();
        anexo_ = provedor->attachDatabase(&status, arquivo.toLocal8Bit().constData(), dpb->getBufferLength(&status),
                                          dpb->getBuffer(&status));
        provedor->release();
        dpb->dispose();
    } catch (const FbException& erro) {
        relancar(master_, erro);
    }
}

LeituraCliente::~LeituraCliente()
{
    if (anexo_) {
        ThrowStatusWrapper status(status_);
        try {
            anexo_->detach(&status);
        } catch (const FbException&) {
            anexo_->release();
        }
    }
    status_->dispose();
}

LeituraCliente::Resultado LeituraCliente::ler(const QString& sql, const QString& colunaValor)
{
    ThrowStatusWrapper status(status_);
    Resultado resultado;
    try {
        IXpbBuilder* tpb = master_->getUtilInterface()->getXpbBuilder(&status, IXpbBuilder::TPB, nullptr, 0);
        for (const int marca : {isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait})
            tpb->insertTag(&status, static_cast<unsigned char>(marca));
        ITransaction* transacao = anexo_->startTransaction(&status, tpb->getBufferLength(&status), tpb->getBuffer(&status));
        tpb->dispose();
        IStatement* comando = anexo_->prepare(&status, transacao, 0, sql.toUtf8().constData(), 3,
                                              IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata* metadados = comando->getOutputMetadata(&status);
        const unsigned colunas = metadados->getCount(&status);
        unsigned valor = 0;
        while (valor < colunas && QString::fromUtf8(metadados->getAlias(&status, valor)) != colunaValor)
            ++valor;
        if (valor == colunas)
            throw std::runtime_error("a consulta não traz a coluna do valor");
        const unsigned deslocamento = metadados->getOffset(&status, valor);
        const unsigned deslocamentoNulo = metadados->getNullOffset(&status, valor);
        std::vector<unsigned char> mensagem(metadados->getMessageLength(&status));
        IResultSet* cursor = comando->openCursor(&status, transacao, nullptr, nullptr, metadados, 0);
        while (cursor->fetchNext(&status, mensagem.data()) == IStatus::RESULT_OK) {
            ++resultado.linhas;
            short nulo;
            std::memcpy(&nulo, mensagem.data() + deslocamentoNulo, sizeof nulo);
            if (!nulo) {
                qint64 centavos;
                std::memcpy(&centavos, mensagem.data() + deslocamento, sizeof centavos);
                resultado.somaCentavos += centavos;
            }
        }
        cursor->close(&status);
        metadados->release();
        comando->free(&status);
        transacao->commit(&status);
    } catch (const FbException& erro) {
        relancar(master_, erro);
    }
    return resultado;
}
