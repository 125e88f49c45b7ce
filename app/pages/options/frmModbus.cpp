/*
 * Shows, edits and sends the settings of a card that exists in two versions. The version decides
 * which rows are visible, what the baud and loss lists hold, how a list position becomes a code
 * and which registers a Send writes. ShowModbusSettings therefore arranges the frames and refills
 * the lists before it selects anything in them. The list handlers turn a selection into a code and
 * store it with EditCard, unless ListFilling is set. A Send first compares the version of the card
 * on the write channel with that of the shown settings, and hands over the sent values with
 * TakeSent when the write succeeds.
 */
#include "app/pages/options/frmModbus.h"

#include <QLabel>
#include <QApplication>

#include "app/comms/LinkGate.h"
#include "app/pages/options/AddressBoxes.h"
#include "app/common/OptionDefs.h"
#include "app/common/PageOpenFlags.h"
#include "app/common/UtilityFuncs.h"
#include "app/links/AfterControlAction.h"
#include "app/links/NumberBox.h"
#include "app/pages/options/ModbusRules.h"
#include "app/pages/options/OptionCardWrites.h"
#include "app/pages/options/OptionPageRules.h"
#include "app/pages/options/OptionPageWidgets.h"
#include "platform/MsgBox.h"

using namespace OptionPageWidgets;

namespace {

const OptionPageBase::Card kModbusCard{"frmModbus",
                                       "Modbus",
                                       "Tazmek ZR-KESTRIX",
                                       OptionCards::Kind::Modbus,
                                       "ModbusPage.htm",
                                       false,
                                       &OptionCardSettings::ModbusAuxInputMask};

OptionCardSettings& modbusSettings() { return OptionDefs::Settings; }

// Frame heights by version: the second version shows every slider of the two frames.
constexpr int kResponseHeightMark2 = 4935;
constexpr int kLossHeightMark2 = 3135;
// In twips, which ArrangeModbusLayout converts to pixels. These heights also decide which rows the
// first version shows, because rows below the frame's edge are hidden there. Moving a row or
// changing the row spacing means checking them again.
constexpr int kResponseHeightMark1 = 1545;
constexpr int kLossHeightMark1 = 1770;

QString modbusWithUnit(int value, const char* unit) { return QString::number(value) + QLatin1String(unit); }

}  // namespace

frmModbus::frmModbus(QWidget* parent) : OptionPageBase(PageOpenFlags::ModbusPageOpen, kModbusCard, parent) {
    // The controls must be there before the form loads, since FillPageLists and the list handlers
    // use them without a null check.
    buildLayout();
    Form_Load();
}

void frmModbus::buildLayout() {
    // Actuator response: seven sliders, of which the first version shows the first two.
    BuildActuatorResponse(kColumn2, 600, kColumn2Width, kResponseHeightMark2, FieldbusResponseRows());

    // The analogue input maximum: never shown.
    fraAnInpMax = frame(this, QStringLiteral("fraAnInpMax"), QStringLiteral("Analogue Input Max"), kColumn2, 5640,
                        kColumn2Width, 960);
    const SliderRow analogueMax = sliderRow(fraAnInpMax, kColumn2Width, 300,
                                            {"Maximum:", "hsbAnalogInMax", "lblAnalogInMax", 1023, 1, 512, "512", "0", "1023"});
    hsbAnalogInMax = analogueMax.bar;
    // Its label follows it, so that it shows the value again once a page that showed nothing of
    // the card is filled.
    connect(hsbAnalogInMax, &QScrollBar::valueChanged, analogueMax.value,
            [label = analogueMax.value](int v) { label->setText(QString::number(v)); });
    fraAnInpMax->hide();

    BuildAuxInputs(kColumn3, 600, kColumn3Width, 2400);

    BuildLossOfComms(kColumn3, 3120, kColumn3Width, kLossHeightMark2, 1900);

    fraVersion = frame(this, QStringLiteral("fraVersion"), QStringLiteral("ModBus Option Card Version"), kColumn4, 600,
                       kColumn4Width, 660);
    lblVersion = label(fraVersion, QStringLiteral("lblVersion"), QStringLiteral("Mark 1"), 120, 300, kColumn4Width - 240);
    lblVersion->setAlignment(Qt::AlignCenter);

    // Taller than the DeviceNet page's frame of the same name because two more lists follow the
    // address and baud rows: Parity at 1440 and Stop Bits at 1860, 420 twips apart.
    fraNetSetting = frame(this, QStringLiteral("fraNetSetting"), QStringLiteral("Network Settings"), kColumn4, 1320,
                          kColumn4Width, 2340);
    const NetworkRows network = networkRows(fraNetSetting, {"txtModBusAddDec", "udnModBusAdd", "txtModBusAddHex", "1-247",
                                                            "01-F7", ModbusRules::kAddressMin, ModbusRules::kAddressMax});
    txtModBusAddDec = network.decimal;
    udnModBusAdd = network.upDown;
    txtModBusAddHex = network.hex;
    cbBaudRate = network.baudRate;
    label(fraNetSetting, QStringLiteral("lblParity"), QStringLiteral("Parity:"), 120, 1470, 1080);
    cboParity = dropDownList(fraNetSetting, QStringLiteral("cboParity"), 1260, 1440, 1440);
    label(fraNetSetting, QStringLiteral("lblStopBits"), QStringLiteral("Stop Bits:"), 120, 1890, 1080);
    cboStopBit = dropDownList(fraNetSetting, QStringLiteral("cboStopBit"), 1260, 1860, 1440);

    BuildLimitedRange(kColumn4, 3720, kColumn4Width, 1560);
    BuildEsdChoice(kColumn4, 5400, kColumn4Width, 960);

    // Sliders: the variable, the label, then the notice; also when the fill moves them.
    using S = OptionCardSettings;
    const auto tenths = [](int v) { return OptionPageRules::TenthsPercentText(v); };
    const auto seconds = [](int v) { return modbusWithUnit(v, "s"); };
    // This card's movement detector, slow mode range, loss position and set points are shown in
    // whole percent, so a 50 reads 50%. Only the deadband and hysteresis use tenths, where 50
    // reads as 5 percent.
    const auto percent = [](int v) { return modbusWithUnit(v, "%"); };
    ConnectCardSlider(hsbDeadband, lblDeadband, tenths, ByteSetting(&S::ModbusDeadband));
    ConnectCardSlider(hsbHyst, lblHysteresis, tenths, ByteSetting(&S::ModbusHysteresis));
    ConnectCardSlider(hsbMIT, lblMIT, seconds, ByteSetting(&S::ModbusMotionInhibit));
    ConnectCardSlider(hsbJamTimer, lblJamTimer, seconds, ByteSetting(&S::ModbusJamTimer));
    ConnectCardSlider(hsbWatchdog, lblWatchdog, seconds, ByteSetting(&S::ModbusWatchdog));
    ConnectCardSlider(hsbTimeout, lblTimeout, seconds, ByteSetting(&S::ModbusCommsTimeout));
    ConnectCardSlider(hsbPosition, lblPosition, percent, ByteSetting(&S::ModbusLossPosition));
    ConnectCardSlider(hsbMoveDetector, lblMoveDetector, percent, ByteSetting(&S::ModbusMoveDetector));
    ConnectCardSlider(hsbSloMoRange, lblSloModeRange, percent,
                      [](S& s, int v) { s.ModbusSlowModeRange = ModbusRules::SlowModeRangeFromSlider(v); });
    ConnectCardSlider(hsbPHighSet, lblPHighSet, percent, ByteSetting(&S::ModbusHighSetPoint));
    ConnectCardSlider(hsbPLowSet, lblPLowSet, percent, ByteSetting(&S::ModbusLowSetPoint));

    connect(cbBaudRate, &QComboBox::currentIndexChanged, this, &frmModbus::cbBaudRate_Click);
    // Parity and stop bits are two lists but one stored byte, the line format, so a change in
    // either has to pack both again.
    connect(cboParity, &QComboBox::currentIndexChanged, this, &frmModbus::cboParity_Click);
    connect(cboStopBit, &QComboBox::currentIndexChanged, this, &frmModbus::cboStopBit_Click);
    connect(cboSigLoss, &QComboBox::currentIndexChanged, this, &frmModbus::cboSigLoss_Click);
    for (int i = 0; i < 2; ++i) {
        connect(optChannel[std::size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) optChannel_Click(i);
        });
    }
    // The byte cast is enough for the range the page prints as 1-247. The address boxes pass each
    // accepted value to the first callback for storing and use the second to raise the change
    // notice.
    address_ = new AddressBoxes(
        txtModBusAddDec, udnModBusAdd, txtModBusAddHex, ModbusRules::kAddressMin, ModbusRules::kAddressMax, true,
        [this](int v) { EditCard([v](OptionCardSettings& s) { s.ModbusAddress = static_cast<std::uint8_t>(v); }); },
        [this] { ShowSettingsChanged(); }, this, {cmdSendToZR, cmdSave});
}

QList<QWidget*> frmModbus::BusyFrames() const {
    return {fraVersion, fraResponse, fraLossComms, fraAnInpMax, fraNetSetting, fraLimRangePos, fraESDDis};
}

// The analogue maximum's value label is not kept in a member, so it is looked up by object name.
// The name must match the one given to sliderRow in buildLayout, or the list would hold a null
// pointer.
QList<QWidget*> frmModbus::PageSettingControls() const {
    return {lblVersion, txtModBusAddDec, udnModBusAdd, txtModBusAddHex, cbBaudRate, cboParity, cboStopBit,
            hsbAnalogInMax, findChild<QLabel*>(QStringLiteral("lblAnalogInMax"))};
}

// --- Lists and layout by version ---

void frmModbus::FillPageLists() {
    cboSigLoss->clear();
    FillModbusLists();
}

void frmModbus::FillModbusLists() {
    // Which baud and loss entries exist, and which baud rate is the default, depends on the
    // version, so the lists are rebuilt rather than adjusted. Emptying, filling and selecting can
    // each run the list handlers, and these look at ListFilling; ShowModbusSettings sets it around
    // this call so that the defaults are not stored over the card's values.
    const std::int16_t v = version();
    cboSigLoss->clear();
    cboSigLoss->addItems(ModbusRules::LossItems(v));
    cboSigLoss->setCurrentIndex(0);
    cbBaudRate->clear();
    cbBaudRate->addItems(ModbusRules::BaudItems(v));
    cbBaudRate->setCurrentIndex(ModbusRules::BaudDefaultIndex(v));
    cboParity->clear();
    cboParity->addItems(ModbusRules::ParityItems());
    cboParity->setCurrentIndex(0);
    cboStopBit->clear();
    cboStopBit->addItems(ModbusRules::StopBitItems());
    cboStopBit->setCurrentIndex(0);
}

void frmModbus::ArrangeModbusLayout(std::int16_t v) {
    const bool second = ModbusRules::IsSecondVersion(v);
    // The heights have to be set before the loop below, which compares each row with the new
    // height of its frame.
    fraResponse->setFixedHeight(platform::Twips(second ? kResponseHeightMark2 : kResponseHeightMark1));
    fraLossComms->setFixedHeight(platform::Twips(second ? kLossHeightMark2 : kLossHeightMark1));
    // The rows below a frame's edge are out of view: hide them, so nothing lies outside its frame.
    for (QGroupBox* f : {fraResponse, fraLossComms}) {
        // bottom() is the last pixel row inside a child. In a frame 100 high, a child with top 80
        // and height 20 ends at 99 and stays, while one a pixel lower is hidden. Because the
        // result is also set to true, rows hidden for a first version come back when a second
        // version card is shown. Taking direct children alone is enough, as anything inside them
        // is hidden with its parent.
        for (QWidget* child : f->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            child->setVisible(child->geometry().bottom() < f->height());
    }
    fraESDDis->setVisible(second);
    fraAnInpMax->hide();
}

// --- The fill ---

void frmModbus::ShowModbusSettings() {
    auto& s = modbusSettings();
    // The version comes first because everything after it depends on it: the layout, the contents
    // of the lists, and the positions that the baud and loss codes are looked up at.
    const std::int16_t v = version();
    lblVersion->setText(ModbusRules::VersionText(v));
    ArrangeModbusLayout(v);

    ListFilling = true;
    FillModbusLists();
    ListFilling = false;

    // A value a control cannot show is left out: the control shows nothing, the variable keeps it.
    ShowInRange(hsbDeadband, s.ModbusDeadband);
    ShowInRange(hsbMIT, s.ModbusMotionInhibit);
    ShowInRange(hsbTimeout, s.ModbusCommsTimeout);

    ShowAddressInRange(*address_, txtModBusAddDec, s.ModbusAddress);

    // Both lists are set from the one line format byte. Without the flag, the stop bit list would
    // run cboParity_Click while parity still showed its old entry, and that mixture would be
    // stored before parity had been read from the byte.
    ListFilling = true;
    cboStopBit->setCurrentIndex(ModbusRules::StopBitIndex(s.ModbusLineFormat));
    ShowListEntry(cboParity, ModbusRules::ParityIndex(s.ModbusLineFormat), QStringLiteral("Parity"), s.ModbusLineFormat);
    ListFilling = false;

    ShowInRange(hsbPLowSet, s.ModbusLowSetPoint);
    ShowInRange(hsbPHighSet, s.ModbusHighSetPoint);

    // For a first version card these controls are out of view and are not filled, so the fill
    // leaves their variables as they were read.
    if (ModbusRules::IsSecondVersion(v)) {
        optChannel[std::size_t(s.ModbusEsdMode & 1)]->setChecked(true);
        ShowInRange(hsbPosition, s.ModbusLossPosition);
        ShowInRange(hsbHyst, s.ModbusHysteresis);
        // Only the low byte goes on the slider: a stored 0x0164 shows as 0x64, which is 100.
        // Storing takes its own route through SlowModeRangeFromSlider, so a change to either side
        // needs a look at the other.
        ShowInRange(hsbSloMoRange, s.ModbusSlowModeRange & 0xFF);
        ShowInRange(hsbJamTimer, s.ModbusJamTimer);
        ShowInRange(hsbMoveDetector, s.ModbusMoveDetector);
        ShowInRange(hsbWatchdog, s.ModbusWatchdog);
    }
    // With the list flag clear: a changed selection stores its item's code.
    ShowListEntry(cbBaudRate, ModbusRules::BaudIndexForCode(s.ModbusBaudCode, v), QStringLiteral("Baud Rate"),
                  s.ModbusBaudCode);
    // The loss action needs the version as well as the code, since the list just filled was chosen
    // by version and the position must fit that list.
    ShowListEntry(cboSigLoss, ModbusRules::LossIndexForCode(s.ModbusLossAction, v), QStringLiteral("Action"),
                  s.ModbusLossAction);

    ShowAuxInputs();
}

// --- List handlers ---

void frmModbus::cbBaudRate_Click() {
    // The index is -1 while the list is empty or shows nothing, and must not reach
    // BaudCodeForIndex.
    if (ListFilling || cbBaudRate->currentIndex() < 0) return;
    const std::uint8_t code = ModbusRules::BaudCodeForIndex(cbBaudRate->currentIndex(), version());
    EditCard([code](OptionCardSettings& s) { s.ModbusBaudCode = code; });
    ShowSettingsChanged();
}

void frmModbus::cboParity_Click() {
    if (ListFilling) return;
    // The format needs a choice from both lists. If either shows nothing, as after a value it
    // could not display, the stored byte is kept.
    if (cboParity->currentIndex() < 0 || cboStopBit->currentIndex() < 0) return;
    const std::uint8_t format = ModbusRules::LineFormat(cboStopBit->currentIndex(), cboParity->currentIndex());
    EditCard([format](OptionCardSettings& s) { s.ModbusLineFormat = format; });
    ShowSettingsChanged();
}

void frmModbus::cboStopBit_Click() { cboParity_Click(); }

void frmModbus::cboSigLoss_Click() {
    if (ListFilling) return;
    const int index = cboSigLoss->currentIndex();
    if (index < 0) return;  // emptied while the lists are refilled
    // When the index has no code for this version, the handler returns without storing an action
    // or raising the change notice. The error number tells which version's lists were in use, and
    // the message is captured by value because it may be shown after the handler has ended.
    if (const auto code = ModbusRules::LossCodeForIndex(index, version())) {
        EditCard([action = *code](OptionCardSettings& s) { s.ModbusLossAction = action; });
    } else {
        const QString number = ModbusRules::UsesFirstVersionLists(version()) ? QStringLiteral("0189746")
                                                                             : QStringLiteral("0189747");
        // Shown once the list is done moving, so no wheel turn goes on behind the box.
        AfterControlAction::Show(this, [text = QStringLiteral("Kestrix Error %1 Index:%2").arg(number).arg(index)] {
            platform::MsgBox(text, platform::MsgButtons::Ok, QStringLiteral("Invalid Option Selected"),
                             platform::MsgIcon::Critical);
        });
        return;
    }
    ShowSettingsChanged();
}

void frmModbus::optChannel_Click(int index) {
    EditCard([index](OptionCardSettings& s) { s.ModbusEsdMode = static_cast<std::uint8_t>(index); });
}

// --- Address entry ---

void frmModbus::txtModBusAddDec_Change() { address_->DecimalChanged(); }
void frmModbus::txtModBusAddHex_Validate() { address_->HexValidated(); }
void frmModbus::udnModBusAdd_Change() { address_->UpDownChanged(); }

// --- Send Settings ---

void frmModbus::cmdSendToZR_Click() {
    using namespace platform;
    // Evaluated from left to right and stopped at the first failure, so the number boxes are not
    // checked on a busy page or one whose settings may not be sent.
    if (Busy() || !PassToSendShown() || !NumberBox::AllAccepted(this, cmdSendToZR)) return;
    // The version of the card on the channel the page writes, and of the settings the page shows,
    // which it sends.
    if (const auto refusal = ModbusRules::CheckSendAllowed(OptionCards::FoundSlots().versionOn(WriteChannel()), version())) {
        MsgBox(refusal->message, MsgButtons::Ok, refusal->title, MsgIcon::Critical);
        lblAlert->setText(refusal->alert);
        return;
    }
    if (!LinkGate::Confirm(QStringLiteral("This Operation will update the ZR actuator configuration with these settings. Continue?"),
                           MsgButtons::YesNo, QStringLiteral("Warning - About to modify Actuator Settings!"), MsgIcon::Critical,
                           1))
        return;
    // What the page shows goes out, whatever another window has read into the variables since.
    const OptionCardSettings s = SettingsToSend();
    // Placed after the last early return, so each path that disables the controls also reaches the
    // line that enables them.
    EnableModbusControls(false);
    lblAlert->setText(QStringLiteral("Sending Data To ZR..."));
    const int channel = WriteChannel();
    // Kept in a variable because the write and TakeWritten must work from one list. If they
    // differed, the page could record registers that were never sent.
    const auto steps = ModbusRules::SendSteps(version());
    const auto outcome = OptionCardWrites::WriteCardRegisters(OptionTypeBits::ModbusType, steps, channel, s);
    // A failed write leaves the record of the card untouched, and the alert at the end is then the
    // only sign of it, as no message box follows.
    if (outcome.ok) {
        TakeSent(channel, [&](OptionCardSettings& card) {
            OptionCardWrites::TakeWritten(OptionTypeBits::ModbusType, steps, s, card);
        });
    }
    EnableModbusControls(true);
    lblAlert->setText(outcome.ok ? QStringLiteral("ZR Settings Updated") : QStringLiteral("ZR Communications Error"));
}
