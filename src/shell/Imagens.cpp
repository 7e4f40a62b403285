/*
 * Paints the main window's pictures in code, on pixmaps of whatever size is asked: a diagonal
 * gradient background with faint horizontal rules, and a round logo with four rising bars above a
 * caption.
 */
#include "Imagens.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

QPixmap imagemFundo(const QSize& tamanho)
{
    QPixmap imagem(tamanho);
    QPainter pintor(&imagem);
    pintor.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradiente(0, 0, tamanho.width(), tamanho.height());
    gradiente.setColorAt(0.0, QColor(0xEE, 0xF3, 0xF8));
    gradiente.setColorAt(1.0, QColor(0xC9, 0xD9, 0xE8));
    pintor.fillRect(imagem.rect(), gradiente);
    // A faint ledger grid, as on accounting paper.
    pintor.setPen(QPen(QColor(255, 255, 255, 120), 1));
    // Rules every 28 pixels from y=90: a height of 690 gives 22 lines, at 90, 118, … 678.
    for (int y = 90; y < tamanho.height(); y += 28)
        pintor.drawLine(0, y, tamanho.width(), y);
    pintor.setPen(QPen(QColor(0x1F, 0x4E, 0x79, 60), 2));
    pintor.drawLine(0, 78, tamanho.width(), 78);
    return imagem;
}

QPixmap imagemLogotipo(const QSize& tamanho)
{
    QPixmap imagem(tamanho);
    imagem.fill(Qt::transparent);
    QPainter pintor(&imagem);
    pintor.setRenderHint(QPainter::Antialiasing);
    // Fifty pixels are kept below the circle for the caption: for 270x230, lado = min(270, 180) =
    // 180.
    const int lado = std::min(tamanho.width(), tamanho.height() - 50);
    // Twenty smaller than lado and shifted 10 right, so it stays centred: for width 270, x = 45 +
    // 10 = 55 and the diameter is 160.
    const QRectF circulo((tamanho.width() - lado) / 2.0 + 10, 5, lado - 20, lado - 20);
    QRadialGradient brilho(circulo.center() - QPointF(lado / 6.0, lado / 6.0), lado / 1.4);
    brilho.setColorAt(0.0, QColor(0x3A, 0x7C, 0xB8));
    brilho.setColorAt(1.0, QColor(0x1F, 0x4E, 0x79));
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(brilho);
    pintor.drawEllipse(circulo);

    // Rising bars of a cash-flow chart inside the circle.
    pintor.setBrush(QColor(255, 255, 255, 220));
    // For diameter 160 the bars stand on 165 − 40 = 125.
    const double base = circulo.bottom() - circulo.height() * 0.25;
    const double largura = circulo.width() * 0.11;
    for (int i = 0; i < 4; ++i) {
        // Heights are 16%, 26%, 36% and 46% of the circle; each bar starts 1.35 widths after the
        // last.
        const double altura = circulo.height() * (0.16 + 0.1 * i);
        const double x = circulo.left() + circulo.width() * 0.25 + i * largura * 1.35;
        pintor.drawRoundedRect(QRectF(x, base - altura, largura, altura), 3, 3);
    }
    QFont fonte = pintor.font();
    fonte.setPixelSize(26);
    fonte.setBold(true);
    pintor.setFont(fonte);
    pintor.setPen(QColor(0x1F, 0x4E, 0x79));
    // The caption takes the bottom band left free when 50 was subtracted from lado.
    pintor.drawText(QRectF(0, tamanho.height() - 48, tamanho.width(), 44), Qt::AlignCenter, QStringLiteral("Financeiro"));
    return imagem;
}
