// The report loader: a configuration file re-read into the report image and the option card code,
// with the file's date as a row of the report, and nothing of the configuration held changed.
#include <gtest/gtest.h>

#include <QBuffer>

#include "app/config/ConfigReport.h"
#include "app/common/EEPromDatDefs.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/common/OptionDefs.h"
#include "app/common/ConfigControlSettings.h"
#include "app/common/GlobalsAndDefs.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/TempEnvironment.h"

namespace {

namespace Saved = GetAndSaveSettings;

// Each test writes configuration lines to a temporary file, has LoadConfigForReport read it with
// an in-memory report as output, and then checks the shared globals, the report rows and the
// recorded message boxes. Those globals outlive a test, so SetUp puts them back first; values a
// test wants to see kept or overwritten must be seeded after SetUp and before the load.
class ReportLoader : public ::testing::Test {
protected:
    void SetUp() override {
        EEPromDatDefs::reset();
        GetAndSaveSettings::reset();
        OptionDefs::reset();
        GlobalsAndDefs::reset();
        ConfigControlSettings::reset();
        report.setBuffer(&rows);
        report.open(QIODevice::WriteOnly);
    }
    QString writeUcf(const QStringList& lines) const {
        QByteArray bytes;
        for (const QString& l : lines) bytes += l.toLatin1() + "\r\n";
        return env.writeFile(QStringLiteral("report.ucf"), bytes);
    }
    // The result tells only whether the file could be loaded: the tests below get true even when a
    // line in it is reported as bad.
    bool loadLines(const QStringList& lines) { return ConfigReport::LoadConfigForReport(writeUcf(lines), report); }

    TempEnvironment env;
    MsgBoxRecorder recorder;
    // Declared before the buffer that writes into it: members are destroyed in reverse order, so
    // the bytes outlive the QBuffer, which does not own them.
    QByteArray rows;
    QBuffer report;
};

// Each pair of digits is one byte, so this is a ten-byte card line, the length for which the
// loader is expected to set Modbus settings type 1.
const QString kModbus3 = "MODBUS_3\t" + QString("00").repeated(10);
const QString kProfibus3 = "PROFIBUS_3\t" + QString("00").repeated(10);
const QString kVesk3 = "VSKBUS_3\t" + QString("00").repeated(105);
const QString kDeviceNet5 = "DEVICENET_5\t" + QString("00").repeated(20);
const QString kTrevolant3 = "TREVOLANT_3\t" + QString("00").repeated(6);
const QString kCorvasc3 = "CORVASC_DIG_3\t" + QString("00").repeated(15);
const QString kCorvasc5 = "CORVASC_DIG_5\t" + QString("00").repeated(15);
// Eleven bytes: four of module ident, of which only the first is non-zero here, then seven
// settings.
const QString kZRT5 = "ZRT_5\t51" + QString("00").repeated(10);

// The card's code stays the card's own when the part-turn module comes with it; the module is
// told by its own flag, so DeviceNet with the module is not taken for a two-wire network card.
TEST_F(ReportLoader, OptionCardCodeAndPartTurnModule) {
    // A code of -1 means that the file names no card that has a code.
    struct Case {
        QStringList lines;
        std::int16_t code;
        bool zrt;
    };
    const std::vector<Case> cases = {
        {{"ID_MAIN\t00"}, -1, false},
        {{kZRT5}, 4, true},
        {{kModbus3, kZRT5}, 5, true},
        {{kProfibus3, kZRT5}, 7, true},
        {{kVesk3, kZRT5}, 10, true},
        {{kDeviceNet5}, 2, false},
        {{kTrevolant3, kZRT5}, 3, true},
        {{kCorvasc3}, 6, false},
        {{kCorvasc5}, 6, false},
        {{kZRT5, kModbus3}, 5, true},  // order does not matter
        {{"CORVASC_AN_3\t", "OPTION_5", "OPT_SW_3\tM201"}, -1, false},
    };
    for (const Case& c : cases) {
        // Run again for every case, so that a code or module flag left by the case before cannot
        // pass for this one's result.
        SetUp();
        ASSERT_TRUE(loadLines(c.lines));
        EXPECT_EQ(Saved::OptionCardType, c.code) << c.lines.join('|').toStdString();
        EXPECT_EQ(Saved::ReportHasZRTModule, c.zrt) << c.lines.join('|').toStdString();
        EXPECT_EQ(OptionDefs::IsZRTActuator, c.zrt);
    }
}

TEST_F(ReportLoader, FillsTheReportImageAndLeavesTheConfigurationAlone) {
    // The two images get different fill bytes, so a write or a clear that reaches the wrong one
    // shows.
    EEPromDatDefs::EEPROMImage.fill(0x5A);
    Saved::ReportImage.fill(0x77);
    OptionDefs::OptionSlot3Types = 16;
    // The versions seeded here differ from those in the file (M105 against M999, V102 against
    // V201), so a value taken from the file by mistake cannot go unnoticed.
    OptionDefs::OptionSoftwareVersion = QStringLiteral("M105");
    GlobalsAndDefs::MainSoftwareType = 2;
    GlobalsAndDefs::ImageSoftwareVersion = QStringLiteral("V102");
    ConfigControlSettings::SettingsVersion = 2;

    ASSERT_TRUE(loadLines({"ID_MAIN\t4142", kModbus3, "OPT_SW_3\tM999", "MAIN_SW\tV201"}));
    EXPECT_EQ(Saved::ReportImage[12], 0x41);
    EXPECT_EQ(Saved::ReportImage[0], 0x00);      // the image part is cleared first
    EXPECT_EQ(Saved::ReportImage[600], 0x77);    // the spare part is not
    EXPECT_EQ(EEPromDatDefs::EEPROMImage[12], 0x5A);
    EXPECT_EQ(OptionDefs::OptionSlot3Types, 16);
    EXPECT_EQ(OptionDefs::OptionSoftwareVersion, QStringLiteral("M105"));
    // Unlike the versions around it, this one does take the file's value.
    EXPECT_EQ(GlobalsAndDefs::ActuatorSoftwareVersion, QStringLiteral("V201"));
    EXPECT_EQ(GlobalsAndDefs::MainSoftwareType, 2);
    EXPECT_EQ(GlobalsAndDefs::ImageSoftwareVersion, QStringLiteral("V102"));
    EXPECT_EQ(ConfigControlSettings::SettingsVersion, 2);
    EXPECT_EQ(OptionDefs::Settings.ModbusSettingsType, 1);  // the option settings are the file's
}

TEST_F(ReportLoader, DateLineBecomesARowOfTheReport) {
    ASSERT_TRUE(loadLines({"DATIM\t09/03/2026 14:05:07", "ID_MAIN\t00"}));
    // The whole output is compared, so the ID_MAIN line must add no row of its own.
    EXPECT_EQ(rows, QByteArray("\"\",\"Date File Extracted\",\"09/03/2026 14:05:07\"\r\n"));
}

TEST_F(ReportLoader, HexLinesAreReadLikeTheConfigurationFilesButRunOnTo1000) {
    const QString past = "UNUSED2\t" + QString("AB").repeated(560);  // 448 + 560 = index 1007
    // The empty ID_MAIN and the ID_LOCAL without a tab must pass silently, since the odd-length
    // line gives the only message expected.
    ASSERT_TRUE(loadLines({"ID_MAIN\t", "ID_LOCAL", "UNUSED1\t" + QString("CD").repeated(100), "ID_POWER\t123"}));
    EXPECT_EQ(recorder.texts(), QStringList{"Bad data line: ID_POWER\t123 (odd number of chars)"});
    EXPECT_EQ(Saved::ReportImage[368 + 99], 0xCD);  // past 511 without a message
    // The odd digit is dropped but the full pair before it is kept: "123" stores 0x12.
    EXPECT_EQ(Saved::ReportImage[60], 0x12);

    recorder.messages.clear();
    ASSERT_TRUE(loadLines({past}));
    // The address in the message is where the area starts, not where reading stopped.
    EXPECT_EQ(recorder.texts(), QStringList{"ReadData Error :" + past + " , Addr: 448"});
    // Bytes ahead of the stop stay written: index 1000 is the 553rd of the line's 560 bytes.
    EXPECT_EQ(Saved::ReportImage[1000], 0xAB);
}

TEST_F(ReportLoader, UnreadableFileChangesNothing) {
    // Seeded with non-reset values, so a loader that cleared the image or the card code before
    // opening the file would fail here.
    Saved::ReportImage.fill(0x77);
    Saved::OptionCardType = 7;
    EXPECT_FALSE(ConfigReport::LoadConfigForReport(env.filePath(QStringLiteral("missing.ucf")), report));
    EXPECT_EQ(Saved::ReportImage[0], 0x77);
    EXPECT_EQ(Saved::OptionCardType, 7);
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_TRUE(recorder.messages.empty());  // the report command tells the user
}

}  // namespace
