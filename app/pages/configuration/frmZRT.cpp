#include "app/pages/configuration/frmZRT.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <tuple>

#include "app/common/CommDef.h"
#include "app/common/ConfigControlSettings.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/common/Language.h"
#include "app/common/OptionDefs.h"
#include "app/common/PageOpenFlags.h"
#include "app/common/SessionState.h"
#include "app/common/UserDefs.h"
#include "app/common/UtilityFuncs.h"
#include "app/comms/CommFuncs.h"
#include "app/comms/LinkGate.h"
#include "app/config/SentIntoMemory.h"
#include "app/comms/LinkState.h"
#include "app/config/ConfigFetch.h"
#include "app/config/ConfigFile.h"
#include "app/config/OptionCardLines.h"
#include "app/config/SettingsPacking.h"
#include "app/links/NumberBox.h"
#include "app/pages/configuration/ConfigPageStore.h"
#include "app/pages/configuration/PartTurnSettings.h"
#include "app/pages/configuration/UcfFileDialog.h"
#include "app/pages/options/OptionPageRules.h"
#include "app/session/ClickLabel.h"
#include "app/session/PlacedControls.h"
#include "app/session/StatusLine.h"
#include "platform/AnsiText.h"
#include "platform/Fonts.h"
#include "platform/MsgBox.h"
#include "platform/Printing.h"
#include "platform/Twips.h"
#include "platform/InputGate.h"

using platform::Twips;

namespace {

constexpr int kFormWidth = 9900;
constexpr int kFormHeight = 7500;
constexpr int kMonitorMs = 500;

const QColor kRunGreen(0, 192, 0);
const QColor kStopRed(255, 0, 0);
const QColor kStoppedOlive(192, 192, 0);

const char* const kStatusCaptions[16] = {
    "Motor Power On",         "Slow Mode Active",         "Clockwise Operation", "Anti-Clockwise Operation",
    "Resolver Edge Received", "Motor Braking",            "Motor Accelerating",  "Motor at Speed",
    "Over Power, CurrentLimit", "Over Power, Shut Down",  "Data Config Corrupt", "Resolver Speed to Slow",
    "Update Control",         "New Profile Received",     "Update Torque Output", "Save New Profile"};

QString zrtTr8(const char* zrtText) { return QString::fromUtf8(zrtText); }
using PlacedControls::indexed;
const QString& zrtText(int index) { return language::LangText[std::size_t(index)]; }
void zrtTell(const QString& message) { platform::MsgBox(message, platform::MsgButtons::Ok, QStringLiteral("ZR-Kestrix")); }

template <class W>
W* zrtPlace(W* widget, const QString& name, int left, int top, int width, int height) {
    widget->setObjectName(name);
    widget->setGeometry(platform::TwipsRect(left, top, width, height));
    return widget;
}

QScrollBar* speedBar(QWidget* parent, const QString& name, int top) {
    auto* bar = zrtPlace(new QScrollBar(Qt::Horizontal, parent), name, 1440, top, 2280, 255);
    bar->setRange(25, 105);
    bar->setPageStep(5);
    bar->setValue(40);
    return bar;
}

bool isWizard() { return UserDefs::CurrentUserType == QLatin1String(UserDefs::kWizardType); }

}  // namespace

frmZRT::frmZRT(QWidget* parent) : PageForm(PageOpenFlags::ZRTPageOpen, QStringLiteral("Tazmek ZR-KESTRIX"), parent) {
    setObjectName(QStringLiteral("frmZRT"));
    setFixedSize(Twips(kFormWidth), Twips(kFormHeight));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setMouseTracking(true);
    PageAlreadyOpen = SecondInstance();

    lblZRConfHeader = zrtPlace(new QLabel(zrtTr8(" ZRT"), this), zrtTr8("lblZRConfHeader"), 0, 0, kFormWidth, 360);
    lblZRConfHeader->setFont(platform::FormFont(QStringLiteral("Arial"), 12, true));
    lblZRConfHeader->setStyleSheet(QStringLiteral("QLabel { color: white; background-color: #800000; }"));
    lblAlert = zrtPlace(new QLabel(this), zrtTr8("lblAlert"), 120, 420, kFormWidth - 240, 300);
    lblAlert->setStyleSheet(QStringLiteral("QLabel { color: yellow; background-color: #404040; font-weight: bold; }"));
    // A long status (a file's name with the module it gave none of) wraps onto a second line: the
    // band takes all the height between the header and the frames below.
    StatusLine::WrapWithin(lblAlert, platform::TwipsRect(120, 360, kFormWidth - 240, 840 - 360));
    StatusLine::ClearOnNewLink(lblAlert);

    buildSettings();
    buildMonitor();
    buildCommands();
    // The Wizard's ramp and controller boxes take one byte each; Send reads them.
    const std::tuple<QLineEdit*, const char*, const char*> bytes[] = {{txtRamp, "Ramp", "ms"},
                                                                      {txtSlwRamp, "Slow Ramp", "ms"},
                                                                      {txtPICont, "PI Gain", ""},
                                                                      {txtPIIntTime, "PI Integral Time", ""}};
    for (const auto& [box, name, unit] : bytes)
        NumberBox::Attach(box, PartTurnSettings::ByteRule(zrtTr8(name), zrtTr8(unit)), {cmdSendToZR});

    lblMain = addMainMenuLink();
    auto* menuPicture = zrtPlace(new ClickLabel(this), zrtTr8("imgMainMenu"), 1740, kFormHeight - 600, 300, 300);
    menuPicture->setStyleSheet(QStringLiteral("QLabel { background-color: #800000; }"));
    menuPicture->setCursor(Qt::PointingHandCursor);
    connect(menuPicture, &ClickLabel::clicked, this, &PageForm::ShowMainMenu);
    imgMainMenu = menuPicture;
    shpHotSquare = addHotSquare(imgMainMenu);
    for (QLabel* link : {lblMain, imgMainMenu}) {
        connect(static_cast<ClickLabel*>(link), &ClickLabel::mouseMoved, this, [this] { lightMainMenuLink(true); });
        connect(static_cast<ClickLabel*>(link), &ClickLabel::left, this, [this] { lightMainMenuLink(false); });
    }

    tmrMonitorLoop = new QTimer(this);
    tmrMonitorLoop->setObjectName(zrtTr8("tmrMonitorLoop"));
    tmrMonitorLoop->setInterval(kMonitorMs);
    connect(tmrMonitorLoop, &QTimer::timeout, this, &frmZRT::tmrMonitorLoop_Timer);
    tmrMonitorLoop->start();
    // What the monitor shows was read over the link of its time, and its run was started there:
    // a new log-in or call ends both.
    LinkGate::OnNewLink(FraMonAll, [this] { clearMonitor(); });

    // Send names these reads when what the page shows was not read over the link now up; a value
    // the fill could not show counts again once the user chooses one in its control.
    shown_.ReadBy({cmdGetFromZR, cmdLoad});
    for (const auto& [control, name] : settingControls()) shown_.ChosenIn(control);

    Form_Load();
}

// --- Layout ---

void frmZRT::buildSettings() {
    const auto caption = [this](QWidget* parent, int index, const char* words, int top, int width = 1200) {
        lblDesc[std::size_t(index)] = zrtPlace(new QLabel(zrtTr8(words), parent), indexed("lblDesc", index), 120, top, width, 255);
    };
    fraPram = zrtPlace(new QGroupBox(zrtTr8("Type Speed Parameters"), this), zrtTr8("fraPram"), 120, 840, 4560, 1980);
    caption(fraPram, 0, "Type", 330);
    cbType = zrtPlace(new QComboBox(fraPram), zrtTr8("cbType"), 1440, 270, 1800, 330);
    cbType->addItems(PartTurnSettings::TypeNames());
    cbType->setCurrentIndex(-1);
    caption(fraPram, 1, "Speed", 900);
    hsbZRTSpeed = speedBar(fraPram, zrtTr8("hsbZRTSpeed"), 900);
    lblZRTSpeed = zrtPlace(new QLabel(fraPram), zrtTr8("lblZRTSpeed"), 3840, 900, 600, 255);
    caption(fraPram, 2, "Slow Speed", 1440);
    hsbZRTSlwSpeed = speedBar(fraPram, zrtTr8("hsbZRTSlwSpeed"), 1440);
    lblZRTSlwSpeed = zrtPlace(new QLabel(fraPram), zrtTr8("lblZRTSlwSpeed"), 3840, 1440, 600, 255);
    WithheldControls::ShownWith(hsbZRTSpeed, {lblZRTSpeed});
    WithheldControls::ShownWith(hsbZRTSlwSpeed, {lblZRTSlwSpeed});
    showSpeedLabels();
    for (QScrollBar* bar : {hsbZRTSpeed, hsbZRTSlwSpeed}) {
        // Change and Scroll: the label follows the bar while it is dragged too.
        connect(bar, &QScrollBar::valueChanged, this, &frmZRT::showSpeedLabels);
        connect(bar, &QScrollBar::sliderMoved, this, &frmZRT::showSpeedLabels);
    }

    fraRamp = zrtPlace(new QGroupBox(zrtTr8("Acceleration"), this), zrtTr8("fraRamp"), 120, 2940, 4560, 1080);
    caption(fraRamp, 7, "Ramp", 330, 1560);
    txtRamp = zrtPlace(new QLineEdit(fraRamp), zrtTr8("txtRamp"), 1800, 270, 1200, 315);
    caption(fraRamp, 8, "Slow Ramp", 690, 1560);
    txtSlwRamp = zrtPlace(new QLineEdit(fraRamp), zrtTr8("txtSlwRamp"), 1800, 630, 1200, 315);

    fraCont = zrtPlace(new QGroupBox(zrtTr8("PI Controller"), this), zrtTr8("fraCont"), 120, 4080, 4560, 1080);
    caption(fraCont, 12, "PI Gain", 330, 1560);
    txtPICont = zrtPlace(new QLineEdit(fraCont), zrtTr8("txtPICont"), 1800, 270, 1200, 315);
    caption(fraCont, 13, "PI Integral Time", 690, 1560);
    txtPIIntTime = zrtPlace(new QLineEdit(fraCont), zrtTr8("txtPIIntTime"), 1800, 630, 1200, 315);

    fraSoftware = zrtPlace(new QGroupBox(zrtTr8("Software"), this), zrtTr8("fraSoftware"), 120, 5220, 4560, 720);
    caption(fraSoftware, 14, "Motor Control Board version", 330, 2520);
    txtSoftware = zrtPlace(new QLineEdit(fraSoftware), zrtTr8("txtSoftware"), 2760, 270, 1200, 315);
    txtSoftware->setReadOnly(true);
    txtSoftware->setToolTip(zrtTr8("Parameter is read only"));

    // As designed: the settings start disabled, the Wizard's frames hidden.
    for (QGroupBox* frame : {fraPram, fraRamp, fraCont, fraSoftware}) frame->setEnabled(false);
    fraRamp->hide();
    fraCont->hide();
}

void frmZRT::buildMonitor() {
    FraMonAll = zrtPlace(new QGroupBox(zrtTr8("Monitor"), this), zrtTr8("FraMonAll"), 4800, 840, 4980, 5100);
    fraMon = zrtPlace(new QGroupBox(zrtTr8("Monitor"), FraMonAll), zrtTr8("fraMon"), 120, 240, 1560, 720);
    cmdRunStop = zrtPlace(new QPushButton(zrtTr8("Run"), fraMon), zrtTr8("cmdRunStop"), 120, 270, 1320, 375);
    setRunStop(zrtTr8("Run"), kRunGreen);
    connect(cmdRunStop, &QPushButton::clicked, this, &frmZRT::cmdRunStop_Click);

    fraMData = zrtPlace(new QGroupBox(zrtTr8("Measured Data"), FraMonAll), zrtTr8("fraMData"), 1800, 240, 3060, 1260);
    static const char* const kMeasured[] = {"Speed", "Current", "Temp"};
    for (int n = 0; n < 3; ++n) {
        lblMdata[std::size_t(n)] =
            zrtPlace(new QLabel(zrtTr8(kMeasured[n]), fraMData), indexed("lblMdata", n), 120, 300 + n * 315, 1080, 255);
        txtMdata[std::size_t(n)] =
            zrtPlace(new QLineEdit(fraMData), indexed("txtMdata", n), 1320, 270 + n * 315, 1560, 300);
        txtMdata[std::size_t(n)]->setReadOnly(true);
    }

    fraStatus = zrtPlace(new QGroupBox(zrtTr8("Status"), FraMonAll), zrtTr8("fraStatus"), 120, 1560, 4740, 3420);
    for (int n = 0; n < 16; ++n)
        chkStatus[std::size_t(n)] = zrtPlace(new QCheckBox(zrtTr8(kStatusCaptions[n]), fraStatus), indexed("chkStatus", n),
                                          120 + (n / 8) * 2340, 300 + (n % 8) * 375, 2280, 300);
}

void frmZRT::buildCommands() {
    const std::pair<QPushButton**, const char*> buttons[] = {{&cmdGetFromZR, "&Get Settings"},
                                                             {&cmdSendToZR, "Sen&d Settings"},
                                                             {&cmdLoad, "&Load"},
                                                             {&cmdSave, "&Save"},
                                                             {&cmdPrintScreen, "&Print Screen"}};
    static const char* const kNames[] = {"cmdGetFromZR", "cmdSendToZR", "cmdLoad", "cmdSave", "cmdPrintScreen"};
    for (int i = 0; i < 5; ++i)
        *buttons[i].first =
            zrtPlace(new QPushButton(zrtTr8(buttons[i].second), this), zrtTr8(kNames[i]), 120 + i * 1944, 6060, 1800, 420);
    connect(cmdGetFromZR, &QPushButton::clicked, this, &frmZRT::cmdGetFromZR_Click);
    connect(cmdSendToZR, &QPushButton::clicked, this, &frmZRT::cmdSendToZR_Click);
    connect(cmdLoad, &QPushButton::clicked, this, &frmZRT::cmdLoad_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmZRT::cmdSave_Click);
    connect(cmdPrintScreen, &QPushButton::clicked, this, &frmZRT::cmdPrintScreen_Click);
}

void frmZRT::Form_Load() {
    withheld_.TakeStartValues(shownControls());
    setMonitorControlsEnabled(false);
    SetVis();
    // The Wizard's fields follow the session's type as it changes; Send asks the type as it runs.
    UserDefs::FollowSessionType(this, [this] { SetVis(); });
    // The start values on the controls are none of a configuration's: until a fill shows the
    // module's settings, or the user chooses a value there, a Save files the configuration's own.
    for (const auto& [control, name] : settingControls()) shown_.NoteLeftOut(control, name, QString());
    shown_.FilledWith(LinkGate::Origin());
    if (GetAndSaveSettings::SettingsLoaded) {
        if (ShowSettings()) {
            shown_.FilledFromCard(OptionCards::Kind::PartTurn);
            // Opened after another window's Get or Load: each value not shown is named, with where
            // it came from.
            if (!shown_.Whole()) lblAlert->setText(shown_.ToldWithSource(QString()));
        }
        SetBusy(true);
    }
    takeHeld();
}

std::vector<std::pair<QWidget*, QString>> frmZRT::settingControls() const {
    std::vector<std::pair<QWidget*, QString>> controls{
        {cbType, zrtTr8("Type")}, {hsbZRTSpeed, zrtTr8("Speed")}, {hsbZRTSlwSpeed, zrtTr8("Slow Speed")}};
    if (isWizard())
        controls.insert(controls.end(), {{txtRamp, zrtTr8("Ramp")},
                                         {txtSlwRamp, zrtTr8("Slow Ramp")},
                                         {txtPICont, zrtTr8("PI Gain")},
                                         {txtPIIntTime, zrtTr8("PI Integral Time")}});
    return controls;
}

QList<QWidget*> frmZRT::shownControls() const {
    return {cbType,  hsbZRTSpeed, lblZRTSpeed, hsbZRTSlwSpeed, lblZRTSlwSpeed, txtRamp,
            txtSlwRamp, txtPICont, txtPIIntTime, txtSoftware};
}

void frmZRT::takeHeld() { held_ = HeldConfiguration::FromMemory(LinkGate::OriginOf(LinkGate::Read::Settings)); }

void frmZRT::lightMainMenuLink(bool lit) {
    shpHotSquare->setVisible(lit);
    lblMain->setAutoFillBackground(lit);
}

void frmZRT::mouseMoveEvent(QMouseEvent* event) {
    lightMainMenuLink(false);
    PageForm::mouseMoveEvent(event);
}

// --- Settings on and off the controls ---

void frmZRT::showSpeedLabels() {
    lblZRTSpeed->setText(QString::number(hsbZRTSpeed->value()) + QLatin1Char('%'));
    lblZRTSlwSpeed->setText(QString::number(hsbZRTSlwSpeed->value()) + QLatin1Char('%'));
}

bool frmZRT::ShowSettings() {
    if (SessionState::ConfigFilePath.isEmpty() && CommDef::ConnectMode == 0) return false;
    if (const QString unread = OptionCardLines::UnreadLineOf(OptionCards::Kind::PartTurn, OptionDefs::Settings);
        !unread.isEmpty()) {
        ShowNotLoaded(unread);
        return false;
    }
    // A file that holds no module line (loaded here, or in another window before this one opened)
    // gives none of the module's settings: not an earlier read's, nor the start values.
    if (const QString file = ShownOrigin::FileWithoutCard(OptionCards::Kind::PartTurn); !file.isEmpty()) {
        ShowNotInFile(file);
        return false;
    }
    // The probe of the link now up found no module: what memory holds of one is an earlier
    // actuator's read or file, and the page shows none of it.
    if (ShownOrigin::CardNotFoundOverThisLink(OptionCards::Kind::PartTurn)) {
        ShowNotFitted();
        return false;
    }
    // Only what was read from a drive module over this link (or loaded from a file's module line
    // during it) is the module's: the settings' start values, or an earlier actuator's, are no
    // value read, and the page claims none (controls withheld by an earlier fill stay so).
    if (!LinkGate::OriginOfCard(OptionCards::Kind::PartTurn).IsThisLink()) return false;
    withheld_.Release();
    const OptionCardSettings& s = OptionDefs::Settings;
    // A value its control cannot show leaves the control without it (a type beyond the list
    // chooses none; a bar keeps its value) and is noted with what was read: Send refuses it
    // until the user chooses one, and the page says so.
    std::vector<ShownOrigin::LeftOut> leftOut;
    const auto show = [&leftOut](bool shown, QWidget* control, const char* name, int read) {
        if (!shown) leftOut.push_back({control, zrtTr8(name), QString::number(read)});
        return shown;
    };
    const bool typeShown = show(s.ZRTType < PartTurnSettings::kTypeCount, cbType, "Type", s.ZRTType);
    cbType->setCurrentIndex(typeShown ? s.ZRTType : -1);
    for (const auto& [bar, name, value] : {std::tuple{hsbZRTSpeed, "Speed", int(s.ZRTSpeed)},
                                           std::tuple{hsbZRTSlwSpeed, "Slow Speed", int(s.ZRTSlowSpeed)}})
        if (show(value >= bar->minimum() && value <= bar->maximum(), bar, name, value)) bar->setValue(value);
    showSpeedLabels();
    txtRamp->setText(QString::number(s.ZRTRamp) + QStringLiteral(" ms"));
    txtSlwRamp->setText(QString::number(s.ZRTSlowRamp) + QStringLiteral(" ms"));
    txtPICont->setText(QString::number(s.ZRTPiGain));
    txtPIIntTime->setText(QString::number(s.ZRTPiIntegralTime));
    // The board's version is text: bytes that are no characters of it (an erased module's) are
    // not shown as characters.
    const QString version = s.ZRTBoardVersion;
    if (show(UtilityFuncs::Printable(version) == version, txtSoftware, "Motor Control Board version", 0))
        txtSoftware->setText(version);
    else
        leftOut.back().read = QString::fromLatin1(platform::toAnsi(version).toHex().toUpper());  // "51FFFFFF"
    for (const ShownOrigin::LeftOut& value : leftOut) {
        shown_.NoteLeftOut(value.control, value.name, value.read);
        // The control shows nothing of it (no earlier value, nor the value clamped).
        withheld_.ShowNothingOn(const_cast<QWidget*>(static_cast<const QWidget*>(value.control)));
    }
    if (!leftOut.empty()) lblAlert->setText(ShownOrigin::Told(leftOut));
    return true;
}

void frmZRT::SetVis() {
    const bool v = isWizard();
    for (QWidget* w : std::initializer_list<QWidget*>{txtRamp, txtSlwRamp, txtPICont, txtPIIntTime, fraRamp, fraCont})
        w->setVisible(v);
}

std::optional<PartTurnSettings::Shown> frmZRT::ValidateSettings() {
    // No type chosen (nothing fetched or loaded yet): nothing may be sent.
    if (cbType->currentIndex() < 0) return std::nullopt;
    hsbZRTSpeed->setMinimum(PartTurnSettings::SpeedMinimum(cbType->currentIndex()));
    showSpeedLabels();
    return CollectShown();
}

std::optional<PartTurnSettings::Shown> frmZRT::CollectShown() {
    using Shown = PartTurnSettings::Shown;
    Shown values;
    const auto pageHas = [this](const QObject* control) { return !shown_.LeftOutOn(control); };
    if (pageHas(cbType) && cbType->currentIndex() >= 0) values.type = std::uint8_t(cbType->currentIndex());
    if (pageHas(hsbZRTSpeed)) values.speed = std::uint8_t(hsbZRTSpeed->value());
    if (pageHas(hsbZRTSlwSpeed)) values.slowSpeed = std::uint8_t(hsbZRTSlwSpeed->value());
    // The ramps and the controller are shown to the Wizard only: for anyone else they go as held.
    if (!isWizard()) return values;
    const std::pair<QLineEdit*, std::optional<std::uint8_t> Shown::*> boxes[] = {
        {txtRamp, &Shown::ramp}, {txtSlwRamp, &Shown::slowRamp}, {txtPICont, &Shown::piGain}, {txtPIIntTime, &Shown::piIntegralTime}};
    for (const auto& [box, value] : boxes) {
        if (!pageHas(box)) continue;
        const std::optional<double> byte = NumberBox::Read(box);
        if (!byte) return std::nullopt;
        values.*value = std::uint8_t(*byte);
    }
    return values;
}

void frmZRT::SetBusy(bool enabled) {
    setCursor(enabled ? Qt::ArrowCursor : Qt::WaitCursor);
    std::vector<QWidget*> block{cmdGetFromZR, cmdLoad, cmdSave, cmdPrintScreen, cmdSendToZR, cbType, txtRamp,
                                txtSlwRamp, txtPICont, txtPIIntTime, txtSoftware, hsbZRTSpeed, lblZRTSpeed,
                                hsbZRTSlwSpeed, lblZRTSlwSpeed, fraSoftware, fraPram, fraRamp, fraCont,
                                imgMainMenu, lblMain};
    for (int k : {0, 1, 2, 7, 8, 12, 13, 14}) block.push_back(lblDesc[std::size_t(k)]);
    for (QWidget* w : block) w->setEnabled(enabled && !withheld_.Holds(w));
}

// --- Commands ---

void frmZRT::cmdGetFromZR_Click() {
    if (!LinkGate::Pass()) return;
    lblAlert->setText(zrtTr8("Requesting Data From ZR..."));
    SetBusy(false);
    const std::int16_t r = FetchActuatorConfig();
    SetBusy(true);
    if (r == ConfigFetchResult::OptionNotAnswered) {
        lblAlert->setText(zrtTr8("Error: 0"));
        return;
    }
    if (r == ConfigFetchResult::BlockFailed) {
        lblAlert->setText(zrtTr8("Comms Error!"));
        return;
    }
    // No drive module answered on channel 5: nothing of it was read and nothing is refilled, as
    // on the option card pages; what an earlier actuator's read or file left is shown as none.
    if (!OptionPageRules::CardFitted(OptionCards::Kind::PartTurn, OptionCards::FoundSlots())) {
        if (ShownOrigin::CardNotFoundOverThisLink(OptionCards::Kind::PartTurn)) {
            ShowNotFitted();
            takeHeld();
        }
        lblAlert->setText(OptionPageRules::NotFittedAlert());
        return;
    }
    if (ShowSettings()) shown_.FilledFromCard(OptionCards::Kind::PartTurn);  // this link's when the module was read
    takeHeld();
    lblAlert->setText(shown_.Told(zrtTr8("ZR Data Retrieved Successfully")));
}

void frmZRT::cmdSendToZR_Click() {
    // Only settings this page showed from the link now up (its Get or Load, or the settings
    // variables it opened with) are sent: a read in another window does not vouch for them. They
    // go only to a part-turn module found on channel 5 over this link.
    if (!shown_.PassToSendCard(OptionCards::Kind::PartTurn, PartTurnSettings::kChannel,
                               {cbType, hsbZRTSpeed, hsbZRTSlwSpeed, txtRamp, txtSlwRamp, txtPICont, txtPIIntTime}))
        return;
    // The Wizard's ramp and controller boxes: one byte each, refused before the question.
    if (isWizard() && !NumberBox::AllAccepted(this, cmdSendToZR)) return;
    const QString question = zrtTr8(
        "This Operation will update the ZR actuator configuration with these settings. Note that if changing the "
        "Actuator Address, the Actuator must be in Local and also will only change successfully if not communicating "
        "over the Profibus highway - Continue?");
    if (!LinkGate::Confirm(question, platform::MsgButtons::YesNo, zrtTr8("Warning - About to modify Actuator Settings!"),
                           platform::MsgIcon::Critical, 1))
        return;
    SetBusy(false);
    lblAlert->setText(zrtTr8("Sending Data To ZR..."));
    const std::optional<PartTurnSettings::Shown> values = ValidateSettings();
    if (!values) {
        SetBusy(true);
        lblAlert->setText(zrtTr8("Validation Error"));
        return;
    }
    // What the page does not show goes as its configuration holds it (as the actuator holds it,
    // filled over this link).
    OptionCardSettings sent;
    held_.Within([&sent] { sent = OptionDefs::Settings; });
    PartTurnSettings::Put(*values, sent);
    const std::vector<PartTurnSettings::RegisterWrite> plan = PartTurnSettings::SendPlan(sent, isWizard());
    const bool took = PartTurnSettings::Send(plan);
    // The module took all of it: memory takes the registers written, and the page's configuration
    // what it sent, so a Save afterwards, in any window, files what the module holds. A Send not
    // taken whole changes neither. (The settings variables are unpacked from the configuration's
    // own image and packed back unchanged: they fit.)
    if (took) {
        SentIntoMemory::Take(SentIntoMemory::CardRegisters(
            OptionCards::Kind::PartTurn, [&plan](OptionCardSettings& s) { PartTurnSettings::PutWritten(plan, s); }));
        held_.TakeSent([&values] { PartTurnSettings::Put(*values, OptionDefs::Settings); });
    }
    SetBusy(true);
    lblAlert->setText(took ? zrtTr8("ZR Settings Updated") : zrtTr8("ZR Communications Error"));
}

void frmZRT::ShowNotLoaded(const QString& unreadLine) {
    showNoModule([this, &unreadLine] {
        for (const auto& [control, name] : settingControls()) shown_.NoteLeftOut(control, name, QString());
        // No choice of the user's stands in for the module's other settings: the file would hold
        // the line as it stood, not what the page shows.
        shown_.NoteCardNotGiven(OptionCards::Kind::PartTurn, unreadLine);
    });
    lblAlert->setText(shown_.Told(QString()));
}

void frmZRT::ShowNotInFile(const QString& fileName) {
    showNoModule([this, &fileName] { shown_.NoteCardNotInFile(OptionCards::Kind::PartTurn, fileName); });
    lblAlert->setText(shown_.Told(QString()));
}

void frmZRT::ShowNotFitted() {
    showNoModule([this] { shown_.NoteCardNotFitted(OptionCards::Kind::PartTurn); });
    lblAlert->setText(shown_.Told(QString()));
}

void frmZRT::showNoModule(const std::function<void()>& noteWhy) {
    withheld_.Withhold(shownControls());
    // What the monitor read is of a module the page no longer shows.
    clearMonitor();
    noteWhy();
    shown_.FilledWith(LinkGate::Origin());
}

void frmZRT::cmdLoad_Click() {
    const QString path = ChooseUcfFile(platform::FileDialogKind::Open, zrtText(178));
    if (path.isEmpty()) {
        lblAlert->setText(zrtTr8("No File Loaded"));
        return;
    }
    lblAlert->setText(zrtText(194));
    const std::int16_t oldVersion = ConfigControlSettings::SettingsVersion;
    ConfigControlSettings::SettingsVersion = 0;
    if (!ConfigFile::LoadConfigFile(path)) {
        // The reader has named the file and changed nothing.
        ConfigControlSettings::SettingsVersion = oldVersion;
        lblAlert->setText(zrtTr8("No File Loaded"));
        return;
    }
    SessionState::ConfigFilePath = path;
    ConfigControlSettings::UnpackEEPROMImage();
    GetAndSaveSettings::SettingsLoaded = true;
    GlobalsAndDefs::MainSoftwareType = ConfigControlSettings::SettingsVersion;
    // A file the user chose during this link, when it held the module's line. A file without
    // one, or whose line could not be read, gives no module settings: the page shows none (not
    // the settings an earlier read or file left in memory), and its Send and Save name this file
    // (or its line).
    const bool filled = ShowSettings();
    if (filled) shown_.FilledFromCard(OptionCards::Kind::PartTurn);
    takeHeld();
    ConfigPageStore::saveConfigFilePath(path);
    // What this fill could not show is told.
    const QString loaded = QFileInfo(path).fileName() + QLatin1Char(' ') + zrtText(195);
    lblAlert->setText(filled || !shown_.CardsGiven() ? shown_.Told(loaded) : loaded);
}

void frmZRT::cmdSave_Click() {
    // A module the configuration was loaded without is named first: no value of a box counts then.
    if (!shown_.PassCardGiven(true)) return;
    // Opened before anything was read or loaded, the page holds no configuration to file with.
    if (held_.holdsNone) {
        LinkGate::RefuseSend(HeldConfigurationSave::NoConfigurationText(shown_.ReadCommandsText()));
        return;
    }
    // The file holds the module's settings only when the configuration the page holds goes with
    // the module: without it the file would hold none of what the page shows.
    if (!OptionCardLines::FileHoldsCard(OptionCards::Kind::PartTurn, held_.options)) {
        LinkGate::RefuseSend(OptionPageRules::NoCardInFileText(OptionCards::Kind::PartTurn, shown_.ReadCommandsText()));
        return;
    }
    // What the page shows (its edits, sent or not) goes into the configuration its fill came with;
    // what it has no value of (left out by the fill) goes as that configuration holds it, so no
    // control's value left out is filed (`this`).
    const std::optional<PartTurnSettings::Shown> values = CollectShown();
    if (!values || !shown_.PassToSaveInto(held_, {this})) return;
    const QString path = ChooseUcfFile(platform::FileDialogKind::Save, zrtText(198));
    if (path.isEmpty()) {
        lblAlert->setText(zrtTr8("No File Selected"));
        return;
    }
    lblAlert->setText(zrtText(199));
    SessionState::ConfigFilePath = path;
    ConfigPageStore::saveConfigFilePath(path);
    // Memory is left as it was, whatever the outcome.
    const HeldConfigurationSave::Result saved = HeldConfigurationSave::Write(
        held_, [&values] { PartTurnSettings::Put(*values, OptionDefs::Settings); }, path);
    if (saved.outcome == HeldConfigurationSave::Outcome::DoesNotFit)
        zrtTell(HeldConfigurationSave::DoesNotFitText(saved.field));
    // The writer reports its own failure; an existing file stays as it was.
    lblAlert->setText(saved ? zrtTr8("File Saved") : zrtTr8("No File Selected"));
}

void frmZRT::cmdPrintScreen_Click() {
    if (platform::MsgBox(zrtTr8("Print window to default windows printer?"), platform::MsgButtons::YesNo,
                         zrtTr8("Print Window?"), platform::MsgIcon::Question, 1) != platform::MsgResult::Yes)
        return;
    QPrinter printer;
    if (!platform::ChoosePrinter(printer, windowTitle(), this)) return;
    if (!platform::PrintWindowImage(printer, *this)) zrtTell(zrtTr8("Error: the form can't be printed."));
}

// --- Monitor ---

void frmZRT::setRunStop(const QString& caption, const QColor& colour) {
    cmdRunStop->setText(caption);
    // Stop works while a poll waits for its replies; Run starts nothing inside another command.
    platform::KeepUsableInWaits(cmdRunStop, caption == zrtTr8("Stop"));
    cmdRunStop->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; }").arg(colour.name()));
}

void frmZRT::setMonitorControlsEnabled(bool enabled) {
    fraStatus->setEnabled(enabled);
    fraMData->setEnabled(enabled);
    for (QCheckBox* box : chkStatus) box->setEnabled(enabled);
    for (QLineEdit* box : txtMdata) box->setEnabled(enabled);
    for (QLabel* label : lblMdata) label->setEnabled(enabled);
}

void frmZRT::cmdRunStop_Click() {
    if (cmdRunStop->text() == QLatin1String("Run")) {
        // The drive module's readings: none of a page that shows no module, nor of a channel that
        // holds another card (one message, as the page's Send would give).
        if (!shown_.PassToMonitorCard(OptionCards::Kind::PartTurn, PartTurnSettings::kChannel)) return;
        SetBusy(false);
        setRunStop(zrtTr8("Stop"), kStopRed);
        lblAlert->setText(zrtTr8("Monitoring ZRT Status"));
        setMonitorControlsEnabled(true);
        return;
    }
    setRunStop(zrtTr8("Run"), kRunGreen);
    SetBusy(true);
    lblAlert->setText(zrtTr8("Monitoring Stopped"));
    setMonitorControlsEnabled(false);
}

void frmZRT::tmrMonitorLoop_Timer() {
    if (cmdRunStop->text() != QLatin1String("Stop") || ZRTMonitorBusy) return;
    // Each poll passes the gate as a command does: a lost link ends the monitoring quietly (the
    // loss has been told once already).
    if (!LinkGate::Pass()) return StopMonitorAtLoss();
    ZRTMonitorBusy = true;
    const LinkGate::Origin link = LinkGate::Origin::ThisLink();
    const bool read = CommFuncs::QueryZrtMonitor() && CommFuncs::QueryZrtStatus();
    // A new link came while the poll waited: it ended the run, and what was read is not its actuator's.
    if (!(link == LinkGate::Origin::ThisLink())) {
        ZRTMonitorBusy = false;
        return;
    }
    if (!read) {
        if (LinkState::Lost()) return StopMonitorAtLoss();
        // The monitor stops at once, so the failure is told once and not on every tick.
        StopMonitor();
        zrtTell(zrtTr8("Error in ZR retrieved data"));
        return;
    }
    for (int n = 0; n < 8; ++n) {
        chkStatus[std::size_t(n)]->setChecked(UtilityFuncs::TestBitValue(OptionDefs::ZRTStatusLow, n));
        chkStatus[std::size_t(8 + n)]->setChecked(UtilityFuncs::TestBitValue(OptionDefs::ZRTStatusHigh, n));
    }
    txtMdata[0]->setText(PartTurnSettings::SpeedText(OptionDefs::ZRTMonSpeed));
    txtMdata[1]->setText(PartTurnSettings::CurrentText(OptionDefs::ZRTMonCurrent));
    txtMdata[2]->setText(PartTurnSettings::TemperatureText(OptionDefs::ZRTMonTemperature));
    ZRTMonitorBusy = false;
}

void frmZRT::StopMonitor() {
    ZRTMonitorBusy = false;
    setRunStop(zrtTr8("Run"), kStoppedOlive);
    SetBusy(true);
    lblAlert->setText(zrtTr8("Monitoring Stopped"));
}

void frmZRT::clearMonitor() {
    // Quietly: the status line goes back to its own first text at a new link, and a fill that
    // shows no module says so itself.
    if (cmdRunStop->text() == QLatin1String("Stop")) {
        setRunStop(zrtTr8("Run"), kRunGreen);
        SetBusy(true);
    }
    for (QLineEdit* box : txtMdata) box->clear();
    for (QCheckBox* box : chkStatus) box->setChecked(false);
    setMonitorControlsEnabled(false);
}

void frmZRT::StopMonitorAtLoss() {
    StopMonitor();
    // The last readings are no longer the drive's: greyed, as after the user's Stop.
    setMonitorControlsEnabled(false);
}
