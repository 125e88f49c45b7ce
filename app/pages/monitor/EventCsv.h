#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

// The event CSV of a loaded data log: one row per event with its time, position, torque,
// temperature, 26 status signals, the eight relay contacts, three fault flags and the
// remote-control source; 45 cells a row, a header row first, CR LF line ends, code page 1252.
// The page hands over the events in export order (its event indexes 1 to PlaybackLast) and the
// page variables of the loaded log.
namespace EventCsv {

inline constexpr int kColumns = 45;

// One data-logger event record: position count (0-2), clock count (3-6, low byte first), status
// bytes A, B, C, relays, E (7-11), position %, torque % (12, 13), temperature (14) and, before
// software generation 4, the temperature reading's high byte (15).
using EventRecord = std::array<std::uint8_t, 16>;

struct PageVariables {
    std::array<std::uint8_t, 8> relaySettings{};  // S1-S8; bit 0 set: normally closed contact
    std::int32_t controlConfiguration = 0;        // bits 12 and 11: the remote-control source
    double syncSeconds = 0;                       // the log's clock synchronisation, in seconds
    std::int16_t mainSoftwareType = 0;            // 4 and later: newer clock and temperature rules
};

// The event's date and time: 1 January 1989 plus its clock seconds (rounded, halves to even)
// plus syncSeconds, in the general date form; at exactly midnight the date alone.
QString TimeText(const EventRecord& event, const PageVariables& page);
// "025 C" / "-005 C" from generation 4 on; before it the 10-bit reading in whole degrees ("13").
QString ShowTempExcel(const EventRecord& event, std::int16_t mainSoftwareType);

// "NO" or "NC" for each relay, from its contact type.
std::array<QString, 8> RelaySuffixes(const std::array<std::uint8_t, 8>& relaySettings);
// The cells of the header row and of an event's row, quoted where they are texts.
QStringList HeaderCells(const std::array<QString, 8>& relaySuffixes);
QStringList RowCells(const EventRecord& event, const PageVariables& page);
// The parts of a row: the 26 status signals, the eight relay contacts (each a contact made by
// its state and contact type), the three fault flags and the four remote-source cells.
QStringList DecodeStatusBitsForCsv(const EventRecord& event);
QString SetRelayCsvCell(bool normallyClosedContact, bool state);
QStringList RelayStatesForCsv(const EventRecord& event, const std::array<std::uint8_t, 8>& relaySettings);
QStringList FaultBitsForCsv(const EventRecord& event);
QStringList RemoteSourceForCsv(std::int32_t controlConfiguration);

// True when the event records a valve fault (status byte E, bit 2).
bool HasValveFault(const EventRecord& event);

// The whole file: the header and one row per event, in code page 1252; empty without events.
QByteArray FileBytes(const std::vector<EventRecord>& events, const PageVariables& page);

// Where the valve-fault lines go: "Valve_Fault.txt" in the per-user data folder.
QString ValveFaultFilePath();
// The line appended for each valve-fault event of an export, stamped with the export's time:
// "Valve Fault occured at : 14:05:09 03-28-2026" and CR LF.
QString ValveFaultLine(const QDateTime& exportTime);

struct ExportResult {
    bool written = false;          // the CSV file was saved whole
    int valveFaultEvents = 0;      // lines due in the valve-fault file
    bool valveFaultLogged = true;  // false when those lines could not be appended
};

// Saves the CSV at path (an existing file is replaced only when the whole new one is written)
// and appends the valve-fault lines to valveFaultPath. A valve-fault file that cannot be written
// does not stop the export; the result says so.
ExportResult ExportEventsCsv(const QString& path, const std::vector<EventRecord>& events, const PageVariables& page,
                          const QString& valveFaultPath, const QDateTime& exportTime);

}  // namespace EventCsv
