#pragma once
#include <QPointer>
#include <array>

#include "app/pages/options/MonitorBar.h"
#include "app/pages/options/OptionPageBase.h"
#include "app/pages/options/ProfibusRules.h"

class AddressBoxes;
class QCheckBox;
class QFrame;
class QLineEdit;
class QTimer;
class frmProfMonitor;

// The Profibus card page: loss of bus comms, limited-range positioning, the actuator response,
// the station address with its change-enable box and the bus channel, the aux inputs; and its
// "Monitor/Test" frame, which polls the card's errors, warnings, status, torque and position
// every 500 ms while monitoring runs, and sends the card test commands while it does not.
class frmProfibus : public OptionPageBase {
    Q_OBJECT
public:
    static constexpr int kMonitorIntervalMs = 500;

    explicit frmProfibus(QWidget* parent = nullptr);
    ~frmProfibus() override;

    QGroupBox* fraAOLOS = nullptr;  // the common "Loss of Bus Comms" frame
    QGroupBox* fraNetSetting = nullptr;
    QLineEdit* txtProfAddDec = nullptr;
    QScrollBar* udnProfAdd = nullptr;
    QLineEdit* txtProfAddHex = nullptr;
    QCheckBox* chkAddressChange = nullptr;

    // Monitor/Test.
    QGroupBox* fraMonitor = nullptr;
    QPushButton* cmdRunStop = nullptr;
    QTimer* tmrMonitorLoop = nullptr;
    QFrame* shpTorqueBase = nullptr;
    QFrame* shpTorque = nullptr;
    QFrame* shpTPointer = nullptr;
    QLabel* lblTorque = nullptr;
    QFrame* shpPosBase = nullptr;
    QFrame* shpPosition = nullptr;
    QFrame* shpPPointer = nullptr;
    QLabel* lblPosMon = nullptr;
    QScrollBar* hsbPosDemand = nullptr;
    QLabel* lblPosDemand = nullptr;
    QPushButton* cmdStop = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdOpen = nullptr;
    QPushButton* cmdESD = nullptr;
    QPushButton* cmdPosition = nullptr;
    QPointer<frmProfMonitor> monitor;

    void ShowProfibusSettings();
    void EnableProfibusControls(bool enabled, bool keepMonitorFrame);
    void ShowAddressChangeWarning();
    void ShowChannelChangeWarning();

    void cmdSendToZR_Click() override;
    void cboSigLoss_Click();
    void chkAddressChange_Click();
    void optChannel_Click();
    void cmdRunStop_Click();
    void tmrMonitorLoop_Timer();
    void StopProfibusMonitor();
    void hsbPosDemand_Change();
    void RunTestCommand(ProfibusRules::TestCommand command);
    bool Monitoring() const;

protected:
    // The fill runs with the settings-filling flag set, so the warnings stay silent.
    void ShowCardSettings() override;
    void FillPageLists() override;
    QList<QWidget*> BusyFrames() const override;
    QList<QWidget*> PageSettingControls() const override;
    void ClearMonitor() override;

private:
    void buildLayout();
    void buildMonitor();
    MonitorBar torqueBar_, positionBar_;
    void setRunStop(bool running, const QString& idleColour);
    bool SettingsFilling = false;
    bool addressWarningShown_ = false;
    bool channelWarningShown_ = false;
    bool monitorBusy_ = false;  // one poll runs
    AddressBoxes* address_ = nullptr;
};
