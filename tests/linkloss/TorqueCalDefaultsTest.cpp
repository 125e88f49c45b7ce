// The torque calibration window opens with its defaults (offsets and scales 0, normalisation 0,
// gain 1), which no actuator gave and nobody entered. Opened from the EEPROM page's Calibration
// Data over actuator A (close offset 200) after Get Settings, or after a new log-in to B and B's
// Get Settings, its Save files no such values: one message names Get Calibration Values (or Load
// Calibration Values), before any file dialog, and no file is written, so no later Send data with
// Calibration ticked writes a calibration of zeros; nor does its Set write them. What its Get read,
// or all six values typed (the offsets and scales perhaps given by Calculate), it sets and files;
// so it does once the user has typed a value over what its Get read.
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

// The bar code and the thrust typed, and Calculate: offsets 61, and scales of the normalisation
// the box holds.
void calculateFromTheBarCode(frmTorqueCal& w) {
    TorqueCalDefaults::typeInto(w.txtBarCode, "ZT0123464-30250");
    TorqueCalDefaults::typeInto(w.txtThrust, "900");
    linkLossClick(w.cmdCalc);
}

// Set, then Save, in the window as the user left it: each writes only values read or entered.
// Refused, Set writes nothing to the actuator and Save asks for no file: one message each, naming
// the boxes that still show the defaults. Calculate gives the offsets and scales alone: the
// normalisation and gain it was worked with stay defaults until typed.
TEST_F(TorqueCalDefaults, SetAndSaveTakeOnlyValuesReadOrEntered) {
    const std::function<void(TorqueCalDefaults&)> overA = [](TorqueCalDefaults& f) { f.getSettings(); };
    const std::function<void(TorqueCalDefaults&)> overBAfterANewLogIn = [](TorqueCalDefaults& f) {
        f.getSettings();
        f.logInToB();
        f.getSettings();
    };
    const QStringList all = {"Clockwise Offset",     "Anti-Clockwise Offset", "Clockwise Scale",
                             "Anti-Clockwise Scale", "Normalisation Factor",  "ADC Gain selection"};
    const struct {
        const char* name;
        std::function<void(TorqueCalDefaults&)> before;  // after the log-in to A
        std::function<void(frmTorqueCal&)> enter;
        std::optional<TorqueCalibration> taken;  // set and filed; none: both refused
        QStringList defaults;                    // the boxes the refusals name
    } rows[] = {
        {"its defaults, over A", overA, [](frmTorqueCal&) {}, std::nullopt, all},
        {"its defaults, over B after a new log-in", overBAfterANewLogIn, [](frmTorqueCal&) {}, std::nullopt, all},
        {"one value typed beside five defaults", overA, [](frmTorqueCal& w) { typeInto(w.txtCLOffset, "300"); },
         std::nullopt, all.mid(1)},
        {"calculated beside the default normalisation and gain", overA, calculateFromTheBarCode, std::nullopt,
         {"Normalisation Factor", "ADC Gain selection"}},
        {"calculated with the normalisation typed beside the default gain", overA,
         [](frmTorqueCal& w) {
             typeInto(w.txtNormal, "9");
             calculateFromTheBarCode(w);
         },
         std::nullopt, {"ADC Gain selection"}},
        {"its Get over A", overA, [](frmTorqueCal& w) { linkLossClick(w.cmdGet); },
         TorqueCalibration{200, 80, 81, 8, 2, 210}, {}},
        {"one value typed over its Get", overA,
         [](frmTorqueCal& w) {
             linkLossClick(w.cmdGet);
             typeInto(w.txtCLOffset, "300");
         },
         TorqueCalibration{300, 80, 81, 8, 2, 210}, {}},
        {"calculated over its Get", overA,
         [](frmTorqueCal& w) {
             linkLossClick(w.cmdGet);
             calculateFromTheBarCode(w);
         },
         TorqueCalibration{123, 57, 57, 8, 2, 123}, {}},
        {"all six typed", overA, [](frmTorqueCal& w) { typeCalibration(w, {"300", "40000", "90", "91", "7", "2"}); },
         TorqueCalibration{300, 91, 90, 7, 2, 40000}, {}},
        {"calculated with the normalisation and gain typed", overA,
         [](frmTorqueCal& w) {
             typeInto(w.txtNormal, "9");
             typeInto(w.txtGain, "1");
             calculateFromTheBarCode(w);
         },
         TorqueCalibration{61, 228, 228, 9, 1, 61}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        logInToNewA([](sim::ActuatorModel& m) { sim::SetTorqueCalibration(m, kTorqueCalDefaultsCalibrationOfA); }, {});
        row.before(*this);
        sim::ActuatorModel& connected = active == &link ? sim.model() : b.model();
        const sim::TorqueCalibrationValues held = sim::TorqueCalibrationOf(connected);
        const QString path = file("calibration.ucf");
        QFile::remove(path);
        QStringList setSaid, saveSaid;
        int writesOfSet = 0;
        inCalibrationData([&](frmTorqueCal& w) {
            row.enter(w);
            boxes.messages.clear();
            const int writesBefore = active->writes;
            linkLossClick(w.cmdSend);
            writesOfSet = active->writes - writesBefore;
            setSaid = boxes.texts();
            boxes.messages.clear();
            boxes.fileDialogs.clear();
            boxes.fileAnswers.assign(1, path);
            linkLossClick(w.cmdSave);
            boxes.fileAnswers.clear();
            saveSaid = boxes.texts();
        });
        if (row.taken) {
            EXPECT_EQ(setSaid.join(QLatin1Char('|')).toStdString(), "");
            const TorqueCalibration& v = *row.taken;
            EXPECT_EQ(sim::TorqueCalibrationOf(connected),
                      (sim::TorqueCalibrationValues{std::uint16_t(v.ClOffset), v.AclScale, v.ClScale, v.Normalisation,
                                                    v.AdcGain, std::uint16_t(v.AclOffset)}));
            EXPECT_EQ(saveSaid.join(QLatin1Char('|')).toStdString(), "");
            EXPECT_EQ(calibrationFiled(savedLines(path)), v);
        } else {
            EXPECT_EQ(setSaid.join(QLatin1Char('|')).toStdString(),
                      TorqueCal::DefaultsRefusedText(row.defaults, false).toStdString())
                << "one message";
            EXPECT_EQ(writesOfSet, 0) << "nothing went to the actuator";
            EXPECT_EQ(sim::TorqueCalibrationOf(connected), held);
            EXPECT_EQ(saveSaid.join(QLatin1Char('|')).toStdString(),
                      TorqueCal::DefaultsRefusedText(row.defaults, true).toStdString())
                << "one message";
            EXPECT_TRUE(boxes.fileDialogs.empty()) << "no file dialog";
            EXPECT_FALSE(QFile::exists(path));
        }
        closeWindows();
    }
}

// The refusal names the boxes that show defaults, in the window's order.
TEST_F(TorqueCalDefaults, TheRefusalNamesTheDefaults) {
    EXPECT_EQ(TorqueCal::DefaultsRefusedText({"Normalisation Factor", "ADC Gain selection"}, false).toStdString(),
              "Nothing was set: Normalisation Factor and ADC Gain selection show this window's defaults, which were "
              "neither read from an actuator nor entered. Use Get Calibration Values (or Load Calibration Values), "
              "or enter the values, before setting.");
    EXPECT_EQ(TorqueCal::DefaultsRefusedText({"Clockwise Offset", "Clockwise Scale", "ADC Gain selection"}, true)
                  .toStdString(),
              "The file was not saved: Clockwise Offset, Clockwise Scale and ADC Gain selection show this window's "
              "defaults, which were neither read from an actuator nor entered. Use Get Calibration Values (or Load "
              "Calibration Values), or enter the values, before saving.");
}

}  // namespace
