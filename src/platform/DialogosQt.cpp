#include "DialogosQt.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace {
QString titulo()
{
    return QApplication::applicationName();
}

// The system's texts break lines with CR, as Windows message boxes do.
QString linhas(const QString& texto)
{
    return QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

} // namespace

void DialogosQt::mensagem(const QString& texto)
{
    QMessageBox::information(QApplication::activeWindow(), titulo(), linhas(texto), QMessageBox::Ok);
}

bool DialogosQt::confirmar(const QString& texto)
{
    return QMessageBox::question(QApplication::activeWindow(), titulo(), linhas(texto),
                                 QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel)
        == QMessageBox::Ok;
}

QString DialogosQt::salvarArquivo(const QString& tituloDialogo, const QString& filtro, const QString& sugestao)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), tituloDialogo, sugestao, filtro);
}

void DialogosQt::erro(const QString& texto, const QString& pilha)
{
    QMessageBox caixa(QMessageBox::Critical, titulo(), texto, QMessageBox::Ok, QApplication::activeWindow());
    caixa.setDetailedText(pilha);
    caixa.exec();
}
