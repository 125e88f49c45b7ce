/*
 * Turns the stored text values into usable log-in choices and writes the choices back. Reads of
 * numbers pass through ReadNumber, which keeps a missing value apart from an unreadable one: the
 * Stored functions replace both by the default, while a direct caller can refuse the unreadable
 * one. SaveConnectSettings first puts the chosen mode into the CommDef globals and then stores the
 * mode from those globals, so the two steps must keep that order.
 */
#include "app/session/ConnectSettings.h"

#include <QtGlobal>

#include "app/common/CommDef.h"
#include "app/common/SessionState.h"
#include "app/common/UserDefs.h"
#include "platform/SettingsStore.h"

namespace ConnectSettings {
namespace {

QString stored(const QString& key, const QString& defaultValue) {
    return platform::GetSetting(kSection, key, defaultValue);
}

bool save(const QString& key, const QString& value) { return platform::SaveSetting(kSection, key, value); }
bool save(const QString& key, int value) { return save(key, QString::number(value)); }

int storedInRange(const QString& key, int defaultValue, int low, int high) {
    // With the port range 1 to 30, a stored 45 gives 30, while a stored "abc" gives the default
    // rather than an end of the range.
    return qBound(low, ReadNumber(key, defaultValue).value_or(defaultValue), high);
}

}  // namespace

std::optional<int> ReadNumber(const QString& key, int defaultValue) {
    // Presence is tested first because a value that is stored but empty must count as unreadable:
    // it fails toInt and gives nothing, not the default.
    if (!platform::HasSetting(kSection, key)) return defaultValue;
    bool ok = false;
    const int value = stored(key, QString()).trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return value;
}

// Any number other than 1, such as 2 or -1, counts as not remembering.
bool StoredRemember() { return ReadNumber(kRemember, kDefaultRemember).value_or(kDefaultRemember) == 1; }

int ClampConnectMode(int mode) { return qBound(kLowestConnectMode, mode, kHighestConnectMode); }
int ClampConnectChan(int chan) { return qBound(kLowestConnectChan, chan, kHighestConnectChan); }

int StoredConnectMode() {
    return storedInRange(kConnectMode, kDefaultConnectMode, kLowestConnectMode, kHighestConnectMode);
}

int StoredDongleType() {
    return storedInRange(kDongleType, kDefaultDongleType, kLowestDongleType, kHighestDongleType);
}

int StoredConnectChan() {
    return storedInRange(kConnectChan, kDefaultConnectChan, kLowestConnectChan, kHighestConnectChan);
}

int StoredNameIndex(int entryCount) {
    // An empty list would make the upper bound -1, below the lower bound 0, and qBound needs its
    // bounds in order.
    if (entryCount < 1) return 0;
    return storedInRange(kOperatorNameIndex, kDefaultNameIndex, 0, entryCount - 1);
}

QString StoredVerifier() { return stored(kOperatorPassword, QString()); }

bool SaveConnectMode(int mode) { return save(kConnectMode, mode); }
bool SaveDongleType(bool dongle1Selected) { return save(kDongleType, dongle1Selected ? 1 : 2); }
bool SaveConnectChan(int chan) { return save(kConnectChan, chan); }

bool SaveConnectSettings(const WindowChoices& choices) {
    if (SessionState::ConnectSettingsSaved) return true;
    // Set before anything is written, so after a failed save a second call returns true without
    // trying again, until the flag is cleared.
    SessionState::ConnectSettingsSaved = true;

    switch (choices.selectedMode) {
    case 0: CommDef::ConnectMode = 0; CommDef::UsbIrdaMode = false; break;
    case 1: CommDef::ConnectMode = 1; CommDef::UsbIrdaMode = false; break;
    case 2: CommDef::ConnectMode = 2; CommDef::UsbIrdaMode = false; break;
    case 3: CommDef::ConnectMode = 2; CommDef::UsbIrdaMode = true; break;
    default: break;  // no option selected: both stay as they are
    }

    // Every value is tried; the caller reports a failure of any of them once.
    bool saved = save(kRemember, choices.remember ? 1 : 0);
    // The modem is stored as 2 + 0 = 2 and USB IrDA as 2 + 1 = 3. The save stands left of && so
    // that it runs even after an earlier one failed.
    saved = save(kConnectMode, CommDef::ConnectMode + (CommDef::UsbIrdaMode ? 1 : 0)) && saved;
    saved = SaveDongleType(choices.dongle1Selected) && saved;
    saved = save(kConnectChan, CommDef::ConnectChan) && saved;
    if (!choices.remember) return saved;

    // The remembered log-in. The wizard is never remembered: its session leaves no name, type
    // or verifier. Otherwise the verified user is remembered with a verifier; without one, the
    // session's name and type are kept as they are but nothing can log in by itself.
    QString type = UserDefs::CurrentUserType;
    QString name = UserDefs::LoggedInUser;
    QString verifier;
    if (RememberedLogin::IsWizardSession(UserDefs::LoggedInUser, UserDefs::CurrentUserType)) {
        type.clear();
        name.clear();
    } else if (choices.verifiedUser) {
        // Name and type come from the verified identity, not from the session, so that they belong
        // to the same user as the verifier stored beside them.
        type = choices.verifiedUser->type;
        name = choices.verifiedUser->name;
        verifier = RememberedLogin::Verifier(*choices.verifiedUser);
    }
    saved = save(kCurrentUserType, type) && saved;
    saved = save(kOperatorName, name) && saved;
    saved = save(kOperatorNameIndex, choices.nameIndex) && saved;
    return save(kOperatorPassword, verifier) && saved;
}

}  // namespace ConnectSettings
