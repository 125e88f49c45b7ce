// The torque profile page against the simulated actuator: Get, the bytes Send writes and in
// which order, the protect request after a failed write, who may edit, Flip, Swap and Reverse,
// the profile and reference files, Save All, Print and the chart readout.
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include "app/common/GetAndSaveSettings.h"
#include "app/common/EEPromDatDefs.h"
#include "app/common/SessionState.h"
#include "app/config/ConfigFile.h"
#include "app/pages/datalog/TorqueProfileFile.h"
#include "app/pages/datalog/TorqueReferenceFile.h"
#include "platform/AnsiText.h"
#include "tests/support/PdfPages.h"
#include "tests/torque/TorqueProfileFixture.h"
#include "tests/support/Bytes.h"

namespace {

using namespace torquetest;
using TorqueProfile::Profile;
using platform::MsgResult;


// Works through the bars and check boxes rather than the page's data, so labels, curves and mode
// bits follow as they do for a user. Index i runs quadratic, linear, constant, minimum, stall, as
// in Profile.
void setValues(frmTorqueProfile& page, const Profile& p) {
    for (int i = 0; i < TorqueProfile::kValues; ++i) {
        page.hsbOpen[std::size_t(i)]->setValue(p.open[i]);
        page.hsbClose[std::size_t(i)]->setValue(p.close[i]);
    }
    page.chkOpen->setChecked(p.modeBits & TorqueProfile::kOpenOn);
    page.chkClose->setChecked(p.modeBits & TorqueProfile::kCloseOn);
}

// Opening and closing differ in every value, so an exchange of the two is visible. The stall
// areas, 0 for opening and 100 for closing, are those of the starting profile.
Profile sampleProfile() {
    Profile p;
    p.open.v = {10, -3, 40, 50, 0};
    p.close.v = {-2, 7, 30, 60, 100};
    p.modeBits = TorqueProfile::kOpenOn | TorqueProfile::kCloseOn;
    return p;
}

// With all coefficients zero the curve has no height of its own, so the minimum level of 40
// decides every bin in both directions. The stall areas, 0 and 100, leave no bin at the stall
// value of 100.
TEST_F(TorqueProfilePage, OpensWithTheStartingProfileDrawn) {
    frmTorqueProfile* page = openPage();
    EXPECT_EQ(page->CurrentProfile(), Profile{});
    EXPECT_EQ(page->ModeBits, 3);
    // Coefficients show two decimals; levels and stall areas show whole percents padded to two
    // digits, hence "00%".
    const char* closing[] = {"0.00", "0.00", "0.00", "40%", "100%"};
    const char* opening[] = {"0.00", "0.00", "0.00", "40%", "00%"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(page->lblLevelC[std::size_t(i)]->text(), QLatin1String(closing[i]));
        EXPECT_EQ(page->lblLevelO[std::size_t(i)]->text(), QLatin1String(opening[i]));
    }
    for (const auto& entry : page->LimitCurve) {
        EXPECT_EQ(entry.close, 40);
        EXPECT_EQ(entry.open, 40);
    }
    EXPECT_EQ(page->shpCloseBorderStarts->levelLine(), 40.0);
    EXPECT_TRUE(link.takeRequests().isEmpty()) << "opening the page asks the actuator nothing";
}

// The torque bytes carry two facts each: adding 128 marks the direction's profile as on, and the
// rest is the minimum level. So 163 reads as on with 35 %, while a plain 60 reads as off with 60
// %.
TEST_F(TorqueProfilePage, GetShowsTheActuatorsProfile) {
    sim::SetTorqueProfile(sim.model(), actuatorProfile());
    frmTorqueProfile* page = openPage();
    click(page->cmdGetFromZR);
    EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
    Profile expected;
    expected.open.v = {-5, 7, 30, 35, 4};
    expected.close.v = {12, -128, -2, 60, 97};
    expected.modeBits = TorqueProfile::kOpenOn;
    EXPECT_EQ(page->CurrentProfile(), expected);
    EXPECT_TRUE(page->chkOpen->isChecked());
    EXPECT_FALSE(page->chkClose->isChecked());
    EXPECT_FALSE(page->fraClose->isVisible()) << "a direction that is off hides its coefficients";
    // The linear bar counts sixteenths, so -128 is shown as -8.00.
    EXPECT_EQ(page->lblLevelC[1]->text(), QStringLiteral("-8.00"));
    EXPECT_EQ(page->lblLevelO[0]->text(), QStringLiteral("-0.01"));
    EXPECT_EQ(page->lblLevelO[4]->text(), QStringLiteral("04%"));
    // The curves follow: opening bin 50 is the constant, 60; closing stall bins draw at 100.
    EXPECT_DOUBLE_EQ(page->LimitCurve[50].open, 60);
    // The closing stall area starts at 97, so bin 98 lies inside it; the opening one ends at 4, so
    // bin 3 does.
    EXPECT_EQ(page->shpCloseBorderStarts->latest()[98], 100);
    EXPECT_EQ(page->shpOpenBorderStarts->latest()[3], 100);
    // The constant draws at two percent a step: 30 on the bar gives 60 at bin 50, where the linear
    // and quadratic terms add nothing. The chart must hold the same value as LimitCurve.
    EXPECT_DOUBLE_EQ(page->shpOpenBorderStarts->latest()[50], 60);
    EXPECT_TRUE(page->cmdSendToZR->isEnabled());
    EXPECT_FALSE(CommDef::CommsBusy);
}

// A flat torque above 100 cannot stand on the minimum scroll bar: that value is left out.
TEST_F(TorqueProfilePage, ShowProfileSkipsAValueOutsideItsBar) {
    frmTorqueProfile* page = openPage();
    // 55 is neither the starting 40 nor the stored value, so finding it afterwards proves the bar
    // was not touched, clamped or reset.
    page->hsbClose[3]->setValue(55);
    GetAndSaveSettings::ProfileCloseMinimum = 101;
    GetAndSaveSettings::ProfileOpenMinimum = 128 + 20;
    GetAndSaveSettings::ProfileCloseLinear = -4;
    page->ShowProfile();
    EXPECT_EQ(page->hsbClose[3]->value(), 55);
    EXPECT_EQ(page->hsbOpen[3]->value(), 20);
    EXPECT_EQ(page->hsbClose[1]->value(), -4);
    // The skipped value still decides the mode: 101 is below 128, so the closing profile is off,
    // while 148 means on with a minimum of 20.
    EXPECT_FALSE(page->chkClose->isChecked());
    EXPECT_TRUE(page->chkOpen->isChecked());
}

TEST_F(TorqueProfilePage, SendWritesTheProfileInOrderBetweenUnprotectAndProtect) {
    // The Get comes first because the page sends only what was read or chosen; the bars are then
    // moved to the values under test.
    frmTorqueProfile* page = openPageAndGet();
    Profile p;
    p.open.v = {-5, 7, 127, 35, 3};
    p.close.v = {-128, -1, 20, 60, 97};
    p.modeBits = TorqueProfile::kOpenOn;  // closing off: its minimum byte goes plain
    setValues(*page, p);
    // Empties the record of the Get's requests, so the comparison below sees the Send alone.
    link.takeRequests();
    click(page->cmdSendToZR);
    // The second byte of a B0 or C0 request is the RAM address. B0 carries three bytes and C0 one.
    // The eight coefficient bytes at RAM 6 to 13 do not divide by three, so RAM 11, the closing
    // linear, goes out twice with the same value. The minimum levels follow at RAM 42 (2A) and 43
    // (2B); the opening one is 35 + 128 = 163, or A3. Unprotect must come first and protect last,
    // or the EEPROM would miss the writes or stay open.
    EXPECT_EQ(link.takeRequests(), (QStringList{
                                  QStringLiteral("10 00 00 00 00"),
                                  QStringLiteral("B0 09 03 80 FF"),  // opening stall, closing quadratic, closing linear
                                  QStringLiteral("B0 0B FF 14 61"),  // closing linear again, constant, stall
                                  QStringLiteral("B0 06 FB 07 7F"),  // opening quadratic, linear, constant
                                  QStringLiteral("C0 2A 3C 00 00"),  // closing minimum 60, profile off
                                  QStringLiteral("C0 2B A3 00 00"),  // opening minimum 35 + 128
                                  QStringLiteral("11 00 00 00 00"),
                              }));
    sim::TorqueProfileBytes expected;
    expected.openQuadratic = -5;
    expected.openLinear = 7;
    expected.openConstant = 127;
    expected.openStall = 3;
    expected.closeQuadratic = -128;
    expected.closeLinear = -1;
    expected.closeConstant = 20;
    expected.closeStall = 97;
    expected.closeTorque = 60;
    expected.openTorque = 128 + 35;
    // RAM and EEPROM are checked apart, since a write made while the memory is protected would not
    // have to reach both.
    EXPECT_EQ(sim::ProfileInRam(sim.model()), expected);
    EXPECT_EQ(sim::ProfileInEeprom(sim.model()), expected) << "written while unprotected";
    EXPECT_TRUE(sim.model().eepromProtected);
    EXPECT_TRUE(page->lblAlert->text().isEmpty());
    EXPECT_TRUE(page->cmdGetFromZR->isEnabled());
}

// A write that never gets through: the others are still tried, the alert says so, and the
// memory is protected again.
TEST_F(TorqueProfilePage, FailedWriteStillEndsWithProtect) {
    frmTorqueProfile* page = openPageAndGet();
    // The filter drops every frame of this one write, repeats included, so retrying cannot rescue
    // it.
    link.lose = [](const QByteArray& frame) { return RequestBody(frame).startsWith(QLatin1String("B0 0B")); };
    link.takeRequests();
    click(page->cmdSendToZR);
    const QStringList sent = link.takeRequests();
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent.first(), QStringLiteral("10 00 00 00 00"));
    EXPECT_EQ(sent.last(), QStringLiteral("11 00 00 00 00"));
    // The lost write may be repeated, so only a lower bound is checked; the writes after it are
    // answered and must go out exactly once.
    EXPECT_GE(sent.filter(QStringLiteral("B0 0B")).size(), 1);
    for (const char* later : {"B0 06", "C0 2A", "C0 2B"}) EXPECT_EQ(sent.filter(QLatin1String(later)).size(), 1) << later;
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("Comms Error!"));
    EXPECT_TRUE(sim.model().eepromProtected);
    // After a failure the button must come back, so that the user can try again.
    EXPECT_TRUE(page->cmdSendToZR->isEnabled());
}

// An unprotect request that goes unanswered: nothing is written, the memory is asked to be
// protected all the same, and the alert says the send failed.
TEST_F(TorqueProfilePage, AnUnansweredUnprotectWritesNothing) {
    frmTorqueProfile* page = openPageAndGet();
    setValues(*page, sampleProfile());
    // Taken after the bars were moved and before the click, so any difference afterwards comes
    // from the Send.
    const sim::TorqueProfileBytes before = sim::ProfileInRam(sim.model());
    link.lose = [](const QByteArray& frame) { return RequestBody(frame).startsWith(QLatin1String("10 ")); };
    link.takeRequests();
    click(page->cmdSendToZR);
    const QStringList sent = link.takeRequests();
    // Everything except the last request must be an unprotect try. The number of tries is left
    // open, and a single write among them would fail the comparison.
    EXPECT_EQ(sent.filter(QStringLiteral("10 00 00 00 00")), sent.mid(0, int(sent.size()) - 1)) << "only unprotect tries";
    EXPECT_EQ(sent.last(), QStringLiteral("11 00 00 00 00"));
    EXPECT_EQ(sim::ProfileInRam(sim.model()), before);
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("Comms Error!"));
    EXPECT_TRUE(sim.model().eepromProtected);
    EXPECT_TRUE(page->cmdSendToZR->isEnabled());
}

// Editing rights close the frames, disable Send and hide the three change buttons. Reading, files
// and printing stay open to every user type listed.
TEST_F(TorqueProfilePage, WhoMayEdit) {
    const struct {
        const char* type;
        bool edit;
    } cases[] = {{"Tazmek Service", true}, {"Wizard", true}, {"Tazmek", false}, {"Commissioning", false}, {"End User", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Each round needs a fresh page, so the window of the previous user type and its open flag
        // are cleared first.
        deleteTopLevelWindows();
        PageOpenFlags::reset();
        frmTorqueProfile* page = openPage(c.type);
        EXPECT_EQ(page->fraClose->isEnabled(), c.edit);
        EXPECT_EQ(page->fraOpen->isEnabled(), c.edit);
        EXPECT_EQ(page->cmdSendToZR->isEnabled(), c.edit);
        for (QPushButton* b : {page->cmdFlip, page->cmdSwap, page->cmdReverse}) EXPECT_EQ(b->isVisible(), c.edit);
        for (QPushButton* b : {page->cmdGetFromZR, page->cmdLoad, page->cmdSaveProfile, page->cmdSaveReferenceFile, page->cmdSave,
                               page->cmdPrintScreen})
            EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        click(page->cmdGetFromZR);  // a profile read over the link, which an editor may send
        link.takeRequests();
        // Calling the handler skips the disabled button, so the check of rights inside it is what
        // stops a viewer here.
        page->cmdSendToZR_Click();  // even called directly, nothing goes out for a viewer
        // Tests both directions at once: an editor must cause requests, a viewer must cause none.
        EXPECT_EQ(link.takeRequests().isEmpty(), !c.edit);
    }
}

// Each click gives one message and no request, so two messages are expected for the two buttons.
TEST_F(TorqueProfilePage, OfflineGetAndSendOnlySaySo) {
    CommDef::ConnectMode = 0;
    frmTorqueProfile* page = openPage();
    click(page->cmdGetFromZR);
    click(page->cmdSendToZR);
    EXPECT_TRUE(link.takeRequests().isEmpty());
    ASSERT_EQ(boxes.messages.size(), 2u);
    EXPECT_EQ(boxes.messages[0].title, QStringLiteral("Not Connected...."));
}

// An EEPROM block that never arrives: the fetch's own message, then the page's.
TEST_F(TorqueProfilePage, GetThatFailsLeavesThePageIdle) {
    frmTorqueProfile* page = openPage();
    // Matches on one byte of the frame and loses every repeat too, so the fetch has to give up.
    link.lose = [](const QByteArray& frame) { return std::uint8_t(frame[5]) == 0x0C; };
    click(page->cmdGetFromZR);
    // The fetch may report more than once, so the last two messages are read from the end; this
    // check keeps the index below from running under zero.
    ASSERT_GE(boxes.messages.size(), 2u);
    EXPECT_TRUE(boxes.messages[boxes.messages.size() - 2].text.startsWith(QLatin1String("Failed fetching configuration")));
    EXPECT_EQ(boxes.messages.back().text, QStringLiteral("Error in get_profile: 0|0"));
    // A failed Get must leave the starting profile in place, with no half-read values on the bars.
    EXPECT_EQ(page->CurrentProfile(), Profile{});
    EXPECT_TRUE(page->cmdGetFromZR->isEnabled());
    EXPECT_FALSE(CommDef::CommsBusy);
}

// The steps build on each other: Flip works on the profile that Swap left, and setValues restores
// the sample before Reverse.
TEST_F(TorqueProfilePage, FlipSwapAndReverse) {
    frmTorqueProfile* page = openPage();
    setValues(*page, sampleProfile());
    click(page->cmdSwap);
    Profile swapped;
    // Swap exchanges the coefficients and minimum levels, but the stall areas still read 0 and
    // 100. A plain exchange would give opening 100 and closing 0, which would put whole directions
    // in stall.
    swapped.open.v = {-2, 7, 30, 60, 0};
    swapped.close.v = {10, -3, 40, 50, 100};
    EXPECT_EQ(page->CurrentProfile(), swapped);
    EXPECT_EQ(page->lblLevelO[3]->text(), QStringLiteral("60%"));
    // The closing constant is now 40, drawn at two percent a step, so bin 50 stands at 80.
    EXPECT_DOUBLE_EQ(page->LimitCurve[50].close, 80) << "the curves are drawn again";

    // The edge case of a sign change: 128 does not fit the bar, so -128 becomes 127. The closing
    // linear, -3 since the Swap, becomes plain 3.
    page->hsbOpen[1]->setValue(-128);
    click(page->cmdFlip);
    EXPECT_EQ(page->hsbOpen[1]->value(), 127);
    EXPECT_EQ(page->hsbClose[1]->value(), 3);
    // 127 sixteenths are 7.9375, rounded to 7.94.
    EXPECT_EQ(page->lblLevelO[1]->text(), QStringLiteral("7.94"));

    setValues(*page, sampleProfile());
    click(page->cmdReverse);
    // A second Reverse must undo the first completely, with no value lost on the way.
    click(page->cmdReverse);
    EXPECT_EQ(page->CurrentProfile(), sampleProfile());
}

TEST_F(TorqueProfilePage, ProfileFileRoundTripAndARefusedFile) {
    frmTorqueProfile* page = openPage();
    Profile p = sampleProfile();
    // Uses the ends of the ranges, -128 and 127 for coefficients and 0 and 100 for levels, so a
    // bar or file limit that is off by one shows up.
    p.open.v = {-5, -128, 127, 0, 100};
    p.modeBits = TorqueProfile::kCloseOn;
    setValues(*page, p);
    const QString path = env.filePath(QStringLiteral("profile.tpd"));
    // Each queued path answers one file dialog; with the queue empty the dialog counts as
    // cancelled.
    boxes.fileAnswers.push_back(path);
    click(page->cmdSaveProfile);
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("Torque Profile Date File Saved"));
    EXPECT_EQ(readAll(path), TorqueProfileFile::ProfileFileBytes(p));

    // Moves the page away from the saved values, so a Load that did nothing could not pass.
    setValues(*page, Profile{});
    boxes.fileAnswers.push_back(path);
    click(page->cmdLoad);
    EXPECT_EQ(page->CurrentProfile(), p);
    EXPECT_FALSE(page->chkOpen->isChecked());
    EXPECT_TRUE(page->chkClose->isChecked());
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("Torque Profile Date File Loaded"));

    // A file cut short changes nothing and says why; the status no longer reports the earlier
    // file saved.
    const QString shortFile = env.writeFile(QStringLiteral("short.tpd"), readAll(path).left(21));
    // The sample differs from the profile in the short file, so a partial load would be seen. The
    // save before it puts "Saved" in the status, which the failed Load then has to replace.
    setValues(*page, sampleProfile());
    boxes.fileAnswers.push_back(path);
    click(page->cmdSaveProfile);
    ASSERT_EQ(page->lblAlert->text(), QStringLiteral("Torque Profile Date File Saved"));
    boxes.fileAnswers.push_back(shortFile);
    click(page->cmdLoad);
    EXPECT_EQ(page->CurrentProfile(), sampleProfile());
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_TRUE(boxes.messages[0].text.startsWith(QStringLiteral("Error Loading File!\n") + shortFile));
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("Torque Profile File Not Loaded"));

    // A save that cannot be written is not reported as saved.
    boxes.fileAnswers.push_back(env.filePath(QStringLiteral("missing/p.tpd")));
    click(page->cmdSaveProfile);
    EXPECT_EQ(boxes.messages.back().text, QStringLiteral("Error Saving File!"));
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("File Not Saved"));
    // A cancelled dialog.
    click(page->cmdSaveProfile);
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("No File Selected"));
}

// A close torque of 101 (a flat limit) cannot stand on the minimum bar: the Get leaves it out and
// the bar keeps 40, which was not read. Save Profile writes no file of it: one message names
// the value, before any dialog. Once the user moves the bar, the file holds that choice, and the
// profile loaded from it sends it.
TEST_F(TorqueProfilePage, SaveProfileRefusesAValueTheGetLeftOutUntilTheUserChoosesOne) {
    // Only the closing torque matters here: 101 is below 128, so it is a flat limit with the
    // profile off, and above the bar's 100.
    sim::TorqueProfileBytes held;
    held.closeTorque = 101;
    sim::SetTorqueProfile(sim.model(), held);
    frmTorqueProfile* page = openPageAndGet();
    ASSERT_EQ(page->lblAlert->text(), QStringLiteral("Not shown: Close Minimum Level (read 101)"));
    const QString path = env.filePath(QStringLiteral("profile.tpd"));

    // The refused save opens no dialog, so this answer stays queued and serves the second save
    // below.
    boxes.fileAnswers.push_back(path);
    click(page->cmdSaveProfile);
    ASSERT_EQ(boxes.messages.size(), 1u) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(boxes.messages[0].text.contains(QStringLiteral("Close Minimum Level (read 101)")))
        << boxes.messages[0].text.toStdString();
    EXPECT_TRUE(boxes.fileDialogs.empty()) << "refused before the dialog";
    EXPECT_FALSE(QFile::exists(path));

    // triggerAction acts as a key or arrow press does and emits actionTriggered, which setValue
    // does not. One step up from the kept 40 gives 41.
    page->hsbClose[3]->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // the user's 41
    boxes.messages.clear();
    click(page->cmdSaveProfile);
    EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("Torque Profile Date File Saved"));

    // Moves the bar away from the saved value, so the 41 found after the Load can only come from
    // the file.
    page->hsbClose[3]->setValue(70);
    boxes.fileAnswers.push_back(path);
    click(page->cmdLoad);
    ASSERT_EQ(page->hsbClose[3]->value(), 41);
    click(page->cmdSendToZR);
    // The closing profile stayed off through the save and the Load, so the byte is a plain 41,
    // without 128 added, in place of the 101 held before.
    EXPECT_EQ(sim::ProfileInRam(sim.model()).closeTorque, 41) << "the value chosen, with the profile off";
}

TEST_F(TorqueProfilePage, SaveAsReferenceWritesTheTickedCurves) {
    frmTorqueProfile* page = openPage();
    setValues(*page, sampleProfile());
    // Leaves only the opening direction ticked, which is why the file is expected to be of the
    // Opening kind.
    page->chkClose->setChecked(false);
    const QString path = env.filePath(QStringLiteral("limits.trf"));
    boxes.fileAnswers.push_back(path);
    click(page->cmdSaveReferenceFile);
    // One array holds both directions: closing in places 0 to 99 and opening in 100 to 199.
    // Filling it from LimitCurve ties the file to what the page draws.
    TorqueReferenceFile::Curves curves{};
    for (int i = 0; i < 100; ++i) {
        curves[std::size_t(i)] = page->LimitCurve[std::size_t(i)].close;
        curves[std::size_t(100 + i)] = page->LimitCurve[std::size_t(i)].open;
    }
    // Compares raw bytes after the ANSI conversion, so encoding and line ends count as well as the
    // numbers.
    EXPECT_EQ(readAll(path), platform::toAnsi(TorqueReferenceFile::CurveFileText(TorqueReferenceFile::CurveKind::Opening, curves)));
    EXPECT_TRUE(boxes.messages.empty());

    // With neither direction ticked there is no curve to save, so the page must refuse before it
    // asks for a file.
    page->chkOpen->setChecked(false);
    click(page->cmdSaveReferenceFile);
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].text,
              QStringLiteral("Please select Mode Open and/or Close first to indicate which torque curves are to be saved"));
    EXPECT_EQ(boxes.fileDialogs.size(), 1u) << "no dialog for the refused save";
}

TEST_F(TorqueProfilePage, SaveAllWritesTheConfigurationFile) {
    sim::SetTorqueProfile(sim.model(), actuatorProfile());
    frmTorqueProfile* page = openPage();
    click(page->cmdGetFromZR);
    // The Get read -5 here, so 99 in the file shows that the bars, not the fetched bytes, were
    // saved.
    page->hsbOpen[0]->setValue(99);  // the bars are what is saved
    const QString path = env.filePath(QStringLiteral("all.ucf"));
    boxes.fileAnswers.push_back(path);
    click(page->cmdSave);
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("all.ucf Saved"));
    EXPECT_EQ(SessionState::ConfigFilePath, path);
    // Reads the file back through the loader into the compare image, which also shows that the
    // loader accepts it. Place 262 is RAM 6, the opening quadratic.
    ASSERT_TRUE(ConfigFile::LoadConfigFile(true, path));
    EXPECT_EQ(EEPromDatDefs::EEPROMCompareImage[262], 99) << "the opening quadratic as the bar shows it";
    ASSERT_FALSE(boxes.fileDialogs.empty());
    EXPECT_EQ(boxes.fileDialogs.back().title, QStringLiteral("Save File As"));
    // The next dialog starts at the file saved.
    click(page->cmdSave);
    EXPECT_EQ(boxes.fileDialogs.back().initialPath, path);
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("No File Selected"));
}

TEST_F(TorqueProfilePage, PrintAsksFirst) {
    frmTorqueProfile* page = openPage();
    const QString pdf = env.filePath(QStringLiteral("page.pdf"));
    // The hook stands in for the printer and names the PDF to write, so the file's existence tells
    // whether printing went ahead.
    platform::setPrintHook([&](const platform::PrintRequest&) { return pdf; });
    boxes.answers.push_back(MsgResult::Cancel);
    click(page->cmdPrintScreen);
    // Must be checked before the second click, since that one creates the file.
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(boxes.messages[0].defaultButton, 1) << "Cancel is the default";
    boxes.answers.push_back(MsgResult::Ok);
    click(page->cmdPrintScreen);
    EXPECT_EQ(PdfPageCount(readAll(pdf)), 1);
}

TEST_F(TorqueProfilePage, Readout) {
    frmTorqueProfile* page = openPage();
    Profile p = sampleProfile();
    // An opening stall area of 5 puts position 2 inside it. For closing, the curve is zero
    // throughout and the stall area of 100 leaves position 99 out, so the minimum of 33 is the
    // limit shown there.
    p.open.v = {0, 0, 25, 10, 5};
    p.close.v = {0, 0, 0, 33, 100};
    setValues(*page, p);
    // The first argument picks the chart, true for opening; the second is the position, shown as a
    // one-percent span.
    page->ChartHovered(true, 2);
    EXPECT_EQ(page->lblTorqueVal[1]->text(), QStringLiteral("STALL"));
    EXPECT_EQ(page->lblTorqueVal[0]->text(), QStringLiteral("Open Torque Limit"));
    EXPECT_EQ(page->lblPos[0]->text(), QStringLiteral("Open Position"));
    EXPECT_EQ(page->lblPos[1]->text(), QStringLiteral("2%-3%"));
    EXPECT_EQ(page->shpOpenBorderStarts->highlight(), 2);
    // Red marks a position in the stall area.
    EXPECT_EQ(page->Shape4->palette().color(QPalette::Window), QColor(0xFF, 0, 0));
    page->ChartHovered(false, 99);
    EXPECT_EQ(page->lblTorqueVal[1]->text(), QStringLiteral("33"));
    EXPECT_EQ(page->lblTorqueVal[0]->text(), QStringLiteral("Close Torque Limit"));
    EXPECT_EQ(page->lblPos[1]->text(), QStringLiteral("99%-100%"));
    // Moving to the closing chart must clear the opening chart's highlight, or both would seem to
    // be pointed at.
    EXPECT_EQ(page->shpOpenBorderStarts->highlight(), -1);
    // Over a chart whose direction is off nothing but the highlight changes.
    page->chkOpen->setChecked(false);
    page->ChartHovered(true, 10);
    EXPECT_EQ(page->shpOpenBorderStarts->highlight(), -1);
    // The texts of the last valid reading stay, here those of closing position 99.
    EXPECT_EQ(page->lblPos[1]->text(), QStringLiteral("99%-100%"));
    // Position -1 points at no bin, and the colour field shows pale yellow instead of the stall
    // red.
    page->ChartHovered(true, -1);
    EXPECT_EQ(page->Shape4->palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0x80));
}

}  // namespace
