#include "VigiaServidor.h"

#include "LimitesEspera.h"

#include <firebird/Interface.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <thread>
#include <utility>

namespace {

// A clock read per fetched row must cost next to nothing: the coarse monotonic clock is a memory
// read, precise to a few milliseconds, which is plenty against a limit of seconds.
std::int64_t agoraMs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// The watched call and the thread that ends it. Arming, disarming and cancelling happen under one
// mutex, so a call that already returned is never cancelled. The thread is not woken per call: it
// sleeps until the deadline it last saw and then looks at the current one, which arming and the
// server's answers only move later. It is woken only when it sleeps with nothing to watch or when
// a new deadline comes earlier than the one it sleeps until (a shorter limit set meanwhile).
class Vigia
{
public:
    ~Vigia()
    {
        {
            std::lock_guard trava(mutex_);
            terminar_ = true;
        }
        sinal_.notify_one();
        if (thread_.joinable())
            thread_.join();
    }

    void armar(std::function<void()> interromper)
    {
        std::lock_guard trava(mutex_);
        if (profundidade_++ > 0)
            return;
        interromper_ = std::move(interromper);
        abortada_ = false;
        limiteMs_.store(static_cast<std::int64_t>(LimitesEspera::atuais().servidor) * 1000, std::memory_order_relaxed);
        const std::int64_t prazo = agoraMs() + limiteMs_.load(std::memory_order_relaxed);
        prazoMs_.store(prazo, std::memory_order_relaxed);
        if (!thread_.joinable())
            thread_ = std::thread([this] { vigiar(); });
        else if (dormindo_ || prazo < acordarEmMs_)
            sinal_.notify_one();
    }

    void desarmar()
    {
        std::lock_guard trava(mutex_);
        if (--profundidade_ == 0)
            interromper_ = nullptr;
    }

    bool abortada()
    {
        std::lock_guard trava(mutex_);
        return abortada_;
    }

    // Without the mutex: called once per fetched row. Outside a watched call it moves a deadline
    // nobody looks at.
    void renovar() { prazoMs_.store(agoraMs() + limiteMs_.load(std::memory_order_relaxed), std::memory_order_relaxed); }

private:
    void vigiar()
    {
        std::unique_lock trava(mutex_);
        while (!terminar_) {
            if (!interromper_) {
                dormindo_ = true;
                sinal_.wait(trava);
                dormindo_ = false;
                continue;
            }
            const std::int64_t prazo = prazoMs_.load(std::memory_order_relaxed);
            const std::int64_t agora = agoraMs();
            if (agora < prazo) {
                acordarEmMs_ = prazo;
                sinal_.wait_for(trava, std::chrono::milliseconds(prazo - agora));
                continue;
            }
            interromper_();
            abortada_ = true;
            interromper_ = nullptr;
        }
    }

    std::mutex mutex_;
    std::condition_variable sinal_;
    std::thread thread_;
    std::function<void()> interromper_;
    std::atomic<std::int64_t> prazoMs_{0};
    std::atomic<std::int64_t> limiteMs_{0};
    std::int64_t acordarEmMs_ = 0;
    int profundidade_ = 0;
    bool abortada_ = false;
    bool dormindo_ = false;
    bool terminar_ = false;
};
Vigia& vigia()
{
    static Vigia instancia;
    return instancia;
}

} // namespace

ChamadaVigiada::ChamadaVigiada(Firebird::IMaster* master, Firebird::IAttachment* anexo)
    : ChamadaVigiada([master, anexo] {
          // Closes the connection on this side: the blocked call returns with an error.
          Firebird::CheckStatusWrapper status(master->getStatus());
          anexo->cancelOperation(&status, fb_cancel_abort);
          status.dispose();
      })
{
}

ChamadaVigiada::ChamadaVigiada(std::function<void()> interromper)
{
    vigia().armar(std::move(interromper));
}

ChamadaVigiada::~ChamadaVigiada()
{
    vigia().desarmar();
}

bool ChamadaVigiada::abortada() const
{
    return vigia().abortada();
}

void ChamadaVigiada::servidorRespondeu()
{
    vigia().renovar();
}
