#include "app/links/ShowMessageDialog.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QWindow>
#include <cstdint>
#include <limits>

#include "platform/DialogOwner.h"
#include "platform/InputGate.h"
#include "platform/Twips.h"
#include "platform/WindowPlacement.h"

using platform::Twips;

namespace {
QPointer<dlgDialogMessage>& current() {
    static QPointer<dlgDialogMessage> alert;
    return alert;
}
}  // namespace

dlgDialogMessage::dlgDialogMessage(QWidget* parent)
    // A fixed box without close, minimise or maximise buttons, kept out of the taskbar.
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("dlgDialogMessage"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Only a notice: its OK works while the command that showed it waits.
    platform::KeepUsableInWaits(this);
    // It closes itself: a message box must not become its child and go with it.
    platform::MarkAsNotice(this);
    setModal(false);
    setWindowTitle(QStringLiteral("Alert Title Here"));
    setFixedSize(Twips(4650), Twips(1320));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(Twips(105), Twips(90), Twips(480), Twips(480));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(Twips(480), Twips(480)));

    lblMessage = new QLabel(QStringLiteral("Alert Message Here"), this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setGeometry(Twips(840), Twips(315), Twips(2760), Twips(870));
    lblMessage->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblMessage->setWordWrap(true);

    cmdHide = new QPushButton(QStringLiteral("Hide"), this);
    cmdHide->setObjectName(QStringLiteral("cmdHide"));
    cmdHide->setGeometry(Twips(3810), Twips(915), Twips(795), Twips(375));
    connect(cmdHide, &QPushButton::clicked, this, &dlgDialogMessage::cmdHide_Click);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &dlgDialogMessage::Timer1_Timer);

    keepClear_.setInterval(kKeepClearMs);
    connect(&keepClear_, &QTimer::timeout, this, &dlgDialogMessage::keepClearOfBox);

    Form_Load();
}

void dlgDialogMessage::Form_Load() {
    Timer1->start();
    centreOnOwner();
}

void dlgDialogMessage::centreOnOwner() {
    // The owner is the window the user is working in; with none, the screen.
    QRect area;
    if (const QWidget* owner = QApplication::activeWindow(); owner && owner != this)
        area = owner->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid()) move(area.center() - rect().center());
}

namespace {
// How far a window's frame reaches out of it on each side: none until a window manager has framed it.
QMargins frameOf(const QWidget* w) {
    const QRect frame = w->frameGeometry(), inside = w->geometry();
    return {inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
            frame.bottom() - inside.bottom()};
}
}  // namespace

bool dlgDialogMessage::event(QEvent* e) {
    switch (e->type()) {
    // A modal window came up over the alert and refuses its input: stand by it instead. Once the
    // box's own showing is over, so that it stands where it will stay.
    case QEvent::WindowBlocked:
        QMetaObject::invokeMethod(this, &dlgDialogMessage::StandByModalBox, Qt::QueuedConnection);
        break;
    // Under a window manager the alert's frame, and where the manager puts it, are known only
    // some time after it is shown; Qt tells of the frame with no event of its own.
    case QEvent::Move:
    case QEvent::Paint:
        if (settling_ > 0) QMetaObject::invokeMethod(this, &dlgDialogMessage::settle, Qt::QueuedConnection);
        break;
    default: break;
    }
    return QDialog::event(e);
}

void dlgDialogMessage::StandByModalBox() {
    QWidget* box = QApplication::activeModalWidget();
    // A box of the alert's own would make each the other's owner.
    if (box == this || (box && windowHandle() && windowHandle()->isAncestorOf(box->windowHandle()))) box = nullptr;
    if (box && !box->windowHandle()) box = nullptr;
    if (box == box_ && !ownerChanged_) return;
    ownerChanged_ = false;
    letGoOfBox();
    box_ = box;

    // Belonging to the box, the alert takes input while the box refuses it to every other window.
    winId();
    windowHandle()->setTransientParent(box ? box->windowHandle() : nullptr);
    if (box) {
        boxHides_ = connect(box->windowHandle(), &QWindow::visibleChanged, this, [this](bool visible) {
            if (!visible) leaveBox();
        });
        // The box may still be moved after the alert was placed by it (a window manager places
        // and frames a new window a moment after it shows): the alert follows it.
        box->installEventFilter(this);
        keepClear_.start();
        placeByBox();
    }
    tellWindowManager();
}

bool dlgDialogMessage::eventFilter(QObject* watched, QEvent* e) {
    if (watched == box_ && (e->type() == QEvent::Move || e->type() == QEvent::Resize))
        QMetaObject::invokeMethod(this, &dlgDialogMessage::placeByBox, Qt::QueuedConnection);
    return QDialog::eventFilter(watched, e);
}

void dlgDialogMessage::keepClearOfBox() {
    if (box_ && isVisible() && box_->isVisible() && frameGeometry().intersects(box_->frameGeometry())) placeByBox();
}

void dlgDialogMessage::placeByBox() {
    if (!box_) return;
    placedFrame_ = frameOf(this);
    platform::PlaceBeside(this, box_);
    standAt(pos());
}

// A window manager reads a window's owner when the window is shown, and keeps an owned window above
// its owner: with the page above it, an alert shown before its owner changed would stand under the
// page, out of reach of the pointer. So an alert on screen is shown again where it stands, without
// taking the keyboard from the box.
void dlgDialogMessage::tellWindowManager() {
    if (!isVisible()) return;
    const QPoint at = pos();
    const bool wasPassive = testAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_ShowWithoutActivating);
    hide();
    show();
    setAttribute(Qt::WA_ShowWithoutActivating, wasPassive);
    raise();
    standAt(at);
    // Some window managers give a window shown again the keyboard all the same: the box that waits
    // takes it back, so that Enter answers the box rather than pressing Hide.
    if (box_) box_->activateWindow();
}

void dlgDialogMessage::standAt(QPoint at) {
    standAt_ = at;
    settling_ = kSettleTries;
}

// A window placed or shown before the window manager framed it stands as if it had no frame: its
// title bar over the box's buttons, or a title bar's height away from where it stood. Once the
// frame is known it is placed again. A few tries at most, and none once it stands where it should:
// where the user then moves it, it stays.
void dlgDialogMessage::settle() {
    if (settling_ <= 0 || frameOf(this).isNull()) return;
    --settling_;
    if (box_ && frameOf(this) != placedFrame_) {
        placeByBox();
        return;
    }
    if (pos() == standAt_) settling_ = 0;
    else move(standAt_);
}

// The box is answered: the alert stays where it is, on its own again, or by the box that still
// waits under the one answered.
void dlgDialogMessage::letGoOfBox() {
    disconnect(boxHides_);
    keepClear_.stop();
    if (box_) box_->removeEventFilter(this);
    box_ = nullptr;
}

void dlgDialogMessage::leaveBox() {
    letGoOfBox();
    if (windowHandle()) windowHandle()->setTransientParent(nullptr);
    ownerChanged_ = true;
    QMetaObject::invokeMethod(this, &dlgDialogMessage::StandByModalBox, Qt::QueuedConnection);
}

dlgDialogMessage* dlgDialogMessage::loaded() { return current().data(); }

int dlgDialogMessage::intervalMs(int seconds) {
    if (seconds <= 0) return 0;
    const std::int64_t ms = (static_cast<std::int64_t>(seconds) + 1) * 1000;
    return ms > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(ms);
}

// Closed, not merely hidden: the next alert creates a fresh box.
void dlgDialogMessage::cmdHide_Click() { close(); }

void dlgDialogMessage::Timer1_Timer() { close(); }

void ShowMessageDialog(const QString& message, const QString& caption, int seconds) {
    dlgDialogMessage* alert = current().data();
    if (!alert || !alert->isVisible()) {
        // A box closed a moment ago may still await its deletion; it is not reused.
        alert = new dlgDialogMessage;
        current() = alert;
    }
    alert->lblMessage->setText(message);
    alert->setWindowTitle(caption);
    alert->Timer1->stop();
    if (const int ms = dlgDialogMessage::intervalMs(seconds); ms > 0) alert->Timer1->start(ms);
    // Placed before it shows, so that it never stands over a box that waits for the user.
    alert->StandByModalBox();
    alert->show();
}
