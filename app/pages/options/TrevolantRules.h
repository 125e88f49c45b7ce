#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "app/common/OptionDefs.h"

// The analogue positioner ("Trevolant") card page's rules: its lists and codes, the value labels,
// the texts of "Set Now", the values the page remembers from one load to the next, and what its
// live monitor shows of the card's registers.
namespace TrevolantRules {

// --- Registers and the actuator memory byte the page writes ---

inline constexpr int kInputConfigRegister = 48;  // bit 0 voltage, bits 1-2 range index
inline constexpr int kLossActionRegister = 49;   // bits 0-2 the loss-action code
inline constexpr int kLowSetPointRegister = 50;
inline constexpr int kHighSetPointRegister = 51;
inline constexpr int kDeadbandRegister = 52;
inline constexpr int kMotionInhibitRegister = 53;
inline constexpr int kFeedbackAddress = 61;  // actuator memory; bit 6 set: an increasing set point opens
inline constexpr int kFeedbackBit = 6;
// The feedback sense lives in the actuator's configuration byte Konfig (memory 61, which the image
// keeps too): bit 6 set when an increasing set point opens the valve.
bool FeedbackOpens(std::uint8_t konfig);
std::uint8_t WithFeedback(std::uint8_t konfig, bool opening);

// --- Lists ---

// "5 mA range", "10 mA range", "20 mA range" for "I"; the same in V for "V"; empty for any other.
QStringList RangeItems(const QString& kind);
inline constexpr int kRangeDefaultIndex = 2;
// The range list's index from register 48 (bits 1 and 2); nothing for both bits set, which no
// range has.
std::optional<int> RangeIndex(std::uint8_t inputConfig);

// The four loss actions in list order, and their codes 0, 5, 3, 1.
QStringList LossItems();
// The list index of a code (bits 0-2 of register 49): 1 gives 3, 3 gives 2, 5 gives 1, any other 0.
int LossIndexForCode(std::uint8_t code);
// The code of a list index; 0 when no item is selected.
std::uint8_t LossCodeForIndex(int index);

// The bits Send Settings writes, one at a time, in order: register 48 bits 0-2 and register 49
// bits 0-2. Bits 3-7 of both registers are never written.
struct BitWrite {
    int reg;
    int bit;
    bool set;
};
struct SentBits {
    BitWrite writes[6];
};
SentBits BitsToSend(bool voltage, int rangeIndex, int lossIndex);

// --- What the page files ---

// The card's values as the page's controls show them. A value left empty is one the page's fill
// could not show (its control still shows an earlier value): it stays as the settings hold it.
struct ShownValues {
    bool voltage = false;           // "Voltage V" chosen: register 48 bit 0
    std::optional<int> rangeIndex;  // register 48 bits 1-2; the list's index (none selected: 0)
    int lossIndex = -1;             // register 49 bits 0-2; the list's index (none selected: code 0)
    std::optional<int> lowSetPoint;
    std::optional<int> highSetPoint;
    std::optional<int> deadband;
    std::optional<int> motionInhibit;
    bool opening = false;  // "Valve Opening" chosen: bit 6 of the card's copy of memory 61
};
// Puts the shown values into the card's settings: the feedback bit of memory 61 as read with the
// card, registers 48 and 49 take the bits Send writes (BitsToSend) and keep their other bits;
// registers 50 to 53 take the values shown.
void PutShown(const ShownValues& shown, OptionCardSettings& s);

// --- Value labels ---

QString SetPointText(int value);  // 0 "Closed", 1-99 "35%", 100 "Open"
QString DeadbandText(int tenths);  // 25 -> "2.5%"
QString MotionInhibitText(int seconds);  // 5 -> "5 s"
QString ProportionalText(int value);  // -125 -> "-12.5"
QString IntegralText(int value);      // 0 "Off", 5000 -> "500.0 s"
QString DerivativeText(int value);    // 0 or below "Off", 150 -> "1.50%"

// --- Set Now ---

// The valve position a set point stands for: "'Fully Closed'", "'35% Open'", "'Fully Open'".
QString PositionText(int value);
struct SetNowTexts {
    QString question;
    QString title;
    QString failure;  // the message box when the card does not take the value
};
SetNowTexts SetNowQuestion(bool high, int value);

// --- What the page remembers between loads ---

// The page's values taken when its window is unloaded and put back when it is loaded again in
// the same run (after a log-out unloaded it).
struct TrevolantSession {
    QString feedbackSense;  // "Opening" or "Closing"
    QString inputType;      // "I" or "V"
    std::int16_t rangeIndex = 0;
    std::int32_t lowSetPoint = 0;
    std::int32_t highSetPoint = 0;
    std::int32_t deadband = 0;
    std::int32_t motionInhibit = 0;
    std::uint8_t lossCode = 0;
    std::int16_t pidEnable = 0;
    std::int32_t proportional = 0;
    std::int32_t integral = 0;
    std::int32_t derivative = 0;
    bool operator==(const TrevolantSession&) const = default;
};
// A field outside its valid values takes its stand-in: "Closing", "I", range 2, low 0, high 100,
// deadband 50, motion inhibit 5, loss code 0, PID off, P 0, I 500, D 500.
void ValidateTrevolantSession(TrevolantSession& session);
// The remembered values of this run (all empty or zero at its start).
TrevolantSession& RememberedSession();

// --- Monitor ---

inline constexpr int kStatusRegister = 96;
inline constexpr int kSignalLostRegister = 66;
// The poll's reads in order: one-byte reads of 96 and 66, then three-byte reads.
inline constexpr int kThreeByteReads[] = {49, 52, 26, 28, 42, 36};

// A pair of registers (low, high) in tenths of a percent: above 100 % gives 100, bit 7 of the
// high byte set gives 0.
double TenthsPairToPercent(std::uint8_t low, std::uint8_t high);
// A difference of two percentages with one decimal and "%": -2.5 -> "-2.5%".
QString DifferenceText(double percent);

// The status texts from register 96 (and 66 for the input).
QString OperateModeText(std::uint8_t status);  // "Hand" / "Auto"
QString MotionInhibitStatusText(std::uint8_t status);  // "Active" / "Inactive"
QString RequestText(std::uint8_t status);  // "Open", "Close", "Hold", "Error!"
// "In Range" while the signal is there; when lost, the first of status bits 3, 4, 5 set:
// "Lost - Hold", "Lost - Low", "Lost - High"; lost with none of them: nothing (the label stays).
std::optional<QString> InputText(std::uint8_t status, std::uint8_t signalLost);

}  // namespace TrevolantRules
