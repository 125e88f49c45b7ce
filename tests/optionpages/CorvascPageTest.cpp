// The two-wire network card page against the simulated actuator: Get and Send with the exact
// writes and the read-back, a card that keeps its network settings, the stop at the first
// unechoed write, the fill's range boxes, the address boxes, the one-time baud warning, and the
// monitor: its requests, lamps and bars, its stop at a failed read and its window.
#include <QCheckBox>
#include <QTimer>

#include "app/common/PageOpenFlags.h"
#include "app/common/NumberEntry.h"
#include "app/common/UtilityFuncs.h"
#include "app/links/NumberBox.h"
#include "app/pages/options/frmCorvasc.h"
#include "app/pages/options/frmCorvascMonitor.h"
#include "sim/OptionCardDemo.h"
#include "tests/optionpages/OptionPageFixture.h"

namespace {

// Compared character for character with the box that a failed send and a failed monitor read both
// raise, so its spelling must match the page's text exactly.
const QString kTimeoutBox = QStringLiteral("No response from ZR recieved - check communications link (Error 51122)");

// Builds on OptionPageFixture, which supplies the simulator, the recorded message boxes and the
// page opening. Tests with a case loop call SetUp and TearDown themselves in each pass, on top of
// the calls googletest makes around the test body, so both must stand being run twice in a row.
class CorvascPage : public OptionPageFixture {
protected:
    // After the base set-up, no option parameter has a value, none is left unanswered and the live
    // card is off. Parameters therefore hold just what a test or the card fitting puts there.
    void SetUp() override {
        OptionPageFixture::SetUp();
        sim.model().optionParameters.clear();
        sim.model().silentParameters.clear();
        sim.model().liveOptionCards = false;
        // The labels are compared as text such as "20.0%", so the decimal sign must not follow the
        // locale of the machine running the tests.
        QLocale::setDefault(QLocale::c());
    }
    // Fits the card before the page opens, then clicks Get, so that the controls and
    // OptionDefs::Settings start from the card's values (address 12, low set point 10, travel time
    // 60 s). The boxes recorded so far are dropped, which lets a test count its own from zero.
    frmCorvasc* openWithCard(int channel) {
        sim::FitCorvascCard(sim.model(), channel);
        auto* page = openPage<frmCorvasc>();
        click(page->cmdGetCorvascFromZR);
        boxes.messages.clear();
        return page;
    }
    // Returns a reference into the simulated card, so a test can overwrite a register behind the
    // page's back as well as read it.
    std::uint8_t& cardRegister(int channel, int reg) { return sim.model().channel(channel).registers[std::size_t(reg)]; }
    // The option parameter reads (0x3C) as "parameter=value sent".
    QStringList parameterReads() const {
        QStringList out;
        for (const QByteArray& r : sim.requestLog()) {
            // Other traffic is skipped by length and by the function byte at index 5. The casts to
            // an unsigned byte matter for data above 0x7F, which a signed char would turn negative
            // in the shifts below.
            if (r.size() != 11 || std::uint8_t(r[5]) != 0x3C) continue;
            // Both numbers come high byte first, the parameter printed in hex and the value in
            // decimal: bytes 05 01 00 FF give "501=255".
            out << QStringLiteral("%1=%2")
                       .arg((std::uint8_t(r[6]) << 8) | std::uint8_t(r[7]), 0, 16)
                       .arg((std::uint8_t(r[8]) << 8) | std::uint8_t(r[9]));
        }
        return out;
    }
};

// Runs the whole exchange once per option channel, because the channel decides the function codes:
// 0x33 writes and 0x32 reads for channel 3, 0x53 and 0x52 for channel 5.
TEST_F(CorvascPage, GetShowsTheCardAndSendWritesFifteenRegistersThenReadsBack) {
    for (const int channel : {3, 5}) {
        SCOPED_TRACE(channel);
        // A fresh fixture for each channel, so that the second pass inherits neither the first
        // card nor its settings.
        SetUp();
        frmCorvasc* page = openWithCard(channel);
        EXPECT_EQ(page->lblAlert->text(), QStringLiteral("ZR Data Retrieved Successfully"));
        EXPECT_EQ(page->txtCorAddDec->text(), QStringLiteral(" 12"));
        EXPECT_EQ(page->txtCorAddHex->text(), QStringLiteral("0C"));
        EXPECT_EQ(page->cbBaudPri->currentText(), QStringLiteral("1200"));
        EXPECT_EQ(page->lblPosDev->text(), QStringLiteral("20.0%"));
        EXPECT_EQ(page->lblPVMTT->text(), QStringLiteral("60s"));
        EXPECT_EQ(page->lblTorUptime->text(), QStringLiteral("10min"));

        page->hsbPosDev->setValue(3);     // inhibit: stores 0
        page->hsbPVMTT->setValue(1000);   // 0x03, 0xE8
        page->hsbPLowSet->setValue(20);
        // The slider already stands at 20 while the variable still holds the 10 that Get loaded.
        // Code that reads Settings between a slider move and a Send sees the old value.
        EXPECT_EQ(OptionDefs::Settings.CorvascLowSetPoint, 10) << "the sliders store only when sent";
        EXPECT_EQ(page->lblAlert->text(), language::LangText[316]);
        // Drops the requests of the earlier Get, leaving just the Send and its read-back in the
        // log.
        sim.clearRequestLog();
        click(page->cmdSendCorvascToZR);
        EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join('|').toStdString();
        EXPECT_EQ(page->lblAlert->text(), QStringLiteral("ZR Data Sent Successfully"));
        const char* poke = channel == 5 ? "53" : "33";
        const auto& regs = sim.model().channel(channel).registers;
        // The expected values are taken from the card after the send, so this comparison mainly
        // fixes the register order and the function code. The separate register checks below pin
        // the values themselves.
        EXPECT_EQ(pokes(), expectedPokes(poke, {50, 51, 52, 53, 54, 55, 56, 67, 68, 112, 113, 117, 118, 158, 159},
                                         [&](int r) { return regs[std::size_t(r)]; }));
        EXPECT_EQ(requests().last(), QString::fromLatin1(channel == 5 ? "52:53" : "32:53")) << "the read-back";
        EXPECT_EQ(regs[50], 20);
        EXPECT_EQ(regs[112], 0);
        EXPECT_EQ(regs[158], 0x03);
        EXPECT_EQ(regs[159], 0xE8);
        EXPECT_TRUE(page->cmdGetCorvascFromZR->isEnabled());
        EXPECT_FALSE(page->Busy());
        TearDown();
    }
}

// Covers two ways a command can come to nothing: a register that does not answer during Get, and a
// page with no connection at all.
TEST_F(CorvascPage, GetFailingKeepsThePageAndOffLineCommandsDoNothing) {
    frmCorvasc* page = openWithCard(3);
    // 33 differs from the card's 10, so a fill after the failed Get would show up as a changed
    // slider.
    page->hsbPLowSet->setValue(33);
    sim.model().channel3.silentRegisters = {53};
    click(page->cmdGetCorvascFromZR);
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("ZR Data Retrieval FAILED!"));
    EXPECT_EQ(page->hsbPLowSet->value(), 33) << "not refilled";
    EXPECT_TRUE(page->cmdGetCorvascFromZR->isEnabled());
    EXPECT_FALSE(page->Busy());

    // Mode 0 is the unconnected state. Each of the three commands must then show one box and leave
    // the status line, the button caption and the link untouched.
    CommDef::ConnectMode = 0;
    page->lblAlert->setText(QStringLiteral("before"));
    sim.clearRequestLog();
    for (QPushButton* b : {page->cmdGetCorvascFromZR, page->cmdSendCorvascToZR, page->cmdRunStop}) {
        boxes.messages.clear();
        click(b);
        ASSERT_EQ(boxes.messages.size(), 1u);
        EXPECT_EQ(boxes.messages[0].title, QStringLiteral("Not Connected...."));
    }
    // The caption would read "Stop" if the monitor had started in spite of the missing connection.
    EXPECT_EQ(page->cmdRunStop->text(), QStringLiteral("Run"));
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("before"));
    EXPECT_TRUE(sim.requestLog().isEmpty());
}

// The send goes register by register and checks each echo. Register 56 is seventh in the order 50
// to 56, so the eight registers from 67 on must stay unwritten and the closing read must not
// happen.
TEST_F(CorvascPage, SeventhWriteFailingStopsBeforeTheRestAndTheReadBack) {
    frmCorvasc* page = openWithCard(3);
    // A fixed register keeps its old value whatever is written. The echo fails only if the page
    // sends something different, hence the changed input selection on the next line.
    sim.model().channel3.fixedRegisters = {56};
    page->cbAuxInput[0]->setCurrentIndex(0);  // 56 would change
    sim.clearRequestLog();
    click(page->cmdSendCorvascToZR);
    QStringList sent;
    // Cuts each entry at the equals sign, so "33:50=10" becomes "33:50" and the check covers which
    // registers were written, not their values.
    for (const QString& p : pokes()) sent << p.section('=', 0, 0);
    EXPECT_EQ(sent, QStringList({"33:50", "33:51", "33:52", "33:53", "33:54", "33:55", "33:56"}));
    EXPECT_FALSE(requests().contains(QStringLiteral("32:53"))) << "no read-back";
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].text, kTimeoutBox);
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("ZR Communtications Timeout"));
    // A failed send has to give the buttons back and clear the busy state, or the user could not
    // try again.
    EXPECT_TRUE(page->cmdSendCorvascToZR->isEnabled());
    EXPECT_FALSE(page->Busy());
}

// The card takes every write but keeps its network settings: the read-back shows them, and the
// page adopts them with a warning.
TEST_F(CorvascPage, CardThatKeepsItsAddressIsShownWithAWarning) {
    // Baud code 3 is one the list can show, so the list goes back to 1200. Code 7 is refused by
    // the fill, which adds a box ahead of the warning and leaves the list on the 2400 picked at
    // index 4, although the stored code still becomes 7.
    const struct {
        std::uint8_t keptBaud;
        const char* baudText;
        std::vector<const char*> boxes;
    } cases[] = {
        {3, "1200", {"Warning - network settings were not updated"}},
        {7, "2400", {"Error 2235 - Invalid Baud Rate", "Warning - network settings were not updated"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.keptBaud));
        SetUp();
        frmCorvasc* page = openWithCard(3);
        page->txtCorAddDec->setText(QStringLiteral("100"));
        page->cbBaudPri->setCurrentIndex(4);
        // Runs at each write and puts back registers 54 and 55. The write of 54 still echoes 100,
        // because the hook resets it only when the write of 55 arrives, and 55 is reset in turn at
        // the write of 56. The send therefore completes, and just the read-back sees the kept
        // values.
        pageLink.atWrite = [&] {
            cardRegister(3, 54) = 12;  // whatever was written before this request
            cardRegister(3, 55) = c.keptBaud;
        };
        click(page->cmdSendCorvascToZR);
        // The hook refers to this pass's case and must be gone before the next pass starts.
        pageLink.atWrite = nullptr;
        EXPECT_EQ(pokes().size(), 15);
        ASSERT_EQ(boxes.messages.size(), c.boxes.size()) << boxes.texts().join('|').toStdString();
        for (std::size_t i = 0; i < c.boxes.size(); ++i)
            EXPECT_TRUE(boxes.messages[i].text.startsWith(QLatin1String(c.boxes[i]))) << boxes.messages[i].text.toStdString();
        EXPECT_EQ(page->txtCorAddDec->text(), QStringLiteral(" 12"));
        EXPECT_EQ(page->txtCorAddHex->text(), QStringLiteral("0C"));
        EXPECT_EQ(page->cbBaudPri->currentText(), QString::fromLatin1(c.baudText));
        // The page's variables follow the card and not the 100 typed into the box, so a later Send
        // or Save works with the address the card really has.
        EXPECT_EQ(OptionDefs::Settings.CorvascAddress, 12);
        EXPECT_EQ(OptionDefs::Settings.CorvascBaudCode, c.keptBaud);
        EXPECT_EQ(page->lblAlert->text(), QStringLiteral("ZR Data Sent Successfully"));
        TearDown();
    }
}

TEST_F(CorvascPage, FillRefusesValuesItsControlsCannotShow) {
    // Each case spoils one variable and names, through a pointer to member, the slider that must
    // not move. The two travel times are refused for different reasons and draw different boxes,
    // so both are needed.
    const struct {
        std::function<void(OptionCardSettings&)> set;
        const char* box;
        QScrollBar* frmCorvasc::*slider;
        int kept;
    } cases[] = {
        {[](auto& s) { s.CorvascMotionInhibit = 1; }, "Error 2233 - Invalid Motion Inhibit Time (< 2s or > 99 s)",
         &frmCorvasc::hsbPMIT, 5},
        {[](auto& s) { s.CorvascTravelTimeBytes = {0x00, 0x04}; }, "Error 22394 - Invalid Valve Travel Timer value: ",
         &frmCorvasc::hsbPVMTT, 60},
        {[](auto& s) { s.CorvascTravelTimeBytes = {0xE9, 0x03}; }, "Error 2236 - Invalid Valve Travel Time (>1000s)",
         &frmCorvasc::hsbPVMTT, 60},
        {[](auto& s) { s.CorvascLowSetPoint = 101; }, "Error 2231 - Invalid Lower Set Point (> 100%)",
         &frmCorvasc::hsbPLowSet, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        SetUp();
        frmCorvasc* page = openWithCard(3);
        // The variable is changed directly and the fill called by hand, since a Get would read the
        // card again and overwrite the bad value.
        c.set(OptionDefs::Settings);
        page->ShowCorvascSettings();
        ASSERT_EQ(boxes.messages.size(), 1u) << boxes.texts().join('|').toStdString();
        EXPECT_EQ(boxes.messages[0].text, QString::fromLatin1(c.box));
        // The kept numbers are those Get had shown before: 5 for the inhibit time, 60 for the
        // travel time and 10 for the low set point.
        EXPECT_EQ((page->*c.slider)->value(), c.kept) << "the control keeps what it showed";
        TearDown();
    }
    // A motion inhibit time of 150 is shown without a box.
    SetUp();
    frmCorvasc* page = openWithCard(3);
    OptionDefs::Settings.CorvascMotionInhibit = 150;
    page->ShowCorvascSettings();
    EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join('|').toStdString();
    EXPECT_EQ(page->lblPMIT->text(), QStringLiteral("150s"));
}

// An address box takes 0-240 and nothing else. Any other text stays as typed, changes no
// address, and stops Send with a message naming the box before anything is written: "abc" was
// once 0, "300" 44 and "10^23" 127, all silently sent.
TEST_F(CorvascPage, AddressBoxesTakeOnlyAnAddressAndSendRefusesAnyOtherText) {
    frmCorvasc* page = openWithCard(3);
    // The limits are tried from both sides: decimal 240 is taken and 241 refused, and hex F1 is
    // that same 241. A case with -1 goes on to the Send check, the others stop after the address
    // checks.
    const struct {
        QLineEdit* frmCorvasc::*box;
        const char* typed;
        int address;  // -1: refused, the address stays 100
    } cases[] = {
        {&frmCorvasc::txtCorAddDec, "241", -1},  {&frmCorvasc::txtCorAddDec, "0", 0},
        {&frmCorvasc::txtCorAddDec, "300", -1},  {&frmCorvasc::txtCorAddDec, "abc", -1},
        {&frmCorvasc::txtCorAddDec, "", -1},     {&frmCorvasc::txtCorAddDec, "10^23", -1},
        {&frmCorvasc::txtCorAddDec, "12.5", -1}, {&frmCorvasc::txtCorAddHex, "F1", -1},
        {&frmCorvasc::txtCorAddHex, "zz", -1},   {&frmCorvasc::txtCorAddHex, "0C", 12},
        {&frmCorvasc::txtCorAddDec, "240", 240},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Returns both boxes to a known address, which also replaces any refused text left by the
        // previous case. Text set by the program is taken at once, unlike typed keys, so the
        // address can be checked on the next line.
        page->txtCorAddDec->setText(QStringLiteral("100"));
        ASSERT_EQ(OptionDefs::Settings.CorvascAddress, 100);
        QLineEdit* box = page->*c.box;
        box->setText(QString::fromLatin1(c.typed));
        // An accepted address must reach the variable, the up-down control and the hex box
        // together. For 240 the hex box shows F0.
        if (c.address >= 0) {
            EXPECT_EQ(OptionDefs::Settings.CorvascAddress, c.address);
            EXPECT_EQ(page->udnCorAdd->value(), c.address);
            EXPECT_EQ(page->txtCorAddHex->text(), UtilityFuncs::FormatHexByte(std::uint8_t(c.address)));
            continue;
        }
        EXPECT_EQ(box->text(), QLatin1String(c.typed)) << "kept to be corrected";
        EXPECT_EQ(OptionDefs::Settings.CorvascAddress, 100);
        boxes.messages.clear();
        // The queued Yes makes sure that a refusal, and not an unanswered question, is what keeps
        // the registers unwritten.
        boxes.answers.push_back(platform::MsgResult::Yes);
        click(page->cmdSendCorvascToZR);
        ASSERT_EQ(boxes.messages.size(), 1u) << boxes.texts().join('|').toStdString();
        // The expected message is built from the rule attached to the box itself, so it follows
        // the rule's name and range. The box must have such a rule, as the result is dereferenced.
        EXPECT_EQ(boxes.messages[0].text, NumberEntry::RefusalText(QString::fromLatin1(c.typed), *NumberBox::RuleOf(box)));
        EXPECT_TRUE(pokes().isEmpty()) << "nothing written";
        // The refusal may leave the Yes in the queue, where the next case's boxes would pick it
        // up.
        boxes.answers.clear();
    }
}

// The address boxes keep the keys typed into them, and take them only once the box is finished.
// Rewritten in their own form as each key came, a typed "F" became "0F" and the "1" typed next
// made "0F1" of the "F1" typed, and a typed "3" became " 3", so "300" showed as " 300": Send
// quoted what nobody typed. Taken as each key came, the "F" of a refused "F1" made the address
// 15, and the "30" of a refused "300" the hex box "1E". A typed address takes the boxes' form
// once its box is left.
TEST_F(CorvascPage, AddressBoxesKeepWhatIsTypedAndSendQuotesIt) {
    frmCorvasc* page = openWithCard(3);
    // A refused entry stays in its own box while the other box keeps address 100, shown as " 100"
    // or 64 in hex. An accepted one rewrites both: 42 becomes " 42" and 2A, and a lone "c" becomes
    // 0C and " 12".
    const struct {
        QLineEdit* frmCorvasc::*box;
        const char* typed;
        const char* refusal;  // Send's message; none when the address is taken
        const char* decimal;  // the boxes once the typed box is left
        const char* hex;
    } cases[] = {
        {&frmCorvasc::txtCorAddHex, "F1",
         "Address (hex): \"F1\" is not valid - enter a number from 00 to F0 (hexadecimal).", " 100", "F1"},
        {&frmCorvasc::txtCorAddDec, "300", "Address: \"300\" is not valid - enter a whole number from 0 to 240.",
         "300", "64"},
        {&frmCorvasc::txtCorAddDec, "42", nullptr, " 42", "2A"},
        {&frmCorvasc::txtCorAddHex, "c", nullptr, " 12", "0C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        page->txtCorAddDec->setText(QStringLiteral("100"));
        QLineEdit* box = page->*c.box;
        box->setFocus();
        // With the old text selected, the first key replaces it. Otherwise the keys would be added
        // to the 100 already there.
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        EXPECT_EQ(box->text(), QLatin1String(c.typed)) << "the keys as typed";
        EXPECT_EQ(OptionDefs::Settings.CorvascAddress, 100) << "nothing taken while typing";
        // Return finishes the box, and from here on the typed text is either taken or refused.
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(page->txtCorAddDec->text(), QLatin1String(c.decimal));
        EXPECT_EQ(page->txtCorAddHex->text(), QLatin1String(c.hex));
        if (!c.refusal) {
            EXPECT_EQ(OptionDefs::Settings.CorvascAddress, page->udnCorAdd->value());
            continue;
        }
        EXPECT_EQ(OptionDefs::Settings.CorvascAddress, 100);
        boxes.messages.clear();
        boxes.answers.push_back(platform::MsgResult::Yes);
        click(page->cmdSendCorvascToZR);
        EXPECT_EQ(boxes.texts(), QStringList{QString::fromLatin1(c.refusal)});
        EXPECT_TRUE(pokes().isEmpty()) << "nothing written";
        boxes.answers.clear();
    }
}

// In Qt, setCurrentIndex does not emit activated, which stands for a choice made by the user. The
// page stores the code and warns on that signal, so its own fills do neither.
TEST_F(CorvascPage, NetworkWarningOnlyAtTheUsersFirstBaudChange) {
    frmCorvasc* page = openWithCard(3);
    page->cbBaudPri->setCurrentIndex(1);  // the page's own selection: stores nothing, no warning
    EXPECT_TRUE(boxes.messages.empty());
    EXPECT_EQ(OptionDefs::Settings.CorvascBaudCode, 3);
    // Two picks and one box in the end show that the warning is not repeated, while each pick is
    // still stored.
    for (const int pick : {2, 4}) {
        page->cbBaudPri->setCurrentIndex(pick);
        emit page->cbBaudPri->activated(pick);
        EXPECT_EQ(OptionDefs::Settings.CorvascBaudCode, pick);
    }
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_TRUE(boxes.messages[0].text.startsWith(QLatin1String("Warning - if changed network settings are sent")));
    EXPECT_EQ(boxes.messages[0].icon, platform::MsgIcon::Exclamation);
}

// Save files the sliders as shown (the Load shows them again); Load ends with "File Loaded"; Print Screen asks its own
// question.
TEST_F(CorvascPage, SaveCollectsTheSlidersLoadShowsThemAndPrintAsksItsQuestion) {
    frmCorvasc* page = openWithCard(3);
    page->hsbPVMTT->setValue(700);
    page->hsbTorUptime->setValue(3);  // inhibit
    const QString path = session.env.filePath(QStringLiteral("corvasc.ucf"));
    // The file dialog takes its answer from this queue, so the path is queued once for Save and
    // again for Load.
    boxes.fileAnswers.push_back(path);
    click(page->cmdSave);
    ASSERT_EQ(page->lblAlert->text(), QStringLiteral("File Saved"));

    // Moves the slider away from the saved value, so that 700 can come back only from the file.
    page->hsbPVMTT->setValue(5);
    boxes.fileAnswers.push_back(path);
    click(page->cmdLoad);
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("File Loaded"));
    EXPECT_EQ(page->hsbPVMTT->value(), 700);
    EXPECT_EQ(page->lblTorUptime->text(), QStringLiteral("Inhibit"));

    boxes.messages.clear();
    // Answering No lets the test read the question without anything being printed.
    boxes.answers.push_back(platform::MsgResult::No);
    click(page->cmdPrintScreen);
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].text, QStringLiteral("Print Corvasc window to default windows printer?"));
}

TEST_F(CorvascPage, MonitorReadsFourParametersEachTickAndShowsLampsAndBars) {
    frmCorvasc* page = openWithCard(3);
    // A reference into the simulator, so values assigned between two ticks are what the next tick
    // reads.
    auto& p = sim.model().optionParameters;
    sim.model().liveOptionCards = false;  // fixed values for exact lamps and bars
    // 0x0401 has bits 0 and 10 set, and 0x8000 below has bit 15. These are the status and alarm
    // lamps expected to read Active further down.
    p[0x200] = 0x0401;
    p[0x300] = 0x8000;
    p[0x400] = 0;
    p[0x501] = 255;
    sim.clearRequestLog();
    click(page->cmdRunStop);
    EXPECT_EQ(page->cmdRunStop->text(), QStringLiteral("Stop"));
    // While the monitor runs, Get and the main menu are locked. The second click on the button
    // must release them.
    EXPECT_FALSE(page->cmdGetCorvascFromZR->isEnabled());
    EXPECT_FALSE(page->imgMainMenu->isEnabled());
    EXPECT_TRUE(page->fraMonitor->isEnabled());
    EXPECT_TRUE(page->tmrMonitorLoop->isActive());
    EXPECT_EQ(page->tmrMonitorLoop->interval(), 500);
    ASSERT_TRUE(page->monitor);
    EXPECT_TRUE(page->monitor->isVisible());
    EXPECT_EQ(page->monitor->pos(), QPoint(0, 0));
    EXPECT_TRUE(page->monitor->OnTop());

    // The ticks are called directly instead of waiting 500 ms for each. The first sends 0 for both
    // positions and reads feedback 0 and demand 255, the second sends those and reads 128, and the
    // third sends 128 and reads 10. The request list below shows this delay of one tick.
    page->tmrMonitorLoop_Timer();
    p[0x400] = 128;
    page->tmrMonitorLoop_Timer();
    p[0x400] = 10;
    page->tmrMonitorLoop_Timer();
    EXPECT_EQ(parameterReads(), QStringList({"200=0", "300=0", "400=0", "501=0", "200=0", "300=0", "400=0", "501=255",
                                             "200=0", "300=0", "400=128", "501=255"}))
        << "the feedback and demand reads carry the values last read";
    const auto* m = page->monitor.data();
    for (int bit = 0; bit < 16; ++bit) {
        EXPECT_EQ(m->lblStatusState[std::size_t(bit)]->text(), QLatin1String(bit == 0 || bit == 10 ? "Active" : "OK")) << bit;
        EXPECT_EQ(m->lblAlarmState[std::size_t(bit)]->text(), QLatin1String(bit == 15 ? "Active" : "OK")) << bit;
    }
    EXPECT_TRUE(m->lblAlarmState[15]->styleSheet().contains(QLatin1String("#ff0000")));
    EXPECT_EQ(page->lblPosDmdRead->text(), QStringLiteral("100.0%"));
    EXPECT_EQ(page->shpPosit[1]->width(), page->shpPosit[2]->width()) << "demand 255 fills the track";
    const QRect cursor = page->shpDmdCursor->geometry(), fill = page->shpPosit[1]->geometry();
    // Positions are whole pixels, so the centre of the cursor may miss the end of the bar by up to
    // one.
    EXPECT_NEAR(cursor.x() + cursor.width() / 2.0, fill.x() + fill.width(), 1.0) << "centred on the fill's end";
    // The feedback last read is 10 on a scale of 255, and 10 / 255 is 3.9%.
    EXPECT_EQ(page->lblPosFb->text(), QStringLiteral("3.9%"));

    click(page->cmdRunStop);
    EXPECT_EQ(page->cmdRunStop->text(), QStringLiteral("Run"));
    EXPECT_FALSE(page->tmrMonitorLoop->isActive());
    EXPECT_FALSE(page->monitor->isVisible()) << "stopping hides the window";
    EXPECT_TRUE(page->cmdGetCorvascFromZR->isEnabled());
    EXPECT_FALSE(page->Busy());
}

// Nothing here assigns parameter values: fitting the card is enough to make the simulated one
// move. Each of the four ticks must show a different feedback text, so the list keeps its length
// when duplicates are removed.
TEST_F(CorvascPage, MonitorOnTheLiveCardMoves) {
    frmCorvasc* page = openWithCard(3);
    click(page->cmdRunStop);
    QStringList seen;
    for (int tick = 0; tick < 4; ++tick) {
        page->tmrMonitorLoop_Timer();
        seen << page->lblPosFb->text();
    }
    seen.removeDuplicates();
    EXPECT_EQ(seen.size(), 4) << seen.join(' ').toStdString();
    EXPECT_EQ(page->monitor->lblStatusState[5]->text(), QStringLiteral("Active")) << "motor running";
}

// A read that fails ends monitoring: one failure box, and the following ticks read nothing.
TEST_F(CorvascPage, MonitorStopsAtAFailedRead) {
    frmCorvasc* page = openWithCard(3);
    // 0x400 is the third of the four reads in a tick, so the status and alarm reads before it
    // still succeed.
    sim.model().silentParameters = {0x400};
    click(page->cmdRunStop);
    page->tmrMonitorLoop_Timer();
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].text, kTimeoutBox);
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("ZR Communtications Timeout"));
    EXPECT_EQ(page->cmdRunStop->text(), QStringLiteral("Run"));
    EXPECT_FALSE(page->tmrMonitorLoop->isActive());
    EXPECT_EQ(page->lblPosFb->text(), QStringLiteral("?")) << "nothing drawn";
    sim.clearRequestLog();
    // Called by hand although the timer is stopped, which proves that the tick itself checks
    // whether monitoring is on.
    page->tmrMonitorLoop_Timer();
    EXPECT_EQ(boxes.messages.size(), 1u);
    EXPECT_TRUE(sim.requestLog().isEmpty());
    EXPECT_TRUE(page->cmdSendCorvascToZR->isEnabled());
    EXPECT_FALSE(page->Busy());
}

TEST_F(CorvascPage, MonitorWindowKeepsItsPlaceAndClosesAfterThePage) {
    frmCorvasc* page = openWithCard(3);
    click(page->cmdRunStop);
    // A QPointer turns null when the window is destroyed, which is how the last check can tell
    // that it is gone.
    QPointer<frmCorvascMonitor> m = page->monitor;
    m->move(40, 50);
    // In Qt, changing the flags of a shown window hides it until it is shown again, hence the
    // checks that it is still visible and still at 40, 50.
    m->chkAlwaysOnTop->click();
    EXPECT_FALSE(m->OnTop());
    EXPECT_EQ(m->pos(), QPoint(40, 50));
    EXPECT_TRUE(m->isVisible());
    m->chkAlwaysOnTop->click();
    EXPECT_TRUE(m->OnTop());
    EXPECT_EQ(m->tmrCloseCheck->interval(), 3000);

    m->tmrCloseCheck_Timer();
    // Delivers pending deferred deletions, which would otherwise wait for the event loop. Without
    // this call the window would seem to survive even if it had just asked to be deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m) << "stays while the page is open";
    click(page->cmdRunStop);
    // Clears the flag the window's close check looks at, standing in for a closed page while the
    // page object still exists. Stopping the monitor beforehand only hides the window.
    PageOpenFlags::CorvascPageOpen = false;
    m->tmrCloseCheck_Timer();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(m);
}

}  // namespace
