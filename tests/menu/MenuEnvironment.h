#pragma once
// What the main menu needs to start in a test: a temporary program folder with the delivered
// language file and user file (which holds no users), a fresh session, quick password hashing
// and no program end; all put back when it ends.
#include <QFile>
#include <functional>

#include "app/common/Language.h"
#include "app/common/OptionDefs.h"
#include "app/common/UserDefs.h"
#include "app/session/PasswordHash.h"
#include "app/session/ProgramEnd.h"
#include "app/session/SingleCopy.h"
#include "tests/support/CommsState.h"
#include "tests/support/TempEnvironment.h"

class MenuEnvironment {
public:
    explicit MenuEnvironment(std::function<void()> programEnd = [] {}) {
        resetSessionState();
        language::reset();
        OptionDefs::reset();
        for (const char* name : {"english.txt", "userdat.zrp"})
            QFile::copy(QStringLiteral(ZR_PROGRAM_FOLDER "/") + QLatin1String(name), env.filePath(QLatin1String(name)));
        UserDefs::setUserDataFolder(env.filePath(QStringLiteral("data")));
        PasswordHash::setDefaultIterationsForTest(3);
        ProgramEnd::setHook(std::move(programEnd));
    }
    ~MenuEnvironment() {
        PasswordHash::setDefaultIterationsForTest(0);
        UserDefs::setUserDataFolder(QString());
        ProgramEnd::setHook({});
        SingleCopy::Release();
        resetSessionState();
    }
    MenuEnvironment(const MenuEnvironment&) = delete;
    MenuEnvironment& operator=(const MenuEnvironment&) = delete;

    TempEnvironment env;
};
