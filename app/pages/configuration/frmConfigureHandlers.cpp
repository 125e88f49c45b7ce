// The configuration page's control handlers: captions, units and dependent visibility follow the
// values, the stroke diagram is redrawn, the modified notice and the two questions are given, and
// the help, menu and part-turn links. No handler writes a settings variable or talks to the
// actuator.
//
// The handlers run when the page fills its own controls as well as for a user's change, so that
// the captions, visibility and the diagram follow a fill: scroll bars and lists report every new
// value (valueChanged, currentIndexChanged), check boxes every change of state (toggled) and
// option buttons the one that becomes chosen (toggled to true). SessionState::SuppressChangeNotice
// keeps the notice and the questions quiet during a fill.
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <functional>

#include "app/common/Language.h"
#include "app/common/SessionState.h"
#include "app/common/UserDefs.h"
#include "app/pages/configuration/ConfigureCaptions.h"
#include "app/pages/configuration/ConfigurePageRules.h"
#include "app/links/AfterControlAction.h"
#include "app/pages/configuration/frmConfigure.h"
#include "app/session/ClickLabel.h"
#include "app/session/HelpPages.h"
#include "app/session/Pages.h"
#include "platform/Beep.h"
#include "platform/MsgBox.h"
#include "platform/Twips.h"

namespace Captions = ConfigureCaptions;

namespace {

constexpr int kModifiedAlertText = 316;
constexpr int kNcEsdText = 302;
constexpr int kNcEsdTitle = 303;
constexpr int kLevelTripOn = 2;  // the trip-on entry that trips at the intermediate position
constexpr int kInterrupterTab = 2;

const QString kModifiedNotice =
    QStringLiteral("You have modified the settings. Remember to save your work before leaving this screen!");
const QString kThermostatBypassWarning = QStringLiteral(
    "Warning: Selecting this option requires hardwired changes to be made to the actuator, and will INVALIDATE any "
    "hazardous area certification!");
const QString kThermostatBypassTitle = QStringLiteral("Hazardous area certification!");
const QString kHelpPage = QStringLiteral("ConfigPage.htm");

// A frame's own enabled setting, whatever its parents are set to.
bool ownEnabled(const QWidget* w) { return !w->testAttribute(Qt::WA_ForceDisabled); }

// Runs an action when a control loses the focus to another control of the window (not to its own
// pop-up list, nor when the window itself loses the focus): the trip-on lists check their entry
// when the user leaves them.
class FocusLeaveFilter : public QObject {
public:
    FocusLeaveFilter(QObject* parent, std::function<void()> action) : QObject(parent), action_(std::move(action)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) action_();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> action_;
};

QRect pixels(int left, float top, int width, float height) {
    return platform::TwipsRect(left, qRound(top), width, qRound(height));
}

Captions::StartMode startMode(const frmConfigure& page) {
    return page.optStartMode[0]->isChecked() ? Captions::StartMode::StartCloseStopOpen
                                             : Captions::StartMode::StartOpenStopClose;
}

// The stroke diagram's two bars for the positions and the start mode shown.
void placeStrokeBars(const frmConfigure& page) {
    const auto& full = Captions::kDiagramBars;
    const auto bar = [](const Captions::DiagramBar& b) {
        return Captions::BarTwips{static_cast<float>(b.top), static_cast<float>(b.height)};
    };
    const Captions::StrokeBars bars = Captions::strokeBars(startMode(page), page.hsbClosing->value(),
                                                           page.hsbOpening->value(), bar(full[0]), bar(full[3]));
    page.shpPosit[1]->setGeometry(pixels(full[1].left, bars.closing.top, full[1].width, bars.closing.height));
    page.shpPosit[2]->setGeometry(pixels(full[2].left, bars.opening.top, full[2].width, bars.opening.height));
}

}  // namespace

// --- Wiring ---

void frmConfigure::connectHandlers() {
    const auto onValue = [this](QScrollBar* bar, auto handler) {
        connect(bar, &QScrollBar::valueChanged, this, handler);
    };
    // An option button's Click: when it becomes the chosen one of its group.
    const auto onChosen = [this](QRadioButton* option, std::function<void()> handler) {
        connect(option, &QRadioButton::toggled, this, [handler](bool chosen) {
            if (chosen) handler();
        });
    };
    const auto onToggled = [this](QCheckBox* box, std::function<void()> handler) {
        connect(box, &QCheckBox::toggled, this, [handler](bool) { handler(); });
    };
    const auto notice = [this] { NoteSettingsModified(); };

    for (int k = 0; k < 8; ++k) {
        const auto tripOn = [this, k] { cboTrigger_Change(k); };
        connect(cboTrigger[k], &QComboBox::currentIndexChanged, this, tripOn);
        connect(cboTrigger[k], &QComboBox::activated, this, tripOn);
        cboTrigger[k]->installEventFilter(new FocusLeaveFilter(cboTrigger[k], tripOn));
        onValue(hsbLevel[k], [this, k] { hsbLevel_Change(k); });
    }
    onValue(hsbCloseTorque, [this] { torque_Change(hsbCloseTorque, lblCloseT); });
    onValue(hsbOpenTorque, [this] { torque_Change(hsbOpenTorque, lblOpenT); });
    onValue(hsbBoostInhibit, [this] {
        lblBoostInhibit->setText(Captions::percentCaption(hsbBoostInhibit->value()));
        NoteSettingsModified();
    });
    onToggled(chkBoost, [this] { chkBoost_Click(); });
    onToggled(chkInterruptTimerOn, [this] { chkInterruptTimerOn_Click(); });

    onValue(hsbClosing, [this] { position_Change(hsbClosing, lblClosePos); });
    onValue(hsbOpening, [this] { position_Change(hsbOpening, lblOpenPos); });
    for (QRadioButton* mode : optStartMode) onChosen(mode, [this] { optStartMode_Click(); });
    onValue(hsbPrecision, [this] { hsbPrecision_Change(); });
    onValue(hsbOnTime, [this] { onOffTime_Change(hsbOnTime, lblOnTime); });
    onValue(hsbOffTime, [this] { onOffTime_Change(hsbOffTime, lblOffTime); });

    onValue(hsbPSFaultTimeout, [this] { hsbPSFaultTimeout_Change(); });
    onValue(hsbPSEndPosition, [this] { hsbPSEndPosition_Change(); });
    onChosen(optPSStartClosed, [this] { partialStrokeStart_Click(false); });
    onChosen(optPSStartOpen, [this] { partialStrokeStart_Click(true); });
    onValue(hsbVelanError, [this] {
        lblVelanError->setText(QString::number(hsbVelanError->value()));
        NoteSettingsModified();
    });
    onValue(hsbZRTSpeed, [this] {
        lblZRTSpeed->setText(Captions::percentCaption(hsbZRTSpeed->value()));
        NoteSettingsModified();
    });

    connect(static_cast<ClickLabel*>(imgDirection), &ClickLabel::clicked, this, &frmConfigure::closeDirection_Click);
    connect(cmdChangeDirectionToClose, &QPushButton::clicked, this, &frmConfigure::closeDirection_Click);
    connect(cmdChangeColour, &QPushButton::clicked, this, &frmConfigure::cmdChangeColour_Click);
    connect(cmdMidTravInd, &QPushButton::clicked, this, &frmConfigure::cmdMidTravInd_Click);
    onToggled(chkTB, [this] { chkTB_Click(); });
    onChosen(optNCESD, [this] { optNCESD_Click(); });

    // Controls whose change only gives the notice.
    for (QRadioButton* option :
         {optOpenStopOnLimit, optOpenStopOnTorque, optCloseStopOnLimit, optCloseStopOnTorque, optNOESD, optClose,
          optOpen, optStationary, optTWOpen, optTWClose, optStayPut, optSelfMaintain, optPTR, optLocalOnly,
          optIRDisabled, optRemoteOnly, optDirectCurrent, optSinglePhase, optThreePhase, optPSDisabled, optNoSpecial,
          optVelan, optFeterolf, optVelanResetESD})
        onChosen(option, notice);
    for (QRadioButton* option : optRemoteSource) onChosen(option, notice);
    for (int k = 0; k < 8; ++k) {
        onChosen(optNC[k], notice);
        onChosen(optNO[k], notice);
    }
    for (QCheckBox* box :
         {chkSafeMode, chkInterlockFeature, chkPowerloss, chkILO, chkESDInterruptTimerBypass, chkLocalStopInhibit})
        onToggled(box, notice);

    onChosen(OptDeg, [this] { travelUnit_Click(true); });
    onChosen(OptTurns, [this] { travelUnit_Click(false); });

    connect(static_cast<ClickLabel*>(imgHelp), &ClickLabel::clicked, this, [] { ShowHelpPage(kHelpPage); });
    for (QLabel* link : {lblMain, imgMainMenu}) {
        connect(static_cast<ClickLabel*>(link), &ClickLabel::mouseMoved, this, &frmConfigure::mainMenuLink_MouseMove);
        connect(static_cast<ClickLabel*>(link), &ClickLabel::left, this, &frmConfigure::mainMenuLink_Leave);
    }
    connect(CmdAdvanced, &QPushButton::clicked, this, &frmConfigure::CmdAdvanced_Click);

    // The dependent controls and the diagram's bars start in step with the design values; the
    // captions keep their design texts until a value changes.
    showBoostControls(chkBoost->isChecked());
    placeStrokeBars(*this);
}

// --- The modified notice ---

void frmConfigure::NoteSettingsModified() {
    if (SessionState::SuppressChangeNotice) return;
    const QString& modified = language::LangText[kModifiedAlertText];
    if (lblAlert->text() == modified || !ownEnabled(fraRelays[0]) || RestoringCurrentView) return;
    // The alert line changes at once, so the notice comes once however often the control
    // changes; the box waits until the control has done (a bar's arrow is let go).
    lblAlert->setText(modified);
    AfterControlAction::Show(this, [] {
        platform::Beep();
        platform::MsgBox(kModifiedNotice, platform::MsgButtons::Ok, QStringLiteral("ZR-Kestrix"),
                         platform::MsgIcon::Exclamation);
    });
}

// --- Relays and torque ---

void frmConfigure::cboTrigger_Change(int k) {
    const bool atLevel = cboTrigger[k]->currentIndex() == kLevelTripOn;
    hsbLevel[k]->setVisible(atLevel);
    lblLevel[k]->setVisible(atLevel);
    NoteSettingsModified();
}

void frmConfigure::hsbLevel_Change(int k) {
    lblLevel[k]->setText(Captions::percentCaption(hsbLevel[k]->value()));
    NoteSettingsModified();
}

void frmConfigure::torque_Change(QScrollBar* bar, QLabel* caption) {
    caption->setText(Captions::torqueCaption(bar->value(), language::LangText[Captions::kFullTorqueText]));
    NoteSettingsModified();
}

void frmConfigure::chkBoost_Click() {
    // Send writes "150% rated" unless "Stall" is chosen, so a tick on a page that holds no stop
    // condition yet (its configuration had no boost) shows that choice rather than neither.
    if (chkBoost->isChecked() && !optBoostMode[0]->isChecked() && !optBoostMode[1]->isChecked())
        optBoostMode[1]->setChecked(true);
    showBoostControls(chkBoost->isChecked());
    NoteSettingsModified();
}

void frmConfigure::showBoostControls(bool boost) {
    for (QWidget* w : {static_cast<QWidget*>(lblZRConf[2]), static_cast<QWidget*>(hsbOpenTorque),
                       static_cast<QWidget*>(lblOpenT)})
        w->setVisible(!boost);
    for (QWidget* w : {static_cast<QWidget*>(fraBoostMode), static_cast<QWidget*>(lblZRConf[0]),
                       static_cast<QWidget*>(lblBoostInhibit), static_cast<QWidget*>(hsbBoostInhibit)})
        w->setVisible(boost);
}

// --- Interrupter timer ---

void frmConfigure::chkInterruptTimerOn_Click() {
    NoteSettingsModified();
    const bool on = chkInterruptTimerOn->isChecked();
    for (QGroupBox* frame : {fraOnOff, fraStartStop, fraDiagram}) frame->setEnabled(on);
    SSTab1->setCurrentIndex(on && !SessionState::SuppressChangeNotice ? kInterrupterTab
                                                                       : ConfigurePageRules::kZRLimitsTab);
}

void frmConfigure::position_Change(QScrollBar* bar, QLabel* caption) {
    NoteSettingsModified();
    caption->setText(Captions::positionCaption(bar->value(), startMode(*this)));
    DrawStrokeDiagram();
}

void frmConfigure::optStartMode_Click() {
    NoteSettingsModified();
    position_Change(hsbOpening, lblOpenPos);
    position_Change(hsbClosing, lblClosePos);
}

void frmConfigure::DrawStrokeDiagram() {
    const Captions::PositionTitles titles = Captions::positionTitles(startMode(*this));
    lblClosePosition->setText(titles.closing);
    lblOpenPosition->setText(titles.opening);
    shpPosit[1]->hide();
    shpPosit[2]->hide();
    placeStrokeBars(*this);
    shpPosit[1]->show();
    shpPosit[2]->show();
}

void frmConfigure::hsbPrecision_Change() {
    NoteSettingsModified();
    const int p = hsbPrecision->value();
    lblPrecision->setText(Captions::secondsCaption(p, 1));
    lblOnTimeRange->setText(Captions::onTimeRangeCaption(p));
    lblOnTime->setText(Captions::secondsCaption(p, hsbOnTime->value()));
    lblOffTimeRange->setText(Captions::offTimeRangeCaption(p));
    lblOffTime->setText(Captions::secondsCaption(p, hsbOffTime->value()));
}

void frmConfigure::onOffTime_Change(QScrollBar* bar, QLabel* caption) {
    NoteSettingsModified();
    caption->setText(Captions::secondsCaption(hsbPrecision->value(), bar->value()));
    ShowEffectiveSpeed();
}

void frmConfigure::ShowEffectiveSpeed() {
    const Captions::EffectiveSpeedCaptions speed =
        Captions::effectiveSpeedCaptions(hsbOnTime->value(), hsbOffTime->value());
    lblPercentRated->setText(speed.percentRated);
    lblStroke[3]->setText(speed.closingKey);
    lblStroke[2]->setText(speed.openingKey);
}

// --- Partial stroke ---

void frmConfigure::hsbPSFaultTimeout_Change() {
    const int rounded = Captions::faultTimeoutRounded(hsbPSFaultTimeout->value());
    // Writing the rounded value comes back here once more, with nothing left to round.
    hsbPSFaultTimeout->setValue(rounded);
    lblPSFaultTimeout->setText(QString::number(rounded));
    NoteSettingsModified();
}

void frmConfigure::hsbPSEndPosition_Change() {
    lblPSEndPosition->setText(QString::number(hsbPSEndPosition->value()));
    NoteSettingsModified();
}

void frmConfigure::partialStrokeStart_Click(bool startsOpen) {
    const Captions::EndPositionRange range = Captions::endPositionRange(startsOpen, hsbPSEndPosition->value());
    hsbPSEndPosition->setValue(range.value);
    hsbPSEndPosition->setRange(range.minimum, range.maximum);
    NoteSettingsModified();
}

// --- Direction, LED colour and mid-travel indication ---

void frmConfigure::closeDirection_Click() {
    CloseDirectionImage = CloseDirectionImage == 1 ? 2 : 1;
    imgDirection->setPixmap(ImageList[CloseDirectionImage - 1]);
    NoteSettingsModified();
    cmdChangeDirectionToClose->setFocus();
}

void frmConfigure::cmdChangeColour_Click() {
    showCloseLed(LedState[0] == 1 ? 2 : 1);
    NoteSettingsModified();
}

void frmConfigure::cmdMidTravInd_Click() {
    showMidTravelIndication(LedState[1] == 1 ? 2 : 1);
    NoteSettingsModified();
}

void frmConfigure::showCloseLed(int state) {
    LedState[0] = state;
    setShapeColour(shpLed, state == 1 ? QColor(255, 0, 0) : QColor(0, 255, 0));
}

void frmConfigure::showMidTravelIndication(int state) {
    LedState[1] = state;
    const bool on = state == 1;
    setShapeColour(shpVeskLED, on ? QColor(255, 255, 0) : QColor(64, 64, 64));
    cmdMidTravInd->setText(on ? QStringLiteral("Mid Travel Indication ON")
                              : QStringLiteral("Mid Travel Indication OFF"));
}

// --- ESD questions ---

void frmConfigure::chkTB_Click() {
    if (!chkTB->isChecked() || SessionState::SuppressChangeNotice) return;
    const platform::MsgResult answer =
        platform::MsgBox(kThermostatBypassWarning, platform::MsgButtons::OkCancel, kThermostatBypassTitle);
    if (answer == platform::MsgResult::Ok)
        NoteSettingsModified();
    else
        chkTB->setChecked(false);  // comes back here with the box clear, which does nothing
}

void frmConfigure::optNCESD_Click() {
    if (!SessionState::SuppressChangeNotice && !RestoringCurrentView)
        platform::MsgBox(language::LangText[kNcEsdText], platform::MsgButtons::Ok, language::LangText[kNcEsdTitle],
                         platform::MsgIcon::Information);
    NoteSettingsModified();
}

// --- Part-turn travel unit ---

void frmConfigure::travelUnit_Click(bool degrees) {
    const auto unit = degrees ? Captions::TravelUnit::Degrees : Captions::TravelUnit::Turns;
    const QString travel = txtZRTTurns->text();
    const QString position = txtZRTCurrentPosition->text();
    OptTurns->setChecked(!degrees);
    OptDeg->setChecked(degrees);
    txtZRTTurns->setText(Captions::convertTravelText(travel, unit));
    // A span shown as read stays so in the other unit: the same span, shown rounded again.
    if (zrtSpanRead_ && zrtSpanRead_->text == travel) zrtSpanRead_->text = txtZRTTurns->text();
    txtZRTCurrentPosition->setText(Captions::convertTravelText(position, unit));
    for (int i = 0; i < 2; ++i) {
        lblZRTTurns[i]->setVisible(!degrees);
        lblZRTDeg[i]->setVisible(degrees);
    }
    attachPartTurnRules();
}

// --- Links ---

void frmConfigure::mainMenuLink_MouseMove() {
    shpHotSquare->show();
    lblMain->setAutoFillBackground(true);
}

void frmConfigure::mainMenuLink_Leave() {
    shpHotSquare->hide();
    lblMain->setAutoFillBackground(false);
}

void frmConfigure::CmdAdvanced_Click() {
    // The part-turn page is for the types that see this button, asked as it runs.
    if (!ConfigurePageRules::AdvancedSettingsShown(UserDefs::CurrentUserType)) return;
    if (QWidget* partTurnPage = Pages::load(Pages::Page::ZRT)) partTurnPage->show();
    hide();
}
