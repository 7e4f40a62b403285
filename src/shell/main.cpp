#include "GuardaErros.h"
#include "UDM.h"
#include "Unit1.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char* argv[])
{
    QApplication aplicacao(argc, argv);
    QApplication::setApplicationName(QStringLiteral("financeiro"));
    QApplication::setApplicationDisplayName(QStringLiteral("Financeiro"));
    // The system expects Brazilian regional settings, whatever the machine's.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    instalarTratadorGlobal();

    TForm1 janelaPrincipal;
    if (!janelaPrincipal.configuracaoLida())
        return 1;
    Form1 = &janelaPrincipal;

    TDM modulo;
    DM = &modulo;

    janelaPrincipal.show();
    const int resultado = QApplication::exec();
    DM = nullptr;
    Form1 = nullptr;
    return resultado;
}
