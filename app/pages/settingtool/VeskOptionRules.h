#pragma once
#include "app/common/NumberEntry.h"
#include <QColor>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/common/OptionCards.h"
#include "app/common/OptionDefs.h"

// The Vesk fieldbus option module page's rules: the module's 64 settings words over the settings
// variables, the lists and their codes, the layout and the words sent for each fieldbus type, the
// tag, mezzanine version and Profibus ID texts, and the bits the option buttons set.
namespace VeskOptionRules {

inline constexpr int kWords = 64;

// Word w (0-63) as the settings variables hold it, low byte first; words without a variable
// (13, 16, 20) read 0 and take nothing.
std::uint16_t Word(const OptionCardSettings& s, int w);
void SetWord(OptionCardSettings& s, int w, std::uint16_t value);
// The word as Send Settings writes it: words 19, 22-27, 46-49, 51 and 54 with both bytes as held,
// every other (single-byte settings, the slow mode range among them) its low byte with a high
// byte of 0.
std::uint16_t SentWord(const OptionCardSettings& s, int w);

// --- Fieldbus type (word 47) and layout ---

// "Unknown", "Modbus", "Profibus", "Foundation", "Devicenet", "Undefined" for 0-5; nothing for
// any other code (the caption stays).
std::optional<QString> FieldbusTypeName(int code);

struct Layout {
    bool networkShown = true;
    int networkHeight = 2200;  // twips; the width stays 3240
    bool baudShown = true;     // Label2 and cbBaudRate
    bool profibusShown = false;  // fraGSD, fraCommAdd, the Profibus ID and its label
    int responseTop = 2595;    // as the module's own form places it; the page adds its header
    bool analogueShown = true;   // fraAnInpMax
};
Layout LayoutFor(const QString& typeCaption);

// The Profibus ID box by user type: black on orange for the types above "End User" and the
// wizard (whose lock is left as it was); locked, grey on light peach for an "End User" and for
// a type the page does not know.
struct IdBoxLook {
    bool lock = false;
    QString toolTip;
    QColor text;
    QColor back;
};
IdBoxLook IdBoxFor(const QString& userType);

// The words Send Settings writes, in order, for the fieldbus type shown; empty for types
// without settings ("Unknown", "Devicenet", "Undefined", none). Word 54 (the Profibus ID) goes
// only for the maker's users ("Tazmek", "Tazmek Service", "Wizard").
std::vector<int> SendWords(const QString& typeCaption, const QString& userType);

// --- Texts of the words ---

// Twelve characters of words first..first+5, the earlier character in each word's high byte,
// up to the first zero byte.
QString WordsText(const OptionCardSettings& s, int first);
// The mezzanine board version (words 34-39); "N/a" when empty on a "Modbus" module.
QString PnicText(const OptionCardSettings& s, const QString& typeCaption);
// The tag into words 22-27: character k into the high byte of word 22 + (k-1)/2 when k is odd,
// the low byte when even; missing characters as spaces, characters after the twelfth ignored.
void StoreTag(OptionCardSettings& s, const QString& text);
// Word 54 as four upper-case hex digits ("0A05").
QString ProfibusIdText(std::uint16_t id);
// The ID box takes 0000 to FFFF in hex digits; the ID a text stands for, or nothing for any
// other text (an empty box is no ID 0, a longer number is not ignored).
NumberEntry::Rule ProfibusIdRule();
std::optional<std::uint16_t> ProfibusIdFromText(const QString& text);
// The last two characters of a text read as a hexadecimal byte; nothing when they are not hex.
std::optional<std::uint8_t> HexStrToByte(const QString& text);

// --- Lists ---

QStringList LossItems();
// The list entry of a loss code: even codes 0, 5 1, 3 2, 1 3, 7 4; other odd codes nothing.
std::optional<int> LossIndexForCode(int code);
// The code of an entry: 0, 5, 3, 1 on a "Modbus" module; 0, 5, 3, 1, 7 on the others; nothing
// for an entry the type does not take.
std::optional<std::uint8_t> LossCodeForIndex(int index, bool modbusType);
// "Kestrix Error 0189746 Index:4" ("0189747" for the other types).
QString LossRefusalText(int index, bool modbusType);

QStringList BaudItems();
inline constexpr int kBaudDefaultIndex = 5;  // "9600"
int BaudIndexForCode(int code);  // codes 1-10 give entry code-1, any other entry 0 ("300")
QStringList ParityItems();
QStringList StopBitItems();
QStringList ActuatorTypeItems();
// Entries 0-3 stand for the codes 0, 6, 8, 11 in the low byte of word 46.
std::optional<int> ActuatorTypeIndex(int code);
std::uint8_t ActuatorTypeCode(int index);

// --- Base board software version ---

// The ident the page shows as the module's base board software version: that of the channel the
// Vesk module sits on (ident3: OptionSoftwareVersion, the probe's or a file's; ident5: the
// probe's of channel 5). Where no channel is known to hold the module, channel 3's ident, unless
// channel 3 holds another card: then its ident is not the module's, and none is shown.
QString BaseBoardVersion(const OptionCards::Slots& cards, const QString& ident3, const QString& ident5);

// --- Calibration ---

// The register the calibration writes, and its value.
inline constexpr int kCalibrateRegister = 67;
inline constexpr std::uint8_t kCalibrateValue = 255;
// What the button writes, as its refusal names it.
QString CalibrateRefusedText();

// --- Bits ---

// The value with one bit set to `on`, the others as they were.
std::uint16_t WithBit(std::uint16_t value, int bit, bool on);
// Word 49 after the timer slider moved: bits 0-14 the timer, bit 15 ("Open Limit") kept.
std::uint16_t PartialTimerWord(std::uint16_t word, int seconds);

}  // namespace VeskOptionRules
