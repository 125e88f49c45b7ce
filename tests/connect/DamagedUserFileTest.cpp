// A damaged user file grants no more than it holds whole: the log-in list offers only the users
// read whole, a log-in always ends with a known type, the automatic log-in and the remembered
// log-in take no damaged record, and the pages show that type's view. The file is told once and
// never rewritten.
#include "tests/connect/ConnectFixture.h"

#include <QFile>
#include <optional>

#include "app/common/DamagedLine.h"
#include "app/common/PageOpenFlags.h"
#include "app/pages/eeprom/frmSoftware.h"
#include "app/session/dlgAddUser.h"
#include "app/session/ExecuteAutoLogin.h"
#include "platform/AnsiText.h"

namespace {

// The team as the undamaged file holds it, in slot order; the unscrambled lines are
// 0 the count, then 4k-3 to 4k the marker, name, password and type of record k.
struct Member {
    const char* name;
    const char* password;
    const QString& type;
};
const Member kTeam[] = {{"bob", "Hammer", kService}, {"alice", "Secret1", kEndUser}, {"carol", "pw", kEndUser}};

QStringList plainLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList lines;
    for (const QString& line : platform::splitAnsiLines(f.readAll())) lines << UserDefs::UnscrambleText(line);
    return lines;
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writePlainLines(const QString& path, const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) bytes += platform::toAnsi(UserDefs::ScrambleText(line)) + "\r\n";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class DamagedUserFile : public ConnectTest {
protected:
    void SetUp() override {
        ConnectTest::SetUp();
        setStored("ConnectMode", "0");  // off-line: no link comes up
    }
    void TearDown() override {
        page.reset();
        ConnectTest::TearDown();
    }

    static void writeTeam() {
        std::vector<Person> people;
        for (const Member& m : kTeam) people.push_back({m.name, m.password, m.type});
        writeUsers(people);
    }
    static const Member* memberNamed(const QString& name) {
        for (const Member& m : kTeam)
            if (name == QLatin1String(m.name)) return &m;
        return nullptr;
    }

    // What the EEPROM page shows to the session's type: its service and calibration frames and
    // whether the ID codes and the calibration bytes may be sent.
    struct EepromView {
        bool service, calibration, idCodes, calibrationSend;
        bool operator==(const EepromView&) const = default;
    };
    EepromView eepromView() {
        page.reset();
        PageOpenFlags::SoftwarePageOpen = false;
        page = std::make_unique<frmSoftware>();
        page->show();
        return {!page->FrmComp->isHidden(), !page->FrmCal->isHidden(), page->chkID->isEnabled(),
                page->chkCalibration->isEnabled()};
    }
    static EepromView viewOf(const QString& type) {
        const bool service = type == kService;
        return {service, service, service, service};
    }

    std::unique_ptr<frmSoftware> page;
};

}  // namespace

TEST_F(DamagedUserFile, NobodyLogsInWithMoreRightsThanTheFileGrants) {
    // alice's password line as a hash with a fixed salt, so that the messages' excerpts of its
    // damaged forms are known; with a part the hash cannot hold it is damage like any other.
    const QString aliceKey = PasswordHash::makeVerifier(QStringLiteral("Secret1"), QByteArray(16, '\x5a'), 3);
    QString badHexDigit = aliceKey;
    badHexDigit[badHexDigit.size() - 5] = u'g';
    QString countNoNumber = aliceKey;
    countNoNumber.replace(QStringLiteral("$3$"), QStringLiteral("$3o$"));
    const auto damagedKey = [](const QString& line) {
        return QStringLiteral("Invalid Entry:") + DamagedLine::Excerpt(line) +
               QStringLiteral(" at line 8 of file: %1 (Damaged password key)");
    };
    const struct {
        const char* what;
        std::function<void(QStringList&)> damage;
        QString message;  // %1 stands for the file's path
        QStringList listed;  // the names offered; none: the placeholder entry
    } cases[] = {
        {"one character changed in a type line", [](QStringList& l) { l[8] = QStringLiteral("End Uses"); },
         QStringLiteral("Invalid Entry:End Uses at line 9 of file: %1 (Invalid User Type)"), {"bob"}},
        {"the first record's type damaged, so no later record is read",
         [](QStringList& l) { l[4] = QStringLiteral("Tazmek Servicf"); },
         QStringLiteral("Invalid Entry:Tazmek Servicf at line 5 of file: %1 (Invalid User Type)"), {}},
        {"a password line missing", [](QStringList& l) { l.removeAt(7); },
         QStringLiteral("Invalid Entry:#USER RECORD at line 9 of file: %1 (Invalid User Type)"), {"bob"}},
        {"the last record cut off", [](QStringList& l) { l.removeLast(); },
         QStringLiteral("Invalid Entry:#USERCOUNT 3 at line 1 of file: %1 (Record 3 is missing or incomplete)"),
         {"bob", "alice"}},
        {"a marker line damaged", [](QStringList& l) { l[5] = QStringLiteral("#USER RECORF"); },
         QStringLiteral("Invalid Entry:#USER RECORF at line 6 of file: %1"), {"bob"}},
        {"a name line cut to one character", [](QStringList& l) { l[10] = QStringLiteral("c"); },
         QStringLiteral("Invalid Entry:c at line 11 of file: %1 (Insufficient characters)"), {"bob", "alice"}},
        {"the count line damaged", [](QStringList& l) { l[0] = QStringLiteral("#USERCOUNX 3"); },
         QStringLiteral("Connect Invalid Entry:#USERCOUNX 3 at line 1 file: %1"), {}},
        {"a count above the table", [](QStringList& l) { l[0] = QStringLiteral("#USERCOUNT 101"); },
         QStringLiteral("Too Many Entries:#USERCOUNT 101 at line 1 of file: %1 (Maximum Permitted = 100)"), {}},
        // A count that is not a whole number, or one that leaves records uncounted, is damage too:
        // never a file without users, whose first user may be of any type.
        {"one character of the count damaged", [](QStringList& l) { l[0] = QStringLiteral("#USERCOUNT x"); },
         QStringLiteral("Invalid Entry:#USERCOUNT x at line 1 of file: %1 (Invalid User Count)"), {}},
        {"a sign before the count", [](QStringList& l) { l[0] = QStringLiteral("#USERCOUNT -3"); },
         QStringLiteral("Invalid Entry:#USERCOUNT -3 at line 1 of file: %1 (Invalid User Count)"), {}},
        {"a count of none before the records", [](QStringList& l) { l[0] = QStringLiteral("#USERCOUNT 0"); },
         QStringLiteral("Invalid Entry:#USERCOUNT 0 at line 1 of file: %1 (Record 1 is not counted)"), {}},
        {"a count short of the records", [](QStringList& l) { l[0] = QStringLiteral("#USERCOUNT 2"); },
         QStringLiteral("Invalid Entry:#USERCOUNT 2 at line 1 of file: %1 (Record 3 is not counted)"), {"bob", "alice"}},
        // A hashed password line cut short or damaged is no password: not a hash that merely
        // refuses every password, nor an older installation's clear password that its own text
        // would match.
        {"the service user's hash cut to its first 10 characters", [](QStringList& l) { l[3] = l[3].left(10); },
         QStringLiteral("Invalid Entry:pbkdf2-sha at line 4 of file: %1 (Damaged password key)"), {}},
        {"a hash cut after its scheme", [](QStringList& l) { l[7] = QStringLiteral("pbkdf2-sha256$"); },
         QStringLiteral("Invalid Entry:pbkdf2-sha256$ at line 8 of file: %1 (Damaged password key)"), {"bob"}},
        {"one hex digit of a hash made a letter", [&badHexDigit](QStringList& l) { l[7] = badHexDigit; },
         damagedKey(badHexDigit), {"bob"}},
        {"a hash whose count is no number", [&countNoNumber](QStringList& l) { l[7] = countNoNumber; },
         damagedKey(countNoNumber), {"bob"}},
        {"a hash in capitals", [&aliceKey](QStringList& l) { l[7] = aliceKey.toUpper(); }, damagedKey(aliceKey.toUpper()),
         {"bob"}},
    };
    const QString placeholder = QStringLiteral("No Users Available");
    for (const auto& c : cases) {
        // From the program's start, and after a whole reading of the undamaged file has filled
        // the user table: what an earlier reading left must not be offered either.
        for (const bool earlierReading : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (earlierReading ? ", after a whole reading" : ""));
            delete window.data();
            UserDefs::reset();
            writeTeam();
            rememberUser(1);  // bob, the service user
            if (earlierReading) {
                ASSERT_TRUE(UserDefs::ReadUsersForLogin());
            }
            QStringList lines = plainLines(UserDefs::UserFilePath());
            ASSERT_EQ(lines.size(), 13);
            c.damage(lines);
            writePlainLines(UserDefs::UserFilePath(), lines);
            const QByteArray damaged = bytesOf(UserDefs::UserFilePath());
            boxes.messages.clear();
            const bool bobListed = c.listed.contains(QStringLiteral("bob"));

            // The automatic log-in takes the remembered service user only while the file holds
            // that record whole.
            EXPECT_EQ(AutoLogin(), bobListed);
            EXPECT_EQ(UserDefs::CurrentUserType, bobListed ? kService : QString());
            UserDefs::reset();

            // The log-in window: the list, and the remembered log-in at its load.
            frmConnect& w = open();
            QStringList offered;
            for (int i = 0; i < w.cboName->count(); ++i) offered << w.cboName->itemText(i);
            EXPECT_EQ(offered, c.listed.isEmpty() ? QStringList{placeholder} : c.listed);
            EXPECT_EQ(w.holdsRememberedLogin(), bobListed);
            EXPECT_EQ(UserDefs::CurrentUserType, bobListed ? kService : kEndUser) << "the type before any log-in";

            // Every entry logs in with its own password and its own type, or the placeholder
            // with the empty password as an end user; the EEPROM page shows that type's view.
            for (int entry = 0; entry < w.cboName->count(); ++entry) {
                const QString name = w.cboName->itemText(entry);
                SCOPED_TRACE(name.toStdString());
                const Member* m = memberNamed(name);
                logIn(entry, m ? QString::fromLatin1(m->password) : QString());
                EXPECT_EQ(UserDefs::LoggedInUser, name);
                const QString type = m ? m->type : kEndUser;
                EXPECT_EQ(UserDefs::CurrentUserType, type);
                EXPECT_TRUE(w.lblStatus->text().contains(QStringLiteral("\r\nUser Type: ") + type + QStringLiteral("\r\n")))
                    << w.lblStatus->text().toStdString();
                EXPECT_EQ(eepromView(), viewOf(type));
                page.reset();
            }

            // Edit User Details in the last log-in's session: no type above that session's is
            // offered, and an add is refused without touching the file.
            const bool serviceSession = UserDefs::CurrentUserType == kService;
            std::optional<bool> serviceOffered;
            QString info;
            closeNextModal([&serviceOffered, &info](QWidget* modal) {
                auto* editor = qobject_cast<dlgAddUser*>(modal);
                if (!editor) return;
                serviceOffered = editor->optUser[2]->isEnabled();
                editor->txtName->setText(QStringLiteral("dave"));
                editor->txtPassword->setText(QStringLiteral("dave-pw"));
                editor->optUser[serviceOffered.value() ? 2 : 0]->click();
                editor->cmdUpdate->click();
                info = editor->lblInfo->text();
            });
            w.cmdAddNewUser->click();
            ASSERT_TRUE(serviceOffered.has_value());
            EXPECT_EQ(*serviceOffered, serviceSession);
            EXPECT_EQ(info, QStringLiteral("Update FAILED!"));

            EXPECT_EQ(boxes.texts(), QStringList{c.message.arg(UserDefs::UserFilePath())}) << "told once, as it is";
            EXPECT_EQ(bytesOf(UserDefs::UserFilePath()), damaged) << "never rewritten";
        }
    }
}
