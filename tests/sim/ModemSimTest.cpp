// The simulated modem's command parser with numbers longer than any register or value: every
// digit is taken, the command after the number still runs, and no number wraps round to a small
// one (which would, for instance, make a huge register number land on S0).
#include <gtest/gtest.h>

#include <QString>

#include "sim/ActuatorSim.h"
#include "sim/ModemSim.h"
#include "tests/sim/SimTestSupport.h"

using namespace simtest;

namespace {

struct LongNumberCase {
    const char* name;
    QByteArray line;  // one command line, CR included
    bool echo;        // echo after the line
    int rings;        // rings after the line
    bool answered;    // a call is up after the rings
};

TEST(ModemSimTest, OverLongNumbersNeitherOverflowNorWrap) {
    const std::vector<LongNumberCase> cases{
        {"S0 set to a huge count of rings", "ATS0=99999999999999999999999999\r", true, 3, false},
        {"S0 set to 2^32 + 1, which wraps to 1", "ATS0=4294967297\r", true, 1, false},
        {"register 2^32, which wraps to S0", "ATS4294967296=1\r", true, 1, false},
        {"echo 2^32, which wraps to off", "ATE4294967296\r", true, 0, false},
        {"verbose 2^64, which wraps to numeric", "ATV18446744073709551616\r", true, 0, false},
        {"forty zeros are still zero", "ATE0000000000000000000000000000000000000000\r", false, 0, false},
        {"the command after a long number runs", "ATV99999999999999999999E0\r", false, 0, false},
        {"an ordinary S0 still answers", "ATS0=2\r", true, 2, true},
    };
    for (const LongNumberCase& c : cases) {
        SCOPED_TRACE(c.name);
        sim::ActuatorSim remote;
        sim::ModemSim modem(remote);
        Capture out;
        out.attach(modem);

        modem.receive(c.line);
        const QByteArray ok("\r\nOK\r\n");  // in words: no number turned the results numeric
        EXPECT_EQ(out.all(), c.line + ok);  // echo is on until the line has run
        EXPECT_EQ(modem.echo(), c.echo);

        out.clear();
        modem.receive("AT\r");
        EXPECT_EQ(out.all(), (c.echo ? QByteArray("AT\r") : QByteArray()) + ok);

        for (int i = 0; i < c.rings; ++i) modem.ring();
        EXPECT_EQ(modem.carrier(), c.answered);
    }
}

}  // namespace
