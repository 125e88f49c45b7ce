// The test page against a simulated actuator: the display patterns' raw frames, the lamp test
// by software generation, the battery test, and the digit cycle with the ways it ends.
#include <QApplication>
#include <QTimer>

#include "app/common/GlobalsAndDefs.h"
#include "app/pages/monitor/frmTest.h"
#include "platform/InputGate.h"
#include "tests/diagnostics/DiagnosticsFixture.h"

namespace {

// Opens the real page over the simulated link. The digit cycle blocks inside click() until it
// ends, so tests that stop it hook into a request with onRequest.
class TestPage : public DiagnosticsFixture {
protected:
    void SetUp() override {
        DiagnosticsFixture::SetUp();
        // The step time is static and so shared by each page made afterwards. One millisecond
        // keeps ten steps short.
        frmTest::CycleStepMs = 1;
    }
    void TearDown() override {
        // Put back, or tests run later in the same program would inherit the short step.
        frmTest::CycleStepMs = 333;
        DiagnosticsFixture::TearDown();
    }
    // The caller owns the page. It is shown because a child widget counts as visible only when its
    // window is.
    std::unique_ptr<frmTest> open() {
        auto page = std::make_unique<frmTest>();
        page->show();
        return page;
    }
    // Every control that starts a request is enabled again and the pointer is normal.
    static void expectIdle(const frmTest& t) {
        // A widget inside a disabled frame also reports itself disabled, so the frames are checked
        // along with the buttons in them.
        for (const QWidget* w : std::initializer_list<const QWidget*>{t.cmdIRSet, t.cmdTestBattery, t.cmdDone, t.fraLCD,
                                                                      t.fraLEDs, t.fraBattery})
            EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
        for (const QPushButton* b : t.cmdLCD) EXPECT_TRUE(b->isEnabled());
        // Button 5 starts and stops the cycle, so its caption tells whether the page believes a
        // cycle is still running.
        EXPECT_EQ(t.cmdLCD[5]->text(), frmTest::kCycleDigits);
        // Null means that each override cursor set during the request was taken off again.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
};

// Two requests per button, digits first and symbols second. The simulated actuator's display state
// then shows that the bytes were understood as well as sent.
TEST_F(TestPage, EachPatternButtonSendsItsTwoRawFrames) {
    const auto t = open();
    const struct {
        int button;
        QStringList requests;
    } cases[] = {
        {0, {"0F FF FF FF FF", "0E 01 FF FF 00"}},
        {1, {"0F 00 00 00 00", "0E 01 00 00 00"}},
        {2, {"0F 00 00 00 00", "0E 01 FF FF 00"}},
        {3, {"0F 30 06 30 06", "0E 01 00 01 00"}},
        {4, {"0F 01 01 08 08", "0E 01 00 06 00"}},
    };
    for (const auto& c : cases) {
        click(t->cmdLCD[std::size_t(c.button)]);
        EXPECT_EQ(link.takeRequests(), c.requests) << c.button;
    }
    EXPECT_TRUE(boxes.messages.empty());
    // The raw frame is the whole request: header, the five bytes and the additive checksum.
    click(t->cmdLCD[3]);
    // The takeRequests() in the loop emptied the record, so these two frames are from the last
    // click.
    ASSERT_EQ(link.written.size(), 2);
    // "HHC02" sums to 309 and the five bytes to 123; 432 is 0x1B0, whose low byte B0 is the
    // checksum.
    EXPECT_EQ(link.written[0], QByteArray("HHC02") + QByteArray::fromHex("0F30063006") + char(0xB0));
    EXPECT_EQ(sim.model().live.lcdDigits, (std::array<std::uint8_t, 4>{0x30, 0x06, 0x30, 0x06}));
    EXPECT_EQ(sim.model().live.lcdIcons, 0x00);
    EXPECT_EQ(sim.model().live.lcdAnnunciators, 0x01);
    expectIdle(*t);
}

// Button 2 is used because its two failure texts differ, so the message proves that the digits
// request was the one lost. The absence of "Icons on failed" shows that the second request was
// answered.
TEST_F(TestPage, AFailedPatternSaysWhichRequestFailedAndStillSendsTheSecond) {
    const auto t = open();
    loseWhen([](const QByteArray& r) { return std::uint8_t(r[5]) == 0x0F; });
    click(t->cmdLCD[2]);
    EXPECT_EQ(boxes.texts(), (QStringList{"Timeout attempting to send message", "LCD All Off failed"}));
    EXPECT_EQ(boxes.messages[1].title, QStringLiteral("ZR-Kestrix"));
    EXPECT_EQ(link.takeRequests(), (QStringList{"0F 00 00 00 00", "0E 01 FF FF 00"}));
    expectIdle(*t);
}

// Generation 1 has a lamp command of its own, 0E 02 and the mask. Generations 2 and 3 first light
// the whole display and then write the mask with 06 to register 80. Ticks 1 and 4 make the mask
// 09.
TEST_F(TestPage, TheLampTestFollowsTheSoftwareGeneration) {
    struct Case {
        std::int16_t type;
        std::array<bool, 4> ticks;
        QStringList requests;
    };
    const Case cases[] = {
        {1, {false, false, false, false}, {"0E 02 00 00 00"}},
        {1, {true, false, false, true}, {"0E 02 09 00 00"}},
        {2, {false, true, false, false}, {"0F FF FF FF FF", "0E 01 FF FF 00", "06 80 02 00 00"}},
        {3, {true, true, true, true}, {"0F FF FF FF FF", "0E 01 FF FF 00", "06 80 0F 00 00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        GlobalsAndDefs::MainSoftwareType = c.type;
        sim.model().controlRegisters[0x80] = 0xFFFF;
        // A new page for each case, so no tick or label is carried over.
        const auto t = open();
        for (std::size_t i = 0; i < 4; ++i) t->chkLED[i]->setChecked(c.ticks[i]);
        click(t->cmdIRSet);
        EXPECT_EQ(link.takeRequests(), c.requests);
        EXPECT_TRUE(boxes.messages.empty());
        if (c.type == 1) {
            // Characters 6 and 7 are the third byte of the request, the mask: "0E 02 09 00 00"
            // gives 9.
            EXPECT_EQ(sim.model().live.ledFlags, std::uint8_t(c.requests[0].mid(6, 2).toInt(nullptr, 16)));
        }
        expectIdle(*t);
    }
}

// A software type of 0 makes the page ask for the version first. V205 sets the type to 4, for
// which the lamp test is refused with a message while the display and battery requests still go
// out.
TEST_F(TestPage, LaterSoftwareHasNoLampTestButTheOtherTestsWork) {
    GlobalsAndDefs::MainSoftwareType = 0;
    sim.model().setVersion("V205");  // generation 4
    const auto t = open();
    t->chkLED[0]->setChecked(true);
    click(t->cmdIRSet);
    EXPECT_EQ(link.takeRequests(), QStringList{"0B 00 00 00 00"}) << "the version is asked first, no lamp request";
    EXPECT_EQ(GlobalsAndDefs::MainSoftwareType, 4);
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].text, QStringLiteral("Unsupported Firmware for this command"));
    EXPECT_EQ(boxes.messages[0].title, QStringLiteral("Test Not Available"));
    EXPECT_EQ(boxes.messages[0].icon, platform::MsgIcon::Critical);
    expectIdle(*t);
    click(t->cmdLCD[0]);
    click(t->cmdTestBattery);
    // No second 0B here: the type found above is kept for the later tests.
    EXPECT_EQ(link.takeRequests(), (QStringList{"0F FF FF FF FF", "0E 01 FF FF 00", "17 00 00 00 00"}));
}

// One page serves the three answers, so each has to replace the one before. The flat case must
// stay last, as the lost request further down expects its red label.
TEST_F(TestPage, TheBatteryAnswerIsShownAsTextColourAndBar) {
    const struct {
        std::uint8_t flags;
        const char* text;
        const char* colour;
        double share;
    } cases[] = {{0x00, "Battery OK", "#00FF00", 0.75}, {0x02, "Battery Low", "#FF8000", 0.25},
                 {0x03, "Battery Flat", "#FF0000", 0.1}};
    const auto t = open();
    EXPECT_EQ(t->lblBatResult->text(), QStringLiteral("?"));
    EXPECT_FALSE(t->shpBat[2]->isVisible());
    // The battery body is the measure for the bar: the bar's height is this height times the
    // share, rounded, such as 25 for a body of 100 at 0.25.
    const QRect body = t->shpBat[0]->geometry();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        sim.model().batteryFlags = c.flags;
        click(t->cmdTestBattery);
        EXPECT_EQ(t->lblBatResult->text(), QLatin1String(c.text));
        EXPECT_TRUE(t->lblBatResult->styleSheet().contains(QLatin1String(c.colour)));
        const QRect bar = t->shpBat[2]->geometry();
        EXPECT_TRUE(t->shpBat[2]->isVisible());
        EXPECT_EQ(bar.height(), qRound(body.height() * c.share));
        EXPECT_EQ(bar.bottom(), body.bottom()) << "the bar stands on the body's bottom";
        EXPECT_TRUE(t->shpBat[2]->styleSheet().contains(QLatin1String("#FF0000"))) << "always red";
    }
    // Three clicks, three requests: one question for each test.
    EXPECT_EQ(link.takeRequests(), QStringList(3, QStringLiteral("17 00 00 00 00")));

    // No actuator: the text only; the label keeps its colour, the bar goes.
    loseWhen([](const QByteArray&) { return true; });
    click(t->cmdTestBattery);
    EXPECT_EQ(t->lblBatResult->text(), QStringLiteral("Comms Fail"));
    EXPECT_TRUE(t->lblBatResult->styleSheet().contains(QLatin1String("#FF0000")));
    EXPECT_FALSE(t->shpBat[2]->isVisible());
    EXPECT_TRUE(boxes.messages.empty());
    expectIdle(*t);
}

// click() returns only when the cycle has ended, so the Stop click has to come from inside it,
// through the hook on the 11th request.
TEST_F(TestPage, TheDigitCycleStepsUntilStopped) {
    const auto t = open();
    // Stop is clicked in the wait after the 11th request (symbols off, then ten digit steps).
    onRequest(11, [&] {
        EXPECT_EQ(t->cmdLCD[5]->text(), frmTest::kStopCycle);
        EXPECT_TRUE(t->cmdLCD[5]->isEnabled()) << "the only live control";
        EXPECT_FALSE(t->cmdDone->isEnabled());
        EXPECT_FALSE(t->cmdLCD[0]->isEnabled());
        EXPECT_TRUE(t->cmdLCD[5]->styleSheet().contains(QLatin1String("#FF0000")));
        // As a user's click arrives: while the exchange waits for the reply.
        QTimer::singleShot(0, [&] {
            // A wait depth above 0 proves that the click arrives from within the page's own
            // waiting and not after the cycle.
            EXPECT_GT(platform::WaitDepth(), 0);
            click(t->cmdLCD[5]);
        });
    });
    click(t->cmdLCD[5]);
    const QStringList sent = link.takeRequests();
    // One symbols request and digit steps 0 to 9; a Stop that was noticed late would show as a
    // twelfth.
    ASSERT_EQ(sent.size(), 11) << sent.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(sent[0], QStringLiteral("0E 01 00 00 00"));
    EXPECT_EQ(sent[1], QStringLiteral("0F 3F 06 5B 4F"));
    EXPECT_EQ(sent[2], QStringLiteral("0F 06 5B 4F 66"));
    EXPECT_EQ(sent[3], QStringLiteral("0F 5B 4F 66 6D"));
    EXPECT_EQ(sent[10], QStringLiteral("0F 6F 3F 06 5B")) << "the tenth digit step wraps";
    expectIdle(*t);
    // The button turns green again, where it was red as the stop button.
    EXPECT_TRUE(t->cmdLCD[5]->styleSheet().contains(QLatin1String("#00C000")));
}

// The page is closed at its third request, the second digit step. The test still owns the page, so
// it can be asked about its state after the close.
TEST_F(TestPage, ClosingTheWindowEndsTheCycleWithoutAFurtherRequest) {
    const auto t = open();
    onRequest(3, [&] { t->close(); });
    click(t->cmdLCD[5]);
    EXPECT_EQ(link.takeRequests().size(), 3) << "nothing after the close";
    EXPECT_FALSE(t->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(TestPage, AFailedCycleStepEndsTheCycle) {
    const auto t = open();
    // Step 0 starts with 3F and gets through; step 1 starts with 06 and is lost, so the cycle ends
    // at its third request.
    loseWhen([](const QByteArray& r) { return std::uint8_t(r[5]) == 0x0F && std::uint8_t(r[6]) == 0x06; });
    click(t->cmdLCD[5]);
    EXPECT_EQ(link.takeRequests(), (QStringList{"0E 01 00 00 00", "0F 3F 06 5B 4F", "0F 06 5B 4F 66"}));
    EXPECT_EQ(boxes.texts(),
              (QStringList{"Timeout attempting to send message", "Start Cycle Digits failed - Error 88899933"}));
    expectIdle(*t);

    // A cycle whose first request fails does not start.
    loseWhen([](const QByteArray& r) { return std::uint8_t(r[5]) == 0x0E; });
    boxes.messages.clear();
    click(t->cmdLCD[5]);
    EXPECT_EQ(link.takeRequests(), QStringList{"0E 01 00 00 00"});
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("Start Cycle Digits failed - Error 22233322"));
    expectIdle(*t);
}

}  // namespace
