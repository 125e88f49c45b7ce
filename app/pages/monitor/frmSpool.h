#pragma once
#include <QDateTime>
#include <QElapsedTimer>
#include <QPointer>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "app/pages/monitor/PlaybackNavigation.h"
#include "app/pages/monitor/SpoolFile.h"
#include "app/pages/monitor/SpoolRun.h"
#include "app/pages/monitor/StatusDisplay.h"
#include "app/session/PageChrome.h"
#include "app/session/PageForm.h"

namespace LinkGate {
class UserWait;
}

class LevelBar;
class ClickLabel;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QTimer;
class StatusSymbol;
class frmLCD;

// The event monitor and viewer page. Real Time records the actuator's live status stream for a
// run time (into a spool file when "Save To File" is ticked), View File loads a spool file or a
// data-log file for playback, Get Datalog downloads the data logger into a data-log file. In
// every mode the status display shows one record. The logic lives beside it: StatusDisplay (the
// indicators), SpoolRun (the run), SpoolFile (the .spl file), PlaybackRules, and the .dfg codec.
class frmSpool : public PageForm {
    Q_OBJECT
public:
    explicit frmSpool(QWidget* parent = nullptr);
    ~frmSpool() override;

    // --- Page state ---
    enum Mode : std::int16_t { RealTime = 0, ViewFile = 1, GetDatalogMode = 2, NoUsableFile = 3 };
    std::int16_t MonitorMode = RealTime;
    std::int16_t FileKind = 0;          // of the named file: 0 none, 1 spool, 2 data log
    std::int16_t SelectedFileKind = 1;  // chosen in the file dialog: 1 spool, 2 data log
    bool RemoteSourceRead = false;
    std::uint32_t ControlConfiguration = 0;
    std::array<std::uint8_t, 8> PageRelaySettings{};
    bool SpoolFileOpen = false;
    std::array<QString, 3> RunTimeTexts;
    // Playback: the loaded file's record count, the record shown, the zero mark (0: none).
    long long PlaybackLast = 0;
    long long PlaybackIndex = 0;
    double MarkTime = 0;
    double SyncSeconds = 0;  // the loaded data-log file's header
    double RtcSeconds = 0;

    // The tick's clock (milliseconds, monotonic) and record source; tests give their own.
    std::function<qint64()> tickClock;
    SpoolRun::RecordSource* recordSource = nullptr;
    const SpoolRun::LiveRun& run() const { return run_; }
    const SpoolFile::SpoolReader& reader() const { return reader_; }
    frmLCD* lcdWindow() const;  // the virtual display, while it exists

    // --- Display (one record of SpoolDefs::SpoolDat) ---
    void ShowPosition(std::uint8_t positionByte, const std::array<std::uint8_t, 3>& encoderCount);
    void ShowTorque(std::uint8_t torque);
    void ShowStatusLamps();
    void ShowRelaySettings();
    void ShowRelayStates();
    void ShowRelay(int relay, bool normallyClosed, bool relayBit);
    void ShowAlarms();
    void ShowTemp(bool live);
    void ShowEventAndTime(bool live);
    void ShowRemoteSource();
    bool GetRemoteSource();
    bool GetRelaySettings();
    void ShowLCD();
    void ShowLED();
    // The whole record as a live tick shows it.
    void ShowLiveRecord();
    // SpoolDat on every panel; the virtual display too when `virtualDisplay`.
    void ShowRecordPanels(bool live, bool virtualDisplay);
    // Every record indicator unlit, as the page was built: no record is shown. With
    // fileSettingsToo also the remote source and the relay settings a file's header gave.
    void ClearRecordPanels(bool fileSettingsToo);

    // --- Playback ---
    // Reads record PlaybackIndex of the loaded spool file into SpoolDat and shows it.
    void ShowSpoolRecord();
    // Unpacks event PlaybackIndex of the loaded data log into SpoolDat and shows it.
    void ShowDatalogEvent();
    // ShowDatalogEvent for a data log (FileKind 2), else ShowSpoolRecord.
    void ShowCurrentRecord();
    // Shows or hides the step, replay, slider, mark and jump controls.
    void ShowPlaybackControls(bool visible);
    void ShowJumpCondition();
    // The state of the chosen signal (JumpDat::JumpBit) in SpoolDat; an invalid choice says so
    // in a message and counts as clear.
    bool GetJumpBit();
    // Search for the next or previous change of the chosen signal and show the record found.
    void JumpToNextChange();
    void JumpToPreviousChange();
    bool ReplayRunning() const;
    void StopReplay();

    // --- Page procedures ---
    void SetSpoolMode();
    void SetSpoolBusy(bool busy);
    void SetHourglass(bool busy);
    void ShowTimeLabels(bool visible);   // "Time:" and the record's time
    void ShowEventLabels(bool visible);  // "Event:" and the event's index
    void SetFileKind();
    void LoadSpoolSettings();
    void SaveSpoolSettings();
    void LoadSpoolFile();
    bool LoadDatalogFile();
    bool SaveDatalogFile(const QDateTime& pcTime);
    void ClearBlockData();

    // --- Controls ---
    QLabel* lblMonitor = nullptr;
    QGroupBox* fraMode = nullptr;
    std::array<QRadioButton*, 3> OptMode{};
    QPushButton* cmdStartSpool = nullptr;
    QGroupBox* fraRunTime = nullptr;
    QLineEdit* txtSecs = nullptr;
    QLineEdit* txtMins = nullptr;
    QLineEdit* txtHours = nullptr;
    std::array<QLabel*, 3> lblRunTime{};  // "Seconds:", "Minutes:", "Hours:"
    QCheckBox* chkOneShot = nullptr;
    QCheckBox* chkSaveToFile = nullptr;
    QPushButton* cmdFile = nullptr;
    QLineEdit* txtFileName = nullptr;
    QPushButton* cmdGet = nullptr;
    QPushButton* cmdClear = nullptr;
    QLabel* lblStatLab = nullptr;
    QLabel* lblStatus = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QTimer* tmrCheckForData = nullptr;
    QPushButton* cmdViewLCDPanel = nullptr;
    QPushButton* cmdReportExcel = nullptr;
    QLabel* Label4 = nullptr;  // "Time:"
    QLabel* lblTime = nullptr;
    QLabel* lblEventIndex = nullptr;  // "Event:"
    QLabel* lblEvent = nullptr;
    QLabel* lbl1stEvent = nullptr;
    QLabel* lblLastEvent = nullptr;
    // Playback controls: the step buttons, slider, replay and mark in shpReplay, the jump
    // controls in Shape6.
    QFrame* shpReplay = nullptr;
    QPushButton* cmdJumpBack = nullptr;      // "<<"
    QPushButton* cmdBack = nullptr;          // "<"
    QPushButton* cmdNext = nullptr;          // ">"
    QPushButton* cmdJumpForwards = nullptr;  // ">>"
    QSlider* sldPlayback = nullptr;
    QPushButton* cmdRunStop = nullptr;
    QPushButton* cmdMarkZero = nullptr;
    QTimer* tmrReplay = nullptr;
    QFrame* Shape6 = nullptr;
    QPushButton* cmdJumpPrevious = nullptr;
    QPushButton* cmdJumpNext = nullptr;
    QPushButton* cmdSetJump = nullptr;
    ClickLabel* lblJump = nullptr;
    QLineEdit* txtTextDebug = nullptr;
    QLabel* imgMainMenu = nullptr;
    QLabel* lblMain = nullptr;
    QLabel* shpHotSquare = nullptr;
    QLabel* imgHelp = nullptr;

    // The status display.
    QLabel* lblPosition = nullptr;
    LevelBar* shpPosit = nullptr;
    QLabel* lblTorque = nullptr;
    LevelBar* shpTorque = nullptr;
    std::array<StatusSymbol*, StatusDisplay::kContactCount> contacts{};
    std::array<StatusSymbol*, StatusDisplay::kSwitchCount> switches{};
    StatusSymbol* battery = nullptr;
    std::array<QLabel*, 33> lblStatMon{};  // by page index; only the indices used are made
    std::array<QLabel*, 3> lblAlarm{};     // lblAlarm(2), (3), (4)
    QLabel* lblProcessorTemp = nullptr;
    std::array<QLabel*, 8> lblRelTrig{};
    std::array<StatusSymbol*, 8> relays{};

public slots:
    void OptMode_Click(int index);
    void chkSaveToFile_Click();
    void chkOneShot_Click();
    bool txtSecs_Validate();
    bool txtMins_Validate();
    bool txtHours_Validate();
    void cmdFile_Click();
    void cmdGet_Click();
    void cmdClear_Click();
    void cmdStartSpool_Click();
    void tmrCheckForData_Timer();
    void cmdViewLCDPanel_Click();
    void cmdBack_Click();
    void cmdNext_Click();
    void cmdJumpBack_Click();
    void cmdJumpForwards_Click();
    void tmrReplay_Timer();
    void cmdRunStop_Click();
    void sldPlayback_Change(int value);
    void cmdMarkZero_Click();
    void cmdSetJump_Click();
    void cmdJumpNext_Click();
    void cmdJumpPrevious_Click();
    void cmdReportExcel_Click();
    void MainMenu_Click();
    void imgHelp_Click();

protected:
    void Form_Unload() override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void buildControls();
    void buildDisplay();
    void buildChrome();
    void buildPlayback();
    void SetUpPlayback();
    void stepTo(PlaybackNavigation::Move step);
    void showIndexOnSlider();
    void displayFailed(int errorNumber);
    void jumpButton(PlaybackNavigation::Direction direction);
    void search(PlaybackNavigation::Direction direction);
    std::optional<bool> stateOfRecord(long long index);
    void setStatus(const QString& text, StatusDisplay::Lamp colour);
    void setStatusText(const QString& text);
    void setRunTimeBoxesRunning(bool running);
    void RestoreRunTimeBoxes();
    void EndRun();
    void CloseOpenFile();
    void ClearMark();
    // The file on view goes (closed, or replaced by a load): its replay stops and its mark goes.
    void EndPlayback();
    // True when the named file may be written: it does not exist, or the user agreed to replace it
    // (asked here unless already agreed when the file was chosen).
    bool AgreeToReplace(const QString& path);
    // The file dialog of cmdFile. Inside a command that has passed the link's gate (`gate`), a
    // link that went while the dialog was up ends the choice quietly.
    void chooseFile(const LinkGate::UserWait* gate);
    void loadNamedFile();
    // After a file that could not be loaded: no records to play and nothing of an earlier
    // file's shown.
    void ShowNoFileLoaded();
    bool checkTimeBox(SpoolRun::TimeBox box, QLineEdit* edit);
    // A time box's refusal is up: the focus it moves back makes another box lose focus, which is
    // no new edit to check (two refused boxes would otherwise hand the message back and forth).
    bool checkingTimeBox_ = false;
    int selectedMode() const;
    frmLCD* lcd();

    SpoolRun::LiveRun run_;
    SpoolRun::LiveStreamSource liveSource_;
    SpoolFile::SpoolWriter writer_;
    QString replaceAgreed_;  // the existing file the user agreed to replace when choosing it
    SpoolFile::SpoolReader reader_;
    QElapsedTimer tickBase_;
    QPointer<frmLCD> lcd_;
    PageChrome::Chrome chrome_;
    bool busy_ = false;
    bool hourglass_ = false;
    // The run was to be saved but its file could not be created: its end says nothing was saved.
    bool unsaved_ = false;
};
