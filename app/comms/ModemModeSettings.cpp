#include "app/comms/ModemModeSettings.h"

#include "platform/SettingsStore.h"

namespace ModemModeSettings {

namespace {

QString get(const char* key, const QString& defaultValue) {
    return platform::GetSetting(QString::fromLatin1(kSection), QString::fromLatin1(key), defaultValue);
}

bool save(const char* key, const QString& value) {
    return platform::SaveSetting(QString::fromLatin1(kSection), QString::fromLatin1(key), value);
}

// A stored whole number within low..high; anything else (absent, text, out of range) gives the
// default. Blanks around the number are allowed, as the store is edited by hand at times.
int storedNumber(const char* key, int defaultValue, int low, int high) {
    bool ok = false;
    const int value = get(key, QString()).trimmed().toInt(&ok);
    return ok && value >= low && value <= high ? value : defaultValue;
}

}  // namespace

std::int16_t LoadMode() { return std::int16_t(storedNumber(kModeKey, kDefaultMode, kModeOff, kModeAutoAnswer)); }

Values Load() {
    Values v;
    v.mode = LoadMode();
    v.phoneNumber = get(kPhoneNumberKey, QString());
    v.initString = get(kInitStringKey, QString::fromLatin1(kDefaultInitString));
    v.irdaString = get(kIrDAStringKey, QString::fromLatin1(kDefaultIrDAString));
    v.timeoutMinutes = storedNumber(kTimeoutKey, kDefaultTimeout, 0, kTimeoutMinutesMax);
    return v;
}

bool SaveMode(std::int16_t mode) { return save(kModeKey, QString::number(mode)); }

bool SaveStrings(const Values& values) {
    return platform::SettingsBatch(QString::fromLatin1(kSection))
        .save(QString::fromLatin1(kPhoneNumberKey), values.phoneNumber)
        .save(QString::fromLatin1(kInitStringKey), values.initString)
        .save(QString::fromLatin1(kIrDAStringKey), values.irdaString)
        .save(QString::fromLatin1(kTimeoutKey), QString::number(values.timeoutMinutes))
        .saved();
}

}  // namespace ModemModeSettings
