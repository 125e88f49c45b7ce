// Seeded random files through the configuration file and report readers: no crash or undefined
// behaviour (the sanitizers watch), only the readers' own messages, a load that fails (a file
// holding no configuration) says so once and changes nothing, option lines whose value cannot be
// read are told in one box, and a file loaded and saved again loads again to the same
// configuration.
#include <gtest/gtest.h>

#include <random>

#include "app/config/ConfigFile.h"
#include "app/config/ConfigReport.h"
#include "app/common/EEPromDatDefs.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/common/OptionDefs.h"
#include "app/common/ConfigControlSettings.h"
#include "app/common/GlobalsAndDefs.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/TempEnvironment.h"

#include <QBuffer>
#include <QRegularExpression>

namespace {

const char* const kKeys[] = {"DATIM",     "CUR_SLEEP",   "ID_MAIN",       "NOTES",        "ID_CSUM",     "UNUSED1",
                             "UNUSED2",   "CUST_CFIG",   "OPT_SW_3",      "MAIN_SW",      "MODBUS_3",    "MODBUS_5",
                             "VSKBUS_3",  "PROFIBUS_5",  "DEVICENET_3",   "TREVOLANT_5",  "CORVASC_DIG_3", "CORVASC_AN_5",
                             "OPTION_3",  "ZRT_5",       "",              "GARBAGE"};

// One random line: mostly a known key, a TAB and hex-like text of any length, sometimes raw bytes.
QByteArray randomLine(std::mt19937& rng) {
    auto pick = [&rng](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    QByteArray line = kKeys[pick(int(std::size(kKeys)))];
    if (pick(8) != 0) line += '\t';
    const int length = pick(4) == 0 ? pick(1200) : pick(80);
    static const char hex[] = "0123456789ABCDEFabcdefXZ ";
    for (int i = 0; i < length; ++i)
        line += pick(10) == 0 ? char(pick(256)) : hex[pick(int(sizeof hex) - 1)];
    return line;
}

class ConfigFileFuzz : public ::testing::Test {
protected:
    void SetUp() override {
        EEPromDatDefs::reset();
        GetAndSaveSettings::reset();
        OptionDefs::reset();
        GlobalsAndDefs::reset();
        ConfigControlSettings::reset();
    }
    TempEnvironment env;
    MsgBoxRecorder recorder;
};

bool isRefusedOptionLine(const QString& text) { return text.startsWith(QLatin1String("Incorrect number of bytes on Line: ")); }

bool isReaderMessage(const QString& text) {
    return text.startsWith(QLatin1String("Bad data line: ")) || text.startsWith(QLatin1String("ReadData Error :")) ||
           isRefusedOptionLine(text);
}

TEST_F(ConfigFileFuzz, RandomFilesReadWithoutHarm) {
    std::mt19937 rng(20260309);
    QBuffer report;
    QByteArray rows;
    report.setBuffer(&rows);
    report.open(QIODevice::WriteOnly);
    for (int file = 0; file < 300; ++file) {
        // Every other file begins with a whole image, so that the loader also reads random lines
        // behind a configuration; the others hold none (the random lines name only some of the
        // regions) and are refused.
        const bool withImage = file % 2 == 0;
        QByteArray bytes;
        if (withImage)
            for (const EEPromDatDefs::ImageRegion& r : EEPromDatDefs::EEPROMRegions)
                bytes += QByteArray(r.name) + '\t' + QByteArray("00").repeated(r.length) + "\r\n";
        const int lines = int(std::uniform_int_distribution<int>(0, 30)(rng));
        for (int i = 0; i < lines; ++i) bytes += randomLine(rng) + (i % 5 == 0 ? "\r" : "\r\n");
        const QString path = env.writeFile(QStringLiteral("fuzz.ucf"), bytes);

        // A load that fails changes nothing of what the last one left.
        const EEPromDatDefs::Image image = EEPromDatDefs::EEPROMImage;
        const OptionCardSettings options = OptionDefs::Settings;
        const auto slot3 = OptionDefs::OptionSlot3Types, slot5 = OptionDefs::OptionSlot5Types;
        recorder.messages.clear();
        const bool loaded = ConfigFile::LoadConfigFile(path);
        if (!withImage) EXPECT_FALSE(loaded) << file;
        if (withImage) EXPECT_TRUE(loaded) << file;
        if (loaded) {
            // The option lines that could not be read share one box, after those of bad image lines.
            const QStringList texts = recorder.texts();
            for (const QString& text : texts) EXPECT_TRUE(isReaderMessage(text)) << text.toStdString();
            EXPECT_LE(texts.filter(QRegularExpression(QStringLiteral("^Incorrect number of bytes on Line: "))).size(), 1);
            if (!texts.isEmpty() && texts.indexOf(QRegularExpression(QStringLiteral("^Incorrect"))) >= 0)
                EXPECT_TRUE(isRefusedOptionLine(texts.last()));

            // Saved and loaded again: the same configuration, which saves to the same file.
            const QDateTime written(QDate(2026, 3, 9), QTime(14, 5, 7));
            const QString again = env.writeFile(QStringLiteral("again.ucf"), QByteArray());
            ASSERT_TRUE(ConfigFile::SaveConfigFile(again, written));
            const QStringList savedLines = ConfigFile::ConfigFileLines(written);
            const EEPromDatDefs::Image loadedImage = EEPromDatDefs::EEPROMImage;
            ASSERT_TRUE(ConfigFile::LoadConfigFile(again)) << file;
            EXPECT_EQ(EEPromDatDefs::EEPROMImage, loadedImage) << file;
            EXPECT_EQ(ConfigFile::ConfigFileLines(written), savedLines) << file;
        } else {
            ASSERT_EQ(recorder.messages.size(), 1u);
            EXPECT_TRUE(recorder.messages[0].text.startsWith("Failed to load Config File " + path));
            EXPECT_EQ(EEPromDatDefs::EEPROMImage, image);
            EXPECT_TRUE(OptionDefs::Settings == options);
            EXPECT_EQ(OptionDefs::OptionSlot3Types, slot3);
            EXPECT_EQ(OptionDefs::OptionSlot5Types, slot5);
        }
        EXPECT_GE(GlobalsAndDefs::MainSoftwareType, 0);
        EXPECT_LE(GlobalsAndDefs::MainSoftwareType, 4);

        recorder.messages.clear();
        ASSERT_TRUE(ConfigReport::LoadConfigForReport(path, report)) << file;
        for (const auto& m : recorder.messages) EXPECT_TRUE(isReaderMessage(m.text)) << m.text.toStdString();
    }
}

}  // namespace
