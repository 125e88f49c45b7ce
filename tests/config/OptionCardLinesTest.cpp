// The option-card lines of the configuration file: exact text per card, round trips on both
// channels, which slot word gives which line, and how short or malformed lines are read.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "app/config/OptionCardLines.h"
#include "app/common/OptionDefs.h"
#include "tests/config/OptionCardSamples.h"
#include "tests/support/MsgBoxRecorder.h"

using namespace OptionCardLines;

namespace {

class OptionCardLinesTest : public ::testing::Test {
protected:
    void SetUp() override { OptionDefs::reset(); }
    MsgBoxRecorder boxes;
};

struct CardCase {
    const char* name;
    std::int32_t slotWord;
    std::function<OptionCardSettings()> settings;
    const char* key3;  // nullptr: the card has no channel-3 line
    const char* key5;
    OptionCard card;
    const char* value;  // exact hex value for the sample settings
};

const std::vector<CardCase>& cardCases() {
    static const std::vector<CardCase> cases{
        {"Trevolant", 1, OptionCardSamples::trevolant, "TREVOLANT_3", "TREVOLANT_5", OptionCard::Trevolant,
         "303132333435"},
        // Registers 57 and 58 ahead of 56.
        {"ModbusFirst", 4, OptionCardSamples::modbusFirst, "MODBUS_3", "MODBUS_5", OptionCard::Modbus,
         "31323334353637393A38"},
        // No register 64; 68 ahead of 67.
        {"ModbusSecond", 4, OptionCardSamples::modbusSecond, "MODBUS_3", "MODBUS_5", OptionCard::Modbus,
         "3132333435363738393A3B3C3D3E3F4142444345"},
        {"Profibus", 8, OptionCardSamples::profibus, "PROFIBUS_3", "PROFIBUS_5", OptionCard::Profibus,
         "3132333435363738393A"},
        // 113 before 112, 117 before 118, travel time high byte (158) first.
        {"Corvasc", 16, OptionCardSamples::corvasc, "CORVASC_DIG_3", "CORVASC_DIG_5", OptionCard::Corvasc,
         "323334353637384344717075769E9F"},
        {"DeviceNet", 256, OptionCardSamples::deviceNet, "DEVICENET_3", "DEVICENET_5", OptionCard::DeviceNet,
         "3132333435363738393A3B3C3D3E3F4041424344"},
        {"ZRT", 512, OptionCardSamples::zrt, nullptr, "ZRT_5", OptionCard::ZRT, "51313233373639383A3B3C"},
        {"Vesk", 4, OptionCardSamples::vesk, "VSKBUS_3", "VSKBUS_5", OptionCard::Vesk,
         "0102030405060708090A0B"              // words 1-11, first byte only
         "0C8C"                                // word 12
         "0E0F1112"                            // words 14, 15, 17, 18
         "1393"                                // word 19
         "15"                                  // word 21
         "16961797189819991A9A1B9B"            // words 22-27: tag
         "1C9C1D9D1E9E1F9F20A021A1"            // words 28-33: raw
         "22A223A324A425A526A627A7"            // words 34-39: version
         "28A829A92AAA2BAB2CAC2DAD"            // words 40-45: raw
         "2EAE2FAF30B031B132B233B334B435B536B6"  // words 46-54
         "37B738B839B93ABA3BBB3CBC3DBD3EBE3FBF"  // words 55-63: raw
         "80"},                                // word 0, first byte only
    };
    return cases;
}

TEST_F(OptionCardLinesTest, EveryCardWritesItsExactLineAndReadsItBackOnBothChannels) {
    for (const CardCase& c : cardCases()) {
        SCOPED_TRACE(c.name);
        const OptionCardSettings written = c.settings();
        for (const auto& [channel, key] : {std::pair{3, c.key3}, std::pair{5, c.key5}}) {
            SCOPED_TRACE(channel);
            const QString line = OptionLineForChannel(channel, c.slotWord, written);
            if (key == nullptr) {
                EXPECT_TRUE(line.isNull());
                continue;
            }
            EXPECT_EQ(line, QLatin1String(key) + QLatin1Char('\t') + QLatin1String(c.value));

            OptionCardSettings read;
            const OptionLineResult r = ParseOptionCardLine(line, read);
            EXPECT_EQ(read, written);
            EXPECT_EQ(r.card, c.card);
            EXPECT_EQ(r.channel, channel);
            EXPECT_EQ(r.slotBit, c.slotWord);
            EXPECT_TRUE(r.rejection.isEmpty());

            // Lower-case digits read the same.
            OptionCardSettings readLower;
            ParseOptionCardLine(line.left(static_cast<qsizetype>(strlen(key)) + 1) +
                                    QLatin1String(c.value).toString().toLower(),
                                readLower);
            EXPECT_EQ(readLower, written);
        }
    }
    EXPECT_TRUE(boxes.messages.empty());
}

// Every byte at its highest value survives a read and a write (no sign or width slip).
TEST_F(OptionCardLinesTest, AllOnesValueReadsAndWritesBackUnchanged) {
    for (const CardCase& c : cardCases()) {
        SCOPED_TRACE(c.name);
        const char* key = c.key5;
        QString value(static_cast<qsizetype>(strlen(c.value)), QLatin1Char('F'));
        if (c.card == OptionCard::ZRT) value.replace(0, 2, QStringLiteral("51"));  // the module's letter
        OptionCardSettings s;
        // The Modbus card version comes from the line's length alone.
        ParseOptionCardLine(QLatin1String(key) + QLatin1Char('\t') + value, s);
        EXPECT_EQ(OptionLineForChannel(5, c.slotWord, s), QLatin1String(key) + QLatin1Char('\t') + value);
    }
}

TEST_F(OptionCardLinesTest, SlotWordChoosesTheLine) {
    OptionCardSettings s = OptionCardSamples::modbusSecond();
    struct Case {
        int channel;
        std::int32_t word;
        std::int16_t modbusType;
        const char* expected;  // nullptr: no line
    };
    const Case cases[] = {
        {3, 0, 2, nullptr},
        {3, 2, 2, nullptr},    // data logger
        {5, 128, 2, nullptr},  // no answer
        {3, 4 | 8, 2, nullptr},
        {3, 512, 2, nullptr},  // the part-turn module is never on channel 3
        {3, 1024, 2, nullptr},
        {3, 32, 2, "CORVASC_AN_3\t"},
        {5, 32, 2, "CORVASC_AN_5"},
        {3, 64, 2, "OPTION_3\t"},
        {5, 64, 2, "OPTION_5"},
        {3, 4, 0, "MODBUS_3\t3132333435363738393A3B3C3D3E3F4142444345"},  // unknown version: second layout
        {5, 4, 1, "MODBUS_5\t31323334353637393A38"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channel << " " << c.word << " " << c.modbusType);
        s.ModbusSettingsType = c.modbusType;
        const QString line = OptionLineForChannel(c.channel, c.word, s);
        if (c.expected == nullptr) {
            EXPECT_TRUE(line.isNull()) << line.toStdString();
        } else {
            EXPECT_EQ(line, QLatin1String(c.expected));
        }
    }
}

TEST_F(OptionCardLinesTest, AppendsChannelThreeThenChannelFive) {
    const OptionCardSettings s = OptionCardSamples::zrt();
    QStringList lines{QStringLiteral("DATIM\tx")};
    AppendOptionCardLines(lines, 32, 512, s);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("DATIM\tx"), QStringLiteral("CORVASC_AN_3\t"),
                                  QStringLiteral("ZRT_5\t51313233373639383A3B3C")}));

    QStringList none;
    AppendOptionCardLines(none, 0, 128, s);
    EXPECT_TRUE(none.isEmpty());
}

TEST_F(OptionCardLinesTest, OptionSoftwareLine) {
    EXPECT_EQ(FormatOptionSoftwareLine(QStringLiteral("M105")), QStringLiteral("OPT_SW_3\tM105"));
    EXPECT_EQ(ParseOptionSoftwareLine(QStringLiteral("OPT_SW_3\tM105")), QStringLiteral("M105"));
    EXPECT_EQ(ParseOptionSoftwareLine(QStringLiteral("OPT_SW_3\t")), QString());
    // Not an option-card line: the reading routine handles it itself.
    OptionCardSettings s;
    EXPECT_FALSE(ParseOptionCardLine(QStringLiteral("OPT_SW_3\tM105"), s).isOptionLine());
}

// Lines the parsers reject: nothing stored, the text of the reader's box, and still the card and
// slot bit for the reading routine. The parser itself shows nothing: the reader tells every such
// line of a file in one box once it has read the file.
TEST_F(OptionCardLinesTest, RejectedLinesStoreNothingAndGiveTheBoxText) {
    struct Case {
        const char* line;
        OptionCard card;
        std::int32_t slotBit;
        const char* message;
    };
    const Case cases[] = {
        {"MODBUS_3\t3132333435363738393", OptionCard::Modbus, 4,  // 28 characters
         "Incorrect number of bytes on Line: MODBUS_3 - the Modbus card settings were not loaded"},
        {"MODBUS_5", OptionCard::Modbus, 4, "Incorrect number of bytes on Line: MODBUS_5 - the Modbus card settings were not loaded"},
        {"ZRT_5\t52313233373639383A3B3C", OptionCard::ZRT, 512,
         "Incorrect number of bytes on Line: ZRT_5 - the ZRT module settings were not loaded"},
        {"ZRT_5\t5", OptionCard::ZRT, 512, "Incorrect number of bytes on Line: ZRT_5 - the ZRT module settings were not loaded"},
        {"ZRT_5", OptionCard::ZRT, 512, "Incorrect number of bytes on Line: ZRT_5 - the ZRT module settings were not loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        MsgBoxRecorder recorder;
        OptionCardSettings s = OptionCardSamples::zrt();
        OptionCardSamples::modbusCommon(s);
        const OptionCardSettings before = s;

        const OptionLineResult r = ParseOptionCardLine(QLatin1String(c.line), s);

        EXPECT_EQ(s, before);
        EXPECT_EQ(r.card, c.card);
        EXPECT_EQ(r.slotBit, c.slotBit);
        EXPECT_EQ(r.rejection, QLatin1String(c.message));
        EXPECT_TRUE(recorder.messages.empty());
    }
}

// Short lines and stray characters are read quietly: a missing byte is 0, a pair is read up to
// its first character that is no hex digit.
TEST_F(OptionCardLinesTest, ShortAndStrayValuesReadAsZeroWithoutAMessage) {
    {
        // 30 characters: the second layout; byte 11 is the lone character at position 30.
        OptionCardSettings s = OptionCardSamples::modbusSecond();
        ParseOptionCardLine(QStringLiteral("MODBUS_3\t3132333435363738393AB"), s);
        EXPECT_EQ(s.ModbusSettingsType, ModbusCardVersion::Second);
        EXPECT_EQ(s.ModbusCommsTimeout, 0x3A);
        EXPECT_EQ(s.ModbusLossPosition, 0x0B);
        EXPECT_EQ(s.ModbusSlowModeRange, 0);
        EXPECT_EQ(s.ModbusAnalogInputMask, 0);
        EXPECT_EQ(s.ModbusHysteresis, 0);
    }
    {
        // Exactly 29 characters: the first layout.
        OptionCardSettings s = OptionCardSamples::modbusSecond();
        ParseOptionCardLine(QStringLiteral("MODBUS_5\t31323334353637393A38"), s);
        EXPECT_EQ(s.ModbusSettingsType, ModbusCardVersion::First);
        EXPECT_EQ(s.ModbusAuxInputMask, 0x38);
        EXPECT_EQ(s.ModbusLineFormat, 0x39);
    }
    {
        // The module's ident alone: the settings after it become 0.
        OptionCardSettings s = OptionCardSamples::zrt();
        ParseOptionCardLine(QStringLiteral("ZRT_5\t51563132"), s);
        EXPECT_EQ(s.ZRTBoardVersion, QStringLiteral("QV12"));
        EXPECT_EQ(s.ZRTModuleVersion, (std::array<std::uint8_t, 4>{0x51, 0x56, 0x31, 0x32}));
        EXPECT_EQ(s.ZRTType, 0);
        EXPECT_EQ(s.ZRTPiIntegralTime, 0);
    }
    {
        // Key alone and key with TAB: every byte 0.
        for (const char* line : {"PROFIBUS_3", "PROFIBUS_5\t"}) {
            OptionCardSettings s = OptionCardSamples::profibus();
            const OptionLineResult r = ParseOptionCardLine(QLatin1String(line), s);
            EXPECT_EQ(s, OptionCardSettings{}) << line;
            EXPECT_EQ(r.slotBit, 8);
        }
    }
    {
        // "4X" reads 4, "X4" reads 0, a lone "7" at the end reads 7.
        OptionCardSettings s;
        ParseOptionCardLine(QStringLiteral("TREVOLANT_3\t4XX4ff0a1B7"), s);
        EXPECT_EQ(s.TrevolantInputConfig, 0x04);
        EXPECT_EQ(s.TrevolantLossAction, 0x00);
        EXPECT_EQ(s.TrevolantLowSetPoint, 0xFF);
        EXPECT_EQ(s.TrevolantHighSetPoint, 0x0A);
        EXPECT_EQ(s.TrevolantDeadband, 0x1B);
        EXPECT_EQ(s.TrevolantMotionInhibit, 0x07);
    }
    EXPECT_TRUE(boxes.messages.empty());
}

TEST_F(OptionCardLinesTest, LinesWithoutSettingsAndOtherLines) {
    struct Case {
        const char* line;
        OptionCard card;
        int channel;
    };
    const Case cases[] = {
        {"CORVASC_AN_3\t", OptionCard::CorvascAnalog, 3},
        {"CORVASC_AN_5", OptionCard::CorvascAnalog, 5},
        {"OPTION_3\t", OptionCard::Unrecognised, 3},
        {"OPTION_5", OptionCard::Unrecognised, 5},
        {"modbus_3\t31323334353637393A38", OptionCard::None, 0},  // keys are case-sensitive
        {" MODBUS_3\t31323334353637393A38", OptionCard::None, 0},
        {"ZRT_3\t51313233373639383A3B3C", OptionCard::None, 0},
        {"MAIN_SW\tV201", OptionCard::None, 0},
        {"", OptionCard::None, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        OptionCardSettings s = OptionCardSamples::modbusSecond();
        const OptionLineResult r = ParseOptionCardLine(QLatin1String(c.line), s);
        EXPECT_EQ(r.card, c.card);
        EXPECT_EQ(r.channel, c.channel);
        EXPECT_EQ(r.slotBit, 0);  // these lines set no slot word
        EXPECT_EQ(s, OptionCardSamples::modbusSecond());
    }
    EXPECT_TRUE(boxes.messages.empty());
}

}  // namespace
