// A new modem call is a new link, as a log-in is. Over a call to actuator A (a Modbus card on
// channel 3) Get Settings reads A's configuration; Disconnect in the Communications window, Dial,
// and the new call is answered by B (no card). A read of B's image alone (the Virtual Nameplate's
// Get, the EEPROM page's Get data) then leaves nothing of A's that a window opened afterwards
// would join with it: the configuration page holds no configuration to save or send, and the
// torque calibration window's Save of typed values is refused with its one message. B's own Get
// Settings lets both file B's configuration whole. The EEPROM page's image read over A's call
// keeps the card lines known of that call.
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

#include "app/comms/CommsLinks.h"
#include "app/comms/ModemDialling.h"
#include "app/config/HeldConfiguration.h"
#include "app/links/Comms.h"
#include "app/pages/configuration/frmConfigure.h"
#include "app/pages/configuration/frmVirtualNameplate.h"
#include "app/pages/eeprom/frmSoftware.h"
#include "app/pages/eeprom/frmTorqueCal.h"
#include "tests/linkloss/TwoActuatorsFixture.h"

namespace {

const QString kConnect = QStringLiteral("\r\nCONNECT 9600\r\n");

class NewModemCall : public TwoActuators {
protected:
    void SetUp() override {
        TwoActuators::SetUp();
        CommDef::ConnectMode = 2;
        CommDef::UsbIrdaMode = false;
        ModemDialling::Timings& t = ModemDialling::timings();
        t.answerWaitMs = 50;
        t.hangupPauseMs = 0;
    }
    void TearDown() override {
        ModemDialling::reset();
        TwoActuators::TearDown();
    }

    // The Communications window of a call to A (with a Modbus card on channel 3, or what `fitA`
    // fits), up, and A's Get Settings over it.
    void callToAWithItsSettingsRead(const LinkLossFit& fitA = linkLossFitModbus) {
        logInToNewA(fitA, {});
        panel = new Comms;
        panel->tmrCommsRetry.stop();  // its port is the test's link
        panel->ProcessModemMsg(kConnect.toLatin1());
        auto* page = linkLossShown(new frmConfigure);
        linkLossClick(page->cmdGetFromZR);
        ASSERT_TRUE(LinkGate::ReadOverThisLink(LinkGate::Read::Settings)) << "A's settings read";
        delete page;
    }
    // Disconnect, Dial, and the call answered by B: the program's link now reaches B.
    void newCallToB() {
        panel->cmdHangUp->click();
        panel->ProcessModemMsg("\r\nOK\r\n");  // the hang-up's answer
        QTimer::singleShot(0, panel, [p = panel] { p->ProcessModemMsg("\r\nOK\r\n"); });  // the init's answer
        panel->cmdDial->click();
        ASSERT_EQ(panel->lblStatus[1]->text(), QStringLiteral("DIALLING"));
        CommsLinks::serialLinkUnloaded(active);
        active = &bLink;
        panel->ProcessModemMsg(kConnect.toLatin1());
        ASSERT_TRUE(panel->modemCallUp());
    }

    QPointer<Comms> panel;
};

TEST_F(NewModemCall, NothingReadOverTheEarlierCallIsJoinedWithTheNewCallsImage) {
    const struct {
        const char* name;
        std::function<void()> read;  // over B's call
        bool wholeConfiguration;     // the read gives B's configuration whole
    } rows[] = {
        {"the Virtual Nameplate's Get", [] { linkLossClick(linkLossShown(new frmVirtualNameplate)->cmdGet); }, false},
        {"the EEPROM page's Get data", [] { linkLossClick(linkLossShown(new frmSoftware)->CmdGet); }, false},
        {"B's Get Settings", [] { linkLossClick(linkLossShown(new frmConfigure)->cmdGetFromZR); }, true},
    };
    const QString calibrationReads =
        QStringLiteral("Get Settings, then Get Calibration Values (or Load Calibration Values)");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        callToAWithItsSettingsRead();
        newCallToB();
        row.read();

        // The configuration page opened afterwards.
        auto* page = linkLossShown(new frmConfigure);
        const QString pageFile = saveInto(page->cmdSave, "page.ucf");
        const QStringList pageSaid = boxes.texts();
        const QStringList sent = clickOnB(page->cmdSendToZR);
        // The calibration window, all six values typed.
        frmTorqueCal* calibration = linkLossTorqueCal();
        typeCalibration(*calibration, {"1", "1", "1", "1", "1", "1"});
        const QString calibrationFile = saveInto(calibration->cmdSave, "calibration.ucf");

        if (row.wholeConfiguration) {
            const QStringList ofB = asTheActuatorHoldsIt();
            EXPECT_EQ(pageSaid, QStringList{});
            EXPECT_EQ(linesApart(savedLines(pageFile), ofB), "") << "B's configuration as B holds it";
            EXPECT_EQ(savedLines(calibrationFile).filter(QStringLiteral("MODBUS_")), QStringList{});
        } else {
            EXPECT_FALSE(QFile::exists(pageFile)) << "no file of B's image with A's settings and card";
            EXPECT_FALSE(page->cmdSave->isEnabled()) << "the page holds no configuration";
            EXPECT_FALSE(sentToB) << sent.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(boxes.texts(), QStringList{HeldConfigurationSave::NoConfigurationText(calibrationReads)});
            EXPECT_FALSE(QFile::exists(calibrationFile));
        }
        closeWindows();
    }
}

// The EEPROM page's Get data over the call to A (a Modbus card on channel 3, a DeviceNet card on
// channel 5, both found by A's Get Settings), and its Save; then Disconnect and a Dial answered by
// B (no card), with or without B's Get Settings since: the page's image is still A's, and its Save
// files it with A's card lines as before the new call.
TEST_F(NewModemCall, TheEepromPagesImageKeepsTheCardLinesOfTheCallItWasReadOver) {
    const LinkLossFit modbusAndDeviceNet = [](sim::ActuatorModel& m) {
        sim::FitModbusCard(m.channel3);
        sim::FitDeviceNetCard(m.channel5);
    };
    const QRegularExpression cardLine(QStringLiteral("^(MODBUS_3|DEVICENET_5)\t"));
    for (const bool settingsOfB : {false, true}) {
        SCOPED_TRACE(settingsOfB ? "B's Get Settings since" : "nothing read over B");
        callToAWithItsSettingsRead(modbusAndDeviceNet);
        auto* page = linkLossShown(new frmSoftware);
        linkLossClick(page->CmdGet);
        const QStringList before = saveBy(page->cmdSave, file("page-before.ucf"));
        ASSERT_EQ(before.filter(cardLine).size(), 2) << before.join(QLatin1Char('\n')).toStdString();

        newCallToB();
        if (settingsOfB) linkLossClick(linkLossShown(new frmConfigure)->cmdGetFromZR);
        EXPECT_EQ(linesApart(saveBy(page->cmdSave, file("page-after.ucf")), before), "");
        closeWindows();
    }
}

}  // namespace
