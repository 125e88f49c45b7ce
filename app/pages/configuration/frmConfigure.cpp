/*
 * Builds the actuator configuration page in code and shows the configuration held in memory on it.
 * The constructor creates the controls, connects the handlers and runs Form_Load, which shows the
 * settings or, with none loaded, offers only ways to get some. showSettingsFrom calls
 * ShowSettings, which runs showSettingsSteps; those steps throw at a value a control refuses, and
 * the callers record what the page does not truly show in shown_, turnsShown_ and zrtTurnsShown_.
 * SetControlsEnabled and ApplyUserAccess together decide what the user may touch.
 */
#include "app/pages/configuration/frmConfigure.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>

#include "app/common/CommDef.h"
#include "app/common/ConfigControlSettings.h"
#include "app/common/EEPromDatDefs.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/common/Language.h"
#include "app/common/OptionDefs.h"
#include "app/common/PageOpenFlags.h"
#include "app/common/Relays.h"
#include "app/common/SessionState.h"
#include "app/common/UserDefs.h"
#include "app/common/UtilityFuncs.h"
#include "app/config/OptionCardLines.h"
#include "app/links/EditableList.h"
#include "app/pages/configuration/ConfigPageStore.h"
#include "app/pages/configuration/ConfigureCaptions.h"
#include "app/pages/configuration/ConfigureShow.h"
#include "app/pages/configuration/NameplateWidgets.h"
#include "app/session/ClickLabel.h"
#include "app/session/PlacedControls.h"
#include "app/session/StatusLine.h"
#include "platform/Beep.h"
#include "platform/Fonts.h"
#include "platform/OptionChoice.h"
#include "platform/Twips.h"

using platform::Twips;

namespace {

// In twips, as are the rectangles handed to the builder functions below; place() converts them to
// pixels when it positions a control.
constexpr int kFormWidth = 16200;
constexpr int kFormHeight = 10920;
// Each trip-on list has rows 0 to 30. The default is a row of the list as shown, not a code from
// the actuator, because FillTriggerLists passes the rows through RemapTripOnIndex.
constexpr int kTripOnEntries = 31;
constexpr int kTripOnDefault = 2;

QRect pixels(const QRect& twips) { return platform::TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()); }

// Names and positions a control in one step and hands back the same pointer with its own type, so
// the builders can wrap a `new` in it. It takes no ownership: the Qt parent given at construction
// deletes the control.
template <class W>
W* place(W* widget, const QString& name, const QRect& twips) {
    widget->setObjectName(name);
    widget->setGeometry(pixels(twips));
    return widget;
}

using PlacedControls::indexed;

QGroupBox* frame(QWidget* parent, const QString& name, const QString& caption, QRect twips) {
    return place(new QGroupBox(caption, parent), name, twips);
}
QLabel* label(QWidget* parent, const QString& name, const QString& caption, QRect twips) {
    return place(new QLabel(caption, parent), name, twips);
}
QRadioButton* option(QWidget* parent, const QString& name, const QString& caption, QRect twips) {
    return platform::InFrameChoice(place(new QRadioButton(caption, parent), name, twips));
}
QCheckBox* check(QWidget* parent, const QString& name, const QString& caption, QRect twips) {
    return place(new QCheckBox(caption, parent), name, twips);
}
QPushButton* button(QWidget* parent, const QString& name, const QString& caption, QRect twips) {
    return place(new QPushButton(caption, parent), name, twips);
}
QLineEdit* textBox(QWidget* parent, const QString& name, const QString& text, QRect twips) {
    return place(new QLineEdit(text, parent), name, twips);
}
// QColor::name() leaves the alpha out, so a fully transparent colour would otherwise be painted as
// a solid one. Alpha values other than 0 are ignored, and such a colour comes out opaque.
QString shapeStyle(const QColor& colour) {
    return QStringLiteral("QFrame { background-color: %1; border: 1px solid black; }")
        .arg(colour.alpha() == 0 ? QStringLiteral("transparent") : colour.name());
}
// A coloured rectangle (an LED, a position mark, the hover square).
QFrame* shape(QWidget* parent, const QString& name, const QColor& colour, QRect twips) {
    auto* s = place(new QFrame(parent), name, twips);
    s->setStyleSheet(shapeStyle(colour));
    return s;
}
// A horizontal scroll bar with its range, large change and design value; the small change is 1
// unless given.
QScrollBar* scrollBar(QWidget* parent, const QString& name, QRect twips, int min, int max, int large, int value,
                      int small = 1) {
    auto* bar = place(new QScrollBar(Qt::Horizontal, parent), name, twips);
    // The range has to be set before the value, because Qt clamps a value to the range in force.
    // Under the default range of 0..99 the fault timeout's 300 would end up as 99.
    bar->setRange(min, max);
    bar->setPageStep(large);
    bar->setSingleStep(small);
    bar->setValue(value);
    return bar;
}

// Only widens a Latin-1 literal to a QString. It looks up no translation; ApplyLanguageCaptions
// puts in the session's language later.
QString tr8(const char* text) { return QString::fromLatin1(text); }

// The close-direction pictures: an arc with its arrow head, turning clockwise or anticlockwise.
QPixmap directionPicture(bool clockwise) {
    QPixmap picture(Twips(540), Twips(540));
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2));
    const QRectF box = QRectF(picture.rect()).adjusted(6, 6, -6, -6);
    // drawArc counts in sixteenths of a degree, with 0 at three o'clock and positive angles
    // running anticlockwise. Both arcs start at the top (90) and cover three quarters of the
    // circle: the clockwise one ends at the left (90 - 270 = -180), the other at the right (90 +
    // 270 = 360). The end point below depends on this.
    painter.drawArc(box, 90 * 16, (clockwise ? -270 : 270) * 16);
    const QPointF end(box.center().x() + (clockwise ? -box.width() / 2 : box.width() / 2), box.center().y());
    QPainterPath head;
    head.moveTo(end + QPointF(-5, -6));
    head.lineTo(end + QPointF(0, 2));
    head.lineTo(end + QPointF(5, -6));
    painter.drawPath(head);
    return picture;
}

}  // namespace

frmConfigure::~frmConfigure() {
    // Closing the window takes the focus from the span box, whose clamp would then run on a page
    // that is half gone: it stops reporting first.
    txtTurns->disconnect(this);
}

void frmConfigure::setShapeColour(QFrame* shape, const QColor& colour) { shape->setStyleSheet(shapeStyle(colour)); }

void frmConfigure::setHeaderBandColour(const QColor& colour) {
    lblZRConfHeader->setStyleSheet(
        QStringLiteral("QLabel { color: white; background-color: %1; }").arg(colour.name()));
}

frmConfigure::frmConfigure(QWidget* parent)
    : PageForm(PageOpenFlags::ConfigurePageOpen, QStringLiteral("Tazmek ZR-KESTRIX"), parent) {
    setObjectName(QStringLiteral("frmConfigure"));
    setFixedSize(Twips(kFormWidth), Twips(kFormHeight));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    // Without tracking, Qt reports pointer moves only while a button is held, and mouseMoveEvent
    // needs the plain moves to end the main menu link's hover state.
    setMouseTracking(true);
    // Initialisation: the page fills its own controls quietly; a second page object leaves the
    // page-open flag to the first.
    SessionState::SuppressChangeNotice = true;
    PageAlreadyOpen = SecondInstance();
    // The order matters. The builders come first, because connecting and watching need every
    // control to exist, and because the design values they set must not run handlers. Form_Load
    // comes last, because filling the page relies on connected handlers: choosing a partial stroke
    // start, for example, sets the range of the end position.
    buildHeaderAndStatus();
    buildLeftColumns();
    buildTabs();
    buildLowerRight();
    buildCommandRow();
    connectHandlers();
    connectCommands();
    watchShownValues();
    Form_Load();
}

// --- Layout ---

void frmConfigure::buildHeaderAndStatus() {
    lblZRConfHeader = label(this, tr8("lblZRConfHeader"), tr8(" Actuator Configuration"), {0, 0, kFormWidth, 360});
    lblZRConfHeader->setFont(platform::FormFont(QStringLiteral("Arial"), 12, true));
    setHeaderBandColour(QColor(0x80, 0, 0));

    lblAlert = label(this, tr8("lblAlert"), QString(), {3000, 10260, 9000, 300});
    // A long status (a file's name with the values its fill could not show) wraps below, as far
    // as the help image at the right leaves free.
    StatusLine::WrapWithin(lblAlert, platform::TwipsRect(3000, 10260, kFormWidth - 720 - 3000, kFormHeight - 10260));
    StatusLine::ClearOnNewLink(lblAlert);
    lblMain = addMainMenuLink();
    auto* menuPicture = place(new ClickLabel(this), tr8("imgMainMenu"), {1740, kFormHeight - 600, 300, 300});
    // The picture opens the main menu just as the text link beside it does.
    connect(menuPicture, &ClickLabel::clicked, this, &PageForm::ShowMainMenu);
    imgMainMenu = menuPicture;
    imgMainMenu->setStyleSheet(QStringLiteral("QLabel { background-color: #800000; }"));
    imgMainMenu->setCursor(Qt::PointingHandCursor);
    shpHotSquare = addHotSquare(imgMainMenu);
    imgHelp = place(new ClickLabel(tr8("?"), this), tr8("imgHelp"), {kFormWidth - 600, kFormHeight - 600, 360, 300});
    imgHelp->setCursor(Qt::PointingHandCursor);
    imgHelp->setAlignment(Qt::AlignCenter);

    // Both timers get only a name and an interval here, 5 seconds and half a second; neither is
    // started by being built.
    tmrCheckEnable = new QTimer(this);
    tmrCheckEnable->setObjectName(tr8("tmrCheckEnable"));
    tmrCheckEnable->setInterval(5000);
    TimerExcel = new QTimer(this);
    TimerExcel->setObjectName(tr8("TimerExcel"));
    TimerExcel->setInterval(500);
}

void frmConfigure::buildLeftColumns() {
    // First column.
    FraZRversion = frame(this, tr8("FraZRversion"), tr8("ZR Version"), {120, 420, 3600, 600});
    lblSoftwareVer = label(FraZRversion, tr8("lblSoftwareVer"), tr8("?"), {120, 270, 3360, 240});

    fraVESKPlus = frame(this, tr8("fraVESKPlus"), tr8("Vesk Pro"), {120, 1080, 3600, 1560});
    ChkAbsEnc = check(fraVESKPlus, tr8("ChkAbsEnc"), tr8("Abs Encoder"), {120, 270, 1800, 255});
    chkIntModbus = check(fraVESKPlus, tr8("chkIntModbus"), tr8("Internal Modbus"), {120, 540, 1800, 255});
    ChkCanBus = check(fraVESKPlus, tr8("ChkCanBus"), tr8("CAN Bus"), {120, 810, 1800, 255});
    lblLanguage_3 = label(fraVESKPlus, tr8("lblLanguage_3"), tr8("Language"), {2040, 270, 1400, 240});
    cmbLanguage = place(new QComboBox(fraVESKPlus), tr8("cmbLanguage"), {2040, 540, 1400, 315});
    EditableList::Make(cmbLanguage);
    // The number of entries is also the limit showSettingsSteps checks the stored language
    // against: with three entries it accepts 0 to 2 and stops at 3. A further language therefore
    // needs a further entry.
    cmbLanguage->addItems({tr8("0"), tr8("1"), tr8("2")});
    cmdMidTravInd = button(fraVESKPlus, tr8("cmdMidTravInd"), tr8("Mid Travel Indication ON"), {120, 1110, 2700, 360});
    shpVeskLED = shape(fraVESKPlus, tr8("shpVeskLED"), QColor(64, 64, 64), {2940, 1170, 360, 240});

    FraUserNotes = frame(this, tr8("FraUserNotes"), tr8("User Notes/Tag No"), {120, 2700, 3600, 900});
    txtUserNotes = place(new QPlainTextEdit(FraUserNotes), tr8("txtUserNotes"), {120, 270, 3360, 540});
    txtUserNotes->setReadOnly(true);

    fraSafety = frame(this, tr8("fraSafety"), tr8("Protection Settings"), {120, 3660, 3600, 1920});
    // Rows are 270 twips apart, so row 5 starts at 1620 and ends at 1875, just inside the frame's
    // height of 1920. A seventh row would need a taller frame, and the frames below it would have
    // to move.
    const auto safetyRow = [](int row) { return QRect(120, 270 + row * 270, 3360, 255); };
    chkSafeMode = check(fraSafety, tr8("chkSafeMode"), tr8("Conditional Control"), safetyRow(0));
    chkInterlockFeature = check(fraSafety, tr8("chkInterlockFeature"), tr8("Enable Interlocks"), safetyRow(1));
    chkPowerloss = check(fraSafety, tr8("chkPowerloss"), tr8("Power loss inhibit"), safetyRow(2));
    chkInterruptTimerOn = check(fraSafety, tr8("chkInterruptTimerOn"), tr8("Interrupter Timer On"), safetyRow(3));
    chkSlowMode = check(fraSafety, tr8("chkSlowMode"), tr8("1 sec. Control"), safetyRow(4));
    chkboost5pc = check(fraSafety, tr8("chkboost5pc"), tr8("Boost first 5% travel"), safetyRow(5));

    fraPower = frame(this, tr8("fraPower"), tr8("Power Options"), {120, 5640, 3600, 1110});
    optThreePhase = option(fraPower, tr8("optThreePhase"), tr8("Three Phase a.c."), {120, 270, 3360, 255});
    optSinglePhase = option(fraPower, tr8("optSinglePhase"), tr8("Single Phase a.c."), {120, 540, 3360, 255});
    optDirectCurrent = option(fraPower, tr8("optDirectCurrent"), tr8("Direct Current"), {120, 810, 3360, 255});

    fraRemoteSource = frame(this, tr8("fraRemoteSource"), tr8("Remote Control Source"), {120, 6810, 3600, 1380});
    // The position in this array is the number S::remoteSource returns for a configuration and the
    // index ApplyLanguageCaptions uses. Changing the order here means changing it in those places
    // too.
    const char* remoteCaptions[] = {"No Remote Control", "C'vasc/P'bus/F'Fbus/Modbus Vsk", "Standard or Modbus Mk1",
                                    "Analogue - Trevolant"};
    for (int i = 0; i < 4; ++i)
        optRemoteSource[i] = option(fraRemoteSource, indexed("optRemoteSource", i), tr8(remoteCaptions[i]),
                                    {120, 270 + i * 270, 3360, 255});

    // Second column.
    frmOpenOn = frame(this, tr8("frmOpenOn"), tr8("Open Stop Setting"), {3840, 420, 3720, 2880});
    // The lblZRConf numbers do not follow the layout: 2 is the open torque, 1 the closed torque
    // and 0 the boost inhibit position. ApplyLanguageCaptions addresses the first two by these
    // numbers.
    lblZRConf[2] = label(frmOpenOn, indexed("lblZRConf", 2), tr8("Torque Open:"), {120, 270, 1500, 240});
    lblOpenT = label(frmOpenOn, tr8("lblOpenT"), tr8("40%"), {1680, 270, 600, 240});
    // The lower end of 40 is part of how a torque is read back: showSettingsSteps leaves a byte
    // the bar cannot represent off the bar and notes it as not shown.
    hsbOpenTorque = scrollBar(frmOpenOn, tr8("hsbOpenTorque"), {120, 540, 3480, 240}, 40, 100, 5, 40);
    optOpenStopOnLimit = option(frmOpenOn, tr8("optOpenStopOnLimit"), tr8("On Limit"), {120, 840, 1560, 255});
    optOpenStopOnTorque = option(frmOpenOn, tr8("optOpenStopOnTorque"), tr8("On Torque"), {1800, 840, 1560, 255});
    chkBoost = check(frmOpenOn, tr8("chkBoost"), tr8("Boost"), {120, 1110, 1560, 255});
    // A frame of its own keeps the two boost choices apart from On Limit / On Torque. Radio
    // buttons exclude one another within their parent, so in one frame choosing Stall would clear
    // the stop setting.
    fraBoostMode = frame(frmOpenOn, tr8("fraBoostMode"), tr8("Stop Condition"), {120, 1410, 3480, 810});
    optBoostMode[0] = option(fraBoostMode, indexed("optBoostMode", 0), tr8("Stall"), {120, 270, 1080, 255});
    optBoostMode[1] = option(fraBoostMode, indexed("optBoostMode", 1), tr8("150% rated"), {1320, 270, 1560, 255});
    lblBoostSelected = label(fraBoostMode, tr8("lblBoostSelected"), tr8("Boost selected"), {120, 540, 2400, 240});
    lblZRConf[0] = label(frmOpenOn, indexed("lblZRConf", 0), tr8("Boost Inhibit Position:"), {120, 2280, 2280, 240});
    lblBoostInhibit = label(frmOpenOn, tr8("lblBoostInhibit"), tr8("40%"), {2460, 2280, 600, 240});
    hsbBoostInhibit = scrollBar(frmOpenOn, tr8("hsbBoostInhibit"), {120, 2550, 3480, 240}, 0, 100, 5, 40);

    frmCloseOn = frame(this, tr8("frmCloseOn"), tr8("Close Stop Setting"), {3840, 3360, 3720, 1170});
    lblZRConf[1] = label(frmCloseOn, indexed("lblZRConf", 1), tr8("Torque Closed:"), {120, 270, 1500, 240});
    lblCloseT = label(frmCloseOn, tr8("lblCloseT"), tr8("40%"), {1680, 270, 600, 240});
    hsbCloseTorque = scrollBar(frmCloseOn, tr8("hsbCloseTorque"), {120, 540, 3480, 240}, 40, 100, 5, 40);
    optCloseStopOnLimit = option(frmCloseOn, tr8("optCloseStopOnLimit"), tr8("On Limit"), {120, 840, 1560, 255});
    optCloseStopOnTorque = option(frmCloseOn, tr8("optCloseStopOnTorque"), tr8("On Torque"), {1800, 840, 1560, 255});

    fraESDAction = frame(this, tr8("fraESDAction"), tr8("ESD"), {3840, 4590, 3720, 2400});
    // The contact type sits in an inner frame for the same reason: N/C or N/O is chosen
    // independently of Close, Open or Stayput, which belong to the outer frame.
    fraESDnonc = frame(fraESDAction, tr8("fraESDnonc"), QString(), {120, 240, 3480, 480});
    optNCESD = option(fraESDnonc, tr8("optNCESD"), tr8("N/C ESD Contact"), {60, 150, 1680, 255});
    optNOESD = option(fraESDnonc, tr8("optNOESD"), tr8("N/O ESD Contact"), {1740, 150, 1680, 255});
    optClose = option(fraESDAction, tr8("optClose"), tr8("Close"), {120, 840, 1080, 255});
    optOpen = option(fraESDAction, tr8("optOpen"), tr8("Open"), {1260, 840, 1080, 255});
    optStationary = option(fraESDAction, tr8("optStationary"), tr8("Stayput"), {2400, 840, 1200, 255});
    const auto esdRow = [](int row) { return QRect(120, 1140 + row * 270, 3480, 255); };
    chkTB = check(fraESDAction, tr8("chkTB"), tr8("T.stat Bypass"), esdRow(0));
    chkILO = check(fraESDAction, tr8("chkILO"), tr8("Override Interlock"), esdRow(1));
    chkESDInterruptTimerBypass =
        check(fraESDAction, tr8("chkESDInterruptTimerBypass"), tr8("Override Int. Timer"), esdRow(2));
    chkLocalStopInhibit = check(fraESDAction, tr8("chkLocalStopInhibit"), tr8("Override Stop"), esdRow(3));

    fraTwoWireControl = frame(this, tr8("fraTwoWireControl"), tr8("Two Wire Control"), {3840, 7050, 3720, 1140});
    optTWOpen = option(fraTwoWireControl, tr8("optTWOpen"), tr8("Open Priority"), {120, 270, 3480, 255});
    optTWClose = option(fraTwoWireControl, tr8("optTWClose"), tr8("Close Priority"), {120, 540, 3480, 255});
    optStayPut = option(fraTwoWireControl, tr8("optStayPut"), tr8("Stationary"), {120, 810, 3480, 255});
}

void frmConfigure::buildLowerRight() {
    fraLocalMode = frame(this, tr8("fraLocalMode"), tr8("Local Operation"), {7680, 5940, 2940, 840});
    optSelfMaintain = option(fraLocalMode, tr8("optSelfMaintain"), tr8("Run Self-Maintained"), {120, 270, 2700, 255});
    optPTR = option(fraLocalMode, tr8("optPTR"), tr8("Push-to-run"), {120, 540, 2700, 255});

    fraIRControl = frame(this, tr8("fraIRControl"), tr8("Setting Tool Control"), {7680, 6840, 2940, 1380});
    optLocalOnly = option(fraIRControl, tr8("optLocalOnly"), tr8("On (V / R - remote only)"), {120, 270, 2700, 255});
    optRemoteOnly =
        option(fraIRControl, tr8("optRemoteOnly"), tr8("N / A (V / R - remote only)"), {120, 540, 2700, 255});
    optIRDisabled = option(fraIRControl, tr8("optIRDisabled"), tr8("Off"), {120, 810, 2700, 255});
    chk38kHzIR = check(fraIRControl, tr8("chk38kHzIR"), tr8("38 kHz Infra-Red"), {120, 1080, 2700, 255});

    fraCloseParams = frame(this, tr8("fraCloseParams"), tr8("Actuator Close Setup"), {7680, 8280, 2940, 1320});
    cmdChangeColour = button(fraCloseParams, tr8("cmdChangeColour"), tr8("Close Colour"), {120, 300, 1800, 390});
    cmdChangeDirectionToClose =
        button(fraCloseParams, tr8("cmdChangeDirectionToClose"), tr8("Direction to Close"), {120, 780, 1800, 390});
    shpLed = shape(fraCloseParams, tr8("shpLed"), QColor(0, 255, 0), {2040, 375, 300, 240});
    imgDirection = place(new ClickLabel(fraCloseParams), tr8("imgDirection"), {2040, 690, 540, 540});
    imgDirection->setCursor(Qt::PointingHandCursor);
    // Entry 0 is clockwise and entry 1 anticlockwise. CloseDirectionImage counts from 1, so it is
    // always reduced by one when used as an index here.
    ImageList = {directionPicture(true), directionPicture(false)};

    buildNameplate();
}

// The plate in two columns of label-over-box cells: boxes 0..5 on the left, 6..10 and the old
// date on the right. The rig number box moves up into the third row when the old short plate
// hides the rows between.
namespace {
// Each cell is a caption with its box directly below. Row 2 has its caption at 600 + 2 * 480 =
// 1560 and its box at 1785, which ends at 2040, exactly where the caption of row 3 starts.
// Changing one height therefore means changing the row step as well.
constexpr int kPlateRowTop = 600;
constexpr int kPlateRowStep = 480;
constexpr int kPlateCaptionHeight = 225;
constexpr int kPlateBoxHeight = 255;
constexpr int kPlateColumnStep = 2610;
constexpr int kPlateCellWidth = 2490;

// `left` shifts the caption within its cell, so two captions can share a row. The unit captions
// use 1560 with a width of 930, which ends at 2490, the right edge of the box below.
QRect plateCaption(int column, int row, int left = 0, int width = 1500) {
    return {120 + column * kPlateColumnStep + left, kPlateRowTop + row * kPlateRowStep, width, kPlateCaptionHeight};
}
QRect plateBox(int column, int row) {
    return {120 + column * kPlateColumnStep, kPlateRowTop + row * kPlateRowStep + kPlateCaptionHeight, kPlateCellWidth,
            kPlateBoxHeight};
}
int plateColumn(int box) { return box < 6 ? 0 : 1; }
// Box 10 falls in column 1, row 4, which leaves row 5 of that column for the old date.
int plateRow(int box) { return box < 6 ? box : box - 6; }
}  // namespace

void frmConfigure::buildNameplate() {
    FraVNP = frame(this, tr8("FraVNP"), tr8("Virtual Name Plate"), {10740, 5940, 5340, 3660});
    lblNoData = label(FraVNP, tr8("lblNoData"), tr8("NO DATA AVAILABLE"), {120, 270, 2520, 240});
    imgZR = label(FraVNP, tr8("imgZR"), tr8("ZR"), {4140, 210, 480, 330});
    imgZRT = label(FraVNP, tr8("imgZRT"), tr8("ZRT"), {4710, 210, 480, 330});
    for (QLabel* picture : {imgZR, imgZRT}) {
        picture->setAlignment(Qt::AlignCenter);
        picture->setFrameShape(QFrame::Box);
    }
    // Box k carries the same number as NameplateView::txtVNP[k], and showOnControls copies them
    // index by index, so the number of boxes must stay kBoxCount.
    for (int k = 0; k < Nameplate::kBoxCount; ++k) {
        txtVNP[k] = textBox(FraVNP, indexed("txtVNP", k), QString(), plateBox(plateColumn(k), plateRow(k)));
        txtVNP[k]->setReadOnly(true);
    }
    txtolddate = textBox(FraVNP, tr8("txtolddate"), QString(), plateBox(1, 5));
    txtolddate->setReadOnly(true);

    // `member` points at the page's own label pointer, so one table both creates each label and
    // stores it where showOnControls looks for it by name. `box` is the plate box the caption
    // stands over.
    struct RowLabel {
        QLabel** member;
        const char* name;
        const char* caption;
        int box;
    };
    const RowLabel rows[] = {
        {&lblSerial, "lblSerial", "Serial no.", 0},     {&lblWiring, "lblWiring", "Wiring Diagram", 1},
        {&lblActTyp, "lblActTyp", "Actuator type", 2},  {&lblBase, "lblBase", "base", 3},
        {&lblcoupling, "lblcoupling", "coupling", 4},   {&lblSpeed, "lblSpeed", "Speed", 5},
        {&lbltorque, "lbltorque", "Torque Max", 6},     {&lblEnclosure, "lblEnclosure", "Enclosure", 7},
        {&lblVoltage, "lblVoltage", "Voltage", 8},      {&lblDate, "lblDate", "Month/Year", 9},
        {&lblRigNo, "lblRigNo", "Rig No", 10},
    };
    for (const RowLabel& r : rows)
        *r.member = label(FraVNP, tr8(r.name), tr8(r.caption), plateCaption(plateColumn(r.box), plateRow(r.box)));
    lblolddate = label(FraVNP, tr8("lblolddate"), tr8("Date"), plateCaption(1, 5));
    // Units and the size caption stand at the right end of their box's caption row.
    lblSize = label(FraVNP, tr8("lblSize"), tr8("size"), plateCaption(0, 2, 1560, 930));
    lblRPM = label(FraVNP, tr8("lblRPM"), tr8("rpm"), plateCaption(0, 5, 1560, 930));
    lblNm = label(FraVNP, tr8("lblNm"), tr8("Nm"), plateCaption(1, 0, 1560, 930));
    for (QLabel* unit : {lblSize, lblRPM, lblNm}) unit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // These three start hidden to agree with a freshly constructed NameplateView; from then on
    // applyNameplate shows or hides them as the layout asks.
    lblolddate->setVisible(false);
    txtolddate->setVisible(false);
    imgZRT->setVisible(false);
}

void frmConfigure::buildCommandRow() {
    // The & in a caption marks its Alt shortcut. The nine letters (G, F, D, L, S, P, C, N, M) are
    // all different, and a new button needs one that is still free.
    struct Command {
        QPushButton** member;
        const char* name;
        const char* caption;
    };
    const Command commands[] = {
        {&cmdGetFromZR, "cmdGetFromZR", "&Get Settings"},   {&cmdDefaults, "cmdDefaults", "View De&faults"},
        {&cmdSendToZR, "cmdSendToZR", "Sen&d Settings"},    {&cmdLoad, "cmdLoad", "&Load"},
        {&cmdSave, "cmdSave", "&Save"},                     {&cmdPrintScreen, "cmdPrintScreen", "&Print Screen"},
        {&cmdReportExcel, "cmdReportExcel", "&Create .csv"}, {&cmdNotes, "cmdNotes", "Service &Notes"},
        {&cmdModemStrings, "cmdModemStrings", "&Modem Setup"},
    };
    // Buttons 1680 wide at steps of 1780 leave gaps of 100. The ninth starts at 120 + 8 * 1780 =
    // 14360 and ends at 16040, inside the form's 16200, so a tenth would not fit in this row.
    int left = 120;
    for (const Command& c : commands) {
        *c.member = button(this, tr8(c.name), tr8(c.caption), {left, 9720, 1680, 420});
        left += 1780;
    }
}

void frmConfigure::buildTabs() {
    // The order of the addTab calls fixes each tab's index, and ConfigurePageRules enables and
    // selects tabs by index. Moving or adding a tab has to be matched there, and in the numbers of
    // the SSTab1_page names.
    SSTab1 = place(new QTabWidget(this), tr8("SSTab1"), {7680, 420, 8400, 5400});
    SSTab1->addTab(buildRelayTab(0), tr8("S 1 - 4"));
    SSTab1->addTab(buildRelayTab(1), tr8("S 5 - 8"));
    SSTab1->addTab(buildInterrupterTab(), tr8("Interrupter"));
    SSTab1->addTab(buildZRLimitsTab(), tr8("ZR Limits"));
    SSTab1->addTab(buildCPTTab(), tr8("CPT"));
    SSTab1->addTab(buildZRTLimitsTab(), tr8("ZRT Limits"));
    SSTab1->addTab(buildSpecialTab(), tr8("Special"));
}

QWidget* frmConfigure::buildRelayTab(int tab) {
    auto* page = new QWidget;
    page->setObjectName(indexed("SSTab1_page", tab));
    fraRelays[tab] = frame(page, indexed("fraRelays", tab), QString(), {60, 60, 8220, 2820});
    QGroupBox* relays = fraRelays[tab];
    const QString suffix = QString::number(tab);
    label(relays, tr8("lblContact_") + suffix, tr8("Contact"), {120, 180, 660, 240});
    label(relays, tr8("lblForm_") + suffix, tr8("Form"), {840, 180, 1200, 240});
    auto* intermediate = label(relays, tr8("lblIntermediate_") + suffix, tr8("Intermediate Position"),
                               {4200, 60, 1500, 420});
    intermediate->setWordWrap(true);
    lblTrigger[tab] = label(relays, indexed("lblTrigger", tab), tr8("Trip On"), {5760, 180, 1500, 240});
    for (int row = 0; row < 4; ++row) {
        // Relays are numbered across both tabs: row 2 of tab 1 is k = 6, shown to the user as S7.
        // The arrays filled below are all indexed by k.
        const int k = tab * 4 + row;
        const int top = 540 + row * 540;
        label(relays, indexed("lblRelayName", k), tr8("S") + QString::number(k + 1), {120, top + 105, 600, 240});
        // Each relay needs a frame of its own, because radio buttons exclude one another by
        // parent. Placed straight in the group box, the four relays' contact choices would form a
        // single group and only one could be selected.
        fraRelayIndContacts[k] = place(new QFrame(relays), indexed("fraRelayIndContacts", k), {780, top, 7380, 480});
        QFrame* rowFrame = fraRelayIndContacts[k];
        optNC[k] = option(rowFrame, indexed("optNC", k), tr8("Normally Closed"), {60, 105, 1740, 255});
        optNO[k] = option(rowFrame, indexed("optNO", k), tr8("Normally Open"), {1830, 105, 1560, 255});
        // The bar starts at 1, so the 0 held by an unused relay has no place on it.
        // showSettingsSteps keeps such a position in relayPositionKept_ and leaves the bar alone.
        hsbLevel[k] = scrollBar(rowFrame, indexed("hsbLevel", k), {3420, 105, 960, 255}, 1, 99, 5, 50);
        lblLevel[k] = label(rowFrame, indexed("lblLevel", k), tr8("50%"), {4410, 105, 540, 255});
        // Wide enough for the longest trip-on text.
        cboTrigger[k] = place(new QComboBox(rowFrame), indexed("cboTrigger", k), {4980, 75, 2340, 330});
    }
    return page;
}

QWidget* frmConfigure::buildInterrupterTab() {
    auto* page = new QWidget;
    page->setObjectName(tr8("SSTab1_page_2"));
    fraDiagram = frame(page, tr8("fraDiagram"), tr8("Valve Stroke Diagram"), {60, 60, 3540, 4680});
    label(fraDiagram, tr8("lblValveClosing"), tr8("Valve Closing"), {120, 270, 1560, 240});
    label(fraDiagram, tr8("lblValveOpening"), tr8("Valve Opening"), {1860, 270, 1560, 240});
    // Bars 0 to 3 of the stroke diagram; 4 to 7 are the colour swatches of the key, one per key
    // line: closing and opening at rated speed, closing (lblStroke 3) and opening (lblStroke 2)
    // at the reduced speed.
    const QColor closingRated(0, 0, 192), closingReduced(128, 160, 255);
    const QColor openingRated(192, 0, 0), openingReduced(255, 160, 128);
    const QColor barColours[4] = {closingRated, closingReduced, openingReduced, openingRated};
    // Size and place of the four bars come from ConfigureCaptions::kDiagramBars; only the colours
    // are chosen here, and they must agree with those of the key below.
    for (int i = 0; i < 4; ++i) {
        const ConfigureCaptions::DiagramBar& bar = ConfigureCaptions::kDiagramBars[i];
        shpPosit[i] =
            shape(fraDiagram, indexed("shpPosit", i), barColours[i], {bar.left, bar.top, bar.width, bar.height});
    }
    label(fraDiagram, tr8("lblKey"), tr8("Key:"), {120, 2580, 3300, 240});
    struct KeyLine {
        int stroke;
        const char* caption;
        QColor colour;
    };
    const KeyLine keyLines[4] = {{0, "Closing Rated Speed", closingRated},
                                 {1, "Opening Rated Speed", openingRated},
                                 {3, "Closing - 50% Rated Speed", closingReduced},
                                 {2, "Opening - 50% Rated Speed", openingReduced}};
    for (int row = 0; row < 4; ++row) {
        const KeyLine& line = keyLines[row];
        const int top = 2880 + row * 300;
        // The swatch follows the row while the caption follows the stroke number, so row 2 pairs
        // shpPosit 6 with lblStroke 3 and row 3 pairs shpPosit 7 with lblStroke 2.
        shpPosit[4 + row] = shape(fraDiagram, indexed("shpPosit", 4 + row), line.colour, {120, top + 45, 240, 150});
        lblStroke[line.stroke] =
            label(fraDiagram, indexed("lblStroke", line.stroke), tr8(line.caption), {420, top, 3060, 240});
    }

    fraStartStop = frame(page, tr8("fraStartStop"), tr8("Start / Stop Position"), {3720, 60, 4500, 2040});
    optStartMode[0] =
        option(fraStartStop, indexed("optStartMode", 0), tr8("Start Close / Stop Open"), {120, 270, 4260, 255});
    optStartMode[1] =
        option(fraStartStop, indexed("optStartMode", 1), tr8("Start Open / Stop Close"), {120, 540, 4260, 255});
    lblClosePosition = label(fraStartStop, tr8("lblClosePosition"), tr8("Start Closing Position:"), {120, 840, 2520, 240});
    lblClosePos = label(fraStartStop, tr8("lblClosePos"), tr8("50%"), {2760, 840, 720, 240});
    hsbClosing = scrollBar(fraStartStop, tr8("hsbClosing"), {120, 1095, 4260, 240}, 0, 100, 5, 50);
    lblOpenPosition = label(fraStartStop, tr8("lblOpenPosition"), tr8("Stop Opening Position:"), {120, 1410, 2520, 240});
    lblOpenPos = label(fraStartStop, tr8("lblOpenPos"), tr8("50%"), {2760, 1410, 720, 240});
    hsbOpening = scrollBar(fraStartStop, tr8("hsbOpening"), {120, 1665, 4260, 240}, 0, 100, 5, 50);

    fraOnOff = frame(page, tr8("fraOnOff"), tr8("On / Off Time"), {3720, 2160, 4500, 2580});
    label(fraOnOff, tr8("lblPrescaleRange"), tr8("Prescale (0.5 to 63.75 s)"), {120, 270, 2880, 240});
    lblPrecision = label(fraOnOff, tr8("lblPrecision"), tr8("0.5 s"), {3120, 270, 1200, 240});
    // The bar counts quarter seconds: its lowest value 2 is the 0.5 s and its highest 255 the
    // 63.75 s named in the caption above.
    hsbPrecision = scrollBar(fraOnOff, tr8("hsbPrecision"), {120, 525, 4260, 240}, 2, 255, 5, 2);
    lblOnTimeRange = label(fraOnOff, tr8("lblOnTimeRange"), tr8("On Time (0.5 to 63.75 s)"), {120, 840, 2880, 240});
    lblOnTime = label(fraOnOff, tr8("lblOnTime"), tr8("10 s"), {3120, 840, 1200, 240});
    hsbOnTime = scrollBar(fraOnOff, tr8("hsbOnTime"), {120, 1095, 4260, 240}, 1, 255, 5, 20);
    lblOffTimeRange = label(fraOnOff, tr8("lblOffTimeRange"), tr8("Off Time (0.5 to 63.75 s)"), {120, 1410, 2880, 240});
    lblOffTime = label(fraOnOff, tr8("lblOffTime"), tr8("10 s"), {3120, 1410, 1200, 240});
    hsbOffTime = scrollBar(fraOnOff, tr8("hsbOffTime"), {120, 1665, 4260, 240}, 1, 255, 5, 20);
    label(fraOnOff, tr8("lblEffectiveSpeed"), tr8("Effective Speed"), {120, 2040, 1800, 240});
    lblPercentRated = label(fraOnOff, tr8("lblPercentRated"), tr8("50.0 %"), {2040, 2040, 1200, 240});
    return page;
}

QWidget* frmConfigure::buildZRLimitsTab() {
    auto* page = new QWidget;
    page->setObjectName(tr8("SSTab1_page_3"));
    fraTurns = frame(page, tr8("fraTurns"), tr8("Number of Turns"), {60, 60, 3960, 1200});
    txtTurns = textBox(fraTurns, tr8("txtTurns"), tr8("????"), {120, 300, 1320, 330});
    cmdGetTurns = button(fraTurns, tr8("cmdGetTurns"), tr8("Get"), {1560, 270, 1020, 390});
    cmdSetTurns = button(fraTurns, tr8("cmdSetTurns"), tr8("Set"), {2700, 270, 1020, 390});
    lblRange = label(fraTurns, tr8("lblRange"), tr8("(2.5 to 9999.99)"), {120, 780, 3600, 240});

    fraCurrentPosition = frame(page, tr8("fraCurrentPosition"), tr8("Current Position"), {60, 1380, 3960, 1200});
    txtCurrentPosition = textBox(fraCurrentPosition, tr8("txtCurrentPosition"), tr8("????"), {120, 300, 1320, 330});
    cmdGetCurrentPosition = button(fraCurrentPosition, tr8("cmdGetCurrentPosition"), tr8("Get"), {1560, 270, 1020, 390});
    cmdSetCurrentPosition = button(fraCurrentPosition, tr8("cmdSetCurrentPosition"), tr8("Set"), {2700, 270, 1020, 390});
    label(fraCurrentPosition, tr8("lblPositionRange"), tr8("(-9999.99 to +9999.99)"), {120, 780, 3600, 240});

    fraLimits = frame(page, tr8("fraLimits"), tr8("Limits"), {4200, 60, 2880, 1200});
    cmdSetLimOpen = button(fraLimits, tr8("cmdSetLimOpen"), tr8("Set Limit Open"), {120, 270, 2640, 390});
    cmdSetLimClosed = button(fraLimits, tr8("cmdSetLimClosed"), tr8("Set Limit Closed"), {120, 720, 2640, 390});
    cmdUD1 = button(page, tr8("cmdUD1"), tr8("Defaults (D1)"), {4200, 1440, 2880, 390});
    cmdUD2 = button(page, tr8("cmdUD2"), tr8("Defaults (D2)"), {4200, 1920, 2880, 390});
    cmdUD4 = button(page, tr8("cmdUD4"), tr8("Set defaults (D4)"), {4200, 2400, 2880, 390});
    return page;
}

QWidget* frmConfigure::buildCPTTab() {
    auto* page = new QWidget;
    page->setObjectName(tr8("SSTab1_page_4"));
    lblCPT = label(page, tr8("lblCPT"), tr8("CPT"), {120, 120, 1200, 240});
    fraCPTMode = frame(page, tr8("fraCPTMode"), tr8("CPT Mode"), {120, 480, 5400, 900});
    // Mode 0 stands for bit 6 of Konfig being set and mode 1 for it being clear, as
    // showSettingsSteps reads them.
    optCPTMode[0] = option(fraCPTMode, indexed("optCPTMode", 0), tr8("20mA = fully open, 4mA = fully closed"),
                           {120, 270, 5160, 255});
    optCPTMode[1] = option(fraCPTMode, indexed("optCPTMode", 1), tr8("20mA = fully closed, 4mA = fully open"),
                           {120, 540, 5160, 255});
    return page;
}

QWidget* frmConfigure::buildZRTLimitsTab() {
    auto* page = new QWidget;
    page->setObjectName(tr8("SSTab1_page_5"));
    fraZRTType = frame(page, tr8("fraZRTType"), tr8("Type"), {60, 60, 3000, 780});
    cbType = place(new QComboBox(fraZRTType), tr8("cbType"), {120, 300, 2760, 330});
    // Has to come before setEditText, which has an effect only on an editable combo box.
    EditableList::Make(cbType);
    // A row number is the module's ZRTType, so the names must stay in the order of
    // PartTurnSettings::TypeNames. VUV2000 is row 4; a stored type of 5 or more has no row and
    // stops the display.
    cbType->addItems({tr8("DEV125"), tr8("DOV250"), tr8("DIZ500"), tr8("VUV1000"), tr8("VUV2000")});
    cbType->setEditText(tr8("Select ZRT Size from List"));

    fraZRTSpeed = frame(page, tr8("fraZRTSpeed"), tr8("Speed"), {3180, 60, 2880, 780});
    // The lower end of 25 is the minimum PartTurnSettings::SpeedMinimum gives for every type
    // except VUV2000, whose minimum is 50.
    hsbZRTSpeed = scrollBar(fraZRTSpeed, tr8("hsbZRTSpeed"), {120, 330, 1740, 240}, 25, 105, 5, 40);
    lblZRTSpeed = label(fraZRTSpeed, tr8("lblZRTSpeed"), tr8("40%"), {1980, 330, 540, 240});
    label(fraZRTSpeed, tr8("lblZRTSpeedPercent"), tr8("%"), {2580, 330, 240, 240});

    fraSlwSpeed = frame(page, tr8("fraSlwSpeed"), tr8("Slow Speed"), {6180, 60, 2040, 780});
    txtSlwSpeed = textBox(fraSlwSpeed, tr8("txtSlwSpeed"), QString(), {120, 300, 1080, 330});
    label(fraSlwSpeed, tr8("lblSlwSpeedPercent"), tr8("%"), {1320, 330, 240, 240});

    fraZRTLimits = frame(page, tr8("fraZRTLimits"), tr8("Limits"), {60, 960, 2760, 1200});
    cmdSetZRTOpLim = button(fraZRTLimits, tr8("cmdSetZRTOpLim"), tr8("Set Limit Open"), {120, 270, 2520, 390});
    cmdSetZRTClLim = button(fraZRTLimits, tr8("cmdSetZRTClLim"), tr8("Set Limit Closed"), {120, 720, 2520, 390});

    fraDef = frame(page, tr8("fraDef"), tr8("Default"), {2940, 960, 2520, 1650});
    cmdzrtud1 = button(fraDef, tr8("cmdzrtud1"), tr8("Defaults (D1)"), {120, 270, 2280, 390});
    cmdzrtud2 = button(fraDef, tr8("cmdzrtud2"), tr8("Defaults (D2)"), {120, 720, 2280, 390});
    cmdzrtud4 = button(fraDef, tr8("cmdzrtud4"), tr8("Defaults (D4)"), {120, 1170, 2280, 390});

    fraZRTTurns = frame(page, tr8("fraZRTTurns"), tr8(" Degrees / Turns"), {5580, 960, 2640, 1200});
    txtZRTTurns = textBox(fraZRTTurns, tr8("txtZRTTurns"), tr8("????"), {120, 300, 1080, 330});
    // In lblZRTDeg and lblZRTTurns, index 0 belongs to the span and index 1 to the current
    // position.
    lblZRTDeg[0] = label(fraZRTTurns, indexed("lblZRTDeg", 0), tr8("Deg"), {1260, 330, 540, 240});
    lblZRTTurns[0] = label(fraZRTTurns, indexed("lblZRTTurns", 0), tr8("Turns"), {1860, 330, 720, 240});
    cmdGetZRTTurns = button(fraZRTTurns, tr8("cmdGetZRTTurns"), tr8("Get"), {120, 720, 1140, 390});
    cmdSetZRTTurns = button(fraZRTTurns, tr8("cmdSetZRTTurns"), tr8("Set"), {1380, 720, 1140, 390});

    fraZRTCurrentPosition =
        frame(page, tr8("fraZRTCurrentPosition"), tr8("Current Position"), {60, 2280, 2760, 1200});
    txtZRTCurrentPosition = textBox(fraZRTCurrentPosition, tr8("txtZRTCurrentPosition"), tr8("????"), {120, 300, 1080, 330});
    lblZRTDeg[1] = label(fraZRTCurrentPosition, indexed("lblZRTDeg", 1), tr8("Deg"), {1260, 330, 540, 240});
    lblZRTTurns[1] = label(fraZRTCurrentPosition, indexed("lblZRTTurns", 1), tr8("Turns"), {1860, 330, 720, 240});
    cmdGetZRTCurrentPosition =
        button(fraZRTCurrentPosition, tr8("cmdGetZRTCurrentPosition"), tr8("Get"), {120, 720, 1140, 390});
    cmdSetZRTCurrentPosition =
        button(fraZRTCurrentPosition, tr8("cmdSetZRTCurrentPosition"), tr8("Set"), {1380, 720, 1140, 390});

    fraOp = frame(page, tr8("fraOp"), tr8("Display Options"), {2940, 2730, 2520, 750});
    OptTurns = option(fraOp, tr8("OptTurns"), tr8("Turns"), {120, 330, 1080, 255});
    OptDeg = option(fraOp, tr8("OptDeg"), tr8("Degrees"), {1260, 330, 1140, 255});

    CmdAdvanced = button(page, tr8("CmdAdvanced"), tr8("Advanced Settings"), {5580, 2280, 2640, 390});
    // Stays hidden until ApplyUserAccess finds a session type that may see it.
    CmdAdvanced->setVisible(false);
    return page;
}

QWidget* frmConfigure::buildSpecialTab() {
    auto* page = new QWidget;
    page->setObjectName(tr8("SSTab1_page_6"));
    fraFeterrolf = frame(page, tr8("fraFeterrolf"), tr8("Fetterolf Setup"), {60, 60, 4020, 3300});
    optNoSpecial = option(fraFeterrolf, tr8("optNoSpecial"), tr8("Disabled"), {120, 270, 3780, 255});
    optFeterolf = option(fraFeterrolf, tr8("optFeterolf"), tr8("Fetterolf"), {120, 540, 3780, 255});
    optFeterolf->setToolTip(tr8("This feature allows actuator to run in Open direction indefinitely"));
    optVelan = option(fraFeterrolf, tr8("optVelan"), tr8("Velan"), {120, 810, 3780, 255});
    optVelanResetESD = option(fraFeterrolf, tr8("optVelanResetESD"), tr8("Velan Reset on Switch Input"),
                              {120, 1080, 3780, 255});
    lblVelanErrorLabel = label(fraFeterrolf, tr8("lblVelanErrorLabel"), tr8("Velan Switch Error Compensation"),
                               {120, 1410, 3780, 240});
    // The range takes 0 to 32767, and setBar stops the display at anything outside it.
    hsbVelanError = scrollBar(fraFeterrolf, tr8("hsbVelanError"), {120, 1680, 2400, 240}, 0, 32767, 100, 0);
    lblVelanError = label(fraFeterrolf, tr8("lblVelanError"), tr8("0"), {2580, 1680, 600, 240});
    lblVelanCounts = label(fraFeterrolf, tr8("lblVelanCounts"), tr8(" counts"), {3180, 1680, 780, 240});
    auto* note = label(fraFeterrolf, tr8("lblFetterolfNote"),
                       tr8("The Open and Close Stop settings must be set to ON TORQUE to operate correctly"),
                       {120, 2040, 3780, 1080});
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    fraPartialStroke = frame(page, tr8("fraPartialStroke"), tr8("Partial Stroke Test Setup"), {4140, 60, 4080, 3300});
    optPSDisabled = option(fraPartialStroke, tr8("optPSDisabled"), tr8("Disable Partial Stroke feature"),
                           {120, 270, 3840, 255});
    optPSStartOpen = option(fraPartialStroke, tr8("optPSStartOpen"), tr8("Start Partial Stroke at OPEN position"),
                            {120, 540, 3840, 255});
    optPSStartClosed = option(fraPartialStroke, tr8("optPSStartClosed"),
                              tr8("Start Partial Stroke at CLOSED position"), {120, 810, 3840, 255});
    lblPSPosition = label(fraPartialStroke, tr8("lblPSPosition"), tr8("Partial Stroke end position"),
                          {120, 1140, 3840, 240});
    // This is only the starting range. Choosing where the partial stroke starts sets a new one, so
    // the start option has to be set before a stored end position.
    hsbPSEndPosition = scrollBar(fraPartialStroke, tr8("hsbPSEndPosition"), {120, 1410, 2580, 240}, 0, 98, 1, 90);
    lblPSEndPosition = label(fraPartialStroke, tr8("lblPSEndPosition"), tr8("90"), {2760, 1410, 540, 240});
    lblPSPercent = label(fraPartialStroke, tr8("lblPSPercent"), tr8("%"), {3360, 1410, 300, 240});
    lblPSTimeout = label(fraPartialStroke, tr8("lblPSTimeout"), tr8("Partial Stroke Fault Indication Timeout"),
                         {120, 1740, 3840, 240});
    // Both the small and the large step are 10, so stepping from the initial 300 stays on
    // multiples of 10, up to 32760 at the top.
    hsbPSFaultTimeout =
        scrollBar(fraPartialStroke, tr8("hsbPSFaultTimeout"), {120, 2010, 2580, 240}, 0, 32760, 10, 300, 10);
    lblPSFaultTimeout = label(fraPartialStroke, tr8("lblPSFaultTimeout"), tr8("300"), {2760, 2010, 540, 240});
    lblPSSecs = label(fraPartialStroke, tr8("lblPSSecs"), tr8("secs"), {3360, 2010, 600, 240});
    return page;
}

// --- Load ---

void frmConfigure::Form_Load() {
    // The flag is shared by the whole program, so it must be lowered again on each way out. Both
    // branches below do so after their filling; an early return added in between would leave
    // change notices switched off.
    SessionState::SuppressChangeNotice = true;
    PageOpenFlags::ConfigurePageOpen = true;
    ApplyTabRule(false);
    ApplyUserAccess();
    UserDefs::FollowSessionType(this, [this] { ApplyUserAccess(); });
    // These are the states of an empty configuration: showSettingsSteps chooses the same picture
    // for a clear bit 0 of CtrlConfig and the same LED state for a clear bit 2 of Konfig.
    CloseDirectionImage = 1;
    imgDirection->setPixmap(ImageList[0]);
    showCloseLed(2);
    SSTab1->setCurrentIndex(ConfigurePageRules::kZRLimitsTab);
    // The lists need their rows before any settings are shown, because showSettingsSteps selects a
    // relay's trip-on text by row.
    FillTriggerLists();
    ConfigPageStore::loadControlSettings();
    {
        // The rules work on a copy of the tab state, which is then written back in one go. This
        // keeps ConfigurePageRules free of widgets.
        ConfigurePageRules::TabState tabs = tabState();
        ConfigurePageRules::ApplyConnectModeToTabs(tabs, CommDef::ConnectMode);
        applyTabState(tabs);
    }
    CommDef::datawaiting = false;
    // With settings already in memory the page shows them under the origin of the last settings
    // read, so no new read is needed. With none, the plate is emptied and only Get, Load and the
    // way back to the main menu are offered.
    if (GetAndSaveSettings::SettingsLoaded) {
        SetControlsEnabled(true);
        cmdDefaults->setEnabled(true);
        // Runs before the fill; the captions in its table change language only when the page opens
        // with settings present.
        ApplyLanguageCaptions();
        showSettingsFrom(false, LinkGate::OriginOf(LinkGate::Read::Settings));
        // A card the settings in memory do not give (its file line could not be read) is told as
        // the page opens, as after its own Load.
        if (!shown_.CardsGiven() && lblAlert->text().isEmpty()) lblAlert->setText(shown_.Told(QString()));
        SessionState::SuppressChangeNotice = false;
        ApplyTabRule(false);
        noteFilledOrSent();
    } else {
        SessionState::SuppressChangeNotice = false;
        ClearNameplate();
        offerOnlyReads();
    }
    HideMainMenu();
}

void frmConfigure::offerOnlyReads() {
    // Everything is switched off first and the four usable controls are given back at the end. The
    // other way round, this call would disable them again.
    SetControlsEnabled(false);
    cmdDefaults->setEnabled(false);
    // SetControlsEnabled(false) sets the wait pointer, which is meant for a busy page. This page
    // is idle, so the normal pointer comes back.
    unsetCursor();
    for (QWidget* w : {static_cast<QWidget*>(lblMain), static_cast<QWidget*>(imgMainMenu),
                       static_cast<QWidget*>(cmdGetFromZR), static_cast<QWidget*>(cmdLoad)})
        w->setEnabled(true);
}

// --- Showing the settings ---

namespace {

// Sets a scroll bar, refusing a value outside its range as the control would.
void setBar(QScrollBar* bar, int v) {
    // Qt would clamp quietly: 120 on a 0..100 bar would show 100, and a Send of the unedited page
    // could then write a value that was never read. Throwing keeps the bar as it was and lets
    // showSettingsFrom report the value.
    if (v < bar->minimum() || v > bar->maximum())
        throw ConfigureShow::ShowError("value outside the scroll bar's range");
    bar->setValue(v);
}

}  // namespace

// Runs the fill and turns a refusal into a result. True means every step ran; false means stop_
// names the value where it ended. Nothing is rolled back: controls set before the stop show the
// new configuration, later ones still show what they had.
bool frmConfigure::ShowSettings(bool defaultsView) {
    // The marks of the previous run go first, since showSettingsFrom reads stop_ and both flags to
    // find out how far this run came.
    stop_.reset();
    spanShown_ = zrtSpanShown_ = false;
    try {
        showSettingsSteps(defaultsView);
        return true;
    } catch (const ConfigureShow::ShowError&) {
        // showing_ was last set just before the value that was refused, so it names the control,
        // the value and whether later steps matter to a Send.
        stop_ = showing_;
        platform::Beep();
        lblAlert->setText(QString::fromLatin1(ConfigureShow::kShowFailedText));
        return false;
    }
}

void frmConfigure::watchShownValues() {
    // Send names these reads when what the page shows was not read over the link now up.
    for (ShownOrigin* shown : {&shown_, &turnsShown_, &zrtTurnsShown_}) shown->ReadBy({cmdGetFromZR, cmdLoad});
    // A value the display could not show counts again once the user chooses one in its control.
    for (QComboBox* list : cboTrigger) shown_.ChosenIn(list);
    for (QWidget* control : std::initializer_list<QWidget*>{hsbCloseTorque, hsbOpenTorque, hsbBoostInhibit, hsbVelanError,
                                                            hsbPSEndPosition, hsbPSFaultTimeout, cbType, hsbZRTSpeed,
                                                            cmbLanguage})
        shown_.ChosenIn(control);
    // A torque left out behind a boost the page showed before: unticking the boost, or choosing
    // its stop condition, chooses the open stop setting.
    for (QWidget* boost : std::initializer_list<QWidget*>{chkBoost, optBoostMode[0], optBoostMode[1]})
        shown_.ChosenIn(boost, hsbOpenTorque);
    // The two span boxes have records of their own, apart from shown_, so that a span left out and
    // a setting left out are told and cleared separately.
    turnsShown_.ChosenIn(txtTurns);
    zrtTurnsShown_.ChosenIn(txtZRTTurns);
    // A trip position kept as read gives way to the user's own, once the user moves its bar.
    for (int k = 0; k < 8; ++k)
        connect(hsbLevel[std::size_t(k)], &QAbstractSlider::actionTriggered, this,
                [this, k] { relayPositionKept_[std::size_t(k)].reset(); });
}

// Fills the page and records where its values came from and which of them it failed to show. For
// each of the three records the omissions are noted first and FilledWith comes after them;
// showSettingsSteps may already have added omissions to shown_ by then, so keep that order.
void frmConfigure::showSettingsFrom(bool defaultsView, LinkGate::Origin origin) {
    namespace S = ConfigureShow;
    const bool whole = ShowSettings(defaultsView);
    // The display stops at a value its control refuses: that value is left out, and so is every
    // later one that Send writes (their controls keep what they showed).
    if (!whole) {
        // stop_ is certain to hold a value here, because ShowSettings sets it whenever it returns
        // false.
        shown_.NoteLeftOut(stop_->value.control, stop_->value.name, stop_->value.read);
        // The null control says that this note stands for a group of settings, not for one control
        // the user could edit to settle it.
        if (stop_->laterSent) shown_.NoteLeftOut(nullptr, tr8("every setting after ") + stop_->value.name, QString());
    }
    shown_.FilledWith(origin);
    // Taken from memory and not from the controls, so it is complete even when the display stopped
    // halfway.
    held_ = HeldConfiguration::FromMemory(origin);
    // The span boxes show the travel read with the settings, when the display reached them.
    if (!spanShown_) turnsShown_.NoteLeftOut(txtTurns, tr8("Span"), S::threeDecimals(ConfigControlSettings::Turns));
    turnsShown_.FilledWith(origin);
    // Reached without a shown span either because the display stopped earlier or because the
    // module's line in a file could not be read.
    if (OptionDefs::IsZRTActuator && !zrtSpanShown_) {
        const int type = OptionDefs::Settings.ZRTType;
        const bool typeLoaded = OptionCardLines::UnreadLineOf(OptionCards::Kind::PartTurn, OptionDefs::Settings).isEmpty();
        // The degrees can be worked out only for a type that was loaded and is in the list.
        // Otherwise the note carries an empty text, meaning that no value is known. One turn is
        // 360 degrees, so 0.25 turns is noted as 90.
        const QString degrees = typeLoaded && type < cbType->count()
                                    ? S::threeDecimals(S::zrtTurns(GetAndSaveSettings::TurnsCount, type) * 360)
                                    : QString();
        zrtTurnsShown_.NoteLeftOut(txtZRTTurns, tr8("Part-turn span in degrees"), degrees);
    }
    zrtTurnsShown_.FilledWith(origin);
    if (!whole) lblAlert->setText(shown_.Told(QString::fromLatin1(S::kShowFailedText)));
}

// Copies one configuration onto the controls, from the relays to the nameplate. The order matters:
// a ShowError ends the function at once, and the flags spanShown_ and zrtSpanShown_, together with
// showing_, tell the callers which part was reached.
void frmConfigure::showSettingsSteps(bool defaultsView) {
    namespace S = ConfigureShow;
    namespace C = ConfigControlSettings;
    // `v` switches between the defaults image and the current settings. Boost inhibit, span,
    // display language, settings version and the part-turn module's values are read from the
    // shared settings in both views.
    const S::ShowSource v = defaultsView ? S::defaultsSource(EEPromDatDefs::EEPROMImage) : S::currentSource();
    // Before each value a control may refuse: which value it is, what was read, and whether a
    // later step shows values that Send writes (when the display stops there).
    const auto about = [this](QWidget* control, const QString& name, int read, bool laterSent = true) {
        showing_ = {{control, name, QString::number(read)}, laterSent};
    };
    // The version the settings go with, first: a display that stops at a value still names it (a
    // file saved from the page carries it).
    lblSoftwareVer->setText(GlobalsAndDefs::ActuatorSoftwareVersion);
    // Positions and span kept from the previous fill must go before new ones are recorded. A
    // leftover entry would otherwise stand beside a bar that now shows a different position.
    relayPositionKept_ = {};
    zrtSpanRead_.reset();

    for (int k = 0; k < 8; ++k) {
        // The report wants just the trip-on code: 126 masks bits 1 to 6 and the halving moves them
        // down. A byte of 133 gives 133 & 126 = 4, and 4 / 2 = 2; bit 0 and bit 7 play no part.
        about(cboTrigger[k], tr8("Relay S%1 trip-on").arg(k + 1), (v.AFUNDat[k] & 126) / 2);
        cboTrigger[k]->setCurrentIndex(S::tripOnIndex(v.AFUNDat[k]));
        const bool nc = S::normallyClosed(v.AFUNDat[k]);
        optNC[k]->setChecked(nc);
        optNO[k]->setChecked(!nc);
    }
    // A position the bar cannot show keeps the bar as it was and goes back as read: an ordinary
    // actuator's unused relays hold 0.
    for (int k = 0; k < 8; ++k) {
        if (const auto level = S::tripPosition(v.RelPos[k])) {
            hsbLevel[k]->setValue(*level);
        } else {
            lblLevel[k]->setText(language::LangText[184] + QLatin1Char('!'));
            // The kept value is dropped only on the bar's actionTriggered signal, which Qt sends
            // for a user's move and not for setValue. Filling the page therefore cannot clear it
            // by accident.
            relayPositionKept_[std::size_t(k)] = v.RelPos[k];
        }
    }

    const QString fullTorque = language::LangText[ConfigureCaptions::kFullTorqueText];
    about(hsbCloseTorque, tr8("Close torque"), v.CLTor);
    if (const auto t = S::torqueShow(v.CLTor)) {
        // A profiled torque still moves the bar to its value, but the caption reads "Prof." in
        // place of a percentage.
        setBar(hsbCloseTorque, t->value);
        lblCloseT->setText(t->profiled ? QStringLiteral("Prof.")
                                       : ConfigureCaptions::torqueCaption(hsbCloseTorque->value(), fullTorque));
    } else {
        // Below 40 or between 101 and 127: the bar keeps what it showed, which was not read.
        shown_.NoteLeftOut(hsbCloseTorque, tr8("Close torque"), QString::number(v.CLTor));
    }
    about(hsbOpenTorque, tr8("Open torque"), v.OPTor);
    const S::Boost boost = S::boostOf(v.OPTor);
    // Boost stays ticked only for a boost read, whatever the page showed before: a torque read
    // (plain or profiled, or one the bar cannot show) is shown on the torque bar, so that a Send
    // of the page unedited writes back the byte read, not a boost over it.
    chkBoost->setChecked(boost != S::Boost::None);
    // One byte holds either a boost or a torque. For a boost, the stop condition and the inhibit
    // position are filled and the open torque bar keeps what it showed; for a torque, the inhibit
    // bar is left alone.
    if (boost != S::Boost::None) {
        optBoostMode[0]->setChecked(boost == S::Boost::Stall);
        optBoostMode[1]->setChecked(boost == S::Boost::Rated150);
        about(hsbBoostInhibit, tr8("Boost inhibit"), C::BoostInhib);
        setBar(hsbBoostInhibit, C::BoostInhib);
    } else if (const auto t = S::torqueShow(v.OPTor)) {
        setBar(hsbOpenTorque, t->value);
        lblOpenT->setText(t->profiled ? QStringLiteral("Prof.")
                                      : ConfigureCaptions::torqueCaption(hsbOpenTorque->value(), fullTorque));
    } else {
        shown_.NoteLeftOut(hsbOpenTorque, tr8("Open torque"), QString::number(v.OPTor));
    }

    showCloseLed(S::bit(v.Konfig, 2) ? 1 : 2);
    optCPTMode[0]->setChecked(S::bit(v.Konfig, 6));
    // Mode 1 is derived from mode 0 and not read again, so the two cannot both end up selected.
    optCPTMode[1]->setChecked(!optCPTMode[0]->isChecked());

    CloseDirectionImage = S::bit(v.CtrlConfig, 0) ? 2 : 1;
    imgDirection->setPixmap(ImageList[CloseDirectionImage - 1]);
    // esdAction may give no action; the three options then stay as they are.
    if (const auto esd = S::esdAction(v.CtrlConfig)) {
        QRadioButton* chosen = *esd == S::EsdAction::Stationary ? optStationary
                               : *esd == S::EsdAction::Open     ? optOpen
                                                                : optClose;
        chosen->setChecked(true);
    }
    chkTB->setChecked(S::bit(v.CtrlConfig, 6));
    (S::bit(v.CtrlConfig, 5) ? optNCESD : optNOESD)->setChecked(true);
    chkILO->setChecked(S::bit(v.CtrlConfig, 7));
    chkSlowMode->setChecked(S::bit(v.CtrlConfig, 14));
    // The result is used directly as an index, so S::remoteSource has to return 0 to 3.
    optRemoteSource[S::remoteSource(v.CtrlConfig)]->setChecked(true);
    chkLocalStopInhibit->setChecked(S::bit(v.CtrlConfig, 8));
    chkSafeMode->setChecked(S::bit(v.CtrlConfig, 10));
    (S::bit(v.CtrlConfig, 13) ? optSelfMaintain : optPTR)->setChecked(true);
    const S::TwoWire twoWire = S::twoWire(v.CtrlConfig);
    optTWOpen->setChecked(twoWire == S::TwoWire::OpenPriority);
    optTWClose->setChecked(twoWire == S::TwoWire::ClosePriority);
    optStayPut->setChecked(twoWire == S::TwoWire::Stationary);

    chkInterlockFeature->setChecked(S::bit(v.Clcntrl2, 6));
    // Off is the fallback: any result other than local only or remote only selects it.
    const S::SettingTool tool = S::settingTool(v.Clcntrl2);
    (tool == S::SettingTool::LocalOnly    ? optLocalOnly
     : tool == S::SettingTool::RemoteOnly ? optRemoteOnly
                                          : optIRDisabled)
        ->setChecked(true);

    (S::bit(v.Konfig, 0) ? optOpenStopOnLimit : optOpenStopOnTorque)->setChecked(true);
    (S::bit(v.Konfig, 1) ? optCloseStopOnLimit : optCloseStopOnTorque)->setChecked(true);
    chkPowerloss->setChecked(S::bit(v.Konfig, 3));

    // Three phase is likewise the fallback for a result that is neither single phase nor direct
    // current.
    const S::PowerSupply power = S::powerSupply(v.Konfig2);
    (power == S::PowerSupply::SinglePhase     ? optSinglePhase
     : power == S::PowerSupply::DirectCurrent ? optDirectCurrent
                                              : optThreePhase)
        ->setChecked(true);

    chkInterruptTimerOn->setChecked(S::bit(v.Konfig, 4));
    chkESDInterruptTimerBypass->setChecked(S::bit(v.Konfig2, 0));
    // Bit 7 of Konfig clear means start on closing and stop on opening; set means the reverse.
    optStartMode[0]->setChecked(!S::bit(v.Konfig, 7));
    optStartMode[1]->setChecked(S::bit(v.Konfig, 7));

    // These five go through helpers that give a value fit to show, and use setValue rather than
    // setBar. A number beyond a bar's end would be clamped by Qt and would not stop the display.
    hsbClosing->setValue(S::positionInRange(v.InClosePos, hsbClosing->minimum(), hsbClosing->maximum()));
    hsbOpening->setValue(S::positionInRange(v.InOpenPos, hsbOpening->minimum(), hsbOpening->maximum()));
    hsbPrecision->setValue(S::prescaleShown(v.InPreScale));
    hsbOnTime->setValue(S::timeShown(v.InOnTime));
    hsbOffTime->setValue(S::timeShown(v.InOffTime));

    txtTurns->setText(S::threeDecimals(C::Turns));
    // Set only once the box is filled. If an earlier value stopped the display, the flag is still
    // false and showSettingsFrom notes the span as not shown.
    spanShown_ = true;

    // For settings version 1 the boost box is hidden and the controls of the Special tab are not
    // filled.
    if (C::SettingsVersion == 1) {
        chkboost5pc->setVisible(false);
    } else {
        chkboost5pc->setVisible(true);
        chkboost5pc->setChecked(S::bit(v.Konfig3, 2));

        // Disabled is chosen first and replaced only by a valve that is recognised, so an unknown
        // combination of bits leaves it selected and not the valve of the previous fill.
        optNoSpecial->setChecked(true);
        const S::SpecialValve valve = S::specialValve(v.Konfig3, v.VeskConfig, v.SpecialConfig);
        if (valve == S::SpecialValve::Fetterolf) optFeterolf->setChecked(true);
        if (valve == S::SpecialValve::Velan) optVelan->setChecked(true);
        if (valve == S::SpecialValve::VelanResetESD) optVelanResetESD->setChecked(true);

        about(hsbVelanError, tr8("Velan error compensation"), v.VelanErrorComp);
        setBar(hsbVelanError, v.VelanErrorComp);

        // Choosing a start option runs its handler, which sets the end position's range.
        const std::optional<bool> startsOpen = S::partialStrokeStartsOpen(v.SpecialConfig, v.PSStartHigh);
        // startsOpen is an optional<bool>: this line asks whether a start is set at all, and
        // *startsOpen then says at which end. Testing the inner value here would show "start
        // closed" as disabled.
        if (startsOpen) {
            (*startsOpen ? optPSStartOpen : optPSStartClosed)->setChecked(true);
        } else {
            optPSDisabled->setChecked(true);
        }
        about(hsbPSEndPosition, tr8("Partial stroke end position"), v.PSEndPosition);
        setBar(hsbPSEndPosition, S::psEndShown(v.PSEndPosition, startsOpen));
        // The last argument says whether anything a Send writes still follows. After the timeout
        // come the part-turn settings, if the actuator has that module, and the Vesk options from
        // version 4 on; with neither, stopping here leaves out nothing more.
        about(hsbPSFaultTimeout, tr8("Partial stroke fault timeout"), v.PSFaultTimeout,
              OptionDefs::IsZRTActuator || C::SettingsVersion >= 4);
        setBar(hsbPSFaultTimeout, v.PSFaultTimeout);
    }

    const QString zrtUnread = OptionCardLines::UnreadLineOf(OptionCards::Kind::PartTurn, OptionDefs::Settings);
    if (OptionDefs::IsZRTActuator && !zrtUnread.isEmpty()) {
        // Loaded from a file whose module line could not be read: the module's settings held are
        // no source's, so the type and speed show nothing, and Save and Send refuse until a Get
        // or a whole file.
        // The span in degrees or turns follows from the module's type: it shows nothing either.
        ShowZRTTab();
        // Index -1 selects no row, so the box does not go on showing the type of an earlier
        // configuration.
        cbType->setCurrentIndex(-1);
        lblZRTSpeed->clear();
        txtZRTTurns->clear();
        shown_.NoteCardNotGiven(OptionCards::Kind::PartTurn, zrtUnread);
        shown_.NoteLeftOut(nullptr, tr8("Part-turn span in degrees"), QString());
    } else if (OptionDefs::IsZRTActuator) {
        ShowZRTTab();
        const OptionCardSettings& zrt = OptionDefs::Settings;
        about(cbType, tr8("Part-turn type"), zrt.ZRTType);
        // setCurrentIndex reports nothing when a row does not exist, so the type is checked here
        // and refused like a value outside a bar. The span depends on the type and must not be
        // worked out from an unknown one.
        if (zrt.ZRTType >= cbType->count()) throw S::ShowError("part-turn type beyond the list");
        cbType->setCurrentIndex(zrt.ZRTType);
        // Only the Vesk options, present from version 4 on, come after the speed, hence the
        // condition for values still to follow.
        about(hsbZRTSpeed, tr8("Part-turn speed"), zrt.ZRTSpeed, C::SettingsVersion >= 4);
        setBar(hsbZRTSpeed, zrt.ZRTSpeed);
        lblZRTSpeed->setText(ConfigureCaptions::percentCaption(hsbZRTSpeed->value()));
        OptTurns->setChecked(false);
        OptDeg->setChecked(true);
        // ZRTTurnsValue stays in turns while the box shows degrees, the unit selected just above:
        // 0.25 turns reads as 90 degrees.
        ZRTTurnsValue = S::zrtTurns(GetAndSaveSettings::TurnsCount, zrt.ZRTType);
        txtZRTTurns->setText(S::threeDecimals(ZRTTurnsValue * 360));
        // Must follow setText, because it stores the text it finds in the box along with the
        // turns.
        noteZrtSpanRead(ZRTTurnsValue);
        zrtSpanShown_ = true;
    } else {
        // An ordinary actuator has no module values to show; the tab rule just brings its own
        // limits tab into play.
        ApplyTabRule(true);
    }

    if (C::SettingsVersion < 4) {
        fraVESKPlus->setVisible(false);
    } else {
        fraVESKPlus->setVisible(true);
        // The frame is only ever disabled in this function. SetControlsEnabled, which lists it
        // among its controls, is what enables it again.
        if (defaultsView) fraVESKPlus->setEnabled(false);
        showMidTravelIndication(S::bit(v.VeskConfig, 3) ? 1 : 2);
        ChkCanBus->setChecked(S::bit(v.VeskConfig, 0));
        chkIntModbus->setChecked(S::bit(v.VeskConfig, 1));
        ChkAbsEnc->setChecked(S::bit(v.VeskConfig, 2));
        // Marked as having no later values for a Send, because only the nameplate and the notes
        // are shown after the language.
        about(cmbLanguage, tr8("Display language"), C::DisplayLanguage, false);
        // Checked by hand for the same reason as the part-turn type: three entries allow 0 to 2,
        // and the combo box would not object to a 3.
        if (C::DisplayLanguage >= cmbLanguage->count()) throw S::ShowError("display language beyond the list");
        cmbLanguage->setCurrentIndex(C::DisplayLanguage);
    }

    // The nameplate text is kept in the manufacturing data, or on older actuators in the notes.
    showStoredNameplate(Nameplate::Source::Settings);
}

// Keeps the exact turns together with the rounded text that stands for them, so the two belong to
// the same moment. Call it only after the box has been filled.
void frmConfigure::noteZrtSpanRead(double turns) { zrtSpanRead_ = SpanAsRead{turns, txtZRTTurns->text()}; }

void frmConfigure::showStoredNameplate(Nameplate::Source source) {
    const Nameplate::ConfigPageTexts texts =
        Nameplate::configPageTexts(GetAndSaveSettings::ManufacturingData, GetAndSaveSettings::UserNotes, source);
    // Clearing comes first because the calls below add to plate_ and do not reset it. Without it,
    // boxes hidden by an earlier part-turn or old short plate would stay hidden, and old notes
    // would remain when there are no new ones.
    ClearNameplate();
    if (texts.nameplate) ShowNameplate(*texts.nameplate);
    if (texts.notes) ShowUserNotes(*texts.notes);
    // Stored in plate_ as well as set on the label, so that a later applyNameplate does not hide
    // the message again.
    plate_.lblNoDataVisible = texts.noData;
    lblNoData->setVisible(texts.noData);
}

void frmConfigure::ShowNameplate(const QString& text) {
    // Expects a plate_ that has just been reset, as showStoredNameplate makes sure with
    // ClearNameplate. The returned fields are not needed for drawing.
    Nameplate::parseNameplate(plate_, text, Nameplate::Plate::ConfigPage);
    applyNameplate(plate_);
}

void frmConfigure::ShowUserNotes(const QString& notes) {
    Nameplate::showUserNotes(plate_, notes);
    txtUserNotes->setPlainText(plate_.txtUserNotes);
}

void frmConfigure::applyNameplate(const Nameplate::NameplateView& view) {
    // Copies the texts, pictures and captions; the rig number row, the notes and the no-data label
    // are this page's own business and follow below.
    Nameplate::showOnControls(*this, view);
    // The old short plate has no rows between the wiring diagram and the rig number, which
    // moves up into the first of them.
    const bool oldShort = view.layout == Nameplate::Layout::OldShort;
    // Normally the rig number has its own cell, column 1, row 4. On the old short plate it takes
    // the cell of box 2, column 0, row 2, right under the wiring diagram. Both cases set the
    // place, so the row also moves back when another plate follows. The twip positions in the view
    // are not used on this page.
    const int rigColumn = oldShort ? plateColumn(2) : plateColumn(10);
    const int rigRow = oldShort ? plateRow(2) : plateRow(10);
    lblRigNo->setGeometry(pixels(plateCaption(rigColumn, rigRow)));
    txtVNP[10]->setGeometry(pixels(plateBox(rigColumn, rigRow)));
    txtUserNotes->setPlainText(view.txtUserNotes);
    lblNoData->setVisible(view.lblNoDataVisible);
}

void frmConfigure::showLoadedNameplate() { showStoredNameplate(Nameplate::Source::LoadedFile); }

void frmConfigure::ClearNameplate() {
    // The fresh view is needed besides the reset, since resetNameplate leaves the rig number
    // label's visibility and the old date's text as they were. After a part-turn plate the label
    // would otherwise stay hidden.
    plate_ = Nameplate::NameplateView{};
    Nameplate::resetNameplate(plate_, Nameplate::Plate::ConfigPage);
    applyNameplate(plate_);
}

// --- Tabs ---

ConfigurePageRules::TabState frmConfigure::tabState() const {
    ConfigurePageRules::TabState tabs;
    // Together with applyTabState this is the only bridge between the tab widget and the rules:
    // read the state, let a rule change it, write it back.
    for (int i = 0; i < ConfigurePageRules::kTabCount; ++i) tabs.enabled[i] = SSTab1->isTabEnabled(i);
    tabs.current = SSTab1->currentIndex();
    return tabs;
}

void frmConfigure::applyTabState(const ConfigurePageRules::TabState& tabs) {
    // The flags are written before the current tab is chosen, because Qt moves to another tab by
    // itself when the current one is disabled. Setting the index last makes the rule's choice the
    // final one.
    for (int i = 0; i < ConfigurePageRules::kTabCount; ++i) SSTab1->setTabEnabled(i, tabs.enabled[i]);
    SSTab1->setCurrentIndex(tabs.current);
}

void frmConfigure::ApplyTabRule(bool makeCurrent) {
    ConfigurePageRules::TabState tabs = tabState();
    // Takes the kind of actuator from OptionDefs, so call this again whenever IsZRTActuator may
    // have changed. With makeCurrent false, the rule is not asked to bring the matching limits tab
    // to the front.
    ConfigurePageRules::ApplyTabRule(tabs, OptionDefs::IsZRTActuator, makeCurrent);
    applyTabState(tabs);
}

void frmConfigure::ShowZRTTab() {
    ConfigurePageRules::TabState tabs = tabState();
    // Passes true for the part-turn kind directly, and asks for its limits tab to be made current.
    ConfigurePageRules::ApplyTabRule(tabs, true, true);
    applyTabState(tabs);
}

// --- Enabling ---

void frmConfigure::SetControlsEnabled(bool enabled) {
    // Disabling stands for "busy" and brings the wait pointer with it, so a caller that disables
    // the page for another reason has to unset the pointer, as offerOnlyReads does.
    if (enabled)
        unsetCursor();
    else
        setCursor(Qt::WaitCursor);
    // Frames are listed along with many of their children. Qt keeps a child that was itself
    // disabled in that state when its frame is enabled, so each child that may have been switched
    // off on its own has to be named. The power options, both D4 buttons and the special valve
    // controls are not in the list: ApplyUserAccess alone decides on them.
    const std::initializer_list<QWidget*> followers{
        fraVESKPlus, FraUserNotes, txtUserNotes, FraVNP, fraOp, OptTurns, OptDeg, fraStartStop, fraOnOff, cmdNotes,
        cmdModemStrings, cmdGetFromZR, cmdSendToZR, cmdDefaults, cmdSave, cmdLoad, cmdReportExcel, cmdMidTravInd,
        cmdPrintScreen, lblMain, imgMainMenu, fraIRControl, fraLocalMode, fraRelays[0], fraRelays[1], frmOpenOn,
        fraTwoWireControl, frmCloseOn, fraESDAction, cmdChangeColour, imgDirection, chkPowerloss, chkTB,
        chkInterlockFeature, chkboost5pc, chkSafeMode, chkInterruptTimerOn, optClose, optOpen, optStationary,
        optNCESD, optNOESD, chkILO, chkESDInterruptTimerBypass, chkSlowMode, optTWClose, optTWOpen, optStayPut,
        optSelfMaintain, optPTR, chkLocalStopInhibit, optLocalOnly, optRemoteOnly, optIRDisabled, fraRemoteSource,
        fraSafety, fraESDnonc, fraCloseParams, optOpenStopOnLimit, optOpenStopOnTorque, chkBoost,
        optCloseStopOnLimit, optCloseStopOnTorque, cmdChangeDirectionToClose, fraZRTTurns, fraZRTCurrentPosition,
        fraZRTSpeed, fraZRTType, fraSlwSpeed, CmdAdvanced, txtZRTTurns, txtZRTCurrentPosition, cbType, hsbZRTSpeed,
        lblZRTSpeed, cmdSetZRTOpLim, cmdSetZRTClLim, fraDef, fraZRTLimits, cmdzrtud1, cmdzrtud2, fraLimits, fraTurns,
        fraCurrentPosition, cmdSetLimOpen, cmdSetLimClosed, cmdGetTurns, cmdSetTurns, cmdUD1, cmdUD2, txtTurns,
        cmdGetCurrentPosition, cmdSetCurrentPosition, txtCurrentPosition, cmdGetZRTCurrentPosition,
        cmdSetZRTCurrentPosition, cmdSetZRTTurns, fraPartialStroke, optPSDisabled, optPSStartOpen, optPSStartClosed,
        hsbPSEndPosition, hsbPSFaultTimeout, lblPSTimeout, lblPSFaultTimeout, lblPSPosition, lblPSEndPosition,
        lblPSPercent, lblPSSecs};
    for (QWidget* w : followers) w->setEnabled(enabled);
    // Must be stored before ApplyUserAccess runs, which reads it to decide whether the controls
    // bound to the user type may be enabled.
    controlsEnabled_ = enabled;
    ApplyUserAccess();
}

// The controls of the session's type: at the load, with every SetControlsEnabled and
// SetDefaultsViewButtons, and at every change of session (Log In, Log Out, the wizard mode). A
// type unlocks nothing that the page's own state locks: a page disabled (holding no settings, or
// busy) or showing the defaults.
void frmConfigure::ApplyUserAccess() {
    const QString& type = UserDefs::CurrentUserType;
    const bool enabled = controlsEnabled_ && !defaultsView_;
    // The type decides only whether the button is seen. Whether it can be pressed follows
    // SetControlsEnabled, which has it in its list.
    CmdAdvanced->setVisible(ConfigurePageRules::AdvancedSettingsShown(type));
    // The D4 default buttons share the rule of the power options, so a type that may not change
    // the supply may not use them either.
    const bool power = ConfigurePageRules::PowerOptionsUsable(type, enabled);
    for (QWidget* w : {static_cast<QWidget*>(fraPower), static_cast<QWidget*>(optThreePhase),
                       static_cast<QWidget*>(optSinglePhase), static_cast<QWidget*>(optDirectCurrent),
                       static_cast<QWidget*>(cmdUD4), static_cast<QWidget*>(cmdzrtud4)})
        w->setEnabled(power);
    // The special valve controls have a rule of their own, separate from the power options, so a
    // type may have the one without the other.
    const bool special = ConfigurePageRules::SpecialValveUsable(type, enabled);
    for (QWidget* w : {static_cast<QWidget*>(fraFeterrolf), static_cast<QWidget*>(optNoSpecial),
                       static_cast<QWidget*>(optFeterolf), static_cast<QWidget*>(optVelan),
                       static_cast<QWidget*>(optVelanResetESD), static_cast<QWidget*>(hsbVelanError),
                       static_cast<QWidget*>(lblVelanErrorLabel), static_cast<QWidget*>(lblVelanError),
                       static_cast<QWidget*>(lblVelanCounts)})
        w->setEnabled(special);
}

// --- Captions ---

void frmConfigure::ApplyLanguageCaptions() {
    const auto& text = language::LangText;
    struct Caption {
        QWidget* control;
        int index;
    };
    // Pairs a control with its number in the language table. Controls that say the same share a
    // number, such as 72 for both On Limit options and 87 for the two that mean staying put. A
    // control that is not listed is not touched by this table.
    const Caption captions[] = {
        {lblZRConfHeader, 65}, {cmdSave, 67}, {cmdLoad, 68}, {frmOpenOn, 71}, {optOpenStopOnLimit, 72},
        {optCloseStopOnLimit, 72}, {chkBoost, 74}, {lblZRConf[2], 75}, {frmCloseOn, 77}, {lblZRConf[1], 78},
        {fraTwoWireControl, 81}, {optTWClose, 82}, {optTWOpen, 83}, {optStayPut, 87}, {optStationary, 87},
        {fraESDAction, 84}, {optClose, 85}, {optOpen, 86}, {fraRemoteSource, 92}, {optRemoteSource[0], 88},
        {optRemoteSource[1], 93}, {optRemoteSource[2], 94}, {optRemoteSource[3], 95}, {optRemoteOnly, 120},
        {optIRDisabled, 121}, {cmdNotes, 123}, {cmdModemStrings, 124}, {cmdGetFromZR, 127}, {cmdSendToZR, 128},
        {cmdPrintScreen, 129}, {lblMain, 15}, {lblTrigger[0], 99}, {lblTrigger[1], 99}, {fraCloseParams, 101},
        {cmdChangeColour, 102}, {cmdChangeDirectionToClose, 103}, {chkPowerloss, 108}, {fraSafety, 110},
        {chkTB, 111}, {chkInterlockFeature, 112}, {chkSafeMode, 113}, {fraLocalMode, 114}, {optSelfMaintain, 115},
        {optPTR, 116}, {chkLocalStopInhibit, 117}, {fraIRControl, 118}, {optLocalOnly, 119},
    };
    // Labels, buttons of any kind and group boxes set their caption through different calls, so
    // the type is looked up at run time. A control of another type would be passed over without a
    // message, so a new kind of control needs a branch here.
    for (const Caption& c : captions) {
        const QString& caption = text[c.index];
        if (auto* l = qobject_cast<QLabel*>(c.control))
            l->setText(caption);
        else if (auto* b = qobject_cast<QAbstractButton*>(c.control))
            b->setText(caption);
        else if (auto* g = qobject_cast<QGroupBox*>(c.control))
            g->setTitle(caption);
    }
    for (int k = 0; k < 8; ++k) {
        optNO[k]->setText(text[91]);
        optNC[k]->setText(text[90]);
    }
}

// --- Trip-on lists ---

void frmConfigure::FillTriggerLists() {
    for (QComboBox* list : cboTrigger) {
        // Removing from the end keeps the remaining rows' numbers valid. Qt ignores a row that
        // does not exist, so the first call on an empty list does no harm and a repeated call does
        // not double the entries.
        for (int i = kTripOnEntries - 1; i >= 0; --i) list->removeItem(i);
        // Row j shows the text RemapTripOnIndex assigns to it, so a row number is not an index
        // into TriggerTexts. To show a stored relay byte, use S::tripOnIndex, as showSettingsSteps
        // does.
        for (int j = 0; j < kTripOnEntries; ++j)
            list->addItem(Relays::TriggerTexts[UtilityFuncs::RemapTripOnIndex(std::int16_t(j))]);
        // Gives each list a definite choice until showSettingsSteps selects the one read.
        list->setCurrentIndex(kTripOnDefault);
    }
}

// --- Pointer ---

void frmConfigure::mouseMoveEvent(QMouseEvent* event) {
    // A move that reaches the page itself means the pointer is on bare page and no longer on the
    // link, so the link's hover state is ended. The base class still gets the event afterwards.
    mainMenuLink_Leave();
    PageForm::mouseMoveEvent(event);
}
