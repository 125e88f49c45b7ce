// A write the actuator took is what memory holds: the configuration page opened afterwards saves
// what the actuator now holds, after the calibration window's Set, the sensor replacement or the
// EEPROM page's Send data; a Send that failed part of the way leaves memory, and so that Save, as
// it was. Two actuators: A (close torque 70) and B (close torque 55, its own calibration).
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

#include "app/pages/configuration/frmConfigure.h"
#include "app/pages/eeprom/frmNewTorqueCal.h"
#include "app/pages/eeprom/frmSoftware.h"
#include "app/pages/eeprom/frmTorqueCal.h"
#include "app/session/frmMenuPage.h"
#include "sim/ActuatorTorqueCal.h"
#include "tests/linkloss/TwoActuatorsFixture.h"

namespace {

constexpr int kSentCloseTorqueRam = 42;

void sentFitA(sim::ActuatorModel& m) { sim::SetTorqueCalibration(m, {123, 114, 114, 9, 1, 123}); }
void sentFitB(sim::ActuatorModel& m) {
    m.ram[kSentCloseTorqueRam] = 55;
    m.eeprom[std::size_t(*sim::ActuatorModel::eepromIndexOfRam(kSentCloseTorqueRam))] = 55;
    sim::SetTorqueCalibration(m, {321, 100, 101, 8, 2, 322});
}

class SentThenSaved : public TwoActuators {
public:
    void getSettings() {
        linkLossClick(linkLossShown(new frmConfigure)->cmdGetFromZR);
        closeWindows();
    }
    void controlOptions() {
        auto* menu = linkLossShown(new frmMenuPage);
        linkLossClick(menu->cmdOptions);
        menu->mnOptions->hide();
    }
    // The configuration page, opened now, saves into `path`: the lines of the file.
    QStringList savedByTheConfigurationPage(const QString& path) {
        closeWindows();
        QFile::remove(path);
        boxes.messages.clear();
        boxes.fileAnswers.push_back(path);
        linkLossClick(linkLossShown(new frmConfigure)->cmdSave);
        EXPECT_EQ(boxes.texts(), QStringList{});
        return savedLines(path);
    }
    // The bytes from `first` to `last` of a region line of a file, as hex.
    static QString fileBytes(const QStringList& lines, const char* region, int start, int first, int last) {
        const QStringList found = lines.filter(QRegularExpression(QStringLiteral("^") + QLatin1String(region) + "\t"));
        if (found.size() != 1) return QStringLiteral("(no %1 line)").arg(QLatin1String(region));
        return found[0].mid(int(qstrlen(region)) + 1 + 2 * (first - start), 2 * (last - first + 1));
    }
    // The same bytes of an actuator's EEPROM.
    static QString eepromBytes(const sim::ActuatorModel& m, int first, int last) {
        return QString::fromLatin1(
            QByteArray(reinterpret_cast<const char*>(m.eeprom.data()) + first, last - first + 1).toHex().toUpper());
    }
    // The file holds the calibration and the customer settings as the actuator `m` holds them.
    static void expectFiledAsHeld(const QStringList& lines, const sim::ActuatorModel& m) {
        EXPECT_EQ(fileBytes(lines, "MANU_CFIG", 262, 271, 296), eepromBytes(m, 271, 296)) << "calibration";
        EXPECT_EQ(fileBytes(lines, "CUST_CFIG", 298, 298, 339), eepromBytes(m, 298, 339)) << "customer settings";
    }
    static void typeInto(QLineEdit* box, const char* text) {
        box->selectAll();
        QTest::keyClicks(box, QLatin1String(text));
    }
};

struct SentRow {
    const char* name;
    // After a log-in to A and a Get Settings there: the write; it returns the actuator written.
    std::function<sim::ActuatorSim*(SentThenSaved&)> write;
};

// The configuration page opened after the write files the calibration the actuator was given,
// with the settings of the configuration memory holds: A's, or B's as Control Options read them
// after the calibration window had opened over A.
TEST_F(SentThenSaved, AfterACalibrationWrittenTheConfigurationPageSavesItsValues) {
    const SentRow rows[] = {
        {"the calibration window's Set of values read and changed",
         [](SentThenSaved& f) {
             frmTorqueCal* window = linkLossTorqueCal();
             linkLossClick(window->cmdGet);
             typeInto(window->txtCLOffset, "999");
             typeInto(window->txtNormal, "7");
             EXPECT_EQ(f.clickOnB(window->cmdSend), QStringList{});
             return &f.sim;
         }},
        {"the calibration window's Set of values typed, over B after Control Options",
         [](SentThenSaved& f) {
             frmTorqueCal* window = linkLossTorqueCal();
             f.switchTo(f.bLink);
             f.controlOptions();
             const std::pair<QLineEdit*, const char*> typed[] = {
                 {window->txtCLOffset, "300"}, {window->txtACLOffset, "301"}, {window->txtCLScale, "90"},
                 {window->txtACLScale, "91"},  {window->txtNormal, "7"},      {window->txtGain, "3"}};
             for (const auto& [box, text] : typed) typeInto(box, text);
             EXPECT_EQ(f.clickOnB(window->cmdSend), QStringList{});
             EXPECT_TRUE(f.sentToB);
             return &f.b;
         }},
        {"the sensor replacement",
         [](SentThenSaved& f) {
             auto* window = linkLossShown(new frmNewTorqueCal);
             window->txtOldBarcode->setText(QStringLiteral("30250"));
             window->txtNewBarcode->setText(QStringLiteral("25240"));
             f.clickOnB(window->cmdCalibrate);
             return &f.sim;
         }},
    };
    for (const SentRow& row : rows) {
        SCOPED_TRACE(row.name);
        logInToA(sentFitA, sentFitB);
        const auto calibrationOfA = sim::TorqueCalibrationOf(sim.model());
        getSettings();
        const sim::ActuatorSim* written = row.write(*this);
        ASSERT_NE(sim::TorqueCalibrationOf(written->model()), calibrationOfA) << "the write went through";
        expectFiledAsHeld(savedByTheConfigurationPage(file("saved.ucf")), written->model());
    }
}

// A's page loads a file of B's and sends it whole to A: the configuration page opened afterwards
// saves B's file, as A now holds it. A Send that the link's loss ended part of the way changes
// nothing in memory: that Save files A's settings as read.
TEST_F(SentThenSaved, AfterTheEepromPagesSendTheConfigurationPageSavesWhatItSent) {
    for (const bool whole : {true, false}) {
        SCOPED_TRACE(whole ? "sent whole" : "the link lost during the Send");
        logInToA(sentFitA, sentFitB);
        logInToB();
        const QString fileOfB = file("b.ucf");
        auto* configuration = linkLossShown(new frmConfigure);
        getAndSave(configuration->cmdGetFromZR, configuration->cmdSave, fileOfB);
        closeWindows();
        switchTo(link);
        getSettings();
        const auto eepromOfA = sim.model().eeprom;

        auto* page = linkLossShown(new frmSoftware);
        page->chkCalibration->setChecked(true);
        page->chkID->setChecked(true);
        boxes.fileAnswers.push_back(fileOfB);
        linkLossClick(page->cmdLoad);
        if (!whole) link.dieAfter = link.writes + 30;
        boxes.messages.clear();
        linkLossClick(page->cmdSend);
        EXPECT_EQ(page->txtResult->toPlainText(),
                  whole ? QStringLiteral("ZR EEPROM updated") : QStringLiteral("EEPROM update failed!"));

        const QStringList saved = savedByTheConfigurationPage(file("saved.ucf"));
        if (whole) {
            EXPECT_EQ(saved, savedLines(fileOfB));
        } else {
            EXPECT_EQ(fileBytes(saved, "CUST_CFIG", 298, 298, 339), eepromBytes(sim.model(), 298, 339)) << "A's";
            EXPECT_EQ(sim.model().eeprom[298], eepromOfA[298]) << "the Send ended before the customer settings";
            EXPECT_NE(fileBytes(saved, "CUST_CFIG", 298, 298, 339), fileBytes(savedLines(fileOfB), "CUST_CFIG", 298, 298, 339));
        }
        link.dieAfter = 1 << 30;
    }
}

}  // namespace
