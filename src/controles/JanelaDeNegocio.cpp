/*
 * Base for business dialogs that runs FormActivate once, on the first activation, and routes every
 * close through FormClose, which can veto it. reject turns Esc into a close, and closeEvent ends
 * the modal loop only when FormClose agrees. fecharGravando closes a grid's dataset and reports
 * failures. centralizarNaTela positions the window.
 */
#include "JanelaDeNegocio.h"

#include "ClientDataSet.h"
#include "DBGrid.h"
#include "ErroPrograma.h"
#include "GuardaErros.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>

void JanelaDeNegocio::reject()
{
    close();
}

void JanelaDeNegocio::changeEvent(QEvent* evento)
{
    QDialog::changeEvent(evento);
    // ativada_ is set before the call, so later activation changes, such as returning from a
    // message box, skip FormActivate.
    if (evento->type() == QEvent::ActivationChange && isActiveWindow() && !ativada_) {
        ativada_ = true;
        executarProtegido([this] { FormActivate(); });
    }
}

void JanelaDeNegocio::closeEvent(QCloseEvent* evento)
{
    bool fechar = true;
    executarProtegido([&] { fechar = FormClose(); });
    if (!fechar) {
        evento->ignore();
        return;
    }
    evento->accept();
    // Ending with Rejected also returns from a pending exec().
    done(QDialog::Rejected);
}

bool JanelaDeNegocio::fecharGravando(DBGrid& grade)
{
    try {
        // An OperacaoInterrompida is caught before the broader ErroPrograma, so only the second
        // kind is reported here.
        grade.dataset()->close();
    } catch (const OperacaoInterrompida&) {
        return false;  // a cell's refused text, reported already, stays in edit
    } catch (const ErroPrograma& erro) {
        relatarErro(erro.mensagem(), erro.detalhesComPilha());
        grade.setFocus();
        return false;
    }
    return true;
}

void JanelaDeNegocio::centralizarNaTela()
{
    // primaryScreen is null when no screen exists, and the window then stays where it is.
    if (const QScreen* tela = QApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
}
