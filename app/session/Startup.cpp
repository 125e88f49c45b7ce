#include "app/session/Startup.h"

#include "app/common/AlarmDefs.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/common/Language.h"
#include "platform/SettingsStore.h"

namespace Startup {

void SetUserTypeNames() {
    GlobalsAndDefs::UserTypeNames = {QStringLiteral("End User"), QStringLiteral("Commissioning Engineer"),
                                     QStringLiteral("Tazmek Service"), QStringLiteral("Tazmek Engineer")};
}

namespace {
// The stored index is decimal text. Anything else (the program never writes it) reads as 0,
// which the language selection then reports as unsupported.
std::int16_t storedLanguageIndex() {
    bool ok = false;
    const int value = platform::GetSetting(QStringLiteral("User Information"), QStringLiteral("Language"),
                                           QStringLiteral("1"))
                          .trimmed()
                          .toInt(&ok);
    if (!ok || value < -32768 || value > 32767) return 0;
    return std::int16_t(value);
}
}  // namespace

void InitialiseProgram() {
    AlarmDefs::SetAlarmNames();
    SetUserTypeNames();
    GlobalsAndDefs::LanguageIndex = storedLanguageIndex();
    language::SelectLanguage(GlobalsAndDefs::LanguageIndex);
}

}  // namespace Startup
