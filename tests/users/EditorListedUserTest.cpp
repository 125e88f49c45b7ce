// The user editor's Change shows the listed user as the file holds them, whatever an add before
// it left in the type buttons and the password box; and no edit takes the service type from the
// file's last service user.
#include "tests/users/UserEditorFixture.h"

namespace listed_user {

const QString kListedEnd = QStringLiteral("End User");
const QString kListedSvc = QStringLiteral("Tazmek Service");

QString lastServiceRefusal(const QString& name, const QString& what) {
    return QStringLiteral("\"") + name + QStringLiteral("\" is the last service user in the user file and cannot be ") +
           what + QStringLiteral(": only a service user can add service users - add another service user first");
}

}  // namespace listed_user

using listed_user::kListedEnd;
using listed_user::kListedSvc;
using listed_user::lastServiceRefusal;

class EditorListedUser : public UserEditorTest {
protected:
    QStringList namesInFile() const {
        const QStringList lines = fileLines();
        QStringList names;
        for (qsizetype i = 2; i < lines.size(); i += 4) names << lines[i];
        return names;
    }
};

// An add typed (a name, "pwpw", "User") and then left or refused, then Change: the first listed
// user, a service user, is shown with their own type and an empty password box, and a Change
// with no password typed for it asks for one and writes nothing.
TEST_F(EditorListedUser, ChangeAfterAnAddShowsTheListedUserAsStored) {
    struct Case {
        const char* what;
        const char* name;
        bool clickAdd;           // the add is tried (and refused), else left
        bool throughRemove;      // Remove mode is visited on the way to Change
        QString addMessage;      // the add's refusal
    };
    const Case cases[] = {
        {"add left", "Newt", false, false, QString()},
        {"add refused: one-character name", "N", true, false, QStringLiteral("text 55")},
        {"add refused: the wizard's name", "tolbrek", true, false,
         QStringLiteral("This name cannot be used - please choose another name")},
        {"add left, Remove, then Change", "Newt", false, true, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserDefs::resetUserTable();
        writeUsers({{QStringLiteral("Sam"), QStringLiteral("sam-pw"), kListedSvc},
                    {QStringLiteral("Anna"), QStringLiteral("anna-pw"), kListedEnd}});
        const QByteArray before = readFile(programUserFile());
        recorder.messages.clear();

        dlgAddUser& d = open(kListedSvc);
        d.txtName->setText(QString::fromLatin1(c.name));
        d.txtPassword->setText(QStringLiteral("pwpw"));
        d.optUser[0]->click();
        if (c.clickAdd) {
            d.cmdUpdate->click();
            EXPECT_EQ(recorder.texts(), QStringList{c.addMessage});
            recorder.messages.clear();
        }
        if (c.throughRemove) d.optRemove->click();
        d.optChange->click();

        EXPECT_EQ(d.cboName->currentText(), QStringLiteral("Sam"));
        EXPECT_TRUE(d.optUser[2]->isChecked()) << "Sam's own type";
        EXPECT_FALSE(d.optUser[0]->isChecked());
        EXPECT_TRUE(d.txtPassword->text().isEmpty());

        d.cmdUpdate->click();
        EXPECT_EQ(recorder.texts(), QStringList{QStringLiteral("text 56")});
        EXPECT_TRUE(readFile(programUserFile()) == before) << "the file as it was";
        EXPECT_TRUE(d.lblInfo->isHidden());
        dialog.reset();
    }
}

// Remove and Change of a service user, as a service session: refused with one message, before
// any question, while that user is the file's last service user; taken while another service
// user stays. A file without service users keeps its users' rights to edit each other.
TEST_F(EditorListedUser, TheLastServiceUserIsNeitherRemovedNorMadeAnEndUser) {
    struct Case {
        const char* what;
        std::vector<Person> users;
        QString session;
        bool remove;           // Remove, else Change with a new password
        const char* target;
        int button;            // the type button ticked for a Change
        QString refusal;       // empty: the edit is taken
    };
    const Person sam{QStringLiteral("Sam"), QStringLiteral("sam-pw"), kListedSvc};
    const Person sue{QStringLiteral("Sue"), QStringLiteral("sue-pw"), kListedSvc};
    const Person anna{QStringLiteral("Anna"), QStringLiteral("anna-pw"), kListedEnd};
    const QString kRemoved = QStringLiteral("removed");
    const QString kMadeEndUser = QStringLiteral("given the type \"End User\"");
    const Case cases[] = {
        {"the last service user removed", {anna, sam}, kListedSvc, true, "Sam", 0, lastServiceRefusal("Sam", kRemoved)},
        {"the last service user made an end user", {anna, sam}, kListedSvc, false, "Sam", 0,
         lastServiceRefusal("Sam", kMadeEndUser)},
        {"the only user, a service user, removed", {sam}, kListedSvc, true, "Sam", 0, lastServiceRefusal("Sam", kRemoved)},
        {"the last service user's password changed", {anna, sam}, kListedSvc, false, "Sam", 2, QString()},
        {"one of two service users removed", {sam, anna, sue}, kListedSvc, true, "Sam", 0, QString()},
        {"one of two service users made an end user", {sam, anna, sue}, kListedSvc, false, "Sue", 0, QString()},
        {"the last end user of a file without service users removed", {anna}, kListedEnd, true, "Anna", 0, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserDefs::resetUserTable();
        writeUsers(c.users);
        const QByteArray before = readFile(programUserFile());
        const QStringList namesBefore = namesInFile();
        const QString target = QString::fromLatin1(c.target);
        recorder.messages.clear();

        dlgAddUser& d = open(c.session);
        (c.remove ? d.optRemove : d.optChange)->click();
        d.cboName->setCurrentIndex(d.cboName->findText(target));
        ASSERT_EQ(d.cboName->currentText(), target);
        if (!c.remove) {
            d.optUser[std::size_t(c.button)]->click();
            d.txtPassword->setText(QStringLiteral("new-pw"));
        }
        d.cmdUpdate->click();

        if (!c.refusal.isEmpty()) {
            ASSERT_EQ(recorder.messages.size(), 1u) << recorder.texts().join('|').toStdString();
            EXPECT_EQ(recorder.messages[0].text, c.refusal);
            EXPECT_EQ(recorder.messages[0].buttons, platform::MsgButtons::Ok);
            EXPECT_TRUE(readFile(programUserFile()) == before) << "the file as it was, byte for byte";
            EXPECT_FALSE(QFile::exists(env.filePath(QStringLiteral("userdat.bak"))));
            EXPECT_TRUE(d.lblInfo->isHidden());
            EXPECT_EQ(d.cboName->count(), qsizetype(c.users.size()));
        } else if (c.remove) {
            ASSERT_EQ(recorder.messages.size(), 1u) << recorder.texts().join('|').toStdString();
            EXPECT_EQ(recorder.messages[0].text, QStringLiteral("Remove User \"") + target + QStringLiteral("\"?"));
            EXPECT_EQ(recorder.messages[0].title, QStringLiteral("Are you sure?"));
            QStringList expected = namesBefore;
            expected.removeOne(target);
            EXPECT_EQ(namesInFile(), expected);
            EXPECT_EQ(fileLines().first(), QStringLiteral("#USERCOUNT %1").arg(expected.size()));
            EXPECT_EQ(d.lblInfo->text(), QStringLiteral("File updated"));
        } else {
            EXPECT_TRUE(recorder.messages.empty()) << recorder.texts().join('|').toStdString();
            const QStringList lines = fileLines();
            const qsizetype at = lines.indexOf(target);
            ASSERT_GE(at, 2);
            EXPECT_EQ(lines[at + 2], c.button == 0 ? kListedEnd : kListedSvc);
            EXPECT_TRUE(UserDefs::PasswordMatches(lines[at + 1], QStringLiteral("new-pw")));
            EXPECT_EQ(d.lblInfo->text(), QStringLiteral("File updated"));
        }
        dialog.reset();
    }
}
