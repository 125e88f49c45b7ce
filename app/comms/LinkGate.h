#pragma once
#include <QObject>
#include <QString>
#include <functional>

#include "app/common/OptionCards.h"
#include "platform/MsgBox.h"

// The one gate for the link. Every command that talks to the actuator or the setting tool (a
// page's button, a timer's poll, the explorer's raw writes, the request terminal) passes it before
// it asks the user anything or sends anything, and again after each wait on the user (UserWait,
// Confirm). Off line it says that nothing can be reached; once the link is lost it refuses with
// the lost link's one notice (LinkState::TellUser); over a modem with no call up (none made yet,
// or one the user ended) it refuses with one message that no call is up and how to make one
// (ModemCall::TellUser). Pages keep no checks of their own.
//
// The gate also keeps the one record of what was read over the link now up, which every Send
// asks: data read from an earlier link (before the last log-in) belong to whatever actuator was
// connected then, and never go to the one connected now. The record says what each read filled
// and nothing more: reading one kind of data never lets another kind be sent.
namespace LinkGate {

// True when a command may talk over the link now. False after telling the user why not.
bool Pass();
// The same for a command to the modem itself (Dial, Initialise Modem): on line and not lost; the
// modem is there to be talked to whether a call is up or not.
bool PassToModem();

// A wait on the user inside a command that has passed the gate: a file dialog, a question, a
// message the user reads before the command goes on. The link may go while the user decides: the
// loss is told as it comes, and a press in a dialog starts the user's next action, so passing the
// gate afresh would tell it a second time. Made as the wait begins; after the wait, Pass() is the
// gate for the rest of the command: true while the link may still be used, false when it went
// during the wait (told already: nothing more is said), and as the gate itself when the link was
// already gone before the wait (the command met no gate before it).
class UserWait {
public:
    UserWait();
    bool Pass() const;

private:
    bool lostBefore_;
};

// A command's question, asked inside a UserWait: true when the user gave the `go` answer and the
// link may still be used. Any other answer, or a link that went meanwhile, ends the command
// without another word.
bool Confirm(const QString& text, platform::MsgButtons buttons, const QString& title, platform::MsgIcon icon,
             int defaultButton, platform::MsgResult go = platform::MsgResult::Yes);

// Which link a holder of device data was filled over: every holder (a window's shown values, the
// settings variables, the raw image, the calibration values, the stroke constant, the notes'
// bytes, the option cards found) keeps one, stamped where it is filled. A read over the link, or a
// file the user chose for that holder during the link, stamps it with the link now up; a user's
// edit keeps the stamp of what it edits; defaults, and data of no actuator, carry none. Every new
// log-in or call is a new link, so a stamp of an earlier one never matches again.
//
// Two stamps are equal when their data came from one source: the actuator connected over one
// link, or one load of a file (each load of a file is a source of its own, though all count as
// this link's while it is up). So data of two holders whose stamps are equal belong together, as
// the settings of an option card and the image read with them.
//
// A user's edit that was saved into a file but never sent marks the holder it went into as
// edited: still of its source (a Save beside it joins nothing), but no longer as that source
// holds it, so nothing sends it as read.
class Origin {
public:
    Origin() = default;  // none: a window's defaults, or data that came from no actuator
    // Read from the actuator connected over the link now up.
    static Origin ThisLink();
    // Loaded from a file the user chose during the link now up: a new source at each call.
    static Origin FileThisLink();
    // Filled over the link now up, as its source holds it (not edited since).
    bool IsThisLink() const;
    // Of the link now up, edited or not.
    bool OfThisLink() const;
    // The same data with the user's unsent edits in it (none stays none).
    Origin Edited() const;
    bool IsEdited() const { return edited_; }
    // Loaded from a file (of any link), not read from an actuator.
    bool IsFile() const { return file_ != 0; }
    // Of one source, edited or not.
    bool SameSource(const Origin& other) const { return link_ == other.link_ && file_ == other.file_; }
    // The actuator connected over the link this data was filled over (none stays none): what is
    // known of that actuator is kept by this stamp.
    Origin ActuatorOfItsLink() const { return Origin(link_, 0); }
    bool operator==(const Origin&) const = default;

private:
    Origin(unsigned link, unsigned file) : link_(link), file_(file) {}
    unsigned link_ = 0;  // 0: none; links are numbered from 1
    unsigned file_ = 0;  // 0: the actuator itself; else which load of a file
    bool edited_ = false;
};

// The shared holders of device data, and the read commands each Send's refusal names.
enum class Read {
    Settings,           // the settings variables with the option cards' settings (any page's Get
                        // Settings, a .ucf file loaded by the configuration file reader)
    TorqueCalibration,  // names the torque calibration window's reads (its Get, or a .ucf file it
                        // loads); each window keeps the origin of the values it shows itself
    EepromImage,        // the raw configuration image the EEPROM page sends (its Get data or Load,
                        // and every read that fills the whole image: a Get Settings, a .ucf file)
    TextAreas,          // the bytes of the ID codes, the user notes and the manufacturing data with
                        // the texts made from them (a Get Settings, a .ucf file); the service notes
                        // send them
};

// The shared holder `what` was just filled over this link (read from the actuator now connected,
// or loaded from a file the user chose during this link).
void NoteRead(Read what);
bool ReadOverThisLink(Read what);
// Where the shared holder's data came from; a window that refills itself from it takes this stamp.
Origin OriginOf(Read what);
void SetOrigin(Read what, Origin origin);

// `into` now holds data taken from `from` (settings packed into the image): it counts as of this
// link only while both do, and then comes from where `from` came from (edited when that is).
void NoteFilledFrom(Read into, Read from);
// The same for data taken from a window's values, `from` being their origin.
void NoteFilledFrom(Read into, Origin from);
// `what` now holds data that came from neither this actuator nor the user's choice of a file (a
// setting tool's record of some actuator): it no longer counts as read.
void NoteOverwritten(Read what);

// Pass(), and then what is to be sent must have been filled over this link; otherwise one message
// says that what the window shows was not read over the link now up and asks for the window's own
// read commands first: `readCommands` names them as the window's buttons read ("Get Setting (or
// Load Profile)"). `sent` is the stamp of exactly what the Send sends: a window's shown values,
// or a shared holder's.
bool PassToSend(Origin sent, const QString& readCommands);
// The same naming the commands that read the shared holder `what`.
bool PassToSend(Origin sent, Read what);
// The same for a Send of the shared holder itself.
bool PassToSend(Read what);
// That message, naming the window's read commands; or the commands that read `what`.
QString ReadBeforeSendingText(const QString& readCommands);
QString ReadBeforeSendingText(Read what);
// The message of a Save refused for the same reason: a file of what the window shows would join
// it with what else the file holds (the image, the option cards), now the actuator's now connected.
QString ReadBeforeSavingText(const QString& readCommands);
// The gate of a Save of data filled over `saved` (a Save is a Send into a file): no link is
// needed, and data of no link (a window's defaults, the user's own entries on them) or of the
// link now up (off line too; edited or not) save; data filled over an earlier link are refused with that
// message, naming the window's read commands (or those that read `what`), as their Send is.
bool PassToSave(Origin saved, const QString& readCommands);
bool PassToSave(Origin saved, Read what);
// The gate of a Save of values into the configuration a window holds with them (its own fill's:
// HeldConfiguration), which no later read, file or log-in changes: a file holds one
// configuration. Values of no source (a window's defaults, the user's own entries) and values
// from the source the configuration came from (`configuration`, edited or not) save, over
// whatever link; values
// read or loaded apart from it would join two configurations in one file, and are refused with
// one message (AnotherConfigurationText) naming the window's read commands.
bool PassToSaveInto(Origin saved, Origin configuration, const QString& readCommands);
QString AnotherConfigurationText(const QString& readCommands);
// The one message of a refused Send or write, whatever the reason (the command then stops).
void RefuseSend(const QString& text);

// --- The option cards ---
// Each kind of option card's settings (OptionDefs::Settings) keep their own stamp: a read stamps
// only the cards it read, a file only the cards whose lines it held; a card that was not read
// (not fitted, or another kind in its slot) keeps its earlier stamp, or none.

void NoteCardRead(OptionCards::Kind card, Origin origin = Origin::ThisLink());
Origin OriginOfCard(OptionCards::Kind card);

// The option probe has just found, over this link, the modules that OptionDefs' slot words and
// Modbus-type card version now hold (the probe record of the actuator now connected). A probe
// or a scan that starts, or that gets no answer, forgets it.
void NoteCardsFound();
void ForgetCardsFound();
bool CardsFoundOverThisLink();

// Pass(), and then the probe of this link must have found `card` on option channel `channel`
// (that channel's own card version telling a Modbus card from a Vesk module), where a command is
// about to write that card's settings (or any register of that card); otherwise one message says
// what the channels hold (another card, or none) and nothing may be written. Whatever the
// settings came from, a read or a file the user chose, no card's values go into a slot that holds
// another kind of card. `refused`: what was not done, as a button would have written it; empty:
// "The <card> settings were not sent".
bool PassToWriteCard(OptionCards::Kind card, int channel, const QString& refused = {});
// That message: what the probe found on `channel` and on the other channel, where the command
// looked for the card as well (not for the part-turn module, on channel 5 only); or, when it has
// not found the cards over this link, the step that finds them (Control Options on the main menu),
// which leaves what the window shows (a file loaded included) to be sent as it is; a command named
// by `refused` is then tried again.
QString CardNotFoundText(OptionCards::Kind card, int channel, const QString& refused = {});

// Pass(), and then `card`'s settings must have been read over this link (or loaded from a file the
// user chose during it), since a command converts what it writes with one of them (`setting`
// names it); otherwise one message names the setting and nothing may be written.
bool PassToConvertWith(OptionCards::Kind card, const QString& setting);
QString SettingNotReadText(const QString& setting);

// A new log-in, or a new modem call: a new link, over which nothing has been read yet, nor is it
// known which option cards the actuator now connected has. Every stamp made before it stays the
// earlier link's (never none: data of an earlier link are not data of no source), so that nothing
// filled before it is sent over it, and nothing read over it is joined with what was. The windows
// are told (OnNewLink).
void reset();
// Back to the program's start: a new link, and no holder stamped at all (the test fixtures' fresh
// start).
void resetToStart();

// What a window reports of the commands it ran over a link (its status line: "ZR Settings
// Updated", "Data Loaded") is of that link's actuator, and ends with that link: every window that
// reports one subscribes as it is made, and at each new link `clear` puts its line back as it was
// then. Runs while `context` lives.
void OnNewLink(const QObject* context, std::function<void()> clear);

// The signal behind OnNewLink.
class NewLinkNotifier : public QObject {
    Q_OBJECT
signals:
    void newLink();
};

}  // namespace LinkGate
