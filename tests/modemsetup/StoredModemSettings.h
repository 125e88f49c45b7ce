#pragma once
#include <QString>

#include "platform/SettingsStore.h"

// The modem settings as the settings store holds them, under "Comms".
namespace modemsettingstest {

inline const QString kComms = QStringLiteral("Comms");

inline void store(const char* key, const QString& value) {
    platform::SaveSetting(kComms, QString::fromLatin1(key), value);
}
inline QString stored(const char* key) {
    return platform::GetSetting(kComms, QString::fromLatin1(key), QStringLiteral("<absent>"));
}

}  // namespace modemsettingstest
