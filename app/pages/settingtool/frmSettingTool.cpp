/*
 * Runs a dialog that imitates a hand-held setting tool: a press on the drawn picture or the
 * numeric keypad becomes a key code sent to the actuator and repeated until release, and after a
 * code goes through, the actuator's display memory is read and redrawn beside the tool. Mouse and
 * keypad input meet in imgSetTool_MouseDown, which stays inside RepeatToolKey while that loop
 * pumps events, so the release, the timer ticks and a close arrive nested within the press. They
 * reach the loop through Repeating, closing_ and TickCount. EnableToolControls brackets a transfer
 * and keeps a second press out.
 */
#include "app/pages/settingtool/frmSettingTool.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <optional>

#include "app/common/CommDef.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/common/Language.h"
#include "app/common/SpoolDefs.h"
#include "app/common/UtilityFuncs.h"
#include "app/comms/CommFuncs.h"
#include "app/comms/LinkGate.h"
#include "app/links/NumberBox.h"
#include "app/comms/CoreExchange.h"
#include "app/config/ConfigFetch.h"
#include "app/config/SentIntoMemory.h"
#include "app/pages/settingtool/VirtualToolKeys.h"
#include "app/session/HelpPages.h"
#include "platform/Beep.h"
#include "platform/MsgBox.h"
#include "platform/Sound.h"
#include "platform/Twips.h"
#include "platform/EventWait.h"

using platform::Twips;
using platform::TwipsRect;
namespace keys = VirtualToolKeys;

// The tool picture: a drawn hand-held tool with its seven keys and the logo.
class ToolPicture : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0x30, 0x30, 0x38));
        p.setPen(Qt::black);
        p.drawRoundedRect(rect().adjusted(1, 1, -2, -2), 12, 12);
        p.setBrush(QColor(0xD8, 0xD8, 0xD0));
        for (const keys::Button& b : keys::Buttons()) {
            const QRect r(Twips(b.left), Twips(b.top), Twips(b.right - b.left), Twips(b.bottom - b.top));
            p.drawRoundedRect(r, 4, 4);
        }
    }
};

// A round LED: lit or dark in its colour.
class LedShape : public QWidget {
public:
    LedShape(QColor lit, QColor dark, QWidget* parent) : QWidget(parent), lit_(lit), dark_(dark) {}
    void setLit(bool lit) {
        on_ = lit;
        update();
    }
    bool lit() const { return on_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(on_ ? lit_ : dark_);
        p.setPen(Qt::black);
        p.drawEllipse(rect().adjusted(1, 1, -2, -2));
    }

private:
    QColor lit_, dark_;
    bool on_ = false;
};

namespace {

const QString kTitle = QStringLiteral("ZR-Kestrix");
constexpr int kPasswordAddress = 72;  // actuator RAM holding the password: configuration image byte 328

// The password as the actuator holds it now, read from its RAM; none when the read failed.
std::optional<std::uint8_t> readActuatorPassword() {
    // The peek fetches three bytes at once; the first is the password and the two after it are
    // dropped. An empty optional keeps a failed read apart from a password of 0.
    std::uint8_t password = 0, next1 = 0, next2 = 0;
    if (!CommFuncs::PeekUserRam3Bytes(kPasswordAddress, password, next1, next2)) return std::nullopt;
    return password;
}

// Where the seven segments of a digit sit within it, as fractions of its width and height:
// 0 top, 1 upper right, 2 lower right, 3 bottom, 4 lower left, 5 upper left, 6 middle.
QRectF segmentRect(int i) {
    // createDisplay multiplies these by the digit's pixel size and drops the fraction. For a digit
    // 21 by 38 pixels, segment 0 starts at 3 (0.15 x 21 = 3.15), is 14 wide (14.7) and 3 high
    // (3.8). The numbering must agree with the one keys::SegmentLit uses, because ShowLCD passes
    // it the same index.
    switch (i) {
    case 0: return {0.15, 0.0, 0.7, 0.1};
    case 1: return {0.85, 0.05, 0.15, 0.42};
    case 2: return {0.85, 0.53, 0.15, 0.42};
    case 3: return {0.15, 0.9, 0.7, 0.1};
    case 4: return {0.0, 0.53, 0.15, 0.42};
    case 5: return {0.0, 0.05, 0.15, 0.42};
    default: return {0.15, 0.45, 0.7, 0.1};
    }
}

QLabel* block(QWidget* parent, const QString& name, const QRect& geometry, const QString& colour = "#202020") {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setGeometry(geometry);
    l->setStyleSheet(QStringLiteral("QLabel { background-color: %1; }").arg(colour));
    l->hide();
    return l;
}

// The Windows virtual-key code of a numeric keypad key, or 0.
int virtualKeyOf(const QKeyEvent* e) {
    // Without this test the digits of the main keyboard would work the tool as well. Keypad 7
    // gives 96 + 7 = 103; keypad keys other than digits, plus and minus give 0, which callers take
    // as not a tool key.
    if (!(e->modifiers() & Qt::KeypadModifier)) return 0;
    if (e->key() >= Qt::Key_0 && e->key() <= Qt::Key_9) return 96 + (e->key() - Qt::Key_0);
    if (e->key() == Qt::Key_Plus) return 107;
    if (e->key() == Qt::Key_Minus) return 109;
    return 0;
}

}  // namespace

frmSettingTool::frmSettingTool(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSettingTool"));
    setWindowTitle(QStringLiteral("Setting Tool"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Twips(4620), Twips(6105));
    createControls();
    createDisplay();
    Form_Load();
}

void frmSettingTool::createControls() {
    imgSetTool = new ToolPicture(this);
    imgSetTool->setObjectName(QStringLiteral("imgSetTool"));
    imgSetTool->setGeometry(TwipsRect(495, 600, 1425, 4770));
    imgSetTool->installEventFilter(this);
    // Key places in twips of the form. The highlights are children of the picture, so its corner
    // (495, 600) is taken off, along with a fixed 15 and 225: key 0 lands at 795 - 495 - 15 = 285
    // across and 1020 - 600 - 225 = 195 down. If the picture moves, the 495 and 600 used below
    // must change with it.
    static constexpr std::array<std::pair<int, int>, 7> kHot{
        {{795, 1020}, {1395, 1020}, {795, 1575}, {1395, 1575}, {930, 2130}, {825, 2670}, {1365, 2670}}};
    for (int i = 0; i < 7; ++i) {
        // Laid over the button's place in the picture; a click on it is a press of the picture.
        const keys::Button& b = keys::Buttons()[std::size_t(i)];
        QLabel* hot = block(imgSetTool, QStringLiteral("imgHot_%1").arg(i),
                            TwipsRect(kHot[std::size_t(i)].first - 495 - 15, kHot[std::size_t(i)].second - 600 - 225,
                                      b.right - b.left, b.bottom - b.top),
                            QStringLiteral("rgba(255, 255, 0, 160)"));
        hot->setAttribute(Qt::WA_TransparentForMouseEvents);
        imgHot[std::size_t(i)] = hot;
    }
    // Left end, right end and height of a beam line, in form twips: the first runs from 975 to
    // 1455, so it is 480 wide, at 480 down. The lines get wider the higher they stand.
    static constexpr std::array<std::array<int, 3>, 4> kBeams{{{975, 1455, 480}, {855, 1575, 360}, {735, 1695, 240}, {615, 1815, 120}}};
    for (int i = 0; i < 4; ++i) {
        auto* line = new QWidget(this);
        line->setObjectName(QStringLiteral("linBeam_%1").arg(i));
        const auto& b = kBeams[std::size_t(i)];
        line->setGeometry(Twips(b[0]), Twips(b[2]), Twips(b[1] - b[0]), 3);
        line->setStyleSheet(QStringLiteral("background-color: #800000;"));
        line->setAttribute(Qt::WA_StyledBackground);
        line->hide();
        linBeam[std::size_t(i)] = line;
    }

    lblSetTool = new QLabel(QStringLiteral("Click buttons to operate"), this);
    lblSetTool->setObjectName(QStringLiteral("lblSetTool"));
    lblSetTool->setGeometry(TwipsRect(60, 5430, 2520, 285));
    lblSetTool->setAlignment(Qt::AlignCenter);
    QFont bold = lblSetTool->font();
    bold.setBold(true);
    lblSetTool->setFont(bold);

    fraPassWord = new QGroupBox(QStringLiteral("ZR Password"), this);
    fraPassWord->setObjectName(QStringLiteral("fraPassWord"));
    fraPassWord->setGeometry(TwipsRect(2430, 3780, 2070, 1335));
    txtPassword = new QLineEdit(QStringLiteral("??"), fraPassWord);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setGeometry(TwipsRect(120, 300, 600, 315));
    txtPassword->setMaxLength(2);
    lblHexRange = new QLabel(QStringLiteral("(00-FF Hex)"), fraPassWord);
    lblHexRange->setObjectName(QStringLiteral("lblHexRange"));
    lblHexRange->setGeometry(TwipsRect(840, 330, 1140, 255));
    cmdGetPassword = new QPushButton(QStringLiteral("&Get"), fraPassWord);
    cmdGetPassword->setObjectName(QStringLiteral("cmdGetPassword"));
    cmdGetPassword->setGeometry(TwipsRect(120, 780, 855, 375));
    cmdSetPassword = new QPushButton(QStringLiteral("&Set"), fraPassWord);
    cmdSetPassword->setObjectName(QStringLiteral("cmdSetPassword"));
    cmdSetPassword->setGeometry(TwipsRect(1080, 780, 855, 375));
    NumberBox::Attach(txtPassword, keys::PasswordRule(), {cmdSetPassword});

    cmdUpdate = new QPushButton(QStringLiteral("&Update"), this);
    cmdUpdate->setObjectName(QStringLiteral("cmdUpdate"));
    cmdUpdate->setGeometry(TwipsRect(2640, 5250, 900, 375));
    cmdDone = new QPushButton(QStringLiteral("&Done"), this);
    cmdDone->setObjectName(QStringLiteral("cmdDone"));
    cmdDone->setGeometry(TwipsRect(3600, 5250, 900, 375));
    imgHelp = new QLabel(this);
    imgHelp->setObjectName(QStringLiteral("imgHelp"));
    imgHelp->setGeometry(TwipsRect(4020, 120, 480, 480));
    imgHelp->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(Twips(480), Twips(480)));
    imgHelp->setToolTip(QStringLiteral("Launch Help for this page"));
    imgHelp->installEventFilter(this);

    // One timer serves two uses: its ticks time the key repeat in RepeatToolKey and blink the beam
    // lines in tmrms_Timer. The repeat period is worked out from the interval, but the blink
    // counts fixed ticks and changes speed with it.
    tmrms = new QTimer(this);
    tmrms->setInterval(kTimerIntervalMs);
    connect(tmrms, &QTimer::timeout, this, &frmSettingTool::tmrms_Timer);
    connect(cmdUpdate, &QPushButton::clicked, this, &frmSettingTool::cmdUpdate_Click);
    connect(cmdDone, &QPushButton::clicked, this, &frmSettingTool::cmdDone_Click);
    connect(cmdGetPassword, &QPushButton::clicked, this, &frmSettingTool::cmdGetPassword_Click);
    connect(cmdSetPassword, &QPushButton::clicked, this, &frmSettingTool::cmdSetPassword_Click);
    // The keypad works whichever button has the focus.
    for (QWidget* w : {static_cast<QWidget*>(cmdUpdate), static_cast<QWidget*>(cmdDone),
                       static_cast<QWidget*>(cmdGetPassword), static_cast<QWidget*>(cmdSetPassword)})
        w->installEventFilter(this);
}

void frmSettingTool::createDisplay() {
    // Also the origin that inPanel takes off: digit 1, at 2925, 1605 on the form, goes to 495, 720
    // within the panel. The tables hold form places, so moving the panel alone would leave its
    // parts where they were on the form.
    constexpr int kPanelLeft = 2430, kPanelTop = 885;
    imgPanel = new QLabel(this);
    imgPanel->setObjectName(QStringLiteral("imgPanel"));
    imgPanel->setGeometry(TwipsRect(kPanelLeft, kPanelTop, 1815, 2550));
    imgPanel->setStyleSheet(QStringLiteral("QLabel { background-color: #B8C8A0; border: 2px solid #404040; }"));
    // Places in form twips, made relative to the panel.
    const auto inPanel = [&](int x, int y, int w, int h) { return TwipsRect(x - kPanelLeft, y - kPanelTop, w, h); };
    static constexpr std::array<std::array<int, 4>, 4> kDigits{
        {{2925, 1605, 315, 570}, {3405, 1605, 300, 555}, {2835, 2310, 390, 705}, {3420, 2310, 390, 705}}};
    for (int n = 0; n < 4; ++n) {
        const auto& d = kDigits[std::size_t(n)];
        auto* digit = new QWidget(imgPanel);
        digit->setObjectName(QStringLiteral("imgLCD%1").arg(n + 1));
        digit->setGeometry(inPanel(d[0], d[1], d[2], d[3]));
        imgLCD[std::size_t(n)] = digit;
        for (int i = 0; i < 7; ++i) {
            const QRectF f = segmentRect(i);
            // Truncation could leave a thin bar with no pixels: a tenth of a digit 9 pixels high
            // is 0. Two pixels is the least a segment gets.
            const QRect r(int(f.x() * digit->width()), int(f.y() * digit->height()), std::max(2, int(f.width() * digit->width())),
                          std::max(2, int(f.height() * digit->height())));
            imgSegment[std::size_t(n)][std::size_t(i)] = block(digit, QStringLiteral("imgLCD%1_%2").arg(n + 1).arg(i), r);
        }
    }
    // These three are translucent because they lie across the digits and would otherwise cover
    // them when shown.
    imgY = block(imgPanel, QStringLiteral("imgY"), inPanel(3120, 1530, 405, 1605), QStringLiteral("rgba(32,32,32,90)"));
    imgX1 = block(imgPanel, QStringLiteral("imgX1"), inPanel(2760, 2085, 660, 270), QStringLiteral("rgba(32,32,32,90)"));
    imgX2 = block(imgPanel, QStringLiteral("imgX2"), inPanel(3180, 2070, 705, 330), QStringLiteral("rgba(32,32,32,90)"));
    // Entry i is driven by bit i of LcdIcons in ShowLCD, so the order of the rows is part of the
    // mapping.
    static constexpr std::array<std::array<int, 4>, 8> kIcons{{{2760, 1425, 1140, 90},
                                                               {2760, 3150, 1140, 75},
                                                               {2670, 1125, 240, 180},
                                                               {3105, 1110, 240, 180},
                                                               {3630, 1125, 240, 180},
                                                               {3720, 1710, 180, 240},
                                                               {2685, 1710, 180, 240},
                                                               {3705, 2745, 180, 240}}};
    for (int i = 0; i < 8; ++i) {
        const auto& c = kIcons[std::size_t(i)];
        imgIconS[std::size_t(i)] = block(imgPanel, QStringLiteral("imgIconS_%1").arg(i + 1), inPanel(c[0], c[1], c[2], c[3]));
    }
    struct Led {
        int x, y;
        QColor lit, dark;
    };
    // Green, yellow, red, second red: ShowLED addresses shpLed by these positions. The LEDs are
    // children of the form, not of the panel, so their places are plain form twips.
    const std::array<Led, 4> leds{{{2190, 1920, QColor(0, 255, 0), QColor(0, 64, 0)},
                                   {3225, 660, QColor(255, 255, 0), QColor(64, 64, 0)},
                                   {4245, 1965, QColor(255, 0, 0), QColor(64, 0, 0)},
                                   {3540, 3435, QColor(255, 0, 0), QColor(64, 0, 0)}}};
    for (int i = 0; i < 4; ++i) {
        auto* led = new LedShape(leds[std::size_t(i)].lit, leds[std::size_t(i)].dark, this);
        led->setObjectName(QStringLiteral("shpLed_%1").arg(i));
        led->setGeometry(TwipsRect(leds[std::size_t(i)].x, leds[std::size_t(i)].y, 225, 225));
        shpLed[std::size_t(i)] = led;
    }
}

void frmSettingTool::Form_Load() {
    fraPassWord->setTitle(language::LangText[104]);
    cmdGetPassword->setText(language::LangText[105]);
    cmdSetPassword->setText(language::LangText[106]);
    BeamOn = false;
    // Memory's byte is the actuator's only while memory holds this actuator's configuration as
    // it holds it; a file's, an earlier link's, or one a defaults command has changed since,
    // leaves "??" until a Get reads it.
    if (const std::optional<std::uint8_t> password = SentIntoMemory::PasswordAsTheActuatorHolds())
        txtPassword->setText(keys::TwoCharHex(*password));
    // Ticks start here and stop in closeEvent. Nothing in this class restarts the timer or clears
    // closing_, so a form object serves one showing.
    tmrms->start();
}

// --- Events into the press and release routines ---

bool frmSettingTool::eventFilter(QObject* watched, QEvent* event) {
    if (watched == imgSetTool && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        auto* m = static_cast<QMouseEvent*>(event);
        // Multiplying by 15 turns pixels into twips, the unit the press and release routines work
        // in: a press at pixel (30, 20) is passed on as (450, 300). Returning true afterwards ends
        // the event here.
        const QPoint p = m->position().toPoint();
        if (event->type() == QEvent::MouseButtonPress)
            imgSetTool_MouseDown(m->button(), p.x() * 15, p.y() * 15);
        else
            imgSetTool_MouseUp(m->button(), p.x() * 15, p.y() * 15);
        return true;
    }
    if (watched == imgHelp && event->type() == QEvent::MouseButtonPress) {
        ShowHelpPage(QStringLiteral("SettingToolPage.htm"));
        return true;
    }
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (const int code = virtualKeyOf(k)) {
            if (k->isAutoRepeat()) return true;  // a held key repeats by the tool's own period
            if (event->type() == QEvent::KeyPress)
                KeyToToolButton(code);
            else
                KeyReleaseToToolButton(code);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Takes keypad keys that no filtered widget has consumed, for instance while the dialog itself has
// the focus. Auto-repeats are swallowed, since RepeatToolKey does the repeating.
void frmSettingTool::keyPressEvent(QKeyEvent* event) {
    if (const int code = virtualKeyOf(event)) {
        if (!event->isAutoRepeat()) KeyToToolButton(code);
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmSettingTool::keyReleaseEvent(QKeyEvent* event) {
    if (const int code = virtualKeyOf(event)) {
        if (!event->isAutoRepeat()) KeyReleaseToToolButton(code);
        return;
    }
    QDialog::keyReleaseEvent(event);
}

// --- Press, release, repeat ---

bool frmSettingTool::refusedOnModem(int button) {
    // Mode 2 counts as a modem link unless UsbIrdaMode is set. The refusal covers just the close
    // and open keys; the others may still be sent.
    const bool modem = CommDef::ConnectMode == 2 && !CommDef::UsbIrdaMode;
    if (!modem || (button != keys::kCloseButton && button != keys::kOpenButton)) return false;
    platform::MsgBox(QStringLiteral("Remote operation of actuator using the Virtual Setting Tool over a modem link is disabled"),
                     platform::MsgButtons::Ok, QStringLiteral("Modem Remote Control Disabled"), platform::MsgIcon::Exclamation);
    return true;
}

// A left press sends and repeats its key; a right press marks a first key to be combined with the
// next left press. With key 2 marked by the right button, a left press on key 4 ends in
// SendToolKey(4, 2, count). The matching release is handled in imgSetTool_MouseUp.
void frmSettingTool::imgSetTool_MouseDown(Qt::MouseButton button, int x, int y) {
    if (!toolEnabled_) return;  // a repeat is running: only its release counts
    if (!descriptionsSet_) {
        descriptionsSet_ = true;
        PressedButton = -1;
        FirstKey = -1;
        Repeating = false;
    }
    PressedButton = keys::HitTestToolButton(x, y);
    if (refusedOnModem(PressedButton)) return;
    if (PressedButton == -1) lblSetTool->setText(QStringLiteral("No Function Selected"));
    if (button == Qt::LeftButton) {
        if (PressedButton < 0) return;
        lblSetTool->setText(QString::fromLatin1(keys::Buttons()[std::size_t(PressedButton)].description));
        if (PressedButton == keys::kLogoButton) {
            platform::PlaySoundFile(HelpPagePath(QStringLiteral("WAVS/fanfare.wav")));
            return;
        }
        if (!LinkGate::Pass()) return;
        // Set before the call to RepeatToolKey, whose loop goes round again only while this is
        // true. That call does not return until the release, a failed exchange or the closing of
        // the form; the release is handled by a nested imgSetTool_MouseUp, run from the event
        // pump.
        Repeating = true;
        imgHot[std::size_t(PressedButton)]->show();
        BeamOn = true;
        ShowIrBeams(true);
        RepeatToolKey();
        // The combination is used up: the next left press sends its key alone unless a first key
        // is marked again.
        for (QLabel* hot : imgHot) hot->hide();
        FirstKey = -1;
    } else if (button == Qt::RightButton) {
        // Lights the pressed key alone, and none when it is the key already marked. Right-clicking
        // key 2 twice thus lights it, then puts it out, while the releases set FirstKey to 2 and
        // back to -1.
        for (int i = 0; i < keys::kKeyButtons; ++i) imgHot[std::size_t(i)]->setVisible(i == PressedButton && i != FirstKey);
        if (PressedButton == -1) FirstKey = -1;
    }
}

// The release point is ignored: PressedButton tells which key goes up, so letting go after sliding
// off the key still ends the repeat. BeamOn is cleared ahead of the early return, and the lines go
// dark at a later timer tick.
void frmSettingTool::imgSetTool_MouseUp(Qt::MouseButton button, int, int) {
    BeamOn = false;
    lblSetTool->setText(QStringLiteral("Click buttons to operate"));
    if (PressedButton == -1 || PressedButton == keys::kLogoButton) return;
    if (button == Qt::RightButton) {
        if (PressedButton == FirstKey) {
            imgHot[std::size_t(FirstKey)]->hide();
            FirstKey = -1;
        } else {
            FirstKey = PressedButton;
        }
    } else if (button == Qt::LeftButton) {
        Repeating = false;
        imgHot[std::size_t(PressedButton)]->hide();
    }
}

void frmSettingTool::KeyToToolButton(int keyCode) {
    if (!fraPassWord->isEnabled()) return;  // a transfer is running
    // Key codes go through the same hit test as points: kKeyOffset + code stands in for x, with y
    // at 0.
    const int b = keys::HitTestToolButton(keys::kKeyOffset + keyCode, 0);
    // A lit key is already held or marked as the first key, so pressing it again from the keypad
    // does nothing.
    if (b >= 0 && b < keys::kKeyButtons && imgHot[std::size_t(b)]->isVisible()) return;
    imgSetTool_MouseDown(Qt::LeftButton, keys::kKeyOffset + keyCode, 0);
}

void frmSettingTool::KeyReleaseToToolButton(int keyCode) { imgSetTool_MouseUp(Qt::LeftButton, keys::kKeyOffset + keyCode, 0); }

void frmSettingTool::RepeatToolKey() {
    EnableToolControls(false);
    const int period = keys::RepeatPeriodTicks(FirstKey >= 0 && FirstKey < keys::kKeyButtons, tmrms->interval());
    int count = 1;
    // TickCount moves only as timer events are delivered. The mark is taken just before a send, so
    // with a period of 10 ticks, a send during which 4 ticks arrive is followed by a wait of 6.
    std::int32_t mark = TickCount;
    do {
        // A failed exchange ends the repeat: its one message has been given, and a release made
        // while that message was up never reaches the picture.
        if (!SendToolKey(PressedButton, FirstKey, count++)) {
            Repeating = false;
            break;
        }
        while (Repeating && !closing_ && TickCount < mark + period)
            platform::PumpEvents(kTimerIntervalMs, [this] { return !Repeating || closing_; });
        mark = TickCount;
        // When a send has used up the whole period, the wait above does not run, and this pump
        // gives a pending release its turn before Repeating is tested.
        platform::PumpEvents(0);
    } while (Repeating && !closing_);
    EnableToolControls(true);
}

bool frmSettingTool::SendToolKey(int button, int firstKey, int count) {
    // A pair without a code sends nothing but still returns true, so a held key goes on repeating
    // quietly instead of ending as a failed exchange.
    const QString table = keys::KeyCode(button, firstKey);
    if (table.isEmpty() || table == QLatin1String("NULL")) {
        lblSetTool->setText(QStringLiteral("Attempted to send Null string!"));
        return true;
    }
    const QString code = keys::CodeForSend(table, count);
    lblSetTool->setText(QString::number(count) + QStringLiteral(":") + code);
    // The display is read only after a key that went through: one failure, one message.
    return TransmitKeyCode(code) && ReadActuatorDisplay();
}

bool frmSettingTool::TransmitKeyCode(const QString& code) {
    // Guards against a second send started from events handled while the first still waits. The
    // caller treats the refusal as a failed exchange, which ends its repeat.
    if (SendBusy) {
        platform::Beep();
        return false;
    }
    SendBusy = true;
    const bool sent = SendBufferAndWait(UtilityFuncs::BuildHexCommand(code));
    SendBusy = false;
    return sent;
}

// --- Display mirror ---

bool frmSettingTool::ReadActuatorDisplay() {
    UtilityFuncs::WaitMs(ReadBackWaitMs);
    auto& s = SpoolDefs::SpoolDat;
    std::uint8_t unused1 = 0, unused2 = 0;
    // Digits lie in memory from 4 down to 1: 0x57 to 0x59 give digits 4, 3 and 2, then 0x5A to
    // 0x5C give digit 1, the icons and the annunciators. The first failed read skips the rest;
    // SpoolDat may then hold part of a new display, while the picture stays as it was drawn
    // before.
    const bool read = CommFuncs::PeekUserRam3Bytes(0x57, s.LcdDigit4, s.LcdDigit3, s.LcdDigit2) &&
                      CommFuncs::PeekUserRam3Bytes(0x5A, s.LcdDigit1, s.LcdIcons, s.LcdAnnunciators) &&
                      CommFuncs::PeekUserRam3Bytes(0xA5, s.LedFlags, unused1, unused2);
    if (!read) {
        platform::MsgBox(language::LangText[182], platform::MsgButtons::Ok, kTitle);
        return false;
    }
    ShowLED();
    ShowLCD();
    return true;
}

void frmSettingTool::ShowLCD() {
    const auto& s = SpoolDefs::SpoolDat;
    const std::array<std::uint8_t, 4> digits{s.LcdDigit1, s.LcdDigit2, s.LcdDigit3, s.LcdDigit4};
    for (int n = 0; n < 4; ++n)
        for (int i = 0; i < 7; ++i) imgSegment[std::size_t(n)][std::size_t(i)]->setVisible(keys::SegmentLit(digits[std::size_t(n)], i));
    // One bit per part: annunciators of 0x05 show imgY and imgX2 and hide imgX1. In the same way,
    // icons of 0x81 show icons 1 and 8.
    imgY->setVisible(s.LcdAnnunciators & 0x01);
    imgX1->setVisible(s.LcdAnnunciators & 0x02);
    imgX2->setVisible(s.LcdAnnunciators & 0x04);
    for (int i = 0; i < 8; ++i) imgIconS[std::size_t(i)]->setVisible((s.LcdIcons >> i) & 1);
}

void frmSettingTool::ShowLED() {
    const keys::LedState leds = keys::LedsOf(SpoolDefs::SpoolDat.LedFlags);
    shpLed[0]->setLit(leds.green);
    shpLed[1]->setLit(leds.yellow);
    shpLed[2]->setLit(leds.red);
    shpLed[3]->setLit(leds.secondRed);
}

void frmSettingTool::ShowIrBeams(bool on) {
    for (QWidget* line : linBeam) line->setVisible(on);
}

void frmSettingTool::tmrms_Timer() {
    ++TickCount;
    // While BeamOn holds, the lines come on at ticks 7, 17, 27 and go off at 10, 20, 30, which is
    // 150 ms lit in 500 ms. A press shows them at once, and the next multiple of 5 ends that first
    // showing.
    if (TickCount % 5 == 0) ShowIrBeams(false);
    if ((TickCount + 3) % 10 == 0) ShowIrBeams(BeamOn);
}

void frmSettingTool::imgHot_Click(int index) { imgHot[std::size_t(index)]->hide(); }

// --- Buttons ---

void frmSettingTool::EnableToolControls(bool enabled) {
    // The override cursor is a stack, so a call with false needs exactly one call with true after
    // it, on error paths too; a missed one leaves the wait cursor over the whole program.
    if (!enabled) QApplication::setOverrideCursor(Qt::WaitCursor);
    for (QWidget* w : {static_cast<QWidget*>(cmdUpdate), static_cast<QWidget*>(cmdGetPassword),
                       static_cast<QWidget*>(cmdSetPassword), static_cast<QWidget*>(fraPassWord),
                       static_cast<QWidget*>(txtPassword)})
        w->setEnabled(enabled);
    // The picture keeps taking events (its release ends a repeat); it refuses new presses.
    toolEnabled_ = enabled;
    cmdDone->setEnabled(true);
    if (enabled) QApplication::restoreOverrideCursor();
}

void frmSettingTool::cmdUpdate_Click() {
    if (!LinkGate::Pass()) return;
    EnableToolControls(false);
    ReadActuatorDisplay();
    EnableToolControls(true);
}

// The password the actuator holds. With nothing in memory the configuration is fetched, and its
// byte shown. Memory holding this actuator's configuration as the actuator holds it (it takes
// every write the actuator takes), with the byte the image known over this link holds, gives its
// byte without asking. Memory holding a file the user
// loaded, an earlier link's configuration, or one a defaults command (Factory Defaults) may have
// changed in the actuator since, holds a byte that may not be the actuator's: the actuator is
// asked for its own, and memory stays as it was.
void frmSettingTool::cmdGetPassword_Click() {
    if (!LinkGate::Pass()) return;
    EnableToolControls(false);
    if (!GetAndSaveSettings::SettingsLoaded) {
        // After a good fetch the password is looked for in memory, further down. Both failure
        // results clear CommsBusy and leave; result 1 goes through passwordNotRead, which also
        // re-enables the controls.
        const std::int16_t result = FetchActuatorConfig();
        if (result == 1) {
            CommDef::CommsBusy = false;
            return passwordNotRead(language::LangText[190] + QStringLiteral(" (Error 202206)"));
        }
        if (result == 2) {
            CommDef::CommsBusy = false;
            EnableToolControls(true);
            return;  // the fetch has shown its own message
        }
    }
    std::optional<std::uint8_t> password = SentIntoMemory::PasswordAsTheActuatorHolds();
    if (!password) password = readActuatorPassword();
    if (!password) return passwordNotRead(language::LangText[182]);
    txtPassword->setText(keys::TwoCharHex(*password));
    lblSetTool->setText(language::LangText[191]);
    EnableToolControls(true);
}

void frmSettingTool::passwordNotRead(const QString& message) {
    // Controls and cursor are restored before the message opens, so the box does not appear under
    // a wait cursor. Callers must therefore not enable the controls again.
    EnableToolControls(true);
    txtPassword->setText(QStringLiteral("??"));
    platform::MsgBox(message, platform::MsgButtons::Ok, kTitle);
    lblSetTool->setText(language::LangText[193]);
}

void frmSettingTool::cmdSetPassword_Click() {
    if (!LinkGate::Pass()) return;
    // "??" (nothing read) holds no password; any other text must be one hex byte. Either is
    // refused before the question, and nothing is written.
    if (txtPassword->text() == QLatin1String("??")) {
        platform::MsgBox(language::LangText[301], platform::MsgButtons::Ok, kTitle);
        return;
    }
    const std::optional<double> value = NumberBox::Read(txtPassword);
    if (!value) return;
    EnableToolControls(false);
    const auto end = [this] { EnableToolControls(true); };
    if (!LinkGate::Confirm(language::LangText[297], platform::MsgButtons::YesNo, language::LangText[298],
                           platform::MsgIcon::Critical, 1))
        return end();
    CommFuncs::SendSimpleCommand(0x10);
    // The command before, this write and ProtectEeprom after it form one sequence; a failed write
    // does not leave the method early, so the protection is still called.
    const bool written = CommFuncs::PokeUserRam1Byte(kPasswordAddress, std::uint8_t(*value));
    if (!written) {
        platform::MsgBox(language::LangText[192] + QStringLiteral("(Error 2120077)"), platform::MsgButtons::Ok, kTitle);
        lblSetTool->setText(language::LangText[299]);
    }
    CommFuncs::ProtectEeprom();
    // The box shows what the actuator holds now, read back from it, and memory takes that byte as
    // it takes every write the actuator took.
    if (const std::optional<std::uint8_t> now = readActuatorPassword()) {
        // Memory takes the byte read back, not the one typed, so after a failed write it still
        // follows the actuator.
        SentIntoMemory::Take(SentIntoMemory::Bytes(SentIntoMemory::BytesAtRam({{kPasswordAddress, {*now}}})));
        txtPassword->setText(keys::TwoCharHex(*now));
        // Success needs both a reported write and a matching byte. Typing 3F gives 63; reading
        // back 63 shows text 300, another value shows text 299.
        lblSetTool->setText(written && *now == *value ? language::LangText[300] : language::LangText[299]);
    } else {
        txtPassword->setText(QStringLiteral("??"));
        lblSetTool->setText(language::LangText[299]);
    }
    end();
}

void frmSettingTool::cmdDone_Click() { close(); }

void frmSettingTool::closeEvent(QCloseEvent* event) {
    // A repeat still running ends with the window.
    closing_ = true;
    // This can run inside RepeatToolKey's event pump. The loop then ends, but RepeatToolKey and
    // imgSetTool_MouseDown still touch members on the way out, so the form must not be destroyed
    // before they return.
    Repeating = false;
    tmrms->stop();
    QDialog::closeEvent(event);
}
