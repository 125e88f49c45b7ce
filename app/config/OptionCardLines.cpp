#include "app/config/OptionCardLines.h"

#include <QByteArray>
#include <string>
#include <utility>
#include <span>
#include <vector>

#include "app/common/OptionCards.h"
#include "app/config/OptionRegisterMap.h"
#include "app/config/OptionSettingByte.h"
#include "app/common/UtilityFuncs.h"
#include "platform/AnsiText.h"
#include "platform/MsgBox.h"

namespace OptionCardLines {
namespace {

using S = OptionCardSettings;
using namespace SettingBytes;

// --- Byte layouts of the values, in the order the bytes stand in the line ---

constexpr SettingByte kTrevolantBytes[] = {
    byteOf<&S::TrevolantInputConfig>(),  byteOf<&S::TrevolantLossAction>(), byteOf<&S::TrevolantLowSetPoint>(),
    byteOf<&S::TrevolantHighSetPoint>(), byteOf<&S::TrevolantDeadband>(),   byteOf<&S::TrevolantMotionInhibit>(),
};

// First Modbus card version: registers 57 and 58 stand ahead of 56.
constexpr SettingByte kModbusFirstBytes[] = {
    byteOf<&S::ModbusLossAction>(),   byteOf<&S::ModbusLowSetPoint>(),  byteOf<&S::ModbusHighSetPoint>(),
    byteOf<&S::ModbusDeadband>(),     byteOf<&S::ModbusMotionInhibit>(), byteOf<&S::ModbusAddress>(),
    byteOf<&S::ModbusBaudCode>(),     byteOf<&S::ModbusLineFormat>(),   byteOf<&S::ModbusCommsTimeout>(),
    byteOf<&S::ModbusAuxInputMask>(),
};

// Second Modbus card version: registers 49 to 69 without 64, with 68 (the analogue input mask's
// low byte) ahead of 67.
constexpr SettingByte kModbusSecondBytes[] = {
    byteOf<&S::ModbusLossAction>(),     byteOf<&S::ModbusLowSetPoint>(),     byteOf<&S::ModbusHighSetPoint>(),
    byteOf<&S::ModbusDeadband>(),       byteOf<&S::ModbusMotionInhibit>(),   byteOf<&S::ModbusAddress>(),
    byteOf<&S::ModbusBaudCode>(),       byteOf<&S::ModbusAuxInputMask>(),    byteOf<&S::ModbusLineFormat>(),
    byteOf<&S::ModbusCommsTimeout>(),   byteOf<&S::ModbusLossPosition>(),    lowOf<&S::ModbusSlowModeRange>(),
    highOf<&S::ModbusSlowModeRange>(),  byteOf<&S::ModbusJamTimer>(),        byteOf<&S::ModbusMoveDetector>(),
    byteOf<&S::ModbusWatchdog>(),       byteOf<&S::ModbusEsdMode>(),         lowOf<&S::ModbusAnalogInputMask>(),
    highOf<&S::ModbusAnalogInputMask>(), byteOf<&S::ModbusHysteresis>(),
};

constexpr SettingByte kProfibusBytes[] = {
    byteOf<&S::ProfibusLossAction>(),    byteOf<&S::ProfibusLowSetPoint>(),  byteOf<&S::ProfibusHighSetPoint>(),
    byteOf<&S::ProfibusDeadband>(),      byteOf<&S::ProfibusMotionInhibit>(), byteOf<&S::ProfibusAddress>(),
    byteOf<&S::ProfibusChannelFlags>(),  byteOf<&S::ProfibusAuxInputMask>(), byteOf<&S::ProfibusLossPosition>(),
    byteOf<&S::ProfibusCommsTimeout>(),
};

// Register 113 stands before 112, 117 before 118; the travel time is high byte (158) first.
constexpr SettingByte kCorvascBytes[] = {
    byteOf<&S::CorvascLowSetPoint>(),        byteOf<&S::CorvascHighSetPoint>(),
    byteOf<&S::CorvascDeadband>(),           byteOf<&S::CorvascMotionInhibit>(),
    byteOf<&S::CorvascAddress>(),            byteOf<&S::CorvascBaudCode>(),
    byteOf<&S::CorvascAuxInputMask>(),       byteOf<&S::CorvascTorqueFilter>(),
    byteOf<&S::CorvascHysteresis>(),         byteOf<&S::CorvascPositionUpdateTime>(),
    byteOf<&S::CorvascPositionDeviation>(),  byteOf<&S::CorvascTorqueDeviation>(),
    byteOf<&S::CorvascTorqueUpdateTime>(),   elementOf<&S::CorvascTravelTimeBytes>(1),
    elementOf<&S::CorvascTravelTimeBytes>(0),
};

// Registers 49 to 68 in order; the 16-bit settings stand high byte first, as on the card.
constexpr SettingByte kDeviceNetBytes[] = {
    byteOf<&S::DeviceNetLossAction>(),       byteOf<&S::DeviceNetLowSetPoint>(),
    byteOf<&S::DeviceNetHighSetPoint>(),     byteOf<&S::DeviceNetDeadband>(),
    byteOf<&S::DeviceNetMotionInhibit>(),    byteOf<&S::DeviceNetAddress>(),
    byteOf<&S::DeviceNetBaudCode>(),         byteOf<&S::DeviceNetAuxInputMask>(),
    byteOf<&S::DeviceNetLossPosition>(),     byteOf<&S::DeviceNetCommsTimeout>(),
    highOf<&S::DeviceNetSlowModeRange>(),    lowOf<&S::DeviceNetSlowModeRange>(),
    byteOf<&S::DeviceNetJamTimer>(),         highOf<&S::DeviceNetMoveDetector>(),
    lowOf<&S::DeviceNetMoveDetector>(),      byteOf<&S::DeviceNetWatchdog>(),
    byteOf<&S::DeviceNetEsdMode>(),          highOf<&S::DeviceNetAnalogInputMask>(),
    lowOf<&S::DeviceNetAnalogInputMask>(),   byteOf<&S::DeviceNetHysteresis>(),
};

// The module's ident (letter "Q" and three version characters), then its settings in the order
// the module is read.
constexpr SettingByte kZRTBytes[] = {
    elementOf<&S::ZRTModuleVersion>(0), elementOf<&S::ZRTModuleVersion>(1), elementOf<&S::ZRTModuleVersion>(2),
    elementOf<&S::ZRTModuleVersion>(3), byteOf<&S::ZRTType>(),             byteOf<&S::ZRTSpeed>(),
    byteOf<&S::ZRTSlowSpeed>(),         byteOf<&S::ZRTRamp>(),             byteOf<&S::ZRTSlowRamp>(),
    byteOf<&S::ZRTPiGain>(),            byteOf<&S::ZRTPiIntegralTime>(),
};
constexpr int kZRTIdentBytes = 4;

// The Vesk option card's words in register order (13, 16 and 20 left out, word 0 last). A word
// whose high byte means nothing, and word 0, give only their first (low) byte.
std::vector<SettingByte> buildVeskBytes() {
    std::vector<int> words;
    for (int w = 1; w <= 63; ++w) {
        if (w != 13 && w != 16 && w != 20) words.push_back(w);
    }
    words.push_back(0);

    std::vector<SettingByte> bytes;
    for (const int w : words) {
        const OptionRegisterMap::WordBytes b = OptionRegisterMap::VeskWordBytes(w);
        bytes.push_back(b.low);
        if (w != 0 && !b.high.isDiscarded()) bytes.push_back(b.high);
    }
    return bytes;
}

std::span<const SettingByte> veskBytes() {
    static const std::vector<SettingByte> bytes = buildVeskBytes();
    return bytes;
}

// --- Keys. A card's channel-3 and channel-5 keys have the same length, so the value of both
// starts at the same character: right after the key and its TAB. ---

constexpr qsizetype valueStart(const char* key3) { return std::char_traits<char>::length(key3) + 1; }

const QString kTab = QStringLiteral("\t");

struct CardKeys {
    const char* key3;
    const char* key5;
};
constexpr CardKeys kTrevolantKeys{"TREVOLANT_3", "TREVOLANT_5"};
constexpr CardKeys kModbusKeys{"MODBUS_3", "MODBUS_5"};
constexpr CardKeys kVeskKeys{"VSKBUS_3", "VSKBUS_5"};
constexpr CardKeys kProfibusKeys{"PROFIBUS_3", "PROFIBUS_5"};
constexpr CardKeys kCorvascKeys{"CORVASC_DIG_3", "CORVASC_DIG_5"};
constexpr CardKeys kCorvascAnalogKeys{"CORVASC_AN_3", "CORVASC_AN_5"};
constexpr CardKeys kDeviceNetKeys{"DEVICENET_3", "DEVICENET_5"};
constexpr CardKeys kUnrecognisedKeys{"OPTION_3", "OPTION_5"};
constexpr const char* kZRTKey = "ZRT_5";
constexpr const char* kOptionSoftwareKey = "OPT_SW_3";

constexpr qsizetype kModbusFirstLineLength = 29;

// --- Hex ---

// Whether the line gives every byte of the layout, from start on, as two hex digits (either case).
bool givesEveryByte(std::span<const SettingByte> bytes, const QString& line, qsizetype start) {
    const qsizetype end = start + 2 * static_cast<qsizetype>(bytes.size());
    if (line.size() < end) return false;
    for (qsizetype i = start; i < end; ++i)
        if (UtilityFuncs::HexDigitValue(line[i]) < 0) return false;
    return true;
}

std::uint8_t hexByteAt(const QString& line, qsizetype pos) {
    return static_cast<std::uint8_t>(UtilityFuncs::HexDigitValue(line[pos]) * 16 + UtilityFuncs::HexDigitValue(line[pos + 1]));
}

QString formatBytes(std::span<const SettingByte> bytes, const S& s) {
    QString value;
    value.reserve(2 * static_cast<qsizetype>(bytes.size()));
    for (const SettingByte& b : bytes) value += UtilityFuncs::FormatHexByte(b.read(s));
    return value;
}

// Stores every byte of the layout when the line gives them all; else stores nothing and is false.
bool storeBytes(std::span<const SettingByte> bytes, const QString& line, qsizetype start, S& s) {
    if (!givesEveryByte(bytes, line, start)) return false;
    qsizetype pos = start;
    for (const SettingByte& b : bytes) {
        b.write(s, hexByteAt(line, pos));
        pos += 2;
    }
    return true;
}

QString keyed(const char* key, const QString& value) { return QLatin1String(key) + kTab + value; }

}  // namespace

// --- Values ---

QString FormatTrevolantLine(const OptionCardSettings& s) { return formatBytes(kTrevolantBytes, s); }

QString FormatModbusLine(const OptionCardSettings& s) {
    // The first layout only for a known first-version card; any other version gets the second.
    return s.ModbusSettingsType == ModbusCardVersion::First ? formatBytes(kModbusFirstBytes, s)
                                                            : formatBytes(kModbusSecondBytes, s);
}

QString FormatBusCardLine(const OptionCardSettings& s) { return formatBytes(veskBytes(), s); }
QString FormatProfibusLine(const OptionCardSettings& s) { return formatBytes(kProfibusBytes, s); }
QString FormatCorvascLine(const OptionCardSettings& s) { return formatBytes(kCorvascBytes, s); }
QString FormatDeviceNetLine(const OptionCardSettings& s) { return formatBytes(kDeviceNetBytes, s); }
QString FormatZRTLine(const OptionCardSettings& s) { return formatBytes(kZRTBytes, s); }

// --- Whole lines ---

QString OptionLineForChannel(int channel, std::int32_t slotTypes, const OptionCardSettings& s) {
    if (channel != 3 && channel != 5) return {};
    const bool ch3 = channel == 3;
    auto key = [ch3](const CardKeys& k) { return ch3 ? k.key3 : k.key5; };

    switch (slotTypes) {
    case OptionTypeBits::Trevolant:
        return keyed(key(kTrevolantKeys), FormatTrevolantLine(s));
    case OptionTypeBits::ModbusType:
        // The channel's own card: a Modbus card and a Vesk module may sit side by side.
        if (OptionCards::SettingsSlots(s).versionOn(channel) == ModbusCardVersion::Vesk)
            return keyed(key(kVeskKeys), FormatBusCardLine(s));
        return keyed(key(kModbusKeys), FormatModbusLine(s));
    case OptionTypeBits::Profibus:
        return keyed(key(kProfibusKeys), FormatProfibusLine(s));
    case OptionTypeBits::CorvascDigital:
        return keyed(key(kCorvascKeys), FormatCorvascLine(s));
    case OptionTypeBits::DeviceNet:
        return keyed(key(kDeviceNetKeys), FormatDeviceNetLine(s));
    // The cards without settings: key and TAB on channel 3, the key alone on channel 5.
    case OptionTypeBits::CorvascAnalog:
        return ch3 ? keyed(kCorvascAnalogKeys.key3, QString()) : QString::fromLatin1(kCorvascAnalogKeys.key5);
    case OptionTypeBits::Unrecognised:
        return ch3 ? keyed(kUnrecognisedKeys.key3, QString()) : QString::fromLatin1(kUnrecognisedKeys.key5);
    case OptionTypeBits::ZRT:
        return ch3 ? QString() : keyed(kZRTKey, FormatZRTLine(s));
    default:
        return {};  // none, data logger, no answer, or several bits
    }
}

std::optional<OptionCards::Kind> CardOfLine(int channel, std::int32_t slotTypes, std::int16_t modbusCardVersion) {
    if (channel != 3 && channel != 5) return std::nullopt;
    const std::optional<OptionCards::Kind> kind = OptionCards::KindIn(slotTypes, modbusCardVersion);
    // The part-turn module's line is written on channel 5 only.
    if (kind == OptionCards::Kind::PartTurn && channel != 5) return std::nullopt;
    return kind;
}

bool FileHoldsCard(OptionCards::Kind kind, const OptionCardSettings& s) {
    const OptionCards::Slots cards = OptionCards::SettingsSlots(s);  // each channel's own card version
    return CardOfLine(3, s.FoundSlot3Types, cards.versionOn(3)) == kind ||
           CardOfLine(5, s.FoundSlot5Types, cards.versionOn(5)) == kind;
}

QString UnreadLineOf(OptionCards::Kind kind, const OptionCardSettings& s) {
    const OptionCards::Slots cards = OptionCards::SettingsSlots(s);
    if (!s.UnreadSlot3Line.isEmpty() && CardOfLine(3, s.FoundSlot3Types, cards.versionOn(3)) == kind) return s.UnreadSlot3Line;
    if (!s.UnreadSlot5Line.isEmpty() && CardOfLine(5, s.FoundSlot5Types, cards.versionOn(5)) == kind) return s.UnreadSlot5Line;
    // A Modbus line that could not be read tells no card version: the Modbus-type module it names
    // may as well be the Vesk module (a file that names every Modbus-type module "MODBUS" holds
    // such lines), unless the settings hold the Vesk module's own line.
    if (kind == OptionCards::Kind::Vesk && !FileHoldsCard(kind, s)) {
        for (const QString* line : {&s.UnreadSlot3Line, &s.UnreadSlot5Line})
            if (line->startsWith(QLatin1String("MODBUS_"))) return *line;
    }
    return {};
}

QString KeyOfLine(const QString& line) { return line.section(kTab, 0, 0); }

QString NotLoadedName(OptionCards::Kind kind, const QString& unreadLine) {
    return OptionCards::NameOf(kind) + QStringLiteral(" settings (line ") + KeyOfLine(unreadLine) +
           QStringLiteral(" of the file could not be read)");
}

void AppendOptionCardLines(QStringList& lines, std::int32_t slot3Types, std::int32_t slot5Types,
                           const OptionCardSettings& s) {
    for (const auto& [channel, word] : {std::pair{3, slot3Types}, std::pair{5, slot5Types}}) {
        // The line the settings were loaded without goes back as it stood: the variables do not
        // hold that card's settings.
        const QString& unread = channel == 3 ? s.UnreadSlot3Line : s.UnreadSlot5Line;
        const QString line = unread.isEmpty() ? OptionLineForChannel(channel, word, s) : unread;
        if (!line.isNull()) lines.append(line);
    }
}

QString FormatOptionSoftwareLine(const QString& optionSoftwareVersion) {
    return keyed(kOptionSoftwareKey, optionSoftwareVersion);
}

// --- Parsers ---

bool ParseTrevolantLine(const QString& line, OptionCardSettings& s) {
    return storeBytes(kTrevolantBytes, line, valueStart(kTrevolantKeys.key3), s);
}

bool ParseModbusLine(const QString& line, OptionCardSettings& s) {
    const qsizetype start = valueStart(kModbusKeys.key3);
    // The line's length tells the card version: the first layout's line is exactly so long.
    const bool first = line.size() == kModbusFirstLineLength;
    if (!storeBytes(first ? std::span<const SettingByte>(kModbusFirstBytes) : std::span<const SettingByte>(kModbusSecondBytes),
                    line, start, s))
        return false;
    s.ModbusSettingsType = first ? ModbusCardVersion::First : ModbusCardVersion::Second;
    return true;
}

bool ParseBusCardLine(const QString& line, OptionCardSettings& s) {
    if (!storeBytes(veskBytes(), line, valueStart(kVeskKeys.key3), s)) return false;
    s.ModbusSettingsType = ModbusCardVersion::Vesk;
    return true;
}

bool ParseProfibusLine(const QString& line, OptionCardSettings& s) {
    return storeBytes(kProfibusBytes, line, valueStart(kProfibusKeys.key3), s);
}

bool ParseCorvascLine(const QString& line, OptionCardSettings& s) {
    return storeBytes(kCorvascBytes, line, valueStart(kCorvascKeys.key3), s);
}

bool ParseDeviceNetLine(const QString& line, OptionCardSettings& s) {
    return storeBytes(kDeviceNetBytes, line, valueStart(kDeviceNetKeys.key3), s);
}

bool ParseZRTLine(const QString& line, OptionCardSettings& s) {
    const qsizetype start = valueStart(kZRTKey);
    // The first byte must be the module's letter "Q", written exactly as "51".
    if (line.mid(start, 2) != QLatin1String("51") || !storeBytes(kZRTBytes, line, start, s)) return false;
    QByteArray ident;
    for (int i = 0; i < kZRTIdentBytes; ++i) ident.append(static_cast<char>(s.ZRTModuleVersion.at(i)));
    s.ZRTBoardVersion = platform::fromAnsi(ident);
    return true;
}

bool IsOptionSoftwareLine(const QString& line) { return line.startsWith(QLatin1String(kOptionSoftwareKey)); }

QString ParseOptionSoftwareLine(const QString& line) { return line.mid(valueStart(kOptionSoftwareKey)); }

// --- Dispatch ---

namespace {

using Parser = bool (*)(const QString&, S&);

struct KeyEntry {
    const char* key;
    OptionCard card;
    int channel;
    std::int32_t slotBit;
    Parser parse;  // null: a line without settings
};

// In the order the reading routine tests the keys.
constexpr KeyEntry kKeyEntries[] = {
    {kModbusKeys.key3, OptionCard::Modbus, 3, OptionTypeBits::ModbusType, ParseModbusLine},
    {kVeskKeys.key3, OptionCard::Vesk, 3, OptionTypeBits::ModbusType, ParseBusCardLine},
    {kProfibusKeys.key3, OptionCard::Profibus, 3, OptionTypeBits::Profibus, ParseProfibusLine},
    {kDeviceNetKeys.key3, OptionCard::DeviceNet, 3, OptionTypeBits::DeviceNet, ParseDeviceNetLine},
    {kTrevolantKeys.key3, OptionCard::Trevolant, 3, OptionTypeBits::Trevolant, ParseTrevolantLine},
    {kCorvascKeys.key3, OptionCard::Corvasc, 3, OptionTypeBits::CorvascDigital, ParseCorvascLine},
    {kCorvascAnalogKeys.key3, OptionCard::CorvascAnalog, 3, 0, nullptr},
    {kUnrecognisedKeys.key3, OptionCard::Unrecognised, 3, 0, nullptr},
    {kModbusKeys.key5, OptionCard::Modbus, 5, OptionTypeBits::ModbusType, ParseModbusLine},
    {kVeskKeys.key5, OptionCard::Vesk, 5, OptionTypeBits::ModbusType, ParseBusCardLine},
    {kTrevolantKeys.key5, OptionCard::Trevolant, 5, OptionTypeBits::Trevolant, ParseTrevolantLine},
    {kCorvascKeys.key5, OptionCard::Corvasc, 5, OptionTypeBits::CorvascDigital, ParseCorvascLine},
    {kCorvascAnalogKeys.key5, OptionCard::CorvascAnalog, 5, 0, nullptr},
    {kDeviceNetKeys.key5, OptionCard::DeviceNet, 5, OptionTypeBits::DeviceNet, ParseDeviceNetLine},
    {kProfibusKeys.key5, OptionCard::Profibus, 5, OptionTypeBits::Profibus, ParseProfibusLine},
    {kUnrecognisedKeys.key5, OptionCard::Unrecognised, 5, 0, nullptr},
    {kZRTKey, OptionCard::ZRT, 5, OptionTypeBits::ZRT, ParseZRTLine},
};

}  // namespace

OptionLineResult ParseOptionCardLine(const QString& line, OptionCardSettings& s) {
    for (const KeyEntry& e : kKeyEntries) {
        if (!line.startsWith(QLatin1String(e.key))) continue;
        OptionLineResult result{e.card, e.channel, e.slotBit, {}};
        if (e.parse && !e.parse(line, s)) result.rejection = RejectionText(*KindOfCard(e.card), QLatin1String(e.key));
        return result;
    }
    return {};
}

std::optional<OptionCards::Kind> KindOfCard(OptionCard card) {
    using C = OptionCard;
    using K = OptionCards::Kind;
    switch (card) {
    case C::Trevolant: return K::Trevolant;
    case C::Modbus: return K::Modbus;
    case C::Vesk: return K::Vesk;
    case C::Profibus: return K::Profibus;
    case C::Corvasc: return K::Corvasc;
    case C::DeviceNet: return K::DeviceNet;
    case C::ZRT: return K::PartTurn;
    default: return std::nullopt;
    }
}

QString RejectionText(OptionCards::Kind kind, const QString& key) {
    // The line is named by its key: a file has at most one line of each key.
    return QStringLiteral("Incorrect number of bytes on Line: ") + key + QStringLiteral(" - the ") + OptionCards::NameOf(kind) +
           QStringLiteral(" settings were not loaded");
}

int ChannelOfOptionCardLine(const QString& line) {
    for (const KeyEntry& e : kKeyEntries)
        if (line.startsWith(QLatin1String(e.key))) return e.channel;
    return 0;
}

void ShowOptionLineRejections(const QStringList& texts) {
    if (texts.isEmpty()) return;
    platform::MsgBox(texts.join(QLatin1Char('\n')), platform::MsgButtons::Ok, QStringLiteral("File Data Error!"),
                     platform::MsgIcon::Critical);
}

}  // namespace OptionCardLines
