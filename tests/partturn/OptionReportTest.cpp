// The option section of the configuration report: which card sections the loader's card code and
// part-turn flag give, and each card's rows.
#include <gtest/gtest.h>

#include "tests/partturn/ReportFixture.h"

using namespace ConfigurationCsv;

namespace {

// The report opens with this row, a quoted single space and CRLF, so the exact comparisons below
// put it in front of their expected rows. Its line end is part of the constant, because the report
// text is compared as a whole.
constexpr const char* kSpace = "\" \"\r\n";

// Sets both globals that pick the sections. Every case goes through here, so a flag or code left
// by the case before cannot leak into the next.
void setCard(std::int16_t code, bool zrt) {
    GetAndSaveSettings::OptionCardType = code;
    GetAndSaveSettings::ReportHasZRTModule = zrt;
}

// The "Option Fitted" / "Actuator Variant" rows of a report, in order.
QStringList sectionHeads(const QString& report) {
    // The closing quote belongs to each prefix, so a row with a value, such as "Option
    // Fitted","MODBUS", and the bare "Option Fitted" row both match. The row is kept whole, so the
    // caller checks the value too.
    QStringList heads;
    for (const QString& line : report.split(QStringLiteral("\r\n")))
        if (line.startsWith(QLatin1String("\"Option Fitted\"")) || line.startsWith(QLatin1String("\"Actuator Variant\"")))
            heads << line;
    return heads;
}

}  // namespace

TEST_F(ReportFixture, OptionSectionsFollowTheCardCodeAndThePartTurnModuleComesFirst) {
    // The part-turn head depends on the flag and not on the card code, so it comes first in each
    // case that sets the flag, ahead of any card head.
    const QString zrt = QStringLiteral("\"Actuator Variant\",\"ZRT\"");
    const struct {
        // Code 4 gives no head of its own, and -1 and 8 give none at all. Code 10 gives a bare
        // head because its fieldbus name stands in a row by itself.
        std::int16_t code;
        bool zrt;
        QStringList heads;
    } cases[] = {
        {-1, false, {}},
        {4, true, {zrt}},
        {2, false, {QStringLiteral("\"Option Fitted\",\"DEVICENET\"")}},
        {2, true, {zrt, QStringLiteral("\"Option Fitted\",\"DEVICENET\"")}},
        {3, true, {zrt, QStringLiteral("\"Option Fitted\",\"TREVOLANT\"")}},
        {5, true, {zrt, QStringLiteral("\"Option Fitted\",\"MODBUS\"")}},
        {6, false, {QStringLiteral("\"Option Fitted\",\"CORVASC\"")}},
        {7, true, {zrt, QStringLiteral("\"Option Fitted\",\"PROFIBUS\"")}},
        {10, false, {QStringLiteral("\"Option Fitted\"")}},
        {8, false, {}},
    };
    for (const auto& c : cases) {
        setCard(c.code, c.zrt);
        const QString out = written(WriteOptionReport);
        EXPECT_TRUE(out.startsWith(QLatin1String(kSpace))) << c.code;
        EXPECT_EQ(sectionHeads(out), c.heads) << c.code << " " << c.zrt;
    }
    setCard(-1, false);
    EXPECT_EQ(written(WriteOptionReport), QLatin1String(kSpace)) << "no option lines: the single space row";
}

// The whole report is compared, so an extra, missing or moved row fails this test as surely as a
// wrong value.
TEST_F(ReportFixture, ModbusFirstVersionGivesBaudAndParityRowsAndAuxInputs) {
    OptionCardSettings& s = OptionDefs::Settings;
    s.ModbusSettingsType = 1;
    s.ModbusLossAction = 7;  // the defined position needs the second version: no row
    s.ModbusLowSetPoint = 5;
    s.ModbusHighSetPoint = 95;
    // Deadbands are stored in tenths of a percent: 5 is written as 0.5.
    s.ModbusDeadband = 5;
    s.ModbusMotionInhibit = 2;
    s.ModbusCommsTimeout = 9;
    s.ModbusAddress = 3;
    s.ModbusBaudCode = 3;
    s.ModbusLineFormat = 5;
    // Input n uses bit n-1 and bit n+3. 0x1E is 0001 1110: input 1 has its low bit clear and its
    // high bit set, so it acts on an opening contact, while inputs 2 to 4 have the low bit set and
    // report instead.
    s.ModbusAuxInputMask = 0x1E;  // input 1 opens on an opening contact, inputs 2-4 report s/c
    setCard(5, false);
    EXPECT_EQ(written(WriteOptionReport),
              QLatin1String(kSpace) +
                  (rows({R"("Option Fitted","MODBUS")", R"("Version","Mk 1")", R"("Action on Loss of Comms")",
                        R"("Limited Range Position Minimum",5,"%")", R"("Limited Range Position Maximum",95,"%")",
                        R"("Deadband",0.5,"%")", R"("Motion Inhibit Time",2,"s")", R"("Comms Lost Timeout",9,"s")",
                        R"("Address",3)", R"("Baud Rate")", R"("1k2")", R"("Parity Stop Bits")", R"("Odd, 2 stop bit")",
                        R"("Auxilliary Inputs")", R"("Aux 1","Open on Opening Contact")",
                        R"("Aux 2","Report 1 for s/c")", R"("Aux 3","Report 1 for s/c")",
                        R"("Aux 4","Report 1 for s/c")"})));
}

TEST_F(ReportFixture, SixteenBitValuesWithTheTopBitSetAreWrittenUnsigned) {
    OptionCardSettings& s = OptionDefs::Settings;
    // Read as signed 16-bit numbers these would come out negative: 0x8000 as -32768 and 0xFFFF as
    // -1. The report has to give 32768 and 65535, and 0x83E8 as 33768.
    s.DeviceNetSlowModeRange = 0x8000;
    s.DeviceNetMoveDetector = 0xFFFF;
    s.DeviceNetAnalogInputMask = 0x83E8;
    s.DeviceNetBaudCode = 7;  // no text: "Baud Rate" runs on into the next row
    setCard(2, false);
    const QString devicenet = written(WriteOptionReport);
    for (const char* expected : {"\"Slow Mode Range\",32768,\"%\"\r\n", "\"Manual Movement Travel\",65535,\"%\"\r\n",
                                 "\"Analogue Input Mask\",33768\r\n", "\"Baud Rate\",\"Auxilliary Inputs\"\r\n"})
        EXPECT_TRUE(devicenet.contains(QLatin1String(expected))) << expected << "\n" << devicenet.toStdString();

    // The second byte is the high one: 0x90 * 256 + 0x01 = 36865. Taken the other way round, the
    // bytes would give 400 and leave the top bit untested.
    s.CorvascTravelTimeBytes = {0x01, 0x90};
    setCard(6, false);
    EXPECT_TRUE(written(WriteOptionReport).contains(QLatin1String("\"Valve Travel Timer\",36865,\"s\"\r\n")));

    // The slow mode row belongs to the second settings version; the exact rows expected for
    // version 1 above do not include it.
    s.ModbusSettingsType = 2;
    s.ModbusSlowModeRange = 0xFFFE;
    setCard(5, false);
    EXPECT_TRUE(written(WriteOptionReport).contains(QLatin1String("\"Slow Mode Range\",65534,\"%\"\r\n")));
}

TEST_F(ReportFixture, VeskOptionCardWritesItsWordsHighByteFirst) {
    OptionCardSettings& s = OptionDefs::Settings;
    s.VeskBusFieldbusType = 2;
    // Written as four hex digits with the leading zero kept, so 0x0C05 becomes 0C05 and not a
    // decimal number.
    s.VeskBusProfibusId = 0x0C05;
    const char tag[] = "AVTALV71-XXX";  // stored low byte first per word
    // Copies the 12 characters without the terminating zero. Each pair is one word with its low
    // byte first, so the report swaps them: AV TA LV 71 -X XX is written as VA AT VL 17 X- XX.
    for (int i = 0; i < 12; ++i) s.VeskBusTagBytes[std::size_t(i)] = std::uint8_t(tag[i]);
    s.VeskBusActuatorType = 0x0108;
    // The top bit is not part of the time: the row must show 90, not 32858. This differs from the
    // plain 16-bit values above, which keep theirs.
    s.VeskBusPartialStrokeTimer = 0x8000 | 90;
    s.VeskBusGsdFlags = 3;
    OptionDefs::OptionSoftwareVersion = QStringLiteral("V301");
    setCard(10, false);
    const QString out = written(WriteOptionReport);
    // Each expected string spans neighbouring rows, so it checks their order and that nothing
    // stands between them, while the rest of the report is left open.
    for (const char* expected :
         {"\"Option Fitted\"\r\n\"PROFIBUS\"\r\n\"Baseboard Software version\",\"V301\"\r\n\"Profibus ID\",\"0C05\"\r\n",
          "\"Actautor Tag\",\"VAATVL17X-XX\"\r\n\"Actuator Type\",\"ZRT\"\r\n",
          "\"Partial Stroke Timeout\",90,\"s\"\r\n\"Open Limit\"\r\n", "\"GSD Unlock\"\r\n\"Address Mode FR\"\r\n"})
        EXPECT_TRUE(out.contains(QLatin1String(expected))) << expected << "\n" << out.toStdString();
    EXPECT_FALSE(out.contains(QLatin1String("Baud Rate"))) << "only a Modbus-type fieldbus has a baud rate";
}

TEST_F(ReportFixture, PartTurnSectionNamesTheTypeAndSpeeds) {
    OptionCardSettings& s = OptionDefs::Settings;
    s.ZRTBoardVersion = QStringLiteral("Q101");
    s.ZRTType = 4;
    s.ZRTSpeed = 60;
    s.ZRTSlowSpeed = 30;
    setCard(4, true);
    EXPECT_EQ(written(WriteOptionReport),
              QLatin1String(kSpace) + (rows({R"("Actuator Variant","ZRT")", R"("Software","Q101")",
                                            R"("Type","VUV2000")", R"("Speed",60)", R"("Slow Speed",30)"})));
    // Type 9 has no name. The row is left out altogether, rather than written with an empty or
    // numeric value.
    s.ZRTType = 9;
    EXPECT_FALSE(written(WriteOptionReport).contains(QLatin1String("\"Type\"")));
}

TEST_F(ReportFixture, ProfibusAndPositionerRows) {
    OptionCardSettings& s = OptionDefs::Settings;
    s.ProfibusLossAction = 7;  // on, "Position"
    s.ProfibusLossPosition = 40;
    // Tenths of a percent again: 25 is written as 2.5.
    s.ProfibusDeadband = 25;
    s.ProfibusChannelFlags = 1;
    s.ProfibusAddress = 126;
    // The four high bits are set and the four low bits clear, so each input performs its own
    // action on an opening contact: open, close, stop and ESD for inputs 1 to 4.
    s.ProfibusAuxInputMask = 0xF0;
    s.ProfibusCommsTimeout = 12;
    setCard(7, false);
    EXPECT_EQ(written(WriteOptionReport),
              QLatin1String(kSpace) +
                  (rows({R"("Option Fitted","PROFIBUS")", R"("Action on Loss of Comms")", R"("Position",40,"%")",
                         R"("Limited Range Position Minimum",0,"%")", R"("Limited Range Position Maximum",0,"%")",
                         R"("Deadband",2.5,"%")", R"("Motion Inhibit Time",0,"s")", R"("Address Change","False")",
                         R"("Address",126)", R"("Auxilliary Inputs")", R"("Aux 1","Open on Opening Contact")",
                         R"("Aux 2","Close on Opening Contact")", R"("Aux 3","Stop on Opening Contact")",
                         R"("Aux 4","ESD on Opening Contact")", R"("Signal Loss Timeout",12,"s")"})));

    s.TrevolantMainBytes[0] = 0x40;
    s.TrevolantInputConfig = 0x05;  // voltage, 20 V
    s.TrevolantDeadband = 3;
    // The mask drops bit 3: 0x0D is 1101 in binary, 101 remains, and code 5 is written as "Stay
    // Put".
    s.TrevolantLossAction = 0x0D;  // And 7 = 5
    setCard(3, false);
    EXPECT_EQ(written(WriteOptionReport),
              QLatin1String(kSpace) +
                  (rows({R"("Option Fitted","TREVOLANT")", R"("Opening on Increasing Signal")",
                         R"("Signal Type","Voltage V")", R"("Signal Range","20V")", R"("Low Set Point",0,"%")",
                         R"("High Set Point",0,"%")", R"("DeadBand",0.3,"%")", R"("MIT",0,"s")",
                         R"("Action of Loss of Set Signal","Stay Put")"})));
    // A current signal without a range drops the "Signal Range" row, instead of leaving the 20V of
    // the voltage case or an empty cell.
    s.TrevolantInputConfig = 0x06;  // current, no range
    EXPECT_FALSE(written(WriteOptionReport).contains(QLatin1String("Signal Range")));
}
