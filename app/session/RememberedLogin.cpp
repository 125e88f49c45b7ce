#include "app/session/RememberedLogin.h"

#include <QCryptographicHash>
#include <QFile>

#include "app/common/UserDefs.h"
#include "app/session/UserFile.h"

namespace RememberedLogin {
namespace {
// Changing the label invalidates every remembered log-in stored with the old one.
constexpr char kLabel[] = "ZR-Kestrix remembered log-in 1";
}  // namespace

QString Verifier(const Identity& user) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Each field is ended by a NUL, so no two different triples give the same input.
    for (const QString& field : {QString::fromLatin1(kLabel), user.name, user.type, user.passwordHash}) {
        hash.addData(field.toUtf8());
        hash.addData(QByteArrayView("\0", 1));
    }
    return QString::fromLatin1(hash.result().toHex());
}

bool VerifierMatches(const QString& storedVerifier, const Identity& user) {
    if (storedVerifier.isEmpty() || user.passwordHash.isEmpty()) return false;
    const QByteArray expected = Verifier(user).toLatin1();
    const QByteArray stored = storedVerifier.trimmed().toLower().toLatin1();
    if (stored.size() != expected.size()) return false;
    // Compared in full whatever differs first.
    int differences = 0;
    for (qsizetype i = 0; i < stored.size(); ++i) differences |= stored[i] ^ expected[i];
    return differences == 0;
}

bool IdentityOfSlot(int slot, Identity& user) {
    if (slot < 1 || slot > UserDefs::kMaxUsers || slot > UserDefs::UserCount) return false;
    const UserDefs::UserRecord& record = UserDefs::Users[std::size_t(slot)];
    if (record.Password.isEmpty()) return false;
    user = {record.Name, record.UserType, record.Password};
    return true;
}

bool IsWizardSession(const QString& loggedInUser, const QString& userType) {
    return userType.compare(QLatin1String(UserDefs::kWizardType), Qt::CaseInsensitive) == 0 ||
           loggedInUser.compare(UserDefs::WizardUserName(), Qt::CaseInsensitive) == 0;
}

bool UserFileStillHolds(const QString& name, const QString& type, const QString& storedVerifier) {
    if (storedVerifier.isEmpty() || IsWizardSession(name, type)) return false;
    // A missing file is told apart without a reading (and so without a message).
    if (!QFile::exists(UserDefs::UserFilePath())) return false;

    // The reading refills the shared table; the log-in window's list was filled from the table
    // as it was, so it is put back afterwards.
    const auto savedUsers = UserDefs::Users;
    const auto savedCount = UserDefs::UserCount;
    bool found = false;
    if (UserDefs::ReadUsersForLogin()) {
        for (int slot = 1; slot <= UserDefs::UserCount && !found; ++slot) {
            Identity user;
            found = IdentityOfSlot(slot, user) && user.name == name && user.type == type &&
                    VerifierMatches(storedVerifier, user);
        }
    }
    UserDefs::Users = savedUsers;
    UserDefs::UserCount = savedCount;
    return found;
}

}  // namespace RememberedLogin
