/*
 * Builds and runs the settings page of a fieldbus option card on top of OptionPageBase. The
 * settings are handled as numbered 16-bit words: DisplayOptionSettings spreads the words over the
 * controls, and the handlers set up in connectControls write a changed control back through
 * setWord. ListFilling marks the parts of the fill that must not be stored as if the user had made
 * them. The type text in lbltype steers the layout, the choices allowed and the words that
 * cmdSendToZR_Click writes to the module.
 */
#include "app/pages/settingtool/frmVeskOption.h"

#include <QSignalBlocker>

#include "app/common/GetAndSaveSettings.h"
#include "app/common/OptionDefs.h"
#include "app/common/PageOpenFlags.h"
#include "app/common/SessionState.h"
#include "app/common/UserDefs.h"
#include "app/common/UtilityFuncs.h"
#include "app/comms/CommFuncs.h"
#include "app/comms/LinkGate.h"
#include "app/links/NumberBox.h"
#include "app/links/AfterControlAction.h"
#include "app/pages/options/AddressBoxes.h"
#include "app/pages/options/OptionCardWrites.h"
#include "app/pages/options/OptionPageRules.h"
#include "app/pages/options/OptionPageWidgets.h"
#include "app/pages/settingtool/VeskOptionRules.h"
#include "platform/MsgBox.h"

using namespace OptionPageWidgets;
using namespace VeskOptionRules;

namespace {

const OptionPageBase::Card kVeskCard{"frmVeskOption",
                                     "Vesk Option",
                                     "Tazmek ZR-KESTRIX",
                                     OptionCards::Kind::Vesk,
                                     "VeskOption.htm",
                                     false,
                                     &OptionCardSettings::VeskBusAuxInputMask,
                                     nullptr,
                                     nullptr,
                                     false};

OptionCardSettings& veskOptionSettings() { return OptionDefs::Settings; }

// The page is taller than the other option pages: its actuator-response frame stands below the
// network settings, as the module's own form places them; kHeaderDrop moves the form's places
// below the page's header and alert line.
constexpr int kVeskFormHeight = 8760;
constexpr int kHeaderDrop = 255;
constexpr int kNetworkWidth = 3240;
// The first column starts right of the Main Menu label, which the tall response frame would reach.
constexpr int kColumnA = 2100;
constexpr int kColumnAWidth = 3450;
// Derived so that a wider first column pushes the second along: 2100 + 3450 + 90 = 5640 twips.
constexpr int kColumnB = kColumnA + kColumnAWidth + 90;

QString withUnit(int value, const char* unit) { return QString::number(value) + QLatin1String(unit); }

}  // namespace

frmVeskOption::frmVeskOption(QWidget* parent)
    : OptionPageBase(PageOpenFlags::VeskOptionPageOpen, kVeskCard, parent) {
    setFixedHeight(platform::Twips(kVeskFormHeight));
    // Building comes first because connectControls uses the control pointers; Form_Load runs last,
    // with controls and handlers in place.
    buildLayout();
    connectControls();
    Form_Load();
}

void frmVeskOption::buildLayout() {
    buildColumnA();
    buildColumnB();
    buildColumnC();
}

// Network settings, GSD, common address, then the actuator response.
void frmVeskOption::buildColumnA() {
    fraNetSetting = frame(this, QStringLiteral("fraNetSetting"), QStringLiteral("Network Settings"), kColumnA, 600,
                          kNetworkWidth, 2200);
    // The shared helper builds the address and baud rate rows and hands the controls back. The
    // address limits, 1 to 247 or 01 to F7 in hex, must stay the same as those given to
    // AddressBoxes in connectControls.
    const NetworkRows network =
        networkRows(fraNetSetting, {"txtVskBusAddDec", "udnVskBusAdd", "txtVskBusAddHex", "1-247", "01-F7", 1, 247});
    txtVskBusAddDec = network.decimal;
    udnVskBusAdd = network.upDown;
    txtVskBusAddHex = network.hex;
    cbBaudRate = network.baudRate;
    // Found by the name the helper gave it and then renamed; if the helper's name changed, the
    // pointer would be null on the next line.
    Label2 = fraNetSetting->findChild<QLabel*>(QStringLiteral("lblBaudRate"));
    Label2->setObjectName(QStringLiteral("Label2"));
    label(fraNetSetting, QStringLiteral("lblParity"), QStringLiteral("Parity:"), 120, 1470, 1080);
    cboParity = dropDownList(fraNetSetting, QStringLiteral("cboParity"), 1260, 1440, 1440);
    label(fraNetSetting, QStringLiteral("lblStopBits"), QStringLiteral("Stop Bits:"), 120, 1830, 1080);
    cboStopBit = dropDownList(fraNetSetting, QStringLiteral("cboStopBit"), 1260, 1800, 1440);
    // The Profibus ID takes the baud rate's row (the two are never shown together).
    lblidprof_2 = label(fraNetSetting, QStringLiteral("lblidprof_2"), QStringLiteral("Profibus ID"), 120, 930, 1080);
    txtProfibusID = textBox(fraNetSetting, QStringLiteral("txtProfibusID"), QStringLiteral("1"), 1260, 900, 1440);

    // This frame starts at 1935, inside the 2200 twips the network frame is first given (600 to
    // 2800). ArrangeForFieldbusType settles it by resizing the network frame and showing this one
    // just for layouts with profibusShown.
    fraGSD = frame(this, QStringLiteral("fraGSD"), QStringLiteral("GSD"), kColumnA, 1935, kNetworkWidth, 720);
    OptGSD[0] = option(fraGSD, QStringLiteral("OptGSD_0"), QStringLiteral("Lock GSD"), 120, 330, 1440);
    OptGSD[1] = option(fraGSD, QStringLiteral("OptGSD_1"), QStringLiteral("Unlock GSD"), 1620, 330, 1500);
    fraCommAdd =
        frame(this, QStringLiteral("fraCommAdd"), QStringLiteral("Common Address"), kColumnA, 2715, kNetworkWidth, 720);
    optComAdd[0] = option(fraCommAdd, QStringLiteral("optComAdd_0"), QStringLiteral("SR"), 120, 330, 1440);
    optComAdd[1] = option(fraCommAdd, QStringLiteral("optComAdd_1"), QStringLiteral("FR"), 1620, 330, 1440);

    BuildActuatorResponse(kColumnA, 2595 + kHeaderDrop, kColumnAWidth, 4935, FieldbusResponseRows());
}

// Versions, actuator details, loss of bus comms, limited-range positioning, analogue input.
void frmVeskOption::buildColumnB() {
    fraVersion = frame(this, QStringLiteral("fraVersion"), QStringLiteral(" Fieldbus Type"), kColumnB, 600,
                       kColumn3Width, 1500);
    label(fraVersion, QStringLiteral("lblTypeCaption"), QStringLiteral("Type"), 120, 300, 900);
    // More than a caption: isModbusType, LayoutFor, PnicText and SendWords take the fieldbus type
    // from this text, so what is written here decides how the page behaves.
    lbltype = label(fraVersion, QStringLiteral("lbltype"), QString(), 1080, 300, kColumn3Width - 1200);
    label(fraVersion, QStringLiteral("lblVersionCaption"), QStringLiteral("Base Board Sotware Version"), 120, 600, 2400);
    lblversion = label(fraVersion, QStringLiteral("lblversion"), QString(), 2520, 600, kColumn3Width - 2640);
    label(fraVersion, QStringLiteral("lblPNICCaption"), QStringLiteral("Mezzanine Board Software Version"), 120, 900,
          kColumn3Width - 240);
    lblPNIC = label(fraVersion, QStringLiteral("lblPNIC"), QString(), 120, 1170, kColumn3Width - 240);

    fraActuator = frame(this, QStringLiteral("fraActuator"), QStringLiteral("Actuator Details"), kColumnB, 2160,
                        kColumn3Width, 1080);
    label(fraActuator, QStringLiteral("lblTag"), QStringLiteral("Tag"), 120, 330, 600);
    txtTag = textBox(fraActuator, QStringLiteral("txtTag"), QString(), 720, 300, kColumn3Width - 840);
    txtTag->setMaxLength(12);
    label(fraActuator, QStringLiteral("lblActType"), QStringLiteral("Type"), 120, 720, 600);
    cboActtype = dropDownList(fraActuator, QStringLiteral("cboActtype"), 720, 690, kColumn3Width - 840);
    cboActtype->addItems(ActuatorTypeItems());
    // No type chosen yet. StoreOptionControls leaves the type byte of word 46 alone while the
    // index is negative.
    cboActtype->setCurrentIndex(-1);

    // The frames of this column stand 60 twips apart, with the places worked out by hand: 3300 +
    // 2340 = 5640, so the next starts at 5700, and 5700 + 1560 = 7260 puts the last at 7320. A
    // change of one height shifts those below it.
    BuildLossOfComms(kColumnB, 3300, kColumn3Width, 2340, 1600);
    BuildLimitedRange(kColumnB, 5700, kColumn3Width, 1560);

    fraAnInpMax = frame(this, QStringLiteral("fraAnInpMax"), QStringLiteral("Analogue Input Max"), kColumnB, 7320,
                        kColumn3Width, 780);
    cmdAnaInpMax = button(fraAnInpMax, QStringLiteral("cmdAnaInpMax"), QStringLiteral("Calibrate Analogue Input Max"),
                          120, 270, kColumn3Width - 240, 405);
}

// Aux inputs, partial stroke, datalogger, input D4.
void frmVeskOption::buildColumnC() {
    BuildAuxInputs(kColumn4, 600, kColumn4Width, 2400);

    fraPartial = frame(this, QStringLiteral("fraPartial"), QStringLiteral("Partial Stroke positioning"), kColumn4, 3060,
                       kColumn4Width, 1920);
    const SliderRow position = sliderRow(fraPartial, kColumn4Width, 300,
                                         {"Position:", "hsbPartialPos", "lblpos", 100, 1, 0, "0%", "0%", "100%"});
    // The limit 32767 is the largest value of 15 bits; bit 15 of word 49 belongs to the Close
    // Limit and Open Limit choice.
    const SliderRow timer = sliderRow(fraPartial, kColumn4Width, 300 + kSliderRowPitch,
                                      {"Timer:", "hsbPartialTimer", "lblPartialTimer", 32767, 1, 100, "0%", "0s", "32767s"});
    std::tie(hsbPartialPos, lblpos) = std::pair(position.bar, position.value);
    std::tie(hsbPartialTimer, lblPartialTimer) = std::pair(timer.bar, timer.value);
    // "32767s" needs a little more room than the usual end text.
    if (auto* maxText = fraPartial->findChild<QLabel*>(QStringLiteral("hsbPartialTimer_Max")))
        maxText->setGeometry(platform::TwipsRect(kColumn4Width - 780, 300 + kSliderRowPitch + 270, 660, 255));
    // The bar ends 840 twips short of the frame's width (660 - 1500), and the widened end text
    // starts 780 short, which leaves 60 between them.
    hsbPartialTimer->setGeometry(platform::TwipsRect(660, 300 + kSliderRowPitch + 270, kColumn4Width - 1500, 255));
    OptPart[0] = option(fraPartial, QStringLiteral("OptPart_0"), QStringLiteral("Close Limit"), 120, 1560, 1260);
    OptPart[1] = option(fraPartial, QStringLiteral("OptPart_1"), QStringLiteral("Open Limit"), 1440, 1560, 1260);

    fraData_1 = frame(this, QStringLiteral("fraData_1"), QStringLiteral("Datalogger"), kColumn4, 5040, kColumn4Width,
                      660);
    optdata[0] = option(fraData_1, QStringLiteral("optdata_0"), QStringLiteral("Enable"), 120, 300, 1260);
    optdata[1] = option(fraData_1, QStringLiteral("optdata_1"), QStringLiteral("Disable"), 1440, 300, 1260);

    BuildEsdChoice(kColumn4, 5760, kColumn4Width, 960);
    fraESDDis->setObjectName(QStringLiteral("fraESD_0"));
}

void frmVeskOption::connectControls() {
    const auto tenths = [](int v) { return OptionPageRules::TenthsPercentText(v); };
    const auto seconds = [](int v) { return withUnit(v, "s"); };
    const auto percent = [](int v) { return withUnit(v, "%"); };
    // Gives a slider its store step: the slider's value becomes the whole of word w. Words 48 and
    // 49 carry bits outside the slider's value and so are connected apart, below the table.
    const auto storeWord = [this](int w) { return [this, w](int v) { setWord(w, v); }; };
    const std::tuple<QScrollBar*, QLabel*, std::function<QString(int)>, int> sliders[] = {
        {hsbPLowSet, lblPLowSet, percent, 2},       {hsbPHighSet, lblPHighSet, percent, 3},
        {hsbDeadband, lblDeadband, tenths, 4},      {hsbMIT, lblMIT, seconds, 5},
        {hsbTimeout, lblTimeout, seconds, 10},      {hsbPosition, lblPosition, percent, 11},
        {hsbSloMoRange, lblSloModeRange, percent, 12}, {hsbJamTimer, lblJamTimer, seconds, 14},
        {hsbMoveDetector, lblMoveDetector, percent, 15}, {hsbWatchdog, lblWatchdog, seconds, 17},
        {hsbHyst, lblHysteresis, tenths, 21},
    };
    for (const auto& [bar, text, format, w] : sliders) ConnectSlider(bar, text, format, storeWord(w));
    // The position is the low byte: with 0x1200 in word 48, moving to 50 stores 0x1232 and keeps
    // the upper byte.
    ConnectSlider(hsbPartialPos, lblpos, percent, [this](int v) { setWord(48, (word(48) & 0xFF00) | v); });
    ConnectSlider(hsbPartialTimer, lblPartialTimer, seconds,
                  [this](int v) { setWord(49, PartialTimerWord(word(49), v)); });

    // Button 0 of a pair stands for a clear bit, button 1 for a set one. The word and bit numbers
    // here must match the selectBit calls in DisplayOptionSettings.
    connectBit(optChannel, 18, 0);
    connectBit(optdata, 18, 1);
    connectBit(OptGSD, 51, 0);
    connectBit(optComAdd, 51, 1);
    connectBit(OptPart, 49, 15);

    // currentIndexChanged also fires when code changes a list, which is why the handlers test
    // ListFilling. Parity and stop bits share one handler because they share word 9.
    connect(cboSigLoss, &QComboBox::currentIndexChanged, this, &frmVeskOption::cboSigLoss_Click);
    connect(cbBaudRate, &QComboBox::currentIndexChanged, this, &frmVeskOption::cbBaudRate_Click);
    connect(cboParity, &QComboBox::currentIndexChanged, this, &frmVeskOption::cboParity_Click);
    connect(cboStopBit, &QComboBox::currentIndexChanged, this, &frmVeskOption::cboParity_Click);
    connect(cmdAnaInpMax, &QPushButton::clicked, this, &frmVeskOption::cmdAnaInpMax_Click);
    address_ = new AddressBoxes(
        txtVskBusAddDec, udnVskBusAdd, txtVskBusAddHex, 1, 247, true,
        [this](int v) { setWord(6, v); }, [this] { ShowSettingsChanged(); },
        this, {cmdSendToZR, cmdSave});
    // The ID goes out with Send and into a file with Save; the tag is text.
    NumberBox::Attach(txtProfibusID, ProfibusIdRule(), {cmdSendToZR, cmdSave});
    NumberBox::MarkAsText(txtTag);
}

void frmVeskOption::connectBit(const std::array<QRadioButton*, 2>& group, int w, int bit) {
    for (int i = 0; i < 2; ++i) {
        // A switch toggles both buttons, one off and one on; testing on stores the choice once.
        // Choosing optdata_1 with 0x0001 in word 18 sets bit 1 and gives 0x0003.
        connect(group[std::size_t(i)], &QRadioButton::toggled, this, [this, w, bit, i](bool on) {
            if (on && !ListFilling) setWord(w, WithBit(word(w), bit, i == 1));
        });
    }
}

void frmVeskOption::selectBit(const std::array<QRadioButton*, 2>& group, int w, int bit) {
    group[(word(w) >> bit) & 1]->setChecked(true);
}

QList<QWidget*> frmVeskOption::BusyFrames() const {
    return {cmdAnaInpMax, cmdPrintScreen, cmdSave,    cmdLoad,       fraVersion,     fraResponse, fraGSD,
            fraCommAdd,   fraData_1,      fraLossComms, fraAnInpMax, fraNetSetting, fraLimRangePos, fraActuator,
            fraPartial};
}

QList<QWidget*> frmVeskOption::PageSettingControls() const {
    return {lbltype,       lblversion,    lblPNIC,         txtTag,        cboActtype,    txtVskBusAddDec,
            txtVskBusAddHex, udnVskBusAdd, cbBaudRate,     cboParity,     cboStopBit,    txtProfibusID,
            OptGSD[0],     OptGSD[1],     optComAdd[0],    optComAdd[1],  optdata[0],    optdata[1],
            hsbPartialPos, hsbPartialTimer, lblpos,        lblPartialTimer, OptPart[0],  OptPart[1]};
}

bool frmVeskOption::isModbusType() const { return lbltype->text() == QLatin1String("Modbus"); }

void frmVeskOption::setWord(int w, int value) {
    EditCard([w, value](OptionCardSettings& s) { SetWord(s, w, std::uint16_t(value)); });
}

// --- Load, lists, layout ---

void frmVeskOption::FillPageLists() {
    cboSigLoss->clear();
    FillOptionLists();
}

void frmVeskOption::FillOptionLists() {
    const std::pair<QComboBox*, QStringList> lists[] = {
        {cboSigLoss, VeskOptionRules::LossItems()}, {cbBaudRate, BaudItems()}, {cboParity, ParityItems()}, {cboStopBit, StopBitItems()}};
    for (const auto& [list, items] : lists) {
        // Clearing and refilling move the current index and so fire the list handlers;
        // DisplayOptionSettings sets ListFilling around its call to keep the defaults chosen below
        // out of the card.
        list->clear();
        list->addItems(items);
    }
    cboSigLoss->setCurrentIndex(0);
    cbBaudRate->setCurrentIndex(kBaudDefaultIndex);
    cboParity->setCurrentIndex(0);
    cboStopBit->setCurrentIndex(0);
}

LinkGate::Origin frmVeskOption::ShowStartValues() {
    // Values count as held when there is a configuration file path or loaded settings. Without
    // either, the fill is skipped, the layout is still arranged, and a default origin is returned.
    const bool held = !SessionState::ConfigFilePath.isEmpty() || GetAndSaveSettings::SettingsLoaded;
    if (held) DisplayOptionSettings();
    ArrangeForFieldbusType();
    return held ? LinkGate::OriginOfCard(CardKind()) : LinkGate::Origin();
}

void frmVeskOption::ArrangeForFieldbusType() {
    const Layout layout = LayoutFor(lbltype->text());
    fraNetSetting->setVisible(layout.networkShown);
    // The size must be set before the loop, which compares a child's lower edge with the frame's
    // height.
    fraNetSetting->setFixedSize(platform::Twips(kNetworkWidth), platform::Twips(layout.networkHeight));
    // Rows below the frame's edge are out of view: hidden, so nothing lies outside its frame.
    for (QWidget* child : fraNetSetting->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->setVisible(child->geometry().bottom() < fraNetSetting->height());
    // Has to follow the loop: that has just shown every child that fits, the baud rate and
    // Profibus ID rows alike, though they occupy the same place.
    Label2->setVisible(layout.baudShown);
    cbBaudRate->setVisible(layout.baudShown);
    for (QWidget* w : std::initializer_list<QWidget*>{fraGSD, fraCommAdd, lblidprof_2, txtProfibusID})
        w->setVisible(layout.profibusShown);
    fraResponse->move(fraResponse->x(), platform::Twips(layout.responseTop + kHeaderDrop));
    fraAnInpMax->setVisible(layout.analogueShown);
    ApplyUserAccess();
}

void frmVeskOption::ApplyUserAccess() {
    // Read-only stops typing but not setText, so a fill still updates the ID for a user who may
    // not change it.
    const IdBoxLook look = IdBoxFor(UserDefs::CurrentUserType);
    txtProfibusID->setReadOnly(look.lock);
    txtProfibusID->setToolTip(look.toolTip);
    txtProfibusID->setStyleSheet(QStringLiteral("QLineEdit { color: %1; background-color: %2; }")
                                     .arg(look.text.name(), look.back.name()));
}

// --- The fill ---

void frmVeskOption::DisplayOptionSettings() {
    const OptionCardSettings& s = veskOptionSettings();
    // Done first because the layout and the PnicText call below read lbltype. A code without a
    // name leaves the text that was there.
    if (const auto type = FieldbusTypeName(word(47) & 0xFF)) lbltype->setText(*type);
    ArrangeForFieldbusType();
    txtProfibusID->setText(ProfibusIdText(word(54)));
    lblversion->setText(BaseBoardVersion(OptionCards::FoundSlots(), OptionDefs::OptionSoftwareVersion,
                                         OptionDefs::OptionSlot5SoftwareVersion));
    lblPNIC->setText(PnicText(s, lbltype->text()));
    txtTag->setText(WordsText(s, 22));
    if (const auto type = ActuatorTypeIndex(word(46) & 0xFF)) cboActtype->setCurrentIndex(*type);
    ListFilling = true;
    FillOptionLists();
    ListFilling = false;
    setIfInRange(hsbDeadband, word(4));
    setIfInRange(hsbMIT, word(5));
    setIfInRange(hsbTimeout, word(10));
    address_->Show(word(6));  // 0 or above 247: pulled into range with a beep
    // Without the flag, a change of the stop bit entry would run cboParity_Click, which writes
    // word 9 with the parity still at entry 0 and so wipes the parity bits before the next lines
    // read them.
    ListFilling = true;
    cboStopBit->setCurrentIndex(word(9) & 1);
    // Bit 0 is the stop bit entry and bits 1 and 2 the parity: 5 gives stop entry 1 and parity (5
    // & 6) / 2 = 2. A parity past the end of the list leaves entry 0.
    const int parity = (word(9) & 6) / 2;
    if (parity < cboParity->count()) cboParity->setCurrentIndex(parity);
    ListFilling = false;
    setIfInRange(hsbPLowSet, word(2));
    setIfInRange(hsbPHighSet, word(3));
    ListFilling = true;
    selectBit(optChannel, 18, 0);
    selectBit(optdata, 18, 1);
    selectBit(OptGSD, 51, 0);
    selectBit(optComAdd, 51, 1);
    // Bit 15 is masked off: 0x8064 sets the timer to 100, and the selectBit call that follows
    // checks OptPart[1].
    hsbPartialTimer->setValue(word(49) & 0x7FFF);
    selectBit(OptPart, 49, 15);
    ListFilling = false;
    setIfInRange(hsbPosition, word(11));
    setIfInRange(hsbHyst, word(21));
    setIfInRange(hsbSloMoRange, word(12) & 0xFF);
    setIfInRange(hsbJamTimer, word(14));
    setIfInRange(hsbMoveDetector, word(15));
    setIfInRange(hsbWatchdog, word(17));
    setIfInRange(hsbPartialPos, word(48) & 0xFF);
    // With the list flag clear: a change of entry stores the entry's code.
    cbBaudRate->setCurrentIndex(BaudIndexForCode(word(7)));
    // A code without an entry leaves the first one showing. A changed entry runs cboSigLoss_Click,
    // which needs the fieldbus type already in lbltype.
    if (const auto loss = LossIndexForCode(word(1))) cboSigLoss->setCurrentIndex(*loss);
    ShowAuxInputs();
}

// --- List handlers ---

void frmVeskOption::cboSigLoss_Click() {
    if (ListFilling) return;
    const int index = cboSigLoss->currentIndex();
    if (index < 0) return;
    // Which codes are allowed depends on the fieldbus type. A refused entry stores nothing, so
    // word 1 keeps its earlier code; the message text is made now and carried into the delayed
    // box.
    if (const auto code = LossCodeForIndex(index, isModbusType()))
        setWord(1, *code);
    else  // shown once the list has closed, so no wheel or key keeps moving it behind the box
        AfterControlAction::Show(this, [text = LossRefusalText(index, isModbusType())] {
            platform::MsgBox(text, platform::MsgButtons::Ok, QStringLiteral("Invalid Option Selected"),
                             platform::MsgIcon::Critical);
        });
    ShowSettingsChanged();
}

void frmVeskOption::cbBaudRate_Click() {
    if (ListFilling) return;
    // Codes count from 1, so entry 0 stores 1.
    setWord(7, cbBaudRate->currentIndex() + 1);
    ShowSettingsChanged();
}

void frmVeskOption::cboParity_Click() {
    // An empty list has index -1: without the test, parity -1 and stop entry 0 would store -2 as
    // 0xFFFE. Otherwise the two pack into one value, stop entry 0 and parity entry 1 giving 2.
    if (ListFilling || cboParity->currentIndex() < 0 || cboStopBit->currentIndex() < 0) return;
    setWord(9, cboStopBit->currentIndex() + 2 * cboParity->currentIndex());
    ShowSettingsChanged();
}

// --- Send Settings and calibration ---

bool frmVeskOption::StoreOptionControls() {
    // The ID is checked before anything is stored, so false means this method left the card as it
    // was.
    const auto id = ProfibusIdFromText(txtProfibusID->text());
    if (!id) return false;
    // The type is the low byte of word 46; the high byte is carried over unchanged.
    if (cboActtype->currentIndex() >= 0)
        setWord(46, (word(46) & 0xFF00) | ActuatorTypeCode(cboActtype->currentIndex()));
    EditCard([tag = txtTag->text()](OptionCardSettings& s) { StoreTag(s, tag); });
    setWord(54, *id);
    return true;
}

void frmVeskOption::CollectShownSettings() {
    StoreOptionControls();  // Send and Save have refused an ID that is not hex before
    CollectShownCard();
}

void frmVeskOption::cmdSendToZR_Click() {
    using namespace platform;
    // The checks come before the question, and the controls are locked after it, so the early
    // returns have nothing to unlock.
    if (Busy() || !PassToSendShown()) return;
    if (!NumberBox::AllAccepted(this, cmdSendToZR)) return;
    if (!LinkGate::Confirm(QStringLiteral("This Operation will update the ZR actuator configuration with these settings. Continue?"),
                           MsgButtons::YesNo, QStringLiteral("Warning - About to modify Actuator Settings!"), MsgIcon::Critical,
                           1))
        return;
    EnableOptionControls(false);
    lblAlert->setText(QStringLiteral("Sending Data To ZR..."));
    const auto channel = CommFuncs::Byte(WriteChannel());
    // One snapshot serves the whole send: the words written to the module and those recorded
    // through TakeSent come from the same copy.
    const OptionCardSettings s = SettingsToSend();
    const std::vector<int> words = SendWords(lbltype->text(), UserDefs::CurrentUserType);
    bool ok = true;
    // A word goes out as low byte then high byte, 0x1234 as 0x34 and 0x12. The first failure ends
    // the loop; words written before it stay in the module but are not passed to TakeSent.
    for (const int w : words) {
        const std::uint16_t value = SentWord(s, w);
        ok = CommFuncs::PokeOptionEepromWord(channel, CommFuncs::Byte(w), CommFuncs::Byte(value & 0xFF),
                                             CommFuncs::Byte(value >> 8));
        if (!ok) break;
    }
    if (ok && !words.empty()) {
        TakeSent(channel, [&](OptionCardSettings& card) {
            for (const int w : words) OptionCardWrites::TakeVeskWord(w, SentWord(s, w), card);
        });
    }
    EnableOptionControls(true);
    if (!ok)
        lblAlert->setText(QStringLiteral("ZR Communications Error"));
    else if (words.empty())  // a type without settings: say so rather than report an update
        lblAlert->setText(QStringLiteral("Nothing Sent - no settings for fieldbus type %1")
                              .arg(lbltype->text().isEmpty() ? QStringLiteral("(none)") : lbltype->text()));
    else
        lblAlert->setText(QStringLiteral("ZR Settings Updated"));
}

void frmVeskOption::cmdAnaInpMax_Click() {
    if (Busy()) return;
    // The register is the module's: written only into a Vesk module found over this link, the
    // one the page's Get read, and not while the page shows a file that gave none of its settings.
    const int channel = WriteChannel();
    if (!PassToWriteCard(channel, CalibrateRefusedText())) return;
    EnableOptionControls(false);
    // Writes a register, not one of the card's numbered words, so there is nothing to record
    // afterwards. The alert line changes here on failure alone.
    if (!CommFuncs::PokeOption(kCalibrateRegister, kCalibrateValue, 0x33, channel))
        lblAlert->setText(QStringLiteral("ZR Communications Error"));
    EnableOptionControls(true);
}
