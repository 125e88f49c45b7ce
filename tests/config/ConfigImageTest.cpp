// The configuration image: its region table, the four region checksums, and the text and hex
// helpers that move bytes in and out of it.
#include <gtest/gtest.h>

#include <numeric>

#include "app/common/EEPromDatDefs.h"
#include "tests/support/MsgBoxRecorder.h"

namespace {

using namespace EEPromDatDefs;

// The image is one global that the tests here share, so SetUp resets it before each one. The
// recorder collects the message boxes a refused call raises, which lets a test check both the text
// and the absence of messages.
class ConfigImage : public ::testing::Test {
protected:
    void SetUp() override { EEPromDatDefs::reset(); }
    // Writes the bytes one after another from start, with no range check, so start plus the number
    // of bytes must stay within the image.
    static void fill(int start, std::initializer_list<std::uint8_t> bytes) {
        for (std::uint8_t b : bytes) EEPROMImage[std::size_t(start++)] = b;
    }
    MsgBoxRecorder recorder;
};

TEST_F(ConfigImage, RegionsCoverEveryByteOnceInFileOrder) {
    int next = 0;
    for (const ImageRegion& r : EEPROMRegions) {
        // next holds the end of the region before, so a gap or an overlap both show up as a start
        // that differs from it.
        EXPECT_EQ(r.start, next) << r.name;
        next = r.start + r.length;
    }
    EXPECT_EQ(next, kImageSize);
    EXPECT_STREQ(EEPROMRegions.front().name, "CUR_SLEEP");
    EXPECT_STREQ(EEPROMRegions.back().name, "UNUSED2");
}

// Each checksum is (sum of its region + 1) mod 256, over unsigned bytes; nothing else changes.
TEST_F(ConfigImage, ChecksumsFollowTheirRegions) {
    struct Case {
        const char* what;
        int first, last, checksum;
    };
    // Each checksum byte lies directly after the last byte of its region: 0-4 is followed by 5,
    // 262-296 by 297.
    const std::vector<Case> cases = {
        {"position record", 0, 4, 5},
        {"factory configuration", 262, 296, 297},
        {"customer configuration", 298, 339, 340},
        {"defaults", 341, 366, 367},
    };
    // All zero: every checksum is 1, not 0.
    UpdateImageChecksums();
    for (const Case& c : cases) EXPECT_EQ(EEPROMImage[std::size_t(c.checksum)], 1) << c.what;


    for (const Case& c : cases) {
        EEPromDatDefs::reset();
        // 0xFF in every byte: the sum wraps (n x 255 + 1) mod 256.
        for (int i = c.first; i <= c.last; ++i) EEPROMImage[std::size_t(i)] = 0xFF;
        // Copied after the fill and before the update, so any difference found below comes from
        // UpdateImageChecksums alone.
        const Image before = EEPROMImage;
        UpdateImageChecksums();
        const int n = c.last - c.first + 1;
        // For the position record n is 5: 5 x 255 + 1 = 1276, and 1276 mod 256 = 252.
        EXPECT_EQ(EEPROMImage[std::size_t(c.checksum)], (n * 255 + 1) % 256) << c.what;
        for (int i = 0; i < kImageSize; ++i) {
            // One call updates all four checksums, so the three of the zeroed regions go from 0 to
            // 1 as well and must be left out of the comparison.
            const bool checksum = i == 5 || i == 297 || i == 340 || i == 367;
            if (!checksum) {
                EXPECT_EQ(EEPROMImage[std::size_t(i)], before[std::size_t(i)]) << i;
            }
        }
    }
}

// Bytes 1..5 at 0-4 sum to 15, + 1 gives 0x10; the battery record beside it has no checksum.
TEST_F(ConfigImage, ChecksumOfPositionRecordIgnoresOtherBytes) {
    fill(0, {1, 2, 3, 4, 5});
    // Were byte 6 summed too, the checksum would be 0x87 instead of 0x10.
    fill(6, {0x77, 0x77});
    UpdateImageChecksums();
    EXPECT_EQ(EEPROMImage[5], 0x10);
    EXPECT_EQ(EEPROMImage[6], 0x77);
}

TEST_F(ConfigImage, ReadImageStringTakesBytesAndEndsWithNul) {
    fill(12, {'Z', 'R', '-', '1', 0x00, 'x', 'y', 'z', 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'});
    const QString all = ReadImageString(12, 16, false, 0);
    // With the stop flag false the zero at offset 4 is kept as a character: 16 bytes plus the
    // closing NUL make 17.
    ASSERT_EQ(all.size(), 17);
    EXPECT_EQ(all.left(4), QStringLiteral("ZR-1"));
    EXPECT_EQ(all[4], QChar(0));
    EXPECT_EQ(all[16], QChar(0));

    // With the flag true, reading ends at the first byte equal to the last argument. That byte is
    // dropped and the NUL is still added.
    EXPECT_EQ(ReadImageString(12, 16, true, 0x00), QStringLiteral("ZR-1") + QChar(0));
    fill(188, {0xFF, 'A'});
    // The stop byte comes first, so only the NUL is left and the 'A' behind it is not reached.
    EXPECT_EQ(ReadImageString(188, 66, true, 0xFF), QString(QChar(0)));
    // Bytes above 127 are code page 1252 characters.
    fill(100, {0x80});
    EXPECT_EQ(ReadImageString(100, 1, false, 0), QString(QChar(0x20AC)) + QChar(0));
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(ConfigImage, ReadImageStringRefusesRangesWithTheirMessages) {
    struct Case {
        std::int16_t start;
        std::uint8_t n;
        QString message;
    };
    const std::vector<Case> cases = {
        {512, 1, "Error Reading String from EEPROM: Start address > 0x1FF: 512"},
        {500, 12, "Error Reading String from EEPROM, 12 is too many characters"},
        {12, 0, "Error Reading String from EEPROM, 0 is less than 1 char"},
        {-4, 8, "Error Reading String from EEPROM: Start address < 0: -4"},
    };
    for (const Case& c : cases) {
        recorder.messages.clear();
        // A refusal gives a string without even the NUL, which tells it apart from a read that
        // stopped at its first byte.
        EXPECT_TRUE(ReadImageString(c.start, c.n, false, 0).isEmpty()) << c.start;
        ASSERT_EQ(recorder.messages.size(), 1u) << c.start;
        EXPECT_EQ(recorder.messages[0].text, c.message);
        EXPECT_EQ(recorder.messages[0].title, QStringLiteral("ZR-Kestrix"));
    }
    recorder.messages.clear();
    // 500 + 11 = 511 passes, while one character more is refused in the table above.
    EXPECT_EQ(ReadImageString(500, 11, false, 0).size(), 12);  // bytes 500-510 and the NUL
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(ConfigImage, WriteImageStringWritesAtMost47CharactersAndNoMore) {
    // 0xAA marks untouched bytes: 140-186 take the 47 characters and 187 is the guard behind them.
    for (int i = 140; i < 188; ++i) EEPROMImage[std::size_t(i)] = 0xAA;
    const QString fifty = QStringLiteral("0123456789").repeated(5);
    EXPECT_TRUE(WriteImageString(fifty, 140));
    EXPECT_EQ(EEPROMImage[140], '0');
    EXPECT_EQ(EEPROMImage[186], '6');  // character 47
    EXPECT_EQ(EEPROMImage[187], 0xAA);

    EEPromDatDefs::reset();
    for (int i = 140; i < 188; ++i) EEPROMImage[std::size_t(i)] = 0xAA;
    EXPECT_TRUE(WriteImageString(QStringLiteral("abc"), 140));
    EXPECT_EQ(EEPROMImage[142], 'c');
    // A short string is neither padded nor ended with a NUL; the byte after 'c' keeps its marker.
    EXPECT_EQ(EEPROMImage[143], 0xAA);
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(ConfigImage, WriteImageStringRefusesAnyWriteOutsideTheImage) {
    const Image before = EEPROMImage;
    EXPECT_FALSE(WriteImageString(QStringLiteral("x"), 512));
    // 508 + 6 = 514 is beyond 512. The write is refused whole, so even the four characters that
    // would fit are not stored.
    EXPECT_FALSE(WriteImageString(QStringLiteral("abcdef"), 508));  // would run past 511
    EXPECT_FALSE(WriteImageString(QStringLiteral("x"), -1));
    EXPECT_EQ(EEPROMImage, before);
    ASSERT_EQ(recorder.messages.size(), 3u);
    EXPECT_EQ(recorder.messages[0].text, QStringLiteral("Error Writing to File: Start address > &H1FF: 512"));
    EXPECT_TRUE(WriteImageString(QStringLiteral("abcd"), 508));  // exactly to the end
    EXPECT_EQ(EEPROMImage[511], 'd');
}

TEST_F(ConfigImage, HexOfImageRangeIsUpperCaseWithoutSeparators) {
    fill(0, {0x0A, 0xFF, 0x00});
    // Each byte gives two digits, with a leading zero where needed, so the text is twice as long
    // as the range.
    EXPECT_EQ(HexOfImageRange(0, 3), QStringLiteral("0AFF00"));
    EXPECT_EQ(HexOfImageRange(0, 0), QString());
    EXPECT_EQ(HexOfImageRange(368, 80).size(), 160);
}

}  // namespace
