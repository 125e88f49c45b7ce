#pragma once
#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "app/config/HeldConfiguration.h"
#include "app/pages/ShownOrigin.h"
#include "app/pages/WithheldControls.h"
#include "app/pages/configuration/PartTurnSettings.h"
#include "app/session/PageForm.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTimer;

// The part-turn page: the drive module's size type, speeds and (for the "Wizard" user type)
// ramps and controller settings, read, sent, loaded, saved and printed, and a live monitor of the
// drive's speed, current, temperature and status bits, polled every 500 ms while it runs.
class frmZRT : public PageForm {
    Q_OBJECT
public:
    explicit frmZRT(QWidget* parent = nullptr);

    // Fills the controls from the part-turn settings; false (nothing filled) off-line with no
    // file, when no drive module's settings came over this link, when the configuration in
    // memory is a file whose module line could not be read (ShowNotLoaded) or that holds none
    // (ShowNotInFile), whichever window loaded it, and when the probe of this link found no
    // module (ShowNotFitted).
    bool ShowSettings();
    // The configuration in memory was loaded from a file whose module line (`unreadLine`) could
    // not be read: the controls show none of the module's settings held, and every value is left
    // out until a Get or a whole file.
    void ShowNotLoaded(const QString& unreadLine);
    // The configuration in memory was loaded from a file (`fileName`) that holds no module line:
    // the controls show none of the module's settings, as for ShowNotLoaded, the status line says
    // the file holds none, and a Send or Save names that file.
    void ShowNotInFile(const QString& fileName);
    // The probe of the link now up found no module on channel 5 (memory holding no file loaded
    // since): the controls show none of the settings held, greyed, and the status line says the
    // module is not fitted, until a Get or a file gives its settings.
    void ShowNotFitted();
    // The Send's own steps before it writes: a type must be chosen (none: nothing may be sent);
    // the speed bar's minimum follows the type, raising a lower value (its label follows). Then
    // the values the page shows (CollectShown); none when they may not be sent.
    std::optional<PartTurnSettings::Shown> ValidateSettings();
    // Enables (true) or locks (false) the settings, file and menu controls.
    void SetBusy(bool enabled);
    // Back to idle after a failed poll: the last values stay shown.
    void StopMonitor();
    // Back to idle at a lost link: the last values are greyed, as by Stop.
    void StopMonitorAtLoss();
    // Shows the ramp and controller fields to the "Wizard" user type only.
    void SetVis();

    void cmdGetFromZR_Click();
    void cmdSendToZR_Click();
    void cmdLoad_Click();
    void cmdSave_Click();
    void cmdPrintScreen_Click();
    void cmdRunStop_Click();
    // One monitor poll; the timer calls it every 500 ms, tests call it directly.
    void tmrMonitorLoop_Timer();

    bool PageAlreadyOpen = false;
    bool ZRTMonitorBusy = false;

    QLabel* lblZRConfHeader = nullptr;
    QLabel* lblAlert = nullptr;
    QLabel* lblMain = nullptr;
    QLabel* imgMainMenu = nullptr;
    QFrame* shpHotSquare = nullptr;

    QGroupBox* fraPram = nullptr;
    QComboBox* cbType = nullptr;
    QScrollBar* hsbZRTSpeed = nullptr;
    QLabel* lblZRTSpeed = nullptr;
    QScrollBar* hsbZRTSlwSpeed = nullptr;
    QLabel* lblZRTSlwSpeed = nullptr;
    QGroupBox* fraRamp = nullptr;
    QLineEdit* txtRamp = nullptr;
    QLineEdit* txtSlwRamp = nullptr;
    QGroupBox* fraCont = nullptr;
    QLineEdit* txtPICont = nullptr;
    QLineEdit* txtPIIntTime = nullptr;
    QGroupBox* fraSoftware = nullptr;
    QLineEdit* txtSoftware = nullptr;
    // Caption labels lblDesc 0, 1, 2 (type, speeds), 7, 8 (ramps), 12, 13 (controller), 14.
    std::array<QLabel*, 15> lblDesc{};

    QGroupBox* FraMonAll = nullptr;
    QGroupBox* fraMon = nullptr;
    QPushButton* cmdRunStop = nullptr;
    QGroupBox* fraMData = nullptr;
    std::array<QLineEdit*, 3> txtMdata{};
    std::array<QLabel*, 3> lblMdata{};
    QGroupBox* fraStatus = nullptr;
    std::array<QCheckBox*, 16> chkStatus{};
    QTimer* tmrMonitorLoop = nullptr;

    QPushButton* cmdGetFromZR = nullptr;
    QPushButton* cmdSendToZR = nullptr;
    QPushButton* cmdLoad = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdPrintScreen = nullptr;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void lightMainMenuLink(bool lit);

private:
    void buildSettings();
    void buildMonitor();
    void buildCommands();
    void Form_Load();
    void setMonitorControlsEnabled(bool enabled);
    // The monitor as the page opens: a run stopped, no reading shown, its frames greyed (at a new
    // link, and as the page shows no module).
    void clearMonitor();
    void setRunStop(const QString& caption, const QColor& colour);
    void showSpeedLabels();
    // The controls of the module's settings, as the page names them (the Wizard's boxes for the
    // Wizard only).
    std::vector<std::pair<QWidget*, QString>> settingControls() const;
    // Every control and label that shows a setting of the module, the Wizard's boxes included.
    QList<QWidget*> shownControls() const;
    // What the page shows of the module's settings, read off its controls, changing none of them:
    // a value its last fill left out (the user has not chosen one there since) and a type not
    // chosen are not the page's to give. The Wizard's boxes are read under their rules: none,
    // after the one message, when a box holds no byte.
    std::optional<PartTurnSettings::Shown> CollectShown();
    // The configuration in memory, taken as the page's at the end of each of its fills.
    void takeHeld();
    // A fill that shows nothing of the module: the controls withheld, and `noteWhy` noting what
    // it left out and why the file gave none.
    void showNoModule(const std::function<void()>& noteWhy);

    // Which link the settings on the controls came over: Send takes nothing else.
    ShownOrigin shown_;
    // The configuration the page's last fill came with (its Get, its Load, or the settings in
    // memory it opened with): Save files what the page shows within it, joined with nothing that
    // another window, Control Options or a log-in has read or loaded since.
    HeldConfiguration held_;
    // The controls while a module line not given is shown as nothing (ShowNotLoaded).
    WithheldControls withheld_;
};
