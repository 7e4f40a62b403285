#include "UnitCtaPagar.h"

#include "ValoresGlobais.h"

TFormCtaPagar::TFormCtaPagar(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormCtaPagar"));
    setWindowTitle(QStringLiteral("   ZUK Administrativo - Contas a Pagar - Competência: ") + Competencia.texto());
    resize(1153, 687);
}
