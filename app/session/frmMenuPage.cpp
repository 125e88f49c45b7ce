/*
 * Puts up the program's main window and leads its commands to the pages that serve them.
 * Construction makes the controls first and then runs Form_Load, which admits one running copy and
 * tries the remembered log-in. Commands for the configuration, data and setting pages pass
 * LogInGate before Pages loads the page. Control Options clears the option words, fills them from
 * an actuator scan or a configuration file, and turns the outcome into captions before its pop-up
 * opens. These paths share the option words, the link mode and menuBusy_, which holds back the
 * options hot image.
 */
#include "app/session/frmMenuPage.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QPainter>
#include <QScreen>

#include "app/common/CommDef.h"
#include "app/links/Comms.h"
#include "app/comms/CommsLinks.h"
#include "app/comms/LinkGate.h"
#include "app/comms/LinkState.h"
#include "app/config/ConfigFetch.h"
#include "app/config/ConfigFile.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/common/OptionDefs.h"
#include "app/config/OptionProbe.h"
#include "app/session/ExecuteAutoLogin.h"
#include "app/session/HelpPages.h"
#include "app/common/Language.h"
#include "app/session/MakerWebSite.h"
#include "app/session/PageForm.h"
#include "app/common/PageOpenFlags.h"
#include "app/session/Pages.h"
#include "app/common/SessionState.h"
#include "app/session/SingleCopy.h"
#include "app/session/Startup.h"
#include "app/session/StatusLine.h"
#include "app/common/UserDefs.h"
#include "app/session/WebLink.h"
#include "app/session/dlgLanguage.h"
#include "app/session/frmAbout.h"
#include "app/session/frmConnect.h"
#include "app/session/frmHelp.h"
#include "platform/Fonts.h"
#include "platform/MsgBox.h"
#include "platform/ProgramFolder.h"
#include "platform/SettingsStore.h"
#include "platform/Twips.h"

using platform::Twips;

namespace {

// The slot for the menu that instance() hands out. It is returned by reference so that the
// constructor can fill it and the destructor clear it; it does not own the window and is null
// until the first menu is built.
frmMenuPage*& theMenu() {
    static frmMenuPage* menu = nullptr;
    return menu;
}

// One row of the button column. member points to the frmMenuPage field that receives the button,
// so one loop in createButtons can fill all the fields; top is in twips, and the rows share their
// left edge, width and height.
struct ButtonDesign {
    QPushButton* frmMenuPage::*member;
    const char* name;
    const char* caption;
    const char* toolTip;
    int top;
};

// Tops lie at least 396 twips apart for buttons 360 high, so neighbours do not touch: the first
// row ends at 435 + 360 = 795 and the second starts at 853. A new row needs the same spacing and
// its own connect in createButtons before it does anything.
const ButtonDesign kButtons[] = {
    {&frmMenuPage::cmdUserLogin, "cmdUserLogin", "User Log-In", "Enter and set up user details", 435},
    {&frmMenuPage::cmdConfiguration, "cmdConfiguration", "Configuration", "Configure Standard Actuator Settings", 853},
    {&frmMenuPage::cmdOptions, "cmdOptions", "Control Options", "Configure Fitted Option Card Settings", 1271},
    {&frmMenuPage::cmdDatalogger, "cmdDatalogger", "Datalogger",
     "Retrieve & View Datalog Data - torque, starts & miscellaneous data", 1689},
    {&frmMenuPage::cmdMonitor, "cmdMonitor", "Monitor Actuator",
     "Setup & display continuously spool data and retrieve & display datalogger digital event data", 2107},
    {&frmMenuPage::cmdTorque, "cmdTorque", "Profile Torque Switch", "Define max available torque vs valve position", 2525},
    {&frmMenuPage::cmdSoftware, "cmdSoftware", "EEPROM", "Set EEPROM defaults, save data, check serial number", 2928},
    {&frmMenuPage::cmdLCSU, "cmdLCSU", "Virtual Setting Tool", "Launch virtual setting tool", 3336},
    {&frmMenuPage::cmdVirtualNamePlate, "cmdVirtualNamePlate", "Virtual Nameplate",
     "Test display, battery, indication relays", 3732},
    {&frmMenuPage::cmdTest, "cmdTest", "Test", "Test display, battery, indication relays", 4140},
    {&frmMenuPage::cmdDiagnostic, "cmdDiagnostic", "Diagnostic", "Fetch and view diagnostic data from actuator", 4548},
    {&frmMenuPage::cmdWiring, "cmdWiring", "&Help", "view circuit & wiring diagram data", 4956},
    {&frmMenuPage::cmdLanguage, "cmdLanguage", "&Language", "Select Language Option", 5352},
};

// Position and size count from the window's corner, not the picture's. Entry 0 of the table is a
// blank, so that a hot image's number is also its index.
struct HotDesign {
    int left, top, width, height;
    const char* toolTip;
};

// Hot images 1 to 8 over the actuator picture (twips in the window).
const HotDesign kHot[9] = {
    {0, 0, 0, 0, ""},
    {3270, 1515, 1905, 1770, "Define Torque Profile"},
    {3885, 2445, 2415, 2370, "Real-Time Data Spool  & Monitor Event Log"},
    {4560, 4560, 1440, 1395, ""},
    {8025, 2940, 1485, 1980, "Configure Actuator"},
    {6600, 2400, 2895, 2460, "Options..."},
    {5895, 4440, 1560, 1380, "Datalog Viewer - torque, starts, miscellaneous data"},
    {4740, 555, 3540, 1440, "Set Actuator Limits"},
    {9840, 4140, 1395, 1155, "Virtual Setting Tool"},
};

// The picture's corner in the window. Subtract it to turn a window position into one in the
// picture: hot image 1 starts at 3270, 1515 in the window, which is 150, 1155 in the picture.
constexpr int kPictureLeft = 3120;
constexpr int kPictureTop = 360;

// A plain drawing of the actuator: motor housing, gearbox, handwheel and control enclosure.
QPixmap actuatorPicture(QSize size) {
    // The shapes are placed in twips from the picture's own corner. The picture is 8100 by 5610
    // twips and the shapes reach 8000 across and 5500 down, so none is cut off.
    QPixmap picture(size);
    picture.fill(QColor(0xE8, 0xE8, 0xE8));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const auto px = [](int twips) { return Twips(twips); };
    p.setPen(QPen(Qt::black, 2));
    // A brush stays in force until the next setBrush, so the top cover and the gearbox share this
    // blue. Later shapes cover earlier ones: the handwheel, 300 to 1550 across, lies over the
    // gearbox's edge at 1100.
    p.setBrush(QColor(0x30, 0x50, 0x90));
    p.drawRoundedRect(QRect(px(1700), px(300), px(3300), px(1100)), 10, 10);  // top cover
    p.drawRect(QRect(px(1100), px(1400), px(4100), px(2700)));                   // gearbox body
    p.setBrush(QColor(0x20, 0x20, 0x20));
    p.drawEllipse(QRect(px(300), px(1400), px(1250), px(900)));  // handwheel
    p.setBrush(QColor(0x50, 0x70, 0xB0));
    p.drawRect(QRect(px(5300), px(3000), px(1000), px(1300)));  // control enclosure
    p.setBrush(QColor(0x90, 0x90, 0x90));
    p.drawRect(QRect(px(1600), px(4200), px(1100), px(1300)));  // base flange
    p.drawRect(QRect(px(3000), px(4250), px(850), px(1100)));   // logger cover
    p.setBrush(QColor(0xF0, 0xC0, 0x30));
    // In the window this shape runs from 9920 to 11120 across and from 4160 to 5160 down, inside
    // hot image 8 (9840 to 11235, 4140 to 5295). Moving one means moving the other.
    p.drawRoundedRect(QRect(px(6800), px(3800), px(1200), px(1000)), 6, 6);  // setting tool
    return picture;
}

}  // namespace

frmMenuPage* frmMenuPage::instance() { return theMenu(); }

// A menu built while another is flagged open is a second instance: it leaves the flag to the
// first, so that its own end does not mark the first as closed, and it skips the menu labels.
frmMenuPage::frmMenuPage(QWidget* parent) : QWidget(parent) {
    Startup::InitialiseProgram();
    if (PageOpenFlags::MenuPageOpen)
        secondInstance_ = true;
    else
        PageOpenFlags::MenuPageOpen = true;
    // Only an empty slot is filled, so a second menu does not displace the one that instance()
    // returns.
    if (!theMenu()) theMenu() = this;

    setObjectName(QStringLiteral("frmMenuPage"));
    setWindowTitle(QStringLiteral("Tazmek ZR-KESTRIX"));
    setFixedSize(Twips(11670), Twips(6135));
    // setWindowFlags replaces the whole set, so the title-bar buttons that are wanted must be
    // named: minimise and close, with no maximise for a window of fixed size.
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setMouseTracking(true);

    lblmenu = new QLabel(this);
    lblmenu->setObjectName(QStringLiteral("lblmenu"));
    lblmenu->setGeometry(0, 0, Twips(11655), Twips(270));
    lblmenu->setAlignment(Qt::AlignCenter);
    lblmenu->setAutoFillBackground(true);
    lblmenu->setStyleSheet(QStringLiteral("QLabel { color: white; background-color: #800000; font-weight: bold; }"));
    // The label covers the window's background, so its moves are watched through eventFilter to
    // put the hot images out there too. Tracking makes moves arrive with no mouse button pressed.
    lblmenu->setMouseTracking(true);
    lblmenu->installEventFilter(this);

    createPictures();
    createButtons();
    createHiddenMenu();

    // Shares the strip at the top with lblmenu. Being made later it lies above that label, and its
    // transparent background lets the bar's colour show behind the yellow text.
    lblAlert = new QLabel(this);
    lblAlert->setObjectName(QStringLiteral("lblAlert"));
    lblAlert->setGeometry(Twips(60), 0, Twips(5196), Twips(288));
    lblAlert->setStyleSheet(QStringLiteral("QLabel { color: yellow; font-weight: bold; background: transparent; }"));
    lblAlert->setVisible(false);
    StatusLine::ClearOnNewLink(lblAlert);  // hidden again until the next option scan

    // The fixed size set above already gives rect() its final extent, so the window can be centred
    // before it is first shown. Without a primary screen the default position stands.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // The first use of the controls runs the load step; the labels are set after it.
    Form_Load();
    if (!secondInstance_) ApplyMenuLabels();
    SingleCopy::setBringToFront([] {
        // The lambda captures nothing and asks instance() at each call, so it may outlive this
        // window. With the menu gone or hidden, the active window, if there is one, is raised
        // instead.
        if (frmMenuPage* menu = instance(); menu && menu->isVisible()) {
            menu->raise();
            menu->activateWindow();
        } else if (QWidget* active = QApplication::activeWindow()) {
            active->raise();
        }
    });
}

frmMenuPage::~frmMenuPage() {
    // Each step undoes only this object's own claim: a second instance leaves the open flag as it
    // is, and the slot is cleared only when it holds this window, so instance() does not return a
    // destroyed menu.
    if (!secondInstance_) PageOpenFlags::MenuPageOpen = false;
    if (theMenu() == this) theMenu() = nullptr;
}

void frmMenuPage::createButtons() {
    const QFont font = platform::FormFont(QStringLiteral("Verdana"), 8.25, true);
    for (const ButtonDesign& design : kButtons) {
        auto* button = new QPushButton(QString::fromLatin1(design.caption), this);
        button->setObjectName(QString::fromLatin1(design.name));
        button->setToolTip(QString::fromLatin1(design.toolTip));
        button->setGeometry(Twips(144), Twips(design.top), Twips(2490), Twips(360));
        button->setFont(font);
        // Stores the button in the field its row names. The code below the loop uses those fields
        // directly, so each button named there must have a row in kButtons.
        this->*design.member = button;
    }
    // The last two are part of the design but never shown.
    for (QPushButton* hidden : {cmdWiring, cmdLanguage}) {
        // imgHelp, at 5265 to 5760, stands where these two would be (tops 4956 and 5352). It is
        // made before the buttons, so if they were shown they would partly cover it.
        hidden->setVisible(false);
        hidden->setEnabled(false);
    }
    // Moving over a button puts the hot images out, except over the three that lie beside them:
    // a movement over those stops there instead of reaching the window's background.
    for (QPushButton* button : {cmdUserLogin, cmdConfiguration, cmdOptions, cmdDatalogger, cmdMonitor, cmdSoftware,
                                cmdLCSU, cmdTest, cmdWiring, cmdLanguage}) {
        // Without tracking a button gets moves only while a mouse button is held down, and the
        // filter would see nothing of a plain hover.
        button->setMouseTracking(true);
        button->installEventFilter(this);
    }
    for (QPushButton* button : {cmdTorque, cmdDiagnostic, cmdVirtualNamePlate})
        button->setAttribute(Qt::WA_NoMousePropagation);

    connect(cmdUserLogin, &QPushButton::clicked, this, &frmMenuPage::cmdUserLogin_Click);
    connect(cmdConfiguration, &QPushButton::clicked, this, &frmMenuPage::cmdConfiguration_Click);
    connect(cmdOptions, &QPushButton::clicked, this, &frmMenuPage::cmdOptions_Click);
    connect(cmdDatalogger, &QPushButton::clicked, this, &frmMenuPage::cmdDatalogger_Click);
    connect(cmdMonitor, &QPushButton::clicked, this, &frmMenuPage::cmdMonitor_Click);
    connect(cmdTorque, &QPushButton::clicked, this, &frmMenuPage::cmdTorque_Click);
    connect(cmdSoftware, &QPushButton::clicked, this, &frmMenuPage::cmdSoftware_Click);
    connect(cmdLCSU, &QPushButton::clicked, this, &frmMenuPage::cmdLCSU_Click);
    connect(cmdVirtualNamePlate, &QPushButton::clicked, this, &frmMenuPage::cmdVirtualNamePlate_Click);
    connect(cmdTest, &QPushButton::clicked, this, &frmMenuPage::cmdTest_Click);
    connect(cmdDiagnostic, &QPushButton::clicked, this, &frmMenuPage::cmdDiagnostic_Click);
    connect(cmdLanguage, &QPushButton::clicked, this, &frmMenuPage::cmdLanguage_Click);
}

void frmMenuPage::createPictures() {
    imgZO2Whole = new ClickLabel(this);
    imgZO2Whole->setObjectName(QStringLiteral("imgZO2Whole"));
    imgZO2Whole->setGeometry(Twips(kPictureLeft), Twips(kPictureTop), Twips(8100), Twips(5610));
    imgZO2Whole->setPixmap(actuatorPicture(imgZO2Whole->size()));
    // The label reports pixels from its own corner, while the region rules work in twips, at 15 to
    // the pixel: pixel 100 is passed on as 1500.
    connect(imgZO2Whole, &ClickLabel::mouseMoved, this,
            [this](QPoint at) { imgZO2Whole_MouseMove(at.x() * 15, at.y() * 15); });

    // Made after the picture, so they lie over it. Slot 0 gets no widget, so code that indexes
    // imgHot must stay within 1 to 8. Number 8 starts visible and HideHotImages leaves it out, so
    // it stays lit while the others come and go.
    for (int i = 1; i <= 8; ++i) {
        auto* hot = new ClickLabel(this);
        hot->setObjectName(QStringLiteral("imgHot_%1").arg(i));
        hot->setGeometry(Twips(kHot[i].left), Twips(kHot[i].top), Twips(kHot[i].width), Twips(kHot[i].height));
        hot->setToolTip(QString::fromLatin1(kHot[i].toolTip));
        hot->setCursor(Qt::PointingHandCursor);
        hot->setStyleSheet(QStringLiteral("QLabel { background-color: rgba(255, 200, 0, 90); border: 2px solid #FFB000; }"));
        hot->setVisible(i == 8);
        // i is captured by value because the loop variable no longer exists when the click comes.
        connect(hot, &ClickLabel::clicked, this, [this, i] { imgHot_Click(i); });
        imgHot[i] = hot;
    }
    // Where hot image 5 shows, it lies over the picture and takes the moves itself, so the
    // hand-over to image 4 needs a handler of its own.
    connect(imgHot[5], &ClickLabel::mouseMoved, this, [this](QPoint at) { imgHot5_MouseMove(at.x() * 15); });

    imgHelp = new ClickLabel(QStringLiteral("?"), this);
    imgHelp->setObjectName(QStringLiteral("imgHelp"));
    imgHelp->setGeometry(Twips(135), Twips(5265), Twips(840), Twips(495));
    imgHelp->setAlignment(Qt::AlignCenter);
    imgHelp->setStyleSheet(QStringLiteral("QLabel { font-size: 18px; font-weight: bold; color: #800000; }"));
    imgHelp->setCursor(Qt::PointingHandCursor);
    imgHelp->setToolTip(QStringLiteral("Launch Help for this page"));
    connect(imgHelp, &ClickLabel::clicked, this, &frmMenuPage::imgHelp_Click);

    lblTazmekURL = new ClickLabel(MakerWebSite::DisplayText(), this);
    lblTazmekURL->setObjectName(QStringLiteral("lblTazmekURL"));
    lblTazmekURL->setFont(platform::FormFont(QStringLiteral("Arial"), 12, true));
    lblTazmekURL->adjustSize();
    lblTazmekURL->move(Twips(9480), Twips(1230));
    lblTazmekURL->setToolTip(QStringLiteral("Launch Help for this page"));
    connect(lblTazmekURL, &ClickLabel::clicked, this, &frmMenuPage::lblTazmekURL_Click);

    // A blank label over the web address. Being made later it gets the pointer first and gives its
    // own tip and hand cursor. It starts at 9540 and the address at 9480, so both are connected to
    // the same handler and a click on the uncovered edge works too.
    imgBlankRollover = new ClickLabel(this);
    imgBlankRollover->setObjectName(QStringLiteral("imgBlankRollover"));
    imgBlankRollover->setGeometry(Twips(9540), Twips(1215), Twips(2040), Twips(330));
    imgBlankRollover->setCursor(Qt::PointingHandCursor);
    imgBlankRollover->setToolTip(QStringLiteral("Visit Tazmek Web Site"));
    connect(imgBlankRollover, &ClickLabel::clicked, this, &frmMenuPage::lblTazmekURL_Click);
}

void frmMenuPage::createHiddenMenu() {
    // The menu itself is never shown; its sub-menu "Options..." is the "Control Options" pop-up.
    mnuMenu = new QMenu(QStringLiteral("Tazmek Kestrix Menu"), this);
    mnuMenu->setObjectName(QStringLiteral("mnuMenu"));
    mnuMenu->setEnabled(false);
    // The menu owns each action it makes. The pointer is returned so that a field can keep it for
    // connecting, and for retitling or enabling the item later.
    const auto item = [this](QMenu* menu, const char* name, const char* caption) {
        QAction* action = menu->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    mnMain = item(mnuMenu, "mnMain", "Main Menu");
    mnConnect = item(mnuMenu, "mnConnect", "Connect");
    mnConfig = item(mnuMenu, "mnConfig", "Configuration");
    mnTorqueProfile = item(mnuMenu, "mnTorqueProfile", "Torque Profile");
    // addMenu makes a QMenu in its own right, which popup() can show alone while mnuMenu stays
    // unseen.
    mnOptions = mnuMenu->addMenu(QStringLiteral("Options..."));
    mnOptions->setObjectName(QStringLiteral("mnOptions"));
    mnSoftware = item(mnuMenu, "mnSoftware", "Software/Eeprom");
    mnMonitor = item(mnuMenu, "mnMonitor", "Monitor");
    mnDatalog = item(mnuMenu, "mnDatalog", "Datalogger");
    mnSpecs = item(mnuMenu, "mnSpecs", "Data & Specs");
    mnWiring = item(mnuMenu, "mnWiring", "Wiring");
    mnDiagnostic = item(mnuMenu, "mnDiagnostic", "Diagnostics");
    mnuMenu->addSeparator();
    mnComms = item(mnuMenu, "mnComms", "View Communication Panel");
    mnuMenu->addSeparator();
    mnuHelp = item(mnuMenu, "mnuHelp", "Help");
    mnuMenu->addSeparator();
    mnCorchat = item(mnuMenu, "mnCorchat", "Corchat");
    mnuMenu->addSeparator();
    mnAbout = item(mnuMenu, "mnAbout", "About Tazmek ZR Kestrix");

    mnTrevolant = item(mnOptions, "mnTrevolant", "Trevolant");
    mnCorvasc = item(mnOptions, "mnCorvasc", "Corvasc");
    mnVeskOption = item(mnOptions, "mnVeskOption", "Vesk Option");
    mnModbus = item(mnOptions, "mnModbus", "Modbus");
    mnProfibus = item(mnOptions, "mnProfibus", "Profibus");
    mnDevicenet = item(mnOptions, "mnDevicenet", "DeviceNet");
    mnZRT = item(mnOptions, "mnZRT", "ZRT");
    mnScanNow = item(mnOptions, "mnScanNow", "Scan Now");

    // Where a button does the same job, the action runs the button's handler, so a page opened
    // either way passes the same log-in check.
    connect(mnConnect, &QAction::triggered, this, &frmMenuPage::cmdUserLogin_Click);
    connect(mnConfig, &QAction::triggered, this, &frmMenuPage::cmdConfiguration_Click);
    connect(mnTorqueProfile, &QAction::triggered, this, &frmMenuPage::cmdTorque_Click);
    connect(mnSoftware, &QAction::triggered, this, &frmMenuPage::cmdSoftware_Click);
    connect(mnMonitor, &QAction::triggered, this, &frmMenuPage::cmdMonitor_Click);
    connect(mnDatalog, &QAction::triggered, this, &frmMenuPage::cmdDatalogger_Click);
    connect(mnDiagnostic, &QAction::triggered, this, &frmMenuPage::cmdDiagnostic_Click);
    connect(mnComms, &QAction::triggered, this, &frmMenuPage::mnComms_Click);
    connect(mnuHelp, &QAction::triggered, this, &frmMenuPage::mnuHelp_Click);
    connect(mnCorchat, &QAction::triggered, this, &frmMenuPage::mnCorchat_Click);
    connect(mnAbout, &QAction::triggered, this, &frmMenuPage::mnAbout_Click);
    connect(mnTrevolant, &QAction::triggered, this, &frmMenuPage::mnTrevolant_Click);
    connect(mnCorvasc, &QAction::triggered, this, &frmMenuPage::mnCorvasc_Click);
    connect(mnVeskOption, &QAction::triggered, this, &frmMenuPage::mnVeskOption_Click);
    connect(mnModbus, &QAction::triggered, this, &frmMenuPage::mnModbus_Click);
    connect(mnProfibus, &QAction::triggered, this, &frmMenuPage::mnProfibus_Click);
    connect(mnDevicenet, &QAction::triggered, this, &frmMenuPage::mnDevicenet_Click);
    connect(mnZRT, &QAction::triggered, this, &frmMenuPage::mnZRT_Click);
    connect(mnScanNow, &QAction::triggered, this, &frmMenuPage::mnScanNow_Click);
}

// --- Load, unload and showing ---

void frmMenuPage::Form_Load() {
    // Set before the claim because the close() below ends in closeEvent, which unloads only while
    // loaded_ is true and then clears it. ShowMenu reads the cleared flag as a load that was
    // refused.
    loaded_ = true;
    showAtStart_ = true;
    if (!SingleCopy::Claim()) {
        platform::MsgBox(QStringLiteral("ZRKESTRIX is already running, only one instance is allowed"),
                         platform::MsgButtons::Ok, QStringLiteral("Tazmek ZRKESTRIX"));
        showAtStart_ = false;
        close();
        return;
    }
    SetDefaultHelpFolder();

    bool ok = false;
    const int remember = platform::GetSetting(QStringLiteral("User Information"),
                                              QStringLiteral("Remember Last User Name & Password"), QStringLiteral("0"))
                             .toInt(&ok);
    // Only a setting that reads as the number 1 asks for the automatic log-in: an empty or
    // non-numeric text leaves ok false, and 0 or 2 fails the comparison. AutoLoginTried keeps a
    // later load from asking for it again.
    if (ok && remember == 1 && !SessionState::AutoLoginTried) SessionState::AutoLoginPending = true;
    if (!SessionState::AutoLoginPending) return;

    // Both flags are settled before AutoLogin runs, so a failed attempt is not left pending for
    // the next load.
    SessionState::AutoLoginPending = false;
    SessionState::AutoLoginTried = true;
    if (!AutoLogin()) {
        // The log-in window takes the menu's place here, and the cleared showAtStart_ records that
        // the menu is not to appear at the start.
        showAtStart_ = false;
        hide();
        Pages::load<frmConnect>()->show();
    }
}

// Runs the load step again if the menu was closed since the last one. Form_Load can itself close
// the window when another copy holds the claim, so loaded_ is tested a second time before show().
void frmMenuPage::ShowMenu() {
    if (!loaded_) Form_Load();
    if (loaded_) show();
}

// From here the window counts as unloaded although the object still exists. A close that finds
// loaded_ already false is accepted and does nothing more, so the page unload rule runs once for
// each load.
void frmMenuPage::closeEvent(QCloseEvent* event) {
    event->accept();
    if (!loaded_) return;
    loaded_ = false;
    if (!secondInstance_) PageOpenFlags::MenuPageOpen = false;
    hide();
    FollowPageUnloadRule();
}

// --- Labels ---

void frmMenuPage::ApplyMenuLabels() {
    lblmenu->setText(language::LangText[0]);
    // These three tips come from the language table; the other hot images keep the text given in
    // kHot.
    imgHot[2]->setToolTip(language::LangText[12]);
    imgHot[3]->setToolTip(language::LangText[13]);
    imgHot[6]->setToolTip(language::LangText[14]);
}

// Appends to whatever the title holds, so it must follow ApplyMenuLabels, which writes the bare
// title. Two calls in a row would put the user part there twice. With nobody logged in, a text of
// its own is added instead of a name.
void frmMenuPage::ShowUserInTitle() {
    const QString user = UserDefs::LoggedInUser.isEmpty() ? language::LangText[1]
                                                          : language::LangText[2] + UserDefs::LoggedInUser;
    lblmenu->setText(lblmenu->text() + user);
}

// Shuts or opens the commands together around a scan or probe. cmdWiring and cmdLanguage change
// with the rest but stay hidden. The hot images are not in the list; number 5, which opens the
// options pop-up, checks menuBusy_ instead.
void frmMenuPage::EnableMenu(bool enabled) {
    for (QWidget* control :
         std::initializer_list<QWidget*>{imgZO2Whole, lblTazmekURL, cmdUserLogin, cmdConfiguration, cmdOptions,
                                         cmdDatalogger, cmdMonitor, cmdTorque, cmdSoftware, cmdLCSU, cmdTest,
                                         cmdDiagnostic, cmdWiring, cmdLanguage, imgHelp, cmdVirtualNamePlate})
        control->setEnabled(enabled);
}

// --- The log-in gate and the pages ---

bool frmMenuPage::LogInGate() {
    // A logged-in user passes at once and the automatic log-in is tried next. Only when both fail
    // does the message appear and the log-in window replace the menu, so a caller that gets false
    // must stop: the menu is already hidden.
    if (!UserDefs::LoggedInUser.isEmpty()) return true;
    if (AutoLogin()) return true;
    platform::MsgBox(language::LangText[32], platform::MsgButtons::Ok, QStringLiteral("ZR-Kestrix"));
    Pages::load<frmConnect>()->show();
    hide();
    return false;
}

// Opens a page in the menu's place. Two checks keep the menu on screen when no page comes up: load
// returned null, or the window is still not visible after show().
void frmMenuPage::openPage(Pages::Page page, bool gated) {
    menuBusy_ = true;
    if (gated && !LogInGate()) return;
    QWidget* window = Pages::load(page);
    if (!window) return;
    window->show();
    // A page loaded before does not run its loading again, which is where a page hides the
    // menu: the menu goes here, so that it is never left showing above the page.
    if (window->isVisible()) {
        window->raise();
        window->activateWindow();
        hide();
    }
}

// Has no log-in check of its own because both routes to the pop-up have made one: cmdOptions_Click
// passes LogInGate, and a hot image refuses its click when nobody is logged in.
void frmMenuPage::openOptionPage(Pages::Page page) {
    menuBusy_ = true;
    if (QWidget* window = Pages::load(page)) window->show();
    hide();
}

// Unlike openPage this does not hide the menu, which becomes the parent of the modal page. After a
// refused gate the menu has already given way to the log-in window.
void frmMenuPage::showModal(Pages::Page page, bool gated) {
    if (gated && !LogInGate()) return;
    Pages::showModal(page, this);
}

void frmMenuPage::cmdUserLogin_Click() {
    menuBusy_ = true;
    Pages::load<frmConnect>()->show();
    hide();
}

void frmMenuPage::cmdConfiguration_Click() { openPage(Pages::Page::Configure, true); }
void frmMenuPage::cmdDatalogger_Click() { openPage(Pages::Page::Datalog, true); }
void frmMenuPage::cmdMonitor_Click() { openPage(Pages::Page::Spool, true); }
void frmMenuPage::cmdTorque_Click() { openPage(Pages::Page::TorqueProfile, true); }
void frmMenuPage::cmdSoftware_Click() { openPage(Pages::Page::Software, true); }
void frmMenuPage::cmdDiagnostic_Click() { openPage(Pages::Page::Doctor, true); }
void frmMenuPage::cmdLCSU_Click() { showModal(Pages::Page::SettingTool, true); }
void frmMenuPage::cmdVirtualNamePlate_Click() { showModal(Pages::Page::VirtualNameplate, true); }
void frmMenuPage::cmdTest_Click() { showModal(Pages::Page::Test, true); }

// The dialog's result is not looked at, so the labels are renewed even after a cancel. The order
// matters: ApplyMenuLabels overwrites the title, and the user part would be lost if it were added
// first.
void frmMenuPage::cmdLanguage_Click() {
    dlgLanguage dialog(this);
    dialog.exec();
    ApplyMenuLabels();
    ShowUserInTitle();
}

void frmMenuPage::mnTrevolant_Click() { openOptionPage(Pages::Page::Trevolant); }
void frmMenuPage::mnCorvasc_Click() { openOptionPage(Pages::Page::Corvasc); }
void frmMenuPage::mnVeskOption_Click() { openOptionPage(Pages::Page::VeskOption); }
void frmMenuPage::mnModbus_Click() { openOptionPage(Pages::Page::Modbus); }
void frmMenuPage::mnProfibus_Click() { openOptionPage(Pages::Page::Profibus); }
void frmMenuPage::mnDevicenet_Click() { openOptionPage(Pages::Page::Devicenet); }

void frmMenuPage::mnZRT_Click() {
    // The same menu item leads to two pages: users with engineer access get the ZRT page, and
    // others get the general configuration page.
    if (UserDefs::HasEngineerAccess(UserDefs::CurrentUserType))
        openOptionPage(Pages::Page::ZRT);
    else
        openOptionPage(Pages::Page::Configure);
}

void frmMenuPage::mnScanNow_Click() {
    // With LinkMode 0 the gate is not asked at all. The scan is forced because option words left
    // by an earlier one would otherwise make it return without a fetch.
    if (CommDef::LinkMode != 0 && LinkGate::Pass()) ScanActuatorOptions(true);
}

void frmMenuPage::mnComms_Click() {
    // The window pointer may be null, and the command then does nothing.
    if (auto* comms = Comms::window()) comms->show();
}

void frmMenuPage::mnuHelp_Click() {
    frmHelp help(this);
    help.exec();
}

void frmMenuPage::mnCorchat_Click() { showModal(Pages::Page::Corchat, false); }

void frmMenuPage::mnAbout_Click() {
    frmAbout about(this);
    about.exec();
}

void frmMenuPage::imgHelp_Click() { ShowHelpPage(QStringLiteral("MenuPage.htm")); }

void frmMenuPage::lblTazmekURL_Click() { WebLink::OpenAddress(MakerWebSite::Address()); }

// --- Hot images ---

void frmMenuPage::imgHot_Click(int index) {
    // A hot image asks nobody to log in: with nobody logged in it only says so.
    if (UserDefs::LoggedInUser.isEmpty()) {
        platform::MsgBox(language::LangText[32], platform::MsgButtons::Ok, QStringLiteral("ZR-Kestrix"));
        return;
    }
    switch (index) {
    case 1: cmdTorque_Click(); break;
    case 2: cmdMonitor_Click(); break;
    // Images 4 and 7 lead to the same page. Image 3 has no case and falls to the default;
    // imgZO2Whole_MouseMove does not light it either.
    case 4:
    case 7: cmdConfiguration_Click(); break;
    case 5:
        // On a link the captions may need the option probe: it passes the link's gate first.
        if (!menuBusy_ && (CommDef::LinkMode == 0 || LinkGate::Pass())) {
            // Not forced: if either option word is already non-zero, the captions are made from
            // the words at hand and no probe runs.
            ShowOptionCaptions(false);
            showOptionsPopup();
        }
        break;
    case 6: cmdDatalogger_Click(); break;
    case 8: cmdLCSU_Click(); break;
    default: break;
    }
}

void frmMenuPage::HideHotImages() {
    for (int i = 1; i <= 7; ++i) imgHot[i]->setVisible(false);
}

void frmMenuPage::imgZO2Whole_MouseMove(int xTwips, int yTwips) {
    HideHotImages();
    // Everything was put out first, so at most one of images 1 to 7 is lit afterwards. Regions 0
    // and 3 light nothing; another value indexes imgHot directly, so the rule must return no more
    // than 8.
    const int region = MenuPageRules::HotRegionAt(xTwips, yTwips);
    if (region != 0 && region != 3) imgHot[region]->setVisible(true);
}

// The position counts from image 5's own left edge. Image 5 spans 6600 to 9495 in the window and
// image 4 starts at 8025, so they overlap from 1425 twips in; beyond the limit, 5 gives way to 4.
void frmMenuPage::imgHot5_MouseMove(int xTwips) {
    if (xTwips > MenuPageRules::kHot5HandOverTwips) {
        imgHot[5]->setVisible(false);
        imgHot[4]->setVisible(true);
    }
}

void frmMenuPage::mouseMoveEvent(QMouseEvent* event) {
    HideHotImages();
    QWidget::mouseMoveEvent(event);
}

// Looks at the move without consuming it: the base class returns false, so the watched control
// still gets the event for its own hover and tool tip.
bool frmMenuPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) HideHotImages();
    return QWidget::eventFilter(watched, event);
}

// --- Control Options ---

void frmMenuPage::cmdOptions_Click() {
    // The gate comes before anything is cleared, so a refused user leaves the option words and
    // captions as they were.
    if (!LogInGate()) return;
    OptionDefs::OptionSlot3Types = 0;
    OptionDefs::OptionSlot5Types = 0;
    // The captions follow the cleared words until a scan or a file fills them: a scan that fails,
    // a missing file or one that could not be read (the load has said so) offers none of the
    // cards that an earlier scan or file (of this actuator or another) found.
    applyOptionCaptions(MenuPageRules::CaptionsNothingFound());
    // The part-turn flag is the configuration's: the scan's read, taken whole, sets it by what the
    // probe found, and a file loaded by its part-turn line; a scan or a load that fails leaves it
    // with the configuration memory still holds.
    if (CommDef::LinkMode != 0) {
        // The scan talks to the actuator: after a loss, the notice alone.
        if (!LinkGate::Pass()) return;
        ScanActuatorOptions(true);
        // Done whatever the scan gave, so that a failed scan can be repeated from the pop-up.
        mnScanNow->setEnabled(true);
    } else if (!SessionState::ConfigFilePath.isEmpty()) {
        const bool wasPartTurn = OptionDefs::IsZRTActuator;
        OptionDefs::IsZRTActuator = false;  // a file without the line is of a multi-turn actuator
        if (ConfigFile::LoadConfigFile(false, SessionState::ConfigFilePath))
            applyOptionCaptions(MenuPageRules::CaptionsAfterScan(OptionCards::FoundSlots()));
        else
            OptionDefs::IsZRTActuator = wasPartTurn;
    }
    // A failed scan returns with menuBusy_ still set, so it is cleared here for every outcome and
    // hot image 5 can open the pop-up again.
    menuBusy_ = false;
    // A scan that met a lost link has given its one notice: the command ends there.
    if (LinkState::Lost()) return;
    showOptionsPopup();
}

// popup() returns at once, unlike exec(), and the chosen action's handler runs later from the
// event loop.
void frmMenuPage::showOptionsPopup() { mnOptions->popup(QCursor::pos()); }

void frmMenuPage::applyOptionCaptions(const MenuPageRules::OptionCaptions& captions) {
    using namespace MenuPageRules;
    mnTrevolant->setText(captions.captions[Trevolant]);
    mnCorvasc->setText(captions.captions[Corvasc]);
    mnVeskOption->setText(captions.captions[VeskOption]);
    mnModbus->setText(captions.captions[Modbus]);
    mnProfibus->setText(captions.captions[Profibus]);
    mnDevicenet->setText(captions.captions[Devicenet]);
    mnZRT->setText(captions.captions[ZRT]);
    // Captions can raise the part-turn flag but not lower it: with zrtFound false it keeps its
    // value. That is why cmdOptions_Click clears it before loading a file.
    if (captions.zrtFound) OptionDefs::IsZRTActuator = true;
}

// Fetches the configuration and makes the option captions from the cards found. Without force, one
// non-zero word is taken as a scan already done: with slot 3 at 0 and slot 5 at 4 it only sets
// ScanDone and returns.
void frmMenuPage::ScanActuatorOptions(bool force) {
    if (!force && (OptionDefs::OptionSlot3Types != 0 || OptionDefs::OptionSlot5Types != 0)) {
        SessionState::ScanDone = true;
        return;
    }
    EnableMenu(false);
    menuBusy_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    lblAlert->setVisible(true);
    lblAlert->setText(QStringLiteral("Requesting Data From ZR..."));

    // The scan renews the record of the cards found: until its probe has had its answers, what
    // an earlier scan found is not known to hold (a fetch whose version request goes unanswered
    // never reaches the probe, and the words may have been cleared for it).
    LinkGate::ForgetCardsFound();
    const std::int16_t result = FetchActuatorConfig();
    // The cursor and the menu are restored before the result is examined, so neither failure
    // return can leave them as the fetch had them. Override cursors stack, so each set needs
    // exactly one restore.
    QApplication::restoreOverrideCursor();
    EnableMenu(true);
    // Results 1 and 2 are failures, and any other value counts as success. A failure leaves the
    // captions, SettingsLoaded and ScanDone as they were and tells the user only through the alert
    // line.
    if (result == 1) {
        // No run-time error numbers here: a failed register read reports 0.
        lblAlert->setText(QStringLiteral("Error: 0"));
        return;
    }
    if (result == 2) {
        lblAlert->setText(QStringLiteral("Comms Error!"));
        return;
    }
    applyOptionCaptions(MenuPageRules::CaptionsAfterScan(OptionCards::FoundSlots()));
    lblAlert->setText(QStringLiteral("ZR Data Retrieved Successfully"));
    GetAndSaveSettings::SettingsLoaded = true;
    menuBusy_ = false;
    SessionState::ScanDone = true;
}

// The lighter way to fresh captions: it probes with CheckOptions instead of fetching the whole
// configuration, and without force only when both words are 0. The words are read again after the
// probe, so the captions show its outcome.
void frmMenuPage::ShowOptionCaptions(bool force) {
    if (force || (OptionDefs::OptionSlot3Types == 0 && OptionDefs::OptionSlot5Types == 0)) {
        EnableMenu(false);
        menuBusy_ = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        CheckOptions();
        QApplication::restoreOverrideCursor();
        EnableMenu(true);
        menuBusy_ = false;
    }
    // Runs with or without a probe. The Vesk item's present text goes in as well, so the result
    // can depend on what the last caption change left there.
    applyOptionCaptions(MenuPageRules::CaptionsAfterCheck(OptionDefs::OptionSlot3Types, OptionDefs::OptionSlot5Types,
                                                           mnVeskOption->text()));
}
