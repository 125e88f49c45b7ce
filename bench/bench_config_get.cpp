// Get Settings on the configuration page: the whole configuration fetch (version, option probe
// with a card on each channel, the cards' registers, the four EEPROM blocks, the live span and
// position) and the display, through the real serial code against a simulated actuator on a
// pseudo-terminal paced at 9600 bit/s both ways. Printed as a ratio to its floor: the wire time
// of every byte that crossed the line (10 bits a byte).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <vector>

#include "app/common/CommDef.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/common/Language.h"
#include "app/common/SessionState.h"
#include "app/common/UserDefs.h"
#include "app/comms/CommsLinks.h"
#include "app/comms/SerialPortLink.h"
#include "app/config/OptionProbe.h"
#include "app/pages/configuration/frmConfigure.h"
#include "app/session/dlgDialog.h"
#include "bench/BenchStats.h"
#include "bench/WindowBenchMain.h"
#include "platform/MsgBox.h"
#include "sim/ActuatorSim.h"
#include "sim/OptionCardDemo.h"
#include "sim/PtyPeerRunner.h"

namespace {

constexpr int kBitRate = 9600;
double wireMs(long long bytes) { return double(bytes) * 10.0 * 1000.0 / kBitRate; }

using benchstats::Clock;
using benchstats::median;

void ConfigPageGetSettings(benchmark::State& state) {
    platform::setMsgBoxHook([](const platform::MsgBoxRequest&) { return platform::MsgResult::Ok; });
    language::SelectLanguage(1);
    InstallProbeDialog();
    sim::ActuatorSim actuator;
    sim::FitModbusCard(actuator.model().channel3);
    sim::FitDeviceNetCard(actuator.model().channel5);
    sim::PtyPeerRunner runner{actuator, kBitRate};
    SerialPortLink link;
    CommDef::reset();
    CommsLinks::reset();
    CommDef::LinkMode = 2;
    CommDef::ConnectMode = 1;
    link.open(runner.devicePath(), kBitRate);
    CommsLinks::setSerialLinkFactory([&link] { return &link; });
    UserDefs::LoggedInUser = QStringLiteral("Bench");
    UserDefs::CurrentUserType = QString::fromLatin1(UserDefs::kServiceUser);

    long long lineBytes = 0;
    QObject::connect(&link, &SerialPortLink::bytesArrived, [&](int n) { lineBytes += n; });
    std::vector<double> ms;
    for (auto _ : state) {
        GetAndSaveSettings::SettingsLoaded = false;
        frmConfigure page;
        page.show();
        lineBytes = 0;
        const auto sentBefore = runner.requestLog().size();
        const auto start = Clock::now();
        page.cmdGetFromZR_Click();
        ms.push_back(benchstats::since<std::milli>(start));
        if (page.lblAlert->text() != language::LangText[188]) state.SkipWithError("Get Settings failed");
        lineBytes += 11 * (runner.requestLog().size() - sentBefore);
    }
    const double floor = wireMs(lineBytes);
    // The option probe waits on purpose: before its first request, between the channels and
    // before its dialog closes. The second ratio leaves those pauses out.
    const OptionProbe::Timing& probe = OptionProbe::timing();
    const double probePauses = probe.startDelayMs + probe.pauseBetweenMs + probe.pauseAtEndMs;
    state.counters["median_ms"] = median(ms);
    state.counters["wire_ms"] = floor;
    state.counters["probe_pauses_ms"] = probePauses;
    state.counters["ratio"] = median(ms) / floor;
    state.counters["ratio_without_pauses"] = (median(ms) - probePauses) / floor;
    CommsLinks::reset();
    platform::setMsgBoxHook({});
}
BENCHMARK(ConfigPageGetSettings)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

ZR_WINDOW_BENCHMARK_MAIN()
