// The About box, the help window and the help pages.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include "app/session/HelpPages.h"
#include "app/common/SessionState.h"
#include "app/session/frmAbout.h"
#include "app/session/frmHelp.h"
#include "platform/Browser.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/TempEnvironment.h"

namespace {

QString labelText(const QWidget& form, const char* name) {
    const auto* label = form.findChild<QLabel*>(QLatin1String(name));
    // A label that is not found gives a marker text, so a comparison fails with a readable value
    // instead of following a null pointer.
    return label ? label->text() : QStringLiteral("<missing>");
}

TEST(AboutVersion, PlainNumbersWithoutLeadingZeros) {
    // Each part is shown as a plain number and missing parts count as 0: 03 and 0004 become 3 and
    // 4, and 7 alone becomes 7.0.0. In 5.3.12 the 12 must stay whole.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"5.3.4", "Version 5.3.4"}, {"5.3.12", "Version 5.3.12"}, {"5.03.0004", "Version 5.3.4"}, {"7", "Version 7.0.0"}};
    for (const auto& [version, text] : cases) EXPECT_EQ(frmAbout::VersionText(QLatin1String(version)), QLatin1String(text));
}

class AboutTest : public ::testing::Test {
protected:
    // The application version belongs to the whole process, so TearDown clears it for later tests.
    // The leading zeros are there to be removed: 5.03.0012 has to show as 5.3.12.
    void SetUp() override { QCoreApplication::setApplicationVersion(QStringLiteral("5.03.0012")); }
    void TearDown() override { QCoreApplication::setApplicationVersion(QString()); }
    MsgBoxRecorder boxes;
};

TEST_F(AboutTest, ShowsTheProgramsTextsAndVersion) {
    frmAbout about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Tazmek ZR-Kestrix"));
    EXPECT_EQ(labelText(about, "lblTitle"), QStringLiteral("Tazmek ZR-Kestrix (Alpha - Not for general release)"));
    EXPECT_EQ(labelText(about, "lblVersion"), QStringLiteral("Version 5.3.12"));
    EXPECT_EQ(labelText(about, "lblDescription_0"),
              QStringLiteral("PC - ZR Actuator Configuration & Monitor Program (Ver 5)"));
    EXPECT_FALSE(labelText(about, "lblDescription_1").isEmpty());
    EXPECT_FALSE(labelText(about, "lblDisclaimer").isEmpty());
    const auto* site = about.findChild<QLabel*>(QStringLiteral("wlTazmekWebSite"));
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->toolTip(), QStringLiteral("Link to ") + frmAbout::MakerWebAddress());
    EXPECT_EQ(about.findChild<QPushButton*>(QStringLiteral("cmdOK"))->text(), QStringLiteral("OK"));
    // The ampersand is Qt's mark for the Alt shortcut key; text() returns it with the caption.
    EXPECT_EQ(about.findChild<QPushButton*>(QStringLiteral("cmdSysInfo"))->text(), QStringLiteral("&System Info..."));
    EXPECT_NE(about.findChild<QFrame*>(QStringLiteral("Line1_0")), nullptr);
    EXPECT_NE(about.findChild<QFrame*>(QStringLiteral("Line1_1")), nullptr);
}

TEST_F(AboutTest, SystemInfoSaysItIsUnavailable) {
    frmAbout about;
    QTest::mouseClick(about.findChild<QPushButton*>(QStringLiteral("cmdSysInfo")), Qt::LeftButton);
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].text, QStringLiteral("System Information Is Unavailable At This Time"));
    EXPECT_EQ(boxes.messages[0].title, QStringLiteral("ZR-Kestrix"));
    EXPECT_EQ(boxes.messages[0].buttons, platform::MsgButtons::Ok);
}

TEST_F(AboutTest, OkEnterAndEscCloseIt) {
    // The keys go to the form, not to a button, so they test what the form itself does with Enter
    // and Esc. The number in a failure's trace is the index here: 0 the OK button, 1 Enter, 2 Esc.
    const std::vector<std::function<void(frmAbout&)>> closers = {
        [](frmAbout& a) { QTest::mouseClick(a.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton); },
        [](frmAbout& a) { QTest::keyClick(&a, Qt::Key_Return); },
        [](frmAbout& a) { QTest::keyClick(&a, Qt::Key_Escape); },
    };
    for (std::size_t i = 0; i < closers.size(); ++i) {
        SCOPED_TRACE(i);
        frmAbout about;
        // The form has to be visible first: without show(), isVisible() would be false anyway and
        // the check after the closer would prove nothing.
        about.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
        closers[i](about);
        EXPECT_FALSE(about.isVisible());
    }
    EXPECT_TRUE(boxes.messages.empty()) << "Enter presses OK, not System Info";
}

TEST(HelpWindow, ShowsTheNoticeAndContinueClosesIt) {
    frmHelp help;
    EXPECT_EQ(help.windowTitle(), QStringLiteral("Help!"));
    const auto* text = help.findChild<QTextEdit*>(QStringLiteral("Text1"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->toPlainText(),
              QStringLiteral("An informative and intuitive help system will be added when the application is developed..."));
    // Shown first, so that the hidden state checked below comes from the click.
    help.show();
    QTest::mouseClick(help.findChild<QPushButton*>(QStringLiteral("cmdContinue")), Qt::LeftButton);
    EXPECT_FALSE(help.isVisible());
}

class HelpPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        SessionState::reset();
        // Stands in for the browser: each URL is kept in opened, and true reports success to the
        // caller. The hook captures this, so TearDown must remove it before the fixture is
        // destroyed; a later call would write to a dead object.
        platform::setBrowserHook([this](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        platform::setBrowserHook({});
        SessionState::reset();
    }
    TempEnvironment env;
    std::vector<QUrl> opened;
};

TEST_F(HelpPagesTest, OpensThePageFromTheHelpFolderAsAFile) {
    SessionState::HelpFolder = env.path() + QStringLiteral("/help");
    // The page name is joined to the folder with a slash. The test itself writes no such page, so
    // only the path and the URL are compared.
    EXPECT_EQ(HelpPagePath(QStringLiteral("MenuPage.htm")), env.path() + QStringLiteral("/help/MenuPage.htm"));
    EXPECT_TRUE(ShowHelpPage(QStringLiteral("MenuPage.htm")));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(env.path() + QStringLiteral("/help/MenuPage.htm")));
    EXPECT_TRUE(opened[0].isLocalFile());
}

TEST_F(HelpPagesTest, AnUnsetHelpFolderMeansTheProgramFolder) {
    // A folder text shorter than two characters counts as unset: lengths 0 and 1 are tried here,
    // while "/h" below, with 2, is kept. HelpPagePath is asked before SetDefaultHelpFolder, so it
    // must fall back to the program folder on its own, without the setting being corrected first.
    for (const char* folder : {"", "x"}) {
        SCOPED_TRACE(folder);
        SessionState::HelpFolder = QLatin1String(folder);
        EXPECT_EQ(HelpPagePath(QStringLiteral("LoginPage.htm")), env.path() + QStringLiteral("/LoginPage.htm"));
        SetDefaultHelpFolder();
        EXPECT_EQ(SessionState::HelpFolder, env.path());
    }
    SessionState::HelpFolder = QStringLiteral("/h");  // two characters: a folder
    SetDefaultHelpFolder();
    EXPECT_EQ(SessionState::HelpFolder, QStringLiteral("/h"));
    EXPECT_EQ(HelpPagePath(QStringLiteral("LoginPage.htm")), QStringLiteral("/h/LoginPage.htm"));
}

TEST(HelpPageFiles, EveryPageThatOpensOneHasItsHelpPage) {
    const QDir resources(QStringLiteral(ZR_TEST_DATA "/../../app/resources"));
    // A fixed list: a help page added to the program is checked only once its name is here too.
    const char* pages[] = {"MenuPage.htm",          "LoginPage.htm",      "ConfigPage.htm",     "CorvascPage.htm",
                           "DatalogPage.htm",       "DevicenetPage.htm",  "DiagnosticsPage.htm", "ModbusPage.htm",
                           "MonitorPage.htm",       "ProfibusPage.htm",   "SettingToolPage.htm", "SoftwarePage.htm",
                           "TestDisplay.htm",       "TorqueCal.htm",      "TorqueProfilePage.htm", "TrevolantPage.htm",
                           "VeskOption.htm"};
    for (const char* page : pages) {
        SCOPED_TRACE(page);
        QFile file(resources.filePath(QLatin1String(page)));
        // Ends the test at the first page that cannot be opened, since the checks below need its
        // text; the trace names the page.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray html = file.readAll();
        // QByteArray::contains is case-sensitive, so the tags must be in lower case. Looking for
        // the closing one as well catches a page that was cut short.
        EXPECT_TRUE(html.contains("<title>")) << "a page with a title";
        EXPECT_TRUE(html.contains("</html>"));
    }
}

}  // namespace
