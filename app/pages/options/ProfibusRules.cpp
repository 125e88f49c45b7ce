/*
 * Translates the Profibus card page's register values into list choices, lamp texts and prompts,
 * and turns the page's choices back into register bytes. The functions work on their arguments and
 * constant tables alone, so they can be called in any order. The two register 55 functions change
 * one bit of the byte they are given, so the caller needs the card's present value first. For a
 * position command, DemandText makes the percentage that CommandText puts into its messages, while
 * CommandCode gives the command's number.
 */
#include "app/pages/options/ProfibusRules.h"

#include <QLocale>

namespace ProfibusRules {

// The order of the items is the index that LossIndexForCode returns and LossCodeForIndex takes, so
// the three must change together.
QStringList LossItems() {
    return {QStringLiteral("Feature Inhibit"), QStringLiteral("Stay Put on loss of Set-Point Signal"),
            QStringLiteral("Move Valve to close position"), QStringLiteral("Move Valve to open position"),
            QStringLiteral("Move to Defined Position")};
}

int LossIndexForCode(std::uint8_t code) {
    if ((code & 1) == 0) return 0;
    // Indexed by bits 1-2 of the code: 5 is binary 101, so the action is 2 and the list index 1.
    // Higher bits are ignored.
    static constexpr int kIndexByAction[4] = {3, 2, 1, 4};
    return kIndexByAction[(code >> 1) & 3];
}

std::uint8_t LossCodeForIndex(int index) {
    static constexpr std::uint8_t kCodes[5] = {0, 5, 3, 1, 7};
    // An index outside the list, such as the -1 of a list with no selection, gives 0, the code of
    // Feature Inhibit.
    return index >= 0 && index < 5 ? kCodes[index] : 0;
}

std::vector<OptionCardWrites::WriteStep> SendSteps() {
    std::vector<OptionCardWrites::WriteStep> steps;
    // The steps keep the order of this list. Register 55 is not among them because two separate
    // settings share it as bits.
    for (const int r : {58, 57, 53, 50, 51, 52, 56, 49}) steps.push_back(OptionCardWrites::WriteStep::Register(r));
    return steps;
}

namespace {
// The casts are needed because the bit operators work on int. Setting bit 1 of 5 gives 7, and
// clearing bit 0 of 7 gives 6.
std::uint8_t withBit(std::uint8_t flags, int bit, bool set) {
    const auto mask = std::uint8_t(1u << bit);
    return set ? std::uint8_t(flags | mask) : std::uint8_t(flags & ~mask);
}
}  // namespace

std::uint8_t WithSecondChannel(std::uint8_t flags, bool second) { return withBit(flags, kChannelBit, second); }

std::uint8_t WithAddressChange(std::uint8_t flags, bool enabled) { return withBit(flags, kAddressChangeBit, enabled); }

QString ChangeWarningText() {
    return QStringLiteral(
        "Warning - Changes to this setting will not take effect until after actuator has been powered off and on");
}

QString SendQuestion() {
    return QStringLiteral(
        "This Operation will update the ZR actuator configuration with these settings. Note that if changing the "
        "Actuator Address, the Actuator must be in Local and also will only change successfully if not "
        "communicating over the Profibus highway - Continue?");
}

QString StatusLampName(int k) {
    static const char* const names[24] = {
        "Centre Column Moving", "Close Limit Switch", "Open Limit Switch", "Thermostat",
        "Monitor Relay", "Local Control", "Remote Control", "Battery Low",
        "Moving Clockwise", "Moving Anti-Clockwise", "Stop by Interrupter Timer", "Motion Inhibit Timer on",
        "Open Interlock", "Close Interlock", "Not Used", "Error Flag",
        "S1 Contact", "S2 Contact", "S3 Contact", "S4 Contact",
        "Aux Maintain Input", "Aux Close Input", "Aux Open Input", "Aux ESD Input"};
    // The remainder keeps k inside the table only while k is not negative.
    return QString::fromLatin1(names[k % 24]);
}

QString ErrorLampName(int k) {
    static const char* const names[8] = {"EEPROM timeout error", "Checksum no.1 error", "Checksum no.2 error",
                                         "Checksum no.3 error (control inhibit)", "Watchdog recovery",
                                         "Main Board interface (SK6) error", "PWMCPT (position feedback) error",
                                         "Checksum number 4 error"};
    return QString::fromLatin1(names[k & 7]);
}

QString WarningLampName(int k) {
    static const char* const names[8] = {"Datalogger I/F (SK8) Error", "Remote I/O Board I/F  (SK4,5,7)",
                                         "Relay Drive from Modbus Module", "Positioner Moving Actuator",
                                         "RS485 ESD command received", "AUX Control input active",
                                         "Channel selected", "Slave Address change"};
    return QString::fromLatin1(names[k & 7]);
}

// Unseen lamps still have entries in StatusLampName, so the lamps after them keep their numbers:
// 20 is Aux Maintain Input.
bool StatusLampShown(int k) { return k != 14 && (k < 16 || k > 19); }

MonitorRules::Lamp WarningLamp(int k, bool set) {
    using MonitorRules::kLampGreen;
    using MonitorRules::kLampRed;
    // Each pair holds the text for a clear bit first, then for a set bit.
    static const char* const texts[8][2] = {{"Not Fitted", "Fitted"}, {"Not Fitted", "Fitted"}, {"No", "Yes"},
                                            {"No", "Yes"},           {"No", "Yes"},           {"Off", "Active"},
                                            {"1", "2"},              {"Disabled", "Enabled"}};
    const QString text = QString::fromLatin1(texts[k & 7][set ? 1 : 0]);
    // The channel lamp is green either way.
    if ((k & 7) == 6) return {text, kLampGreen};
    // Red marks a set bit, not necessarily a fault: lamp 7 shows "Enabled" in red.
    return {text, set ? kLampRed : kLampGreen};
}

// The result has no percent sign because CommandText adds it. A slider value of 255 gives 100.0,
// with the user's decimal separator.
QString DemandText(int sliderValue) { return QLocale().toString(sliderValue / 2.55, 'f', 1); }

// Only the position command uses d: "49.8" ends its first line with "POSITION of 49.8%".
TestCommandText CommandText(TestCommand command, const QString& d) {
    switch (command) {
    case TestCommand::Stop:
        return {QStringLiteral("STOP Actuator?"), QStringLiteral("You are about STOP the actuator!"),
                QStringLiteral("ZR Stop Commanded")};
    case TestCommand::Close:
        return {QStringLiteral("CLOSE Actuator?"), QStringLiteral("You are about to CLOSE the actuator!"),
                QStringLiteral("ZR CLOSE Commanded")};
    case TestCommand::Open:
        return {QStringLiteral("OPEN Actuator?"), QStringLiteral("You are about OPEN the actuator!"),
                QStringLiteral("ZR OPEN Commanded")};
    case TestCommand::Esd:
        return {QStringLiteral("ESD Actuator?"), QStringLiteral("You are about to operate ESD on the actuator!"),
                QStringLiteral("ZR ESD Commanded")};
    case TestCommand::Position:
        return {QStringLiteral("Position Actuator?"),
                QStringLiteral("You are about to demand a POSITION of ") + d + QLatin1Char('%'),
                QStringLiteral("ZR Position of ") + d + QStringLiteral("% Demanded")};
    }
    // Reached only by a value that is none of the enumerators; the three texts are then empty.
    return {};
}

// The number is the enumerator's place in TestCommand, so reordering that enum would change the
// command codes.
std::uint8_t CommandCode(TestCommand command) { return std::uint8_t(command); }

}  // namespace ProfibusRules
