// The DeviceNet page against the simulated actuator: the write order with its pause, Send then
// Get on either channel, the hysteresis check, the serial number by user type and channel, the
// hidden analogue maximum, and values at load that no control can show.
#include "app/pages/options/frmDevicenet.h"
#include "sim/OptionCardDemo.h"
#include "tests/optionpages/OptionPageFixture.h"

namespace {

using platform::MsgResult;

// Adds the DeviceNet card and the user type to the common fixture. Tests with a case loop run
// SetUp and TearDown once more per pass, so that no card, setting or recorded box carries over.
class DeviceNetPage : public OptionPageFixture {
protected:
    // The card, the slot type and the user type are all set before the page opens, since the page
    // decides from the user type what to show. It does not click Get, so a test that needs the
    // card's values must do that itself.
    frmDevicenet* openWithCard(int channel, const char* userType = UserDefs::kCommissioning) {
        sim::FitDeviceNetCard(sim.model().channel(channel));
        // As the probe of this link finds it (a Get probes again).
        (channel == 5 ? OptionDefs::OptionSlot5Types : OptionDefs::OptionSlot3Types) = OptionTypeBits::DeviceNet;
        UserDefs::CurrentUserType = QLatin1String(userType);
        return openPage<frmDevicenet>();
    }
    std::uint8_t cardRegister(int channel, int reg) { return sim.model().channel(channel).registers[std::size_t(reg)]; }
};

// The order is part of what is tested and is not numerical: 58 goes before 57, 63 before 62, and
// the pair 59 and 60 comes last. Registers 66 and 67 are absent because a separate button writes
// them.
const std::vector<int> kSendOrder{49, 50, 51, 52, 53, 54, 55, 56, 58, 57, 61, 63, 62, 64, 65, 68, 59, 60};

TEST_F(DeviceNetPage, SendWritesInItsOrderWithOnePauseBeforeTheBaudRate) {
    frmDevicenet* page = openWithCard(3);
    click(page->cmdGetFromZR);
    ASSERT_EQ(page->lblAlert->text(), QStringLiteral("ZR Data Retrieved Successfully"));
    // A copy taken before the send, so the expected values do not depend on what the send does to
    // the card. Sending back what Get has just read must leave every register as it was.
    const auto before = sim.model().channel3.registers;
    sim.clearRequestLog();
    pauses.clear();
    send(page->cmdSendToZR);
    EXPECT_EQ(pokes(), expectedPokes("33", kSendOrder, [&](int r) { return before[std::size_t(r)]; }));
    ASSERT_EQ(pauses.size(), 1u);
    EXPECT_EQ(pauses[0].ms, 1000);
    // Registers 49 to 54 make up the six requests before the pause, so moving an entry of the
    // order across this point also moves the pause.
    EXPECT_EQ(pauses[0].afterRequests, 6) << "after the address (54), before the baud rate (55)";
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("ZR Settings Updated"));
    EXPECT_EQ(sim.model().channel3.registers, before);
}

// Changes the settings on the page, sends them, checks the registers, then reads them back into
// emptied variables. Both channels must behave alike apart from the function code, 0x33 or 0x53.
TEST_F(DeviceNetPage, SendThenGetRoundTripOnEitherChannel) {
    for (const int channel : {3, 5}) {
        SCOPED_TRACE(channel);
        SetUp();
        frmDevicenet* page = openWithCard(channel);
        click(page->cmdGetFromZR);
        EXPECT_EQ(page->txtDeviceNetAddDec->text(), QStringLiteral(" 12"));
        EXPECT_EQ(page->txtDeviceNetAddHex->text(), QStringLiteral("0C"));
        EXPECT_EQ(page->cbBaudRate->currentText(), QStringLiteral("250K"));
        EXPECT_EQ(page->cboSigLoss->currentText(), QStringLiteral("Operate ESD"));
        EXPECT_EQ(page->lblSloModeRange->text(), QStringLiteral("10%"));
        EXPECT_EQ(page->lblMoveDetector->text(), QStringLiteral("5%"));
        EXPECT_EQ(page->lblDeadband->text(), QStringLiteral("1.5%"));
        EXPECT_TRUE(page->optChannel[1]->isChecked());
        EXPECT_EQ(page->txtSerNo[0]->text(), QStringLiteral("12"));
        EXPECT_EQ(page->txtSerNo[3]->text(), QStringLiteral("78"));

        // These sliders count tenths of a percent, so 25 is 2.5% and 575 is 57.5%. Hysteresis is
        // set equal to the deadband, the highest value Send lets through.
        page->hsbDeadband->setValue(25);
        page->hsbHyst->setValue(25);
        page->hsbSloMoRange->setValue(575);
        EXPECT_EQ(page->lblSloModeRange->text(), QStringLiteral("57.5%"));
        page->hsbMoveDetector->setValue(300);
        page->txtDeviceNetAddDec->setText(QStringLiteral("63"));
        EXPECT_EQ(page->txtDeviceNetAddDec->text(), QStringLiteral(" 63"));
        EXPECT_EQ(page->txtDeviceNetAddHex->text(), QStringLiteral("3F"));
        page->cbBaudRate->setCurrentIndex(2);
        // The list position is not the stored code: position 5 is sent as code 7 in register 49.
        page->cboSigLoss->setCurrentIndex(5);
        page->optChannel[0]->setChecked(true);
        sim.clearRequestLog();
        send(page->cmdSendToZR);
        EXPECT_EQ(page->lblAlert->text(), QStringLiteral("ZR Settings Updated"));
        EXPECT_TRUE(pokes().first().startsWith(QLatin1String(channel == 5 ? "53" : "33")));
        EXPECT_EQ(cardRegister(channel, 52), 25);
        EXPECT_EQ(cardRegister(channel, 68), 25);
        EXPECT_EQ(cardRegister(channel, 54), 63);
        EXPECT_EQ(cardRegister(channel, 55), 2);
        EXPECT_EQ(cardRegister(channel, 49), 7);
        EXPECT_EQ(cardRegister(channel, 65), 0);
        // The slow mode range takes two registers, high byte first: 575 is 2 * 256 + 63, so 59
        // holds 2 and 60 holds 63.
        EXPECT_EQ(cardRegister(channel, 59), 575 / 256);
        EXPECT_EQ(cardRegister(channel, 60), 575 % 256);
        // The movement detector is split the same way: 300 is 256 + 44, giving 1 in register 62
        // and 44 in 63.
        EXPECT_EQ(cardRegister(channel, 62), 1);
        EXPECT_EQ(cardRegister(channel, 63), 300 - 256);
        EXPECT_EQ(cardRegister(channel, 66), 3) << "the analogue maximum is not written by Send";

        // Empties the variables, so that whatever the page shows after the next Get has come from
        // the card.
        OptionDefs::Settings = {};
        click(page->cmdGetFromZR);
        EXPECT_EQ(page->txtDeviceNetAddDec->text(), QStringLiteral(" 63"));
        EXPECT_EQ(page->cbBaudRate->currentText(), QStringLiteral("500K"));
        EXPECT_EQ(page->cboSigLoss->currentText(), QStringLiteral("Move Valve to defined position"));
        EXPECT_EQ(page->hsbSloMoRange->value(), 575);
        EXPECT_EQ(page->hsbMoveDetector->value(), 300);
        EXPECT_EQ(page->lblHysteresis->text(), QStringLiteral("2.5%"));
        EXPECT_TRUE(page->optChannel[0]->isChecked());
        TearDown();
    }
}

// Tries the limit from both sides: 25 against 25 is sent, 26 against 25 is not, and zero for both
// is allowed.
TEST_F(DeviceNetPage, HysteresisAboveTheDeadbandIsRefusedWithoutAWrite) {
    const struct {
        int hysteresis, deadband;
        bool sent;
    } cases[] = {{25, 25, true}, {26, 25, false}, {0, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hysteresis << "/" << c.deadband);
        SetUp();
        frmDevicenet* page = openWithCard(3);
        click(page->cmdGetFromZR);
        page->hsbDeadband->setValue(c.deadband);
        page->hsbHyst->setValue(c.hysteresis);
        sim.clearRequestLog();
        boxes.messages.clear();
        send(page->cmdSendToZR);
        EXPECT_EQ(!pokes().isEmpty(), c.sent);
        if (!c.sent) {
            // The refusal is the second box, so the check on hysteresis runs after Send has
            // already shown one.
            ASSERT_EQ(boxes.messages.size(), 2u);
            EXPECT_EQ(boxes.messages[1].text,
                      QStringLiteral("Please select a Hysteresis value no greater than the deadband value first"));
            EXPECT_TRUE(page->cmdSendToZR->isEnabled());
        }
        TearDown();
    }
}

// Register 57 is tenth in the send order, so ten writes go out and the remaining eight must not.
// The pause before 55 has already happened by then.
TEST_F(DeviceNetPage, SendStopsAtTheFirstUnechoedWrite) {
    frmDevicenet* page = openWithCard(5);
    click(page->cmdGetFromZR);
    sim.model().channel5.fixedRegisters = {57};
    // The fixed register must be sent a value it does not hold, otherwise its echo would match and
    // the send would carry on.
    page->hsbPosition->setValue(40);
    sim.clearRequestLog();
    pauses.clear();
    send(page->cmdSendToZR);
    const QStringList sent = pokes();
    ASSERT_EQ(sent.size(), 10);
    EXPECT_EQ(sent.last(), QStringLiteral("53:57=40"));
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("ZR Communications Error"));
    EXPECT_EQ(pauses.size(), 1u);
    EXPECT_FALSE(page->Busy());
}

TEST_F(DeviceNetPage, SerialNumberIsForTheMakersStaffOnly) {
    // One row per user type. The same flag decides whether the boxes can be edited and whether the
    // button is shown, so the two cannot drift apart unnoticed.
    const struct {
        const char* type;
        bool editable;
    } cases[] = {{UserDefs::kWizardType, true},      {UserDefs::kMakerUser, true}, {UserDefs::kServiceUser, false},
                 {UserDefs::kCommissioning, false}, {UserDefs::kEndUser, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        SetUp();
        frmDevicenet* page = openWithCard(3, c.type);
        click(page->cmdGetFromZR);
        // isHidden reports whether the widget itself was hidden, so the result does not depend on
        // the window being on the screen.
        EXPECT_FALSE(page->fraSerialNumber->isHidden()) << "everybody sees the number";
        EXPECT_EQ(page->txtSerNo[1]->text(), QStringLiteral("34"));
        EXPECT_EQ(page->txtSerNo[1]->isEnabled(), c.editable);
        EXPECT_EQ(!page->cmdSetSerNo->isHidden(), c.editable);
        sim.clearRequestLog();
        page->cmdSetSerNo_Click();  // a hidden button does nothing, even called directly
        if (!c.editable) {
            EXPECT_TRUE(sim.requestLog().isEmpty());
        }
        TearDown();
    }
}

// With a card on both channels the serial number, and the Send, go to the card the Get read: channel 3's.
TEST_F(DeviceNetPage, SerialNumberAndSendGoToTheCardTheGetRead) {
    // Only slot 3 is marked by the helper that opens the page. The second card is left for the
    // probe inside Get to find, which the slot checks below confirm.
    sim::FitDeviceNetCard(sim.model().channel5);
    frmDevicenet* page = openWithCard(3, UserDefs::kMakerUser);
    click(page->cmdGetFromZR);
    EXPECT_EQ(OptionDefs::OptionSlot3Types, OptionTypeBits::DeviceNet);
    EXPECT_EQ(OptionDefs::OptionSlot5Types, OptionTypeBits::DeviceNet);
    // Mixed case on purpose: "b2" must be written as the byte B2.
    const char* texts[] = {"A1", "b2", "C3", "04"};
    for (int k = 0; k < 4; ++k) page->txtSerNo[std::size_t(k)]->setText(QLatin1String(texts[k]));
    sim.clearRequestLog();
    boxes.answers.push_back(MsgResult::Yes);
    click(page->cmdSetSerNo);
    QStringList writes;
    for (const QByteArray& r : sim.requestLog())
        writes << QString::fromLatin1(r.mid(5, 5).toHex(' ').toUpper());
    // Each request carries function 38, the word number, the byte and two zeros. Words 0x15 to
    // 0x18 are 21 to 24, one for each box.
    EXPECT_EQ(writes, QStringList({"38 15 A1 00 00", "38 16 B2 00 00", "38 17 C3 00 00", "38 18 04 00 00"}));
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("DeviceNet Serial Number Updated"));
    EXPECT_EQ(sim.model().channel3.eepromWords[21], 0xA1);
    EXPECT_EQ(OptionDefs::Settings.DeviceNetSerialNumber[0], 0xA1) << "the variables hold the number the card took";

    sim.clearRequestLog();
    send(page->cmdSendToZR);
    EXPECT_TRUE(pokes().first().startsWith(QLatin1String("33:")));
}

TEST_F(DeviceNetPage, SerialNumberNeedsTwoHexDigitsInEveryBox) {
    frmDevicenet* page = openWithCard(3, UserDefs::kWizardType);
    // Index 2 is the third box, and the message counts from one, hence "byte 3".
    page->txtSerNo[2]->setText(QStringLiteral("??"));
    sim.clearRequestLog();
    click(page->cmdSetSerNo);
    // The bad text is refused before any question is asked, so a single box appears and no answer
    // has to be queued.
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_TRUE(boxes.messages[0].text.startsWith(QStringLiteral("Serial Number byte 3: \"??\"")));
    EXPECT_TRUE(sim.requestLog().isEmpty());

    // One hex digit is a byte, but the serial number wants two in every box.
    page->txtSerNo[2]->setText(QStringLiteral("5"));
    boxes.messages.clear();
    click(page->cmdSetSerNo);
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].title, QStringLiteral("Enter Hex Data First"));
    EXPECT_TRUE(sim.requestLog().isEmpty());
    EXPECT_TRUE(page->cmdGetFromZR->isEnabled());
}

// The link goes silent only after a good Get, so the failure belongs to the serial number write
// alone.
TEST_F(DeviceNetPage, UnansweredSerialNumberWriteStops) {
    frmDevicenet* page = openWithCard(3, UserDefs::kWizardType);
    click(page->cmdGetFromZR);
    sim.clearRequestLog();
    sim.faults().silentAlways = true;
    boxes.answers.push_back(MsgResult::Yes);
    click(page->cmdSetSerNo);
    sim.faults().silentAlways = false;
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("ZR Communtications Timeout"));
    EXPECT_EQ(boxes.messages.back().text,
              QStringLiteral("No response from ZR recieved - check communications link (Error 9863112)"));
    // Repeats of the first request would pass, but a request for word 22 would show that the page
    // went on after getting no answer.
    for (const QByteArray& r : sim.requestLog()) EXPECT_EQ(std::uint8_t(r[6]), 21) << "stopped at the first word";
}

// The frame is hidden, so the test calls the button's handler directly. The maximum is 1000, which
// is 3 * 256 + 232: 232 goes to register 67 first, then 3 to register 66.
TEST_F(DeviceNetPage, AnalogueMaximumWritesLowThenHighByte) {
    frmDevicenet* page = openWithCard(3);
    EXPECT_TRUE(page->fraAnInpMax->isHidden());
    // A fitted card already holds 3 in register 66. Clearing both registers makes the writes real
    // changes.
    sim.model().channel3.registers[66] = 0;
    sim.model().channel3.registers[67] = 0;
    boxes.answers.push_back(MsgResult::Yes);
    page->cmdSetAnalogInputMax_Click();
    EXPECT_EQ(pokes(), QStringList({"33:67=232", "33:66=3"}));
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("Analog Input Max set"));
}

// Another kind of card where the button would write: one message saying what the button writes
// and what each channel holds, and nothing sent.
TEST_F(DeviceNetPage, AnalogueMaximumIntoAnotherCardSaysWhatItWouldHaveWritten) {
    frmDevicenet* page = openWithCard(3);
    OptionDefs::OptionSlot3Types = OptionTypeBits::Profibus;  // the probe now finds another card
    // Leaves out the requests made while the page opened, so a write found afterwards could come
    // only from the button.
    sim.clearRequestLog();
    page->cmdSetAnalogInputMax_Click();
    EXPECT_EQ(pokes(), QStringList());
    EXPECT_EQ(boxes.texts(),
              QStringList{QStringLiteral("Set Now (Analog Input Max) wrote nothing (it sets registers 67 and 66 of the "
                                         "Devicenet card to 232 and 3): option channel 3 of the actuator now connected "
                                         "holds a Profibus card, and option channel 5 holds no option card.")});
}

// Register values no control can show do not stop the page, and are shown nowhere: each control
// shows nothing (no value clamped into its range, nor what it showed before), the variable keeps
// its value, the status line names each, and Send writes nothing until the user chooses them.
TEST_F(DeviceNetPage, OutOfRangeValuesAtLoadShowNothingAndAreNamed) {
    // A reference to the page's own variables, so the checks further down see their current state
    // and would notice a value that had been clamped.
    auto& s = OptionDefs::Settings;
    s.DeviceNetDeadband = 255;
    s.DeviceNetHysteresis = 251;
    s.DeviceNetLowSetPoint = 180;
    s.DeviceNetSlowModeRange = 1024;
    s.DeviceNetMoveDetector = 0xFFFF;
    s.DeviceNetAddress = 200;
    s.DeviceNetBaudCode = 7;
    s.DeviceNetLossAction = 11;
    // Marks the variables as loaded, so the page fills itself from them on opening, without a Get
    // that would replace the values set above.
    GetAndSaveSettings::SettingsLoaded = true;
    OptionDefs::OptionSlot3Types = OptionTypeBits::DeviceNet;  // as the probe found the card
    frmDevicenet* page = openPage<frmDevicenet>();
    EXPECT_EQ(page->lblAlert->text(),
              QStringLiteral("Not shown from ZR: Deadband (read 255), Address (read 200), Low-Point (read 180), "
                             "Hysteresis (read 251), Slow Mode Range (read 1024), Manual Movement Detector (read 65535), "
                             "Baud Rate (read 7), Action (read 11)"));
    for (const QLabel* label : {page->lblDeadband, page->lblHysteresis, page->lblPLowSet, page->lblSloModeRange,
                                page->lblMoveDetector})
        EXPECT_EQ(label->text(), QString()) << label->objectName().toStdString();
    EXPECT_EQ(page->txtDeviceNetAddDec->text(), QString());
    // In a Qt combo box, index -1 means that nothing is selected.
    EXPECT_EQ(page->cbBaudRate->currentIndex(), -1);
    EXPECT_EQ(s.DeviceNetDeadband, 255);
    EXPECT_EQ(s.DeviceNetSlowModeRange, 1024);
    EXPECT_EQ(s.DeviceNetAddress, 200);
    EXPECT_EQ(s.DeviceNetBaudCode, 7);
    EXPECT_EQ(page->cboSigLoss->currentIndex(), -1) << "not the list's first item";
    EXPECT_EQ(s.DeviceNetLossAction, 11);
    boxes.messages.clear();
    // With a Yes waiting, the send is stopped by the values that could not be shown and not by an
    // unanswered question.
    boxes.answers.push_back(MsgResult::Yes);
    click(page->cmdSendToZR);
    ASSERT_EQ(boxes.messages.size(), 1u) << boxes.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(boxes.messages[0].text.startsWith(QStringLiteral("This window could not show these values")))
        << boxes.messages[0].text.toStdString();
    EXPECT_TRUE(pokes().isEmpty());
}

// The list has to translate between position and code both ways: code 2 selects "Feature Inhibit"
// on opening, and picking position 4 stores code 9.
TEST_F(DeviceNetPage, LossListStoresTheCodeOfItsItem) {
    OptionDefs::Settings.DeviceNetLossAction = 2;
    GetAndSaveSettings::SettingsLoaded = true;
    frmDevicenet* page = openPage<frmDevicenet>();
    EXPECT_EQ(page->cboSigLoss->currentText(), QStringLiteral("Feature Inhibit"));
    page->cboSigLoss->setCurrentIndex(4);
    EXPECT_EQ(OptionDefs::Settings.DeviceNetLossAction, 9);
    EXPECT_EQ(page->lblAlert->text(), language::LangText[316]);
    EXPECT_EQ(page->lblMIT->text(), QStringLiteral("0 s")) << "start text until the slider first moves";
    // The label is rewritten only when the slider's value changes, so moving it to 9 replaces the
    // start text.
    page->hsbMIT->setValue(9);
    EXPECT_EQ(page->lblMIT->text(), QStringLiteral("9 s"));
}

}  // namespace
