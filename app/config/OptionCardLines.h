#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "app/common/OptionCards.h"
#include "app/common/OptionDefs.h"

// The option lines of a configuration (.ucf) file: one line per option channel carrying the
// settings of the card fitted there, as key, TAB and the bytes in hex. The channel-3 and channel-5
// keys of a card have the same length, so both read and write the same character positions and
// the same variables.
//
// Everything here works on an OptionCardSettings record that the caller passes: the file writer
// passes OptionDefs::Settings, a loader passes a copy that it assigns back once the whole load
// has succeeded.
namespace OptionCardLines {

// --- Values (no key, no TAB): two upper-case hex digits per byte, no separators ---

QString FormatTrevolantLine(const OptionCardSettings& s);  // 12 digits
QString FormatModbusLine(const OptionCardSettings& s);     // 20 digits for the first card version, else 40
QString FormatBusCardLine(const OptionCardSettings& s);    // Vesk option card, 210 digits
QString FormatProfibusLine(const OptionCardSettings& s);   // 20 digits
QString FormatCorvascLine(const OptionCardSettings& s);    // two-wire network card, 30 digits
QString FormatDeviceNetLine(const OptionCardSettings& s);  // 40 digits
QString FormatZRTLine(const OptionCardSettings& s);        // part-turn module, 22 digits

// --- Whole lines for the file writer ---

// The option line of one channel (3 or 5) for its slot word, or a null QString when the word
// gives none (a Modbus-type card's line by that channel's card version, OptionCards::SettingsSlots): only a word that is exactly one of the known single bits gives a line (0, 2, 128 and
// words with several bits give none; 512 only on channel 5). The value-less cards (32, 64) give
// the key and a TAB on channel 3 and the key alone on channel 5.
QString OptionLineForChannel(int channel, std::int32_t slotTypes, const OptionCardSettings& s);

// The kind of card whose settings the line of `channel` carries for its word (as
// OptionLineForChannel forms it); none when the line carries no settings or there is no line.
std::optional<OptionCards::Kind> CardOfLine(int channel, std::int32_t slotTypes, std::int16_t modbusCardVersion);
// Whether a configuration file written from `s` holds a line with the settings of `kind`: the
// cards it goes with (FoundSlot3Types/5Types) name that kind on a channel that carries it.
bool FileHoldsCard(OptionCards::Kind kind, const OptionCardSettings& s);

// The file's line of the card `kind` as it stood, when its value could not be read
// (OptionCardSettings::UnreadSlot3Line/5Line); empty when the settings hold that card's line as
// read, or hold no such card. A Modbus line that could not be read is the line of either
// Modbus-type module: of the Modbus card, and of the Vesk module unless the settings hold a Vesk
// line of their own.
QString UnreadLineOf(OptionCards::Kind kind, const OptionCardSettings& s);
// The key of an option line ("MODBUS_3"): the text before its TAB.
QString KeyOfLine(const QString& line);
// What a window that shows `kind`'s settings names them by, when the file's line of that card
// could not be read: "Modbus card settings (line MODBUS_3 of the file could not be read)".
QString NotLoadedName(OptionCards::Kind kind, const QString& unreadLine);

// Appends the channel-3 line and then the channel-5 line, each only when its word gives one. A
// channel whose line could not be read when the settings were loaded gets that line back as the
// file gave it.
void AppendOptionCardLines(QStringList& lines, std::int32_t slot3Types, std::int32_t slot5Types,
                           const OptionCardSettings& s);

// "OPT_SW_3", TAB and the option module's ident text. The writer adds it only when the text is not
// empty.
QString FormatOptionSoftwareLine(const QString& optionSoftwareVersion);

// --- Parsers: each takes the whole line as read, key included ---
// One rule for every card: a line gives its card's settings only when it gives every byte of the
// card's layout, each as two hex digits (either case) at its fixed position; characters after
// the layout are not looked at. Any other line is rejected: the parser returns false and stores
// nothing, so no byte of a card is ever taken from a line that does not give it.

bool ParseTrevolantLine(const QString& line, OptionCardSettings& s);  // 6 bytes
// Exactly 29 characters: the first card version's 10 bytes (ModbusSettingsType := 1); any other
// length: the second version's 20 bytes (ModbusSettingsType := 2), so at least 49 characters.
bool ParseModbusLine(const QString& line, OptionCardSettings& s);
bool ParseBusCardLine(const QString& line, OptionCardSettings& s);  // 105 bytes; also ModbusSettingsType := 3
bool ParseProfibusLine(const QString& line, OptionCardSettings& s);   // 10 bytes
bool ParseCorvascLine(const QString& line, OptionCardSettings& s);    // 15 bytes
bool ParseDeviceNetLine(const QString& line, OptionCardSettings& s);  // 20 bytes
// 11 bytes, the first of them "51" (the module's letter "Q") exactly. Also sets ZRTBoardVersion
// from bytes 1 to 4.
bool ParseZRTLine(const QString& line, OptionCardSettings& s);
// Whether the line is the option software line ("OPT_SW_3").
bool IsOptionSoftwareLine(const QString& line);
// The line from character 10 on (empty when the line ends with the TAB).
QString ParseOptionSoftwareLine(const QString& line);

// --- One entry point for the readers ---

enum class OptionCard {
    None,           // not an option-card line
    Trevolant,
    Modbus,         // first or second card version
    Vesk,
    Profibus,
    Corvasc,        // two-wire network card, digital
    CorvascAnalog,  // no settings
    DeviceNet,
    ZRT,            // the configuration file reader sets IsZRTActuator for it
    Unrecognised,   // "OPTION_3" / "OPTION_5": no settings
};

struct OptionLineResult {
    OptionCard card = OptionCard::None;  // None: the line begins with no option-card key
    int channel = 0;                     // 3 or 5
    // The bit that the configuration file reader assigns (not ORs) to that channel's slot word;
    // 0 for the lines that set no word ("CORVASC_AN_x", "OPTION_x"). Given for a rejected value too.
    std::int32_t slotBit = 0;
    // Not empty when the value was rejected and nothing was stored: the text of the box the
    // reader shows (ShowOptionLineRejections). Only that line's card settings are then not
    // loaded: the rest of the file is (ConfigFile::LoadConfigFile).
    QString rejection;

    bool isOptionLine() const { return card != OptionCard::None; }
};

// Gives the line to the first option-card key it begins with (case-sensitive; "OPT_SW_3" is not
// an option-card line) and parses its value into s. A rejected value is returned in the result;
// the reader shows it once it has read the whole file.
OptionLineResult ParseOptionCardLine(const QString& line, OptionCardSettings& s);

// The kind of card whose settings a line of `card` carries; none for the lines without settings.
std::optional<OptionCards::Kind> KindOfCard(OptionCard card);

// The text that names a line of `kind`'s card (by its key) whose value could not be read:
// "Incorrect number of bytes on Line: MODBUS_3 - the Modbus card settings were not loaded". The
// reader's box says it, and so does every window that refuses to send or save that card's settings.
QString RejectionText(OptionCards::Kind kind, const QString& key);

// The channel (3 or 5) of the option-card line by the first key it begins with, as the readers
// take it; 0 for any other line ("OPT_SW_3" among them). Nothing of the value is looked at.
int ChannelOfOptionCardLine(const QString& line);

// Shows the rejections of one file's lines in one box: OK button, critical icon, title "File Data
// Error!". Nothing is shown when there are none.
void ShowOptionLineRejections(const QStringList& texts);

}  // namespace OptionCardLines
