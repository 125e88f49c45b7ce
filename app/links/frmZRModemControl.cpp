#include "app/links/frmZRModemControl.h"

#include <QButtonGroup>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalBlocker>
#include <QValidator>

#include "app/comms/LinkGate.h"
#include "app/comms/ModemModeRequest.h"
#include "app/comms/ModemModeSettings.h"
#include "app/comms/ModemModeTexts.h"
#include "app/common/UtilityFuncs.h"
#include "app/links/NumberBox.h"
#include "platform/FormBusy.h"
#include "platform/MsgBox.h"
#include "platform/OptionChoice.h"
#include "platform/Twips.h"

using platform::Twips;

namespace {

// Limits what the user types to a number of characters without cutting a longer text that the
// program put there (a stored device ID may be longer than the limit and is shown whole; the
// limit of QLineEdit::setMaxLength would cut it). A text set from code is always taken; an edit
// is refused only when it makes a text longer than the limit longer still, so a long text can
// still be shortened. QLineEdit undoes an edit that its validator calls Invalid.
class TypedLengthValidator : public QValidator {
public:
    TypedLengthValidator(QLineEdit* edit, int limit) : QValidator(edit), edit_(edit), limit_(limit) {}
    State validate(QString& input, int& /*pos*/) const override {
        // setText clears the edit's modified state before validating; typing and pasting set it.
        const bool typed = edit_->isModified();
        if (typed && input.size() > limit_ && input.size() > acceptedLength_) return Invalid;
        acceptedLength_ = input.size();
        return Acceptable;
    }

private:
    QLineEdit* edit_;
    int limit_;
    mutable qsizetype acceptedLength_ = 0;  // length of the text last taken
};

// Layout in twips.
constexpr int kFormWidth = 6135;
constexpr int kFormHeight = 4815;
constexpr int kFrameLeft = 120;
constexpr int kFrameWidth = 5895;
constexpr int kRowHeight = 285;
constexpr int kLabelLeft = 240;
constexpr int kLabelWidth = 2415;
constexpr int kFieldLeft = 2760;
constexpr int kFieldWidth = 2895;
constexpr int kButtonHeight = 375;

}  // namespace

frmZRModemControl::frmZRModemControl(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmZRModemControl"));
    setWindowTitle(QStringLiteral("Actuator Modem Setup"));
    // Fixed size, no minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Twips(kFormWidth), Twips(kFormHeight));

    buildModeFrame();
    buildModemStringsFrame();

    cmdOK = new QPushButton(QStringLiteral("Done"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(Twips(4920), Twips(4320), Twips(1095), Twips(kButtonHeight));
    connect(cmdOK, &QPushButton::clicked, this, &frmZRModemControl::cmdOK_Click);

    Form_Load();
}

void frmZRModemControl::buildModeFrame() {
    fraMode = new QGroupBox(QStringLiteral("ZR Mode"), this);
    fraMode->setObjectName(QStringLiteral("fraMode"));
    fraMode->setGeometry(Twips(kFrameLeft), Twips(120), Twips(kFrameWidth), Twips(1695));

    // Top to bottom: Auto Dial, Auto Answer, Off.
    struct Option {
        int index;
        const char* caption;
        int top;
    };
    for (const Option o : {Option{1, "Auto Dial", 360}, Option{2, "Auto Answer", 720}, Option{0, "Off", 1080}}) {
        auto* option = new QRadioButton(QString::fromLatin1(o.caption), fraMode);
        option->setObjectName(QStringLiteral("optMode_%1").arg(o.index));
        option->setGeometry(Twips(kLabelLeft), Twips(o.top), Twips(1695), Twips(kRowHeight));
        optMode[std::size_t(o.index)] = platform::InFrameChoice(option, o.index);
    }
    modeGroup_ = platform::FrameChoice(fraMode);
    // Auto Dial is offered but cannot be chosen; a stored Auto Dial still selects it.
    optMode[ModemModeSettings::kModeAutoDial]->setEnabled(false);
    optMode[ModemModeSettings::kModeAutoAnswer]->setChecked(true);
    // An option that becomes selected, by the user or from code, runs the mode choice.
    connect(modeGroup_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked) optMode_Click(id);
    });

    lblDescription = new QLabel(fraMode);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setGeometry(Twips(2040), Twips(360), Twips(2415), Twips(1215));
    lblDescription->setWordWrap(true);
    lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    cmdSetZO2ModemMode = new QPushButton(QStringLiteral("Set ZR"), fraMode);
    cmdSetZO2ModemMode->setObjectName(QStringLiteral("cmdSetZO2ModemMode"));
    cmdSetZO2ModemMode->setGeometry(Twips(4620), Twips(1200), Twips(1095), Twips(kButtonHeight));
    connect(cmdSetZO2ModemMode, &QPushButton::clicked, this, &frmZRModemControl::cmdSetZO2ModemMode_Click);
}

QLineEdit* frmZRModemControl::addStringRow(const QString& caption, const QString& labelName, const QString& name,
                                           int top, QLabel*& label) {
    label = new QLabel(caption, fraModemStrings);
    label->setObjectName(labelName);
    label->setGeometry(Twips(kLabelLeft), Twips(top), Twips(kLabelWidth), Twips(kRowHeight));
    auto* edit = new QLineEdit(fraModemStrings);
    edit->setObjectName(name);
    edit->setGeometry(Twips(kFieldLeft), Twips(top), Twips(kFieldWidth), Twips(kRowHeight));
    edit->setValidator(new TypedLengthValidator(edit, kTypedLengthLimit));
    NumberBox::MarkAsText(edit);
    edit->setEnabled(false);
    return edit;
}

void frmZRModemControl::buildModemStringsFrame() {
    fraModemStrings = new QGroupBox(QStringLiteral("Modem Setup"), this);
    fraModemStrings->setObjectName(QStringLiteral("fraModemStrings"));
    fraModemStrings->setGeometry(Twips(kFrameLeft), Twips(1920), Twips(kFrameWidth), Twips(2295));

    txtInitString = addStringRow(QStringLiteral("Modem Initialisation String:"), QStringLiteral("lblInitString"),
                                 QStringLiteral("txtInitString"), 360, lblInitString);
    txtInitString->setText(QString::fromLatin1(ModemModeSettings::kDefaultInitString));
    txtIrDADevID = addStringRow(QStringLiteral("IrDA Device ID:"), QStringLiteral("lblIrDADevID"),
                                QStringLiteral("txtIrDADevID"), 720, lblIrDADevID);
    txtDialNumber = addStringRow(QStringLiteral("Dial Number:"), QStringLiteral("lblDialNumber"),
                                 QStringLiteral("txtDialNumber"), 1080, lblDialNumber);

    lblTimeout = new QLabel(QStringLiteral("Disable Time:"), fraModemStrings);
    lblTimeout->setObjectName(QStringLiteral("lblTimeout"));
    lblTimeout->setGeometry(Twips(kLabelLeft), Twips(1440), Twips(kLabelWidth), Twips(kRowHeight));
    hsbTimeout = new QScrollBar(Qt::Horizontal, fraModemStrings);
    hsbTimeout->setObjectName(QStringLiteral("hsbTimeout"));
    hsbTimeout->setGeometry(Twips(kFieldLeft), Twips(1440), Twips(1695), Twips(255));
    hsbTimeout->setRange(0, ModemModeSettings::kTimeoutMinutesMax);
    hsbTimeout->setValue(0);
    hsbTimeout->setEnabled(false);
    connect(hsbTimeout, &QScrollBar::valueChanged, this, &frmZRModemControl::hsbTimeout_Change);
    connect(hsbTimeout, &QScrollBar::sliderMoved, this, &frmZRModemControl::hsbTimeout_Scroll);

    lblTimerVal = new QLabel(QStringLiteral("Never"), fraModemStrings);
    lblTimerVal->setObjectName(QStringLiteral("lblTimerVal"));
    lblTimerVal->setGeometry(Twips(4560), Twips(1440), Twips(1215), Twips(kRowHeight));
    lblTimerVal->setEnabled(false);  // drawn greyed, as the value cannot be changed here

    cmdSend = new QPushButton(QStringLiteral("Send to ZR"), fraModemStrings);
    cmdSend->setObjectName(QStringLiteral("cmdSend"));
    cmdSend->setGeometry(Twips(2760), Twips(1800), Twips(1335), Twips(kButtonHeight));
    cmdSend->setEnabled(false);
    cmdGet = new QPushButton(QStringLiteral("Get from ZR"), fraModemStrings);
    cmdGet->setObjectName(QStringLiteral("cmdGet"));
    cmdGet->setGeometry(Twips(4320), Twips(1800), Twips(1335), Twips(kButtonHeight));
    cmdGet->setEnabled(false);
}

void frmZRModemControl::Form_Load() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->availableGeometry();
        move(s.center() - QPoint(width() / 2, height() / 2));
    }
    LoadModemSetup();
}

void frmZRModemControl::LoadModemSetup() {
    const ModemModeSettings::Values stored = ModemModeSettings::Load();
    ModemModeIndex = stored.mode;
    // The option is selected quietly and the mode choice run once, whether or not the option was
    // already selected (the designed Auto Answer), so the description is shown and the mode
    // written in every case; a failed write is the window's own, for the log.
    {
        const QSignalBlocker blocker(modeGroup_);
        optMode[std::size_t(ModemModeIndex)]->setChecked(true);
    }
    optMode_Click(ModemModeIndex, platform::SettingsReport::Log);

    txtDialNumber->setText(stored.phoneNumber);
    txtInitString->setText(stored.initString);
    txtIrDADevID->setText(stored.irdaString);
    hsbTimeout->setValue(stored.timeoutMinutes);
}

void frmZRModemControl::SaveModemSetup() {
    ModemModeSettings::Values shown;
    shown.phoneNumber = txtDialNumber->text();
    shown.initString = txtInitString->text();
    shown.irdaString = txtIrDADevID->text();
    shown.timeoutMinutes = hsbTimeout->value();
    platform::ReportSettingsSave(ModemModeSettings::SaveStrings(shown), platform::SettingsReport::Message);
}

void frmZRModemControl::optMode_Click(int index, platform::SettingsReport how) {
    platform::ReportSettingsSave(ModemModeSettings::SaveMode(std::int16_t(index)), how);
    if (const auto description = ModemModeTexts::ModeDescription(index)) lblDescription->setText(*description);
    ModemModeIndex = std::int16_t(index);
}

void frmZRModemControl::hsbTimeout_Change() { lblTimerVal->setText(ModemModeTexts::DisableTimeText(hsbTimeout->value())); }

void frmZRModemControl::hsbTimeout_Scroll() { hsbTimeout_Change(); }

void frmZRModemControl::cmdSetZO2ModemMode_Click() {
    // Off line nothing is opened or sent; after a lost link only its notice is shown.
    if (!LinkGate::Pass()) return;
    if (!LinkGate::Confirm(QStringLiteral("Do you really want to update the ZR modem settings?"), platform::MsgButtons::YesNo,
                           QStringLiteral("Warning - About to modify Actuator Modem Settings!"), platform::MsgIcon::Critical,
                           /*defaultButton: No*/ 1))
        return;

    platform::SetFormBusy(true, this);
    if (!ModemModeRequest::Send(std::uint8_t(ModemModeIndex)))
        platform::MsgBox(QStringLiteral("Comms Timeout! - check Comms Link"), platform::MsgButtons::Ok,
                         QStringLiteral("ZR-Kestrix"));
    platform::SetFormBusy(false, this);
}

void frmZRModemControl::cmdOK_Click() {
    SaveModemSetup();
    accept();
}
