#include "app/pages/options/frmCorvasc.h"

#include <QAbstractButton>
#include <algorithm>
#include <QTimer>
#include <utility>

#include "app/common/OptionDefs.h"
#include "app/common/PageOpenFlags.h"
#include "app/common/UtilityFuncs.h"
#include "app/comms/CommFuncs.h"
#include "app/comms/LinkGate.h"
#include "app/links/NumberBox.h"
#include "app/pages/options/AddressBoxes.h"
#include "app/pages/options/CorvascRules.h"
#include "app/pages/options/MonitorRules.h"
#include "app/pages/options/OptionPageRules.h"
#include "app/pages/options/OptionPageWidgets.h"
#include "app/pages/options/frmCorvascMonitor.h"
#include "app/session/ClickLabel.h"
#include "platform/Beep.h"
#include "platform/MsgBox.h"
#include "platform/InputGate.h"

using namespace OptionPageWidgets;
using CorvascRules::Field;

namespace {

const OptionPageBase::Card kCorvascCard{"frmCorvasc",
                                        "Corvasc",
                                        "Tazmek ZR-KESTRIX",
                                        OptionCards::Kind::Corvasc,
                                        "CorvascPage.htm",
                                        true,
                                        &OptionCardSettings::CorvascAuxInputMask,
                                        "Print Corvasc window to default windows printer?",
                                        "Error: the Corvasc form can't be printed."};

OptionCardSettings& settings() { return OptionDefs::Settings; }

// The monitor's bars inside fraMonitor (twips).
constexpr int kTrackLeft = 240;
constexpr int kTrackWidth = kColumn4Width - 480;

const QString kRunColour = QStringLiteral("QPushButton { background-color: rgb(0, 255, 0); }");
const QString kStopColour = QStringLiteral("QPushButton { background-color: rgb(255, 0, 0); }");

void box(const QString& text, platform::MsgIcon icon = platform::MsgIcon::None) {
    platform::MsgBox(text, platform::MsgButtons::Ok, QStringLiteral("ZR-Kestrix"), icon);
}

}  // namespace

frmCorvasc::frmCorvasc(QWidget* parent) : OptionPageBase(PageOpenFlags::CorvascPageOpen, kCorvascCard, parent) {
    buildLayout();
    buildMonitor();
    // An address the fill could not show is shown in neither box; a value chosen in either box or
    // with the up-down is the user's.
    WithheldControls::ShownWith(txtCorAddDec, {txtCorAddHex, udnCorAdd});
    Form_Load();
}

frmCorvasc::~frmCorvasc() = default;

void frmCorvasc::buildLayout() {
    // This page's Get and Send buttons carry their own names and no access keys.
    cmdGetCorvascFromZR = cmdGetFromZR;
    cmdGetCorvascFromZR->setObjectName(QStringLiteral("cmdGetCorvascFromZR"));
    cmdGetCorvascFromZR->setText(QStringLiteral("Get Settings"));
    cmdSendCorvascToZR = cmdSendToZR;
    cmdSendCorvascToZR->setObjectName(QStringLiteral("cmdSendCorvascToZR"));
    cmdSendCorvascToZR->setText(QStringLiteral("Send Settings"));
    cmdLoad->setText(QStringLiteral("Load"));
    cmdSave->setText(QStringLiteral("Save"));
    cmdPrintScreen->setText(QStringLiteral("Print Screen"));

    const auto rows = [](QGroupBox* f, int width, std::initializer_list<SliderSpec> specs) {
        std::vector<SliderRow> out;
        int top = 300;
        for (const SliderSpec& s : specs) {
            out.push_back(sliderRow(f, width, top, s));
            top += kSliderRowPitch;
        }
        return out;
    };

    fraSetPoints = frame(this, QStringLiteral("fraSetPoints"), QStringLiteral("Limited range positioning"), kColumn2,
                         600, kColumn2Width, 1620);
    auto sp = rows(fraSetPoints, kColumn2Width,
                   {{"Low-Point", "hsbPLowSet", "lblPLowSet", 100, 1, 0, "0%", "0%", "100%"},
                    {"High-Point", "hsbPHighSet", "lblPHighSet", 100, 1, 100, "100%", "0%", "100%"}});
    std::tie(hsbPLowSet, lblPLowSet) = std::pair(sp[0].bar, sp[0].value);
    std::tie(hsbPHighSet, lblPHighSet) = std::pair(sp[1].bar, sp[1].value);

    fraResponse = frame(this, QStringLiteral("fraResponse"), QStringLiteral("Position Settings"), kColumn2, 2340,
                        kColumn2Width, 4200);
    auto rs = rows(fraResponse, kColumn2Width,
                   {{"Deadband:", "hsbPDeadband", "lblPDeadband", 255, 1, 50, "", "0.0%", "25.5%"},
                    {"Hysteresis:", "hsbPHysteresis", "lblPHysteresis", 255, 1, 50, "", "0.0%", "25.5%"},
                    {"Motion Inhibit Timer:", "hsbPMIT", "lblPMIT", 255, 1, 5, "", "2 s", "255 s"},
                    {"Valve Travel Timer:", "hsbPVMTT", "lblPVMTT", 1000, 1, 30, "", "0 s", "1000 s"},
                    {"Position Update Time:", "hsbPosUptime", "lblPosUptime", 255, 1, 10, "", "Inhibit", "255 s"},
                    {"Position Deviation:", "hsbPosDev", "lblPosDev", 255, 1, 51, "", "Inhibit", "100%"}});
    std::tie(hsbPDeadband, lblPDeadband) = std::pair(rs[0].bar, rs[0].value);
    std::tie(hsbPHysteresis, lblPHysteresis) = std::pair(rs[1].bar, rs[1].value);
    std::tie(hsbPMIT, lblPMIT) = std::pair(rs[2].bar, rs[2].value);
    std::tie(hsbPVMTT, lblPVMTT) = std::pair(rs[3].bar, rs[3].value);
    std::tie(hsbPosUptime, lblPosUptime) = std::pair(rs[4].bar, rs[4].value);
    std::tie(hsbPosDev, lblPosDev) = std::pair(rs[5].bar, rs[5].value);
    hsbPMIT->setMinimum(2);

    fraReporting = frame(this, QStringLiteral("fraReporting"), QStringLiteral("Torque Reporting Characteristics"),
                         kColumn3, 600, kColumn3Width, 2280);
    auto rp = rows(fraReporting, kColumn3Width,
                   {{"Torque Filter:", "hsbTorFilter", "lblTorFilter", 255, 1, 5, "", "0", "255"},
                    {"Torque Update Time:", "hsbTorUptime", "lblTorUptime", 255, 1, 5, "", "Inhibit", "255mins"},
                    {"Torque Deviation:", "hsbTorDev", "lblTorDev", 255, 1, 50, "", "Inhibit", "25.5%"}});
    std::tie(hsbTorFilter, lblTorFilter) = std::pair(rp[0].bar, rp[0].value);
    std::tie(hsbTorUptime, lblTorUptime) = std::pair(rp[1].bar, rp[1].value);
    std::tie(hsbTorDev, lblTorDev) = std::pair(rp[2].bar, rp[2].value);
    // "255mins" needs a wider end text: the slider gives it room.
    const int kWider = 180;
    hsbTorUptime->setGeometry(platform::TwipsRect(660, 300 + kSliderRowPitch + 270, kColumn3Width - 1320 - kWider, 255));
    fraReporting->findChild<QLabel*>(QStringLiteral("hsbTorUptime_Max"))
        ->setGeometry(platform::TwipsRect(kColumn3Width - 660 - kWider, 300 + kSliderRowPitch + 270, 540 + kWider, 255));

    fraNetSetting = frame(this, QStringLiteral("fraNetSetting"), QStringLiteral("Network Settings"), kColumn3, 2940,
                          kColumn3Width, 1200);
    label(fraNetSetting, QStringLiteral("lblBaudRate"), QStringLiteral("Baud Rate:"), 120, 330, 1080);
    cbBaudPri = dropDownList(fraNetSetting, QStringLiteral("cbBaudPri"), 1260, 300, 1440);
    label(fraNetSetting, QStringLiteral("lblAddress"), QStringLiteral("Address:"), 120, 780, 1080);
    txtCorAddDec = textBox(fraNetSetting, QStringLiteral("txtCorAddDec"), QStringLiteral("240"), 1260, 750, 600);
    udnCorAdd = upDown(fraNetSetting, QStringLiteral("udnCorAdd"), 1875, 750, 0, CorvascRules::kAddressMax);
    udnCorAdd->setValue(CorvascRules::kAddressMax);
    txtCorAddHex = textBox(fraNetSetting, QStringLiteral("txtCorAddHex"), QStringLiteral("F0"), 2220, 750, 600);
    NumberBox::Attach(txtCorAddDec, CorvascRules::AddressRule(), {cmdSendToZR, cmdSave});
    NumberBox::Attach(txtCorAddHex, CorvascRules::AddressHexRule(), {cmdSendToZR, cmdSave});

    BuildAuxInputs(kColumn3, 4260, kColumn3Width, 2400);

    // Each slider's change shows its value label and the settings-changed notice; it stores
    // nothing (the page collects the sliders when it sends or saves).
    const auto show = [this](QScrollBar* bar, QLabel* text, QString (*format)(int)) {
        text->setText(format(bar->value()));
        connect(bar, &QScrollBar::valueChanged, this, [this, text, format](int v) {
            text->setText(format(v));
            ShowSettingsChanged();
        });
    };
    show(hsbPLowSet, lblPLowSet, CorvascRules::LowHighText);
    show(hsbPHighSet, lblPHighSet, CorvascRules::LowHighText);
    show(hsbPDeadband, lblPDeadband, CorvascRules::TenthsText);
    show(hsbPHysteresis, lblPHysteresis, CorvascRules::TenthsText);
    show(hsbPMIT, lblPMIT, CorvascRules::MotionInhibitText);
    show(hsbPVMTT, lblPVMTT, CorvascRules::TravelTimeText);
    show(hsbPosUptime, lblPosUptime, CorvascRules::PositionUpdateText);
    show(hsbPosDev, lblPosDev, CorvascRules::PositionDeviationText);
    show(hsbTorFilter, lblTorFilter, CorvascRules::TorqueFilterText);
    show(hsbTorUptime, lblTorUptime, CorvascRules::TorqueUpdateText);
    show(hsbTorDev, lblTorDev, CorvascRules::TorqueDeviationText);

    // Only the user's pick of a baud rate stores it and warns.
    connect(cbBaudPri, &QComboBox::activated, this, &frmCorvasc::cbBaudPri_Click);
    connect(txtCorAddDec, &QLineEdit::textChanged, this, &frmCorvasc::txtCorAddDec_Change);
    connect(txtCorAddHex, &QLineEdit::textChanged, this, &frmCorvasc::txtCorAddHex_Change);
    for (QLineEdit* box : {txtCorAddDec, txtCorAddHex}) {
        connect(box, &QLineEdit::editingFinished, this, [this, box] { tidyAddress(box); });
        // A command's shortcut key leaves the focus in the box: the command finishes it first.
        for (QAbstractButton* command : NumberBox::UsedBy(box))
            connect(command, &QAbstractButton::pressed, this, [this, box] { tidyAddress(box); });
    }
    connect(udnCorAdd, &QScrollBar::valueChanged, this, &frmCorvasc::udnCorAdd_Change);
}

void frmCorvasc::buildMonitor() {
    fraMonitor = frame(this, QStringLiteral("fraMonitor"), QStringLiteral("Monitor"), kColumn4, 600, kColumn4Width,
                       3300);
    cmdRunStop = button(fraMonitor, QStringLiteral("cmdRunStop"), QStringLiteral("Run"), 240, 300, 1200, 400);
    cmdRunStop->setStyleSheet(kRunColour);
    label(fraMonitor, QStringLiteral("lblPositionHeading"), QStringLiteral("Position"), 240, 840, 1200);

    demandBar_ = MonitorBar::Build(
        fraMonitor, {"Demand", "lblPosDmdRead", "shpPosit_2", "shpPosit_1", "shpDmdCursor", "100%"}, kTrackLeft, 1560,
        kTrackWidth);
    feedbackBar_ = MonitorBar::Build(
        fraMonitor, {"Feedback", "lblPosFb", "shpPosit_3", "shpPosit_0", "shpActCursor", "100%"}, kTrackLeft, 2520,
        kTrackWidth);
    lblPosDmdRead = demandBar_.value;
    shpPosit[2] = demandBar_.track;
    shpPosit[1] = demandBar_.fill;
    shpDmdCursor = demandBar_.pointer;
    lblPosFb = feedbackBar_.value;
    shpPosit[3] = feedbackBar_.track;
    shpPosit[0] = feedbackBar_.fill;
    shpActCursor = feedbackBar_.pointer;

    tmrMonitorLoop = new QTimer(this);
    tmrMonitorLoop->setObjectName(QStringLiteral("tmrMonitorLoop"));
    tmrMonitorLoop->setInterval(kMonitorIntervalMs);
    connect(tmrMonitorLoop, &QTimer::timeout, this, &frmCorvasc::tmrMonitorLoop_Timer);
    connect(cmdRunStop, &QPushButton::clicked, this, &frmCorvasc::cmdRunStop_Click);
    // What the monitor shows (and the readings it sends back with its next reads) came over the
    // link of its time, and its run was started there: a new log-in or call ends them, quietly
    // (the alert line goes back to its own first text).
    LinkGate::OnNewLink(fraMonitor, [this] { ClearMonitor(); });
}

void frmCorvasc::ClearMonitor() {
    if (Monitoring()) {
        setRunStop(false);
        EnableCorvascControls(true, true);
    }
    MonitorReadings = {};
    demandBar_.Clear();
    feedbackBar_.Clear();
    // The lamp window, hidden since the run stopped, would show its lamps again at the next Run.
    if (monitor) std::exchange(monitor, nullptr)->Dismiss();
}

QList<QWidget*> frmCorvasc::BusyFrames() const {
    return {cmdPrintScreen, cmdLoad, cmdSave, fraSetPoints, fraResponse, fraNetSetting, fraReporting, fraMonitor};
}

QList<QWidget*> frmCorvasc::PageSettingControls() const {
    return {hsbPDeadband, hsbPHysteresis, hsbPMIT,      hsbPVMTT,    hsbPosUptime, hsbPosDev,      hsbTorFilter,
            hsbTorUptime, hsbTorDev,      lblPLowSet,   lblPHighSet, lblPDeadband, lblPHysteresis, lblPMIT,
            lblPVMTT,     lblPosUptime,   lblPosDev,    lblTorFilter, lblTorUptime, lblTorDev,     cbBaudPri,
            txtCorAddDec, txtCorAddHex,   udnCorAdd};
}

void frmCorvasc::FillPageLists() {
    cbBaudPri->clear();
    cbBaudPri->addItems(CorvascRules::BaudItems());
    cbBaudPri->setCurrentIndex(CorvascRules::kBaudDefaultIndex);
}

// --- The fill ---

void frmCorvasc::ShowCorvascSettings() {
    auto& s = settings();
    // A value its control cannot show gives its box; the control keeps what it showed, and the
    // value is noted with what was read (`read`: when it is not the value checked).
    const auto checked = [this](Field field, int value, QWidget* control, std::optional<int> read = std::nullopt) {
        if (const auto error = CorvascRules::ShowError(field, value)) {
            NoteFillLeftOut(control, CorvascRules::FieldName(field), QString::number(read.value_or(value)));
            box(*error);
            return false;
        }
        return true;
    };
    if (checked(Field::LowSetPoint, s.CorvascLowSetPoint, hsbPLowSet)) hsbPLowSet->setValue(s.CorvascLowSetPoint);
    if (checked(Field::HighSetPoint, s.CorvascHighSetPoint, hsbPHighSet)) hsbPHighSet->setValue(s.CorvascHighSetPoint);
    hsbPDeadband->setValue(s.CorvascDeadband);
    if (checked(Field::MotionInhibit, s.CorvascMotionInhibit, hsbPMIT)) hsbPMIT->setValue(s.CorvascMotionInhibit);
    if (checked(Field::Address, s.CorvascAddress, txtCorAddDec)) {
        txtCorAddDec->setText(QString::number(s.CorvascAddress));
        txtCorAddHex->setText(UtilityFuncs::FormatHexByte(s.CorvascAddress));
    }
    if (checked(Field::BaudCode, s.CorvascBaudCode, cbBaudPri)) cbBaudPri->setCurrentIndex(s.CorvascBaudCode);
    ShowAuxInputs();
    const std::pair<Field, std::pair<QScrollBar*, int>> bytes[] = {
        {Field::TorqueFilter, {hsbTorFilter, s.CorvascTorqueFilter}},
        {Field::Hysteresis, {hsbPHysteresis, s.CorvascHysteresis}},
        {Field::PositionDeviation, {hsbPosDev, s.CorvascPositionDeviation}},
        {Field::PositionUpdateTime, {hsbPosUptime, s.CorvascPositionUpdateTime}},
        {Field::TorqueDeviation, {hsbTorDev, s.CorvascTorqueDeviation}},
        {Field::TorqueUpdateTime, {hsbTorUptime, s.CorvascTorqueUpdateTime}},
    };
    for (const auto& [field, slider] : bytes)
        if (checked(field, slider.second, slider.first)) slider.first->setValue(slider.second);
    // The travel time: a high byte above 3 keeps the time the page last held.
    const std::uint8_t high = s.CorvascTravelTimeBytes[1];
    const int travelRead = CorvascRules::JoinTravelTime(high, s.CorvascTravelTimeBytes[0]);
    if (checked(Field::TravelTimeHighByte, high, hsbPVMTT, travelRead)) CorvascTravelTime = std::uint16_t(travelRead);
    if (checked(Field::TravelTime, CorvascTravelTime, hsbPVMTT, travelRead)) hsbPVMTT->setValue(CorvascTravelTime);
}

void frmCorvasc::CollectCorvascSettings() {
    // A control that could not show the value read keeps that value as read (the variable the
    // fill left alone): what the control shows there is an earlier value, never the card's.
    const OptionCardSettings& read = ShownCard;
    const auto shown = [this](QWidget* control, int value, int asRead) { return Shown.LeftOutOn(control) ? asRead : value; };
    CorvascRules::Controls c;
    c.lowSet = shown(hsbPLowSet, hsbPLowSet->value(), read.CorvascLowSetPoint);
    c.highSet = shown(hsbPHighSet, hsbPHighSet->value(), read.CorvascHighSetPoint);
    c.deadband = hsbPDeadband->value();
    c.motionInhibit = shown(hsbPMIT, hsbPMIT->value(), read.CorvascMotionInhibit);
    // Send and Save have refused a box that holds no address; the address taken stands.
    c.address = read.CorvascAddress;
    c.baudIndex = shown(cbBaudPri, cbBaudPri->currentIndex(), read.CorvascBaudCode);
    c.torqueFilter = hsbTorFilter->value();
    c.hysteresis = hsbPHysteresis->value();
    c.positionDeviation = hsbPosDev->value();
    c.positionUpdate = hsbPosUptime->value();
    c.torqueDeviation = hsbTorDev->value();
    c.torqueUpdate = hsbTorUptime->value();
    c.travelTime = shown(hsbPVMTT, hsbPVMTT->value(),
                         CorvascRules::JoinTravelTime(read.CorvascTravelTimeBytes[1], read.CorvascTravelTimeBytes[0]));
    EditCard([&c](OptionCardSettings& s) { CorvascRules::Collect(c, s); });
    CorvascTravelTime = std::uint16_t(c.travelTime);
}

void frmCorvasc::CollectShownSettings() {
    CollectCorvascSettings();
    CollectShownCard();
}

// --- Busy switch and failures ---

void frmCorvasc::EnableCorvascControls(bool enabled, bool keepMonitor) {
    // Starting the monitor keeps the normal pointer.
    SetControlsEnabled(enabled, keepMonitor ? Qt::ArrowCursor : Qt::WaitCursor);
    fraMonitor->setEnabled(enabled || keepMonitor);
}

void frmCorvasc::ShowCorvascCommsFailure() {
    box(QStringLiteral("No response from ZR recieved - check communications link (Error 51122)"));
    lblAlert->setText(QStringLiteral("ZR Communtications Timeout"));
    EnableCorvascControls(true, true);
}

QString frmCorvasc::FetchAlert(std::int16_t fetchResult) const {
    return fetchResult == 1 || fetchResult == 2 ? QStringLiteral("ZR Data Retrieval FAILED!")
                                                : Shown.Told(QStringLiteral("ZR Data Retrieved Successfully"));
}

QString frmCorvasc::LoadedAlert(const QString&) const { return Shown.ToldWithSource(QStringLiteral("File Loaded")); }

// --- Address and baud rate ---

void frmCorvasc::ShowCorvascAddress() { showAddress(nullptr); }

void frmCorvasc::showAddress(const QLineEdit* typedInto) {
    const std::uint8_t address = ShownCard.CorvascAddress;
    const std::pair<QLineEdit*, QString> shown[] = {{txtCorAddDec, OptionPageRules::AddressDecimalText(address)},
                                                    {txtCorAddHex, UtilityFuncs::FormatHexByte(address)}};
    for (const auto& [box, text] : shown) {
        if (!AddressBoxes::MayShowTakenAddress(box, typedInto)) continue;
        // Quietly: the box's own change handling would take the address again, and show it in
        // every box.
        if (box->text() != text) {
            const QSignalBlocker quiet(box);
            box->setText(text);
        }
        box->setModified(false);
    }
}

// A box's text is taken only when it is an address 0-240 (two hex digits in the hex box);
// anything else stays as typed and is not stored (a number past an end beeps), and Send and
// Save refuse it with a message naming the box. Typed keys are taken only once the box is
// finished (left, Return, or a command that uses it pressed): rewritten as each key came, "F"
// became "0F" and the "1" typed next made "0F1" of the "F1" typed, and the "30" on the way to a
// refused "300" went into the other box and the address. A typed address is shown in the boxes'
// own form once it is taken, but not over the other box's own entry still to be taken or refused.
void frmCorvasc::txtCorAddDec_Change() { takeAddress(txtCorAddDec, false); }

void frmCorvasc::txtCorAddHex_Change() { takeAddress(txtCorAddHex, false); }

void frmCorvasc::takeAddress(QLineEdit* box, bool typed) {
    const NumberEntry::Rule rule = *NumberBox::RuleOf(box);
    const NumberEntry::Reading entry = NumberEntry::Read(box->text(), rule);
    if (!entry) {
        if (NumberEntry::OutOfRange(box->text(), rule)) platform::Beep();
        return;
    }
    if (box->isModified()) return;  // still being typed
    EditCard([address = std::uint8_t(entry.whole())](OptionCardSettings& s) { s.CorvascAddress = address; });
    {
        const QSignalBlocker quiet(udnCorAdd);  // the arrows would show the address in both boxes
        udnCorAdd->setValue(int(entry.whole()));
    }
    showAddress(typed ? box : nullptr);
}

void frmCorvasc::tidyAddress(QLineEdit* box) {
    if (!box->isModified() || !NumberEntry::Read(box->text(), *NumberBox::RuleOf(box))) return;
    box->setModified(false);
    takeAddress(box, true);
}

void frmCorvasc::udnCorAdd_Change() {
    EditCard([address = std::uint8_t(udnCorAdd->value())](OptionCardSettings& s) { s.CorvascAddress = address; });
    ShowCorvascAddress();
}

void frmCorvasc::cbBaudPri_Click() {
    ShowSettingsChanged();
    if (cbBaudPri->currentIndex() >= 0)
        EditCard([code = std::uint8_t(cbBaudPri->currentIndex())](OptionCardSettings& s) { s.CorvascBaudCode = code; });
    WarnNetworkSettings();
}

void frmCorvasc::WarnNetworkSettings() {
    if (Loading || !imgMainMenu->isEnabled() || baudWarningShown_) return;
    baudWarningShown_ = true;
    box(QStringLiteral("Warning - if changed network settings are sent to the ZR, they will only be accepted if the "
                       "FCU is in loopback and is isolated from the master station"),
        platform::MsgIcon::Exclamation);
}

// --- Send Settings ---

void frmCorvasc::cmdSendToZR_Click() {
    if (Busy() || !PassToSendShown()) return;
    if (!NumberBox::AllAccepted(this, cmdSendToZR)) return;
    EnableCorvascControls(false, false);
    lblAlert->setText(QStringLiteral("Sending Data To ZR..."));
    const OptionCardSettings s = SettingsToSend();
    const int channel = WriteChannel();
    const auto outcome =
        OptionCardWrites::WriteCardRegisters(OptionTypeBits::CorvascDigital, CorvascRules::SendSteps(), channel, s);
    CommFuncs::Byte b53 = 0, b54 = 0, b55 = 0;
    if (!outcome.ok ||
        !CommFuncs::PeekOption3Bytes(CorvascRules::kReadBackRegister, b53, b54, b55, CommFuncs::Integer(channel))) {
        ShowCorvascCommsFailure();
        return;
    }
    // The card holds what was written, with the network settings it read back (it may keep its own).
    TakeSent(channel, [&](OptionCardSettings& card) {
        OptionCardWrites::TakeWritten(OptionTypeBits::CorvascDigital, CorvascRules::SendSteps(), s, card);
        const int from = CorvascRules::kReadBackRegister;
        for (const auto& [reg, value] : {std::pair(from, b53), std::pair(from + 1, b54), std::pair(from + 2, b55)})
            OptionCardWrites::TakeRegister(OptionTypeBits::CorvascDigital, reg, value, card);
    });
    if (b54 != s.CorvascAddress || b55 != s.CorvascBaudCode) {
        // The card kept its network settings: the page adopts them.
        EditCard([b54, b55](OptionCardSettings& held) {
            held.CorvascAddress = b54;
            held.CorvascBaudCode = b55;
        });
        ShowCorvascAddress();
        if (const auto error = CorvascRules::ShowError(Field::BaudCode, b55)) {
            // The list keeps its item, which is not the card's: the next Send names it.
            NoteFillLeftOut(cbBaudPri, CorvascRules::FieldName(Field::BaudCode), QString::number(b55));
            Shown.FilledWith(Shown.origin());
            box(*error);
        } else {
            cbBaudPri->setCurrentIndex(b55);
        }
        box(QStringLiteral("Warning - network settings were not updated on ZR. This may occur if the ZR Corvasc is "
                           "already connected to the Corvasc communication interface. The indicated Network Settings "
                           "have been updated to match ZR current settings (all other indicated settings have been "
                           "updated)"),
            platform::MsgIcon::Exclamation);
    }
    lblAlert->setText(QStringLiteral("ZR Data Sent Successfully"));
    EnableCorvascControls(true, false);
}

// --- Monitor ---

bool frmCorvasc::Monitoring() const { return cmdRunStop->text() == QLatin1String("Stop"); }

void frmCorvasc::setRunStop(bool running) {
    cmdRunStop->setStyleSheet(running ? kStopColour : kRunColour);
    cmdRunStop->setText(running ? QStringLiteral("Stop") : QStringLiteral("Run"));
    // Stop works while a poll waits for its replies; Run starts nothing inside another command.
    platform::KeepUsableInWaits(cmdRunStop, running);
    if (running) {
        tmrMonitorLoop->start();
        if (!monitor) monitor = new frmCorvascMonitor(this);
        monitor->ShowOnTop();
    } else {
        tmrMonitorLoop->stop();
        if (monitor) monitor->hide();
    }
}

void frmCorvasc::cmdRunStop_Click() {
    if (!Monitoring()) {
        if (!PassToMonitorCard()) return;
        EnableCorvascControls(false, true);
        setRunStop(true);
    } else {
        setRunStop(false);
        EnableCorvascControls(true, true);
    }
}

void frmCorvasc::tmrMonitorLoop_Timer() {
    // A tick that falls due while a poll waits for its replies is dropped.
    if (polling_ || !Monitoring()) return;
    // Each poll passes the gate as a command does: a lost link ends the monitoring quietly (the
    // loss has been told once already).
    if (!LinkGate::Pass()) {
        setRunStop(false);
        EnableCorvascControls(true, true);
        return;
    }
    polling_ = true;
    const LinkGate::Origin link = LinkGate::Origin::ThisLink();
    CommFuncs::Integer status = 0, alarms = 0;
    CommFuncs::Integer feedback = MonitorReadings[0], demand = MonitorReadings[1];
    CommFuncs::Integer* values[] = {&status, &alarms, &feedback, &demand};
    bool ok = true;
    for (std::size_t k = 0; k < CorvascRules::kMonitorParameters.size() && ok; ++k)
        ok = CommFuncs::AccessOptionParamBlock(CorvascRules::kMonitorParameters[k], *values[k]);
    polling_ = false;
    // A new link came while the poll waited: it ended the run, and what was read is not its actuator's.
    if (!(link == LinkGate::Origin::ThisLink())) return;
    if (!ok) {
        // Monitoring ends at a failed read, so the failure box is not raised again every tick.
        setRunStop(false);
        ShowCorvascCommsFailure();
        return;
    }
    MonitorReadings = {std::int16_t(feedback), std::int16_t(demand)};
    if (monitor) monitor->ShowWords(alarms, status);
    demandBar_.Show(MonitorRules::ScaledByte(demand, 100), 100);
    feedbackBar_.Show(MonitorRules::ScaledByte(feedback, 100), 100);
}
