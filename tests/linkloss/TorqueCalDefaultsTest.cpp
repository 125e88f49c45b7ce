// The torque calibration window opens with its defaults (offsets and scales 0, normalisation 0,
// gain 1), which no actuator gave and nobody entered. Opened from the EEPROM page's Calibration
// Data over actuator A (close offset 200) after Get Settings, or after a new log-in to B and B's
// Get Settings, its Save files no such values: one message names Get Calibration Values (or Load
// Calibration Values), before any file dialog, and no file is written, so no later Send data with
// Calibration ticked writes a calibration of zeros. What its Get read, or all six values typed or
// given by Calculate, it files as before; so it does once the user has typed a value over them.
#include <QFile>
#include <QLineEdit>
#include <functional>
#include <optional>

#include "app/common/EEPromDatDefs.h"
#include "app/pages/eeprom/TorqueCalibration.h"
#include "app/pages/eeprom/frmSoftware.h"
#include "app/pages/eeprom/frmTorqueCal.h"
#include "sim/ActuatorTorqueCal.h"
#include "tests/linkloss/TwoActuatorsFixture.h"
#include "tests/support/ModalWindow.h"

namespace {

class TorqueCalDefaults : public TwoActuators {
protected:
    // The calibration window as the user reaches it: the EEPROM page's Calibration Data, its
    // question answered Yes; `act` is handed the window while it is up.
    void inCalibrationData(const std::function<void(frmTorqueCal&)>& act) {
        auto* page = linkLossShown(new frmSoftware);
        boxes.answers.assign(1, platform::MsgResult::Yes);
        const bool opened = InModalWindowOpenedBy(page->cmdcalData, [&act](QWidget* modal) {
            auto* window = qobject_cast<frmTorqueCal*>(modal);
            ASSERT_NE(window, nullptr);
            act(*window);
        });
        boxes.answers.clear();
        EXPECT_TRUE(opened) << "Calibration Data opened the window";
    }
    // The six values a configuration file holds (its MANU_CFIG line, image 262-296).
    static TorqueCalibration calibrationFiled(const QStringList& lines) {
        const QString key = QStringLiteral("MANU_CFIG\t");
        EEPromDatDefs::Image image{};
        for (const QString& line : lines) {
            if (!line.startsWith(key)) continue;
            const QString hex = line.mid(key.size());
            for (int i = 0; 2 * i + 1 < hex.size(); ++i)
                image[std::size_t(262 + i)] = std::uint8_t(hex.mid(2 * i, 2).toUInt(nullptr, 16));
        }
        return TorqueCal::CalibrationFromImage(image);
    }
};

const sim::TorqueCalibrationValues kTorqueCalDefaultsCalibrationOfA{200, 80, 81, 8, 2, 210};

TEST_F(TorqueCalDefaults, SaveFilesOnlyValuesReadOrEntered) {
    const std::function<void(TorqueCalDefaults&)> overA = [](TorqueCalDefaults& f) { f.getSettings(); };
    const std::function<void(TorqueCalDefaults&)> overBAfterANewLogIn = [](TorqueCalDefaults& f) {
        f.getSettings();
        f.logInToB();
        f.getSettings();
    };
    const struct {
        const char* name;
        std::function<void(TorqueCalDefaults&)> before;  // after the log-in to A
        std::function<void(frmTorqueCal&)> enter;
        std::optional<TorqueCalibration> filed;  // none: refused
    } rows[] = {
        {"its defaults, over A", overA, [](frmTorqueCal&) {}, std::nullopt},
        {"its defaults, over B after a new log-in", overBAfterANewLogIn, [](frmTorqueCal&) {}, std::nullopt},
        {"one value typed beside five defaults", overA, [](frmTorqueCal& w) { typeInto(w.txtCLOffset, "300"); },
         std::nullopt},
        {"its Get over A", overA, [](frmTorqueCal& w) { linkLossClick(w.cmdGet); },
         TorqueCalibration{200, 80, 81, 8, 2, 210}},
        {"one value typed over its Get", overA,
         [](frmTorqueCal& w) {
             linkLossClick(w.cmdGet);
             typeInto(w.txtCLOffset, "300");
         },
         TorqueCalibration{300, 80, 81, 8, 2, 210}},
        {"all six typed", overA, [](frmTorqueCal& w) { typeCalibration(w, {"300", "40000", "90", "91", "7", "2"}); },
         TorqueCalibration{300, 91, 90, 7, 2, 40000}},
        {"calculated from the bar code and the thrust", overA,
         [](frmTorqueCal& w) {
             w.txtBarCode->setText(QStringLiteral("ZT0123464-30250"));
             w.txtThrust->setText(QStringLiteral("900"));
             w.txtNormal->setText(QStringLiteral("9"));
             linkLossClick(w.cmdCalc);
         },
         TorqueCalibration{61, 228, 228, 9, 1, 61}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        logInToNewA([](sim::ActuatorModel& m) { sim::SetTorqueCalibration(m, kTorqueCalDefaultsCalibrationOfA); }, {});
        row.before(*this);
        const QString path = file("calibration.ucf");
        QFile::remove(path);
        QStringList said;
        inCalibrationData([&](frmTorqueCal& w) {
            row.enter(w);
            boxes.messages.clear();
            boxes.fileDialogs.clear();
            boxes.fileAnswers.assign(1, path);
            linkLossClick(w.cmdSave);
            boxes.fileAnswers.clear();
            said = boxes.texts();
        });
        if (row.filed) {
            EXPECT_EQ(said.join(QLatin1Char('|')).toStdString(), "");
            EXPECT_EQ(calibrationFiled(savedLines(path)), *row.filed);
        } else {
            EXPECT_EQ(said.join(QLatin1Char('|')).toStdString(), TorqueCal::DefaultsNotSavedText().toStdString())
                << "one message";
            EXPECT_TRUE(boxes.fileDialogs.empty()) << "no file dialog";
            EXPECT_FALSE(QFile::exists(path));
        }
        closeWindows();
    }
}

}  // namespace
