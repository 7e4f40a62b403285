#include "ConexaoInicial.h"
#include "EncerramentoPorSinal.h"
#include "GuardaErros.h"
#include "TraducoesQt.h"
#include "UDM.h"
#include "Unit1.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char* argv[])
{
    QApplication aplicacao(argc, argv);
    // The title of the program's message boxes (a display name would be added to every caption).
    QApplication::setApplicationName(QStringLiteral("Financeiro"));
    // The system expects Brazilian regional settings, whatever the machine's.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    instalarTraducoesQt(aplicacao);
    instalarTratadorGlobal();
    // A log-out or shutdown (and Ctrl+C) closes the windows and ends with status 0.
    EncerramentoPorSinal encerramento;

    TForm1 janelaPrincipal;
    if (!janelaPrincipal.configuracaoLida())
        return 1;
    Form1 = &janelaPrincipal;

    TDM modulo;
    DM = &modulo;

    // A database that cannot be opened is explained before any window shows; the user may end
    // the program there.
    int resultado = 1;
    if (conectarBancoPrincipal(modulo)) {
        janelaPrincipal.show();
        // The login comes with the window's first activation; ask for it even where no window
        // manager gives it.
        janelaPrincipal.activateWindow();
        resultado = QApplication::exec();
    }
    DM = nullptr;
    Form1 = nullptr;
    return resultado;
}
