#include "VigiaServidor.h"

#include "LimitesEspera.h"

#include <firebird/Interface.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace {

using Relogio = std::chrono::steady_clock;

// The watched call and the thread that ends it. Arming, disarming and cancelling happen under one
// mutex, so a call that already returned is never cancelled.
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
        prazo_ = Relogio::now() + std::chrono::seconds(LimitesEspera::atuais().servidor);
        if (!thread_.joinable())
            thread_ = std::thread([this] { vigiar(); });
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

    void renovar()
    {
        std::lock_guard trava(mutex_);
        if (interromper_)
            prazo_ = Relogio::now() + std::chrono::seconds(LimitesEspera::atuais().servidor);
    }

private:
    void vigiar()
    {
        std::unique_lock trava(mutex_);
        while (!terminar_) {
            if (!interromper_) {
                sinal_.wait(trava);
                continue;
            }
            sinal_.wait_until(trava, prazo_);
            if (interromper_ && !terminar_ && Relogio::now() >= prazo_) {
                interromper_();
                abortada_ = true;
                interromper_ = nullptr;
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable sinal_;
    std::thread thread_;
    std::function<void()> interromper_;
    Relogio::time_point prazo_;
    int profundidade_ = 0;
    bool abortada_ = false;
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
