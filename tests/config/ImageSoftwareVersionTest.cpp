// A configuration file names the software version its image was read (or loaded) with, so that
// it loads again as the same generation: saved on line, saved after a log-in to an actuator of
// another generation, and saved again off line after loading it. Every loader takes the
// generation from the file, never the one the session had.
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include "app/common/ConfigControlSettings.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/comms/CommFuncs.h"
#include "app/comms/LinkState.h"
#include "app/config/ConfigFile.h"
#include "app/pages/configuration/frmConfigure.h"
#include "app/pages/configuration/frmVirtualNameplate.h"
#include "app/pages/configuration/frmZRT.h"
#include "app/pages/datalog/frmTorqueProfile.h"
#include "app/pages/eeprom/frmTorqueCal.h"
#include "app/pages/options/frmModbus.h"
#include "sim/OptionCardDemo.h"
#include "tests/optionpages/OptionPageFixture.h"

namespace {

// The "MAIN_SW" line of a saved file ("" when it has none).
QString mainSoftwareLine(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("(no file)");
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith("MAIN_SW")) return QString::fromLatin1(line.trimmed());
    return QString();
}

// A page that reads the configuration with its Get and saves configuration files.
struct SavingPage {
    const char* name;
    std::function<void(sim::ActuatorModel&)> fit;  // what the actuators have for the page
    // Opens the page: its Get, Save and Load buttons (Load null: its Load takes other files).
    std::function<std::array<QAbstractButton*, 3>()> open;
};

template <class Page>
SavingPage savingPage(const char* name, std::function<void(sim::ActuatorModel&)> fit = {},
                      bool loadsUcf = true) {
    return {name, std::move(fit), [loadsUcf] {
                auto* page = new Page;
                page->show();
                return std::array<QAbstractButton*, 3>{page->cmdGetFromZR, page->cmdSave,
                                                       loadsUcf ? page->cmdLoad : nullptr};
            }};
}

std::vector<SavingPage> everyPageThatSavesWhatItRead() {
    return {
        savingPage<frmConfigure>("configuration"),
        savingPage<frmZRT>("part-turn", [](sim::ActuatorModel& m) { sim::FitPartTurnDrive(m); }),
        // Its Load takes profile files.
        savingPage<frmTorqueProfile>("torque profile", {}, false),
        savingPage<frmModbus>("Modbus", [](sim::ActuatorModel& m) { sim::FitModbusCard(m.channel3); }),
    };
}

class ImageSoftwareVersion : public OptionPageFixture {
protected:
    void SetUp() override {
        OptionPageFixture::SetUp();
        CommsLinks::setSerialLinkFactory([this] { return connected; });
        UserDefs::CurrentUserType = QLatin1String(UserDefs::kServiceUser);
    }

    // A new log-in to `link`'s actuator: the link is new, and the log-in asks its version.
    void logInTo(MemoryLink& link) {
        if (CommsLinks::loadedSerialLink()) CommsLinks::serialLinkUnloaded(CommsLinks::loadedSerialLink());
        connected = &link;
        LinkState::Clear();
        CommDef::ConnectMode = 2;
        CommDef::LinkMode = 2;
        CommFuncs::GetSoftwareVersion();
    }
    void goOffLine() {
        LinkState::Clear();
        CommDef::ConnectMode = 0;
        CommDef::LinkMode = 0;
    }
    void clickWithFile(QAbstractButton* button, const QString& path) {
        boxes.fileAnswers.push_back(path);
        boxes.answers.assign(4, platform::MsgResult::Yes);
        click(button);
    }
    QString file(const char* name) const { return session.env.filePath(QLatin1String(name)); }

    // A second actuator, of an earlier generation; the first is `sim` (over pageLink).
    sim::ActuatorSim other;
    MemoryLink otherLink{other};
    MemoryLink* connected = &pageLink;
};

TEST_F(ImageSoftwareVersion, AFileNamesTheVersionItsImageWasReadWith) {
    for (const SavingPage& row : everyPageThatSavesWhatItRead()) {
        SCOPED_TRACE(row.name);
        resetConfigurationState();
        sim.model().setVersion("V205");
        other.model().setVersion("V103");
        for (sim::ActuatorModel* m : {&sim.model(), &other.model()}) {
            m->fillDemoConfiguration();  // settings every page shows whole
            m->channel3 = sim::OptionChannel{};
            m->channel5 = sim::OptionChannel{};
            if (row.fit) row.fit(*m);
        }
        logInTo(pageLink);
        const auto [get, save, load] = row.open();

        click(get);
        ASSERT_EQ(GlobalsAndDefs::MainSoftwareType, 4);
        clickWithFile(save, file("read.ucf"));
        EXPECT_EQ(mainSoftwareLine(file("read.ucf")), QStringLiteral("MAIN_SW\tV205")) << "saved on line";

        // A log-in to an actuator of another generation, nothing read from it: the settings in
        // memory are still those read from the first.
        logInTo(otherLink);
        ASSERT_EQ(GlobalsAndDefs::MainSoftwareType, 3);
        QFile::remove(file("after-log-in.ucf"));
        boxes.messages.clear();
        boxes.fileDialogs.clear();
        clickWithFile(save, file("after-log-in.ucf"));
        // Each files the configuration its fill came with, the earlier actuator's, with no word.
        EXPECT_EQ(mainSoftwareLine(file("after-log-in.ucf")), QStringLiteral("MAIN_SW\tV205"))
            << "saved after a log-in to another actuator";
        EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join(QStringLiteral(" | ")).toStdString();

        // Loaded off line, it is of its own generation, and saved again it says so.
        goOffLine();
        QAbstractButton* ucfLoad = load;
        if (!ucfLoad) {
            auto* configuration = new frmConfigure;
            configuration->show();
            ucfLoad = configuration->cmdLoad;
        }
        clickWithFile(ucfLoad, file("read.ucf"));
        EXPECT_EQ(GlobalsAndDefs::MainSoftwareType, 4);
        EXPECT_EQ(ConfigControlSettings::SettingsVersion, 4);
        clickWithFile(save, file("again.ucf"));
        EXPECT_EQ(mainSoftwareLine(file("again.ucf")), QStringLiteral("MAIN_SW\tV205")) << "loaded and saved again";

        deleteTopLevelWindows();
        Pages::reset();
    }
}

// Each loader of a configuration file, and the command that opens its file dialog.
struct Loader {
    const char* name;
    std::function<QAbstractButton*()> open;
};

std::vector<Loader> everyLoader() {
    const auto page = [](auto* w) {
        w->show();
        return w;
    };
    return {
        {"configuration", [page] { return static_cast<QAbstractButton*>(page(new frmConfigure)->cmdLoad); }},
        {"part-turn", [page] { return static_cast<QAbstractButton*>(page(new frmZRT)->cmdLoad); }},
        {"Modbus", [page] { return static_cast<QAbstractButton*>(page(new frmModbus)->cmdLoad); }},
        {"virtual nameplate", [page] { return static_cast<QAbstractButton*>(page(new frmVirtualNameplate)->cmdLoad); }},
        {"torque calibration",
         [page] {
             auto* status = new QLabel;  // the status line of the page that opens the window
             frmTorqueCal* w = page(new frmTorqueCal(status));
             status->setParent(w);
             return static_cast<QAbstractButton*>(w->CmdLoad);
         }},
    };
}

TEST_F(ImageSoftwareVersion, EveryLoaderTakesTheGenerationFromTheFile) {
    goOffLine();
    // Files of each kind of version: one a generation names, and those that name none.
    const struct {
        const char* value;
        std::int16_t generation;
    } files[] = {{"V103", 3}, {"VU12", 4}, {"Unknown", 0}, {"", 0}};
    for (const Loader& loader : everyLoader()) {
        for (const auto& f : files) {
            SCOPED_TRACE(std::string(loader.name) + " " + f.value);
            resetConfigurationState();
            ConfigControlSettings::SettingsVersion = 0;
            const QString path = file("loaded.ucf");
            ASSERT_TRUE(ConfigFile::SaveConfigFile(path));
            QFile text(path);
            ASSERT_TRUE(text.open(QIODevice::ReadOnly));
            QByteArray bytes = text.readAll();
            text.close();
            bytes.replace("MAIN_SW\tUnknown", QByteArray("MAIN_SW\t") + f.value);
            session.env.writeFile(QStringLiteral("loaded.ucf"), bytes);

            // The session had another generation: the last actuator's, or the last file's.
            GlobalsAndDefs::MainSoftwareType = 2;
            ConfigControlSettings::SettingsVersion = 2;
            boxes.messages.clear();
            boxes.fileAnswers.push_back(path);
            boxes.answers.assign(4, platform::MsgResult::Yes);
            click(loader.open());
            EXPECT_EQ(GlobalsAndDefs::MainSoftwareType, f.generation);
            EXPECT_EQ(ConfigControlSettings::SettingsVersion, f.generation);
            deleteTopLevelWindows();
            Pages::reset();
        }
    }
}

}  // namespace
