#pragma once
#include <QString>

// The remembered log-in keeps no password, not even a scrambled one: it keeps a verifier that
// ties the remembered user's name and type to that user's password line in the user file. The
// verifier reveals nothing of the password, and it stops matching as soon as the password, the
// type or the name changes in the user file, so an edit there ends the automatic log-in.
namespace RememberedLogin {

// One user as the user file holds them.
struct Identity {
    QString name;
    QString type;
    QString passwordHash;  // the user's password line as stored (a salted hash)
};

// The verifier of a user: hex SHA-256 over a fixed label and the three fields.
QString Verifier(const Identity& user);
bool VerifierMatches(const QString& storedVerifier, const Identity& user);

// The user in slot 1..100 of the user table; nothing for a slot that holds no user.
bool IdentityOfSlot(int slot, Identity& user);

// The wizard mode's session (its name or its type): never remembered.
bool IsWizardSession(const QString& loggedInUser, const QString& userType);

// True when the user file still holds a user of this name and type whose verifier is the one
// stored. A missing or unreadable file holds nobody. The user table is left as it was.
bool UserFileStillHolds(const QString& name, const QString& type, const QString& storedVerifier);

}  // namespace RememberedLogin
