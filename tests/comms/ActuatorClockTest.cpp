// Reading the actuator's clock together with the PC's time.
#include <gtest/gtest.h>

#include <QDateTime>

#include "app/common/CommDef.h"
#include "app/comms/CommsLinks.h"
#include "app/session/ActuatorClock.h"
#include "app/common/GlobalsAndDefs.h"
#include "sim/ActuatorSim.h"
#include "tests/support/CommsState.h"
#include "tests/support/MemoryLink.h"
#include "tests/support/MsgBoxRecorder.h"

namespace {

class ActuatorClock : public ::testing::Test {
protected:
    void SetUp() override {
        resetSessionState();
        CommDef::LinkMode = 2;
        CommDef::CommsTimeout = 5;
        CommDef::CommsRetries = 1;
        // The factory hands out a pointer to the fixture's own link, so TearDown resets CommsLinks
        // while that link still exists.
        CommsLinks::setSerialLinkFactory([this] { return &link; });
    }
    void TearDown() override { CommsLinks::reset(); }
    sim::ActuatorSim sim;
    MemoryLink link{sim};
    MsgBoxRecorder boxes;
};

TEST_F(ActuatorClock, CountIsAnUnsignedLittleEndianNumber) {
    const struct {
        std::uint32_t count;
        // The first row has four different bytes, so a swapped order shows: 0x04030201 is
        // 67305985. The second would come out as -1 if it were read as signed.
        double expected;
    } cases[] = {{0x04030201u, 4.0 * 16777216 + 3 * 65536 + 2 * 256 + 1}, {0xFFFFFFFFu, 4294967295.0}, {0, 0}};
    for (const auto& c : cases) {
        sim.setClockCount(c.count);
        // One second of slack, so that a stored time that lost its fraction of a second still
        // passes.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        UtilityFuncs::ReadActuatorClock();
        const ClockSyncRecord& sync = GlobalsAndDefs::ClockSync;
        // The simulated clock runs on at four counts a second: allow a count or two.
        EXPECT_GE(sync.ClockCount, c.expected);
        // The highest 32-bit count leaves no room for the allowance and must come back exactly.
        EXPECT_LE(sync.ClockCount, c.expected == 4294967295.0 ? c.expected : c.expected + 8);
        const QDateTime pc = OADateToDateTime(sync.PCTime);
        EXPECT_GE(pc, before);
        EXPECT_EQ(sync.PCYear, pc.date().year());
        EXPECT_EQ(sync.PCSecond, pc.time().second());
    }
    EXPECT_TRUE(link.log().text().contains(QStringLiteral("ZR Clock Count: 4294967295 , PC Time: ")));
}

TEST_F(ActuatorClock, AFailedReadChangesNothingAndLogsNothingOfItsOwn) {
    // Recognisable values, so that a failed read which cleared the record would be noticed.
    GlobalsAndDefs::ClockSync.ClockCount = 77;
    GlobalsAndDefs::ClockSync.PCYear = 2020;
    // The whole record is compared as bytes, which covers the fields not named here too.
    const QByteArray before = GlobalsAndDefs::ClockSync.toFileBytes();
    sim.faults().silentAlways = true;
    UtilityFuncs::ReadActuatorClock();
    EXPECT_EQ(GlobalsAndDefs::ClockSync.toFileBytes(), before);
    EXPECT_FALSE(link.log().text().contains(QStringLiteral("ZR Clock Count")));
}

}  // namespace
