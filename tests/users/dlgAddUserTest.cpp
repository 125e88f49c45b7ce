#include "tests/users/UserEditorFixture.h"

#include <QTest>

namespace {

const QString kEndUser = QStringLiteral("End User");
const QString kService = QStringLiteral("Tazmek Service");
const QString kWizardNameRefused = QStringLiteral("This name cannot be used - please choose another name");

// The unscrambled lines of one record of the file, from its marker on.
QStringList recordOf(const QStringList& lines, const QString& name) {
    const qsizetype at = lines.indexOf(name);
    return at < 2 ? QStringList() : lines.mid(at - 1, 4);
}

QStringList namesIn(const QStringList& lines) {
    QStringList names;
    for (qsizetype i = 2; i < lines.size(); i += 4) names << lines[i];
    return names;
}

}  // namespace

class AddUserDialog : public UserEditorTest {
protected:
    QStringList listed() const {
        QStringList names;
        for (int i = 0; i < dialog->cboName->count(); ++i) names << dialog->cboName->itemText(i);
        return names;
    }

    void writeTeam() const {
        writeUsers({{QStringLiteral("Anna"), QStringLiteral("anna-pw"), kEndUser},
                    {QStringLiteral("Sam"), QStringLiteral("sam-pw"), kService},
                    {QStringLiteral("Bob"), QStringLiteral("bob-pw"), kEndUser},
                    {QStringLiteral("Sue"), QStringLiteral("sue-pw"), kService}});
    }
};

// An End User sees and edits only End Users; the service users it cannot see come through
// every add, change and removal exactly as they were.
TEST_F(AddUserDialog, EndUserSessionLeavesHiddenServiceUsersUntouched) {
    writeTeam();
    const QStringList before = fileLines();
    dlgAddUser& d = open(kEndUser);

    EXPECT_EQ(listed(), (QStringList{QStringLiteral("Anna"), QStringLiteral("Bob")}));
    EXPECT_TRUE(d.optAdd->isChecked());
    EXPECT_TRUE(d.optUser[0]->isEnabled());
    EXPECT_FALSE(d.optUser[2]->isEnabled());
    EXPECT_TRUE(d.optUser[1]->isHidden() && d.optUser[3]->isHidden());

    const auto serviceUsersKept = [&](const char* step) {
        const QStringList now = fileLines();
        EXPECT_EQ(recordOf(now, QStringLiteral("Sam")), recordOf(before, QStringLiteral("Sam"))) << step;
        EXPECT_EQ(recordOf(now, QStringLiteral("Sue")), recordOf(before, QStringLiteral("Sue"))) << step;
    };

    d.txtName->setText(QStringLiteral("Carl"));
    d.txtPassword->setText(QStringLiteral("carl-pw"));
    d.cmdUpdate->click();
    EXPECT_EQ(namesIn(fileLines()), (QStringList{QStringLiteral("Anna"), QStringLiteral("Sam"), QStringLiteral("Bob"),
                                                 QStringLiteral("Sue"), QStringLiteral("Carl")}));
    EXPECT_EQ(fileLines().first(), QStringLiteral("#USERCOUNT 5"));
    EXPECT_EQ(recordOf(fileLines(), QStringLiteral("Carl")).last(), kEndUser);
    EXPECT_TRUE(UserDefs::PasswordMatches(recordOf(fileLines(), QStringLiteral("Carl"))[2], QStringLiteral("CARL-PW")));
    serviceUsersKept("add");

    d.optChange->click();
    d.cboName->setCurrentIndex(1);  // Bob
    d.txtPassword->setText(QStringLiteral("bob-new"));
    d.cmdUpdate->click();
    const QStringList bob = recordOf(fileLines(), QStringLiteral("Bob"));
    EXPECT_TRUE(UserDefs::PasswordMatches(bob[2], QStringLiteral("bob-new")));
    EXPECT_FALSE(UserDefs::PasswordMatches(bob[2], QStringLiteral("bob-pw")));
    EXPECT_EQ(bob[3], kEndUser);
    serviceUsersKept("change");

    d.optRemove->click();
    d.cboName->setCurrentIndex(0);  // Anna
    d.cmdUpdate->click();
    EXPECT_EQ(namesIn(fileLines()), (QStringList{QStringLiteral("Sam"), QStringLiteral("Bob"), QStringLiteral("Sue"),
                                                 QStringLiteral("Carl")}));
    EXPECT_EQ(fileLines().first(), QStringLiteral("#USERCOUNT 4"));
    serviceUsersKept("remove");
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("Bob"), QStringLiteral("Carl")}));

    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, QStringLiteral("Remove User \"Anna\"?"));
    EXPECT_EQ(recorder.messages[0].title, QStringLiteral("Are you sure?"));
    EXPECT_EQ(recorder.messages[0].buttons, platform::MsgButtons::OkCancel);
}

TEST_F(AddUserDialog, ServiceSessionSeesEveryUserAndGivesEitherType) {
    writeTeam();
    dlgAddUser& d = open(kService);
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("Anna"), QStringLiteral("Sam"), QStringLiteral("Bob"),
                                     QStringLiteral("Sue")}));
    EXPECT_TRUE(d.optUser[0]->isEnabled());
    EXPECT_TRUE(d.optUser[2]->isEnabled());

    d.txtName->setText(QStringLiteral("Tess"));
    d.txtPassword->setText(QStringLiteral("tess-pw"));
    d.optUser[2]->click();
    d.cmdUpdate->click();
    EXPECT_EQ(recordOf(fileLines(), QStringLiteral("Tess")).last(), kService);
}

// Wizard mode ranks nowhere: it may edit nobody and give no type. The type button selected at
// design, disabled, does not decide: an add is refused, saying where users are added, and writes
// nothing.
TEST_F(AddUserDialog, WizardModeGivesNoTypeWithBothTypeButtonsDisabled) {
    writeTeam();
    const QByteArray before = readFile(programUserFile());
    dlgAddUser& d = open(QStringLiteral("Wizard"));
    EXPECT_EQ(listed(), QStringList{QStringLiteral("No Users Available")});
    EXPECT_FALSE(d.optUser[0]->isEnabled());
    EXPECT_FALSE(d.optUser[2]->isEnabled());
    EXPECT_TRUE(d.optUser[0]->isChecked());

    d.txtName->setText(QStringLiteral("Walt"));
    d.txtPassword->setText(QStringLiteral("walt-pw"));
    d.cmdUpdate->click();
    EXPECT_EQ(recorder.texts(), QStringList{QStringLiteral(
                                    "This log-in may not give any user type - log in as a service user to add users")});
    EXPECT_EQ(readFile(programUserFile()), before);
    EXPECT_TRUE(d.lblInfo->isHidden());
}

// Updates refused before anything changes: the message, and the file exactly as it was.
TEST_F(AddUserDialog, RefusedUpdatesWriteNothing) {
    struct Case {
        const char* what;
        int mode;  // 0 add, 1 change
        const char* name;
        const char* password;
        QString message;
    };
    const Case cases[] = {
        {"one-character name", 0, "A", "pw", QStringLiteral("text 55")},
        {"one-character password", 0, "Al", "p", QStringLiteral("text 56")},
        {"empty password (change)", 1, "", "", QStringLiteral("text 56")},
        // The wizard's name is the wizard mode's, in any letter case.
        {"the wizard's name", 0, "tolbrek", "pw", kWizardNameRefused},
        {"the wizard's name in capitals, with blanks", 0, " TolBrek ", "pw", kWizardNameRefused},
    };
    writeTeam();
    const QByteArray before = readFile(programUserFile());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.messages.clear();
        dlgAddUser& d = open(kService);
        (c.mode == 0 ? d.optAdd : d.optChange)->click();
        d.txtName->setText(QString::fromLatin1(c.name));
        d.txtPassword->setText(QString::fromLatin1(c.password));
        d.cmdUpdate->click();
        ASSERT_EQ(recorder.messages.size(), 1u);
        EXPECT_EQ(recorder.messages[0].text, c.message);
        EXPECT_EQ(readFile(programUserFile()), before);
        EXPECT_FALSE(QFile::exists(env.filePath(QStringLiteral("userdat.bak"))));
        EXPECT_TRUE(d.lblInfo->isHidden());
    }
}

TEST_F(AddUserDialog, HundredthUserIsTheLast) {
    for (const int existing : {99, 100}) {
        SCOPED_TRACE(existing);
        recorder.messages.clear();
        std::vector<Person> people;
        for (int i = 1; i <= existing; ++i)
            people.push_back({QStringLiteral("user%1").arg(i), QStringLiteral("pw"), kEndUser});
        writeUsers(people);
        const QByteArray before = readFile(programUserFile());

        dlgAddUser& d = open(kEndUser);
        d.txtName->setText(QStringLiteral("newcomer"));
        d.txtPassword->setText(QStringLiteral("pw"));
        d.cmdUpdate->click();

        if (existing == 99) {
            EXPECT_TRUE(recorder.messages.empty());
            EXPECT_EQ(fileLines().first(), QStringLiteral("#USERCOUNT 100"));
            EXPECT_EQ(namesIn(fileLines()).last(), QStringLiteral("newcomer"));
            EXPECT_EQ(d.cboName->count(), 100);
        } else {
            ASSERT_EQ(recorder.messages.size(), 1u);
            EXPECT_EQ(recorder.messages[0].text,
                      QStringLiteral("Error: maximum number of users (100) reached - cannot add user"));
            EXPECT_EQ(readFile(programUserFile()), before);
        }
    }
}

// Choosing a user in Change mode shows the user's type; the stored password is never shown.
TEST_F(AddUserDialog, ChangeModeShowsTheTypeButNoPassword) {
    writeTeam();
    dlgAddUser& d = open(kService);
    d.optChange->click();
    EXPECT_TRUE(d.txtName->isHidden());
    EXPECT_FALSE(d.cboName->isHidden());
    EXPECT_EQ(d.cmdUpdate->text(), QStringLiteral("text 63"));

    d.txtPassword->setText(QStringLiteral("typed"));
    d.cboName->setCurrentIndex(1);  // Sam
    EXPECT_TRUE(d.optUser[2]->isChecked());
    EXPECT_TRUE(d.txtPassword->text().isEmpty());
    d.cboName->setCurrentIndex(2);  // Bob
    EXPECT_TRUE(d.optUser[0]->isChecked());

    // Changing Bob into a service user; the reading after it selects the first entry again.
    d.optUser[2]->click();
    d.txtPassword->setText(QStringLiteral("bob-new"));
    d.cmdUpdate->click();
    EXPECT_EQ(recordOf(fileLines(), QStringLiteral("Bob")).last(), kService);
    EXPECT_EQ(d.cboName->currentIndex(), 0);
    EXPECT_TRUE(d.optUser[0]->isChecked()) << "Anna's type";
    EXPECT_TRUE(d.txtPassword->text().isEmpty());
}

TEST_F(AddUserDialog, RemoveCancelledWritesNothing) {
    writeTeam();
    const QByteArray before = readFile(programUserFile());
    dlgAddUser& d = open(kService);
    d.optRemove->click();
    EXPECT_TRUE(d.txtPassword->isHidden());
    EXPECT_FALSE(d.txtPassword->isEnabled());
    EXPECT_TRUE(d.fraUserProfile->isHidden());
    d.cboName->setCurrentIndex(1);
    recorder.answers.push_back(platform::MsgResult::Cancel);
    d.cmdUpdate->click();
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, QStringLiteral("Remove User \"Sam\"?"));
    EXPECT_EQ(readFile(programUserFile()), before);
    EXPECT_EQ(listed().size(), 4);
    EXPECT_TRUE(d.lblInfo->isHidden());
}

// With only the placeholder listed, Remove and Change find no user: the file is rewritten as it
// was, and Change says why.
TEST_F(AddUserDialog, PlaceholderListChangesNobody) {
    writeUsers({{QStringLiteral("Sam"), QStringLiteral("sam-pw"), kService}});
    const QStringList before = fileLines();
    dlgAddUser& d = open(kEndUser);
    ASSERT_EQ(listed(), QStringList{QStringLiteral("No Users Available")});

    d.optRemove->click();
    d.cmdUpdate->click();
    EXPECT_EQ(fileLines(), before);
    EXPECT_EQ(d.lblInfo->text(), QStringLiteral("File updated"));

    d.optChange->click();
    d.txtPassword->setText(QStringLiteral("new-pw"));
    d.cmdUpdate->click();
    EXPECT_EQ(fileLines(), before);
    ASSERT_EQ(recorder.messages.size(), 2u);
    EXPECT_EQ(recorder.messages[1].text, QStringLiteral("Error 3202 - Internal error in dlgAddUser, cmdUpdate_Click"));
}

// A new installation: the file holds no users (or there is none yet) and the session has no
// type. The first user may be of either type; once it is in the file, the session's own rank
// decides again. No file at all is no fault: the editor lists its placeholder, as for a file
// without users.
TEST_F(AddUserDialog, FirstUserOfAnEmptyFileMayBeOfEitherType) {
    for (const bool fileThere : {true, false}) {
        SCOPED_TRACE(fileThere ? "file with no users" : "no file");
        QFile::remove(programUserFile());
        if (fileThere) writeUserFile({QStringLiteral("#USERCOUNT 0")});
        recorder.messages.clear();
        dlgAddUser& d = open(QString());
        EXPECT_EQ(listed(), QStringList{QStringLiteral("No Users Available")});
        EXPECT_TRUE(d.optUser[0]->isEnabled());
        EXPECT_TRUE(d.optUser[2]->isEnabled());

        d.txtName->setText(QStringLiteral("First"));
        d.txtPassword->setText(QStringLiteral("first-pw"));
        d.optUser[2]->click();
        d.cmdUpdate->click();
        EXPECT_EQ(fileLines().mid(0, 3), (QStringList{QStringLiteral("#USERCOUNT 1"), QStringLiteral("#USER RECORD"),
                                                      QStringLiteral("First")}));
        EXPECT_EQ(recordOf(fileLines(), QStringLiteral("First")).last(), kService);
        EXPECT_FALSE(d.optUser[0]->isEnabled());
        EXPECT_FALSE(d.optUser[2]->isEnabled());
        EXPECT_TRUE(recorder.messages.empty()) << recorder.texts().join('|').toStdString();
    }
}

// An add that a damaged file refuses changes nothing: the file stays as it was, the editor's
// list, the count and the log-in list stay as the damaged file gave them, and the refused user
// can log in under no entry. The damage is reported once, when the editor opens.
TEST_F(AddUserDialog, AnAddRefusedOverADamagedFileChangesNothing) {
    const struct {
        const char* what;
        int line;  // the line of the team's file replaced, from 0
        const char* text;
        QStringList listedAtOpening;
    } cases[] = {
        {"count line damaged", 0, "#USERCNT 4", {QStringLiteral("No Users Available")}},
        {"count beyond the table", 0, "#USERCOUNT 101", {QStringLiteral("No Users Available")}},
        {"records missing", 0, "#USERCOUNT 5",
         {QStringLiteral("Anna"), QStringLiteral("Sam"), QStringLiteral("Bob"), QStringLiteral("Sue")}},
        {"a record's type damaged", 8, "Boss", {QStringLiteral("Anna")}},
    };
    const QString added = QStringLiteral("Tim"), password = QStringLiteral("tim-pw");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UserDefs::resetUserTable();
        writeTeam();
        QStringList lines = fileLines();
        lines[c.line] = QString::fromLatin1(c.text);
        writeUserFile(lines);
        const QByteArray before = readFile(programUserFile());
        // The session began at the log-in window, which read the same file and told its damage.
        recorder.messages.clear();
        const std::optional<UserDefs::LoginUserList> logInBefore = UserDefs::ReadUsersForLogin();
        ASSERT_TRUE(logInBefore.has_value());

        dlgAddUser& d = open(kService);
        EXPECT_EQ(listed(), c.listedAtOpening);
        EXPECT_EQ(recorder.messages.size(), 1u) << "the damage, told once in all";
        const std::int16_t countBefore = UserDefs::UserCount;
        recorder.messages.clear();
        d.txtName->setText(added);
        d.txtPassword->setText(password);
        d.cmdUpdate->click();
        EXPECT_EQ(d.lblInfo->text(), QStringLiteral("Update FAILED!"));
        EXPECT_EQ(readFile(programUserFile()), before);
        EXPECT_TRUE(recorder.messages.empty()) << recorder.texts().join('|').toStdString();
        EXPECT_EQ(listed(), c.listedAtOpening);
        EXPECT_EQ(UserDefs::UserCount, countBefore);

        // Back at the log-in window: the same list, and no entry takes the refused user's password.
        const std::optional<UserDefs::LoginUserList> logIn = UserDefs::ReadUsersForLogin();
        ASSERT_TRUE(logIn.has_value());
        EXPECT_EQ(logIn->names, logInBefore->names);
        EXPECT_FALSE(logIn->names.contains(added));
        for (qsizetype entry = 0; entry < logIn->names.size(); ++entry)
            EXPECT_FALSE(UserDefs::PasswordMatches(UserDefs::Users[std::size_t(entry + 1)].Password, password))
                << "entry " << entry;
        dialog.reset();
    }
}

// Alt with a letter that no control of the editor answers types nothing: the entry written is
// the one typed.
TEST_F(AddUserDialog, AltKeysTypeNothingIntoTheNameOrThePassword) {
    writeTeam();
    dlgAddUser& d = open(kService);
    d.show();
    for (QLineEdit* box : {d.txtName, d.txtPassword}) {
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("abc"));
        QTest::keyClick(box, Qt::Key_D, Qt::AltModifier);
        QTest::keyClick(box, Qt::Key_A, Qt::AltModifier);
        EXPECT_EQ(box->text(), QStringLiteral("abc")) << box->objectName().toStdString();
    }
    d.cmdUpdate->click();
    const QStringList added = recordOf(fileLines(), QStringLiteral("abc"));
    ASSERT_EQ(added.size(), 4);
    EXPECT_TRUE(UserDefs::PasswordMatches(added[2], QStringLiteral("abc")));
}

TEST_F(AddUserDialog, InfoLabelHidesAfterElevenTicks) {
    writeTeam();
    dlgAddUser& d = open(kService);
    EXPECT_TRUE(d.lblInfo->isHidden());
    for (int i = 0; i < 25; ++i) d.tmrMsg_Timer();

    d.txtName->setText(QStringLiteral("Tim"));
    d.txtPassword->setText(QStringLiteral("tim-pw"));
    d.cmdUpdate->click();
    EXPECT_FALSE(d.lblInfo->isHidden());
    EXPECT_EQ(d.lblInfo->text(), QStringLiteral("File updated"));
    for (int i = 0; i < 10; ++i) d.tmrMsg_Timer();
    EXPECT_FALSE(d.lblInfo->isHidden());
    d.tmrMsg_Timer();
    EXPECT_TRUE(d.lblInfo->isHidden());
}

TEST_F(AddUserDialog, CaptionsComeFromTheTextTable) {
    writeTeam();
    dlgAddUser& d = open(kService);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("text 40"));
    EXPECT_EQ(d.optUser[2]->text(), QStringLiteral("text 48"));
    EXPECT_EQ(d.cmdUpdate->text(), QStringLiteral("text 52"));
    EXPECT_EQ(d.OKButton->text(), QStringLiteral("text 53"));
    d.optRemove->click();
    EXPECT_EQ(d.cmdUpdate->text(), QStringLiteral("text 64"));
    for (QWidget* w : std::initializer_list<QWidget*>{d.optAdd, d.optUser[0], d.cboName, d.txtPassword, d.lblInfo})
        EXPECT_EQ(d.findChild<QWidget*>(w->objectName()), w);
}
