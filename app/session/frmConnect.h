#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <array>
#include <functional>
#include <optional>

#include "app/session/ClickLabel.h"
#include "app/session/ConnectSettings.h"
#include "app/session/PageForm.h"
#include "app/session/RememberedLogin.h"
#include "app/session/StatusLine.h"
#include "platform/SettingsStore.h"

class QButtonGroup;

// A drop-down list that tells when its list is opened (the user list empties the password box
// then).
class DropDownList : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> onDropDown;
    void showPopup() override {
        if (onDropDown) onDropDown();
        QComboBox::showPopup();
    }
};

// The log-in and connection window: the user picks their name and types the password, chooses
// how the PC reaches the actuator (off-line review, serial IrDA dongle, modem, USB IrDA adaptor)
// and whether the target is an actuator or the hand-held setting tool, and logs in or out.
// Logging in sets the session state every window reads (UserDefs, CommDef) and brings up the
// link window that serves the choice; logging out clears the session and unloads one page.
//
// The window is a page: created by Pages::load<frmConnect>(), loaded the first time it is shown,
// then hidden (Main Menu) and shown again with its controls as they were. Unloading it (closing
// it, or a page's unload) saves the session settings and ends the program.
class frmConnect : public PageForm {
    Q_OBJECT
public:
    explicit frmConnect(QWidget* parent = nullptr);
    ~frmConnect() override;

    // How long the serial IrDA log-in lets the link come up, in ms; its alert closes itself a
    // second before the wait ends. Tests shorten it.
    static inline int IrDAConnectWaitMs = 12000;
    // How long a modem log-in waits, with the dial panel shown, for the user's call to come up
    // before it gives up, in ms. Tests shorten it.
    static inline int ModemCallWaitMs = 120000;
    // The alert's seconds for a wait: it closes itself after seconds + 1 (at least 1 second).
    static int IrDAAlertSeconds(int waitMs = IrDAConnectWaitMs);
    // The status line's last line while a serial IrDA log-in waits for the link.
    static QString IrDAWaitLine(int secondsLeft, const QString& linkStatus);
    // The serial IrDA log-in's last status line when the link reported nothing in its wait.
    static inline const QString kNoIrDADevice = QStringLiteral("No IrDA device found");

    bool isLoaded() const { return loaded_; }
    // The choices the settings save stores.
    ConnectSettings::WindowChoices currentChoices() const;
    // The remembered log-in taken over at load (see Form_Load) is still held.
    bool holdsRememberedLogin() const { return remembered_.has_value(); }
    int SecretClicks() const { return secretClicks_; }
    // The masked text that stands in the password box for a remembered log-in.
    static QString RememberedPlaceholder();

    // --- Controls ---
    QLabel* lblConnect = nullptr;
    QGroupBox* fraUser = nullptr;
    QLabel* lblOperatorName = nullptr;
    DropDownList* cboName = nullptr;
    QLabel* lblEnterPW = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdAddNewUser = nullptr;
    QGroupBox* fraConnectMode = nullptr;
    std::array<QRadioButton*, 4> optMode{};
    QLabel* lblPort = nullptr;
    QComboBox* cboPort = nullptr;
    QGroupBox* fraDongleType = nullptr;
    std::array<QRadioButton*, 3> optDongle{};
    QGroupBox* fraActorST = nullptr;
    std::array<QRadioButton*, 2> OptConMode{};
    QCheckBox* ShowsSerialComms = nullptr;
    QGroupBox* fraLogIn = nullptr;
    QCheckBox* chkRemember = nullptr;
    QLabel* lblWarning = nullptr;
    QPushButton* cmdLogin = nullptr;
    QPushButton* cmdLogout = nullptr;
    QScrollArea* scrStatus = nullptr;  // the status box, which scrolls to its latest line
    StatusLine::Label* lblStatus = nullptr;  // the log-in's steps, told as each is set
    QFrame* shpHotSquare = nullptr;
    ClickLabel* imgMainMenu = nullptr;
    ClickLabel* lblMain = nullptr;
    ClickLabel* imgHelp = nullptr;
    ClickLabel* lblSecret = nullptr;

public slots:
    void Form_Load();
    void ApplyConnectLabels();
    void LoadUserFile();
    void UnloadOpenPage();
    // how: a message for the user's leaving to the main menu, the log when the window closes.
    void SaveConnectSettings(platform::SettingsReport how);

    void cboName_Change();  // also its drop-down's opening
    void cboPort_Click();
    void chkRemember_Click();
    void txtPassword_Change();
    void cmdAddNewUser_Click();
    // The window's own choice of an option (on load, after a log-out) reports a failed save to
    // the log; the user's click with a message.
    void optMode_Click(int Index, platform::SettingsReport how = platform::SettingsReport::Message);
    void optDongle_Click(int Index, platform::SettingsReport how = platform::SettingsReport::Message);
    void OptConMode_Click(int Index);
    void cmdLogin_Click();
    void cmdLogout_Click();
    void imgMainMenu_Click();
    void imgHelp_Click();
    void lblSecret_Click();

    // Showing the window the first time loads it (Form_Load) before it appears.
    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void createControls();
    void connectHandlers();
    // Selecting an option from code runs its handler, as a click does.
    void selectMode(int index);
    void selectDongle(int index);
    void selectTarget(int index);
    int selectedMode() const;
    // Step 2 of the connection option: which connection controls show, and the adaptor captions.
    void layOutConnection(int index);
    void setDongleCaptions(const char* first, const char* second, const char* third);
    void lightMainMenuLink(bool lit);
    void appendStatus(const QString& text);
    // Puts the line that the log-in succeeded under the user's name, once.
    void showLogInSucceeded();
    void showLinkLost();
    // The status of a modem link whose call the user ended (Disconnect, Kill Comms): the line that
    // said the actuator was ready goes, and the status says that no call is up and how to make
    // one; a new call takes those lines away again.
    void showModemCall();
    // The status's line naming the logged-in user.
    static QString userNameLine();
    // The user and the type the session runs as, in the status lines that name them (added
    // when it has none), the rest of the status kept: for a change of user under a log-in.
    void showSessionUser();
    enum class PasswordCheck { Refused, Accepted, AcceptedOldLine };
    PasswordCheck checkPassword(int entry, int slot) const;
    void dropRememberedLogin();
    // Log In's controls are disabled while it runs: its waits let clicks through.
    void enableControls(bool enabled);

    // Log In and its connection choices. Each returns false when the window went away while
    // it waited (the program is ending).
    bool logIn();
    bool logInSerialIrDA();
    bool logInModem();
    bool waitForModemCall(bool& callUp);
    // Log Out usable (true) during the wait for the modem call, the rest of Log In's controls not.
    void offerLogOutDuringCallWait(bool offered);
    bool logInUsbIrDA();
    bool probeActuatorVersion();
    bool waitForIrDALink();
    bool showSettingToolExplorer(bool refreshFirst);

    bool loaded_ = false;
    bool unloaded_ = false;
    bool linkCommandRunning_ = false;  // a Log In or Log Out runs (both wait with events running)
    bool waitingForCall_ = false;      // the modem log-in waits for the user's call
    bool logOutAfterLogIn_ = false;    // Log Out was clicked in that wait: it ends it and follows
    QStringList modemCallLines_;       // the no-call lines showModemCall added to the status
    // The wait for the modem call runs in slices of this many ms (it still ends as soon as it
    // may): the program's account of its waits then holds what it really waited.
    static constexpr int kCallWaitSliceMs = 250;
    int secretClicks_ = 0;
    // The remembered log-in taken over at load: its user-list entry and its user as the table
    // held them then. Log In with that entry and the untouched placeholder passes the check.
    struct Remembered {
        int entry = 0;
        RememberedLogin::Identity user;
    };
    std::optional<Remembered> remembered_;
    // The user whose password check passed since the load: the one log-in that may be remembered.
    std::optional<RememberedLogin::Identity> verifiedUser_;
    QButtonGroup* modeGroup_ = nullptr;
    QButtonGroup* dongleGroup_ = nullptr;
    QButtonGroup* targetGroup_ = nullptr;
};
