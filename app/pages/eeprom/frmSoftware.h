#pragma once
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

#include "app/config/EepromPageSend.h"
#include "app/config/EepromPageImage.h"
#include "app/session/ClickLabel.h"
#include "app/session/PageChrome.h"
#include "app/session/PageForm.h"
#include "platform/FileDialogs.h"

// The EEPROM page: works on the raw 512-byte configuration image region by region. It fetches
// the actuator's four EEPROM blocks into its image, sends chosen regions back, saves the image to
// and loads it from a file in the page's own form of the .ucf file, shows it, compares a file
// with it and reads the actuator's version text. The image it works on is its own: what its Get
// data read or its Load loaded (each also fills the shared image, for the windows that take it
// from there), never what other windows read or packed into the shared image since. A Send data
// that the actuator took whole, or an EEPROM type byte it took, is a read of it: memory takes what
// was sent, so a Save in any window files it. For the wizard user type it also carries the
// engineering toolbox (protection byte, factory defaults, image fills, RAM, data-logger and
// option EEPROM dumps, logger-file dump, clearing the settings store, engineering windows).
//
// What is shown and enabled follows the session's type, at load and at every change of session;
// the send boxes' ticks stay the user's choice through it. The page stays loaded when the
// user goes back to the menu: images, file box and result box keep their contents. The byte
// layouts live in EepromPageSend, EepromPageFile, EepromPageTools and EepromDumps.
class frmSoftware : public PageForm {
    Q_OBJECT
public:
    explicit frmSoftware(QWidget* parent = nullptr);

    static inline const QString kNoFileSelected = QStringLiteral("No File Selected");

    QLabel* lblZRSpecsHeader = nullptr;
    QLabel* lblAlert = nullptr;  // written by the torque calibration window

    QGroupBox* FrmCal = nullptr;
    QPushButton* cmdNewCalTorque = nullptr;
    QPushButton* cmdcalData = nullptr;
    QGroupBox* FrmComp = nullptr;
    QPushButton* cmdView = nullptr;
    QPushButton* cmdComp = nullptr;
    QGroupBox* FrmFiles = nullptr;
    QPushButton* cmdLoad = nullptr;
    QPushButton* cmdSave = nullptr;
    QGroupBox* FrmAct = nullptr;
    QPushButton* CmdGet = nullptr;
    QPushButton* cmdSend = nullptr;

    QGroupBox* Frame1 = nullptr;  // "Send options"
    QCheckBox* chkID = nullptr;
    QCheckBox* chkConf = nullptr;
    QCheckBox* chkCalibration = nullptr;
    QCheckBox* chkCust = nullptr;
    QCheckBox* chkDef = nullptr;
    QCheckBox* chkBattPosn = nullptr;
    QCheckBox* chkPosn = nullptr;

    QLabel* lblRes = nullptr;
    QPlainTextEdit* txtResult = nullptr;
    QPlainTextEdit* txtFileName = nullptr;
    QPushButton* cmdSelectFile = nullptr;

    QGroupBox* fraSoftwareVer = nullptr;
    QPushButton* cmdCheckSoftwareVersion = nullptr;
    QLabel* lblSoftwareVer = nullptr;

    QGroupBox* fraWizard = nullptr;  // "Wizard's Toolbox"
    QPushButton* cmdCorchat = nullptr;
    QPushButton* cmdHalfProt = nullptr;
    QPushButton* cmdFullProt = nullptr;
    QPushButton* cmdFD = nullptr;
    QPushButton* cmdPurge = nullptr;
    QPushButton* cmdOnes = nullptr;
    QPushButton* cmdComms = nullptr;
    QPushButton* cmdCalibrate = nullptr;
    QPushButton* cmdClearReg = nullptr;
    QPushButton* cmdViewOptionEE3 = nullptr;
    QPushButton* cmdViewOptionEE5 = nullptr;
    QPushButton* cmdShadowRAM = nullptr;
    QPushButton* cmdRAMview = nullptr;
    QPushButton* cmdViewDataloggerBottom = nullptr;
    QPushButton* cmdViewDataloggerTop = nullptr;
    QPushButton* cmdFill = nullptr;
    QPushButton* cmdLogFile = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

    ClickLabel* imgMainMenu = nullptr;
    ClickLabel* lblMain = nullptr;
    QLabel* shpHotSquare = nullptr;
    ClickLabel* imgHelp = nullptr;

    // The page's busy switch: the hourglass and the 25 operation buttons (not the two buttons
    // of the "Calibration" frame). Enabling gives "Send data" back only while the page holds an
    // image it got (from its Get data or a loaded file).
    void EnableEepromControls(bool enabled);

public slots:
    void CmdGet_Click();
    void cmdSend_Click();
    void cmdLoad_Click();
    void cmdSave_Click();
    void cmdView_Click();
    void cmdComp_Click();
    void cmdSelectFile_Click();
    void cmdCheckSoftwareVersion_Click();
    void imgHelp_Click();

    // The engineering tools and the calibration shortcuts.
    void cmdCorchat_Click();
    void cmdHalfProt_Click();
    void cmdFullProt_Click();
    void cmdFD_Click();
    void cmdPurge_Click();
    void cmdOnes_Click();
    void cmdComms_Click();
    void cmdCalibrate_Click();
    void cmdClearReg_Click();
    void cmdViewOptionEE3_Click();
    void cmdViewOptionEE5_Click();
    void cmdShadowRAM_Click();
    void cmdRAMview_Click();
    void cmdViewDataloggerBottom_Click();
    void cmdViewDataloggerTop_Click();
    void cmdFill_Click();
    void cmdLogFile_Click();
    void cmdNewCalTorque_Click();
    void cmdcalData_Click();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void buildHeader();
    void buildPageFrames();
    void buildSendOptions();
    void buildResultAndFile();
    void buildToolbox();
    void buildChrome();
    void Form_Load();
    void ApplyUserAccess();
    // The send boxes with the field of the choice each stands for.
    struct SendBox {
        QCheckBox* box;
        bool EepromPageSend::SendChoice::*ticked;
    };
    std::array<SendBox, 7> sendBoxes() const;
    EepromPageSend::SendChoice tickedChoice() const;
    void setTicks(const EepromPageSend::SendChoice& choice);
    // The session is the wizard's: the toolbox's type.
    static bool WizardSession();

    void setResult(const QString& text);
    QString fileName() const;
    bool fileChosen() const;
    // The page's file dialog, opening on the file the file box names; "" when cancelled.
    QString chooseFile(platform::FileDialogKind kind) const;
    // Select File: names the chosen file in the file box, which Compare and the logger-file dump
    // read. A cancel keeps the box as it was. False when no file was chosen.
    bool SelectFile();
    // Reads the file's region lines into the compare image, or makes the file the page's image
    // (and the shared one), by the rule of every .ucf reader (a refused file changes neither).
    bool LoadUcfImage(const QString& path, bool toCompare);
    void SetEepromType(std::uint8_t value);
    // The actuator took the regions `choice` sends of the page's image: memory takes them.
    void TakeSentImage(const EepromPageSend::SendChoice& choice);
    // A write the actuator took from the page's tools or the calibration windows it opened: the
    // page's image takes it while it is this actuator's (memory has taken it already).
    void takeIntoOwnImage(const std::function<void(EEPromDatDefs::Image&)>& bytes);
    void FillImage(std::uint8_t value);
    void ViewDataloggerBlocks(int firstBlock, int lastBlock);
    void ViewOptionEeprom(int channel);

    // What this page's Get data read or its Load loaded: all that Send data sends and Save saves.
    EepromPageImage held_;
    // The send boxes were usable for the type the page last showed its controls for.
    bool sendBoxesUsable_ = false;
    PageChrome::Chrome chrome_;
};
