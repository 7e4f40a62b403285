#include "UnitPlanoCT.h"

TFormPlanoCT::TFormPlanoCT(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormPlanoCT"));
    setWindowTitle(QStringLiteral(" ZUK Administrativo - Plano de Contas"));
    resize(1153, 687);
}
