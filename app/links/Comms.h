#pragma once
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "app/comms/CommsSettings.h"
#include "app/links/CommsLogView.h"
#include "app/links/DebugOption.h"
#include "app/links/TimingRow.h"
#include "platform/SettingsStore.h"
#include "app/comms/SerialPortLink.h"

// The serial link window "Communications Status & Control": it owns the serial port (MSComm1)
// through which the program reaches an actuator or the setting tool over the USB IrDA adaptor
// or a telephone modem, shows the line lamps, the packet counter, the latest line event and the
// comms log, holds the comms settings, and hosts the modem buttons.
//
// There is at most one such window. The exchange creates it on first use through the serial link
// factory that InstallAsSerialLink() installs; its load step opens the port (and keeps retrying
// every 2500 ms while it cannot). It stays hidden until shown. It unloads itself when no page is
// open any more, or when the user kills it; the next use creates a new one, with a new receive
// path (so a reload starts the message cutter clean).
class Comms : public QWidget {
    Q_OBJECT
public:
    explicit Comms(QWidget* parent = nullptr);
    ~Comms() override;

    // Makes the exchange create this window (and run its load step) when it first needs the
    // serial link; the link it is given is the window's serial port (MSComm1).
    static void InstallAsSerialLink();
    // The loaded serial link window, or null.
    static Comms* loadedWindow();
    // The serial link window, created and loaded when it is not yet; null when it cannot be.
    static Comms* window();

    bool portOpen() const;
    // The serial port's comms log, shown in txtDecode.
    CommsLog& log();
    // Colours the transmit and receive lamps.
    void setTxRxLamps(bool tx, bool rx);

    // Drains the port and empties the receive ring (and forgets a recognised header).
    void ResetCommsBuffers();
    // A modem message cut from the received bytes: its result word acts on the status line.
    void ProcessModemMsg(const QByteArray& message);
    // The modem reported a connection (CONNECT) since this window loaded, and no lost carrier
    // or hang-up since: requests now reach the far end.
    bool modemCallUp() const;
    // Where the lamps read the modem lines (TIOCM bits; none when the port cannot report them):
    // the port when empty. Tests give lines that a pseudo-terminal cannot have.
    static inline std::function<std::optional<int>()> lineBitsSource;
    // The line settings the log-in chooses ("115200,n,8,1"): only the bit rate is read, the
    // rest is always 8 data bits, no parity, 1 stop bit.
    void setLineSettings(const QString& settings);
    // A line event or error by the serial control's number: shown on the event line only.
    void ShowCommEvent(int value);
    // Closes the port and the window by code (log-in, log-out, the page check, Kill Comms). A
    // modem call that is up is hung up first, with the hang-up string, and the modem's answer
    // awaited: closing the port alone leaves the call up where the line has no DTR to drop (a
    // pseudo-terminal) or the modem ignores it.
    void Unload();

    // The serial control: a serial port with its receive ring and message cutter.
    SerialPortLink& MSComm1() { return *comm_; }

    // --- Controls ---
    std::array<QLabel*, 2> lblStatus{};  // (0) "Status:", (1) the link status
    QLabel* lblPort = nullptr;
    QLabel* lblPacketsSent = nullptr;
    QLabel* lblStatMsg = nullptr;
    QGroupBox* frmModemMimic = nullptr;
    QLabel* lblTXD = nullptr;
    QLabel* lblRXD = nullptr;
    QLabel* lblRTS = nullptr;
    QLabel* lblCTS = nullptr;
    QLabel* lblDCD = nullptr;
    QLabel* lblDTR = nullptr;
    QLabel* lblDSR = nullptr;
    QPlainTextEdit* txtDecode = nullptr;
    QLabel* lblScreenBuffer = nullptr;
    QScrollBar* hsbChars = nullptr;
    QLabel* lblCharBuffSize = nullptr;
    QCheckBox* chkShowTime = nullptr;
    QCheckBox* chkLongMessages = nullptr;
    QCheckBox* chkDebug = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdClipCopy = nullptr;
    QPushButton* cmdFlush = nullptr;
    QPushButton* cmdExit = nullptr;
    QPushButton* cmdSendHex = nullptr;
    QLineEdit* txtHexString = nullptr;
    QLabel* lblByteGap = nullptr;
    QLineEdit* txtByteGap = nullptr;
    QSpinBox* UpDown1 = nullptr;
    QLabel* lblLogByteGap = nullptr;
    QLineEdit* txtLogByteGap = nullptr;
    QSpinBox* UpDown2 = nullptr;
    QLabel* lblRetry = nullptr;
    QLineEdit* txtRetry = nullptr;
    QSpinBox* UpDown3 = nullptr;
    QLabel* lblComtime = nullptr;
    QLineEdit* txtComtime = nullptr;
    QSpinBox* UpDown4 = nullptr;
    // Modem controls
    QLabel* lblPhoneNumber = nullptr;
    QLineEdit* txtPhoneNumber = nullptr;
    QLabel* lblInitialise = nullptr;
    QLineEdit* txtModemInitString = nullptr;
    QLabel* lblHangUp = nullptr;
    QLineEdit* txtModemHangupString = nullptr;
    QCheckBox* chkModemInit = nullptr;
    QCheckBox* chkRedial = nullptr;
    QPushButton* cmdDial = nullptr;
    QPushButton* cmdHangUp = nullptr;
    QPushButton* cmdInitModem = nullptr;

    // Children of the window, so that they are found by name like the controls.
    QTimer tmrRxLed{this};
    QTimer tmrCommsRetry{this};
    QTimer tmrDisplayInfo{this};
    QTimer tmrsecs{this};

    std::int32_t DisplayTickCount = 0;
    std::int32_t StatusShownAt = 0;

public slots:
    void Form_Load();
    void Form_Activate();
    void chkDebug_Click();
    void chkShowTime_Click();
    void chkModemInit_Click();
    void chkRedial_Click();
    void txtPhoneNumber_Change();
    void txtModemInitString_Change();
    void txtModemHangupString_Change();
    void UpDown1_Change();
    void UpDown2_Change();
    void UpDown3_Change();
    void UpDown4_Change();
    void hsbChars_Change();
    void cmdClear_Click();
    void cmdClipCopy_Click();
    void cmdExit_Click();
    void cmdSendHex_Click();
    void cmdDial_Click();
    void cmdHangUp_Click();
    void cmdInitModem_Click();
    void tmrRxLed_Timer();
    void tmrDisplayInfo_Timer();
    void tmrCommsRetry_Timer();
    void tmrsecs_Timer();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The modem handling of "Initialise Modem" and "Dial": the buttons pass the link's gate first;
    // the window's load and a redial run them directly.
    void InitialiseModem();
    void Dial();
    void createControls();
    void connectHandlers();
    bool openPort();
    void LoadCommsSettings();
    // The timing row's boxes and up-downs, for TimingRow.
    TimingRow::Boxes timingRow() const;
    void loadSettingsWithFixUp();
    // how: a message for the user's change, the log for the window's own save at its load.
    void SaveCommsSettings(platform::SettingsReport how = platform::SettingsReport::Message);
    CommsSettings::Values currentSettings() const;
    void UpdateModemLamps();
    void ShowModemControls(bool visible);
    void setStatus(const QString& text, std::uint32_t rgb);
    void sendModemCommand(const QString& command);
    // The height by the Debug tick (the tall window shows the log), kept whole on the screen.
    void setWindowHeight();
    // The debug controls by the session's rights (DebugOption), wizard mode included: applied
    // when the window is shown and at each activation.
    void applyDebugRights();
    void portError(QSerialPort::SerialPortError error);
    // Shows text on the event line for three to four display ticks.
    void showEventLine(const QString& text);
    // The status line, the event line (the loss's cause) and lamps once the link is lost.
    void showLinkLost();
    std::optional<int> modemLineBits() const;
    // The call ended without the user's hang-up: when someone is logged in over it, the link is
    // lost with this reason (true).
    bool carrierDropped(const QString& reason);
    // Waits ms milliseconds, or until `done` (when given) is true.
    void waitLettingEventsRun(int ms, const std::function<bool()>& done = {});
    // Sends the hang-up string piece by piece, with its pauses, logging each piece.
    void sendHangUpString();
    void hangUpBeforeClosing();

    // Handlers that let events run may see the window unloaded meanwhile; it is then deleted
    // when the outermost of them has finished, never under their feet.
    class BusyScope;
    int busyDepth_ = 0;
    bool deletePending_ = false;

    std::unique_ptr<SerialPortLink> comm_;
    std::optional<DebugOption> debug_;  // chkDebug and the tick the settings hold
    CommsLogView* logView_ = nullptr;   // txtDecode's drawing of the log (a child of it)
    bool loadingSettings_ = false;  // the registry load: change handlers save nothing
    bool unloading_ = false;        // closing by code: the close is not refused
    std::optional<int> lastLineBits_;  // modem lines at the last lamp update, for change events
    int modemMessages_ = 0;            // modem messages handled since load
    bool placed_ = false;              // put clear of the open windows at its first showing
};
