#include "app/common/UserDefs.h"

#include <QObject>
#include <QPointer>
#include <vector>

#include "platform/SettingsStore.h"

namespace UserDefs {

QString LoggedInUser;
QString CurrentUserType;
bool WizardMode = false;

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

namespace {
// 1 to 4 from lowest to highest; 0 for any other text ("Wizard", the empty text, other case).
int rankOf(const QString& type) {
    static const char* const kRanked[] = {kEndUser, kCommissioning, kServiceUser, kMakerUser};
    for (int i = 0; i < 4; ++i)
        if (type == QLatin1String(kRanked[i])) return i + 1;
    return 0;
}
}  // namespace

bool UserTypeAllows(const QString& holderType, const QString& targetType) {
    const int holder = rankOf(holderType);
    const int target = rankOf(targetType);
    return holder != 0 && target != 0 && target <= holder;
}

bool HasEngineerAccess(const QString& type) {
    return UserTypeAllows(type, QLatin1String(kCommissioning)) || type == QLatin1String(kWizardType);
}

bool HasServiceAccess(const QString& type) {
    return UserTypeAllows(type, QLatin1String(kServiceUser)) || type == QLatin1String(kWizardType);
}

// The wizard is a mode entered at the log-in window, never a name: a user whose name happens to be
// the wizard's gets no more than the user type says.
bool IsWizardUser(const QString& type) { return WizardMode && CurrentUserType == type; }

namespace {
struct Follower {
    QPointer<QObject> owner;
    std::function<void()> apply;
};
std::vector<Follower>& followers() {
    static std::vector<Follower> list;
    return list;
}
}  // namespace

void SetSessionType(const QString& type) {
    CurrentUserType = type;
    auto& list = followers();
    std::erase_if(list, [](const Follower& f) { return f.owner.isNull(); });
    // A follower may close windows (and so end other followers) while it applies the type: each
    // runs from a copy, and only while its owner still lives.
    const std::vector<Follower> now = list;
    for (const Follower& f : now)
        if (f.owner) f.apply();
}

void FollowSessionType(QObject* owner, std::function<void()> apply) {
    followers().push_back({owner, std::move(apply)});
}

void reset() {
    LoggedInUser.clear();
    CurrentUserType.clear();
    WizardMode = false;
}

}  // namespace UserDefs
