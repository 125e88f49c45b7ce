// A peer finds requests in whatever the program wrote: split anywhere, several at once, or with
// bytes in front that are not a request; and it logs every frame it received.
#include <gtest/gtest.h>

#include "sim/ActuatorSim.h"
#include "sim/Crc16.h"
#include "sim/DataBlock.h"
#include "tests/sim/SimTestSupport.h"

using namespace simtest;

namespace {

// The fixture captures the actuator's output from the start of each test. A request is 11 bytes:
// the five of "HHC02", five more and a checksum; a reply is 12.
class PeerFramingTest : public ::testing::Test {
protected:
    void SetUp() override { out.attach(actuator); }
    sim::ActuatorSim actuator;
    Capture out;
    const QByteArray version = actuatorRequest(0x0B);
    const QByteArray versionReply = actuatorReply({0x59, 0x0B, 'V', '2', '0', '5'});
};

TEST_F(PeerFramingTest, RequestSplitIntoSingleBytesIsAnsweredAfterItsLastByte) {
    // The loop stops one byte short: it hands over ten of the 11 bytes one at a time, so a reply
    // before the last byte would show up in the capture.
    for (qsizetype i = 0; i + 1 < version.size(); ++i) actuator.receive(version.mid(i, 1));
    EXPECT_TRUE(out.writes.isEmpty());
    actuator.receive(version.right(1));
    EXPECT_EQ(out.all(), versionReply);
}

TEST_F(PeerFramingTest, SeveralRequestsInOneWriteAreAnsweredInOrder) {
    const QByteArray peek = actuatorRequest(0xA0, 0x10);
    // The third request is cut inside its header, after "HHC0". Those four bytes must be kept once
    // the two whole requests are answered, or the seven that follow would not make a frame.
    actuator.receive(version + peek + version.left(4));
    EXPECT_EQ(out.all(), versionReply + actuatorReply({0x59, 0xA0, 0x10, 0, 0, 0}));
    actuator.receive(version.mid(4));
    EXPECT_EQ(out.all(), versionReply + actuatorReply({0x59, 0xA0, 0x10, 0, 0, 0}) + versionReply);
    EXPECT_EQ(actuator.requestLog(), (QList<QByteArray>{version, peek, version}));
}

TEST_F(PeerFramingTest, BytesBeforeAHeaderAreSkippedAndNotLogged) {
    struct Case {
        const char* what;
        QByteArray before;
    };
    // The noise gives its length because it begins with a zero byte, which would otherwise end the
    // text. The broken header ends in "HH", so the real header follows what already looks like the
    // start of one.
    for (const Case& c : {Case{"noise", QByteArray("\x00\xFFzz", 4)}, Case{"a broken header", "HHC0HH"},
                          Case{"a header of another peer", "PC2ST"}}) {
        out.clear();
        actuator.clearRequestLog();
        actuator.receive(c.before);
        actuator.receive(version);
        EXPECT_EQ(out.all(), versionReply) << c.what;
        EXPECT_EQ(actuator.requestLog(), QList<QByteArray>{version}) << c.what;
    }
}

TEST_F(PeerFramingTest, HeaderSplitAcrossWritesAfterNoiseIsFound) {
    // The two "H" must survive when the 300 bytes before them are dropped; the next write starts
    // at "C02".
    actuator.receive(QByteArray(300, 'x') + "HH");
    actuator.receive(version.mid(2));
    EXPECT_EQ(out.all(), versionReply);
}

TEST_F(PeerFramingTest, RequestWithAWrongChecksumIsLoggedAndAnsweredWithTheChecksumStatus) {
    QByteArray bad = actuatorRequest(0xB0, 0x40, 1, 2, 3);
    // Index 10 is the checksum, after five header bytes and five body bytes.
    bad[10] = char(at(bad, 10) + 1);
    actuator.receive(bad);
    // The reply still names the function and its first parameter, with status 0x23 and zeros for
    // data.
    EXPECT_EQ(out.all(), actuatorReply({0x23, 0xB0, 0x40, 0, 0, 0}));
    EXPECT_EQ(actuator.model().ram[0x40], 0) << "a request with a wrong checksum is not carried out";
    EXPECT_EQ(actuator.requestLog(), QList<QByteArray>{bad});
}

TEST(DataBlockTest, CrcMatchesTheCheckValueAndMakesAWholeBlockSumToZero) {
    EXPECT_EQ(sim::crc16("123456789"), 0x6F91);
    EXPECT_EQ(sim::crc16(QByteArrayView()), 0xFFFF);
    const QByteArray block = sim::makeDataBlock(0x42, QByteArray(128, '\x5A'));
    // One sequence byte, 128 data bytes and two CRC bytes.
    ASSERT_EQ(block.size(), 131);
    EXPECT_EQ(sim::crc16(block), 0);
    // The CRC covers the sequence byte as well as the data, hence 129 bytes. Stored low byte
    // first, it brings the sum over the whole block to zero.
    const std::uint16_t crc = sim::crc16(QByteArrayView(block).first(129));
    EXPECT_EQ(at(block, 129), crc & 0xFF) << "low byte first";
    EXPECT_EQ(at(block, 130), crc >> 8);
}

}  // namespace
