#pragma once
#include <QList>
#include <QString>
#include <initializer_list>
#include <vector>

#include "app/comms/LinkGate.h"
#include "app/config/HeldConfiguration.h"

class QAbstractButton;
class QObject;
class QWidget;

// Which link the device values a window shows came over, and which of them its last fill could
// not show. A window that sends what it shows keeps one, stamped where its controls are filled:
// its own read over the link, or a file the user chose in it, stamps the link now up; a refill
// from the settings variables takes their stamp; its defaults carry none. A user's edit changes
// nothing here: it keeps the stamp of the values it edits. The window's Send asks the gate with
// this stamp, so values shown since an earlier link (another actuator's) never go to the actuator
// now connected, whatever another window has read since.
//
// A fill is stamped as a whole, but a control may refuse a value read (one outside its range):
// that control still shows what it showed before (the window's default, or an earlier read),
// which was not read over this link. The fill notes each such value while it runs, with what was
// read, and the stamp that ends the fill keeps the notes. Until the user chooses a value in that
// control (which makes it the user's), a Send that writes it is refused with one message naming
// it, and the window tells the notes after its fill: never a success alone.
class ShownOrigin {
public:
    // A value a fill could not show.
    struct LeftOut {
        const QObject* control = nullptr;  // where the user chooses it; none: no one control does
        QString name;                       // as the window names it ("Speed")
        QString read;                       // what was read ("10"); empty when nothing one can give
    };

    // The window's read commands, named in a refusal as the buttons read (the first the read, the
    // others what may be loaded instead).
    void ReadBy(std::initializer_list<const QAbstractButton*> buttons);

    // While a fill runs: a value it could not show on `control` (a later note on the same control
    // replaces an earlier one).
    void NoteLeftOut(const QObject* control, const QString& name, const QString& read);
    // While a fill runs: the configuration it shows was loaded from a file whose line of `card`
    // could not be read (`line`, as the file gave it: OptionCardLines::UnreadLineOf), so the
    // window shows none of that card's settings. The status line names them with the values left
    // out (Told); every Send and Save of the window is refused first, before any value of a box
    // is looked at, with one message naming the line (PassCardGiven), until a fill of a card
    // whose settings were given.
    void NoteCardNotGiven(OptionCards::Kind card, const QString& line);
    // While a fill runs: the configuration it shows was loaded from a file (`fileName`, without
    // its folder) that holds no line of `card` at all, so the window shows none of that card's
    // settings: told and refused as NoteCardNotGiven, naming that file.
    void NoteCardNotInFile(OptionCards::Kind card, const QString& fileName);
    // While a fill runs: the probe of the link now up found no card of `card`'s kind
    // (CardNotFoundOverThisLink), so the window shows none of that card's settings. The status
    // line says the card is not fitted (Told); the value left out keeps any Send or Save that
    // looks at what was left out from writing what the window shows. The gates that name what the
    // slot holds, or a file without the card, refuse first, as for any page whose card is not
    // in its slot.
    void NoteCardNotFitted(OptionCards::Kind card);
    // While a fill from the configuration in memory runs: whether that configuration gives
    // `card`'s settings. When its file's line of the card could not be read (NoteCardNotGiven), or
    // it is a file that holds no line of the card (NoteCardNotInFile, FileWithoutCard), or the
    // probe of the link now up found no such card (NoteCardNotFitted, CardNotFoundOverThisLink),
    // the fill notes so and the answer is false: the window shows none of the card, whatever
    // settings an earlier read or file left in memory, and sends and saves none of them.
    bool NoteCardOfMemory(OptionCards::Kind card);
    // Whether the probe of the link now up has found no card of `card`'s kind in either slot
    // while memory holds no file the user loaded during this link and the card's settings were
    // not read from the actuator now connected: they are then an earlier read's or file's
    // (another actuator's, or the start values). A file loaded since the probe shows its card as
    // any file does.
    static bool CardNotFoundOverThisLink(OptionCards::Kind card);
    // The name of the file whose configuration memory holds (ConfigFile::LastLoaded, whichever
    // window loaded it), when that file holds no line of `card`; empty while memory holds a read,
    // or a file that holds the card's line.
    static QString FileWithoutCard(OptionCards::Kind card);
    // The stamp that ends a fill: what it showed came over `origin`; the values it noted are left out.
    void FilledWith(LinkGate::Origin origin);
    void FilledOverThisLink() { FilledWith(LinkGate::Origin::ThisLink()); }
    void FilledFromSettings() { FilledWith(LinkGate::OriginOf(LinkGate::Read::Settings)); }
    // A refill from one option card's settings takes that card's stamp: a read or file that did
    // not hold the card left it an earlier link's (or none).
    void FilledFromCard(OptionCards::Kind card) { FilledWith(LinkGate::OriginOfCard(card)); }

    // The user's own choice of a value in `control`: what was left out there no longer counts.
    void Chosen(const QObject* control);
    // Clears what was left out on `control` when the user chooses a value in `widget` (a scroll
    // bar moved, a list entry picked or typed, a box typed into, a button clicked). `control`
    // defaults to `widget`: several widgets may choose one value (an address typed in decimal or
    // hex). The connection lives as long as the widget, which the window owning this stamp owns.
    void ChosenIn(QWidget* widget, const QObject* control = nullptr);
    // The values of two controls were exchanged by a command (the torque profile's Swap): what was
    // left out on one now stands on the other, under that one's name.
    void Exchanged(const QObject* a, const QString& aName, const QObject* b, const QString& bName);

    LinkGate::Origin origin() const { return origin_; }
    const std::vector<LeftOut>& leftOut() const { return leftOut_; }
    bool Whole() const { return leftOut_.empty(); }
    // Whether the last fill noted no card as not given (NoteCardNotGiven).
    bool CardsGiven() const { return notGiven_.empty(); }
    // Whether the last fill noted its card as not fitted (NoteCardNotFitted).
    bool CardNotFitted() const { return notFitted_; }
    // Whether the value on `control` is one the last fill left out (and the user has not chosen since).
    bool LeftOutOn(const QObject* control) const;

    // What the window says after its fill: `done` when nothing was left out; else `done` followed
    // by the values left out and what was read ("ZR Data Retrieved Successfully - not shown: Speed
    // (read 10)"), or those alone when `done` is empty. A fill of a card not fitted says that
    // alone ("Option card not fitted - no settings read").
    QString Told(const QString& done) const;
    static QString Told(const std::vector<LeftOut>& values, const QString& done = {});
    // The same where `done` does not say where the values came from (empty, or an error text of
    // the fill): the values left out are named with their source ("Not shown from the file
    // a.ucf: Speed (read 10)").
    QString ToldWithSource(const QString& done) const;
    // Where the values shown came from, as a status or a message names it: "the file a.ucf" (a
    // file whose name is known), "the file loaded", "ZR" (read from an actuator); empty for the
    // window's defaults.
    QString SourceText() const;
    // "Speed (read 10), Slow Speed (read 7)".
    static QString ListOf(const std::vector<LeftOut>& values);

    // The first gate of a Send (or, `saving`, of a Save) of the window, and of every command that
    // writes into the card: one message naming the file's line of a card the last fill noted as
    // not given (NoteCardNotGiven), or the file that holds none (NoteCardNotInFile). The gates
    // below ask it first; a window that looks at its boxes before them asks it before.
    bool PassCardGiven(bool saving) const;

    // The gate of a command that writes into `card` on option channel `channel` what the window
    // does not show (a calibration, a test command): PassCardGiven, then the link and this kind of
    // card found in that slot over it (LinkGate::PassToWriteCard, `refused` as there). One
    // message when either fails.
    bool PassToWriteCard(OptionCards::Kind card, int channel, const QString& refused = {}) const {
        return PassCardGiven(false) && LinkGate::PassToWriteCard(card, channel, refused);
    }
    // The gate of a card's monitor, which polls the card in `channel` (and may write into it what
    // it read): as PassToWriteCard, each refusal saying that the monitor was not started. A window
    // that shows none of its card (not fitted, not given, or a file that holds none) starts no
    // monitor of it, nor does one whose slot holds another kind of card.
    bool PassToMonitorCard(OptionCards::Kind card, int channel) const;

    // The gate of a command that sends shown values: PassCardGiven; Pass(); then one message naming this
    // window's read commands when what it shows was not filled over this link; then one message
    // naming the values left out that the command writes (`sent`: the controls it writes; empty:
    // all it shows).
    bool PassToSend(std::initializer_list<const QObject*> sent = {}) const;
    // The refusal naming values left out, of a Send or (`saving`) of a Save.
    QString LeftOutRefusalText(const std::vector<LeftOut>& values, bool saving = false) const;
    // The read commands as the buttons read ("Get Setting (or Load Profile)"); the settings'
    // commands for a window that named none.
    QString ReadCommandsText() const;

    // The gate of a command that sends shown settings of an option card into the slot `channel`:
    // PassToSend(), and `card` found there over this link (LinkGate::PassToWriteCard). One
    // message when either fails: what the slot holds comes first once the probe of this link has
    // found it (no read can change it); before that, the read this window asks for.
    // `sent` as for PassToSend; `refused` as for LinkGate::PassToWriteCard (a command that sends
    // more than the card's settings says that nothing at all was sent).
    bool PassToSendCard(OptionCards::Kind card, int channel, std::initializer_list<const QObject*> sent = {},
                        const QString& refused = {}) const {
        if (!PassCardGiven(false)) return false;
        if (!LinkGate::CardsFoundOverThisLink()) return PassToSend(sent) && LinkGate::PassToWriteCard(card, channel, refused);
        return LinkGate::PassToWriteCard(card, channel, refused) && PassToSend(sent);
    }

    // The gate of a command that saves shown values into a file (a Save is a Send into a file,
    // which goes beside what else the file holds: the image, the option cards). No link is needed:
    // what the window shows while off line, its defaults and the user's own entries save. But
    // values shown since an earlier link are refused as its Send refuses them (what else the file
    // would hold may now be another actuator's), and so are the values a fill left out, with one
    // message naming them. `saved` as `sent` for PassToSend.
    bool PassToSave(std::initializer_list<const QObject*> saved = {}) const;
    // The gate of a Save into the configuration the window holds with its values
    // (`configuration`): LinkGate::PassToSaveInto with where that came from, which asks for no
    // link and no log-in; then a configuration whose image is another's (PassNotJoined); then
    // the values left out, as PassToSave refuses them.
    bool PassToSaveInto(const HeldConfiguration& configuration, std::initializer_list<const QObject*> saved = {}) const;

    // The shown values were copied into the settings variables: these now count as of this link
    // only while both they and the shown values were, from one source (every value shown, none
    // left out), and then come from where the shown values came from (the actuator, or a file
    // loaded; edited when the shown values were).
    void CopiedIntoSettings() const;
    // The origin CopiedIntoSettings gives the settings variables.
    LinkGate::Origin OriginOnceCopied() const;

private:
    // PassCardGiven's refusal: `so` what was not done, `before` the command to use first.
    bool passCardGiven(const QString& so, const QString& before) const;
    // The values left out that a command writes (`written`: its controls; empty: all shown).
    std::vector<LeftOut> leftOutWritten(std::initializer_list<const QObject*> written) const;
    // The refusal of a Save that would write values left out (`saved` as for PassToSave).
    bool passLeftOutToSave(std::initializer_list<const QObject*> saved) const;

    // A card whose file line could not be read, with that line; or, the line empty, a card the
    // file (named) holds no line of.
    struct NotGiven {
        OptionCards::Kind card;
        QString line;
        QString file;
    };

    LinkGate::Origin origin_;  // none: the window's defaults
    QString fileName_;         // the file origin_ is a load of, when known
    std::vector<LeftOut> leftOut_;
    std::vector<LeftOut> noted_;  // by the fill now running
    std::vector<NotGiven> notGiven_;
    std::vector<NotGiven> notedNotGiven_;  // by the fill now running
    bool notFitted_ = false;
    bool notedNotFitted_ = false;  // by the fill now running
    QList<const QAbstractButton*> readBy_;
};
