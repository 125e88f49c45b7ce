/*
 * Paints a seven-segment display with its marks, icons and lamps from a few stored bytes and
 * colours, and houses that panel in a small window with a Hide button. New state goes to
 * setDisplay and setLamps, which store it and ask for a repaint; paintEvent later reads it back,
 * partly through the query functions that callers can use too. Positions are fractions of the
 * widget's size, so the drawing scales with it. Hiding keeps the window and its state, while
 * closing destroys both.
 */
#include "app/pages/monitor/frmLCD.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include "app/common/PageOpenFlags.h"
#include "app/pages/monitor/StatusDisplay.h"
#include "platform/Twips.h"

namespace {

constexpr int kWidth = 2790;
constexpr int kHeight = 3585;

// The decoration lamps of the bottom row, never changed: blue, grey, blue.
constexpr std::array<std::uint32_t, 3> kDecorationLamps{0x000080, 0x404040, 0x000080};

// The seven segments of a digit in a box: 0 top, 1 upper right, 2 lower right, 3 bottom,
// 4 lower left, 5 upper left, 6 middle.
void drawDigit(QPainter& p, const QRectF& box, std::uint8_t segments) {
    // t is the stroke width, at least 2 so that small digits stay visible. The bars meet without
    // overlapping: in a box 70 wide and 140 high t is 10, the upper side bars run from 10 to 65,
    // the middle bar from 65 to 75, the lower side bars from 75 to 130 and the bottom bar from 130
    // to 140.
    const double w = box.width(), h = box.height(), t = std::max(2.0, w / 7);
    const double x = box.left(), y = box.top(), mid = y + h / 2;
    const QRectF bars[7] = {
        {x + t, y, w - 2 * t, t},            {x + w - t, y + t, t, h / 2 - 1.5 * t},
        {x + w - t, mid + t / 2, t, h / 2 - 1.5 * t}, {x + t, y + h - t, w - 2 * t, t},
        {x, mid + t / 2, t, h / 2 - 1.5 * t}, {x, y + t, t, h / 2 - 1.5 * t},
        {x + t, mid - t / 2, w - 2 * t, t},
    };
    for (int s = 0; s < 7; ++s)
        if (StatusDisplay::SegmentLit(segments, s)) p.fillRect(bars[s], Qt::black);
}

}  // namespace

LcdPanel::LcdPanel(QWidget* parent) : QWidget(parent) {}

void LcdPanel::setDisplay(const std::array<std::uint8_t, 4>& digits, std::uint8_t annunciators, std::uint8_t icons) {
    digits_ = digits;
    annunciators_ = annunciators;
    icons_ = icons;
    // update() queues a paint event and does not paint here, so several changes in a row can end
    // in one repaint.
    update();
}

void LcdPanel::setLamps(const std::array<std::uint32_t, 4>& colours) {
    lamps_ = colours;
    update();
}

// Digits count from 1 and the array from 0. A digit outside 1 to 4 gives false without touching
// the array; the segment number is passed on unchecked.
bool LcdPanel::segmentLit(int digit, int segment) const {
    return digit >= 1 && digit <= 4 && StatusDisplay::SegmentLit(digits_[std::size_t(digit - 1)], segment);
}

// Lamps 0 to 3 have the colours last set and 4 to 6 the fixed ones, so lamp 5 is
// kDecorationLamps[1], 0x404040. Another number gives an invalid QColor. fromRgb ignores the empty
// alpha byte and makes the colour opaque.
QColor LcdPanel::lampColour(int lamp) const {
    if (lamp >= 0 && lamp < 4) return QColor::fromRgb(QRgb(lamps_[std::size_t(lamp)]));
    if (lamp >= 4 && lamp < 7) return QColor::fromRgb(QRgb(kDecorationLamps[std::size_t(lamp - 4)]));
    return {};
}

void LcdPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double W = width(), H = height();
    p.fillRect(rect(), QColor(64, 64, 72));  // the panel
    // Digits, marks and icons are placed relative to this rectangle. On a widget 100 wide it runs
    // from 12 to 88, which leaves room for the side lamps, centred at 6 and 94 with a radius of 5.
    const QRectF lcd(W * 0.12, H * 0.18, W * 0.76, H * 0.46);
    p.fillRect(lcd, QColor(190, 205, 170));
    p.setPen(Qt::black);
    // The painter has no brush yet, so this draws the frame and leaves the fill intact.
    p.drawRect(lcd);

    // Upper row: digits 1 and 2; lower row: the larger digits 3 and 4.
    const double cw = lcd.width();
    drawDigit(p, QRectF(lcd.left() + cw * 0.30, lcd.top() + lcd.height() * 0.12, cw * 0.16, lcd.height() * 0.28), digits_[0]);
    drawDigit(p, QRectF(lcd.left() + cw * 0.54, lcd.top() + lcd.height() * 0.12, cw * 0.16, lcd.height() * 0.28), digits_[1]);
    drawDigit(p, QRectF(lcd.left() + cw * 0.18, lcd.top() + lcd.height() * 0.50, cw * 0.26, lcd.height() * 0.40), digits_[2]);
    drawDigit(p, QRectF(lcd.left() + cw * 0.56, lcd.top() + lcd.height() * 0.50, cw * 0.26, lcd.height() * 0.40), digits_[3]);

    p.setPen(Qt::black);
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    // Relies on the black pen and bold font set just above. An unlit mark needs no erasing because
    // the background has been filled afresh.
    const auto mark = [&](bool lit, const QRectF& at, const QString& text) {
        if (lit) p.drawText(at, Qt::AlignCenter, text);
    };
    mark(annunciatorY(), QRectF(lcd.left() + cw * 0.46, lcd.top() + lcd.height() * 0.48, cw * 0.10, lcd.height() * 0.42), QStringLiteral("Y"));
    mark(annunciatorX1(), QRectF(lcd.left(), lcd.top() + lcd.height() * 0.40, cw * 0.18, lcd.height() * 0.12), QStringLiteral("X1"));
    mark(annunciatorX2(), QRectF(lcd.right() - cw * 0.18, lcd.top() + lcd.height() * 0.40, cw * 0.18, lcd.height() * 0.12), QStringLiteral("X2"));

    // Icons: 1 a bar above the upper digits, 2 below the lower digits, 3-5 across the top, 6 right
    // and 7 left of the upper digits, 8 lower right.
    const double lh = lcd.height();
    const QRectF icons[8] = {
        {lcd.left() + cw * 0.30, lcd.top() + lh * 0.07, cw * 0.40, lh * 0.03},
        {lcd.left() + cw * 0.18, lcd.top() + lh * 0.93, cw * 0.64, lh * 0.03},
        {lcd.left() + cw * 0.04, lcd.top() + lh * 0.02, cw * 0.08, lh * 0.06},
        {lcd.left() + cw * 0.46, lcd.top() + lh * 0.00, cw * 0.08, lh * 0.05},
        {lcd.left() + cw * 0.88, lcd.top() + lh * 0.02, cw * 0.08, lh * 0.06},
        {lcd.left() + cw * 0.76, lcd.top() + lh * 0.20, cw * 0.08, lh * 0.10},
        {lcd.left() + cw * 0.16, lcd.top() + lh * 0.20, cw * 0.08, lh * 0.10},
        {lcd.left() + cw * 0.86, lcd.top() + lh * 0.80, cw * 0.10, lh * 0.10},
    };
    for (int i = 1; i <= 8; ++i)
        if (iconLit(i)) p.fillRect(icons[i - 1], Qt::black);

    // Lamps: green left, yellow top, red right; the bottom row: red and the three decorations.
    const double r = W * 0.05;
    const QPointF at[7] = {{W * 0.06, lcd.center().y()}, {W / 2, H * 0.09}, {W * 0.94, lcd.center().y()},
                           {W * 0.20, H * 0.80},         {W * 0.40, H * 0.80}, {W * 0.60, H * 0.80},
                           {W * 0.80, H * 0.80}};
    // lampColour(i) and at[i] must keep the same lamp order.
    for (int i = 0; i < 7; ++i) {
        p.setBrush(lampColour(i));
        p.setPen(Qt::black);
        p.drawEllipse(at[i], r, r);
    }
}

frmLCD::frmLCD(QWidget* page) : MonitorWindow(page, PageOpenFlags::SpoolPageOpen, QStringLiteral("ZR Virtual Display"), kWidth, kHeight) {
    setObjectName(QStringLiteral("frmLCD"));
    imgPanel = new LcdPanel(this);
    imgPanel->setObjectName(QStringLiteral("imgPanel"));
    // The panel ends at 120 + 2925 = 3045 twips, above the button, which starts at 3585 - 420 =
    // 3165.
    imgPanel->setGeometry(platform::TwipsRect(120, 120, kWidth - 240, kHeight - 660));
    setAttribute(Qt::WA_DeleteOnClose);  // closed by its close box: the next drawing makes a new one
    cmdHide = new QPushButton(QStringLiteral("Hide"), this);
    cmdHide->setObjectName(QStringLiteral("cmdHide"));
    cmdHide->setGeometry(platform::TwipsRect(1950, kHeight - 420, 720, 345));
    connect(cmdHide, &QPushButton::clicked, this, &frmLCD::cmdHide_Click);
}

// hide() sends no close event, so WA_DeleteOnClose does not act and the window can be shown again
// with its state.
void frmLCD::cmdHide_Click() { hide(); }

// Gives the top left corner that brings the two centres together: with a screen centre of (960,
// 540) and a window centre of (99, 49) it is (861, 491). rect() must already have its final size.
// Without a screen the result is the origin.
QPoint frmLCD::FirstPlace() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().center() - rect().center() : QPoint();
}
