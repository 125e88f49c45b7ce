/*
 * Shows one card's settings on a page, takes the user's edits and writes them to the card. The
 * constructor builds and connects the controls before Form_Load runs. ShowDeviceNetSettings puts
 * the shared settings on the controls, and the handlers store changes through EditCard; Loading
 * and ListFilling mark list moves that are not the user's. The general Send, the serial number
 * change and the analogue maximum each have their own checks, disable the controls, write, and
 * hand over the written values with TakeSent if the card answered. The controls come back on
 * either way.
 */
#include "app/pages/options/frmDevicenet.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <algorithm>

#include "app/common/OptionDefs.h"
#include "app/common/PageOpenFlags.h"
#include "app/common/UserDefs.h"
#include "app/common/UtilityFuncs.h"
#include "app/comms/CommFuncs.h"
#include "app/comms/LinkGate.h"
#include "app/links/AfterControlAction.h"
#include "app/links/NumberBox.h"
#include "app/pages/options/AddressBoxes.h"
#include "app/pages/options/DeviceNetRules.h"
#include "app/pages/options/OptionCardWrites.h"
#include "app/pages/options/OptionPageRules.h"
#include "app/pages/options/OptionPageWidgets.h"
#include "platform/MsgBox.h"

using namespace OptionPageWidgets;

namespace {

const OptionPageBase::Card kDeviceNetCard{"frmDevicenet",
                                          "DeviceNet",
                                          "Tazmek ZR-KESTRIX",
                                          OptionCards::Kind::DeviceNet,
                                          "DevicenetPage.htm",
                                          false,
                                          &OptionCardSettings::DeviceNetAuxInputMask};

// The same variables that other windows can read a card into. The fill reads them here, while
// edits go through EditCard and a Send works on the copy from SettingsToSend.
OptionCardSettings& devicenetSettings() { return OptionDefs::Settings; }


constexpr CommFuncs::Integer kOptionOneBytePoke = 0x33;
// The analogue input maximum, 1000: register 66 the high byte, 67 the low byte.
constexpr int kAnalogMaxHighRegister = 66;
constexpr int kAnalogMaxLowRegister = 67;
// The two bytes give 3 * 256 + 232 = 1000. A different maximum needs both of them worked out
// again.
constexpr std::uint8_t kAnalogMaxHigh = 3;
constexpr std::uint8_t kAnalogMaxLow = 232;

QString withUnit(int value, const char* unit) { return QString::number(value) + QLatin1String(unit); }

}  // namespace

frmDevicenet::frmDevicenet(QWidget* parent)
    : OptionPageBase(PageOpenFlags::DeviceNetPageOpen, kDeviceNetCard, parent) {
    // The controls have to exist first, because overrides such as FillPageLists and
    // ApplyUserAccess use them without a null check.
    buildLayout();
    Form_Load();
}

void frmDevicenet::buildLayout() {
    // Deadband and Hysteresis count in tenths of a percent, so their maximum of 250 is the 25.0%
    // printed at the end of the row. The two rows that start at 1000 use tenths as well: 1000 is
    // 100%. The timers count whole seconds up to 255, which is as much as one byte holds.
    BuildActuatorResponse(
        kColumn2, 600, kColumn2Width, 4935,
        {
            {"Deadband:", "hsbDeadband", "lblDeadband", 250, 1, 0, "0%", "0%", "25.0%"},
            {"Motion Inhibit Timer:", "hsbMIT", "lblMIT", 255, 1, 0, "0 s", "0s", "255s"},
            {"Hysteresis:", "hsbHyst", "lblHysteresis", 250, 1, 0, "0%", "0%", "25.0%"},
            {"Slow Mode Range:", "hsbSloMoRange", "lblSloModeRange", DeviceNetRules::kSixteenBitMax, 1, 1000, "100%",
             "0%", "100%"},
            {"Valve Jammed Timer:", "hsbJamTimer", "lblJamTimer", 255, 1, 0, "0 s", "0s", "255s"},
            {"Manual Movement Detector:", "hsbMoveDetector", "lblMoveDetector", DeviceNetRules::kSixteenBitMax, 1,
             1000, "100%", "0%", "100%"},
            {"Watchdog Alarm Timeout:", "hsbWatchdog", "lblWatchdog", 255, 1, 0, "0 s", "0s", "255s"},
        });

    // The analogue input maximum: hidden, and nothing shows it.
    fraAnInpMax = frame(this, QStringLiteral("fraAnInpMax"), QStringLiteral("Analogue Input Max"), kColumn2, 5640,
                        kColumn2Width, 840);
    cmdSetAnalogInputMax =
        button(fraAnInpMax, QStringLiteral("cmdSetAnalogInputMax"), QStringLiteral("Set Now"), 120, 300, 960, 375);
    label(fraAnInpMax, QStringLiteral("lblReadBack"), QStringLiteral("Read Back Value"), 1200, 360, 1320);
    txtReadBack = textBox(fraAnInpMax, QStringLiteral("txtReadBack"), QString(), 2580, 330, 900);
    fraAnInpMax->hide();

    BuildAuxInputs(kColumn3, 600, kColumn3Width, 2400);

    BuildLossOfComms(kColumn3, 3120, kColumn3Width, 2640, 960 + kSliderRowPitch);

    fraNetSetting = frame(this, QStringLiteral("fraNetSetting"), QStringLiteral("Network Settings"), kColumn4, 600,
                          kColumn4Width, 1560);
    const NetworkRows network =
        networkRows(fraNetSetting, {"txtDeviceNetAddDec", "udnDeviceNetAdd", "txtDeviceNetAddHex", "0-63", "00-3F",
                                    DeviceNetRules::kAddressMin, DeviceNetRules::kAddressMax});
    txtDeviceNetAddDec = network.decimal;
    udnDeviceNetAdd = network.upDown;
    txtDeviceNetAddHex = network.hex;
    cbBaudRate = network.baudRate;

    fraSerialNumber = frame(this, QStringLiteral("fraSerialNumber"), QStringLiteral("Serial Number (Hex)"), kColumn4,
                            2220, kColumn4Width, 840);
    for (int k = 0; k < 4; ++k) {
        txtSerNo[std::size_t(k)] =
            textBox(fraSerialNumber, QStringLiteral("txtSerNo_%1").arg(k), QStringLiteral("00"), 120 + k * 480, 330, 420);
    }
    cmdSetSerNo = button(fraSerialNumber, QStringLiteral("cmdSetSerNo"), QStringLiteral("Change"), 2040, 300, 660, 375);

    BuildLimitedRange(kColumn4, 3180, kColumn4Width, 1560);
    BuildEsdChoice(kColumn4, 4860, kColumn4Width, 960);

    // Sliders: the variable, the label, then the notice; also when the fill moves them.
    using S = OptionCardSettings;
    const auto tenths = [](int v) { return OptionPageRules::TenthsPercentText(v); };
    const auto tenthsGeneral = [](int v) { return OptionPageRules::TenthsPercentGeneralText(v); };
    const auto spacedSeconds = [](int v) { return withUnit(v, " s"); };
    const auto seconds = [](int v) { return withUnit(v, "s"); };
    const auto percent = [](int v) { return withUnit(v, "%"); };
    // Puts the value together from its high and low byte: 1000 gives 1000 / 256 = 3 and 1000 &
    // 0xFF = 232, and (3 << 8) | 232 is 1000 again. Values from 0 to 65535 come out unchanged. The
    // two settings that use it are wider than a byte, so they have their own setter instead of
    // ByteSetting.
    const auto word = [](int v) { return static_cast<std::uint16_t>(((v / 256) << 8) | (v & 0xFF)); };
    ConnectCardSlider(hsbDeadband, lblDeadband, tenths, ByteSetting(&S::DeviceNetDeadband));
    ConnectCardSlider(hsbHyst, lblHysteresis, tenths, ByteSetting(&S::DeviceNetHysteresis));
    ConnectCardSlider(hsbMIT, lblMIT, spacedSeconds, ByteSetting(&S::DeviceNetMotionInhibit));
    ConnectCardSlider(hsbSloMoRange, lblSloModeRange, tenthsGeneral,
                      [word](S& s, int v) { s.DeviceNetSlowModeRange = word(v); });
    ConnectCardSlider(hsbJamTimer, lblJamTimer, seconds, ByteSetting(&S::DeviceNetJamTimer));
    ConnectCardSlider(hsbMoveDetector, lblMoveDetector, tenthsGeneral,
                      [word](S& s, int v) { s.DeviceNetMoveDetector = word(v); });
    ConnectCardSlider(hsbWatchdog, lblWatchdog, seconds, ByteSetting(&S::DeviceNetWatchdog));
    ConnectCardSlider(hsbTimeout, lblTimeout, seconds, ByteSetting(&S::DeviceNetCommsTimeout));
    ConnectCardSlider(hsbPosition, lblPosition, percent, ByteSetting(&S::DeviceNetLossPosition));
    ConnectCardSlider(hsbPLowSet, lblPLowSet, percent, ByteSetting(&S::DeviceNetLowSetPoint));
    ConnectCardSlider(hsbPHighSet, lblPHighSet, percent, ByteSetting(&S::DeviceNetHighSetPoint));

    connect(cbBaudRate, &QComboBox::currentIndexChanged, this, &frmDevicenet::cbBaudRate_Click);
    connect(cboSigLoss, &QComboBox::currentIndexChanged, this, &frmDevicenet::cboSigLoss_Click);
    // Choosing one button switches the other off, and both emit toggled. Acting on the button that
    // went on alone stores the mode once, with the button's index 0 or 1 as its value.
    for (int i = 0; i < 2; ++i) {
        connect(optChannel[std::size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) optChannel_Click(i);
        });
    }
    // The decimal box, the arrows and the hex box all stand for one address, so one helper handles
    // them together. Its first callback stores the address and its second raises the change
    // notice. The cast to a byte loses nothing in the range the page prints as 0-63.
    address_ = new AddressBoxes(
        txtDeviceNetAddDec, udnDeviceNetAdd, txtDeviceNetAddHex, DeviceNetRules::kAddressMin,
        DeviceNetRules::kAddressMax, false,
        [this](int v) { EditCard([v](OptionCardSettings& s) { s.DeviceNetAddress = static_cast<std::uint8_t>(v); }); },
        [this] { ShowSettingsChanged(); }, this, {cmdSendToZR, cmdSave});
    connect(cmdSetSerNo, &QPushButton::clicked, this, &frmDevicenet::cmdSetSerNo_Click);
    // Each box takes one byte in hex, 00 to FF. The boxes are indexed from 0, but the name given
    // to the entry rule counts from 1, so txtSerNo[0] is "Serial Number byte 1".
    for (int k = 0; k < 4; ++k)
        NumberBox::Attach(txtSerNo[std::size_t(k)],
                          NumberEntry::HexRule(QStringLiteral("Serial Number byte %1").arg(k + 1), 0, 255), {cmdSetSerNo});
    NumberBox::MarkAsText(txtReadBack);  // shows what the card read back
    connect(cmdSetAnalogInputMax, &QPushButton::clicked, this, &frmDevicenet::cmdSetAnalogInputMax_Click);
}

QList<QWidget*> frmDevicenet::BusyFrames() const {
    return {fraResponse, fraLossComms, fraAnInpMax, fraNetSetting, fraSerialNumber, fraESDDis, fraLimRangePos};
}

QList<QWidget*> frmDevicenet::PageSettingControls() const {
    return {txtDeviceNetAddDec, udnDeviceNetAdd, txtDeviceNetAddHex, cbBaudRate, txtSerNo[0],
            txtSerNo[1],        txtSerNo[2],     txtSerNo[3],        txtReadBack};
}

// --- Load ---

void frmDevicenet::ApplyUserAccess() {
    // Other user types still see the number but cannot type in it, and have no button to change
    // it. cmdSetSerNo_Click asks the same question again before it does anything, so the two
    // checks must stay alike.
    const bool editable = DeviceNetRules::SerialNumberEditable(UserDefs::CurrentUserType);
    for (QLineEdit* box : txtSerNo) box->setEnabled(editable);
    cmdSetSerNo->setVisible(editable);
}

void frmDevicenet::FillPageLists() {
    // Emptying, filling and setting a list all change its current index and so can run the click
    // handlers. Loading or ListFilling must be set by then, or the default entries would be stored
    // as if the user had chosen them.
    cboSigLoss->clear();
    cboSigLoss->addItems(DeviceNetRules::LossItems());
    cboSigLoss->setCurrentIndex(0);
    cbBaudRate->clear();
    cbBaudRate->addItems(DeviceNetRules::BaudItems());
    cbBaudRate->setCurrentIndex(DeviceNetRules::kBaudDefaultIndex);
}

// --- The fill ---

void frmDevicenet::ShowDeviceNetSettings() {
    // Moving a slider here also runs its connected handler, so the value's label is refreshed by
    // the fill itself and needs no line of its own.
    auto& s = devicenetSettings();
    // A value a control cannot show is left out: the control shows nothing, the variable keeps it.
    ShowInRange(hsbDeadband, s.DeviceNetDeadband);
    ShowInRange(hsbMIT, s.DeviceNetMotionInhibit);
    ShowInRange(hsbTimeout, s.DeviceNetCommsTimeout);
    ShowAddressInRange(*address_, txtDeviceNetAddDec, s.DeviceNetAddress);
    ShowInRange(hsbPLowSet, s.DeviceNetLowSetPoint);
    ShowInRange(hsbPHighSet, s.DeviceNetHighSetPoint);
    // The mask keeps the index inside the array of two buttons whatever byte was read: 0 picks the
    // first, 1 the second, and a 3 would pick the second too.
    optChannel[std::size_t(s.DeviceNetEsdMode & 1)]->setChecked(true);
    ShowInRange(hsbPosition, s.DeviceNetLossPosition);
    ShowInRange(hsbHyst, s.DeviceNetHysteresis);
    ShowInRange(hsbSloMoRange, s.DeviceNetSlowModeRange);
    ShowInRange(hsbJamTimer, s.DeviceNetJamTimer);
    ShowInRange(hsbMoveDetector, s.DeviceNetMoveDetector);
    ShowInRange(hsbWatchdog, s.DeviceNetWatchdog);

    // While this is set, cbBaudRate_Click and cboSigLoss_Click return at once, so moving the lists
    // to the card's values counts neither as an edit nor as a change to report.
    ListFilling = true;
    // The baud code is itself the position in the list, so the same value serves as the entry to
    // select and as the code. cbBaudRate_Click relies on this when it stores the index.
    ShowListEntry(cbBaudRate, s.DeviceNetBaudCode, QStringLiteral("Baud Rate"), s.DeviceNetBaudCode);
    // The loss action's code is not its list position. LossIndexForCode turns it into one, and
    // cboSigLoss_Click goes the other way with LossCodeForIndex, so the two mappings have to
    // agree.
    ShowListEntry(cboSigLoss, DeviceNetRules::LossIndexForCode(s.DeviceNetLossAction), QStringLiteral("Action"),
                  s.DeviceNetLossAction);
    ListFilling = false;

    AuxFilling = true;
    // The card's four bytes go to the boxes in array order, two hex digits each, so a byte of 10
    // reads 0A. cmdSetSerNo_Click reads them back in the same order.
    for (int k = 0; k < 4; ++k)
        txtSerNo[std::size_t(k)]->setText(UtilityFuncs::FormatHexByte(s.DeviceNetSerialNumber[std::size_t(k)]));
    AuxFilling = false;
    ShowAuxInputs();
}

// --- List and option handlers ---

void frmDevicenet::cbBaudRate_Click() {
    // An emptied list reports index -1, which the cast below would turn into code 255.
    if (Loading || ListFilling || cbBaudRate->currentIndex() < 0) return;
    const auto code = static_cast<std::uint8_t>(cbBaudRate->currentIndex());
    EditCard([code](OptionCardSettings& s) { s.DeviceNetBaudCode = code; });
    ShowSettingsChanged();
}

void frmDevicenet::cboSigLoss_Click() {
    if (Loading || ListFilling || cboSigLoss->currentIndex() < 0) return;
    const int index = cboSigLoss->currentIndex();
    // An index without a code leaves the stored action as it was and brings up the error box
    // instead. The text is captured by value because the box may open after this handler has
    // returned and its locals are gone.
    if (const auto code = DeviceNetRules::LossCodeForIndex(index)) {
        EditCard([action = *code](OptionCardSettings& s) { s.DeviceNetLossAction = action; });
    } else {
        // Shown once the list is done moving, so no wheel turn goes on behind the box.
        AfterControlAction::Show(this, [text = QStringLiteral("Kestrix Error 0927715 Index:%1").arg(index)] {
            platform::MsgBox(text, platform::MsgButtons::Ok, QStringLiteral("Invalid Option Selected"),
                             platform::MsgIcon::Critical);
        });
    }
    ShowSettingsChanged();
}

void frmDevicenet::optChannel_Click(int index) {
    EditCard([index](OptionCardSettings& s) { s.DeviceNetEsdMode = static_cast<std::uint8_t>(index); });
}

void frmDevicenet::txtDeviceNetAddDec_Change() { address_->DecimalChanged(); }
void frmDevicenet::udnDeviceNetAdd_Change() { address_->UpDownChanged(); }

// --- Send Settings ---

void frmDevicenet::cmdSendToZR_Click() {
    using namespace platform;
    // The steps down to the hysteresis test can each end the Send, and they run while the controls
    // are still enabled. A return among them therefore has nothing to undo, and any new check
    // belongs in the same stretch, before EnableDeviceNetControls(false).
    if (Busy() || !PassToSendShown()) return;
    if (!NumberBox::AllAccepted(this, cmdSendToZR)) return;
    if (!LinkGate::Confirm(QStringLiteral("This Operation will update the ZR actuator configuration with these settings. Continue?"),
                           MsgButtons::YesNo, QStringLiteral("Warning - About to modify Actuator Settings!"), MsgIcon::Critical,
                           1))
        return;
    // Both sliders count tenths of a percent, so their raw values can be compared directly. With a
    // deadband of 20 (2.0%), the message asks for a hysteresis of 20 or less.
    if (!DeviceNetRules::HysteresisAllowed(hsbHyst->value(), hsbDeadband->value())) {
        MsgBox(QStringLiteral("Please select a Hysteresis value no greater than the deadband value first"));
        return;
    }
    // What the page shows goes out, whatever another window has read into the variables since.
    const OptionCardSettings s = SettingsToSend();
    EnableDeviceNetControls(false);
    lblAlert->setText(QStringLiteral("Sending Data To ZR..."));
    // Read once and kept, so that the registers are written to, and the result is recorded for,
    // the same channel.
    const int channel = WriteChannel();
    const auto outcome =
        OptionCardWrites::WriteCardRegisters(OptionTypeBits::DeviceNet, DeviceNetRules::SendSteps(), channel, s);
    // The page's record of the card changes only after a write that succeeded. TakeWritten gets
    // the same SendSteps list as the write, so the values taken over belong to the registers that
    // were sent; the two calls must keep using the same list.
    if (outcome.ok) {
        TakeSent(channel, [&s](OptionCardSettings& card) {
            OptionCardWrites::TakeWritten(OptionTypeBits::DeviceNet, DeviceNetRules::SendSteps(), s, card);
        });
    }
    EnableDeviceNetControls(true);
    lblAlert->setText(outcome.ok ? QStringLiteral("ZR Settings Updated") : QStringLiteral("ZR Communications Error"));
}

// --- Serial number and analogue input maximum ---

void frmDevicenet::reportNoResponse() {
    // Shared by the two direct writes, the serial number and the analogue maximum. Both call it
    // before they enable the controls again, so the page stays disabled while the message is up.
    lblAlert->setText(QStringLiteral("ZR Communtications Timeout"));
    platform::MsgBox(QStringLiteral("No response from ZR recieved - check communications link (Error 9863112)"),
                     platform::MsgButtons::Ok, QStringLiteral("ZR-Kestrix"));
}

void frmDevicenet::cmdSetSerNo_Click() {
    using namespace platform;
    if (Busy() || !DeviceNetRules::SerialNumberEditable(UserDefs::CurrentUserType)) return;
    // The boxes show the serial number the page was filled with: shown over this link, as for a
    // Send, or the card would get another card's number. It goes to the card the page's Get read.
    const int channel = WriteChannel();
    if (!PassToSendShown(channel)) return;
    if (!NumberBox::AllAccepted(this, cmdSetSerNo)) return;
    // From here each path runs on to the enabling line at the end, including a bad entry and a
    // "No". A return added in between would leave the page disabled.
    EnableDeviceNetControls(false);
    // CheckHexStr gives 0 for text that is not in the wanted form. All four boxes are tested
    // before the question is put, so HexStrToByte is reached only with text that passed and no
    // byte goes out when one box is wrong.
    const bool allHex = std::all_of(txtSerNo.begin(), txtSerNo.end(),
                                    [](QLineEdit* box) { return DeviceNetRules::CheckHexStr(box->text()) != 0; });
    if (!allHex) {
        MsgBox(QStringLiteral("Please ensure each 16 bit value in Serial Number is in 2 character Hex format"),
               MsgButtons::Ok, QStringLiteral("Enter Hex Data First"), MsgIcon::Critical);
    } else if (LinkGate::Confirm(QStringLiteral("You are about to change the DeviceNet Serial Number\r\n\r\nContinue?"),
                                 MsgButtons::YesNo, QStringLiteral("Change Serial Number?"), MsgIcon::Critical,
                                 1)) {
        std::array<std::uint8_t, 4> serial{};
        bool answered = true;
        // Each byte goes to a word of its own, which SerialNumberWord gives for its position. The
        // loop ends at the first write without an answer, so answered is still true afterwards
        // only if all four were acknowledged, and only then is the new number recorded.
        for (int k = 0; k < 4 && answered; ++k) {
            serial[std::size_t(k)] = DeviceNetRules::HexStrToByte(txtSerNo[std::size_t(k)]->text());
            answered = CommFuncs::PokeOptionEepromWord(
                static_cast<CommFuncs::Byte>(channel), static_cast<CommFuncs::Byte>(DeviceNetRules::SerialNumberWord(k)),
                serial[std::size_t(k)], 0);
        }
        if (answered) {
            // The card's number, as the page, its configuration and memory now hold it.
            const auto take = [serial](OptionCardSettings& card) { card.DeviceNetSerialNumber = serial; };
            EditCard(take);
            TakeSent(channel, take);
            lblAlert->setText(QStringLiteral("DeviceNet Serial Number Updated"));
        } else {
            reportNoResponse();
        }
    }
    EnableDeviceNetControls(true);
}

void frmDevicenet::cmdSetAnalogInputMax_Click() {
    using namespace platform;
    // Built before the checks because PassToWriteCard takes it as an argument. It is filled from
    // the constants, so it follows them if they change; now it speaks of registers 67 and 66 being
    // set to 232 and 3.
    const QString refused = QStringLiteral("Set Now (Analog Input Max) wrote nothing (it sets registers %1 and %2 of "
                                           "the Devicenet card to %3 and %4)")
                                .arg(kAnalogMaxLowRegister)
                                .arg(kAnalogMaxHighRegister)
                                .arg(kAnalogMaxLow)
                                .arg(kAnalogMaxHigh);
    // This writes two fixed bytes and nothing from the page's controls, so it asks PassToWriteCard
    // where the Send and the serial number ask PassToSendShown.
    if (Busy() || !PassToWriteCard(WriteChannel(), refused)) return;
    EnableDeviceNetControls(false);
    if (LinkGate::Confirm(QStringLiteral("You are about to setup the analog input max\r\n\r\nContinue?"), MsgButtons::YesNo,
                          QStringLiteral("Program New analog input max?"), MsgIcon::Critical, 1)) {
        const auto channel = static_cast<CommFuncs::Integer>(WriteChannel());
        // The low byte goes first, and && skips the high byte if the low one was not echoed. The
        // maximum is recorded below only when both were.
        const bool echoed =
            CommFuncs::PokeOption(kAnalogMaxLowRegister, kAnalogMaxLow, kOptionOneBytePoke, channel) &&
            CommFuncs::PokeOption(kAnalogMaxHighRegister, kAnalogMaxHigh, kOptionOneBytePoke, channel);
        if (echoed) {
            // Registers 66 and 67 hold the maximum now, as a read gives them.
            const auto take = [](OptionCardSettings& card) {
                OptionCardWrites::TakeRegister(OptionTypeBits::DeviceNet, kAnalogMaxHighRegister, kAnalogMaxHigh, card);
                OptionCardWrites::TakeRegister(OptionTypeBits::DeviceNet, kAnalogMaxLowRegister, kAnalogMaxLow, card);
            };
            EditCard(take);
            TakeSent(channel, take);
            lblAlert->setText(QStringLiteral("Analog Input Max set"));
        } else {
            reportNoResponse();
        }
    }
    EnableDeviceNetControls(true);
}
