#include "app/session/PasswordHash.h"

#include <QRandomGenerator>
#include <QStringList>
#include <array>
#include <limits>
#include <openssl/evp.h>

#include "app/session/UserFile.h"

namespace PasswordHash {
namespace {

int& iterationOverride() {
    static int iterations = 0;
    return iterations;
}

// Compares without stopping at the first difference, so the time taken says nothing about
// how much of a guess was right.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

bool isLowerHex(const QString& text) {
    for (const QChar c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) return false;
    return true;
}

struct Verifier {
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;
};

// Splits a stored line into its parts; false for anything not written by makeVerifier (an old
// clear-text password line included).
bool parseVerifier(const QString& line, Verifier& out) {
    const QStringList parts = line.split(u'$');
    if (parts.size() != 4 || parts[0] != QLatin1String(kScheme)) return false;
    for (const QChar c : parts[1])
        if (c < u'0' || c > u'9') return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1 || iterations > kMaxIterations) return false;
    if (parts[2].isEmpty() || parts[2].size() % 2 != 0 || !isLowerHex(parts[2])) return false;
    if (parts[3].size() != 2 * kHashBytes || !isLowerHex(parts[3])) return false;
    out.iterations = iterations;
    out.salt = QByteArray::fromHex(parts[2].toLatin1());
    out.hash = QByteArray::fromHex(parts[3].toLatin1());
    return true;
}

QByteArray passwordBytes(const QString& password) { return password.toCaseFolded().toUtf8(); }

// A line shaped like a verifier: it begins with the scheme and its separator, or it is that
// beginning cut short (a line cut after "pbkdf2-sha"). Letter case does not count, as it does not
// for an old password: a verifier whose scheme lost its case is still no password.
bool keyShaped(const QString& line) {
    const QString start = QLatin1String(kScheme) + u'$';
    return !line.isEmpty() && (line.startsWith(start, Qt::CaseInsensitive) || start.startsWith(line, Qt::CaseInsensitive));
}

}  // namespace

QByteArray pbkdf2HmacSha256(const QByteArray& password, const QByteArray& salt, int iterations, int length) {
    constexpr qsizetype kMaxInput = std::numeric_limits<int>::max();
    if (iterations < 1 || length < 1 || password.size() > kMaxInput || salt.size() > kMaxInput) return {};
    QByteArray key(length, Qt::Uninitialized);
    const int done = PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                                       reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()),
                                       iterations, EVP_sha256(), length, reinterpret_cast<unsigned char*>(key.data()));
    return done == 1 ? key : QByteArray();
}

QString makeVerifier(const QString& password, const QByteArray& salt, int iterations) {
    const QByteArray hash = pbkdf2HmacSha256(passwordBytes(password), salt, iterations, kHashBytes);
    return QLatin1String(kScheme) + u'$' + QString::number(iterations) + u'$' + QString::fromLatin1(salt.toHex()) +
           u'$' + QString::fromLatin1(hash.toHex());
}

int defaultIterations() { return iterationOverride() > 0 ? iterationOverride() : kDefaultIterations; }

void setDefaultIterationsForTest(int iterations) { iterationOverride() = iterations; }

}  // namespace PasswordHash

namespace UserDefs {

QString HashPassword(const QString& password) {
    std::array<quint32, PasswordHash::kSaltBytes / 4> words{};
    QRandomGenerator::system()->generate(words.begin(), words.end());
    const QByteArray salt(reinterpret_cast<const char*>(words.data()), PasswordHash::kSaltBytes);
    return PasswordHash::makeVerifier(password, salt, PasswordHash::defaultIterations());
}

bool IsOldPasswordLine(const QString& line) { return line.size() >= 2 && !PasswordHash::keyShaped(line); }

bool IsDamagedKeyLine(const QString& line) {
    PasswordHash::Verifier whole;
    return PasswordHash::keyShaped(line) && !PasswordHash::parseVerifier(line, whole);
}

bool OldPasswordMatches(const QString& line, const QString& typed) {
    if (!IsOldPasswordLine(line)) return false;
    return PasswordHash::sameBytes(PasswordHash::passwordBytes(line), PasswordHash::passwordBytes(typed));
}

bool PasswordMatches(const QString& storedHash, const QString& typed) {
    PasswordHash::Verifier v;
    if (!PasswordHash::parseVerifier(storedHash, v)) return false;
    const QByteArray hash = PasswordHash::pbkdf2HmacSha256(PasswordHash::passwordBytes(typed), v.salt, v.iterations,
                                                           PasswordHash::kHashBytes);
    return PasswordHash::sameBytes(hash, v.hash);
}

}  // namespace UserDefs
