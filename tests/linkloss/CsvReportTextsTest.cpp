// Create .csv reports the nameplate and the notes of the configuration it reports: A's file loaded
// on the configuration page after a log-in to B is reported with A's texts, whatever B's read has
// put in memory since, and memory keeps B's. Two actuators: A (V205) and B (V103), each with a
// nameplate text and notes of its own.
#include <QFile>
#include <QPlainTextEdit>

#include "app/common/GetAndSaveSettings.h"
#include "app/comms/LinkGate.h"
#include "app/pages/configuration/frmConfigure.h"
#include "app/session/frmMenuPage.h"
#include "tests/linkloss/TwoActuatorsFixture.h"

namespace {

constexpr std::size_t kCsvNotesStart = 140;
constexpr std::size_t kCsvNameplateStart = 188;

// Notes and a nameplate text (serial number, wiring diagram, type and size, ...: "ZR" at its 24th
// character marks it) in the image.
void csvTextsInto(sim::ActuatorModel& m, const char* notes, const char* nameplate) {
    const QByteArray n(notes), p(nameplate);
    std::fill(m.eeprom.begin() + kCsvNotesStart, m.eeprom.begin() + kCsvNameplateStart, std::uint8_t(0));
    std::copy(n.begin(), n.end(), m.eeprom.begin() + kCsvNotesStart);
    std::copy(p.begin(), p.end(), m.eeprom.begin() + kCsvNameplateStart);
    m.eeprom[kCsvNameplateStart + std::size_t(p.size())] = 0xFF;  // the end of the nameplate text
}
void csvFitA(sim::ActuatorModel& m) { csvTextsInto(m, "Inlet valve A", "SNA-1111,WDA-01-001-01,ZR250,F10,30"); }
void csvFitB(sim::ActuatorModel& m) {
    m.setVersion("V103");
    csvTextsInto(m, "Outlet valve B", "SNB-2222,WDB-02-002-02,ZR500,F14,60");
}

class CsvReportTexts : public TwoActuators {
public:
    // A's configuration file, as the configuration page's Get over A and Save wrote it.
    QString saveFileOfA() {
        logInToA(csvFitA, csvFitB);
        const QString path = file("a.ucf");
        auto* page = linkLossShown(new frmConfigure);
        getAndSave(page->cmdGetFromZR, page->cmdSave, path);
        closeWindows();
        return path;
    }
    void controlOptions() {
        auto* menu = linkLossShown(new frmMenuPage);
        linkLossClick(menu->cmdOptions);
        menu->mnOptions->hide();
    }
    static QString read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
};

// After the log-in to B, the page loads A's file and Control Options reads B: the report names A's
// version, serial number, wiring diagram and notes, none of B's; and memory still holds B's texts,
// as B's read left them.
TEST_F(CsvReportTexts, TheReportHasTheNameplateOfTheConfigurationItReports) {
    const QString fileOfA = saveFileOfA();
    switchTo(bLink);
    auto* page = linkLossShown(new frmConfigure);
    boxes.fileAnswers.push_back(fileOfA);
    linkLossClick(page->cmdLoad);
    controlOptions();
    ASSERT_TRUE(GetAndSaveSettings::ManufacturingData.startsWith(QStringLiteral("SNB-2222"))) << "B's read";
    const QString notesOfB = GetAndSaveSettings::UserNotes;
    const LinkGate::Origin textsOfB = LinkGate::OriginOf(LinkGate::Read::TextAreas);

    const QString csv = file("a.csv");
    boxes.fileAnswers.assign({file("saved.ucf"), csv});
    linkLossClick(page->cmdReportExcel);
    const QString report = read(csv);
    ASSERT_FALSE(report.isEmpty());
    for (const char* ofA : {"\"Software Version\",\"V205\"", "\"Serial Number\",\"SNA-1111\"",
                            "\"Wiring Diagram\",\"WDA-01-001-01\"", "Inlet valve A"})
        EXPECT_TRUE(report.contains(QLatin1String(ofA))) << ofA << "\n" << report.toStdString();
    for (const char* ofB : {"SNB-2222", "WDB-02", "Outlet valve B"})
        EXPECT_FALSE(report.contains(QLatin1String(ofB))) << ofB;
    // The file the report was made from holds A's notes, as read.
    EXPECT_TRUE(read(file("saved.ucf")).contains(QStringLiteral("ID_MANU\t") +
                                                 QString::fromLatin1(QByteArray("Inlet valve A").toHex().toUpper())));

    EXPECT_TRUE(GetAndSaveSettings::ManufacturingData.startsWith(QStringLiteral("SNB-2222")));
    EXPECT_EQ(GetAndSaveSettings::UserNotes, notesOfB);
    EXPECT_EQ(LinkGate::OriginOf(LinkGate::Read::TextAreas), textsOfB);
}

// Notes the user typed in the service notes (not sent) before the page was filled are the notes the
// page shows: its Save after a log-in to B and Control Options files them, not B's read nor A's as
// read.
TEST_F(CsvReportTexts, TheSaveFilesTheNotesThePageShows) {
    logInToA(csvFitA, csvFitB);
    linkLossClick(linkLossShown(new frmConfigure)->cmdGetFromZR);
    closeWindows();
    GetAndSaveSettings::UserNotes = QStringLiteral("TAG A-7");  // as the service notes leave them
    switchTo(bLink);
    auto* page = linkLossShown(new frmConfigure);
    ASSERT_TRUE(page->txtUserNotes->toPlainText().startsWith(QStringLiteral("TAG A-7")));
    controlOptions();

    boxes.fileAnswers.push_back(file("saved.ucf"));
    linkLossClick(page->cmdSave);
    const QString hex = QString::fromLatin1(QByteArray("TAG A-7").toHex().toUpper());
    EXPECT_TRUE(read(file("saved.ucf")).contains(QStringLiteral("ID_MANU\t") + hex));
}

}  // namespace
