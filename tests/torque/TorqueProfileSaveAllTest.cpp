// The torque profile page's Save All files the profile its bars show with the configuration the
// page holds, and refuses when the page holds none; a Send the actuator took becomes what the page
// and memory hold, a Send that failed changes neither.
#include <QFile>
#include <QScrollBar>
#include <algorithm>

#include "app/common/EEPromDatDefs.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/config/ConfigFile.h"
#include "app/config/HeldConfiguration.h"
#include "app/pages/configuration/frmConfigure.h"
#include "tests/torque/ProfileImageBytes.h"
#include "tests/torque/TorqueProfileFixture.h"

namespace {

using namespace torquetest;
using EEPromDatDefs::Image;
using namespace profilebytes;

// The settings variables of the profile, as memory holds them.
sim::TorqueProfileBytes profileInSettings() {
    namespace S = GetAndSaveSettings;
    return {S::ProfileOpenQuadratic, S::ProfileOpenLinear,  S::ProfileOpenConstant, S::ProfileOpenStall,
            S::ProfileCloseQuadratic, S::ProfileCloseLinear, S::ProfileCloseConstant, S::ProfileCloseStall,
            S::ProfileCloseMinimum,  S::ProfileOpenMinimum};
}

class ProfileSaveAll : public TorqueProfilePage {
protected:
    void SetUp() override {
        TorqueProfilePage::SetUp();
        setActuatorProfile();
    }
    void setActuatorProfile() { sim::SetTorqueProfile(sim.model(), actuatorProfile()); }

    // Save All into `path` (replaced): what it said, one message a line.
    std::string saveAll(frmTorqueProfile& page, const QString& path) {
        QFile::remove(path);
        boxes.messages.clear();
        boxes.fileDialogs.clear();
        boxes.fileAnswers.assign(1, path);
        click(page.cmdSave);
        boxes.fileAnswers.clear();
        return boxes.texts().join(QLatin1Char('\n')).toStdString();
    }
    // The refusal of a page that holds no configuration.
    static std::string noConfiguration() {
        return HeldConfigurationSave::NoConfigurationText(QStringLiteral("Get Setting")).toStdString();
    }
    // The image a configuration file holds (read into the compare image: memory is left alone).
    static Image imageOfFile(const QString& path) {
        const Image kept = EEPromDatDefs::EEPROMCompareImage;
        EXPECT_TRUE(ConfigFile::LoadConfigFile(true, path)) << path.toStdString();
        const Image image = EEPromDatDefs::EEPROMCompareImage;
        EEPromDatDefs::EEPROMCompareImage = kept;
        return image;
    }
    // The close constant and the close minimum moved one step each, as the user moves them.
    static void editClose(frmTorqueProfile& page) {
        for (QScrollBar* bar : {page.hsbClose[TorqueProfile::Constant], page.hsbClose[TorqueProfile::Minimum]})
            bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    }
    static void getSettingsOnTheConfigurationPage() {
        auto* configuration = new frmConfigure;
        configuration->show();
        click(configuration->cmdGetFromZR);
        configuration->hide();
    }
    QString path(const char* name) const { return env.filePath(QLatin1String(name)); }
};

// A page that holds no configuration saves none: one message naming its Get, before any dialog,
// and no file; shown again after another window's Get it still holds none of its own. Its own Get
// brings one, and Save All then files it.
TEST_F(ProfileSaveAll, APageHoldingNoConfigurationSavesNone) {
    const struct {
        const char* name;
        std::function<void(frmTorqueProfile&)> since;  // after the page opened
    } rows[] = {
        {"opened before anything was read", [](frmTorqueProfile&) {}},
        {"shown again after the configuration page's Get",
         [](frmTorqueProfile& page) {
             page.hide();
             getSettingsOnTheConfigurationPage();
             ASSERT_TRUE(GetAndSaveSettings::SettingsLoaded);
             page.show();
         }},
        {"its own Get failed",
         [this](frmTorqueProfile& page) {
             link.lose = [](const QByteArray& frame) { return std::uint8_t(frame[5]) == 0x0C; };
             click(page.cmdGetFromZR);
             link.lose = {};
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        deleteTopLevelWindows();
        PageOpenFlags::reset();
        resetConfigurationState();
        frmTorqueProfile* page = openPage();
        row.since(*page);
        const QString all = path("all.ucf");
        EXPECT_EQ(saveAll(*page, all), noConfiguration());
        EXPECT_TRUE(boxes.fileDialogs.empty());
        EXPECT_FALSE(QFile::exists(all));
        EXPECT_FALSE(page->lblAlert->text().endsWith(QStringLiteral("Saved")));

        click(page->cmdGetFromZR);
        EXPECT_EQ(saveAll(*page, all), "");
        EXPECT_EQ(page->lblAlert->text(), QStringLiteral("all.ucf Saved"));
        const Image image = imageOfFile(all);
        EXPECT_EQ(profileOfImage(image), sim::ProfileInEeprom(sim.model()));
        EXPECT_TRUE(withoutProfile(image) == withoutProfile(EEPromDatDefs::EEPROMImage)) << "the configuration the Get read";
    }
}

// Save All files the profile the bars show, the user's edits sent or not, with the configuration
// the Get read; after a Send it is the actuator's, and memory holds it too, so a page opened
// afterwards files it as well.
TEST_F(ProfileSaveAll, SaveAllFilesTheProfileTheBarsShow) {
    frmTorqueProfile* page = openPageAndGet();
    const Image read = EEPromDatDefs::EEPROMImage;
    const sim::TorqueProfileBytes asRead = sim::ProfileInEeprom(sim.model());
    editClose(*page);
    ASSERT_NE(profileOfPage(*page), asRead);

    EXPECT_EQ(saveAll(*page, path("edited.ucf")), "");
    Image image = imageOfFile(path("edited.ucf"));
    EXPECT_EQ(profileOfImage(image), profileOfPage(*page)) << "the bars, not sent";
    EXPECT_TRUE(withoutProfile(image) == withoutProfile(read)) << "with the configuration the Get read";
    EXPECT_TRUE(EEPromDatDefs::EEPROMImage == read) << "a Save leaves memory alone";
    EXPECT_EQ(profileInSettings(), asRead);

    boxes.messages.clear();
    click(page->cmdSendToZR);
    ASSERT_TRUE(boxes.messages.empty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(sim::ProfileInEeprom(sim.model()), profileOfPage(*page));
    EXPECT_EQ(saveAll(*page, path("sent.ucf")), "");
    image = imageOfFile(path("sent.ucf"));
    EXPECT_EQ(profileOfImage(image), sim::ProfileInEeprom(sim.model())) << "what the actuator holds";
    EXPECT_TRUE(withoutProfile(image) == withoutProfile(read));
    EXPECT_TRUE(image == EEPromDatDefs::EEPROMImage) << "memory holds what was sent, checksums included";
    EXPECT_EQ(profileInSettings(), sim::ProfileInEeprom(sim.model()));

    // Another page opened now holds the configuration the actuator holds.
    frmTorqueProfile* other = openPage();
    EXPECT_EQ(other->CurrentProfile(), page->CurrentProfile());
    EXPECT_EQ(saveAll(*other, path("other.ucf")), "");
    EXPECT_TRUE(imageOfFile(path("other.ucf")) == image);

    // A value the Get left out stays refused, as Save Profile refuses it.
    sim::TorqueProfileBytes flat = sim::ProfileInEeprom(sim.model());
    flat.closeTorque = 101;
    sim::SetTorqueProfile(sim.model(), flat);
    click(page->cmdGetFromZR);
    const std::string said = saveAll(*page, path("left-out.ucf"));
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 0) << "one message";
    EXPECT_NE(said.find("Close Minimum Level (read 101)"), std::string::npos) << said;
    EXPECT_TRUE(boxes.fileDialogs.empty());
    EXPECT_FALSE(QFile::exists(path("left-out.ucf")));
}

// A Send the actuator did not take whole changes neither the page's configuration nor memory:
// Save All files the bars with the configuration as read, and memory keeps what was read.
TEST_F(ProfileSaveAll, AFailedSendChangesNeitherThePagesConfigurationNorMemory) {
    const struct {
        const char* name;
        const char* lost;  // the request the actuator never sees
    } rows[] = {{"a write lost", "B0 0B"}, {"the unprotect request unanswered", "10 "}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        deleteTopLevelWindows();
        PageOpenFlags::reset();
        setActuatorProfile();
        frmTorqueProfile* page = openPageAndGet();
        const Image read = EEPromDatDefs::EEPROMImage;
        const sim::TorqueProfileBytes asRead = profileInSettings();
        const TorqueProfile::Profile shownByGet = page->CurrentProfile();
        editClose(*page);
        link.lose = [lost = QLatin1String(row.lost)](const QByteArray& frame) { return RequestBody(frame).startsWith(lost); };
        click(page->cmdSendToZR);
        link.lose = {};
        ASSERT_EQ(page->lblAlert->text(), QStringLiteral("Comms Error!"));
        EXPECT_TRUE(EEPromDatDefs::EEPROMImage == read);
        EXPECT_EQ(profileInSettings(), asRead);

        EXPECT_EQ(saveAll(*page, path("failed.ucf")), "");
        const Image image = imageOfFile(path("failed.ucf"));
        EXPECT_EQ(profileOfImage(image), profileOfPage(*page));
        EXPECT_TRUE(withoutProfile(image) == withoutProfile(read));
        EXPECT_EQ(openPage()->CurrentProfile(), shownByGet) << "a page opened now shows the profile as read";
    }
}

// A page that holds no configuration of its own sends a profile loaded from a file: memory,
// holding the actuator's configuration as read over this link, takes what was sent; the page
// still holds none to save.
TEST_F(ProfileSaveAll, ASendFromAPageHoldingNoneGoesIntoTheConfigurationReadFromTheActuator) {
    frmTorqueProfile* page = openPage();
    getSettingsOnTheConfigurationPage();
    const Image read = EEPromDatDefs::EEPROMImage;
    const QString tpd = path("chosen.tpd");
    const auto chosen = writeChosenProfile(tpd);
    ASSERT_TRUE(chosen);
    boxes.fileAnswers.assign(1, tpd);
    click(page->cmdLoad);
    ASSERT_EQ(page->CurrentProfile(), *chosen);

    click(page->cmdSendToZR);
    ASSERT_TRUE(boxes.messages.empty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(sim::ProfileInEeprom(sim.model()), profileOfPage(*page));
    EXPECT_EQ(profileOfImage(EEPromDatDefs::EEPROMImage), profileOfPage(*page));
    EXPECT_TRUE(withoutProfile(EEPromDatDefs::EEPROMImage) == withoutProfile(read));
    EXPECT_EQ(profileInSettings(), profileOfPage(*page));
    EXPECT_EQ(saveAll(*page, path("none.ucf")), noConfiguration());
    EXPECT_FALSE(QFile::exists(path("none.ucf")));
}

}  // namespace
