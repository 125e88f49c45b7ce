// The torque calibration window files its six values with the configuration in memory: the image,
// with the settings, option cards and version beside it. Over actuator A (no option card), after
// B's file (a Modbus card on channel 3) was loaded, a read of A's image alone (the Virtual
// Nameplate's Get, the EEPROM page's Get data) leaves memory holding A's image beside B's cards
// and version. The window's Save is then refused with one message naming the reads that give it
// one configuration, before any file dialog, and no file is written: neither for values its Get
// read nor for values typed into all six boxes. Once A's Get Settings has read A's configuration
// whole, its Get and Save file what A holds.
#include <QFile>
#include <functional>

#include "app/comms/LinkGate.h"
#include "app/pages/configuration/frmConfigure.h"
#include "app/pages/configuration/frmVirtualNameplate.h"
#include "app/pages/eeprom/frmSoftware.h"
#include "app/pages/eeprom/frmTorqueCal.h"
#include "tests/linkloss/TwoActuatorsFixture.h"

namespace {

class CalibrationJoin : public TwoActuators {};

const QString kCalibrationReads =
    QStringLiteral("Get Settings, then Get Calibration Values (or Load Calibration Values)");

TEST_F(CalibrationJoin, TheWindowSavesNoImageBesideAnotherFilesCards) {
    const struct {
        const char* name;
        // Over A, after B's file was loaded on the configuration page.
        std::function<void(CalibrationJoin&)> read;
        bool joined;
    } rows[] = {
        {"the Virtual Nameplate's Get",
         [](CalibrationJoin&) { linkLossClick(linkLossShown(new frmVirtualNameplate)->cmdGet); }, true},
        {"the EEPROM page's Get data", [](CalibrationJoin&) { linkLossClick(linkLossShown(new frmSoftware)->CmdGet); },
         true},
        {"the Virtual Nameplate's Get, then A's Get Settings",
         [](CalibrationJoin& f) {
             linkLossClick(linkLossShown(new frmVirtualNameplate)->cmdGet);
             f.getSettings();
         },
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString fileOfB = this->fileOfB({});
        boxes.fileAnswers.assign(1, fileOfB);
        linkLossClick(linkLossShown(new frmConfigure)->cmdLoad);
        row.read(*this);
        closeWindows();

        frmTorqueCal* window = linkLossTorqueCal();
        linkLossClick(window->cmdGet);
        boxes.fileDialogs.clear();
        const QString saved = saveInto(window->cmdSave, "calibration.ucf");
        if (row.joined) {
            EXPECT_EQ(boxes.texts(), QStringList{LinkGate::AnotherConfigurationText(kCalibrationReads)});
            EXPECT_TRUE(boxes.fileDialogs.empty());
            EXPECT_FALSE(QFile::exists(saved));
            // Values of the user's own (all six typed) join nothing, but the image beside B's
            // cards still does.
            typeCalibration(*window, {"1", "1", "1", "1", "1", "1"});
            saveInto(window->cmdSave, "calibration.ucf");
            EXPECT_EQ(boxes.texts(), QStringList{LinkGate::AnotherConfigurationText(kCalibrationReads)});
            EXPECT_TRUE(boxes.fileDialogs.empty());
            EXPECT_FALSE(QFile::exists(saved));
        } else {
            EXPECT_EQ(boxes.texts(), QStringList{});
            EXPECT_EQ(boxes.fileDialogs.size(), 1u);
            const QStringList lines = savedLines(saved);
            EXPECT_EQ(lines.filter(QStringLiteral("MODBUS_")), QStringList{});
            EXPECT_EQ(linesApart(lines, asTheActuatorHoldsIt()), "") << "A's configuration as A holds it";
        }
        closeWindows();
    }
}

}  // namespace
