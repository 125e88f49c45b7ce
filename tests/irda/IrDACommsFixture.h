#pragma once
// A loaded IrDA link window whose stack objects are fakes made by the creation hook, with the
// window's waits cut to nothing, its alerts recorded and message boxes answered by a recorder.
#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "app/session/UserFile.h"
#include "app/common/CommDef.h"
#include "app/comms/CommsLinks.h"
#include "app/links/IrDAComms.h"
#include "app/comms/IrDAStackFactory.h"
#include "app/common/PageOpenFlags.h"
#include "app/common/UserDefs.h"
#include "platform/EventWait.h"
#include "platform/SettingsStore.h"
#include "tests/support/CommsState.h"
#include "tests/support/FakeIrDAStack.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/TempEnvironment.h"

struct Alert {
    QString message;
    QString caption;
    int seconds = 0;
    bool operator==(const Alert&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Alert& a) {
    return os << '"' << a.message.toStdString() << "\" / \"" << a.caption.toStdString() << "\" / " << a.seconds;
}

class IrDACommsTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetReceiveState();
        CommsLinks::reset();
        PageOpenFlags::reset();
        UserDefs::reset();
        UserDefs::resetUserTable();
        CommDef::LinkMode = 1;
        PageOpenFlags::MenuPageOpen = true;
        IrDAComms::waits = {0, 0, 0, 0};
        IrDAComms::setAlertHook([this](const QString& m, const QString& c, int s) { alerts.push_back({m, c, s}); });
        // Nothing here may bring the serial link window up: the stack holds the port.
        CommsLinks::setSerialLinkFactory([this]() -> LinkTransport* {
            ++serialLinkLoads;
            return nullptr;
        });
        IrDAStackFactory::setIrDAStackCreator([this]() -> ZandrellIrDA::IIrDAStack* {
            stacks.push_back(std::make_unique<FakeIrDAStack>());
            if (prepareStack) prepareStack(*stacks.back());
            return stacks.back().get();
        });
    }
    void TearDown() override {
        window.reset();
        EXPECT_EQ(serialLinkLoads, 0) << "the serial link window was brought up";
        IrDAComms::setAlertHook({});
        IrDAStackFactory::reset();
        CommsLinks::reset();
        LinkState::reset();
    }

    IrDAComms& load() {
        window = std::make_unique<IrDAComms>();
        return *window;
    }
    FakeIrDAStack& stack() { return *stacks.back(); }
    QStringList logLines() const {
        return window->commsLog().text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    // Lets posted stack events run until `done` holds (at most a second).
    static bool settle(const std::function<bool()>& done) { return platform::PumpEvents(1000, done); }
    // Lets every posted event run.
    static void settle() { platform::PumpEvents(20); }

    TempEnvironment env;
    MsgBoxRecorder boxes;
    std::vector<Alert> alerts;
    int serialLinkLoads = 0;
    std::function<void(FakeIrDAStack&)> prepareStack;
    std::vector<std::unique_ptr<FakeIrDAStack>> stacks;  // outlive the window, which releases them
    std::unique_ptr<IrDAComms> window;
};
