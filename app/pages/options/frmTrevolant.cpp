/*
 * Builds and runs the option page that calibrates a positioner card: input signal, feedback sense,
 * loss action, set points, deadband and inhibit time. Values reach the controls in two ways:
 * ShowStartValues restores what Form_Unload kept in the remembered session, and showSettings fills
 * them from the shared card settings, noting any value a control cannot show. They leave through
 * CollectShownSettings for a Save, cmdSendToZR_Click for all but the set points, and SetNow for
 * one set point. After a successful write TakeSent updates the held copy to match. The input kind
 * must be set before the range, because each change of kind refills the range list and resets its
 * choice.
 */
#include "app/pages/options/frmTrevolant.h"

#include <QCheckBox>
#include <QSignalBlocker>

#include "app/common/ConfigControlSettings.h"
#include "app/common/OptionDefs.h"
#include "app/common/PageOpenFlags.h"
#include "app/common/UtilityFuncs.h"
#include "app/comms/CommFuncs.h"
#include "app/comms/EepromWrites.h"
#include "app/comms/LinkGate.h"
#include "app/config/SentIntoMemory.h"
#include "app/links/NumberBox.h"
#include "app/pages/options/OptionPageWidgets.h"
#include "app/pages/options/TrevolantRules.h"
#include "platform/MsgBox.h"

using namespace OptionPageWidgets;
using namespace TrevolantRules;

namespace {

const OptionPageBase::Card kTrevolantCard{"frmTrevolant",
                                          "Trevolant",
                                          "Tazmek ZR-KESTRIX",
                                          OptionCards::Kind::Trevolant,
                                          "TrevolantPage.htm",
                                          true,
                                          nullptr,
                                          nullptr,
                                          nullptr,
                                          true,
                                          true,
                                          true};

// Goes with each PokeOption call on this page: deadband, inhibit time and both set points. The bit
// writes of a Send use SetOptionBit, which does not take it.
constexpr CommFuncs::Integer kOptionOneBytePoke = 0x33;

// The frames inside "Calibrate" (twips, within it): signal, feedback and loss action on the left,
// set points and actuator response on the right.
constexpr int kCalibrateWidth = 7080;
// The two columns share the width with gaps of 120: the left one runs from 120 to 3720, the right
// one starts at 3840 and ends at 6960, which leaves 120 before the frame's edge at 7080. Change
// one width and the others must follow.
constexpr int kLeftWidth = 3600;
constexpr int kRightLeft = 3840;
constexpr int kRightWidth = 3120;
constexpr int kSetPointPitch = 1080;  // a set point row: caption, slider, then its "Set Now"

// Gives a reference, not a copy, so each call sees the settings as they are at that moment. It is
// const because the fill only reads them; changes go through ShownCard or TakeSent.
const OptionCardSettings& settings() { return OptionDefs::Settings; }

}  // namespace

// Form_Load comes last because the fill methods write straight to the controls, which are null or
// unset until the three build steps have made them.
frmTrevolant::frmTrevolant(QWidget* parent)
    : OptionPageBase(PageOpenFlags::TrevolantPageOpen, kTrevolantCard, parent) {
    buildLayout();
    buildProportional();
    buildMonitor();
    Form_Load();
}

// Creates the controls first and connects them at the end, so the start values given to the slider
// rows do not run this page's handlers or raise the settings-changed notice.
void frmTrevolant::buildLayout() {
    fraCalibrate = frame(this, QStringLiteral("fraCalibrate"), QStringLiteral("Calibrate"), kColumn2, 600,
                         kCalibrateWidth, 5100);

    fraSetPointSig = frame(fraCalibrate, QStringLiteral("fraSetPointSig"), QStringLiteral("Set Point Signal Type"), 120,
                           300, kLeftWidth, 1260);
    optI = option(fraSetPointSig, QStringLiteral("optI"), QStringLiteral("Current I"), 120, 330, 1560);
    optV = option(fraSetPointSig, QStringLiteral("optV"), QStringLiteral("Voltage V"), 1800, 330, 1560);
    cboRanges = dropDownList(fraSetPointSig, QStringLiteral("cboRanges"), 120, 750, kLeftWidth - 240);

    frmFeedback = frame(fraCalibrate, QStringLiteral("frmFeedback"), QStringLiteral("Trevolant Feedback"), 120, 1680,
                        kLeftWidth, 1260);
    label(frmFeedback, QStringLiteral("lblIncreasing"), QStringLiteral("Increasing Set point:"), 120, 300,
          kLeftWidth - 240);
    // Index 0 is opening and index 1 is closing. The fill, the session, Save and Send all rely on
    // this order.
    optFeedback[0] =
        option(frmFeedback, QStringLiteral("optFeedback_0"), QStringLiteral("Valve Opening"), 240, 600, 2400);
    optFeedback[1] =
        option(frmFeedback, QStringLiteral("optFeedback_1"), QStringLiteral("Valve Closing"), 240, 900, 2400);

    fraAOLOS = frame(fraCalibrate, QStringLiteral("fraAOLOS"), QStringLiteral("Action on loss of set point signal"),
                     120, 3060, kLeftWidth, 780);
    // Nearly the frame's width: its longest item ("Move Valve to Maximum set point position") shows whole.
    cboSigLoss = dropDownList(fraAOLOS, QStringLiteral("cboSigLoss"), 60, 330, kLeftWidth - 120);

    fraSetPoints = frame(fraCalibrate, QStringLiteral("fraSetPoints"), QStringLiteral("Valve Position Set Points"),
                         kRightLeft, 300, kRightWidth, 2460);
    // The low set point starts at 0, shown as Closed, and the high one at 100, shown as Open. The
    // second row and its button both sit kSetPointPitch lower, so the button stays under its own
    // slider.
    const SliderRow low = sliderRow(fraSetPoints, kRightWidth, 300,
                                    {"Low Set Point:", "hsbLowSet", "lblLowSet", 100, 1, 0, "Closed", "0%", "100%"});
    const SliderRow high =
        sliderRow(fraSetPoints, kRightWidth, 300 + kSetPointPitch,
                  {"High Set Point:", "hsbHighSet", "lblHighSet", 100, 1, 100, "Open", "0%", "100%"});
    std::tie(hsbLowSet, lblLowSet) = std::pair(low.bar, low.value);
    std::tie(hsbHighSet, lblHighSet) = std::pair(high.bar, high.value);
    cmdSetLow = button(fraSetPoints, QStringLiteral("cmdSetLow"), QStringLiteral("Set Now"), kRightWidth - 1260, 870,
                       1140, 375);
    cmdSetHigh = button(fraSetPoints, QStringLiteral("cmdSetHigh"), QStringLiteral("Set Now"), kRightWidth - 1260,
                        870 + kSetPointPitch, 1140, 375);

    // Both sliders run to 99 but on different scales: the deadband counts tenths of a percent, so
    // 99 is 9.9%, while the inhibit time counts whole seconds, so 99 is 99 s. The raw slider value
    // is what gets stored and sent.
    BuildActuatorResponse(kRightLeft, 2880, kRightWidth, 1620,
                          {{"Deadband:", "hsbDeadband", "lblDeadband", 99, 1, 0, "0%", "0%", "9.9%"},
                           {"Motion Inhibit Time:", "hsbMIT", "lblMIT", 99, 1, 0, "0 s", "0 s", "99 s"}},
                          fraCalibrate);

    // Every edit raises the settings-changed notice; the page stores nothing (Send and Save read
    // the controls).
    const auto notice = [this] { ShowSettingsChanged(); };
    // Ties a slider to its label through a plain text function. Qt emits valueChanged only when
    // the value differs, so setting a slider to the value it already has neither rewrites the
    // label nor raises the notice.
    const auto follow = [this](QScrollBar* bar, QLabel* text, QString (*format)(int)) {
        connect(bar, &QScrollBar::valueChanged, this, [this, text, format](int v) {
            text->setText(format(v));
            ShowSettingsChanged();
        });
    };
    follow(hsbLowSet, lblLowSet, SetPointText);
    follow(hsbHighSet, lblHighSet, SetPointText);
    follow(hsbDeadband, lblDeadband, DeadbandText);
    follow(hsbMIT, lblMIT, MotionInhibitText);
    // Switching between the two kinds toggles both buttons, one off and one on. Acting only on the
    // one that goes on refills the range list once per switch.
    connect(optI, &QRadioButton::toggled, this, [this](bool on) {
        if (on) optI_Click();
    });
    connect(optV, &QRadioButton::toggled, this, [this](bool on) {
        if (on) optV_Click();
    });
    for (QRadioButton* option : optFeedback) {
        connect(option, &QRadioButton::toggled, this, [notice](bool on) {
            if (on) notice();
        });
    }
    // This also fires while FillRangeList clears and refills the list, so one change of input kind
    // can raise the notice several times.
    connect(cboRanges, &QComboBox::currentIndexChanged, this, notice);
    connect(cboSigLoss, &QComboBox::currentIndexChanged, this, notice);
    connect(cmdSetLow, &QPushButton::clicked, this, &frmTrevolant::cmdSetLow_Click);
    connect(cmdSetHigh, &QPushButton::clicked, this, &frmTrevolant::cmdSetHigh_Click);
}

// Builds the proportional, integral and derivative controls in a frame that stays hidden. The
// controls still work behind it: both fills set them and Form_Unload stores their values.
void frmTrevolant::buildProportional() {
    fraProportional = frame(this, QStringLiteral("fraProportional"), QStringLiteral("Proportional Control"), kColumn2,
                            5760, kCalibrateWidth, 2580);
    label(fraProportional, QStringLiteral("lblPID"), QStringLiteral(" PID "), 120, 300, 600);
    chkPropEnable = place(new QCheckBox(QStringLiteral("Enable"), fraProportional), QStringLiteral("chkPropEnable"),
                          840, 300, 1200, 255);
    const int width = kCalibrateWidth;
    const SliderRow p =
        sliderRow(fraProportional, width, 600, {"Proportional:", "hsbPropP", "lblPropPVal", 1000, 5, 0, "0.0", "-100.0", "+100.0"});
    // The integral slider counts tenths of a second, so its end at 10000 is 1000.0 s, and 0 reads
    // Off.
    const SliderRow i = sliderRow(fraProportional, width, 600 + kSliderRowPitch,
                                  {"Integral:", "hsbIntegralI", "lblPropIVal", 10000, 50, 0, "Off", "Off", "1000.0 s"});
    // The derivative slider has the same 10000 steps but counts hundredths of a percent, so its
    // end is 100.0% and its start value of 1 reads 0.01%.
    const SliderRow d =
        sliderRow(fraProportional, width, 600 + 2 * kSliderRowPitch,
                  {"Derivative:", "hsbDerivativeD", "lblPropDVal", 10000, 50, 1, "0.01%", "Off", "100.0%"});
    std::tie(hsbPropP, lblPropPVal) = std::pair(p.bar, p.value);
    std::tie(hsbIntegralI, lblPropIVal) = std::pair(i.bar, i.value);
    std::tie(hsbDerivativeD, lblPropDVal) = std::pair(d.bar, d.value);
    // The proportional term is signed, so its lower end is set here after the row is made. In
    // tenths, -1000 to 1000 covers -100.0 to +100.0.
    hsbPropP->setMinimum(-1000);
    // The sliders and their end marks start hidden to match the unticked Enable box;
    // chkPropEnable_Click shows them. The marks are found by the slider's object name plus _Min or
    // _Max, and the result is used without a null check, so a renamed slider must keep its marks'
    // names in step.
    for (QScrollBar* bar : {hsbPropP, hsbIntegralI, hsbDerivativeD}) {
        for (QWidget* w : {static_cast<QWidget*>(bar), fraProportional->findChild<QWidget*>(bar->objectName() + "_Min"),
                           fraProportional->findChild<QWidget*>(bar->objectName() + "_Max")})
            w->hide();
    }
    fraProportional->hide();  // and nothing shows it

    const auto follow = [this](QScrollBar* bar, QLabel* text, QString (*format)(int)) {
        connect(bar, &QScrollBar::valueChanged, this, [this, text, format](int v) {
            text->setText(format(v));
            ShowSettingsChanged();
        });
    };
    follow(hsbPropP, lblPropPVal, ProportionalText);
    follow(hsbIntegralI, lblPropIVal, IntegralText);
    follow(hsbDerivativeD, lblPropDVal, DerivativeText);
    // The signal is toggled, not clicked, so a fill that changes the tick runs the handler too,
    // and the sliders appear or go back to zero with it.
    connect(chkPropEnable, &QCheckBox::toggled, this, &frmTrevolant::chkPropEnable_Click);
}

QList<QWidget*> frmTrevolant::BusyFrames() const {
    QList<QWidget*> frames{fraCalibrate, fraProportional, fraAOLOS,  fraSetPoints,
                           fraSetPointSig, fraResponse,   cmdSetLow, cmdSetHigh};
    // Run goes with the page; a running monitor can always be stopped.
    if (!Monitoring()) frames << cmdRunStop;
    return frames;
}

QList<QWidget*> frmTrevolant::PageSettingControls() const {
    return {optI,       optV,       cboRanges,     optFeedback[0], optFeedback[1], hsbLowSet,
            hsbHighSet, lblLowSet,  lblHighSet,    chkPropEnable,  hsbPropP,       hsbIntegralI,
            hsbDerivativeD, lblPropPVal, lblPropIVal, lblPropDVal};
}

void frmTrevolant::EnableTrevolantControls(bool enabled) { SetControlsEnabled(enabled); }

// --- Load, unload and the fill ---

void frmTrevolant::FillPageLists() {
    // Cleared first so that filling the page again does not list the loss actions twice.
    cboSigLoss->clear();
    cboSigLoss->addItems(LossItems());
}

LinkGate::Origin frmTrevolant::ShowStartValues() {
    TrevolantSession& s = RememberedSession();
    // Runs before any remembered value is used, since some of them pick a list entry below.
    ValidateTrevolantSession(s);
    cboSigLoss->setCurrentIndex(LossIndexForCode(s.lossCode));
    // Called directly because setChecked on a button that is already checked emits nothing and
    // would leave the list as it was.
    FillRangeList(s.inputType);
    (s.inputType == QLatin1String("I") ? optI : optV)->setChecked(true);
    // Must come after both the refill and the button change, as each of them can put the range
    // back to its default.
    cboRanges->setCurrentIndex(s.rangeIndex);
    chkPropEnable->setChecked(s.pidEnable == 1);
    // The terms are restored only when control was enabled. Unticking the box sets all three
    // sliders to 0, so a session stored with it off has nothing else to bring back.
    if (chkPropEnable->isChecked()) {
        hsbPropP->setValue(s.proportional);
        hsbIntegralI->setValue(s.integral);
        hsbDerivativeD->setValue(s.derivative);
    }
    optFeedback[s.feedbackSense == QLatin1String("Closing") ? 1 : 0]->setChecked(true);
    hsbLowSet->setValue(s.lowSetPoint);
    hsbHighSet->setValue(s.highSetPoint);
    hsbDeadband->setValue(s.deadband);
    hsbMIT->setValue(s.motionInhibit);
    return LinkGate::Origin();  // what the page held when it was last closed: of no link now
}

// The counterpart of ShowStartValues: it keeps what the controls show, sent or not, for the next
// opening. The loss action is kept as its code and not its list position, so it is converted on
// the way out and back on the way in.
void frmTrevolant::Form_Unload() {
    TrevolantSession& s = RememberedSession();
    s.deadband = hsbDeadband->value();
    s.lossCode = LossCodeForIndex(cboSigLoss->currentIndex());
    s.feedbackSense = optFeedback[0]->isChecked() ? QStringLiteral("Opening") : QStringLiteral("Closing");
    s.highSetPoint = hsbHighSet->value();
    s.lowSetPoint = hsbLowSet->value();
    s.motionInhibit = hsbMIT->value();
    s.pidEnable = chkPropEnable->isChecked() ? 1 : 0;
    s.proportional = hsbPropP->value();
    s.integral = hsbIntegralI->value();
    s.derivative = hsbDerivativeD->value();
    s.inputType = optI->isChecked() ? QStringLiteral("I") : QStringLiteral("V");
    s.rangeIndex = std::int16_t(cboRanges->currentIndex());
}

// Records a value that its control cannot show and lets the fill go on. The note against the
// control lets shownValues pass over it later, the list makes FillOutcome report an error instead
// of success, and the alert line shows the latest refusal.
void frmTrevolant::refuse(const QString& alert, QWidget* control, const char* name, int read) {
    NoteFillLeftOut(control, QString::fromLatin1(name), QString::number(read));
    fillErrors_ << alert;
    lblAlert->setText(alert);
}

QString frmTrevolant::FillOutcome(const QString& done) const {
    // The fill's last error text stays, as each check leaves it in the alert line, with every value
    // left out after it (each named once, with what was read, and where it came from); never a
    // success. One text per check would repeat each value and no longer fit the line.
    return fillErrors_.isEmpty() ? OptionPageBase::FillOutcome(done) : Shown.ToldWithSource(fillErrors_.last());
}

// This fill and ShowFetchedSettings differ only in where the feedback sense comes from: the shared
// actuator configuration here, the first of the card's main bytes there. Everything else is read
// from the same settings.
void frmTrevolant::ShowTrevolantSettings() { showSettings(ConfigControlSettings::Konfig); }

void frmTrevolant::ShowFetchedSettings() { showSettings(settings().TrevolantMainBytes[0]); }

// Fills every control from the settings, one after another. A refused value does not stop the
// rest, and the error list is emptied first so that an earlier fill's errors are not reported
// again.
void frmTrevolant::showSettings(std::uint8_t konfig) {
    const OptionCardSettings& c = settings();
    fillErrors_.clear();
    frmFeedback->setTitle(OptionDefs::TrevolantCardIdent == QLatin1String("F201") ? QStringLiteral("CPT Indicator")
                                                                                   : QStringLiteral("Trevolant Feedback"));
    optFeedback[FeedbackOpens(konfig) ? 0 : 1]->setChecked(true);

    // The input kind refills the range list (index 2) even when its button is already selected.
    QRadioButton* kind = (c.TrevolantInputConfig & 1) ? optV : optI;
    {
        // With signals on, a newly checked button would run its click handler here, and the direct
        // call below would then refill the list a second time. The other button's switch to off is
        // ignored by its own handler.
        const QSignalBlocker quiet(kind);
        kind->setChecked(true);
    }
    kind == optV ? optV_Click() : optI_Click();
    // Bit 0 of the input configuration picks voltage or current, and the two bits above it are the
    // number reported when the range is refused: a refused 7 is named as (7 >> 1) & 3 = 3. The
    // list then stays on the default set by the refill.
    if (const auto range = RangeIndex(c.TrevolantInputConfig))
        cboRanges->setCurrentIndex(*range);
    else
        refuse(QStringLiteral("Error: Invalid Trevolant Input Range"), cboRanges, "Input range", (c.TrevolantInputConfig >> 1) & 3);

    // The slider takes 0 to 100, so a byte of 120 is refused and the slider keeps its earlier
    // position, which is why a Save must not take that position for the card's value.
    if (!setIfInRange(hsbLowSet, c.TrevolantLowSetPoint))
        refuse(QStringLiteral("Error: Lo set point > 100"), hsbLowSet, "Low Set Point", c.TrevolantLowSetPoint);
    if (!setIfInRange(hsbHighSet, c.TrevolantHighSetPoint))
        refuse(QStringLiteral("Error: Hi set point > 100"), hsbHighSet, "High Set Point", c.TrevolantHighSetPoint);
    // A deadband or inhibit time the slider cannot show is refused like the set points, and the
    // fill goes on.
    if (!setIfInRange(hsbDeadband, c.TrevolantDeadband))
        refuse(QStringLiteral("Error: Deadband > 9.9%"), hsbDeadband, "Deadband", c.TrevolantDeadband);
    if (!setIfInRange(hsbMIT, c.TrevolantMotionInhibit))
        refuse(QStringLiteral("Error: Motion Inhibit > 99 s"), hsbMIT, "Motion Inhibit Time", c.TrevolantMotionInhibit);

    cboSigLoss->setCurrentIndex(LossIndexForCode(c.TrevolantLossAction));

    // Joins two bytes, high one first. If bytes 2 and 3 hold 1 and 44, the integral is 1 * 256 +
    // 44 = 300, which its slider shows as 30.0 s.
    const auto pair = [this](int k) { return TrevolantPidBytes[std::size_t(k)] * 256 + TrevolantPidBytes[std::size_t(k) + 1]; };
    const int p = pair(0), i = pair(2), d = pair(4);
    // The enabled state is worked out from the terms: one non-zero term is enough to tick the box.
    // It is set before the sliders because unticking it zeroes them.
    chkPropEnable->setChecked(p != 0 || i != 0 || d != 0);
    hsbPropP->setValue(p);
    hsbIntegralI->setValue(i);
    hsbDerivativeD->setValue(d);
}

// --- What a Save files ---

TrevolantRules::ShownValues frmTrevolant::shownValues() const {
    // A control that could not show the value read still shows an earlier one: the value goes as read.
    const auto unlessLeftOut = [this](const QWidget* control, int value) {
        // An empty value means "not known from this control". It is used for the range and the
        // four sliders, the controls that the fill can refuse.
        return Shown.LeftOutOn(control) ? std::nullopt : std::optional<int>(value);
    };
    ShownValues v;
    v.opening = optFeedback[0]->isChecked();
    v.voltage = optV->isChecked();
    v.rangeIndex = unlessLeftOut(cboRanges, cboRanges->currentIndex());
    v.lossIndex = cboSigLoss->currentIndex();
    v.lowSetPoint = unlessLeftOut(hsbLowSet, hsbLowSet->value());
    v.highSetPoint = unlessLeftOut(hsbHighSet, hsbHighSet->value());
    v.deadband = unlessLeftOut(hsbDeadband, hsbDeadband->value());
    v.motionInhibit = unlessLeftOut(hsbMIT, hsbMIT->value());
    return v;
}

// Used by a Save. Values left empty by shownValues are not taken from the controls, so a refused
// reading is filed as it was read and not as the slider happens to stand.
void frmTrevolant::CollectShownSettings() {
    PutShown(shownValues(), ShownCard);
    CollectShownCard();
    // The sense is the actuator configuration's, which the image packs.
    ConfigControlSettings::Konfig = WithFeedback(ConfigControlSettings::Konfig, optFeedback[0]->isChecked());
}

// --- Handlers ---

void frmTrevolant::FillRangeList(const QString& kindText) {
    const QStringList items = RangeItems(kindText);
    // With no items for the kind text, the present list and its choice stay as they are instead of
    // leaving an empty box.
    if (items.isEmpty()) return;
    cboRanges->clear();
    cboRanges->addItems(items);
    // Each refill ends on the default, so a caller that wants another range has to set it
    // afterwards.
    cboRanges->setCurrentIndex(kRangeDefaultIndex);
}

void frmTrevolant::optI_Click() {
    FillRangeList(QStringLiteral("I"));
    ShowSettingsChanged();
}

void frmTrevolant::optV_Click() {
    FillRangeList(QStringLiteral("V"));
    ShowSettingsChanged();
}

// Shows or hides the three sliders with their end marks. Turning control off loses the terms: the
// sliders go to 0, and ticking the box again starts from there.
void frmTrevolant::chkPropEnable_Click() {
    const bool on = chkPropEnable->isChecked();
    if (on) {
        // The labels are written here because showing a slider does not change its value, so
        // valueChanged would not refresh them.
        lblPropPVal->setText(ProportionalText(hsbPropP->value()));
        lblPropIVal->setText(IntegralText(hsbIntegralI->value()));
        lblPropDVal->setText(DerivativeText(hsbDerivativeD->value()));
    } else {
        for (QScrollBar* bar : {hsbPropP, hsbIntegralI, hsbDerivativeD}) bar->setValue(0);
    }
    for (QScrollBar* bar : {hsbPropP, hsbIntegralI, hsbDerivativeD}) {
        bar->setVisible(on);
        fraProportional->findChild<QWidget*>(bar->objectName() + "_Min")->setVisible(on);
        fraProportional->findChild<QWidget*>(bar->objectName() + "_Max")->setVisible(on);
    }
    ShowSettingsChanged();
}

// --- Send Settings and Set Now ---

void frmTrevolant::cmdSendToZR_Click() {
    using namespace platform;
    // What it writes: the feedback sense, deadband, inhibit time, input kind and range, and the
    // action on loss (not the set points).
    if (Busy() || !PassToSendShown({optFeedback[0], optFeedback[1], hsbDeadband, hsbMIT, optV, optI, cboRanges, cboSigLoss}))
        return;
    // A refusal here ends the Send before the question is asked and before anything is written.
    if (!NumberBox::AllAccepted(this, cmdSendToZR)) return;
    if (!LinkGate::Confirm(QStringLiteral("This Operation will update the ZR actuator configuration with these settings, "
                           "(except Low and High Set Point) - Continue?"),
                           MsgButtons::YesNo, QStringLiteral("Warning - About to modify Actuator Settings!"), MsgIcon::Critical,
                           1))
        return;
    // Controls are disabled only after the user has agreed. From here on there is no early return,
    // so the matching enable at the end is always reached.
    EnableTrevolantControls(false);
    lblAlert->setText(QStringLiteral("Sending Data To ZR..."));
    const auto slot = CommFuncs::Integer(WriteChannel());
    // The feedback sense lives in the actuator's configuration: written between 0x10 and 0x11,
    // and the memory is protected again whatever the write did.
    const bool opening = optFeedback[0]->isChecked();
    // The sense goes first and its result gates the rest: if this write fails, no card register is
    // touched.
    bool ok = EepromWrites::WithEepromUnprotected(
        [opening] { return CommFuncs::SetUserRamBit(kFeedbackAddress, kFeedbackBit, opening); });
    // Each step runs only while ok is still true, so the first failure skips all later writes.
    // Those already made are not undone. A deadband of 2.5% goes out as 25, and the slider's limit
    // of 99 fits the byte.
    ok = ok && CommFuncs::PokeOption(kDeadbandRegister, CommFuncs::Byte(hsbDeadband->value()), kOptionOneBytePoke, slot);
    ok = ok && CommFuncs::PokeOption(kMotionInhibitRegister, CommFuncs::Byte(hsbMIT->value()), kOptionOneBytePoke, slot);
    // The input kind, range and loss action are stored as single bits, so the list positions are
    // first turned into register, bit and state, then written one at a time.
    const SentBits bits = BitsToSend(optV->isChecked(), cboRanges->currentIndex(), cboSigLoss->currentIndex());
    for (const BitWrite& b : bits.writes)
        ok = ok && CommFuncs::SetOptionBit(CommFuncs::Byte(b.reg), CommFuncs::Integer(b.bit), b.set, slot);
    if (ok) {
        // All of it taken: the card's settings and the configuration's sense are the actuator's now
        // (not the set points, which Send does not write).
        ShownValues sent = shownValues();
        // Emptied so that the held copy keeps the set points it had; the sliders may show others
        // that were never written.
        sent.lowSetPoint = sent.highSetPoint = std::nullopt;
        TakeSent(
            slot, [&sent](OptionCardSettings& card) { PutShown(sent, card); },
            [opening](EEPromDatDefs::Image& image) {
                // The image position is derived from the same address that SetUserRamBit wrote, so
                // the held copy changes in the byte that changed in the actuator.
                std::uint8_t& konfig = image[std::size_t(EEPromDatDefs::ImageIndexOfRam(kFeedbackAddress))];
                konfig = WithFeedback(konfig, opening);
            });
    }
    EnableTrevolantControls(true);
    lblAlert->setText(ok ? QStringLiteral("ZR Settings Updated") : QStringLiteral("ZR Communtications Error"));
}

// Writes one set point, the only way this page sends one, since Send leaves both out. Only the
// slider concerned has to pass the shown-value check, so a refused value on the other does not
// block it.
void frmTrevolant::SetNow(bool high) {
    using namespace platform;
    // The set point written is the one on the slider: shown over this link, as for a Send.
    QScrollBar* bar = high ? hsbHighSet : hsbLowSet;
    if (Busy() || !PassToSendShown({bar})) return;
    // Disabled before the question, unlike in Send, because the slider is read once for the
    // question's text and again for the write, and the two must agree. Answering No therefore has
    // to enable the controls again.
    EnableTrevolantControls(false);
    const SetNowTexts texts = SetNowQuestion(high, bar->value());
    if (!LinkGate::Confirm(texts.question, MsgButtons::YesNo, texts.title, MsgIcon::Critical, 1)) {
        EnableTrevolantControls(true);
        return;
    }
    lblAlert->setText(QStringLiteral("Programming Set Point..."));
    const int reg = high ? kHighSetPointRegister : kLowSetPointRegister;
    const int channel = WriteChannel();
    // The slider's range of 0 to 100 fits the byte, so the cast loses nothing.
    const auto value = std::uint8_t(bar->value());
    if (CommFuncs::PokeOption(CommFuncs::Byte(reg), value, kOptionOneBytePoke, CommFuncs::Integer(channel))) {
        // The card holds the set point now, as a read would give it.
        TakeSent(channel, [high, value](OptionCardSettings& card) {
            (high ? card.TrevolantHighSetPoint : card.TrevolantLowSetPoint) = value;
        });
        lblAlert->setText(QStringLiteral("Set Point Updated"));
    } else {
        const QString timeout = QStringLiteral("ZR Communtications Timeout");
        // Both set points end with the same alert text. For the low one it appears before the
        // message box, for the high one only after the box is closed, so the programming text
        // stays up meanwhile.
        if (!high) lblAlert->setText(timeout);
        MsgBox(texts.failure, MsgButtons::Ok, QStringLiteral("ZR-Kestrix"));
        if (high) lblAlert->setText(timeout);
    }
    // Reached after success and failure alike, so a timeout does not leave the page disabled.
    EnableTrevolantControls(true);
}
