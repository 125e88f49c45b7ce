// The torque calibration window files its six values with the configuration it holds: one it took
// while memory held none (nothing read or loaded since the log-in) it cannot save with, and says
// so once, before any file dialog, writing nothing; one its own Load brought it saves with.
#include <QFile>
#include <QLabel>
#include <memory>

#include "app/common/EEPromDatDefs.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/config/HeldConfiguration.h"
#include "app/pages/eeprom/frmTorqueCal.h"
#include "tests/torquecal/CalibrationFixture.h"
#include "tests/support/SavedConfigurationLines.h"

namespace {

const QString kCalibrationReadCommands =
    QStringLiteral("Get Settings, then Get Calibration Values (or Load Calibration Values)");

class TorqueCalHoldsNoConfiguration : public CalibrationFixture {
protected:
    std::unique_ptr<frmTorqueCal> open() {
        auto window = std::make_unique<frmTorqueCal>(&status);
        window->show();
        return window;
    }
    // Types the six values as the user does: each box's text deleted, then the value typed.
    static void typeValues(frmTorqueCal& w, const QStringList& texts) {
        QLineEdit* boxes[] = {w.txtCLOffset, w.txtACLOffset, w.txtCLScale, w.txtACLScale, w.txtNormal, w.txtGain};
        for (int i = 0; i < 6; ++i) {
            boxes[i]->selectAll();
            QTest::keyClick(boxes[i], Qt::Key_Delete);
            QTest::keyClicks(boxes[i], texts[i]);
        }
    }
    // The lines of a configuration file, its time of writing left out.
    static QStringList linesOf(const QString& path) {
        return SavedConfigurationLines(path);
    }

    QLabel status;
};

// Opened before anything was read, with its defaults, values typed or its own Get (which reads
// the six values, not a configuration): Save says why it saves nothing, asks for no file, writes
// none and leaves memory as it is.
TEST_F(TorqueCalHoldsNoConfiguration, SaveIsRefusedBeforeAnyDialog) {
    const struct {
        const char* name;
        std::function<void(frmTorqueCal&)> fill;
    } rows[] = {
        {"its defaults", [](frmTorqueCal&) {}},
        {"values typed", [](frmTorqueCal& w) { typeValues(w, {"300", "40000", "90", "91", "7", "2"}); }},
        {"its Get", [](frmTorqueCal& w) { click(w.cmdGet); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto window = open();
        row.fill(*window);
        takeMessages();
        const EEPromDatDefs::Image before = EEPromDatDefs::EEPROMImage;
        const QString path = env.filePath(QStringLiteral("refused.ucf"));
        boxes.fileAnswers.assign({path});
        click(window->cmdSave);
        EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("ZR-Kestrix: ") +
                                              HeldConfigurationSave::NoConfigurationText(kCalibrationReadCommands)});
        EXPECT_TRUE(boxes.fileDialogs.empty());
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_EQ(status.text(), QStringLiteral("text266"));
        EXPECT_TRUE(EEPromDatDefs::EEPROMImage == before);
        EXPECT_FALSE(GetAndSaveSettings::SettingsLoaded);
        boxes.fileAnswers.clear();
    }
}

// A window opened with nothing read loads a configuration file: it holds that configuration, and
// its Save files it with the values the file held, as the file held them.
TEST_F(TorqueCalHoldsNoConfiguration, ALoadGivesTheWindowAConfigurationToSaveWith) {
    const QString loaded = env.filePath(QStringLiteral("loaded.ucf"));
    {
        GetAndSaveSettings::SettingsLoaded = true;  // a configuration read
        const auto window = open();
        typeValues(*window, {"300", "40000", "90", "91", "7", "2"});
        boxes.fileAnswers.assign({loaded});
        click(window->cmdSave);
        ASSERT_TRUE(QFile::exists(loaded));
    }
    resetConfigurationState();  // a new log-in: nothing read
    const auto window = open();
    boxes.fileAnswers.assign({loaded});
    click(window->CmdLoad);
    const QString saved = env.filePath(QStringLiteral("saved.ucf"));
    boxes.fileAnswers.assign({saved});
    click(window->cmdSave);
    EXPECT_EQ(takeMessages(), QStringList{});
    EXPECT_EQ(status.text(), QStringLiteral("saved.ucf text265"));
    EXPECT_EQ(linesOf(saved), linesOf(loaded));
    EXPECT_EQ(linesOf(saved).filter(QStringLiteral("MANU_CFIG")).size(), 1);
}

}  // namespace
