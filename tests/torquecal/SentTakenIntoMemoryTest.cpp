// A write of configuration bytes that the actuator took is a read of it: the calibration window's
// Set, the sensor replacement, the EEPROM type byte and the EEPROM page's Send data leave memory's
// configuration holding what was sent, with its stamp; a write that failed part of the way leaves
// memory as it was, and so does one sent while memory holds an earlier link's configuration.
#include <functional>
#include <memory>

#include "app/common/ConfigControlSettings.h"
#include "app/common/EEPromDatDefs.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/common/UserDefs.h"
#include "app/comms/LinkGate.h"
#include "app/config/ConfigFetch.h"
#include "app/config/OptionProbe.h"
#include "app/pages/eeprom/TorqueCalibration.h"
#include "app/pages/eeprom/frmNewTorqueCal.h"
#include "app/pages/eeprom/frmSoftware.h"
#include "app/pages/eeprom/frmTorqueCal.h"
#include "tests/torquecal/CalibrationFixture.h"

namespace {

using EEPromDatDefs::EEPROMImage;

// A request body's function code and first data byte: "B0" at RAM 17 is "B0 11".
std::function<bool(const QByteArray&)> sentLose(std::uint8_t function, std::uint8_t first) {
    return [function, first](const QByteArray& r) {
        return std::uint8_t(r[5]) == function && std::uint8_t(r[6]) == first;
    };
}

// What memory holds of a configuration, to see that a failed write changed none of it.
struct SentMemorySeen {
    EEPromDatDefs::Image image = EEPROMImage;
    int closeTorque = ConfigControlSettings::CLTor;
    QString notes = GetAndSaveSettings::UserNotes;
    LinkGate::Origin settings = LinkGate::OriginOf(LinkGate::Read::Settings);
    LinkGate::Origin imageStamp = LinkGate::OriginOf(LinkGate::Read::EepromImage);
    LinkGate::Origin texts = LinkGate::OriginOf(LinkGate::Read::TextAreas);
    bool operator==(const SentMemorySeen&) const = default;
};

class SentTakenIntoMemory : public CalibrationFixture {
public:
    using CalibrationFixture::takeMessages;
    void SetUp() override {
        CalibrationFixture::SetUp();
        UserDefs::CurrentUserType = QStringLiteral("Wizard");  // the EEPROM page's toolbox is shown
        OptionProbe::Timing quick;  // a probe channel without a module costs one short wait
        quick.startDelayMs = 1;
        quick.versionTimeoutSteps = 2;
        quick.optionTimeoutSteps = 1;
        quick.pauseBetweenMs = 0;
        quick.pauseAtEndMs = 0;
        OptionProbe::setTiming(quick);
        auto& e = sim.model().eeprom;
        const QByteArray notes("Inlet valve 7");
        std::copy(notes.begin(), notes.end(), e.begin() + 140);
        e[298] = 70;  // close torque
        sim.model().ram[42] = 70;
    }
    void TearDown() override {
        OptionProbe::reset();
        CalibrationFixture::TearDown();
    }
    // Memory holds the actuator's configuration, as a Get Settings reads it.
    void readConfiguration() {
        ASSERT_EQ(FetchActuatorConfig(), ConfigFetchResult::Success);
        link.takeRequests();
        takeMessages();
    }
    // The calibration values memory's image holds, and those the actuator holds.
    static TorqueCalibration inMemory() { return TorqueCal::CalibrationFromImage(EEPROMImage); }
    TorqueCalibration ofActuator() const {
        const sim::TorqueCalibrationValues v = sim::TorqueCalibrationOf(sim.model());
        return {v.clOffset, v.aclScale, v.clScale, v.normalisation, v.gainCode, v.aclOffset};
    }
    static std::uint8_t imageChecksum(int first, int last) {
        std::uint8_t sum = 1;
        for (int i = first; i <= last; ++i) sum = std::uint8_t(sum + EEPROMImage[std::size_t(i)]);
        return sum;
    }
};

struct SentWriteRow {
    const char* name;
    std::function<bool(const QByteArray&)> lose;  // a write of it that the actuator does not confirm
    // Runs the write in its window.
    std::function<void(SentTakenIntoMemory&)> write;
    // What memory's image holds once the actuator took it all, as a read gives it.
    std::function<bool(const SentTakenIntoMemory&)> taken;
};

// Each write, first with one of its writes lost (memory as it was), then whole: memory's image
// holds what the actuator holds, the settings are still those read, stamped as read over this
// link, notes the user typed and did not send stay as typed, and the image's checksum covers the
// new bytes.
TEST_F(SentTakenIntoMemory, AWriteTheActuatorTookIsInMemoryAndAFailedOneChangesNothing) {
    QLabel status;
    const SentWriteRow rows[] = {
        {"the calibration window's Set", sentLose(0xB0, 17),
         [&status](SentTakenIntoMemory& f) {
             frmTorqueCal window(&status);
             window.show();
             click(window.cmdGet);
             f.takeMessages();
             window.txtCLOffset->setText(QStringLiteral("4464"));
             window.txtGain->setText(QStringLiteral("2"));
             click(window.cmdSend);
         },
         [](const SentTakenIntoMemory& f) {
             return f.inMemory() == f.ofActuator() && f.inMemory().ClOffset == 4464 && f.inMemory().AdcGain == 2;
         }},
        {"the sensor replacement", sentLose(0xB0, 17),
         [](SentTakenIntoMemory&) {
             frmNewTorqueCal window;
             window.show();
             window.txtOldBarcode->setText(QStringLiteral("30250"));
             window.txtNewBarcode->setText(QStringLiteral("25240"));
             click(window.cmdCalibrate);
         },
         [](const SentTakenIntoMemory& f) { return f.inMemory() == f.ofActuator() && f.inMemory().ClOffset == 154; }},
        {"the EEPROM type byte", sentLose(0xC0, 36),
         [](SentTakenIntoMemory&) {
             frmSoftware page;
             page.show();
             click(page.cmdHalfProt);
         },
         [](const SentTakenIntoMemory&) { return EEPROMImage[292] == 0x00; }},
    };
    for (const SentWriteRow& row : rows) {
        SCOPED_TRACE(row.name);
        resetConfigurationState();
        sim::FillDemoTorqueCalibration(sim.model());
        sim.model().ram[36] = sim.model().eeprom[292] = 0xFF;
        readConfiguration();
        GetAndSaveSettings::UserNotes = QStringLiteral("TAG 9");  // as the service notes leave notes not sent

        const SentMemorySeen before;
        link.lose = row.lose;
        row.write(*this);
        EXPECT_TRUE(SentMemorySeen{} == before) << "a write that failed changes nothing in memory";

        // The actuator as it was read, and the write whole.
        sim::FillDemoTorqueCalibration(sim.model());
        link.lose = nullptr;
        row.write(*this);
        link.takeRequests();
        takeMessages();
        EXPECT_TRUE(row.taken(*this));
        EXPECT_EQ(EEPROMImage[297], imageChecksum(262, 296));
        EXPECT_EQ(ConfigControlSettings::CLTor, 70);
        EXPECT_EQ(GetAndSaveSettings::UserNotes, before.notes);
        EXPECT_TRUE(LinkGate::ReadOverThisLink(LinkGate::Read::Settings));
        EXPECT_TRUE(LinkGate::ReadOverThisLink(LinkGate::Read::EepromImage));
        EXPECT_TRUE(GetAndSaveSettings::SettingsLoaded);
    }
}

// A configuration of an earlier link in memory is another actuator's: values the user typed, set
// into the actuator connected now, do not go into it.
TEST_F(SentTakenIntoMemory, MemoryOfAnEarlierLinkTakesNothing) {
    readConfiguration();
    LinkGate::reset();  // a new log-in
    const SentMemorySeen before;
    QLabel status;
    frmTorqueCal window(&status);
    window.show();
    for (QLineEdit* box : {window.txtCLOffset, window.txtACLOffset, window.txtCLScale, window.txtACLScale,
                           window.txtNormal, window.txtGain}) {
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("2"));
    }
    click(window.cmdSend);
    EXPECT_EQ(takeMessages(), QStringList{});
    EXPECT_EQ(sim::TorqueCalibrationOf(sim.model()).clOffset, 2) << "sent";
    EXPECT_TRUE(SentMemorySeen{} == before);
}

// The EEPROM page's Send data of a file it loaded: once the actuator took every region, the
// settings variables and the texts read from it take the bytes sent, and memory's image, the
// file's, stays it; every holder keeps its stamp. A Send that failed part of the way leaves memory
// as the load left it.
TEST_F(SentTakenIntoMemory, ThePagesSendLeavesItsImageInMemory) {
    frmSoftware page;
    page.show();
    click(page.CmdGet);
    const QString path = env.filePath(QStringLiteral("page.ucf"));
    boxes.fileAnswers.push_back(path);
    click(page.cmdSave);
    const EEPromDatDefs::Image ofPage = EEPROMImage;

    // The actuator's configuration changes and is read again; the page loads its file.
    sim.model().ram[42] = sim.model().eeprom[298] = 55;
    const QByteArray notes("Outlet valve 9");
    std::copy(notes.begin(), notes.end(), sim.model().eeprom.begin() + 140);
    readConfiguration();
    ASSERT_EQ(ConfigControlSettings::CLTor, 55);
    boxes.fileAnswers.push_back(path);
    click(page.cmdLoad);
    const LinkGate::Origin ofFile = LinkGate::OriginOf(LinkGate::Read::EepromImage);
    ASSERT_NE(ofFile, LinkGate::Origin::ThisLink());
    const SentMemorySeen loaded;
    const auto stamps = [] {
        std::vector<LinkGate::Origin> s;
        for (const LinkGate::Read what : {LinkGate::Read::Settings, LinkGate::Read::EepromImage, LinkGate::Read::TextAreas})
            s.push_back(LinkGate::OriginOf(what));
        return s;
    };
    const std::vector<LinkGate::Origin> stampsLoaded = stamps();

    link.lose = sentLose(0xB0, 42);  // the customer settings
    click(page.cmdSend);
    EXPECT_EQ(page.txtResult->toPlainText(), QStringLiteral("EEPROM update failed!"));
    EXPECT_TRUE(SentMemorySeen{} == loaded);
    EXPECT_EQ(ConfigControlSettings::CLTor, 55);

    link.lose = nullptr;
    click(page.cmdSend);
    EXPECT_EQ(page.txtResult->toPlainText(), QStringLiteral("ZR EEPROM updated"));
    EXPECT_EQ(sim.model().eeprom[298], 70);
    EXPECT_TRUE(std::equal(EEPROMImage.begin() + 12, EEPROMImage.begin() + 255, ofPage.begin() + 12));
    EXPECT_TRUE(std::equal(EEPROMImage.begin() + 298, EEPROMImage.begin() + 340, ofPage.begin() + 298));
    EXPECT_EQ(ConfigControlSettings::CLTor, 70);
    EXPECT_TRUE(GetAndSaveSettings::UserNotes.startsWith(QStringLiteral("Inlet valve 7")));
    EXPECT_EQ(stamps(), stampsLoaded);
}

}  // namespace
