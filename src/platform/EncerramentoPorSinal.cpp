/*
 * Turns SIGTERM, SIGINT and SIGHUP into an orderly close. The handler writes a byte to a
 * non-blocking pipe. A QSocketNotifier on the read end wakes the event loop, which drains the pipe
 * and starts a 50 ms timer. Each tick closes one window: a popup, then a modal window, then
 * another visible top-level window, then the main window. The program exits with status 0 when
 * none is left, or after 60 ticks. The write end is kept in an atomic so pedir can read it from a
 * handler.
 */
#include "EncerramentoPorSinal.h"

#include <QApplication>
#include <QMainWindow>
#include <QSocketNotifier>
#include <QWidget>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int Sinais[] = {SIGTERM, SIGINT, SIGHUP};
// Each step closes one window; a window that keeps refusing (its closing steps show an error)
// does not hold the program past this many steps.
constexpr int IntervaloPassosMs = 50;
// 60 steps of 50 ms cap the closing at about three seconds.
constexpr int MaximoPassos = 60;

std::atomic<int> escritaDoPipe{-1};

void aoReceberSinal(int)
{
    EncerramentoPorSinal::pedir();
}

} // namespace

EncerramentoPorSinal::EncerramentoPorSinal()
{
    int pipe[2];
    // Non-blocking so a write from the handler never waits on a full pipe; a byte already pending
    // wakes the reader anyway.
    if (::pipe2(pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        qFatal("pipe2: %s", strerror(errno));
    aviso_ = new QSocketNotifier(pipe[0], QSocketNotifier::Read, this);
    connect(aviso_, &QSocketNotifier::activated, this, &EncerramentoPorSinal::pedido);
    escritaDoPipe = pipe[1];

    passos_.setInterval(IntervaloPassosMs);
    connect(&passos_, &QTimer::timeout, this, &EncerramentoPorSinal::proximoPasso);

    struct sigaction acao = {};
    acao.sa_handler = aoReceberSinal;
    sigemptyset(&acao.sa_mask);
    // SA_RESTART lets system calls interrupted by the signal resume instead of failing with EINTR.
    acao.sa_flags = SA_RESTART;
    for (int sinal : Sinais)
        sigaction(sinal, &acao, nullptr);
}

EncerramentoPorSinal::~EncerramentoPorSinal()
{
    struct sigaction padrao = {};
    padrao.sa_handler = SIG_DFL;
    for (int sinal : Sinais)
        sigaction(sinal, &padrao, nullptr);
    // Cleared before the close, so a later pedir finds -1 and returns false.
    const int escrita = escritaDoPipe.exchange(-1);
    ::close(escrita);
    ::close(static_cast<int>(aviso_->socket()));
}

bool EncerramentoPorSinal::pedir() noexcept
{
    const int escrita = escritaDoPipe.load();
    if (escrita < 0)
        return false;
    const char byte = 1;
    [[maybe_unused]] const ssize_t escrito = ::write(escrita, &byte, 1);
    return true;
}

void EncerramentoPorSinal::pedido()
{
    char bytes[64];
    // Drained until empty, so a burst of signals leads to one pass; the read fails with EAGAIN
    // when nothing is left.
    while (::read(static_cast<int>(aviso_->socket()), bytes, sizeof bytes) > 0) {
    }
    // A signal during the closing does not reset the step count.
    if (!passos_.isActive()) {
        passosDados_ = 0;
        passos_.start();
    }
}

// One window a step, so each one's closing steps run in the event loop as when the user closes it.
void EncerramentoPorSinal::proximoPasso()
{
    // Steps 1 to 60 act; the 61st exits whatever is still open.
    if (++passosDados_ > MaximoPassos) {
        QCoreApplication::exit(0);
        return;
    }
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        return;
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->close();
        return;
    }
    QWidget* principal = nullptr;
    const QWidgetList janelas = QApplication::topLevelWidgets();
    for (QWidget* janela : janelas) {
        if (!janela->isVisible())
            continue;
        // A main window is skipped so it closes last; if several are visible, the last one listed
        // is closed.
        if (qobject_cast<QMainWindow*>(janela)) {
            principal = janela;
            continue;
        }
        janela->close();
        return;
    }
    if (principal)
        principal->close();
    else
        QCoreApplication::exit(0);
}
