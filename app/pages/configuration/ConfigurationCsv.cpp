/*
 * Writes the configuration report as CSV rows, built cell by cell in a CsvWriter and sent out when
 * a row ends. The version and configuration parts decode bytes and bits of ReportImage, the option
 * part reads the decoded card settings in OptionDefs::Settings, and the nameplate part splits
 * stored texts. These globals have to be filled before the report functions run, since nothing
 * here loads them. Small helpers write the common row shapes, and a code without a known text
 * often leaves its row out. After the last row, finish() writes one that is still open.
 */
#include "app/pages/configuration/ConfigurationCsv.h"

#include <array>
#include <cmath>

#include "app/common/ConfigControlSettings.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/common/OptionDefs.h"
#include "app/config/CsvCells.h"
#include "app/pages/configuration/NameplateParse.h"
#include "platform/AnsiText.h"

namespace ConfigurationCsv {

// Used for the program's own labels and words. Text that comes from a card, a file or the user
// goes through foreign() instead, which has its own quoting; keep to that split when adding cells.
// Both return the writer so that a row can be chained up to endRow().
CsvWriter& CsvWriter::text(const QString& t) {
    items_ << CsvCells::Quoted(t);
    return *this;
}

CsvWriter& CsvWriter::foreign(const QString& t) {
    items_ << CsvCells::QuotedForeign(t);
    return *this;
}

CsvWriter& CsvWriter::number(double value) {
    items_ << NumberText(value);
    return *this;
}

// Cells are joined as they stand, so quoting has to be done when they are added. Without any cells
// this writes only the line end, which the version report uses for its blank lines. Clearing the
// list is what starts the next row.
void CsvWriter::endRow() {
    out_.write(platform::toAnsi(items_.join(QLatin1Char(',')) + QLatin1String("\r\n")));
    items_.clear();
}

// The test for open cells keeps a report whose last row was ended properly from gaining a blank
// line.
void CsvWriter::finish() {
    if (!items_.isEmpty()) endRow();
}

QString NumberText(double value) {
    if (value == std::floor(value) && std::abs(value) < 1e15) return QString::number(static_cast<long long>(value));
    return QString::number(value, 'g', 15);
}

namespace {

using GetAndSaveSettings::ReportImage;

// The index is passed on without a check here. The reports read as far as byte 455, so the image
// must reach at least that far.
int image(int index) { return ReportImage[std::size_t(index)]; }
bool bit(int index, int k) { return (image(index) & (1 << k)) != 0; }
const char* onOff(bool on) { return on ? "ON" : "OFF"; }
QString t(const char* s) { return QString::fromLatin1(s); }

void row(CsvWriter& csv, const char* label, const char* value) { csv.text(t(label)).text(t(value)).endRow(); }
void row(CsvWriter& csv, const char* label) { csv.text(t(label)).endRow(); }
// "label", value, "unit"
void valueRow(CsvWriter& csv, const char* label, double value, const char* unit) {
    csv.text(t(label)).number(value).text(t(unit)).endRow();
}
void valueRow(CsvWriter& csv, const char* label, double value) { csv.text(t(label)).number(value).endRow(); }

// --- Version, turns and torque ---

double turns() {
    // The position count is three bytes, lowest first: 16, 39 and 0 give 16 + 9984 + 0 = 10000.
    // The count at the closed limit is taken off before dividing, so the result is the turns away
    // from closed, negative when the count lies below that limit.
    const double count = image(324) + 256.0 * image(325) + 65536.0 * image(326);
    if (!OptionDefs::IsZRTActuator) return (count - GetAndSaveSettings::ClosedLimitCount) / GetAndSaveSettings::CountsPerTurn;
    // Part-turn actuators use a fixed count per turn chosen by type, not CountsPerTurn. The trip
    // through text rounds to three decimals: 1000 counts from closed at 3999 per turn are 0.25006,
    // written as 0.25.
    const double perTurn = OptionDefs::Settings.ZRTType <= 2 ? 4228 : 3999;
    return QString::number((count - GetAndSaveSettings::ClosedLimitCount) / perTurn, 'f', 3).toDouble();
}

void closeTorqueRow(CsvWriter& csv) {
    // The tests run from the most specific to the least: 40 to 99 is a percentage, 100 has its own
    // word, and only what is left is judged by bit 7. So 128 reads "PROFILING", while 39 or 101
    // reads "Invalid Data".
    const int v = image(298);
    if (v >= 40 && v <= 99) return valueRow(csv, "Close Torque %", v);
    if (v == 100) return row(csv, "Close Torque", "Rated");
    row(csv, "Close Torque", bit(298, 7) ? "PROFILING" : "Invalid Data");
}

void openTorqueRow(CsvWriter& csv) {
    const int v = image(299);
    if (v >= 40 && v <= 99) return valueRow(csv, "Open Torque %", v);
    if (v == 100) return row(csv, "Open Torque", "Rated");
    // Opening has one code more than closing. With 101 the boost level comes from byte 270: 80
    // there writes "BOOST" and 80, while 101 or more writes "STALL" in place of a number. This has
    // to be tested before the fallback below, where 101 would read as invalid because its bit 7 is
    // clear.
    if (v == 101) {
        if (image(270) < 101) return csv.text(t("Open Torque %")).text(t("BOOST")).number(image(270)).endRow();
        return csv.text(t("Open Torque")).text(t("BOOST")).text(t("STALL")).endRow();
    }
    row(csv, "Open Torque", bit(299, 7) ? "Profiling" : "Invalid Data");
}

}  // namespace

void WriteFileNameRow(CsvWriter& csv, const QString& fileTitle) { csv.text(t("File Name")).foreign(fileTitle).endRow(); }

void WriteVersionReport(CsvWriter& csv) {
    // Types 1 to 3 have fixed version texts and only type 4 shows the version read from the
    // actuator. Type 0 writes a blank line here, so together with the one after the switch it
    // leaves two; an unlisted type leaves just one.
    switch (GlobalsAndDefs::MainSoftwareType) {
    case 1: row(csv, "Software Version", "V101"); break;
    case 2: row(csv, "Software Version", "V102"); break;
    case 3: row(csv, "Software Version", "V103"); break;
    case 4: csv.text(t("Software Version")).foreign(GlobalsAndDefs::ActuatorSoftwareVersion).endRow(); break;
    case 0: csv.endRow(); break;
    default: break;
    }
    csv.endRow();
    valueRow(csv, "Turns", turns());
    closeTorqueRow(csv);
    openTorqueRow(csv);
    row(csv, "Open On", bit(317, 0) ? "LIMIT" : "TORQUE");
    row(csv, "Close On", bit(317, 1) ? "LIMIT" : "TORQUE");
}

namespace {

// --- Control configuration and relays ---

const std::array<const char*, 31> kReportTripOnNames{
    "CLOSE END POSITION",    "OPEN END POSITION",      "INTERMEDIATE POSITION", "TORQUE TRIP CLOSING",
    "TORQUE TRIP OPENING",   "TORQUE TRIP ANY POSITION", "TORQUE TRIP MID TRAVEL", "ACTUATOR CLOSING",
    "ACTUATOR OPENING",      "ACTUATOR OUTPUT ROTATING", "MOTOR STALLED",        "BATTERY LOW",
    "HAND OPERATION",        "BLINKER",                "LOCAL STOP",            "OPEN INTERLOCK ACTIVE",
    "CLOSE INTERLOCK ACTIVE", "INTERLOCK ACTIVE",      "ESD SIGNAL PRESENT",    "LOST PHASE",
    "LOCAL SELECTED",        "REMOTE SELECTED",        "ACTUATOR ICON PRESENT", "+ 24V GOOD",
    "MOTOR RUNNING",         "VALVE ICON PRESENT",     "THERMOSTAT TRIPPED",    "CONTROL ICON PRESENT",
    "RELAY PARITY",          "PARTIAL STROKE FAULT",   "PARTIAL STROKE ACTIVE"};

// One relay row. lastTripOn is the highest trip-on index the relay group can show; higher ones
// read "ERROR".
void relayRow(CsvWriter& csv, int relay, int functionAt, int positionAt, int lastTripOn) {
    // Bit 0 of the function byte is the contact type and bits 1 to 5 are the trip-on index. A
    // value of 5 is therefore "NC" with (5 & 0x3E) / 2 = 2, "INTERMEDIATE POSITION", the one index
    // that also shows the relay's position byte.
    const int f = image(functionAt);
    const QString contact = t((f & 1) ? "NC" : "NO");
    csv.text(QStringLiteral("S%1").arg(relay));
    // The captions stand only in the first relay's row. The others write empty cells in their
    // place, so that contact and trip-on stay in the same columns.
    if (relay == 1)
        csv.text(t("Contact")).text(contact).text(t("Trip On"));
    else
        csv.text(QString()).text(contact).text(QString());
    const int tripOn = (f & 0x3E) / 2;
    // The masked index can reach 31 but the name table ends at 30, so this test also guards the
    // lookup below. lastTripOn must never be raised above the last name's index.
    if (tripOn > lastTripOn) return csv.text(t("ERROR")).endRow();
    csv.text(t(kReportTripOnNames[std::size_t(tripOn)]));
    if (tripOn == 2) csv.number(image(positionAt)).text(t("%"));
    csv.endRow();
}

// Returns the text paired with the value, or nullptr when the table has none. A caller must either
// list every value its mask can give, as the configuration report does, or test the result before
// writing a row.
const char* byValue(int value, std::initializer_list<std::pair<int, const char*>> table) {
    for (const auto& [v, text] : table)
        if (v == value) return text;
    return nullptr;
}

}  // namespace

void WriteConfigReport(CsvWriter& csv) {
    // Two bytes form one word, low byte first, so bits 8 to 15 of cw are bits 0 to 7 of byte 322.
    // With byte 322 at 4, cwBit(10) is true and "Conditional Control" reads "ON".
    const int cw = image(321) + 256 * image(322);
    const auto cwBit = [cw](int k) { return (cw & (1 << k)) != 0; };
    row(csv, "Close Direction", cwBit(0) ? "ANTICLOCKWISE" : "CLOCKWISE");
    row(csv, "Power Loss Inhibit", onOff(bit(317, 3)));
    row(csv, "Interrupter Timer", onOff(bit(317, 4)));
    row(csv, "Conditional Control", onOff(cwBit(10)));
    row(csv, "1 Sec Control", onOff(cwBit(14)));
    row(csv, "5% Boost", onOff(bit(319, 2)));
    // The mask leaves the two bits where they are, so the table's keys are 0, 8, 16 and 24 and not
    // 0 to 3. The remote source, the two wire priority and the power supply below are keyed in the
    // same way.
    row(csv, "ESD Mode", byValue(image(321) & 0x18, {{0, "CLOSE"}, {8, "OPEN"}, {16, "STATIONARY"}, {24, "IGNORE ESD"}}));
    row(csv, "ESD Signal", cwBit(5) ? "ACTIVE HIGH" : "ACTIVE LOW");
    row(csv, "ESD Tstat Bypass", onOff(cwBit(6)));
    row(csv, "ESD Interlock Bypass", onOff(cwBit(7)));
    row(csv, "ESD Local Stop Bypass", onOff(cwBit(8)));
    row(csv, "ESD Interrupter Timer Override", onOff(bit(318, 0)));
    row(csv, "Remote Source",
        byValue(image(322) & 0x18, {{0, "OFF"}, {8, "1 ENABLED"}, {16, "2 ENABLED"}, {24, "BOTH"}}));
    row(csv, "Two Wire Control Priority",
        byValue(image(321) & 6, {{0, "CLOSE"}, {6, "OPEN"}, {2, "STATIONARY"}, {4, "STATIONARY"}}));
    // Both bits set (48) has no entry in the supply table, so it is caught first; byValue would
    // return nullptr for it.
    if ((image(318) & 0x30) == 0x30)
        row(csv, "ERROR");
    else
        row(csv, "Power Supply",
            byValue(image(318) & 0x30, {{0, "3 PHASE MAINS"}, {16, "SINGLE PHASE MAINS"}, {32, "DC MAINS"}}));
    row(csv, "Local Control", cwBit(13) ? "SELF MAINTAINED" : "PUSH TO RUN");

    // Relays 1 to 4 have their functions at 300 to 303 and positions at 304 to 307. Relays 5 to 8
    // follow at 308 to 311 and 312 to 315, and are written only when bit 0 of byte 319 is set.
    // Their limit of 28 turns the two partial stroke names, 29 and 30, into "ERROR".
    for (int i = 0; i < 4; ++i) relayRow(csv, i + 1, 300 + i, 304 + i, 30);
    if (bit(319, 0))
        for (int i = 0; i < 4; ++i) relayRow(csv, i + 5, 308 + i, 312 + i, 28);

    // The same bit was reported as "Interrupter Timer" above; the timer's details are left out
    // while it is off.
    if (bit(317, 4)) {
        row(csv, "INTERRUPTER TIMER");
        valueRow(csv, "PreScaler", image(329));
        valueRow(csv, "Off Time", image(331));
        valueRow(csv, "On Time", image(332));
        valueRow(csv, "Open Position", image(333));
        valueRow(csv, "Close Position", image(334));
    }

    row(csv, "LED Close Colour", bit(317, 2) ? "RED" : "GREEN");
    // Byte 368 is consulted for this row only when the settings version is above 3; older versions
    // get no row at all, not even "OFF".
    if (ConfigControlSettings::SettingsVersion > 3) row(csv, "LED Mid Travel Indication", onOff(bit(368, 3)));
    csv.text(t("CPT (If fitted)"));
    if (bit(317, 6))
        csv.text(t("20mA")).text(t("OPEN")).text(t("4mA")).text(t("CLOSED"));
    else
        csv.text(t("4mA")).text(t("OPEN")).text(t("20mA")).text(t("CLOSED"));
    csv.endRow();
    // Byte 424 holds two things: bit 7 is the starting end and the lower seven bits are the high
    // part of the timeout, whose low part is byte 425. Values of 0x81 and 44 give "OPEN LIMIT" and
    // 1 * 256 + 44 = 300 seconds. Without the mask the starting end would add 32768 to the
    // timeout.
    if (bit(453, 0)) {
        csv.text(t("Partial Stroke Feature")).text(t("ENABLED")).text(t("Starting Position"));
        csv.text(t(bit(424, 7) ? "OPEN LIMIT" : "CLOSED LIMIT"));
        csv.text(t("Travel Position(%)")).number(image(423));
        csv.text(t("Test Timeout(secs)")).number((image(424) & 0x7F) * 256 + image(425)).endRow();
    } else {
        row(csv, "Partial Stroke Feature", "DISABLED");
    }
    // The two features share one place in the report and Fetterolf is tested first, so Velan
    // appears only when the Fetterolf bit is clear. "DISABLED" is written when neither bit is set.
    if (bit(319, 1)) {
        row(csv, "Fetterolf", "ENABLED");
    } else if (bit(368, 7)) {
        if (!bit(453, 1)) {
            row(csv, "Velan Mode", "ENABLED");
        } else {
            // This word has its high byte first, unlike cw: 1 and 44 give 300. A high byte of 128
            // or more, which would be negative as a signed 16-bit number, writes 0.
            const int v = image(454) < 128 ? image(454) * 256 + image(455) : 0;
            csv.text(t("Velan With Reset")).text(t("ENABLED")).number(v).endRow();
        }
    } else {
        row(csv, "Fetterolf", "DISABLED");
    }
}

namespace {

// --- Option cards ---

void AuxInputRows(CsvWriter& csv, int mask) {
    // Each input has two bits in the mask: bits 4 to 7 say whether inputs 1 to 4 carry out an
    // action, bits 0 to 3 choose the contact sense. With 0x21, Aux 1 reads "Report 1 for s/c", Aux
    // 2 "Close on Opening Contact", and Aux 3 and 4 "Report 1 for o/c".
    static const char* const kLabels[] = {"Aux 1", "Aux 2", "Aux 3", "Aux 4"};
    static const char* const kActions[] = {"Open", "Close", "Stop", "ESD"};
    row(csv, "Auxilliary Inputs");
    for (int n = 1; n <= 4; ++n) {
        const bool function = (mask & (1 << (n + 3))) != 0;
        const bool closing = (mask & (1 << (n - 1))) != 0;
        QString value;
        if (function)
            value = t(kActions[n - 1]) + (closing ? t(" on Closing Contact") : t(" on Opening Contact"));
        else
            value = closing ? t("Report 1 for s/c") : t("Report 1 for o/c");
        csv.text(t(kLabels[n - 1])).text(value).endRow();
    }
}

// A row with the text of code from the list (index = code - first), or none.
void listRow(CsvWriter& csv, int code, int first, std::initializer_list<const char*> texts) {
    // A code outside the list writes nothing. Where a caption row was written before the call,
    // that caption then stands alone.
    const int index = code - first;
    if (index < 0 || index >= int(texts.size())) return;
    row(csv, texts.begin()[index]);
}

void WriteModbusReport(CsvWriter& csv) {
    const OptionCardSettings& s = OptionDefs::Settings;
    const bool first = s.ModbusSettingsType == 1;
    row(csv, "Option Fitted", "MODBUS");
    row(csv, "Version", first ? "Mk 1" : "Mk 2");
    row(csv, "Action on Loss of Comms");
    // A clear bit 0 means inhibit whatever the other bits are, so it is tested first; the odd
    // codes are then compared whole. Code 7 needs a position and is written only for the second
    // card type. Other odd codes leave the caption without an action.
    const int a = s.ModbusLossAction;
    if (!(a & 1)) row(csv, "Feature Inhibit");
    else if (a == 5) row(csv, "Stay Put on Loss of Bus Comms");
    else if (a == 3) row(csv, "Move Valve to Close position");
    else if (a == 1) row(csv, "Move Valve to Open position");
    else if (a == 7 && !first)
        csv.text(t("Move Valve to Defined position")).number(s.ModbusLossPosition).text(t("%")).endRow();
    valueRow(csv, "Limited Range Position Minimum", s.ModbusLowSetPoint, "%");
    valueRow(csv, "Limited Range Position Maximum", s.ModbusHighSetPoint, "%");
    // The setting is kept in tenths of a percent, so 15 is written as 1.5. Dividing by 10.0 and
    // not by 10 keeps the decimal.
    valueRow(csv, "Deadband", s.ModbusDeadband / 10.0, "%");
    if (!first) valueRow(csv, "Hysteresis", s.ModbusHysteresis / 10.0, "%");
    valueRow(csv, "Motion Inhibit Time", s.ModbusMotionInhibit, "s");
    valueRow(csv, "Comms Lost Timeout", s.ModbusCommsTimeout, "s");
    if (!first) {
        valueRow(csv, "Slow Mode Range", s.ModbusSlowModeRange, "%");
        valueRow(csv, "Valve Jammed Time", s.ModbusJamTimer, "s");
        valueRow(csv, "Manual Movement Travel", s.ModbusMoveDetector, "%");
        valueRow(csv, "Watchdog Timeout", s.ModbusWatchdog, "s");
        row(csv, s.ModbusEsdMode != 0 ? "D4 is Net disable" : "D4 is ESD function");
        valueRow(csv, "Analogue Input Mask", s.ModbusAnalogInputMask);
    }
    valueRow(csv, "Address", s.ModbusAddress);
    if (first) {
        row(csv, "Baud Rate");
        listRow(csv, s.ModbusBaudCode, 0, {"110", "300", "600", "1k2", "2k4", "4k8", "9k6", "19k2", "38k4"});
    } else {
        // This table starts at code 1, and the range test keeps the index inside it. Codes 1 to 8
        // mean the same speeds as in the first card's list, for example 7 is "19k2" in both; that
        // list also has "110" at 0, and this one adds codes 9 and 10.
        static const char* const kBauds[] = {"300", "600", "1k2", "2k4", "4k8", "9k6", "19k2", "38k4", "57k6", "115k2"};
        csv.text(t("Baud Rate"));
        if (s.ModbusBaudCode >= 1 && s.ModbusBaudCode <= 10) csv.text(t(kBauds[s.ModbusBaudCode - 1])).endRow();
    }
    row(csv, "Parity Stop Bits");
    listRow(csv, s.ModbusLineFormat, 0,
            {"No parity, 1 stop bit", "No parity, 2 stop bit", "Even, 1 stop bit", "Even, 2 stop bit",
             "Odd, 1 stop bit", "Odd, 2 stop bit"});
    AuxInputRows(csv, s.ModbusAuxInputMask);
}

// The loss-of-comms action of the Profibus and Vesk option cards.
void profibusLossRow(CsvWriter& csv, int action, int position) {
    // Bit 0 switches the action on and bits 1 and 2 choose it; higher bits are ignored. So 5 gives
    // 5 & 6 = 4, "Stay Put", and 7 gives 6, the default branch, which is the only one that uses
    // the position.
    if (!(action & 1)) return row(csv, "Off");
    switch (action & 6) {
    case 0: return row(csv, "High");
    case 2: return row(csv, "Low");
    case 4: return row(csv, "Stay Put");
    default: csv.text(t("Position")).number(position).text(t("%")).endRow();
    }
}

void WriteProfibusReport(CsvWriter& csv) {
    const OptionCardSettings& s = OptionDefs::Settings;
    row(csv, "Option Fitted", "PROFIBUS");
    row(csv, "Action on Loss of Comms");
    profibusLossRow(csv, s.ProfibusLossAction, s.ProfibusLossPosition);
    valueRow(csv, "Limited Range Position Minimum", s.ProfibusLowSetPoint, "%");
    valueRow(csv, "Limited Range Position Maximum", s.ProfibusHighSetPoint, "%");
    valueRow(csv, "Deadband", s.ProfibusDeadband / 10.0, "%");
    valueRow(csv, "Motion Inhibit Time", s.ProfibusMotionInhibit, "s");
    // The wording is the reverse of the stored value: zero flags read "True" and any bit set reads
    // "False".
    row(csv, "Address Change", s.ProfibusChannelFlags == 0 ? "True" : "False");
    valueRow(csv, "Address", s.ProfibusAddress);
    AuxInputRows(csv, s.ProfibusAuxInputMask);
    valueRow(csv, "Signal Loss Timeout", s.ProfibusCommsTimeout, "s");
}

// Twelve characters from six words kept low byte first, written high byte first.
QString wordCharacters(const std::array<std::uint8_t, 12>& bytes) {
    QByteArray raw;
    // Swapping each pair restores the reading order: bytes holding B, A, D, C come out as "ABCD".
    // The swap has to come before the conversion to QString, which works on the finished byte
    // sequence.
    for (std::size_t w = 0; w < 6; ++w) raw.append(char(bytes[2 * w + 1])).append(char(bytes[2 * w]));
    return platform::fromAnsi(raw);
}

void WriteBusCardReport(CsvWriter& csv) {
    const OptionCardSettings& s = OptionDefs::Settings;
    // This one card serves several bus types, and the type decides which rows follow: 1 leaves out
    // the Profibus ID and PNIC version and adds the line settings, 2 adds the GSD rows. The
    // remaining rows are common to them.
    const int type = s.VeskBusFieldbusType;
    row(csv, "Option Fitted");
    listRow(csv, type, 0, {"UNKNOWN", "MODBUS", "PROFIBUS", "FOUNDATION", "DEVICENET", "UNDEFINED"});
    csv.text(t("Baseboard Software version")).foreign(OptionDefs::OptionSoftwareVersion).endRow();
    if (type != 1) {
        // The ID is written in hexadecimal, padded with zeros to four digits and in capitals, so
        // 0x9ab reads "09AB".
        csv.text(t("Profibus ID"))
            .foreign(QStringLiteral("%1").arg(s.VeskBusProfibusId, 4, 16, QLatin1Char('0')).toUpper())
            .endRow();
        csv.text(t("PNIC Software Version")).foreign(wordCharacters(s.VeskBusPnicVersionBytes)).endRow();
    }
    csv.text(t("Actautor Tag")).foreign(wordCharacters(s.VeskBusTagBytes)).endRow();
    // Only the low byte names the actuator. A kind that is not in the table writes no row, so the
    // report does not show a guess.
    if (const char* kind = byValue(s.VeskBusActuatorType & 0xFF, {{0, "Unknown"}, {6, "ZR"}, {8, "ZRT"}, {11, "Quadrel"}}))
        row(csv, "Actuator Type", kind);
    row(csv, "Action on Loss of Comms");
    profibusLossRow(csv, s.VeskBusLossAction, s.VeskBusLossPosition);
    valueRow(csv, "Timeout", s.VeskBusCommsTimeout, "s");
    valueRow(csv, "Deadband", s.VeskBusDeadband / 10.0, "%");
    valueRow(csv, "Hysteresis", s.VeskBusHysteresis, "%");
    valueRow(csv, "Motion Inhibit Time", s.VeskBusMotionInhibit, "s");
    valueRow(csv, "Slow Mode Range", s.VeskBusSlowModeRange, "%");
    valueRow(csv, "Valve Jammed Timer", s.VeskBusJamTimer, "s");
    valueRow(csv, "Manual Movement Detector", s.VeskBusMoveDetector, "%");
    valueRow(csv, "Watchdog Alarm Timeout", s.VeskBusWatchdog, "s");
    valueRow(csv, "Partial Stroke Position", s.VeskBusPartialStrokePosition & 0xFF, "%");
    // The timer word also carries the limit in bit 15, so it is masked off for the seconds and
    // tested alone for the next row: 0x803C is 60 seconds and "Open Limit".
    valueRow(csv, "Partial Stroke Timeout", s.VeskBusPartialStrokeTimer & 0x7FFF, "s");
    row(csv, (s.VeskBusPartialStrokeTimer & 0x8000) ? "Open Limit" : "Close Limit");
    row(csv, (s.VeskBusFlags & 1) ? "D4 is Net disable" : "D4 is ESD");
    row(csv, (s.VeskBusFlags & 2) ? "Datalogger Disable" : "Datalogger Enable");
    if (type == 2) {
        row(csv, (s.VeskBusGsdFlags & 1) ? "GSD Unlock" : "GSD Lock");
        row(csv, (s.VeskBusGsdFlags & 2) ? "Address Mode FR" : "Address Mode SR");
    }
    valueRow(csv, "Address", s.VeskBusAddress);
    if (type == 1) {
        static const char* const kBauds[] = {"300",  "600",   "1200",  "2400",  "4800",
                                             "9600", "19200", "38400", "57600", "115200"};
        row(csv, "Baud Rate");
        const int code = s.VeskBusBaudCode;
        // Here a code outside 1 to 10 is shown as "Not Supported", and the same test keeps the
        // table index in range.
        row(csv, code >= 1 && code <= 10 ? kBauds[code - 1] : "Not Supported");
        row(csv, "Parity, Stop Bits");
        listRow(csv, s.VeskBusLineFormat, 0,
                {"No Parity, 1 Stop Bit", "No Parity, 2 Stop Bits", "Even, 1 Stop Bit", "Even, 2 Stop Bits",
                 "Odd, 1 Stop Bit", "Odd, 2 Stop Bits"});
    }
    AuxInputRows(csv, s.VeskBusAuxInputMask);
}

void WriteDeviceNetReport(CsvWriter& csv) {
    const OptionCardSettings& s = OptionDefs::Settings;
    row(csv, "Option Fitted", "DEVICENET");
    row(csv, "Action on Loss of Comms");
    // Code 7 is handled apart from the table because its row also needs the position. A code found
    // in neither place leaves only the caption above.
    if (s.DeviceNetLossAction == 7)
        csv.text(t("Position")).number(s.DeviceNetLossPosition).text(t("%")).endRow();
    else if (const char* action = byValue(s.DeviceNetLossAction,
                                          {{0, "Nothing"}, {1, "Open"}, {3, "Close"}, {5, "Stop"}, {9, "ESD"}}))
        row(csv, action);
    valueRow(csv, "Limited Range Position Minimum", s.DeviceNetLowSetPoint, "%");
    valueRow(csv, "Limited Range Position Maximum", s.DeviceNetHighSetPoint, "%");
    valueRow(csv, "Deadband", s.DeviceNetDeadband / 10.0, "%");
    valueRow(csv, "Hysteresis", s.DeviceNetHysteresis / 10.0, "%");
    valueRow(csv, "Motion Inhibit Time", s.DeviceNetMotionInhibit, "s");
    valueRow(csv, "Comms Lost Timeout", s.DeviceNetCommsTimeout, "s");
    valueRow(csv, "Slow Mode Range", s.DeviceNetSlowModeRange, "%");
    valueRow(csv, "Valve Jammed Time", s.DeviceNetJamTimer, "s");
    valueRow(csv, "Manual Movement Travel", s.DeviceNetMoveDetector, "%");
    valueRow(csv, "Watchdog Timeout", s.DeviceNetWatchdog, "s");
    row(csv, s.DeviceNetEsdMode != 0 ? "D4 is Net disable" : "D4 is ESD function");
    valueRow(csv, "Analogue Input Mask", s.DeviceNetAnalogInputMask);
    valueRow(csv, "Address", s.DeviceNetAddress);
    csv.text(t("Baud Rate"));
    if (const char* baud = byValue(s.DeviceNetBaudCode, {{0, "125k"}, {1, "250k"}, {2, "500k"}}))
        csv.text(t(baud)).endRow();
    AuxInputRows(csv, s.DeviceNetAuxInputMask);
}

void WriteTrevolantReport(CsvWriter& csv) {
    const OptionCardSettings& s = OptionDefs::Settings;
    // Bit 0 chooses voltage or current and bits 1 and 2 the range, with different units for each.
    // A value of 5 is voltage with 5 & 6 = 4, "20V"; 2 is current, "10mA". If both range bits are
    // set, no table matches and the range row is left out.
    const int c = s.TrevolantInputConfig;
    const bool voltage = (c & 1) != 0;
    row(csv, "Option Fitted", "TREVOLANT");
    row(csv, (s.TrevolantMainBytes[0] & 0x40) ? "Opening on Increasing Signal" : "Closing on Increasing Signal");
    row(csv, "Signal Type", voltage ? "Voltage V" : "Current I");
    if (const char* range = voltage ? byValue(c & 6, {{0, "5V"}, {2, "10V"}, {4, "20V"}})
                                    : byValue(c & 6, {{0, "5mA"}, {2, "10mA"}, {4, "20mA"}}))
        row(csv, "Signal Range", range);
    valueRow(csv, "Low Set Point", s.TrevolantLowSetPoint, "%");
    valueRow(csv, "High Set Point", s.TrevolantHighSetPoint, "%");
    valueRow(csv, "DeadBand", s.TrevolantDeadband / 10.0, "%");
    valueRow(csv, "MIT", s.TrevolantMotionInhibit, "s");
    // Only the lowest three bits count. The values 2, 4, 6 and 7 have no text and write no row.
    if (const char* action = byValue(s.TrevolantLossAction & 7, {{0, "Feature; Inhibit"},
                                                                 {1, "Move Valve to Maximum Set Point"},
                                                                 {3, "Move Valve to Minimum Set Point"},
                                                                 {5, "Stay Put"}}))
        row(csv, "Action of Loss of Set Signal", action);
}

void WriteCorvascReport(CsvWriter& csv) {
    const OptionCardSettings& s = OptionDefs::Settings;
    row(csv, "Option Fitted", "CORVASC");
    valueRow(csv, "Limited Range Position Minimum", s.CorvascLowSetPoint, "%");
    valueRow(csv, "Limited Range Position Maximum", s.CorvascHighSetPoint, "%");
    valueRow(csv, "Deadband", s.CorvascDeadband / 10.0, "%");
    valueRow(csv, "Hysteresis", s.CorvascHysteresis / 10.0, "%");
    // Read unsigned: a high byte of 128 or more is a travel time like any other.
    valueRow(csv, "Valve Travel Timer", s.CorvascTravelTimeBytes[1] * 256 + s.CorvascTravelTimeBytes[0], "s");
    valueRow(csv, "MIT", s.CorvascMotionInhibit, "s");
    valueRow(csv, "Address", s.CorvascAddress);
    if (const char* baud = byValue(s.CorvascBaudCode, {{0, "110"}, {1, "300"}, {2, "600"}, {3, "1200"}, {4, "2400"}}))
        row(csv, "Baud Rate", baud);
    AuxInputRows(csv, s.CorvascAuxInputMask);
    valueRow(csv, "Position Update Timer", s.CorvascPositionUpdateTime, "s");
    valueRow(csv, "Position Deviation", s.CorvascPositionDeviation, "%");
    valueRow(csv, "Torque Deviation", s.CorvascTorqueDeviation, "%");
    valueRow(csv, "Torque Update Time", s.CorvascTorqueUpdateTime, "mins");
    valueRow(csv, "Torque Filter", s.CorvascTorqueFilter, "s");
}

void WriteZRTReport(CsvWriter& csv) {
    const OptionCardSettings& s = OptionDefs::Settings;
    row(csv, "Actuator Variant", "ZRT");
    csv.text(t("Software")).foreign(s.ZRTBoardVersion).endRow();
    if (const char* type = byValue(s.ZRTType, {{0, "DEV125"}, {1, "DOV250"}, {2, "DIZ500"}, {3, "VUV1000"}, {4, "VUV2000"}}))
        row(csv, "Type", type);
    valueRow(csv, "Speed", s.ZRTSpeed);
    valueRow(csv, "Slow Speed", s.ZRTSlowSpeed);
}

}  // namespace

void WriteOptionReport(CsvWriter& csv) {
    row(csv, " ");
    // The part-turn module comes first, then the card beside it (the loader keeps the two apart).
    const std::int16_t card = GetAndSaveSettings::OptionCardType;
    // Card type 4 stands for the ZRT module itself and has no case in the switch, so its report is
    // written once, here. With the module flag set and card type 5, the ZRT rows are followed by
    // the Modbus rows.
    if (GetAndSaveSettings::ReportHasZRTModule || card == 4) WriteZRTReport(csv);
    switch (card) {
    case 2: return WriteDeviceNetReport(csv);
    case 3: return WriteTrevolantReport(csv);
    case 5: return WriteModbusReport(csv);
    case 6: return WriteCorvascReport(csv);
    case 7: return WriteProfibusReport(csv);
    case 10: return WriteBusCardReport(csv);
    default: return;
    }
}

void WriteNameplateReport(CsvWriter& csv) {
    row(csv, "Manufacturing Data");
    QString field;
    int k = 0;
    bool partTurn = false;
    const QString& text = GetAndSaveSettings::ManufacturingData;
    // The index runs one past the last character, so the text's end passes through the same code
    // as a separator. The end test must come before text[i] is read, as there is no character at
    // that index.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        // The text's end ends its last field, as a "." or "," ends the others.
        const bool end = i == text.size();
        // A text that ends in a separator, or an empty one, gets no extra row. An empty field
        // between two separators is still counted and written, which keeps the later fields under
        // their own labels.
        if (end && field.isEmpty()) break;
        if (!end && text[i] != QLatin1Char('.') && text[i] != QLatin1Char(',')) {
            field.append(text[i]);
            continue;
        }
        ++k;
        // Each field is labelled with what the nameplate holds in that place for its layout.
        const auto& labels = Nameplate::reportFieldLabels(partTurn ? Nameplate::Layout::PartTurn : Nameplate::Layout::MultiTurn);
        if (k > int(labels.size())) continue;  // no label: the characters stay for the next field
        const char* label = labels[std::size_t(k - 1)];
        csv.text(t(label)).foreign(field).endRow();
        // The third field decides the layout: "ZRT" has a T as its third character, so the
        // part-turn labels apply from the fourth field on. The first three fields are always
        // labelled as multi-turn, which is why the labels are fetched again for each field.
        if (k == 3 && field.size() >= 3 && field[2] == QLatin1Char('T')) partTurn = true;
        field.clear();
    }

    row(csv, "Operator Notes");
    const QString& notes = GetAndSaveSettings::UserNotes;
    if (notes.isEmpty()) row(csv, "NO USER NOTE FITTED");
    QString piece;
    for (qsizetype i = 0; i < notes.size(); ++i) {
        piece.append(notes[i]);
        // The notes are cut after characters 21 and 41 and the rest stays in one piece, so 50
        // characters give rows of 21, 20 and 9. The empty first cell puts each piece in the second
        // column.
        if (i + 1 == 21 || i + 1 == 41) {
            csv.text(QString()).foreign(piece).endRow();
            piece.clear();
        }
    }
    // Notes that end exactly at a cut leave nothing over: 41 characters give two rows, and this
    // test prevents an empty third one.
    if (!piece.isEmpty()) csv.text(QString()).foreign(piece).endRow();
}

}  // namespace ConfigurationCsv
