// The type a user entry gets is the session's to give: every add and change checks it where it
// writes the entry, whatever the type buttons show. A first start lets the first user be of
// either type; then the session's own rank decides again.
#include "tests/support/QtPrinters.h"
#include "tests/users/UserEditorFixture.h"

namespace type_rights {

const QString kEnd = QStringLiteral("End User");
const QString kSvc = QStringLiteral("Tazmek Service");
const QString kFileUpdated = QStringLiteral("File updated");

QString refusal(const QString& type) {
    return QStringLiteral("This log-in may not give the user type \"") + type +
           QStringLiteral("\" - please choose another type");
}

}  // namespace type_rights

using namespace type_rights;

class UserTypeRights : public UserEditorTest {
protected:
    // The type the file holds for the user of this name; empty when it holds no such user.
    QString typeInFile(const QString& name) const {
        const QStringList lines = fileLines();
        const qsizetype at = lines.indexOf(name);
        return at < 2 || at + 2 >= lines.size() ? QString() : lines[at + 2];
    }

    void add(const QString& name) const {
        dialog->txtName->setText(name);
        dialog->txtPassword->setText(name + QStringLiteral("-pw"));
        dialog->cmdUpdate->click();
    }
};

// Session type x chosen type x first start or not, for an add and a change. The type is chosen
// as code may choose it (the button selected whether or not it is enabled); an enabled button
// shows exactly what may be given, and a refused entry leaves the file's bytes as they were.
TEST_F(UserTypeRights, EveryAddAndChangeIsCheckedAgainstTheSessionsRank) {
    struct Case {
        const char* what;
        QString session;
        bool firstStart;  // the file holds no users
        bool change;      // Change the first listed user (Anna), else Add "Newt"
        int button;       // 0 "User", 1 the hidden "Commissioning Engineer", 2 "Service"
        QString type;     // the type that button stands for
        bool allowed;
    };
    const QString commissioning = QStringLiteral("Commissioning");
    const Case cases[] = {
        {"end user, first start, adds a service user", kEnd, true, false, 2, kSvc, true},
        {"end user, first start, adds an end user", kEnd, true, false, 0, kEnd, true},
        {"end user adds a service user", kEnd, false, false, 2, kSvc, false},
        {"end user adds an end user", kEnd, false, false, 0, kEnd, true},
        {"end user makes an end user a service user", kEnd, false, true, 2, kSvc, false},
        {"end user changes an end user", kEnd, false, true, 0, kEnd, true},
        {"service user adds a service user", kSvc, false, false, 2, kSvc, true},
        {"service user adds an end user", kSvc, false, false, 0, kEnd, true},
        {"service user makes an end user a service user", kSvc, false, true, 2, kSvc, true},
        {"service user gives a type no user file holds", kSvc, false, false, 1, commissioning, false},
        {"service user changes to a type no user file holds", kSvc, false, true, 1, commissioning, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserDefs::resetUserTable();
        if (c.firstStart)
            writeUserFile({QStringLiteral("#USERCOUNT 0")});
        else
            writeUsers({{QStringLiteral("Anna"), QStringLiteral("anna-pw"), kEnd},
                        {QStringLiteral("Sam"), QStringLiteral("sam-pw"), kSvc}});
        const QByteArray before = readFile(programUserFile());
        recorder.messages.clear();

        dlgAddUser& d = open(c.session);
        if (c.button != 1) {
            EXPECT_EQ(d.optUser[std::size_t(c.button)]->isEnabled(), c.allowed) << "the button shows the rule";
        }
        const QString target = c.change ? QStringLiteral("Anna") : QStringLiteral("Newt");
        if (c.change) {
            d.optChange->click();
            ASSERT_EQ(d.cboName->currentText(), target);
        } else {
            d.txtName->setText(target);
        }
        d.optUser[std::size_t(c.button)]->setChecked(true);
        d.txtPassword->setText(QStringLiteral("new-pw"));
        d.cmdUpdate->click();

        if (c.allowed) {
            EXPECT_TRUE(recorder.messages.empty()) << recorder.texts().join('|').toStdString();
            EXPECT_EQ(typeInFile(target), c.type);
            EXPECT_EQ(d.lblInfo->text(), kFileUpdated);
        } else {
            EXPECT_EQ(recorder.texts(), QStringList{refusal(c.type)});
            EXPECT_EQ(readFile(programUserFile()), before);
            EXPECT_FALSE(QFile::exists(env.filePath(QStringLiteral("userdat.bak"))));
            EXPECT_TRUE(d.lblInfo->isHidden());
        }
        dialog.reset();
    }
}

// A new installation as an end user's placeholder session: the first user is made a service
// user; the "Service" button, greyed since, still selected, gives the next user nothing. Only a
// type the session may give is written. Alike for a file without users and for no file at all.
TEST_F(UserTypeRights, AFirstStartGivesTheServiceTypeToTheFirstUserOnly) {
    for (const bool fileThere : {true, false}) {
        SCOPED_TRACE(fileThere ? "file with no users" : "no user file");
        UserDefs::resetUserTable();
        QFile::remove(programUserFile());
        if (fileThere) writeUserFile({QStringLiteral("#USERCOUNT 0")});
        recorder.messages.clear();

        dlgAddUser& d = open(kEnd);
        ASSERT_TRUE(d.optUser[2]->isEnabled());
        d.optUser[2]->click();
        add(QStringLiteral("First"));
        EXPECT_EQ(typeInFile(QStringLiteral("First")), kSvc);
        EXPECT_EQ(d.lblInfo->text(), kFileUpdated);
        EXPECT_TRUE(recorder.messages.empty()) << recorder.texts().join('|').toStdString();

        EXPECT_FALSE(d.optUser[2]->isEnabled());
        EXPECT_TRUE(d.optUser[2]->isChecked()) << "the choice stays as the user left it";
        const QByteArray withFirst = readFile(programUserFile());
        add(QStringLiteral("Second"));
        EXPECT_EQ(recorder.texts(), QStringList{refusal(kSvc)});
        EXPECT_EQ(readFile(programUserFile()), withFirst);

        d.optUser[0]->click();
        add(QStringLiteral("Second"));
        EXPECT_EQ(typeInFile(QStringLiteral("Second")), kEnd);
        EXPECT_EQ(fileLines().first(), QStringLiteral("#USERCOUNT 2"));
        EXPECT_EQ(recorder.messages.size(), 1u);
        dialog.reset();
    }
}
