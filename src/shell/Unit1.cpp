#include "Unit1.h"

#include "Configuracao.h"

#include <QFrame>

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent)
    , PainelLOG(new QFrame(this))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("  ZUK Administrativo"));
    PainelLOG->setObjectName(QStringLiteral("PainelLOG"));
    PainelLOG->hide();
    FormCreate();
}

void TForm1::FormCreate()
{
    resize(1165, 690);
    PainelLOG->setGeometry(3, 3, 1127, 525);
    configuracaoLida_ = LerConfiguracao();
}
