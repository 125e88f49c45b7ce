// The IrDA link window's debug log by the session's rights, from its load on: a session without
// the service tools never sees the stored "Deb&ug" tick, the received frames or the tall window,
// and never clears the tick that a service or wizard session stored.
#include "tests/irda/IrDACommsFixture.h"

#include "platform/Twips.h"

namespace {

constexpr int kIrDALowHeight = 1635;   // twips: the top strip only
constexpr int kIrDAHighHeight = 6705;  // with the log

QString storedIrDADebugTick() { return platform::GetSetting(QStringLiteral("Comms"), QStringLiteral("Debug")); }

void expectIrDADebugLog(IrDAComms& w, bool open, bool boxEnabled) {
    EXPECT_EQ(w.chkDebug->isChecked(), open);
    EXPECT_EQ(w.chkDebug->isEnabled(), boxEnabled);
    EXPECT_EQ(w.commsLog().debug(), open);
    EXPECT_EQ(w.height(), platform::Twips(open ? kIrDAHighHeight : kIrDALowHeight));
}

}  // namespace

TEST_F(IrDACommsTest, ASessionWithoutTheServiceToolsNeverSeesTheStoredDebugTick) {
    const struct {
        const char* type;
        bool seesTheLog;
    } cases[] = {
        {UserDefs::kEndUser, false},     {UserDefs::kCommissioning, false}, {"", false},
        {UserDefs::kServiceUser, true},  {UserDefs::kMakerUser, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        platform::SaveSetting(QStringLiteral("Comms"), QStringLiteral("Debug"), QStringLiteral("1"));  // a wizard's
        UserDefs::CurrentUserType = QLatin1String(c.type);
        UserDefs::LoggedInUser = UserDefs::CurrentUserType.isEmpty() ? QString() : QStringLiteral("someone");
        IrDAComms& w = load();
        expectIrDADebugLog(w, c.seesTheLog, c.seesTheLog);
        w.show();
        expectIrDADebugLog(w, c.seesTheLog, c.seesTheLog);

        stack().deliver(QByteArray("ZR201\x0b\x00\x00\x00\x00\x00\x00", 12));
        settle();
        EXPECT_EQ(w.commsLog().text().contains(QStringLiteral("Rx")), c.seesTheLog);

        w.Form_Activate();
        expectIrDADebugLog(w, c.seesTheLog, c.seesTheLog);
        // Hide saves the settings: the stored tick is the one the session may see and change.
        w.cmdHide->click();
        EXPECT_EQ(storedIrDADebugTick(), QStringLiteral("1"));
    }
}
