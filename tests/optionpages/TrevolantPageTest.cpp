// The analogue positioner page against the simulated actuator: Get shows the card, Send writes
// the feedback bit between 0x10 and 0x11 (0x11 also after a failed write) and the register bits
// one at a time keeping the others, "Set Now" programs one set point, the values remembered
// across a reload, and the monitor's reads, texts, its stop at a failed read and its polls never
// overlapping.
#include <QCheckBox>
#include <QFile>
#include <QTimer>

#include "app/common/OptionDefs.h"
#include "app/common/PageOpenFlags.h"
#include "app/common/SessionState.h"
#include "app/pages/options/TrevolantRules.h"
#include "app/pages/options/frmTrevolant.h"
#include "sim/OptionCardDemo.h"
#include "tests/optionpages/OptionPageFixture.h"
#include "tests/support/LosingLink.h"

namespace {

using platform::MsgResult;

// Runs the positioner page against a simulated actuator and compares three things: the texts and
// controls the page shows, the requests it sent, and the registers left in the card. The requests
// appear as "function:byte6", where byte 6 is the register. The function's high digit is the
// channel: 31 and 33 read and write a register on channel 3, 51 and 53 do the same on channel 5.
class TrevolantPage : public OptionPageFixture {
protected:
    // The expected texts have a decimal point, as in "2.5%". The C locale as default keeps the
    // machine's own locale from putting a comma there.
    void SetUp() override {
        OptionPageFixture::SetUp();
        QLocale::setDefault(QLocale::c());
    }
    // Returns the page after a successful start: card fitted, page open, one Get done. The boxes
    // and the request log are emptied last, so a test sees only what its own actions cause. A
    // register changed after this call reaches the page's settings only through another Get.
    frmTrevolant* openWithCard(int channel) {
        sim::FitTrevolantCard(sim.model(), channel);
        sim.model().liveOptionCards = false;  // fixed monitor values unless a test moves them
        auto* page = openPage<frmTrevolant>();
        click(page->cmdGetFromZR);
        boxes.messages.clear();
        sim.clearRequestLog();
        return page;
    }
    // Returns a reference into the simulated card, so a test can both check a register and
    // overwrite it behind the page's back.
    std::uint8_t& cardRegister(int channel, int reg) { return sim.model().channel(channel).registers[std::size_t(reg)]; }
    // Each request as "function:byte6".
    QStringList sent() const { return requests(); }
};

// Runs the same Get and Send on both channels, since the function codes are the only part of the
// request list that depends on the channel. The Get's values are checked first, then the controls
// are moved and the Send is compared request by request.
TEST_F(TrevolantPage, GetShowsTheCardAndSendWritesBitsKeepingTheOthers) {
    for (const int channel : {3, 5}) {
        SCOPED_TRACE(channel);
        SetUp();
        frmTrevolant* page = openWithCard(channel);
        EXPECT_EQ(page->lblAlert->text(), QStringLiteral("ZR Data Retrieved Successfully"));
        EXPECT_TRUE(page->optI->isChecked());
        EXPECT_EQ(page->cboRanges->currentText(), QStringLiteral("20 mA range"));
        EXPECT_TRUE(page->optFeedback[0]->isChecked()) << "memory 61 bit 6 set: opening";
        EXPECT_EQ(page->cboSigLoss->currentText(), QStringLiteral("Stay Put on loss of Set-Point Signal"));
        EXPECT_EQ(page->lblLowSet->text(), QStringLiteral("5%"));
        EXPECT_EQ(page->lblHighSet->text(), QStringLiteral("95%"));
        EXPECT_EQ(page->lblDeadband->text(), QStringLiteral("2.5%"));
        EXPECT_EQ(page->lblMIT->text(), QStringLiteral("5 s"));

        // Bits 3-7 of both registers belong to the card: Send must leave them.
        cardRegister(channel, 48) = 0xA0;
        // The low three bits start as code 4 and must end as code 3, so the Send has to clear bit
        // 2 as well as set bits 0 and 1. 0x58 is the part it must carry over: 0x5C becomes 0x5B.
        cardRegister(channel, 49) = 0x58 | 0x04;
        page->optV->setChecked(true);
        page->cboRanges->setCurrentIndex(1);
        page->cboSigLoss->setCurrentIndex(2);  // "Move Valve to Minimum set point position": code 3
        page->optFeedback[1]->setChecked(true);
        page->hsbDeadband->setValue(40);
        // Moves the low set point on the page only. Register 50 must still hold the card's 5 after
        // the Send, because set points are programmed by their own buttons.
        page->hsbLowSet->setValue(30);  // not sent
        EXPECT_EQ(page->lblAlert->text(), language::LangText[316]);
        // The variable still holds the 25 the Get read (2.5%), although the slider already stands
        // at 40.
        EXPECT_EQ(OptionDefs::Settings.TrevolantDeadband, 25) << "the page never writes the variables";
        send(page->cmdSendToZR);
        EXPECT_EQ(boxes.messages.back().text,
                  QStringLiteral("This Operation will update the ZR actuator configuration with these settings, "
                                 "(except Low and High Set Point) - Continue?"));
        EXPECT_EQ(page->lblAlert->text(), QStringLiteral("ZR Settings Updated"));
        const QString p = channel == 5 ? QStringLiteral("5") : QStringLiteral("3");
        // The feedback bit lies in the actuator's memory 61, not in the card, so it is read (A0)
        // and written (C0) between the 10 and 11 requests. Deadband and motion inhibit time follow
        // as whole-register writes without a read before them.
        QStringList want{"10:0", "A0:61", "C0:61", "11:0", p + "3:52", p + "3:53"};
        // Registers 48 and 49 each take three bits, and each bit is its own read and write. On
        // channel 3 that gives 31:48, 33:48 three times and then 31:49, 33:49 three times, twelve
        // requests after the first six.
        for (const int reg : {48, 48, 48, 49, 49, 49}) want << p + "1:" + QString::number(reg) << p + "3:" + QString::number(reg);
        EXPECT_EQ(sent(), want);
        // Bit 0 selects voltage and bits 1 and 2 hold the range, here 1 for 10 V. With the card's
        // own 0xA0 kept, the register ends as 0xA3.
        EXPECT_EQ(cardRegister(channel, 48), 0xA0 | 0x01 | 0x02) << "voltage, 10 V range";
        EXPECT_EQ(cardRegister(channel, 49), 0x58 | 0x03) << "code 3, upper bits kept";
        EXPECT_EQ(cardRegister(channel, 52), 40);
        EXPECT_EQ(cardRegister(channel, 50), 5);
        // Bit 6 of memory 61 was set for opening when the card was read; choosing closing has to
        // clear it.
        EXPECT_EQ(sim.model().ram[61] & 0x40, 0) << "closing";
        EXPECT_TRUE(sim.model().eepromProtected);
        EXPECT_TRUE(page->cmdSendToZR->isEnabled());
    }
}

// A Send cut off in the middle of the feedback write must still issue the closing 11 request, or
// the actuator's EEPROM would stay unprotected. It must then give up without touching the card's
// registers.
TEST_F(TrevolantPage, FailedFeedbackWriteStillProtectsAndStops) {
    // The actuator does not answer the one-byte memory write.
    LosingLink losing{sim};
    // The losing link has to be in place before the page opens and connects. It drops nothing
    // until its condition is set below, so the Get inside openWithCard succeeds.
    CommsLinks::setSerialLinkFactory([&losing] { return &losing; });
    frmTrevolant* page = openWithCard(3);
    // Byte 5 of a frame is the function code. Only the one-byte memory write is lost, so the 10
    // request and the read of memory 61 before it still get through.
    losing.lose = [](const QByteArray& frame) { return std::uint8_t(frame[5]) == 0xC0; };
    send(page->cmdSendToZR);
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("ZR Communtications Error"));
    ASSERT_FALSE(sent().isEmpty());
    EXPECT_EQ(sent().last(), QStringLiteral("11:0")) << "protected again, nothing after it";
    EXPECT_TRUE(sim.model().eepromProtected);
    EXPECT_TRUE(page->cmdSendToZR->isEnabled());
}

// Two ways of writing nothing: the user declines the Send's question, or the page is off line when
// a button is clicked.
TEST_F(TrevolantPage, SendAnsweredNoAndOffLineWriteNothing) {
    frmTrevolant* page = openWithCard(3);
    boxes.answers.push_back(MsgResult::No);
    click(page->cmdSendToZR);
    EXPECT_TRUE(sim.requestLog().isEmpty());
    EXPECT_TRUE(page->cmdGetFromZR->isEnabled());
    // From here the page is off line. Both buttons must refuse with one box apiece, so Set High
    // stops before asking its usual question, and Run leaves the monitor stopped with its caption
    // unchanged.
    CommDef::ConnectMode = 0;
    boxes.messages.clear();
    click(page->cmdSetHigh);
    click(page->cmdRunStop);
    EXPECT_TRUE(sim.requestLog().isEmpty());
    ASSERT_EQ(boxes.messages.size(), 2u);
    EXPECT_EQ(boxes.messages[0].title, QStringLiteral("Not Connected...."));
    EXPECT_EQ(page->cmdRunStop->text(), QStringLiteral("Run"));
}

// A Load that is cancelled is told in a box of text 196; a file that cannot be read is told by
// its reader's one box. Either way the alert line reads text 197 and nothing changes.
TEST_F(TrevolantPage, FailedLoadsSayTheirTextsAndChangeNothing) {
    frmTrevolant* page = openWithCard(3);
    // A copy of the settings as the Get left them, compared at the end to show that neither failed
    // Load altered a value.
    const auto before = OptionDefs::Settings;
    click(page->cmdLoad);  // cancelled
    EXPECT_EQ(boxes.texts(), QStringList{language::LangText[196]});
    EXPECT_EQ(boxes.messages.at(0).title, QStringLiteral("ZR-Kestrix"));
    EXPECT_EQ(page->lblAlert->text(), language::LangText[197]);

    boxes.messages.clear();
    // Nothing creates this file, so the dialog is answered but the read fails. The reader's box
    // names the full path.
    const QString missing = session.env.filePath(QStringLiteral("missing.ucf"));
    boxes.fileAnswers.push_back(missing);
    click(page->cmdLoad);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Failed to load Config File ") + missing + QStringLiteral(" - Error: 53")});
    EXPECT_EQ(page->lblAlert->text(), language::LangText[197]);
    EXPECT_TRUE(OptionDefs::Settings == before);
}

// Print Screen asks with OK and Cancel, Cancel preselected; Cancel prints nothing.
TEST_F(TrevolantPage, PrintScreenAsksWithOkAndCancel) {
    frmTrevolant* page = openWithCard(3);
    // Printing goes to this file in the test, so whether it exists tells whether anything was
    // printed.
    printPath = session.env.filePath(QStringLiteral("page.pdf"));
    boxes.answers.push_back(MsgResult::Cancel);
    click(page->cmdPrintScreen);
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].text, QStringLiteral("Print window to default windows printer?"));
    EXPECT_EQ(boxes.messages[0].title, QStringLiteral("Print Window?"));
    EXPECT_EQ(boxes.messages[0].buttons, platform::MsgButtons::OkCancel);
    EXPECT_EQ(boxes.messages[0].icon, platform::MsgIcon::Question);
    // Buttons are counted from 0, so 1 is the second of OK and Cancel.
    EXPECT_EQ(boxes.messages[0].defaultButton, 1);
    EXPECT_FALSE(QFile::exists(printPath));

    boxes.answers.push_back(MsgResult::Ok);
    click(page->cmdPrintScreen);
    EXPECT_TRUE(QFile::exists(printPath));
}

// Covers the set point buttons: the wording of the question at both ends and in between, the
// single register written, the answer No, and a card that does not take the value.
TEST_F(TrevolantPage, SetNowAsksAboutThePositionAndWritesOneRegister) {
    frmTrevolant* page = openWithCard(5);
    // A row gives the button, its slider, the value to set, the position the question must name,
    // and the one write expected. "53:51=100" is function 53, register 51, value 100. Only the
    // ends 0 and 100 have words of their own; 42 is shown as a percentage.
    const struct {
        QPushButton* frmTrevolant::*button;
        QScrollBar* frmTrevolant::*slider;
        int value;
        const char* position;
        const char* write;
    } cases[] = {
        {&frmTrevolant::cmdSetHigh, &frmTrevolant::hsbHighSet, 100, "'Fully Open'", "53:51=100"},
        {&frmTrevolant::cmdSetLow, &frmTrevolant::hsbLowSet, 0, "'Fully Closed'", "53:50=0"},
        {&frmTrevolant::cmdSetHigh, &frmTrevolant::hsbHighSet, 42, "'42% Open'", "53:51=42"},
    };
    for (const auto& c : cases) {
        sim.clearRequestLog();
        boxes.messages.clear();
        (page->*c.slider)->setValue(c.value);
        send(page->*c.button);
        ASSERT_EQ(boxes.messages.size(), 1u);
        EXPECT_TRUE(boxes.messages[0].text.contains(QLatin1String(c.position))) << c.position;
        EXPECT_TRUE(boxes.messages[0].text.endsWith(QLatin1String("\r\n\r\nAre you sure you want to do this?")));
        // Exactly one write is expected, which also proves that the other set point is not sent
        // along.
        EXPECT_EQ(pokes(), QStringList{QString::fromLatin1(c.write)});
        EXPECT_EQ(page->lblAlert->text(), QStringLiteral("Set Point Updated"));
    }
    // No: the page comes back enabled and nothing is written.
    sim.clearRequestLog();
    boxes.answers.push_back(MsgResult::No);
    click(page->cmdSetLow);
    EXPECT_TRUE(sim.requestLog().isEmpty());
    EXPECT_TRUE(page->cmdSetLow->isEnabled());
    EXPECT_EQ(boxes.messages.back().title, QStringLiteral("Program New Trevolant Low-Point?"));
    // A card that does not take it: the numbered box and the time-out text.
    sim.model().channel5.fixedRegisters = {50};
    boxes.messages.clear();
    // Register 50 still holds the 0 written by the second case above, so 12 is a real change that
    // the card fails to take.
    page->hsbLowSet->setValue(12);
    send(page->cmdSetLow);
    // The first box is the question, the second the error.
    ASSERT_EQ(boxes.messages.size(), 2u);
    EXPECT_EQ(boxes.messages[1].text,
              QStringLiteral("No response from ZR recieved - check communications link (Error 76240)"));
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("ZR Communtications Timeout"));
    EXPECT_TRUE(page->cmdSetLow->isEnabled());
}

// Gives the page register values its controls have no place for. A refused value must not leave an
// older one on show as if it were the card's, and the alert line must say what was left out.
TEST_F(TrevolantPage, FillRefusesWhatItsControlsCannotShow) {
    sim::FitTrevolantCard(sim.model(), 3);
    // 7 is bit 0 for voltage plus 3 in the two range bits, which is why the alert line reports the
    // range as "read 3".
    cardRegister(3, 48) = 7;   // voltage with both range bits
    cardRegister(3, 51) = 120;  // high set point above 100
    cardRegister(3, 49) = 6;   // no item: "Feature Inhibit"
    auto* page = openPage<frmTrevolant>();
    // Puts a value on the slider before the Get, so that a fill which merely skipped the refused
    // 120 would be caught still showing 77.
    page->hsbHighSet->setValue(77);
    click(page->cmdGetFromZR);
    EXPECT_TRUE(page->optV->isChecked());
    EXPECT_EQ(page->cboRanges->currentIndex(), -1) << "no range chosen: none is the card's";
    EXPECT_EQ(page->lblHighSet->text(), QString()) << "not the 77 shown before";
    EXPECT_EQ(page->hsbHighSet->value(), 100) << "as the page opened";
    // An unknown signal loss code falls back to the first item instead of being refused, so it
    // adds nothing to the alert line's list.
    EXPECT_EQ(page->cboSigLoss->currentIndex(), 0);
    // Two values are refused, the range and then the high set point. The later error text replaces
    // the earlier one, while the list after it names both.
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("Error: Hi set point > 100 - not shown from ZR: "
                                                     "Input range (read 3), High Set Point (read 120)"))
        << "the last refusal outlives the Get, with each value left out, what was read and where";
    EXPECT_TRUE(page->cmdGetFromZR->isEnabled());
}

// An erased card refuses every check: the alert line keeps the last check's text and names each
// value left out once, short enough for the status line to show whole.
TEST_F(TrevolantPage, AnErasedCardsFillNamesEachValueLeftOutOnce) {
    sim::FitTrevolantCard(sim.model(), 3);
    // With 0xFF throughout, the range reads 3 and the other numbers 255. Register 49 is erased too
    // but is missing from the expected list, as its code is never refused. The motion inhibit time
    // is checked last, so its text heads the line.
    for (int reg = 48; reg <= 53; ++reg) cardRegister(3, reg) = 0xFF;
    auto* page = openPage<frmTrevolant>();
    click(page->cmdGetFromZR);
    EXPECT_EQ(page->lblAlert->text(),
              QStringLiteral("Error: Motion Inhibit > 99 s - not shown from ZR: Input range (read 3), Low Set Point (read 255), "
                             "High Set Point (read 255), Deadband (read 255), Motion Inhibit Time (read 255)"));
}

// Each value the fill refuses puts its error text in the alert line, and the Get or the Load
// that ran the fill leaves it there: the values left out may follow it, a success text never
// takes its place.
TEST_F(TrevolantPage, AFillsErrorTextStaysAfterItsGetAndLoad) {
    // A row spoils a single register, so the error text and the one value left out belong
    // together. The deadband is held in tenths of a percent: 100 means 10.0%, the first value
    // above the 9.9% limit.
    const struct {
        int reg;
        std::uint8_t value;
        const char* error;
        const char* leftOut;
    } rows[] = {
        {48, 7, "Error: Invalid Trevolant Input Range", "Input range (read 3)"},
        {50, 150, "Error: Lo set point > 100", "Low Set Point (read 150)"},
        {51, 120, "Error: Hi set point > 100", "High Set Point (read 120)"},
        {52, 100, "Error: Deadband > 9.9%", "Deadband (read 100)"},
        {53, 200, "Error: Motion Inhibit > 99 s", "Motion Inhibit Time (read 200)"},
    };
    const QString path = session.env.filePath(QStringLiteral("positioner.ucf"));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.error);
        SetUp();
        frmTrevolant* page = openWithCard(3);
        // The page has already read a good card, so this value is refused by the second Get, after
        // a fill that succeeded.
        cardRegister(3, row.reg) = row.value;
        const QString error = QLatin1String(row.error);
        click(page->cmdGetFromZR);
        EXPECT_EQ(page->lblAlert->text(), error + QStringLiteral(" - not shown from ZR: ") + QLatin1String(row.leftOut));

        // The file has to carry the refused value itself, not what the emptied control shows,
        // because the Load must report the same "read" number as the Get did. Only the words
        // naming the source differ.
        boxes.fileAnswers.push_back(path);
        click(page->cmdSave);
        boxes.fileAnswers.push_back(path);
        click(page->cmdLoad);
        EXPECT_EQ(page->lblAlert->text(),
                  error + QStringLiteral(" - not shown from the file positioner.ucf: ") + QLatin1String(row.leftOut));
        TearDown();
    }
}

// The value of a saved file's TREVOLANT_3 line: registers 48 to 53 in hex ("(none)" without one).
QString trevolantLineValue(const QString& path) {
    // Returns a readable text instead of failing when the file or the line is absent, so the
    // caller's comparison shows which of the two happened. The name and its tab take 12
    // characters, which mid(12) skips; trimmed() removes a carriage return left by splitting at
    // the newline.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("(no file)");
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith("TREVOLANT_3\t")) return QString::fromLatin1(line.mid(12).trimmed());
    return QStringLiteral("(none)");
}

// Save files what the page shows: the choices just sent, and a deadband moved since and not sent.
// The card as read: current, 20 mA (48 = 04), stay put (49 = 05), 5 %, 95 %, 2.5 % and 5 s.
TEST_F(TrevolantPage, SaveFilesWhatThePageShowsSentOrNot) {
    // Saves twice, once when page and card agree and once after the deadband has moved without a
    // Send. The second file must follow the page, not the card.
    frmTrevolant* page = openWithCard(3);
    page->optV->setChecked(true);
    page->cboRanges->setCurrentIndex(1);
    page->optFeedback[0]->setChecked(true);
    page->hsbDeadband->setValue(27);
    send(page->cmdSendToZR);
    ASSERT_EQ(page->lblAlert->text(), QStringLiteral("ZR Settings Updated"));

    const QString path = session.env.filePath(QStringLiteral("positioner.ucf"));
    // Drops the Send's question, so that the last check covers only the two Saves, which must show
    // no box.
    boxes.messages.clear();
    boxes.fileAnswers.push_back(path);
    click(page->cmdSave);
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("File Saved"));
    // Byte by byte: 03 is voltage with range 1, 05 is stay put, 05 and 5F are the set points 5 and
    // 95, 1B is the deadband 27 and 05 the 5 seconds. The feedback direction is not among them, as
    // it is no card register.
    EXPECT_EQ(trevolantLineValue(path), QStringLiteral("0305055F1B05")) << "voltage, 10 V and 2.7 % as sent";

    page->hsbDeadband->setValue(30);
    boxes.fileAnswers.push_back(path);
    click(page->cmdSave);
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("File Saved"));
    // Only the fifth byte differs from the first file: 1E is 30.
    EXPECT_EQ(trevolantLineValue(path), QStringLiteral("0305055F1E05")) << "the deadband of 3.0 % shown, not sent";
    EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join(QStringLiteral(" | ")).toStdString();
}

// No Get is run here, so what comes back on the second page can only be what the first one left
// behind when it was unloaded. The first checks fix the opening values, so that the later ones
// cannot pass by default.
TEST_F(TrevolantPage, ReloadedPageComesBackWithItsValues) {
    auto* page = openPage<frmTrevolant>();
    EXPECT_TRUE(page->optI->isChecked());
    EXPECT_EQ(page->cboRanges->currentText(), QStringLiteral("5 mA range"));
    EXPECT_EQ(page->lblHighSet->text(), QStringLiteral("Closed"));
    EXPECT_TRUE(page->optFeedback[1]->isChecked());
    EXPECT_FALSE(page->fraProportional->isVisibleTo(page));
    page->optV->setChecked(true);
    page->cboRanges->setCurrentIndex(1);
    page->hsbHighSet->setValue(80);
    page->hsbMIT->setValue(9);
    page->cboSigLoss->setCurrentIndex(3);
    page->optFeedback[0]->setChecked(true);
    SessionState::UnloadingPages = true;  // a log-out unloads it
    page->close();
    // Qt deletes a deleteLater object from the event loop, which does not run here. Sending these
    // events by hand destroys the old page before the new one opens; the old pointer must not be
    // used after this line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    page = openPage<frmTrevolant>();
    EXPECT_TRUE(page->optV->isChecked());
    EXPECT_EQ(page->cboRanges->currentText(), QStringLiteral("10 V range"));
    EXPECT_EQ(page->hsbHighSet->value(), 80);
    EXPECT_EQ(page->lblMIT->text(), QStringLiteral("9 s"));
    EXPECT_EQ(page->cboSigLoss->currentIndex(), 3);
    EXPECT_TRUE(page->optFeedback[0]->isChecked());
    // Text 316 is the notice a user's change raises, as in the Send test. Filling the controls
    // from remembered values moves them too, but must not count as a change.
    EXPECT_NE(page->lblAlert->text(), language::LangText[316]) << "the restore raises no notice";
    // The flag is shared by the whole program, so it is put back for the tests that follow. The
    // checks above are EXPECTs, which do not leave the test early, so this line is reached even
    // when one fails.
    SessionState::UnloadingPages = false;
}

// --- Monitor ---

TEST_F(TrevolantPage, MonitorReadsEightRegistersAndShowsBarsAndStatus) {
    // Calls the timer's handler directly, so that a poll happens exactly when the test wants one
    // and no time is spent waiting for the 500 ms interval.
    frmTrevolant* page = openWithCard(5);
    cardRegister(5, 96) = 0x40 | 0x02 | 0x10;  // request open, inhibit active, lost-low
    cardRegister(5, 66) = 0x01;
    EXPECT_EQ(page->tmrMonitorLoop->interval(), 500);
    page->tmrMonitorLoop_Timer();
    EXPECT_TRUE(sim.requestLog().isEmpty()) << "no poll while stopped";

    click(page->cmdRunStop);
    EXPECT_EQ(page->cmdRunStop->text(), QStringLiteral("Stop"));
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("Monitoring Trevolant Status"));
    // While the monitor runs, the commands that would use the link beside it are locked, and so is
    // the way back to the main menu. Run/Stop has to stay usable, or the monitor could not be
    // ended.
    for (QWidget* w : std::initializer_list<QWidget*>{page->cmdGetFromZR, page->cmdSendToZR, page->cmdSetLow,
                                                      page->fraCalibrate, page->imgMainMenu})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(page->cmdRunStop->isEnabled());
    EXPECT_TRUE(page->cmdLoad->isEnabled());

    page->tmrMonitorLoop_Timer();
    // The order is part of the check: two reads with function 51, then six with function 52.
    EXPECT_EQ(sent(), QStringList({"51:96", "51:66", "52:49", "52:52", "52:26", "52:28", "52:42", "52:36"}));
    EXPECT_EQ(page->lblProcDmd->text(), QStringLiteral("50.0%"));
    EXPECT_EQ(page->lblProcFb->text(), QStringLiteral("47.5%"));
    // The error is feedback minus demand, 47.5 - 50.0, so a valve short of its demand shows a
    // negative value.
    EXPECT_EQ(page->lblProcErr->text(), QStringLiteral("-2.5%"));
    // At 50.0% the bar must fill half of its full width; one pixel is allowed for rounding.
    EXPECT_NEAR(page->shpPosit[4]->width(), page->shpPosit[5]->width() / 2.0, 1.0);
    EXPECT_EQ(page->lblStatOpMode->text(), QStringLiteral("Auto"));
    EXPECT_EQ(page->lblStatMIT->text(), QStringLiteral("Active"));
    EXPECT_EQ(page->lblStatInput->text(), QStringLiteral("Lost - Low"));
    EXPECT_EQ(page->lblStatReq->text(), QStringLiteral("Open"));
    EXPECT_EQ(page->lblPosDmd->text(), QStringLiteral("50.0%")) << "the hidden group is filled all the same";
    EXPECT_FALSE(page->lblPosDmd->isVisibleTo(page));

    click(page->cmdRunStop);
    EXPECT_EQ(page->cmdRunStop->text(), QStringLiteral("Run"));
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("Monitoring Stopped"));
    EXPECT_TRUE(page->cmdGetFromZR->isEnabled());
    EXPECT_FALSE(page->Busy());
}

// Register 42 is the seventh of the eight reads, so six replies have already arrived when the poll
// fails. None of them may be shown: the demand still reads "?". The monitor is then stopped, and a
// later tick sends nothing.
TEST_F(TrevolantPage, MonitorStopsAtAFailedReadBeforeItsBox) {
    frmTrevolant* page = openWithCard(3);
    sim.model().channel3.silentRegisters = {42};
    click(page->cmdRunStop);
    page->tmrMonitorLoop_Timer();
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].text, QStringLiteral("Error in ZR retrieved data"));
    EXPECT_EQ(page->cmdRunStop->text(), QStringLiteral("Run"));
    EXPECT_FALSE(page->Busy());
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("Monitoring Stopped"));
    EXPECT_EQ(page->lblProcDmd->text(), QStringLiteral("?")) << "nothing shown of the failed poll";
    sim.clearRequestLog();
    page->tmrMonitorLoop_Timer();
    EXPECT_TRUE(sim.requestLog().isEmpty());
}

// Stop then Run while a poll waits for a reply: the ticks that arrive meanwhile start no second
// poll beside it.
TEST_F(TrevolantPage, StopAndRunDuringAPollStartNoSecondPoll) {
    frmTrevolant* page = openWithCard(3);
    click(page->cmdRunStop);
    int requestsSeen = 0;
    // The hook runs inside the poll, at the moment a request is written. On the third request it
    // plays a user clicking Stop and Run followed by two ticks. The counter goes on past 3, so
    // this happens once.
    pageLink.atWrite = [&] {
        if (++requestsSeen != 3) return;
        page->cmdRunStop_Click();  // Stop
        page->cmdRunStop_Click();  // Run
        page->tmrMonitorLoop_Timer();
        page->tmrMonitorLoop_Timer();
    };
    page->tmrMonitorLoop_Timer();
    // The hook refers to local variables of this test, so it is removed before they go out of
    // scope.
    pageLink.atWrite = {};
    // Eight requests are one complete poll: the running one went on to its end, and the two ticks
    // inside it added none.
    EXPECT_EQ(sent().size(), 8) << sent().join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(page->MonitorBusy());
    EXPECT_EQ(page->cmdRunStop->text(), QStringLiteral("Stop"));
    page->tmrMonitorLoop_Timer();
    EXPECT_EQ(sent().size(), 16) << "the next tick polls again";
}

TEST_F(TrevolantPage, LiveCardFeedbackTravelsTowardsTheDemand) {
    frmTrevolant* page = openWithCard(3);
    // Undoes the freeze set by openWithCard, so that the simulated feedback moves from one poll to
    // the next.
    sim.model().liveOptionCards = true;
    click(page->cmdRunStop);
    page->tmrMonitorLoop_Timer();
    // The feedback starts at 47.5% and gains 1.5 by the first poll. Only 1.0 is then left to the
    // demand of 50.0%, and the second poll must show it exactly there, not past it at 50.5%.
    EXPECT_EQ(page->lblProcFb->text(), QStringLiteral("49.0%"));
    page->tmrMonitorLoop_Timer();
    EXPECT_EQ(page->lblProcFb->text(), QStringLiteral("50.0%"));
    EXPECT_EQ(page->lblProcErr->text(), QStringLiteral("0.0%"));
}

}  // namespace
