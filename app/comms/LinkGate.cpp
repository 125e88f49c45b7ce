#include "app/comms/LinkGate.h"

#include <array>

#include "app/common/OptionDefs.h"
#include "app/common/UtilityFuncs.h"
#include "app/comms/LinkState.h"
#include "app/comms/ModemCall.h"
#include "platform/MsgBox.h"

namespace LinkGate {
namespace {
constexpr std::size_t kReads = std::size_t(Read::TextAreas) + 1;  // the last kind
// The link now up: every log-in and every new call counts one on, so that a stamp made over an
// earlier link never matches again. Starts at 1, so that no stamp (0) never matches either.
unsigned& linkNow() {
    static unsigned link = 1;
    return link;
}
// Where each shared holder's data came from.
std::array<Origin, kReads>& origins() {
    static std::array<Origin, kReads> held{};
    return held;
}
NewLinkNotifier& newLinkNotifier() {
    static NewLinkNotifier notifier;
    return notifier;
}
// Where each kind of option card's settings came from.
std::array<Origin, OptionCards::kKinds.size()>& cardOrigins() {
    static std::array<Origin, OptionCards::kKinds.size()> held{};
    return held;
}
// The probe record's stamp: this link's when the probe found the slot words over it.
Origin& cardsFound() {
    static Origin found;
    return found;
}
// The loads of files, counted so that each is a source of its own.
unsigned& filesLoaded() {
    static unsigned loads = 0;
    return loads;
}
}  // namespace

Origin Origin::ThisLink() { return Origin(linkNow(), 0); }

Origin Origin::FileThisLink() { return Origin(linkNow(), ++filesLoaded()); }

bool Origin::IsThisLink() const { return !edited_ && OfThisLink(); }

bool Origin::OfThisLink() const { return link_ != 0 && link_ == linkNow(); }

Origin Origin::Edited() const {
    Origin edited = *this;
    edited.edited_ = link_ != 0;
    return edited;
}

bool PassToModem() {
    if (!UtilityFuncs::CheckOnline()) return false;
    if (!LinkState::Lost()) return true;
    LinkState::TellUser();
    return false;
}

bool Pass() {
    if (!PassToModem()) return false;
    if (!ModemCall::NoCall()) return true;
    ModemCall::TellUser();
    return false;
}

UserWait::UserWait() : lostBefore_(LinkState::Lost()) {}

bool UserWait::Pass() const {
    if (LinkState::Lost() && !lostBefore_) return false;
    return LinkGate::Pass();
}

bool Confirm(const QString& text, platform::MsgButtons buttons, const QString& title, platform::MsgIcon icon,
             int defaultButton, platform::MsgResult go) {
    const UserWait wait;
    return platform::MsgBox(text, buttons, title, icon, defaultButton) == go && wait.Pass();
}

void NoteRead(Read what) { SetOrigin(what, Origin::ThisLink()); }

bool ReadOverThisLink(Read what) { return OriginOf(what).IsThisLink(); }

Origin OriginOf(Read what) { return origins()[std::size_t(what)]; }

void SetOrigin(Read what, Origin origin) { origins()[std::size_t(what)] = origin; }

void NoteFilledFrom(Read into, Read from) { NoteFilledFrom(into, OriginOf(from)); }

void NoteFilledFrom(Read into, Origin from) {
    // Edits the user saved but never sent stay marked as such in what is packed from them.
    SetOrigin(into, OriginOf(into).OfThisLink() && from.OfThisLink() ? from : Origin());
}

void NoteOverwritten(Read what) { SetOrigin(what, Origin()); }

namespace {
// True whatever else has been read since the log-in: another window's read fills that window, not
// this one. `action` is what the command would do with it ("sending").
QString readBeforeText(const QString& readCommands, const QString& action) {
    return QStringLiteral("What this window shows was not read over the link now up (since the last Log In or call), "
                          "and the actuator now connected may not be the one it came from. Use ") +
           readCommands + QStringLiteral(" before ") + action + QLatin1Char('.');
}
}  // namespace

QString ReadBeforeSendingText(const QString& readCommands) { return readBeforeText(readCommands, QStringLiteral("sending")); }

QString ReadBeforeSavingText(const QString& readCommands) { return readBeforeText(readCommands, QStringLiteral("saving")); }

namespace {
// The commands that read a shared holder, as their buttons say.
QString readCommandsOf(Read what) {
    switch (what) {
    case Read::Settings: return QStringLiteral("Get Settings (or Load)");
    case Read::TorqueCalibration: return QStringLiteral("Get Calibration Values (or Load Calibration Values)");
    case Read::EepromImage: return QStringLiteral("Get data (or Load)");
    case Read::TextAreas: break;
    }
    // The texts are read with the settings, by another window's commands.
    return QStringLiteral("Get Settings (or Load a configuration file)");
}
}  // namespace

QString ReadBeforeSendingText(Read what) { return ReadBeforeSendingText(readCommandsOf(what)); }

void RefuseSend(const QString& text) {
    platform::MsgBox(text, platform::MsgButtons::Ok, platform::messageTitle(), platform::MsgIcon::Exclamation);
}

bool PassToSend(Read what) { return PassToSend(OriginOf(what), what); }

bool PassToSend(Origin sent, Read what) { return PassToSend(sent, readCommandsOf(what)); }

bool PassToSave(Origin saved, const QString& readCommands) {
    if (saved == Origin() || saved.OfThisLink()) return true;
    RefuseSend(ReadBeforeSavingText(readCommands));
    return false;
}

bool PassToSave(Origin saved, Read what) { return PassToSave(saved, readCommandsOf(what)); }

QString AnotherConfigurationText(const QString& readCommands) {
    return QStringLiteral("The file was not saved: what this window shows was not read or loaded with the "
                          "configuration it would be saved with, so the file would join two configurations. Use ") +
           readCommands + QStringLiteral(" before saving.");
}

bool PassToSaveInto(Origin saved, Origin configuration, const QString& readCommands) {
    if (saved == Origin() || saved.SameSource(configuration)) return true;
    RefuseSend(AnotherConfigurationText(readCommands));
    return false;
}

bool PassToSend(Origin sent, const QString& readCommands) {
    if (!Pass()) return false;
    if (sent.IsThisLink()) return true;
    RefuseSend(ReadBeforeSendingText(readCommands));
    return false;
}

void NoteCardRead(OptionCards::Kind card, Origin origin) { cardOrigins()[std::size_t(card)] = origin; }

Origin OriginOfCard(OptionCards::Kind card) { return cardOrigins()[std::size_t(card)]; }

void NoteCardsFound() { cardsFound() = Origin::ThisLink(); }

void ForgetCardsFound() { cardsFound() = Origin(); }

bool CardsFoundOverThisLink() { return cardsFound().IsThisLink(); }

QString CardNotFoundText(OptionCards::Kind card, int channel, const QString& refused) {
    const QString nothing =
        (refused.isEmpty() ? QStringLiteral("The ") + OptionCards::NameOf(card) + QStringLiteral(" settings were not sent")
                           : refused) +
        QStringLiteral(": ");
    // The way through keeps what the window shows: Control Options finds the cards without
    // refilling any page, where a Get Settings would replace a file the user has just loaded.
    if (!CardsFoundOverThisLink()) {
        const QString notFound = QStringLiteral("the option cards of the actuator now connected have not been found "
                                                "since the last Log In or call. Use Control Options on the main menu to "
                                                "find them, then ");
        // A command other than Send (a monitor, a calibration) is tried again as it is.
        if (!refused.isEmpty()) return nothing + notFound + QStringLiteral("try again.");
        return nothing + notFound +
               QStringLiteral("Send again: what this window shows stays as it is, and a file loaded here is sent as "
                              "loaded.");
    }
    // The channel written to, and the other one that the command looked at for the card: the
    // part-turn module is looked for on channel 5 only.
    const OptionCards::Slots found = OptionCards::FoundSlots();
    QString text = nothing + QStringLiteral("option channel %1 of the actuator now connected holds ").arg(channel) +
                   found.moduleOn(channel);
    const int other = channel == 3 ? 5 : 3;
    if (card != OptionCards::Kind::PartTurn)
        text += QStringLiteral(", and option channel %1 holds ").arg(other) + found.moduleOn(other);
    return text + QLatin1Char('.');
}

bool PassToWriteCard(OptionCards::Kind card, int channel, const QString& refused) {
    if (!Pass()) return false;
    if (CardsFoundOverThisLink() && OptionCards::FoundSlots().kindOn(channel) == card) return true;
    RefuseSend(CardNotFoundText(card, channel, refused));
    return false;
}

QString SettingNotReadText(const QString& setting) {
    return QStringLiteral("Nothing was written: ") + setting +
           QStringLiteral(" has not been read since the last Log In or call. Use Get Settings (or Load a "
                          "configuration file) first.");
}

bool PassToConvertWith(OptionCards::Kind card, const QString& setting) {
    if (!Pass()) return false;
    if (OriginOfCard(card).IsThisLink()) return true;
    RefuseSend(SettingNotReadText(setting));
    return false;
}

void reset() {
    ++linkNow();
    ForgetCardsFound();
    // Which option cards the last scan found is the earlier actuator's as well.
    OptionDefs::OptionSlot3Types = 0;
    OptionDefs::OptionSlot5Types = 0;
    OptionDefs::OptionSlot3CardVersion = 0;
    OptionDefs::OptionSlot5CardVersion = 0;
    OptionDefs::OptionSlot5SoftwareVersion.clear();
    emit newLinkNotifier().newLink();
}

void resetToStart() {
    reset();
    origins().fill(Origin());
    cardOrigins().fill(Origin());
}

void OnNewLink(const QObject* context, std::function<void()> clear) {
    QObject::connect(&newLinkNotifier(), &NewLinkNotifier::newLink, context, std::move(clear));
}

}  // namespace LinkGate
