#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "app/common/UserDefs.h"

// The user table and the user file "userdat.zrp": one scrambled line per field, four lines per
// user after the count line. The password line holds a salted, slow hash of the case-folded
// password, never the password itself.
namespace UserDefs {

struct UserRecord {
    QString Marker;    // "#USER RECORD"
    QString Name;
    QString Password;  // the stored password line: a hash (see HashPassword)
    QString UserType;  // "End User" or "Tazmek Service"
    bool Editable = false;
    bool InUse = false;
};

inline constexpr int kMaxUsers = 100;
extern std::array<UserRecord, kMaxUsers + 1> Users;  // slot 0 is never used
extern std::int16_t UserCount;

// Position-dependent rotation of the printable characters of one line.
QString ScrambleText(const QString& text);
QString UnscrambleText(const QString& text);

// The salted, slow hash kept in a user's password line, and its check. Letter case does not
// matter: the case-folded text is hashed. A line that is not such a hash never matches here.
// Implemented in PasswordHash.cpp.
QString HashPassword(const QString& password);
bool PasswordMatches(const QString& storedHash, const QString& typed);

// A user file from an older installation keeps the password itself in the password line (the
// line is scrambled like every other, so the reader's line is the password). Such a line is
// accepted for one log-in, which replaces it by a hash (ReplacePasswordLine). A line shaped like
// a hash, even a damaged one, is never taken for an old password: one that begins with the
// hash's scheme and separator ("pbkdf2-sha256$"), or that is the start of them cut short
// ("pbkdf2-sha"), in any letter case. Letter case does not matter.
bool IsOldPasswordLine(const QString& line);
bool OldPasswordMatches(const QString& line, const QString& typed);
// A line shaped like a hash (above) that is not a whole one: cut, or with a part that the hash
// cannot hold (a count that is no number, a letter that is no hex digit). No password of any
// kind: both readers report it as damage of the file, at its line.
bool IsDamagedKeyLine(const QString& line);

// Where the user file lives. The delivered file sits in the program folder. The program writes
// there while that folder is writable, otherwise into the per-user data folder; once a file
// exists in the data folder, both reading and writing use that one, so the two never disagree.
//   UserFilePath():      the file as read (and named in the readers' messages)
//   UserFileWritePath(): the file that WriteUserFile replaces
//   UserBackupPath():    "userdat.bak" beside the file as written
QString UserFilePath();
QString UserBackupPath();
QString UserFileWritePath();
// The per-user data folder (QStandardPaths::AppDataLocation unless a test chose another).
QString userDataFolder();
void setUserDataFolder(const QString& folder);  // empty: back to the standard location

// The log-in window's reading of the user file: fills Users and UserCount (reporting a bad file
// in a message box) and returns the names for the log-in list, with hidePassword set when the
// file holds no users. No user file at all holds no users: a first start, like the delivered
// file, and no fault. Returns nothing when a file that is there could not be read at all; the
// list is then left as it was. Both readers report each fault of the file once in a run,
// however often the file is read; a message names the file and the line and shows a short
// printable excerpt of the line.
struct LoginUserList {
    QStringList names;
    bool hidePassword = false;
};
std::optional<LoginUserList> ReadUsersForLogin();

// The log-in list's entry `entry` (from 0) stands for user slot entry + 1 while that slot is
// listed, i.e. 1 to UserCount, each read whole by the last reading. Any other entry (the
// placeholder of a file without users, or no entry) stands for no user: slot 0.
int LogInSlotOf(int entry);
// The type a log-in as user slot `slot` gets: that user's type as read, and "End User" for
// slot 0 or any slot the last reading did not list. Never empty, never a type the file cannot
// hold.
QString LogInTypeOf(int slot);

// The user editor's reading of the same file: compares the markers and types exactly, marks
// every listed slot InUse, and Editable where CurrentUserType may edit that user's type.
// Returns the names for the editor's list (the users it may edit, or the single placeholder
// entry when there are none; no file at all holds no users, as for the log-in's reading).
// Returns nothing when the file could not be read; the list is then left as it was.
std::optional<QStringList> ReadUsersForEditing();

// The slot of entry listIndex (from 0) of the editor's list: the (listIndex + 1)-th slot that
// is both InUse and Editable. 0 when there is none.
int EditableSlotOf(int listIndex);

// Writes Users and UserCount to the user file. Each progress text ("Backing up file", "File
// not present, will create", then "File updated" or "Update FAILED!") is passed to info as it
// happens. The new file is written whole beside the old one and takes its place in one step, so
// a failed write leaves the old file as it was. A table whose last reading stopped at a bad or
// short file is not written ("Update FAILED!"). The file is written readable and writable by
// its owner only, in a folder only its owner may enter. Returns whether the file was written.
using InfoReporter = std::function<void(const QString&)>;
bool WriteUserFile(const InfoReporter& info = {});

// Replaces the password line of user slot `slot` in the user file by newLine and nothing else,
// and puts newLine into the slot. Only after a whole reading, and only while the file's line
// still holds the slot's password; false (nothing written) otherwise.
bool ReplacePasswordLine(int slot, const QString& newLine);

// Whether a file is the user file, or a copy of it: its name is the user file's (in any letter
// case), or its bytes begin with the user file's count line. A file chosen for something else
// (a program to send away, say) is checked with this.
bool IsUserFile(const QString& path, const QByteArray& bytes);

// The last reading found no users: the file's count is 0 and no record follows it, or there is
// no user file at all. A damaged file (its count included) never counts as one.
bool UserFileHoldsNoUsers();

// Whether the session may give a user entry this type, at an add or a change: a type that the
// session's own rank allows (UserTypeAllows with CurrentUserType). While the last reading found
// no users (a first start, whose session is the placeholder's end user) either stored type may
// be given, so that the first user may be a service user; once that user is in the file, the
// session's rank decides again. No other type than the two a user file holds is ever given.
bool MayGiveUserType(const QString& type);

// The longest password the log-in window's password box takes. A longer one could be stored
// but never typed in to log in, so the editor refuses it.
inline constexpr int kMaxPasswordLength = 20;

// Why a user entry with this name, password and type cannot be given, as the one message the
// editor shows; empty when it can. An entry is given only when it logs in as typed:
// - the type is one the session may give (MayGiveUserType); a session that may give none (the
//   wizard mode) is told to add users from a service user's log-in;
// - every character of the name is one the user file holds as typed (its code page,
//   Windows-1252, and no line end): anything else would be written as another letter;
// - the password is no longer than the log-in takes (kMaxPasswordLength).
// The shortest name and password are the editor's own checks, made before this one.
QString UserEntryRefusal(const QString& name, const QString& password, const QString& type);

// The user editor's two writes into the table, each checked with UserEntryRefusal before
// anything changes: a new user in the next slot, and a user's new password and type (its name
// kept as `name`). The password is stored as its hash. False, with the table as it was, when
// the entry is refused (or, for an add, when the table is full).
bool AddUserEntry(const QString& name, const QString& password, const QString& type);
bool ChangeUserEntry(int slot, const QString& name, const QString& password, const QString& type);

// Why user slot `slot` cannot be removed (newType empty) or given newType, as the one message the
// editor shows; empty when it can. The file keeps at least one service user: only a service user
// gives the service type, so once the last one went no log-in could ever add one again. Only an
// edit that takes the service type from the last user who has it is refused; a file that holds
// none keeps what it has (its users may still be removed down to none, a first start, whose
// first user may be a service user). A table that does not hold the whole file is refused by the
// writer instead, so it is not judged here.
QString ServiceUserLossRefusal(int slot, const QString& newType = QString());

// The user editor's removal of user slot `slot`: the slot is emptied and UserCount decreased.
// False, with the table as it was, when the removal is refused (ServiceUserLossRefusal) or the
// slot holds no user.
bool RemoveUserEntry(int slot);

// Empties every slot and sets UserCount to 0 (and forgets what the last reading left and the
// faults reported): the table as the program starts.
void resetUserTable();

}  // namespace UserDefs
