#include "app/session/UserFile.h"

#include <QDir>
#include <QSet>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <limits>

#include "app/common/DamagedLine.h"
#include "app/common/Language.h"
#include "app/common/UserDefs.h"
#include "app/common/UtilityFuncs.h"
#include "platform/AnsiText.h"
#include "platform/MsgBox.h"
#include "platform/ProgramFolder.h"

namespace UserDefs {

std::array<UserRecord, kMaxUsers + 1> Users;
std::int16_t UserCount = 0;

namespace {

constexpr char kFileName[] = "userdat.zrp";
constexpr char kBackupName[] = "userdat.bak";
constexpr char kCountPrefix[] = "#USERCOUNT ";  // 11 characters, the space included
constexpr char kRecordMarker[] = "#USER RECORD";
constexpr char kReadError[] = "Error 3021 - Problem reading User File";
constexpr int kLogInPlaceholder = 39;  // text-table entry listed when the file holds no users
constexpr int kEditorPlaceholder = 59;

// ---- scrambling ----------------------------------------------------------------------------

// The fixed shift of the rotation; files written with one shift are unreadable with another.
constexpr int kScrambleShift = 29;
constexpr int kFirstPrintable = 32;
constexpr int kLastPrintable = 126;
constexpr int kPrintables = kLastPrintable - kFirstPrintable + 1;  // 95

// Rotates each printable character by its position (from 1) plus the shift, forwards or back;
// anything else stays. Positions are reduced first so a long text cannot overflow.
QString rotatePrintables(const QString& text, int direction) {
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const int c = out[i].unicode();
        if (c < kFirstPrintable || c > kLastPrintable) continue;
        const int step = int((i + 1) % kPrintables) + kScrambleShift;
        int r = (c - kFirstPrintable + direction * step) % kPrintables;
        if (r < 0) r += kPrintables;
        out[i] = QChar(kFirstPrintable + r);
    }
    return out;
}

// ---- locations -----------------------------------------------------------------------------

// What the last reading left: whether the table holds the whole file (a table read from a bad
// or short file must not be written back over it), and whether the file holds no users.
struct LastReading {
    bool whole = true;
    bool noUsers = false;
};
LastReading& lastReading() {
    static LastReading reading;
    return reading;
}

// The faults of the user file reported in this run. The file is read by every log-in window,
// the automatic log-in and the user editor; a fault is told once, not at each of them.
QSet<QString>& reportedFaults() {
    static QSet<QString> faults;
    return faults;
}

QString& dataFolderOverride() {
    static QString folder;
    return folder;
}

QString dataFile(const char* name) { return QDir(userDataFolder()).filePath(QLatin1String(name)); }

bool programFolderWritable() {
    const QFileInfo folder(platform::programFolder());
    return folder.isDir() && folder.isWritable();
}

// ---- reading -------------------------------------------------------------------------------

// The two readers share the file checks and differ in letter case and in two messages.
enum class Reader { LogIn, Editor };

enum class ReadOutcome {
    Complete,  // read to the end of the file
    Stopped,   // a bad line was reported and the reading stopped there
    NoUsers,   // a count of 0 and no record: a first start
    Failed     // the file could not be read; the list is to stay as it was
};

// The count after "#USERCOUNT " as the writer puts it: decimal digits and nothing else. Anything
// else (a letter, a sign, a fraction, a blank) is a damaged count, never "no users": taking it
// for an empty file would offer a first start over a file that still holds its users. Digits
// too many for a double come back infinite, so the caller refuses them as too large.
std::optional<double> countOf(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    for (const QChar ch : text)
        if (ch < u'0' || ch > u'9') return std::nullopt;
    return UtilityFuncs::LeadingNumber(text);
}

// The stored type that a type line names, in its exact spelling (the log-in reader takes the
// line in any letter case, but the session compares types exactly); nothing for any other text.
std::optional<QString> storedType(const QString& text, Qt::CaseSensitivity cs) {
    for (const char* type : {kEndUser, kServiceUser})
        if (text.compare(QLatin1String(type), cs) == 0) return QString(QLatin1String(type));
    return std::nullopt;
}

// A fault is the file, the line at fault (0: the file as a whole), what that line holds and what
// is wrong with it: the same fault found again (by another reader too) is not told again; the
// file changed is a new fault.
void report(const QString& path, int n, const QString& line, const QString& fault, const QString& text) {
    const QString key = path + QLatin1Char('\n') + QString::number(n) + QLatin1Char('\n') + fault + QLatin1Char('\n') +
                        QString::number(qHash(line));
    if (reportedFaults().contains(key)) return;
    reportedFaults().insert(key);
    platform::MsgBox(text);
}

// "Error 3021 - Problem reading User File", for a file that cannot be read or a count or
// record the table cannot hold.
void reportUnreadable(const QString& path, int n, const QString& line, const char* fault) {
    report(path, n, line, QLatin1String(fault), QLatin1String(kReadError));
}

// The messages show a short printable excerpt of the line at fault, never the line itself:
// a damaged file's line may be binary and of any length.
QString lineMessage(const QString& s, int n, const QString& path) {
    return QStringLiteral("Invalid Entry:") + DamagedLine::Excerpt(s) + QStringLiteral(" at line ") + QString::number(n) +
           QStringLiteral(" of file: ") + path;
}

// A reading that stopped at line n has read whole only the records before that line's. The
// count comes down to them, so that neither list offers a record the reading did not finish
// (its type may be missing) nor a slot it never reached (an earlier reading's user, or nobody).
ReadOutcome stoppedAt(int n) {
    const int wholeRecords = n < 2 ? 0 : (n + 2) / 4 - 1;
    if (UserCount > wholeRecords) UserCount = std::int16_t(wholeRecords);
    return ReadOutcome::Stopped;
}

// Reads the user file into the table: every line unscrambled and checked; a line that passes
// goes into its field of its slot (line n >= 2 belongs to slot (n + 2) / 4, n % 4 names the
// field). Slots the reading does not reach keep what they held, but only slots read whole are
// counted.
ReadOutcome readUserLines(Reader reader, const QString& path) {
    const Qt::CaseSensitivity cs = reader == Reader::LogIn ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int slot = 1; slot <= kMaxUsers; ++slot) {
        Users[slot].InUse = false;
        Users[slot].Editable = false;
    }

    // No user file at all is a first start, as the delivered file without users is: nothing to
    // report, and the writer creates the file with the first user.
    if (!QFile::exists(path)) {
        UserCount = 0;
        return ReadOutcome::NoUsers;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reportUnreadable(path, 0, QString(), "open");
        return ReadOutcome::Failed;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        reportUnreadable(path, 0, QString(), "read");
        return ReadOutcome::Failed;
    }
    file.close();

    QStringList lines = platform::splitAnsiLines(bytes);
    if (lines.isEmpty()) {
        // An empty file: its count line is reported missing, and it holds no users.
        UserCount = 0;
        lines << QString();
    }
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const int n = int(index + 1);
        const QString s = UnscrambleText(lines[index]);

        if (n == 1) {
            if (s.left(11).compare(QLatin1String(kCountPrefix), cs) != 0) {
                const QString excerpt = DamagedLine::Excerpt(s);
                if (reader == Reader::LogIn)
                    report(path, n, s, QStringLiteral("count line"),
                           QStringLiteral("Connect Invalid Entry:") + excerpt + QStringLiteral(" at line 1 file: ") + path);
                else
                    report(path, n, s, QStringLiteral("count line"),
                           QStringLiteral("Edit User Invalid Entry:") + excerpt + QStringLiteral(" at line 1 of file: ") + path +
                               QStringLiteral(" Entry:") + DamagedLine::Excerpt(s.left(11)) + QStringLiteral("<> #USERCOUNT "));
                return stoppedAt(n);
            }
            const std::optional<double> counted = countOf(s.mid(11));
            if (!counted) {
                report(path, n, s, QStringLiteral("count"), lineMessage(s, n, path) + QStringLiteral(" (Invalid User Count)"));
                return stoppedAt(n);
            }
            const double count = *counted;
            if (count > std::numeric_limits<std::int16_t>::max()) {
                reportUnreadable(path, n, s, "count beyond 16 bits");
                return ReadOutcome::Failed;
            }
            if (count > kMaxUsers) {
                // The count is refused and no record of this file is read.
                QString text = QStringLiteral("Too Many Entries:") + DamagedLine::Excerpt(s) + QStringLiteral(" at line 1 of file: ") + path;
                if (reader == Reader::LogIn)
                    text += QStringLiteral(" (Maximum Permitted = ") + QString::number(kMaxUsers) + u')';
                report(path, n, s, QStringLiteral("too many"), text);
                return stoppedAt(n);
            }
            // A count of 0 holds no users only when no record follows it (below).
            UserCount = std::int16_t(count);
            continue;
        }

        const int slot = (n + 2) / 4;
        if (slot > kMaxUsers) {  // a record beyond the 100th: the table has no room for it
            reportUnreadable(path, n, s, "record beyond the table");
            return ReadOutcome::Failed;
        }
        UserRecord& user = Users[slot];
        const int field = n % 4;
        if (field == 2) {
            if (s.compare(QLatin1String(kRecordMarker), cs) != 0) {
                report(path, n, s, QStringLiteral("marker"), lineMessage(s, n, path));
                return stoppedAt(n);
            }
            user.Marker = s;
            continue;
        }
        if (s.size() < 2) {
            report(path, n, s, QStringLiteral("short"), lineMessage(s, n, path) + QStringLiteral(" (Insufficient characters)"));
            return stoppedAt(n);
        }
        if (field == 3) {
            user.Name = s;
        } else if (field == 0) {
            // A damaged hash is no password: nobody logs in with it, and it is not taken for an
            // older installation's password either.
            if (IsDamagedKeyLine(s)) {
                report(path, n, s, QStringLiteral("damaged key"),
                       lineMessage(s, n, path) + QStringLiteral(" (Damaged password key)"));
                return stoppedAt(n);
            }
            user.Password = s;
        } else if (const std::optional<QString> type = storedType(s, cs)) {
            user.UserType = *type;
        } else {
            report(path, n, s, QStringLiteral("type"), lineMessage(s, n, path) + QStringLiteral(" (Invalid User Type)"));
            return stoppedAt(n);
        }
    }

    // A count that announces more records than the file holds whole: reported, and only the
    // complete records are listed, so that no empty or left-over slot passes for a user.
    const int wholeRecords = int((lines.size() - 1) / 4);
    if (wholeRecords < UserCount) {
        const QString countLine = UnscrambleText(lines[0]);
        report(path, int(lines.size()), countLine, QStringLiteral("short file"),
               lineMessage(countLine, 1, path) + QStringLiteral(" (Record ") + QString::number(wholeRecords + 1) +
                   QStringLiteral(" is missing or incomplete)"));
        UserCount = std::int16_t(wholeRecords);
        return ReadOutcome::Stopped;
    }
    // More lines than the counted records: the further records are read but never listed, and a
    // rewrite from this table would drop them. Reported like a short file, and never written.
    if (lines.size() > 1 + 4 * qsizetype(UserCount)) {
        const QString countLine = UnscrambleText(lines[0]);
        report(path, 1, countLine, QStringLiteral("uncounted records"),
               lineMessage(countLine, 1, path) + QStringLiteral(" (Record ") + QString::number(UserCount + 1) +
                   QStringLiteral(" is not counted)"));
        return ReadOutcome::Stopped;
    }
    return UserCount == 0 ? ReadOutcome::NoUsers : ReadOutcome::Complete;
}

// Reads the file and notes what the reading left for the writer and the editor. A file that
// could not be read leaves the table as it was, as it leaves the lists filled from it.
ReadOutcome readAndNote(Reader reader, const QString& path) {
    const auto usersBefore = Users;
    const std::int16_t countBefore = UserCount;
    const ReadOutcome outcome = readUserLines(reader, path);
    if (outcome == ReadOutcome::Failed) {
        Users = usersBefore;
        UserCount = countBefore;
    }
    lastReading().whole = outcome == ReadOutcome::Complete || outcome == ReadOutcome::NoUsers;
    lastReading().noUsers = outcome == ReadOutcome::NoUsers;
    return outcome;
}

// ---- writing -------------------------------------------------------------------------------

QByteArray fileContents() {
    QStringList lines;
    lines << QLatin1String(kCountPrefix) + QString::number(UserCount);
    for (int slot = 1; slot <= kMaxUsers; ++slot) {
        const UserRecord& user = Users[slot];
        if (!user.InUse) continue;
        lines << QLatin1String(kRecordMarker) << user.Name << user.Password << user.UserType;
    }
    QByteArray bytes;
    for (const QString& line : lines) bytes += platform::toAnsi(ScrambleText(line)) + "\r\n";
    return bytes;
}

// The user file is for its owner's eyes only, and so is a folder the program makes for it. A
// folder that is already there (the program folder of a shared install) keeps its mode: other
// users still need to reach the program in it.
constexpr QFileDevice::Permissions kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kPrivateFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

void makePrivateFolder(const QString& filePath) {
    const QString folder = QFileInfo(filePath).absolutePath();
    if (QFileInfo::exists(folder)) return;
    if (QDir().mkpath(folder)) QFile::setPermissions(folder, kPrivateFolder);
}

// Writes the whole file beside the old one and lets it take the old one's place in one step, so
// a failed write leaves the old file as it was. Unbuffered, so that a short write (a full disk)
// shows in the count written: the buffered path drops the rest of a partly written buffer and
// still lets the file be committed.
bool replaceFile(const QString& path, const QByteArray& bytes) {
    QSaveFile out(path);
    bool written = out.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (written) out.setPermissions(kPrivateFile);
    if (written) {
        qint64 done = 0;
        while (done < bytes.size()) {
            const qint64 n = out.write(bytes.constData() + done, bytes.size() - done);
            if (n <= 0) break;
            done += n;
        }
        written = done == bytes.size() && out.commit();
    }
    if (!written) out.cancelWriting();
    return written;
}

}  // namespace

QString ScrambleText(const QString& text) { return rotatePrintables(text, +1); }
QString UnscrambleText(const QString& text) { return rotatePrintables(text, -1); }

QString userDataFolder() {
    if (!dataFolderOverride().isEmpty()) return dataFolderOverride();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void setUserDataFolder(const QString& folder) { dataFolderOverride() = folder; }

QString UserFilePath() {
    const QString inData = dataFile(kFileName);
    return QFile::exists(inData) ? inData : platform::programFile(QLatin1String(kFileName));
}

QString UserFileWritePath() {
    const QString inData = dataFile(kFileName);
    if (QFile::exists(inData) || !programFolderWritable()) return inData;
    return platform::programFile(QLatin1String(kFileName));
}

QString UserBackupPath() { return QFileInfo(UserFileWritePath()).dir().filePath(QLatin1String(kBackupName)); }

std::optional<LoginUserList> ReadUsersForLogin() {
    const ReadOutcome outcome = readAndNote(Reader::LogIn, UserFilePath());
    if (outcome == ReadOutcome::Failed) return std::nullopt;

    LoginUserList list;
    if (outcome != ReadOutcome::NoUsers)
        for (int slot = 1; slot <= UserCount; ++slot) list.names << Users[slot].Name;
    if (list.names.isEmpty()) {
        list.names << language::LangText[kLogInPlaceholder];
        list.hidePassword = true;
    }
    return list;
}

int LogInSlotOf(int entry) { return entry >= 0 && entry < UserCount ? entry + 1 : 0; }

QString LogInTypeOf(int slot) {
    if (slot >= 1 && slot <= UserCount) {
        const QString& type = Users[std::size_t(slot)].UserType;
        if (storedType(type, Qt::CaseSensitive)) return type;
    }
    return QLatin1String(kEndUser);
}

std::optional<QStringList> ReadUsersForEditing() {
    const ReadOutcome outcome = readAndNote(Reader::Editor, UserFilePath());
    if (outcome == ReadOutcome::Failed) return std::nullopt;

    QStringList names;
    if (outcome != ReadOutcome::NoUsers) {
        for (int slot = 1; slot <= UserCount; ++slot) {
            UserRecord& user = Users[slot];
            user.InUse = true;
            user.Editable = UserTypeAllows(CurrentUserType, user.UserType);
            if (user.Editable) names << user.Name;
        }
    }
    if (names.isEmpty()) names << language::LangText[kEditorPlaceholder];
    return names;
}

int EditableSlotOf(int listIndex) {
    if (listIndex < 0) return 0;
    int counted = 0;
    for (int slot = 1; slot <= kMaxUsers; ++slot) {
        if (!Users[slot].InUse || !Users[slot].Editable) continue;
        if (++counted == listIndex + 1) return slot;
    }
    return 0;
}

bool WriteUserFile(const InfoReporter& info) {
    const auto tell = [&info](const char* text) {
        if (info) info(QLatin1String(text));
    };
    if (!lastReading().whole) {
        // The table came from a file that was bad or short: writing it would put empty or
        // left-over records in place of the ones the file lost.
        tell("Update FAILED!");
        return false;
    }
    const QString path = UserFileWritePath();
    const QString backup = UserBackupPath();
    makePrivateFolder(path);

    if (QFile::exists(path)) {
        tell("Backing up file");
        // The old file stays in place until the new one replaces it, so the backup is a copy.
        // A backup left by an earlier failed write is stale (that write never touched the
        // file) and gives way to a fresh copy. A backup that cannot be made does not stop the
        // write: the old file is safe without it.
        QFile::remove(backup);
        if (QFile::copy(path, backup)) QFile::setPermissions(backup, kPrivateFile);
    } else {
        tell("File not present, will create");
    }

    if (!replaceFile(path, fileContents())) {
        tell("Update FAILED!");
        return false;
    }
    tell("File updated");
    QFile::remove(backup);
    return true;
}

bool ReplacePasswordLine(int slot, const QString& newLine) {
    if (slot < 1 || slot > kMaxUsers || !lastReading().whole) return false;
    QFile file(UserFilePath());
    if (!file.open(QIODevice::ReadOnly)) return false;
    QStringList lines = platform::splitAnsiLines(file.readAll());
    file.close();
    const qsizetype index = 4 * slot - 1;  // line 4k of the file, counted from 1
    if (index >= lines.size() || UnscrambleText(lines[index]) != Users[slot].Password) return false;
    lines[index] = ScrambleText(newLine);

    QByteArray bytes;
    for (const QString& line : lines) bytes += platform::toAnsi(line) + "\r\n";
    const QString path = UserFileWritePath();
    makePrivateFolder(path);
    if (!replaceFile(path, bytes)) return false;
    Users[slot].Password = newLine;
    return true;
}

bool IsUserFile(const QString& path, const QByteArray& bytes) {
    if (QFileInfo(path).fileName().compare(QLatin1String(kFileName), Qt::CaseInsensitive) == 0) return true;
    // The count line is short: the start of the file is enough to find it.
    const QString firstLine = platform::splitAnsiLines(bytes.left(64)).value(0);
    return UnscrambleText(firstLine).startsWith(QLatin1String(kCountPrefix), Qt::CaseInsensitive);
}

bool UserFileHoldsNoUsers() { return lastReading().noUsers; }

bool MayGiveUserType(const QString& type) {
    if (!storedType(type, Qt::CaseSensitive)) return false;
    return UserFileHoldsNoUsers() || UserTypeAllows(CurrentUserType, type);
}

namespace {

// The first character of the name that the user file would not give back as typed: one outside
// its code page (written as '?'), or a line end (which would split the record). Empty when there
// is none. A character beyond the 16-bit range is taken whole, so the message shows it whole.
QString firstUnstorableCharacter(const QString& name) {
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) return name.mid(i, 2);
        const QString one(c);
        if (c == u'\r' || c == u'\n' || platform::fromAnsi(platform::toAnsi(one)) != one) return one;
    }
    return QString();
}

bool mayGiveAnyType() { return MayGiveUserType(QLatin1String(kEndUser)) || MayGiveUserType(QLatin1String(kServiceUser)); }

}  // namespace

QString UserEntryRefusal(const QString& name, const QString& password, const QString& type) {
    if (!MayGiveUserType(type)) {
        if (!mayGiveAnyType())
            return QStringLiteral("This log-in may not give any user type - log in as a service user to add users");
        return QStringLiteral("This log-in may not give the user type \"") + type +
               QStringLiteral("\" - please choose another type");
    }
    const QString unstorable = firstUnstorableCharacter(name);
    if (!unstorable.isEmpty()) {
        const QString shown = unstorable == QStringLiteral("\r") || unstorable == QStringLiteral("\n")
                                  ? QStringLiteral("a line break")
                                  : QStringLiteral("\"") + unstorable + u'"';
        return QStringLiteral("A name may hold only the letters of the user file's character set (Western European, "
                              "Windows-1252): ") +
               shown + QStringLiteral(" is not one of them - please change the name");
    }
    if (password.size() > kMaxPasswordLength)
        return QStringLiteral("A password may have at most ") + QString::number(kMaxPasswordLength) +
               QStringLiteral(" characters, as many as the log-in takes - please choose a shorter password");
    return QString();
}

bool AddUserEntry(const QString& name, const QString& password, const QString& type) {
    if (UserCount >= kMaxUsers || !UserEntryRefusal(name, password, type).isEmpty()) return false;
    UserRecord& user = Users[std::size_t(++UserCount)];
    user.Editable = true;
    user.InUse = true;
    user.Marker = QLatin1String(kRecordMarker);
    user.Name = name;
    user.Password = HashPassword(password);
    user.UserType = type;
    return true;
}

bool ChangeUserEntry(int slot, const QString& name, const QString& password, const QString& type) {
    if (slot < 1 || slot > kMaxUsers || !UserEntryRefusal(name, password, type).isEmpty() ||
        !ServiceUserLossRefusal(slot, type).isEmpty())
        return false;
    UserRecord& user = Users[std::size_t(slot)];
    user.Name = name;
    user.Password = HashPassword(password);
    user.UserType = type;
    return true;
}

QString ServiceUserLossRefusal(int slot, const QString& newType) {
    if (slot < 1 || slot > kMaxUsers || !lastReading().whole) return QString();
    const QLatin1String service(kServiceUser);
    const UserRecord& user = Users[std::size_t(slot)];
    if (!user.InUse || user.UserType != service || newType == service) return QString();
    for (int other = 1; other <= kMaxUsers; ++other)
        if (other != slot && Users[std::size_t(other)].InUse && Users[std::size_t(other)].UserType == service)
            return QString();
    return QStringLiteral("\"") + user.Name + QStringLiteral("\" is the last service user in the user file and cannot be ") +
           (newType.isEmpty() ? QStringLiteral("removed") : QStringLiteral("given the type \"") + newType + u'"') +
           QStringLiteral(": only a service user can add service users - add another service user first");
}

bool RemoveUserEntry(int slot) {
    if (slot < 1 || slot > kMaxUsers || !Users[std::size_t(slot)].InUse || !ServiceUserLossRefusal(slot).isEmpty())
        return false;
    UserRecord& user = Users[std::size_t(slot)];
    user.InUse = false;
    user.Editable = false;
    --UserCount;
    return true;
}

void resetUserTable() {
    Users.fill(UserRecord{});
    UserCount = 0;
    lastReading() = LastReading{};
    reportedFaults().clear();
}

}  // namespace UserDefs
