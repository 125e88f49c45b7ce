/*
 * Puts the process-wide settings into a known state and routes serial traffic to a simulated
 * actuator, so that calibration windows can be driven without hardware. SetUp clears the session
 * and configuration state before setting its own values, then gives the comms layer the fixture's
 * link, which is built on the simulator. Derived fixtures call this SetUp first and this TearDown
 * last, so their windows live only while the link and the beep hook are in place.
 */
#pragma once
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLocale>
#include <QTest>

#include "app/common/CommDef.h"
#include "app/common/Language.h"
#include "app/comms/CommsLinks.h"
#include "platform/Beep.h"
#include "sim/ActuatorSim.h"
#include "sim/ActuatorTorqueCal.h"
#include "tests/support/CommsState.h"
#include "tests/support/LosingLink.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/TempEnvironment.h"

// A connected session with the simulated actuator in memory holding the demo calibration
// (offsets 123, scales 114, normalisation 9, gain 1, RAM 26 = 0x0D), every request recorded.
class CalibrationFixture : public ::testing::Test {
protected:
    void SetUp() override {
        resetSessionState();
        resetConfigurationState();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        CommDef::ConnectMode = 3;
        CommDef::LinkMode = 2;
        settingsReadOverThisLink();
        CommDef::CommsTimeout = 5;
        CommDef::CommsRetries = 1;
        CommsLinks::setSerialLinkFactory([this] { return &link; });
        sim::FillDemoTorqueCalibration(sim.model());
        // Gives these entries recognisable texts, so that a test can tell which one was shown:
        // entry 265 reads "text265".
        for (int i : {178, 194, 195, 198, 265, 266})
            language::LangText[std::size_t(i)] = QStringLiteral("text%1").arg(i);
        platform::setBeepHook([this] { ++beeps; });
    }
    void TearDown() override {
        // The hook and the link factory both capture this fixture, so neither may be called after
        // it is destroyed.
        platform::setBeepHook({});
        CommsLinks::reset();
        language::LangText.fill(QString());
    }

    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // The message boxes shown since the last call, as "title: text".
    QStringList takeMessages() {
        QStringList out;
        for (const auto& m : boxes.messages) out << m.title + QStringLiteral(": ") + m.text;
        boxes.messages.clear();
        return out;
    }
    std::uint8_t ram(int address) const { return sim.model().ram[std::size_t(address)]; }
    std::uint8_t eeprom(int address) const { return sim.model().eeprom[std::size_t(address)]; }

    TempEnvironment env;
    sim::ActuatorSim sim;
    // Built from sim, so it must stay declared after it.
    LosingLink link{sim};
    MsgBoxRecorder boxes;
    int beeps = 0;
};

// The requests that read the calibration: RAM 15, 18, 31 and 26.
inline const QStringList kCalibrationReads{QStringLiteral("A0 0F 00 00 00"), QStringLiteral("A0 12 00 00 00"),
                                           QStringLiteral("A0 1F 00 00 00"), QStringLiteral("A0 1A 00 00 00")};
