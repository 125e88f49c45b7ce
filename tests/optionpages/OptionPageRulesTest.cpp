// The rules all option-card pages share, by tables: the channel rule, the auxiliary-input byte,
// the Get Settings texts, the value labels and the address boxes.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QLocale>
#include <QScrollBar>
#include <QTest>

#include "app/common/NumberEntry.h"
#include "app/common/OptionDefs.h"
#include "app/common/UtilityFuncs.h"
#include "app/links/NumberBox.h"
#include "app/pages/options/AddressBoxes.h"
#include "app/pages/options/OptionPageRules.h"
#include "platform/Beep.h"

namespace R = OptionPageRules;

namespace {

// A page writes its card where the configuration fetch reads it: what it sent is then what a read
// of the actuator gives.
TEST(OptionChannelRule, PagesWriteTheCardTheFetchReads) {
    using K = OptionCards::Kind;
    constexpr auto DN = OptionTypeBits::DeviceNet;
    constexpr auto MB = OptionTypeBits::ModbusType;
    constexpr std::int16_t M2 = ModbusCardVersion::Second;
    constexpr std::int16_t VK = ModbusCardVersion::Vesk;
    const struct {
        K kind;
        std::int32_t slot3, slot5;
        std::int16_t version3, version5;
        int channel;
    } cases[] = {
        {K::DeviceNet, DN, 0, 0, 0, 3},
        {K::DeviceNet, 0, DN, 0, 0, 5},
        {K::DeviceNet, DN, DN, 0, 0, 3},  // both: read on 3, so written there
        {K::DeviceNet, 0, 0, 0, 0, 3},
        {K::Modbus, MB, 0, M2, M2, 3},
        {K::Modbus, 0, MB, M2, M2, 5},
        {K::Modbus, MB, MB, M2, M2, 3},  // both
        {K::Modbus, OptionTypeBits::Profibus, DN, M2, M2, 3},  // another card's bit counts for nothing
        {K::DeviceNet, 0, DN | OptionTypeBits::ZRT, 0, 0, 5},
        // A Modbus card and a Vesk module side by side: each page its own card's channel.
        {K::Modbus, MB, MB, M2, VK, 3},
        {K::Vesk, MB, MB, M2, VK, 5},
        {K::Modbus, MB, MB, VK, M2, 5},
        {K::Vesk, MB, MB, VK, M2, 3},
        {K::Modbus, 0, MB, VK, VK, 3},  // the Vesk module alone is not the Modbus page's
        // Two Vesk modules: their words are read on 3, then on 5, whose words the settings keep.
        {K::Vesk, MB, MB, VK, VK, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << OptionCards::NameOf(c.kind).toStdString() << " " << c.slot3 << "/" << c.slot5
                                        << " versions " << c.version3 << "/" << c.version5);
        const OptionCards::Slots cards{c.slot3, c.slot5, c.version3, c.version5};
        EXPECT_EQ(R::WriteChannel(c.kind, cards), c.channel);
        EXPECT_EQ(R::ReadChannel(c.kind, cards), c.channel);
        // A card fitted: a read gives what the page wrote there, and not what it wrote on the other channel.
        const bool fitted = R::CardFitted(c.kind, cards);
        EXPECT_EQ(R::ReadGivesChannel(c.kind, c.channel, cards), fitted);
        EXPECT_FALSE(R::ReadGivesChannel(c.kind, c.channel == 3 ? 5 : 3, cards));
    }
}

TEST(AuxInputs, ListItemsNameEachInputsFunction) {
    const char* functions[] = {"Open", "Close", "Stop", "ESD"};
    for (int n = 1; n <= 4; ++n) {
        const QString f = QString::fromLatin1(functions[n - 1]);
        EXPECT_EQ(R::AuxInputItems(n), QStringList({"Report 1 for o/c", "Report 1 for s/c", f + " on opening contact",
                                                    f + " on closing contact"}));
    }
}

TEST(AuxInputs, ListIndexIsSenseBitPlusTwiceFunctionBit) {
    const struct {
        std::uint8_t mask;
        int indexes[4];
    } cases[] = {
        {0xFF, {3, 3, 3, 3}}, {0x00, {0, 0, 0, 0}}, {0x0F, {1, 1, 1, 1}}, {0xF0, {2, 2, 2, 2}},
        {0xDF, {3, 1, 3, 3}},  // input 2's function bit (5) clear
        {0x41, {1, 0, 2, 0}},  // input 1 sense, input 3 function
        {0x88, {0, 0, 0, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        for (int n = 1; n <= 4; ++n) EXPECT_EQ(R::AuxListIndex(c.mask, n), c.indexes[n - 1]) << "input " << n;
    }
}

TEST(AuxInputs, ChoosingAnItemSetsOnlyThatInputsTwoBits) {
    const struct {
        std::uint8_t before;
        int input, index;
        std::uint8_t after;
    } cases[] = {
        {0xFF, 2, 1, 0xDF},  // "Report 1 for s/c" on input 2 clears bit 5 only
        {0xFF, 3, 2, 0xFB},  // "Stop on opening contact": bit 2 cleared, bit 6 set
        {0x00, 3, 2, 0x40},
        {0x00, 1, 3, 0x11},
        {0x00, 4, 1, 0x08},
        {0xFF, 4, 0, 0x77},
        {0x5A, 1, 0, 0x4A},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.before) << " input " << c.input << " index " << c.index);
        EXPECT_EQ(R::AuxMaskWithIndex(c.before, c.input, c.index), c.after);
        EXPECT_EQ(R::AuxListIndex(c.after, c.input), c.index);
    }
}

TEST(GetSettingsTexts, EachFetchResultHasItsAlert) {
    EXPECT_EQ(R::GetSettingsAlert(0), QStringLiteral("ZR Data Retrieved Successfully"));
    EXPECT_EQ(R::GetSettingsAlert(1), QStringLiteral("Error: 0"));
    EXPECT_EQ(R::GetSettingsAlert(2), QStringLiteral("Comms Error!"));
    EXPECT_EQ(R::NotFittedAlert(), QStringLiteral("Option card not fitted - no settings read"));
}

// The Modbus card and the Vesk option card share their bit: the card version found tells the one
// from the other.
TEST(GetSettingsTexts, ACardIsFittedWhenEitherChannelReportsItsKind) {
    using K = OptionCards::Kind;
    const struct {
        K kind;
        std::int32_t slot3, slot5;
        std::int16_t version;
        bool fitted;
    } cases[] = {
        {K::Corvasc, 0x10, 0, 0, true},       {K::Corvasc, 0, 0x10, 0, true},   {K::Corvasc, 0x04, 0x04, 0, false},
        {K::Corvasc, 0, 0, 0, false},         {K::Corvasc, 0x14, 0, 0, true},   {K::Modbus, 0x04, 0, 2, true},
        {K::Modbus, 0, 0x04, 1, true},        {K::Modbus, 0x04, 0, 3, false},   {K::Vesk, 0x04, 0, 3, true},
        {K::Vesk, 0x04, 0, 2, false},         {K::Modbus, 0, 0, 2, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(R::CardFitted(c.kind, {c.slot3, c.slot5, c.version, c.version}), c.fitted)
            << OptionCards::NameOf(c.kind).toStdString() << " " << c.slot3 << " " << c.slot5 << " " << c.version;
    // One of each, told apart by each channel's own version.
    for (const K kind : {K::Modbus, K::Vesk}) {
        EXPECT_TRUE(R::CardFitted(kind, {0x04, 0x04, ModbusCardVersion::First, ModbusCardVersion::Vesk}));
        EXPECT_TRUE(R::CardFitted(kind, {0x04, 0x04, ModbusCardVersion::Vesk, ModbusCardVersion::Second}));
    }
}

TEST(ValueLabels, TenthsOfAPercent) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    const struct {
        int tenths;
        const char* fixed;
        const char* general;
    } cases[] = {{57, "5.7%", "5.7%"}, {0, "0.0%", "0%"}, {250, "25.0%", "25%"}, {1000, "100.0%", "100%"},
                 {575, "57.5%", "57.5%"}, {5, "0.5%", "0.5%"}};
    for (const auto& c : cases) {
        EXPECT_EQ(R::TenthsPercentText(c.tenths), QLatin1String(c.fixed));
        EXPECT_EQ(R::TenthsPercentGeneralText(c.tenths), QLatin1String(c.general));
    }
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(R::TenthsPercentText(57), QStringLiteral("5,7%")) << "the user's decimal separator";
    QLocale::setDefault(QLocale::c());
}

// The three address controls of the fieldbus pages, here with the range 1-247 and an editable
// hex box: only an address within the range is taken; any other text stays as typed, is not
// stored, and beeps when it is a number past an end.
TEST(AddressBoxes, TakeOnlyAnAddressInRangeAndKeepAnyOtherText) {
    QWidget window;
    auto* decimal = new QLineEdit(&window);
    auto* upDown = new QScrollBar(&window);
    auto* hex = new QLineEdit(&window);
    upDown->setRange(1, 247);
    int stored = -1, beeps = 0;
    platform::setBeepHook([&beeps] { ++beeps; });
    AddressBoxes boxes(decimal, upDown, hex, 1, 247, true, [&stored](int v) { stored = v; }, [] {}, &window, {});
    boxes.Show(100);
    ASSERT_EQ(stored, 100);
    const struct {
        const char* text;
        bool hexBox;
        int address;  // -1: refused, the address stays 100
        int beeps;
    } cases[] = {
        {"7", false, 7, 0},      {"247", false, 247, 0}, {"300", false, -1, 1}, {"0", false, -1, 1},
        {"-4", false, -1, 1},    {"", false, -1, 0},     {"abc", false, -1, 0}, {"12x", false, -1, 0},
        {"2.5", false, -1, 0},   {"1A", true, 26, 0},    {"F7", true, 247, 0},  {"F8", true, -1, 1},
        {"00F7", true, 247, 0},  {"XX", true, -1, 0},    {"3G", true, -1, 0},   {"", true, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        boxes.Show(100);
        beeps = 0;
        QLineEdit* box = c.hexBox ? hex : decimal;
        box->setText(QString::fromLatin1(c.text));
        if (c.hexBox) {
            hex->setModified(true);  // as the user's keys leave it: an unchanged box takes nothing
            emit hex->editingFinished();
        }
        EXPECT_EQ(beeps, c.beeps);
        if (c.address < 0) {
            EXPECT_EQ(stored, 100);
            EXPECT_EQ(box->text(), QString::fromLatin1(c.text)) << "the box keeps what was typed";
            EXPECT_FALSE(NumberEntry::Read(box->text(), *NumberBox::RuleOf(box)));
        } else {
            EXPECT_EQ(stored, c.address);
            EXPECT_EQ(decimal->text(), R::AddressDecimalText(c.address));
            EXPECT_EQ(hex->text(), UtilityFuncs::FormatHexByte(std::uint8_t(c.address)));
        }
    }
    platform::setBeepHook({});
}

// The decimal box keeps the keys typed into it: tidied as each key came, a typed "3" became " 3"
// and the "00" typed next made " 300", which the refusal then quoted. Its keys are taken once
// it is finished (taken as they came, the "30" of a refused "300" was stored and shown in the
// hex box as "1E"); it takes its own form then, and the arrows still write it.
TEST(AddressBoxes, KeepTheKeysTypedIntoTheDecimalBox) {
    QWidget window;
    auto* decimal = new QLineEdit(&window);
    auto* upDown = new QScrollBar(&window);
    auto* hex = new QLineEdit(&window);
    upDown->setRange(1, 247);
    int stored = -1;
    platform::setBeepHook([] {});
    AddressBoxes boxes(decimal, upDown, hex, 1, 247, true, [&stored](int v) { stored = v; }, [] {}, &window, {});
    boxes.Show(100);
    const auto type = [decimal](const char* keys) {
        decimal->selectAll();
        QTest::keyClicks(decimal, QString::fromLatin1(keys));
    };
    type("300");
    EXPECT_EQ(decimal->text(), QStringLiteral("300"));
    EXPECT_EQ(stored, 100) << "the 30 typed on the way is no address";
    EXPECT_EQ(hex->text(), QStringLiteral("64"));
    EXPECT_EQ(NumberEntry::Read(decimal->text(), *NumberBox::RuleOf(decimal)).refusal,
              QStringLiteral("Address: \"300\" is not valid - enter a whole number from 1 to 247."));
    QTest::keyClick(decimal, Qt::Key_Return);
    EXPECT_EQ(decimal->text(), QStringLiteral("300")) << "a refused text stays to be corrected";
    EXPECT_EQ(stored, 100);
    EXPECT_EQ(hex->text(), QStringLiteral("64"));

    type("42");
    EXPECT_EQ(decimal->text(), QStringLiteral("42"));
    EXPECT_EQ(stored, 100) << "taken once the box is finished";
    QTest::keyClick(decimal, Qt::Key_Return);
    EXPECT_EQ(decimal->text(), R::AddressDecimalText(42));
    EXPECT_EQ(stored, 42);
    EXPECT_EQ(hex->text(), QStringLiteral("2A"));

    type("7");
    upDown->setValue(9);  // the arrows after typing
    EXPECT_EQ(decimal->text(), R::AddressDecimalText(9));
    EXPECT_EQ(stored, 9);
    platform::setBeepHook({});
}

}  // namespace
