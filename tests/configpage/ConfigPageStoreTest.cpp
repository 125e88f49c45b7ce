// The configuration page's "Config" section of the settings store: the 32 kept control values
// with their defaults, unreadable values, the rule that a configuration in memory is not
// overwritten, the round trip, and "Config File Path".
#include <gtest/gtest.h>

#include <QLocale>

#include "app/common/ConfigControlSettings.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/pages/configuration/ConfigPageStore.h"
#include "platform/SettingsStore.h"
#include "tests/support/TempEnvironment.h"

namespace C = ConfigControlSettings;

namespace {

// Every kept value as a number, by its key's variable name, for comparing.
struct Kept {
    const char* name;
    // A lambda without captures converts to this plain pointer, and the common double return type
    // lets bytes, 32-bit integers and Turns be compared in one loop.
    double (*get)();
    double defaultValue;
};

// The variable name is turned into text as well, so key and variable cannot drift apart:
// `ZR_KEPT(CLTor, 40)` yields the name "CLTor", a reader of `C::CLTor` and the default 40.
#define ZR_KEPT(var, def) {#var, [] { return double(C::var); }, def}
// Adjacent literals join to a name such as "AFUNDat(3)", with round brackets because that is the
// form the store's keys use. Array elements all default to 0.
#define ZR_KEPT_ELEMENT(array, k) {#array "(" #k ")", [] { return double(C::array[k]); }, 0}
const Kept kKept[] = {
    ZR_KEPT_ELEMENT(AFUNDat, 0), ZR_KEPT_ELEMENT(AFUNDat, 1), ZR_KEPT_ELEMENT(AFUNDat, 2),
    ZR_KEPT_ELEMENT(AFUNDat, 3), ZR_KEPT_ELEMENT(AFUNDat, 4), ZR_KEPT_ELEMENT(AFUNDat, 5),
    ZR_KEPT_ELEMENT(AFUNDat, 6), ZR_KEPT_ELEMENT(AFUNDat, 7), ZR_KEPT(BatSleep, 0),
    ZR_KEPT(BoostInhib, 0),      ZR_KEPT(Clcntrl2, 0),        ZR_KEPT(CLTor, 40),
    ZR_KEPT(CtrlConfig, 0),      ZR_KEPT(InClosePos, 50),     ZR_KEPT(InOffTime, 0),
    ZR_KEPT(InOnTime, 0),        ZR_KEPT(InOpenPos, 0),       ZR_KEPT(InPreScale, 0),
    ZR_KEPT(Konfig, 0),          ZR_KEPT(Konfig2, 0),         ZR_KEPT(OPTor, 40),
    ZR_KEPT_ELEMENT(RelPos, 0),  ZR_KEPT_ELEMENT(RelPos, 1),  ZR_KEPT_ELEMENT(RelPos, 2),
    ZR_KEPT_ELEMENT(RelPos, 3),  ZR_KEPT_ELEMENT(RelPos, 4),  ZR_KEPT_ELEMENT(RelPos, 5),
    ZR_KEPT_ELEMENT(RelPos, 6),  ZR_KEPT_ELEMENT(RelPos, 7),  ZR_KEPT(StallDistance, 4),
    ZR_KEPT(StallTime, 20),      ZR_KEPT(Turns, 25),
};
#undef ZR_KEPT
#undef ZR_KEPT_ELEMENT

QString key(const char* name) { return ConfigPageStore::controlKey(QString::fromLatin1(name)); }

// Gives every settings variable a value no default has.
void fillWithMarkers() {
    // The defaults in `kKept` are 0, 4, 20, 25, 40 and 50, so a 99 found after a load means that
    // the variable was not written.
    C::AFUNDat.fill(99);
    C::RelPos.fill(99);
    C::BatSleep = C::BoostInhib = C::CLTor = C::InClosePos = C::InOffTime = C::InOnTime = 99;
    C::InOpenPos = C::InPreScale = C::Konfig = C::Konfig2 = C::OPTor = C::StallDistance = C::StallTime = 99;
    C::Clcntrl2 = C::CtrlConfig = 99;
    C::Turns = 99;
}

class ConfigPageStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        C::reset();
        GetAndSaveSettings::reset();
        // With this flag set, `loadControlSettings` refuses to load, so each test has to start
        // with it cleared.
        GetAndSaveSettings::SettingsLoaded = false;
    }
    void TearDown() override {
        C::reset();
        GetAndSaveSettings::reset();
        // The default locale is shared by the whole process; without this the German one set by
        // the decimal comma test would stay for later tests.
        QLocale::setDefault(QLocale::c());
    }
    TempEnvironment env;
};

}  // namespace

TEST_F(ConfigPageStoreTest, EmptyStoreGivesTheDefaults) {
    // Guards the table itself: the loops below check only what it lists, so a dropped row would
    // otherwise go unnoticed.
    ASSERT_EQ(std::size(kKept), 32u);
    fillWithMarkers();
    EXPECT_TRUE(ConfigPageStore::loadControlSettings());
    for (const Kept& kept : kKept) EXPECT_EQ(kept.get(), kept.defaultValue) << kept.name;
}

TEST_F(ConfigPageStoreTest, StoredTextsAndUnreadableOnes) {
    struct Case {
        const char* name;
        const char* stored;
        double expected;
    };
    // Byte variables accept whole numbers from 0 to 255 with blanks around them. Anything else
    // gives the default rather than a clipped value: "256" becomes 40, not 255 or 0, and "60.5" is
    // not cut to 60. CtrlConfig is read as a signed 32-bit number, so "-1" is kept but 4294967296
    // (2 to the power 32) is not. For Turns, infinity and the overflowing "1e400" count as
    // unreadable.
    const Case cases[] = {
        {"CLTor", "188", 188},       {"CLTor", "255", 255},        {"CLTor", "256", 40},
        {"CLTor", "-1", 40},         {"CLTor", "abc", 40},         {"CLTor", "", 40},
        {"OPTor", "60.5", 40},       {"OPTor", " 101 ", 101},      {"InClosePos", "0", 0},
        {"RelPos(7)", "42", 42},     {"AFUNDat(3)", "13", 13},     {"StallTime", "x", 20},
        {"CtrlConfig", "24577", 24577}, {"CtrlConfig", "-1", -1}, {"CtrlConfig", "4294967296", 0},
        {"Clcntrl2", "112", 112},    {"Turns", "2.5", 2.5},        {"Turns", "0.0052", 0.0052},
        {"Turns", "nonsense", 25},   {"Turns", "inf", 25},         {"Turns", "1e400", 25},
    };
    for (const Case& c : cases) {
        fillWithMarkers();
        // Removes the whole section, or the text stored for the previous case would still be read
        // in this one.
        platform::DeleteSetting(ConfigPageStore::kSection);
        platform::SaveSetting(ConfigPageStore::kSection, key(c.name), QString::fromLatin1(c.stored));
        ASSERT_TRUE(ConfigPageStore::loadControlSettings());
        for (const Kept& kept : kKept) {
            // The names are compared as text, since comparing the two char pointers would compare
            // addresses. The other 31 values must get their defaults, so one unreadable text does
            // not spoil the rest.
            const bool isCase = QLatin1String(kept.name) == QLatin1String(c.name);
            EXPECT_EQ(kept.get(), isCase ? c.expected : kept.defaultValue)
                << kept.name << " with " << c.name << " = \"" << c.stored << "\"";
        }
    }
}

TEST_F(ConfigPageStoreTest, TurnsWrittenWithTheLocalesDecimalCommaIsRead) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Read as a German number this is two and a half; a reader that knew only the decimal point
    // would fall back to 25.
    platform::SaveSetting(ConfigPageStore::kSection, key("Turns"), QStringLiteral("2,5"));
    ASSERT_TRUE(ConfigPageStore::loadControlSettings());
    EXPECT_EQ(C::Turns, 2.5);
}

TEST_F(ConfigPageStoreTest, ConfigurationInMemoryIsNotOverwritten) {
    platform::SaveSetting(ConfigPageStore::kSection, key("CLTor"), QStringLiteral("70"));
    platform::SaveSetting(ConfigPageStore::kSection, key("Turns"), QStringLiteral("3"));

    // The store holds other values at this point, so the unchanged 99s show that a refused load
    // writes nothing, not even defaults.
    GetAndSaveSettings::SettingsLoaded = true;
    fillWithMarkers();
    EXPECT_FALSE(ConfigPageStore::loadControlSettings());
    for (const Kept& kept : kKept) EXPECT_EQ(kept.get(), 99) << kept.name;

    GetAndSaveSettings::SettingsLoaded = false;
    EXPECT_TRUE(ConfigPageStore::loadControlSettings());
    EXPECT_EQ(C::CLTor, 70);
    EXPECT_EQ(C::Turns, 3);
    // OPTor has no stored text, so a load that goes ahead replaces the marker 99 with the default.
    EXPECT_EQ(C::OPTor, 40);
}

TEST_F(ConfigPageStoreTest, LoadLeavesTheVariablesTheStoreDoesNotKeep) {
    // These four are not among the 32 kept values. A load writes defaults for missing keys, so it
    // must be limited to the kept variables or it would wipe these.
    C::Konfig3 = 5;
    C::VeskConfig = 9;
    C::PSTimeout = 0x8010;
    C::SettingsVersion = 4;
    ConfigPageStore::loadControlSettings();
    EXPECT_EQ(C::Konfig3, 5);
    EXPECT_EQ(C::VeskConfig, 9);
    EXPECT_EQ(C::PSTimeout, 0x8010);
    EXPECT_EQ(C::SettingsVersion, 4);
}

TEST_F(ConfigPageStoreTest, SaveThenLoadRoundTrip) {
    for (int k = 0; k < 8; ++k) {
        // Each element gets its own value, 1, 3, ... 15 here and 10 to 17 for RelPos, so a swapped
        // or repeated index shows in the comparison.
        C::AFUNDat[k] = std::uint8_t(2 * k + 1);
        C::RelPos[k] = std::uint8_t(10 + k);
    }
    C::BatSleep = 1;
    C::BoostInhib = 30;
    C::Clcntrl2 = 0x70;
    C::CLTor = 188;
    C::CtrlConfig = 0x7FFF;
    C::InClosePos = 45;
    C::InOffTime = 3;
    C::InOnTime = 4;
    C::InOpenPos = 55;
    C::InPreScale = 255;
    C::Konfig = 0xD3;
    C::Konfig2 = 0x31;
    C::OPTor = 102;
    C::StallDistance = 6;
    // Zero is a proper stored value and must come back as 0, not as the default 20.
    C::StallTime = 0;
    C::Turns = 2.5;
    ConfigPageStore::saveControlSettings();

    // One key per kept value. The file path shares this section but is written only by its own
    // save function, so it does not add to the count here.
    EXPECT_EQ(platform::SettingKeys(ConfigPageStore::kSection).size(), 32);
    EXPECT_EQ(platform::GetSetting(ConfigPageStore::kSection, key("Turns")), "2.5");
    EXPECT_EQ(platform::GetSetting(ConfigPageStore::kSection, key("CtrlConfig")), "32767");
    // The texts are decimal: element 7 is 2 x 7 + 1 = 15, and 0xD3 in Konfig is written as 211.
    EXPECT_EQ(platform::GetSetting(ConfigPageStore::kSection, key("AFUNDat(7)")), "15");
    EXPECT_EQ(platform::GetSetting(ConfigPageStore::kSection, key("Konfig")), "211");

    // The values are copied before the markers overwrite them, so the comparison after the load
    // has something to go by.
    std::vector<double> saved;
    for (const Kept& kept : kKept) saved.push_back(kept.get());
    fillWithMarkers();
    ASSERT_TRUE(ConfigPageStore::loadControlSettings());
    for (std::size_t i = 0; i < std::size(kKept); ++i) EXPECT_EQ(kKept[i].get(), saved[i]) << kKept[i].name;
}

TEST_F(ConfigPageStoreTest, TurnsKeepsFifteenDigits) {
    // The factors of 48 cancel, leaving 1057 / 4228 = 0.25, possibly off in the last bits. Fifteen
    // digits do not always restore a double exactly, since that can take seventeen, hence the
    // small tolerance in the check below.
    C::Turns = 1057.0 / 48.0 / 4228.0 * 48.0;  // a part-turn span of 0.25 turns, as a count ratio
    const double before = C::Turns;
    ConfigPageStore::saveControlSettings();
    ConfigPageStore::loadControlSettings();
    EXPECT_NEAR(C::Turns, before, 1e-14);
}

TEST_F(ConfigPageStoreTest, ConfigFilePath) {
    EXPECT_EQ(ConfigPageStore::loadConfigFilePath(), "");
    // The blanks and the comma have to survive the store unchanged.
    const QString path = env.filePath(QStringLiteral("valves/plant 1, line 2.ucf"));
    ConfigPageStore::saveConfigFilePath(path);
    EXPECT_EQ(ConfigPageStore::loadConfigFilePath(), path);
    // Section and key are spelled out here, so changing either constant in the program, which
    // would lose paths already stored, fails the test.
    EXPECT_EQ(platform::GetSetting(QStringLiteral("Config"), QStringLiteral("Config File Path")), path);
}
