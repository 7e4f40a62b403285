#include "DialogosQt.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>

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

QString DialogosQt::salvarArquivo(const PedidoSalvar& pedido)
{
    QFileDialog dialogo(pedido.dono ? pedido.dono : QApplication::activeWindow(), pedido.titulo, pedido.pasta);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setNameFilters(pedido.filtros);
    dialogo.setDefaultSuffix(pedido.extensaoPadrao);
    dialogo.selectFile(pedido.nome);
    // A name typed without an extension takes the extension of the filter in view.
    QObject::connect(&dialogo, &QFileDialog::filterSelected, &dialogo, [&dialogo, &pedido](const QString& filtro) {
        const QRegularExpressionMatch extensao = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filtro);
        dialogo.setDefaultSuffix(extensao.hasMatch() ? extensao.captured(1) : pedido.extensaoPadrao);
    });
    return dialogo.exec() == QDialog::Accepted && !dialogo.selectedFiles().isEmpty() ? dialogo.selectedFiles().constFirst()
                                                                                     : QString();
}

void DialogosQt::erro(const QString& texto, const QString& pilha)
{
    QMessageBox caixa(QMessageBox::Critical, titulo(), texto, QMessageBox::Ok, QApplication::activeWindow());
    caixa.setDetailedText(pilha);
    caixa.exec();
}
