#include "app/pages/options/OptionPageBase.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "app/common/ConfigControlSettings.h"
#include "app/common/EEPromDatDefs.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/common/Language.h"
#include "app/common/SessionState.h"
#include "app/common/UserDefs.h"
#include "app/common/UtilityFuncs.h"
#include "app/comms/LinkGate.h"
#include "app/links/NumberBox.h"
#include "app/config/ConfigFetch.h"
#include "app/config/ConfigFile.h"
#include "app/config/HeldConfiguration.h"
#include "app/config/OptionCardLines.h"
#include "app/config/SentIntoMemory.h"
#include "app/config/SettingsPacking.h"
#include "app/pages/configuration/ConfigPageStore.h"
#include "app/config/OptionCardCopy.h"
#include "app/pages/options/AddressBoxes.h"
#include "app/pages/options/OptionPageRules.h"
#include "app/pages/options/OptionPageWidgets.h"
#include "app/session/ClickLabel.h"
#include "app/session/HelpPages.h"
#include "app/session/StatusLine.h"
#include "app/common/FileFilters.h"
#include "platform/FileDialogs.h"
#include "platform/Fonts.h"
#include "platform/MsgBox.h"
#include "platform/Printing.h"

using namespace OptionPageWidgets;

namespace {

const QString kMainMenuLit = QStringLiteral("QLabel { color: #000080; background-color: red; font-weight: bold; }");
const QString kMainMenuPlain =
    QStringLiteral("QLabel { color: #000080; background-color: transparent; font-weight: bold; }");

QString langText(int index) { return language::LangText[std::size_t(index)]; }

}  // namespace

OptionPageBase::OptionPageBase(bool& openFlag, const Card& card, QWidget* parent)
    : PageForm(openFlag, QString::fromLatin1(card.caption), parent), ShownCard(OptionDefs::Settings), card_(card) {
    setObjectName(QString::fromLatin1(card.formName));
    setFixedSize(platform::Twips(kFormWidth), platform::Twips(kFormHeight));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setMouseTracking(true);

    lblZRConfHeader = label(this, QStringLiteral("lblZRConfHeader"), QString::fromLatin1(card.header), 0, 0,
                            kFormWidth, 480);
    lblZRConfHeader->setFont(platform::FormFont(QStringLiteral("Arial"), 14, true));
    lblZRConfHeader->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblZRConfHeader->setIndent(platform::Twips(240));
    lblZRConfHeader->setStyleSheet(QStringLiteral("QLabel { color: white; background-color: #C00000; }"));
    lblAlert = label(this, QStringLiteral("lblAlert"), QString(), 120, 60, 6600, 360);
    lblAlert->setFont(platform::FormFont(QStringLiteral("Arial"), 10, true));
    lblAlert->setAlignment(Qt::AlignCenter);
    lblAlert->setStyleSheet(QStringLiteral("QLabel { color: yellow; background-color: transparent; }"));
    // A long status (a file's name with a card it gave none of) wraps onto a second line within
    // the header band, which reaches as far as the card's name at its right end leaves free.
    const int headerCaptionLeft = lblZRConfHeader->width() - lblZRConfHeader->indent() -
                                  lblZRConfHeader->fontMetrics().horizontalAdvance(lblZRConfHeader->text());
    const QRect design = lblAlert->geometry();
    StatusLine::WrapWithin(lblAlert, QRect(design.left(), 0, headerCaptionLeft - platform::Twips(240) - design.left(),
                                           lblZRConfHeader->height()));
    StatusLine::ClearOnNewLink(lblAlert);

    cmdLoad = button(this, QStringLiteral("cmdLoad"), QStringLiteral("&Load"), 120, 720, 1575, 495);
    cmdSave = button(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"), 120, 1320, 1575, 495);
    cmdGetFromZR = button(this, QStringLiteral("cmdGetFromZR"), QStringLiteral("&Get Settings"), 120, 1920, 1575, 495);
    cmdSendToZR = button(this, QStringLiteral("cmdSendToZR"), QStringLiteral("Sen&d Settings"), 120, 2520, 1575, 495);
    cmdPrintScreen =
        button(this, QStringLiteral("cmdPrintScreen"), QStringLiteral("&Print Screen"), 120, 3120, 1575, 495);

    imgHelp = place(new ClickLabel(QStringLiteral("?"), this), QStringLiteral("imgHelp"), 600, 3840, 480, 480);
    imgHelp->setFont(platform::FormFont(QStringLiteral("Arial"), 18, true));
    imgHelp->setAlignment(Qt::AlignCenter);
    imgHelp->setToolTip(QStringLiteral("Launch Help for this page"));
    imgHelp->setCursor(Qt::PointingHandCursor);
    imgHelp->setVisible(card.helpShown);

    shpHotSquare = place(new QFrame(this), QStringLiteral("shpHotSquare"), 120, 6300, 720, 720);
    shpHotSquare->setStyleSheet(QStringLiteral("QFrame { background-color: yellow; }"));
    shpHotSquare->hide();
    imgMainMenu = place(new ClickLabel(QString(QChar(0x25C4)), this), QStringLiteral("imgMainMenu"), 180, 6360, 600,
                        600);
    imgMainMenu->setFont(platform::FormFont(QStringLiteral("Arial"), 24, true));
    imgMainMenu->setAlignment(Qt::AlignCenter);
    imgMainMenu->setStyleSheet(QStringLiteral("QLabel { color: #C00000; }"));
    imgMainMenu->setCursor(Qt::PointingHandCursor);
    lblMain = place(new ClickLabel(QStringLiteral("Main Menu"), this), QStringLiteral("lblMain"), 960, 6540, 1080, 300);
    lblMain->setAlignment(Qt::AlignCenter);
    lblMain->setStyleSheet(kMainMenuPlain);
    lblMain->setCursor(Qt::PointingHandCursor);

    connect(cmdLoad, &QPushButton::clicked, this, &OptionPageBase::cmdLoad_Click);
    connect(cmdSave, &QPushButton::clicked, this, &OptionPageBase::cmdSave_Click);
    connect(cmdGetFromZR, &QPushButton::clicked, this, &OptionPageBase::cmdGetFromZR_Click);
    connect(cmdSendToZR, &QPushButton::clicked, this, [this] { cmdSendToZR_Click(); });
    connect(cmdPrintScreen, &QPushButton::clicked, this, &OptionPageBase::cmdPrintScreen_Click);
    connect(imgHelp, &ClickLabel::clicked, this, &OptionPageBase::imgHelp_Click);
    connect(imgMainMenu, &ClickLabel::clicked, this, &OptionPageBase::imgMainMenu_Click);
    connect(lblMain, &ClickLabel::clicked, this, &OptionPageBase::imgMainMenu_Click);
    connect(imgMainMenu, &ClickLabel::mouseMoved, this, [this] { lightMainMenu(true); });
    connect(lblMain, &ClickLabel::mouseMoved, this, [this] { lightMainMenu(true); });
    for (ClickLabel* link : {imgMainMenu, lblMain}) connect(link, &ClickLabel::left, this, [this] { lightMainMenu(false); });
    // A Send refused for values not read over the link now up names these, as they read.
    Shown.ReadBy({cmdGetFromZR, cmdLoad});
}

OptionPageBase::~OptionPageBase() {
    if (busy_) QApplication::restoreOverrideCursor();
    // Closing the window takes the focus from a box, whose handlers would then run on a page
    // that is half gone: the boxes stop reporting first.
    for (QLineEdit* box : findChildren<QLineEdit*>()) box->disconnect();
}

void OptionPageBase::BuildAuxInputs(int left, int top, int width, int height) {
    fraAuxInputs = frame(this, QStringLiteral("fraAuxInputs"), QStringLiteral("Setup Auxillary Inputs"), left, top,
                         width, height);
    for (int n = 1; n <= OptionPageRules::kAuxInputs; ++n) {
        const int rowTop = 300 + (n - 1) * 420;
        // The lists take all the frame's width the captions leave, so that an item such as
        // "Close on closing contact" shows whole in the narrowest frame.
        label(fraAuxInputs, QStringLiteral("lblAux%1").arg(n), QStringLiteral("Aux%1:").arg(n), 60, rowTop + 30, 450);
        QComboBox* list = dropDownList(fraAuxInputs, QStringLiteral("cbAux%1Input").arg(n), 510, rowTop, width - 555);
        cbAuxInput[std::size_t(n - 1)] = list;
        connect(list, &QComboBox::currentIndexChanged, this, [this, n] { cbAuxInput_Click(n); });
    }
    const int labelsTop = 300 + 4 * 420 + 60;
    label(fraAuxInputs, QStringLiteral("lblBinary"), QStringLiteral("Binary"), 120, labelsTop, 600);
    lblAuxBin = label(fraAuxInputs, QStringLiteral("lblAuxBin"), QStringLiteral("11111111"), 720, labelsTop, 1020);
    label(fraAuxInputs, QStringLiteral("lblHex"), QStringLiteral("Hex"), 1860, labelsTop, 420);
    lblAuxHex = label(fraAuxInputs, QStringLiteral("lblAuxHex"), QStringLiteral("FF"), 2340, labelsTop, 480);
}

void OptionPageBase::BuildLossOfComms(int left, int top, int width, int height, int positionTop) {
    fraLossComms = frame(this, QStringLiteral("fraLossComms"), QStringLiteral("Loss of Bus Comms"), left, top, width,
                         height);
    label(fraLossComms, QStringLiteral("lblAction"), QStringLiteral("Action:"), 120, 300, 1200);
    cboSigLoss = dropDownList(fraLossComms, QStringLiteral("cboSigLoss"), 120, 540, width - 240);
    const SliderRow timeout =
        sliderRow(fraLossComms, width, 960, {"Timeout:", "hsbTimeout", "lblTimeout", 255, 10, 0, "0s", "0s", "255s"});
    const SliderRow position = sliderRow(fraLossComms, width, positionTop,
                                         {"Position", "hsbPosition", "lblPosition", 100, 10, 0, "0%", "0%", "100%"});
    std::tie(hsbTimeout, lblTimeout) = std::pair(timeout.bar, timeout.value);
    std::tie(hsbPosition, lblPosition) = std::pair(position.bar, position.value);
}

void OptionPageBase::BuildLimitedRange(int left, int top, int width, int height) {
    fraLimRangePos = frame(this, QStringLiteral("fraLimRangePos"), QStringLiteral("Limited range positioning"), left,
                           top, width, height);
    const SliderRow low =
        sliderRow(fraLimRangePos, width, 300, {"Low-Point:", "hsbPLowSet", "lblPLowSet", 100, 1, 0, "0%", "0%", "100%"});
    const SliderRow high = sliderRow(fraLimRangePos, width, 300 + kSliderRowPitch,
                                     {"High-Point:", "hsbPHighSet", "lblPHighSet", 100, 1, 100, "100%", "0%", "100%"});
    std::tie(hsbPLowSet, lblPLowSet) = std::pair(low.bar, low.value);
    std::tie(hsbPHighSet, lblPHighSet) = std::pair(high.bar, high.value);
}

void OptionPageBase::BuildEsdChoice(int left, int top, int width, int height) {
    fraESDDis = frame(this, QStringLiteral("fraESDDis"), QStringLiteral("ESD/D4 Disable bus control"), left, top, width,
                      height);
    optChannel[0] =
        option(fraESDDis, QStringLiteral("optChannel_0"), QStringLiteral("D4 is ESD function"), 120, 300, width - 240);
    optChannel[1] = option(fraESDDis, QStringLiteral("optChannel_1"), QStringLiteral("D4 is disable bus function"),
                           120, 600, width - 240);
}

void OptionPageBase::BuildActuatorResponse(int left, int top, int width, int height,
                                           const std::vector<SliderSpec>& rows, QWidget* parent) {
    fraResponse = frame(parent ? parent : this, QStringLiteral("fraResponse"), QStringLiteral("Actuator Response"), left, top, width,
                        height);
    const std::pair<const char*, std::pair<QScrollBar**, QLabel**>> members[] = {
        {"hsbDeadband", {&hsbDeadband, &lblDeadband}},       {"hsbMIT", {&hsbMIT, &lblMIT}},
        {"hsbHyst", {&hsbHyst, &lblHysteresis}},             {"hsbSloMoRange", {&hsbSloMoRange, &lblSloModeRange}},
        {"hsbJamTimer", {&hsbJamTimer, &lblJamTimer}},       {"hsbMoveDetector", {&hsbMoveDetector, &lblMoveDetector}},
        {"hsbWatchdog", {&hsbWatchdog, &lblWatchdog}},
    };
    int rowTop = 300;
    for (const SliderSpec& spec : rows) {
        const SliderRow row = sliderRow(fraResponse, width, rowTop, spec);
        rowTop += kSliderRowPitch;
        for (const auto& [name, member] : members) {
            if (qstrcmp(name, spec.barName) != 0) continue;
            *member.first = row.bar;
            *member.second = row.value;
        }
    }
}

void OptionPageBase::ConnectSlider(QScrollBar* bar, QLabel* text, std::function<QString(int)> format,
                                   std::function<void(int)> store) {
    connect(bar, &QScrollBar::valueChanged, this, [this, text, format, store](int v) {
        store(v);
        text->setText(format(v));
        ShowSettingsChanged();
    });
}

void OptionPageBase::ConnectCardSlider(QScrollBar* bar, QLabel* text, std::function<QString(int)> format,
                                       std::function<void(OptionCardSettings&, int)> edit) {
    ConnectSlider(bar, text, std::move(format),
                  [this, edit](int v) { EditCard([&edit, v](OptionCardSettings& s) { edit(s, v); }); });
}

std::uint8_t& OptionPageBase::auxMask() { return OptionDefs::Settings.*(card_.auxMask); }

// --- What the page shows of its card ---

void OptionPageBase::EditCard(const std::function<void(OptionCardSettings&)>& edit) {
    edit(OptionDefs::Settings);
    edit(ShownCard);
}

void OptionPageBase::CollectShownCard() {
    OptionCardCopy::CopyCard(card_.kind, ShownCard, OptionDefs::Settings);
    LinkGate::NoteCardRead(card_.kind, Shown.origin());
}

void OptionPageBase::collectKeepingStamp() {
    const LinkGate::Origin stampBefore = LinkGate::OriginOfCard(card_.kind);
    CollectShownSettings();
    LinkGate::NoteCardRead(card_.kind, stampBefore);
}

OptionCardSettings OptionPageBase::SettingsToSend(const std::function<void()>& first) {
    OptionCardSettings shown;
    held_.Within([&] {
        if (first) first();
        collectKeepingStamp();
        shown = OptionDefs::Settings;
    });
    return shown;
}

void OptionPageBase::TakeSent(int channel, const std::function<void(OptionCardSettings&)>& written,
                              const std::function<void(EEPromDatDefs::Image&)>& outsideCard) {
    // The card's registers count only where its settings are read from: a write elsewhere is not
    // what a read of the card gives.
    const bool cardTaken = written && OptionPageRules::ReadGivesChannel(card_.kind, channel, OptionCards::FoundSlots());
    SentIntoMemory::Taken taken;
    taken.bytes = outsideCard;
    if (cardTaken) {
        taken.card = card_.kind;
        taken.cardSettings = written;
    }
    SentIntoMemory::Take(taken);
    // The page's configuration takes the card's settings while it is this actuator's as read over
    // this link. (Its Save files the page's card, and the positioner's sense, as the page shows
    // them.)
    if (cardTaken && !held_.holdsNone && held_.origin == LinkGate::Origin::ThisLink()) written(held_.options);
}

bool OptionPageBase::cardInFile() const { return OptionCardLines::FileHoldsCard(card_.kind, held_.options); }

bool OptionPageBase::PassToSave() const {
    // The page files its card as it holds it (ShownCard): a value its fill left out goes as it
    // was read, so the Save writes none of the controls left out (the window stands for what it
    // writes). The configuration it goes into is the one the page's fill came with.
    return Shown.PassToSaveInto(held_, {this});
}

// --- Load ---

void OptionPageBase::Form_Load() {
    SetDefaultHelpFolder();
    Loading = true;
    AuxFilling = true;
    ListFilling = true;
    // The page's type-dependent controls follow the session's type as it changes (Log In, Log
    // Out, the wizard mode); what the page withholds stays greyed whatever the type opens.
    ApplyUserAccess();
    UserDefs::FollowSessionType(this, [this] {
        ApplyUserAccess();
        withheld_.KeepWithheld();
    });
    PrepareLoad();
    FillPageLists();
    if (fraAuxInputs) {
        for (int n = 1; n <= OptionPageRules::kAuxInputs; ++n) {
            QComboBox* list = cbAuxInput[std::size_t(n - 1)];
            list->clear();
            list->addItems(OptionPageRules::AuxInputItems(n));
            list->setCurrentIndex(OptionPageRules::kAuxDefaultIndex);
        }
    }
    withheld_.TakeStartValues(settingControls());
    // A value a fill could not show counts again once the user chooses one where it would show.
    for (QWidget* control : settingControls()) {
        Shown.ChosenIn(control);
        for (QWidget* other : WithheldControls::ShownWithOf(control)) Shown.ChosenIn(other, control);
    }
    fillStamped([this] { return ShowStartValues(); });
    AuxFilling = false;
    ListFilling = false;
    // The settings in memory shown once more: still the load, so still no settings-changed notice
    // (nothing has been touched yet) and no warning meant for a change the user makes.
    if (GetAndSaveSettings::SettingsLoaded && card_.refillAfterLoad) {
        fillStamped([this] {
            ShowCardSettings();
            return LinkGate::OriginOfCard(card_.kind);
        });
        // Opened after another window's Get or Load: each value the page could not show is named.
        if (Shown.CardsGiven() && !Shown.CardNotFitted() && !Shown.Whole()) lblAlert->setText(FillOutcome(QString()));
    }
    Loading = false;
}

bool OptionPageBase::ShowInRange(QScrollBar* bar, int value, const QString& name) {
    if (setIfInRange(bar, value)) return true;
    NoteFillLeftOut(bar, name, QString::number(value));
    return false;
}

bool OptionPageBase::ShowInRange(QScrollBar* bar, int value) {
    const auto* caption = bar->parentWidget()->findChild<QLabel*>(bar->objectName() + QStringLiteral("_Caption"));
    QString name = caption ? caption->text().trimmed() : bar->objectName();
    if (name.endsWith(QLatin1Char(':'))) name.chop(1);
    return ShowInRange(bar, value, name);
}

bool OptionPageBase::ShowAddressInRange(AddressBoxes& boxes, QLineEdit* decimal, int address) {
    if (boxes.ShowIfInRange(address)) return true;
    NoteFillLeftOut(decimal, QStringLiteral("Address"), QString::number(address));
    return false;
}

bool OptionPageBase::ShowListEntry(QComboBox* list, int index, const QString& name, int read) {
    if (index >= 0 && index < list->count()) {
        list->setCurrentIndex(index);
        return true;
    }
    NoteFillLeftOut(list, name, QString::number(read));
    return false;
}

QString OptionPageBase::FillOutcome(const QString& done) const {
    return done.isEmpty() ? Shown.ToldWithSource(done) : Shown.Told(done);
}

void OptionPageBase::fillStamped(const std::function<LinkGate::Origin()>& fill) {
    // The fill shows the settings variables, and its controls' handlers may store back into them.
    ShownCard = OptionDefs::Settings;
    // Loaded (here or in another window) from a file whose line of this card could not be read,
    // or that holds none, the variables hold no settings of that file (only what an earlier read
    // or file left): the page shows none of them, and sends, writes and files none until a Get or
    // a file with the card's line fills it.
    const bool given = Shown.NoteCardOfMemory(card_.kind);
    LinkGate::Origin origin;
    if (given) {
        withheld_.Release();
        // What the session's type keeps from the user stays so, whatever was withheld.
        ApplyUserAccess();
        origin = fill();
        // The sliders' value labels follow the fill; what their handlers store again is the
        // fill's, and memory keeps it as the fill left it.
        const OptionCardSettings filled = OptionDefs::Settings;
        const bool loading = std::exchange(Loading, true);
        withheld_.Retell();
        Loading = loading;
        OptionDefs::Settings = filled;
    } else {
        withheld_.Withhold(settingControls());
        // What the monitor read is of a card the page no longer shows (an earlier link's, or the
        // card a file holds none of): back to what the page showed as it opened.
        ClearMonitor();
        // Laid out as a page showing no card, whatever fill ran before (none, when it first opens so).
        ArrangeShowingNoCard();
    }
    ShownCard = OptionDefs::Settings;
    Shown.FilledWith(origin);
    // A value the fill left out shows nothing where the user would choose it.
    for (const ShownOrigin::LeftOut& value : Shown.leftOut())
        if (auto* control = qobject_cast<QWidget*>(const_cast<QObject*>(value.control))) withheld_.ShowNothingOn(control);
    held_ = HeldConfiguration::FromMemory(LinkGate::OriginOf(LinkGate::Read::Settings));
    if (!given) lblAlert->setText(Shown.Told(QString()));
}

QList<QWidget*> OptionPageBase::settingControls() const {
    QList<QWidget*> controls{cboSigLoss,    hsbTimeout,  lblTimeout,  hsbPosition,     lblPosition,     hsbPLowSet,
                             lblPLowSet,    hsbPHighSet, lblPHighSet, optChannel[0],   optChannel[1],   hsbDeadband,
                             hsbMIT,        hsbHyst,     hsbSloMoRange, hsbJamTimer,   hsbMoveDetector, hsbWatchdog,
                             lblDeadband,   lblMIT,      lblHysteresis, lblSloModeRange, lblJamTimer,   lblMoveDetector,
                             lblWatchdog,   lblAuxBin,   lblAuxHex};
    if (fraAuxInputs)
        for (QComboBox* list : cbAuxInput) controls << list;
    controls << PageSettingControls();
    controls.removeAll(nullptr);
    return controls;
}

// --- Alert line and aux-input editor ---

void OptionPageBase::ShowSettingsChanged() {
    const QString notice = langText(316);
    if (lblAlert->text() != notice && !Loading) lblAlert->setText(notice);
}

void OptionPageBase::ShowAuxInputByte(std::uint8_t mask) {
    if (!lblAuxBin) return;
    lblAuxBin->setText(UtilityFuncs::ByteToBinary(mask));
    lblAuxHex->setText(UtilityFuncs::FormatHexByte(mask));
}

void OptionPageBase::cbAuxInput_Click(int input) {
    if (AuxFilling || !card_.auxMask) return;
    ShowSettingsChanged();
    const int index = cbAuxInput[std::size_t(input - 1)]->currentIndex();
    if (index < 0) return;
    const auto mask = card_.auxMask;
    EditCard([mask, input, index](OptionCardSettings& s) { s.*mask = OptionPageRules::AuxMaskWithIndex(s.*mask, input, index); });
    ShowAuxInputByte(ShownCard.*mask);
}

void OptionPageBase::ShowAuxInputs() {
    if (!fraAuxInputs || !card_.auxMask) return;
    AuxFilling = true;
    for (int n = 1; n <= OptionPageRules::kAuxInputs; ++n)
        cbAuxInput[std::size_t(n - 1)]->setCurrentIndex(OptionPageRules::AuxListIndex(auxMask(), n));
    AuxFilling = false;
    ShowAuxInputByte(auxMask());
}

// --- Busy switch and channel ---

int OptionPageBase::WriteChannel() const {
    return OptionPageRules::WriteChannel(card_.kind, OptionCards::FoundSlots());
}

bool OptionPageBase::PassToWriteCard(int channel, const QString& refused) const {
    return Shown.PassToWriteCard(card_.kind, channel, refused);
}

bool OptionPageBase::PassToMonitorCard() const { return Shown.PassToMonitorCard(card_.kind, WriteChannel()); }

void OptionPageBase::SetControlsEnabled(bool enabled, Qt::CursorShape busyCursor) {
    QList<QWidget*> controls{cmdGetFromZR, cmdSendToZR, imgMainMenu, lblMain};
    if (fraAuxInputs) controls << fraAuxInputs;
    controls << BusyFrames();
    for (QWidget* w : controls) w->setEnabled(enabled);
    if (enabled == busy_) {
        if (enabled)
            QApplication::restoreOverrideCursor();
        else
            QApplication::setOverrideCursor(busyCursor);
        busy_ = !enabled;
    }
}

// --- Get Settings ---

void OptionPageBase::cmdGetFromZR_Click() {
    if (busy_ || !LinkGate::Pass()) return;
    lblAlert->setText(QStringLiteral("Requesting Data From ZR..."));
    SetControlsEnabled(false);
    const std::int16_t result = FetchActuatorConfig();
    // The fetch read this kind of card when the probe found it: never the other kind of
    // Modbus-type module, whose registers are not this card's settings. Without one nothing is
    // refilled, and what an earlier actuator's read or file left is shown as none (fillStamped).
    const bool fitted = OptionPageRules::CardFitted(card_.kind, OptionCards::FoundSlots());
    if (result == ConfigFetchResult::Success && (fitted || ShownOrigin::CardNotFoundOverThisLink(card_.kind))) fillStamped([this] {
        ShowFetchedSettings();
        return LinkGate::OriginOfCard(card_.kind);
    });
    SetControlsEnabled(true);
    lblAlert->setText(result == ConfigFetchResult::Success && !fitted ? OptionPageRules::NotFittedAlert() : FetchAlert(result));
}

QString OptionPageBase::FetchAlert(std::int16_t fetchResult) const {
    const QString alert = OptionPageRules::GetSettingsAlert(fetchResult);
    return fetchResult == ConfigFetchResult::Success ? FillOutcome(alert) : alert;
}

QString OptionPageBase::LoadedAlert(const QString& fileTitle) const {
    return FillOutcome(langText(195) + QLatin1Char(' ') + fileTitle);
}

// --- Save and Load ---

void OptionPageBase::cmdSave_Click() {
    // A card the configuration was loaded without is named first: no value of a box counts then.
    if (!Shown.PassCardGiven(true)) return;
    // A file holds the settings of the cards its configuration goes with: without this page's
    // card the configuration the page holds would file none of what the page shows.
    if (!cardInFile()) {
        LinkGate::RefuseSend(OptionPageRules::NoCardInFileText(card_.kind, Shown.ReadCommandsText()));
        return;
    }
    if (!NumberBox::AllAccepted(this, cmdSave) || !PassToSave()) return;
    const QString path = platform::ShowFileDialog(
        {platform::FileDialogKind::Save, langText(198), FileFilters::Ucf, ConfigPageStore::loadConfigFilePath()});
    if (path.isEmpty()) {
        lblAlert->setText(QStringLiteral("No File Selected"));
        return;
    }
    lblAlert->setText(langText(199));
    SessionState::ConfigFilePath = path;
    ConfigPageStore::saveConfigFilePath(path);
    // The page's card as it shows it goes into the configuration its fill came with; memory is
    // left as it was, whatever the outcome (the card's stamp included).
    const HeldConfigurationSave::Result saved =
        HeldConfigurationSave::Write(held_, [this] { collectKeepingStamp(); }, path);
    if (saved.outcome == HeldConfigurationSave::Outcome::DoesNotFit)
        platform::MsgBox(HeldConfigurationSave::DoesNotFitText(saved.field),
                         platform::MsgButtons::Ok, QStringLiteral("ZR-Kestrix"), platform::MsgIcon::Critical);
    // The writer has told the user why a save failed; the alert line says that it did.
    lblAlert->setText(saved ? QStringLiteral("File Saved") : QStringLiteral("File Not Saved"));
}

void OptionPageBase::cmdLoad_Click() {
    const QString path = platform::ShowFileDialog(
        {platform::FileDialogKind::Open, langText(178), FileFilters::Ucf, ConfigPageStore::loadConfigFilePath()});
    const QString notLoaded = card_.loadFailureTexts ? langText(197) : QStringLiteral("No File Loaded");
    if (path.isEmpty()) {
        if (card_.loadFailureTexts) platform::MsgBox(langText(196), platform::MsgButtons::Ok, QStringLiteral("ZR-Kestrix"));
        lblAlert->setText(notLoaded);
        return;
    }
    const QString title = QFileInfo(path).fileName();
    lblAlert->setText(langText(194));
    const std::int16_t versionBefore = ConfigControlSettings::SettingsVersion;
    ConfigControlSettings::SettingsVersion = 0;
    if (!ConfigFile::LoadConfigFile(false, path)) {
        // The reader has shown why in its one box and changed nothing; nor does the page.
        ConfigControlSettings::SettingsVersion = versionBefore;
        lblAlert->setText(notLoaded);
        return;
    }
    SessionState::ConfigFilePath = path;
    ConfigControlSettings::UnpackEEPROMImage();
    GetAndSaveSettings::SettingsLoaded = true;
    GlobalsAndDefs::MainSoftwareType = ConfigControlSettings::SettingsVersion;
    // A file the user chose during this link, when it held this card's line; a file that holds
    // none, or whose line could not be read, shows none of the card (nothing that an earlier read
    // or file left in memory stands in for it).
    fillStamped([this] {
        ShowLoadedSettings();
        return LinkGate::OriginOfCard(card_.kind);
    });
    ConfigPageStore::saveConfigFilePath(path);
    // A file that gave none of this card says so beside the load, naming the file (the page's
    // own text tells of a fill, which did not run).
    lblAlert->setText(Shown.CardsGiven() ? LoadedAlert(title) : Shown.Told(langText(195) + QLatin1Char(' ') + title));
}

// --- Print Screen, Help, Main Menu ---

void OptionPageBase::cmdPrintScreen_Click() {
    using namespace platform;
    const QString question = card_.printQuestion ? QString::fromLatin1(card_.printQuestion)
                                                 : QStringLiteral("Print window to default windows printer?");
    const QString failure = card_.printError ? QString::fromLatin1(card_.printError)
                                             : QStringLiteral("Error: the form can't be printed.");
    const MsgResult go = card_.printAsksOkCancel ? MsgResult::Ok : MsgResult::Yes;
    if (MsgBox(question, card_.printAsksOkCancel ? MsgButtons::OkCancel : MsgButtons::YesNo, QStringLiteral("Print Window?"),
               MsgIcon::Question, 1) != go)
        return;
    QPrinter printer(QPrinter::HighResolution);
    if (!ChoosePrinter(printer, windowTitle(), this)) return;
    if (!PrintWindowImage(printer, *this))
        MsgBox(failure, MsgButtons::Ok, QStringLiteral("ZR-Kestrix"));
}

void OptionPageBase::imgHelp_Click() {
    if (card_.helpShown) ShowHelpPage(QString::fromLatin1(card_.helpFile));
}

void OptionPageBase::imgMainMenu_Click() {
    if (busy_) return;
    ShowMainMenu();
}

void OptionPageBase::lightMainMenu(bool lit) {
    shpHotSquare->setVisible(lit);
    lblMain->setStyleSheet(lit ? kMainMenuLit : kMainMenuPlain);
}

void OptionPageBase::mouseMoveEvent(QMouseEvent* event) {
    if (shpHotSquare->isVisible()) lightMainMenu(false);
    PageForm::mouseMoveEvent(event);
}
