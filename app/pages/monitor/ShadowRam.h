#pragma once
#include "app/common/NumberEntry.h"
#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "app/common/BlockDefsAndFuncs.h"

// The actuator's shadow RAM: the change records it keeps in data-logger blocks 128 to 133, one
// 8-byte record per RAM address 0 to 84 (update count, old value, new value, the actuator clock
// count of the change, one unused byte). The image and its read time stay from one read to the
// next, also while the viewer is closed.
namespace ShadowRam {

inline constexpr int kFirstBlock = 128;
inline constexpr int kBlockCount = 6;
inline constexpr int kBlockData = 128;
inline constexpr int kImageSize = kBlockCount * kBlockData;  // 768
inline constexpr int kRecordSize = 8;
inline constexpr int kRecordCount = 85;  // RAM addresses 0 to 84

extern std::array<std::uint8_t, kImageSize> Image;
extern QDateTime ShadowReadTime;  // the PC time right after the actuator clock was read
void reset();

// Copies the data bytes of blocks 128 to 133 from the block store into the image.
void CopyFromBlocks(const BlockStore& store);

struct Record {
    std::uint8_t updates = 0;
    std::uint8_t oldValue = 0;
    std::uint8_t newValue = 0;
    std::uint32_t clockCount = 0;  // unsigned, little-endian in the image
};
// Record n of the image; n must be 0 to 84.
Record RecordAt(int n);

// When the record's change happened: the read time less the clock ticks between the change and
// the clock read (clockNow, the actuator's count at the read); "Later" for a change after it.
QString ChangeTime(const Record& record, double clockNow, const QDateTime& readTime);

// The list: one line per record, "updates TAB old TAB new TAB time" and CR LF.
QString ListText(double clockNow, const QDateTime& readTime);

// The record number typed for the detail ("RAM address"): a whole number 0 to 84 (blanks around
// it allowed); none for anything else, so that the detail never reads outside the image.
NumberEntry::Rule RecordRule();
std::optional<int> RecordNumber(const QString& text);

}  // namespace ShadowRam

// The SRAM fill request (function 0x2F): start block, end block + 1, fill value, 0.
namespace SramFill {

inline constexpr std::uint8_t kFunction = 0x2F;

struct Request {
    std::uint8_t start = 0;
    std::uint8_t endPlusOne = 0;
    std::uint8_t value = 0;
};

// The three hexadecimal boxes: start block and fill value 00-FF, end block 00-FE (end block + 1
// must fit the request byte).
NumberEntry::Rule StartRule();
NumberEntry::Rule EndRule();
NumberEntry::Rule ValueRule();

// The request from the three boxes; none when any of them is refused by its rule.
std::optional<Request> FromEntries(const QString& start, const QString& end, const QString& value);

}  // namespace SramFill
