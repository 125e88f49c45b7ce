// A help page or web address that no browser opens: the user is told so in a message, whether
// the desktop has no opener at all, its opener (xdg-open) finds no browser, or the hook refuses.
#include <gtest/gtest.h>

#include <QFile>
#include <QTest>

#include "app/session/HelpPages.h"
#include "app/session/WebLink.h"
#include "app/session/frmMenuPage.h"
#include "platform/Browser.h"
#include "tests/menu/MenuEnvironment.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/TempEnvironment.h"

namespace {

// PATH (and the browser variables the desktop reads) for one test, put back afterwards.
class Environment {
public:
    // The set flag is kept beside the value because qgetenv gives an empty array both for a
    // variable that is unset and for one that is set but empty. Nothing is changed until pathOnly
    // is called.
    Environment() {
        for (const char* name : kNames) saved_.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
    }
    // A variable that was unset before is removed again rather than left as an empty string, which
    // a program can tell apart from unset.
    ~Environment() {
        for (const Saved& s : saved_) s.set ? qputenv(s.name, s.value) : qunsetenv(s.name);
    }
    // Replaces PATH as a whole, so a program looked up by name is found only in this folder. The
    // two browser variables are cleared so that they cannot name a browser of the machine running
    // the test.
    void pathOnly(const QString& folder) {
        qputenv("PATH", folder.toLocal8Bit());
        qunsetenv("BROWSER");
        qunsetenv("DEFAULT_BROWSER");
    }

private:
    static constexpr const char* kNames[] = {"PATH", "BROWSER", "DEFAULT_BROWSER"};
    struct Saved {
        const char* name;
        QByteArray value;
        bool set;
    };
    std::vector<Saved> saved_;
};

class BrowserFailure : public ::testing::Test {
protected:
    // The hook belongs to the process, not to the fixture, so a refusing hook left in place would
    // reach the tests that run later.
    void TearDown() override { platform::setBrowserHook({}); }

    // An xdg-open that ends at once with the given exit code.
    QString fakeOpener(int exitCode) {
        const QString folder = env.filePath(QStringLiteral("bin"));
        QDir().mkpath(folder);
        QFile script(folder + QStringLiteral("/xdg-open"));
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        // The interpreter is given by its full path and exit is built into the shell, so the
        // script runs even when PATH holds nothing but its own folder.
        script.write(QStringLiteral("#!/bin/sh\nexit %1\n").arg(exitCode).toLatin1());
        script.close();
        // The owner needs execute permission for the script to start, and keeps write permission
        // because a later call in the same test overwrites it with another exit code.
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return folder;
    }

    TempEnvironment env;
    MsgBoxRecorder boxes;
    // Declared last and so destroyed first: PATH is back before the environment whose folder it
    // pointed to is destroyed.
    Environment variables;
};

// Opening returns true here because the opener did start. Its exit code is known only once it
// ends, so the message comes later, while qWaitFor runs the event loop.
TEST_F(BrowserFailure, AnOpenerThatFindsNoBrowserIsReportedWhenItEnds) {
    struct Case {
        int exitCode;
        const char* reason;
    };
    for (const Case& c : {Case{3, "no web browser was found"}, Case{2, "it is not there"},
                          Case{4, "the web browser could not open it"},
                          Case{1, "no web browser could be started (xdg-open ended with code 1)"}}) {
        // The recorder keeps messages across the rounds; without clearing it the wait below would
        // end at once on the previous round's message.
        boxes.messages.clear();
        variables.pathOnly(fakeOpener(c.exitCode));
        ASSERT_TRUE(OpenInBrowserOrSay(QUrl(QStringLiteral("https://www.tazmek.example/"))));
        ASSERT_TRUE(QTest::qWaitFor([this] { return !boxes.messages.empty(); }, 5000)) << c.exitCode;
        ASSERT_EQ(boxes.messages.size(), 1u);
        EXPECT_EQ(boxes.messages[0].text,
                  QStringLiteral("Unable to load 'https://www.tazmek.example/' : ") + QLatin1String(c.reason));
        EXPECT_EQ(boxes.messages[0].title, QStringLiteral("ZR-Kestrix"));
    }
}

TEST_F(BrowserFailure, AnOpenerThatSucceedsSaysNothing) {
    variables.pathOnly(fakeOpener(0));
    ASSERT_TRUE(OpenInBrowserOrSay(QUrl(QStringLiteral("https://www.tazmek.example/"))));
    // A message that should not come cannot be waited for, so the event loop runs for a fixed time
    // in which the opener ends and its code 0 is handled.
    QTest::qWait(300);
    EXPECT_TRUE(boxes.messages.empty());
}

// With an empty folder as PATH no opener can be started, so the call itself returns false and the
// message is there without running the event loop. The text names a local page by its plain path,
// not as a file URL.
TEST_F(BrowserFailure, NoOpenerAtAllIsReportedAtOnce) {
    const QString empty = env.filePath(QStringLiteral("empty"));
    QDir().mkpath(empty);
    variables.pathOnly(empty);
    const QString page = env.filePath(QStringLiteral("MenuPage.htm"));
    EXPECT_FALSE(OpenInBrowserOrSay(QUrl::fromLocalFile(page)));
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_TRUE(boxes.messages[0].text.startsWith(QStringLiteral("Unable to load '") + page + QStringLiteral("' : ")))
        << boxes.messages[0].text.toStdString();
}

// The menu's help image and web address, and the link control, when the desktop refuses.
TEST_F(BrowserFailure, TheMenusHelpImageAndWebAddressAndTheLinkControlSaySo) {
    MenuEnvironment session;
    platform::setBrowserHook([](const QUrl&) { return false; });
    {
        frmMenuPage menu;
        menu.imgHelp_Click();
        menu.lblTazmekURL_Click();
        WebLink link;
        link.setURL(QStringLiteral("https://www.example.com/manual"));
        link.lblURL_MouseDown(Qt::LeftButton);
    }
    // The messages come in the order of the three calls above: help image, menu web address, link
    // control.
    ASSERT_EQ(boxes.messages.size(), 3u) << boxes.texts().join('\n').toStdString();
    EXPECT_EQ(boxes.messages[0].text, QStringLiteral("Unable to load '") + HelpPagePath(QStringLiteral("MenuPage.htm")) +
                                          QStringLiteral("' : no web browser could be started"));
    EXPECT_TRUE(boxes.messages[1].text.startsWith(QStringLiteral("Unable to load 'https://www.tazmek.example/'")));
    EXPECT_TRUE(boxes.messages[2].text.startsWith(QStringLiteral("Unable to load 'https://www.example.com/manual'")));
}

}  // namespace
