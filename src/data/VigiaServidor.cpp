#include "VigiaServidor.h"

#include "LimitesEspera.h"

#include <firebird/Interface.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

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

    void armar(Firebird::IMaster* master, Firebird::IAttachment* anexo)
    {
        std::lock_guard trava(mutex_);
        if (profundidade_++ > 0)
            return;
        master_ = master;
        anexo_ = anexo;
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
            anexo_ = nullptr;
    }

    bool abortada()
    {
        std::lock_guard trava(mutex_);
        return abortada_;
    }

    void renovar()
    {
        std::lock_guard trava(mutex_);
        if (anexo_)
            prazo_ = Relogio::now() + std::chrono::seconds(LimitesEspera::atuais().servidor);
    }

private:
    void vigiar()
    {
        std::unique_lock trava(mutex_);
        while (!terminar_) {
            if (!anexo_) {
                sinal_.wait(trava);
                continue;
            }
            sinal_.wait_until(trava, prazo_);
            if (anexo_ && !terminar_ && Relogio::now() >= prazo_) {
                // Closes the connection on this side: the blocked call returns with an error.
                Firebird::CheckStatusWrapper status(master_->getStatus());
                anexo_->cancelOperation(&status, fb_cancel_abort);
                status.dispose();
                abortada_ = true;
                anexo_ = nullptr;
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable sinal_;
    std::thread thread_;
    Firebird::IMaster* master_ = nullptr;
    Firebird::IAttachment* anexo_ = nullptr;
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
{
    vigia().armar(master, anexo);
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
