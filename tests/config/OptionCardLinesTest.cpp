// The option-card lines of the configuration file: exact text per card, round trips on both
// channels, which slot word gives which line, and and that a line not giving every byte of its card is rejected.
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

// One rule for every card's line: it gives the card's settings only when it gives every byte of
// the card's layout as two hex digits (the Modbus card's first layout at exactly 29 characters,
// its second from 49; the part-turn module's beginning "51"). Any other line, short or with a
// character that is no hex digit (as the EEPROM page of another program writes them: ten hex
// digits of the image on channel 3, the key and a TAB on channel 5), is rejected: nothing stored,
// the text of the reader's box, and still the card and slot bit for the reading routine. The
// parser itself shows nothing: the reader tells every such line of a file in one box once it has
// read the file.
TEST_F(OptionCardLinesTest, ALineThatDoesNotGiveEveryByteIsRejectedAndStoresNothing) {
    const auto box = [](const char* key, const char* card) {
        return QStringLiteral("Incorrect number of bytes on Line: %1 - the %2 settings were not loaded")
            .arg(QLatin1String(key), QLatin1String(card));
    };
    const QString hex39 = QString("3").repeated(39);
    struct Case {
        QString line;
        OptionCard card;
        std::int32_t slotBit;
        QString message;
        std::function<OptionCardSettings()> held;  // what the settings hold before
    };
    const Case cases[] = {
        {"MODBUS_3\t3132333435363738393", OptionCard::Modbus, 4, box("MODBUS_3", "Modbus card"),  // 28 characters
         OptionCardSamples::modbusSecond},
        {"MODBUS_5", OptionCard::Modbus, 4, box("MODBUS_5", "Modbus card"), OptionCardSamples::modbusSecond},
        // 30 characters: the second layout, which it does not give whole.
        {"MODBUS_3\t3132333435363738393AB", OptionCard::Modbus, 4, box("MODBUS_3", "Modbus card"),
         OptionCardSamples::modbusSecond},
        {"MODBUS_3\t" + hex39, OptionCard::Modbus, 4, box("MODBUS_3", "Modbus card"), OptionCardSamples::modbusFirst},
        {"MODBUS_5\t31323334353637393AXX", OptionCard::Modbus, 4, box("MODBUS_5", "Modbus card"),
         OptionCardSamples::modbusSecond},
        {"TREVOLANT_3\t0102030405", OptionCard::Trevolant, 1, box("TREVOLANT_3", "Trevolant card"),
         OptionCardSamples::trevolant},
        {"TREVOLANT_5\t", OptionCard::Trevolant, 1, box("TREVOLANT_5", "Trevolant card"), OptionCardSamples::trevolant},
        {"TREVOLANT_3\t4XX4ff0a1B7", OptionCard::Trevolant, 1, box("TREVOLANT_3", "Trevolant card"),
         OptionCardSamples::trevolant},
        {"PROFIBUS_3\t0102030405", OptionCard::Profibus, 8, box("PROFIBUS_3", "Profibus card"), OptionCardSamples::profibus},
        {"PROFIBUS_5", OptionCard::Profibus, 8, box("PROFIBUS_5", "Profibus card"), OptionCardSamples::profibus},
        {"PROFIBUS_3\t3132333435363738393G", OptionCard::Profibus, 8, box("PROFIBUS_3", "Profibus card"),
         OptionCardSamples::profibus},
        {"CORVASC_DIG_3\t0102030405", OptionCard::Corvasc, 16, box("CORVASC_DIG_3", "Corvasc card"),
         OptionCardSamples::corvasc},
        {"DEVICENET_5\t" + hex39, OptionCard::DeviceNet, 256, box("DEVICENET_5", "Devicenet card"),
         OptionCardSamples::deviceNet},
        {"VSKBUS_3\t" + QString("0").repeated(209), OptionCard::Vesk, 4, box("VSKBUS_3", "Vesk option card"),
         OptionCardSamples::vesk},
        {"ZRT_5\t52313233373639383A3B3C", OptionCard::ZRT, 512, box("ZRT_5", "ZRT module"), OptionCardSamples::zrt},
        {"ZRT_5\t51563132", OptionCard::ZRT, 512, box("ZRT_5", "ZRT module"), OptionCardSamples::zrt},  // the ident alone
        {"ZRT_5\t5", OptionCard::ZRT, 512, box("ZRT_5", "ZRT module"), OptionCardSamples::zrt},
        {"ZRT_5", OptionCard::ZRT, 512, box("ZRT_5", "ZRT module"), OptionCardSamples::zrt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        MsgBoxRecorder recorder;
        OptionCardSettings s = c.held();
        const OptionCardSettings before = s;

        const OptionLineResult r = ParseOptionCardLine(c.line, s);

        EXPECT_EQ(s, before);
        EXPECT_EQ(r.card, c.card);
        EXPECT_EQ(r.slotBit, c.slotBit);
        EXPECT_EQ(r.rejection, c.message);
        EXPECT_TRUE(recorder.messages.empty());
    }
}

// The Modbus line's length tells its layout: exactly 29 characters the first, 49 the second;
// characters after a layout given whole are not looked at.
TEST_F(OptionCardLinesTest, TheModbusLineLengthChoosesTheLayout) {
    {
        OptionCardSettings s = OptionCardSamples::modbusSecond();
        EXPECT_TRUE(ParseOptionCardLine(QStringLiteral("MODBUS_5\t31323334353637393A38"), s).rejection.isEmpty());
        EXPECT_EQ(s.ModbusSettingsType, ModbusCardVersion::First);
        EXPECT_EQ(s.ModbusAuxInputMask, 0x38);
        EXPECT_EQ(s.ModbusLineFormat, 0x39);
    }
    {
        OptionCardSettings s = OptionCardSamples::modbusFirst();
        const QString second = QStringLiteral("MODBUS_3\t3132333435363738393A3B3C3D3E3F4142444345");
        EXPECT_TRUE(ParseOptionCardLine(second + QStringLiteral("77"), s).rejection.isEmpty());
        EXPECT_EQ(s, OptionCardSamples::modbusSecond());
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
