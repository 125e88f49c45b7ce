// The settings variables and their two conversions with the configuration image: where each
// field goes, the turns count, the 16-bit fields, the second-generation gate and the range checks.
#include <gtest/gtest.h>

#include "app/config/SettingsPacking.h"
#include "app/common/EEPromDatDefs.h"
#include "app/common/GetAndSaveSettings.h"

namespace {

using namespace ConfigControlSettings;
using EEPromDatDefs::EEPROMImage;
namespace Saved = GetAndSaveSettings;

class SettingsPacking : public ::testing::Test {
protected:
    // The settings, the image and the saved settings are globals in three namespaces, so each is
    // reset or values from one test would leak into the next. Two tests also call this by hand
    // inside their loops to get the same clean start per case.
    void SetUp() override {
        EEPromDatDefs::reset();
        ConfigControlSettings::reset();
        GetAndSaveSettings::reset();
    }
    static std::uint8_t at(int i) { return EEPROMImage[std::size_t(i)]; }
    static void put(int i, std::uint8_t b) { EEPROMImage[std::size_t(i)] = b; }
};

// One field per row: set the variable, pack, and find the bytes at their image indexes; then
// clear the variable and unpack them back.
struct FieldCase {
    const char* name;
    std::function<void(std::int64_t)> set;
    std::function<std::int64_t()> get;
    std::int64_t value;
    std::vector<std::pair<int, std::uint8_t>> bytes;  // image index, byte
};

// The accessor lambdas keep references to the global variables themselves, not copies, so they
// stay valid after this function returns and a setter writes the very variable that packing reads.
std::vector<FieldCase> fieldCases() {
    auto u8 = [](std::uint8_t& v) {
        return std::pair{std::function<void(std::int64_t)>([&v](std::int64_t x) { v = std::uint8_t(x); }),
                         std::function<std::int64_t()>([&v] { return std::int64_t(v); })};
    };
    auto i32 = [](std::int32_t& v) {
        return std::pair{std::function<void(std::int64_t)>([&v](std::int64_t x) { v = std::int32_t(x); }),
                         std::function<std::int64_t()>([&v] { return std::int64_t(v); })};
    };
    std::vector<FieldCase> cases;
    // `accessors` is the pair built by `u8` or `i32`: first the setter, second the getter. The
    // getter widens to 64 bits, so both kinds of variable share one table and one comparison.
    auto add = [&cases](const char* name, auto accessors, std::int64_t value,
                        std::vector<std::pair<int, std::uint8_t>> bytes) {
        cases.push_back({name, accessors.first, accessors.second, value, std::move(bytes)});
    };
    add("CLTor", u8(CLTor), 0xB2, {{298, 0xB2}});
    add("OPTor", u8(OPTor), 101, {{299, 101}});
    add("AFUNDat(0)", u8(AFUNDat[0]), 0x05, {{300, 0x05}});
    add("AFUNDat(3)", u8(AFUNDat[3]), 0x3C, {{303, 0x3C}});
    add("RelPos(0)", u8(RelPos[0]), 10, {{304, 10}});
    // The rows fit alternating blocks of four: AFUNDat 0 to 3 from index 300, RelPos 0 to 3 from
    // 304, AFUNDat 4 to 7 from 308, RelPos 4 to 7 up to 315. An unbroken run of eight AFUNDat
    // bytes would put AFUNDat(4) at 304.
    add("AFUNDat(4)", u8(AFUNDat[4]), 0x07, {{308, 0x07}});
    add("RelPos(7)", u8(RelPos[7]), 99, {{315, 99}});
    add("BoostInhib", u8(BoostInhib), 15, {{270, 15}});
    add("Konfig", u8(Konfig), 0x93, {{317, 0x93}});
    add("Konfig2", u8(Konfig2), 0x21, {{318, 0x21}});
    add("Konfig3", u8(Konfig3), 0x05, {{319, 0x05}});
    // Low byte first: 0x8401 gives 0x01 at 321 and 0x84 at 322. The top bit is set, so an unpack
    // that sign-extended 16 bits would return a negative number and fail the row.
    add("CtrlConfig", i32(CtrlConfig), 0x8401, {{321, 0x01}, {322, 0x84}});
    // The variable is 32 bits wide but owns only one image byte, so 0xFF is the largest value that
    // packs.
    add("Clcntrl2", i32(Clcntrl2), 0x50, {{323, 0x50}});
    add("InClosePos", u8(InClosePos), 50, {{334, 50}});
    add("InOpenPos", u8(InOpenPos), 60, {{333, 60}});
    add("InOnTime", u8(InOnTime), 3, {{332, 3}});
    add("InOffTime", u8(InOffTime), 9, {{331, 9}});
    add("InPreScale", u8(InPreScale), 4, {{329, 4}});
    add("ActuatorPassword", u8(Saved::ActuatorPassword), 0x5A, {{328, 0x5A}});
    add("ProfileOpenStall", u8(Saved::ProfileOpenStall), 30, {{265, 30}});
    add("ProfileCloseStall", u8(Saved::ProfileCloseStall), 31, {{269, 31}});
    return cases;
}

TEST_F(SettingsPacking, EachFieldPacksToItsBytesAndUnpacksBack) {
    for (const FieldCase& c : fieldCases()) {
        // The framework runs this once per test, not once per row; without the call a row would
        // start with the variables and image bytes of the rows before it.
        SetUp();
        c.set(c.value);
        ASSERT_TRUE(PackEEPROMImage()) << c.name;
        for (auto [index, byte] : c.bytes) EXPECT_EQ(at(index), byte) << c.name << " at " << index;
        // Each table value is nonzero, so after this clearing the expected value can only come
        // back from the image.
        c.set(0);
        UnpackEEPROMImage();
        EXPECT_EQ(c.get(), c.value) << c.name;
    }
}

TEST_F(SettingsPacking, ProfileCoefficientsAreTwosComplement) {
    Saved::ProfileOpenQuadratic = -2;
    Saved::ProfileCloseConstant = -128;
    ASSERT_TRUE(PackEEPROMImage());
    // -2 is stored as 256 - 2 = 0xFE and -128, the lowest signed byte, as 0x80. Read back as
    // unsigned they would be 254 and 128, which the checks after the unpack rule out.
    EXPECT_EQ(at(262), 0xFE);
    EXPECT_EQ(at(268), 0x80);
    Saved::ProfileOpenQuadratic = Saved::ProfileCloseConstant = 0;
    UnpackEEPROMImage();
    EXPECT_EQ(Saved::ProfileOpenQuadratic, -2);
    EXPECT_EQ(Saved::ProfileCloseConstant, -128);
}

TEST_F(SettingsPacking, TorqueBytesAlsoGiveTheProfileMinimums) {
    // 0xB2 is 0x80 + 50, the flag bit and the percentage in one byte. Unpacking copies the whole
    // byte to both CLTor and the profile minimum, without masking the flag off.
    put(298, 0xB2);
    put(299, 0x28);
    UnpackEEPROMImage();
    EXPECT_EQ(CLTor, 0xB2);
    EXPECT_EQ(Saved::ProfileCloseMinimum, 0xB2);  // profiling on, minimum 50 %
    EXPECT_EQ(Saved::ProfileOpenMinimum, 0x28);
    // The minimums are never packed: the torque bytes come from CLTor and OPTor.
    Saved::ProfileCloseMinimum = 0x11;
    ASSERT_TRUE(PackEEPROMImage());
    EXPECT_EQ(at(298), 0xB2);
}

TEST_F(SettingsPacking, TurnsThroughTheOpenLimitCount) {
    struct Case {
        std::uint8_t low, mid, high;
        double turns;
    };
    // The 24-bit count is stored low byte first and starts from 0x1A0000. For 0x1A1E60 the part
    // above the base is 0x1E60 = 7776, and 7776 / 48 = 162 turns; 0x04B0 = 1200 gives 25.
    for (const Case& c : std::vector<Case>{{0x00, 0x00, 0x1A, 0}, {0x60, 0x1E, 0x1A, 162}, {0xB0, 0x04, 0x1A, 25}}) {
        put(324, c.low);
        put(325, c.mid);
        put(326, c.high);
        UnpackEEPROMImage();
        EXPECT_DOUBLE_EQ(Turns, c.turns);
        EXPECT_DOUBLE_EQ(Saved::TurnsCount, c.low + 256.0 * c.mid + 65536.0 * c.high);
    }
    Turns = 25;
    ASSERT_TRUE(PackEEPROMImage());
    EXPECT_EQ(at(324), 0xB0);
    EXPECT_EQ(at(325), 0x04);
    EXPECT_EQ(at(326), 0x1A);
    // Packing also updates TurnsCount, with the base included: 25 x 48 = 1200 = 0x4B0 on top of
    // 0x1A0000.
    EXPECT_DOUBLE_EQ(Saved::TurnsCount, 0x1A04B0);
}

// Count = Turns x 48 + 0x1A0000, rounded to the nearest integer with halves to even.
TEST_F(SettingsPacking, TurnsCountRoundsHalvesToEven) {
    struct Case {
        double turns;
        std::uint8_t low;
    };
    // Rounding halves up would give 1 and 3 for the counts 0.5 and 2.5. The base is even and its
    // low byte is zero, so the low image byte shows the rounded count directly.
    for (const Case& c : std::vector<Case>{{0.5 / 48, 0x00}, {1.5 / 48, 0x02}, {2.5 / 48, 0x02}, {0.6 / 48, 0x01}}) {
        Turns = c.turns;
        ASSERT_TRUE(PackEEPROMImage());
        EXPECT_EQ(at(324), c.low) << c.turns * 48;
    }
}

TEST_F(SettingsPacking, SecondGenerationFieldsFromGenerationFourOnly) {
    auto setSecondGeneration = [] {
        VeskConfig = 0x90;
        DisplayLanguage = 2;
        VelanErrorComp = 300;
        SpecialConfig = 0x03;
        PSTimeout = 0x8000 | 300;
        PSEndPosition = 20;
    };
    // These 16-bit fields go high byte first, the reverse of CtrlConfig: 300 = 0x012C puts 0x01 at
    // 454 and 0x2C at 455, and 0x8000 | 300 = 0x812C puts 0x81 at 424.
    const std::vector<std::pair<int, std::uint8_t>> bytes = {{368, 0x90}, {369, 2},    {454, 0x01}, {455, 0x2C},
                                                             {453, 0x03}, {424, 0x81}, {425, 0x2C}, {423, 20}};
    // None of the expected bytes is 0xEE, so a byte that still holds it was not written.
    for (int i = 368; i < 512; ++i) put(i, 0xEE);

    // Below generation 4 the pack still succeeds; it just skips these fields. The unpack has the
    // same gate, or it would fill the variables from bytes that mean nothing for this generation.
    SettingsVersion = 3;
    setSecondGeneration();
    ASSERT_TRUE(PackEEPROMImage());
    for (auto [index, byte] : bytes) EXPECT_EQ(at(index), 0xEE) << index;
    UnpackEEPROMImage();
    EXPECT_EQ(VeskConfig, 0x90);  // kept, not read from the 0xEE bytes
    EXPECT_EQ(PSTimeout, 0x8000 | 300);

    SettingsVersion = 4;
    ASSERT_TRUE(PackEEPROMImage());
    for (auto [index, byte] : bytes) EXPECT_EQ(at(index), byte) << index;
    EXPECT_EQ(at(370), 0xEE);  // carried bytes stay
    ConfigControlSettings::reset();
    // The generation has to be set again by hand after the reset, because unpacking does not read
    // it from the image and the gate would otherwise depend on the reset value.
    SettingsVersion = 4;
    UnpackEEPROMImage();
    EXPECT_EQ(VeskConfig, 0x90);
    EXPECT_EQ(DisplayLanguage, 2);
    EXPECT_EQ(VelanErrorComp, 300);
    EXPECT_EQ(SpecialConfig, 0x03);
    EXPECT_EQ(PSTimeout, 0x8000 | 300);
    EXPECT_EQ(PSEndPosition, 20);
}

TEST_F(SettingsPacking, UnpackLeavesTheRegistryOnlyFieldsAlone) {
    StallTime = 20;
    StallDistance = 4;
    BatSleep = 1;
    SettingsVersion = 2;
    // 0x33 is 51, different from all four values set above, so a field wrongly read from any of
    // the 512 bytes would show.
    for (int i = 0; i < 512; ++i) put(i, 0x33);
    UnpackEEPROMImage();
    EXPECT_EQ(StallTime, 20);
    EXPECT_EQ(StallDistance, 4);
    EXPECT_EQ(BatSleep, 1);
    EXPECT_EQ(SettingsVersion, 2);
}

TEST_F(SettingsPacking, PackDoesNotTouchTheChecksums) {
    CLTor = 40;
    put(340, 0x77);
    ASSERT_TRUE(PackEEPROMImage());
    // Packing leaves this byte stale on purpose of the split: a caller that needs a valid image
    // runs `UpdateImageChecksums` after the pack, as `putConfiguration` does.
    EXPECT_EQ(at(340), 0x77);
}

// A value that does not fit its bytes fails the whole pack: the image and TurnsCount stay as they
// were, even for the fields packed before the bad one.
TEST_F(SettingsPacking, OutOfRangeValueLeavesImageAsItWas) {
    struct Case {
        const char* field;
        std::function<void()> spoil;
    };
    // Both ends of each range matter. The first Turns value makes the count exactly 0x1000000, one
    // more than three bytes hold; the second makes it -48. NaN compares false with everything, so
    // a check written only as "too small or too large" would let it pass.
    const std::vector<Case> cases = {
        {"CtrlConfig", [] { CtrlConfig = 0x10000; }},
        {"CtrlConfig", [] { CtrlConfig = -1; }},
        {"Clcntrl2", [] { Clcntrl2 = 256; }},
        {"VelanErrorComp", [] { VelanErrorComp = 70000; }},
        {"PSTimeout", [] { PSTimeout = -5; }},
        {"Turns", [] { Turns = (0x1000000 - 0x1A0000) / 48.0; }},
        {"Turns", [] { Turns = -0x1A0000 / 48.0 - 1; }},
        {"Turns", [] { Turns = std::numeric_limits<double>::quiet_NaN(); }},
        {"Turns", [] { Turns = 1e300; }},
    };
    for (const Case& c : cases) {
        SetUp();
        for (int i = 0; i < 512; ++i) put(i, 0x5C);
        const EEPromDatDefs::Image before = EEPROMImage;
        Saved::TurnsCount = 123;
        // VelanErrorComp and PSTimeout belong to the pack only from generation 4, so their bad
        // values need it to be reached.
        SettingsVersion = 4;
        CLTor = 40;  // packed before the bad field
        c.spoil();
        const PackResult result = PackEEPROMImage();
        EXPECT_FALSE(result) << c.field;
        // The result names the field that failed, which lets a caller tell the user what to
        // correct.
        EXPECT_EQ(result.field, QLatin1String(c.field));
        EXPECT_EQ(EEPROMImage, before) << c.field;
        EXPECT_EQ(Saved::TurnsCount, 123) << c.field;
    }
}

TEST_F(SettingsPacking, LargestValuesStillFit) {
    CtrlConfig = 0xFFFF;
    Clcntrl2 = 0xFF;
    SettingsVersion = 4;
    VelanErrorComp = 0xFFFF;
    PSTimeout = 0xFFFF;
    // The count is 0xFFFFFF here, one below the first refused value. Dividing by 48 may leave a
    // tiny fraction, which the rounding to an integer removes.
    Turns = (0xFFFFFF - 0x1A0000) / 48.0;
    ASSERT_TRUE(PackEEPROMImage());
    EXPECT_EQ(at(322), 0xFF);
    EXPECT_EQ(at(326), 0xFF);
    EXPECT_EQ(at(324), 0xFF);
}

TEST_F(SettingsPacking, RelayPositionsAreTheRelayTripPositions) {
    // The two names share storage: a write through one is seen through the other, with the same
    // index.
    RelayPositions[2] = 42;
    EXPECT_EQ(RelPos[2], 42);
}

}  // namespace
