#include "app/pages/eeprom/frmTorqueCal.h"

#include <QFileInfo>
#include <algorithm>

#include "app/common/ConfigControlSettings.h"
#include "app/common/EEPromDatDefs.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/common/Language.h"
#include "app/common/SessionState.h"
#include "app/common/UtilityFuncs.h"
#include "app/comms/LinkGate.h"
#include "app/config/ConfigFile.h"
#include "app/config/SettingsPacking.h"
#include "app/links/NumberBox.h"
#include "app/pages/configuration/ConfigPageStore.h"
#include "app/pages/configuration/UcfFileDialog.h"
#include "app/pages/eeprom/BarCodeCalibration.h"
#include "app/pages/eeprom/CalibrationWindow.h"
#include "app/session/HelpPages.h"
#include "app/session/PlacedControls.h"
#include "platform/MsgBox.h"
#include "platform/Twips.h"

using platform::TwipsRect;
using PlacedControls::placed;

namespace {

const QString kTorqueCalTitle = QStringLiteral("ZR-Kestrix");

// Layout in twips: six value rows, the two calculation inputs below them, the buttons on the right.
constexpr int kRowTop = 240;
constexpr int kRowStep = 400;
constexpr int kLabelWidth = 2700;
constexpr int kBoxLeft = 2880;
constexpr int kBoxWidth = 1000;
constexpr int kBoxHeight = 315;
constexpr int kButtonLeft = 4800;
constexpr int kButtonWidth = 2280;
constexpr int kButtonHeight = 375;

QString langText(int index) { return language::LangText[std::size_t(index)]; }

// What a refused Save asks for: the configuration and the six values got together.
const QString kCalibrationReadCommands =
    QStringLiteral("Get Settings, then Get Calibration Values (or Load Calibration Values)");

}  // namespace

frmTorqueCal::frmTorqueCal(QLabel* statusLabel, QWidget* parent)
    : CalibrationWindow(QStringLiteral("Torque Calibration"), 7200, 4320, parent), status_(statusLabel) {
    setObjectName(QStringLiteral("frmTorqueCal"));
    buildControls();
}

void frmTorqueCal::buildControls() {
    struct Row {
        QLabel** label;
        QLineEdit** box;
        const char* labelName;
        const char* boxName;
        const char* caption;
        const char* text;
    };
    const Row rows[] = {
        {&lblCLOffset, &txtCLOffset, "lblCLOffset", "txtCLOffset", "Clockwise Offset (0-65535)", "0"},
        {&lblACLOffset, &txtACLOffset, "lblACLOffset", "txtACLOffset", "Anti-Clockwise Offset (0-65535)", "0"},
        {&lblCLScale, &txtCLScale, "lblCLScale", "txtCLScale", "Clockwise Scale (0-255)", "0"},
        {&lblACLScale, &txtACLScale, "lblACLScale", "txtACLScale", "Anti-Clockwise Scale (0-255)", "0"},
        {&lblNormal, &txtNormal, "lblNormal", "txtNormal", "Normalisation Factor (0-255)", "0"},
        {&lblGain, &txtGain, "lblGain", "txtGain", "ADC Gain selection (0,1,2,3)", "1"},
        {&lblBarCode, &txtBarCode, "lblBarCode", "txtBarCode", "Torque transducer bar-code number", ""},
        {&lblThrust, &txtThrust, "lblThrust", "txtThrust", "Rated Wormshaft Thrust (lbf)", "0"},
    };
    int top = kRowTop;
    for (const Row& row : rows) {
        if (row.box == &txtBarCode) top += kRowStep / 2;  // the calculation's inputs stand apart
        *row.label = placed(new QLabel(QString::fromLatin1(row.caption), this), row.labelName,
                            TwipsRect(120, top + 30, kLabelWidth, 255));
        const int width = row.box == &txtBarCode ? kButtonLeft - 120 - kBoxLeft : kBoxWidth;
        *row.box = placed(new QLineEdit(QString::fromLatin1(row.text), this), row.boxName,
                          TwipsRect(kBoxLeft, top, width, kBoxHeight));
        top += kRowStep;
    }

    const auto button = [this](const char* name, const char* caption, int buttonTop) {
        auto* b = placed(new QPushButton(QString::fromLatin1(caption), this), name,
                         TwipsRect(kButtonLeft, buttonTop, kButtonWidth, kButtonHeight));
        b->setAutoDefault(false);  // Enter in a box does nothing
        return b;
    };
    cmdGet = button("cmdGet", "&Get Calibration Values", kRowTop);
    cmdSend = button("cmdSend", "&Set Calibration Values", kRowTop + 480);
    CmdLoad = button("CmdLoad", "&Load Calibration Values", kRowTop + 960);
    cmdSave = button("cmdSave", "&Save Calibration Values", kRowTop + 1440);
    cmdCalc = button("cmdCalc", "&Calculate", kRowTop + 6 * kRowStep + kRowStep / 2);
    cmdExit = button("cmdExit", "&Exit", 3720);

    imgHelp = makeHelpImage(120, 3660);

    // Set and Save take the six values whole: a box that holds anything else is refused, with
    // its name and range, before anything is written. Calculate reads the normalisation, the
    // gain and the thrust the same way before it computes.
    const std::pair<QLineEdit*, NumberEntry::Rule> values[] = {
        {txtCLOffset, TorqueCal::OffsetRule(true)},  {txtACLOffset, TorqueCal::OffsetRule(false)},
        {txtCLScale, TorqueCal::ScaleRule(true)},    {txtACLScale, TorqueCal::ScaleRule(false)}};
    for (const auto& [box, rule] : values) NumberBox::Attach(box, rule, {cmdSend, cmdSave});
    NumberBox::Attach(txtNormal, TorqueCal::NormalisationRule(), {cmdSend, cmdSave, cmdCalc});
    NumberBox::Attach(txtGain, TorqueCal::GainRule(), {cmdSend, cmdSave, cmdCalc});
    NumberBox::Attach(txtThrust, BarCodeCalibration::ThrustRule(), {cmdCalc});
    NumberBox::MarkAsText(txtBarCode);  // a code, read character by character
    // What the user types into one of the six boxes is the user's own value.
    for (QLineEdit* box : calibrationBoxes())
        connect(box, &QLineEdit::textEdited, this, [this, box] { chosen_.insert(box); });
    connect(cmdGet, &QPushButton::clicked, this, &frmTorqueCal::cmdGet_Click);
    connect(cmdSend, &QPushButton::clicked, this, &frmTorqueCal::cmdSend_Click);
    connect(CmdLoad, &QPushButton::clicked, this, &frmTorqueCal::CmdLoad_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmTorqueCal::cmdSave_Click);
    connect(cmdCalc, &QPushButton::clicked, this, &frmTorqueCal::cmdCalc_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmTorqueCal::cmdExit_Click);
    connect(imgHelp, &ClickLabel::clicked, this, &frmTorqueCal::imgHelp_Click);
}

// --- Helpers ---

void frmTorqueCal::ShowCalibrationValues() {
    const TorqueCal::CalibrationTexts texts = TorqueCal::TextsOf(values_);
    txtCLOffset->setText(texts.clOffset);
    txtACLScale->setText(texts.aclScale);
    txtCLScale->setText(texts.clScale);
    txtNormal->setText(texts.normalisation);
    txtGain->setText(texts.adcGain);
    txtACLOffset->setText(texts.aclOffset);
}

void frmTorqueCal::EnableCalibrationButtons(bool enabled) {
    for (QPushButton* b : {cmdExit, cmdGet, cmdSend, cmdCalc, CmdLoad, cmdSave}) b->setEnabled(enabled);
}

void frmTorqueCal::setCommandsBusy(bool busy) {
    EnableCalibrationButtons(!busy);
    setBusy(busy);
}

void frmTorqueCal::LoadCalibrationFromImage() {
    values_ = TorqueCal::CalibrationFromImage(EEPromDatDefs::EEPROMImage);
    filledWith(LinkGate::OriginOf(LinkGate::Read::EepromImage));
    ShowCalibrationValues();
}

std::array<QLineEdit*, 6> frmTorqueCal::calibrationBoxes() const {
    return {txtCLOffset, txtACLOffset, txtCLScale, txtACLScale, txtNormal, txtGain};
}

void frmTorqueCal::filledWith(LinkGate::Origin origin) {
    origin_ = origin;
    chosen_.clear();
    // The six values go into a file with the configuration in memory: its settings, option cards
    // and version, and the image beside them, which may be another source's (an image read over
    // this link beside a file's settings); the Save's gate refuses that join.
    held_ = HeldConfiguration::FromMemory(LinkGate::OriginOf(LinkGate::Read::Settings));
}

bool frmTorqueCal::allChosen() const {
    const auto boxes = calibrationBoxes();
    return std::all_of(boxes.begin(), boxes.end(), [this](QLineEdit* b) { return chosen_.contains(b); });
}

LinkGate::Origin frmTorqueCal::valuesOrigin() const { return allChosen() ? LinkGate::Origin() : origin_; }

QStringList frmTorqueCal::defaultBoxes() const {
    QStringList named;
    if (origin_ != LinkGate::Origin()) return named;  // filled: every box holds a value of its source
    for (QLineEdit* box : calibrationBoxes())
        if (!chosen_.contains(box)) named << NumberBox::RuleOf(box)->box;
    return named;
}

bool frmTorqueCal::passNoDefaults(bool save) const {
    const QStringList defaults = defaultBoxes();
    if (defaults.isEmpty()) return true;
    LinkGate::RefuseSend(TorqueCal::DefaultsRefusedText(defaults, save));
    return false;
}

TorqueCal::ParsedCalibration frmTorqueCal::valuesFromBoxes() const {
    return TorqueCal::CalibrationFromTexts({txtCLOffset->text(), txtACLScale->text(), txtCLScale->text(),
                                            txtNormal->text(), txtGain->text(), txtACLOffset->text()});
}

void frmTorqueCal::setStatus(const QString& text) {
    if (status_) status_->setText(text);
}

// --- Commands ---

void frmTorqueCal::cmdGet_Click() {
    if (!LinkGate::Pass()) return;
    setCommandsBusy(true);
    if (const auto read = TorqueCal::ReadCalibration()) {
        values_ = *read;
        filledWith(LinkGate::Origin::ThisLink());
        ShowCalibrationValues();
    } else {
        platform::MsgBox(TorqueCal::ReadFailedText(), platform::MsgButtons::Ok, kTorqueCalTitle);
    }
    setCommandsBusy(false);
}

void frmTorqueCal::cmdSend_Click() {
    // The user's own values go to whatever actuator is connected; values of a fill only over the
    // link it ran over; the defaults, of no link, never.
    if (!LinkGate::Pass() || !passNoDefaults(false)) return;
    if (!allChosen() && !LinkGate::PassToSend(origin_, LinkGate::Read::TorqueCalibration)) return;
    if (!NumberBox::AllAccepted(this, cmdSend)) return;
    setCommandsBusy(true);
    const TorqueCal::ParsedCalibration parsed = valuesFromBoxes();
    bool written = false;
    if (parsed) {
        values_ = parsed.values;
        written = TorqueCal::WriteCalibration(values_);
    }
    if (written) takeSent(values_);
    // A box that cannot be converted gives its error number, a write that failed 0.
    if (!written) platform::MsgBox(TorqueCal::WriteFailedText(parsed.error), platform::MsgButtons::Ok, kTorqueCalTitle);
    setCommandsBusy(false);
}

// What the window's Set wrote is what the actuator holds now: memory takes the bytes it took, and
// the window's configuration takes them in its image, so any Save afterwards files them. The boxes
// keep their stamps: a Save joins what it joined before.
void frmTorqueCal::takeSent(const TorqueCalibration& values) {
    tookWrite([values](EEPromDatDefs::Image& image) { TorqueCal::CalibrationToImage(values, image); });
    TorqueCal::CalibrationToImage(values, held_.image);
    EEPromDatDefs::UpdateImageChecksums(held_.image);
}

void frmTorqueCal::cmdCalc_Click() {
    using BarCodeCalibration::Outcome;
    // A box that holds no number in its range is named, and nothing is computed.
    const std::optional<double> normalisation = NumberBox::Read(txtNormal);
    if (!normalisation) return;
    const std::optional<double> gain = NumberBox::Read(txtGain);
    if (!gain) return;
    const std::optional<double> thrust = NumberBox::Read(txtThrust);
    if (!thrust) return;
    const Outcome outcome = BarCodeCalibration::Calculate(
        {txtBarCode->text(), float(*thrust), std::uint8_t(*normalisation), std::uint8_t(*gain)});
    switch (outcome.kind) {
    case Outcome::Kind::BadBarCode:
        platform::MsgBox(QStringLiteral("Error in bar-code, try again."), platform::MsgButtons::Ok, kTorqueCalTitle);
        return;
    case Outcome::Kind::Error:
        platform::MsgBox(BarCodeCalibration::ErrorText(outcome), platform::MsgButtons::Ok, kTorqueCalTitle);
        return;
    case Outcome::Kind::Done:
        break;
    }
    // Nothing is sent: the user writes the result with Set or Save. The offsets and scales are the
    // user's calculation; the normalisation and the gain it was worked with stay what they were
    // (read, loaded, typed, or the defaults).
    values_.ClOffset = values_.AclOffset = outcome.offsetAdc;
    values_.ClScale = values_.AclScale = outcome.scale;
    values_.Normalisation = outcome.normalisation;
    values_.AdcGain = outcome.gain;
    ShowCalibrationValues();
    for (QLineEdit* box : {txtCLOffset, txtACLOffset, txtCLScale, txtACLScale}) chosen_.insert(box);
}

void frmTorqueCal::CmdLoad_Click() {
    const QString path = ChooseUcfFile(platform::FileDialogKind::Open, langText(178));
    if (path.isEmpty()) return;
    setStatus(langText(194));
    setCommandsBusy(true);
    const std::int16_t versionBefore = ConfigControlSettings::SettingsVersion;
    ConfigControlSettings::SettingsVersion = 0;
    if (!ConfigFile::LoadConfigFile(false, path)) {
        // The reader has said why and changed nothing; nor does the window.
        ConfigControlSettings::SettingsVersion = versionBefore;
        setCommandsBusy(false);
        return;
    }
    SessionState::ConfigFilePath = path;
    ConfigControlSettings::UnpackEEPROMImage();
    // Memory holds the file's configuration before the window takes it as its own.
    GetAndSaveSettings::SettingsLoaded = true;
    LoadCalibrationFromImage();  // the file the user chose: values of this link
    SessionState::ConfigFileReady = true;
    ConfigPageStore::saveConfigFilePath(path);
    setStatus(QFileInfo(path).fileName() + QLatin1Char(' ') + langText(195));
    setCommandsBusy(false);
}

void frmTorqueCal::cmdSave_Click() {
    // Opened, got or loaded while memory held no configuration, the window has none to file its
    // values with: a blank one is never saved.
    if (held_.holdsNone) {
        LinkGate::RefuseSend(HeldConfigurationSave::NoConfigurationText(kCalibrationReadCommands));
        setStatus(langText(266));
        return;
    }
    // Values of no source pass the gate below as the user's own: the defaults are asked for here.
    if (!passNoDefaults(true)) {
        setStatus(langText(266));
        return;
    }
    if (!NumberBox::AllAccepted(this, cmdSave)) return;
    const TorqueCal::ParsedCalibration parsed = valuesFromBoxes();
    // The six values go into the file with the configuration the window holds; values read apart
    // from it, or an image of another source than its settings and cards, would join two
    // configurations in one file.
    if (!parsed || !LinkGate::PassToSaveInto(valuesOrigin(), held_.origin, kCalibrationReadCommands) ||
        !held_.PassNotJoined(kCalibrationReadCommands, false)) {
        setStatus(langText(266));
        return;
    }
    const QString path = ChooseUcfFile(platform::FileDialogKind::Save, langText(198));
    if (path.isEmpty()) {
        setStatus(langText(266));
        return;
    }
    setCommandsBusy(true);
    SessionState::ConfigFilePath = path;
    ConfigPageStore::saveConfigFilePath(path);
    // Written into the held configuration's image alone: memory keeps what it holds, so no
    // other window's Save or Send carries values nothing has sent.
    const TorqueCalibration values = parsed.values;
    const bool saved = bool(HeldConfigurationSave::Write(
        held_, [&values] { TorqueCal::CalibrationToImage(values, EEPromDatDefs::EEPROMImage); }, path));
    if (saved) {
        values_ = values;
        SessionState::ConfigFileReady = true;
    }
    setStatus(saved ? QFileInfo(path).fileName() + QLatin1Char(' ') + langText(265) : langText(266));
    setCommandsBusy(false);
}

void frmTorqueCal::cmdExit_Click() { close(); }

void frmTorqueCal::imgHelp_Click() { ShowHelpPage(kCalibrationHelpPage); }
