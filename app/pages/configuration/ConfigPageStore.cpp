/*
 * Keeps a fixed set of control settings in step between the in-memory variables and the settings
 * store. One table pairs each stored name with a pointer to its variable and a default, and both
 * loading and saving walk that table, so a setting added there is handled in both directions.
 * Loading falls back to the default value by value and does nothing once a configuration is in
 * memory. The last configuration file's path is stored beside them, and failed writes go to the
 * log report.
 */
#include "app/pages/configuration/ConfigPageStore.h"

#include "app/common/ConfigControlSettings.h"
#include "app/common/GetAndSaveSettings.h"
#include "platform/SettingsStore.h"

#include <QLocale>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

namespace ConfigPageStore {

namespace {

using Target = std::variant<std::uint8_t*, std::int32_t*, double*>;

// The pointer type held in the variant decides how the value is checked on loading and formatted
// on saving, so the table needs no separate type field. The pointer refers to a global variable
// and owns nothing.
struct Entry {
    QString name;
    Target variable;
    double defaultValue;
};

// The kept values in the order they are written.
std::vector<Entry> entries() {
    namespace C = ConfigControlSettings;
    std::vector<Entry> list;
    auto element = [](const char* array, int k) { return QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(k); };
    for (int k = 0; k < 8; ++k) list.push_back({element("AFUNDat", k), &C::AFUNDat[k], 0});
    list.push_back({QStringLiteral("BatSleep"), &C::BatSleep, 0});
    list.push_back({QStringLiteral("BoostInhib"), &C::BoostInhib, 0});
    list.push_back({QStringLiteral("Clcntrl2"), &C::Clcntrl2, 0});
    list.push_back({QStringLiteral("CLTor"), &C::CLTor, 40});
    list.push_back({QStringLiteral("CtrlConfig"), &C::CtrlConfig, 0});
    list.push_back({QStringLiteral("InClosePos"), &C::InClosePos, 50});
    list.push_back({QStringLiteral("InOffTime"), &C::InOffTime, 0});
    list.push_back({QStringLiteral("InOnTime"), &C::InOnTime, 0});
    list.push_back({QStringLiteral("InOpenPos"), &C::InOpenPos, 0});
    list.push_back({QStringLiteral("InPreScale"), &C::InPreScale, 0});
    list.push_back({QStringLiteral("Konfig"), &C::Konfig, 0});
    list.push_back({QStringLiteral("Konfig2"), &C::Konfig2, 0});
    list.push_back({QStringLiteral("OPTor"), &C::OPTor, 40});
    for (int k = 0; k < 8; ++k) list.push_back({element("RelPos", k), &C::RelPos[k], 0});
    list.push_back({QStringLiteral("StallDistance"), &C::StallDistance, 4});
    list.push_back({QStringLiteral("StallTime"), &C::StallTime, 20});
    list.push_back({QStringLiteral("Turns"), &C::Turns, 25});
    return list;
}

// A stored number: written with "." by this program; a value written with the decimal comma of
// the user's locale is read as well.
std::optional<double> readNumber(const QString& text) {
    // The "." form is tried first, so "2.5" reads the same under every locale; "2,5" fails there
    // and is read by a locale with a decimal comma. Texts such as "nan" or "inf" can parse as
    // numbers, which is why finiteness is checked too.
    bool ok = false;
    double value = text.trimmed().toDouble(&ok);
    if (!ok) value = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

QString controlKey(const QString& variableName) { return QStringLiteral("Config Control Setting ") + variableName; }

bool loadControlSettings() {
    if (GetAndSaveSettings::SettingsLoaded) return false;
    for (const Entry& entry : entries()) {
        const QString key = controlKey(entry.name);
        const std::optional<double> stored =
            platform::HasSetting(kSection, key) ? readNumber(platform::GetSetting(kSection, key)) : std::nullopt;
        // A value that is not a whole number of the variable's range takes its default.
        std::visit(
            [&](auto* variable) {
                using T = std::remove_pointer_t<decltype(variable)>;
                if constexpr (std::is_same_v<T, double>) {
                    *variable = stored.value_or(entry.defaultValue);
                } else {
                    // The range test must come before the cast, because converting an out-of-range
                    // double to an integer type is undefined. For a uint8_t variable 255 is kept,
                    // while 256, -1 and 12.5 give the default.
                    const bool fits = stored && *stored == std::trunc(*stored) &&
                                      *stored >= double(std::numeric_limits<T>::min()) &&
                                      *stored <= double(std::numeric_limits<T>::max());
                    *variable = T(fits ? *stored : entry.defaultValue);
                }
            },
            entry.variable);
    }
    return true;
}

void saveControlSettings() {
    platform::SettingsBatch batch(kSection);
    for (const Entry& entry : entries()) {
        const QString text = std::visit(
            [](auto* variable) {
                using T = std::remove_pointer_t<decltype(variable)>;
                // Fifteen significant digits with "." are what readNumber accepts at its first
                // attempt. In the other branch a uint8_t is promoted to int, so 65 is stored as
                // "65" and not as a character.
                if constexpr (std::is_same_v<T, double>)
                    return QString::number(*variable, 'g', 15);
                else
                    return QString::number(*variable);
            },
            entry.variable);
        batch.save(controlKey(entry.name), text);
    }
    // The outcome is asked for once, after the last value, so a failure gives one report and not
    // one for each setting.
    platform::ReportSettingsSave(batch.saved(), platform::SettingsReport::Log);
}

QString loadConfigFilePath() { return platform::GetSetting(kSection, kConfigFilePathKey, QString()); }

void saveConfigFilePath(const QString& path) {
    platform::ReportSettingsSave(platform::SaveSetting(kSection, kConfigFilePathKey, path), platform::SettingsReport::Log);
}

}  // namespace ConfigPageStore
