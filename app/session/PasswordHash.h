#pragma once
#include <QByteArray>
#include <QString>

// The password verifier kept in a user's password line. A line reads
//     pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>
// all printable ASCII, so the user file's per-line scrambling applies to it as to any other line.
// The iteration count travels in the line, so raising the default later leaves old lines valid.
// UserDefs::HashPassword and UserDefs::PasswordMatches (UserFile.h) are built on this.
namespace PasswordHash {

inline constexpr char kScheme[] = "pbkdf2-sha256";
inline constexpr int kSaltBytes = 16;
inline constexpr int kHashBytes = 32;
// New verifiers: slow enough that guessing passwords from a copied user file is expensive, quick
// enough for one log-in or one editor update.
inline constexpr int kDefaultIterations = 600000;
// A line asking for more than this is treated as damaged rather than worked through: a count far
// above the default would stall the log-in for as long as the line asks.
inline constexpr int kMaxIterations = 1000000;

// PBKDF2 (RFC 8018) with HMAC-SHA256 as the pseudo-random function, by the system's crypto
// library (libcrypto), which works the rounds several times faster than a generic HMAC loop: a
// log-in and an editor update wait on one derivation at the default count. iterations >= 1,
// length >= 1; anything else, or a failure of the library, gives an empty result.
QByteArray pbkdf2HmacSha256(const QByteArray& password, const QByteArray& salt, int iterations, int length);

// The verifier line for a password with the given salt and iteration count; the password is
// case-folded first so that the check ignores letter case.
QString makeVerifier(const QString& password, const QByteArray& salt, int iterations);

// Iterations used for new verifiers. Tests lower it to keep sanitizer runs quick; 0 or less
// restores the default. Checking always uses the count stored in the line.
int defaultIterations();
void setDefaultIterationsForTest(int iterations);

}  // namespace PasswordHash
