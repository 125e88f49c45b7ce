// The EEPROM page's three calibration commands: each asks first and opens its window modally only
// on Yes; the torque calibration window reports on the page's status line.
#include <memory>

#include "app/common/GetAndSaveSettings.h"
#include "app/common/OptionDefs.h"
#include "app/common/UserDefs.h"
#include "app/pages/eeprom/frmNewTorqueCal.h"
#include "app/pages/eeprom/frmSoftware.h"
#include "app/pages/eeprom/frmTorqueCal.h"
#include "app/session/ViewerReport.h"
#include "tests/support/ModalWindow.h"
#include "tests/torquecal/CalibrationFixture.h"

namespace {

class EepromPageCommands : public CalibrationFixture {
protected:
    void SetUp() override {
        CalibrationFixture::SetUp();
        ViewerReport::reset();
        UserDefs::CurrentUserType = QStringLiteral("Wizard");
        UserDefs::LoggedInUser = QStringLiteral("Tester");
        page = std::make_unique<frmSoftware>();
        page->show();
    }
    void TearDown() override {
        page.reset();
        CalibrationFixture::TearDown();
    }

    // Clicks the button; the modal window that opens (if any) is noted and closed at once. The
    // question before it is a modal box too, with events running: the watch waits for a window
    // that is not the page.
    static QString windowOpenedBy(QAbstractButton* button) {
        QString opened;
        InModalWindowOpenedBy(button, [&opened](QWidget* modal) { opened = modal->objectName(); });
        return opened;
    }

    std::unique_ptr<frmSoftware> page;
};

TEST_F(EepromPageCommands, EachCommandAsksAndOpensItsWindowOnYes) {
    const struct {
        const char* name;
        QPushButton* frmSoftware::*button;
        const char* window;
    } cases[] = {
        {"Calibrate Torque", &frmSoftware::cmdCalibrate, "frmTorqueCal"},
        {"Calibration Data", &frmSoftware::cmdcalData, "frmTorqueCal"},
        {"Calibrate Torque Sensor", &frmSoftware::cmdNewCalTorque, "frmNewTorqueCal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.answers.push_back(platform::MsgResult::No);
        EXPECT_EQ(windowOpenedBy(page.get()->*c.button), QString()) << "declined: nothing opens";
        boxes.answers.push_back(platform::MsgResult::Yes);
        EXPECT_EQ(windowOpenedBy(page.get()->*c.button), QString::fromLatin1(c.window));

        ASSERT_EQ(boxes.messages.size(), 2u);
        for (const auto& m : boxes.messages) {
            EXPECT_EQ(m.text, QStringLiteral("Are you sure that this is advisable?"));
            EXPECT_EQ(m.title, QStringLiteral("ZR-Kestrix"));
            EXPECT_EQ(m.buttons, platform::MsgButtons::YesNo);
            EXPECT_EQ(m.icon, platform::MsgIcon::Critical);
        }
        boxes.messages.clear();
    }
    EXPECT_TRUE(link.takeRequests().isEmpty());
}

TEST_F(EepromPageCommands, TheCalibrationWindowWritesOnThePagesStatusLine) {
    GetAndSaveSettings::SettingsLoaded = true;  // a configuration read: the window has one to save with
    const QString path = env.filePath(QStringLiteral("page.ucf"));
    boxes.answers.push_back(platform::MsgResult::Yes);
    boxes.fileAnswers.push_back(path);
    InModalWindowOpenedBy(page->cmdCalibrate, [](QWidget* modal) {
        auto* window = qobject_cast<frmTorqueCal*>(modal);
        ASSERT_NE(window, nullptr);
        window->cmdGet->click();  // the actuator's values: the window's defaults are never saved
        window->cmdSave->click();
        window->cmdExit->click();
    });
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("page.ucf text265"));
}

}  // namespace
