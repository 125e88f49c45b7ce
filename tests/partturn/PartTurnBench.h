#pragma once
#include <QAbstractButton>
#include <QTest>

#include "app/common/ConfigControlSettings.h"
#include "app/common/EEPromDatDefs.h"
#include "app/common/GlobalsAndDefs.h"
#include "sim/OptionCardDemo.h"
#include "tests/options/ServiceSessionBench.h"

// A logged-in session on a part-turn actuator simulated in memory: its drive module on channel 5.
class PartTurnBench : public ServiceSessionBench {
protected:
    void SetUp() override {
        ServiceSessionBench::SetUp();
        sim.model().fillDemoConfiguration();
        sim::FitPartTurnDrive(sim.model());
        OptionDefs::OptionSlot5Types = OptionTypeBits::ZRT;  // as the probe of this link found it
    }
    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // The requests of one function code, as "53:55" (code in hex, byte 6 in decimal).
    QStringList requestsOf(const char* function) const {
        QStringList out;
        for (const QString& r : requests())
            if (r.startsWith(QLatin1String(function) + QLatin1Char(':'))) out << r;
        return out;
    }
};
