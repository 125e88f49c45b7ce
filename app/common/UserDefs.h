#pragma once
#include <QString>
#include <functional>

class QObject;

// The session's user: who is logged in and as what type.
namespace UserDefs {

extern QString LoggedInUser;     // empty when nobody is logged in
extern QString CurrentUserType;  // "End User", "Commissioning", "Tazmek Service", "Tazmek" or "Wizard"

// The maker's hidden wizard mode: entered by the log-in window's hidden strip (the counted clicks
// and the wizard's name), left at Log Out. A log-in in this mode skips the password check; a
// user who merely bears the wizard's name does not.
extern bool WizardMode;

// The user name of the maker's hidden wizard mode: the settings value "Wizard User Name" of
// the section "Options", "tolbrek" when it is missing or blank.
QString WizardUserName();
// Logged in as the wizard user name with the given type.
bool IsWizardUser(const QString& type);

// The user types. A user file holds only the end user and the service type; the other two
// ranked types and the wizard type are given by the log-in window alone.
inline constexpr char kEndUser[] = "End User";
inline constexpr char kCommissioning[] = "Commissioning";
inline constexpr char kServiceUser[] = "Tazmek Service";
inline constexpr char kMakerUser[] = "Tazmek";
inline constexpr char kWizardType[] = "Wizard";

// True when both types are ranked and the holder's rank is at least the target's. The ranks,
// lowest first: end user, commissioning, service, maker; any other text (the wizard type, an
// empty type) has no rank.
bool UserTypeAllows(const QString& holderType, const QString& targetType);
// What the pages keep from an end user (the EEPROM page's service and calibration frames, the
// datalog's Zero All, the part-turn page, ...) is for the ranked types from "Commissioning" up
// and the wizard. An empty or unknown type has none of it: it sees what an end user sees.
bool HasEngineerAccess(const QString& type);
// The service tools (the link windows' debug log, the engineering commands) are for the service
// and maker types and the wizard.
bool HasServiceAccess(const QString& type);

// A change of session (Log In, Log Out, the wizard mode) sets the type here, after the user's name
// and the wizard mode: every window that follows the type then applies it at once, so that no
// loaded window keeps the controls of an earlier session's type.
void SetSessionType(const QString& type);
// Runs `apply` after each SetSessionType for as long as `owner` lives. A window calls it once (at
// its load) with the function that shows and hides its type-dependent controls.
void FollowSessionType(QObject* owner, std::function<void()> apply);

// Logs nobody in and leaves the wizard mode. The user table is the user file's (UserFile.h,
// resetUserTable()).
void reset();

}  // namespace UserDefs
