/*
 * Implements the dialogs with QMessageBox and QFileDialog, titled with the application name and
 * parented to the request's owner or the active window. Message texts have their CR line breaks
 * turned into LF. The save dialog derives one extension per filter and repeats until the user
 * cancels or picks a name it accepts. It adds the missing extension and asks about overwriting the
 * completed name itself.
 */
#include "DialogosQt.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

namespace {
QString titulo()
{
    return QApplication::applicationName();
}

// The system's texts break lines with CR, as Windows message boxes do.
QString linhas(const QString& texto)
{
    // The CRLF replacement must come first, or "\r\n" would become two breaks: "a\r\nb\rc" becomes
    // "a\nb\nc".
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

QString DialogosQt::salvarArquivo(const PedidoSalvar& pedido)
{
    QFileDialog dialogo(pedido.dono ? pedido.dono : QApplication::activeWindow(), pedido.titulo, pedido.pasta);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setNameFilters(pedido.filtros);
    const auto extensaoDe = [&pedido](const QString& filtro) {
        const QRegularExpressionMatch extensao = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filtro);
        return extensao.hasMatch() ? extensao.captured(1) : pedido.extensaoPadrao;
    };
    // One entry per filter, in the filters' order, so the first entry is the first filter's
    // extension.
    QStringList conhecidas;
    for (const QString& filtro : pedido.filtros)
        conhecidas << extensaoDe(filtro);
    // The proposed name is shown with the first filter's extension, so that choosing another
    // filter changes it (a name ending in a date would otherwise lose its year). A name whose
    // extension is none of the filters' takes the extension of the filter in view.
    const QString sugestao = conhecidas.contains(QFileInfo(pedido.nome).suffix(), Qt::CaseInsensitive) || pedido.filtros.isEmpty()
        ? pedido.nome
        : pedido.nome + QLatin1Char('.') + conhecidas.constFirst();
    // With filters for xlsx and xls, "resumo.v2" is shown as "resumo.v2.xlsx", while "resumo.xls"
    // stays as it is.
    dialogo.selectFile(sugestao);
    // The loop reopens the dialog after a refused overwrite, and ends with an empty result on
    // cancel.
    while (dialogo.exec() == QDialog::Accepted && !dialogo.selectedFiles().isEmpty()) {
        const QString escolhido = dialogo.selectedFiles().constFirst();
        if (conhecidas.contains(QFileInfo(escolhido).suffix(), Qt::CaseInsensitive))
            return escolhido;
        // The dialog's own overwrite prompt saw only the typed name, so the completed name is
        // checked here. Answering anything but Yes reopens the dialog.
        const QString completo = escolhido + QLatin1Char('.') + extensaoDe(dialogo.selectedNameFilter());
        if (!QFileInfo::exists(completo)
            || QMessageBox::question(&dialogo, pedido.titulo,
                                     QStringLiteral("%1 já existe.\nDeseja substituí-lo?").arg(QFileInfo(completo).fileName()))
                == QMessageBox::Yes)
            return completo;
    }
    return QString();
}

QString DialogosQt::abrirArquivo(const PedidoAbrir& pedido)
{
    QFileDialog dialogo(pedido.dono ? pedido.dono : QApplication::activeWindow(), pedido.titulo, pedido.pasta);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setNameFilters(pedido.filtros);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return QString();
    return dialogo.selectedFiles().constFirst();
}

void DialogosQt::erro(const QString& texto, const QString& detalhes)
{
    QMessageBox caixa(QMessageBox::Critical, titulo(), texto, QMessageBox::Ok, QApplication::activeWindow());
    caixa.setDetailedText(detalhes);
    caixa.exec();
}

bool DialogosQt::tentarDeNovo(const QString& texto, const QString& detalhes)
{
    // NoButton leaves only the two buttons added below; Esc or closing the box counts as Fechar,
    // so it returns false.
    QMessageBox caixa(QMessageBox::Critical, titulo(), texto, QMessageBox::NoButton, QApplication::activeWindow());
    QPushButton* deNovo = caixa.addButton(QStringLiteral("Tentar de novo"), QMessageBox::AcceptRole);
    QPushButton* fechar = caixa.addButton(QStringLiteral("Fechar"), QMessageBox::RejectRole);
    caixa.setDefaultButton(deNovo);
    caixa.setEscapeButton(fechar);
    caixa.setDetailedText(detalhes);
    caixa.exec();
    return caixa.clickedButton() == deNovo;
}
