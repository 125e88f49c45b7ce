#pragma once
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QWidget>
#include <array>

#include "app/session/ClickLabel.h"
#include "app/session/MenuPageRules.h"
#include "app/session/Pages.h"

// The main menu: the first window, the hub from which every page is opened. Creating it runs
// the program's start-up; its load step refuses a second running copy and tries the automatic
// log-in. Page buttons pass a log-in gate first. Closing it ends the program.
class frmMenuPage : public QWidget {
    Q_OBJECT
public:
    explicit frmMenuPage(QWidget* parent = nullptr);
    ~frmMenuPage() override;

    // The main menu window of this run (null before it is created).
    static frmMenuPage* instance();

    // Shows the menu; after a log-out unloaded it, its load step runs again first.
    void ShowMenu();
    // False when the load step decided the menu is not to be shown (a second copy, or the
    // log-in window shown in its place).
    bool showAtStart() const { return showAtStart_; }
    bool SecondInstance() const { return secondInstance_; }
    bool MenuBusy() const { return menuBusy_; }

    QLabel* lblmenu = nullptr;
    QLabel* lblAlert = nullptr;
    QPushButton* cmdUserLogin = nullptr;
    QPushButton* cmdConfiguration = nullptr;
    QPushButton* cmdOptions = nullptr;
    QPushButton* cmdDatalogger = nullptr;
    QPushButton* cmdMonitor = nullptr;
    QPushButton* cmdTorque = nullptr;
    QPushButton* cmdSoftware = nullptr;
    QPushButton* cmdLCSU = nullptr;
    QPushButton* cmdVirtualNamePlate = nullptr;
    QPushButton* cmdTest = nullptr;
    QPushButton* cmdDiagnostic = nullptr;
    QPushButton* cmdWiring = nullptr;
    QPushButton* cmdLanguage = nullptr;
    ClickLabel* imgZO2Whole = nullptr;
    std::array<ClickLabel*, 9> imgHot{};  // 1 to 8
    ClickLabel* imgHelp = nullptr;
    ClickLabel* lblTazmekURL = nullptr;
    ClickLabel* imgBlankRollover = nullptr;

    // The hidden menu "Tazmek Kestrix Menu"; only its sub-menu mnOptions is ever shown.
    QMenu* mnuMenu = nullptr;
    QAction *mnMain = nullptr, *mnConnect = nullptr, *mnConfig = nullptr, *mnTorqueProfile = nullptr,
            *mnSoftware = nullptr, *mnMonitor = nullptr, *mnDatalog = nullptr, *mnSpecs = nullptr,
            *mnWiring = nullptr, *mnDiagnostic = nullptr, *mnComms = nullptr, *mnuHelp = nullptr,
            *mnCorchat = nullptr, *mnAbout = nullptr;
    QMenu* mnOptions = nullptr;  // the "Control Options" pop-up
    QAction *mnTrevolant = nullptr, *mnCorvasc = nullptr, *mnVeskOption = nullptr, *mnModbus = nullptr,
            *mnProfibus = nullptr, *mnDevicenet = nullptr, *mnZRT = nullptr, *mnScanNow = nullptr;

public slots:
    void cmdUserLogin_Click();
    void cmdConfiguration_Click();
    void cmdOptions_Click();
    void cmdDatalogger_Click();
    void cmdMonitor_Click();
    void cmdTorque_Click();
    void cmdSoftware_Click();
    void cmdLCSU_Click();
    void cmdVirtualNamePlate_Click();
    void cmdTest_Click();
    void cmdDiagnostic_Click();
    void cmdLanguage_Click();
    void imgHot_Click(int index);
    void imgHelp_Click();
    void lblTazmekURL_Click();
    void mnTrevolant_Click();
    void mnCorvasc_Click();
    void mnVeskOption_Click();
    void mnModbus_Click();
    void mnProfibus_Click();
    void mnDevicenet_Click();
    void mnZRT_Click();
    void mnScanNow_Click();
    void mnComms_Click();
    void mnuHelp_Click();
    void mnCorchat_Click();
    void mnAbout_Click();

    // Pointer movement over the actuator picture (twips from its top left corner) and over
    // hot image 5 (twips from that image's left edge).
    void imgZO2Whole_MouseMove(int xTwips, int yTwips);
    void imgHot5_MouseMove(int xTwips);
    void HideHotImages();

protected:
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createButtons();
    void createPictures();
    void createHiddenMenu();
    void Form_Load();
    void ApplyMenuLabels();
    void ShowUserInTitle();
    void EnableMenu(bool enabled);
    // The log-in gate of the page buttons: true when a user is (or gets automatically) logged in.
    bool LogInGate();
    void ScanActuatorOptions(bool force);
    void ShowOptionCaptions(bool force);
    void applyOptionCaptions(const MenuPageRules::OptionCaptions& captions);
    void showOptionsPopup();
    void openPage(Pages::Page page, bool gated);
    void openOptionPage(Pages::Page page);
    void showModal(Pages::Page page, bool gated);

    bool secondInstance_ = false;
    bool menuBusy_ = false;
    bool loaded_ = false;
    bool showAtStart_ = true;
};
