#pragma once
#include <QRect>
#include <QString>
#include <QWidget>

#include <utility>

// A control of a window, made where the visual design puts it: named after its component and
// placed at its position and size.
template <typename Controle, typename... Argumentos>
Controle* controle(QWidget* pai, const char* nome, const QRect& geometria, Argumentos&&... argumentos)
{
    auto* novo = new Controle(std::forward<Argumentos>(argumentos)..., pai);
    novo->setObjectName(QLatin1String(nome));
    novo->setGeometry(geometria);
    return novo;
}

// The style of a panel's header.
inline const QString EstiloCabecalho = QStringLiteral("background:#1f4e79; color:white; font-weight:bold; padding:4px;");
