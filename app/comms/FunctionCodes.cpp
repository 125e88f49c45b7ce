/*
 * Turns a function code, its sub-code and the side that answered into an Entry: an outcome, a
 * label and a route for the reply data. Lookup first lets bySource settle the codes that mean
 * different things per source, then switches on the high nibble to a family function, where the
 * full code, low nibble or sub-code picks the entry. Codes without a name still get an Entry with
 * the kUnnamed text, so callers tell those cases apart by outcome, not by label. StatusText works
 * separately and words a reply's status byte.
 */
#include "app/comms/FunctionCodes.h"

#include "app/common/UtilityFuncs.h"

namespace FunctionCodes {

namespace {

// String literals take this overload; labels put together at run time come as QString and take the
// next one.
Entry named(const char* label, Route route) { return {Outcome::Named, QString::fromLatin1(label), route}; }
Entry named(const QString& label, Route route) { return {Outcome::Named, label, route}; }
// A code without a name also gets Route::Nothing, so its data is sent nowhere.
Entry unknown() { return {Outcome::Unknown, QString::fromLatin1(kUnnamed), Route::Nothing}; }

QString passwordLabel() {
    const QString pw = kActuatorDefaultPassword ? UtilityFuncs::FormatHexByte(*kActuatorDefaultPassword)
                                                : QStringLiteral("??");
    return QStringLiteral("SET_PASSWD_TO_") + pw + QStringLiteral(" 16");
}

// Family 0x0_ (0x01, 0x03 and 0x05 are resolved by source before this is called).
Entry family0(std::uint8_t code, std::uint8_t sub) {
    // The sub-code counts only for 0x0D and 0x0E; for the other codes here it is ignored.
    switch (code) {
    case 0x02: return named("EXTRACT_SETTING_TOOL_DATALOGGER 02", Route::ReplyData);
    case 0x06: return named("TWO_BYTE_WORD_ANDING_POKE_CON_REG 06", Route::ReplyData);
    case 0x09: return named("EEPROM_COPY_SETUP_TO_RAM 09", Route::ReplyData);
    case 0x0A: return named("EEPROM_COPY_SETUP_FROM_RAM 0A", Route::ReplyData);
    case 0x0B: return named("GET_SOFTWARE_VER 0B", Route::ReplyData4);
    case 0x0C: return named("FAST_IR_EEPROM_DUMP 0C", Route::Nothing);
    case 0x0D:
        switch (sub) {
        case 0xD1: return named("D1_IN_SETTING_MENU 0D D1", Route::Nothing);
        case 0xD2: return named("D2_IN_SETTING_MENU 0D D2", Route::Nothing);
        case 0xD3: return named("REFRESH_EEPROM_MEMORY 0D D3", Route::Nothing);
        case 0xD4: return named("LOAD_EEPROM_DEFAULT_WITH_CURRENT 0D D4", Route::Nothing);
        case 0xFD: return named("LOAD_FACTORY_DEFAULTS 0D FD", Route::Nothing);
        // A known code with an unlisted sub-code counts as unknown as a whole, so 0D D5 gives the
        // same entry as 0x00.
        default: return unknown();
        }
    case 0x0E:
        switch (sub) {
        case 0x01: return named("LOAD_ICON_BUFFER_WITH_DLDM 0E 01", Route::Nothing);
        case 0x02: return named("LOAD_LED_BUFFER_WITH_DL 0E 02", Route::Nothing);
        case 0x03: return named("SET_INDICATION_RELAYS_WITH_DL 0E 03", Route::Nothing);
        default: return unknown();
        }
    case 0x0F: return named("LOAD_DISPLAY_BUFFERS_WITH_DATA 0F", Route::Nothing);
    default: return unknown();  // 0x00, 0x04, 0x07, 0x08
    }
}

Entry family1(std::uint8_t code) {
    switch (code) {
    case 0x10: return named("EEPW_UNPROTECT_EEPROM 10", Route::Nothing);
    case 0x11: return named("EEPW_PROTECT_EEPROM 11", Route::Nothing);
    case 0x13: return named("COMPUTE_EEPROM_CHECKSUMS 13", Route::Nothing);
    case 0x14: return named("EEPROM_STORE_POSITION 14", Route::Nothing);
    case 0x15: return named("EEPROM_READ_POSITION 15", Route::Nothing);
    case 0x16: return named(passwordLabel(), Route::Nothing);
    case 0x17: return named("TEST_BATTERY 17", Route::ReplyData);
    case 0x19: return named("DISABLE_MARLOVEN 19", Route::ReplyData);
    case 0x1A: return named("ENABLE_MARLOVEN 1A", Route::ReplyData);
    default: return unknown();  // 0x12, 0x18, 0x1B-0x1F
    }
}

Entry family2(std::uint8_t code, std::uint8_t sub) {
    switch (code) {
    case 0x20: return named("RETURN_CURRENT_TIME 20", Route::ReplyData4);
    case 0x21: return named("FOUR_BYTE_SRAM_PEEK 21", Route::ReplyData4);
    case 0x22: return named("ONE_BYTE_SRAM_POKE 22", Route::Nothing);
    case 0x23: return named("QUERY_LOGGING_STATUS 23", Route::Nothing);
    case 0x24: return named("SET_LOGGING_OFF 24", Route::Nothing);
    case 0x25: return named("SET_LOGGING_ON 25", Route::Nothing);
    case 0x26: return named("GET_TIME_FROM_RTC 26", Route::Nothing);
    case 0x29:
        switch (sub) {
        case 0x00: return named("STOP_DATALOG_SPOOL_MODE 29 00", Route::ReplyData);
        case 0x01: return named("START_DATALOG_SPOOL_MODE_NO_TIMEOUT 29 01", Route::ReplyData);
        case 0x02: return named("START_DATALOG_SPOOL_MODE_WITH_TIMEOUT 29 02", Route::ReplyData);
        // Unlike the unlisted sub-codes of 0x0D, 0x0E and 0xEA, this one yields Dropped instead of
        // Unknown. The label text is the same, so a caller sees the difference only in the
        // outcome.
        default: return {Outcome::Dropped, QString::fromLatin1(kUnnamed), Route::Nothing};
        }
    case 0x2A: return named("START_DATALOG_BLOCK_MODE 2A", Route::Nothing);
    case 0x2B: return named("LOAD_DEFAULTS_TO_SRAM 2B", Route::Nothing);
    case 0x2C: return named("FOUR_BYTE_TICK_POKE 2C", Route::Nothing);
    case 0x2D: return named("COPY_EEPROM_SETUP_TO_SRAM 2D", Route::Nothing);
    case 0x2E: return named("COPY_SRAM_SETUP_TO_EEPROM 2E", Route::Nothing);
    case 0x2F: return named("INITIATE_SRAM_FILL 2F", Route::Nothing);
    default: return unknown();  // 0x27, 0x28
    }
}

// The option-channel functions, shared by channel 3 (0x3_) and channel 5 (0x5_ = 0x3_ + 0x20).
// Their labels end in the code of the channel asked for.
Entry optionChannel(std::uint8_t code, LogLabels labels) {
    // Lookup calls this for high nibbles 3 and 5 alone, so false means channel 5.
    const bool channel3 = (code >> 4) == 0x3;
    const QString hex = UtilityFuncs::FormatHexByte(code);
    // Appends the code as asked for, so 0x31 and 0x51 share one case below but keep distinct
    // labels.
    const auto label = [&](const char* name) { return QString::fromLatin1(name) + QLatin1Char(' ') + hex; };
    // Dropping the high nibble folds both channels together: 0x37 and 0x57 both reach case 0x7.
    switch (code & 0x0F) {
    case 0x1: return named(label("OPTION_1BYTE_PEEK"), Route::ReplyData);
    case 0x2: return named(label("OPTION_3BYTE_PEEK"), Route::ReplyData);
    case 0x3: return named(label("OPTION_1BYTE_POKE"), Route::ReplyData);
    case 0x4: return named(label("OPTION_3BYTE_POKE"), Route::ReplyData);
    case 0x5: return named(label("OPTION_1BYTE_ORING_POKE"), Route::ReplyData);
    case 0x6: return named(label("OPTION_1BYTE_ANDING_POKE"), Route::ReplyData);
    case 0x7: return named(label("OPT_EEPROM_TWO_BYTE_PEEK"), Route::ReplyData);
    case 0x8: return named(label("OPT_EEPROM_TWO_BYTE_POKE"), Route::ReplyData);
    case 0xB: {
        // The IrDA link window names the request without the code behind it.
        const QString name = QStringLiteral("OPT_REQ_") + hex;
        // For 0x3B the IrDA link window gets OPT_REQ_ with the hex once, other logs get it twice.
        // This is the one place where the labels argument changes the result.
        return named(labels == LogLabels::IrDALink ? name : name + QLatin1Char(' ') + hex, Route::ReplyData);
    }
    case 0xC:
        // Named on channel 3 only: 0x3C has an entry, while 0x5C is unknown. The same split holds
        // for 0x3F and 0x5F.
        if (channel3) return named("OPT_TWO_BYTE_PARAM_BLOCK_ACCESS_3C", Route::ReplyData);
        return unknown();
    case 0xF:
        if (channel3) return named("UNKNOWN_IR_COMMAND Response from ZR 3F", Route::Nothing);
        return unknown();
    default: return unknown();  // 0x_0, 0x_9, 0x_A, 0x_D, 0x_E
    }
}

Entry familyE(std::uint8_t code, std::uint8_t sub) {
    switch (code) {
    case 0xE1: return named("RECEIVED_PREDEF_BLOCK E1", Route::PredefBlock);
    case 0xEA:
        switch (sub) {
        case 0x00: return named("SET_IrDA_MODE (Off - secondary) EA 00", Route::ReplyData);
        case 0x01: return named("SET_IrDA_MODE (Auto dial - primary) EA 01", Route::ReplyData);
        case 0x02: return named("SET_IrDA_MODE (Auto answer - primary) EA 02", Route::ReplyData);
        default: return unknown();
        }
    default: return unknown();  // 0xE0, 0xE2-0xE9, 0xEB-0xEF
    }
}

// The four codes whose meaning depends on who answered.
std::optional<Entry> bySource(std::uint8_t code, std::int16_t source) {
    // An empty result means the source doesn't matter for this code, and Lookup goes on to the
    // families.
    if (code != 0x01 && code != 0x03 && code != 0x05 && code != 0x70) return std::nullopt;
    // With a source that is neither actuator nor tool the meaning can't be decided, so the entry
    // is FlagOnly, unnamed and without a route, rather than a guess at one side.
    if (source != kFromActuator && source != kFromTool) {
        return Entry{Outcome::FlagOnly, QString::fromLatin1(kUnnamed), Route::Nothing};
    }
    const bool actuator = source == kFromActuator;
    switch (code) {
    case 0x01:
        // Here the source changes the route as well as the label: the actuator's answer goes out
        // as ReplyWord, the tool's as ReplyData.
        return actuator ? named("TWO_BYTE_PEEK_CONT_REG 01", Route::ReplyWord)
                        : named("EXTRACT_SETTING_TOOL_EEPROM 01", Route::ReplyData);
    case 0x03:
        // Both sides share the route; only the label differs.
        return named(actuator ? "TWO_BYTE_WORD_POKE_CONT_REG 03" : "EXTRACT_DATALOGGER_FROM_ST 03", Route::ReplyData);
    case 0x05:
        return named(actuator ? "TWO_BYTE_WORD_ORING_POKE_CON_REG 05" : "UPLOAD_EEPROM_TO_SETTING_TOOL 05",
                     Route::ReplyData);
    // The test at the top lets four codes through and three have cases above, so default can only
    // be 0x70. A code added to that test needs its own case, or it would be labelled as 0x70.
    default:  // 0x70
        return actuator ? named("EEPROM_TWO_BYTE_PEEK 7X", Route::WordBytes)
                        : named("READ_SETTING_TOOL_FORMAT", Route::ReplyData);
    }
}

}  // namespace

Entry Lookup(std::uint8_t code, std::uint8_t subCode, std::int16_t source, LogLabels labels) {
    // Must come before the switch: family0 has no case for 0x01, 0x03 or 0x05, and the 0x7 branch
    // none for 0x70, so they would end as unknown.
    if (auto e = bySource(code, source)) return *e;
    // The high nibble picks the family: 0x2A gives 2 and goes to family2, which tests the full
    // code again.
    switch (code >> 4) {
    case 0x0: return family0(code, subCode);
    case 0x1: return family1(code);
    case 0x2: return family2(code, subCode);
    case 0x3:
    case 0x5: return optionChannel(code, labels);
    case 0x7:
        // Takes the same entry whatever the source, unlike its neighbour 0x70.
        if (code == 0x71) return named("READ_SETTING_TOOL_DATA_TABLE", Route::ReplyData);
        return unknown();  // 0x72-0x7F (0x70 is resolved by source)
    // Families in which every code has the one label; the low nibble carries address bits.
    case 0x8: return named("EEPROM_TWO_BYTE_POKE_AND_READ 8X", Route::ReplyData);
    case 0xA: return named("USER_RAM_3_BYTE_PEEK AX", Route::ReplyData);
    case 0xB: return named("USER_RAM_3_BYTE_POKE BX", Route::ReplyData);
    case 0xC: return named("USER_RAM_1_BYTE_POKE CX", Route::ReplyData);
    case 0xD: return named("USER_RAM_3_BYTE_POKE_WITHOUT_EEPROM DX", Route::ReplyData);
    case 0xE: return familyE(code, subCode);
    case 0xF: return named("LCST_ANY_COMMAND FX", Route::ReplyData4);
    default: return unknown();  // 0x4_, 0x6_, 0x9_
    }
}

QString Label(std::uint8_t code, std::uint8_t subCode, std::int16_t source, LogLabels labels) {
    // Outcome and route are lost here, so unknown, dropped and flag-only codes all come back as
    // the kUnnamed text. Callers that must treat them differently need Lookup.
    return Lookup(code, subCode, source, labels).label;
}

QString StatusText(std::uint8_t status) {
    const char* text = nullptr;
    switch (status) {
    // The good status returns an empty string without the prefix, so a caller can test for
    // emptiness to see whether there is an error to show.
    case 0x59: return {};
    case 0x23: text = "Checksum error"; break;
    case 0x2A: text = "Invalid function"; break;
    case 0x3F: text = "Non-specific error"; break;
    case 0x45: text = "EEPROM error"; break;
    case 0x24: text = "Header error"; break;
    case 0x54: text = "Async timeout error"; break;
    case 0x25: text = "Async comms error"; break;
    // Keeps text from staying null for a status not listed, since each path to the return below
    // needs it. Status 0x23, for example, reads "ZR reports: Checksum error".
    default: text = "Code unknown"; break;
    }
    return QStringLiteral("ZR reports: ") + QString::fromLatin1(text);
}

}  // namespace FunctionCodes
