#pragma once
#include <QString>

namespace Firebird {
class IMaster;
class IUtil;
class IProvider;
class FbException;
}

// The Firebird client library, loaded once per file and kept until the program ends.
// A connection's vendor library ("gds32.dll", or a folder followed by "GDS32.DLL") names the
// client: on this system that is libfbclient.so.2, taken from the named folder (through the
// path mapping) when it is there, otherwise through the system's library search.
class ClienteFirebird
{
public:
    static ClienteFirebird& carregar(const QString& bibliotecaFornecedor);

    Firebird::IMaster* master() const { return master_; }
    Firebird::IUtil* util() const { return util_; }
    Firebird::IProvider* provider() const { return provider_; }

    // The library's error as ErroBanco: aviso (what the failure means for the user, in Portuguese)
    // as its message and the server's own text as its details; the server's text alone when aviso
    // is empty.
    [[noreturn]] void lancarErro(const Firebird::FbException& excecao, const QString& aviso) const;

private:
    explicit ClienteFirebird(Firebird::IMaster* master);
    Firebird::IMaster* master_;
    Firebird::IUtil* util_;
    Firebird::IProvider* provider_;
};
