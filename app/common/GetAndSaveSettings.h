#pragma once
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

// Settings held beside the settings record (the open-limit count, the password and the torque
// profile bytes), and the report image with the option card code that the configuration report
// reads.
namespace GetAndSaveSettings {

// Raw 24-bit open-limit count of image 324-326; the closed limit is ClosedLimitCount and
// CountsPerTurn counts are one output turn.
inline constexpr double ClosedLimitCount = 0x1A0000;
inline constexpr double CountsPerTurn = 48;
extern double TurnsCount;
extern std::uint8_t ActuatorPassword;  // image kActuatorPasswordIndex
inline constexpr int kActuatorPasswordIndex = 328;

// Torque profile coefficients (two's complement) and stall areas, image 262-269.
extern std::int8_t ProfileOpenQuadratic;
extern std::int8_t ProfileOpenLinear;
extern std::int8_t ProfileOpenConstant;
extern std::uint8_t ProfileOpenStall;
extern std::int8_t ProfileCloseQuadratic;
extern std::int8_t ProfileCloseLinear;
extern std::int8_t ProfileCloseConstant;
extern std::uint8_t ProfileCloseStall;
// The torque bytes read a second time: bits 0-6 minimum level %, bit 7 profiling on. Unpacked
// from 299 (open) and 298 (close); never packed, those bytes come from OPTor and CLTor.
extern std::uint8_t ProfileOpenMinimum;
extern std::uint8_t ProfileCloseMinimum;

// True once a configuration is held in the image and the settings variables: after a good
// fetch or configuration-file load; cleared at log-in and log-out.
extern bool SettingsLoaded;

// A configuration file re-read for the configuration report: bytes 0..511 have the layout of the
// configuration image; a region line that runs past 511 goes on into the spare bytes.
inline constexpr int kReportImageSize = 1001;
extern std::array<std::uint8_t, kReportImageSize> ReportImage;

// The option card that the report file holds: -1 none, 2 DeviceNet, 3 analogue positioner,
// 4 the part-turn module alone, 5 Modbus, 6 two-wire network, 7 Profibus, 10 Vesk option.
// A part-turn module beside a card does not change the card's code: it is told by
// ReportHasZRTModule, so every combination stays distinct.
extern std::int16_t OptionCardType;
extern bool ReportHasZRTModule;  // the report file has a "ZRT_5" line

// The texts a configuration fetch takes from the image.
// Identification texts of the eight "ID_" regions (image 12 + 16 k), each its 16 bytes and ".".
extern std::array<QString, 8> IdCodes;
// User notes: image 140-187 and ".".
extern QString UserNotes;
// Manufacturing data (nameplate text): image 188 up to the first 0xFF, at most to 253, and ".";
// "..." after FetchActuatorConfig and "[NO DATA FOUND]" after FetchEEPROMStrings when empty.
extern QString ManufacturingData;

// What each text above was made from, set with the texts by every fetch or configuration-file
// load: the bytes of its area in the image (16, 48 and 66 bytes) and the text as first made. A
// text that still equals its `text` has not been changed since, and can go back to the actuator
// as exactly the bytes it was read from.
struct TextAreaRead {
    QString text;
    QByteArray bytes;
};
extern std::array<TextAreaRead, 8> IdCodesRead;
extern TextAreaRead UserNotesRead;
extern TextAreaRead ManufacturingRead;

void resetFetchedTexts();

void reset();

}  // namespace GetAndSaveSettings
