// The configuration file (.ucf): the writer's exact bytes, the reader's handling of every kind of
// line, the version line in both directions, and that a failed load or save changes nothing.
#include <gtest/gtest.h>

#include <QDir>
#include <functional>
#include <QFile>
#include <QLocale>

#include "app/common/CommDef.h"
#include "app/comms/LinkGate.h"
#include "app/config/SettingsPacking.h"
#include "app/config/ConfigFile.h"
#include "app/config/ConfigFileText.h"
#include "app/config/OptionCardLines.h"
#include "app/common/OptionCards.h"
#include "tests/config/OptionCardSamples.h"
#include "app/config/EepromPageFile.h"
#include "app/common/EEPromDatDefs.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/common/OptionDefs.h"
#include "app/common/GlobalsAndDefs.h"
#include "tests/support/DamagedFiles.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/TempEnvironment.h"

namespace {

using EEPromDatDefs::EEPROMImage;
using namespace ConfigControlSettings;
namespace Saved = GetAndSaveSettings;

const QDateTime kWritten(QDate(2026, 3, 9), QTime(14, 5, 7));

class ConfigFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        EEPromDatDefs::reset();
        ConfigControlSettings::reset();
        GetAndSaveSettings::reset();
        OptionDefs::reset();
        GlobalsAndDefs::reset();
        CommDef::reset();
        LinkGate::reset();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }

    QString writeUcf(const QStringList& lines) const {
        QByteArray bytes;
        for (const QString& l : lines) bytes += l.toLatin1() + "\r\n";
        return env.writeFile(QStringLiteral("in.ucf"), bytes);
    }
    // The 22 region lines of an image whose every byte is `fill`: what makes a file hold a
    // configuration. The lines a case is about follow them, so they have the last word.
    static QStringList imageLines(std::uint8_t fill = 0) {
        const QString pair = QStringLiteral("%1").arg(fill, 2, 16, QLatin1Char('0')).toUpper();
        QStringList lines;
        for (const EEPromDatDefs::ImageRegion& r : EEPromDatDefs::EEPROMRegions)
            lines << QLatin1String(r.name) + QLatin1Char('\t') + pair.repeated(r.length);
        return lines;
    }
    QString writeConfiguration(const QStringList& lines) const { return writeUcf(imageLines() + lines); }
    static QByteArray readFile(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The small configuration of tests/data/small-config.ucf, built through the settings
    // variables as the configuration page saves it.
    static void makeSmallConfiguration() {
        const QByteArray id = "ZR-TEST-0001";
        std::copy(id.begin(), id.end(), EEPROMImage.begin() + 12);
        for (int i = 0; i < 5; ++i) EEPROMImage[std::size_t(i)] = std::uint8_t(i + 1);
        EEPROMImage[188] = 0xFF;
        ASSERT_TRUE(EEPromDatDefs::WriteImageString(QStringLiteral("Pump 7 inlet"), 140));
        CLTor = 40;
        OPTor = 101;
        AFUNDat[0] = 0x05;
        RelPos[0] = 50;
        BoostInhib = 10;
        Konfig = 0x03;
        Konfig2 = 0x10;
        Konfig3 = 0x01;
        CtrlConfig = 0x8401;
        Clcntrl2 = 0x40;
        InPreScale = 4;
        InOnTime = 2;
        InOffTime = 8;
        InOpenPos = 60;
        InClosePos = 50;
        Turns = 25;
        Saved::ActuatorPassword = 0x5A;
        Saved::ProfileOpenQuadratic = -2;
        VeskConfig = 0x90;
        DisplayLanguage = 1;
        VelanErrorComp = 300;
        SpecialConfig = 0x03;
        PSTimeout = 0x8000 | 300;
        PSEndPosition = 20;
        OptionDefs::Settings.FoundSlot3Types = OptionTypeBits::CorvascAnalog;
        OptionDefs::Settings.FoundSlot5Types = OptionTypeBits::Unrecognised;
        OptionDefs::Settings.FoundOptionSoftwareVersion = QStringLiteral("M201");
        GlobalsAndDefs::MainSoftwareType = 4;
        GlobalsAndDefs::ImageSoftwareVersion = QStringLiteral("VU12");
    }
    // The save sequence of every page.
    static bool save(const QString& path) {
        SettingsVersion = GlobalsAndDefs::MainSoftwareType;
        if (!PackEEPROMImage()) return false;
        EEPromDatDefs::UpdateImageChecksums();
        return ConfigFile::SaveConfigFile(path, kWritten);
    }
    // The load sequence of every page.
    static bool load(const QString& path) {
        SettingsVersion = 0;
        const bool ok = ConfigFile::LoadConfigFile(path);
        UnpackEEPROMImage();
        GlobalsAndDefs::MainSoftwareType = SettingsVersion;
        return ok;
    }

    TempEnvironment env;
    MsgBoxRecorder recorder;
};

TEST_F(ConfigFileTest, SavesTheSmallConfigurationByteForByte) {
    makeSmallConfiguration();
    const QString path = env.filePath(QStringLiteral("out.ucf"));
    ASSERT_TRUE(save(path));
    const QByteArray expected = readTestData(QStringLiteral("small-config.ucf"));
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(readFile(path), expected);
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(ConfigFileTest, LoadsTheSmallConfigurationBack) {
    OptionDefs::OptionSlot3Types = 16;  // the file's value-less option lines set no word
    ASSERT_TRUE(load(QStringLiteral(ZR_TEST_DATA "/small-config.ucf")));
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_EQ(GlobalsAndDefs::MainSoftwareType, 4);  // "VU12" is a later generation
    EXPECT_EQ(GlobalsAndDefs::ImageSoftwareVersion, QStringLiteral("VU12"));
    EXPECT_EQ(GlobalsAndDefs::ActuatorSoftwareVersion, QStringLiteral("VU12"));
    EXPECT_EQ(OptionDefs::OptionSoftwareVersion, QStringLiteral("M201"));
    EXPECT_EQ(OptionDefs::Settings.FoundOptionSoftwareVersion, QStringLiteral("M201"));
    EXPECT_EQ(OptionDefs::OptionSlot3Types, 16);
    EXPECT_EQ(CtrlConfig, 0x8401);
    EXPECT_DOUBLE_EQ(Turns, 25);
    EXPECT_EQ(PSTimeout, 0x8000 | 300);
    EXPECT_EQ(VelanErrorComp, 300);
    EXPECT_EQ(Saved::ProfileOpenQuadratic, -2);
    EXPECT_EQ(EEPROMImage[5], 0x10);

    // The cards its lines name come with the settings, those without settings too.
    EXPECT_EQ(OptionDefs::Settings.FoundSlot3Types, OptionTypeBits::CorvascAnalog);
    EXPECT_EQ(OptionDefs::Settings.FoundSlot5Types, OptionTypeBits::Unrecognised);

    // Saved again, the same configuration gives the same file, its option lines included.
    const EEPromDatDefs::Image loaded = EEPROMImage;
    const QString again = env.filePath(QStringLiteral("again.ucf"));
    ASSERT_TRUE(save(again));
    EXPECT_EQ(EEPROMImage, loaded);
    EXPECT_EQ(readFile(again), readTestData(QStringLiteral("small-config.ucf")));
}

TEST_F(ConfigFileTest, MainSoftwareLineByGeneration) {
    GlobalsAndDefs::ImageSoftwareVersion = QStringLiteral("V401");
    const std::vector<std::pair<std::int16_t, QString>> cases = {
        {0, "MAIN_SW\tUnknown"}, {1, "MAIN_SW\tV101"}, {2, "MAIN_SW\tV102"}, {3, "MAIN_SW\tV103"}, {4, "MAIN_SW\tV401"}};
    for (const auto& [generation, line] : cases) {
        SettingsVersion = generation;  // the generation the image was read or loaded with
        EXPECT_EQ(ConfigFile::ConfigFileLines(kWritten).last(), line);
    }
}

// The value names a generation as the actuator's version reply does; a value that names none
// makes the loaded image of none (0), whatever the session had, while both version texts always
// take it.
TEST_F(ConfigFileTest, MainSoftwareLineIsDecodedAsTheVersionReply) {
    const std::vector<std::pair<QString, std::int16_t>> cases = {
        {"V101", 1}, {"V102", 2}, {"V103", 3}, {"V105", 3}, {"V201", 4}, {"V5xx", 4},
        {"VU12", 4}, {"VM03", 4}, {"Unknown", 0}, {"V1", 0}, {"", 0}, {"v101", 0},
    };
    for (const auto& [value, generation] : cases) {
        GlobalsAndDefs::MainSoftwareType = 2;
        SettingsVersion = 2;
        ASSERT_TRUE(ConfigFile::LoadConfigFile(writeConfiguration({"MAIN_SW\t" + value})));
        EXPECT_EQ(GlobalsAndDefs::MainSoftwareType, generation) << value.toStdString();
        EXPECT_EQ(SettingsVersion, generation) << value.toStdString();
        EXPECT_EQ(GlobalsAndDefs::ImageSoftwareVersion, value);
        EXPECT_EQ(GlobalsAndDefs::ActuatorSoftwareVersion, value);
    }
}

// Each row: the lines of a file, the messages it must show (one box for a damaged line, whatever is
// wrong with it), and bytes it must leave in the image.
TEST_F(ConfigFileTest, MalformedLinesShowTheirMessageAndEndOnlyThemselves) {
    struct Case {
        const char* what;
        QStringList lines;
        QStringList messages;
        std::vector<std::pair<int, std::uint8_t>> bytes;
    };
    const QString longUnused2 = "UNUSED2\t" + QString("AB").repeated(65);
    const std::vector<Case> cases = {
        {"odd digits", {"ID_MAIN\t41424", "ID_LOCAL\t43"},
         {"Bad data line: ID_MAIN\t41424 (odd number of chars)"}, {{12, 0x41}, {13, 0x42}, {14, 0x00}, {28, 0x43}}},
        {"no value", {"ID_MAIN\t", "ID_LOCAL\t43"}, {"Bad data line: ID_MAIN\t"}, {{12, 0x00}, {28, 0x43}}},
        {"no TAB", {"ID_MAIN 4142"}, {"Bad data line: ID_MAIN 4142"}, {{12, 0x00}}},
        {"runs past the image", {longUnused2, "CUR_SLEEP\t07"},
         {"ReadData Error :" + longUnused2 + " , Addr: 448"}, {{448, 0xAB}, {511, 0xAB}, {0, 0x07}}},
        {"runs past the image with an odd number of digits", {longUnused2 + "C", "CUR_SLEEP\t07"},
         {"Bad data line: " + longUnused2 + "C (odd number of chars)"}, {{448, 0xAB}, {511, 0xAB}, {0, 0x07}}},
        {"long NOTES runs on", {"NOTES\t" + QString("11").repeated(67) + "2233"}, {}, {{254, 0x11}, {255, 0x22}, {256, 0x33}}},
        {"later line overwrites", {"NOTES\t" + QString("11").repeated(68), "ID_CSUM\t99"}, {}, {{255, 0x99}}},
        {"lower case", {"ID_MAIN\tabcdEf"}, {}, {{12, 0xAB}, {13, 0xCD}, {14, 0xEF}}},
        {"not hex", {"ID_MAIN\t5XX5G1"}, {}, {{12, 0x05}, {13, 0x00}, {14, 0x00}}},
        {"skipped lines", {"DATIM\tnot a date", "", "garbage\t0102", "id_main\t0102", "ID_MAIN\t0102"}, {},
         {{12, 0x01}, {13, 0x02}}},
    };
    for (const Case& c : cases) {
        SetUp();
        recorder.messages.clear();
        ASSERT_TRUE(ConfigFile::LoadConfigFile(writeConfiguration(c.lines))) << c.what;
        EXPECT_EQ(recorder.texts(), c.messages) << c.what;
        for (const auto& m : recorder.messages) EXPECT_EQ(m.title, QStringLiteral("ZR-Kestrix"));
        for (auto [index, byte] : c.bytes) EXPECT_EQ(EEPROMImage[std::size_t(index)], byte) << c.what << " at " << index;
    }
}

TEST_F(ConfigFileTest, LoadReplacesTheWholeImage) {
    EEPROMImage.fill(0x5A);
    ASSERT_TRUE(ConfigFile::LoadConfigFile(writeConfiguration({"ID_MAIN\t41"})));
    EXPECT_EQ(EEPROMImage[12], 0x41);
    EXPECT_EQ(EEPROMImage[0], 0x00);
    EXPECT_EQ(EEPROMImage[511], 0x00);
}

TEST_F(ConfigFileTest, CarriageReturnAloneEndsALine) {
    const QString path =
        env.writeFile(QStringLiteral("cr.ucf"), (imageLines(0x11).join('\r') + "\rID_MAIN\t41\rID_LOCAL\t42\r").toLatin1());
    ASSERT_TRUE(ConfigFile::LoadConfigFile(path));
    EXPECT_EQ(EEPROMImage[0], 0x11);
    EXPECT_EQ(EEPROMImage[12], 0x41);
    EXPECT_EQ(EEPROMImage[28], 0x42);
}

TEST_F(ConfigFileTest, CompareFlagFillsTheCompareImageOnly) {
    EEPROMImage.fill(0x5A);
    EEPromDatDefs::EEPROMCompareImage.fill(0x77);
    ASSERT_TRUE(ConfigFile::LoadConfigFile(true, writeConfiguration({"ID_MAIN\t41"})));
    EXPECT_EQ(EEPromDatDefs::EEPROMCompareImage[12], 0x41);
    EXPECT_EQ(EEPromDatDefs::EEPROMCompareImage[0], 0x00);
    EXPECT_EQ(EEPROMImage[12], 0x5A);
}

// Slot words are assigned the bit of the line read, not ORed; a channel without a line keeps its
// word; a part-turn line marks the actuator. The cards the settings go with are the file's: none
// on a channel without a line, and the cards without settings too, which set no slot word.
TEST_F(ConfigFileTest, OptionLinesSetTheirChannelsSlotWord) {
    struct Case {
        QStringList lines;
        std::int32_t slot3, slot5;
        bool zrt;
        std::int32_t found3, found5;
    };
    const std::vector<Case> cases = {
        // The slot words of a channel without a line stay the probe's; the settings loaded come
        // with the file's cards alone.
        {{"ID_MAIN\t00"}, 5, 3, false, 0, 0},
        {{"PROFIBUS_3\t" + QString("00").repeated(10)}, 8, 3, false, 8, 0},
        {{"DEVICENET_5\t" + QString("00").repeated(20)}, 5, 256, false, 0, 256},
        {{"ZRT_5\t51" + QString("00").repeated(10)}, 5, 512, true, 0, 512},
        {{"CORVASC_AN_3\t", "OPTION_5"}, 5, 3, false, 32, 64},
    };
    for (const Case& c : cases) {
        SetUp();
        OptionDefs::OptionSlot3Types = 5;
        OptionDefs::OptionSlot5Types = 3;
        OptionDefs::Settings.FoundSlot3Types = 5;
        OptionDefs::Settings.FoundSlot5Types = 3;
        ASSERT_TRUE(ConfigFile::LoadConfigFile(writeConfiguration(c.lines)));
        EXPECT_EQ(OptionDefs::OptionSlot3Types, c.slot3) << c.lines.join('|').toStdString();
        EXPECT_EQ(OptionDefs::OptionSlot5Types, c.slot5) << c.lines.join('|').toStdString();
        EXPECT_EQ(OptionDefs::Settings.FoundSlot3Types, c.found3) << c.lines.join('|').toStdString();
        EXPECT_EQ(OptionDefs::Settings.FoundSlot5Types, c.found5) << c.lines.join('|').toStdString();
        EXPECT_EQ(OptionDefs::IsZRTActuator, c.zrt) << c.lines.join('|').toStdString();
    }
}

TEST_F(ConfigFileTest, OnlyASingleKnownBitGivesAnOptionLine) {
    for (std::int32_t word : {0, 2, 128, 4 | 8, 1 | 16}) {
        OptionDefs::Settings.FoundSlot3Types = word;
        OptionDefs::Settings.FoundSlot5Types = word;
        EXPECT_EQ(ConfigFile::ConfigFileLines(kWritten).size(), 1 + 22 + 1) << word;
    }
    OptionDefs::Settings.FoundSlot3Types = 8;
    const QStringList lines = ConfigFile::ConfigFileLines(kWritten);
    EXPECT_TRUE(lines[23].startsWith(QStringLiteral("PROFIBUS_3\t")));
}

// The option lines are those of the cards the settings came with, never the probe record of the
// actuator now connected: a new log-in clears that record (a save used to drop the cards off
// line), and a probe of another actuator (a save used to run one itself on a link) gives cards
// whose settings were never read. The writer asks the actuator nothing.
TEST_F(ConfigFileTest, SaveWritesTheCardsTheSettingsCameWith) {
    OptionDefs::Settings.FoundSlot3Types = OptionTypeBits::ModbusType;
    OptionDefs::Settings.FoundSlot5Types = OptionTypeBits::DeviceNet;
    OptionDefs::Settings.ModbusSettingsType = ModbusCardVersion::Second;
    OptionDefs::Settings.FoundOptionSoftwareVersion = QStringLiteral("M202");
    const struct {
        const char* what;
        std::int32_t probed3, probed5;
        std::int16_t linkMode;
    } cases[] = {
        {"off line, nothing probed since the log-in", 0, 0, 0},
        {"on line, nothing probed since the log-in", 0, 0, 2},
        {"on line, another actuator's cards probed", OptionTypeBits::Profibus, OptionTypeBits::ZRT, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OptionDefs::OptionSlot3Types = c.probed3;
        OptionDefs::OptionSlot5Types = c.probed5;
        OptionDefs::OptionSoftwareVersion = c.probed3 ? QStringLiteral("N101") : QString();
        CommDef::LinkMode = c.linkMode;
        const QString path = env.filePath(QStringLiteral("cards.ucf"));
        ASSERT_TRUE(ConfigFile::SaveConfigFile(path, kWritten));
        const QByteArray saved = readFile(path);
        EXPECT_TRUE(saved.contains("\r\nMODBUS_3\t" + QByteArray("00").repeated(20) + "\r\nDEVICENET_5\t"));
        EXPECT_TRUE(saved.contains("\r\nOPT_SW_3\tM202\r\n"));
        EXPECT_FALSE(saved.contains("PROFIBUS") || saved.contains("ZRT_5") || saved.contains("N101"));
        EXPECT_EQ(OptionDefs::OptionSlot3Types, c.probed3) << "nothing probed";
    }
}

// A Modbus card and a Vesk module side by side: each channel's line is its own card's, in either
// order, and a load gives each channel its card back, the Modbus settings keeping their version.
TEST_F(ConfigFileTest, AModbusCardAndAVeskModuleEachKeepTheirOwnLine) {
    using OptionCards::Kind;
    for (const int modbusOn : {3, 5}) {
        SCOPED_TRACE(modbusOn);
        const int veskOn = modbusOn == 3 ? 5 : 3;
        OptionDefs::reset();
        OptionCardSettings both = OptionCardSamples::vesk();
        OptionCardSamples::modbusCommon(both);
        both.ModbusSettingsType = ModbusCardVersion::First;
        (modbusOn == 3 ? both.FoundSlot3Types : both.FoundSlot5Types) = OptionTypeBits::ModbusType;
        (veskOn == 3 ? both.FoundSlot3Types : both.FoundSlot5Types) = OptionTypeBits::ModbusType;
        (modbusOn == 3 ? both.FoundSlot3CardVersion : both.FoundSlot5CardVersion) = ModbusCardVersion::First;
        (veskOn == 3 ? both.FoundSlot3CardVersion : both.FoundSlot5CardVersion) = ModbusCardVersion::Vesk;
        OptionDefs::Settings = both;
        const QString path = env.filePath(QStringLiteral("both.ucf"));
        ASSERT_TRUE(ConfigFile::SaveConfigFile(path, kWritten));
        const QStringList lines = ConfigFile::ConfigFileLines(kWritten);
        const QString modbusLine = OptionCardLines::OptionLineForChannel(modbusOn, OptionTypeBits::ModbusType, both);
        EXPECT_TRUE(modbusLine.startsWith(QStringLiteral("MODBUS_%1\t").arg(modbusOn)));
        EXPECT_EQ(modbusLine.size(), 29) << "the first card version's line";
        EXPECT_TRUE(lines.contains(modbusLine));
        EXPECT_TRUE(lines.contains(QStringLiteral("VSKBUS_%1\t").arg(veskOn) + OptionCardLines::FormatBusCardLine(both)));

        OptionDefs::reset();
        ASSERT_TRUE(ConfigFile::LoadConfigFile(path));
        EXPECT_TRUE(OptionDefs::Settings == both);
        const OptionCards::Slots loaded = OptionCards::FoundSlots();  // off line, the file's cards
        EXPECT_EQ(loaded.kindOn(modbusOn), Kind::Modbus);
        EXPECT_EQ(loaded.kindOn(veskOn), Kind::Vesk);
    }
}

// A load that cannot read its file, or finds no configuration in it, shows why in one message
// naming the file and changes nothing: not the image, not the option settings, slot words or
// versions. A file holds a configuration when every region of the image has a line giving it
// whole; an empty, foreign or cut-off file has not.
TEST_F(ConfigFileTest, FailedLoadChangesNothing) {
    struct Case {
        QString path;
        QString reason;  // the message after "Failed to load Config File " and the path
    };
    const auto notAConfiguration = [](const char* key) {
        return QStringLiteral(" - not a configuration file: no complete \"%1\" line").arg(QLatin1String(key));
    };
    const auto file = [this](const char* name, const QByteArray& bytes) {
        return env.writeFile(QString::fromLatin1(name), bytes);
    };
    const auto withLine = [this](const char* key, const QString& value) {
        QStringList lines = imageLines();
        for (QString& line : lines)
            if (line.startsWith(QLatin1String(key) + QLatin1Char('\t'))) line = QLatin1String(key) + QLatin1Char('\t') + value;
        QByteArray bytes;
        for (const QString& l : lines + QStringList{QStringLiteral("MAIN_SW\tV103")}) bytes += l.toLatin1() + "\r\n";
        return bytes;
    };
    const QByteArray good = readTestData(QStringLiteral("small-config.ucf"));
    ASSERT_FALSE(good.isEmpty());
    // A file of the right name far beyond any configuration is not read (it used to be held
    // whole, however large).
    const QString huge = file("huge.ucf", QByteArray(ConfigFileText::kLargestFile + 1, 'A'));
    const std::vector<Case> cases = {
        {env.filePath(QStringLiteral("missing.ucf")), QStringLiteral(" - Error: 53")},
        {env.path(), QStringLiteral(" - Error: 75")},  // a folder
        {huge, QStringLiteral(" - Error: 7 - not a configuration file: It is too large (1048577 bytes; at most 1048576).")},
        {file("empty.ucf", {}), notAConfiguration("CUR_SLEEP")},
        {file("random.ucf", RandomBytes(4000, 20260309)), notAConfiguration("CUR_SLEEP")},
        {file("text.ucf", "not a configuration\r\nMAIN_SW\tV103\r\n"), notAConfiguration("CUR_SLEEP")},
        {file("cut-in-line.ucf", good.left(good.indexOf("NOTES\t") + 16)), notAConfiguration("NOTES")},
        {file("cut-at-line.ucf", good.left(good.indexOf("UNUSED2\t"))), notAConfiguration("UNUSED2")},
        {file("short-value.ucf", withLine("DEF_CSUM", QStringLiteral("0"))), notAConfiguration("DEF_CSUM")},
        {file("no-value.ucf", withLine("ID_CSUM", QString())), notAConfiguration("ID_CSUM")},
        {file("not-hex.ucf", withLine("ID_MAIN", QStringLiteral("G0").repeated(16))), notAConfiguration("ID_MAIN")},
        {file("key-case.ucf", withLine("CUR_SLEEP", QStringLiteral("00").repeated(6)).replace("CUR_SLEEP", "cur_sleep")),
         notAConfiguration("CUR_SLEEP")},
    };
    for (const Case& c : cases) {
        SetUp();
        recorder.messages.clear();
        EEPROMImage.fill(0x5A);
        EEPromDatDefs::EEPROMCompareImage.fill(0x6B);
        OptionDefs::Settings.ModbusAddress = 17;
        OptionDefs::OptionSlot3Types = 4;
        OptionDefs::IsZRTActuator = true;
        GlobalsAndDefs::MainSoftwareType = 3;
        SettingsVersion = 3;
        GlobalsAndDefs::ImageSoftwareVersion = QStringLiteral("V103");
        const EEPromDatDefs::Image image = EEPROMImage;
        const OptionCardSettings options = OptionDefs::Settings;

        SCOPED_TRACE(c.path.toStdString());
        EXPECT_FALSE(ConfigFile::LoadConfigFile(c.path));
        ASSERT_EQ(recorder.messages.size(), 1u);
        EXPECT_EQ(recorder.messages[0].text, "Failed to load Config File " + c.path + c.reason);
        EXPECT_EQ(recorder.messages[0].title, QStringLiteral("ZR-Kestrix"));
        EXPECT_EQ(EEPROMImage, image);
        EXPECT_EQ(EEPromDatDefs::EEPROMCompareImage[0], 0x6B);
        EXPECT_TRUE(OptionDefs::Settings == options);
        EXPECT_EQ(OptionDefs::OptionSlot3Types, 4);
        EXPECT_TRUE(OptionDefs::IsZRTActuator);
        EXPECT_EQ(GlobalsAndDefs::MainSoftwareType, 3);
        EXPECT_EQ(SettingsVersion, 3);
        EXPECT_EQ(GlobalsAndDefs::ImageSoftwareVersion, QStringLiteral("V103"));
    }
}

// An option line whose value cannot be read (a Modbus line too short for either card version, as
// the EEPROM page writes them, a part-turn line without the module's letter) leaves out that
// card's settings alone: one box names every such line, the rest of the file loads, the line still
// names its card, and the card's settings are marked as not loaded (the line kept as it stood, the
// card stamped with no source) while the variables keep what they held, which no window may take
// for the file's. Saved again, the file holds the line as it stood and loads again to the same
// configuration. A comparison load leaves memory's marks as they were.
TEST_F(ConfigFileTest, AnUnreadOptionLineLeavesOutItsCardAlone) {
    const QString modbus3 = QStringLiteral("Incorrect number of bytes on Line: MODBUS_3 - the Modbus card settings were not loaded");
    const QString modbus5 = QStringLiteral("Incorrect number of bytes on Line: MODBUS_5 - the Modbus card settings were not loaded");
    const QString zrt5 = QStringLiteral("Incorrect number of bytes on Line: ZRT_5 - the ZRT module settings were not loaded");
    const struct {
        const char* what;
        QStringList lines;  // between the good lines below
        QString box;
        OptionCards::Kind card;
        QString unread3, unread5;  // the lines kept as they stood
    } cases[] = {
        {"MODBUS_3 as the EEPROM page writes it (ten hex digits)", {"MODBUS_3\t0102030405"}, modbus3,
         OptionCards::Kind::Modbus, "MODBUS_3\t0102030405", {}},
        {"MODBUS_5 as the EEPROM page writes it (key and TAB)", {"MODBUS_5\t"}, modbus5, OptionCards::Kind::Modbus, {},
         "MODBUS_5\t"},
        {"MODBUS_5 one digit short of the first card version", {"MODBUS_5\t" + QString("0").repeated(19)}, modbus5,
         OptionCards::Kind::Modbus, {}, "MODBUS_5\t" + QString("0").repeated(19)},
        {"ZRT_5 without the module's letter", {"ZRT_5\t52" + QString("00").repeated(10)}, zrt5, OptionCards::Kind::PartTurn,
         {}, "ZRT_5\t52" + QString("00").repeated(10)},
        {"ZRT_5 with no value", {"ZRT_5"}, zrt5, OptionCards::Kind::PartTurn, {}, "ZRT_5"},
        {"two unread lines, one box", {"MODBUS_3\t0705", "ZRT_5\t00"}, modbus3 + "\n" + zrt5, OptionCards::Kind::Modbus,
         "MODBUS_3\t0705", "ZRT_5\t00"},
    };
    const QStringList before;
    const QStringList after{"OPT_SW_3\tK101", "MAIN_SW\tV205"};
    for (const auto& c : cases) {
        for (const bool toCompareImage : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (toCompareImage ? ", into the comparison image" : ""));
            SetUp();
            LinkGate::resetToStart();
            // Memory holds actuator A's configuration: a Modbus card and the part-turn module read.
            EEPROMImage.fill(0x5A);
            OptionDefs::Settings.ModbusSettingsType = ModbusCardVersion::Second;
            OptionDefs::Settings.ModbusAddress = 17;
            OptionDefs::Settings.ZRTType = 3;
            OptionDefs::Settings.ZRTBoardVersion = QStringLiteral("Q101");
            OptionDefs::Settings.FoundSlot3Types = OptionTypeBits::ModbusType;
            OptionDefs::Settings.FoundSlot5Types = OptionTypeBits::ZRT;
            LinkGate::NoteRead(LinkGate::Read::Settings);
            LinkGate::NoteCardRead(OptionCards::Kind::Modbus);
            LinkGate::NoteCardRead(OptionCards::Kind::PartTurn);
            const OptionCardSettings options = OptionDefs::Settings;
            const LinkGate::Origin cardOfA = LinkGate::OriginOfCard(c.card);

            const QString path = writeUcf(imageLines(0x11) + before + c.lines + after);
            recorder.messages.clear();
            ASSERT_TRUE(ConfigFile::LoadConfigFile(toCompareImage, path));
            ASSERT_EQ(recorder.messages.size(), 1u) << recorder.texts().join('|').toStdString();
            EXPECT_EQ(recorder.messages[0].text, c.box);
            EXPECT_EQ(recorder.messages[0].title, QStringLiteral("File Data Error!"));
            EXPECT_EQ(recorder.messages[0].icon, platform::MsgIcon::Critical);
            EXPECT_EQ(recorder.messages[0].buttons, platform::MsgButtons::Ok);
            // The unread cards' settings are the variables' as they were.
            EXPECT_EQ(OptionDefs::Settings.ModbusAddress, 17);
            EXPECT_EQ(OptionDefs::Settings.ZRTType, 3);
            EXPECT_EQ(OptionDefs::Settings.ZRTBoardVersion, QStringLiteral("Q101"));
            if (toCompareImage) {
                EXPECT_EQ(EEPromDatDefs::EEPROMCompareImage[0], 0x11);
                EXPECT_TRUE(OptionDefs::Settings.UnreadSlot3Line.isEmpty());
                EXPECT_TRUE(OptionDefs::Settings.UnreadSlot5Line.isEmpty());
                EXPECT_EQ(LinkGate::OriginOfCard(c.card), cardOfA);
                continue;
            }
            // The rest of the file is loaded.
            EXPECT_EQ(EEPROMImage[0], 0x11);
            EXPECT_EQ(OptionDefs::Settings.FoundOptionSoftwareVersion, QStringLiteral("K101"));
            EXPECT_EQ(GlobalsAndDefs::MainSoftwareType, 4);
            EXPECT_EQ(OptionDefs::Settings.UnreadSlot3Line, c.unread3);
            EXPECT_EQ(OptionDefs::Settings.UnreadSlot5Line, c.unread5);
            EXPECT_EQ(OptionCardLines::UnreadLineOf(c.card, OptionDefs::Settings).isEmpty(), false);
            EXPECT_EQ(LinkGate::OriginOfCard(c.card), LinkGate::Origin()) << "of no source";
            if (c.card == OptionCards::Kind::PartTurn) EXPECT_TRUE(OptionDefs::IsZRTActuator);

            // Saved again: the unread lines as they stood, and the same configuration loaded back.
            const QString again = env.path() + QStringLiteral("/again.ucf");
            ASSERT_TRUE(ConfigFile::SaveConfigFile(again, kWritten));
            const QString savedText = QString::fromLatin1(readFile(again));
            for (const QString& line : {c.unread3, c.unread5})
                if (!line.isEmpty()) EXPECT_TRUE(savedText.contains("\r\n" + line + "\r\n")) << line.toStdString();
            const EEPromDatDefs::Image image = EEPROMImage;
            const OptionCardSettings loaded = OptionDefs::Settings;
            OptionDefs::Settings = options;
            recorder.messages.clear();
            ASSERT_TRUE(ConfigFile::LoadConfigFile(again));
            EXPECT_EQ(recorder.messages.size(), 1u);
            EXPECT_EQ(EEPROMImage, image);
            EXPECT_TRUE(OptionDefs::Settings == loaded);
        }
    }
}

// A file as the EEPROM page of another program writes it (an empty line after each line; on
// channel 3 a card's key with the image's first five bytes, on channel 5 the key and a TAB) loads,
// whatever the card's kind, with every card in it not given: one box names its lines, the settings
// memory held stay (no byte of the image, no zero, is taken for a card's), the card is of no
// source, and a Save files the lines as they stood. A card line beside them that gives its card
// whole still loads.
TEST_F(ConfigFileTest, AFileInTheEepromPageFormLoadsWithEveryCardNotGiven) {
    const auto box = [](const char* key, const char* card) {
        return QStringLiteral("Incorrect number of bytes on Line: %1 - the %2 settings were not loaded")
            .arg(QLatin1String(key), QLatin1String(card));
    };
    using K = OptionCards::Kind;
    const struct {
        const char* what;
        QString line3, line5;
        QString box;
        std::optional<K> given;  // a card whose line gives it whole
        std::vector<K> notGiven;
    } cases[] = {
        {"positioner", "TREVOLANT_3\t0102030405", "TREVOLANT_5\t",
         box("TREVOLANT_3", "Trevolant card") + "\n" + box("TREVOLANT_5", "Trevolant card"), {}, {K::Trevolant}},
        {"Profibus card", "PROFIBUS_3\t0102030405", "PROFIBUS_5\t",
         box("PROFIBUS_3", "Profibus card") + "\n" + box("PROFIBUS_5", "Profibus card"), {}, {K::Profibus}},
        {"two-wire network card", "CORVASC_DIG_3\t0102030405", "CORVASC_DIG_5\t",
         box("CORVASC_DIG_3", "Corvasc card") + "\n" + box("CORVASC_DIG_5", "Corvasc card"), {}, {K::Corvasc}},
        // A Modbus-type line tells no card version: neither the Modbus card nor the Vesk module.
        {"Modbus-type module", "MODBUS_3\t0102030405", "MODBUS_5\t",
         box("MODBUS_3", "Modbus card") + "\n" + box("MODBUS_5", "Modbus card"), {}, {K::Modbus, K::Vesk}},
        {"a positioner's whole line beside a Profibus card's cut one", "TREVOLANT_3\t303132333435", "PROFIBUS_5\t",
         box("PROFIBUS_5", "Profibus card"), K::Trevolant, {K::Profibus}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        LinkGate::resetToStart();
        // Memory holds an actuator's read of every card.
        EEPROMImage.fill(0x5A);
        OptionCardSettings held = OptionCardSamples::vesk();
        for (const K kind : OptionCards::kKinds) LinkGate::NoteCardRead(kind);
        held.TrevolantLowSetPoint = held.ProfibusHighSetPoint = held.CorvascDeadband = held.ModbusAddress = 77;
        OptionDefs::Settings = held;
        LinkGate::NoteRead(LinkGate::Read::Settings);

        QStringList lines;
        for (const QString& line : imageLines(0x11)) lines << line << QString();
        lines << c.line3 << QString() << c.line5 << QStringLiteral("MAIN_SW\tV205");
        recorder.messages.clear();
        ASSERT_TRUE(ConfigFile::LoadConfigFile(writeUcf(lines)));
        ASSERT_EQ(recorder.messages.size(), 1u) << recorder.texts().join('|').toStdString();
        EXPECT_EQ(recorder.messages[0].text, c.box);
        EXPECT_EQ(recorder.messages[0].title, QStringLiteral("File Data Error!"));
        EXPECT_EQ(recorder.messages[0].icon, platform::MsgIcon::Critical);
        EXPECT_EQ(recorder.messages[0].buttons, platform::MsgButtons::Ok);
        EXPECT_EQ(EEPROMImage[0], 0x11) << "the image is the file's";
        const LinkGate::Origin file = LinkGate::OriginOf(LinkGate::Read::Settings);
        for (const K kind : c.notGiven) {
            SCOPED_TRACE(OptionCards::NameOf(kind).toStdString());
            EXPECT_FALSE(OptionCardLines::UnreadLineOf(kind, OptionDefs::Settings).isEmpty());
            EXPECT_EQ(LinkGate::OriginOfCard(kind), LinkGate::Origin()) << "of no source";
        }
        if (c.given) {
            EXPECT_TRUE(OptionCardLines::UnreadLineOf(*c.given, OptionDefs::Settings).isEmpty());
            EXPECT_EQ(LinkGate::OriginOfCard(*c.given), file);
            EXPECT_EQ(OptionDefs::Settings.TrevolantLowSetPoint, 0x32) << "the file's whole line";
        } else {
            EXPECT_EQ(OptionDefs::Settings.TrevolantLowSetPoint, 77);
        }
        EXPECT_EQ(OptionDefs::Settings.ProfibusHighSetPoint, 77);
        EXPECT_EQ(OptionDefs::Settings.CorvascDeadband, 77);
        EXPECT_EQ(OptionDefs::Settings.ModbusAddress, 77);

        // Saved again: the lines as they stood.
        const QString again = env.filePath(QStringLiteral("again.ucf"));
        ASSERT_TRUE(ConfigFile::SaveConfigFile(again, kWritten));
        const QString savedText = QString::fromLatin1(readFile(again));
        for (const QString& line : {c.line3, c.line5}) EXPECT_TRUE(savedText.contains("\r\n" + line + "\r\n")) << line.toStdString();
    }
}

// Every form of the file that the program writes holds a configuration: the configuration
// file, the setting tool's reduced file (no option lines) and the EEPROM page's file (an empty
// line after each region line); so do lower-case digits and a region line longer than its region.
TEST_F(ConfigFileTest, EveryWrittenFormHoldsAConfiguration) {
    EEPromDatDefs::Image written{};
    for (std::size_t i = 0; i < written.size(); ++i) written[i] = std::uint8_t(i * 7 + 1);
    EEPromDatDefs::Image allAB{};
    allAB.fill(0xAB);
    QStringList lowerCase = imageLines(0xAB);
    for (QString& line : lowerCase) line = line.section(QLatin1Char('\t'), 0, 0) + QLatin1Char('\t') + line.section(QLatin1Char('\t'), 1).toLower();
    lowerCase[11] += QStringLiteral("ab");  // NOTES runs on into ID_CSUM, whose own line follows
    const struct {
        const char* what;
        std::function<bool(const QString&)> write;
        const EEPromDatDefs::Image& expected;
    } cases[] = {
        {"configuration file", [](const QString& p) { return ConfigFile::SaveConfigFile(p, kWritten); }, written},
        {"setting tool's file", [](const QString& p) { return ConfigFile::SaveToolConfigFile(p, QStringLiteral("V301")); }, written},
        {"EEPROM page's file",
         [](const QString& p) {
             EepromPageImage held;
             held.image = EEPROMImage;
             return EepromPageFile::SaveUcfImage(p, held, kWritten);
         },
         written},
        {"lower-case digits", [this, &lowerCase](const QString& p) { return QFile::rename(writeUcf(lowerCase), p); }, allAB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        recorder.messages.clear();
        EEPROMImage = written;
        const QString path = env.filePath(QStringLiteral("form.ucf"));
        QFile::remove(path);
        ASSERT_TRUE(c.write(path));
        EEPROMImage.fill(0x5A);
        EXPECT_TRUE(ConfigFile::LoadConfigFile(path));
        EXPECT_TRUE(recorder.messages.empty()) << recorder.texts().join('|').toStdString();
        EXPECT_EQ(EEPROMImage, c.expected);
    }
}

TEST_F(ConfigFileTest, FailedSaveIsReportedAndLeavesNoFile) {
    const QString path = env.filePath(QStringLiteral("no-such-folder/out.ucf"));
    EXPECT_FALSE(ConfigFile::SaveConfigFile(path, kWritten));
    EXPECT_EQ(recorder.texts(), QStringList{QStringLiteral("Error attempting to save UCF data to file")});
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ConfigFileTest, SaveReplacesAnOlderFile) {
    const QString path = env.writeFile(QStringLiteral("old.ucf"), QByteArray(5000, 'x'));
    ASSERT_TRUE(ConfigFile::SaveConfigFile(path, kWritten));
    const QByteArray saved = readFile(path);
    EXPECT_TRUE(saved.startsWith("DATIM\t09/03/2026 14:05:07\r\nCUR_SLEEP\t"));
    EXPECT_TRUE(saved.endsWith("MAIN_SW\tUnknown\r\n"));
    EXPECT_FALSE(saved.contains('x'));
}

}  // namespace
