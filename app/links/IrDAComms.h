#pragma once
#include <QByteArray>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

#include "ZandrellIrDA/IIrDAStack.h"
#include "app/comms/CommsLog.h"
#include "app/comms/IrDAStackLink.h"
#include "app/comms/MessageCutter.h"
#include "app/links/CommsLogView.h"
#include "app/links/DebugOption.h"
#include "app/links/TimingRow.h"

// The waits of the IrDA link window, in ms. Tests shorten them.
struct IrDACommsWaits {
    int modemLoadMs = 2000;  // load with the modem as the transport (no events run)
    int initFailMs = 1000;   // after a failed initialisation
    int restartMs = 61000;   // "&Re-Start IrDA": the old stack clears
    int unloadMs = 5000;     // after the stack is released at unload
};

// The IrDA link window, up while the transport is the serial IrDA dongle (LinkMode 1). It owns
// the link (IrDAStackLink, the stack object's client that the exchange sends through), starts
// and restarts it, turns the stack's notifications into log lines, status texts and alerts,
// shows the comms log, holds the "Comms" timing settings, and closes itself when no page is open
// any more.
//
// Loading happens in the constructor. Code that closes the window calls Unload(); close() (the
// title bar's close box) asks the user first.
class IrDAComms : public QWidget {
    Q_OBJECT
public:
    using Waits = IrDACommsWaits;
    static inline Waits waits{};

    // The alert that stays on screen without stopping the program: message, title and the
    // seconds after which it closes itself (plus one; 0 keeps it until the user hides it).
    // Tests install a hook that records it; empty: a modeless message box.
    using AlertHook = std::function<void(const QString& message, const QString& caption, int seconds)>;
    static void setAlertHook(AlertHook hook);

    // The log line and IrDA status text of a connect attempt that the device did not answer
    // (the log-in shows it after its wait).
    static inline const QString kConnectFailed = QStringLiteral("IrDA Connection Failed - no answer from the device");

    explicit IrDAComms(QWidget* parent = nullptr);
    ~IrDAComms() override;

    // --- Controls ---
    QLabel* lblStatus_0 = nullptr;
    QLabel* lblStatus_1 = nullptr;
    QLabel* lblPort = nullptr;
    QLabel* lblPacketsSent = nullptr;
    QPushButton* cmdHide = nullptr;
    QPushButton* cmdRestartIrDA = nullptr;
    QCheckBox* chkDebug = nullptr;
    QCheckBox* chkShowTime = nullptr;
    QCheckBox* chkLongMessages = nullptr;
    QScrollBar* hsbChars = nullptr;
    QLabel* lblCharBuffSize = nullptr;
    QPlainTextEdit* txtDecode = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdClipCopy = nullptr;
    QPushButton* cmdExit = nullptr;
    QLineEdit* txtByteGap = nullptr;
    QSpinBox* UpDown1 = nullptr;
    QLineEdit* txtLogByteGap = nullptr;
    QSpinBox* UpDown2 = nullptr;
    QLineEdit* txtRetry = nullptr;
    QSpinBox* UpDown3 = nullptr;
    QLineEdit* txtComtime = nullptr;
    QSpinBox* UpDown4 = nullptr;

    // --- Timers ---
    QTimer* tmrCommsRetry = nullptr;
    QTimer* tmrIrDABeamOffCount = nullptr;
    QTimer* tmrDisplayInfo = nullptr;
    QTimer* tmrsecs = nullptr;

    // Seconds since the first beam interruption or the last beam alert; stays at its top value.
    std::int16_t BeamOffCount = 0;

    // The loaded IrDA link window, or null.
    static IrDAComms* loadedWindow();

    // The link the exchange sends through while this window is loaded.
    IrDAStackLink& link() { return link_; }
    // The link's comms log (shown in txtDecode) and its receive path.
    CommsLog& commsLog() { return link_.log(); }
    MessageCutter& cutter() { return link_.cutter(); }
    // The stack object held now; null before InitStack, after a failed creation and after release.
    ZandrellIrDA::IIrDAStack* stack() const { return link_.stack(); }
    bool loaded() const { return loaded_; }

    // Hands a frame (at most 60 bytes) to the stack's Output. A refusal only adds a log line.
    void SendData(const QByteArray& SendBuff) { link_.SendData(SendBuff); }

    // Closing by code: releases the stack and closes the window without asking.
    void Unload();

public slots:
    void Form_Load();
    void Form_Activate();
    void Form_Unload();
    // A notification of the stack other than received data (those the link handles itself).
    void stack_OnIrDAEvent(std::int16_t event, const QString& deviceName);

    void cmdHide_Click();
    void cmdRestartIrDA_Click();
    void cmdExit_Click();
    void cmdClear_Click();
    void cmdClipCopy_Click();
    void chkDebug_Click();
    void chkShowTime_Click();
    void hsbChars_Change();
    void UpDown1_Change();
    void UpDown2_Change();
    void UpDown3_Change();
    void UpDown4_Change();

    void tmrCommsRetry_Timer();
    void tmrIrDABeamOffCount_Timer();
    void tmrDisplayInfo_Timer();
    void tmrsecs_Timer();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void InitStack();
    void releaseStack();
    void SaveCommsSettings();
    void LoadCommsSettings();
    // The timing row's boxes and up-downs, for TimingRow.
    TimingRow::Boxes timingRow() const;
    void loadSettingsWithFixUp();
    // The height by the Debug tick (the tall window shows the log), kept whole on the screen.
    void applyHeight();
    // The debug controls by the session's rights (DebugOption), wizard mode included: applied
    // when the window is shown and at each activation.
    void applyDebugRights();
    static bool userConfirmsKill();
    void initFailed(const QString& description, ZandrellIrDA::HRESULT number);
    static void alert(const QString& message, const QString& caption, int seconds);

    IrDAStackLink link_;
    std::optional<DebugOption> debug_;  // chkDebug and the tick the settings hold
    CommsLogView* logView_ = nullptr;  // txtDecode's drawing of the log (a child of it)
    CommsLog& log_ = link_.log();
    bool loaded_ = false;
    bool unloadingByCode_ = false;
};
