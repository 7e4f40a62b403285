/*
 * Opens one embedded attachment through the Firebird master interface and starts transactions on
 * it. The constructor builds a connection parameter block and attaches inside chamar, so a client
 * error reaches the caller as std::runtime_error with the formatted status text. The destructor
 * detaches, falls back to release if detach throws, and disposes the shared status last.
 */
#include "AnexoCliente.h"

using namespace Firebird;

AnexoCliente::AnexoCliente(const QString& arquivo)
    : master_(fb_get_master_interface())
    , status_(master_->getStatus())
{
    anexo_ = chamar([&](ThrowStatusWrapper* status) {
        IXpbBuilder* dpb = util()->getXpbBuilder(status, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(status, isc_dpb_user_name, "SYSDBA");
        dpb->insertString(status, isc_dpb_lc_ctype, "UTF8");
        IProvider* provedor = master_->getDispatcher();
        IAttachment* anexo = provedor->attachDatabase(status, arquivo.toLocal8Bit().constData(),
                                                      dpb->getBufferLength(status), dpb->getBuffer(status));
        provedor->release();
        dpb->dispose();
        return anexo;
    });
}

AnexoCliente::~AnexoCliente()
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

ITransaction* AnexoCliente::iniciarTransacao(ThrowStatusWrapper* status)
{
    IXpbBuilder* tpb = util()->getXpbBuilder(status, IXpbBuilder::TPB, nullptr, 0);
    // Four tags in this order: read-write, read committed with record versions, and waiting on
    // lock conflicts.
    for (const int marca : {isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait})
        tpb->insertTag(status, static_cast<unsigned char>(marca));
    ITransaction* transacao = anexo_->startTransaction(status, tpb->getBufferLength(status), tpb->getBuffer(status));
    tpb->dispose();
    return transacao;
}

void AnexoCliente::relancar(const FbException& erro)
{
    // formatStatus turns the exception's status vector into text; runtime_error copies it out of
    // this stack buffer.
    char texto[1024];
    util()->formatStatus(texto, sizeof texto, erro.getStatus());
    throw std::runtime_error(texto);
}
