/*
 * Paints the event monitor's bars and symbols with QPainter. The setters store a new state and ask
 * for a repaint only when it differs from the old one; the paint handlers then draw everything
 * afresh from the stored members and change none of them. Later strokes cover earlier ones, so the
 * drawing order within each handler matters.
 */
#include "app/pages/monitor/StatusPanels.h"

#include <QPainter>

#include "app/pages/monitor/StatusDisplay.h"

namespace {

QColor lamp(StatusDisplay::Lamp l) { return QColor::fromRgb(QRgb(l)); }

constexpr int kCaptionHeight = 16;  // pixels under a symbol for its caption

}  // namespace

// --- LevelBar ---

LevelBar::LevelBar(const QColor& fill, QWidget* parent, double bandShare, const QColor& bandColour)
    : QWidget(parent), fill_(fill), band_(bandColour), bandShare_(bandShare), cover_(0) {}

void LevelBar::setCoverHeight(int pixels) {
    // Redrawn only when the cover moves.
    if (pixels == cover_) return;
    cover_ = pixels;
    update();
}

void LevelBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, fill_);
    // The band goes over the fill but under the cover, so it shows only once the level reaches it.
    // A share of 0.25 on a bar 120 pixels high colours the top 30.
    if (bandShare_ > 0) p.fillRect(QRect(0, 0, r.width(), int(r.height() * bandShare_)), band_);
    // The minimum keeps a cover computed for a taller bar inside this widget.
    p.fillRect(QRect(0, 0, r.width(), std::min(cover_, r.height())), Qt::white);
    p.setPen(Qt::black);
    // A one-pixel outline drawn on the full rectangle would put its right and bottom edges outside
    // the widget.
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

// --- StatusSymbol ---

StatusSymbol::StatusSymbol(Kind kind, const QString& caption, QWidget* parent) : QWidget(parent), kind_(kind), caption_(caption) {}

void StatusSymbol::setState(bool on, int arm) {
    if (on == on_ && arm == arm_) return;
    on_ = on;
    arm_ = arm;
    update();
}

// For a battery, on means low, so its set state gives red; the other kinds give yellow when on.
QColor StatusSymbol::lampColour() const {
    using StatusDisplay::Lamp;
    if (kind_ == Kind::Battery) return lamp(on_ ? Lamp::Red : Lamp::PaleYellow);
    return lamp(on_ ? Lamp::Yellow : Lamp::PaleYellow);
}

void StatusSymbol::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The symbol is centred in the space above the caption strip, not in the whole widget.
    const QRect area = rect().adjusted(0, 0, -1, -kCaptionHeight);
    const QPoint c = area.center();
    p.setPen(QPen(Qt::black, 1));
    switch (kind_) {
    case Kind::Contact: {
        // Two fixed contacts, the moving bar resting on them (closed) or lifted, the lamp below.
        const int fixedTop = area.top() + area.height() / 2 - 4;
        p.drawLine(c.x() - 14, fixedTop, c.x() - 6, fixedTop);
        p.drawLine(c.x() + 6, fixedTop, c.x() + 14, fixedTop);
        const int barY = fixedTop - (on_ ? 3 : 6);  // 40 and 85 twips above the contacts
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(c.x() - 16, barY, c.x() + 16, barY);
        p.drawLine(c.x(), barY, c.x(), area.top() + 2);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(lampColour());
        p.drawEllipse(QPoint(c.x(), fixedTop + 12), 6, 6);
        break;
    }
    case Kind::Switch:
    case Kind::Relay: {
        if (kind_ == Kind::Switch) {
            p.setBrush(lampColour());
            p.drawRect(area);
        }
        // A switch arm runs through the middle of its frame; a relay's sits a third of the way
        // down to leave room for the lamp beneath.
        const int y = kind_ == Kind::Switch ? c.y() : area.top() + area.height() / 3;
        const QPoint pivot(c.x() - 14, y), contact(c.x() + 14, y);
        p.setBrush(Qt::black);
        p.drawEllipse(pivot, 2, 2);
        p.drawEllipse(contact, 2, 2);
        // Switch: across the contacts while made; relay: arm 1 energised.
        const bool across = kind_ == Kind::Switch ? on_ : arm_ == 1;
        p.setPen(QPen(Qt::black, 2));
        // When not across, the arm keeps its pivot and its far end lifts 10 pixels above the
        // contact.
        p.drawLine(pivot, across ? contact : QPoint(contact.x(), y - 10));
        // The relay lamp follows on_ while the arm follows arm_. A normally closed relay at rest
        // therefore shows a raised arm with a yellow lamp.
        if (kind_ == Kind::Relay) {
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(lampColour());
            p.drawEllipse(QPoint(c.x(), area.bottom() - 8), 6, 6);
        }
        break;
    }
    case Kind::Battery: {
        const QRect body(c.x() - 16, c.y() - 8, 32, 16);
        p.setBrush(lampColour());
        p.drawRect(body);
        p.drawRect(QRect(body.right() + 1, c.y() - 3, 3, 6));
        // The bar is inset to 17 by 11 pixels within the 32 by 16 body, and is left out when the
        // battery is low.
        if (!on_) p.fillRect(body.adjusted(3, 3, -12, -2), QColor(0, 160, 0));  // the charge bar
        break;
    }
    }
    p.setPen(palette().color(QPalette::WindowText));
    // A caption wider than the symbol is drawn smaller rather than cut.
    // The window font may be sized in pixels or in points.
    const QString caption = caption_.trimmed();
    QFont f = font();
    // Qt reports a point size of -1 for a font set in pixels, so the loop must shrink whichever
    // unit is in use.
    const bool inPixels = f.pointSizeF() <= 0;
    // Shrinking stops at 7 pixels or about 5 points. The break is what ends the loop for a caption
    // that is still too wide, which is then drawn at that size.
    while (QFontMetrics(f).horizontalAdvance(caption) > width()) {
        if (inPixels && f.pixelSize() > 7)
            f.setPixelSize(f.pixelSize() - 1);
        else if (!inPixels && f.pointSizeF() > 5)
            f.setPointSizeF(f.pointSizeF() - 0.5);
        else
            break;
    }
    p.setFont(f);
    p.drawText(QRect(0, height() - kCaptionHeight, width(), kCaptionHeight), Qt::AlignCenter, caption);
}
