#pragma once
#include <QStringList>
#include <array>
#include <cstdint>

#include "app/pages/options/MonitorBar.h"
#include "app/pages/options/OptionPageBase.h"
#include "app/pages/options/TrevolantRules.h"

class QCheckBox;
class QFrame;
class QTimer;

// The analogue positioner ("Trevolant") card page: the set-point signal type and range, the
// feedback sense, the action on loss of the signal, the low and high set points programmed
// against the signal applied at that moment ("Set Now"), deadband and motion inhibit time. The
// page shows the card's settings variables and the feedback sense of the actuator's
// configuration (Konfig bit 6: as read live with the card after its Get, as the configuration
// holds it after a Load or when it opens); its edits stay on its controls: Send Settings and
// "Set Now" write them to the actuator and the card directly, and what the actuator took is then
// what the page's configuration and memory hold; Save puts what the page shows into the
// variables (the sense into Konfig) just before it files them. Its window also carries the
// card's live monitor (frmTrevolantMonitor.cpp), which reads the card every 500 ms while it runs;
// what it shows ends with the link it was read over.
class frmTrevolant : public OptionPageBase {
    Q_OBJECT
public:
    static constexpr int kMonitorIntervalMs = 500;

    explicit frmTrevolant(QWidget* parent = nullptr);

    QGroupBox* fraCalibrate = nullptr;
    QGroupBox* fraSetPointSig = nullptr;
    QRadioButton* optI = nullptr;
    QRadioButton* optV = nullptr;
    QComboBox* cboRanges = nullptr;
    QGroupBox* frmFeedback = nullptr;
    std::array<QRadioButton*, 2> optFeedback{};  // "Valve Opening", "Valve Closing"
    QGroupBox* fraAOLOS = nullptr;               // holds cboSigLoss
    QGroupBox* fraSetPoints = nullptr;
    QScrollBar* hsbLowSet = nullptr;
    QScrollBar* hsbHighSet = nullptr;
    QLabel* lblLowSet = nullptr;
    QLabel* lblHighSet = nullptr;
    QPushButton* cmdSetLow = nullptr;
    QPushButton* cmdSetHigh = nullptr;
    // Proportional control: hidden for the whole run; its values are neither sent nor saved.
    QGroupBox* fraProportional = nullptr;
    QCheckBox* chkPropEnable = nullptr;
    QScrollBar* hsbPropP = nullptr;
    QScrollBar* hsbIntegralI = nullptr;
    QScrollBar* hsbDerivativeD = nullptr;
    QLabel* lblPropPVal = nullptr;
    QLabel* lblPropIVal = nullptr;
    QLabel* lblPropDVal = nullptr;

    // Monitor.
    QGroupBox* fraMonitor = nullptr;
    QPushButton* cmdRunStop = nullptr;
    QTimer* tmrMonitorLoop = nullptr;
    std::array<QFrame*, 3> shpback{};  // 0 the hidden group, 1 "Position", 2 "Status"
    QLabel* lblProcDmd = nullptr;
    QLabel* lblProcFb = nullptr;
    QLabel* lblProcErr = nullptr;
    QLabel* lblPosDmd = nullptr;
    QLabel* lblPosFb = nullptr;
    QLabel* lblPosErr = nullptr;
    std::array<QFrame*, 8> shpPosit{};
    QLabel* lblStatOpMode = nullptr;
    QLabel* lblStatMIT = nullptr;
    QLabel* lblStatInput = nullptr;
    QLabel* lblStatReq = nullptr;

    // The fill, with the feedback sense of the configuration in memory (Konfig).
    void ShowTrevolantSettings();
    void FillRangeList(const QString& kind);
    void EnableTrevolantControls(bool enabled);

    void cmdSendToZR_Click() override;
    void cmdSetHigh_Click() { SetNow(true); }
    void cmdSetLow_Click() { SetNow(false); }
    void optI_Click();
    void optV_Click();
    void chkPropEnable_Click();

    void cmdRunStop_Click();
    void StartTrevolantMonitor();
    void StopTrevolantMonitor();
    void tmrMonitorLoop_Timer();
    bool Monitoring() const;
    bool MonitorBusy() const { return TrevolantMonitorBusy; }

protected:
    void ShowCardSettings() override { ShowTrevolantSettings(); }
    // Get's fill shows the sense read live with the card (memory 61).
    void ShowFetchedSettings() override;
    // What a Save files: the card's settings as the controls show them.
    void CollectShownSettings() override;
    LinkGate::Origin ShowStartValues() override;
    void FillPageLists() override;
    QList<QWidget*> BusyFrames() const override;
    QList<QWidget*> PageSettingControls() const override;
    QString FillOutcome(const QString& done) const override;
    void Form_Unload() override;
    // The monitor as the page opens: stopped, every value "?", the bars empty.
    void ClearMonitor() override;

private:
    void buildLayout();
    void buildProportional();
    void buildMonitor();
    void SetNow(bool high);
    // The fill's refusal of a value its control cannot show: the alert line says so, and the
    // value is noted with what was read for the action's final alert and for Send.
    void refuse(const QString& alert, QWidget* control, const char* name, int read);
    void setRunStop(bool running);
    // The fill, with the feedback sense of `konfig`.
    void showSettings(std::uint8_t konfig);
    // The card's values the controls show, those the fill left out empty.
    TrevolantRules::ShownValues shownValues() const;

    bool TrevolantMonitorBusy = false;  // one poll runs
    QStringList fillErrors_;            // the last fill's refusals, as its alert line told them
    // Proportional, integral and derivative values as high/low byte pairs; nothing sets them.
    std::array<std::uint8_t, 6> TrevolantPidBytes{};
    MonitorBar procDemand_, procFeedback_, posDemand_, posFeedback_;
};
