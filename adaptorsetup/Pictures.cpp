/*
 * Paints the window's logo, icon and two small pictures with QPainter at fixed pixel sizes, each
 * call making a new picture. A QGuiApplication must exist first, as QPixmap needs one. The label
 * sizes in Frm_Portwise match these at 15 twips a pixel, so a change here needs one there.
 */
#include "adaptorsetup/Pictures.h"

#include <QFont>
#include <QPainter>

namespace adaptor::pictures {

namespace {
const QColor kMakerBlue(0x1F, 0x3F, 0x9F);

QPixmap canvas(int width, int height) {
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::white);
    return pixmap;
}
}  // namespace

QPixmap logo() {
    QPixmap pixmap = canvas(255, 50);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(kMakerBlue);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRect(6, 7, 36, 36));
    // The disc was filled without an outline; the letter needs a pen again, and sharing the disc's
    // rectangle centres it there.
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(24);
    painter.setFont(font);
    painter.drawText(QRect(6, 7, 36, 36), Qt::AlignCenter, QStringLiteral("Q"));
    painter.setPen(kMakerBlue);
    painter.drawText(QRect(52, 0, 203, 50), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Quenvax"));
    return pixmap;
}

QIcon windowIcon() {
    QPixmap pixmap(32, 32);
    // canvas is not used here, since its white would show in the corners around the disc.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(kMakerBlue);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRect(1, 1, 30, 30));
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(20);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("Q"));
    return QIcon(pixmap);
}

QPixmap baudRate() {
    QPixmap pixmap = canvas(48, 32);
    QPainter painter(&pixmap);
    painter.setPen(QPen(kMakerBlue, 2));
    // A square wave: bits on a line.
    const QPoint wave[] = {{2, 24}, {10, 24}, {10, 8}, {18, 8}, {18, 24}, {26, 24},
                           {26, 8}, {34, 8}, {34, 24}, {46, 24}};
    painter.drawPolyline(wave, int(std::size(wave)));
    return pixmap;
}

QPixmap handshakeLine() {
    QPixmap pixmap = canvas(32, 32);
    QPainter painter(&pixmap);
    painter.setPen(QPen(kMakerBlue, 2));
    painter.drawLine(4, 12, 28, 12);
    // The short strokes form half arrowheads, pointing right on the upper line and left on the
    // lower one.
    painter.drawLine(22, 6, 28, 12);
    painter.drawLine(4, 22, 28, 22);
    painter.drawLine(4, 22, 10, 28);
    return pixmap;
}

}  // namespace adaptor::pictures
