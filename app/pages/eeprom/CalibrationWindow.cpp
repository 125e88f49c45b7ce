/*
 * Builds the fixed-size modal frame of a calibration dialog and its help image. A busy flag, set
 * together with the platform's busy state, decides whether a close event is accepted. A write
 * reported through tookWrite goes to memory first and then to the opener's callback.
 */
#include "app/pages/eeprom/CalibrationWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

#include "app/config/SentIntoMemory.h"
#include "app/session/PlacedControls.h"
#include "platform/FormBusy.h"
#include "platform/Twips.h"

using PlacedControls::placed;

CalibrationWindow::CalibrationWindow(const QString& caption, int widthTwips, int heightTwips, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(platform::Twips(widthTwips), platform::Twips(heightTwips));
    // Runs after the size is fixed, because the centring uses the window's own rectangle.
    CentreOnOwner();
}

void CalibrationWindow::tookWrite(const Bytes& bytes) {
    SentIntoMemory::Take(SentIntoMemory::Bytes(bytes));
    // Empty until OnWritten has set it; calling an empty std::function would throw.
    if (opener_) opener_(bytes);
}

void CalibrationWindow::setBusy(bool busy) {
    busy_ = busy;
    platform::SetFormBusy(busy, this);
}

void CalibrationWindow::closeEvent(QCloseEvent* event) {
    if (busy_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// With neither an owner nor a screen the area stays invalid and the window is not moved.
void CalibrationWindow::CentreOnOwner() {
    QRect area;
    if (const QWidget* owner = parentWidget())
        area = owner->window()->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid()) move(area.center() - rect().center());
}

ClickLabel* CalibrationWindow::makeHelpImage(int left, int top) {
    auto* image = placed(new ClickLabel(this), "imgHelp", platform::TwipsRect(left, top, 450, 450));
    image->setPixmap(style()->standardIcon(QStyle::SP_DialogHelpButton).pixmap(platform::Twips(420)));
    image->setAlignment(Qt::AlignCenter);
    image->setToolTip(QStringLiteral("Launch Help for this page"));
    return image;
}
