// The part-turn page against a simulated part-turn actuator: Get, Send by user type, its
// refusals, Load, Save, Print and the monitor's polls.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include "app/comms/LinkGate.h"
#include "app/pages/configuration/PartTurnSettings.h"
#include "app/pages/configuration/frmZRT.h"
#include "tests/partturn/PartTurnBench.h"
#include "tests/support/PrivateTempDir.h"

using platform::MsgResult;

namespace {

// The tests click the page's real buttons and then check three things: what the page shows, which
// requests reached the simulated actuator, and what its channel 5 registers hold. Answers to
// message boxes are queued before the click that raises them, and the messages shown are collected
// in boxes.
class PartTurnPage : public PartTurnBench {
protected:
    frmZRT* openPage() {
        auto* page = new frmZRT;
        page->show();
        return page;
    }
    // Most tests start here because Send wants the actuator's settings read first. The log and the
    // messages are cleared after the Get, so later checks see just what the test itself causes.
    frmZRT* openPageAndGet() {
        frmZRT* page = openPage();
        click(page->cmdGetFromZR);
        EXPECT_EQ(page->lblAlert->text(), QStringLiteral("ZR Data Retrieved Successfully"));
        sim.clearRequestLog();
        boxes.messages.clear();
        return page;
    }
    // The Yes has to be queued before the click, because the question is asked and answered while
    // the click is being handled. If Send is refused before its question, that Yes can remain
    // queued, so a test that goes on may have to clear the answers.
    void send(frmZRT* page) {
        boxes.answers.push_back(MsgResult::Yes);
        click(page->cmdSendToZR);
    }
    // Returns a reference to the simulator's live registers, so each use sees the writes made
    // since the last one.
    const std::array<std::uint8_t, 256>& registers() { return sim.model().channel5.registers; }
};

}  // namespace

TEST_F(PartTurnPage, GetShowsTheDriveModulesSettings) {
    frmZRT* page = openPageAndGet();
    EXPECT_EQ(page->cbType->currentText(), QStringLiteral("DOV250"));
    EXPECT_EQ(page->hsbZRTSpeed->value(), 60);
    EXPECT_EQ(page->lblZRTSpeed->text(), QStringLiteral("60%"));
    EXPECT_EQ(page->hsbZRTSlwSpeed->value(), 30);
    EXPECT_EQ(page->lblZRTSlwSpeed->text(), QStringLiteral("30%"));
    // The box holds the unit along with the number. Send has to accept the text in this form,
    // since it is what Get puts there.
    EXPECT_EQ(page->txtRamp->text(), QStringLiteral("20 ms"));
    EXPECT_EQ(page->txtPICont->text(), QStringLiteral("12"));
    EXPECT_EQ(page->txtSoftware->text(), QStringLiteral("Q101"));
    EXPECT_TRUE(page->fraPram->isEnabled());
    EXPECT_FALSE(page->fraRamp->isVisible()) << "the ramps are the Wizard's";
}

TEST_F(PartTurnPage, SendWritesTheRegistersOfTheUserType) {
    // The lists are compared in order: type (55), then speed (54), then slow speed (57), and for
    // the Wizard four more registers after these.
    const struct {
        const char* userType;
        QStringList writes;
    } cases[] = {
        {UserDefs::kServiceUser, {"53:55", "53:54", "53:57"}},
        {UserDefs::kWizardType, {"53:55", "53:54", "53:57", "53:56", "53:58", "53:59", "53:60"}},
    };
    for (const auto& c : cases) {
        // Set before the page is opened, so that the page is built for this user and shows or
        // hides its frames accordingly.
        UserDefs::CurrentUserType = QString::fromLatin1(c.userType);
        frmZRT* page = openPageAndGet();
        EXPECT_EQ(page->fraCont->isVisible(), c.userType == QLatin1String(UserDefs::kWizardType));
        page->cbType->setCurrentIndex(2);
        page->hsbZRTSpeed->setValue(70);
        page->hsbZRTSlwSpeed->setValue(45);
        // The ramp and controller boxes are changed for both users. For the service user registers
        // 56 and 60 must still hold 20 and 8 afterwards, which shows that these edits stay on the
        // page.
        page->txtRamp->setText(QStringLiteral("33 ms"));
        page->txtPIIntTime->setText(QStringLiteral("10"));
        send(page);
        EXPECT_EQ(requestsOf("53"), c.writes) << c.userType;
        EXPECT_EQ(page->lblAlert->text(), QStringLiteral("ZR Settings Updated"));
        EXPECT_EQ(registers()[55], 2);
        EXPECT_EQ(registers()[54], 70);
        EXPECT_EQ(registers()[57], 45);
        const bool wizard = c.writes.size() > 3;
        EXPECT_EQ(registers()[56], wizard ? 33 : 20);
        EXPECT_EQ(registers()[60], wizard ? 10 : 8);
        // The next case needs a new page and a drive with its first values. Otherwise the
        // registers would already hold 2, 70 and 45, and a write that had no effect would go
        // unnoticed.
        deleteTopLevelWindows();
        sim::FitPartTurnDrive(sim.model());
    }
}

TEST_F(PartTurnPage, TheLargestTypeRaisesTheSpeedToHalfAndTheOthersLowerTheMinimumAgain) {
    frmZRT* page = openPageAndGet();
    page->cbType->setCurrentIndex(4);
    // 40 is below the 50 that type 4 needs. After the Send the slider, its label and register 54
    // must agree on 50, so the user sees the value that went out.
    page->hsbZRTSpeed->setValue(40);
    send(page);
    EXPECT_EQ(page->hsbZRTSpeed->value(), 50);
    EXPECT_EQ(page->lblZRTSpeed->text(), QStringLiteral("50%"));
    EXPECT_EQ(registers()[54], 50);
    page->cbType->setCurrentIndex(3);
    send(page);
    // Type 3 allows 25 again. If the raised minimum stayed, the slider could not go below 50 for a
    // type that permits it.
    EXPECT_EQ(page->hsbZRTSpeed->minimum(), 25);
}

TEST_F(PartTurnPage, NothingIsSentWithoutATypeOrWithAWizardValueOutOfRange) {
    GetAndSaveSettings::SettingsLoaded = false;
    frmZRT* page = openPage();
    ASSERT_EQ(page->cbType->currentIndex(), -1) << "nothing fetched or loaded: no type";
    boxes.messages.clear();
    send(page);
    // The page shows no settings of the actuator: the gate asks for a read before any question.
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].text, LinkGate::ReadBeforeSendingText(LinkGate::Read::Settings));
    EXPECT_TRUE(requestsOf("53").isEmpty());
    EXPECT_TRUE(page->cmdSendToZR->isEnabled());
    boxes.answers.clear();  // the question was never asked

    // From here on the Wizard's boxes count: their values are checked before the question, and 300
    // does not fit in a byte.
    UserDefs::CurrentUserType = QString::fromLatin1(UserDefs::kWizardType);
    page = openPageAndGet();
    page->txtPICont->setText(QStringLiteral("300"));
    boxes.messages.clear();
    send(page);
    ASSERT_FALSE(boxes.messages.empty());
    EXPECT_TRUE(boxes.messages[0].text.startsWith(QStringLiteral("PI Gain: \"300\""))) << "before the question";
    EXPECT_TRUE(requestsOf("53").isEmpty());

    // A type register beyond the list, read by Get: the list shows no type. The Get names it with
    // what was read, and Send is refused with one message naming it, before the question and
    // before "Validation Error" could be reached, until the user chooses a type; then it goes.
    for (const char* userType : {UserDefs::kServiceUser, UserDefs::kWizardType}) {
        SCOPED_TRACE(userType);
        deleteTopLevelWindows();
        UserDefs::CurrentUserType = QString::fromLatin1(userType);
        // The list is indexed from 0, so the count itself is the first register value that has no
        // entry.
        sim.model().channel5.registers[55] = PartTurnSettings::kTypeCount;
        page = openPage();
        click(page->cmdGetFromZR);
        const QString typeRead = QStringLiteral("Type (read %1)").arg(PartTurnSettings::kTypeCount);
        EXPECT_EQ(page->lblAlert->text(), QStringLiteral("ZR Data Retrieved Successfully - not shown: ") + typeRead);
        ASSERT_EQ(page->cbType->currentIndex(), -1);
        sim.clearRequestLog();
        boxes.messages.clear();
        boxes.answers.clear();
        // Clicked directly and not through send(), because no question is expected and a queued
        // Yes would hide one.
        click(page->cmdSendToZR);
        ASSERT_EQ(boxes.messages.size(), 1u) << "one message, and no question";
        // A lone Ok button marks this as a refusal; the question would offer a choice.
        EXPECT_EQ(boxes.messages[0].buttons, platform::MsgButtons::Ok);
        EXPECT_TRUE(boxes.messages[0].text.contains(typeRead)) << boxes.messages[0].text.toStdString();
        EXPECT_NE(page->lblAlert->text(), QStringLiteral("Validation Error"));
        EXPECT_TRUE(requestsOf("53").isEmpty());
        EXPECT_TRUE(page->cmdSendToZR->isEnabled()) << "the page is usable again";

        // The user's own choice of a type: the Send asks its question and writes it.
        page->cbType->setCurrentIndex(1);
        // Qt emits activated when the user picks an entry, not when code calls setCurrentIndex.
        // The test emits it itself so that the page takes the new type as the user's own choice.
        emit page->cbType->activated(1);
        boxes.messages.clear();
        send(page);
        ASSERT_EQ(boxes.messages.size(), 1u) << "the question alone";
        EXPECT_EQ(boxes.messages[0].title, QStringLiteral("Warning - About to modify Actuator Settings!"));
        EXPECT_EQ(registers()[55], 1);
    }
}

// A Wizard box that holds no byte is refused before the question, each time, by its name; it
// is never sent as 0 (an emptied ramp once went out as 0 on the second Send).
TEST_F(PartTurnPage, ARampOrControllerBoxWithoutAByteIsRefusedBeforeTheQuestion) {
    // The ramp is written for the Wizard alone, so another user's Send would not reach this check.
    UserDefs::CurrentUserType = QString::fromLatin1(UserDefs::kWizardType);
    frmZRT* page = openPageAndGet();
    // In turn: empty, blank, a wrong unit, a unit without a number, a fraction, and the first
    // value above a byte.
    for (const char* text : {"", " ", "20 s", "ms", "12.5", "256 ms"}) {
        SCOPED_TRACE(text);
        page->txtRamp->setText(QString::fromLatin1(text));
        // The second attempt meets the same text, because a refusal must leave the box as the user
        // typed it. It must be refused again, not let through with a value left from the first
        // attempt.
        for (int attempt = 0; attempt < 2; ++attempt) {
            boxes.messages.clear();
            send(page);
            ASSERT_FALSE(boxes.messages.empty());
            // The message quotes the text without the blanks around it, which the rule ignores.
            EXPECT_TRUE(boxes.messages[0].text.startsWith(QStringLiteral("Ramp: \"") +
                                                          QString::fromLatin1(text).trimmed() + u'"'));
            EXPECT_TRUE(requestsOf("53").isEmpty());
            EXPECT_EQ(page->txtRamp->text(), QLatin1String(text));
        }
    }
    // A typed 0 is a real value and is written, with or without the unit; an empty box is the case
    // that must not turn into 0.
    page->txtRamp->setText(QStringLiteral("0"));
    send(page);
    EXPECT_EQ(registers()[56], 0);
}

TEST_F(PartTurnPage, AnUnechoedWriteStopsTheSend) {
    frmZRT* page = openPageAndGet();
    // Register 54 keeps its old value whatever is written, so the reply does not confirm the new
    // speed. The type in 55 has gone out by then, but the slow speed in 57 must not follow.
    sim.model().channel5.fixedRegisters = {54};
    page->hsbZRTSpeed->setValue(80);
    send(page);
    EXPECT_EQ(requestsOf("53"), QStringList({"53:55", "53:54"}));
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("ZR Communications Error"));
    EXPECT_TRUE(page->cmdGetFromZR->isEnabled());
}

TEST_F(PartTurnPage, MonitorPollsOnlyWhileRunningAndShowsTheDrive) {
    frmZRT* page = openPageAndGet();
    EXPECT_TRUE(page->tmrMonitorLoop->isActive());
    EXPECT_EQ(page->tmrMonitorLoop->interval(), 500);
    page->tmrMonitorLoop->stop();  // the test drives the polls itself
    // The timer's handler is called directly, which makes the number of polls exact and
    // independent of the 500 ms interval.
    page->tmrMonitorLoop_Timer();
    EXPECT_TRUE(requests().isEmpty()) << "idle: the timer fires but nothing is read";

    click(page->cmdRunStop);
    EXPECT_EQ(page->cmdRunStop->text(), QStringLiteral("Stop"));
    EXPECT_FALSE(page->cmdGetFromZR->isEnabled());
    EXPECT_TRUE(page->fraStatus->isEnabled());
    page->tmrMonitorLoop_Timer();
    // One poll makes two requests, 59 and then 5A, and together they fill the three values and the
    // sixteen status boxes.
    EXPECT_EQ(requests(), QStringList({"59:0", "5A:0"}));
    EXPECT_EQ(page->txtMdata[0]->text(), QStringLiteral("60  %"));
    EXPECT_EQ(page->txtMdata[1]->text(), QStringLiteral("4.00  A"));
    EXPECT_EQ(page->txtMdata[2]->text(), QStringLiteral("35  C"));
    for (int n = 0; n < 16; ++n) EXPECT_EQ(page->chkStatus[n]->isChecked(), n == 0 || n == 2 || n == 7) << n;

    // Box n shows bit n of the status word: 0x8300 has bits 15, 9 and 8 set. Bits 0, 2 and 7 were
    // ticked by the poll before, so this also checks that a poll clears boxes and does not just
    // tick them.
    sim.model().zrtStatus = 0x8300;
    sim.model().zrtCurrent = 255;
    page->tmrMonitorLoop_Timer();
    EXPECT_EQ(page->txtMdata[1]->text(), QStringLiteral("20.00  A"));
    for (int n = 0; n < 16; ++n) EXPECT_EQ(page->chkStatus[n]->isChecked(), n == 8 || n == 9 || n == 15) << n;

    click(page->cmdRunStop);
    EXPECT_EQ(page->cmdRunStop->text(), QStringLiteral("Run"));
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("Monitoring Stopped"));
    EXPECT_TRUE(page->cmdGetFromZR->isEnabled());
    EXPECT_FALSE(page->fraStatus->isEnabled());
}

TEST_F(PartTurnPage, MonitorStopsOnItsFirstFailedReadAndSaysSoOnce) {
    frmZRT* page = openPageAndGet();
    page->tmrMonitorLoop->stop();
    click(page->cmdRunStop);
    // The simulator stops answering. The first poll fails and ends the monitoring, so the second
    // finds it stopped and must not bring up the message again.
    sim.faults().silentAlways = true;
    page->tmrMonitorLoop_Timer();
    page->tmrMonitorLoop_Timer();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Error in ZR retrieved data")});
    EXPECT_EQ(page->cmdRunStop->text(), QStringLiteral("Run"));
    EXPECT_FALSE(page->ZRTMonitorBusy);
    EXPECT_TRUE(page->cmdSendToZR->isEnabled());
    // Differs from a stop by the user, after which the status frame is disabled.
    EXPECT_TRUE(page->fraStatus->isEnabled()) << "the last values stay readable";
}

TEST_F(PartTurnPage, OffLineTheActuatorCommandsDoNothing) {
    // Set before the page opens, and no Get is made through the helper, since that would expect a
    // successful read. The whole log is checked, so a request of any function code would fail the
    // test.
    CommDef::ConnectMode = 0;
    frmZRT* page = openPage();
    click(page->cmdGetFromZR);
    click(page->cmdRunStop);
    EXPECT_TRUE(sim.requestLog().isEmpty());
    EXPECT_EQ(page->cmdRunStop->text(), QStringLiteral("Run"));
}

TEST_F(PartTurnPage, SaveWritesTheModuleLineAndLoadShowsAFile) {
    PrivateTempDir dir;
    const QString saved = dir.filePath(QStringLiteral("drive.ucf"));
    frmZRT* page = openPageAndGet();
    // The lambda holds a reference to the path, so the string has to outlive the hook's use. It
    // does here, as the hook is replaced before the test ends.
    platform::setFileDialogHook([&saved](const platform::FileDialogRequest&) { return saved; });
    click(page->cmdSave);
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("File Saved"));
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The line holds the module's bytes in hex: 51313031 is the text Q101, 01 the type, 3C the
    // speed 60, 1E the slow speed 30 and 14 the ramp 20. Near the end 0C is the PI gain 12, and
    // the closing 08 is the value of register 60.
    EXPECT_TRUE(file.readAll().contains("\r\nZRT_5\t51313031013C1E14280C08\r\n"));

    const QString fixture = QStringLiteral(ZR_TEST_DATA "/report-config.ucf");
    platform::setFileDialogHook([&fixture](const platform::FileDialogRequest&) { return fixture; });
    click(page->cmdLoad);
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("report-config.ucf ") + language::LangText[195]);
    // The drive itself is a DOV250, so this name can only have come from the file.
    EXPECT_EQ(page->cbType->currentText(), QStringLiteral("VUV1000"));
    EXPECT_EQ(SessionState::ConfigFilePath, fixture);

    // An empty path stands for a cancelled dialog. Load and Save each report it with their own
    // text and not as an error.
    platform::setFileDialogHook([](const platform::FileDialogRequest&) { return QString(); });
    click(page->cmdLoad);
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("No File Loaded"));
    click(page->cmdSave);
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("No File Selected"));
}

TEST_F(PartTurnPage, PrintScreenAsksAndPrintsThePage) {
    PrivateTempDir dir;
    const QString pdf = dir.filePath(QStringLiteral("zrt.pdf"));
    platform::setPrintHook([&pdf](const platform::PrintRequest&) { return pdf; });
    frmZRT* page = openPage();
    // No answer is queued, so the question gets No and no file may appear. The same click with a
    // queued Yes then has to produce it.
    click(page->cmdPrintScreen);  // the question's default answer is No
    EXPECT_FALSE(QFile::exists(pdf));
    boxes.answers.push_back(MsgResult::Yes);
    click(page->cmdPrintScreen);
    QFile printed(pdf);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.readAll().startsWith("%PDF"));
}

// A plain TEST: these functions need neither a page nor a simulated actuator.
TEST(PartTurnSettings, ByteValuesAndMonitorTexts) {
    const struct {
        const char* text;
        // An empty optional means that the text holds no byte, which keeps it apart from a genuine
        // 0.
        std::optional<std::uint8_t> value;
    } bytes[] = {{"20", 20},     {" 7 ", 7},   {"255", 255},  {"20 ms", 20}, {"20ms", 20}, {"20 s", std::nullopt},
                 {"", std::nullopt}, {" ", std::nullopt}, {"ms", std::nullopt}, {"12.5", std::nullopt},
                 {"256", std::nullopt}, {"-1", std::nullopt}};
    // The unit may be left out or follow with or without a space, but another unit is refused:
    // "20ms" gives 20 and "20 s" gives nothing.
    const NumberEntry::Rule ramp = PartTurnSettings::ByteRule(QStringLiteral("Ramp"), QStringLiteral("ms"));
    for (const auto& c : bytes)
        EXPECT_EQ(PartTurnSettings::ByteValue(QString::fromLatin1(c.text), ramp), c.value) << c.text;
    // The full byte range stands for 20 A: 51 * 20 / 255 = 4.00, and 255 gives the 20.00 seen in
    // the monitor test.
    EXPECT_EQ(PartTurnSettings::CurrentText(51), QStringLiteral("4.00  A"));
    EXPECT_EQ(PartTurnSettings::CurrentText(0), QStringLiteral("0.00  A"));
    // Taken as unsigned: a signed byte would show 200 as -56.
    EXPECT_EQ(PartTurnSettings::TemperatureText(200), QStringLiteral("200  C"));
    EXPECT_EQ(PartTurnSettings::SpeedMinimum(4), 50);
    EXPECT_EQ(PartTurnSettings::SpeedMinimum(3), 25);
}
