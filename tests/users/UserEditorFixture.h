#pragma once
#include <memory>

#include "app/session/dlgAddUser.h"
#include "tests/users/UsersFixture.h"

// The user editor opened in a session of a given type, its captions recognisable texts.
class UserEditorTest : public UsersTest {
protected:
    void SetUp() override {
        UsersTest::SetUp();
        for (int i = 40; i <= 64; ++i)
            if (i != 59) language::LangText[i] = QStringLiteral("text %1").arg(i);
    }

    dlgAddUser& open(const QString& sessionType) {
        UserDefs::LoggedInUser = QStringLiteral("someone");
        UserDefs::CurrentUserType = sessionType;
        dialog = std::make_unique<dlgAddUser>();
        return *dialog;
    }

    std::unique_ptr<dlgAddUser> dialog;
};
