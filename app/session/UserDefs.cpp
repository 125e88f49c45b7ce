#include "app/session/UserDefs.h"

namespace UserDefs {

QString LoggedInUser;
QString CurrentUserType;

QString WizardUserName() { return QStringLiteral("tolbrek"); }

bool IsWizardUser(const QString& type) { return LoggedInUser == WizardUserName() && CurrentUserType == type; }

void reset() {
    LoggedInUser.clear();
    CurrentUserType.clear();
}

}  // namespace UserDefs
