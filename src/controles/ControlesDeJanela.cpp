/*
 * Factory functions that build the controls the business windows use. Each one creates its widget
 * as a child of the given parent, sets the given object name and applies the shared look, so
 * windows only add them to layouts and connect signals.
 */
#include "ControlesDeJanela.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

QPushButton* botaoDeComando(QWidget* pai, const char* nome, const QString& texto, const QString& estilo)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    // Not auto-default, so a focused command button in a dialog does not become the one Enter
    // presses.
    b->setAutoDefault(false);
    // A button that is off shows it, whatever colour its text has.
    b->setStyleSheet(QStringLiteral("QPushButton { font-weight: bold; padding: 4px 10px;") + estilo
                     + QStringLiteral(" } QPushButton:disabled { color: gray; }"));
    return b;
}

QPushButton* botaoSair(QWidget* janela)
{
    QPushButton* sair = botaoDeComando(janela, "BitBtn1", QStringLiteral("Sair"), QStringLiteral("color: red;"));
    sair->setIcon(janela->style()->standardIcon(QStyle::SP_DialogCloseButton));
    // Clicking goes through QWidget::close, so the window gets its close event as it would from
    // the title bar.
    QObject::connect(sair, &QPushButton::clicked, janela, &QWidget::close);
    return sair;
}

QLabel* rotulo(QWidget* pai, const char* nome, const QString& texto)
{
    auto* l = new QLabel(texto, pai);
    l->setObjectName(QLatin1String(nome));
    // Plain text keeps a caption holding "<" or markup from being read as rich text.
    l->setTextFormat(Qt::PlainText);
    return l;
}

QToolButton* setaDeMes(QWidget* pai, const char* nome, bool anterior)
{
    auto* seta = new QToolButton(pai);
    seta->setObjectName(QLatin1String(nome));
    // `anterior` chooses both arrow and tooltip: true gives a left arrow for the month before.
    seta->setArrowType(anterior ? Qt::LeftArrow : Qt::RightArrow);
    seta->setToolTip(anterior ? QStringLiteral("Mês anterior") : QStringLiteral("Mês seguinte"));
    return seta;
}

QDateEdit* campoDeMes(QWidget* pai, const char* nome, const QDate& mes)
{
    auto* campo = new QDateEdit(pai);
    campo->setObjectName(QLatin1String(nome));
    // Only month and year show, but the date keeps the day of `mes`, so callers should read just
    // its month.
    campo->setDisplayFormat(QStringLiteral("MM/yyyy"));
    campo->setCalendarPopup(true);
    campo->setDate(mes);
    return campo;
}
