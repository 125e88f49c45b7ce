#include "app/pages/datalog/frmTorqueProfile.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QPrinter>
#include <QScrollBar>

#include "app/common/CommDef.h"
#include "app/common/ConfigControlSettings.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/common/Language.h"
#include "app/common/PageOpenFlags.h"
#include "app/common/SessionState.h"
#include "app/common/UserDefs.h"
#include "app/common/UtilityFuncs.h"
#include "app/comms/CommFuncs.h"
#include "app/comms/EepromWrites.h"
#include "app/comms/LinkGate.h"
#include "app/config/ConfigFetch.h"
#include "app/config/SentIntoMemory.h"
#include "app/pages/configuration/ConfigPageStore.h"
#include "app/pages/configuration/UcfFileDialog.h"
#include "app/pages/datalog/TorqueProfileFile.h"
#include "app/pages/datalog/TorqueReferenceFile.h"
#include "app/session/HelpPages.h"
#include "app/session/StatusLine.h"
#include "app/common/FileFilters.h"
#include "platform/FileDialogs.h"
#include "platform/MsgBox.h"
#include "platform/Printing.h"
#include "platform/Twips.h"

using platform::Twips;
using platform::TwipsRect;
using namespace PageWidgets;
using namespace TorqueProfile;

namespace {

const QString kProfilePageTitle = QStringLiteral("ZR-Kestrix");
const QString kProfileNoFileSelected = QStringLiteral("No File Selected");

constexpr int kPageWidth = 12300;
constexpr int kPageHeight = 8700;
// The charts in fraStarts, twips.
constexpr int kProfileChartLeft = 1005;
constexpr int kCloseChartTop = 525;
constexpr int kOpenChartTop = 2400;
constexpr int kProfileChartWidth = 7515;
constexpr int kProfileChartHeight = 1425;
constexpr double kFullScale = 100;

const QColor kProfileCloseGreen(0x00, 0xC0, 0x00), kProfileOpenRed(0xFF, 0x00, 0x00), kStallRed(0x80, 0x00, 0x00);
const QColor kOffGrey(0xE0, 0xE0, 0xE0), kProfileYellow(0xFF, 0xFF, 0x00), kLightYellow(0xFF, 0xFF, 0x80);

const char* const kCoefficientNames[5] = {"Quadratic: ", "Linear: ", "Constant: ", "Minimum Level: ", "Stall Area: "};

bool mayEdit() {
    return UserDefs::CurrentUserType == QLatin1String(UserDefs::kServiceUser) ||
           UserDefs::CurrentUserType == QLatin1String(UserDefs::kWizardType);
}

QString text(int index) { return language::LangText[std::size_t(index)]; }

// A scroll bar's value as the page names it: "Close Minimum Level".
QString valueName(bool opening, int index) {
    return (opening ? QStringLiteral("Open ") : QStringLiteral("Close ")) +
           QString::fromLatin1(kCoefficientNames[index]).remove(QLatin1Char(':')).trimmed();
}

void tell(const QString& message) { platform::MsgBox(message, platform::MsgButtons::Ok, kProfilePageTitle); }

// The profile bytes into the settings variables, as a read of an actuator holding them would
// give them: the coefficients and stall areas, and the torque bytes (which the image packs from
// the close and open torque settings) with their second reading.
void putIntoSettings(const ActuatorBytes& bytes) {
    namespace S = GetAndSaveSettings;
    namespace C = ConfigControlSettings;
    const auto& c = bytes.coefficients;
    S::ProfileOpenQuadratic = std::int8_t(c[0]);
    S::ProfileOpenLinear = std::int8_t(c[1]);
    S::ProfileOpenConstant = std::int8_t(c[2]);
    S::ProfileOpenStall = c[3];
    S::ProfileCloseQuadratic = std::int8_t(c[4]);
    S::ProfileCloseLinear = std::int8_t(c[5]);
    S::ProfileCloseConstant = std::int8_t(c[6]);
    S::ProfileCloseStall = c[7];
    C::CLTor = S::ProfileCloseMinimum = bytes.closeMinimum;
    C::OPTor = S::ProfileOpenMinimum = bytes.openMinimum;
}

}  // namespace

frmTorqueProfile::frmTorqueProfile(QWidget* parent)
    : PageForm(PageOpenFlags::TorqueProfilePageOpen, QStringLiteral("Tazmek ZR-KESTRIX"), parent) {
    setObjectName(QStringLiteral("frmTorqueProfile"));
    setFixedSize(Twips(kPageWidth), Twips(kPageHeight));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setMouseTracking(true);
    lblCPTHeader = label(this, QStringLiteral("lblCPTHeader"), QStringLiteral("Profile Torque Switch"), TwipsRect(0, 0, kPageWidth, 300));
    lblCPTHeader->setAlignment(Qt::AlignCenter);
    lblCPTHeader->setStyleSheet(QStringLiteral("QLabel { color: white; background-color: #800000; font-weight: bold; }"));
    buildCharts();
    buildCoefficients(false);
    buildCoefficients(true);
    buildCommands();
    lblAlert = label(this, QStringLiteral("lblAlert"), QString(), TwipsRect(2100, 8050, 9300, 285));
    // A long status (every value a fill could not show, with what was read) wraps below, to the
    // page's bottom edge.
    StatusLine::WrapWithin(lblAlert, TwipsRect(2100, 8050, 9300, kPageHeight - 8050));
    StatusLine::ClearOnNewLink(lblAlert);
    PageChrome::Layout layout(kPageHeight - 750, kPageWidth - 660, PageChrome::RedFrame(), [this] { imgHelp_Click(); });
    layout.mayLeave = [this] { return !busy_; };
    chrome_ = PageChrome::BuildFor(this, layout);

    // Send names these reads when the profile shown was not read over the link now up; a value a
    // fill could not show counts again once the user moves its bar.
    shown_.ReadBy({cmdGetFromZR, cmdLoad});
    for (QScrollBar* bar : hsbClose) shown_.ChosenIn(bar);
    for (QScrollBar* bar : hsbOpen) shown_.ChosenIn(bar);

    SetDefaultHelpFolder();
    SetProfileAccess(true);
    // Editing follows the session's type as it changes (Log In, Log Out, the wizard mode).
    UserDefs::FollowSessionType(this, [this] { SetProfileAccess(!busy_); });
    ModeBits = kOpenOn | kCloseOn;
    update_chart_open();
    UpdateChartClose();
    ShowModeBars();
    if (GetAndSaveSettings::SettingsLoaded) {
        ShowProfile();
        filled(LinkGate::OriginOf(LinkGate::Read::Settings), QString());
        hold(HeldConfiguration::FromMemory(LinkGate::OriginOf(LinkGate::Read::Settings)));
    }
    HideMainMenu();
}

frmTorqueProfile::~frmTorqueProfile() {
    if (busy_) QApplication::restoreOverrideCursor();
}

// --- Layout ---

void frmTorqueProfile::buildCharts() {
    fraStarts = placed(new QFrame(this), QStringLiteral("fraStarts"), TwipsRect(120, 420, 8850, 4450));
    fraStarts->setMouseTracking(true);
    const struct {
        const char* title;
        const char* titleName;
        QLabel** titleLabel;
        int top;
        ColumnChart** chart;
        const char* name;
        bool opening;
    } charts[] = {{"Closing Limit", "Label3", &Label3, kCloseChartTop, &shpCloseBorderStarts, "shpCloseBorderStarts", false},
                  {"Opening Limit", "Label2", &Label2, kOpenChartTop, &shpOpenBorderStarts, "shpOpenBorderStarts", true}};
    int axis = 0;
    for (const auto& c : charts) {
        *c.titleLabel = label(fraStarts, QLatin1String(c.titleName), QLatin1String(c.title), TwipsRect(kProfileChartLeft, c.top - 300, 2500, 255));
        (*c.titleLabel)->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
        *c.chart = placed(new ColumnChart(c.opening ? kProfileOpenRed : kProfileCloseGreen, kProfileYellow, false, fraStarts), QLatin1String(c.name),
                          TwipsRect(kProfileChartLeft, c.top, kProfileChartWidth, kProfileChartHeight));
        ColumnChart* chart = *c.chart;
        connect(chart, &ColumnChart::hovered, this, [this, opening = c.opening](int column) { ChartHovered(opening, column); });
        for (const auto& [caption, top] : {std::pair{"100%", c.top}, std::pair{"0%", c.top + kProfileChartHeight - 200}}) {
            QLabel* l = label(fraStarts, indexed("lblAxisLab", axis++), QLatin1String(caption), TwipsRect(100, top, 850, 200));
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    // Position ranges under the opening chart.
    const int below = kOpenChartTop + kProfileChartHeight + 20;
    for (int k = 0; k <= 10; ++k) {
        const int column = k == 0 ? 0 : 10 * k - 1;
        const int centre = kProfileChartLeft + 75 * column + 45;
        QLabel* l = label(fraStarts, indexed("lblAxisLab", axis++), QStringLiteral("%1-%2%").arg(column).arg(column + 1),
                          TwipsRect(centre - 340, below, 680, 200));
        l->setAlignment(Qt::AlignCenter);
    }
    label(fraStarts, indexed("lblAxisLab", axis), QStringLiteral("Position Range"), TwipsRect(kProfileChartLeft + 3000, below + 210, 1500, 200))
        ->setAlignment(Qt::AlignCenter);

    // The readout strip with its four labels.
    Shape4 = placed(new QFrame(this), QStringLiteral("Shape4"), TwipsRect(120, 4950, 8850, 600));
    Shape4->setFrameShape(QFrame::Box);
    Shape4->setAutoFillBackground(true);
    setReadoutStrip(kLightYellow);
    lblTorqueVal[0] = label(Shape4, indexed("lblTorqueVal", 0), QStringLiteral("Torque Limit "), TwipsRect(150, 160, 2000, 285));
    lblTorqueVal[1] = label(Shape4, indexed("lblTorqueVal", 1), QString(), TwipsRect(2200, 160, 1000, 285));
    lblPos[0] = label(Shape4, indexed("lblPos", 0), QStringLiteral("Position"), TwipsRect(3600, 160, 1800, 285));
    lblPos[1] = label(Shape4, indexed("lblPos", 1), QString(), TwipsRect(5450, 160, 1500, 285));
    for (QLabel* l : {lblTorqueVal[1], lblPos[1]}) l->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
}

void frmTorqueProfile::buildCoefficients(bool opening) {
    QGroupBox* frame = placed(new QGroupBox(opening ? QStringLiteral("Open Coefficients") : QStringLiteral("Close Coefficients"), this),
                              opening ? QStringLiteral("fraOpen") : QStringLiteral("fraClose"),
                              TwipsRect(opening ? 4590 : 120, 5650, 4380, 1950));
    (opening ? fraOpen : fraClose) = frame;
    auto& bars = opening ? hsbOpen : hsbClose;
    auto& levels = opening ? lblLevelO : lblLevelC;
    for (int i = 0; i < kValues; ++i) {
        const int top = 300 + 320 * i;
        // Names 0-3 and 8 are the closing ones, 4-7 and 9 the opening ones.
        const int nameIndex = i == Stall ? (opening ? 9 : 8) : (opening ? 4 + i : i);
        QString caption = QLatin1String(kCoefficientNames[i]);
        if (i == Stall && !opening) caption += QLatin1Char(' ');
        lblCoef[std::size_t(nameIndex)] = label(frame, indexed("lblCoef", nameIndex), caption, TwipsRect(100, top, 1350, 255));
        QScrollBar* bar = placed(new QScrollBar(Qt::Horizontal, frame), indexed(opening ? "hsbOpen" : "hsbClose", i), TwipsRect(1480, top, 2100, 255));
        const Range range = ValueRange(i);
        bar->setRange(range.low, range.high);
        bar->setSingleStep(1);
        bar->setPageStep(5);
        bar->setTracking(false);  // a dragged thumb counts when it is let go
        bar->setValue(InitialValue(i, opening));
        bars[std::size_t(i)] = bar;
        levels[std::size_t(i)] = label(frame, indexed(opening ? "lblLevelO" : "lblLevelC", i), LevelText(i, bar->value()),
                                       TwipsRect(3650, top, 650, 255));
        connect(bar, &QScrollBar::valueChanged, this, [this, opening, i] { opening ? hsbOpen_Change(i) : hsbClose_Change(i); });
    }
}

void frmTorqueProfile::buildCommands() {
    fraMode = placed(new QGroupBox(QStringLiteral("Mode"), this), QStringLiteral("fraMode"), TwipsRect(9100, 420, 3000, 700));
    chkOpen = placed(new QCheckBox(QStringLiteral("Open"), fraMode), QStringLiteral("chkOpen"), TwipsRect(200, 300, 1200, 285));
    chkClose = placed(new QCheckBox(QStringLiteral("Close"), fraMode), QStringLiteral("chkClose"), TwipsRect(1500, 300, 1200, 285));
    chkOpen->setChecked(true);
    chkClose->setChecked(true);
    connect(chkOpen, &QCheckBox::toggled, this, &frmTorqueProfile::chkOpen_Click);
    connect(chkClose, &QCheckBox::toggled, this, &frmTorqueProfile::chkClose_Click);
    const struct {
        QPushButton** button;
        const char* name;
        const char* caption;
        void (frmTorqueProfile::*handler)();
    } commands[] = {
        {&cmdGetFromZR, "cmdGetFromZR", "&Get Setting", &frmTorqueProfile::cmdGetFromZR_Click},
        {&cmdSendToZR, "cmdSendToZR", "Sen&d Setting", &frmTorqueProfile::cmdSendToZR_Click},
        {&cmdFlip, "cmdFlip", "Flip", &frmTorqueProfile::cmdFlip_Click},
        {&cmdSwap, "cmdSwap", "Swap", &frmTorqueProfile::cmdSwap_Click},
        {&cmdReverse, "cmdReverse", "Reverse", &frmTorqueProfile::cmdReverse_Click},
        {&cmdLoad, "cmdLoad", "&Load Profile", &frmTorqueProfile::cmdLoad_Click},
        {&cmdSaveProfile, "cmdSaveProfile", "Save &Profile", &frmTorqueProfile::cmdSaveProfile_Click},
        {&cmdSaveReferenceFile, "cmdSaveReferenceFile", "Save As &Reference", &frmTorqueProfile::cmdSaveReferenceFile_Click},
        {&cmdSave, "cmdSave", "&Save All", &frmTorqueProfile::cmdSave_Click},
        {&cmdPrintScreen, "cmdPrintScreen", "&Print Screen", &frmTorqueProfile::cmdPrintScreen_Click},
    };
    int top = 1250;
    for (const auto& c : commands) {
        *c.button = button(this, QLatin1String(c.name), QLatin1String(c.caption), TwipsRect(9100, top, 3000, 400));
        connect(*c.button, &QPushButton::clicked, this, c.handler);
        top += 460;
    }
}

// --- Profile on the controls ---

Profile frmTorqueProfile::CurrentProfile() const {
    Profile p;
    for (int i = 0; i < kValues; ++i) {
        p.open[i] = hsbOpen[std::size_t(i)]->value();
        p.close[i] = hsbClose[std::size_t(i)]->value();
    }
    p.modeBits = ModeBits;
    return p;
}

bool frmTorqueProfile::setValue(QScrollBar* bar, int value) {
    // The bar would quietly hold an outside value at its end: such a value is left out instead,
    // and noted with what was read.
    if (value >= bar->minimum() && value <= bar->maximum()) {
        bar->setValue(value);
        return true;
    }
    for (int i = 0; i < kValues; ++i)
        for (const bool opening : {false, true})
            if ((opening ? hsbOpen : hsbClose)[std::size_t(i)] == bar)
                shown_.NoteLeftOut(bar, valueName(opening, i), QString::number(value));
    return false;
}

void frmTorqueProfile::filled(LinkGate::Origin origin, const QString& done) {
    shown_.FilledWith(origin);
    // Each value left out is named, with what was read; a later fill that shows everything
    // takes back what an earlier one said.
    const QString told = shown_.Told(done);
    if (!told.isEmpty() || lblAlert->text() == leftOutTold_) lblAlert->setText(told);
    leftOutTold_ = shown_.Whole() ? QString() : told;
}

bool frmTorqueProfile::ShowProfileValues(const Profile& p) {
    bool whole = true;
    for (int i = 0; i < kValues; ++i) {
        whole = setValue(hsbOpen[std::size_t(i)], p.open[i]) && whole;
        whole = setValue(hsbClose[std::size_t(i)], p.close[i]) && whole;
    }
    ModeBits = p.modeBits;
    chkOpen->setChecked(p.modeBits & kOpenOn);
    chkClose->setChecked(p.modeBits & kCloseOn);
    return whole;
}

bool frmTorqueProfile::ShowProfile() {
    namespace S = GetAndSaveSettings;
    const std::pair<QScrollBar*, int> values[] = {
        {hsbOpen[Quadratic], SignedByte(std::uint8_t(S::ProfileOpenQuadratic))},
        {hsbOpen[Linear], SignedByte(std::uint8_t(S::ProfileOpenLinear))},
        {hsbOpen[Constant], SignedByte(std::uint8_t(S::ProfileOpenConstant))},
        {hsbOpen[Stall], S::ProfileOpenStall},
        {hsbClose[Quadratic], SignedByte(std::uint8_t(S::ProfileCloseQuadratic))},
        {hsbClose[Linear], SignedByte(std::uint8_t(S::ProfileCloseLinear))},
        {hsbClose[Constant], SignedByte(std::uint8_t(S::ProfileCloseConstant))},
        {hsbClose[Stall], S::ProfileCloseStall},
        {hsbClose[Minimum], S::ProfileCloseMinimum & 127},
        {hsbOpen[Minimum], S::ProfileOpenMinimum & 127},
    };
    bool whole = true;
    for (const auto& [bar, value] : values) whole = setValue(bar, value) && whole;
    chkClose->setChecked(S::ProfileCloseMinimum & 128);
    chkOpen->setChecked(S::ProfileOpenMinimum & 128);
    return whole;
}

// --- Charts ---

ColumnChart::Looks frmTorqueProfile::looksOf(bool opening) const {
    const bool on = opening ? chkOpen->isChecked() : chkClose->isChecked();
    const int stall = (opening ? hsbOpen : hsbClose)[Stall]->value();
    ColumnChart::Looks looks;
    for (int i = 0; i < kBins; ++i) {
        const bool stallBin = opening ? IsOpenStallBin(stall, i) : IsCloseStallBin(stall, i);
        if (!on)
            looks[std::size_t(i)] = {kOffGrey, kOffGrey};
        else
            looks[std::size_t(i)] = {stallBin ? kStallRed : (opening ? kProfileOpenRed : kProfileCloseGreen), Qt::black};
    }
    return looks;
}

// Computes one direction's half of LimitCurve and draws its chart: stall bins at 100 %.
void frmTorqueProfile::drawDirection(bool opening) {
    if (HoldCharts) return;
    const Profile p = CurrentProfile();
    const Direction& d = opening ? p.open : p.close;
    const auto curve = LimitCurveOf(d);
    ColumnChart::Values bars{};
    for (int i = 0; i < kBins; ++i) {
        const double t = curve[std::size_t(i)];
        (opening ? LimitCurve[std::size_t(i)].open : LimitCurve[std::size_t(i)].close) = t;
        const bool stallBin = opening ? IsOpenStallBin(d[Stall], i) : IsCloseStallBin(d[Stall], i);
        bars[std::size_t(i)] = stallBin ? 100 : t;
    }
    ColumnChart* chart = opening ? shpOpenBorderStarts : shpCloseBorderStarts;
    chart->setValues(bars, kFullScale);
    chart->setColumnLooks(looksOf(opening));
    chart->setLevelLine(double(d[Minimum]));
}

void frmTorqueProfile::UpdateChartClose() { drawDirection(false); }
void frmTorqueProfile::update_chart_open() { drawDirection(true); }

void frmTorqueProfile::ShowModeBars() {
    fraClose->setVisible(chkClose->isChecked());
    fraOpen->setVisible(chkOpen->isChecked());
    shpCloseBorderStarts->setColumnLooks(looksOf(false));
    shpOpenBorderStarts->setColumnLooks(looksOf(true));
}

void frmTorqueProfile::setReadoutStrip(const QColor& colour) {
    QPalette palette = Shape4->palette();
    palette.setColor(QPalette::Window, colour);
    Shape4->setPalette(palette);
}

void frmTorqueProfile::ChartHovered(bool opening, int column) {
    ColumnChart* pointed = opening ? shpOpenBorderStarts : shpCloseBorderStarts;
    ColumnChart* other = opening ? shpCloseBorderStarts : shpOpenBorderStarts;
    other->setHighlight(-1);
    if (column < 0) {
        pointed->setHighlight(-1);
        setReadoutStrip(kLightYellow);
        return;
    }
    if (!(opening ? chkOpen : chkClose)->isChecked()) {
        pointed->setHighlight(-1);
        return;
    }
    pointed->setHighlight(column);
    const auto i = std::size_t(column);
    const bool stallBin = opening ? IsOpenStallBin(hsbOpen[Stall]->value(), column) : IsCloseStallBin(hsbClose[Stall]->value(), column);
    const double limit = opening ? LimitCurve[i].open : LimitCurve[i].close;
    lblTorqueVal[1]->setText(stallBin ? QStringLiteral("STALL") : QStringLiteral("%1").arg(qRound(limit), 2, 10, QLatin1Char('0')));
    lblTorqueVal[0]->setText(opening ? QStringLiteral("Open Torque Limit") : QStringLiteral("Close Torque Limit"));
    lblPos[0]->setText(opening ? QStringLiteral("Open Position") : QStringLiteral("Close Position"));
    lblPos[1]->setText(QStringLiteral("%1%-%2%").arg(column).arg(column + 1));
    setReadoutStrip(opening ? kProfileOpenRed : kProfileCloseGreen);
}

// --- Handlers of the controls ---

void frmTorqueProfile::chkClose_Click() {
    ShowModeBars();
    ModeBits = chkClose->isChecked() ? (ModeBits | kCloseOn) : (ModeBits & ~kCloseOn);
}

void frmTorqueProfile::chkOpen_Click() {
    ShowModeBars();
    ModeBits = chkOpen->isChecked() ? (ModeBits | kOpenOn) : (ModeBits & ~kOpenOn);
}

void frmTorqueProfile::hsbClose_Change(int index) {
    UpdateChartClose();
    lblLevelC[std::size_t(index)]->setText(LevelText(index, hsbClose[std::size_t(index)]->value()));
}

void frmTorqueProfile::hsbOpen_Change(int index) {
    update_chart_open();
    lblLevelO[std::size_t(index)]->setText(LevelText(index, hsbOpen[std::size_t(index)]->value()));
}

void frmTorqueProfile::SetProfileAccess(bool idle) {
    if (idle == busy_) {
        if (idle)
            QApplication::restoreOverrideCursor();
        else
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    busy_ = !idle;
    const bool editor = mayEdit();
    fraClose->setEnabled(editor && idle);
    fraOpen->setEnabled(editor && idle);
    for (QPushButton* b : {cmdReverse, cmdSwap, cmdFlip}) b->setVisible(editor && idle);
    cmdSendToZR->setEnabled(editor && idle);
    for (QWidget* w : std::initializer_list<QWidget*>{cmdSave, cmdLoad, cmdReverse, cmdSwap, cmdFlip, cmdGetFromZR, cmdPrintScreen,
                                                      cmdSaveProfile, cmdSaveReferenceFile, imgMainMenu, lblMain})
        if (w) w->setEnabled(idle);
}

// --- Commands ---

void frmTorqueProfile::cmdGetFromZR_Click() {
    if (busy_ || !LinkGate::Pass()) return;
    SetProfileAccess(false);
    const std::int16_t r = FetchActuatorConfig();
    CommDef::CommsBusy = false;
    SetProfileAccess(true);
    if (r == ConfigFetchResult::Success) {
        ShowProfile();
        filled(LinkGate::Origin::ThisLink(), QString());
        hold(HeldConfiguration::FromMemory(LinkGate::Origin::ThisLink()));
    } else if (r == ConfigFetchResult::OptionNotAnswered) {
        lblAlert->setText(text(181));
    } else {
        // The fetch has shown its own message; this one names the page's step.
        platform::MsgBox(QStringLiteral("Error in get_profile: 0|0"), platform::MsgButtons::Ok, platform::messageTitle());
    }
}

void frmTorqueProfile::cmdSendToZR_Click() {
    // Only a profile this page showed from the link now up (its Get, a profile file loaded here, or
    // the settings variables it opened with) is sent: a read in another window does not vouch
    // for it.
    if (busy_ || !mayEdit() || !shown_.PassToSend()) return;
    const ActuatorBytes bytes = bytesOfPage();
    const auto& c = bytes.coefficients;  // RAM 6-13
    SetProfileAccess(false);
    // Nothing is written when the unprotect request goes unanswered; otherwise every write is
    // tried whatever the ones before it gave (up to a lost link). The protect request follows in
    // either case.
    const bool written = EepromWrites::WriteUnprotected([&](bool unprotectAnswered) {
        if (!unprotectAnswered) return false;
        return EepromWrites::TryEach({
            [&] { return CommFuncs::PokeUserRam3Bytes(9, c[3], c[4], c[5]); },
            [&] { return CommFuncs::PokeUserRam3Bytes(11, c[5], c[6], c[7]); },
            [&] { return CommFuncs::PokeUserRam3Bytes(6, c[0], c[1], c[2]); },
            [&] { return CommFuncs::PokeUserRam1Byte(kCloseMinimumRam, bytes.closeMinimum); },
            [&] { return CommFuncs::PokeUserRam1Byte(kOpenMinimumRam, bytes.openMinimum); },
        });
    }).written;
    CommDef::CommsBusy = false;
    SetProfileAccess(true);
    if (!written) {
        // The actuator may hold part of it: nothing here takes it as sent.
        lblAlert->setText(text(181));
        return;
    }
    takeSent(bytes);
}

namespace {
constexpr std::uint8_t kLevelBits = 0x7F;  // a torque byte's level, below the profile's on bit
}  // namespace

void frmTorqueProfile::hold(const HeldConfiguration& held) {
    held_ = held;
    const auto level = [this](int ram) { return held_.image[std::size_t(EEPromDatDefs::ImageIndexOfRam(ram))] & kLevelBits; };
    levelsHeld_ = {level(kOpenMinimumRam), level(kCloseMinimumRam)};
}

TorqueProfile::ActuatorBytes frmTorqueProfile::bytesOfPage() const {
    ActuatorBytes bytes = EncodeForActuator(CurrentProfile());
    // With no configuration of its own (none, or its image another's) the bars go as shown.
    if (held_.holdsNone || held_.JoinsAnotherImage()) return bytes;
    // A direction not ticked has its frame hidden, its minimum level with it. That byte is also
    // the configuration page's torque: while the hidden bar shows the level the page's
    // configuration came with (nothing of the user's, no profile file's), it goes as the
    // configuration holds it now (as the actuator holds it, filled over this link), its profile
    // off, so that a torque another window sent since stays.
    const bool openAsFilled = !(ModeBits & kOpenOn) && hsbOpen[Minimum]->value() == levelsHeld_.open;
    const bool closeAsFilled = !(ModeBits & kCloseOn) && hsbClose[Minimum]->value() == levelsHeld_.close;
    held_.Within([&] {
        if (openAsFilled) bytes.openMinimum = ConfigControlSettings::OPTor & kLevelBits;
        if (closeAsFilled) bytes.closeMinimum = ConfigControlSettings::CLTor & kLevelBits;
    });
    return bytes;
}

void frmTorqueProfile::takeSent(const ActuatorBytes& bytes) {
    // The actuator now holds the profile sent: memory takes the bytes it took, and the
    // configuration the page holds takes the profile when it is of this link (another link's is
    // another actuator's), so that Save All here and any window's Save afterwards file what the
    // actuator holds. A value that does not fit the image leaves the page's as it was (its Save
    // names it).
    SentIntoMemory::Take(SentIntoMemory::Bytes(SentIntoMemory::BytesAtRam({
        {kProfileRam, {bytes.coefficients.begin(), bytes.coefficients.end()}},
        {kCloseMinimumRam, {bytes.closeMinimum}},
        {kOpenMinimumRam, {bytes.openMinimum}},
    })));
    if (!held_.holdsNone && held_.origin.OfThisLink()) held_.TakeSent([&bytes] { putIntoSettings(bytes); });
}

// The editing commands ask the session's type as they run, as Send does.
void frmTorqueProfile::cmdFlip_Click() {
    if (busy_ || !mayEdit()) return;
    const Profile flipped = Flipped(CurrentProfile());
    HoldCharts = true;
    hsbOpen[Linear]->setValue(flipped.open[Linear]);
    hsbClose[Linear]->setValue(flipped.close[Linear]);
    HoldCharts = false;
    hsbClose_Change(0);
    hsbOpen_Change(0);
    ShowModeBars();
}

void frmTorqueProfile::cmdSwap_Click() {
    if (busy_ || !mayEdit()) return;
    const Profile swapped = Swapped(CurrentProfile());
    HoldCharts = true;
    for (int i = Quadratic; i <= Minimum; ++i) {
        hsbOpen[std::size_t(i)]->setValue(swapped.open[i]);
        hsbClose[std::size_t(i)]->setValue(swapped.close[i]);
        // A value a fill left out moves with the value its bar held.
        shown_.Exchanged(hsbClose[std::size_t(i)], valueName(false, i), hsbOpen[std::size_t(i)], valueName(true, i));
    }
    HoldCharts = false;
    hsbClose_Change(0);
    hsbOpen_Change(0);
    ShowModeBars();
}

void frmTorqueProfile::cmdReverse_Click() {
    cmdFlip_Click();
    cmdSwap_Click();
}

void frmTorqueProfile::cmdSave_Click() {
    if (busy_) return;
    // A page that holds no configuration (nothing read or loaded when it was filled) has none to
    // save its profile with: a blank one is never filed. Only its Get brings one.
    const QString readCommands = cmdGetFromZR->text().remove(QLatin1Char('&'));
    if (held_.holdsNone) {
        LinkGate::RefuseSend(HeldConfigurationSave::NoConfigurationText(readCommands));
        return;
    }
    if (!held_.PassNotJoined(readCommands, false)) return;
    // The file holds the profile the bars show: the same gate as the page's other files.
    if (!passWholeToSave()) return;
    const QString path = ChooseUcfFile(platform::FileDialogKind::Save, text(198));
    if (path.isEmpty()) {
        lblAlert->setText(kProfileNoFileSelected);
        return;
    }
    lblAlert->setText(text(199));
    SessionState::ConfigFilePath = path;
    ConfigPageStore::saveConfigFilePath(path);
    // The file is the configuration the page opened with or its Get read, with the profile the
    // bars show (the user's edits, sent or not), packed with the generation it came with, which the
    // file names. Memory is left as it is.
    const ActuatorBytes bytes = bytesOfPage();
    const HeldConfigurationSave::Result saved = HeldConfigurationSave::Write(held_, [&bytes] { putIntoSettings(bytes); }, path);
    if (saved.outcome == HeldConfigurationSave::Outcome::DoesNotFit)
        tell(HeldConfigurationSave::DoesNotFitText(saved.field));
    // The writer has told the user why a save failed.
    lblAlert->setText(saved ? QFileInfo(path).fileName() + QLatin1Char(' ') + text(265) : text(266));
}

void frmTorqueProfile::cmdLoad_Click() {
    if (busy_) return;
    const QString path =
        platform::ShowFileDialog({platform::FileDialogKind::Open, QStringLiteral("Load Torque Profile"), FileFilters::TorqueProfile, QString()});
    if (path.isEmpty()) return;
    const TorqueProfileFile::ReadResult read = TorqueProfileFile::LoadProfileFile(path);
    if (!read.ok) {
        // Nothing of a refused file reaches the page, and the status no longer speaks of an
        // earlier file.
        tell(QStringLiteral("Error Loading File!\n") + path + QLatin1Char('\n') + read.message);
        lblAlert->setText(QStringLiteral("Torque Profile File Not Loaded"));
        return;
    }
    ShowProfileValues(read.profile);
    // A file the user chose during this link.
    filled(LinkGate::Origin::ThisLink(), QStringLiteral("Torque Profile Date File Loaded"));
}

void frmTorqueProfile::cmdSaveProfile_Click() {
    if (busy_) return;
    if (!passWholeToSave()) return;
    const QString path =
        platform::ShowFileDialog({platform::FileDialogKind::Save, text(198), FileFilters::TorqueProfile, ConfigPageStore::loadConfigFilePath()});
    if (path.isEmpty()) {
        lblAlert->setText(kProfileNoFileSelected);
        return;
    }
    if (!TorqueProfileFile::SaveProfileFile(path, CurrentProfile())) {
        tell(QStringLiteral("Error Saving File!"));
        lblAlert->setText(text(266));
        return;
    }
    lblAlert->setText(QStringLiteral("Torque Profile Date File Saved"));
}

bool frmTorqueProfile::passWholeToSave() const {
    // A value the last fill could not show is on its bar as the bar held it before, which was
    // not read: saved, it (or the limit curve drawn from it) would come back from the file as if
    // read. The profile and reference files hold only what the bars can show, so the read value
    // cannot go in its place; Save All files the profile as the bars show it, and is refused alike.
    if (shown_.Whole()) return true;
    LinkGate::RefuseSend(shown_.LeftOutRefusalText(shown_.leftOut(), true));
    return false;
}

void frmTorqueProfile::cmdSaveReferenceFile_Click() {
    if (busy_ || !passWholeToSave()) return;
    const bool open = chkOpen->isChecked(), close = chkClose->isChecked();
    if (!open && !close) {
        tell(QStringLiteral("Please select Mode Open and/or Close first to indicate which torque curves are to be saved"));
        return;
    }
    const QString path =
        platform::ShowFileDialog({platform::FileDialogKind::Save, QStringLiteral("Save Torque Reference File"), FileFilters::TorqueReference, QString()});
    if (path.isEmpty()) return;
    using TorqueReferenceFile::CurveKind;
    const CurveKind kind = close && !open ? CurveKind::Closing : open && !close ? CurveKind::Opening : CurveKind::Both;
    TorqueReferenceFile::Curves curves{};
    for (int i = 0; i < kBins; ++i) {
        curves[std::size_t(i)] = LimitCurve[std::size_t(i)].close;
        curves[std::size_t(kBins + i)] = LimitCurve[std::size_t(i)].open;
    }
    const QString failure = TorqueReferenceFile::WriteCurveFile(path, kind, curves);
    if (!failure.isEmpty()) tell(failure);
}

void frmTorqueProfile::cmdPrintScreen_Click() {
    if (busy_) return;
    if (platform::MsgBox(text(294), platform::MsgButtons::OkCancel, text(295), platform::MsgIcon::Question, 1) != platform::MsgResult::Ok)
        return;
    QPrinter printer;
    if (!platform::ChoosePrinter(printer, windowTitle(), this)) return;
    if (!platform::PrintWindowImage(printer, *this)) tell(text(296));
}

void frmTorqueProfile::imgHelp_Click() { ShowHelpPage(QStringLiteral("TorqueProfilePage.htm")); }

void frmTorqueProfile::mouseMoveEvent(QMouseEvent* event) {
    PageChrome::Light(chrome_, false);
    PageForm::mouseMoveEvent(event);
}
