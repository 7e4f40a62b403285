#pragma once
#include <QPixmap>

// The main window's pictures, drawn by the program: the background and the logo.
QPixmap imagemFundo(const QSize& tamanho);
QPixmap imagemLogotipo(const QSize& tamanho);
