/*
 * Starts a simulated tool for each test, maps port 7 to the device path of its runner and installs
 * the serial link, so that the explorer's commands reach the tool through that port. A test fills
 * the tool, drives the window, then compares the recorded boxes and the tool's store. While the
 * runner lives, the tool is reached through helpers that hand the work to the runner's thread.
 * Timings, options and link settings are shared by the whole process, so they are set afresh
 * before each test.
 */
#pragma once
// The setting-tool explorer against the simulated tool on a pseudo-terminal, reached through the
// serial link window as after a USB IrDA log-in: short waits, recorded message boxes, file
// dialogs answered with paths in a temporary folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>

#include "app/common/CommDef.h"
#include "app/common/OptionDefs.h"
#include "app/common/PageOpenFlags.h"
#include "app/common/UserDefs.h"
#include "app/comms/CommsLinks.h"
#include "app/links/Comms.h"
#include "app/pages/settingtool/ToolTransfers.h"
#include "app/pages/settingtool/frmVeskSettingTool.h"
#include "platform/FileDialogs.h"
#include "platform/PortMap.h"
#include "platform/SettingsStore.h"
#include "sim/PtyPeerRunner.h"
#include "sim/SettingToolSim.h"
#include "tests/support/CommsState.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/TempEnvironment.h"
#include "tests/support/QtPrinters.h"

// A configuration as the tool stores it: a version and a recognisable image.
inline sim::ToolConfiguration toolConfiguration(const char* version, int seed) {
    sim::ToolConfiguration c;
    // Reads exactly four characters, so the version text must have at least that many.
    std::copy_n(version, 4, c.version.begin());
    // The cast keeps the low byte: with seed 1, byte 51 is 51 * 5 + 1 = 256 and is stored as 0.
    for (int i = 0; i < 512; ++i) c.image[std::size_t(i)] = std::uint8_t(i * 5 + seed);
    return c;
}

class ExplorerOnPty : public ::testing::Test {
protected:
    static constexpr int kPort = 7;

    void SetUp() override {
        resetSessionState();
        OptionDefs::reset();
        ToolTransfers::resetTimings();
        ToolTransfers::Timings& t = ToolTransfers::timings();
        t.waitTurns = 25;  // half a second for a stream
        t.blockPauseMs = 0;
        t.recordPauseMs = 0;
        t.answerTurns = 25;
        UserDefs::CurrentUserType = QString::fromLatin1(UserDefs::kServiceUser);
        platform::SaveSetting(QStringLiteral("Comms"), QStringLiteral("Timeout"), QStringLiteral("10"));
        platform::SaveSetting(QStringLiteral("Comms"), QStringLiteral("Retries"), QStringLiteral("2"));
        PageOpenFlags::MenuPageOpen = true;
        runner = std::make_unique<sim::PtyPeerRunner>(tool);
        ASSERT_TRUE(runner->isRunning());
        // The path comes from the runner, so the runner must be up before the port can be mapped.
        platform::setDevicePathForPort(kPort, runner->devicePath());
        CommDef::ConnectChan = kPort;
        CommDef::ConnectMode = 2;
        CommDef::LinkMode = 2;
        CommDef::UsbIrdaMode = true;
        Comms::InstallAsSerialLink();
        platform::setFileDialogHook([this](const platform::FileDialogRequest& r) {
            dialogs.push_back(r);
            // Read when a dialog opens, not when the hook is set, so a test sets nextPath just
            // before the click.
            return nextPath;
        });
    }

    void TearDown() override {
        // The hook holds this fixture's address and must go before the fixture does.
        platform::setFileDialogHook({});
        if (auto* serial = Comms::loadedWindow()) serial->Unload();
        // Windows given to deleteLater wait for an event loop; this deletes them now, before the
        // state they may use is reset.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CommsLinks::reset();
        runner.reset();
        ToolTransfers::resetTimings();
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    }

    // Runs `task` on the simulated tool's thread.
    void onTool(const std::function<void(sim::SettingToolSim&)>& task) {
        runner->call([&] { task(tool); });
    }
    sim::SettingToolStore store() {
        sim::SettingToolStore copy;
        // Copied on the tool's thread, so the result is a consistent snapshot; later changes in
        // the tool do not show in it.
        runner->call([&] { copy = tool.store(); });
        return copy;
    }

    QString path(const QString& name) const { return env.filePath(name); }
    static QByteArray readFile(const QString& p) {
        QFile f(p);
        // A file that cannot be opened gives the same result as an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    TempEnvironment env;
    MsgBoxRecorder boxes;
    sim::SettingToolSim tool;
    std::unique_ptr<sim::PtyPeerRunner> runner;  // ends before the tool
    std::vector<platform::FileDialogRequest> dialogs;
    QString nextPath;
};
