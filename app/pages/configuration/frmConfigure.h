#pragma once
#include <QPixmap>
#include <array>
#include <cstdint>
#include <optional>

#include "app/config/HeldConfiguration.h"
#include "app/pages/configuration/ConfigureCollect.h"
#include "app/pages/configuration/ConfigurePageRules.h"
#include "app/pages/configuration/NameplateParse.h"
#include "app/pages/ShownOrigin.h"
#include "app/session/PageForm.h"

class QCheckBox;
class QColor;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;
class QTimer;

// The configuration page: every field of the settings variables as a control, on the page and
// on the seven tabs of SSTab1, with the page's command buttons. Built here: the layout, the
// captions from the text table, the trip-on lists, the tab rule, enabling and disabling for a
// command, and what each user type may change.
class frmConfigure : public PageForm {
    Q_OBJECT
public:
    explicit frmConfigure(QWidget* parent = nullptr);
    ~frmConfigure() override;

    // Enables (or, while a command runs, disables) the page's setting and command controls;
    // the power options, the D4 buttons and the special-valve group also follow the user type.
    void SetControlsEnabled(bool enabled);
    // Shows and enables what the session's type has: "Advanced Settings", the power options with
    // D4, the special-valve group (the last two only while the controls are enabled and the
    // defaults are not on view).
    void ApplyUserAccess();
    // The captions the text table gives.
    void ApplyLanguageCaptions();
    // Refills the eight trip-on lists with the 31 trip-on texts and selects entry 2 in each.
    void FillTriggerLists();
    // The part-turn half of the tab rule: "ZRT Limits" enabled and current, "ZR Limits" disabled.
    void ShowZRTTab();
    // The tab rule: part-turn actuators get "ZRT Limits", others "ZR Limits" (made current when
    // makeCurrent is set).
    void ApplyTabRule(bool makeCurrent);
    // Puts the settings onto the controls: the settings variables, or with defaultsView the
    // user-default copy in the configuration image. A value a control refuses ends the display
    // there with a beep and a note in lblAlert: false.
    bool ShowSettings(bool defaultsView);
    // Reads the controls back and keeps the page's values in the settings store (closing the
    // page runs it). The settings variables take them only while memory still holds the
    // configuration the page holds (another window may have read or loaded another since), and
    // then count as read only when the page's values are as its fill or Send left them. A value
    // that does not fit its variable is reported ("Error 6 in ReadLocalControls - Config") and
    // changes nothing.
    ConfigureCollect::Outcome ReadLocalControls();
    // Send and Save try the collection first: a box or list whose text would not be collected
    // stops them with its one message, before any question, file dialog or request. Sending also
    // needs the part-turn size list to name a size. True when all is well.
    bool EntriesAccepted(bool sending);
    // The Save command: true only when it has just written the configuration file now named by
    // ConfigFilePath. A refusal or a failure has been told once; a cancel says nothing.
    bool SaveSettingsFile();
    // Gives the limits boxes their number rules and the buttons that read them.
    void attachNumberRules();
    void attachPartTurnRules();
    // Empties the nameplate, restores its multi-turn labels, empties the notes and hides
    // "NO DATA AVAILABLE".
    void ClearNameplate();
    // The plate drawn from a nameplate text, and the notes box from a notes text.
    void ShowNameplate(const QString& text);
    void ShowUserNotes(const QString& notes);

    // Page state the display leaves as the shown values imply.
    int CloseDirectionImage = 1;         // 1 clockwise, 2 anticlockwise (picture of ImageList)
    std::array<int, 2> LedState{2, 2};   // close LED (1 red, 2 green); mid-travel indication (1 on, 2 off)
    double ZRTTurnsValue = 0;            // part-turn travel in turns of the output

    bool PageAlreadyOpen = false;

    QLabel* lblZRConfHeader = nullptr;
    QLabel* lblAlert = nullptr;
    QLabel* lblMain = nullptr;
    QLabel* imgMainMenu = nullptr;
    QFrame* shpHotSquare = nullptr;
    QLabel* imgHelp = nullptr;

    QGroupBox* FraZRversion = nullptr;
    QLabel* lblSoftwareVer = nullptr;

    QGroupBox* fraVESKPlus = nullptr;
    QComboBox* cmbLanguage = nullptr;
    QCheckBox* ChkAbsEnc = nullptr;
    QCheckBox* chkIntModbus = nullptr;
    QCheckBox* ChkCanBus = nullptr;
    QPushButton* cmdMidTravInd = nullptr;
    QLabel* lblLanguage_3 = nullptr;
    QFrame* shpVeskLED = nullptr;

    QGroupBox* FraUserNotes = nullptr;
    QPlainTextEdit* txtUserNotes = nullptr;

    QGroupBox* FraVNP = nullptr;
    std::array<QLineEdit*, 11> txtVNP{};
    QLineEdit* txtolddate = nullptr;
    QLabel* lblNoData = nullptr;
    QLabel* imgZR = nullptr;
    QLabel* imgZRT = nullptr;
    // The plate's row labels and unit captions, box k's label above box k.
    QLabel* lblSerial = nullptr;
    QLabel* lblWiring = nullptr;
    QLabel* lblActTyp = nullptr;
    QLabel* lblSize = nullptr;
    QLabel* lblBase = nullptr;
    QLabel* lblcoupling = nullptr;
    QLabel* lblSpeed = nullptr;
    QLabel* lblRPM = nullptr;
    QLabel* lbltorque = nullptr;
    QLabel* lblNm = nullptr;
    QLabel* lblEnclosure = nullptr;
    QLabel* lblVoltage = nullptr;
    QLabel* lblDate = nullptr;
    QLabel* lblRigNo = nullptr;
    QLabel* lblolddate = nullptr;

    QGroupBox* fraSafety = nullptr;
    QCheckBox* chkSafeMode = nullptr;
    QCheckBox* chkInterlockFeature = nullptr;
    QCheckBox* chkPowerloss = nullptr;
    QCheckBox* chkInterruptTimerOn = nullptr;
    QCheckBox* chkSlowMode = nullptr;
    QCheckBox* chkboost5pc = nullptr;

    QGroupBox* frmOpenOn = nullptr;
    QScrollBar* hsbOpenTorque = nullptr;
    QLabel* lblOpenT = nullptr;
    std::array<QLabel*, 3> lblZRConf{};
    QRadioButton* optOpenStopOnLimit = nullptr;
    QRadioButton* optOpenStopOnTorque = nullptr;
    QCheckBox* chkBoost = nullptr;
    QGroupBox* fraBoostMode = nullptr;
    std::array<QRadioButton*, 2> optBoostMode{};
    QLabel* lblBoostSelected = nullptr;
    QScrollBar* hsbBoostInhibit = nullptr;
    QLabel* lblBoostInhibit = nullptr;

    QGroupBox* frmCloseOn = nullptr;
    QScrollBar* hsbCloseTorque = nullptr;
    QLabel* lblCloseT = nullptr;
    QRadioButton* optCloseStopOnLimit = nullptr;
    QRadioButton* optCloseStopOnTorque = nullptr;

    QGroupBox* fraESDAction = nullptr;
    QGroupBox* fraESDnonc = nullptr;
    QRadioButton* optNCESD = nullptr;
    QRadioButton* optNOESD = nullptr;
    QRadioButton* optClose = nullptr;
    QRadioButton* optOpen = nullptr;
    QRadioButton* optStationary = nullptr;
    QCheckBox* chkTB = nullptr;
    QCheckBox* chkILO = nullptr;
    QCheckBox* chkESDInterruptTimerBypass = nullptr;
    QCheckBox* chkLocalStopInhibit = nullptr;

    QGroupBox* fraTwoWireControl = nullptr;
    QRadioButton* optTWOpen = nullptr;
    QRadioButton* optTWClose = nullptr;
    QRadioButton* optStayPut = nullptr;

    QGroupBox* fraLocalMode = nullptr;
    QRadioButton* optSelfMaintain = nullptr;
    QRadioButton* optPTR = nullptr;

    QGroupBox* fraIRControl = nullptr;
    QRadioButton* optLocalOnly = nullptr;
    QRadioButton* optRemoteOnly = nullptr;
    QRadioButton* optIRDisabled = nullptr;
    QCheckBox* chk38kHzIR = nullptr;

    QGroupBox* fraCloseParams = nullptr;
    QPushButton* cmdChangeColour = nullptr;
    QPushButton* cmdChangeDirectionToClose = nullptr;
    QLabel* imgDirection = nullptr;
    QFrame* shpLed = nullptr;
    std::array<QPixmap, 2> ImageList;  // picture 1 clockwise, picture 2 anticlockwise

    QGroupBox* fraRemoteSource = nullptr;
    std::array<QRadioButton*, 4> optRemoteSource{};

    QGroupBox* fraPower = nullptr;
    QRadioButton* optThreePhase = nullptr;
    QRadioButton* optSinglePhase = nullptr;
    QRadioButton* optDirectCurrent = nullptr;

    QPushButton* cmdGetFromZR = nullptr;
    QPushButton* cmdDefaults = nullptr;
    QPushButton* cmdSendToZR = nullptr;
    QPushButton* cmdLoad = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdPrintScreen = nullptr;
    QPushButton* cmdReportExcel = nullptr;
    QPushButton* cmdNotes = nullptr;
    QPushButton* cmdModemStrings = nullptr;

    QTimer* tmrCheckEnable = nullptr;
    QTimer* TimerExcel = nullptr;

    QTabWidget* SSTab1 = nullptr;

    // Tabs 0 and 1: the relay rows, index k for relay S(k+1).
    std::array<QGroupBox*, 2> fraRelays{};
    std::array<QLabel*, 2> lblTrigger{};
    std::array<QFrame*, 8> fraRelayIndContacts{};
    std::array<QRadioButton*, 8> optNC{};
    std::array<QRadioButton*, 8> optNO{};
    std::array<QComboBox*, 8> cboTrigger{};
    std::array<QScrollBar*, 8> hsbLevel{};
    std::array<QLabel*, 8> lblLevel{};

    // Tab 2: interrupter.
    QGroupBox* fraDiagram = nullptr;
    std::array<QFrame*, 8> shpPosit{};
    QGroupBox* fraStartStop = nullptr;
    std::array<QRadioButton*, 2> optStartMode{};
    QScrollBar* hsbClosing = nullptr;
    QLabel* lblClosePosition = nullptr;
    QLabel* lblClosePos = nullptr;
    QScrollBar* hsbOpening = nullptr;
    QLabel* lblOpenPosition = nullptr;
    QLabel* lblOpenPos = nullptr;
    QGroupBox* fraOnOff = nullptr;
    QScrollBar* hsbPrecision = nullptr;
    QLabel* lblPrecision = nullptr;
    QScrollBar* hsbOnTime = nullptr;
    QLabel* lblOnTimeRange = nullptr;
    QLabel* lblOnTime = nullptr;
    QScrollBar* hsbOffTime = nullptr;
    QLabel* lblOffTimeRange = nullptr;
    QLabel* lblOffTime = nullptr;
    QLabel* lblPercentRated = nullptr;

    // Tab 3: multi-turn limits.
    QGroupBox* fraTurns = nullptr;
    QLineEdit* txtTurns = nullptr;
    QPushButton* cmdGetTurns = nullptr;
    QPushButton* cmdSetTurns = nullptr;
    QLabel* lblRange = nullptr;
    QGroupBox* fraCurrentPosition = nullptr;
    QLineEdit* txtCurrentPosition = nullptr;
    QPushButton* cmdGetCurrentPosition = nullptr;
    QPushButton* cmdSetCurrentPosition = nullptr;
    QGroupBox* fraLimits = nullptr;
    QPushButton* cmdSetLimOpen = nullptr;
    QPushButton* cmdSetLimClosed = nullptr;
    QPushButton* cmdUD1 = nullptr;
    QPushButton* cmdUD2 = nullptr;
    QPushButton* cmdUD4 = nullptr;

    // Tab 4: CPT.
    QLabel* lblCPT = nullptr;
    QGroupBox* fraCPTMode = nullptr;
    std::array<QRadioButton*, 2> optCPTMode{};

    // Tab 5: part-turn limits.
    QGroupBox* fraZRTType = nullptr;
    QComboBox* cbType = nullptr;
    QGroupBox* fraZRTSpeed = nullptr;
    QScrollBar* hsbZRTSpeed = nullptr;
    QLabel* lblZRTSpeed = nullptr;
    QGroupBox* fraSlwSpeed = nullptr;
    QLineEdit* txtSlwSpeed = nullptr;
    QGroupBox* fraZRTLimits = nullptr;
    QPushButton* cmdSetZRTOpLim = nullptr;
    QPushButton* cmdSetZRTClLim = nullptr;
    QGroupBox* fraDef = nullptr;
    QPushButton* cmdzrtud1 = nullptr;
    QPushButton* cmdzrtud2 = nullptr;
    QPushButton* cmdzrtud4 = nullptr;
    QGroupBox* fraZRTTurns = nullptr;
    QLineEdit* txtZRTTurns = nullptr;
    QPushButton* cmdGetZRTTurns = nullptr;
    QPushButton* cmdSetZRTTurns = nullptr;
    QGroupBox* fraZRTCurrentPosition = nullptr;
    QLineEdit* txtZRTCurrentPosition = nullptr;
    QPushButton* cmdGetZRTCurrentPosition = nullptr;
    QPushButton* cmdSetZRTCurrentPosition = nullptr;
    QGroupBox* fraOp = nullptr;
    QRadioButton* OptTurns = nullptr;
    QRadioButton* OptDeg = nullptr;
    QPushButton* CmdAdvanced = nullptr;

    // Tab 6: special valves and partial stroke.
    QGroupBox* fraFeterrolf = nullptr;
    QRadioButton* optNoSpecial = nullptr;
    QRadioButton* optFeterolf = nullptr;
    QRadioButton* optVelan = nullptr;
    QRadioButton* optVelanResetESD = nullptr;
    QScrollBar* hsbVelanError = nullptr;
    QLabel* lblVelanErrorLabel = nullptr;
    QLabel* lblVelanError = nullptr;
    QLabel* lblVelanCounts = nullptr;
    QGroupBox* fraPartialStroke = nullptr;
    QRadioButton* optPSDisabled = nullptr;
    QRadioButton* optPSStartOpen = nullptr;
    QRadioButton* optPSStartClosed = nullptr;
    QScrollBar* hsbPSEndPosition = nullptr;
    QLabel* lblPSPosition = nullptr;
    QLabel* lblPSEndPosition = nullptr;
    QLabel* lblPSPercent = nullptr;
    QScrollBar* hsbPSFaultTimeout = nullptr;
    QLabel* lblPSTimeout = nullptr;
    QLabel* lblPSFaultTimeout = nullptr;
    QLabel* lblPSSecs = nullptr;

    // --- Commands: getting, viewing, loading, saving and sending the settings ---
    void cmdGetFromZR_Click();
    // Reads the actuator (fetch) or only shows the settings variables again, then fills the page.
    void GetSettingsFromActuator(bool fetch);
    void cmdDefaults_Click();
    // Enables or disables the file and actuator buttons and the setting frames as one block.
    void SetDefaultsViewButtons(bool enabled);
    void cmdLoad_Click();
    void cmdSave_Click();
    void cmdSendToZR_Click();
    void cmdPrintScreen_Click();
    void cmdModemStrings_Click();
    void cmdNotes_Click();
    // A click on the notes box: the service notes, fetching the configuration first if needed.
    void txtUserNotes_Click();

    // --- The configuration report (frmConfigureReport.cpp) ---
    // Saves the page's settings, then writes the saved file's configuration as a .csv report.
    void cmdReportExcel_Click();

    // --- Commands of the limits tabs ---
    void cmdGetCurrentPosition_Click();
    void cmdGetTurns_Click();
    void cmdGetZRTCurrentPosition_Click();
    void cmdGetZRTTurns_Click();
    void cmdSetCurrentPosition_Click();
    void txtTurns_LostFocus();
    void cmdSetTurns_Click();
    void cmdSetZRTCurrentPosition_Click();
    void cmdSetZRTTurns_Click();
    void cmdSetLimOpen_Click();
    void cmdSetZRTOpLim_Click();
    void cmdSetLimClosed_Click();
    void cmdSetZRTClLim_Click();
    void cmdUD1_Click();
    void cmdUD2_Click();
    void cmdUD4_Click();
    void cmdzrtud1_Click();
    void cmdzrtud2_Click();
    void cmdzrtud4_Click();
    // The reads of the four Get buttons for a caller that has disabled the page already.
    void ReadPositionQuiet();
    void ReadTurnsQuiet();
    void ReadZRTPositionQuiet();
    void ReadZRTTurnsQuiet();

    // Save has written the file: the report command may use it.
    bool PageFileSaved = false;
    // The span last accepted for writing, in turns.
    double SpanValue = 0;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Closing or log-out: the controls are kept for the next opening of the page.
    void Form_Unload() override;

private:
    void Form_Load();
    void showSettingsSteps(bool defaultsView);
    ConfigureCollect::PageState pageState() const;
    void applyNameplate(const Nameplate::NameplateView& view);
    void applyTabState(const ConfigurePageRules::TabState& tabs);
    ConfigurePageRules::TabState tabState() const;

    void buildHeaderAndStatus();
    void buildLeftColumns();
    void buildLowerRight();
    void buildNameplate();
    void connectCommands();
    void showLoadedNameplate();
    // Clears the plate, then shows the nameplate and notes texts the stored texts give.
    void showStoredNameplate(Nameplate::Source source);
    Nameplate::NameplateView plate_;  // what the plate and notes box show
    // Which link the settings on the controls came over: Send takes nothing else.
    ShownOrigin shown_;
    // The span boxes' own: filled with the settings and by their reads; each span Set writes its
    // box only when it is this link's.
    ShownOrigin turnsShown_;
    ShownOrigin zrtTurnsShown_;
    // The configuration the settings on the controls came with: Save and Create .csv file the
    // page's values with it alone, and Send collects them on its basis, whatever has been read
    // or loaded since (filled over this link, what the page does not show is as the actuator
    // holds it). A Send the actuator took is taken into it (memory takes what the actuator took).
    HeldConfiguration held_ = HeldConfiguration::FromMemory(LinkGate::Origin());
    // The page's values collected within the configuration it holds: the bits the page does not
    // show, its generation, its part-turn flag are that configuration's.
    ConfigureCollect::Result collectHeld(ConfigureCollect::Values& values) const;
    // The page's values collected on `values` (the settings they go into), the torque profile's
    // bits kept as `values` hold them where the page's torques are as filled.
    ConfigureCollect::Result collectOn(ConfigureCollect::Values& values) const;
    // Whether the page's values differ from what its last fill or Send left (the user's edits).
    bool pageEdited() const;
    // The page's values into the settings store, for the next opening; memory is left as it is.
    void keepInStore(const ConfigureCollect::Values& values) const;
    // The part-turn span as the fill, the span's read or its Set gave it (in turns of the output,
    // unrounded), with the text the box showed for it: collected as it was while the box shows
    // that text (or the same span in the other unit).
    struct SpanAsRead {
        double turns;
        QString text;
    };
    std::optional<SpanAsRead> zrtSpanRead_;
    void noteZrtSpanRead(double turns);
    // ShowSettings, and the stamps of what it showed over `origin`, with what it left out; the
    // configuration it showed is held.
    void showSettingsFrom(bool defaultsView, LinkGate::Origin origin);
    // The value the display is at, and where it stopped (none: it went through).
    struct ShowStep {
        ShownOrigin::LeftOut value;
        bool laterSent = true;  // a later step shows values that Send writes
    };
    ShowStep showing_;
    std::optional<ShowStep> stop_;
    // What the last SetControlsEnabled asked: the type's controls follow it.
    bool controlsEnabled_ = false;
    // The defaults are on view (SetDefaultsViewButtons locked the page's setting frames): the
    // type's controls stay locked with them.
    bool defaultsView_ = false;
    // The display reached the span boxes.
    bool spanShown_ = false;
    bool zrtSpanShown_ = false;
    void watchShownValues();
    bool startFill();
    void endFill();
    // The close direction picture and the LED colour on view with their two buttons enabled, or
    // hidden with the buttons disabled.
    void showCloseSetup(bool shown);
    bool fetchConfiguration();
    // Whether the page holds a configuration: its own Get or Load, or the settings in memory when
    // it opened, filled it. One that holds none offers only what fills it.
    bool holdsConfiguration() const { return !held_.holdsNone; }
    // The page holding no configuration: greyed but for Get Settings, Load and the way back to
    // the menu, no hourglass.
    void offerOnlyReads();
    // The gate of a Save (and of the report made from one): false, said once, when the page holds
    // no configuration.
    bool passHoldsConfiguration();
    void showPartTurnOrMultiTurnTab();
    // The limits tabs' shared steps.
    enum class LimitsTab { MultiTurn, PartTurn };
    void rereadSpanAndPosition(LimitsTab tab);
    void setLimitOpen(LimitsTab tab);
    void setLimitClosed(LimitsTab tab);
    void sendDefaults(std::uint8_t code, LimitsTab tab);
    std::optional<std::int64_t> readCount(int address, const char* error);
    void setPartTurnCount(bool span);
    bool passToSend() const;
    // The relay trip positions the display could not put on their bars (0, or above 99): each is
    // collected as read, whatever its bar shows, until the user moves that bar.
    std::array<std::optional<std::uint8_t>, 8> relayPositionKept_{};
    // The page as its last fill or Send left it: what differs from it when the page saves is the
    // user's edit, which the settings then hold neither read nor sent.
    std::optional<ConfigureCollect::PageState> filledOrSent_;
    void noteFilledOrSent();
    void buildCommandRow();
    void buildTabs();
    QWidget* buildRelayTab(int tab);
    QWidget* buildInterrupterTab();
    QWidget* buildZRLimitsTab();
    QWidget* buildCPTTab();
    QWidget* buildZRTLimitsTab();
    QWidget* buildSpecialTab();

    // ---- Control handlers (frmConfigureHandlers.cpp) ----
    // They keep captions, dependent visibility and the stroke diagram in step with the values,
    // also while the page fills its own controls, and give the modified notice and the two
    // questions only for a user's change.
public:
    // The once-per-fill notice that the settings were modified: the first change beeps and warns,
    // later ones stay silent until lblAlert shows another text. Silent while the page fills its
    // controls, while the page is busy or shows the defaults (relay frame disabled) and while
    // the current settings are being shown again.
    void NoteSettingsModified();
    // Set while the current settings are shown again after the defaults view.
    bool RestoringCurrentView = false;

    // Interrupter diagram key: (2) opening and (3) closing at the effective speed.
    std::array<QLabel*, 4> lblStroke{};
    // Unit labels of the part-turn travel (0) and position (1) boxes.
    std::array<QLabel*, 2> lblZRTTurns{};
    std::array<QLabel*, 2> lblZRTDeg{};

private:
    void connectHandlers();
    void DrawStrokeDiagram();
    void ShowEffectiveSpeed();
    // Close LED (1 red, 2 green) and mid-travel indication (1 on, 2 off), kept in LedState.
    void showCloseLed(int state);
    void showMidTravelIndication(int state);
    static void setShapeColour(QFrame* shape, const QColor& colour);
    // The header band's colour tells which settings are on view: dark red the actuator's current
    // settings, dark blue its defaults.
    void setHeaderBandColour(const QColor& colour);

    void cboTrigger_Change(int k);
    void hsbLevel_Change(int k);
    void torque_Change(QScrollBar* bar, QLabel* caption);
    void chkBoost_Click();
    void showBoostControls(bool boost);
    void chkInterruptTimerOn_Click();
    void position_Change(QScrollBar* bar, QLabel* caption);
    void optStartMode_Click();
    void hsbPrecision_Change();
    void onOffTime_Change(QScrollBar* bar, QLabel* caption);
    void hsbPSFaultTimeout_Change();
    void hsbPSEndPosition_Change();
    void partialStrokeStart_Click(bool startsOpen);
    void closeDirection_Click();
    void cmdChangeColour_Click();
    void cmdMidTravInd_Click();
    void chkTB_Click();
    void optNCESD_Click();
    void travelUnit_Click(bool degrees);
    void CmdAdvanced_Click();
    void mainMenuLink_MouseMove();
    void mainMenuLink_Leave();
    // ---- end of control handlers ----
};
