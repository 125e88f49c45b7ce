#include "app/links/ShowMessageDialog.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <cstdint>
#include <limits>

#include "platform/Twips.h"
#include "platform/InputGate.h"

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
    alert->show();
}
