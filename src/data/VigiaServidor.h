#pragma once
#include <functional>

namespace Firebird {
class IAttachment;
class IMaster;
}

// Ends a call into the client library that the server leaves unanswered for longer than the limit
// (LimitesEspera::servidor), so a server that went silent cannot freeze the window: the watchdog
// thread aborts the attachment's operation (or, for a connection that has no such operation, runs
// `interromper`, which must make the blocked call return) and the call returns with an error. That
// thread only cancels; every call stays on the caller's thread. Calls made while one is watched
// (nested) count as part of it.
class ChamadaVigiada
{
public:
    ChamadaVigiada(Firebird::IMaster* master, Firebird::IAttachment* anexo);
    explicit ChamadaVigiada(std::function<void()> interromper);
    ~ChamadaVigiada();
    ChamadaVigiada(const ChamadaVigiada&) = delete;
    ChamadaVigiada& operator=(const ChamadaVigiada&) = delete;

    // Whether the limit ran out and the call was aborted.
    bool abortada() const;
    // The server answered (a row arrived): the limit counts again from now.
    static void servidorRespondeu();
};
