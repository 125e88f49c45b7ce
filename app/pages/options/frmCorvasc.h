#pragma once
#include <QPointer>
#include <array>
#include <cstdint>

#include "app/pages/options/MonitorBar.h"
#include "app/pages/options/OptionPageBase.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTimer;
class frmCorvascMonitor;

// The two-wire network ("Corvasc") card page: the card's fifteen registers as sliders, the
// baud list and the address boxes. The sliders only display; the page collects them into the
// settings variables when it sends or saves. Its "Monitor" frame reads the card's status and
// alarm words and its position feedback and demand every 500 ms while monitoring runs.
class frmCorvasc : public OptionPageBase {
    Q_OBJECT
public:
    static constexpr int kMonitorIntervalMs = 500;

    explicit frmCorvasc(QWidget* parent = nullptr);
    ~frmCorvasc() override;

    QPushButton* cmdGetCorvascFromZR = nullptr;  // the common Get and Send buttons, renamed
    QPushButton* cmdSendCorvascToZR = nullptr;

    QGroupBox* fraSetPoints = nullptr;
    QGroupBox* fraReporting = nullptr;
    QGroupBox* fraNetSetting = nullptr;
    QScrollBar* hsbPDeadband = nullptr;
    QScrollBar* hsbPHysteresis = nullptr;
    QScrollBar* hsbPMIT = nullptr;
    QScrollBar* hsbPVMTT = nullptr;
    QScrollBar* hsbPosUptime = nullptr;
    QScrollBar* hsbPosDev = nullptr;
    QScrollBar* hsbTorFilter = nullptr;
    QScrollBar* hsbTorUptime = nullptr;
    QScrollBar* hsbTorDev = nullptr;
    QLabel* lblPLowSet = nullptr;
    QLabel* lblPHighSet = nullptr;
    QLabel* lblPDeadband = nullptr;
    QLabel* lblPHysteresis = nullptr;
    QLabel* lblPMIT = nullptr;
    QLabel* lblPVMTT = nullptr;
    QLabel* lblPosUptime = nullptr;
    QLabel* lblPosDev = nullptr;
    QLabel* lblTorFilter = nullptr;
    QLabel* lblTorUptime = nullptr;
    QLabel* lblTorDev = nullptr;
    QComboBox* cbBaudPri = nullptr;
    QLineEdit* txtCorAddDec = nullptr;
    QLineEdit* txtCorAddHex = nullptr;
    QScrollBar* udnCorAdd = nullptr;

    // The monitor.
    QGroupBox* fraMonitor = nullptr;
    QPushButton* cmdRunStop = nullptr;
    QTimer* tmrMonitorLoop = nullptr;
    std::array<QFrame*, 4> shpPosit{};  // 0 feedback fill, 1 demand fill, 2 demand track, 3 feedback track
    QFrame* shpDmdCursor = nullptr;
    QFrame* shpActCursor = nullptr;
    QLabel* lblPosDmdRead = nullptr;
    QLabel* lblPosFb = nullptr;
    QPointer<frmCorvascMonitor> monitor;
    std::array<std::int16_t, 2> MonitorReadings{};  // 0 the last feedback, 1 the last demand
    // The valve travel time in seconds while the page works with it; the settings carry only
    // its two register bytes.
    std::uint16_t CorvascTravelTime = 0;

    void ShowCorvascSettings();
    // The controls into the card's settings as the page shows them (ShownCard) and into the
    // variables; a value the fill could not show is kept as read.
    void CollectCorvascSettings();
    void EnableCorvascControls(bool enabled, bool keepMonitor);
    void ShowCorvascCommsFailure();
    void ShowCorvascAddress();
    void WarnNetworkSettings();

    void cmdSendToZR_Click() override;
    void cbBaudPri_Click();
    void txtCorAddDec_Change();
    void txtCorAddHex_Change();
    // The address in `box` into the variable, the arrows and the boxes. typed: the user's
    // finished entry, which leaves the other box's own entry alone (AddressBoxes).
    void takeAddress(QLineEdit* box, bool typed);
    // The held address in each box that may show it: all when `typedInto` is null.
    void showAddress(const QLineEdit* typedInto);
    void tidyAddress(QLineEdit* box);
    void udnCorAdd_Change();
    void cmdRunStop_Click();
    void tmrMonitorLoop_Timer();
    bool Monitoring() const;

protected:
    void ShowCardSettings() override { ShowCorvascSettings(); }
    void FillPageLists() override;
    QList<QWidget*> BusyFrames() const override;
    QList<QWidget*> PageSettingControls() const override;
    QString FetchAlert(std::int16_t fetchResult) const override;
    QString LoadedAlert(const QString& fileTitle) const override;
    // The sliders into ShownCard (CollectCorvascSettings), then the card into the variables.
    void CollectShownSettings() override;
    void ClearMonitor() override;

private:
    void buildLayout();
    void buildMonitor();
    void setRunStop(bool running);
    MonitorBar demandBar_, feedbackBar_;
    bool baudWarningShown_ = false;
    bool polling_ = false;
};
