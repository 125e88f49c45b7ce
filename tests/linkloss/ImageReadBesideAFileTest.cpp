// A read of the actuator's image alone beside a configuration file's settings in memory: the
// Virtual Nameplate's Get, which reads the whole image for its nameplate texts, or the EEPROM
// page's Get data. Memory's image is then actuator A's and its settings, option cards and version
// those of B's file, so a window opened afterwards on memory's configuration would join B's
// values with A's bytes. Its Save or Send is refused with one message naming the window's own
// reads, and nothing is written or sent; its own Get Settings lets it save again. The torque
// profile page's Send writes the bars it shows (B's levels), nothing of the image.
#include <QFile>

#include "app/comms/LinkGate.h"
#include "app/config/HeldConfiguration.h"
#include "app/pages/configuration/frmConfigure.h"
#include "app/pages/configuration/frmVirtualNameplate.h"
#include "app/pages/datalog/TorqueProfile.h"
#include "app/pages/datalog/frmTorqueProfile.h"
#include "app/pages/eeprom/frmSoftware.h"
#include "app/pages/options/frmModbus.h"
#include "tests/linkloss/TwoActuatorsFixture.h"

namespace {

class ImageReadBesideAFile : public TwoActuators {};

constexpr std::uint8_t kCloseTorqueOfB = 55;

TEST_F(ImageReadBesideAFile, AWindowOpenedAfterwardsNeitherSavesNorSendsTheJoin) {
    const struct {
        const char* name;
        std::function<void(ImageReadBesideAFile&, const QString& fileOfB)> loadThenRead;
    } rows[] = {
        {"the Virtual Nameplate's Load of B's file, then its Get",
         [](ImageReadBesideAFile& f, const QString& fileOfB) {
             auto* nameplate = linkLossShown(new frmVirtualNameplate);
             f.boxes.fileAnswers.assign(1, fileOfB);
             linkLossClick(nameplate->cmdLoad);
             linkLossClick(nameplate->cmdGet);
         }},
        {"the configuration page's Load of B's file, then the Virtual Nameplate's Get",
         [](ImageReadBesideAFile& f, const QString& fileOfB) {
             f.boxes.fileAnswers.assign(1, fileOfB);
             linkLossClick(linkLossShown(new frmConfigure)->cmdLoad);
             linkLossClick(linkLossShown(new frmVirtualNameplate)->cmdGet);
         }},
        {"the configuration page's Load of B's file, then the EEPROM page's Get data",
         [](ImageReadBesideAFile& f, const QString& fileOfB) {
             f.boxes.fileAnswers.assign(1, fileOfB);
             linkLossClick(linkLossShown(new frmConfigure)->cmdLoad);
             linkLossClick(linkLossShown(new frmSoftware)->CmdGet);
         }},
    };
    const QString getSettings = QStringLiteral("Get Settings (or Load)");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString fileOfB = this->fileOfB({}, [](sim::ActuatorModel& m) {
            linkLossFitModbus(m);
            m.ram[TorqueProfile::kCloseMinimumRam] = kCloseTorqueOfB;
            m.eeprom[std::size_t(*sim::ActuatorModel::eepromIndexOfRam(TorqueProfile::kCloseMinimumRam))] =
                kCloseTorqueOfB;
        });
        row.loadThenRead(*this, fileOfB);
        closeWindows();
        const auto eepromOfA = sim.model().eeprom;

        auto* page = linkLossShown(new frmConfigure);
        QString saved = saveInto(page->cmdSave, "page.ucf");
        EXPECT_EQ(boxes.texts(), QStringList{LinkGate::AnotherConfigurationText(getSettings)});
        EXPECT_FALSE(QFile::exists(saved));
        const int writes = link.writes;
        EXPECT_EQ(sendBy(page->cmdSendToZR), QStringList{HeldConfigurationSave::JoinedSendText(getSettings)});
        EXPECT_EQ(boxes.texts().size(), 1) << "refused before its question";
        EXPECT_EQ(link.writes, writes) << "nothing reached A";

        auto* modbus = linkLossShown(new frmModbus);
        saved = saveInto(modbus->cmdSave, "modbus.ucf");
        EXPECT_EQ(boxes.texts(), QStringList{LinkGate::AnotherConfigurationText(getSettings)});
        EXPECT_FALSE(QFile::exists(saved));
        EXPECT_TRUE(sim.model().eeprom == eepromOfA);

        auto* profile = linkLossShown(new frmTorqueProfile);
        saved = saveInto(profile->cmdSave, "profile.ucf");
        EXPECT_EQ(boxes.texts(), QStringList{LinkGate::AnotherConfigurationText(QStringLiteral("Get Setting"))});
        EXPECT_FALSE(QFile::exists(saved));
        // Its Send writes the profile it shows, B's file's, the close level of an unticked close
        // profile included: no level is taken from A's image.
        const TorqueProfile::ActuatorBytes shown = TorqueProfile::EncodeForActuator(profile->CurrentProfile());
        EXPECT_EQ(shown.closeMinimum, kCloseTorqueOfB);
        EXPECT_EQ(sendBy(profile->cmdSendToZR), QStringList{});
        EXPECT_EQ(sim.model().ram[TorqueProfile::kCloseMinimumRam], shown.closeMinimum);
        EXPECT_EQ(sim.model().ram[TorqueProfile::kOpenMinimumRam], shown.openMinimum);

        // The configuration page's own Get Settings gives it one configuration, which it saves.
        linkLossClick(page->cmdGetFromZR);
        saved = saveInto(page->cmdSave, "page.ucf");
        EXPECT_EQ(boxes.texts(), QStringList{});
        EXPECT_TRUE(QFile::exists(saved));
    }
}

}  // namespace
