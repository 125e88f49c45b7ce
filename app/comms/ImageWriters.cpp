// Writes of a text and of configuration-image ranges, built on the single RAM and EEPROM pokes.
#include <QByteArray>
#include <vector>

#include "app/comms/CommFuncs.h"
#include "app/common/EEPromDatDefs.h"
#include "platform/AnsiText.h"
#include "platform/MsgBox.h"

namespace CommFuncs {

namespace {

constexpr Byte kUnprotectEeprom = 0x10;
constexpr int kEepromSize = EEPromDatDefs::kImageSize;  // 512 bytes, addresses 0-0x1FF
constexpr int kLastEepromAddress = kEepromSize - 1;
// The image's upper half goes to the same RAM addresses as the lower: image byte 256 + a to a.
constexpr int kImageHalf = 256;

// The first image index of each request of `width` bytes that together cover first..last: one
// every `width` bytes from first, and when the range does not divide evenly, one more moved back
// to end exactly at last (it re-sends bytes of the range, never bytes outside it). Empty when
// the range is shorter than one request.
std::vector<int> requestStarts(int first, int last, int width) {
    std::vector<int> starts;
    for (int s = first; s + width - 1 <= last; s += width) starts.push_back(s);
    if (!starts.empty() && starts.back() + width - 1 < last) starts.push_back(last - width + 1);
    return starts;
}

// The text writes proper, between the unprotect command and the protect command that
// WriteEepromString always sends after them.
bool writeTextBytes(const QString& text, Integer start) {
    if (start > kLastEepromAddress) {
        platform::MsgBox(QStringLiteral("Error Writing String to EEPROM: Start address > &H1FF: ") +
                         QString::number(start));
        return false;
    }
    // A negative start would wrap round to the top of the EEPROM (the request carries only the
    // address's bits 0-8) and overwrite bytes nobody asked for.
    if (start < 0) return false;

    const QByteArray bytes = platform::toAnsi(text);  // one byte per character
    const int n = int(bytes.size());
    if (n > kEepromSize - start) {
        platform::MsgBox(QStringLiteral("Error Writing String to EEPROM, ") + text + QStringLiteral(" is too long (") +
                         QString::number(n) + QStringLiteral(") to start at Address ") + QString::number(start));
        return false;
    }
    if (n < 2) {
        platform::MsgBox(QStringLiteral("Error Writing String to EEPROM, ") + text +
                         QStringLiteral(" is less than 2 chars"));
        return false;
    }

    // Without the unprotect nothing written would take: the write stops there.
    if (!SendSimpleCommand(kUnprotectEeprom)) {
        platform::MsgBox(QStringLiteral("Failed to update ZR - check communications link"));
        return false;
    }
    // Pairs of characters; an odd text ends with a pair that overlaps the one before by one
    // byte, so nothing beyond the text's last character is written.
    for (int offset : requestStarts(0, n - 1, 2)) {
        if (!PokeEepromTwoBytes(Integer(start + offset), Byte(bytes[offset]), Byte(bytes[offset + 1]))) {
            platform::MsgBox(QStringLiteral("Failed to update ZR - check communications link"));
            return false;
        }
    }
    return true;
}

bool inImage(int first, int last) { return 0 <= first && first <= last && last <= kLastEepromAddress; }

}  // namespace

bool WriteEepromString(const QString& text, Integer start) {
    const bool ok = writeTextBytes(text, start);
    ProtectEeprom();  // error or not
    return ok;
}

bool WriteImageRangeBy3(Integer first, Integer last, const EEPromDatDefs::Image& image) {
    // Both ends in the same half, so every byte has a RAM address 0-255.
    if (!inImage(first, last) || (first < kImageHalf) != (last < kImageHalf)) return false;
    const int ramOffset = first < kImageHalf ? 0 : kImageHalf;
    const auto ram = [ramOffset](int index) { return Integer(index - ramOffset); };

    const std::vector<int> starts = requestStarts(first, last, 3);
    if (starts.empty()) {
        // One or two bytes: a three-byte request would reach past last, so byte by byte.
        for (int i = first; i <= last; ++i) {
            if (!PokeUserRam1Byte(ram(i), image[std::size_t(i)])) return false;
        }
        return true;
    }
    for (int s : starts) {
        const auto i = std::size_t(s);
        if (!PokeUserRam3Bytes(ram(s), image[i], image[i + 1], image[i + 2])) return false;
    }
    return true;
}

bool WriteImageRangeBy2(Integer first, Integer last, const EEPromDatDefs::Image& image) {
    if (!inImage(first, last)) return false;
    // A single byte has no two-byte write inside the range, and the EEPROM has no one-byte write.
    const std::vector<int> starts = requestStarts(first, last, 2);
    if (starts.empty()) return false;
    for (int s : starts) {
        const auto i = std::size_t(s);
        if (!PokeEepromTwoBytes(Integer(s), image[i], image[i + 1])) return false;
    }
    return true;
}

}  // namespace CommFuncs
