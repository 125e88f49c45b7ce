// The shadow RAM viewer and the SRAM fill window against a simulated actuator, and the EEPROM
// page's toolbox buttons that open them; the engineering windows' result boxes.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <memory>
#include <vector>

#include "app/common/GlobalsAndDefs.h"
#include "app/common/NumberEntry.h"
#include "app/common/TimeTexts.h"
#include "app/pages/eeprom/frmSoftware.h"
#include "app/pages/monitor/ShadowRam.h"
#include "app/pages/monitor/frmDoctor.h"
#include "app/pages/monitor/frmShadow.h"
#include "sim/ActuatorTestPanel.h"
#include "tests/diagnostics/DiagnosticsFixture.h"

namespace {

// Both windows are reached through a static loaded(), so one left over from a test would be met by
// the next. The tests drive real widgets: click() presses a button, the simulated actuator
// answers, link records the requests and boxes the message boxes.
class ShadowWindows : public DiagnosticsFixture {
protected:
    // Whatever window a test leaves open is deleted here, before the base fixture's teardown. A
    // test that has already closed or deleted its windows passes through, because loaded() is then
    // null.
    void TearDown() override {
        // The windows delete themselves when closed.
        if (frmShadow* v = frmShadow::loaded()) delete v;
        if (frmSRAMfill* f = frmSRAMfill::loaded()) delete f;
        DiagnosticsFixture::TearDown();
    }
    // Requests are recorded as hex bytes with a space between, function byte first, so characters
    // 3 and 4 are the first argument: "2A 82 ..." gives 0x82 = 130. Text that is no hex number
    // gives 0, as toInt does on failure.
    static int blockOf(const QString& request) { return request.mid(3, 2).toInt(nullptr, 16); }
    // The blocks asked for with 0x2A since the last call.
    QList<int> blocksAsked() {
        // takeRequests() empties the record, so requests of other kinds are dropped here too. That
        // is what lets a test follow this call with a check that link.written is empty.
        QList<int> out;
        for (const QString& r : link.takeRequests())
            if (r.startsWith(QStringLiteral("2A"))) out << blockOf(r);
        return out;
    }
};

// The page opens the windows, a second click finds the viewer already there, and deleting the page
// takes both windows with it.
TEST_F(ShadowWindows, TheEepromPageToolboxOpensBothWindows) {
    logIn("Wizard");
    auto page = std::make_unique<frmSoftware>();
    page->show();
    ASSERT_TRUE(page->cmdShadowRAM->isVisible());
    click(page->cmdShadowRAM);
    frmShadow* viewer = frmShadow::loaded();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Shadow RAM viewer"));
    click(page->cmdShadowRAM);
    EXPECT_EQ(frmShadow::loaded(), viewer) << "one viewer at a time";

    click(page->cmdFill);
    frmSRAMfill* fill = frmSRAMfill::loaded();
    ASSERT_NE(fill, nullptr);
    EXPECT_TRUE(fill->isVisible());
    EXPECT_EQ(fill->windowTitle(), QStringLiteral("SRAM Fill"));
    EXPECT_TRUE(link.written.isEmpty()) << "opening sends nothing";
    EXPECT_TRUE(page->isVisible()) << "both windows are modeless";
    // From here viewer and fill point at deleted windows; just the static loaded() may be asked.
    page.reset();  // the page owns its windows
    EXPECT_EQ(frmShadow::loaded(), nullptr);
    EXPECT_EQ(frmSRAMfill::loaded(), nullptr);
}

// One click on Command1 reads the image and the clock, and list, detail and clipboard are then
// checked against the same read. Records 0, 5 and 84 cover the first line, a count ahead of the
// clock and the last line.
TEST_F(ShadowWindows, DisplayDataListsEveryRecordWithItsTime) {
    sim.setClockCount(50000);
    // 50000 - 4096 = 45904, and 4096 ticks are 1000 s. The next record's 0x80000000 is 2147483648,
    // far above 50000.
    sim::SetShadowRecord(sim.model(), 0, 3, 0x10, 0x20, 50000 - 4096);  // 1000 s before the read
    sim::SetShadowRecord(sim.model(), 5, 1, 0xAA, 0x55, 0x80000000u);   // after it: "Later"
    sim::SetShadowRecord(sim.model(), 84, 7, 0x01, 0x02, 50000);
    frmShadow* v = frmShadow::ShowWindow(nullptr);
    click(v->Command1);
    // 85 records of 8 bytes are 680 bytes and a block holds 128, so five blocks carry 640 and the
    // last 40 come out of the sixth, 133.
    EXPECT_EQ(blocksAsked(), (QList<int>{128, 129, 130, 131, 132, 133}));
    EXPECT_TRUE(boxes.messages.empty());
    // The plain text edit hands its lines back with a bare line feed, whatever line ends it was
    // given, so the split differs from the "\r\n" counted on the clipboard below. The 86th piece
    // is the empty text after the last line end.
    const QStringList lines = v->Text2->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 86);
    // The expected time is worked out from the clock count the program stored, not from 50000, as
    // the check below allows the clock to have moved on before it was read.
    const double clock = GlobalsAndDefs::ClockSync.ClockCount;
    EXPECT_GE(clock, 50000);
    EXPECT_EQ(lines[0], QStringLiteral("3\t10\t20\t") +
                            UtilityFuncs::ModTime(ShadowRam::ShadowReadTime, clock - (50000 - 4096)));
    EXPECT_EQ(lines[5], QStringLiteral("1\tAA\t55\tLater"));
    EXPECT_TRUE(lines[84].startsWith(QStringLiteral("7\t01\t02\t")));

    // The detail of a record shows what its list line shows.
    v->Text1->setText(QStringLiteral("0"));
    // Old and new value each appear in decimal and as eight binary digits: 0x10 is 16 and
    // 00010000, 0x20 is 32 and 00100000.
    click(v->Command3);
    EXPECT_EQ(v->Text3->text(), QStringLiteral("16"));
    EXPECT_EQ(v->Text4->text(), QStringLiteral("00010000"));
    EXPECT_EQ(v->Text5->text(), QStringLiteral("32"));
    EXPECT_EQ(v->Text6->text(), QStringLiteral("00100000"));
    // section from field 3 on is what follows the third tab, the time column of the list line.
    EXPECT_EQ(v->Text7->text(), lines[0].section(QLatin1Char('\t'), 3));
    v->Text1->setText(QStringLiteral("5"));
    click(v->Command3);
    EXPECT_EQ(v->Text7->text(), QStringLiteral("Later"));
    EXPECT_TRUE(link.written.isEmpty()) << "the detail sends nothing";

    // The copy has one "\r\n" for each of the 85 records, the last one included.
    click(v->Command2);
    EXPECT_EQ(QGuiApplication::clipboard()->text().count(QStringLiteral("\r\n")), 85);
}

// A refused number must leave the detail boxes as they were. The mark "kept" shows that, where an
// old value could hide an overwrite by the same value.
TEST_F(ShadowWindows, TheDetailRefusesARecordOutsideTheImage) {
    frmShadow* v = frmShadow::ShowWindow(nullptr);
    for (const char* text : {"85", "-1", "x", "4.5", ""}) {
        // Cleared per entry, so that the one message counted below belongs to this text.
        boxes.messages.clear();
        v->Text3->setText(QStringLiteral("kept"));
        v->Text1->setText(QLatin1String(text));
        click(v->Command3);
        EXPECT_EQ(v->Text3->text(), QStringLiteral("kept")) << text;
        ASSERT_EQ(boxes.messages.size(), 1u) << text;
        EXPECT_EQ(boxes.messages[0].text, QStringLiteral("RAM address: \"") + QLatin1String(text) +
                                              QStringLiteral("\" is not valid - enter a whole number from 0 to 84."));
    }
    // 84 is the highest record, so the bound itself is accepted.
    v->Text1->setText(QStringLiteral("84"));
    click(v->Command3);
    EXPECT_EQ(v->Text3->text(), QStringLiteral("0")) << "before any read the image is all zero";
}

// Record 0 lies in block 128, which does arrive on the second read before block 130 is lost. Its
// count staying 9 and not 4 shows that blocks received so far do not reach the image when a later
// one fails.
TEST_F(ShadowWindows, AFailedReadKeepsThePreviousListAndImage) {
    sim::SetShadowRecord(sim.model(), 0, 9, 1, 2, 0);
    frmShadow* v = frmShadow::ShowWindow(nullptr);
    click(v->Command1);
    const QString list = v->Text2->toPlainText();
    // Drops the six block requests of the first read, so the list below holds those of the second.
    blocksAsked();
    sim::SetShadowRecord(sim.model(), 0, 4, 1, 2, 0);
    // Byte 5 of a frame is the function, after the five characters "HHC02", and byte 6 its first
    // argument, here the block number.
    loseWhen([](const QByteArray& r) { return std::uint8_t(r[5]) == 0x2A && std::uint8_t(r[6]) == 130; });
    click(v->Command1);
    // 130 stands once and nothing follows it: the read stops at the lost block.
    EXPECT_EQ(blocksAsked(), (QList<int>{128, 129, 130}));
    ASSERT_FALSE(boxes.messages.empty());
    EXPECT_EQ(boxes.messages.back().text, QStringLiteral("Unable to get Datalogger data "));
    EXPECT_EQ(v->Text2->toPlainText(), list);
    EXPECT_EQ(ShadowRam::RecordAt(0).updates, 9);
    EXPECT_TRUE(v->Command1->isEnabled());
}

// The callback runs inside the read, at its second request, so it sees the window as a user would
// between two blocks.
TEST_F(ShadowWindows, TheButtonsAreDisabledWhileAReadRuns) {
    frmShadow* v = frmShadow::ShowWindow(nullptr);
    onRequest(2, [&] {
        EXPECT_TRUE(v->Reading());
        for (QPushButton* b : {v->Command1, v->Command2, v->Command3, v->Command4}) EXPECT_FALSE(b->isEnabled());
        // Called directly, because a disabled button would swallow a click and the handler's own
        // guard would go untested.
        v->Command1_Click();  // a second read inside the first does nothing
    });
    click(v->Command1);
    // Six blocks are one read; a nested one would have added its own.
    EXPECT_EQ(blocksAsked().size(), 6);
    for (QPushButton* b : {v->Command1, v->Command2, v->Command3, v->Command4}) EXPECT_TRUE(b->isEnabled());
}

// The window is closed from inside its own handler, which still has to return through the object,
// so the read must notice the close and stop by itself.
TEST_F(ShadowWindows, ClosingTheViewerDuringAReadEndsIt) {
    frmShadow* v = frmShadow::ShowWindow(nullptr);
    onRequest(2, [&] { v->close(); });
    v->Command1->click();
    // Runs the posted deletion now, as no event loop follows in the test. v must not be used after
    // this line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmShadow::loaded(), nullptr);
    EXPECT_EQ(blocksAsked(), (QList<int>{128, 129})) << "no block after the close";
}

// The request is 2F, start block, end block + 1, value, 00. With 80, 81 and a5 that gives 80 82
// A5, and the simulated memory shows which blocks were really filled.
TEST_F(ShadowWindows, FillSendsStartEndPlusOneAndValue) {
    frmSRAMfill* f = frmSRAMfill::ShowWindow(nullptr);
    EXPECT_EQ(f->Text1->text(), QStringLiteral("00"));
    EXPECT_EQ(f->Text2->text(), QStringLiteral("7F"));
    EXPECT_EQ(f->Text3->text(), QStringLiteral("FF"));
    f->Text1->setText(QStringLiteral("80"));
    f->Text2->setText(QStringLiteral("81"));
    f->Text3->setText(QStringLiteral("a5"));
    onRequest(1, [&] {
        EXPECT_FALSE(f->cmdFill->isEnabled());
        EXPECT_FALSE(f->cmdExit->isEnabled());
    });
    click(f->cmdFill);
    EXPECT_EQ(link.takeRequests(), QStringList{"2F 80 82 A5 00"});
    // First byte of the first block, last byte of the last block, then the first byte behind the
    // range: together they pin both ends of the fill.
    EXPECT_EQ(sim.model().logBlocks[0x80][0], 0xA5);
    EXPECT_EQ(sim.model().logBlocks[0x81][127], 0xA5);
    EXPECT_EQ(sim.model().logBlocks[0x82][0], 0x00) << "the end block is the last one filled";
    EXPECT_TRUE(boxes.messages.empty());
    EXPECT_TRUE(f->cmdFill->isEnabled() && f->cmdExit->isEnabled());

    f->Text1->setText(QStringLiteral("00"));
    // 0xFE + 1 = 0xFF is the highest end the request's byte can carry, and lower case hex is taken
    // too. The value box still holds a5.
    f->Text2->setText(QStringLiteral("fe"));
    click(f->cmdFill);
    EXPECT_EQ(link.takeRequests(), QStringList{"2F 00 FF A5 00"});
}

// 0xFF + 1 = 0x100 does not fit the byte, so the entry is refused before anything is sent. A
// request that is sent but gets no answer is reported and the buttons come back.
TEST_F(ShadowWindows, FillRefusesEndBlockFFAndReportsAFailedRequest) {
    frmSRAMfill* f = frmSRAMfill::ShowWindow(nullptr);
    f->Text2->setText(QStringLiteral("FF"));
    click(f->cmdFill);
    EXPECT_TRUE(link.written.isEmpty());
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].text, NumberEntry::RefusalText(QStringLiteral("FF"), SramFill::EndRule()));
    EXPECT_TRUE(f->cmdFill->isEnabled());

    // A box that holds no byte is never read as 00 or as its low byte.
    for (const char* text : {"1FE", "", "G0"}) {
        // The message of the previous entry would otherwise count against this one.
        boxes.messages.clear();
        f->Text2->setText(QString::fromLatin1(text));
        click(f->cmdFill);
        EXPECT_TRUE(link.written.isEmpty()) << text;
        ASSERT_EQ(boxes.messages.size(), 1u) << text;
        EXPECT_EQ(boxes.messages[0].text, NumberEntry::RefusalText(QString::fromLatin1(text), SramFill::EndRule()));
    }

    f->Text2->setText(QStringLiteral("7F"));
    // With each request lost, the valid range 00 to 7F still goes out once, and the failure is the
    // last message shown.
    loseWhen([](const QByteArray&) { return true; });
    click(f->cmdFill);
    EXPECT_EQ(link.takeRequests(), QStringList{"2F 00 80 FF 00"});
    EXPECT_EQ(boxes.messages.back().text, QStringLiteral("Failed to Fill SRAM"));
    EXPECT_EQ(boxes.messages.back().title, QStringLiteral("Wizard Mode"));
    EXPECT_TRUE(f->cmdFill->isEnabled() && f->cmdExit->isEnabled());
}

// box must be a line edit or a plain text edit: the second cast is not tested for null.
QString textOf(const QWidget* box) {
    if (const auto* line = qobject_cast<const QLineEdit*>(box)) return line->text();
    return qobject_cast<const QPlainTextEdit*>(box)->toPlainText();
}

// The boxes that only show a result take no typing; the boxes a user fills in (a record number,
// block numbers, a fill value) still do. The diagnostics page's result boxes alike.
TEST_F(ShadowWindows, ResultBoxesTakeNoTypingAndEntryBoxesDo) {
    // Each box gets one typed character and its text is compared before and after. The boxes are
    // tried as they open, without a read or a fill first.
    frmShadow* viewer = frmShadow::ShowWindow(nullptr);
    frmSRAMfill* fill = frmSRAMfill::ShowWindow(nullptr);
    const auto doctor = std::make_unique<frmDoctor>();
    doctor->show();

    // displayOnly decides which way the comparison must go: true expects the same text, false a
    // changed one.
    struct Case {
        QString window;
        QWidget* box;
        bool displayOnly;
    };
    std::vector<Case> cases = {
        {"Shadow RAM viewer", viewer->Text2, true},  // the list of the records read
        {"Shadow RAM viewer", viewer->Text3, true},  {"Shadow RAM viewer", viewer->Text4, true},
        {"Shadow RAM viewer", viewer->Text5, true},  {"Shadow RAM viewer", viewer->Text6, true},
        {"Shadow RAM viewer", viewer->Text7, true},  {"Shadow RAM viewer", viewer->Text1, false},
        {"SRAM Fill", fill->Text1, false},           {"SRAM Fill", fill->Text2, false},
        {"SRAM Fill", fill->Text3, false},
    };
    int results = 0;
    for (QLineEdit* box : doctor->txtResult) {
        if (!box) continue;  // there is no box 9
        cases.push_back({"Diagnostics", box, true});
        ++results;
    }
    // Guards the loop: were the result boxes missing, the test below would pass without having
    // tried them.
    ASSERT_EQ(results, 20);

    for (const Case& c : cases) {
        SCOPED_TRACE((c.window + QLatin1Char(' ') + c.box->objectName()).toStdString());
        const QString before = textOf(c.box);
        // The keys go to the widget itself, so the box need not have been clicked first.
        QTest::keyClicks(c.box, QStringLiteral("1"));
        if (c.displayOnly) {
            EXPECT_EQ(textOf(c.box), before) << "typing changed a box that only shows a result";
        } else {
            EXPECT_NE(textOf(c.box), before) << "a box the user fills in takes typing";
        }
    }
}

}  // namespace
