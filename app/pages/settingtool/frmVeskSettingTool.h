#pragma once
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <cstdint>

#include "app/pages/settingtool/ToolTransfers.h"

class ClickLabel;
class ToolShape;

// The setting-tool explorer "Tunewand Explorer": the storage of the hand-held setting tool over
// the PC link. It shows which of the tool's ten configuration slots and four datalog slots hold a
// file (or, in the program partition, whether a program is loaded), the tool's status and
// version; it changes the tool's partition and mode, clears the tool, sends a configuration file
// into a slot, gets a configuration or datalog from a slot into files, and loads program and
// language files into the tool. The log-in shows it modally; closing it takes the program
// off-line with what was fetched left in memory.
//
// The tool's "FILE", "LOGG" and program answers arrive only through the serial link window, so
// the transfers are offered only on that link (USB IrDA adaptor or modem); on the serial IrDA
// link the explorer shows the tool and changes its format, and its transfer buttons stay off.
class frmVeskSettingTool : public QDialog {
    Q_OBJECT
public:
    explicit frmVeskSettingTool(QWidget* parent = nullptr);
    ~frmVeskSettingTool() override;

    // --- Controls ---
    QGroupBox* fraSettingTool = nullptr;
    QLabel* lblFiles = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lbltitlefirmware = nullptr;
    ToolShape* shpconf = nullptr;
    ToolShape* shpdata = nullptr;
    ToolShape* shpfirmware = nullptr;
    QLabel* lblfirmware = nullptr;
    std::array<ClickLabel*, 10> lblconfigTitle{};
    std::array<QLabel*, 10> imgConfigIcon{};
    std::array<ClickLabel*, 4> lbldataTitle{};
    std::array<QLabel*, 4> imgDataIcon{};
    QLabel* lblPart = nullptr;
    std::array<QRadioButton*, 2> OptPart{};
    QPushButton* CmdUpPart = nullptr;
    QLabel* LblLang = nullptr;
    QPushButton* cmdLoadLangFile = nullptr;
    QComboBox* cmbFiles = nullptr;
    QLabel* lblEEprom = nullptr;
    QLabel* lblStatus = nullptr;
    QLabel* lblsw = nullptr;
    QLineEdit* lblsw1 = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdLoad = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdRefresh = nullptr;
    QPushButton* cmdExit = nullptr;
    QLabel* imgHelp = nullptr;
    QLabel* Label1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QGroupBox* fraService = nullptr;
    std::array<QRadioButton*, 2> OptMode{};
    QPushButton* CmdUpdateMode = nullptr;
    QPushButton* cmdUpdateFlash = nullptr;

    // --- Form variables ---
    int SelectedSlot = 0;     // 0 none, 1-10 configuration slots, 11-14 datalog slots 1-4
    int SendSlot = 0;
    // The tool's partition and mode as it last reported them (the options hold the user's choice).
    int PartitionChoice = 0;  // 3 program partition, 4 files; 0 before the first refresh
    int ModeChoice = 0;       // 1 user mode, 2 service mode; 0 before the first refresh
    QString ChosenFileTitle;
    QString ChosenFilePath;
    bool FetchingConfig = false;
    bool FetchingDatalog = false;
    bool BigDatalog = false;

    // Closing by any way runs the unload once.
    void done(int result) override;

    // PartitionChoice and ModeChoice from the format the tool last reported (ToolFormat).
    void UpdateFormat();
    // The same, with the partition and mode options ticked as the tool reported them.
    void SetOptions();
    // Writes the reduced configuration file of the image in memory (and sets BigDatalog from its
    // version); false when it could not be written.
    bool SaveSTUCF(const QString& path);
    // The datalog data of the last datalog fetched, as records (DatalogImage).
    const QByteArray& DatalogImage() const { return datalogImage_; }

public slots:
    // Reads the tool's table, version and format (and, in the program partition, whether a
    // program is loaded) and redraws the explorer; a request not answered ends it with a message.
    void cmdRefresh_Click();
    // Enables or disables the explorer's controls; disabled shows the hourglass.
    void EnableStatus(bool enabled);
    void cmdExit_Click();
    void cmdClear_Click();
    void CmdUpdateMode_Click();
    void CmdUpPart_Click();
    void lblconfigTitle_Click(int index);
    void lbldataTitle_Click(int index);
    void cmbFiles_Change();
    void cmdLoad_Click();
    void cmdSave_Click();
    void cmdUpdateFlash_Click();
    void cmdLoadLangFile_Click();

private:
    void createControls();
    void Form_Load();
    void Form_Unload();
    void EnableFileButtons(bool enabled);
    void FillToolFileList();
    void ShowToolDirectory();
    void ShowProgramPartition();
    // Blank: the tool's status is not known (after a failed transfer, until the next Refresh).
    void clearStatus();
    void showLinkLost();
    void showStatus();
    void transferRunning(const QString& text);
    void transferEnded(const QString& text);
    void setProgress(int value, int maximum);
    void showProgramEnd(ToolTransfers::ProgramResult result);
    void highlightSlot(int selected);
    // Clears the status line and hides the progress bar.
    void forgetLastTransfer();
    std::uint8_t chosenFormat() const;
    bool sendFormat(std::uint8_t format);
    void formatNotAnswered(const QString& text);
    bool GetDLFromST(int fileNumber);
    bool SaveToolDatalogFile(const QString& path);
    bool transfersPossible() const;
    QString slotName(int slot) const;
    // The slot Get from Tool and Send to Tool act on: the one chosen while the grid shows it
    // chosen; none while the program partition is shown.
    int shownSlot() const;

    QByteArray datalogImage_;
    bool unloaded_ = false;
    bool busyPointer_ = false;
    // The program partition greys the slot grid: no slot is drawn chosen there (the datalog
    // captions on black); the file partition draws the grid again, the slot chosen with it.
    bool programPartitionShown_ = false;
};
