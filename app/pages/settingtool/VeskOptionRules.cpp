/*
 * Maps the option card's settings variables to 16-bit words and back, and works out what the page
 * shows and sends for each fieldbus type. Word and SetWord are the one path to the register map
 * here; SentWord, WordsText and StoreTag build on them, so they share its byte order. SendWords
 * gives the numbers and order of the words to write, and SentWord the value of each. The rest are
 * lookups by caption, user type, code or list entry. Nothing is kept between calls; the settings
 * passed in are the only data changed.
 */
#include "app/pages/settingtool/VeskOptionRules.h"

#include "app/common/OptionCards.h"
#include "app/common/UserDefs.h"
#include "app/config/OptionRegisterMap.h"
#include "platform/AnsiText.h"

namespace VeskOptionRules {

namespace {

// Word 22 is the first of the six that StoreTag fills with the tag, two characters to a word.
constexpr int kTagFirst = 22;
constexpr int kPnicFirst = 34;
// Position is the entry number in LossItems, so the two must stay in step. The 7 has to stay last,
// because a "Modbus" module takes only the first four entries.
constexpr std::uint8_t kLossCodes[] = {0, 5, 3, 1, 7};
constexpr std::uint8_t kActuatorCodes[] = {0, 6, 8, 11};

bool isMaker(const QString& userType) {
    return userType == QLatin1String(UserDefs::kMakerUser) || userType == QLatin1String(UserDefs::kServiceUser) ||
           userType == QLatin1String(UserDefs::kWizardType);
}

// A character outside Latin-1 becomes 0 in toLatin1 and so ends as -1, like any other character
// that is no hex digit.
int hexDigit(QChar c) {
    const char ch = c.toLatin1();
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    return -1;
}

// Both ends are included: 22 to 27 adds six words.
void append(std::vector<int>& words, int first, int last) {
    for (int w = first; w <= last; ++w) words.push_back(w);
}

}  // namespace

std::uint16_t Word(const OptionCardSettings& s, int w) {
    const auto bytes = OptionRegisterMap::VeskWordBytes(w);
    return std::uint16_t(bytes.low.read(s) | (bytes.high.read(s) << 8));
}

void SetWord(OptionCardSettings& s, int w, std::uint16_t value) {
    const auto bytes = OptionRegisterMap::VeskWordBytes(w);
    bytes.low.write(s, std::uint8_t(value & 0xFF));
    bytes.high.write(s, std::uint8_t(value >> 8));
}

std::uint16_t SentWord(const OptionCardSettings& s, int w) {
    // For the words not named here the high byte is dropped even when the settings hold one: a
    // held 0x0305 goes out as 0x0005.
    const bool wholeWord = w == 19 || (w >= 22 && w <= 27) || (w >= 46 && w <= 49) || w == 51 || w == 54;
    const std::uint16_t word = Word(s, w);
    return wholeWord ? word : std::uint16_t(word & 0xFF);
}

std::optional<QString> FieldbusTypeName(int code) {
    static const char* const names[] = {"Unknown", "Modbus", "Profibus", "Foundation", "Devicenet", "Undefined"};
    if (code < 0 || code >= int(std::size(names))) return std::nullopt;
    return QString::fromLatin1(names[code]);
}

Layout LayoutFor(const QString& typeCaption) {
    // Starts from the defaults of Layout, so "Modbus" and every caption not tested below keep
    // them.
    Layout layout;
    if (typeCaption == QLatin1String("Profibus")) {
        layout.networkHeight = 1275;
        layout.baudShown = false;
        layout.profibusShown = true;
        layout.responseTop = 3420;
    } else if (typeCaption == QLatin1String("Foundation")) {
        layout.networkShown = false;
        layout.baudShown = false;
        layout.responseTop = 345;
        layout.analogueShown = false;
    }
    return layout;
}

IdBoxLook IdBoxFor(const QString& userType) {
    if (UserDefs::HasEngineerAccess(userType)) return {false, QString(), QColor(0, 0, 0), QColor(255, 128, 0)};
    return {true, QStringLiteral("This attribute is read only"), QColor(128, 128, 128), QColor(255, 224, 192)};
}

std::vector<int> SendWords(const QString& typeCaption, const QString& userType) {
    std::vector<int> words;
    // Captions are compared exactly, and one that matches no branch leaves the list empty. Words
    // 13, 16 and 20, which have no variable behind them, are in none of the lists.
    if (typeCaption == QLatin1String("Profibus")) {
        words = {1, 2, 3, 4, 5, 6, 8, 10, 11, 12, 14, 15, 17, 18, 19, 21};
        append(words, 22, 27);
        words.insert(words.end(), {46, 47, 48, 49, 51});
        if (isMaker(userType)) words.push_back(54);
    } else if (typeCaption == QLatin1String("Modbus")) {
        append(words, 1, 12);
        words.insert(words.end(), {14, 15, 17, 18, 19, 21});
        append(words, 22, 27);
        append(words, 46, 49);
    } else if (typeCaption == QLatin1String("Foundation")) {
        append(words, 1, 5);
        words.insert(words.end(), {8, 10, 11, 12, 14, 15, 17, 18, 21});
        append(words, 22, 27);
        append(words, 46, 49);
    }
    return words;
}

QString WordsText(const OptionCardSettings& s, int first) {
    QByteArray bytes;
    for (int w = first; w < first + 6; ++w) {
        const std::uint16_t word = Word(s, w);
        bytes.append(char(word >> 8));
        bytes.append(char(word & 0xFF));
    }
    // Cuts at the first zero byte, so whatever the later words hold is not shown. Spaces are kept:
    // a tag stored as "AB" reads back with its ten padding spaces.
    const int end = bytes.indexOf('\0');
    return platform::fromAnsi(end < 0 ? bytes : bytes.left(end));
}

QString PnicText(const OptionCardSettings& s, const QString& typeCaption) {
    const QString text = WordsText(s, kPnicFirst);
    if (text.isEmpty() && typeCaption == QLatin1String("Modbus")) return QStringLiteral("N/a");
    return text;
}

void StoreTag(OptionCardSettings& s, const QString& text) {
    // The cut to twelve is made after the conversion, so it counts bytes as they are stored.
    // Padding with spaces then guarantees the loop below twelve bytes to read and overwrites all
    // of an older, longer tag.
    QByteArray bytes = platform::toAnsi(text).left(12);
    bytes = bytes.leftJustified(12, ' ');
    // "AB" gives 0x4142 in word 22. The casts to an unsigned byte matter where char is signed: a
    // byte such as 0xE9 would otherwise extend its sign and set the whole high byte when ORed in.
    for (int k = 0; k < 6; ++k)
        SetWord(s, kTagFirst + k, std::uint16_t((std::uint8_t(bytes[2 * k]) << 8) | std::uint8_t(bytes[2 * k + 1])));
}

QString ProfibusIdText(std::uint16_t id) { return QStringLiteral("%1").arg(id, 4, 16, QLatin1Char('0')).toUpper(); }

std::optional<std::uint8_t> HexStrToByte(const QString& text) {
    // Only the end of a longer text counts: "1A5" is read as A5, which is 165. A single digit is
    // accepted too, and two digits cannot exceed 255, so the final cast loses nothing.
    const QString last = text.right(2);
    if (last.isEmpty()) return std::nullopt;
    int value = 0;
    for (const QChar c : last) {
        const int digit = hexDigit(c);
        if (digit < 0) return std::nullopt;
        value = value * 16 + digit;
    }
    return std::uint8_t(value);
}

NumberEntry::Rule ProfibusIdRule() { return NumberEntry::HexRule(QStringLiteral("Profibus ID"), 0, 0xFFFF); }

std::optional<std::uint16_t> ProfibusIdFromText(const QString& text) {
    const NumberEntry::Reading reading = NumberEntry::Read(text, ProfibusIdRule());
    if (!reading) return std::nullopt;
    return std::uint16_t(reading.whole());
}

QStringList LossItems() {
    return {QStringLiteral("Feature Inhibit"), QStringLiteral("Stay Put on loss of Bus Comms"),
            QStringLiteral("Move Valve to close position"), QStringLiteral("Move Valve to open position"),
            QStringLiteral("Move Valve to Defined position")};
}

std::optional<int> LossIndexForCode(int code) {
    // Every even code is settled here as entry 0, not just 0 itself, so 6 also shows "Feature
    // Inhibit". The search below can therefore start at entry 1; a code such as 9 finds no match.
    if (code % 2 == 0) return 0;
    for (int i = 1; i < int(std::size(kLossCodes)); ++i) {
        if (kLossCodes[i] == code) return i;
    }
    return std::nullopt;
}

std::optional<std::uint8_t> LossCodeForIndex(int index, bool modbusType) {
    // Entry 4 ("Move Valve to Defined position") is refused on a "Modbus" module and gives 7 on
    // the others.
    const int entries = modbusType ? 4 : 5;
    if (index < 0 || index >= entries) return std::nullopt;
    return kLossCodes[index];
}

QString LossRefusalText(int index, bool modbusType) {
    return QStringLiteral("Kestrix Error %1 Index:%2")
        .arg(modbusType ? QStringLiteral("0189746") : QStringLiteral("0189747"))
        .arg(index);
}

QStringList BaudItems() {
    return {QStringLiteral("300"),  QStringLiteral("600"),  QStringLiteral("1200"), QStringLiteral("2400"),
            QStringLiteral("4800"), QStringLiteral("9600"), QStringLiteral("19K2"), QStringLiteral("38K4"),
            QStringLiteral("57K6"), QStringLiteral("115K2")};
}

int BaudIndexForCode(int code) { return code >= 1 && code <= 10 ? code - 1 : 0; }

QStringList ParityItems() { return {QStringLiteral("None"), QStringLiteral("Even"), QStringLiteral("Odd")}; }
QStringList StopBitItems() { return {QStringLiteral("1"), QStringLiteral("2")}; }
QStringList ActuatorTypeItems() {
    return {QStringLiteral("Unknown"), QStringLiteral("ZR"), QStringLiteral("ZRT"), QStringLiteral("Quadrel")};
}

std::optional<int> ActuatorTypeIndex(int code) {
    for (int i = 0; i < int(std::size(kActuatorCodes)); ++i) {
        if (kActuatorCodes[i] == code) return i;
    }
    return std::nullopt;
}

// The remainder keeps the table access in bounds for any index: entry 5 wraps to entry 1 and gives
// 6.
std::uint8_t ActuatorTypeCode(int index) { return kActuatorCodes[std::size_t(index) % std::size(kActuatorCodes)]; }

QString BaseBoardVersion(const OptionCards::Slots& cards, const QString& ident3, const QString& ident5) {
    // Channel 3 is asked first, so its ident wins if both channels hold the module.
    if (cards.holds(OptionCards::Kind::Vesk, 3)) return ident3;
    if (cards.holds(OptionCards::Kind::Vesk, 5)) return ident5;
    return cards.kindOn(3) == OptionCards::Kind::Modbus ? QString() : ident3;
}

QString CalibrateRefusedText() {
    return QStringLiteral("Calibrate Analogue Input Max wrote nothing (it sets register %1 of the Vesk option card "
                          "to %2)")
        .arg(kCalibrateRegister)
        .arg(kCalibrateValue);
}

std::uint16_t WithBit(std::uint16_t value, int bit, bool on) {
    // The bit must be 0 to 15; a higher one falls outside the 16-bit mask and leaves the value
    // unchanged.
    const auto mask = std::uint16_t(1u << bit);
    return on ? std::uint16_t(value | mask) : std::uint16_t(value & ~mask);
}

std::uint16_t PartialTimerWord(std::uint16_t word, int seconds) {
    // Bit 15 comes from the old word and the rest from the slider: 0x8005 with 60 seconds gives
    // 0x803C. Seconds above 32767 lose their upper bits here rather than disturb bit 15.
    return std::uint16_t((word & 0x8000) | (seconds & 0x7FFF));
}

}  // namespace VeskOptionRules
