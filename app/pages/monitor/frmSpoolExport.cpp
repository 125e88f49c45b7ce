// The event monitor's "&Create .csv File": the events of the loaded data log, in playback order,
// written as an event CSV (EventCsv) to a file the user names.
#include <QLineEdit>
#include <QPushButton>
#include <vector>

#include "app/common/BlockDefsAndFuncs.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/comms/BlockFuncs.h"
#include "app/pages/monitor/EventCsv.h"
#include "app/pages/monitor/PlaybackRules.h"
#include "app/pages/monitor/frmSpool.h"
#include "app/pages/monitor/frmSpoolWidgets.h"
#include "app/common/FileFilters.h"
#include "platform/FileDialogs.h"
#include "platform/MsgBox.h"

using namespace SpoolPage;

namespace {

// Events 1 to `count` of the data log in BlockDat, as the playback numbers them.
std::vector<EventCsv::EventRecord> EventsInPlaybackOrder(long long count) {
    std::vector<EventCsv::EventRecord> events;
    const auto& pointer = BlockDefsAndFuncs::BlockDat.DatalogPointer;
    for (long long i = 1; i <= count; ++i) {
        const auto number = std::int16_t(PlaybackRules::EventIndexToNumber(i, pointer));
        EventCsv::EventRecord& e = events.emplace_back();
        for (std::size_t k = 0; k < e.size(); ++k) e[k] = BlockDefsAndFuncs::GetDatalogRecordByte(number, std::int16_t(k));
    }
    return events;
}

}  // namespace

void frmSpool::cmdReportExcel_Click() {
    // Only a data log has events; with no file (or a spool file) the button goes away.
    if (txtFileName->text() == kNoFile || FileKind != 2) {
        cmdReportExcel->hide();
        return;
    }
    const auto failed = [] {
        platform::MsgBox(QStringLiteral("Error - Unable to create csv file"), platform::MsgButtons::Ok, kProgramTitle);
    };
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Save;
    request.title = QStringLiteral("Select Comma Separated Value File to save");
    request.filter = FileFilters::Csv;
    const QString path = platform::ShowFileDialog(request);
    if (path.isEmpty()) return failed();

    BlockDefsAndFuncs::CopyDatalogPointer();
    const auto& pointer = BlockDefsAndFuncs::BlockDat.DatalogPointer;
    if (pointer[0] == 0 && pointer[1] == 0 && pointer[2] == 0) setStatusText(QStringLiteral("No pointer data (Block E0 missing)"));
    EventCsv::PageVariables page;
    page.relaySettings = PageRelaySettings;
    page.controlConfiguration = std::int32_t(ControlConfiguration);
    page.syncSeconds = SyncSeconds;
    page.mainSoftwareType = GlobalsAndDefs::MainSoftwareType;
    const QString valveFaultPath = EventCsv::ValveFaultFilePath();
    const EventCsv::ExportResult result =
        EventCsv::ExportEventsCsv(path, EventsInPlaybackOrder(PlaybackLast), page, valveFaultPath, QDateTime::currentDateTime());
    if (!result.written) return failed();
    // The CSV stands even when the valve-fault lines could not be added; the user is told where.
    if (!result.valveFaultLogged)
        platform::MsgBox(QStringLiteral("Unable to add the valve fault lines to ") + valveFaultPath, platform::MsgButtons::Ok, kProgramTitle);
    platform::MsgBox(QStringLiteral("Csv File Created Successfully"), platform::MsgButtons::Ok, kProgramTitle);
}
