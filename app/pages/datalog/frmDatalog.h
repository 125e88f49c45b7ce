#pragma once
#include <QDateTime>
#include <array>
#include <vector>

#include "app/comms/LinkGate.h"
#include "app/pages/datalog/DatalogDecode.h"
#include "app/pages/datalog/PageWidgets.h"
#include "app/session/PageChrome.h"
#include "app/session/PageForm.h"

class ColumnChart;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;

// The data-logger page: downloads the actuator's data logger into a data-log file (".dfg"),
// loads such files, shows torque and starts per position as charts and the lifetime statistics
// on four tabs, writes CSV and text reports, prints the window and clears the data logger.
// The decoding, the file and the reports live in DatalogDecode, DfgFile and DatalogReport.
class frmDatalog : public PageForm {
    Q_OBJECT
public:
    explicit frmDatalog(QWidget* parent = nullptr);
    ~frmDatalog() override;

    // Which chart the hover readout serves: 0 torque, 1 statistics, 2 starts.
    int DatalogMode = 0;
    // What the page shows, decoded from the last file read.
    DatalogDecode::TorqueTable TorqueDat{};
    DatalogDecode::StartTable StartDat{};
    // The reference loaded: its markers and the hover readout's "Ref" both come from it while it
    // is on view. Hiding it keeps its values (a Save Reference File or a new load replaces them).
    DatalogDecode::RefCurveTable RefCurve{};
    // Whether RefCurve's markers are drawn: after Hide the page shows no reference, and the
    // readout reads as with none loaded.
    bool ReferenceOnView = false;
    // What of the torque, starts and statistics the data log on view holds (none before one is
    // shown): its readouts, reports and reference file hold only that.
    DatalogDecode::HeldParts ShownParts;
    std::array<std::uint8_t, 8> RelaySettings{};
    double SyncSeconds = 0;
    double RtcSeconds = 0;
    QString DatalogTimeStamp;
    // The software generation of the data log on view (before any, of the actuator the page opened
    // over): its tabs, statistics and reports follow it, whatever actuator is connected since.
    int DatalogSoftwareType = 0;

    // Busy switch of the page's command controls (false: disabled, hourglass pointer).
    void EnableDatalogControls(bool enabled);
    // Tabs by the data log's software generation; "Zero All" for the types above "End User" and
    // the wizard.
    void SetDatalogTabs();
    // Zero All only for a session with engineer's access.
    void SetZeroAllAccess();
    void DrawHistograms();
    void ShowMiscDat();
    void ShowExtraMiscDat();
    void ShowEventAndTime(int bin, int direction);
    // Decodes the block store and shows it on the charts and tabs, which it opens with the
    // reference-curve files.
    void ShowDecodedData();
    // The hover readouts: a torque or starts chart reports the column under the pointer (-1: none).
    void TorqueChartHovered(ColumnChart* chart, int column);
    void StartsChartHovered(ColumnChart* chart, int column);
    // Places the reference markers from RefCurve: one at every band it holds a value for, none
    // elsewhere (a one-direction reference file's other direction, the bands a cut log lacks).
    void ShowReferenceCurve();
    // Writes a reference-curve file of the latest peaks: choice 1 opening, 2 closing, 3 both, all
    // of whose torque the data log on view holds (the caller has asked ShownParts).
    // False (after the writer's message) when the file could not be written.
    bool SaveReferenceFile(const QString& path, int choice);

    QLabel* lblHeader = nullptr;
    QGroupBox* fraSetUp = nullptr;
    QPushButton* cmdGet = nullptr;
    QLineEdit* txtFileName = nullptr;
    QPushButton* cmdFileSave = nullptr;
    QPushButton* cmdFileLoad = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdZeroAll = nullptr;
    QLabel* lblTimeConst = nullptr;
    QLineEdit* txtTimeConst = nullptr;
    QScrollBar* UpDown1 = nullptr;
    QGroupBox* FrmRepOp = nullptr;
    QRadioButton* OptExcel = nullptr;
    QRadioButton* OptWord = nullptr;
    QPushButton* cmdReport = nullptr;
    QPushButton* cmdPrintScreen = nullptr;
    QLabel* lblStatusCaption = nullptr;
    QLabel* lblStatus = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* lblTimeStampCaption = nullptr;
    QLabel* lblTimeStamp = nullptr;

    QTabWidget* SSTab1 = nullptr;
    QWidget* fraTorque = nullptr;
    ColumnChart* shpCloseBorder = nullptr;
    ColumnChart* shpOpenBorder = nullptr;
    std::array<QLabel*, 2> lblBin{};
    std::array<QLabel*, 2> lbAve{};
    std::array<QLabel*, 2> lblPeak{};
    QLabel* lbRef = nullptr;  // caption "Ref"
    QLabel* lblRef = nullptr;
    std::array<QLabel*, 2> lblLatTime{};
    QPushButton* cmdLoadRef = nullptr;
    QPushButton* cmdSaveRef = nullptr;
    QPushButton* cmdHideRef = nullptr;
    QLabel* lblRefFileName = nullptr;

    QWidget* fraStatistics = nullptr;
    std::array<QLabel*, 12> lblMiscStatDescript{};
    std::array<QLabel*, 12> lblMiscStat{};

    QWidget* fraStarts = nullptr;
    ColumnChart* shpCloseBorderStarts = nullptr;
    ColumnChart* shpOpenBorderStarts = nullptr;
    QLabel* lblCloseMax = nullptr;
    QLabel* lblOpenMax = nullptr;
    std::array<QLabel*, 2> lblPos{};
    std::array<QLabel*, 2> lblStartVal{};

    QGroupBox* FraVeskStats = nullptr;
    std::array<QLabel*, 6> lblVeskMiscStatDescript{};
    std::array<QLabel*, 10> lblVeskMiscStat{};

    QLabel* imgMainMenu = nullptr;
    QLabel* lblMain = nullptr;
    QLabel* shpHotSquare = nullptr;
    QLabel* imgHelp = nullptr;

public slots:
    void cmdGet_Click();
    void cmdFileSave_Click();
    void cmdFileLoad_Click();
    void cmdClear_Click();
    void cmdZeroAll_Click();
    void cmdReport_Click();
    void cmdPrintScreen_Click();
    void imgHelp_Click();
    void cmdSaveRef_Click();
    void cmdLoadRef_Click();
    void cmdHideRef_Click();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    std::vector<QWidget*> commandControls() const;
    void buildSetUp();
    void buildStatusLines();
    void buildTorqueTab();
    void buildStatisticsTab();
    void buildStartsTab();
    void buildAdvancedTab();
    void buildChrome();
    void Form_Initialize();

    // Empties rows 128-255 of the block store (the event rows stay).
    void ClearBlockData();
    // Reads the data-log file at path into the block store and the page, and names it in the
    // file box; false, after its message, with nothing changed (the box included) when the file
    // is refused.
    bool LoadDatalogFile(const QString& path);
    // What a completed Get or Load allows besides what showing its data does: the reports and
    // Select.
    void EnableShownDataControls();
    bool SaveDatalogFile(const QDateTime& pcTime);
    void ZeroDatalog(bool alsoFram);
    // The one message of a command refused for what the data log on view lacks: `what` was not
    // made, and what of the given parts (DatalogDecode::HeldParts) the log lacks.
    void RefuseForMissing(int parts, const QString& what);
    void WriteDatalogCsv();
    void WriteDatalogTextReport();
    void UpDown1_Change(int value);
    void txtTimeConst_Change(const QString& text);
    // The user has finished the box (Return, leaving it, or a command that reads it): a typed
    // number the rule accepts becomes the constant.
    void txtTimeConst_Finished();
    void SetStrokeTimeConstant(std::uint8_t value);
    void ClearTorqueReadout();
    void ClearStartsReadout();

    // Where the reference values and markers on view came from: the data log's own reference,
    // read from the actuator by a Get or carried by a data-log file loaded, or a reference-curve
    // file the user loaded. The actuator's goes with the link it was read over; a data log's goes
    // when another data log is shown.
    enum class ReferenceSource { None, Actuator, DatalogFile, ReferenceFile };
    ReferenceSource referenceSource_ = ReferenceSource::None;
    // No reference any more: the values (the readout shows 0.00), the markers and the label.
    void ForgetReference();

    bool busy_ = false;
    // The command controls' states when the busy switch locked them, put back when it unlocks.
    std::vector<std::pair<QWidget*, bool>> beforeBusy_;
    QString shownFile_;  // the data-log file whose data the page shows (empty: none yet)
    PageChrome::Chrome chrome_;
    // Which link the stroke constant was read or typed over. The clearing commands write it back
    // only when it is this link's; one from a file or from an earlier link is read afresh.
    LinkGate::Origin strokeTimeConstantOrigin_;
    bool showingTimeConst_ = false;  // the box is being written, not typed into
};
