// The diagnostics page against a simulated actuator: the five reads, what the boxes, lamps and
// caption show, a failed read part-way, the off-line refusal, no second run inside a first, and
// the report copied and printed.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>

#include "app/common/PageOpenFlags.h"
#include "app/pages/monitor/frmDoctor.h"
#include "platform/Printing.h"
#include "tests/diagnostics/DiagnosticsFixture.h"
#include "tests/support/PdfPages.h"

namespace {

// Drives frmDoctor by mouse clicks. Words planted in the simulated memory with setWord come back
// to the page through the link when cmdStart is clicked, and the checks then read the boxes, the
// lamps and the caption. The click returns when the run is over, so the checks follow it directly;
// anything that must happen during a run is queued beforehand with onRequest. Alarm state is
// judged from the colours in the widgets' style sheets.
class DiagnosticsPage : public DiagnosticsFixture {
protected:
    void TearDown() override {
        // The hook is set for the whole process and refers to a local of the test that set it, so
        // it must not outlive that test.
        platform::setPrintHook({});
        DiagnosticsFixture::TearDown();
    }
    std::unique_ptr<frmDoctor> open() {
        auto page = std::make_unique<frmDoctor>();
        page->show();
        return page;
    }
    void setWord(int address, std::uint16_t word) {
        // Low byte first: setWord(93, 1 << 15) puts 0x00 at address 93 and 0x80 at 94. A word
        // takes two addresses, so 91 and 93 do not overlap.
        sim.model().ram[std::size_t(address)] = std::uint8_t(word);
        sim.model().ram[std::size_t(address + 1)] = std::uint8_t(word >> 8);
    }
    static bool inAlarm(const QLineEdit* box) {
        return box->styleSheet().contains(QLatin1String("#FF0000")) && box->styleSheet().contains(QLatin1String("#FFFF00"));
    }
    static bool lit(const QLabel* lamp) { return lamp->styleSheet().contains(QLatin1String("#FF0000")); }
    static int boxesInAlarm(const frmDoctor& d) {
        int n = 0;
        // The array has a null entry, so loops over it must test the pointer first.
        for (const QLineEdit* b : d.txtResult)
            if (b && inAlarm(b)) ++n;
        return n;
    }
};

TEST_F(DiagnosticsPage, AHealthyActuatorShowsTwentyOkBoxes) {
    const auto d = open();
    EXPECT_TRUE(PageOpenFlags::DoctorPageOpen);
    // Index 9 is a gap: the indexes run to 20, which leaves twenty boxes.
    EXPECT_EQ(d->txtResult[9], nullptr);
    click(d->cmdStart);
    // The second byte is the address in hexadecimal: 0x43 is 67, 0x5B is 91, 0x5D is 93, 0x91 is
    // 145 and 0x74 is 116. The order matters to the failed-read test, which counts the requests up
    // to 145.
    EXPECT_EQ(link.takeRequests(), (QStringList{"A0 43 00 00 00", "A0 5B 00 00 00", "A0 5D 00 00 00", "A0 91 00 00 00",
                                           "01 74 00 00 00"}))
        << "RAM 67, 91, 93, 145 and control register 116, in this order";
    EXPECT_EQ(d->lblFaultsFound->text(), QStringLiteral("No Alarms Found."));
    EXPECT_EQ(boxesInAlarm(*d), 0);
    EXPECT_EQ(d->txtResult[0]->text(), QStringLiteral("Emergency Shutdown not active (OK)"));
    EXPECT_EQ(d->txtResult[20]->text(), QStringLiteral("Thermostat not tripped (OK)"));
    for (const QLabel* lamp : {d->lblControl, d->lblActuator, d->lblValve, d->lblBattery}) EXPECT_FALSE(lit(lamp));
    EXPECT_TRUE(d->cmdStart->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(DiagnosticsPage, AlarmsAreShownCountedAndLit) {
    setWord(67, 1 << 6);             // interlocks enabled
    setWord(91, (1 << 3) | (1 << 4));  // actuator and valve alarm
    setWord(93, 1 << 15);            // torqued off while closing
    setWord(145, 1 << 4);            // battery low at power-up
    // The open interlock needs this bit as well as the enable bit in word 67. The second run below
    // clears this one alone of the two, and box 1 leaves the alarm state.
    sim.model().controlRegisters[116] = 1 << 8;  // open interlock active
    const auto d = open();
    click(d->cmdStart);
    EXPECT_EQ(d->lblFaultsFound->text(), QStringLiteral("3 Alarms Found "));
    EXPECT_EQ(d->AlarmCount(), 3);
    EXPECT_EQ(d->txtResult[1]->text(), QStringLiteral("*** Open Interlock is enabled and active ***"));
    EXPECT_EQ(d->txtResult[7]->text(), QStringLiteral("*** Battery low on power-up ***"));
    EXPECT_EQ(d->txtResult[12]->text(), QStringLiteral("*** Actuator has Torqued Off while closing ***"));
    EXPECT_TRUE(inAlarm(d->txtResult[1]) && inAlarm(d->txtResult[7]) && inAlarm(d->txtResult[12]));
    // Three alarms for boxes 1, 7 and 12; the two group bits in word 91 light lamps and add
    // nothing to the count.
    EXPECT_EQ(boxesInAlarm(*d), 3);
    // The control lamp stays dark although the interlock box is in alarm: it follows bit 2 of word
    // 91, which is clear here.
    EXPECT_FALSE(lit(d->lblControl));
    EXPECT_TRUE(lit(d->lblActuator));
    EXPECT_TRUE(lit(d->lblValve));
    EXPECT_TRUE(lit(d->lblBattery));

    // The next run reads afresh: a seated actuator is shown in red, but not counted.
    setWord(91, 0);
    // Words 67 and 93 keep their bits, so box 12 is still red, but with word 91 at zero its text
    // changes from torqued off to torque seated.
    setWord(145, 0);
    sim.model().controlRegisters[116] = 0;
    click(d->cmdStart);
    EXPECT_EQ(d->txtResult[12]->text(), QStringLiteral("*** Actuator has torque seated closed ***"));
    EXPECT_TRUE(inAlarm(d->txtResult[12]));
    // Red boxes and counted alarms are different numbers: one box is red here while the caption
    // reports none.
    EXPECT_EQ(boxesInAlarm(*d), 1);
    EXPECT_EQ(d->lblFaultsFound->text(), QStringLiteral("No Alarms Found."));
    EXPECT_FALSE(lit(d->lblValve));
    EXPECT_FALSE(lit(d->lblBattery));
}

// A run whose fault-word read fails after a good alarm-group read: this run's group lamps lit,
// the earlier run's verdicts and battery lamp gone.
TEST_F(DiagnosticsPage, AFailedReadClearsTheEarlierVerdictsAndLightsThisRunsLamps) {
    const auto d = open();
    setWord(145, 1 << 4);  // an earlier battery fault
    click(d->cmdStart);
    // Proves that the first run left something to clear; otherwise the empty boxes below would
    // show nothing.
    ASSERT_FALSE(d->txtResult[7]->text().isEmpty());
    ASSERT_TRUE(lit(d->lblBattery));
    boxes.messages.clear();
    setWord(91, 1 << 2);
    setWord(145, 1 << 4);
    // The request's function and address stand at offsets 5 and 6 of the frame. Only the read of
    // word 145 is ignored, so the reads of 67, 91 and 93 still succeed.
    loseWhen([](const QByteArray& r) { return std::uint8_t(r[5]) == 0xA0 && std::uint8_t(r[6]) == 145; });
    // Drops the first run's requests, so that the count below covers the second run alone.
    link.takeRequests();
    click(d->cmdStart);
    EXPECT_EQ(link.takeRequests().size(), 4) << "no read after the failed one";
    EXPECT_EQ(boxes.texts(), QStringList{"Comms Failed! Check!"});
    EXPECT_EQ(boxes.messages[0].title, QStringLiteral("ZR-Kestrix"));
    EXPECT_EQ(d->lblFaultsFound->text(), QStringLiteral("Comms Failed."));
    EXPECT_TRUE(lit(d->lblControl)) << "the group lamps of this run";
    EXPECT_FALSE(lit(d->lblBattery)) << "the fault word was never read";
    for (const QLineEdit* box : d->txtResult)
        if (box) {
            EXPECT_TRUE(box->text().isEmpty()) << box->objectName().toStdString();
        }
    EXPECT_EQ(d->AlarmCount(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(d->cmdStart->isEnabled());
}

TEST_F(DiagnosticsPage, OffLineNothingIsReadOrChanged) {
    CommDef::ConnectMode = 0;
    const auto d = open();
    click(d->cmdStart);
    EXPECT_TRUE(link.written.isEmpty());
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].title, QStringLiteral("Not Connected...."));
    // The refusal comes before any display is touched, so the caption does not even say that comms
    // failed.
    EXPECT_TRUE(d->lblFaultsFound->text().isEmpty());
    EXPECT_TRUE(d->txtResult[0]->text().isEmpty());
}

TEST_F(DiagnosticsPage, ASecondRunCannotStartInsideTheFirst) {
    const auto d = open();
    // The action runs while the first run waits for its second reply. Calling the handler directly
    // gets past the disabled button, so the handler itself must turn the second run away;
    // otherwise more than five requests would be sent.
    onRequest(2, [&] {
        EXPECT_FALSE(d->cmdStart->isEnabled());
        d->cmdStart_Click();  // as a click that reached the handler all the same
    });
    click(d->cmdStart);
    EXPECT_EQ(link.takeRequests().size(), 5) << "one run's reads only";
    EXPECT_EQ(d->lblFaultsFound->text(), QStringLiteral("No Alarms Found."));
}

TEST_F(DiagnosticsPage, CopyAndPrintGiveTheReport) {
    const auto d = open();
    // Before any run: headings, empty box lines and an empty caption line.
    click(d->cmdCopy);
    const QString empty = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(empty.startsWith(QStringLiteral("Results of Diagnostic Analysis:\r\n\r\n\r\nControl Status:\r\n\t\r\n")));
    EXPECT_TRUE(empty.contains(QStringLiteral("Battery Status:\r\n\t\r\n\t\r\n\r\n\r\n\r\n Report Generated : ")));

    // Bit 13 marks the flat battery, while bit 4, low at power-up, stays clear: one battery line
    // reads OK and the other is an alarm.
    setWord(145, 1 << 13);
    click(d->cmdStart);
    click(d->cmdCopy);
    const QString report = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(report.contains(QStringLiteral("Battery Status:\r\n\tBattery not low on power-up (OK)\r\n\t*** Battery flat ***\r\n")));
    EXPECT_TRUE(report.contains(QStringLiteral("\r\n 1 Alarm Found \r\n")));

    // Print: No prints nothing; Yes prints the report.
    const QString pdf = env.filePath(QStringLiteral("report.pdf"));
    // Sends the print to a file, whose existence then shows whether anything was printed.
    platform::setPrintHook([&](const platform::PrintRequest&) { return pdf; });
    boxes.answers = {platform::MsgResult::No};
    click(d->cmdPrint);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(boxes.messages.back().text, QStringLiteral("Print report to default windows printer?"));
    EXPECT_EQ(boxes.messages.back().title, QStringLiteral("Print Window?"));
    EXPECT_EQ(boxes.messages.back().defaultButton, 1) << "No is the default";
    boxes.answers = {platform::MsgResult::Yes};
    click(d->cmdPrint);
    QFile printed(pdf);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_EQ(PdfPageCount(printed.readAll()), 1);
    // The two messages are the two print questions. The list is not cleared in this test, so an
    // error box from any step would make it longer.
    EXPECT_EQ(boxes.messages.size(), 2u) << "no error";
}

}  // namespace
