#pragma once
#include <QString>

#include <firebird/Interface.h>

#include <stdexcept>

// An attachment through the Firebird client library's own interface, called directly (not through
// the program's driver): what the benchmarks' floors run on.
class AnexoCliente
{
public:
    // Attaches to the database file with the embedded engine, as the driver does.
    explicit AnexoCliente(const QString& arquivo);
    ~AnexoCliente();
    AnexoCliente(const AnexoCliente&) = delete;
    AnexoCliente& operator=(const AnexoCliente&) = delete;

    Firebird::IAttachment* anexo() const { return anexo_; }
    Firebird::IUtil* util() const { return master_->getUtilInterface(); }
    // A read-committed, read-write transaction that waits on locks, like the driver's.
    Firebird::ITransaction* iniciarTransacao(Firebird::ThrowStatusWrapper* status);

    // Runs the work with a status of its own; the client library's errors come out as exceptions the
    // bench's caller prints.
    template <typename Funcao>
    auto chamar(Funcao&& funcao)
    {
        Firebird::ThrowStatusWrapper status(status_);
        try {
            return funcao(&status);
        } catch (const Firebird::FbException& erro) {
            relancar(erro);
        }
    }

private:
    [[noreturn]] void relancar(const Firebird::FbException& erro);

    Firebird::IMaster* master_;
    Firebird::IStatus* status_;
    Firebird::IAttachment* anexo_ = nullptr;
};
