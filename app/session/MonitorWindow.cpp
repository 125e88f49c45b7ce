/*
 * Runs a small floating window of lamps that ends itself when the page behind it goes out of use.
 * The constructor wires the triggers: the page's Hide event, its destruction, a new link, and a
 * timer that polls the open flag. They all end in Dismiss, which hides at once and deletes later.
 * ShowOnTop also dismisses other windows of the same class, while closeEvent only resets the
 * placing.
 */
#include "app/session/MonitorWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QTimer>

#include "app/comms/LinkGate.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"

// pageOpen is kept as a reference and read on each timer tick, so the flag must outlive the
// window. There is no Qt parent, so the page does not delete this window.
MonitorWindow::MonitorWindow(QWidget* page, const bool& pageOpen, const QString& caption, int width, int height)
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint),
      page_(page),
      pageOpen_(pageOpen) {
    setWindowTitle(caption);
    setFixedSize(platform::Twips(width), platform::Twips(height));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFont(platform::FormFont(QStringLiteral("Arial"), 8));

    chkAlwaysOnTop = new QCheckBox(QStringLiteral("Always On Top"), this);
    chkAlwaysOnTop->setObjectName(QStringLiteral("chkAlwaysOnTop"));
    chkAlwaysOnTop->setGeometry(platform::TwipsRect(120, height - 360, 1800, 255));
    chkAlwaysOnTop->setChecked(true);
    connect(chkAlwaysOnTop, &QCheckBox::clicked, this, &MonitorWindow::chkAlwaysOnTop_Click);

    tmrCloseCheck = new QTimer(this);
    tmrCloseCheck->setObjectName(QStringLiteral("tmrCloseCheck"));
    tmrCloseCheck->setInterval(kCloseCheckMs);
    connect(tmrCloseCheck, &QTimer::timeout, this, &MonitorWindow::tmrCloseCheck_Timer);
    tmrCloseCheck->start();

    // What it shows came over the link of its time: a new log-in or call ends it.
    LinkGate::OnNewLink(this, [this] { Dismiss(); });
    if (page_) {
        page_->installEventFilter(this);
        // When destroyed is emitted the page is no longer a usable QWidget; clearing page_ keeps
        // the destructor from calling removeEventFilter on it.
        connect(page_, &QObject::destroyed, this, [this] {
            page_ = nullptr;
            Dismiss();
        });
    }
}

MonitorWindow::~MonitorWindow() {
    if (page_) page_->removeEventFilter(this);
}

bool MonitorWindow::eventFilter(QObject* watched, QEvent* event) {
    // The program hid its page (the main menu took its place, or the page closed); a page the
    // window system hid (minimised) keeps its window.
    if (watched == page_ && event->type() == QEvent::Hide && !event->spontaneous()) Dismiss();
    return QWidget::eventFilter(watched, event);
}

// Runs inside the page's event filter and signal handlers, so the object must survive the call:
// deleteLater leaves the deletion to the event loop, and a repeated call does no harm.
void MonitorWindow::Dismiss() {
    hide();
    deleteLater();
}

void MonitorWindow::ShowOnTop() {
    // Equal meta-objects mean the same Q_OBJECT class, so monitors of another kind stay open.
    // Dismiss does not delete at once, so the listed pointers stay valid through the loop.
    for (QWidget* other : QApplication::topLevelWidgets())
        if (other != this && other->metaObject() == metaObject()) static_cast<MonitorWindow*>(other)->Dismiss();
    if (!placed_) {
        move(FirstPlace());
        placed_ = true;
    }
    show();
}

bool MonitorWindow::OnTop() const { return windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

void MonitorWindow::chkAlwaysOnTop_Click() {
    // Changing the flag hides the window; show it again where it stood, without the focus.
    const QPoint at = pos();
    const bool wasShown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, chkAlwaysOnTop->isChecked());
    move(at);
    if (wasShown) show();
}

void MonitorWindow::tmrCloseCheck_Timer() {
    if (!pageOpen_) Dismiss();
}

void MonitorWindow::closeEvent(QCloseEvent* event) {
    // Closed by the user: the next showing comes back at the corner.
    placed_ = false;
    QWidget::closeEvent(event);
}

void MonitorWindow::SetLamp(QLabel* lamp, const QString& text, const QColor& colour) {
    lamp->setText(text);
    lamp->setStyleSheet(QStringLiteral("QLabel { background-color: %1; border: 1px solid gray; }").arg(colour.name()));
}

QLabel* MonitorWindow::AddLamp(QGroupBox* frame, int row, const QString& captionName, const QString& caption,
                               const QString& lampName, bool shown) {
    // Row 2 gives 300 + 2 * 285 = 870 twips. The lamp runs from 120 + 2760 + 60 = 2940 to 4020,
    // which leaves 120 twips free in a frame of kLampFrameWidth (4140).
    const int top = kLampTop + row * kLampPitch;
    auto* text = new QLabel(caption, frame);
    text->setObjectName(captionName);
    text->setGeometry(platform::TwipsRect(120, top, kLampCaptionWidth, 255));
    auto* lamp = new QLabel(frame);
    lamp->setObjectName(lampName);
    lamp->setAlignment(Qt::AlignCenter);
    lamp->setGeometry(platform::TwipsRect(120 + kLampCaptionWidth + 60, top, kLampWidth, 255));
    SetLamp(lamp, QStringLiteral("OK"), QColor(0, 255, 0));
    text->setVisible(shown);
    lamp->setVisible(shown);
    return lamp;
}
