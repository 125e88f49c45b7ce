#include "app/session/UserDefs.h"

#include "app/session/UserFile.h"
#include "platform/SettingsStore.h"

namespace UserDefs {

QString LoggedInUser;
QString CurrentUserType;

namespace {
constexpr char kWizardSection[] = "Options";
constexpr char kWizardKey[] = "Wizard User Name";
constexpr char kWizardDefault[] = "tolbrek";
}  // namespace

// Surrounding blanks are dropped. A stored name that is empty falls back to the default too: the wizard
// prompt trims its answer and a cancelled prompt answers empty, so an empty name would let
// anyone in.
QString WizardUserName() {
    const QString stored =
        platform::GetSetting(QLatin1String(kWizardSection), QLatin1String(kWizardKey), QLatin1String(kWizardDefault));
    const QString name = stored.trimmed();
    return name.isEmpty() ? QString(QLatin1String(kWizardDefault)) : name;
}

bool IsWizardUser(const QString& type) { return LoggedInUser == WizardUserName() && CurrentUserType == type; }

void reset() {
    LoggedInUser.clear();
    CurrentUserType.clear();
    resetUserTable();
}

}  // namespace UserDefs
