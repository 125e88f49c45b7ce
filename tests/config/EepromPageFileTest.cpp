// The EEPROM page's own .ucf form: what its writer puts in the file (the option lines the way
// the configuration file writer forms them, so any reader gets the card's settings back), what
// its reader takes out (the image, and the lines beside it as the file held them), and the view
// text.
#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <algorithm>

#include "app/comms/LinkGate.h"
#include "app/config/ConfigFile.h"
#include "app/common/EEPromDatDefs.h"
#include "app/config/ActuatorAsKnown.h"
#include "app/config/EepromPageFile.h"
#include "app/config/OptionCardLines.h"
#include "app/common/OptionDefs.h"
#include "app/common/GlobalsAndDefs.h"
#include "tests/config/OptionCardSamples.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/TempEnvironment.h"

namespace {

using EEPromDatDefs::EEPROMImage;

const QDateTime kEepromWritten(QDate(2026, 3, 9), QTime(14, 5, 7));

class EepromPageFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        LinkGate::reset();  // a new link: nothing read yet
        EEPromDatDefs::reset();
        OptionDefs::reset();
        GlobalsAndDefs::reset();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        for (int i = 0; i < 512; ++i) EEPROMImage[std::size_t(i)] = std::uint8_t(i * 13 + 5);
    }

    // The page's image as the fixture fills it, got by nothing yet.
    static EepromPageImage eepBlank() {
        EepromPageImage held;
        held.image = EEPROMImage;
        return held;
    }
    // The page's image read by its Get data with the option cards' settings, over the link now up.
    // Memory's settings and cards as a Get Settings over the link now up reads them, and the page's
    // image read over that link.
    static EepromPageImage readWithTheImage() {
        LinkGate::NoteRead(LinkGate::Read::Settings);
        ActuatorAsKnown::CardsFound(OptionDefs::Settings);
        for (const OptionCards::Kind card : OptionCards::kKinds) {
            LinkGate::NoteCardRead(card);
            ActuatorAsKnown::CardRead(card, OptionDefs::Settings);
        }
        EepromPageImage held = eepBlank();
        held.source = EepromPageImage::Source::Actuator;
        held.origin = LinkGate::Origin::ThisLink();
        held.mainSoftware = QStringLiteral("V205");
        return held;
    }

    static QStringList fileLines(const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
        lines.removeLast();  // after the last line end
        return lines;
    }

    TempEnvironment env;
    MsgBoxRecorder boxes;
};

TEST_F(EepromPageFileTest, WriterSpacesRegionLinesAndEndsWithTheVersion) {
    GlobalsAndDefs::MainSoftwareType = 4;
    GlobalsAndDefs::MainSoftwareVersion = QStringLiteral("V205");
    const QStringList lines = EepromPageFile::PageFileLines(eepBlank(), kEepromWritten);
    ASSERT_EQ(lines.size(), 2 + 22 * 2 + 1);
    EXPECT_EQ(lines[0], QStringLiteral("DATIM\t09/03/2026 14:05:07"));
    EXPECT_EQ(lines[1], QString());
    EXPECT_EQ(lines[2], QStringLiteral("CUR_SLEEP\t") + EEPromDatDefs::HexOfImageRange(0, 6));
    EXPECT_EQ(lines[3], QString());
    EXPECT_EQ(lines[44], QStringLiteral("UNUSED2\t") + EEPromDatDefs::HexOfImageRange(448, 64));
    EXPECT_EQ(lines.last(), QStringLiteral("MAIN_SW\tV205"));

    GlobalsAndDefs::MainSoftwareType = 7;  // no generation code: no version line
    EXPECT_FALSE(EepromPageFile::PageFileLines(eepBlank(), kEepromWritten).last().startsWith(QStringLiteral("MAIN_SW")));
}

// Written as the configuration file writer writes option lines, the card's settings come back
// through the configuration file reader; image bytes 0-4 would have been read as settings.
TEST_F(EepromPageFileTest, OptionLinesCarryTheCardsSettingsThroughAnyReader) {
    const struct {
        const char* name;
        std::int32_t slot3, slot5;
        OptionCardSettings settings;
        QStringList optionLines;
    } cases[] = {
        {"Modbus on 3", OptionTypeBits::ModbusType, 0, OptionCardSamples::modbusSecond(),
         {OptionCardLines::OptionLineForChannel(3, OptionTypeBits::ModbusType, OptionCardSamples::modbusSecond()), QString()}},
        {"Profibus on 5", 0, OptionTypeBits::Profibus, OptionCardSamples::profibus(),
         {OptionCardLines::OptionLineForChannel(5, OptionTypeBits::Profibus, OptionCardSamples::profibus())}},
        {"two bits on 3: no line", OptionTypeBits::Trevolant | OptionTypeBits::ModbusType, 0,
         OptionCardSamples::trevolant(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OptionDefs::reset();
        OptionDefs::OptionSlot3Types = c.slot3;
        OptionDefs::OptionSlot5Types = c.slot5;
        OptionDefs::Settings = c.settings;
        OptionDefs::Settings.FoundSlot3Types = c.slot3;
        OptionDefs::Settings.FoundSlot5Types = c.slot5;
        const EepromPageImage held = readWithTheImage();
        const EEPromDatDefs::Image saved = EEPROMImage;
        const QString path = env.filePath(QStringLiteral("page.ucf"));
        ASSERT_TRUE(EepromPageFile::SaveUcfImage(path, held, kEepromWritten));

        const QStringList lines = fileLines(path);
        const QStringList options = lines.mid(2 + 22 * 2, lines.size() - (2 + 22 * 2) - 1);
        EXPECT_EQ(options, c.optionLines);

        // The configuration file reader gets the settings back, the page's reader only the image.
        OptionDefs::reset();
        EEPROMImage.fill(0);
        ASSERT_TRUE(ConfigFile::LoadConfigFile(path));
        EXPECT_EQ(EEPROMImage, saved);
        if (!c.optionLines.isEmpty()) {
            OptionCardSettings read = c.settings;  // with the cards the lines name
            read.FoundSlot3Types = c.slot3;
            read.FoundSlot5Types = c.slot5;
            // and the version of the Modbus card its line names
            if (c.slot3 == OptionTypeBits::ModbusType) read.FoundSlot3CardVersion = ModbusCardVersion::Second;
            EXPECT_EQ(OptionDefs::Settings, read);
            EXPECT_EQ(OptionDefs::OptionSlot3Types, c.slot3);
            EXPECT_EQ(OptionDefs::OptionSlot5Types, c.slot5);
        }

        OptionDefs::reset();
        EepromPageImage pageRead;
        pageRead.image.fill(0x77);
        ASSERT_TRUE(EepromPageFile::LoadUcfImage(path, pageRead));
        EXPECT_EQ(pageRead.image, saved);
        EXPECT_EQ(pageRead.source, EepromPageImage::Source::File);
        EXPECT_EQ(pageRead.mainSoftware, QStringLiteral("V205"));
        QStringList besideImage = c.optionLines;
        besideImage.removeAll(QString());
        EXPECT_EQ(pageRead.fileOptionLines, besideImage) << "kept as the file holds them";
        EXPECT_EQ(OptionDefs::Settings, OptionCardSettings{}) << "the page's reader reads no option line into memory";
        EXPECT_EQ(OptionDefs::OptionSlot3Types, 0);
    }
    EXPECT_TRUE(boxes.messages.empty());
}

TEST_F(EepromPageFileTest, ReaderTakesTheImageAndKeepsTheVersions) {
    GlobalsAndDefs::MainSoftwareType = 2;
    const QString path = env.filePath(QStringLiteral("v.ucf"));
    ASSERT_TRUE(EepromPageFile::SaveUcfImage(path, eepBlank(), kEepromWritten));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("OPT_SW_3\tABC\r\n");
    }
    const EEPromDatDefs::Image saved = EEPROMImage;
    GlobalsAndDefs::MainSoftwareType = 3;
    EepromPageImage target;
    target.image.fill(0x11);
    ASSERT_TRUE(EepromPageFile::LoadUcfImage(path, target));
    EXPECT_EQ(target.image, saved);
    EXPECT_EQ(target.mainSoftware, QStringLiteral("V102")) << "the file's version goes with its image";
    EXPECT_EQ(target.fileOptionLines, QStringList{QStringLiteral("OPT_SW_3\tABC")});
    EXPECT_EQ(GlobalsAndDefs::MainSoftwareType, 3);
    EXPECT_TRUE(OptionDefs::OptionSoftwareVersion.isEmpty());
    EXPECT_TRUE(boxes.messages.empty());
}

// The page reads .ucf files by the rule of every other reader: a file that holds no whole image
// (a missing region line would load as zeros) is refused with the configuration reader's one
// message naming the file, and the image stays as it was.
TEST_F(EepromPageFileTest, AFileWithoutTheWholeImageIsRefusedAsByEveryReader) {
    QByteArray cutShort;
    for (const QString& line : EepromPageFile::PageFileLines(eepBlank(), kEepromWritten))
        if (!line.startsWith(QStringLiteral("UNUSED2"))) cutShort += line.toLatin1() + "\r\n";
    const struct {
        const char* name;
        QByteArray contents;  // none: the file is missing
    } cases[] = {
        {"empty", QByteArray("")},
        {"a date and notes only", QByteArray("DATIM\t1/1/2026\r\nNOTES\t0102\r\n")},
        {"foreign text", QByteArray("Dear Sir,\r\nplease find the valve list attached.\r\n")},
        {"one region line missing", cutShort},
        {"missing", QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = c.contents.isNull() ? env.filePath(QStringLiteral("missing.ucf"))
                                                 : env.writeFile(QStringLiteral("refused.ucf"), c.contents);
        EepromPageImage target;
        target.image.fill(0x11);
        boxes.messages.clear();
        EXPECT_FALSE(EepromPageFile::LoadUcfImage(path, target));
        EXPECT_TRUE(std::all_of(target.image.begin(), target.image.end(), [](std::uint8_t b) { return b == 0x11; }));
        EXPECT_EQ(target.source, EepromPageImage::Source::None);
        ASSERT_EQ(boxes.messages.size(), 1u);
        EXPECT_TRUE(boxes.messages[0].text.contains(path)) << boxes.messages[0].text.toStdString();

        const QString pageMessage = boxes.messages[0].text;
        boxes.messages.clear();
        EXPECT_FALSE(ConfigFile::LoadConfigFile(path));
        EXPECT_EQ(boxes.texts(), QStringList{pageMessage}) << "the configuration reader says the same";
    }
}

TEST_F(EepromPageFileTest, ViewListsTheChannel5KeysOnOneLine) {
    OptionDefs::OptionSlot3Types = OptionTypeBits::CorvascAnalog;
    OptionDefs::Settings.FoundSlot3Types = OptionTypeBits::CorvascAnalog;
    const EepromPageImage held = readWithTheImage();
    OptionDefs::OptionSlot5Types = OptionTypeBits::ZRT | OptionTypeBits::Trevolant;
    const QStringList lines = EepromPageFile::ViewText(held, kEepromWritten).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 1 + 22 + 1 + 1 + 1);
    EXPECT_EQ(lines[23], QStringLiteral("CORVASC_AN_3\t"));
    EXPECT_EQ(lines[24], QStringLiteral("TREVOLANT_5\tZRT_5\t"));
    EXPECT_EQ(lines[25], QString());
}

}  // namespace
