#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "app/common/ClockSyncRecord.h"
#include "app/common/SpoolDefs.h"

// What the event monitor shows for one status record: plain functions from the record (and the
// few page and session values they need) to the texts, colours and states of the indicators.
// The page's panels (StatusPanels) and the virtual display (frmLCD) only draw what these give.
namespace StatusDisplay {

// The indicator colours, as 0xRRGGBB.
enum class Lamp : std::uint32_t {
    Yellow = 0xFFFF00,
    PaleYellow = 0xFFFFC0,
    Red = 0xFF0000,
    Green = 0x00FF00,
    Grey = 0x808080,
    Orange = 0xFF8000,
};

// A label that shows a state by its caption and back colour.
struct Indicator {
    QString caption;
    Lamp colour = Lamp::Grey;
    bool operator==(const Indicator&) const = default;
};

// --- Position and torque ---

// The valve position label. With the full-stroke count known (no byte of it a blank, 32) and a
// span above zero, the position worked out from the encoder count is shown ("60.0%") when it
// lies in 0-100 % and within 1 % of the position byte; otherwise the byte (" 45%").
// A full-stroke count with no span beyond the encoder's base count shows the byte.
QString PositionText(std::uint8_t positionByte, const std::array<std::uint8_t, 3>& encoderCount,
                     const std::array<std::uint8_t, 3>& fullStrokeCount);
// A percentage byte as the labels show it: " 45%".
QString PercentText(std::uint8_t value);
// The height of a bar's cover that hides the part above `value` on a scale of 0 to `scale`
// (100 for the position, 120 for the torque): 0 above the scale, else
// fullHeight x (scale - value) / scale rounded half to even.
int CoverHeight(int fullHeight, int value, int scale);

// --- Status bits ---

// The signal of status bit n (0-39) of the record: bit n mod 8 of status byte n div 8.
bool StatusBit(const SpoolRecord& r, int n);

// The push-button inputs, drawn as contacts; a bit set means the contact is open.
enum Contact { RemoteOpen, RemoteMaintain, RemoteClose, Esd, LocalOpen, LocalClose, kContactCount };
// The selector inputs, drawn as switches in a coloured frame; a bit set means the switch is open
// (frame pale yellow), a bit clear that it is made (frame yellow).
enum Switch { LocalSelected, RemoteSelected, LocalStop, OpenInterlock, CloseInterlock, MonitorRelay, kSwitchCount };

// The labels of the status lamps, by the page's label index (lblStatMon).
struct StatusLabel {
    int index;
    Indicator indicator;
};

struct StatusLamps {
    std::array<bool, kContactCount> contactClosed{};
    std::array<bool, kSwitchCount> switchMade{};
    bool batteryLow = false;  // battery body red and its charge bar hidden
    std::array<StatusLabel, 12> labels{};
    // The label of a given page index; nullptr when the lamps do not set it.
    const Indicator* label(int index) const;
};
StatusLamps MapStatusLamps(const SpoolRecord& r);

// The three alarm labels (lblAlarm 2, 3, 4) from the fault bits 32-34.
std::array<Indicator, 3> MapAlarms(const SpoolRecord& r);

// --- Relays ---

// One indication relay: the contact is made (lamp yellow) when its bit and its normally-closed
// setting differ; the arm shows the relay's bit (0 at rest, 1 energised).
struct RelayState {
    bool made = false;
    int arm = 0;
    bool operator==(const RelayState&) const = default;
};
RelayState MapRelay(bool relayBit, bool normallyClosed);
std::array<RelayState, 8> MapRelays(std::uint8_t relayStatus, const std::array<std::uint8_t, 8>& relaySettings);
// A relay's trip-on text: "Unrecognised Setting!" for an index above 30, else its trigger text
// (with the later generations' remapping of three indices).
QString RelayTripText(std::uint8_t relaySetting);

// --- Remote source, temperature ---

// The remote-control source from bits 12 and 11 of the control configuration word.
QString RemoteSourceText(std::uint32_t controlConfiguration);

// Where a record comes from, for the temperature and time rules.
enum class RecordKind {
    Live,         // the live stream
    SpoolFile,    // a record of a loaded spool file
    DatalogEvent, // an event of a loaded data-log file
};
// The temperature label ("030 C", "-005 C").
QString TemperatureText(const SpoolRecord& r, int softwareType, RecordKind kind);

// --- Time ---

// The record's counter: ClockCount1 x 256 + ClockCount0.
double SpoolCount(const SpoolRecord& r);

// A data-log event's time in seconds: its 32-bit clock count scaled as the data logger counts
// (count / 4, times 32000 / 32768 for software types 3 and lower), as whole seconds and a
// fraction; a fraction above 0.9949999 counts as the next whole second.
struct EventSeconds {
    double whole = 0;
    double fraction = 0;
};
EventSeconds DatalogEventSeconds(const SpoolRecord& r, int softwareType);

// What the time label and the debug box show for a record.
struct TimeTexts {
    std::optional<QString> time;  // no value: the label keeps its text
    QString debug;                // data-log events only
};
// markTime 0: no mark. syncSeconds, rtcSeconds: the loaded data-log file's header values.
TimeTexts EventTimeText(const SpoolRecord& r, RecordKind kind, const ClockSyncRecord& clockSync, double markTime,
                        int softwareType, double syncSeconds, double rtcSeconds);

// --- The virtual display ---

// The lamps of the actuator's panel from LedFlags: green, yellow, right red, lower red.
std::array<std::uint32_t, 4> LedColours(std::uint8_t ledFlags);
// Whether segment `segment` (0-6) of a digit byte is lit; bit 7 is never drawn.
bool SegmentLit(std::uint8_t digit, int segment);

}  // namespace StatusDisplay
