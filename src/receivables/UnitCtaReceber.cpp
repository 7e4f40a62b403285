#include "UnitCtaReceber.h"

TFormCtaReceber::TFormCtaReceber(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormCtaReceber"));
    setWindowTitle(QStringLiteral(" QUINTARA - Contas a Receber"));
    resize(1153, 687);
}
