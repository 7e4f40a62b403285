#pragma once
#include <QObject>
#include <QTimer>

class QSocketNotifier;

// Ends the program when the system asks for it (log-out or shutdown: SIGTERM; Ctrl+C: SIGINT;
// a closed terminal: SIGHUP), through the same steps as a user closing it: the modal window in
// front first, then the other windows, main window last; exit status 0. The signal handlers only
// write to a pipe that the event loop reads; nothing of Qt runs in them. One instance, living as
// long as the event loop.
class EncerramentoPorSinal : public QObject
{
    Q_OBJECT
public:
    EncerramentoPorSinal();
    ~EncerramentoPorSinal() override;

    // Asks for the same ending from a library that catches the signals itself. Safe inside a
    // signal handler or on another thread; false when no instance is there to end the program.
    static bool pedir() noexcept;

private:
    void pedido();
    void proximoPasso();

    QSocketNotifier* aviso_;
    QTimer passos_;
    int passosDados_ = 0;
};
