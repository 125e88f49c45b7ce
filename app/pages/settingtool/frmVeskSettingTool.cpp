#include "app/pages/settingtool/frmVeskSettingTool.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QStyle>
#include <QThread>

#include "app/common/CommDef.h"
#include "app/common/EEPromDatDefs.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/common/OptionDefs.h"
#include "app/common/TorqueDefs.h"
#include "app/common/UserDefs.h"
#include "app/comms/CommFuncs.h"
#include "app/comms/CommsLinks.h"
#include "app/comms/LinkGate.h"
#include "app/comms/LinkState.h"
#include "app/comms/LinkTransport.h"
#include "app/comms/ModemCall.h"
#include "app/config/ConfigFile.h"
#include "app/links/Comms.h"
#include "app/links/IrDAComms.h"
#include "app/links/LinkFileDialog.h"
#include "app/pages/configuration/ConfigPageStore.h"
#include "app/pages/settingtool/ToolConfigRecord.h"
#include "app/pages/settingtool/ToolDatalogData.h"
#include "app/pages/settingtool/ToolExplorerRules.h"
#include "app/pages/settingtool/ToolTransfers.h"
#include "app/session/ClickLabel.h"
#include "app/common/FileFilters.h"
#include "platform/FileDialogs.h"
#include "platform/MsgBox.h"
#include "platform/OptionChoice.h"
#include "platform/SettingsStore.h"
#include "platform/Twips.h"

using platform::Twips;
using platform::TwipsRect;
namespace rules = ToolExplorerRules;

// A shape of the slot grid: a filled box, solid or with a diagonal-cross hatch.
class ToolShape : public QWidget {
public:
    using QWidget::QWidget;
    void setFill(const QColor& colour, bool hatched) {
        colour_ = colour;
        hatched_ = hatched;
        update();
    }
    QColor colour() const { return colour_; }
    bool hatched() const { return hatched_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), colour_);
        if (hatched_) p.fillRect(rect(), QBrush(Qt::black, Qt::DiagCrossPattern));
        p.setPen(Qt::black);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    QColor colour_ = Qt::white;
    bool hatched_ = false;
};

namespace {

const QString kVeskSettingToolTitle = QStringLiteral("ZR-Kestrix");
const QString kCommsError = QStringLiteral("Communications Error - Check link to Setting Tool");
const QString kGetCommsError = QStringLiteral("Communication Error - Please check link with Setting Tool");
const QString kOpenError = QStringLiteral("Error Opening file to transfer");
const QString kNoAnswerNotSent = QStringLiteral("Tunewand did not answer - the file was not sent");
const QString kSaveError = QStringLiteral("Error saving file");
const QString kOverwriteWarning = QStringLiteral("Warning - Ok to overwrite all files stored in Tunewand");
const QColor kGrey(0x80, 0x80, 0x80);
const QColor kDarkBlue(0x00, 0x00, 0xC0);
constexpr std::uint8_t kFormatCommand = 0x80;

void message(const QString& text) { platform::MsgBox(text, platform::MsgButtons::Ok, kVeskSettingToolTitle); }
// A command's question after the gate: Yes, and the link still there.
bool askYesNo(const QString& text) {
    return LinkGate::Confirm(text, platform::MsgButtons::YesNo, kVeskSettingToolTitle, platform::MsgIcon::None, 0);
}

void styleSlotLabel(QLabel* label, bool bordered, const QString& background) {
    label->setStyleSheet(QStringLiteral("QLabel { background-color: %1; border: %2; }")
                             .arg(background, bordered ? QStringLiteral("1px solid black") : QStringLiteral("none")));
}

// The serial link window's port and receive buffers, for the bulk writes and the datalog.
ToolTransfers::SerialHooks serialHooks() {
    ToolTransfers::SerialHooks hooks;
    hooks.writeRaw = [](const QByteArray& bytes) {
        // A lost link takes nothing more until the next log-in, as for the requests; nor does a
        // modem with no call up (and a link window Kill Comms closed is not brought up for it).
        if (LinkState::Lost()) {
            LinkState::NoteRefused();
            return false;
        }
        if (ModemCall::NoCall()) return false;
        LinkTransport* link = CommsLinks::serialLink();
        if (!link || !link->portOpen()) return false;
        link->writeBytes(bytes);
        return true;
    };
    hooks.resetCommsBuffers = [] {
        if (Comms* comms = Comms::loadedWindow())
            comms->ResetCommsBuffers();
        else if (LinkTransport* link = CommsLinks::loadedSerialLink())
            link->discardInput();
    };
    return hooks;
}

QString fileTitle(const QString& path) { return QFileInfo(path).fileName(); }

}  // namespace

frmVeskSettingTool::frmVeskSettingTool(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmVeskSettingTool"));
    setWindowTitle(QStringLiteral("Tunewand Explorer"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Twips(8520), Twips(7500));
    createControls();
    Form_Load();
    // The status lamp says when the link to the tool is lost, until the next log-in.
    connect(&LinkState::notifier(), &LinkState::Notifier::lost, this, [this] { showLinkLost(); });
    if (LinkState::Lost()) showLinkLost();
}

frmVeskSettingTool::~frmVeskSettingTool() {
    if (busyPointer_) QApplication::restoreOverrideCursor();
}

void frmVeskSettingTool::createControls() {
    const auto name = [](QWidget* w, const QString& n) {
        w->setObjectName(n);
        return w;
    };
    fraSettingTool = new QGroupBox(QStringLiteral("Setting Tool"), this);
    name(fraSettingTool, QStringLiteral("fraSettingTool"))->setGeometry(TwipsRect(120, 60, 5520, 5460));

    lblFiles = new QLabel(QStringLiteral("Configuration"), fraSettingTool);
    name(lblFiles, QStringLiteral("lblFiles"))->setGeometry(TwipsRect(120, 300, 2760, 255));
    shpconf = new ToolShape(fraSettingTool);
    name(shpconf, QStringLiteral("shpconf"))->setGeometry(TwipsRect(120, 570, 2760, 3000));
    for (int i = 0; i < 10; ++i) {
        auto* label = new ClickLabel(shpconf);
        name(label, QStringLiteral("lblconfigTitle_%1").arg(i))->setGeometry(TwipsRect(45, 45 + 290 * i, 2670, 270));
        connect(label, &ClickLabel::clicked, this, [this, i] { lblconfigTitle_Click(i); });
        lblconfigTitle[std::size_t(i)] = label;
        auto* icon = new QLabel(label);
        name(icon, QStringLiteral("imgConfigIcon_%1").arg(i))->setGeometry(TwipsRect(30, 15, 240, 240));
        icon->setPixmap(style()->standardIcon(QStyle::SP_FileIcon).pixmap(Twips(240), Twips(240)));
        icon->hide();
        imgConfigIcon[std::size_t(i)] = icon;
    }

    Label2 = new QLabel(QStringLiteral("Datalogger"), fraSettingTool);
    name(Label2, QStringLiteral("Label2"))->setGeometry(TwipsRect(3000, 300, 2400, 255));
    shpdata = new ToolShape(fraSettingTool);
    name(shpdata, QStringLiteral("shpdata"))->setGeometry(TwipsRect(3000, 570, 2400, 1260));
    for (int i = 0; i < 4; ++i) {
        auto* label = new ClickLabel(shpdata);
        name(label, QStringLiteral("lbldataTitle_%1").arg(i))->setGeometry(TwipsRect(45, 45 + 290 * i, 2310, 270));
        connect(label, &ClickLabel::clicked, this, [this, i] { lbldataTitle_Click(i); });
        lbldataTitle[std::size_t(i)] = label;
        auto* icon = new QLabel(label);
        name(icon, QStringLiteral("imgDataIcon_%1").arg(i))->setGeometry(TwipsRect(30, 15, 240, 240));
        icon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(Twips(240), Twips(240)));
        icon->hide();
        imgDataIcon[std::size_t(i)] = icon;
    }

    lbltitlefirmware = new QLabel(QStringLiteral("Firmware"), fraSettingTool);
    name(lbltitlefirmware, QStringLiteral("lbltitlefirmware"))->setGeometry(TwipsRect(3000, 1980, 2400, 255));
    shpfirmware = new ToolShape(fraSettingTool);
    name(shpfirmware, QStringLiteral("shpfirmware"))->setGeometry(TwipsRect(3000, 2250, 2400, 1320));
    lblfirmware = new QLabel(shpfirmware);
    name(lblfirmware, QStringLiteral("lblfirmware"))->setGeometry(TwipsRect(60, 480, 2280, 330));
    lblfirmware->setAlignment(Qt::AlignCenter);
    for (QWidget* w : {static_cast<QWidget*>(lbltitlefirmware), static_cast<QWidget*>(shpfirmware),
                       static_cast<QWidget*>(lblfirmware)})
        w->hide();

    lblPart = new QLabel(QStringLiteral("Mode"), fraSettingTool);
    name(lblPart, QStringLiteral("lblPart"))->setGeometry(TwipsRect(120, 3690, 1200, 255));
    OptPart[0] = platform::InFrameChoice(new QRadioButton(QStringLiteral("4 Datalogger Files - 10 Configuration Files"), fraSettingTool));
    name(OptPart[0], QStringLiteral("OptPart_0"))->setGeometry(TwipsRect(120, 3960, 4200, 285));
    OptPart[1] = platform::InFrameChoice(new QRadioButton(QStringLiteral("1 Firmware program"), fraSettingTool));
    name(OptPart[1], QStringLiteral("OptPart_1"))->setGeometry(TwipsRect(120, 4260, 3000, 285));
    OptPart[0]->setChecked(true);
    CmdUpPart = new QPushButton(QStringLiteral("Configure Tool"), fraSettingTool);
    name(CmdUpPart, QStringLiteral("CmdUpPart"))->setGeometry(TwipsRect(3600, 4260, 1680, 375));
    CmdUpPart->hide();
    LblLang = new QLabel(QStringLiteral("Language Support"), fraSettingTool);
    name(LblLang, QStringLiteral("LblLang"))->setGeometry(TwipsRect(120, 4800, 1800, 255));
    cmdLoadLangFile = new QPushButton(QStringLiteral("Load Language File to Tool"), fraSettingTool);
    name(cmdLoadLangFile, QStringLiteral("cmdLoadLangFile"))->setGeometry(TwipsRect(2040, 4740, 3240, 375));
    cmbFiles = new QComboBox(fraSettingTool);
    name(cmbFiles, QStringLiteral("cmbFiles"))->setGeometry(TwipsRect(120, 5100, 1800, 300));
    cmbFiles->hide();

    lblEEprom = new QLabel(QStringLiteral("Status"), this);
    name(lblEEprom, QStringLiteral("lblEEprom"))->setGeometry(TwipsRect(5880, 180, 2400, 255));
    lblStatus = new QLabel(QStringLiteral("OK"), this);
    name(lblStatus, QStringLiteral("lblStatus"))->setGeometry(TwipsRect(5880, 450, 2400, 315));
    lblStatus->setAlignment(Qt::AlignCenter);
    lblsw = new QLabel(QStringLiteral("ZR Tunewand Version"), this);
    name(lblsw, QStringLiteral("lblsw"))->setGeometry(TwipsRect(5880, 900, 2400, 255));
    lblsw1 = new QLineEdit(this);
    name(lblsw1, QStringLiteral("lblsw1"))->setGeometry(TwipsRect(5880, 1170, 2400, 315));
    lblsw1->setReadOnly(true);

    const auto button = [&](QPushButton*& b, const QString& caption, const QString& n, int top) {
        b = new QPushButton(caption, this);
        name(b, n)->setGeometry(TwipsRect(5880, top, 2400, 375));
    };
    button(cmdSave, QStringLiteral("Get from Tool"), QStringLiteral("cmdSave"), 1740);
    button(cmdLoad, QStringLiteral("Send to Tool"), QStringLiteral("cmdLoad"), 2220);
    button(cmdClear, QStringLiteral("Clear Tool"), QStringLiteral("cmdClear"), 2700);
    button(cmdRefresh, QStringLiteral("Refresh Status"), QStringLiteral("cmdRefresh"), 3180);
    button(cmdExit, QStringLiteral("Exit"), QStringLiteral("cmdExit"), 3660);
    imgHelp = new QLabel(this);
    name(imgHelp, QStringLiteral("imgHelp"))->setGeometry(TwipsRect(7800, 4320, 480, 480));
    imgHelp->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(Twips(480), Twips(480)));
    imgHelp->setToolTip(QStringLiteral("Launch Help for this page"));

    Label1 = new QLabel(this);
    name(Label1, QStringLiteral("Label1"))->setGeometry(TwipsRect(120, 5580, 8280, 300));
    ProgressBar1 = new QProgressBar(this);
    name(ProgressBar1, QStringLiteral("ProgressBar1"))->setGeometry(TwipsRect(120, 5940, 8280, 255));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();

    fraService = new QGroupBox(QStringLiteral("Service"), this);
    name(fraService, QStringLiteral("fraService"))->setGeometry(TwipsRect(120, 6240, 8280, 1140));
    OptMode[0] = platform::InFrameChoice(new QRadioButton(QStringLiteral("User Mode"), fraService));
    name(OptMode[0], QStringLiteral("OptMode_0"))->setGeometry(TwipsRect(120, 300, 1800, 285));
    OptMode[1] = platform::InFrameChoice(new QRadioButton(QStringLiteral("Service Mode"), fraService));
    name(OptMode[1], QStringLiteral("OptMode_1"))->setGeometry(TwipsRect(120, 660, 1800, 285));
    OptMode[0]->setChecked(true);
    CmdUpdateMode = new QPushButton(QStringLiteral("Update Mode"), fraService);
    name(CmdUpdateMode, QStringLiteral("CmdUpdateMode"))->setGeometry(TwipsRect(2160, 420, 1800, 375));
    cmdUpdateFlash = new QPushButton(QStringLiteral("Load Flash Upgrade to Tool"), fraService);
    name(cmdUpdateFlash, QStringLiteral("cmdUpdateFlash"))->setGeometry(TwipsRect(4200, 420, 3240, 375));
    fraService->hide();

    connect(cmdRefresh, &QPushButton::clicked, this, &frmVeskSettingTool::cmdRefresh_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmVeskSettingTool::cmdExit_Click);
    connect(cmdClear, &QPushButton::clicked, this, &frmVeskSettingTool::cmdClear_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmVeskSettingTool::cmdSave_Click);
    connect(cmdLoad, &QPushButton::clicked, this, &frmVeskSettingTool::cmdLoad_Click);
    connect(CmdUpdateMode, &QPushButton::clicked, this, &frmVeskSettingTool::CmdUpdateMode_Click);
    connect(CmdUpPart, &QPushButton::clicked, this, &frmVeskSettingTool::CmdUpPart_Click);
    connect(cmdUpdateFlash, &QPushButton::clicked, this, &frmVeskSettingTool::cmdUpdateFlash_Click);
    connect(cmdLoadLangFile, &QPushButton::clicked, this, &frmVeskSettingTool::cmdLoadLangFile_Click);
    connect(cmbFiles, &QComboBox::currentTextChanged, this, &frmVeskSettingTool::cmbFiles_Change);
}

// --- Lifecycle ---

void frmVeskSettingTool::Form_Load() {
    EnableStatus(false);
    const QString& type = UserDefs::CurrentUserType;
    const bool endUser = type == QLatin1String(UserDefs::kEndUser);
    const bool maker = type == QLatin1String(UserDefs::kMakerUser) || type == QLatin1String(UserDefs::kServiceUser);
    if (endUser || maker) {
        fraService->setVisible(maker);
        for (QWidget* w : {static_cast<QWidget*>(CmdUpPart), static_cast<QWidget*>(lblfirmware),
                           static_cast<QWidget*>(shpfirmware), static_cast<QWidget*>(lbltitlefirmware)})
            w->show();
        OptPart[1]->setText(endUser ? QStringLiteral("1 Language Program") : QStringLiteral("1 Firmware Program"));
    }
}

void frmVeskSettingTool::done(int result) {
    // Nothing closes the window half-way through an exchange with the tool (the unload would take
    // the link away under it).
    if (busyPointer_ && !cmdExit->isEnabled()) return;
    if (!unloaded_) {
        unloaded_ = true;
        Form_Unload();
    }
    QDialog::done(result);
}

void frmVeskSettingTool::Form_Unload() {
    // The window may close while its controls are still disabled: the hourglass goes with it.
    if (busyPointer_) {
        QApplication::restoreOverrideCursor();
        busyPointer_ = false;
    }
    message(QStringLiteral("Kestrix will resume in OFFLINE mode to allow downloaded files to be viewed"));
    if (CommDef::LinkMode == 1) {
        if (auto* irda = IrDAComms::loadedWindow()) irda->Unload();
    } else if (CommDef::LinkMode == 2 && CommDef::UsbIrdaMode) {
        if (auto* serial = Comms::loadedWindow()) serial->Unload();
    }
    CommDef::LinkMode = 0;
}

void frmVeskSettingTool::cmdExit_Click() { close(); }

// --- Enabling ---

bool frmVeskSettingTool::transfersPossible() const { return CommDef::LinkMode != 1; }

void frmVeskSettingTool::EnableStatus(bool enabled) {
    for (QWidget* w : {static_cast<QWidget*>(cmbFiles), static_cast<QWidget*>(CmdUpdateMode),
                       static_cast<QWidget*>(CmdUpPart), static_cast<QWidget*>(cmdRefresh),
                       static_cast<QWidget*>(fraSettingTool), static_cast<QWidget*>(fraService),
                       static_cast<QWidget*>(OptMode[0]), static_cast<QWidget*>(OptMode[1]),
                       static_cast<QWidget*>(OptPart[0]), static_cast<QWidget*>(OptPart[1])})
        w->setEnabled(enabled);
    // The transfers need the tool's streams, which only the serial link receives.
    const bool transfers = enabled && transfersPossible();
    for (QWidget* w : {static_cast<QWidget*>(cmdSave), static_cast<QWidget*>(cmdLoad),
                       static_cast<QWidget*>(cmdUpdateFlash), static_cast<QWidget*>(cmdLoadLangFile)})
        w->setEnabled(transfers);
    // One hourglass of this window's own at most, so that enabling always takes it away again.
    if (!enabled && !busyPointer_) QApplication::setOverrideCursor(Qt::WaitCursor);
    if (enabled && busyPointer_) QApplication::restoreOverrideCursor();
    busyPointer_ = !enabled;
}

void frmVeskSettingTool::EnableFileButtons(bool enabled) {
    cmdSave->setEnabled(enabled && transfersPossible());
    cmdLoad->setEnabled(enabled && transfersPossible());
    cmbFiles->setEnabled(enabled);
    cmdExit->setEnabled(enabled);
    cmdClear->setEnabled(enabled);
}

// --- Refresh and the slot grid ---

void frmVeskSettingTool::cmdRefresh_Click() {
    if (!LinkGate::Pass()) return;
    EnableStatus(false);
    // Exit and Clear Tool stay as they were, but not while the requests wait.
    const bool exitWas = cmdExit->isEnabled();
    const bool clearWas = cmdClear->isEnabled();
    cmdExit->setEnabled(false);
    cmdClear->setEnabled(false);
    const auto finish = [&](bool ok) {
        if (!ok) {
            message(kCommsError);
            clearStatus();  // the status shown is no longer the tool's
        }
        cmdExit->setEnabled(exitWas);
        cmdClear->setEnabled(clearWas);
        EnableStatus(true);
    };
    if (!CommFuncs::ReadToolDataTable()) return finish(false);
    if (!CommFuncs::ReadToolVersion()) return finish(false);
    lblsw1->setText(OptionDefs::ToolVersion);
    if (!CommFuncs::ReadToolFormat()) return finish(false);
    // The status comes with the format just read, not with the one read before.
    showStatus();
    SetOptions();
    if (PartitionChoice != rules::kProgramPartition) {
        FillToolFileList();
        ShowToolDirectory();
        return finish(true);
    }
    if (!CommFuncs::ReadToolProgramFlag()) return finish(false);
    ShowProgramPartition();
    finish(true);
}

void frmVeskSettingTool::clearStatus() {
    if (LinkState::Lost()) return showLinkLost();
    lblStatus->clear();
    lblStatus->setStyleSheet(QString());
}

void frmVeskSettingTool::showLinkLost() {
    lblStatus->setText(QStringLiteral("LINK LOST"));
    lblStatus->setStyleSheet(QStringLiteral("QLabel { background-color: red; }"));
}

void frmVeskSettingTool::showStatus() {
    if (LinkState::Lost()) return showLinkLost();
    const bool error = rules::StatusIsError(OptionDefs::ToolStatus);
    lblStatus->setText(error ? QStringLiteral("ERROR") : QStringLiteral("OK"));
    lblStatus->setStyleSheet(error ? QStringLiteral("QLabel { background-color: red; }")
                                   : QStringLiteral("QLabel { background-color: #00FF00; }"));
}

void frmVeskSettingTool::FillToolFileList() {
    const rules::SlotBitmaps b{OptionDefs::ToolConfigSlots, OptionDefs::ToolConfigSlotsHigh, OptionDefs::ToolDatalogSlots};
    cmbFiles->blockSignals(true);
    cmbFiles->clear();
    cmbFiles->addItems(rules::ToolFileList(b));
    cmbFiles->setCurrentIndex(0);
    cmbFiles->blockSignals(false);
}

void frmVeskSettingTool::ShowToolDirectory() {
    shpconf->setFill(Qt::white, false);
    shpdata->setFill(Qt::white, false);
    lblfirmware->hide();
    shpfirmware->setFill(kGrey, true);
    const rules::SlotBitmaps b{OptionDefs::ToolConfigSlots, OptionDefs::ToolConfigSlotsHigh, OptionDefs::ToolDatalogSlots};
    for (int n = 1; n <= rules::kConfigSlots; ++n) {
        const bool full = rules::ConfigSlotFull(b, n);
        ClickLabel* label = lblconfigTitle[std::size_t(n - 1)];
        label->setEnabled(true);
        label->setText(rules::ConfigSlotCaption(n, full));
        imgConfigIcon[std::size_t(n - 1)]->setVisible(full);
    }
    for (int n = 1; n <= rules::kDatalogSlots; ++n) {
        const bool full = rules::DatalogSlotFull(b, n);
        ClickLabel* label = lbldataTitle[std::size_t(n - 1)];
        label->setEnabled(true);
        label->setText(rules::DatalogSlotCaption(n, full));
        imgDataIcon[std::size_t(n - 1)]->setVisible(full);
    }
    // Back from the program partition, which drew every caption plain (the datalog ones on
    // black): each caption is drawn on the grid's own background again, and the slot chosen
    // before is drawn chosen, as the commands act on it. Within the file partition a choice keeps
    // its highlight as it stands.
    if (programPartitionShown_) highlightSlot(SelectedSlot);
    programPartitionShown_ = false;
}

void frmVeskSettingTool::ShowProgramPartition() {
    lblfirmware->setText(rules::ProgramLabel(OptionDefs::ToolProgramLoaded, UserDefs::CurrentUserType));
    cmbFiles->blockSignals(true);
    cmbFiles->clear();
    cmbFiles->addItem(QStringLiteral("Firmware Program"));
    cmbFiles->setCurrentIndex(0);
    cmbFiles->blockSignals(false);
    shpconf->setFill(kGrey, true);
    shpdata->setFill(kGrey, true);
    shpfirmware->setFill(Qt::white, false);
    lblfirmware->show();
    // The program partition holds no configuration and no datalog: the greyed captions say so,
    // whatever the file partition held when it was last shown.
    for (int i = 0; i < rules::kConfigSlots; ++i) {
        imgConfigIcon[std::size_t(i)]->hide();
        lblconfigTitle[std::size_t(i)]->setText(rules::ConfigSlotCaption(i + 1, false));
        styleSlotLabel(lblconfigTitle[std::size_t(i)], false, QStringLiteral("transparent"));
        lblconfigTitle[std::size_t(i)]->setEnabled(false);
    }
    for (int i = 0; i < rules::kDatalogSlots; ++i) {
        imgDataIcon[std::size_t(i)]->hide();
        lbldataTitle[std::size_t(i)]->setText(rules::DatalogSlotCaption(i + 1, false));
        styleSlotLabel(lbldataTitle[std::size_t(i)], false, QStringLiteral("black"));
        lbldataTitle[std::size_t(i)]->setEnabled(false);
    }
    programPartitionShown_ = true;
}

void frmVeskSettingTool::highlightSlot(int selected) {
    SelectedSlot = selected;
    for (int i = 0; i < rules::kConfigSlots; ++i)
        styleSlotLabel(lblconfigTitle[std::size_t(i)], selected == i + 1, selected == i + 1 ? "yellow" : "transparent");
    for (int i = 0; i < rules::kDatalogSlots; ++i) {
        const bool on = selected == i + rules::kFirstDatalogSlot;
        styleSlotLabel(lbldataTitle[std::size_t(i)], on, on ? "yellow" : "transparent");
    }
}

int frmVeskSettingTool::shownSlot() const { return programPartitionShown_ ? 0 : SelectedSlot; }

void frmVeskSettingTool::lblconfigTitle_Click(int index) { highlightSlot(index + 1); }
void frmVeskSettingTool::lbldataTitle_Click(int index) { highlightSlot(index + rules::kFirstDatalogSlot); }

QString frmVeskSettingTool::slotName(int slot) const {
    const QLabel* label = slot >= rules::kFirstDatalogSlot ? lbldataTitle[std::size_t(slot - rules::kFirstDatalogSlot)]
                                                           : lblconfigTitle[std::size_t(slot - 1)];
    return rules::SlotNameOfCaption(label->text(), slot);
}

void frmVeskSettingTool::cmbFiles_Change() { forgetLastTransfer(); }

void frmVeskSettingTool::forgetLastTransfer() {
    Label1->clear();
    ProgressBar1->hide();
}

// --- Partition and mode ---

void frmVeskSettingTool::UpdateFormat() {
    PartitionChoice = rules::PartitionChoiceOf(OptionDefs::ToolFormat);
    ModeChoice = rules::ModeChoiceOf(OptionDefs::ToolFormat);
}

void frmVeskSettingTool::SetOptions() {
    UpdateFormat();
    OptPart[1]->setChecked(PartitionChoice == rules::kProgramPartition);
    OptPart[0]->setChecked(PartitionChoice != rules::kProgramPartition);
    OptMode[1]->setChecked(ModeChoice == rules::kServiceMode);
    OptMode[0]->setChecked(ModeChoice != rules::kServiceMode);
}

// The options are the user's choice only: the tool's format stays as the tool last reported it,
// and nothing is sent until Update Mode or Configure Tool.
std::uint8_t frmVeskSettingTool::chosenFormat() const {
    return rules::FormatOf(OptPart[1]->isChecked() ? rules::kProgramPartition : rules::kFilePartition,
                           OptMode[1]->isChecked() ? rules::kServiceMode : rules::kUserMode);
}

bool frmVeskSettingTool::sendFormat(std::uint8_t format) { return CommFuncs::SendToolCommand(kFormatCommand, format); }

// A format command the tool did not answer: what it holds now is not known, and the options go
// back to the format it last reported.
void frmVeskSettingTool::formatNotAnswered(const QString& text) {
    clearStatus();
    SetOptions();
    message(text);
}

// Update Mode changes the mode alone: the partition sent is the one the tool reports now, so
// its files (or its program) stay whatever partition is ticked.
void frmVeskSettingTool::CmdUpdateMode_Click() {
    if (!LinkGate::Pass()) return;
    EnableStatus(false);
    if (CommFuncs::ReadToolFormat() &&
        sendFormat(std::uint8_t((OptionDefs::ToolFormat & rules::kProgramPartitionBit) |
                                (chosenFormat() & rules::kServiceModeBit)))) {
        cmdRefresh_Click();
    } else {
        formatNotAnswered(kCommsError);
    }
    EnableStatus(true);
}

// Configure Tool sends the ticked partition and mode. A change of partition erases everything
// the tool holds (the files one way, the program the other), so it is asked about either way.
void frmVeskSettingTool::CmdUpPart_Click() {
    if (!LinkGate::Pass()) return;
    EnableStatus(false);
    const std::uint8_t chosen = chosenFormat();
    if (!CommFuncs::ReadToolFormat()) {
        formatNotAnswered(kCommsError);
        EnableStatus(true);
        return;
    }
    UpdateFormat();
    const bool partitionChanges = ((chosen ^ OptionDefs::ToolFormat) & rules::kProgramPartitionBit) != 0;
    if (partitionChanges && !askYesNo(kOverwriteWarning)) {
        cmdRefresh_Click();
        EnableStatus(true);
        return;
    }
    // What the status line told of the last transfer is gone with the partition.
    if (partitionChanges) forgetLastTransfer();
    if (sendFormat(chosen)) {
        cmdRefresh_Click();
    } else {
        formatNotAnswered(kCommsError);
    }
    EnableStatus(true);
}

// Clear Tool empties the partition the tool has now, whichever is ticked.
void frmVeskSettingTool::cmdClear_Click() {
    if (!LinkGate::Pass()) return;
    if (!askYesNo(QStringLiteral("Warning - This will clear all files from Tunewand"))) return;
    EnableStatus(false);
    // Each request only when the one before it was answered.
    bool cleared = false;
    if (CommFuncs::ReadToolFormat()) {
        forgetLastTransfer();  // what the status line told of is cleared away with the files
        cleared = sendFormat(1) && sendFormat(0) && sendFormat(OptionDefs::ToolFormat);
    }
    if (cleared) {
        cmdRefresh_Click();
    } else {
        // Part-cleared or not: the status shown is no longer the tool's.
        formatNotAnswered(QStringLiteral("Error clearing tool"));
    }
    EnableStatus(true);
}

// --- Status line and progress bar ---

void frmVeskSettingTool::transferRunning(const QString& text) {
    Label1->setStyleSheet(QStringLiteral("QLabel { color: yellow; background-color: %1; }").arg(kDarkBlue.name()));
    Label1->setText(text);
    ProgressBar1->show();
}

void frmVeskSettingTool::transferEnded(const QString& text) {
    Label1->setStyleSheet(QStringLiteral("QLabel { color: %1; background-color: yellow; }").arg(kDarkBlue.name()));
    Label1->setText(text);
}

void frmVeskSettingTool::setProgress(int value, int maximum) {
    ProgressBar1->setMaximum(maximum);
    ProgressBar1->setValue(std::min(value, maximum));
}

// --- Send to Tool ---

void frmVeskSettingTool::cmdLoad_Click() {
    if (!LinkGate::Pass()) return;
    const int slot = shownSlot();
    if (slot >= rules::kFirstDatalogSlot) {
        message(QStringLiteral("Error - Cannot send Configuration Files to this Location"));
        return;
    }
    if (slot == 0) {
        message(QStringLiteral("Please Select a File Location"));
        return;
    }
    SendSlot = slot;
    if (!imgConfigIcon[std::size_t(SendSlot - 1)]->isHidden() &&
        !LinkGate::Confirm(QStringLiteral("This Operation will Replace the Existing File"), platform::MsgButtons::OkCancel,
                           kVeskSettingToolTitle, platform::MsgIcon::None, 0, platform::MsgResult::Ok))
        return;

    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Open;
    request.title = QStringLiteral("Load .ucf file to Tunewand");
    request.filter = FileFilters::Ucf;
    request.initialPath = platform::GetSetting(QLatin1String(ConfigPageStore::kSection),
                                               QLatin1String(ConfigPageStore::kConfigFilePathKey));
    const QString path = LinkFileDialog::Ask(request);
    if (path.isEmpty()) return;
    ChosenFileTitle = fileTitle(path);
    EnableStatus(false);
    EnableFileButtons(false);
    ChosenFilePath = path;
    const auto end = [this] {
        EnableFileButtons(true);
        EnableStatus(true);
    };

    // A file without a "MAIN_SW" line goes to the tool as version "NONE".
    const QString versionBefore = GlobalsAndDefs::ImageSoftwareVersion;
    GlobalsAndDefs::ImageSoftwareVersion = QStringLiteral("NONE");
    // A file that could not be read, or holds no configuration, has been reported by the loader
    // and has changed nothing; nothing goes to the tool.
    if (!ConfigFile::LoadConfigFile(ChosenFilePath)) {
        GlobalsAndDefs::ImageSoftwareVersion = versionBefore;
        return end();
    }

    const QString target = slotName(SendSlot);
    setProgress(0, ToolConfigRecord::kRecordLength - 1);
    transferRunning(QStringLiteral("Sending ") + ChosenFileTitle + QStringLiteral(" To ") + target);
    const QByteArray record =
        ToolConfigRecord::FormatEEpromForST(SendSlot, GlobalsAndDefs::ImageSoftwareVersion, EEPromDatDefs::EEPROMImage);
    setProgress(ToolConfigRecord::kRecordLength - 1, ToolConfigRecord::kRecordLength - 1);
    // A record that cannot be made is the file's fault; an upload the tool did not take is not.
    const QString failure = record.isEmpty()                                             ? kOpenError
                            : !CommFuncs::UploadEepromToTool(CommFuncs::Byte(SendSlot)) ? kNoAnswerNotSent
                            : !serialHooks().writeRaw(record)                            ? kOpenError
                                                                                         : QString();
    if (!failure.isEmpty()) {
        // Nothing was sent: the bar and the status line say so, and the tool's status is not known.
        transferEnded(failure);
        setProgress(0, ToolConfigRecord::kRecordLength - 1);
        clearStatus();
        message(failure);
        return end();
    }
    if (!OptionDefs::ToolVersion.startsWith(QLatin1Char('B')))
        QThread::msleep(std::uint64_t(ToolTransfers::timings().recordPauseMs));
    transferEnded(QStringLiteral("Sent ") + ChosenFileTitle + QStringLiteral(" To ") + target);
    cmdRefresh_Click();
    end();
}

// --- Get from Tool ---

bool frmVeskSettingTool::SaveSTUCF(const QString& path) {
    if (!ConfigFile::SaveToolConfigFile(path, GlobalsAndDefs::ImageSoftwareVersion)) return false;
    if (FetchingConfig) setProgress(100, 100);
    if (const std::optional<bool> big = ToolConfigRecord::BigDatalogOf(GlobalsAndDefs::ImageSoftwareVersion))
        BigDatalog = *big;
    if (FetchingConfig) Label1->setText(QStringLiteral("File Saved As ") + ChosenFileTitle + QStringLiteral(".ucf"));
    return true;
}

void frmVeskSettingTool::cmdSave_Click() {
    if (!LinkGate::Pass()) return;
    BigDatalog = FetchingConfig = FetchingDatalog = false;
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Save;
    request.title = QStringLiteral("Save ") + cmbFiles->currentText() + QStringLiteral(" As ") + ChosenFileTitle;
    const int chosen = shownSlot();
    if (chosen < 1 || chosen > rules::kFirstDatalogSlot + rules::kDatalogSlots - 1) return;

    const bool datalog = chosen >= rules::kFirstDatalogSlot;
    const QLabel* icon = datalog ? imgDataIcon[std::size_t(chosen - rules::kFirstDatalogSlot)]
                                 : imgConfigIcon[std::size_t(chosen - 1)];
    request.filter = datalog ? FileFilters::Datalog : FileFilters::Ucf;
    FetchingDatalog = datalog;
    FetchingConfig = !datalog;
    const int maximum = datalog ? 82 : 100;
    if (icon->isHidden()) {
        message(QStringLiteral("File Location is Empty"));
        return;
    }
    const QString path = LinkFileDialog::Ask(request);
    if (path.isEmpty()) return;
    ChosenFileTitle = fileTitle(path);
    setProgress(0, maximum);
    const QString slot = slotName(chosen);
    transferRunning(QStringLiteral("Saving ") + slot + QStringLiteral(" As ") + ChosenFileTitle);
    ChosenFilePath = path;
    EnableFileButtons(false);
    EnableStatus(false);

    bool saved = false;
    bool reported = false;  // the failure has had its one message
    if (datalog) {
        // The .dfg is written only once every block has come, and the .ucf beside it only after
        // the .dfg: a broken transfer leaves neither.
        reported = true;
        saved = GetDLFromST(chosen - rules::kFirstDatalogSlot + 1) && SaveToolDatalogFile(ChosenFilePath);
        if (saved && !SaveSTUCF(ToolConfigRecord::UcfPathBeside(ChosenFilePath))) saved = reported = false;
    } else if (!CommFuncs::ExtractToolEeprom(chosen)) {
        message(kGetCommsError);
        reported = true;
    } else {
        const ToolTransfers::ConfigurationFetch fetch = ToolTransfers::WaitForConfiguration(ToolTransfers::timings().waitTurns);
        if (fetch != ToolTransfers::ConfigurationFetch::Taken) {
            // Cut, late or spoiled alike: memory is as it was and no file was written.
            message(ToolTransfers::ConfigurationNotSavedText());
            reported = true;
        }
        saved = fetch == ToolTransfers::ConfigurationFetch::Taken && SaveSTUCF(ChosenFilePath);
    }
    EnableStatus(true);
    if (saved) {
        transferEnded(QStringLiteral("Saved ") + slot + QStringLiteral(" As ") + ChosenFileTitle);
        cmdRefresh_Click();
    } else {
        // The tool's status is not known after a failed transfer, and nothing is half done.
        transferEnded(kSaveError);
        clearStatus();
        setProgress(0, maximum);
        if (!reported) message(kSaveError);
    }
    EnableFileButtons(true);
}

bool frmVeskSettingTool::GetDLFromST(int fileNumber) {
    const auto blockOne = [this](const QByteArray& bytes) -> std::optional<bool> {
        const ToolDatalogData::FirstBlock first =
            ToolDatalogData::FormatEEpromData({reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())});
        GlobalsAndDefs::ImageSoftwareVersion = first.version;
        // The tool's record of whichever actuator the log came from: not for the EEPROM page to send.
        EEPromDatDefs::EEPROMImage = first.image;
        LinkGate::NoteOverwritten(LinkGate::Read::EepromImage);
        if (const std::optional<bool> big = ToolConfigRecord::BigDatalogOf(first.version)) BigDatalog = *big;
        return BigDatalog;
    };
    const ToolTransfers::DatalogFetch fetch = ToolTransfers::GetDLFromST(
        fileNumber, serialHooks(), [this](int value, int maximum) { setProgress(value, maximum); }, blockOne);
    if (!fetch.ok) {
        // The block that failed says what went wrong: the one message of the command.
        message(fetch.message.isEmpty() ? kGetCommsError : fetch.message);
        return false;
    }
    datalogImage_ = ToolDatalogData::FormatDLData(
        {reinterpret_cast<const std::uint8_t*>(fetch.received.constData()), std::size_t(fetch.received.size())}, fetch.big);
    return true;
}

bool frmVeskSettingTool::SaveToolDatalogFile(const QString& path) {
    const QString& version = GlobalsAndDefs::ImageSoftwareVersion;
    GlobalsAndDefs::MainSoftwareType = std::int16_t(ToolConfigRecord::SoftwareTypeOf(version));
    const auto& image = EEPromDatDefs::EEPROMImage;
    TorqueDefs::PositionData = {image[324], image[325], image[326]};
    const QByteArray bytes = ToolDatalogData::ToolDfgBytes(ChosenFileTitle, QDateTime::currentDateTime(), version, image,
                                                           datalogImage_, BigDatalog, GlobalsAndDefs::MainSoftwareType);
    QString error;
    if (ToolDatalogData::WriteToolDfg(path, bytes, &error)) return true;
    message(QStringLiteral("Error 2089203 - Unable to save Block Data file (") + error + QStringLiteral(")\nFile: ") + path);
    return false;
}

// --- Program and language files ---

namespace {

// Reads a program or language file whole; empty with ok false when it cannot be read or is
// larger than the tool takes.
QByteArray readProgramFile(const QString& path, bool& ok) {
    QFile file(path);
    ok = false;
    if (!file.open(QIODevice::ReadOnly)) return {};
    QByteArray bytes = file.read(ToolTransfers::kLargestProgram + 1);
    ok = bytes.size() <= ToolTransfers::kLargestProgram && file.error() == QFileDevice::NoError;
    return bytes;
}

QString programFileDialog(const QString& title, const QString& filter) {
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Open;
    request.title = title;
    request.filter = filter;
    return LinkFileDialog::Ask(request);
}

// The message of a program transfer that did not end with the tool's "P-END" (none for an
// all-acknowledged transfer).
QString programFailure(ToolTransfers::ProgramResult r) {
    using R = ToolTransfers::ProgramResult;
    switch (r) {
    case R::ToolError: return QStringLiteral("Flash Program Error");
    case R::NoAnswer: return QStringLiteral("Flash Program Error - no answer from Tunewand");
    case R::NotAccepted: return QStringLiteral("Flash Program Error - Tunewand did not accept the program length");
    case R::TooLong:
    case R::WriteFailed: return kOpenError;
    case R::Stored:
    case R::AllAcked: return {};
    }
    return {};
}

}  // namespace

// A program that went whole fills the bar; a broken one leaves it empty, with the tool's
// status unknown.
void frmVeskSettingTool::showProgramEnd(ToolTransfers::ProgramResult result) {
    using R = ToolTransfers::ProgramResult;
    if (result == R::Stored || result == R::AllAcked) {
        setProgress(ProgressBar1->maximum(), ProgressBar1->maximum());
    } else {
        setProgress(0, ProgressBar1->maximum());
        clearStatus();
    }
}

void frmVeskSettingTool::cmdUpdateFlash_Click() {
    if (!LinkGate::Pass()) return;
    EnableStatus(false);
    EnableFileButtons(false);
    const auto end = [this] {
        EnableFileButtons(true);
        EnableStatus(true);
    };
    const QString path = programFileDialog(QStringLiteral("Load Tazmek ZR Upgrade File"), FileFilters::Program);
    if (path.isEmpty()) return end();
    ChosenFileTitle = fileTitle(path);
    ChosenFilePath = path;
    bool ok = false;
    const QByteArray file = readProgramFile(path, ok);
    if (!ok) {
        message(kOpenError);
        return end();
    }
    // The dialog offers the program folder, where the user file shares the upgrades' extension.
    if (const QString refusal = ToolTransfers::NotAProgramReason(path, file); !refusal.isEmpty()) {
        message(refusal);
        return end();
    }
    transferRunning(QStringLiteral("Sending ") + ChosenFileTitle);
    const auto result = ToolTransfers::SendProgramFileToTool(
        file, serialHooks(), [this](int value, int maximum) { setProgress(value, maximum); });
    showProgramEnd(result);
    if (result == ToolTransfers::ProgramResult::Stored) {
        transferEnded(QStringLiteral("Flash Program Loaded"));
        message(QStringLiteral("Flash Program Loaded"));
    } else if (const QString failure = programFailure(result); !failure.isEmpty()) {
        transferEnded(failure);
        message(failure);
    }
    cmdRefresh_Click();
    end();
}

// The tool is switched to its program partition (which erases its files) only once the user has
// agreed and a readable file is chosen: a cancelled dialog or a file that cannot be read leaves
// the tool as it was.
void frmVeskSettingTool::cmdLoadLangFile_Click() {
    if (!LinkGate::Pass()) return;
    EnableStatus(false);
    EnableFileButtons(false);
    const auto end = [this] {
        EnableFileButtons(true);
        EnableStatus(true);
    };
    // Before the first refresh the tool's format is not known: nothing is asked or switched.
    const bool formatKnown = PartitionChoice != 0 && ModeChoice != 0;
    const bool wasUserMode = formatKnown && ModeChoice == rules::kUserMode;
    const bool wasFilePartition = formatKnown && PartitionChoice == rules::kFilePartition;
    if (formatKnown && !askYesNo(kOverwriteWarning)) return end();

    const LinkGate::UserWait wait;
    const QString path = programFileDialog(QStringLiteral("Load Tazmek Language File"), FileFilters::Language);
    if (!wait.Pass()) {
        // The link went while the user chose: nothing was sent, and the tool's status is no
        // longer known.
        clearStatus();
        return end();
    }
    if (path.isEmpty()) return end();
    ChosenFileTitle = fileTitle(path);
    ChosenFilePath = path;
    bool ok = false;
    const QByteArray file = readProgramFile(path, ok);
    if (!ok) {
        message(kOpenError);
        return end();
    }

    // Puts the format the tool had back, a bounded number of tries, then refreshes; one message
    // either way. A tool that takes none of them is shown as not known.
    const auto failurePath = [&](const QString& text) {
        const std::uint8_t formatBefore = rules::FormatOf(wasFilePartition ? rules::kFilePartition : rules::kProgramPartition,
                                                      wasUserMode ? rules::kUserMode : rules::kServiceMode);
        bool restored = false;
        // Each try passes the gate: over a lost link none is made.
        for (int i = 0; i < ToolTransfers::timings().formatTries && !restored && LinkGate::Pass(); ++i)
            restored = sendFormat(formatBefore);
        if (restored) {
            message(text);
            cmdRefresh_Click();
        } else {
            formatNotAnswered(text);
        }
        end();
    };
    if (formatKnown && !sendFormat(rules::FormatOf(rules::kProgramPartition, rules::kServiceMode)))
        return failurePath(kNoAnswerNotSent);

    transferRunning(QStringLiteral("Sending ") + ChosenFileTitle);
    const auto result = ToolTransfers::SendProgramFileToTool(
        file, serialHooks(), [this](int value, int maximum) { setProgress(value, maximum); });
    if (result == ToolTransfers::ProgramResult::WriteFailed || result == ToolTransfers::ProgramResult::TooLong)
        return failurePath(kOpenError);
    const QString failure = programFailure(result);
    showProgramEnd(result);

    // The program partition stays; the user's mode comes back (not over a lost link: the gate).
    const std::uint8_t mode = rules::FormatOf(rules::kProgramPartition, wasUserMode ? rules::kUserMode : rules::kServiceMode);
    const bool modeBack = LinkGate::Pass() && sendFormat(mode);
    if (!modeBack && !failure.isEmpty()) return failurePath(failure);
    if (!modeBack) {
        // The file is in the tool: going back to the format it had would erase it again.
        transferEnded(QStringLiteral("Flash Program Loaded"));
        clearStatus();
        message(kCommsError);
        return end();
    }
    const QString outcome = failure.isEmpty() ? QStringLiteral("Flash Program Loaded") : failure;
    transferEnded(outcome);
    message(outcome);
    cmdRefresh_Click();
    end();
}
