// The setting tool's records, files and key codes as plain functions: exact bytes and texts.
#include <gtest/gtest.h>

#include <QDateTime>

#include "app/common/EEPromDatDefs.h"
#include "app/config/ConfigFile.h"
#include "app/pages/datalog/DfgFile.h"
#include "app/pages/settingtool/ToolConfigRecord.h"
#include "app/pages/settingtool/ToolDatalogData.h"
#include "app/pages/settingtool/ToolExplorerRules.h"
#include "app/pages/settingtool/VirtualToolKeys.h"
#include "sim/Crc16.h"
#include "sim/SettingToolStore.h"

namespace {

EEPromDatDefs::Image patternImage(int seed) {
    EEPromDatDefs::Image image{};
    // The values wrap at 256 and, 7 being odd, do not repeat within 256 bytes, so a copy shifted
    // by less than that is noticed. Bytes 256 apart are equal: blocks 0 and 2 of 128 bytes hold
    // the same data.
    for (int i = 0; i < 512; ++i) image[std::size_t(i)] = std::uint8_t(i * 7 + seed);
    return image;
}

// The span only points into the array, which must stay alive and unchanged while the span is in
// use.
std::span<const std::uint8_t> bytesOf(const QByteArray& b) {
    return {reinterpret_cast<const std::uint8_t*>(b.constData()), std::size_t(b.size())};
}

TEST(ToolConfigRecord, CarriesSlotVersionAndFourBlocksWithTheCrcOfTheirImageBytesOnly) {
    const EEPromDatDefs::Image image = patternImage(3);
    const QByteArray r = ToolConfigRecord::FormatEEpromForST(10, QString(), image);
    // Eleven bytes of header and four blocks of 131: 11 + 524 = 535.
    ASSERT_EQ(r.size(), 535);
    EXPECT_EQ(r.left(4), QByteArray("CONF"));
    EXPECT_EQ(r[4], 0);
    EXPECT_EQ(r[5], 10);
    EXPECT_EQ(r[6], 'D');
    EXPECT_EQ(r.mid(7, 4), QByteArray("NONE")) << "no version: NONE";
    for (int k = 0; k < 4; ++k) {
        // Blocks start at 11, 142, 273 and 404. Each is its number, 128 image bytes and a two-byte
        // CRC.
        const int at = 11 + 131 * k;
        EXPECT_EQ(r[at], k);
        const QByteArray data = r.mid(at + 1, 128);
        EXPECT_EQ(data, QByteArray(reinterpret_cast<const char*>(image.data()) + 128 * k, 128));
        // The block number is left out of the sum; including it would give another CRC for the
        // same image bytes.
        const std::uint16_t crc = sim::crc16(data);
        // The low byte of the CRC goes first, the high byte after it.
        EXPECT_EQ(std::uint8_t(r[at + 129]), crc & 0xFF);
        EXPECT_EQ(std::uint8_t(r[at + 130]), crc >> 8);
    }
    // An empty version is replaced by NONE, but one that is present and too short gives no record
    // at all, so a caller has to check for an empty result.
    EXPECT_TRUE(ToolConfigRecord::FormatEEpromForST(1, QStringLiteral("V1"), image).isEmpty())
        << "a version of fewer than four characters cannot be sent";
}

TEST(ToolConfigRecord, VersionDecidesDatalogFormatAndSoftwareType) {
    struct Case {
        const char* version;
        // Three answers: big, small, or no value when the version does not tell the format. In the
        // cases below no value goes with software type 0, so it must not be read as small.
        std::optional<bool> big;
        int type;
    };
    const Case cases[] = {{"V101", false, 1}, {"V102", false, 2}, {"V103", false, 3}, {"V205", true, 4},
                          {"VU01", true, 4},  {"VM12", true, 4},  {"V512", true, 4},  {"V106", std::nullopt, 0},
                          {"NONE", std::nullopt, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(ToolConfigRecord::BigDatalogOf(QString::fromLatin1(c.version)), c.big) << c.version;
        EXPECT_EQ(ToolConfigRecord::SoftwareTypeOf(QString::fromLatin1(c.version)), c.type) << c.version;
    }
}

TEST(ToolConfigRecord, TheUcfBesideADatalogReplacesTheSuffix) {
    // Only a suffix of the file name counts: the dot in the folder a.b stays, and x.y.dfg loses
    // just its last part.
    const std::pair<const char*, const char*> cases[] = {
        {"/data/run.dfg", "/data/run.ucf"}, {"/data/log", "/data/log.ucf"}, {"/a.b/log", "/a.b/log.ucf"},
        {"/data/x.y.dfg", "/data/x.y.ucf"}};
    for (const auto& [path, ucf] : cases) EXPECT_EQ(ToolConfigRecord::UcfPathBeside(path), QString::fromLatin1(ucf)) << path;
}

TEST(ToolConfigFile, HasTheDateTheRegionsAndTheVersionUnchanged) {
    // The lines are built from this shared image, not from an argument, so it is filled first and
    // reset at the end for the tests that follow.
    EEPromDatDefs::EEPROMImage = patternImage(1);
    const QStringList lines = ConfigFile::ToolConfigFileLines(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)),
                                                              QStringLiteral("V2x5"));
    // The date, 22 lines from CUR_SLEEP to UNUSED2, and the version: 1 + 22 + 1 = 24.
    ASSERT_EQ(lines.size(), 24);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("DATIM\t")));
    EXPECT_EQ(lines[1], QStringLiteral("CUR_SLEEP\t") + EEPromDatDefs::HexOfImageRange(0, 6));
    // The last region ends with the image: 448 + 64 = 512.
    EXPECT_EQ(lines[22], QStringLiteral("UNUSED2\t") + EEPromDatDefs::HexOfImageRange(448, 64));
    EXPECT_EQ(lines[23], QStringLiteral("MAIN_SW\tV2x5"));
    EEPromDatDefs::reset();
}

TEST(ToolExplorerRules, CaptionsAndFileListFollowTheBitmaps) {
    // The first two bytes cover the configurations, the third the datalogs. 0x02 in the second
    // byte is its bit 1, slot 8 + 1 + 1 = 10; 0x09 is bits 0 and 3, datalogs 1 and 4.
    const ToolExplorerRules::SlotBitmaps b{0x00, 0x02, 0x09};  // slot 10, datalogs 1 and 4
    EXPECT_FALSE(ToolExplorerRules::ConfigSlotFull(b, 1));
    EXPECT_TRUE(ToolExplorerRules::ConfigSlotFull(b, 10));
    EXPECT_EQ(ToolExplorerRules::ConfigSlotCaption(10, true), QStringLiteral("          Configuration 10 - Full"));
    EXPECT_EQ(ToolExplorerRules::DatalogSlotCaption(2, false), QStringLiteral("         Datalogger 2 - Empty"));
    EXPECT_EQ(ToolExplorerRules::SlotNameOfCaption(ToolExplorerRules::ConfigSlotCaption(1, true), 1),
              QStringLiteral("  Configuration 1 "));
    // Datalogs are numbered on from the ten configurations, so datalog 4 is 10 + 4 = 14. The name
    // keeps the space before the dash and part of the caption's indent.
    EXPECT_EQ(ToolExplorerRules::SlotNameOfCaption(ToolExplorerRules::DatalogSlotCaption(4, true), 14),
              QStringLiteral(" Datalogger 4 "));
    const QStringList list = ToolExplorerRules::ToolFileList(b);
    // Ten configurations and then four datalogs, empty slots included, so a list index maps
    // straight to a slot: index 9 is configuration 10, index 13 is datalog 4.
    ASSERT_EQ(list.size(), 14);
    EXPECT_EQ(list[0], QStringLiteral("EEProm File 1 - Empty"));
    EXPECT_EQ(list[9], QStringLiteral("EEProm File 10 - Full"));
    EXPECT_EQ(list[13], QStringLiteral("Datalog File 4 - Full"));
    // Partition and mode are packed into one format number; the file partition with Service Mode
    // gives 2.
    EXPECT_EQ(ToolExplorerRules::FormatOf(ToolExplorerRules::kFilePartition, ToolExplorerRules::kServiceMode), 2);
    EXPECT_EQ(ToolExplorerRules::PartitionChoiceOf(3), 3);
    EXPECT_EQ(ToolExplorerRules::ModeChoiceOf(1), 1);
}

// A received datalog: block 1 (version, image blocks) and the data of the tool's store.
QByteArray receivedDatalog(const char* version, int dataBlocks, std::uint32_t counter) {
    sim::ToolDatalog log;
    // Takes exactly four characters, so the version must not be shorter.
    std::copy_n(version, 4, log.configuration.version.begin());
    // The test that unpacks this block compares it with the same seed, 5; change both together.
    const EEPromDatDefs::Image image = patternImage(5);
    std::copy(image.begin(), image.end(), log.configuration.image.begin());
    log.data = sim::SettingToolStore::makeDatalogData(dataBlocks, counter);
    return sim::SettingToolStore::datalogBytes(log);
}

TEST(ToolDatalogData, RecordsGetACarriageReturnAndTheCounterFollows) {
    for (const bool big : {false, true}) {
        SCOPED_TRACE(big ? "big" : "small");
        const ToolDatalogData::Layout layout = ToolDatalogData::LayoutOf(big);
        // The counter has four different bytes, so reading them in a wrong order would give
        // another value.
        const QByteArray received = receivedDatalog(big ? "V205" : "V103", layout.dataBlocks, 0x01020304);
        ASSERT_EQ(received.size(), ToolDatalogData::ChunkOffset(layout.lastBlock) + layout.lastLength);
        const ToolDatalogData::FirstBlock first = ToolDatalogData::FormatEEpromData(bytesOf(received));
        EXPECT_EQ(first.version, QString::fromLatin1(big ? "V205" : "V103"));
        EXPECT_EQ(first.image, patternImage(5));
        const QByteArray image = ToolDatalogData::FormatDLData(bytesOf(received), big);
        // The four bytes beyond the records are room for the counter, which is read back below.
        ASSERT_EQ(image.size(), layout.recordBytes() + 4);
        for (int k = 0; k < layout.dataBlocks; ++k) {
            // Received blocks of 131 bytes begin after the first 528 and grow to 132 with the
            // carriage return. Block 2 comes from 528 + 262 = 790 and lands at 264, with its
            // return at 395.
            ASSERT_EQ(image.mid(k * 132, 131), received.mid(528 + 131 * k, 131)) << k;
            ASSERT_EQ(image[k * 132 + 131], '\r');
        }
        EXPECT_EQ(ToolDatalogData::CounterOf(image, big), 0x01020304u);
    }
}

TEST(ToolDatalogData, SyncIsUnsignedAndScaledForOlderSoftware) {
    const QDateTime now(QDate(1989, 1, 2), QTime(0, 0, 0));  // 86400 s after the epoch
    // The counter runs in quarter seconds: 4000 / 4 = 1000 s, and 86400 - 1000 = 85400.
    EXPECT_EQ(ToolDatalogData::SyncOf(4 * 1000, now, 4).sync, 85400);
    EXPECT_EQ(ToolDatalogData::SyncOf(4 * 1000, now, 4).rtc, 1000);
    // 86400 - 100000 = -13600, and the size of the difference is kept without its sign.
    EXPECT_EQ(ToolDatalogData::SyncOf(4 * 100000, now, 4).sync, 13600) << "a tool clock ahead: no sign";
    EXPECT_EQ(ToolDatalogData::SyncOf(0, now, 3).sync, 88474) << "86400 x 32768 / 32000 = 88473.6";
    // 2 / 4 = 0.5 s leaves a tie between 86399 and 86400. Rounding ties to even takes 86400.
    EXPECT_EQ(ToolDatalogData::SyncOf(2, now, 4).sync, 86400) << "86399.5 rounds to the even number";
}

TEST(ToolDatalogData, TheFileHasTheDataLogHeaderAndEveryRecord) {
    const QByteArray received = receivedDatalog("V103", 155, 4 * 5000);
    const QByteArray image = ToolDatalogData::FormatDLData(bytesOf(received), false);
    // Another seed than the received block's 5, so the header checks show that its bytes come from
    // this argument.
    EEPromDatDefs::Image config = patternImage(9);
    const QDateTime now(QDate(2024, 1, 1), QTime(12, 0, 0));
    const QByteArray file = ToolDatalogData::ToolDfgBytes(QStringLiteral("pump7.dfg"), now, QStringLiteral("V103"), config,
                                                          image, false, 3);
    // The header is as long as one record, 132 bytes, so record k starts at 132 * (k + 1).
    ASSERT_EQ(file.size(), 132 + 155 * 132);
    // The counter 20000 in quarter seconds, written as 5000 seconds and padded with zeros to
    // twelve digits.
    EXPECT_EQ(file.mid(13, 12), QByteArray("000000005000"));
    // The name without its suffix, set to the right in twelve characters.
    EXPECT_EQ(file.mid(26, 12), QByteArray("       pump7"));
    EXPECT_EQ(file.mid(64, 4), QByteArray("V103"));
    EXPECT_EQ(file.mid(69, 16), QByteArray(reinterpret_cast<const char*>(config.data()) + 300, 16));
    EXPECT_EQ(std::uint8_t(file[86]), config[321]);
    EXPECT_EQ(std::uint8_t(file[87]), config[322]);
    EXPECT_EQ(std::uint8_t(file[89]), config[291]);
    EXPECT_EQ(file.mid(90, 3), QByteArray(reinterpret_cast<const char*>(config.data()) + 324, 3));
    EXPECT_EQ(file.mid(130, 2), QByteArray("\x1A\r"));
    // Only the records follow the header; the four counter bytes at the end of the image are left
    // out.
    EXPECT_EQ(file.mid(132), image.left(155 * 132));
    // The data-log reader takes it.
    const DfgFile::ReadResult read = DfgFile::ParseDfg(file, QStringLiteral("pump7.dfg"), DfgFile::DfgVariant::DatalogPage);
    // Writing and reading must agree: the type 3 passed in above comes back from the parsed file.
    EXPECT_EQ(read.contents.softwareType, 3);
}

TEST(VirtualToolKeys, KeyCodesOfSingleButtonsAndPairs) {
    const QStringList singles{"F000010110", "F100010210", "F200010410", "F300010810",
                              "F400012010", "F500011010", "F600014010"};
    // -1 stands for no button, and the same button given twice counts as one, so all three calls
    // give the single code.
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(VirtualToolKeys::KeyCode(k, -1), singles[k]);
        EXPECT_EQ(VirtualToolKeys::KeyCode(k, k), singles[k]);
        EXPECT_EQ(VirtualToolKeys::KeyCode(-1, k), singles[k]);
    }
    // In these codes the seventh and eighth characters of a pair combine those of its two buttons
    // as hex bits: 02 and 01 give 03, 20 and 10 give 30. The start differs too: F7 for buttons 0
    // and 1, FF for the other pairs here.
    EXPECT_EQ(VirtualToolKeys::KeyCode(1, 0), QStringLiteral("F700010310"));
    EXPECT_EQ(VirtualToolKeys::KeyCode(0, 2), QStringLiteral("FF00010510"));
    EXPECT_EQ(VirtualToolKeys::KeyCode(4, 5), QStringLiteral("FF00013010"));
    EXPECT_EQ(VirtualToolKeys::KeyCode(6, 5), QStringLiteral("FF00015010"));
    // Codes exist for buttons 0 to 6 only, although the hit test below can also return 7.
    EXPECT_TRUE(VirtualToolKeys::KeyCode(7, -1).isEmpty());
}

TEST(VirtualToolKeys, HitTestHasExclusiveBoundsAndKeypadCodes) {
    struct Case {
        int x, y, button;
    };
    // A point on the edge is outside: x = 301 hits button 0, while 300 and 600 miss. The rows from
    // 30098 on pass a keypad code as x with y at 0; a code without a button, such as 30100, gives
    // -1 like a miss.
    const Case cases[] = {{301, 376, 0}, {300, 500, -1}, {600, 500, -1}, {1000, 1000, 3}, {500, 1600, 4},
                          {800, 3500, 7}, {30098, 0, 0},  {30096, 0, 4},  {30109, 0, 2},   {30107, 0, 3},
                          {30097, 0, 5},  {30099, 0, 6},  {30102, 0, 1},  {30100, 0, -1}};
    for (const Case& c : cases) EXPECT_EQ(VirtualToolKeys::HitTestToolButton(c.x, c.y), c.button) << c.x << "," << c.y;
}

TEST(VirtualToolKeys, RepeatByteRisesFromTheFifthSend) {
    const QString down = QStringLiteral("F000010110");
    // The fifth and sixth characters are a hex count that rises by one every four sends: send 9
    // gives 8 / 4 + 1 = 3, send 37 gives 36 / 4 + 1 = 10, written 0A. It stays there, as send 80
    // shows.
    const std::pair<int, const char*> cases[] = {{1, "F000010110"}, {4, "F000010110"}, {5, "F000020110"},
                                                 {9, "F000030110"}, {37, "F0000A0110"}, {80, "F0000A0110"}};
    for (const auto& [count, sent] : cases) EXPECT_EQ(VirtualToolKeys::CodeForSend(down, count), QString::fromLatin1(sent)) << count;
    EXPECT_EQ(VirtualToolKeys::RepeatPeriodTicks(false, 50), 16);
    EXPECT_EQ(VirtualToolKeys::RepeatPeriodTicks(true, 50), 22);
}

TEST(VirtualToolKeys, PasswordTextsAndDisplayBits) {
    // One digit is enough, and the next check shows that small letters count as hex too.
    EXPECT_EQ(VirtualToolKeys::PasswordValue(QStringLiteral("A")), 0x0A);
    EXPECT_EQ(VirtualToolKeys::PasswordValue(QStringLiteral("ff")), 0xFF);
    // Anything but one hex byte is no password: never 00 for "ZZ" nor the leading digits.
    for (const char* text : {"G1", "ZZ", "1G", "100", "-1", " "})
        EXPECT_EQ(VirtualToolKeys::PasswordValue(QString::fromLatin1(text)), std::nullopt) << text;
    EXPECT_EQ(VirtualToolKeys::PasswordValue(QString()), std::nullopt) << "an empty box holds no password";
    EXPECT_EQ(VirtualToolKeys::TwoCharHex(0x0B), QStringLiteral("0B"));
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(VirtualToolKeys::SegmentLit(0x7F, i));
    // Only bits 0 to 6 are segments; index 7 is unlit even with its bit set.
    EXPECT_FALSE(VirtualToolKeys::SegmentLit(0x80, 7));
    const VirtualToolKeys::LedState all = VirtualToolKeys::LedsOf(0x0F);
    EXPECT_TRUE(all.green && all.yellow && all.red && all.secondRed);
    // One bit must light one lamp, which the check with all four bits set could not show.
    const VirtualToolKeys::LedState green = VirtualToolKeys::LedsOf(0x02);
    EXPECT_TRUE(green.green && !green.red && !green.yellow && !green.secondRed);
}

}  // namespace
