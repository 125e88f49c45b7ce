/*
 * Moves the communication settings between the store and a Values record, and repairs the live
 * variables in CommDef. Load reads each key through a helper for its type, which supplies a
 * fallback when the key is absent or unusable; Save writes the same keys back as one batch. Load
 * checks only that numbers fit, so a stored 0 or negative gap passes through it and is replaced
 * only when FixUpCommsVariables runs after the values have been copied to CommDef.
 */
#include "app/comms/CommsSettings.h"

#include <limits>

#include "app/common/CommDef.h"
#include "platform/SettingsStore.h"

namespace CommsSettings {
namespace {

using platform::GetSetting;
using platform::HasSetting;

// Presence is tested separately, so a key stored with empty text does not take the fallback.
QString text(const QString& key, const QString& absent) {
    return HasSetting(kSection, key) ? GetSetting(kSection, key) : absent;
}

std::int16_t number(const QString& key, std::int16_t absent) {
    if (!HasSetting(kSection, key)) return absent;
    bool ok = false;
    const int v = GetSetting(kSection, key).trimmed().toInt(&ok);
    // Parsed as a wider int first so that the range can be tested before narrowing: "40000" parses
    // but does not fit 16 bits, and gives the fallback.
    if (!ok || v < std::numeric_limits<std::int16_t>::min() || v > std::numeric_limits<std::int16_t>::max())
        return absent;
    return std::int16_t(v);
}

bool tick(const QString& key, bool absent) {
    if (!HasSetting(kSection, key)) return absent;
    bool ok = false;
    const int v = GetSetting(kSection, key).trimmed().toInt(&ok);
    // Any non-zero number counts as ticked, "-1" included, while a word such as "True" is no
    // number and gives the fallback.
    return ok ? v != 0 : absent;
}

QString tickText(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

}  // namespace

Values Load(const Values& current) {
    Values v;
    v.phoneNumber = text(QStringLiteral("PhoneNumber"), current.phoneNumber);
    v.modemInit = text(QStringLiteral("ModemInit"), kDefaultModemInit);
    v.modemHangup = text(QStringLiteral("ModemHangup"), kDefaultModemHangup);
    v.redial = tick(QStringLiteral("Redial"), current.redial);
    v.initialiseModem = tick(QStringLiteral("initialiseModem"), current.initialiseModem);
    v.longMessages = tick(QStringLiteral("LongMessageDisplay"), current.longMessages);
    v.showTime = tick(QStringLiteral("TimeDisplay"), current.showTime);
    v.debug = tick(QStringLiteral("Debug"), current.debug);
    v.interByteGap = number(QStringLiteral("Interbytegap"), current.interByteGap);
    v.blockInterByteGap = number(QStringLiteral("Blockinterbytegap"), current.blockInterByteGap);
    v.retries = number(QStringLiteral("Retries"), current.retries);
    v.timeout = number(QStringLiteral("Timeout"), CommDef::kDefaultCommsTimeout);
    return v;
}

bool Save(const Values& v) {
    // The key spellings, with their uneven capitals, must match those in Load; a key renamed on
    // one side only would be written but not found again.
    return platform::SettingsBatch(kSection)
        .save(QStringLiteral("PhoneNumber"), v.phoneNumber)
        .save(QStringLiteral("ModemInit"), v.modemInit)
        .save(QStringLiteral("ModemHangup"), v.modemHangup)
        .save(QStringLiteral("Redial"), tickText(v.redial))
        .save(QStringLiteral("initialiseModem"), tickText(v.initialiseModem))
        .save(QStringLiteral("LongMessageDisplay"), tickText(v.longMessages))
        .save(QStringLiteral("TimeDisplay"), tickText(v.showTime))
        .save(QStringLiteral("Debug"), tickText(v.debug))
        .save(QStringLiteral("Interbytegap"), QString::number(v.interByteGap))
        .save(QStringLiteral("Blockinterbytegap"), QString::number(v.blockInterByteGap))
        .save(QStringLiteral("Retries"), QString::number(v.retries))
        .save(QStringLiteral("Timeout"), QString::number(v.timeout))
        .saved();
}

void FixUpCommsVariables() {
    using namespace CommDef;
    if (CommsTimeout < 1) CommsTimeout = kDefaultCommsTimeout;
    if (InterByteGap < 1) InterByteGap = kDefaultInterByteGap;
    if (BlockInterByteGap < 1) BlockInterByteGap = kDefaultBlockInterByteGap;
    // With a count of 0 the attempt loop in exchange would not run once, and every request would
    // fail without being sent.
    if (CommsRetries < 1) CommsRetries = kDefaultCommsRetries;
}

// Dividing by 1000.0 keeps the fraction: 37 steps are 740 ms and give "0.74", where whole-number
// division would give 0.
QString TimeoutSecondsText(int steps) { return QString::number(steps * 20 / 1000.0, 'f', 2); }

}  // namespace CommsSettings
