#include "app/pages/datalog/frmDatalog.h"

#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <cmath>

#include "app/common/BlockDefsAndFuncs.h"
#include "app/common/CommDef.h"
#include "app/common/ConfigControlSettings.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/common/Language.h"
#include "app/common/PageOpenFlags.h"
#include "app/common/TorqueDefs.h"
#include "app/common/UserDefs.h"
#include "app/common/UtilityFuncs.h"
#include "app/comms/CommFuncs.h"
#include "app/comms/DatalogDownload.h"
#include "app/comms/LinkGate.h"
#include "app/links/AfterControlAction.h"
#include "app/links/NumberBox.h"
#include "app/links/UpDownArrows.h"
#include "app/pages/datalog/ColumnChart.h"
#include "app/pages/datalog/DatalogReport.h"
#include "app/pages/datalog/DatalogRequests.h"
#include "app/pages/datalog/BarProgress.h"
#include "app/pages/datalog/DfgDownloadHeader.h"
#include "app/pages/datalog/DfgFile.h"
#include "app/pages/datalog/TorqueReferenceFile.h"
#include "app/pages/datalog/frmChoiceXThree.h"
#include "app/pages/datalog/PageWidgets.h"
#include "app/session/HelpPages.h"
#include "app/session/StatusLine.h"
#include "app/session/ViewerReport.h"
#include "app/session/dlgFileViewer.h"
#include "app/common/FileFilters.h"
#include "platform/FileDialogs.h"
#include "platform/MsgBox.h"
#include "platform/OptionChoice.h"
#include "platform/Printing.h"
#include "platform/Twips.h"

using platform::Twips;
using platform::TwipsRect;
using namespace DatalogDecode;
using namespace PageWidgets;
using DfgFile::DfgVariant;
using DfgFile::kNoFileSelected;

namespace {

const QString kProgramTitle = QStringLiteral("ZR-Kestrix");
const QString kStatusStyle = QStringLiteral("QLabel { background-color: #FFFFC0; border: 1px solid gray; }");
const QString kAlarmStatusStyle = QStringLiteral("QLabel { background-color: #FF0000; border: 1px solid gray; }");
const QString kValueStyle = QStringLiteral("QLabel { background-color: white; border: 1px solid gray; }");

constexpr int kChartLeft = 900;  // twips, in the tab's frame
constexpr int kDatalogChartWidth = 7515;
constexpr int kDatalogChartHeight = 1425;
constexpr int kUpperChartTop = 360;
constexpr int kLowerChartTop = 2600;
constexpr int kReadoutTop = 4650;
// The torque charts also cover the strip between their titles and their top edge: the reference
// markers of 120 % and above stand there.
constexpr int kMarkerRoom = 45;

const QColor kCloseGreen(0, 192, 0), kOpenRed(255, 0, 0), kCloseTeal(0, 192, 192), kOpenOrange(255, 128, 0);
const QColor kPaleCyan(128, 255, 255), kYellow(255, 255, 0);

QLabel* valueLabel(QWidget* parent, const QString& name, const QRect& geometry) {
    QLabel* l = label(parent, name, QString(), geometry);
    l->setStyleSheet(kValueStyle);
    return l;
}

// A key square of the average bars' hatching.
QLabel* hatchedKey(QWidget* parent, const QString& name, const QRect& geometry) {
    QPixmap pixmap(geometry.size());
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    p.setBrush(QBrush(Qt::black, Qt::BDiagPattern));
    p.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    QLabel* key = placed(new QLabel(parent), name, geometry);
    key->setPixmap(pixmap);
    return key;
}

// Axis labels left of a chart and the position labels under it.
void chartScale(QWidget* frame, const char* prefix, int chartTop, const QStringList& axis) {
    for (int i = 0; i < axis.size(); ++i) {
        if (axis[i].isEmpty()) continue;  // a place left free on the scale
        // Spread from the chart's top to its bottom edge.
        const int top = chartTop + (kDatalogChartHeight - 200) * i / std::max<int>(1, int(axis.size()) - 1);
        QLabel* l = label(frame, QStringLiteral("%1Axis_%2").arg(QLatin1String(prefix)).arg(i), axis[i], TwipsRect(30, top, 840, 200));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    for (int k = 0; k <= 10; ++k) {
        const int column = k == 0 ? 0 : 10 * k - 1;
        const QString text = k == 0 ? QStringLiteral("0-1%") : QStringLiteral("%1-%2%").arg(column).arg(column + 1);
        const int centre = kChartLeft + 75 * column + 45;
        QLabel* l = label(frame, QStringLiteral("%1Position_%2").arg(QLatin1String(prefix)).arg(k), text,
                          TwipsRect(centre - 340, chartTop + kDatalogChartHeight + 20, 680, 200));
        l->setAlignment(Qt::AlignCenter);
    }
    label(frame, QStringLiteral("%1PositionRange").arg(QLatin1String(prefix)), QStringLiteral("Position Range"),
          TwipsRect(kChartLeft + 3000, chartTop + kDatalogChartHeight + 230, 1500, 200))
        ->setAlignment(Qt::AlignCenter);
}

ColumnChart::Values column(const TorqueTable& t, double TorqueBin::* field) {
    ColumnChart::Values v{};
    for (int i = 0; i < kBands; ++i) v[std::size_t(i)] = t[std::size_t(i)].*field;
    return v;
}
ColumnChart::Values column(const StartTable& t, double StartBin::* field) {
    ColumnChart::Values v{};
    for (int i = 0; i < kBands; ++i) v[std::size_t(i)] = t[std::size_t(i)].*field;
    return v;
}
// The bands of a direction whose torque or starts the log holds: only they have a bar.
ColumnChart::WithBar heldBands(const HeldParts& held, bool (HeldParts::*holds)(int, bool) const, bool opening) {
    ColumnChart::WithBar bands;
    for (int i = 0; i < kBands; ++i) bands.set(std::size_t(i), (held.*holds)(i, opening));
    return bands;
}

// Of a tab's two charts only the column under the pointer is lit (none for column -1).
void lightOnly(std::initializer_list<ColumnChart*> charts, ColumnChart* pointed, int column) {
    for (ColumnChart* c : charts) c->setHighlight(c == pointed ? column : -1);
}

}  // namespace

frmDatalog::frmDatalog(QWidget* parent) : PageForm(PageOpenFlags::DatalogPageOpen, QStringLiteral("Tazmek ZR-KESTRIX"), parent) {
    setObjectName(QStringLiteral("frmDatalog"));
    setFixedSize(Twips(12300), Twips(8700));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setMouseTracking(true);
    lblHeader = label(this, QStringLiteral("lblHeader"), QStringLiteral("View Datalog"), TwipsRect(0, 0, 12300, 300));
    lblHeader->setAlignment(Qt::AlignCenter);
    lblHeader->setStyleSheet(QStringLiteral("QLabel { color: white; background-color: #800000; font-weight: bold; }"));
    buildSetUp();
    buildStatusLines();
    SSTab1 = placed(new QTabWidget(this), QStringLiteral("SSTab1"), TwipsRect(3375, 420, 8805, 7500));
    buildTorqueTab();
    buildStatisticsTab();
    buildStartsTab();
    buildAdvancedTab();
    SSTab1->setCurrentIndex(1);  // opens on "Statistics"
    SSTab1->setEnabled(false);
    // The readout follows the tab on view; "Advanced Statistics" keeps the mode before it.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int index) {
        if (index >= 0 && index <= 2) DatalogMode = index;
    });
    buildChrome();
    if (const QScreen* screen = QApplication::primaryScreen()) move(screen->availableGeometry().center() - rect().center());
    Form_Initialize();
}

frmDatalog::~frmDatalog() {
    if (busy_) QApplication::restoreOverrideCursor();
    // The box finishes its editing when it loses the focus, which it does as the window's
    // widgets go: by then there is no page to take its number.
    txtTimeConst->disconnect(this);
}

// --- Layout ---

void frmDatalog::buildSetUp() {
    fraSetUp = placed(new QGroupBox(QStringLiteral("Set Up"), this), QStringLiteral("fraSetUp"), TwipsRect(120, 420, 3135, 4800));
    cmdGet = button(fraSetUp, QStringLiteral("cmdGet"), QStringLiteral("&Get Data From ZR"), TwipsRect(120, 300, 2895, 420));
    txtFileName = placed(new QLineEdit(kNoFileSelected, fraSetUp), QStringLiteral("txtFileName"), TwipsRect(120, 820, 2895, 315));
    NumberBox::MarkAsText(txtFileName);
    cmdFileSave = button(fraSetUp, QStringLiteral("cmdFileSave"), QStringLiteral("&Select"), TwipsRect(120, 1220, 1395, 375));
    cmdFileLoad = button(fraSetUp, QStringLiteral("cmdFileLoad"), QStringLiteral("&Load"), TwipsRect(1620, 1220, 1395, 375));
    cmdClear = button(fraSetUp, QStringLiteral("cmdClear"), QStringLiteral("&Zero Datalog Data"), TwipsRect(120, 1720, 2895, 375));
    cmdZeroAll = button(fraSetUp, QStringLiteral("cmdZeroAll"), QStringLiteral("Zero &All Datalog Data"), TwipsRect(120, 2170, 2895, 375));
    cmdZeroAll->hide();
    lblTimeConst = label(fraSetUp, QStringLiteral("lblTimeConst"), QStringLiteral("Stroke Constant"), TwipsRect(120, 2700, 1500, 255));
    txtTimeConst = placed(new QLineEdit(fraSetUp), QStringLiteral("txtTimeConst"), TwipsRect(1700, 2670, 700, 315));
    UpDown1 = placed(new QScrollBar(Qt::Vertical, fraSetUp), QStringLiteral("UpDown1"), TwipsRect(2400, 2670, 255, 315));
    UpDownArrows::CountTheWayTheyPoint(UpDown1, 0, 255);

    FrmRepOp = placed(new QGroupBox(QStringLiteral("Report Type"), fraSetUp), QStringLiteral("FrmRepOp"), TwipsRect(120, 3150, 2895, 700));
    OptExcel = platform::InFrameChoice(placed(new QRadioButton(QStringLiteral("Create .csv"), FrmRepOp),
                                              QStringLiteral("OptExcel"), TwipsRect(150, 300, 1400, 285)));
    OptWord = platform::InFrameChoice(placed(new QRadioButton(QStringLiteral("Text"), FrmRepOp), QStringLiteral("OptWord"),
                                             TwipsRect(1650, 300, 1100, 285)));
    OptExcel->setEnabled(false);
    OptWord->setEnabled(false);
    cmdReport = button(fraSetUp, QStringLiteral("cmdReport"), QStringLiteral("&Report"), TwipsRect(120, 4000, 1395, 375));
    cmdReport->setEnabled(false);
    cmdPrintScreen = button(fraSetUp, QStringLiteral("cmdPrintScreen"), QStringLiteral("&Print"), TwipsRect(1620, 4000, 1395, 375));

    connect(cmdGet, &QPushButton::clicked, this, &frmDatalog::cmdGet_Click);
    connect(cmdFileSave, &QPushButton::clicked, this, &frmDatalog::cmdFileSave_Click);
    connect(cmdFileLoad, &QPushButton::clicked, this, &frmDatalog::cmdFileLoad_Click);
    connect(cmdClear, &QPushButton::clicked, this, &frmDatalog::cmdClear_Click);
    connect(cmdZeroAll, &QPushButton::clicked, this, &frmDatalog::cmdZeroAll_Click);
    connect(cmdReport, &QPushButton::clicked, this, &frmDatalog::cmdReport_Click);
    connect(cmdPrintScreen, &QPushButton::clicked, this, &frmDatalog::cmdPrintScreen_Click);
    connect(UpDown1, &QScrollBar::valueChanged, this, &frmDatalog::UpDown1_Change);
    NumberBox::Attach(txtTimeConst, NumberEntry::WholeRule(QStringLiteral("Stroke Constant"), 0, 255),
                      {cmdClear, cmdZeroAll});
    connect(txtTimeConst, &QLineEdit::textChanged, this, &frmDatalog::txtTimeConst_Change);
    connect(txtTimeConst, &QLineEdit::editingFinished, this, &frmDatalog::txtTimeConst_Finished);
}

void frmDatalog::buildStatusLines() {
    lblStatusCaption = label(this, QStringLiteral("lblStatusCaption"), QStringLiteral("Status:"), TwipsRect(120, 5380, 700, 255));
    // Two lines high, so that the longest status ("Download Failed - File Not Saved") shows whole.
    lblStatus = label(this, QStringLiteral("lblStatus"), QStringLiteral("Inactive"), TwipsRect(840, 5250, 2415, 510));
    lblStatus->setStyleSheet(kStatusStyle);
    lblStatus->setWordWrap(true);
    StatusLine::ClearOnNewLink(lblStatus);
    ProgressBar1 = placed(new QProgressBar(this), QStringLiteral("ProgressBar1"), TwipsRect(120, 5800, 3135, 255));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setValue(0);
    lblTimeStampCaption =
        label(this, QStringLiteral("lblTimeStampCaption"), QStringLiteral("Data Retrieved At:"), TwipsRect(120, 6200, 3135, 255));
    lblTimeStamp = label(this, QStringLiteral("lblTimeStamp"), QString(), TwipsRect(120, 6470, 3135, 255));
}

void frmDatalog::buildTorqueTab() {
    fraTorque = new QWidget;
    fraTorque->setObjectName(QStringLiteral("fraTorque"));
    fraTorque->setMouseTracking(true);
    SSTab1->addTab(fraTorque, QStringLiteral("Valve Torque Profile"));
    const QStringList axis{QStringLiteral("120%"), QStringLiteral("100%"), QString(), QString(), QString(), QString(), QStringLiteral("0%")};
    const struct {
        const char* title;
        int top;
        ColumnChart** chart;
        const char* name;
        QColor rest, lit;
        const char* prefix;
    } charts[] = {{"Closing Torque", kUpperChartTop, &shpCloseBorder, "shpCloseBorder", kCloseGreen, kPaleCyan, "Close"},
                  {"Opening Torque", kLowerChartTop, &shpOpenBorder, "shpOpenBorder", kOpenRed, kYellow, "Open"}};
    for (const auto& c : charts) {
        const QString prefix = QLatin1String(c.prefix);
        label(fraTorque, QStringLiteral("lbl%1Title").arg(prefix), QLatin1String(c.title), TwipsRect(kChartLeft, c.top - 300, 2500, 255))
            ->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
        QLabel* latestKey = label(fraTorque, QStringLiteral("lbl%1LatestKey").arg(prefix), QStringLiteral("Latest"),
                                  TwipsRect(5000, c.top - 300, 900, 240));
        latestKey->setAlignment(Qt::AlignCenter);
        latestKey->setStyleSheet(QStringLiteral("QLabel { background-color: %1; }").arg(c.rest.name()));
        hatchedKey(fraTorque, QStringLiteral("shp%1AverageKey").arg(prefix), TwipsRect(6200, c.top - 300, 240, 240));
        label(fraTorque, QStringLiteral("lbl%1AverageKey").arg(prefix), QStringLiteral("Average"), TwipsRect(6500, c.top - 300, 900, 240));
        *c.chart = placed(new ColumnChart(c.rest, c.lit, true, fraTorque), QLatin1String(c.name),
                          TwipsRect(kChartLeft, c.top - kMarkerRoom, kDatalogChartWidth, kDatalogChartHeight + kMarkerRoom));
        (*c.chart)->setRoomAbove(kMarkerRoom);
        chartScale(fraTorque, c.prefix, c.top, axis);
        ColumnChart* chart = *c.chart;
        connect(chart, &ColumnChart::hovered, this, [this, chart](int col) { TorqueChartHovered(chart, col); });
    }
    // The readout: caption over value.
    const auto pair = [&](std::array<QLabel*, 2>& labels, const char* name, const char* caption, int left, int width) {
        labels[1] = label(fraTorque, indexed(name, 1), QLatin1String(caption), TwipsRect(left, kReadoutTop, width, 240));
        labels[0] = valueLabel(fraTorque, indexed(name, 0), TwipsRect(left, kReadoutTop + 260, width, 285));
    };
    pair(lblBin, "lblBin", "Position", 900, 1200);
    pair(lbAve, "lbAve", "Average", 2200, 1100);
    pair(lblPeak, "lblPeak", "Latest", 3400, 1200);
    lbRef = label(fraTorque, indexed("lbRef", 1), QStringLiteral("Ref"), TwipsRect(4700, kReadoutTop, 900, 240));
    lblRef = valueLabel(fraTorque, indexed("lblRef", 0), TwipsRect(4700, kReadoutTop + 260, 900, 285));
    pair(lblLatTime, "lblLatTime", "Time", 5700, 2715);

    cmdLoadRef = button(fraTorque, QStringLiteral("cmdLoadRef"), QStringLiteral("Load Reference &File"), TwipsRect(900, 5500, 2300, 375));
    cmdSaveRef = button(fraTorque, QStringLiteral("cmdSaveRef"), QStringLiteral("Sa&ve Reference File"), TwipsRect(3300, 5500, 2300, 375));
    cmdHideRef = button(fraTorque, QStringLiteral("cmdHideRef"), QStringLiteral("&Hide Reference Curves"), TwipsRect(5700, 5500, 2300, 375));
    for (QPushButton* b : {cmdLoadRef, cmdSaveRef, cmdHideRef}) b->setEnabled(false);
    connect(cmdLoadRef, &QPushButton::clicked, this, &frmDatalog::cmdLoadRef_Click);
    connect(cmdSaveRef, &QPushButton::clicked, this, &frmDatalog::cmdSaveRef_Click);
    connect(cmdHideRef, &QPushButton::clicked, this, &frmDatalog::cmdHideRef_Click);
    lblRefFileName = label(fraTorque, QStringLiteral("lblRefFileName"), QStringLiteral("No Reference File Loaded"), TwipsRect(900, 6000, 7100, 255));
    // The reference's whole path shows: it wraps below, as wide as the charts.
    StatusLine::WrapWithin(lblRefFileName, TwipsRect(kChartLeft, 6000, kDatalogChartWidth, 1000));
    // The reference read from the actuator is that actuator's: at a new log-in or call it is no
    // longer of the actuator connected.
    LinkGate::OnNewLink(this, [this] {
        if (referenceSource_ == ReferenceSource::Actuator) ForgetReference();
    });
}

void frmDatalog::buildStatisticsTab() {
    fraStatistics = new QWidget;
    fraStatistics->setObjectName(QStringLiteral("fraStatistics"));
    SSTab1->addTab(fraStatistics, QStringLiteral("Statistics"));
    const char* captions[12] = {"Last Close Limit Trip", "Last Close Limit Reset", "Last Open Limit Trip", "Last Open Limit Reset",
                                "Clockwise Contactor Operations", "Anti-Clockwise Contactor Operations",
                                "Position", "Value", "Time", "Position", "Value", "Time"};
    const auto rowTop = [](int i) {
        if (i < 6) return 300 + 380 * i;
        if (i < 9) return 3000 + 380 * (i - 6);
        return 4600 + 380 * (i - 9);
    };
    for (int i = 0; i < 12; ++i) {
        const int left = i < 6 ? 300 : 900;
        lblMiscStatDescript[std::size_t(i)] =
            label(fraStatistics, indexed("lblMiscStatDescript", i), QLatin1String(captions[i]), TwipsRect(left, rowTop(i), 3300 - (left - 300), 255));
        lblMiscStat[std::size_t(i)] = valueLabel(fraStatistics, indexed("lblMiscStat", i), TwipsRect(3700, rowTop(i) - 15, 3600, 285));
    }
    for (const auto& [name, caption, top] : {std::tuple{"lblMaxOpenHeading", "Maximum Opening Torque", 2640},
                                             std::tuple{"lblMaxCloseHeading", "Maximum Closing Torque", 4240}})
        label(fraStatistics, QLatin1String(name), QLatin1String(caption), TwipsRect(300, top, 3300, 255))
            ->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
}

void frmDatalog::buildStartsTab() {
    fraStarts = new QWidget;
    fraStarts->setObjectName(QStringLiteral("fraStarts"));
    fraStarts->setMouseTracking(true);
    SSTab1->addTab(fraStarts, QStringLiteral("Starts Log"));
    const QStringList axis{QStringLiteral("Max Value"), QString(), QString(), QString(), QString(), QString(), QStringLiteral("0")};
    const struct {
        const char* title;
        int top;
        ColumnChart** chart;
        const char* name;
        QColor rest;
        QLabel** max;
        const char* maxName;
        const char* prefix;
    } charts[] = {{"Closing Starts", kUpperChartTop, &shpCloseBorderStarts, "shpCloseBorderStarts", kCloseTeal, &lblCloseMax, "lblCloseMax", "CloseStarts"},
                  {"Opening Starts", kLowerChartTop, &shpOpenBorderStarts, "shpOpenBorderStarts", kOpenOrange, &lblOpenMax, "lblOpenMax", "OpenStarts"}};
    for (const auto& c : charts) {
        label(fraStarts, QStringLiteral("lbl%1Title").arg(QLatin1String(c.prefix)), QLatin1String(c.title),
              TwipsRect(kChartLeft, c.top - 300, 2500, 255))
            ->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
        *c.chart = placed(new ColumnChart(c.rest, c.rest == kCloseTeal ? kPaleCyan : kYellow, false, fraStarts), QLatin1String(c.name),
                          TwipsRect(kChartLeft, c.top, kDatalogChartWidth, kDatalogChartHeight));
        chartScale(fraStarts, c.prefix, c.top, axis);
        *c.max = label(fraStarts, QLatin1String(c.maxName), QStringLiteral("?"), TwipsRect(30, c.top + 220, 840, 200));
        (*c.max)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ColumnChart* chart = *c.chart;
        connect(chart, &ColumnChart::hovered, this, [this, chart](int col) { StartsChartHovered(chart, col); });
    }
    lblPos[0] = label(fraStarts, indexed("lblPos", 0), QStringLiteral("Position"), TwipsRect(900, kReadoutTop, 1500, 240));
    lblPos[1] = valueLabel(fraStarts, indexed("lblPos", 1), TwipsRect(900, kReadoutTop + 260, 1500, 285));
    lblStartVal[0] = label(fraStarts, indexed("lblStartVal", 0), QStringLiteral("Starts"), TwipsRect(2600, kReadoutTop, 1500, 240));
    lblStartVal[1] = valueLabel(fraStarts, indexed("lblStartVal", 1), TwipsRect(2600, kReadoutTop + 260, 1500, 285));
}

void frmDatalog::buildAdvancedTab() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("fraAdvanced"));
    SSTab1->addTab(page, QStringLiteral("Advanced Statistics"));
    FraVeskStats = placed(new QGroupBox(page), QStringLiteral("FraVeskStats"), TwipsRect(120, 120, 8400, 6300));
    // Rows in order of display: value label index, caption, caption label name.
    const struct {
        int value;
        const char* caption;
        QString name;
    } rows[] = {{0, "Total Motor Running Open Time", indexed("lblVeskMiscStatDescript", 0)},
                {1, "Total Motor Running Close Time", indexed("lblVeskMiscStatDescript", 1)},
                {2, "Open Limit Torque Off Position", indexed("lblVeskPosDescript", 2)},
                {3, " Closed Limit Torque Off Position", indexed("lblVeskPosDescript", 3)},
                {4, "Reference Open Limit Stop Position", indexed("lblVeskPosDescript", 4)},
                {5, "Reference Close Limit Stop Position", indexed("lblVeskPosDescript", 5)},
                {6, "Total Time Powered from Battery", indexed("lblVeskMiscStatDescript", 2)},
                {7, "Total No. Handwheel Operations", indexed("lblVeskMiscStatDescript", 3)},
                {8, "Battery Voltage", indexed("lblVeskMiscStatDescript", 4)},
                {9, "Enclosure Temperature", indexed("lblVeskMiscStatDescript", 5)}};
    int top = 300;
    for (const auto& r : rows) {
        if (r.value == 6) {
            label(FraVeskStats, QStringLiteral("lblBatteryHeading"), QStringLiteral("Battery Statistics"), TwipsRect(240, top + 100, 3300, 255))
                ->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
            top += 480;
        }
        QLabel* caption = label(FraVeskStats, r.name, QLatin1String(r.caption), TwipsRect(240, top, 3600, 255));
        if (r.name.startsWith(QLatin1String("lblVeskMiscStatDescript")))
            lblVeskMiscStatDescript[std::size_t(r.name.section(QLatin1Char('_'), 1).toInt())] = caption;
        lblVeskMiscStat[std::size_t(r.value)] = valueLabel(FraVeskStats, indexed("lblVeskMiscStat", r.value), TwipsRect(4000, top - 15, 3000, 285));
        top += 420;
    }
}

void frmDatalog::buildChrome() {
    PageChrome::Layout layout(8700 - 750, 12300 - 660, PageChrome::RedFrame(), [this] { imgHelp_Click(); });
    layout.mayLeave = [this] { return !busy_; };
    chrome_ = PageChrome::BuildFor(this, layout);
}

void frmDatalog::mouseMoveEvent(QMouseEvent* event) {
    PageChrome::Light(chrome_, false);
    PageForm::mouseMoveEvent(event);
}

// --- Life cycle ---

void frmDatalog::Form_Initialize() {
    HideMainMenu();
    SetDefaultHelpFolder();
    ClearBlockData();
    TorqueDat = {};
    StartDat = {};
    DrawHistograms();
    txtFileName->setText(kNoFileSelected);
    DatalogMode = 0;
    if (GlobalsAndDefs::MainSoftwareType == 0 && CommDef::LinkMode != 0) CommFuncs::GetSoftwareVersion();
    DatalogSoftwareType = GlobalsAndDefs::MainSoftwareType;
    SetDatalogTabs();
    // Zero All follows the session's type as it changes (Log In, Log Out, the wizard mode). The
    // generation tabs stay as the page's own reads and loads set them: another window's load or a
    // change of session says nothing of the data the page shows.
    UserDefs::FollowSessionType(this, [this] { SetZeroAllAccess(); });
    // The box shows the constant the program holds, not a made-up starting value.
    SetStrokeTimeConstant(TorqueDefs::StrokeTimeConstant);
}

void frmDatalog::ClearBlockData() {
    auto& store = BlockDefsAndFuncs::BlockDat;
    store.RxBlockCount = 0;
    store.RxBlockListCount = 0;
    for (int row = 128; row < 256; ++row) store.Block[std::size_t(row)] = DataBlock{};
}

std::vector<QWidget*> frmDatalog::commandControls() const {
    // The clearing commands and the stroke constant too: their requests would otherwise mix
    // with a download's. The file name too: a download writes the file named when it started.
    return {cmdGet,  cmdFileSave, cmdFileLoad, cmdReport,  cmdPrintScreen, SSTab1,  imgMainMenu, lblMain,
            OptWord, OptExcel,    cmdClear,    cmdZeroAll, txtTimeConst,   UpDown1, txtFileName};
}

// Locking keeps each control's state, and unlocking puts it back: a command that ends without
// new data on view (a refused question, a failed download) leaves the page allowing what it did.
// What new data allows is enabled by the command that showed it, after it unlocks.
void frmDatalog::EnableDatalogControls(bool enabled) {
    if (!enabled) {
        if (!busy_) {
            beforeBusy_.clear();
            for (QWidget* w : commandControls()) beforeBusy_.emplace_back(w, w->isEnabled());
        }
        for (QWidget* w : commandControls()) w->setEnabled(false);
    } else if (busy_) {
        for (const auto& [w, wasEnabled] : beforeBusy_) w->setEnabled(wasEnabled);
    }
    if (enabled == busy_) {
        if (enabled)
            QApplication::restoreOverrideCursor();
        else
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    busy_ = !enabled;
}

void frmDatalog::SetDatalogTabs() {
    const int type = DatalogSoftwareType;
    SSTab1->setTabVisible(2, type >= 2 && type <= 4);
    SSTab1->setTabVisible(3, type == 4);
    SetZeroAllAccess();
}

void frmDatalog::SetZeroAllAccess() { cmdZeroAll->setVisible(UserDefs::HasEngineerAccess(UserDefs::CurrentUserType)); }

// --- Charts and statistics ---

void frmDatalog::DrawHistograms() {
    constexpr double kTorqueScale = kTorqueCeiling;
    shpCloseBorder->setValues(column(TorqueDat, &TorqueBin::CloseLastPeak), column(TorqueDat, &TorqueBin::CloseAverage), kTorqueScale,
                              heldBands(ShownParts, &HeldParts::TorqueOf, false));
    shpOpenBorder->setValues(column(TorqueDat, &TorqueBin::OpenLastPeak), column(TorqueDat, &TorqueBin::OpenAverage), kTorqueScale,
                             heldBands(ShownParts, &HeldParts::TorqueOf, true));
    const ColumnChart::Values closeStarts = column(StartDat, &StartBin::CloseStarts);
    const ColumnChart::Values openStarts = column(StartDat, &StartBin::OpenStarts);
    const double closeMax = ColumnChartGeometry::Maximum(closeStarts);
    const double openMax = ColumnChartGeometry::Maximum(openStarts);
    lblCloseMax->setText(Fixed(closeMax, 0));
    lblOpenMax->setText(Fixed(openMax, 0));
    shpCloseBorderStarts->setValues(closeStarts, closeMax, heldBands(ShownParts, &HeldParts::StartsOf, false));
    shpOpenBorderStarts->setValues(openStarts, openMax, heldBands(ShownParts, &HeldParts::StartsOf, true));
}

void frmDatalog::ShowMiscDat() {
    const auto texts = MiscStatTexts(BlockDefsAndFuncs::BlockDat, SyncSeconds, DatalogSoftwareType);
    for (std::size_t i = 0; i < texts.size(); ++i) lblMiscStat[i]->setText(texts[i]);
    lblTimeStamp->setText(DatalogTimeStamp);
    SetStrokeTimeConstant(TorqueDefs::StrokeTimeConstant);
}

void frmDatalog::ShowExtraMiscDat() {
    const auto texts = ExtraMiscStatTexts(BlockDefsAndFuncs::BlockDat);
    for (std::size_t i = 0; i < texts.size(); ++i) lblVeskMiscStat[i]->setText(texts[i]);
}

void frmDatalog::ShowEventAndTime(int bin, int direction) {
    std::uint32_t count = 0;
    if (bin >= 0 && bin < kBands) {
        if (direction == 1) count = TorqueDat[std::size_t(bin)].OpenClock;
        if (direction == 0) count = TorqueDat[std::size_t(bin)].CloseClock;
    }
    lblLatTime[0]->setText(ClockTimeText(count, SyncSeconds, DatalogSoftwareType));
}

void frmDatalog::ClearTorqueReadout() {
    for (QLabel* l : {lblBin[0], lbAve[0], lblPeak[0], lblRef, lblLatTime[0]}) l->clear();
    lbAve[1]->setText(QStringLiteral("Average"));
    lblPeak[1]->setText(QStringLiteral("Latest"));
    lblBin[1]->setText(QStringLiteral("Position"));
}

void frmDatalog::ClearStartsReadout() {
    lblStartVal[1]->clear();
    lblPos[1]->clear();
    lblStartVal[0]->setText(QStringLiteral("Starts"));
    lblPos[0]->setText(QStringLiteral("Position"));
}

void frmDatalog::TorqueChartHovered(ColumnChart* chart, int col) {
    if (DatalogMode != 0) return;
    lightOnly({shpCloseBorder, shpOpenBorder}, chart, col);
    if (col < 0) return ClearTorqueReadout();
    const bool opening = chart == shpOpenBorder;
    const TorqueBin& bin = TorqueDat[std::size_t(col)];
    lblBin[0]->setText(BinText(col));
    lblPeak[1]->setText(opening ? QStringLiteral("Open Latest") : QStringLiteral("Close Latest"));
    // The reference the chart draws for the band, from the same table as its marker; with the
    // reference hidden, none is drawn.
    lblRef->setText(RefReadoutText(ReferenceOnView ? RefCurve : DatalogDecode::RefCurveTable{}, col, opening));
    // A band whose torque the log lacks has no values to show.
    if (!ShownParts.TorqueOf(col, opening)) {
        for (QLabel* l : {lbAve[0], lblPeak[0], lblLatTime[0]}) l->clear();
        return;
    }
    lbAve[0]->setText(Fixed(opening ? bin.OpenAverage : bin.CloseAverage, 2));
    lblPeak[0]->setText(Fixed(opening ? bin.OpenLastPeak : bin.CloseLastPeak, 2));
    ShowEventAndTime(col, opening ? 1 : 0);
}

void frmDatalog::StartsChartHovered(ColumnChart* chart, int col) {
    if (DatalogMode != 2) return;
    lightOnly({shpCloseBorderStarts, shpOpenBorderStarts}, chart, col);
    if (col < 0) return ClearStartsReadout();
    const bool opening = chart == shpOpenBorderStarts;
    const StartBin& bin = StartDat[std::size_t(col)];
    // A band whose starts the log lacks has no count to show.
    if (ShownParts.StartsOf(col, opening))
        lblStartVal[1]->setText(Fixed(opening ? bin.OpenStarts : bin.CloseStarts, 0));
    else
        lblStartVal[1]->clear();
    lblStartVal[0]->setText(opening ? QStringLiteral("Open Starts") : QStringLiteral("Close Starts"));
    lblPos[0]->setText(opening ? QStringLiteral("Open Position") : QStringLiteral("Close Position"));
    lblPos[1]->setText(BinText(col));
}

// --- Files ---

bool frmDatalog::LoadDatalogFile(const QString& path) {
    const DfgFile::ReadResult read = DfgFile::ReadDfgFile(path, DfgVariant::DatalogPage);
    // A notice about a file that was read all the same is shown before its contents are used.
    if (!read.missing && !read.message.isEmpty()) platform::MsgBox(read.message, platform::MsgButtons::Ok, kProgramTitle);
    if (!read.ok) return false;
    const DfgFile::DfgContents& c = read.contents;
    DfgFile::CommitBlocks(c, BlockDefsAndFuncs::BlockDat, DfgVariant::DatalogPage);
    GlobalsAndDefs::MainSoftwareType = std::int16_t(c.softwareType);
    DatalogSoftwareType = c.softwareType;
    SyncSeconds = c.syncSeconds;
    RtcSeconds = c.rtcSeconds;
    DatalogTimeStamp = c.timeStamp;
    // Shown; its origin is the caller's to say (a download read it, a file chosen carries none).
    TorqueDefs::StrokeTimeConstant = c.strokeTimeConstant;
    shownFile_ = path;
    txtFileName->setText(path);
    return true;
}

void frmDatalog::EnableShownDataControls() {
    for (QWidget* w : std::initializer_list<QWidget*>{cmdFileSave, cmdReport, OptExcel, OptWord}) w->setEnabled(true);
}

void frmDatalog::ShowDecodedData() {
    const int type = DatalogSoftwareType;
    // What the log holds goes with the values decoded from it, whatever fills the store later.
    ShownParts = HeldParts::Of(BlockDefsAndFuncs::BlockDat);
    // A generation-4 log carries its own reference curve in its torque blocks; one cut before
    // them carries none.
    const bool ownReference = type == 4 && ShownParts.HoldsAny(HeldParts::Torque);
    // The reference that came with the data log shown before goes with it; one loaded from a
    // reference-curve file stays, unless this log brings its own.
    if (referenceSource_ == ReferenceSource::Actuator || referenceSource_ == ReferenceSource::DatalogFile) ForgetReference();
    TorqueDat = CopyBlockDatDataToTorqueDat(BlockDefsAndFuncs::BlockDat, type, ownReference ? &RefCurve : nullptr);
    StartDat = CopyBlockDatDataToStartDat(BlockDefsAndFuncs::BlockDat);
    SSTab1->setEnabled(true);
    SetDatalogTabs();
    DrawHistograms();
    ShowMiscDat();
    if (ownReference) {
        // The decode left no reference for a band whose torque block the log lacks.
        ShowReferenceCurve();
        // The caller names where the log came from.
        referenceSource_ = ReferenceSource::DatalogFile;
    }
    if (type == 4) ShowExtraMiscDat();
    for (QPushButton* b : {cmdLoadRef, cmdSaveRef}) b->setEnabled(true);
}

bool frmDatalog::SaveDatalogFile(const QDateTime& pcTime) {
    const DfgFile::DfgHeader header = DfgFile::DownloadHeader(pcTime, RelaySettings);
    const auto result = DfgFile::WriteDfgFile(txtFileName->text(), header, BlockDefsAndFuncs::BlockDat, DfgVariant::DatalogPage);
    if (result.status != DfgFile::WriteResult::Status::Saved) {
        platform::MsgBox(result.message, platform::MsgButtons::Ok, kProgramTitle);
        lblStatus->setText(QStringLiteral("File Not Saved"));
        return false;
    }
    lblStatus->setText(QStringLiteral("File Saved"));
    ProgressBar1->setValue(0);
    return true;
}

// --- Commands ---

void frmDatalog::cmdGet_Click() {
    if (busy_ || !LinkGate::Pass()) return;
    if (txtFileName->text() == kNoFileSelected) {
        const LinkGate::UserWait wait;
        platform::MsgBox(QStringLiteral("No File Selected - Please Select a log file to save datalog data in first"),
                         platform::MsgButtons::Ok, kProgramTitle);
        if (!wait.Pass()) return;
        cmdFileSave_Click();
        if (!wait.Pass() || txtFileName->text() == kNoFileSelected) return;
    }
    const QString path = txtFileName->text();
    lblStatus->setStyleSheet(kStatusStyle);
    EnableDatalogControls(false);
    const bool earlierFile = QFileInfo::exists(path);
    // The file is replaced only once a complete download has been written.
    if (earlierFile &&
        !LinkGate::Confirm(QStringLiteral("Warning - A Log File has already been saved named:") + path + QStringLiteral(" - Delete & Replace?"),
                           platform::MsgButtons::YesNo, QStringLiteral("File Already Exists - Replace?"), platform::MsgIcon::Critical,
                           1)) {
        EnableDatalogControls(true);
        return;
    }
    // A download that ends without new data on view (it failed, or the log was empty) leaves the
    // page as it was: the block store its readouts, statistics and reports read, the stroke
    // constant its box shows, the relay settings, its tabs, and beside the data the name of the
    // file it came from (unchanged on disk) rather than the name nothing was written to: the box
    // and the data agree, and a retry into that file asks before replacing it. The download reads
    // into the store as it goes, so the page's is kept aside until the new data is on view.
    const BlockStore shownBlocks = BlockDefsAndFuncs::BlockDat;
    const std::uint8_t shownConstant = TorqueDefs::StrokeTimeConstant;
    const std::array<std::uint8_t, 8> shownRelaySettings = RelaySettings;
    const auto keepEarlierData = [this, &shownBlocks, shownConstant, shownRelaySettings] {
        BlockDefsAndFuncs::BlockDat = shownBlocks;
        TorqueDefs::StrokeTimeConstant = shownConstant;
        RelaySettings = shownRelaySettings;
        if (!shownFile_.isEmpty()) txtFileName->setText(shownFile_);
        EnableDatalogControls(true);
    };
    if (!DatalogRequests::ReadDownloadHeader(RelaySettings)) {
        lblStatus->setText(QStringLiteral("Download Failed - File Not Saved"));
        return keepEarlierData();
    }
    // The tabs follow the new data once it is on view (ShowDecodedData).
    const QDateTime retrievalTime = QDateTime::currentDateTime();
    ClearBlockData();
    BarProgress progress(lblStatus, ProgressBar1,
                         [](QLabel* l, bool alarm) { l->setStyleSheet(alarm ? kAlarmStatusStyle : kStatusStyle); });
    if (!GetDatalog(progress)) {
        const auto& pointer = BlockDefsAndFuncs::BlockDat.DatalogPointer;
        const bool emptyLog = pointer[0] == 0 && pointer[1] == 0 && pointer[2] == 0 && lblStatus->text() == QLatin1String("No logged data!");
        if (!emptyLog) {
            lblStatus->setText(QStringLiteral("Download Failed - File Not Saved"));
            platform::MsgBox(QStringLiteral("The datalog download did not complete - nothing was saved.") +
                                 (earlierFile ? QStringLiteral("\nThe file saved earlier is unchanged: ") : QStringLiteral("\nFile: ")) + path +
                                 (shownFile_.isEmpty() ? QString() : QStringLiteral("\nThe page still shows the data of ") + shownFile_),
                             platform::MsgButtons::Ok, kProgramTitle);
        }
        return keepEarlierData();
    }
    if (!SaveDatalogFile(retrievalTime) || !LoadDatalogFile(path)) return keepEarlierData();
    // The download read the constant from this actuator; the file read back carries the same.
    strokeTimeConstantOrigin_ = LinkGate::Origin::ThisLink();
    // Unlocked first: what the new data allows stays allowed.
    EnableDatalogControls(true);
    ShowDecodedData();
    // Named only when the log brought a reference.
    if (referenceSource_ == ReferenceSource::DatalogFile) {
        lblRefFileName->setText(QStringLiteral("Reference Loaded from Actuator"));
        referenceSource_ = ReferenceSource::Actuator;
    }
    lblStatus->setText(QStringLiteral("Data Loaded"));
    EnableShownDataControls();
}

void frmDatalog::cmdFileSave_Click() {
    cmdFileSave->setEnabled(false);
    const QString current = txtFileName->text();
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Save;
    request.title = QStringLiteral("Save Datalog File");
    request.filter = FileFilters::Datalog;
    request.initialPath = current == kNoFileSelected ? QString() : current;
    request.confirmOverwrite = false;  // Get asks its own question before it replaces the file
    const QString path = platform::ShowFileDialog(request);
    // Only the name is chosen here: an existing file stays until a download replaces it. A
    // cancelled dialog leaves the box as it was.
    if (!path.isEmpty()) txtFileName->setText(path);
    cmdFileSave->setEnabled(true);
}

void frmDatalog::cmdFileLoad_Click() {
    if (busy_) return;
    const QString current = txtFileName->text();
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Open;
    request.title = QStringLiteral("Load Datalog File");
    request.filter = FileFilters::DatalogData;
    request.initialPath = current == kNoFileSelected ? QString() : current;
    const QString path = platform::ShowFileDialog(request);
    // A cancelled dialog or a refused file changes nothing: the box, the data shown and what
    // the page allows stay those of the data on view.
    if (path.isEmpty() || !LoadDatalogFile(path)) return;
    // The constant on view is the file's, of whatever actuator it came from.
    strokeTimeConstantOrigin_ = LinkGate::Origin();
    DatalogMode = 0;
    ShowDecodedData();
    // A reference the file brought is on view, whatever the label said before; a file without
    // one leaves the label naming what is on view.
    if (referenceSource_ == ReferenceSource::DatalogFile) lblRefFileName->setText(QStringLiteral("Reference Loaded from ") + path);
    lblStatus->setText(QStringLiteral("File Loaded"));
    EnableShownDataControls();
    OptWord->setChecked(true);
}

void frmDatalog::ZeroDatalog(bool alsoFram) {
    if (busy_ || !LinkGate::Pass()) return;
    // Both clearing commands write the stroke constant back: its box must hold one.
    if (!NumberBox::AllAccepted(this, alsoFram ? cmdZeroAll : cmdClear)) return;
    txtTimeConst_Finished();  // a number typed and not yet finished is the one the user means
    if (!LinkGate::Confirm(QStringLiteral("Do you really want to clear ALL datalogger data?"), platform::MsgButtons::YesNo,
                           language::LangText[286], platform::MsgIcon::Critical, 1))
        return;
    // The clearing requests must not mix with another command's: the controls are locked and
    // then put back as they were (the tabs and reports stay as a Get or Load left them).
    EnableDatalogControls(false);
    const auto unlock = [this] { EnableDatalogControls(true); };
    lblStatus->setText(QStringLiteral("Clearing Data..."));
    // The constant is written back after the clear. Only one read from this actuator over this
    // link, or typed during it, is written; any other (a file's, an earlier link's, none yet) is
    // read from the actuator first, so that clearing never changes it.
    std::uint8_t constant = TorqueDefs::StrokeTimeConstant;
    if (!strokeTimeConstantOrigin_.IsThisLink()) {
        if (!DatalogRequests::ReadStrokeTimeConstant(constant)) {
            lblStatus->setText(QStringLiteral("Clear Error!"));
            return unlock();
        }
        SetStrokeTimeConstant(constant);
        strokeTimeConstantOrigin_ = LinkGate::Origin::ThisLink();
    }
    // Only a clearing that went through whole, protect command included, reads as done.
    const bool cleared = DatalogRequests::ClearDatalog(constant, alsoFram) == DatalogRequests::ClearOutcome::Cleared;
    lblStatus->setText(cleared ? QStringLiteral("Data Cleared") : QStringLiteral("Clear Error!"));
    unlock();
}

void frmDatalog::cmdClear_Click() { ZeroDatalog(false); }
void frmDatalog::cmdZeroAll_Click() {
    // Clearing the whole data log is the engineer's: the type is asked as the command runs.
    if (UserDefs::HasEngineerAccess(UserDefs::CurrentUserType)) ZeroDatalog(true);
}

// --- Stroke time constant ---

void frmDatalog::SetStrokeTimeConstant(std::uint8_t value) {
    TorqueDefs::StrokeTimeConstant = value;
    showingTimeConst_ = true;
    UpDown1->setValue(value);
    txtTimeConst->setText(QString::number(value));
    showingTimeConst_ = false;
}

void frmDatalog::UpDown1_Change(int value) {
    if (showingTimeConst_) return;
    strokeTimeConstantOrigin_ = LinkGate::Origin::ThisLink();
    SetStrokeTimeConstant(std::uint8_t(value));
}

// While the user types, only a number past an end is told (the range, once the keystroke has
// been handled); nothing is taken until the box is finished, so a keystroke on the way to a
// refused number ("3" and "30" of "300") never becomes the constant.
void frmDatalog::txtTimeConst_Change(const QString& text) {
    if (showingTimeConst_) return;
    if (NumberEntry::OutOfRange(text, *NumberBox::RuleOf(txtTimeConst)))
        AfterControlAction::Show(this, [this] {
            platform::MsgBox(QStringLiteral("please enter a value between %1 and %2").arg(UpDown1->minimum()).arg(UpDown1->maximum()),
                             platform::MsgButtons::Ok, QStringLiteral("Value out of range..."), platform::MsgIcon::Information);
        });
}

// Only a text the user typed is taken, and only a whole number 0-255; anything else stays as
// typed and is not taken (the clearing commands, which write the constant, then refuse it).
void frmDatalog::txtTimeConst_Finished() {
    if (!txtTimeConst->isModified()) return;
    const NumberEntry::Reading entry = NumberEntry::Read(txtTimeConst->text(), *NumberBox::RuleOf(txtTimeConst));
    if (!entry) return;
    txtTimeConst->setModified(false);
    strokeTimeConstantOrigin_ = LinkGate::Origin::ThisLink();
    TorqueDefs::StrokeTimeConstant = std::uint8_t(entry.whole());
    showingTimeConst_ = true;
    UpDown1->setValue(int(entry.whole()));
    showingTimeConst_ = false;
}

// --- Reports and printing ---

namespace {
DatalogReport::StatPair statPair(const QLabel* caption, const QLabel* value) { return {caption->text(), value->text()}; }
}  // namespace

void frmDatalog::cmdReport_Click() {
    if (busy_) return;
    if (OptWord->isChecked())
        WriteDatalogTextReport();
    else if (OptExcel->isChecked())
        WriteDatalogCsv();
}

// What both reports hold, read from the page.
static DatalogReport::ReportInput reportInput(const frmDatalog& page) {
    DatalogReport::ReportInput in;
    in.torque = page.TorqueDat;
    in.starts = page.StartDat;
    in.generatedAt = QDateTime::currentDateTime();
    in.operatorName = UserDefs::LoggedInUser;
    in.dataTimeStamp = page.DatalogTimeStamp;
    for (std::size_t i = 0; i < 12; ++i) in.statistics[i] = statPair(page.lblMiscStatDescript[i], page.lblMiscStat[i]);
    constexpr std::size_t kAdvancedValue[6] = {0, 1, 6, 7, 8, 9};
    for (std::size_t i = 0; i < 6; ++i) in.advanced[i] = statPair(page.lblVeskMiscStatDescript[i], page.lblVeskMiscStat[kAdvancedValue[i]]);
    in.softwareType = page.DatalogSoftwareType;
    in.held = page.ShownParts;
    return in;
}

void frmDatalog::RefuseForMissing(int parts, const QString& what) {
    platform::MsgBox(what + QStringLiteral(" - not in the data log file: ") + ShownParts.MissingText(parts) +
                         (shownFile_.isEmpty() ? QString() : QStringLiteral("\nFile: ") + shownFile_),
                     platform::MsgButtons::Ok, kProgramTitle);
}

namespace {
// A report lists what the log holds of these; one that holds none of them makes no report.
constexpr int kReported = HeldParts::AllParts;
}  // namespace

void frmDatalog::WriteDatalogCsv() {
    if (!ShownParts.HoldsAny(kReported)) return RefuseForMissing(kReported, QStringLiteral("Csv report not made"));
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Save;
    request.title = QStringLiteral("Select Comma Separated Value File to save");
    request.filter = FileFilters::Csv;
    const QString path = platform::ShowFileDialog(request);
    const auto failed = [&](const QString& why) {
        platform::MsgBox(QStringLiteral("CSV report not saved: %1\n%2\nWriteDatalogCsv").arg(why, path), platform::MsgButtons::Ok, kProgramTitle);
    };
    if (path.isEmpty()) return failed(QStringLiteral("no file chosen"));
    const QByteArray bytes = DatalogReport::FileBytes(DatalogReport::CsvText(reportInput(*this)));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) return failed(file.errorString());
    lblStatus->setText(QStringLiteral("File Created"));
    // Created whole only from a whole log; the file itself names what it lacks.
    const QString missing = ShownParts.MissingText(kReported);
    platform::MsgBox(missing.isEmpty() ? QStringLiteral("Csv File Created Successfully")
                                       : QStringLiteral("Csv File Created - not in the data log file, so not in the report: ") + missing,
                     platform::MsgButtons::Ok, kProgramTitle);
}

void frmDatalog::WriteDatalogTextReport() {
    if (!ShownParts.HoldsAny(kReported)) return RefuseForMissing(kReported, QStringLiteral("Text report not made"));
    GlobalsAndDefs::ViewerText = DatalogReport::TextReport(reportInput(*this));
    GlobalsAndDefs::ViewerMode = 3;
    dlgFileViewer viewer(this);
    viewer.exec();
}

void frmDatalog::cmdPrintScreen_Click() {
    if (busy_) return;
    if (platform::MsgBox(language::LangText[294], platform::MsgButtons::OkCancel, language::LangText[295], platform::MsgIcon::Question, 1) !=
        platform::MsgResult::Ok)
        return;
    const QPixmap image = grab();
    QPrinter printer(QPrinter::HighResolution);
    if (!platform::ChoosePrinter(printer, windowTitle(), this)) return;
    QPainter painter;
    if (!painter.begin(&printer)) {
        platform::MsgBox(language::LangText[296], platform::MsgButtons::Ok, kProgramTitle);
        return;
    }
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QSize size = image.size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.drawPixmap(QRect(QPoint(0, 0), size), image);
    painter.end();
}

void frmDatalog::imgHelp_Click() { ShowHelpPage(QStringLiteral("DatalogPage.htm")); }

// --- Reference curves ---

namespace {
const QString kNoFileSaved = QStringLiteral("No file saved");
}  // namespace

void frmDatalog::ShowReferenceCurve() {
    ColumnChart::Markers closing{}, opening{};
    for (int i = 0; i < kBands; ++i) {
        closing[std::size_t(i)] = RefCurve[RefIndex(i, false)];
        opening[std::size_t(i)] = RefCurve[RefIndex(i, true)];
    }
    shpCloseBorder->setMarkers(closing, kTorqueCeiling);
    shpOpenBorder->setMarkers(opening, kTorqueCeiling);
    ReferenceOnView = true;
    // Markers on view can always be hidden again.
    cmdHideRef->setEnabled(true);
}

bool frmDatalog::SaveReferenceFile(const QString& path, int choice) {
    using TorqueReferenceFile::CurveKind;
    TorqueReferenceFile::Curves curves{};
    for (int i = 0; i < kBands; ++i) {
        curves[std::size_t(i)] = TorqueDat[std::size_t(i)].CloseLastPeak;
        curves[std::size_t(kBands + i)] = TorqueDat[std::size_t(i)].OpenLastPeak;
    }
    const CurveKind kind = choice == frmChoiceXThree::Opening ? CurveKind::Opening
                           : choice == frmChoiceXThree::Closing ? CurveKind::Closing
                                                                 : CurveKind::Both;
    const QString failure = TorqueReferenceFile::WriteCurveFile(path, kind, curves);
    if (failure.isEmpty()) return true;
    platform::MsgBox(failure, platform::MsgButtons::Ok, kProgramTitle);
    return false;
}

void frmDatalog::cmdSaveRef_Click() {
    if (busy_) return;
    // A reference is made of latest peaks the log holds, every band of a direction, never of
    // values it lacks: with neither direction whole there is nothing to choose from.
    const auto refuse = [this](int parts) {
        RefuseForMissing(parts, QStringLiteral("Reference file not saved"));
        lblRefFileName->setText(kNoFileSaved);
    };
    if (!ShownParts.HoldsAll(HeldParts::OpeningTorque) && !ShownParts.HoldsAll(HeldParts::ClosingTorque))
        return refuse(HeldParts::Torque);
    const int choice = frmChoiceXThree::Ask(this);
    if (choice == frmChoiceXThree::Cancel) return;
    const int chosen = choice == frmChoiceXThree::Opening   ? HeldParts::OpeningTorque
                       : choice == frmChoiceXThree::Closing ? HeldParts::ClosingTorque
                                                            : HeldParts::Torque;
    if (!ShownParts.HoldsAll(chosen)) return refuse(chosen);
    const QString path = platform::ShowFileDialog(
        {platform::FileDialogKind::Save, QStringLiteral("Save Torque Reference File"), FileFilters::TorqueReference, QString()});
    if (path.size() < 3 || !SaveReferenceFile(path, choice)) lblRefFileName->setText(kNoFileSaved);
}

void frmDatalog::cmdLoadRef_Click() {
    if (busy_) return;
    const QString current = txtFileName->text();
    const QString path = platform::ShowFileDialog({platform::FileDialogKind::Open, QStringLiteral("Torque Profile Reference File"),
                                                   FileFilters::TorqueReference, current == kNoFileSelected ? QString() : current});
    const TorqueReferenceFile::ReadResult read =
        path.isEmpty() ? TorqueReferenceFile::ReadResult{} : TorqueReferenceFile::ReadCurveFile(path);
    using Status = TorqueReferenceFile::ReadResult::Status;
    switch (read.status) {
    case Status::Loaded:
        TorqueReferenceFile::CommitCurves(read, RefCurve);
        referenceSource_ = ReferenceSource::ReferenceFile;
        ShowReferenceCurve();
        lblRefFileName->setText(QStringLiteral("Reference File: ") + path + QStringLiteral(" Loaded"));
        break;
    case Status::Refused:
        // Nothing of a refused file is kept: the reference values, markers and label stay as
        // they were.
        platform::MsgBox(read.message, platform::MsgButtons::Ok, kProgramTitle);
        break;
    case Status::Failed:  // the dialog cancelled: no file chosen
        lblRefFileName->setText(kNoFileSelected);
        break;
    }
}

void frmDatalog::ForgetReference() {
    RefCurve = {};
    referenceSource_ = ReferenceSource::None;
    cmdHideRef_Click();
}

void frmDatalog::cmdHideRef_Click() {
    shpCloseBorder->setMarkers({}, kTorqueCeiling);
    shpOpenBorder->setMarkers({}, kTorqueCeiling);
    ReferenceOnView = false;
    cmdHideRef->setEnabled(false);
    lblRefFileName->setText(QStringLiteral("No Reference File Loaded"));
}
