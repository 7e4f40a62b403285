/*
 * Wraps a QProgressDialog that has no cancel button and blocks the whole application. It appears
 * only after 700 ms of work. The range starts at 0..0, which shows a busy indicator until
 * operator() sets a maximum. Both update methods let pending events run so the dialog can paint.
 */
#include "Progresso.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace {
constexpr int EsperaAntesDeMostrar = 700;  // milliseconds
}

Progresso::Progresso(QWidget* janela, const QString& texto)
    : dialogo_(std::make_unique<QProgressDialog>(texto, QString(), 0, 0, janela))
{
    dialogo_->setObjectName(QStringLiteral("Progresso"));
    dialogo_->setWindowTitle(QStringLiteral("Aguarde"));
    dialogo_->setWindowModality(Qt::ApplicationModal);
    dialogo_->setMinimumDuration(EsperaAntesDeMostrar);
    dialogo_->setCancelButton(nullptr);
    // Because auto-close and auto-reset are off, reaching the maximum neither hides nor resets the
    // dialog; it lasts as long as this object does.
    dialogo_->setAutoClose(false);
    dialogo_->setAutoReset(false);
}

Progresso::~Progresso() = default;

void Progresso::operator()(int feitos, int total)
{
    // setMaximum runs only when the total changes, so repeated calls with the same total just move
    // the value.
    if (dialogo_->maximum() != total)
        dialogo_->setMaximum(total);
    dialogo_->setValue(feitos);
}

void Progresso::etapa(const QString& texto)
{
    if (dialogo_->labelText() != texto)
        dialogo_->setLabelText(texto);
    QCoreApplication::processEvents();
}
