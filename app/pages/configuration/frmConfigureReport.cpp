// The configuration page's "Create .csv" command: the page's settings are saved to a
// configuration file first, and the report is written from that file as re-read.
#include <QFileInfo>
#include <QLabel>
#include <QSaveFile>

#include "app/common/Language.h"
#include "app/common/SessionState.h"
#include "app/config/ConfigReport.h"
#include "app/pages/configuration/ConfigurationCsv.h"
#include "app/pages/configuration/frmConfigure.h"
#include "app/common/FileFilters.h"
#include "platform/FileDialogs.h"
#include "platform/MsgBox.h"

namespace {

void configureReportTell(const QString& message) { platform::MsgBox(message, platform::MsgButtons::Ok, QStringLiteral("ZR-Kestrix")); }

const QString kSaveFirst = QStringLiteral("Please Save the current file or a load a file first");

// Writes the whole report into a new file at csvPath; false when any step failed (the file at
// csvPath is then as it was).
bool writeReport(const QString& csvPath, const QString& configPath) {
    QSaveFile file(csvPath);
    if (!file.open(QIODevice::WriteOnly)) return false;
    ConfigurationCsv::CsvWriter csv(file);
    ConfigurationCsv::WriteFileNameRow(csv, QFileInfo(csvPath).fileName());
    if (!ConfigReport::LoadConfigForReport(configPath, file)) return false;
    ConfigurationCsv::WriteVersionReport(csv);
    ConfigurationCsv::WriteConfigReport(csv);
    ConfigurationCsv::WriteOptionReport(csv);
    ConfigurationCsv::WriteNameplateReport(csv);
    csv.finish();
    return file.commit();
}

}  // namespace

void frmConfigure::cmdReportExcel_Click() {
    // Nothing to save, nothing to report: one message, not the save prompt first.
    if (!passHoldsConfiguration()) return;
    configureReportTell(kSaveFirst);
    // The report is made from the file this Save writes, never from one saved or loaded before:
    // when Save is cancelled, refused or fails there is nothing to report on. Save has told a
    // refusal or failure; a cancel is the user's choice.
    if (!SaveSettingsFile()) return;
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Save;
    request.title = QStringLiteral("Select Comma Separated Value File to save");
    request.filter = FileFilters::Csv;
    const QString csvPath = platform::ShowFileDialog(request);
    if (csvPath.isEmpty()) return;  // the user chose not to write a report: nothing failed
    // The report is of the file just written, read with the configuration it holds: the page's
    // (its cards, its version), not what memory holds now.
    bool written = false;
    held_.Within([&] { written = writeReport(csvPath, SessionState::ConfigFilePath); });
    if (!written) {
        configureReportTell(QStringLiteral("Error - Unable to create csv File"));
        lblAlert->setText(language::LangText[266]);
        return;
    }
    configureReportTell(QStringLiteral("Csv File Created Successfully"));
}
