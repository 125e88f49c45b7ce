/*
 * Holds the configuration image and the stream staging buffers as shared globals, and reads,
 * writes and checksums image bytes in place. The text functions work on EEPROMImage alone, while
 * the checksum and hex functions also accept another image. Writing text does not refresh the
 * checksums, so UpdateImageChecksums has to run after the last change to a covered byte for the
 * sums to match.
 */
#include "app/common/EEPromDatDefs.h"

#include <QByteArray>

#include "app/common/UtilityFuncs.h"
#include "platform/AnsiText.h"
#include "platform/MsgBox.h"

namespace EEPromDatDefs {

Image EEPROMImage{};
Image EEPROMCompareImage{};
std::array<std::uint8_t, kEEStageSize> EEStage{};
std::int16_t EEStageCount = 0;
DataBlock BlockBuffer{};
bool EEBlockReceived = false;
std::array<std::uint8_t, kToolFileStageSize> ToolFileStage{};
std::int16_t ToolFileStageCount = 0;
std::array<std::uint8_t, kToolFileBodySize> ToolFileImage{};
bool ToolFileHeld = false;
std::optional<QString> ToolFileVersion;
bool ToolEEReceived = false;
bool ToolEERefused = false;

namespace {

constexpr int kLastIndex = kImageSize - 1;
constexpr int kMaxWrittenChars = 47;  // the user notes field holds 47 characters and a spare byte

// (sum of image[first..last] + 1) mod 256, the rule of every region checksum.
std::uint8_t regionChecksum(const Image& image, int first, int last) {
    // Starting at 1 supplies the rule's + 1: a region of zeros gives 1, and bytes that add up to
    // 255 give 0.
    std::uint32_t sum = 1;
    for (int i = first; i <= last; ++i) sum += image[std::size_t(i)];
    return std::uint8_t(sum & 0xFFu);
}

}  // namespace

// No region includes a checksum byte, so the order of these lines does not matter and a second
// call changes nothing.
void UpdateImageChecksums(Image& image) {
    image[5] = regionChecksum(image, 0, 4);
    image[297] = regionChecksum(image, 262, 296);
    image[340] = regionChecksum(image, 298, 339);
    image[367] = regionChecksum(image, 341, 366);
}

void UpdateImageChecksums() { UpdateImageChecksums(EEPROMImage); }

QString ReadImageString(std::int16_t start, std::uint8_t n, bool stopAtByte, std::uint8_t stopByte) {
    if (start > kLastIndex) {
        platform::MsgBox(QStringLiteral("Error Reading String from EEPROM: Start address > 0x1FF: ") +
                         QString::number(start));
        return QString();
    }
    // From start 500, n may be at most 11, which reads 500 to 510.
    if (n > kLastIndex - start) {
        platform::MsgBox(QStringLiteral("Error Reading String from EEPROM, ") + QString::number(n) +
                         QStringLiteral(" is too many characters"));
        return QString();
    }
    if (n < 1) {
        platform::MsgBox(QStringLiteral("Error Reading String from EEPROM, ") + QString::number(n) +
                         QStringLiteral(" is less than 1 char"));
        return QString();
    }
    // A negative start would read before the image; it passes the checks above (n <= 511 - start),
    // so it is refused here as out of range.
    if (start < 0) {
        platform::MsgBox(QStringLiteral("Error Reading String from EEPROM: Start address < 0: ") +
                         QString::number(start));
        return QString();
    }
    QByteArray bytes;
    for (int i = start; i < start + n; ++i) {
        const std::uint8_t b = EEPROMImage[std::size_t(i)];
        if (stopAtByte && b == stopByte) break;
        bytes.append(char(b));
    }
    // The NUL is added even when the stop byte comes first, so a successful read is never empty
    // and an empty text marks a refusal.
    return platform::fromAnsi(bytes) + QChar(0);
}

bool WriteImageString(const QString& text, std::int16_t start) {
    // The cut counts characters before conversion; the range check below counts the converted
    // bytes.
    const QByteArray bytes = platform::toAnsi(text.left(kMaxWrittenChars));
    if (start > kLastIndex) {
        platform::MsgBox(QStringLiteral("Error Writing to File: Start address > &H1FF: ") + QString::number(start));
        return false;
    }
    // Tested before any byte is stored, so a refusal leaves the image whole. 47 bytes fit from 465
    // at the latest, since 465 + 47 = 512.
    if (start < 0 || start + bytes.size() > kImageSize) {
        platform::MsgBox(QStringLiteral("Error Writing to File: text does not fit from address ") +
                         QString::number(start));
        return false;
    }
    for (qsizetype k = 0; k < bytes.size(); ++k) EEPROMImage[std::size_t(start + k)] = std::uint8_t(bytes[k]);
    return true;
}

QString HexOfImageRange(int start, int length) { return HexOfImageRange(EEPROMImage, start, length); }

QString HexOfImageRange(const Image& image, int start, int length) {
    QString hex;
    hex.reserve(2 * qMax(length, 0));
    // at() throws std::out_of_range for an index outside the image, a negative one included,
    // instead of reading past it. A length of zero or less gives an empty text.
    for (int i = start; i < start + length; ++i) hex += UtilityFuncs::FormatHexByte(image.at(std::size_t(i)));
    return hex;
}

// Only the counts go back to zero; the staged bytes, BlockBuffer and the received flags keep their
// values.
void ResetStageCounts() {
    EEStageCount = 0;
    ToolFileStageCount = 0;
}

// Leaves the checksum bytes at 0, although the rule gives 1 for zeroed regions, until
// UpdateImageChecksums runs.
void reset() {
    EEPROMImage = {};
    EEPROMCompareImage = {};
    EEStage = {};
    EEStageCount = 0;
    BlockBuffer = {};
    EEBlockReceived = false;
    ToolFileStage = {};
    ToolFileStageCount = 0;
    ToolFileImage = {};
    ToolFileHeld = false;
    ToolFileVersion.reset();
    ToolEEReceived = false;
    ToolEERefused = false;
}

}  // namespace EEPromDatDefs
