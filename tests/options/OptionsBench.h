#pragma once
#include <gtest/gtest.h>

#include <QStringList>
#include <ostream>

#include "app/common/CommDef.h"
#include "app/comms/CommsLinks.h"
#include "app/common/ConfigControlSettings.h"
#include "app/config/ConfigFetch.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/common/OptionDefs.h"
#include "app/config/OptionProbe.h"
#include "app/session/dlgDialog.h"
#include "app/common/SessionState.h"
#include "sim/ActuatorSim.h"
#include "tests/support/CommsState.h"
#include "tests/support/MemoryLink.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/QtPrinters.h"

// The serial link to the simulated actuator, noting whether a transfer was marked busy at each
// request it carried.
class BusyNotingLink : public MemoryLink {
public:
    using MemoryLink::MemoryLink;
    void writeBytes(const QByteArray& frame) override {
        busyAtWrite.push_back(CommDef::CommsBusy);
        MemoryLink::writeBytes(frame);
    }
    std::vector<bool> busyAtWrite;
};

// A fresh session talking to a simulated actuator in memory, with short waits: a request without
// an answer costs a few 20 ms steps, and so does a probe channel without a module.
class OptionsBench : public ::testing::Test {
protected:
    static constexpr std::int16_t kTimeout = 5;
    static constexpr std::int16_t kRetries = 2;

    void SetUp() override {
        resetSessionState();
        OptionDefs::reset();
        OptionProbe::reset();
        InstallProbeDialog();  // the probe runs in its dialog, as in the program
        ConfigControlSettings::reset();
        GetAndSaveSettings::reset();
        GetAndSaveSettings::resetFetchedTexts();
        SessionState::reset();
        CommDef::LinkMode = 2;
        CommDef::CommsTimeout = kTimeout;
        CommDef::CommsRetries = kRetries;
        OptionProbe::Timing quick;
        quick.startDelayMs = 1;
        quick.versionTimeoutSteps = 2;
        quick.optionTimeoutSteps = 1;
        quick.pauseBetweenMs = 0;
        quick.pauseAtEndMs = 0;
        OptionProbe::setTiming(quick);
        CommsLinks::setSerialLinkFactory([this] { return &link; });
    }
    void TearDown() override {
        CommsLinks::reset();
        OptionProbe::reset();
        OptionProbe::setProbeDialog({});
    }

    // Every request the actuator received, as its function code and byte 6 ("32:49", register
    // or word in decimal), in order.
    QStringList requests() const {
        QStringList out;
        for (const QByteArray& r : sim.requestLog()) {
            if (r.size() != 11) continue;
            out << QStringLiteral("%1:%2")
                       .arg(std::uint8_t(r[5]), 2, 16, QLatin1Char('0'))
                       .toUpper()
                       .arg(std::uint8_t(r[6]));
        }
        return out;
    }

    sim::ActuatorSim sim;
    BusyNotingLink link{sim};
    MsgBoxRecorder boxes;
};

// "32:49", "32:52", ... : one request per register with the same function code.
inline QStringList reads(const char* function, std::initializer_list<int> registers) {
    QStringList out;
    for (const int r : registers) out << QStringLiteral("%1:%2").arg(QLatin1String(function)).arg(r);
    return out;
}

// The Vesk option card's word reads on one channel: words 1-63 but 13, 16 and 20, then word 0.
inline QStringList veskWordReads(const char* function) {
    QStringList out;
    for (int w = 1; w <= 63; ++w) {
        if (w != 13 && w != 16 && w != 20) out << QStringLiteral("%1:%2").arg(QLatin1String(function)).arg(w);
    }
    out << QStringLiteral("%1:0").arg(QLatin1String(function));
    return out;
}
