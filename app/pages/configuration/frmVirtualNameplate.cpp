/*
 * Builds a dialog from hand-placed widgets and fills it from a single nameplate view kept in
 * view_. ResetNameplate and ParseNameplate both change that view and then pass it to showView,
 * which carries it over to the controls. Opening, Get and Load differ in where the stored texts
 * come from, but all three end in showStoredNameplate, which picks the text to parse. The texts
 * must be current and the plate reset before that call. The loaded settings and texts are shared
 * program state, so a Load here changes the configuration held in memory as well as this window.
 */
#include "app/pages/configuration/frmVirtualNameplate.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/common/ConfigControlSettings.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/common/Language.h"
#include "app/common/SessionState.h"
#include "app/common/UtilityFuncs.h"
#include "app/comms/LinkGate.h"
#include "app/config/ConfigFetch.h"
#include "app/config/ConfigFile.h"
#include "app/config/SettingsPacking.h"
#include "app/pages/configuration/ConfigPageStore.h"
#include "app/pages/configuration/NameplateWidgets.h"
#include "app/pages/configuration/UcfFileDialog.h"
#include "platform/MsgBox.h"
#include "platform/Twips.h"

namespace {

// Sizes are in twips, 1440 to the inch; at 96 dpi 15 twips make a pixel, so 3780 comes to 252.
constexpr int kClientWidth = 3780;
constexpr int kClientHeight = 8160;
// What the nameplate area holds when the actuator has no manufacturing data.
const QString kNoManufacturingData = QStringLiteral("[NO DATA FOUND]");

QString tr8(const char* text) { return QString::fromUtf8(text); }
void tell(const char* message) {
    platform::MsgBox(QString::fromUtf8(message), platform::MsgButtons::Ok, QStringLiteral("ZR-Kestrix"));
}

// Returns the widget under its own type, so one expression can create, name, place and store it.
// The position is relative to the widget's parent, which must therefore be set already.
template <class W>
W* place(W* widget, const QString& name, int left, int top, int width, int height) {
    widget->setObjectName(name);
    widget->setGeometry(platform::TwipsRect(left, top, width, height));
    return widget;
}

// The boxes' places as designed (left, top, width); every box is 276 high.
constexpr int kBoxPlaces[Nameplate::kBoxCount][3] = {
    {1428, 1548, 1320}, {1428, 1932, 1320}, {1392, 2484, 792},  {2232, 2484, 480},
    {2796, 2484, 348},  {1500, 2928, 1404}, {1488, 3300, 1404}, {1500, 3672, 1404},
    {1488, 4068, 1404}, {1572, 4452, 852},  {1608, 4860, 612}};
constexpr int kBoxHeight = 276;
// The black plate behind the boxes; the boxes and their labels sit on it, placed in the window's
// twips.
constexpr int kPlateLeft = 60;
constexpr int kPlateTop = 1380;

}  // namespace

frmVirtualNameplate::frmVirtualNameplate(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmVirtualNameplate"));
    setWindowTitle(QStringLiteral("Virtual Nameplate"));
    setFixedSize(platform::Twips(kClientWidth), platform::Twips(kClientHeight));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint & ~Qt::WindowContextHelpButtonHint);
    // Must come before the first ResetNameplate: showView uses the rig number label and box, which
    // are null until build has made them.
    build();
    // As the window opens: the plate of the configuration in memory, without a message when it
    // has no nameplate text.
    ResetNameplate();
    if (GetAndSaveSettings::SettingsLoaded) {
        ReadEepromStrings();
        // The result is dropped here, so a text with too many fields also opens without a message.
        showStoredNameplate(false);
    }
}

// The plate is made first because the boxes and row labels are its children. Qt deletes all these
// widgets with their parents, so the member pointers own nothing.
void frmVirtualNameplate::build() {
    shpBackground = place(new QFrame(this), tr8("shpBackground"), kPlateLeft, kPlateTop, 3660, 3900);
    shpBackground->setStyleSheet(QStringLiteral("QFrame { background-color: black; }"));
    Image2 = place(new QLabel(tr8("TAZMEK"), this), tr8("Image2"), 240, 180, 3300, 480);
    Image2->setAlignment(Qt::AlignCenter);
    Image2->setStyleSheet(QStringLiteral("QLabel { color: white; background-color: #800000; font-weight: bold; }"));
    lblMaker = place(new QLabel(tr8("Tazmek Actuation"), this), tr8("lblMaker"), 240, 780, 3300, 300);
    lblMaker->setAlignment(Qt::AlignCenter);

    // kBoxPlaces is sized by kBoxCount, so raising the count without adding a row would give a box
    // with a zero place and width.
    for (int k = 0; k < Nameplate::kBoxCount; ++k) {
        const auto& p = kBoxPlaces[k];
        // Window twips become plate twips by subtracting the plate's corner: box 0 goes to 1428 -
        // 60 = 1368 across and 1548 - 1380 = 168 down.
        txtVNP[std::size_t(k)] = place(new QLineEdit(shpBackground), QStringLiteral("txtVNP_%1").arg(k), p[0] - kPlateLeft,
                                       p[1] - kPlateTop, p[2], kBoxHeight);
        txtVNP[std::size_t(k)]->setReadOnly(true);
        txtVNP[std::size_t(k)]->setFocusPolicy(Qt::NoFocus);  // locked: the plate is only shown
        txtVNP[std::size_t(k)]->setStyleSheet(QStringLiteral("QLineEdit { color: white; background-color: black; }"));
    }
    // This box overlaps boxes 2 and 3: it runs from 2292 to 2568 while they begin at 2484. Being
    // created later, it lies above them whenever both are visible.
    txtolddate = place(new QLineEdit(shpBackground), tr8("txtolddate"), 1428 - kPlateLeft, 2292 - kPlateTop, 1320,
                       kBoxHeight);
    txtolddate->setReadOnly(true);
    txtolddate->setFocusPolicy(Qt::NoFocus);
    // Copies the look of box 0, so it has to follow the loop that styles the boxes.
    txtolddate->setStyleSheet(txtVNP[0]->styleSheet());

    // Each row holds the address of a member pointer, so the loop below can create the label and
    // store it in its field. A new label needs a field in the class and a row here.
    struct RowLabel {
        QLabel** member;
        const char* name;
        const char* caption;
        int left, top, width;
    };
    const RowLabel rows[] = {
        {&lblSerial, "lblSerial", "Serial no.", 120, 1548, 1260},
        {&lblWiring, "lblWiring", "Wiring Diagram", 120, 1932, 1260},
        {&lblActTyp, "lblActTyp", "Actuator type", 120, 2484, 1230},
        {&lblSize, "lblSize", "size", 1392, 2220, 792},
        {&lblBase, "lblBase", "base", 2232, 2220, 540},
        {&lblcoupling, "lblcoupling", "coupling", 2796, 2220, 840},
        {&lblSpeed, "lblSpeed", "Speed", 120, 2928, 1260},
        {&lblRPM, "lblRPM", "rpm", 2940, 2928, 720},
        {&lbltorque, "lbltorque", "Torque Max", 120, 3300, 1260},
        {&lblNm, "lblNm", "Nm", 2940, 3300, 720},
        {&lblEnclosure, "lblEnclosure", "Enclosure", 120, 3672, 1260},
        {&lblVoltage, "lblVoltage", "Voltage", 120, 4068, 1260},
        {&lblDate, "lblDate", "Month/Year", 120, 4452, 1260},
        {&lblRigNo, "lblRigNo", "Rig No", 120, 4848, 1260},
        {&lblolddate, "lblolddate", "Date", 120, 2292, 1260},
    };
    for (const RowLabel& r : rows) {
        *r.member = place(new QLabel(tr8(r.caption), shpBackground), tr8(r.name), r.left - kPlateLeft,
                          r.top - kPlateTop, r.width, kBoxHeight);
        (*r.member)->setStyleSheet(QStringLiteral("QLabel { color: white; }"));
    }

    imgZR = place(new QLabel(tr8("ZR"), this), tr8("imgZR"), 1080, 5460, 1620, 1260);
    imgZRT = place(new QLabel(tr8("ZRT"), this), tr8("imgZRT"), 1080, 5460, 1620, 1260);
    for (QLabel* picture : {imgZR, imgZRT}) {
        picture->setAlignment(Qt::AlignCenter);
        picture->setFrameShape(QFrame::Box);
    }
    // Both pictures fill the same rectangle and imgZRT, made later, would cover imgZR, so it
    // starts hidden.
    imgZRT->hide();

    cmdGet = place(new QPushButton(tr8("&Get"), this), tr8("cmdGet"), 180, 7560, 1020, 420);
    cmdLoad = place(new QPushButton(tr8("&Load"), this), tr8("cmdLoad"), 1320, 7560, 1020, 420);
    cmdDone = place(new QPushButton(tr8("&Done"), this), tr8("cmdDone"), 2460, 7560, 1020, 420);
    imgHelp = place(new QLabel(tr8("?"), this), tr8("imgHelp"), 3300, 6960, 360, 360);
    imgHelp->setAlignment(Qt::AlignCenter);
    imgHelp->setFrameShape(QFrame::Box);
    imgHelp->setToolTip(tr8("Launch Help for this page"));
    connect(cmdGet, &QPushButton::clicked, this, &frmVirtualNameplate::cmdGet_Click);
    connect(cmdLoad, &QPushButton::clicked, this, &frmVirtualNameplate::cmdLoad_Click);
    connect(cmdDone, &QPushButton::clicked, this, &QDialog::accept);
}

// Positions in the view are optional: one that is absent leaves the widget where it is now, not
// where build first put it.
void frmVirtualNameplate::showView(const Nameplate::NameplateView& view) {
    Nameplate::showOnControls(*this, view);
    // The rig number row moves with the layout (window twips; the row sits on the plate).
    if (view.lblRigNoTop) lblRigNo->move(lblRigNo->x(), platform::Twips(*view.lblRigNoTop - kPlateTop));
    QLineEdit* rigBox = txtVNP[10];
    // The plate offset is taken off in twips before conversion, while x() is already in pixels and
    // must not be converted again.
    const int rigLeft = view.rigNoBoxLeft ? platform::Twips(*view.rigNoBoxLeft - kPlateLeft) : rigBox->x();
    const int rigTop = view.rigNoBoxTop ? platform::Twips(*view.rigNoBoxTop - kPlateTop) : rigBox->y();
    rigBox->move(rigLeft, rigTop);
}

void frmVirtualNameplate::ResetNameplate() {
    Nameplate::resetNameplate(view_, Nameplate::Plate::Window);
    showView(view_);
}

// The plate is redrawn before the field count is judged, so a text with too many fields still
// changes what is shown.
bool frmVirtualNameplate::ParseNameplate(const QString& text) {
    const Nameplate::Fields fields = Nameplate::parseNameplate(view_, text, Nameplate::Plate::Window);
    showView(view_);
    return !fields.tooManyFields;
}

bool frmVirtualNameplate::showStoredNameplate(bool tellWhenNone) {
    const std::optional<QString> source =
        Nameplate::nameplateSource(GetAndSaveSettings::ManufacturingData, GetAndSaveSettings::UserNotes);
    if (!source) {
        if (tellWhenNone) tell("No Maufacturing Data Available");
        // Having no text counts as success: false is kept for too many fields, so cmdLoad_Click
        // does not add a second message.
        return true;
    }
    return ParseNameplate(*source);
}

// The texts come from the image in memory, and so from wherever its bytes came from.
void frmVirtualNameplate::ReadEepromStrings() {
    ReadImageTexts(kNoManufacturingData, LinkGate::OriginOf(LinkGate::Read::EepromImage));
}

void frmVirtualNameplate::EnableButtons(bool enabled) {
    // The list type is spelled out because buttons and a label share no deducible element type.
    for (QWidget* w : std::initializer_list<QWidget*>{cmdGet, cmdLoad, cmdDone, imgHelp}) w->setEnabled(enabled);
}

void frmVirtualNameplate::cmdGet_Click() {
    if (!LinkGate::Pass()) return;
    // Qt stacks override cursors, so this call needs exactly one restore; the gate's early return
    // comes before it for that reason.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    EnableButtons(false);
    // Any result but zero is a failure, and the plate on show is then left alone. On success the
    // stored texts are used directly, without a call to ReadEepromStrings.
    if (FetchEEPROMStrings() != 0) {
        tell("Error Extracting Manufacturing Information");
    } else {
        ResetNameplate();
        showStoredNameplate(true);
    }
    EnableButtons(true);
    QApplication::restoreOverrideCursor();
}

void frmVirtualNameplate::cmdLoad_Click() {
    const QString path = ChooseUcfFile(platform::FileDialogKind::Open, language::LangText[178]);
    // A cancelled choice ends here with the message too, before the buttons are disabled, so
    // nothing has to be undone.
    if (path.isEmpty()) return tell("Error Loading Data");
    EnableButtons(false);
    const std::int16_t oldVersion = ConfigControlSettings::SettingsVersion;
    // Cleared so that the previous configuration's version cannot pass for the file's. The old
    // number is put back only when the load fails.
    ConfigControlSettings::SettingsVersion = 0;
    if (!ConfigFile::LoadConfigFile(path)) {
        // The reader has said why in its one box and changed nothing; nor does the window: the
        // plate it shows stays.
        ConfigControlSettings::SettingsVersion = oldVersion;
        EnableButtons(true);
        return;
    }
    ResetNameplate();
    SessionState::ConfigFilePath = path;
    ConfigControlSettings::UnpackEEPROMImage();
    GetAndSaveSettings::SettingsLoaded = true;
    // Has to follow the load, which replaces the image, and precede showStoredNameplate, which
    // would otherwise draw the previous texts.
    ReadEepromStrings();
    const bool fits = showStoredNameplate(true);
    // Set even when the nameplate did not fit: the configuration itself has loaded, and the
    // message below concerns only the plate.
    SessionState::ConfigFileReady = true;
    ConfigPageStore::saveConfigFilePath(path);
    if (!fits) tell("Error Loading Data");
    EnableButtons(true);
}
