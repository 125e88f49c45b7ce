/*
 * Keeps where the values of a window came from and which of them it failed to show, and refuses
 * sends and saves on that ground. A fill first gathers its notes in the noted members; FilledWith
 * then moves them into the standing ones together with the origin, so the gates and status texts
 * judge a finished fill. The user's choices afterwards strike entries from the standing list one
 * control at a time. The gates run from the broadest reason to the narrowest (card, origin, single
 * values) and stop at the first that fails, so one command gives one message.
 */
#include "app/pages/ShownOrigin.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QLineEdit>
#include <algorithm>
#include <utility>

#include "app/common/OptionDefs.h"
#include "app/config/ConfigFile.h"
#include "app/config/OptionCardLines.h"
#include "app/pages/options/OptionPageRules.h"

namespace {

// A note without a control matches nothing, not even a null argument. Card notes therefore neither
// replace one another nor vanish when the user chooses a value; they stand until the next fill is
// stamped.
bool onControl(const ShownOrigin::LeftOut& value, const QObject* control) {
    return value.control && value.control == control;
}

// A button's caption as the user reads it: without the marks of its access keys.
QString captionOf(const QAbstractButton* button) {
    // A doubled ampersand stands for a real one, so it is parked as \x01 while the single marks
    // are removed: "Save && &Load" becomes "Save \x01 Load" and then "Save & Load".
    QString caption = button->text();
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return caption;
}

}  // namespace

// Keeps the buttons themselves, not their captions: a caption is read when a refusal is worded, so
// a later change of text is followed. The buttons must live as long as this object may be asked.
void ShownOrigin::ReadBy(std::initializer_list<const QAbstractButton*> buttons) { readBy_ = QList(buttons); }

bool ShownOrigin::LeftOutOn(const QObject* control) const {
    return std::any_of(leftOut_.begin(), leftOut_.end(), [control](const LeftOut& v) { return onControl(v, control); });
}

void ShownOrigin::NoteLeftOut(const QObject* control, const QString& name, const QString& read) {
    std::erase_if(noted_, [control](const LeftOut& v) { return onControl(v, control); });
    noted_.push_back({control, name, read});
}

void ShownOrigin::NoteCardNotGiven(OptionCards::Kind card, const QString& line) {
    // The card is noted twice: as a value left out with no control, which names it in the status
    // line and makes Whole() false, and as a card not given, which PassCardGiven refuses on.
    NoteLeftOut(nullptr, OptionCardLines::NotLoadedName(card, line), QString());
    notedNotGiven_.push_back({card, line, {}});
}

void ShownOrigin::NoteCardNotInFile(OptionCards::Kind card, const QString& fileName) {
    NoteLeftOut(nullptr, OptionCards::NameOf(card) + QStringLiteral(" settings (the file holds none)"), QString());
    // The empty line is what marks this entry as a file without the card; passCardGiven picks its
    // wording by it.
    notedNotGiven_.push_back({card, {}, fileName});
}

void ShownOrigin::NoteCardNotFitted(OptionCards::Kind card) {
    NoteLeftOut(nullptr, OptionCards::NameOf(card) + QStringLiteral(" settings (no such card fitted)"), QString());
    notedNotFitted_ = true;
}

bool ShownOrigin::CardNotFoundOverThisLink(OptionCards::Kind card) {
    // Before this link's probe has run nothing is known about the slots, so the answer is false,
    // as it is for a card that was found.
    if (!LinkGate::CardsFoundOverThisLink() || OptionPageRules::CardFitted(card, OptionCards::FoundSlots())) return false;
    // A file loaded during this link is a source of its own, not the actuator's read.
    const LinkGate::Origin settings = LinkGate::OriginOf(LinkGate::Read::Settings);
    const LinkGate::Origin actuatorNow = LinkGate::Origin::ThisLink();
    if (settings.OfThisLink() && !settings.SameSource(actuatorNow)) return false;
    // The card's settings read from this very actuator over this link are its own, whatever a
    // later probe of it found: only an earlier actuator's read or a file stands in for a card.
    return !LinkGate::OriginOfCard(card).SameSource(actuatorNow);
}

bool ShownOrigin::NoteCardOfMemory(OptionCards::Kind card) {
    // The file's own faults are asked before the probe's result, so a card both missing from the
    // file and not fitted is reported by the file's name. The first reason that applies is the one
    // noted.
    if (const QString unread = OptionCardLines::UnreadLineOf(card, OptionDefs::Settings); !unread.isEmpty()) {
        NoteCardNotGiven(card, unread);
        return false;
    }
    if (const QString file = FileWithoutCard(card); !file.isEmpty()) {
        NoteCardNotInFile(card, file);
        return false;
    }
    if (CardNotFoundOverThisLink(card)) {
        NoteCardNotFitted(card);
        return false;
    }
    return true;
}

QString ShownOrigin::FileWithoutCard(OptionCards::Kind card) {
    // Memory holds the last file loaded while the settings keep that load's stamp (edited or not),
    // whichever window loaded it and whatever it did after.
    const ConfigFile::LoadedFile& file = ConfigFile::LastLoaded();
    const bool fileInMemory =
        !file.fileName.isEmpty() && LinkGate::OriginOf(LinkGate::Read::Settings).SameSource(file.origin);
    // The cards a file holds are those its configuration goes with: the loader names no other.
    if (!fileInMemory || OptionCardLines::FileHoldsCard(card, OptionDefs::Settings)) return {};
    return file.fileName;
}

// Must come after the notes of the fill, once per fill: a second call with no notes in between
// would empty the list of values left out and let them be sent.
void ShownOrigin::FilledWith(LinkGate::Origin origin) {
    origin_ = origin;
    // A configuration file's name is known while its load is the source of what is shown.
    const ConfigFile::LoadedFile& file = ConfigFile::LastLoaded();
    // The name is taken when the origin is that same load; for another file it stays empty and
    // SourceText falls back to "the file loaded".
    fileName_ = origin.IsFile() && origin.SameSource(file.origin) ? file.fileName : QString();
    leftOut_ = std::move(noted_);
    // A moved-from vector has no guaranteed content, so it is cleared for the next fill to start
    // with no notes.
    noted_.clear();
    notGiven_ = std::move(notedNotGiven_);
    notedNotGiven_.clear();
    notFitted_ = std::exchange(notedNotFitted_, false);
}

bool ShownOrigin::PassCardGiven(bool saving) const {
    return saving ? passCardGiven(QStringLiteral("so nothing is saved"), QStringLiteral("saving"))
                  : passCardGiven(QStringLiteral("so nothing is sent"), QStringLiteral("sending"));
}

bool ShownOrigin::passCardGiven(const QString& so, const QString& before) const {
    if (notGiven_.empty()) return true;
    // When several cards were noted, the message names the first; the refusal stands until a fill
    // notes none.
    const NotGiven& card = notGiven_.front();
    // A line that could not be read is said as the file's box said it when it was loaded.
    const QString why = card.line.isEmpty()
                            ? QStringLiteral("The file ") + card.file + QStringLiteral(" holds no ") +
                                  OptionCards::NameOf(card.card) + QStringLiteral(" settings")
                            : OptionCardLines::RejectionText(card.card, OptionCardLines::KeyOfLine(card.line));
    LinkGate::RefuseSend(why + QStringLiteral(", ") + so + QStringLiteral(". Use ") + ReadCommandsText() +
                         QStringLiteral(" before ") + before + QLatin1Char('.'));
    return false;
}

bool ShownOrigin::PassToMonitorCard(OptionCards::Kind card, int channel) const {
    return passCardGiven(QStringLiteral("so the monitor was not started"), QStringLiteral("starting it")) &&
           LinkGate::PassToWriteCard(card, channel, QStringLiteral("The monitor was not started"));
}

void ShownOrigin::Chosen(const QObject* control) {
    std::erase_if(leftOut_, [control](const LeftOut& v) { return onControl(v, control); });
}

void ShownOrigin::ChosenIn(QWidget* widget, const QObject* control) {
    // Notes are looked up by this key, so it must be the same object that the fill passed to
    // NoteLeftOut.
    const QObject* key = control ? control : widget;
    // The handler holds this object's address, so the stamp must stay in place while the widget
    // can still signal; a copy of it would not be reached.
    const auto chosen = [this, key] { Chosen(key); };
    // Only the signals of the user's own actions: a fill or a command setting the value gives none.
    if (auto* slider = qobject_cast<QAbstractSlider*>(widget)) {
        QObject::connect(slider, &QAbstractSlider::actionTriggered, slider, chosen);
    } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
        QObject::connect(list, &QComboBox::activated, list, chosen);
        // The line edit exists for an editable list, so the list must be made editable before this
        // call for typed text to count as a choice.
        if (list->lineEdit()) QObject::connect(list->lineEdit(), &QLineEdit::textEdited, list, chosen);
    } else if (auto* box = qobject_cast<QLineEdit*>(widget)) {
        QObject::connect(box, &QLineEdit::textEdited, box, chosen);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        QObject::connect(button, &QAbstractButton::clicked, button, chosen);
    }
}

void ShownOrigin::Exchanged(const QObject* a, const QString& aName, const QObject* b, const QString& bName) {
    // Each entry is handled once, by one branch or the other, so a note moved from a to b is not
    // moved back. With both left out the two trade places; what was read travels with its entry.
    for (LeftOut& v : leftOut_) {
        if (onControl(v, a)) {
            v.control = b;
            v.name = bName;
        } else if (onControl(v, b)) {
            v.control = a;
            v.name = aName;
        }
    }
}

QString ShownOrigin::ListOf(const std::vector<LeftOut>& values) {
    QStringList items;
    for (const LeftOut& v : values)
        items << (v.read.isEmpty() ? v.name : v.name + QStringLiteral(" (read ") + v.read + QLatin1Char(')'));
    return items.join(QStringLiteral(", "));
}

QString ShownOrigin::Told(const QString& done) const {
    // A card not fitted replaces the whole text, `done` included, so no success is claimed for it.
    return notFitted_ ? OptionPageRules::NotFittedAlert() : Told(leftOut_, done);
}

QString ShownOrigin::Told(const std::vector<LeftOut>& values, const QString& done) {
    if (values.empty()) return done;
    const QString notShown = ListOf(values);
    return done.isEmpty() ? QStringLiteral("Not shown: ") + notShown : done + QStringLiteral(" - not shown: ") + notShown;
}

QString ShownOrigin::SourceText() const {
    if (origin_.IsFile()) return fileName_.isEmpty() ? QStringLiteral("the file loaded") : QStringLiteral("the file ") + fileName_;
    return origin_ == LinkGate::Origin() ? QString() : QStringLiteral("ZR");
}

QString ShownOrigin::ToldWithSource(const QString& done) const {
    // With nothing to list there is no source to name. Otherwise a `done` of "Retrieved" with
    // Speed left out of an actuator's read gives "Retrieved - not shown from ZR: Speed (read 10)".
    if (notFitted_ || leftOut_.empty()) return Told(done);
    const QString source = SourceText();
    const QString from = source.isEmpty() ? QString() : QStringLiteral(" from ") + source;
    const QString notShown = done.isEmpty() ? QStringLiteral("Not shown") : done + QStringLiteral(" - not shown");
    return notShown + from + QStringLiteral(": ") + ListOf(leftOut_);
}

QString ShownOrigin::ReadCommandsText() const {
    if (readBy_.isEmpty()) return QStringLiteral("Get Settings (or Load)");
    // The first button leads and the others go in brackets: "&Get Setting", "Load &Profile" and
    // "Open" give "Get Setting (or Load Profile or Open)".
    QString text = captionOf(readBy_.first());
    QStringList others;
    for (qsizetype k = 1; k < readBy_.size(); ++k) others << captionOf(readBy_[k]);
    if (!others.isEmpty()) text += QStringLiteral(" (or ") + others.join(QStringLiteral(" or ")) + QLatin1Char(')');
    return text;
}

QString ShownOrigin::LeftOutRefusalText(const std::vector<LeftOut>& values, bool saving) const {
    const bool one = values.size() == 1 && values.front().control;
    // One note without a control is enough to make this false: the user has no place to choose
    // that value, so the text asks for a new read or load instead.
    const bool choosable = std::all_of(values.begin(), values.end(), [](const LeftOut& v) { return v.control; });
    const QString done = saving ? QStringLiteral("saved") : QStringLiteral("sent");
    const QString before = saving ? QStringLiteral(" before saving.") : QStringLiteral(" before sending.");
    // The values' source is named: a file loaded, or the actuator now connected. A Save needs no
    // link: its refusal of values read speaks of the fill, not of a link that may not be up.
    const bool file = origin_.IsFile();
    const QString read = file     ? QStringLiteral(" read from ") + SourceText() + QStringLiteral(": ")
                         : saving ? QStringLiteral(" its fill gave: ")
                                  : QStringLiteral(" read over the link now up: ");
    const QString there = file     ? QStringLiteral(". What it shows there is not what the file holds, so nothing is ")
                          : saving ? QStringLiteral(". What it shows there is not what its fill gave, so nothing is ")
                                   : QStringLiteral(". What it shows there was not read from the actuator now connected, "
                                                    "so nothing is ");
    // A Send with Speed left out of file a.ucf reads: "This window could not show the value read
    // from the file a.ucf: Speed (read 10). What it shows there is not what the file holds, so
    // nothing is sent. Choose a value there before sending."
    QString text = (one ? QStringLiteral("This window could not show the value") : QStringLiteral("This window could not show these values")) +
                   read + ListOf(values) + there + done + QStringLiteral(". ");
    if (!choosable) return text + QStringLiteral("Use ") + ReadCommandsText() + QStringLiteral(" to show them") + before;
    return text + (one ? QStringLiteral("Choose a value there") : QStringLiteral("Choose a value in each")) + before;
}

std::vector<ShownOrigin::LeftOut> ShownOrigin::leftOutWritten(std::initializer_list<const QObject*> written) const {
    std::vector<LeftOut> values;
    // A note without a control counts whatever the command writes. With Speed and a card left out,
    // a command writing just another control still gets the card back, and is refused.
    for (const LeftOut& v : leftOut_)
        if (!v.control || written.size() == 0 || std::find(written.begin(), written.end(), v.control) != written.end())
            values.push_back(v);
    return values;
}

bool ShownOrigin::PassToSend(std::initializer_list<const QObject*> sent) const {
    if (!PassCardGiven(false)) return false;
    // The origin is asked before the single values: with values of an earlier link, choosing a new
    // one in a box would not be enough.
    if (!LinkGate::PassToSend(origin_, ReadCommandsText())) return false;
    const std::vector<LeftOut> written = leftOutWritten(sent);
    if (written.empty()) return true;
    LinkGate::RefuseSend(LeftOutRefusalText(written));
    return false;
}

bool ShownOrigin::PassToSave(std::initializer_list<const QObject*> saved) const {
    return PassCardGiven(true) && LinkGate::PassToSave(origin_, ReadCommandsText()) && passLeftOutToSave(saved);
}

bool ShownOrigin::PassToSaveInto(const HeldConfiguration& configuration,
                                 std::initializer_list<const QObject*> saved) const {
    // The window's values and the held configuration each have an origin, and both go to the gate,
    // since the file will hold the two together.
    return PassCardGiven(true) && LinkGate::PassToSaveInto(origin_, configuration.origin, ReadCommandsText()) &&
           configuration.PassNotJoined(ReadCommandsText(), false) && passLeftOutToSave(saved);
}

bool ShownOrigin::passLeftOutToSave(std::initializer_list<const QObject*> saved) const {
    const std::vector<LeftOut> written = leftOutWritten(saved);
    if (written.empty()) return true;
    // RefuseSend serves saves as well; the true passed to the text gives it the wording of a save.
    LinkGate::RefuseSend(LeftOutRefusalText(written, true));
    return false;
}

LinkGate::Origin ShownOrigin::OriginOnceCopied() const {
    // Both of one source over this link, edited or not (an edit saved but never sent stays of its
    // source): the window's own, a file loaded during the link being that file, not the actuator.
    const LinkGate::Origin settings = LinkGate::OriginOf(LinkGate::Read::Settings);
    // Whole() is false for a card not given or not fitted too, as those notes also count as left
    // out. Any condition failing gives the empty origin, so the settings then claim no source.
    const bool both = origin_.OfThisLink() && Whole() && settings.OfThisLink() && settings.SameSource(origin_);
    return both ? origin_ : LinkGate::Origin();
}

// The settings' old origin takes part in the new one: it is read before SetOrigin overwrites it.
void ShownOrigin::CopiedIntoSettings() const { LinkGate::SetOrigin(LinkGate::Read::Settings, OriginOnceCopied()); }
