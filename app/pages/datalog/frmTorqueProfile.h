#pragma once
#include <array>

#include "app/config/HeldConfiguration.h"
#include "app/pages/datalog/ColumnChart.h"
#include "app/pages/datalog/PageWidgets.h"
#include "app/session/PageChrome.h"
#include "app/pages/datalog/TorqueProfile.h"
#include "app/pages/ShownOrigin.h"
#include "app/session/PageForm.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollBar;

// The Profile Torque Switch page: the actuator's torque profile as two bar charts of the torque
// limit over the position (closing above, opening below) with five scroll bars a direction.
// Fetches the profile from the actuator and sends it back, mirrors or exchanges the directions,
// saves and loads profile files (.tpd), saves the limit curves as a reference-curve file (.trf),
// saves the whole configuration (.ucf) and prints itself. Editing and sending are open to the
// "Tazmek Service" and "Wizard" user types only. The rules live in TorqueProfile,
// TorqueProfileFile and TorqueReferenceFile.
class frmTorqueProfile : public PageForm {
    Q_OBJECT
public:
    explicit frmTorqueProfile(QWidget* parent = nullptr);
    ~frmTorqueProfile() override;

    static constexpr int kBins = TorqueProfile::kBins;
    struct LimitEntry {
        double close = 0;
        double open = 0;
    };
    // The limit of each position bin as last computed from the scroll bars.
    std::array<LimitEntry, kBins> LimitCurve{};
    // Bit 0 opening profile on, bit 1 closing profile on.
    int ModeBits = TorqueProfile::kOpenOn | TorqueProfile::kCloseOn;
    // Set while Flip or Swap move several scroll bars: the charts are drawn once afterwards.
    bool HoldCharts = false;

    // The profile as the controls hold it, and putting one on them (each change runs its handler).
    // False when a value was left out (outside its scroll bar's range).
    TorqueProfile::Profile CurrentProfile() const;
    bool ShowProfileValues(const TorqueProfile::Profile& profile);
    // The settings variables onto the page, each value on its own: one outside its scroll bar's
    // range is left out (false).
    bool ShowProfile();
    void UpdateChartClose();
    void update_chart_open();
    void ShowModeBars();
    // True: idle. False: busy (hourglass, command controls off; the readout and the mode boxes
    // stay live).
    void SetProfileAccess(bool idle);
    // The readout of one chart's column (-1: the pointer left the chart).
    void ChartHovered(bool opening, int column);

    QLabel* lblCPTHeader = nullptr;
    QGroupBox* fraClose = nullptr;
    QGroupBox* fraOpen = nullptr;
    std::array<QScrollBar*, 5> hsbClose{};
    std::array<QScrollBar*, 5> hsbOpen{};
    std::array<QLabel*, 10> lblCoef{};
    std::array<QLabel*, 5> lblLevelC{};
    std::array<QLabel*, 5> lblLevelO{};
    QGroupBox* fraMode = nullptr;
    QCheckBox* chkOpen = nullptr;
    QCheckBox* chkClose = nullptr;
    QPushButton* cmdGetFromZR = nullptr;
    QPushButton* cmdSendToZR = nullptr;
    QPushButton* cmdFlip = nullptr;
    QPushButton* cmdSwap = nullptr;
    QPushButton* cmdReverse = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdLoad = nullptr;
    QPushButton* cmdSaveProfile = nullptr;
    QPushButton* cmdSaveReferenceFile = nullptr;
    QPushButton* cmdPrintScreen = nullptr;
    QFrame* fraStarts = nullptr;
    ColumnChart* shpCloseBorderStarts = nullptr;
    ColumnChart* shpOpenBorderStarts = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label2 = nullptr;
    QFrame* Shape4 = nullptr;
    std::array<QLabel*, 2> lblTorqueVal{};
    std::array<QLabel*, 2> lblPos{};
    QLabel* lblAlert = nullptr;
    QLabel* imgMainMenu = nullptr;
    QLabel* lblMain = nullptr;
    QLabel* shpHotSquare = nullptr;
    QLabel* imgHelp = nullptr;

public slots:
    void cmdGetFromZR_Click();
    void cmdSendToZR_Click();
    void cmdFlip_Click();
    void cmdSwap_Click();
    void cmdReverse_Click();
    void cmdSave_Click();
    void cmdLoad_Click();
    void cmdSaveProfile_Click();
    void cmdSaveReferenceFile_Click();
    void cmdPrintScreen_Click();
    void imgHelp_Click();
    void chkClose_Click();
    void chkOpen_Click();
    void hsbClose_Change(int index);
    void hsbOpen_Change(int index);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void buildCharts();
    void buildCoefficients(bool opening);
    void buildCommands();
    void setReadoutStrip(const QColor& colour);
    ColumnChart::Looks looksOf(bool opening) const;
    void drawDirection(bool opening);
    bool setValue(QScrollBar* bar, int value);
    // The stamp of a fill that showed `origin`'s values, and what the page says after it: `done`,
    // with each value the fill left out.
    void filled(LinkGate::Origin origin, const QString& done);

    bool busy_ = false;
    // Which link the profile on the scroll bars came over: Send takes nothing else.
    ShownOrigin shown_;
    // What the alert line last said of values left out.
    QString leftOutTold_;
    // The configuration the page opened with or its Get read (none when memory held none then):
    // Save All files it with the bars, whatever has been read or loaded since; a Send the
    // actuator took goes into it.
    HeldConfiguration held_ = HeldConfiguration::FromMemory(LinkGate::Origin());
    // After a Send the actuator took whole: the held configuration and memory take what was sent.
    void takeSent(const TorqueProfile::ActuatorBytes& bytes);
    // What a Send writes and Save All files: the profile the page shows.
    TorqueProfile::ActuatorBytes bytesOfPage() const;
    // The page's configuration taken, with the minimum levels it came with (a hidden bar still
    // showing its level shows nothing of the user's).
    void hold(const HeldConfiguration& held);
    struct Levels {
        int open = -1, close = -1;
    };
    Levels levelsHeld_;
    // Save All, Save Profile and Save As Reference file what the bars show: refused, with one
    // message, while a value the last fill left out stands on its bar.
    bool passWholeToSave() const;
    PageChrome::Chrome chrome_;
};
