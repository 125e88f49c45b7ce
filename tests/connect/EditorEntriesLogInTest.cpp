// What the user editor takes logs in as typed, and what would not log in is not taken: a user
// added by a service user's editor is listed by the log-in window under the name as typed and
// logs in with the password typed key by key into the log-in's password box.
#include <QTest>

#include "app/session/dlgAddUser.h"
#include "tests/connect/ConnectFixture.h"

namespace {

class EditorEntriesLogIn : public ConnectTest {
protected:
    // The editor of a logged-in service user adds an end user; true when it took the entry.
    bool addWithTheEditor(const QString& name, const QString& password) {
        UserDefs::LoggedInUser = QStringLiteral("bob");
        UserDefs::CurrentUserType = kService;
        const QByteArray before = fileBytes();
        dlgAddUser editor;
        editor.txtName->setText(name);
        editor.txtPassword->setText(password);
        editor.cmdUpdate->click();
        if (fileBytes() == before) return false;
        EXPECT_EQ(editor.lblInfo->text(), QStringLiteral("File updated"));
        return true;
    }
    QByteArray fileBytes() const {
        QFile f(UserDefs::UserFilePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(EditorEntriesLogIn, WhatTheEditorTakesLogsInAsTyped) {
    struct Case {
        const char* what;
        QString name;
        QString password;
        bool taken;
    };
    const Case cases[] = {
        {"letters of the code page beyond ASCII", QStringLiteral("Zoë Ærø €"), QStringLiteral("zoe-pw"), true},
        {"a password as long as the log-in takes", QStringLiteral("Twenty"), QStringLiteral("abcdefghij0123456789"), true},
        {"a password one longer", QStringLiteral("TwentyOne"), QStringLiteral("abcdefghij0123456789x"), false},
        {"a letter the user file cannot hold", QStringLiteral("Łuk2"), QStringLiteral("luk-pw"), false},
    };
    writeStandardUsers();
    QStringList listed{QStringLiteral("alice"), QStringLiteral("bob"), QStringLiteral("carol")};
    frmConnect& w = open();
    w.optMode[0]->click();  // off-line: the log-in needs no link
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.messages.clear();
        EXPECT_EQ(addWithTheEditor(c.name, c.password), c.taken);
        EXPECT_EQ(boxes.messages.size(), c.taken ? 0u : 1u) << boxes.texts().join('|').toStdString();
        if (c.taken) listed << c.name;

        // As the log-in window reads the file again when the editor closes: the users taken, each
        // under the name as typed, and nobody else.
        w.LoadUserFile();
        QStringList names;
        for (int i = 0; i < w.cboName->count(); ++i) names << w.cboName->itemText(i);
        EXPECT_EQ(names, listed);
        if (!c.taken) continue;

        const int entry = w.cboName->findText(c.name);
        ASSERT_GE(entry, 0);
        UserDefs::LoggedInUser.clear();
        w.cboName->setCurrentIndex(entry);
        w.txtPassword->clear();
        QTest::keyClicks(w.txtPassword, c.password);
        EXPECT_EQ(w.txtPassword->text(), c.password);
        w.cmdLogin->click();
        EXPECT_EQ(UserDefs::LoggedInUser, c.name) << w.lblStatus->text().toStdString();
        EXPECT_EQ(UserDefs::CurrentUserType, kEndUser);
    }
}

}  // namespace
