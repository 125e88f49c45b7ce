// A torque profile Send the actuator took goes into the configuration of that actuator only. Two
// actuators: A (V205) and B (V103).
#include <QFile>

#include "app/common/ConfigControlSettings.h"
#include "app/common/EEPromDatDefs.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/pages/configuration/frmConfigure.h"
#include "app/pages/datalog/frmTorqueProfile.h"
#include "tests/linkloss/TwoActuatorsFixture.h"
#include "tests/torque/ProfileImageBytes.h"

namespace {

using namespace profilebytes;

// The profile page holds A's configuration (its Get over A); after a log-in to B and the
// configuration page's Get of B, it sends a profile file's values to B. Memory, holding B's
// configuration as read, takes them; A's configuration never reaches memory, and the page's Save
// All still files its profile with A's.
TEST_F(TwoActuators, AProfileSentToBGoesIntoBsConfigurationNotTheOneThePageHolds) {
    logInToA({}, [](sim::ActuatorModel& m) {
        m.setVersion("V103");
        for (std::size_t k = 0; k < 16; ++k) m.eeprom[12 + k] = std::uint8_t("B's MAIN ID CODE"[k]);  // ID_MAIN
    });
    auto* profile = linkLossShown(new frmTorqueProfile);
    linkLossClick(profile->cmdGetFromZR);
    ASSERT_EQ(GlobalsAndDefs::MainSoftwareType, 4);
    switchTo(bLink);
    linkLossClick(linkLossShown(new frmConfigure)->cmdGetFromZR);
    ASSERT_EQ(GlobalsAndDefs::MainSoftwareType, 3);
    const EEPromDatDefs::Image ofB = EEPromDatDefs::EEPROMImage;

    const QString tpd = file("chosen.tpd");
    ASSERT_TRUE(writeChosenProfile(tpd));
    boxes.fileAnswers.assign(1, tpd);
    linkLossClick(profile->cmdLoad);
    EXPECT_EQ(clickOnB(profile->cmdSendToZR), QStringList{});
    ASSERT_EQ(sim::ProfileInEeprom(b.model()), profileOfPage(*profile));

    EXPECT_EQ(ConfigControlSettings::SettingsVersion, 3) << "B's configuration in memory";
    EXPECT_EQ(GlobalsAndDefs::ImageSoftwareVersion, QStringLiteral("V103"));
    EXPECT_EQ(profileOfImage(EEPromDatDefs::EEPROMImage), profileOfPage(*profile));
    EXPECT_TRUE(withoutProfile(EEPromDatDefs::EEPROMImage) == withoutProfile(ofB));

    const QString saved = file("saved.ucf");
    QFile::remove(saved);
    boxes.messages.clear();
    boxes.fileAnswers.assign(1, saved);
    linkLossClick(profile->cmdSave);
    EXPECT_EQ(boxes.texts(), QStringList{});
    EXPECT_TRUE(savedLines(saved).contains(QStringLiteral("MAIN_SW\tV205")));
}

}  // namespace
