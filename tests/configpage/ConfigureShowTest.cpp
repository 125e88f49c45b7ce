// The value-to-control rules of the configuration page's settings display, without a window.
#include <gtest/gtest.h>

#include "app/common/ConfigControlSettings.h"
#include "app/pages/configuration/ConfigureShow.h"

namespace S = ConfigureShow;

namespace {

// Bit 0 of a relay function carries the contact sense, and the bits above it, with bit 7 left out,
// give the list index. So 5 reads as index 2 with a normally closed contact, and 128 + 6 reads as
// index 3, not normally closed.
TEST(ConfigureShow, RelayFunctionGivesListPositionAndContact) {
    struct Case { int afun; int index; bool nc; };
    for (const Case c : {Case{0, 0, false}, Case{1, 0, true}, Case{5, 2, true}, Case{60, 30, false}, Case{128 + 6, 3, false}}) {
        EXPECT_EQ(S::tripOnIndex(c.afun), c.index) << c.afun;
        EXPECT_EQ(S::normallyClosed(c.afun), c.nc) << c.afun;
    }
    EXPECT_THROW(S::tripOnIndex(62), S::ShowError);   // position 31: beyond the 31 entries
    EXPECT_THROW(S::tripOnIndex(127), S::ShowError);  // position 63
}

// A position outside 1 to 99 comes back as no value instead of being clamped, so 0 and 100, the
// neighbours of the range, are both empty.
TEST(ConfigureShow, RelayTripPositionOnlyInsideOneTo99) {
    for (int v : {0, 100, 101, 255}) EXPECT_FALSE(S::tripPosition(v).has_value()) << v;
    for (int v : {1, 50, 99}) EXPECT_EQ(S::tripPosition(v), v);
}

TEST(ConfigureShow, TorqueValues) {
    struct Case { int v; bool shown; int value; bool profiled; };
    // Plain values count from 40 to 100. With 128 added the same range is marked as profiled, so
    // 168 gives 168 - 128 = 40 and 228 gives 100. Plain values outside the range, such as 35 or
    // 110, give no value.
    for (const Case c : {Case{40, true, 40, false}, Case{100, true, 100, false}, Case{168, true, 40, true},
                         Case{228, true, 100, true}, Case{35, false, 0, false}, Case{110, false, 0, false},
                         Case{0, false, 0, false}, Case{127, false, 0, false}}) {
        const auto t = S::torqueShow(c.v);
        ASSERT_EQ(t.has_value(), c.shown) << c.v;
        // Cases without a value end here, because the checks below dereference the optional.
        if (!t) continue;
        EXPECT_EQ(t->value, c.value) << c.v;
        EXPECT_EQ(t->profiled, c.profiled) << c.v;
    }
    // With bit 7 set, a remainder outside 40 to 100 throws instead of giving an empty result: 167
    // leaves 39 and 229 leaves 101.
    for (int v : {128, 167, 229, 255}) EXPECT_THROW(S::torqueShow(v), S::ShowError) << v;
    // The two boost codes lie directly above the torque range, while 100 is still an ordinary
    // torque value.
    EXPECT_EQ(S::boostOf(101), S::Boost::Rated150);
    EXPECT_EQ(S::boostOf(102), S::Boost::Stall);
    EXPECT_EQ(S::boostOf(100), S::Boost::None);
}

TEST(ConfigureShow, ControlConfigurationBitPairs) {
    EXPECT_EQ(S::esdAction(0), S::EsdAction::Close);
    EXPECT_EQ(S::esdAction(1 << 3), S::EsdAction::Open);
    EXPECT_EQ(S::esdAction(1 << 4), S::EsdAction::Stationary);
    // Both bits together name no action, so the result is empty and a caller has to check it
    // before use.
    EXPECT_FALSE(S::esdAction((1 << 3) | (1 << 4)).has_value());

    // Bits 11 and 12 form a two-bit number, bit 11 worth 1 and bit 12 worth 2, so all four
    // combinations are valid.
    EXPECT_EQ(S::remoteSource(0), 0);
    EXPECT_EQ(S::remoteSource(1 << 11), 1);
    EXPECT_EQ(S::remoteSource(1 << 12), 2);
    EXPECT_EQ(S::remoteSource((1 << 11) | (1 << 12)), 3);

    // Bits 1 and 2 are read as a pair: either one alone means Stationary, and only both together
    // give OpenPriority.
    EXPECT_EQ(S::twoWire(0), S::TwoWire::ClosePriority);
    EXPECT_EQ(S::twoWire(2), S::TwoWire::Stationary);
    EXPECT_EQ(S::twoWire(4), S::TwoWire::Stationary);
    EXPECT_EQ(S::twoWire(6), S::TwoWire::OpenPriority);

    // The same masks, 0x10 and 0x20, serve the setting tool and the power supply, but neither and
    // both mean Disabled here and ThreePhase there.
    EXPECT_EQ(S::settingTool(0x10), S::SettingTool::LocalOnly);
    EXPECT_EQ(S::settingTool(0x20), S::SettingTool::RemoteOnly);
    EXPECT_EQ(S::settingTool(0x30), S::SettingTool::Disabled);
    EXPECT_EQ(S::settingTool(0), S::SettingTool::Disabled);

    EXPECT_EQ(S::powerSupply(0), S::PowerSupply::ThreePhase);
    EXPECT_EQ(S::powerSupply(0x10), S::PowerSupply::SinglePhase);
    EXPECT_EQ(S::powerSupply(0x20), S::PowerSupply::DirectCurrent);
    EXPECT_EQ(S::powerSupply(0x30), S::PowerSupply::ThreePhase);
}

TEST(ConfigureShow, InterrupterGuardsAndTexts) {
    EXPECT_EQ(S::positionInRange(50, 0, 100), 50);
    // A value above the limit falls back to 0, not to the limit of 100.
    EXPECT_EQ(S::positionInRange(101, 0, 100), 0);
    EXPECT_EQ(S::positionInRange(255, 0, 100), 0);
    // Small values are raised to a floor, 2 for the prescale and 1 for the times; larger ones pass
    // unchanged.
    EXPECT_EQ(S::prescaleShown(0), 2);
    EXPECT_EQ(S::prescaleShown(1), 2);
    EXPECT_EQ(S::prescaleShown(7), 7);
    EXPECT_EQ(S::timeShown(0), 1);
    EXPECT_EQ(S::timeShown(9), 9);
    EXPECT_EQ(S::threeDecimals(12.5), QStringLiteral("12.500"));
    EXPECT_EQ(S::threeDecimals(0), QStringLiteral("0.000"));
}

TEST(ConfigureShow, SpecialValveLastSetBitWins) {
    EXPECT_EQ(S::specialValve(0, 0, 0), S::SpecialValve::None);
    EXPECT_EQ(S::specialValve(2, 0, 0), S::SpecialValve::Fetterolf);
    // The first argument alone would give Fetterolf; 0x80 in the second overrides it, and 2 in the
    // third overrides both.
    EXPECT_EQ(S::specialValve(2, 0x80, 0), S::SpecialValve::Velan);
    EXPECT_EQ(S::specialValve(2, 0x80, 2), S::SpecialValve::VelanResetESD);
    EXPECT_EQ(S::specialValve(0, 0x80, 0), S::SpecialValve::Velan);
}

TEST(ConfigureShow, PartialStrokeStartAndEndPosition) {
    // A zero first argument means there is no start side at all. Otherwise 0x80 in the second
    // argument means open, and 0x7F means closed.
    EXPECT_FALSE(S::partialStrokeStartsOpen(0, 0x80).has_value());
    EXPECT_EQ(S::partialStrokeStartsOpen(1, 0x80), true);
    EXPECT_EQ(S::partialStrokeStartsOpen(1, 0x7F), false);
    // The end position is kept away from the start side: at most 97 when starting open, at least 3
    // when starting closed. Without a start side even 99 stays.
    EXPECT_EQ(S::psEndShown(98, true), 97);
    EXPECT_EQ(S::psEndShown(97, true), 97);
    EXPECT_EQ(S::psEndShown(2, false), 3);
    EXPECT_EQ(S::psEndShown(0, false), 3);
    EXPECT_EQ(S::psEndShown(50, false), 50);
    EXPECT_EQ(S::psEndShown(99, std::nullopt), 99);
}

TEST(ConfigureShow, PartTurnTravelBySize) {
    // Counts above 0x1A0000 are divided by the size's counts per turn: 1057 / 4228 is 0.25 turn,
    // or 90 degrees. Size 3 uses 3999 instead.
    EXPECT_DOUBLE_EQ(S::zrtTurns(0x1A0000 + 1057, 2) * 360, 90.0);
    EXPECT_DOUBLE_EQ(S::zrtTurns(0x1A0000 + 3999, 3), 1.0);
    EXPECT_DOUBLE_EQ(S::zrtTurns(0x1A0000 + 4228, 0), 1.0);
}

TEST(ConfigureShow, SourcesReadVariablesOrTheDefaultCopy) {
    // The settings are static and outlive a test, hence a reset before and after the assignments.
    ConfigControlSettings::reset();
    ConfigControlSettings::PSTimeout = 0x8123;
    ConfigControlSettings::CLTor = 77;
    ConfigControlSettings::AFUNDat[5] = 9;
    const S::ShowSource current = S::currentSource();
    EXPECT_EQ(current.CLTor, 77);
    EXPECT_EQ(current.AFUNDat[5], 9);
    // One 16-bit word feeds two fields: 0x8123 gives its whole high byte, 0x81, and its low 15
    // bits, 0x0123.
    EXPECT_EQ(current.PSStartHigh, 0x81);
    EXPECT_EQ(current.PSFaultTimeout, 0x0123);
    ConfigControlSettings::reset();

    EEPromDatDefs::Image image{};
    // Each byte holds the low eight bits of its own address, so an expected value tells which
    // address was read: address 341 holds 85.
    for (int a = 0; a < EEPromDatDefs::kImageSize; ++a) image[a] = static_cast<std::uint8_t>(a & 0xFF);
    const S::ShowSource d = S::defaultsSource(image);
    EXPECT_EQ(d.CLTor, 341 & 0xFF);
    EXPECT_EQ(d.OPTor, 342 & 0xFF);
    // Functions and positions alternate in the image, so an index moves two bytes: entry 4 lies at
    // 343 + 2 * 4 = 351.
    EXPECT_EQ(d.AFUNDat[0], 343 & 0xFF);
    EXPECT_EQ(d.AFUNDat[4], 351 & 0xFF);
    EXPECT_EQ(d.RelPos[3], 350 & 0xFF);
    EXPECT_EQ(d.RelPos[7], 358 & 0xFF);
    EXPECT_EQ(d.Konfig, 360 & 0xFF);
    EXPECT_EQ(d.Konfig2, 361 & 0xFF);
    EXPECT_EQ(d.Konfig3, 362 & 0xFF);
    // This word is stored low byte first, 108 + 109 * 256, whereas VelanErrorComp below is stored
    // high byte first.
    EXPECT_EQ(d.CtrlConfig, (364 & 0xFF) + (365 & 0xFF) * 256);
    EXPECT_EQ(d.Clcntrl2, 366 & 0xFF);
    EXPECT_EQ(d.InClosePos, 334 & 0xFF);
    EXPECT_EQ(d.InOpenPos, 333 & 0xFF);
    EXPECT_EQ(d.InPreScale, 329 & 0xFF);
    EXPECT_EQ(d.InOnTime, 332 & 0xFF);
    EXPECT_EQ(d.InOffTime, 331 & 0xFF);
    EXPECT_EQ(d.VeskConfig, 368 & 0xFF);
    EXPECT_EQ(d.SpecialConfig, 453 & 0xFF);
    EXPECT_EQ(d.VelanErrorComp, (454 & 0xFF) * 256 + (455 & 0xFF));
    EXPECT_EQ(d.PSEndPosition, 423 & 0xFF);
    EXPECT_EQ(d.PSStartHigh, 424 & 0xFF);
    EXPECT_EQ(d.PSFaultTimeout, ((424 & 0xFF) & 0x7F) * 256 + (425 & 0xFF));
}

}  // namespace
