#include "app/pages/eeprom/frmSoftware.h"

#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QMouseEvent>
#include <QScreen>
#include <algorithm>
#include <memory>

#include "app/comms/BlockFuncs.h"
#include "app/common/CommDef.h"
#include "app/comms/CommFuncs.h"
#include "app/links/Comms.h"
#include "app/comms/CommsLinks.h"
#include "app/comms/CoreExchange.h"
#include "app/comms/LinkGate.h"
#include "app/common/EEPromDatDefs.h"
#include "app/common/SoftwareVersion.h"
#include "app/config/EepromDumps.h"
#include "app/config/EepromPageFile.h"
#include "app/config/EepromPageSend.h"
#include "app/config/EepromPageTools.h"
#include "app/config/ActuatorAsKnown.h"
#include "app/config/MemoryKept.h"
#include "app/config/SentIntoMemory.h"
#include "app/pages/eeprom/frmNewTorqueCal.h"
#include "app/pages/eeprom/frmTorqueCal.h"
#include "app/pages/monitor/frmCorchat.h"
#include "app/pages/monitor/frmShadow.h"
#include "app/session/HelpPages.h"
#include "app/session/StatusLine.h"
#include "app/common/PageOpenFlags.h"
#include "app/common/UserDefs.h"
#include "app/common/UtilityFuncs.h"
#include "app/session/ViewerReport.h"
#include "app/session/dlgFileViewer.h"
#include "app/common/FileFilters.h"
#include "platform/MsgBox.h"
#include "platform/Twips.h"
#include "platform/EventWait.h"

using platform::Twips;

namespace {

const QString kSoftwareProgramTitle = QStringLiteral("ZR-Kestrix");
const QString kPleaseSelect = QStringLiteral("Please Select a file first");
constexpr std::uint8_t kGetSoftwareVersion = 0x0B;
constexpr int kEepromBlocks = 4;
constexpr int kBlockDataBytes = 128;

QFont buttonFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    return font;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, const QRect& geometry) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFont(buttonFont());
    button->setGeometry(geometry);
    return button;
}

QGroupBox* makeFrame(QWidget* parent, const char* name, const QString& caption, const QRect& geometry) {
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setGeometry(geometry);
    return frame;
}

QCheckBox* makeCheck(QWidget* parent, const char* name, const QString& caption, int top, bool checked) {
    auto* check = new QCheckBox(caption, parent);
    check->setObjectName(QString::fromLatin1(name));
    check->setGeometry(platform::TwipsRect(150, top, 1900, 300));
    check->setChecked(checked);
    return check;
}

// Yes/No with the stop icon; true only for Yes.
bool confirm(const QString& text, const QString& title, bool yesIsDefault) {
    return platform::MsgBox(text, platform::MsgButtons::YesNo, title, platform::MsgIcon::Critical,
                            yesIsDefault ? 0 : 1) == platform::MsgResult::Yes;
}

// The question of a command that has passed the link's gate: Yes, and the link still there.
bool confirmOverLink(const QString& text, const QString& title, bool yesIsDefault) {
    return LinkGate::Confirm(text, platform::MsgButtons::YesNo, title, platform::MsgIcon::Critical, yesIsDefault ? 0 : 1);
}

bool confirmCalibration() {
    return confirm(QStringLiteral("Are you sure that this is advisable?"), kSoftwareProgramTitle, true);
}

// The report viewer with a text the page built: modal, or modeless and gone once closed.
void showReport(QWidget* parent, const QString& text, bool modal) {
    GlobalsAndDefs::ViewerText = text;
    GlobalsAndDefs::ViewerMode = 0;
    if (modal) {
        dlgFileViewer viewer(parent);
        viewer.exec();
        return;
    }
    auto* viewer = new dlgFileViewer(parent);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->show();
}

QString twoHex(int value) { return UtilityFuncs::FormatHexByte(std::uint8_t(value & 0xFF)); }

}  // namespace

frmSoftware::frmSoftware(QWidget* parent)
    : PageForm(PageOpenFlags::SoftwarePageOpen, QStringLiteral("Tazmek ZR-Kestrix"), parent) {
    setObjectName(QStringLiteral("frmSoftware"));
    setFixedSize(Twips(11880), Twips(7035));  // fixed border, no maximise button
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setMouseTracking(true);
    buildHeader();
    buildPageFrames();
    buildSendOptions();
    buildResultAndFile();
    buildToolbox();
    buildChrome();
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    Form_Load();
}

// --- Layout ---

void frmSoftware::buildHeader() {
    lblZRSpecsHeader = new QLabel(QStringLiteral("EEPROM Software"), this);
    lblZRSpecsHeader->setObjectName(QStringLiteral("lblZRSpecsHeader"));
    lblZRSpecsHeader->setAlignment(Qt::AlignCenter);
    lblZRSpecsHeader->setStyleSheet(
        QStringLiteral("QLabel { color: white; background-color: #800000; font-weight: bold; }"));
    lblZRSpecsHeader->setGeometry(platform::TwipsRect(0, 0, 11880, 300));

    lblAlert = new QLabel(this);
    lblAlert->setObjectName(QStringLiteral("lblAlert"));
    lblAlert->setStyleSheet(QStringLiteral("QLabel { color: yellow; background: transparent; font-weight: bold; }"));
    lblAlert->setGeometry(platform::TwipsRect(120, 330, 5000, 240));
    StatusLine::ClearOnNewLink(lblAlert);
}

void frmSoftware::buildPageFrames() {
    const auto frameAt = [](int top) { return platform::TwipsRect(120, top, 2400, 1050); };
    const QRect upper = platform::TwipsRect(120, 270, 2160, 330);
    const QRect lower = platform::TwipsRect(120, 640, 2160, 330);

    FrmAct = makeFrame(this, "FrmAct", QStringLiteral("Actuator"), frameAt(600));
    CmdGet = makeButton(FrmAct, "CmdGet", QStringLiteral("Get data"), upper);
    cmdSend = makeButton(FrmAct, "cmdSend", QStringLiteral("Send data"), lower);

    FrmFiles = makeFrame(this, "FrmFiles", QStringLiteral("File"), frameAt(1700));
    cmdLoad = makeButton(FrmFiles, "cmdLoad", QStringLiteral("Load"), upper);
    cmdSave = makeButton(FrmFiles, "cmdSave", QStringLiteral("Save"), lower);

    FrmComp = makeFrame(this, "FrmComp", QStringLiteral("Service"), frameAt(2800));
    cmdView = makeButton(FrmComp, "cmdView", QStringLiteral("View"), upper);
    cmdComp = makeButton(FrmComp, "cmdComp", QStringLiteral("Compare"), lower);

    FrmCal = makeFrame(this, "FrmCal", QStringLiteral("Calibration"), frameAt(3900));
    cmdNewCalTorque = makeButton(FrmCal, "cmdNewCalTorque", QStringLiteral("Calibrate Torque Sensor"), upper);
    cmdcalData = makeButton(FrmCal, "cmdcalData", QStringLiteral("Calibration Data"), lower);
    FrmCal->hide();

    fraSoftwareVer = makeFrame(this, "fraSoftwareVer", QStringLiteral("ZR Version"), platform::TwipsRect(120, 5000, 2400, 750));
    cmdCheckSoftwareVersion =
        makeButton(fraSoftwareVer, "cmdCheckSoftwareVersion", QStringLiteral("Get from ZR"), platform::TwipsRect(120, 280, 1100, 360));
    lblSoftwareVer = new QLabel(QStringLiteral("?"), fraSoftwareVer);
    lblSoftwareVer->setObjectName(QStringLiteral("lblSoftwareVer"));
    lblSoftwareVer->setAlignment(Qt::AlignCenter);
    lblSoftwareVer->setFrameShape(QFrame::Box);
    QFont versionFont(QStringLiteral("Arial"), 9);
    versionFont.setBold(true);
    lblSoftwareVer->setFont(versionFont);
    lblSoftwareVer->setStyleSheet(QStringLiteral("QLabel { color: red; background-color: #FFFFC0; }"));
    lblSoftwareVer->setGeometry(platform::TwipsRect(1300, 280, 980, 360));
    StatusLine::ClearOnNewLink(lblSoftwareVer);  // the version "Get from ZR" read

    connect(CmdGet, &QPushButton::clicked, this, &frmSoftware::CmdGet_Click);
    connect(cmdSend, &QPushButton::clicked, this, &frmSoftware::cmdSend_Click);
    connect(cmdLoad, &QPushButton::clicked, this, &frmSoftware::cmdLoad_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmSoftware::cmdSave_Click);
    // The service and calibration frames are the engineer's: a click runs only while the
    // session's type has them.
    const auto engineerOnly = [this](QPushButton* button, void (frmSoftware::*handler)()) {
        connect(button, &QPushButton::clicked, this, [this, handler] {
            if (UserDefs::HasEngineerAccess(UserDefs::CurrentUserType)) (this->*handler)();
        });
    };
    engineerOnly(cmdView, &frmSoftware::cmdView_Click);
    engineerOnly(cmdComp, &frmSoftware::cmdComp_Click);
    engineerOnly(cmdNewCalTorque, &frmSoftware::cmdNewCalTorque_Click);
    engineerOnly(cmdcalData, &frmSoftware::cmdcalData_Click);
    connect(cmdCheckSoftwareVersion, &QPushButton::clicked, this, &frmSoftware::cmdCheckSoftwareVersion_Click);
}

void frmSoftware::buildSendOptions() {
    Frame1 = makeFrame(this, "Frame1", QStringLiteral("Send options"), platform::TwipsRect(2700, 600, 2200, 3000));
    chkID = makeCheck(Frame1, "chkID", QStringLiteral("ID codes"), 300, true);
    chkID->setToolTip(QStringLiteral("WARNING: This will change all stored serial numbers, etc."));
    chkConf = makeCheck(Frame1, "chkConf", QStringLiteral("Configuration"), 680, true);
    chkCalibration = makeCheck(Frame1, "chkCalibration", QStringLiteral("Calibration"), 1060, true);
    chkCalibration->setEnabled(false);
    chkCalibration->setToolTip(QStringLiteral("WARNING: Changing calibration values can destroy attached valves!"));
    chkCust = makeCheck(Frame1, "chkCust", QStringLiteral("Customer"), 1440, true);
    chkDef = makeCheck(Frame1, "chkDef", QStringLiteral("Defaults"), 1820, true);
    chkBattPosn = makeCheck(Frame1, "chkBattPosn", QStringLiteral("Batt. Posn."), 2200, true);
    chkPosn = makeCheck(Frame1, "chkPosn", QStringLiteral("Position"), 2580, false);
    Frame1->hide();
}

void frmSoftware::buildResultAndFile() {
    lblRes = new QLabel(QStringLiteral("Status"), this);
    lblRes->setObjectName(QStringLiteral("lblRes"));
    lblRes->setGeometry(platform::TwipsRect(2700, 5800, 1000, 240));

    txtResult = new QPlainTextEdit(this);
    txtResult->setObjectName(QStringLiteral("txtResult"));
    txtResult->setReadOnly(true);
    txtResult->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtResult->setGeometry(platform::TwipsRect(2700, 6050, 4500, 900));
    // The result box reports the page's commands as a status line does.
    LinkGate::OnNewLink(txtResult, [this] { txtResult->clear(); });

    txtFileName = new QPlainTextEdit(this);
    txtFileName->setObjectName(QStringLiteral("txtFileName"));
    txtFileName->setReadOnly(true);
    txtFileName->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtFileName->setGeometry(platform::TwipsRect(7350, 6050, 3000, 900));

    cmdSelectFile = makeButton(this, "cmdSelectFile", QStringLiteral("Select File"), platform::TwipsRect(10450, 6050, 1300, 420));
    connect(cmdSelectFile, &QPushButton::clicked, this, &frmSoftware::cmdSelectFile_Click);
}

void frmSoftware::buildToolbox() {
    fraWizard = makeFrame(this, "fraWizard", QStringLiteral("Wizard's Toolbox"), platform::TwipsRect(5100, 600, 6660, 5000));

    struct ToolButton {
        QPushButton** member;
        const char* name;
        const char* caption;
        const char* colour;
        void (frmSoftware::*handler)();
    };
    // Left column top to bottom, then right column top to bottom.
    const ToolButton left[] = {
        {&cmdCorchat, "cmdCorchat", "Corchat", "#FF00FF", &frmSoftware::cmdCorchat_Click},
        {&cmdHalfProt, "cmdHalfProt", "Half Protected", "#00FFFF", &frmSoftware::cmdHalfProt_Click},
        {&cmdFullProt, "cmdFullProt", "Fully Protected", "#8080FF", &frmSoftware::cmdFullProt_Click},
        {&cmdFD, "cmdFD", "Factory Defaults", "#FF0000", &frmSoftware::cmdFD_Click},
        {&cmdPurge, "cmdPurge", "'00' EE image", "#80FF80", &frmSoftware::cmdPurge_Click},
        {&cmdOnes, "cmdOnes", "'FF' EE image", "#80FF80", &frmSoftware::cmdOnes_Click},
        {&cmdComms, "cmdComms", "View Comms", "#FF8000", &frmSoftware::cmdComms_Click},
        {&cmdCalibrate, "cmdCalibrate", "Calibrate Torque", "#FF80FF", &frmSoftware::cmdCalibrate_Click},
        {&cmdClearReg, "cmdClearReg", "Clear Registry", "#FFC0FF", &frmSoftware::cmdClearReg_Click},
    };
    const ToolButton right[] = {
        {&cmdViewOptionEE3, "cmdViewOptionEE3", "View Option EEPROM (3)", "#C00000", &frmSoftware::cmdViewOptionEE3_Click},
        {&cmdViewOptionEE5, "cmdViewOptionEE5", "View Option EEPROM (5)", "#C00000", &frmSoftware::cmdViewOptionEE5_Click},
        {&cmdShadowRAM, "cmdShadowRAM", "Shadow RAM", "#00C0C0", &frmSoftware::cmdShadowRAM_Click},
        {&cmdRAMview, "cmdRAMview", "View RAM 1000-17FF", "#FF8080", &frmSoftware::cmdRAMview_Click},
        {&cmdViewDataloggerBottom, "cmdViewDataloggerBottom", "View Datalogger 0000-3FFF", "#FFFF00",
         &frmSoftware::cmdViewDataloggerBottom_Click},
        {&cmdViewDataloggerTop, "cmdViewDataloggerTop", "View Datalogger 4000-7FFF", "#C0C000",
         &frmSoftware::cmdViewDataloggerTop_Click},
        {&cmdFill, "cmdFill", "Fill SRAM", "#00FF00", &frmSoftware::cmdFill_Click},
        {&cmdLogFile, "cmdLogFile", "View Logger File", "#FFFF80", &frmSoftware::cmdLogFile_Click},
    };
    const auto place = [this](const ToolButton& b, int leftTwips, int row) {
        QPushButton* button = makeButton(fraWizard, b.name, QString::fromLatin1(b.caption),
                                         platform::TwipsRect(leftTwips, 300 + row * 500, 2900, 420));
        button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; }").arg(QLatin1String(b.colour)));
        // The toolbox is the wizard's: a click runs only while the session is the wizard's.
        connect(button, &QPushButton::clicked, this, [this, handler = b.handler] {
            if (WizardSession()) (this->*handler)();
        });
        *b.member = button;
    };
    int row = 0;
    for (const ToolButton& b : left) place(b, 150, row++);
    row = 0;
    for (const ToolButton& b : right) place(b, 3550, row++);

    const QString protectionTip = QStringLiteral("Only change this parameter to match the installed hardware!");
    cmdHalfProt->setToolTip(protectionTip);
    cmdFullProt->setToolTip(protectionTip);
    cmdCalibrate->setToolTip(QStringLiteral("WARNING! Do not use this function unless you are very sure!"));

    ProgressBar1 = new QProgressBar(fraWizard);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setOrientation(Qt::Vertical);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setGeometry(platform::TwipsRect(3150, 300, 300, 4400));
    ProgressBar1->hide();

    fraWizard->hide();
    fraWizard->setEnabled(false);
}

void frmSoftware::buildChrome() {
    // Lit, the label turns dark red in place of filling its background.
    PageChrome::HotLook look = PageChrome::RedFrame();
    look.fillLabel = false;
    look.labelLit = QStringLiteral("QLabel { font-weight: bold; background-color: #C00000; }");
    look.labelPlain = QStringLiteral("QLabel { font-weight: bold; background: transparent; }");
    PageChrome::Layout layout(6150, 2040, look, [this] { imgHelp_Click(); });
    layout.help = PageChrome::LaunchHelpButton();
    chrome_ = PageChrome::BuildFor(this, layout);
}

void frmSoftware::mouseMoveEvent(QMouseEvent* event) {
    PageChrome::Light(chrome_, false);
    PageForm::mouseMoveEvent(event);
}

// --- Load and access ---

void frmSoftware::Form_Load() {
    SetDefaultHelpFolder();
    txtFileName->setPlainText(kNoFileSelected);
    held_ = {};
    cmdSend->setEnabled(false);
    // The boxes start as the session's type has them, once: from here on their ticks are the
    // user's, whatever session follows.
    setTicks(EepromPageSend::StartingChoice(UserDefs::CurrentUserType));
    sendBoxesUsable_ = EepromPageSend::ChoosesBoxes(UserDefs::CurrentUserType);
    ApplyUserAccess();
    UserDefs::FollowSessionType(this, [this] { ApplyUserAccess(); });
    HideMainMenu();
}

bool frmSoftware::WizardSession() { return UserDefs::CurrentUserType == QLatin1String(UserDefs::kWizardType); }

std::array<frmSoftware::SendBox, 7> frmSoftware::sendBoxes() const {
    using C = EepromPageSend::SendChoice;
    return {{{chkID, &C::idCodes},
             {chkPosn, &C::position},
             {chkConf, &C::configuration},
             {chkCalibration, &C::calibration},
             {chkCust, &C::customer},
             {chkDef, &C::defaults},
             {chkBattPosn, &C::battPosn}}};
}

EepromPageSend::SendChoice frmSoftware::tickedChoice() const {
    EepromPageSend::SendChoice ticked;
    for (const SendBox& b : sendBoxes()) ticked.*b.ticked = b.box->isChecked();
    return ticked;
}

void frmSoftware::setTicks(const EepromPageSend::SendChoice& choice) {
    for (const SendBox& b : sendBoxes()) b.box->setChecked(choice.*b.ticked);
}

// Run at the load and at every change of session (Log In, Log Out, the wizard mode): the page
// shows, hides and enables what the type has now, and chooses nothing. The send boxes keep the
// user's ticks while the new type may use them; boxes the new type gets anew (hidden from the
// type before) start as the page starts them for it.
void frmSoftware::ApplyUserAccess() {
    const QString& type = UserDefs::CurrentUserType;
    const bool wizard = WizardSession();
    const bool engineer = UserDefs::HasEngineerAccess(type);

    // An end user (and a type the page does not know) always sends the fixed choice
    // (EepromPageSend::ChoiceFor): configuration without the calibration bytes, customer,
    // defaults and battery position. Boxes hidden from the type keep their ticks unused.
    const bool usable = EepromPageSend::ChoosesBoxes(type);
    if (usable && !sendBoxesUsable_) setTicks(EepromPageSend::StartingChoice(type));
    sendBoxesUsable_ = usable;
    Frame1->setVisible(usable);
    chkID->setEnabled(usable);
    chkCalibration->setEnabled(usable);
    FrmComp->setVisible(engineer);
    FrmCal->setVisible(engineer);
    fraWizard->setVisible(wizard);
    fraWizard->setEnabled(wizard);
    // The engineering windows the toolbox opened go with it.
    if (!wizard) {
        if (QWidget* viewer = frmShadow::loaded()) viewer->close();
        if (QWidget* filler = frmSRAMfill::loaded()) filler->close();
    }
}

// --- Helpers ---

void frmSoftware::EnableEepromControls(bool enabled) {
    if (enabled)
        unsetCursor();
    else
        setCursor(Qt::WaitCursor);
    for (QPushButton* button :
         {CmdGet, cmdSend, cmdLoad, cmdSave, cmdView, cmdComp, cmdFD, cmdCheckSoftwareVersion, cmdSelectFile, cmdFill,
          cmdRAMview, cmdCalibrate, cmdHalfProt, cmdFullProt, cmdPurge, cmdComms, cmdShadowRAM, cmdViewDataloggerTop,
          cmdViewDataloggerBottom, cmdViewOptionEE3, cmdViewOptionEE5, cmdCorchat, cmdLogFile, cmdClearReg, cmdOnes})
        button->setEnabled(enabled);
    // Send data only once there is an image to send: any other command leaves it as it was.
    cmdSend->setEnabled(enabled && held_.source != EepromPageImage::Source::None);
}

void frmSoftware::setResult(const QString& text) { txtResult->setPlainText(text); }

QString frmSoftware::fileName() const { return txtFileName->toPlainText(); }

bool frmSoftware::fileChosen() const { return fileName() != kNoFileSelected; }

QString frmSoftware::chooseFile(platform::FileDialogKind kind) const {
    platform::FileDialogRequest request;
    // Save asks with the save dialog, which takes the name of a file that does not exist yet.
    request.kind = kind;
    request.title = QStringLiteral("Specify/select EEPROM File");
    request.filter = FileFilters::EepromUcf;
    request.initialPath = fileChosen() ? fileName() : QString();
    return platform::ShowFileDialog(request);
}

bool frmSoftware::SelectFile() {
    const QString path = chooseFile(platform::FileDialogKind::Open);
    if (path.isEmpty()) return false;  // cancelled: the box keeps the file it named
    txtFileName->setPlainText(path);
    return true;
}

bool frmSoftware::LoadUcfImage(const QString& path, bool toCompare) {
    EepromPageImage loaded;
    if (!EepromPageFile::LoadUcfImage(path, loaded)) return false;
    if (toCompare) {
        EEPromDatDefs::EEPROMCompareImage = loaded.image;
    } else {
        // The image from a file is the user's choice, whichever actuator is connected: Send takes
        // it, and Save writes it with the cards and version the file named. The file is a source
        // of its own: no option card's settings in memory came with it.
        loaded.origin = LinkGate::Origin::FileThisLink();
        held_ = loaded;
        EEPromDatDefs::EEPROMImage = held_.image;
        LinkGate::SetOrigin(LinkGate::Read::EepromImage, held_.origin);
    }
    setResult(QStringLiteral("File ") + path + QStringLiteral(" Loaded"));
    return true;
}

// --- Page operations ---

void frmSoftware::CmdGet_Click() {
    if (!LinkGate::Pass()) return;
    EnableEepromControls(false);
    // A Get that stops part of the way leaves memory as it was, the versions included.
    MemoryKept before;
    // The version sets MainSoftwareType and MainSoftwareVersion, which the page's file names. A
    // read that fails stops the Get there: nothing else would be answered either.
    if (!CommFuncs::GetSoftwareVersion()) {
        setResult(QStringLiteral("Error getting software version"));
        EnableEepromControls(true);
        return;
    }
    bool allFetched = true;
    EEPromDatDefs::Image got{};
    for (int n = 0; n < kEepromBlocks; ++n) {
        if (!BlockDefsAndFuncs::FetchEEBlock(std::uint8_t(n))) {
            setResult(QStringLiteral("Error getting EEPROM block: ") + QString::number(n));
            allFetched = false;
            break;
        }
        setResult(QStringLiteral("Fetched EEPROM block: ") + QString::number(n));
        const DataBlock& block = EEPromDatDefs::BlockBuffer;
        std::copy_n(block.begin() + 1, kBlockDataBytes, got.begin() + n * kBlockDataBytes);
    }
    if (allFetched) {
        // Only the raw image was read: the settings other pages send are as they were. The page
        // and memory take the image whole, with the version just read, or not at all: a Get that
        // stopped part of the way leaves the page and memory's image holding what they held.
        before.Release();
        EEPromDatDefs::EEPROMImage = got;
        LinkGate::NoteRead(LinkGate::Read::EepromImage);
        ActuatorAsKnown::ImageRead(got);
        held_ = {EepromPageImage::Source::Actuator, got, LinkGate::Origin::ThisLink(),
                 EepromPageFile::MainSoftwareText(), {}};
        setResult(QStringLiteral("All Blocks Fetched - No Errors"));
    }
    EnableEepromControls(true);
}

void frmSoftware::cmdSend_Click() {
    // The page's own image, and only while it was got over the link now up.
    if (!LinkGate::PassToSend(held_.origin, LinkGate::Read::EepromImage)) return;
    EnableEepromControls(false);
    setResult(QStringLiteral("ZR EEPROM update in progress"));
    const EepromPageSend::SendChoice choice = EepromPageSend::ChoiceFor(UserDefs::CurrentUserType, tickedChoice());
    const bool sent = EepromPageSend::SendImage(held_.image, choice);
    if (sent) TakeSentImage(choice);
    setResult(sent ? QStringLiteral("ZR EEPROM updated") : QStringLiteral("EEPROM update failed!"));
    EnableEepromControls(true);
}

// The actuator took every region sent: memory takes those bytes, as a read would give them (the
// regions not ticked, and the bytes the page never sends, stay as memory has them). A Send that
// failed part of the way changes nothing in memory.
void frmSoftware::TakeSentImage(const EepromPageSend::SendChoice& choice) {
    std::vector<int> sent;
    for (const EepromPageSend::RangeWrite& w : EepromPageSend::SendPlan(choice))
        for (int i = w.first; i <= w.last; ++i) sent.push_back(i);
    SentIntoMemory::Take(SentIntoMemory::Bytes(SentIntoMemory::BytesOf(held_.image, std::move(sent))));
}

// A write the actuator took from one of the page's tools or the windows it opens: the page's image
// takes it while it is this actuator's, so that a Send data afterwards does not write the older
// bytes back and a Save files what the actuator holds. A loaded file stays as it was loaded.
void frmSoftware::takeIntoOwnImage(const std::function<void(EEPromDatDefs::Image&)>& bytes) {
    SentIntoMemory::IntoOwnImage(held_.origin, held_.image, bytes);
}

void frmSoftware::cmdSelectFile_Click() { SelectFile(); }

// A file that was loaded names itself in the file box and lets Send data send its image, each
// time. A cancelled dialog or a refused file (the reader has named it) changes neither the image
// nor the file box nor what Send data allows.
void frmSoftware::cmdLoad_Click() {
    EnableEepromControls(false);
    const QString path = chooseFile(platform::FileDialogKind::Open);
    if (!path.isEmpty() && LoadUcfImage(path, false)) {
        txtFileName->setPlainText(path);
    } else {
        setResult(QStringLiteral("Error attempting to load EEPROM data from file!"));
    }
    EnableEepromControls(true);
}

void frmSoftware::cmdSave_Click() {
    // Before its own Get data or Load the page has got no image (what other windows read is not
    // its own): its blank is never saved, and the result box stays as it was.
    if (held_.source == EepromPageImage::Source::None) {
        LinkGate::RefuseSend(EepromPageFile::NoImageText(CmdGet->text(), cmdLoad->text()));
        return;
    }
    // The page's image is one configuration, with the version and option lines it came with,
    // whatever has been read, loaded or logged in to since: it saves as it is, on line or off.
    // (An image got over an earlier link is not sent again; a file of it joins nothing.)
    EnableEepromControls(false);
    const QString path = chooseFile(platform::FileDialogKind::Save);
    // The file is replaced only once the new one is written whole; the file box names it only
    // then. A cancelled dialog writes nothing and keeps the box as it was.
    if (!path.isEmpty()) {
        if (EepromPageFile::SaveUcfImage(path, held_)) {
            txtFileName->setPlainText(path);
            setResult(QStringLiteral("File ") + path + QStringLiteral(" Saved"));
        } else {
            setResult(QStringLiteral("Error attempting to save EEPROM data to file"));
        }
    }
    EnableEepromControls(true);
}

void frmSoftware::cmdView_Click() {
    EnableEepromControls(false);
    showReport(this, EepromPageFile::ViewText(held_, QDateTime::currentDateTime()), true);
    EnableEepromControls(true);
}

void frmSoftware::cmdComp_Click() {
    EnableEepromControls(false);
    if (!fileChosen()) {
        platform::MsgBox(kPleaseSelect, platform::MsgButtons::Ok, kSoftwareProgramTitle);
        SelectFile();
    } else if (!LoadUcfImage(fileName(), true)) {
        setResult(QStringLiteral("Error comparing file with buffer!"));
    } else {
        showReport(this, EepromPageFile::CompareReport(fileName(), EEPromDatDefs::EEPROMCompareImage, held_.image,
                                                       UserDefs::LoggedInUser, QDateTime::currentDateTime()),
                   true);
    }
    EnableEepromControls(true);
}

void frmSoftware::cmdCheckSoftwareVersion_Click() {
    if (!LinkGate::Pass()) return;
    EnableEepromControls(false);
    lblSoftwareVer->setText(QStringLiteral("?"));
    // Only shown: MainSoftwareType is left as it is.
    FuncRequest request = MakeRequest(kGetSoftwareVersion);
    if (ZRfunc(request))
        lblSoftwareVer->setText(CommFuncs::detail::charsOf(CommDef::ReplyData4));
    else
        lblSoftwareVer->setText(QStringLiteral("FAILED"));
    EnableEepromControls(true);
}

void frmSoftware::imgHelp_Click() { ShowHelpPage(QStringLiteral("SoftwarePage.htm")); }

// --- Engineering tools ---

void frmSoftware::SetEepromType(std::uint8_t value) {
    if (!LinkGate::Pass()) return;
    EnableEepromControls(false);
    if (EepromPageTools::SetEepromType(value)) {
        // The actuator holds the byte now: memory and the page's own image take it.
        const auto bytes = SentIntoMemory::BytesAtRam({{EepromPageTools::kEepromTypeAddress, {value}}});
        SentIntoMemory::Take(SentIntoMemory::Bytes(bytes));
        takeIntoOwnImage(bytes);
    } else {
        setResult(QStringLiteral("Failed to change EEPROM type!"));
    }
    EnableEepromControls(true);
}

void frmSoftware::cmdHalfProt_Click() { SetEepromType(EepromPageTools::kHalfProtected); }

void frmSoftware::cmdFullProt_Click() { SetEepromType(EepromPageTools::kFullyProtected); }

void frmSoftware::cmdFD_Click() {
    if (!LinkGate::Pass()) return;
    EnableEepromControls(false);
    if (confirmOverLink(QStringLiteral("Do you really want to restore Factory Defaults? (FD)"),
                QStringLiteral("Warning - About to destroy Actuator EEPROM data"), false)) {
        const bool done = EepromPageTools::LoadFactoryDefaults();
        ActuatorAsKnown::ImageUnknown();  // the actuator rewrote its configuration itself
        if (!done) setResult(QStringLiteral("Factory defaults FAILED"));
    }
    EnableEepromControls(true);
}

void frmSoftware::FillImage(std::uint8_t value) {
    EnableEepromControls(false);
    // The user's own edit of the page's image: it keeps the stamp, the cards and the version of
    // what it edits. It stays the page's own, for its Send data and Save: memory's image is left
    // as it is, so that no other window files or sends the fill as this actuator's configuration
    // (a Send data the actuator took is what memory then takes).
    held_.image.fill(value);
    setResult(QStringLiteral("EEPROM image data set to ") + twoHex(value) + QLatin1Char('.'));
    EnableEepromControls(true);
}

void frmSoftware::cmdPurge_Click() { FillImage(0x00); }

void frmSoftware::cmdOnes_Click() { FillImage(0xFF); }

void frmSoftware::cmdClearReg_Click() {
    if (confirm(QStringLiteral("Do you really want to clear all ZR-Kestrix windows registry settings?"),
                QStringLiteral("Warning - About to Initialise ZR-Kestrix Registry settings!"), false))
        EepromPageTools::ClearRegistry();
}

void frmSoftware::cmdRAMview_Click() {
    if (!LinkGate::Pass()) return;
    if (!confirmOverLink(QStringLiteral("This could take some time: Proceed?"), kSoftwareProgramTitle, true)) return;
    ProgressBar1->setMaximum(EepromDumps::kRamDumpBytes);
    ProgressBar1->show();
    const auto ram = EepromPageTools::ReadRam([this](int address) {
        setResult(QStringLiteral("Getting byte: ") + QString::number(address));
        ProgressBar1->setValue(address);
    });
    ProgressBar1->hide();
    if (!ram) {
        setResult(QStringLiteral("Failed to get RAM!"));
        return;
    }
    showReport(this, EepromDumps::RamDump(*ram, QDateTime::currentDateTime()), true);
    setResult(QString());
}

void frmSoftware::cmdViewOptionEE3_Click() { ViewOptionEeprom(3); }

void frmSoftware::cmdViewOptionEE5_Click() { ViewOptionEeprom(5); }

void frmSoftware::ViewOptionEeprom(int channel) {
    if (!LinkGate::Pass()) return;
    ProgressBar1->setMaximum(EepromDumps::kOptionEepromWords);
    ProgressBar1->show();
    const auto words = EepromPageTools::ReadOptionEeprom(channel, [this](int word) {
        ProgressBar1->setValue(word);
        setResult(QStringLiteral("Received Word: ") + twoHex(word));
    });
    if (!words) {
        ProgressBar1->hide();
        // A read that simply got no good reply has no error number of its own: 0.
        setResult(QStringLiteral("Error getting Option EEPROM data: 0"));
        return;
    }
    showReport(this, EepromDumps::OptionEepromDump(channel, *words, QDateTime::currentDateTime()), true);
    setResult(QString());
    ProgressBar1->hide();
}

void frmSoftware::cmdViewDataloggerBottom_Click() { ViewDataloggerBlocks(0, 127); }

void frmSoftware::cmdViewDataloggerTop_Click() { ViewDataloggerBlocks(128, 255); }

void frmSoftware::ViewDataloggerBlocks(int firstBlock, int lastBlock) {
    if (!LinkGate::Pass()) return;
    if (!confirmOverLink(QStringLiteral("Remember: This takes six minutes! Proceed?"), kSoftwareProgramTitle, true)) return;
    EnableEepromControls(false);
    ProgressBar1->setMaximum(lastBlock - firstBlock + 1);
    ProgressBar1->show();

    bool fetched = true;
    for (int i = firstBlock; i <= lastBlock; ++i) {
        if (!BlockDefsAndFuncs::FetchBlock(std::uint8_t(i))) {
            // A block that simply got no good reply has no error number of its own: 0.
            platform::MsgBox(QStringLiteral("Error in view Datalog 0"));
            fetched = false;
            break;
        }
        BlockDefsAndFuncs::BlockReceived = false;
        ProgressBar1->setValue(i - firstBlock);
        setResult(QStringLiteral("Recieved block: ") + twoHex(i));
    }

    if (fetched) {
        ProgressBar1->hide();
        const QString copying = QStringLiteral("Copying data for display...");
        setResult(copying);
        auto buffer = std::make_unique<EepromDumps::LogBuffer>();
        for (int b = firstBlock; b <= lastBlock; ++b) {
            setResult(copying + QStringLiteral("\nProcessing block: ") + twoHex(b));
            const DataBlock& row = BlockDefsAndFuncs::BlockDat.Block[std::size_t(b)];
            for (int k = 0; k < EepromDumps::kLogBlockBytes; ++k) {
                (*buffer)[std::size_t(b * EepromDumps::kLogBlockBytes + k)] = row[std::size_t(1 + k)];
                platform::PumpEvents(0);
            }
        }
        const QString converting = QStringLiteral("Converting data to ASCII hex...");
        setResult(converting);
        int lastLineAddress = -1;
        const QString dump = EepromDumps::DataloggerDump(
            *buffer, firstBlock, lastBlock, QDateTime::currentDateTime(), [&](int address, int textLength) {
                setResult(converting + QStringLiteral("\nConverting byte: ") + QString::number(address) +
                          QStringLiteral("\nBuffer size: ") + QString::number(textLength));
                if (address / 16 != lastLineAddress) {  // window events run once a line
                    lastLineAddress = address / 16;
                    platform::PumpEvents(0);
                }
            });
        showReport(this, dump, false);
        setResult(QString());
    }

    BlockDefsAndFuncs::BlockReceived = false;
    ProgressBar1->hide();
    EnableEepromControls(true);
}

void frmSoftware::cmdLogFile_Click() {
    EnableEepromControls(false);
    if (!fileChosen()) {
        platform::MsgBox(kPleaseSelect, platform::MsgButtons::Ok, kSoftwareProgramTitle);
        SelectFile();
    } else if (const auto records = EepromDumps::ReadLoggerFile(fileName())) {
        showReport(this, EepromDumps::LoggerFileDump(*records, QDateTime::currentDateTime()), true);
    } else {
        setResult(QStringLiteral("Error attempting to load/display Log file!"));
    }
    EnableEepromControls(true);
}

// --- Windows of other parts of the program ---

void frmSoftware::cmdCorchat_Click() {
    frmCorchat corchat(this);
    corchat.exec();
}

void frmSoftware::cmdComms_Click() {
    // Asking for the serial link loads its window when it is not loaded.
    if (auto* comms = Comms::window()) comms->show();
}

// The torque calibration windows open modally once the user confirms; the calibration window
// reports its file loads and saves on this page's status line.
void frmSoftware::cmdCalibrate_Click() {
    if (!confirmCalibration()) return;
    frmTorqueCal window(lblAlert, this);
    window.OnWritten([this](const CalibrationWindow::Bytes& bytes) { takeIntoOwnImage(bytes); });
    window.exec();
}

void frmSoftware::cmdcalData_Click() { cmdCalibrate_Click(); }

void frmSoftware::cmdNewCalTorque_Click() {
    if (!confirmCalibration()) return;
    frmNewTorqueCal window(this);
    window.OnWritten([this](const CalibrationWindow::Bytes& bytes) { takeIntoOwnImage(bytes); });
    window.exec();
}

// The shadow RAM viewer and the SRAM fill window open over this page.
void frmSoftware::cmdShadowRAM_Click() { frmShadow::ShowWindow(this); }

void frmSoftware::cmdFill_Click() { frmSRAMfill::ShowWindow(this); }
