// The torque calibration window against the simulated actuator in memory: Get, Set with its exact
// writes, the gain bits, refusals, Calculate, and Load and Save through configuration files.
#include <QFile>
#include <QLabel>
#include <memory>

#include "app/common/EEPromDatDefs.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/common/SessionState.h"
#include "app/pages/configuration/ConfigPageStore.h"
#include "app/pages/eeprom/TorqueCalibration.h"
#include "app/pages/eeprom/frmTorqueCal.h"
#include "tests/torquecal/CalibrationFixture.h"

namespace {

using EEPromDatDefs::EEPROMImage;

class TorqueCalWindow : public CalibrationFixture {
protected:
    void SetUp() override {
        CalibrationFixture::SetUp();
        window = std::make_unique<frmTorqueCal>(&status);
        window->show();
    }
    void TearDown() override {
        window.reset();
        CalibrationFixture::TearDown();
    }
    // The six boxes in the order clockwise offset, anticlockwise offset, clockwise scale,
    // anticlockwise scale, normalisation, gain.
    QStringList boxTexts() const {
        return {window->txtCLOffset->text(), window->txtACLOffset->text(), window->txtCLScale->text(),
                window->txtACLScale->text(), window->txtNormal->text(),    window->txtGain->text()};
    }
    // Types the six values as the user does: each box's text deleted, then the value typed.
    void typeValues(const QStringList& texts) {
        QLineEdit* boxes[] = {window->txtCLOffset, window->txtACLOffset, window->txtCLScale,
                              window->txtACLScale, window->txtNormal,    window->txtGain};
        for (int i = 0; i < 6; ++i) {
            boxes[i]->selectAll();
            QTest::keyClick(boxes[i], Qt::Key_Delete);
            QTest::keyClicks(boxes[i], texts[i]);
        }
    }
    // The window's Get, as the user reads the values before setting new ones: Set sends only
    // values the window read over the link now up.
    void getValues() {
        click(window->cmdGet);
        link.takeRequests();
        takeMessages();
    }
    bool buttonsEnabled() const {
        for (QAbstractButton* b : {window->cmdGet, window->cmdSend, window->CmdLoad, window->cmdSave, window->cmdCalc,
                                   window->cmdExit})
            if (!b->isEnabled()) return false;
        return true;
    }

    QLabel status;
    std::unique_ptr<frmTorqueCal> window;
};

TEST_F(TorqueCalWindow, OpensWithItsDefaults) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Torque Calibration"));
    EXPECT_EQ(boxTexts(), (QStringList{"0", "0", "0", "0", "0", "1"}));
    EXPECT_EQ(window->txtBarCode->text(), QString());
    EXPECT_EQ(window->txtThrust->text(), QStringLiteral("0"));
    EXPECT_TRUE(window->isModal());
    EXPECT_EQ(window->cmdSend->text(), QStringLiteral("&Set Calibration Values"));
}

TEST_F(TorqueCalWindow, GetShowsTheActuatorsValues) {
    auto& ram = sim.model().ram;
    ram[15] = 0x34;
    ram[16] = 0x90;  // above 32767: shown as a positive number
    ram[26] = 0x0D;  // gain bits 01
    click(window->cmdGet);
    EXPECT_EQ(link.takeRequests(), kCalibrationReads);
    EXPECT_EQ(boxTexts(), (QStringList{"36916", "123", "114", "114", "9", "1"}));
    EXPECT_TRUE(buttonsEnabled());
    EXPECT_TRUE(takeMessages().isEmpty());
}

TEST_F(TorqueCalWindow, GetWithoutAnswerKeepsTheBoxes) {
    link.lose = [](const QByteArray& r) { return std::uint8_t(r[6]) == 31; };  // the third read
    click(window->cmdGet);
    EXPECT_EQ(link.takeRequests().filter(QStringLiteral("A0 1A")).size(), 0) << "the reads stop at the first failure";
    EXPECT_EQ(takeMessages(), QStringList{"ZR-Kestrix: Failed to get torque calibration - check comms."});
    EXPECT_EQ(boxTexts(), (QStringList{"0", "0", "0", "0", "0", "1"}));
    EXPECT_TRUE(buttonsEnabled());
}

TEST_F(TorqueCalWindow, SetWritesTheBoxesBetweenUnprotectAndProtect) {
    getValues();
    sim.model().ram[26] = 0xFC;  // other settings in bits 2-7
    typeValues({"4464", "4660", "200", "100", "8", "2"});
    click(window->cmdSend);
    EXPECT_EQ(link.takeRequests(), (QStringList{
                                  "A0 1A 00 00 00",  // the byte the gain shares
                                  "10 00 00 00 00",
                                  "B0 0F 70 11 64",  // 4464 = 0x1170
                                  "B0 11 64 C8 08",
                                  "C0 1F 34 00 00",  // 4660 = 0x1234
                                  "C0 20 12 00 00",
                                  "C0 1A FE 00 00",  // gain 2 in bits 0-1, bits 2-7 kept
                                  "11 00 00 00 00",
                              }));
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_EQ(sim::TorqueCalibrationOf(sim.model()), (sim::TorqueCalibrationValues{0x1170, 100, 200, 8, 2, 0x1234}));
    EXPECT_EQ(ram(26), 0xFE);
    EXPECT_EQ(eeprom(282), 0xFE) << "the actuator keeps the written values in its EEPROM";
    EXPECT_EQ(eeprom(271), 0x70);
    EXPECT_TRUE(sim.model().eepromProtected);
}

// A box that holds no whole number in its caption's range is refused by name before anything
// is written: 99999 under "(0-65535)" was once cut to 16 bits and written as 34463, and letters
// blamed the link ("...check comms").
TEST_F(TorqueCalWindow, SetRefusals) {
    const struct {
        const char* name;
        QStringList texts;
        int box;  // the refused box, in the order of typeValues
        NumberEntry::Rule rule;
    } cases[] = {
        {"offset beyond 16 bits", {"99999", "1", "1", "1", "1", "1"}, 0, TorqueCal::OffsetRule(true)},
        {"offset one past its end", {"1", "65536", "1", "1", "1", "1"}, 1, TorqueCal::OffsetRule(false)},
        {"negative offset", {"-1", "1", "1", "1", "1", "1"}, 0, TorqueCal::OffsetRule(true)},
        {"scale not a number", {"1", "1", "abc", "1", "1", "1"}, 2, TorqueCal::ScaleRule(true)},
        {"scale beyond a byte", {"1", "1", "1", "256", "1", "1"}, 3, TorqueCal::ScaleRule(false)},
        {"a fraction", {"1", "1", "1", "1", "12.5", "1"}, 4, TorqueCal::NormalisationRule()},
        {"an empty box", {"1", "1", "1", "1", "1", ""}, 5, TorqueCal::GainRule()},
        {"gain code beyond two bits", {"1", "1", "1", "1", "1", "4"}, 5, TorqueCal::GainRule()},
    };
    getValues();
    const auto before = sim.model().ram;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        typeValues(c.texts);
        click(window->cmdSend);
        EXPECT_EQ(link.takeRequests(), QStringList{}) << "nothing is sent";
        EXPECT_EQ(takeMessages(),
                  QStringList{QStringLiteral("ZR-Kestrix: ") + NumberEntry::RefusalText(c.texts[c.box], c.rule)});
        EXPECT_EQ(boxTexts(), c.texts) << "the boxes keep what was typed";
        EXPECT_TRUE(buttonsEnabled());
    }
    EXPECT_EQ(sim.model().ram, before);
}

TEST_F(TorqueCalWindow, FailedWriteStillProtectsTheEeprom) {
    getValues();
    typeValues({"100", "200", "50", "60", "7", "3"});
    link.lose = [](const QByteArray& r) { return std::uint8_t(r[5]) == 0xC0 && std::uint8_t(r[6]) == 31; };
    click(window->cmdSend);
    const QStringList sent = link.takeRequests();
    EXPECT_EQ(sent.filter(QStringLiteral("C0 20")).size(), 0) << "the writes stop at the unconfirmed one";
    EXPECT_EQ(sent.filter(QStringLiteral("C0 1A")).size(), 0);
    EXPECT_EQ(sent.last(), QStringLiteral("11 00 00 00 00"));
    EXPECT_TRUE(sim.model().eepromProtected);
    EXPECT_EQ(takeMessages(), QStringList{"ZR-Kestrix: Failed to set torque calibration - check comms. 0"});
    EXPECT_EQ(ram(15), 100) << "bytes already written stay written";
    EXPECT_TRUE(buttonsEnabled());
}

TEST_F(TorqueCalWindow, OffLineGetAndSetSendNothing) {
    CommDef::ConnectMode = 0;
    click(window->cmdGet);
    click(window->cmdSend);
    EXPECT_EQ(link.takeRequests(), QStringList{});
    ASSERT_EQ(boxes.messages.size(), 2u);
    EXPECT_EQ(boxes.messages[0].title, QStringLiteral("Not Connected...."));
}

TEST_F(TorqueCalWindow, CalculateFillsTheOffsetsAndScalesOnly) {
    window->txtBarCode->setText(QStringLiteral("ABC123464-30250"));
    window->txtThrust->setText(QStringLiteral("900"));
    typeValues({"5", "6", "7", "8", "9", "1"});
    click(window->cmdCalc);
    EXPECT_EQ(boxTexts(), (QStringList{"61", "61", "228", "228", "9", "1"}));
    EXPECT_EQ(link.takeRequests(), QStringList{}) << "nothing is sent";

    window->txtBarCode->setText(QStringLiteral("ABC123467-30250"));
    click(window->cmdCalc);
    EXPECT_EQ(takeMessages(), QStringList{"ZR-Kestrix: Error in bar-code, try again."});

    window->txtBarCode->setText(QStringLiteral("ABC123464-30250"));
    window->txtGain->setText(QStringLiteral("0"));
    click(window->cmdCalc);
    const QStringList messages = takeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("ZR-Kestrix: Calculation Error: 11\r\n")));
    EXPECT_EQ(boxTexts(), (QStringList{"61", "61", "228", "228", "9", "0"})) << "the boxes keep their values";
}

// Calculate reads the thrust, the normalisation and the gain under their rules: a box that
// holds anything else is named with its range, alone, and nothing is computed. The thrust was
// once parsed apart: "1e3" was taken, and "-5", "0" or "abc" gave "Calculation Error" with
// three lines of figures.
TEST_F(TorqueCalWindow, CalculateRefusesABoxOutsideItsRuleByName) {
    const struct {
        const char* thrust;
        const char* normalisation;
        const char* gain;
        const char* refusal;
    } cases[] = {
        {"-5", "9", "1", "Rated Wormshaft Thrust: \"-5\" is not valid - enter a number from 1 to 99999."},
        {"0", "9", "1", "Rated Wormshaft Thrust: \"0\" is not valid - enter a number from 1 to 99999."},
        {"abc", "9", "1", "Rated Wormshaft Thrust: \"abc\" is not valid - enter a number from 1 to 99999."},
        {"1e3", "9", "1", "Rated Wormshaft Thrust: \"1e3\" is not valid - enter a number from 1 to 99999."},
        {"", "9", "1", "Rated Wormshaft Thrust: \"\" is not valid - enter a number from 1 to 99999."},
        {"900", "256", "1", "Normalisation Factor: \"256\" is not valid - enter a whole number from 0 to 255."},
        {"900", "9", "4", "ADC Gain selection: \"4\" is not valid - enter a whole number from 0 to 3."},
    };
    window->txtBarCode->setText(QStringLiteral("ABC123464-30250"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.thrust + std::string(" ") + c.normalisation + " " + c.gain);
        typeValues({"5", "6", "7", "8", QString::fromLatin1(c.normalisation), QString::fromLatin1(c.gain)});
        window->txtThrust->setText(QString::fromLatin1(c.thrust));
        click(window->cmdCalc);
        EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("ZR-Kestrix: ") + QString::fromLatin1(c.refusal)});
        EXPECT_EQ(boxTexts(), (QStringList{"5", "6", "7", "8", c.normalisation, c.gain})) << "nothing computed";
    }
    // The thrust's range takes a fraction of a pound.
    typeValues({"5", "6", "7", "8", "9", "1"});
    window->txtThrust->setText(QStringLiteral("900.5"));
    click(window->cmdCalc);
    EXPECT_EQ(takeMessages(), QStringList{});
    EXPECT_EQ(boxTexts(), (QStringList{"61", "61", "227", "227", "9", "1"}));
    EXPECT_EQ(link.takeRequests(), QStringList{}) << "nothing is sent";
}

// Save files the six values with the configuration in memory as the window opened; memory keeps
// what it holds. Load takes the file's values into the boxes and the file's image into memory.
TEST_F(TorqueCalWindow, SaveWritesTheValuesIntoAFileAndLoadReadsThemBack) {
    EEPROMImage[282] = 0xF4;  // bits 2-7 of the gain byte hold other settings
    GetAndSaveSettings::SettingsLoaded = true;  // memory holds a configuration read
    window = std::make_unique<frmTorqueCal>(&status);
    window->show();
    const EEPromDatDefs::Image before = EEPROMImage;
    typeValues({"300", "40000", "90", "91", "7", "2"});
    const QString path = env.filePath(QStringLiteral("cal.ucf"));
    boxes.fileAnswers.push_back(path);
    click(window->cmdSave);
    ASSERT_EQ(boxes.fileDialogs.size(), 1u);
    EXPECT_EQ(boxes.fileDialogs[0].kind, platform::FileDialogKind::Save);
    EXPECT_EQ(boxes.fileDialogs[0].title, QStringLiteral("text198"));
    EXPECT_EQ(boxes.fileDialogs[0].filter, QStringLiteral("Unified Configuration File (*.ucf)|*.ucf"));
    EXPECT_EQ(status.text(), QStringLiteral("cal.ucf text265"));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(SessionState::ConfigFileReady);
    EXPECT_EQ(ConfigPageStore::loadConfigFilePath(), path);
    EXPECT_TRUE(EEPROMImage == before) << "the values went into the file alone";

    // Another image in memory; Load takes the file's values into the boxes.
    EEPROMImage.fill(0);
    typeValues({"0", "0", "0", "0", "0", "0"});
    GetAndSaveSettings::SettingsLoaded = false;
    boxes.fileAnswers.push_back(path);
    click(window->CmdLoad);
    EXPECT_EQ(boxes.fileDialogs[1].kind, platform::FileDialogKind::Open);
    EXPECT_EQ(boxes.fileDialogs[1].title, QStringLiteral("text178"));
    EXPECT_EQ(boxes.fileDialogs[1].initialPath, path);
    EXPECT_EQ(boxTexts(), (QStringList{"300", "40000", "90", "91", "7", "2"}));
    EXPECT_EQ(status.text(), QStringLiteral("cal.ucf text195"));
    EXPECT_TRUE(GetAndSaveSettings::SettingsLoaded);
    EXPECT_EQ(SessionState::ConfigFilePath, path);
    EXPECT_EQ(EEPROMImage[282], 0xF6);
    std::uint8_t sum = 1;
    for (int i = 262; i <= 296; ++i) sum = std::uint8_t(sum + EEPROMImage[std::size_t(i)]);
    EXPECT_EQ(EEPROMImage[297], sum) << "the file's checksum covers the calibration bytes";
    EXPECT_TRUE(buttonsEnabled());
    EXPECT_EQ(link.takeRequests(), QStringList{}) << "files only";
}

// A Save cancelled in its dialog, or refused for a box that cannot be converted, changes nothing
// in memory: no other window's Save or Send carries values that were neither sent nor saved.
TEST_F(TorqueCalWindow, ACancelledOrRefusedSaveChangesNothingInMemory) {
    GetAndSaveSettings::SettingsLoaded = true;  // the window holds a configuration to save with
    window = std::make_unique<frmTorqueCal>(&status);
    window->show();
    const EEPromDatDefs::Image before = EEPROMImage;
    typeValues({"258", "3", "4", "5", "6", "1"});
    click(window->cmdSave);  // no answer queued: cancelled
    EXPECT_EQ(status.text(), QStringLiteral("text266"));
    EXPECT_TRUE(EEPROMImage == before);
    EXPECT_FALSE(SessionState::ConfigFileReady);

    window->txtNormal->setText(QStringLiteral("x"));
    click(window->cmdSave);
    EXPECT_EQ(status.text(), QStringLiteral("text266"));
    EXPECT_EQ(boxes.fileDialogs.size(), 1u) << "a box that cannot be converted asks for no file";
    EXPECT_TRUE(EEPROMImage == before);
}

TEST_F(TorqueCalWindow, LoadOfABadFileChangesNothing) {
    const QString path = env.writeFile(QStringLiteral("bad.ucf"), QByteArray());
    QFile::remove(path);  // gone by the time it is read
    EEPROMImage[271] = 0x42;
    boxes.fileAnswers.push_back(path);
    click(window->CmdLoad);
    EXPECT_EQ(status.text(), QStringLiteral("text194"));
    EXPECT_EQ(EEPROMImage[271], 0x42);
    EXPECT_EQ(boxTexts(), (QStringList{"0", "0", "0", "0", "0", "1"}));
    EXPECT_FALSE(GetAndSaveSettings::SettingsLoaded);
    EXPECT_TRUE(buttonsEnabled());

    click(window->CmdLoad);  // cancelled
    EXPECT_EQ(status.text(), QStringLiteral("text194"));
}

}  // namespace
