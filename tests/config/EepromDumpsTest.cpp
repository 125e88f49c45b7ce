// The engineering dumps of the EEPROM page: the reads behind them against a simulated actuator,
// and the exact lines of each dump text.
#include <gtest/gtest.h>

#include <QLocale>

#include "app/common/CommDef.h"
#include "app/comms/CommsLinks.h"
#include "app/config/EepromDumps.h"
#include "app/config/EepromPageTools.h"
#include "sim/ActuatorSim.h"
#include "tests/support/CommsState.h"
#include "tests/support/MemoryLink.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/TempEnvironment.h"

namespace {

using namespace EepromDumps;

// The dumps take their time as an argument, so a fixed one makes the title lines exact. The date
// is written day first.
const QDateTime kNow(QDate(2026, 3, 9), QTime(14, 5, 7));
const QString kTimeAndDate = QStringLiteral("14:05:07 09/03/2026");

// "AAAA  b0 b1 ... " for the given bytes.
QString dumpLine(const QString& address, const std::vector<int>& bytes) {
    QString line = address + QStringLiteral("  ");
    // Every byte is followed by a space, the last one too, so an expected line ends in a space.
    for (int b : bytes) line += QStringLiteral("%1 ").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    return line;
}

std::vector<int> run(int first, int count, const std::function<int(int)>& byteAt) {
    std::vector<int> out;
    for (int i = first; i < first + count; ++i) out.push_back(byteAt(i));
    return out;
}

class EepromDumpsTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetSessionState();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        CommDef::LinkMode = 2;
        CommDef::CommsTimeout = 5;
        CommDef::CommsRetries = 1;
        // The factory hands out a pointer to the fixture's own link. TearDown resets CommsLinks
        // while that link still exists, since members are destroyed only afterwards.
        CommsLinks::setSerialLinkFactory([this] { return &link; });
    }
    void TearDown() override { CommsLinks::reset(); }

    TempEnvironment env;
    sim::ActuatorSim sim;
    // Built from sim, so sim must stay declared above it.
    MemoryLink link{sim};
    MsgBoxRecorder boxes;
};

TEST_F(EepromDumpsTest, RamIsReadThreeBytesAtATimeAndDumpedIn64LinesOf32) {
    // a * 5 alone repeats every 256 bytes; a / 256 shifts each page, so address 0 holds 0x00 and
    // address 256 holds 0x01. A read from the wrong page would show.
    const auto ramByte = [](int a) { return (a * 5 + a / 256) & 0xFF; };
    for (int a = 0; a < 4096; ++a) sim.model().ram[std::size_t(a)] = std::uint8_t(ramByte(a));
    std::vector<int> announced;

    const auto ram = EepromPageTools::ReadRam([&](int a) { announced.push_back(a); });

    ASSERT_TRUE(ram);
    std::vector<int> peeked;
    for (const QByteArray& r : sim.requestLog()) {
        ASSERT_EQ(std::uint8_t(r[5]) & 0xF0, 0xA0);
        // The address is 12 bits: its top four are the low half of byte 5, the rest is byte 6.
        // 0xA7 0xFE gives 0x7FE, which is 2046.
        peeked.push_back(((std::uint8_t(r[5]) & 0x0F) << 8) | std::uint8_t(r[6]));
    }
    // 2048 bytes in threes take 683 reads, the last starting at 682 x 3 = 2046.
    ASSERT_EQ(peeked.size(), 683u);
    EXPECT_EQ(peeked.back(), 2046);
    EXPECT_EQ(announced, peeked);

    const QStringList lines = RamDump(*ram, kNow).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 1 + 64 + 2);  // title, the lines, the extra line end
    EXPECT_EQ(lines[0], QStringLiteral("ZR RAM image hex dump. Time = ") + kTimeAndDate);
    EXPECT_EQ(lines[1], dumpLine(QStringLiteral("0000"), run(0, 32, ramByte)));
    EXPECT_EQ(lines[64], dumpLine(QStringLiteral("07E0"), run(2016, 32, ramByte)));
    EXPECT_EQ(lines[65], QString());
}

TEST_F(EepromDumpsTest, RamReadFailsAtTheFirstUnansweredRead) {
    int reads = 0;
    sim.faults().silentAlways = true;
    EXPECT_FALSE(EepromPageTools::ReadRam([&](int) { ++reads; }));
    // The callback runs for the read that goes unanswered too, and no further address is tried
    // after it.
    EXPECT_EQ(reads, 1);
}

TEST_F(EepromDumpsTest, OptionEepromWordsShowTheirSecondByteFirst) {
    // The high byte is w and the low byte 0x80 + w, which reaches at most 0xFF and so does not
    // carry. Word 1 is 0x0181 and shows as 01 81.
    for (int w = 0; w < 128; ++w) sim.model().channel5.eepromWords[std::size_t(w)] = std::uint16_t(0x0100 * w + 0x80 + w);
    const auto words = EepromPageTools::ReadOptionEeprom(5);
    ASSERT_TRUE(words);
    const QStringList lines = OptionEepromDump(5, *words, kNow).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 1 + 8 + 2);
    EXPECT_EQ(lines[0], QStringLiteral("ZR Option EEPROM image hex dump. Channel = 5 Time = ") + kTimeAndDate);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("0000  00 80 01 81 02 82 ")));
    EXPECT_TRUE(lines[8].startsWith(QStringLiteral("0070  70 F0 ")));
    EXPECT_TRUE(lines[8].endsWith(QStringLiteral("7F FF ")));

    EXPECT_FALSE(EepromPageTools::ReadOptionEeprom(4)) << "no such channel";
}

TEST_F(EepromDumpsTest, DataloggerTopHalfDumpsBytes16384To32767) {
    auto buffer = std::make_unique<LogBuffer>();
    // i / 128 makes the two halves differ: byte 0 holds 0x00 and byte 16384 holds 0x80, so a dump
    // of the wrong half would fail.
    for (std::size_t i = 0; i < buffer->size(); ++i) (*buffer)[i] = std::uint8_t(i / 128 + i);
    const auto byteAt = [&](int i) { return int((*buffer)[std::size_t(i)]); };
    int progressCalls = 0;
    // 128 and 255 are the first and last blocks of 128 bytes, both included: 128 x 128 = 16384 up
    // to 255 x 128 + 127 = 32767.
    const QStringList lines = DataloggerDump(*buffer, 128, 255, kNow, [&](int, int) { ++progressCalls; })
                                  .split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 1 + 1024 + 2);
    EXPECT_EQ(lines[0], QStringLiteral("ZR Datalogger image hex dump. Time = ") + kTimeAndDate);
    EXPECT_EQ(lines[1], dumpLine(QStringLiteral("4000"), run(16384, 16, byteAt)));
    EXPECT_EQ(lines[1024], dumpLine(QStringLiteral("7FF0"), run(32752, 16, byteAt)));
    // Progress is reported once for each byte dumped, not once a line.
    EXPECT_EQ(progressCalls, 16384);
}

TEST_F(EepromDumpsTest, LoggerFileShows512RecordsAndRefusesMoreThan1024) {
    const auto spoolFile = [this](int records) {
        QByteArray bytes(kLoggerFileHeaderBytes, char(0xEE));  // the header is skipped
        // Byte i of record n holds n + i, so a dumped value tells its offset: 04 in record 1 is
        // byte 3.
        for (int n = 0; n < records; ++n)
            for (int i = 0; i < SpoolRecord::kSize; ++i) bytes += char(n + i);
        return env.writeFile(QStringLiteral("log.spl"), bytes);
    };

    const auto records = ReadLoggerFile(spoolFile(100));
    ASSERT_TRUE(records);
    EXPECT_EQ(records->size(), 100u);
    const QStringList lines = LoggerFileDump(*records, kNow).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 1 + 512 + 1);
    EXPECT_EQ(lines[0], QStringLiteral("ZR Datalog File hex dump. Time = ") + kTimeAndDate);
    // Record 1: byte i holds 1 + i; shown without the position count, in the dump's column order.
    EXPECT_EQ(lines[2], QStringLiteral("Record: 1 | 04 05 08 09 0A 0B 0C 06 07 14 0F 10 11 12 0D 0E 13"));
    // The file ends with record 99. The dump fills the rest of its 512 lines with zero records,
    // and record n stands at lines[n + 1].
    EXPECT_EQ(lines[101], QStringLiteral("Record: 100 | 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"));
    EXPECT_EQ(lines[512], QStringLiteral("Record: 511 | 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"));

    EXPECT_TRUE(ReadLoggerFile(spoolFile(1024)));
    // One record over the limit refuses the whole file; it is not cut down to 1024.
    EXPECT_FALSE(ReadLoggerFile(spoolFile(1025)));
    EXPECT_FALSE(ReadLoggerFile(env.filePath(QStringLiteral("missing.spl"))));
}

}  // namespace
