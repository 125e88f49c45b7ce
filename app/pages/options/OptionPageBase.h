#pragma once
#include <QList>
#include <array>
#include <cstdint>

#include "app/common/OptionDefs.h"
#include "app/config/HeldConfiguration.h"
#include "app/pages/ShownOrigin.h"
#include "app/pages/WithheldControls.h"
#include "app/session/PageForm.h"

#include <functional>
#include <vector>

class AddressBoxes;
class ClickLabel;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMouseEvent;
class QPushButton;
class QRadioButton;
class QScrollBar;
namespace OptionPageWidgets {
struct SliderSpec;
}

// What every option-card page has: the header and alert line, the Main Menu image with its hover
// square, Help, the file and print buttons, Get and Send, the busy switch and, on cards with
// auxiliary inputs, the aux-input editor. A card page adds its controls, its fill
// (ShowCardSettings), its lists and its Send Settings.
//
// The page shows and edits the card's settings variables in OptionDefs::Settings; Get Settings
// and Load renew them (for every card they read) and refill this page only. A configuration
// file that gives none of this card (no line of it, or one that could not be read) fills the page
// with nothing: every setting control empty and greyed, the alert line saying so, and Send, Save
// and every command writing into the card refused naming the file or its line. Shown keeps which
// link the values on the page came over, taken from the stamp of this card's settings (a Get or a
// Load that did not read this card leaves them an earlier link's); a Send (or a command that
// writes shown values) asks the gate with it, so a read in another window never lets this page's
// values through, and asks that this kind of card is in the slot it writes to. What the page
// shows of its card is kept as well (ShownCard): a Send or Save takes the card's settings from
// there, not from variables that another window's read or load has renewed since.
//
// Flags: while Loading is set the settings-changed notice stays off; while AuxFilling is set the
// aux lists store nothing; while ListFilling is set the page's own list handlers store nothing.
class OptionPageBase : public PageForm {
    Q_OBJECT
public:
    struct Card {
        const char* formName;       // objectName of the window
        const char* header;         // text of the header band
        const char* caption;        // window caption
        OptionCards::Kind kind;     // the card the page shows and writes
        const char* helpFile;       // the page's help file
        bool helpShown;             // false: the help image stays hidden
        std::uint8_t OptionCardSettings::*auxMask;  // the aux-input byte; nullptr: no aux editor
        // Print Screen's question and error text; nullptr: the common texts.
        const char* printQuestion = nullptr;
        const char* printError = nullptr;
        // false: the load shows its start values only, not the configuration in memory once more.
        bool refillAfterLoad = true;
        // true: Print Screen asks with OK and Cancel (Cancel preselected) instead of Yes and No.
        bool printAsksOkCancel = false;
        // true: a cancelled Load is told in a box of text 196, and any failed Load leaves text 197
        // in the alert line instead of "No File Loaded".
        bool loadFailureTexts = false;
    };

    static constexpr int kFormWidth = 11940;
    static constexpr int kFormHeight = 7215;

    OptionPageBase(bool& openFlag, const Card& card, QWidget* parent = nullptr);
    ~OptionPageBase() override;

    QLabel* lblAlert = nullptr;
    QLabel* lblZRConfHeader = nullptr;
    ClickLabel* imgMainMenu = nullptr;
    ClickLabel* lblMain = nullptr;
    QFrame* shpHotSquare = nullptr;
    ClickLabel* imgHelp = nullptr;
    QPushButton* cmdLoad = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdGetFromZR = nullptr;
    QPushButton* cmdSendToZR = nullptr;
    QPushButton* cmdPrintScreen = nullptr;

    // The aux-input editor (only on cards that have the byte).
    QGroupBox* fraAuxInputs = nullptr;
    std::array<QComboBox*, 4> cbAuxInput{};  // cbAux1Input .. cbAux4Input
    QLabel* lblAuxBin = nullptr;
    QLabel* lblAuxHex = nullptr;

    // Frames that the fieldbus cards share (built by the pages that have them).
    QGroupBox* fraLossComms = nullptr;  // "Loss of Bus Comms": action, time-out, position
    QComboBox* cboSigLoss = nullptr;
    QScrollBar* hsbTimeout = nullptr;
    QLabel* lblTimeout = nullptr;
    QScrollBar* hsbPosition = nullptr;
    QLabel* lblPosition = nullptr;
    QGroupBox* fraLimRangePos = nullptr;  // "Limited range positioning": low and high point
    QScrollBar* hsbPLowSet = nullptr;
    QLabel* lblPLowSet = nullptr;
    QScrollBar* hsbPHighSet = nullptr;
    QLabel* lblPHighSet = nullptr;
    QGroupBox* fraESDDis = nullptr;  // "ESD/D4 Disable bus control": the function of input D4
    std::array<QRadioButton*, 2> optChannel{};
    // The "Actuator Response" frame and the sliders it may hold (each page builds the rows it has;
    // the two-wire network page keeps its own "Position Settings" frame here).
    QGroupBox* fraResponse = nullptr;
    QScrollBar* hsbDeadband = nullptr;
    QScrollBar* hsbMIT = nullptr;
    QScrollBar* hsbHyst = nullptr;
    QScrollBar* hsbSloMoRange = nullptr;
    QScrollBar* hsbJamTimer = nullptr;
    QScrollBar* hsbMoveDetector = nullptr;
    QScrollBar* hsbWatchdog = nullptr;
    QLabel* lblDeadband = nullptr;
    QLabel* lblMIT = nullptr;
    QLabel* lblHysteresis = nullptr;
    QLabel* lblSloModeRange = nullptr;
    QLabel* lblJamTimer = nullptr;
    QLabel* lblMoveDetector = nullptr;
    QLabel* lblWatchdog = nullptr;

    // The common handlers.
    void cmdGetFromZR_Click();
    void cmdSave_Click();
    void cmdLoad_Click();
    void cmdPrintScreen_Click();
    void imgHelp_Click();
    void imgMainMenu_Click();
    void cbAuxInput_Click(int input);  // input 1-4
    virtual void cmdSendToZR_Click() = 0;

    // The settings-changed notice: every edit handler of the page calls it.
    void ShowSettingsChanged();
    // lblAuxBin and lblAuxHex from the byte.
    void ShowAuxInputByte(std::uint8_t mask);
    // The kind of card the page shows and writes.
    OptionCards::Kind CardKind() const { return card_.kind; }
    // The channel this page writes on (and reads on itself).
    int WriteChannel() const;
    // The gate of a command that writes to this page's card on `channel` what the page does not
    // show (a calibration, a test command): first, the page's card given (a page filled from a
    // file whose line of the card could not be read, or that holds none, writes nothing into the
    // card: one message naming the line or the file, ShownOrigin::PassCardGiven, which
    // PassToSendShown asks first as well);
    // then the link, and this kind of card found there over the link now up (one message naming
    // what is there when not). `refused`: what was not done, as for LinkGate::PassToWriteCard.
    bool PassToWriteCard(int channel, const QString& refused = {}) const;
    // The gate of the page's monitor (Run), which polls the card on WriteChannel(): a page that
    // shows none of its card, or whose slot holds another kind of card over this link, starts
    // none (one message, as ShownOrigin::PassToMonitorCard gives it).
    bool PassToMonitorCard() const;
    // The gate of a command that writes values the page shows to its card: the values shown
    // filled over this link, and the card found on `channel` (WriteChannel() when not given).
    // `sent`: the controls the command writes, as for ShownOrigin::PassToSend (empty: all shown).
    bool PassToSendShown(int channel, std::initializer_list<const QObject*> sent = {}) const {
        return Shown.PassToSendCard(card_.kind, channel, sent);
    }
    bool PassToSendShown(std::initializer_list<const QObject*> sent = {}) const { return PassToSendShown(WriteChannel(), sent); }
    // The busy switch: false disables Get, Send, the setting frames and the Main Menu for one
    // actuator operation (hourglass pointer); true enables them again.
    // busyCursor: the pointer while disabled.
    void SetControlsEnabled(bool enabled, Qt::CursorShape busyCursor = Qt::WaitCursor);
    bool Busy() const { return busy_; }

    // A Save may file what the page shows into the configuration its fill came with (held_): one
    // message and false when the values shown came with another (ShownOrigin::PassToSaveInto) or
    // a value the fill left out would be filed. (A Save whose file would hold none of it, that
    // configuration having no card of this kind, is refused before.) A log-in that reads nothing
    // refuses nothing: the page's values and configuration are what they were.
    bool PassToSave() const;
    // Whether a configuration file saved now holds this page's card (the cards the configuration
    // the page holds came with).
    bool cardInFile() const;

protected:
    bool Loading = false;
    bool AuxFilling = false;
    bool ListFilling = false;
    // Which link the values on the page came over.
    ShownOrigin Shown;
    // The configuration the page's last fill came with (its Get, its Load, or the settings in
    // memory it opened with): a Save files the page's card within it, joined with nothing another
    // window, Control Options or a log-in has read or loaded since.
    HeldConfiguration held_;
    // A fill notes a value its control refused (the control keeps what it showed before), with
    // its name and what was read: Send refuses it until the user chooses one there.
    // Once the fill has ended, the control and the widgets showing its value with it show
    // nothing (WithheldControls::ShowNothingOn): never an earlier value, a default or the value
    // clamped into the control's range.
    void NoteFillLeftOut(const QObject* control, const QString& name, const QString& read) {
        Shown.NoteLeftOut(control, name, read);
    }
    // The fill of a value into a slider: shown when the slider's range holds it (true); else noted
    // as left out under `name`, with the value read.
    bool ShowInRange(QScrollBar* bar, int value, const QString& name);
    // The same named as the slider's row is captioned ("Deadband").
    bool ShowInRange(QScrollBar* bar, int value);
    // The fill of an address into its boxes: shown when their range holds it (true); else noted
    // as left out ("Address", on the decimal box).
    bool ShowAddressInRange(AddressBoxes& boxes, QLineEdit* decimal, int address);
    // The fill of a list's entry: shown when the list has `index` (true); else noted as left out
    // under `name`, with the value read (`read`).
    bool ShowListEntry(QComboBox* list, int index, const QString& name, int read);
    // What the status line says after a fill that ran (`done`: what the command did; empty for the
    // fill that opens the page): `done` alone, or with each value the fill left out, named with
    // where it came from when `done` does not say.
    virtual QString FillOutcome(const QString& done) const;

    const Card& card() const { return card_; }

    // The card's settings as the page shows them: the settings variables as the page's last fill
    // left them, with every edit made on the page since. Another window's read or load renews the
    // settings variables, not this.
    OptionCardSettings ShownCard;
    // An edit made on the page: the settings variables take it at once (the pages edit them, so
    // other windows and files see the edit), and so does ShownCard.
    void EditCard(const std::function<void(OptionCardSettings&)>& edit);
    // The edit of a byte setting that a control's value stands for.
    static std::function<void(OptionCardSettings&, int)> ByteSetting(std::uint8_t OptionCardSettings::*setting) {
        return [setting](OptionCardSettings& s, int v) { s.*setting = static_cast<std::uint8_t>(v); };
    }
    // What the page shows of its card, put into the card's settings variables just before a Send
    // writes them or a Save files them: another window's read or load may have renewed the
    // variables since this page was filled, and a page sends and saves what it shows. The card's
    // settings then carry the page's stamp (Shown). The default is CollectShownCard(); a page
    // whose controls hold what ShownCard does not (the two-wire network page's sliders) puts that
    // there first.
    virtual void CollectShownSettings() { CollectShownCard(); }
    // ShownCard's settings of this page's card into the settings variables, with the page's stamp.
    void CollectShownCard();
    // What a Send writes: the settings variables with the page's card as the page shows it
    // (CollectShownSettings, run within the configuration the page holds), memory left as it is:
    // a Send that fails changes nothing there. `first` runs just before the collection (a page's
    // values that go into its card only when it sends).
    OptionCardSettings SettingsToSend(const std::function<void()>& first = {});
    // A Send (or a page's own button) that the actuator took all of, writing on `channel`: memory
    // takes what the actuator took (SentIntoMemory), as a read of it would give it, so any
    // window's Save afterwards files it. `written` puts what was written into a card's settings
    // (the registers or words, as their reads store them); `outsideCard` puts the configuration
    // bytes written into an image. The page's configuration takes the card's part while it is
    // this actuator's as read over this link. The card's part is not taken when the fetch does not
    // read this kind of card on `channel`.
    void TakeSent(int channel, const std::function<void(OptionCardSettings&)>& written,
                  const std::function<void(EEPromDatDefs::Image&)>& outsideCard = {});

    // The page's fill: the card's settings variables onto the controls.
    virtual void ShowCardSettings() = 0;
    // What the load shows before the configuration in memory: the fill (the default), or what
    // the page remembers of its last load. Returns the stamp of what it showed.
    virtual LinkGate::Origin ShowStartValues() {
        ShowCardSettings();
        return LinkGate::OriginOfCard(card_.kind);
    }
    // The page's own setting controls: every control its fill puts a value of the card on, and
    // every label that shows such a value (the shared frames' controls and the aux-input editor
    // are counted already). Filled from a file whose line of this card could not be read, or
    // that holds none (loaded on this page or in another window before it opened), the page
    // shows none of them (WithheldControls).
    virtual QList<QWidget*> PageSettingControls() const = 0;
    // The page's own lists, filled and preselected at load (ListFilling is set meanwhile).
    virtual void FillPageLists() {}
    // What the page's load does before it fills its lists.
    virtual void PrepareLoad() {}
    // The page's controls that depend on the session's type: run at the load, at each change of
    // the type, and as a fill shows the card again. A control it enables while the page withholds
    // the card's settings (WithheldControls) is greyed again at once.
    virtual void ApplyUserAccess() {}
    // A page with a monitor: the monitor as the page opened, a run stopped (quietly) and no reading
    // shown, its lamp window closed. Run as the page shows none of its card, and at a new link.
    virtual void ClearMonitor() {}
    // A page whose layout follows what its fill shows (a type, a version): laid out as it stands
    // with none of its card shown. Run as the page shows none of its card, where no fill lays it out.
    virtual void ArrangeShowingNoCard() {}
    // The setting frames and page controls that the busy switch covers besides Get, Send, the
    // aux-input frame and the Main Menu image and label.
    virtual QList<QWidget*> BusyFrames() const = 0;
    // Where a page departs from the common Get, Load and Save: the fill after a good fetch and
    // after a load, the alert line after the fetch and after a load, and what Save does before it
    // packs the image.
    virtual void ShowFetchedSettings() { ShowCardSettings(); }
    virtual void ShowLoadedSettings() { ShowCardSettings(); }
    virtual QString FetchAlert(std::int16_t fetchResult) const;
    virtual QString LoadedAlert(const QString& fileTitle) const;

    // The load every page runs at the end of its constructor: help folder, flags, lists, the
    // aux lists at index 3, the fill; with a configuration in memory the fill once more.
    void Form_Load();
    // The fill's aux part: the lists from the card's byte (AuxFilling set meanwhile), then the
    // byte's labels.
    void ShowAuxInputs();
    // Builds the aux-input editor in a frame at the given place (twips).
    void BuildAuxInputs(int left, int top, int width, int height);
    // The shared fieldbus frames at their places (twips); positionTop: the Position row's top
    // in the loss frame.
    void BuildLossOfComms(int left, int top, int width, int height, int positionTop);
    void BuildLimitedRange(int left, int top, int width, int height);
    void BuildEsdChoice(int left, int top, int width, int height);
    // The "Actuator Response" frame with the given slider rows, one under the other from the
    // top; each row's slider and value label become the members of the same names (hsbDeadband
    // and lblDeadband, hsbMIT and lblMIT, ...). parent: the frame holding it (the page when null).
    void BuildActuatorResponse(int left, int top, int width, int height,
                               const std::vector<OptionPageWidgets::SliderSpec>& rows, QWidget* parent = nullptr);
    // A slider's change (by the user or by the fill): store the value, show its label text,
    // then the settings-changed notice.
    void ConnectSlider(QScrollBar* bar, QLabel* text, std::function<QString(int)> format,
                       std::function<void(int)> store);
    // The same for a slider whose value is an edit of the card's settings (EditCard).
    void ConnectCardSlider(QScrollBar* bar, QLabel* text, std::function<QString(int)> format,
                           std::function<void(OptionCardSettings&, int)> edit);
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    std::uint8_t& auxMask();
    void lightMainMenu(bool lit);
    // Runs a fill, which gives the stamp of the values it put on the page, and stamps what the
    // page now shows with the values the fill noted as left out.
    void fillStamped(const std::function<LinkGate::Origin()>& fill);
    // CollectShownSettings within a configuration the page holds, the card's stamp in memory left
    // as it was (Within restores memory, not the cards' stamps).
    void collectKeepingStamp();

    // The setting controls: the shared ones the page has, and PageSettingControls().
    QList<QWidget*> settingControls() const;

    Card card_;
    bool busy_ = false;
    // The setting controls while a card not given is shown as nothing (fillStamped).
    WithheldControls withheld_;
};
