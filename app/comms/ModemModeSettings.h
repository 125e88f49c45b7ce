#pragma once
#include <QString>
#include <cstdint>

// What the actuator modem set-up dialog remembers on this PC, in the "Comms" section of the
// settings store (shared with the serial link window). Every value is stored as text.
namespace ModemModeSettings {

inline constexpr char kSection[] = "Comms";
inline constexpr char kModeKey[] = "ZRModemMode";
inline constexpr char kPhoneNumberKey[] = "ZRModemPhoneNumber";
inline constexpr char kInitStringKey[] = "ZRModemInitString";
inline constexpr char kIrDAStringKey[] = "ZRModemIrDAString";
inline constexpr char kTimeoutKey[] = "ZRModemTimeout";

// Modes of the actuator's modem: byte 6 of the 0xEA request.
inline constexpr std::int16_t kModeOff = 0;
inline constexpr std::int16_t kModeAutoDial = 1;
inline constexpr std::int16_t kModeAutoAnswer = 2;

inline constexpr std::int16_t kDefaultMode = kModeOff;
inline constexpr char kDefaultInitString[] = "ATS0=1X4V1M0E1";
inline constexpr char kDefaultIrDAString[] = "Ericsson I 888 WORLD";
inline constexpr int kTimeoutMinutesMax = 255;  // the disable time's scroll range is 0 to 255
inline constexpr int kDefaultTimeout = 0;

// The stored values, with the defaults for those never stored.
struct Values {
    std::int16_t mode = kDefaultMode;
    QString phoneNumber;
    QString initString = QString::fromLatin1(kDefaultInitString);
    QString irdaString = QString::fromLatin1(kDefaultIrDAString);
    int timeoutMinutes = kDefaultTimeout;
};

// Reads every value. A stored mode or disable time that is not a whole number within its range
// (0 to 2, 0 to 255) reads as its default, so a damaged store can neither select a mode the
// dialog has no option for nor send one the actuator refuses.
Values Load();
// The stored mode alone, by the same rule.
std::int16_t LoadMode();

// The mode is written on its own, the moment it is chosen.
bool SaveMode(std::int16_t mode);
// The dial number, initialisation string, device ID and disable time, in that order; the mode
// is left alone (choosing it already wrote it).
bool SaveStrings(const Values& values);

}  // namespace ModemModeSettings
