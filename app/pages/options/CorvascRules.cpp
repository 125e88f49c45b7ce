/*
 * Turns the card's held values into what the page shows, and the page's control positions back
 * into the bytes that are stored. On a fill, ShowError decides whether a held value can be shown,
 * and the label functions word the slider positions. On the way back, Collect writes the settings,
 * and SendSteps lists the registers to write in order. The functions keep no state, so the page
 * may call them in any order. The limits are shared: the inhibit thresholds in the labels and in
 * Collect have to agree, and the address limit serves both ShowError and the address boxes.
 */
#include "app/pages/options/CorvascRules.h"

#include <QLocale>
#include <cmath>

#include "app/common/UtilityFuncs.h"
#include "app/pages/options/OptionPageRules.h"

namespace CorvascRules {

namespace {
QString withUnit(int v, const char* unit) { return QString::number(v) + QLatin1String(unit); }
const QString kInhibit = QStringLiteral("Inhibit");

}  // namespace

// The position in this list is the code itself: Collect stores the chosen index unchanged, so
// index 3 ("1200") is stored as 3. Reordering the entries would change the meaning of codes
// already held.
QStringList BaudItems() {
    return {QStringLiteral("110"), QStringLiteral("300"), QStringLiteral("600"), QStringLiteral("1200"),
            QStringLiteral("2400")};
}

QString LowHighText(int v) { return withUnit(v, "%"); }
QString TenthsText(int v) { return OptionPageRules::TenthsPercentText(v); }
QString MotionInhibitText(int v) { return withUnit(v, "s"); }
QString TravelTimeText(int v) { return withUnit(v, "s"); }

// Only the two ends of the byte range have words; 1 to 254 appear as the bare number without a
// unit.
QString TorqueFilterText(int v) {
    if (v == 0) return QStringLiteral("None");
    if (v == 255) return QStringLiteral("Max");
    return QString::number(v);
}

// The slider runs in 255ths, not in percent: 51 gives 51 x 100 / 255 = 20.0%. The decimal sign
// follows the default locale. The threshold of 4 matches Collect, which stores 0 for the same
// positions.
QString PositionDeviationText(int v) {
    if (v <= 4) return kInhibit;
    return QLocale().toString(v * 100.0 / 255.0, 'f', 1) + QLatin1Char('%');
}
QString PositionUpdateText(int v) { return v <= 9 ? kInhibit : withUnit(v, "s"); }
QString TorqueDeviationText(int v) { return v <= 4 ? kInhibit : TenthsText(v); }
QString TorqueUpdateText(int v) { return v <= 4 ? kInhibit : withUnit(v, "min"); }

// Both helpers test only the upper end, so a negative value passes them. A result with text means
// the value is refused; nullopt means its control can show it.
std::optional<QString> ShowError(Field field, int value) {
    const auto above = [value](int max, const char* text) -> std::optional<QString> {
        if (value <= max) return std::nullopt;
        return QString::fromLatin1(text);
    };
    // A value that came from a single byte cannot fail this test; only a wider one can. Unlike the
    // fixed texts, the message ends with the refused number, as in "value: 300".
    const auto sliderByte = [value](const char* text) -> std::optional<QString> {
        if (value <= 255) return std::nullopt;
        return QString::fromLatin1(text) + QString::number(value);
    };
    switch (field) {
    case Field::LowSetPoint:
        return above(100, "Error 2231 - Invalid Lower Set Point (> 100%)");
    case Field::HighSetPoint:
        return above(100, "Error 2232 - Invalid Upper Set Point (> 100%)");
    case Field::MotionInhibit:
        // Only times below the slider's 2 s are refused; 100-255 are shown.
        if (value >= 2) return std::nullopt;
        return QStringLiteral("Error 2233 - Invalid Motion Inhibit Time (< 2s or > 99 s)");
    case Field::Address:
        return above(kAddressMax, "Error 2234 - Invalid Network Address (> 240)");
    case Field::BaudCode:
        return above(kBaudCodeMax, "Error 2235 - Invalid Baud Rate");
    case Field::TorqueFilter:
        return sliderByte("Error 2238 - Invalid Torque filter value: ");
    case Field::Hysteresis:
        return sliderByte("Error 2239 - Invalid Hysteresis value: ");
    case Field::PositionDeviation:
        return sliderByte("Error 2239 - Invalid position deviation value: ");
    case Field::PositionUpdateTime:
        return sliderByte("Error 22391 - Invalid position update value: ");
    case Field::TorqueDeviation:
        return sliderByte("Error 22392 - Invalid torque deviation value: ");
    case Field::TorqueUpdateTime:
        return sliderByte("Error 22393 - Invalid torque update value: ");
    // The high byte alone can rule a time out: 4 x 256 = 1024 is already past 1000. A high byte of
    // 3 still allows up to 1023, so the joined time needs its own check below.
    case Field::TravelTimeHighByte:
        return above(3, "Error 22394 - Invalid Valve Travel Timer value: ");
    case Field::TravelTime:
        return above(kTravelTimeMax, "Error 2236 - Invalid Valve Travel Time (>1000s)");
    }
    return std::nullopt;
}

QString FieldName(Field field) {
    switch (field) {
    case Field::LowSetPoint: return QStringLiteral("Low-Point");
    case Field::HighSetPoint: return QStringLiteral("High-Point");
    case Field::MotionInhibit: return QStringLiteral("Motion Inhibit Timer");
    case Field::Address: return QStringLiteral("Address");
    case Field::BaudCode: return QStringLiteral("Baud Rate");
    case Field::TorqueFilter: return QStringLiteral("Torque Filter");
    case Field::Hysteresis: return QStringLiteral("Hysteresis");
    case Field::PositionDeviation: return QStringLiteral("Position Deviation");
    case Field::PositionUpdateTime: return QStringLiteral("Position Update Time");
    case Field::TorqueDeviation: return QStringLiteral("Torque Deviation");
    case Field::TorqueUpdateTime: return QStringLiteral("Torque Update Time");
    // Both travel time checks concern one setting, so they leave the switch and share the name
    // returned after it.
    case Field::TravelTimeHighByte:
    case Field::TravelTime: break;
    }
    return QStringLiteral("Valve Travel Timer");
}

int JoinTravelTime(std::uint8_t high, std::uint8_t low) { return high * 256 + low; }

// The low byte comes first here, whereas JoinTravelTime takes the high byte first. 1000 is 0x03E8
// and gives {232, 3}; JoinTravelTime(3, 232) returns 3 x 256 + 232 = 1000.
std::array<std::uint8_t, 2> SplitTravelTime(int seconds) {
    return {std::uint8_t(seconds & 0xFF), std::uint8_t((seconds & 0xFF00) / 256)};
}

// Nothing is range-checked here: the cast keeps the low eight bits, so 256 would be stored as 0.
// The controls must already hold values within their limits.
void Collect(const Controls& c, OptionCardSettings& s) {
    const auto byte = [](int v) { return std::uint8_t(v); };
    // Positions 1-4 (1-9 for the update time) stand for "Inhibit" and store 0.
    const auto inhibitBelow = [byte](int v, int first) { return v < first ? std::uint8_t(0) : byte(v); };
    s.CorvascLowSetPoint = byte(c.lowSet);
    s.CorvascHighSetPoint = byte(c.highSet);
    s.CorvascDeadband = byte(c.deadband);
    s.CorvascMotionInhibit = byte(c.motionInhibit);
    s.CorvascAddress = byte(c.address);
    s.CorvascBaudCode = byte(c.baudIndex);
    s.CorvascTorqueFilter = byte(c.torqueFilter);
    s.CorvascHysteresis = byte(c.hysteresis);
    s.CorvascPositionDeviation = inhibitBelow(c.positionDeviation, 5);
    s.CorvascPositionUpdateTime = inhibitBelow(c.positionUpdate, 10);
    s.CorvascTorqueDeviation = inhibitBelow(c.torqueDeviation, 5);
    s.CorvascTorqueUpdateTime = inhibitBelow(c.torqueUpdate, 5);
    s.CorvascTravelTimeBytes = SplitTravelTime(c.travelTime);
}

NumberEntry::Rule AddressRule() { return NumberEntry::WholeRule(QStringLiteral("Address"), 0, kAddressMax); }

NumberEntry::Rule AddressHexRule() { return NumberEntry::HexRule(QStringLiteral("Address (hex)"), 0, kAddressMax); }

std::vector<OptionCardWrites::WriteStep> SendSteps() {
    std::vector<OptionCardWrites::WriteStep> steps;
    for (const int r : {50, 51, 52, 53, 54, 55, 56, 67, 68, 112, 113, 117, 118, 158, 159})
        steps.push_back(OptionCardWrites::WriteStep::Register(r));
    return steps;
}

// The table is indexed by bit number, so its order must stay. The mask keeps the index within the
// sixteen names; bit 16 would give the name of bit 0.
QString AlarmLampName(int bit) {
    static const char* const names[16] = {
        "Memory Fail",   "Unused",           "Control not available", "Power on reset",
        "Watchdog Reset", "Monitor Relay",   "Thermostat",            "Local Stop",
        "Stop/Start Fail", "Valve Obstructed", "Valve Jammed",        "Auxiliary I/P Override",
        "Travel Time Exceeded", "Unused",    "Manual Operation",      "Motor running at EOT"};
    return QString::fromLatin1(names[bit & 15]);
}

// Names are in bit order, not screen order: kStatusLampOrder puts bit 8 third from the top, so
// input #3 follows #2 there.
QString StatusLampName(int bit) {
    static const char* const names[16] = {
        "Auxilliary Input #1", "Auxilliary Input #2", "Open Limit Switch",    "Closed Limit Switch",
        "Stop (between limits)", "Motor Running",     "Motor Running Open",   "Motor Running Closed",
        "Auxilliary Input #3", "Auxilliary Input #4", "Loopback ON",          "Unused",
        "Unused",              "Battery",             "Unused",               "Unused"};
    return QString::fromLatin1(names[bit & 15]);
}

}  // namespace CorvascRules
