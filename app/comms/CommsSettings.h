#pragma once
#include <QString>
#include <cstdint>

// The serial link window's stored settings: section "Comms" of the settings store, twelve keys,
// every value decimal text (check boxes as 0 or 1). The window copies its controls and the comms
// variables into a CommsSettings and back; the store's rules are here.
namespace CommsSettings {

inline const QString kSection = QStringLiteral("Comms");
inline const QString kDefaultModemInit = QStringLiteral("ATE0V1X4M0S0=1");
inline const QString kDefaultModemHangup = QStringLiteral(",+++,ATH0");

struct Values {
    QString phoneNumber;      // "PhoneNumber": the dial command (txtPhoneNumber, DialString)
    QString modemInit;        // "ModemInit"
    QString modemHangup;      // "ModemHangup"
    bool redial = false;      // "Redial"
    bool initialiseModem = true;  // "initialiseModem"
    bool longMessages = true;     // "LongMessageDisplay"
    bool showTime = true;         // "TimeDisplay"
    bool debug = false;           // "Debug"
    std::int16_t interByteGap = 50;       // "Interbytegap"
    std::int16_t blockInterByteGap = 400; // "Blockinterbytegap"
    std::int16_t retries = 3;             // "Retries"
    std::int16_t timeout = 300;           // "Timeout", in 20 ms steps
};

// Reads the twelve keys. A key that is absent keeps the value in `current`, except the two modem
// strings (their defaults above) and "Timeout" (300). A stored value that is not a number, or
// not a 16-bit one, counts as absent rather than being read as garbage.
Values Load(const Values& current);
// Writes all twelve keys, in the same order.
bool Save(const Values& values);

// The comms variables' fix-up at every load and activation of the window: a time-out, gap or
// retry count below 1 takes its default (300, 50, 400, 3).
void FixUpCommsVariables();

// txtComtime: the time-out of `steps` 20 ms steps in seconds, "0.00" (300 -> "6.00").
QString TimeoutSecondsText(int steps);

}  // namespace CommsSettings
