#pragma once
#include <QString>

// The session's user: who is logged in and as what type.
namespace UserDefs {

extern QString LoggedInUser;     // empty when nobody is logged in
extern QString CurrentUserType;  // "End User", "Commissioning", "Tazmek Service", "Tazmek" or "Wizard"

// The user name of the maker's hidden wizard mode: the settings value "Wizard User Name" of
// the section "Options", "tolbrek" when it is missing or blank.
QString WizardUserName();
// Logged in as the wizard user name with the given type.
bool IsWizardUser(const QString& type);

// Logs nobody in and empties the user table (UserFile.h).
void reset();

}  // namespace UserDefs
