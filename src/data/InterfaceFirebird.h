#pragma once
// Small holders over Firebird's C++ interface, for the data layer's own files: each hands what it
// holds back to the client library when it goes out of scope.
#include "ClienteFirebird.h"

#include <firebird/Interface.h>

// A status object for one call into the client library.
class StatusFirebird
{
public:
    explicit StatusFirebird(ClienteFirebird& cliente) : wrapper_(cliente.master()->getStatus()) {}
    ~StatusFirebird() { wrapper_.dispose(); }
    StatusFirebird(const StatusFirebird&) = delete;
    StatusFirebird& operator=(const StatusFirebird&) = delete;
    Firebird::ThrowStatusWrapper* operator->() { return &wrapper_; }
    Firebird::ThrowStatusWrapper* ptr() { return &wrapper_; }

private:
    Firebird::ThrowStatusWrapper wrapper_;
};

template <typename T>
struct Descartar
{
    T* p = nullptr;
    ~Descartar() { p->dispose(); }
    T* operator->() const { return p; }
};

template <typename T>
struct Liberar
{
    T* p = nullptr;
    ~Liberar()
    {
        if (p)
            p->release();
    }
};
