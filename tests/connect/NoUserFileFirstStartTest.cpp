// No user file at all is a first start, as a file without users is: the log-in list offers its
// placeholder, an off-line log-in under it opens the user editor, and the editor's first add
// writes a new user file, its owner's only. Nothing on the way is reported as a fault.
#include "tests/connect/ConnectFixture.h"

#include <QFile>
#include <optional>

#include "app/session/dlgAddUser.h"

class NoUserFileFirstStart : public ConnectTest {
protected:
    void SetUp() override {
        ConnectTest::SetUp();
        setStored("ConnectMode", "0");  // off-line
    }
};

TEST_F(NoUserFileFirstStart, ThePlaceholderLogsInAndTheFirstAddWritesTheFile) {
    const QString placeholder = QStringLiteral("No Users Available");
    ASSERT_FALSE(QFile::exists(UserDefs::UserFilePath()));

    frmConnect& w = open();
    ASSERT_EQ(w.cboName->count(), 1);
    EXPECT_EQ(w.cboName->itemText(0), placeholder);
    EXPECT_FALSE(w.txtPassword->isVisibleTo(&w));
    EXPECT_FALSE(w.lblEnterPW->isVisibleTo(&w));

    w.cmdLogin->click();
    EXPECT_EQ(UserDefs::LoggedInUser, placeholder);
    EXPECT_EQ(UserDefs::CurrentUserType, kEndUser);
    EXPECT_EQ(w.lblStatus->text(),
              QStringLiteral("User: ") + placeholder +
                  QStringLiteral("\r\nLog-in successful\r\nUser Type: End User\r\nConnect Mode: OFFLINE"));

    // Edit User Details: the editor's own placeholder, and the service type offered to the first user.
    QStringList editorList;
    std::optional<bool> serviceOffered;
    QString info;
    closeNextModal([&](QWidget* modal) {
        auto* editor = qobject_cast<dlgAddUser*>(modal);
        if (!editor) return;
        for (int i = 0; i < editor->cboName->count(); ++i) editorList << editor->cboName->itemText(i);
        serviceOffered = editor->optUser[2]->isEnabled();
        editor->optUser[2]->click();
        editor->txtName->setText(QStringLiteral("chief"));
        editor->txtPassword->setText(QStringLiteral("chief-pw"));
        editor->cmdUpdate->click();
        info = editor->lblInfo->text();
    });
    w.cmdAddNewUser->click();
    ASSERT_EQ(modalsClosed, 1) << "the editor opened";
    EXPECT_EQ(editorList, QStringList{placeholder});
    EXPECT_EQ(serviceOffered, std::optional<bool>(true));
    EXPECT_EQ(info, QStringLiteral("File updated"));

    const QString path = UserDefs::UserFilePath();
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(path, env.filePath(QStringLiteral("userdat.zrp")));
    const QFileDevice::Permissions ownerRw = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QFileDevice::Permissions others = QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther |
                                            QFileDevice::ExeOther;
    EXPECT_EQ(QFile::permissions(path) & (ownerRw | others), ownerRw) << "the owner's only";

    // The log-in list holds the new user, who logs in as a service user.
    ASSERT_EQ(w.cboName->count(), 1);
    EXPECT_EQ(w.cboName->itemText(0), QStringLiteral("chief"));
    EXPECT_TRUE(w.txtPassword->isVisibleTo(&w));
    logIn(0, QStringLiteral("chief-pw"));
    EXPECT_EQ(UserDefs::LoggedInUser, QStringLiteral("chief"));
    EXPECT_EQ(UserDefs::CurrentUserType, kService);
    EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join('|').toStdString();
}

// Both readers take no file at all for a file without users: their placeholders, no message, and
// a first start for the editor's type rights.
TEST_F(NoUserFileFirstStart, BothReadersListThePlaceholderWithoutAMessage) {
    UserDefs::Users[1] = {QStringLiteral("#USER RECORD"), QStringLiteral("left over"), QStringLiteral("x"), kService,
                          false, false};
    UserDefs::UserCount = 1;  // an earlier reading's count: no file holds nobody
    const std::optional<UserDefs::LoginUserList> logIn = UserDefs::ReadUsersForLogin();
    ASSERT_TRUE(logIn.has_value());
    EXPECT_EQ(logIn->names, QStringList{QStringLiteral("No Users Available")});
    EXPECT_TRUE(logIn->hidePassword);
    EXPECT_EQ(UserDefs::UserCount, 0);
    EXPECT_EQ(UserDefs::LogInSlotOf(0), 0);
    EXPECT_TRUE(UserDefs::UserFileHoldsNoUsers());

    UserDefs::CurrentUserType = kEndUser;
    const std::optional<QStringList> editable = UserDefs::ReadUsersForEditing();
    ASSERT_TRUE(editable.has_value());
    EXPECT_EQ(*editable, QStringList{language::LangText[59]});
    EXPECT_TRUE(UserDefs::UserFileHoldsNoUsers());
    EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join('|').toStdString();
}
