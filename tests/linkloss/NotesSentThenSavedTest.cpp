// The service notes' Send data (ID codes, user notes, manufacturing data) that the actuator took is
// what memory holds, as a read of the actuator would give it: every Save afterwards files the
// text areas byte for byte as the actuator holds them (the configuration page's Save, whether the
// page was opened after the Send or sent from it; the torque calibration window of the EEPROM
// page), and Create .csv reports the texts as it reports them after a read.
#include <QFile>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTimer>

#include "app/common/GetAndSaveSettings.h"
#include "app/pages/configuration/frmConfigure.h"
#include "app/pages/eeprom/frmTorqueCal.h"
#include "app/pages/monitor/dlgOperatorNotes.h"
#include "tests/linkloss/TwoActuatorsFixture.h"

namespace {

constexpr int kTextsFirst = 12;   // the first ID code
constexpr int kTextsLast = 254;   // the end of the manufacturing data's region

// Text areas with something in every byte: codes and notes ended as the dialog ends them, and old
// bytes after each end, so that a file shows whether it holds what was written or what was there.
void notesFitA(sim::ActuatorModel& m) {
    for (int a = kTextsFirst; a <= kTextsLast; ++a) m.eeprom[std::size_t(a)] = std::uint8_t('A' + a % 26);
    const auto put = [&m](int start, const QByteArray& bytes) {
        std::copy(bytes.begin(), bytes.end(), m.eeprom.begin() + start);
    };
    put(12, QByteArray("MAIN-A") + '\0');
    put(60, QByteArray("POWER-A") + '\0');
    put(140, QByteArray("Inlet valve A, checked on site") + '\xFF');
    put(188, QByteArray("SNA-1111,WDA-01-001-01,ZR250,F10,30") + '\0');
}

class NotesSentThenSaved : public TwoActuators {
public:
    // What each row sends, into the dialog shown.
    using Send = std::function<QAbstractButton*(dlgOperatorNotes&)>;

    static QAbstractButton* sendIdCodes(dlgOperatorNotes& d) {
        d.chkSend[0]->click();
        d.txtIDCodeVal[0]->setText(QStringLiteral("MB-7"));
        d.chkSend[3]->click();
        d.txtIDCodeVal[3]->setText(QStringLiteral("PWR-0123456789AB"));  // fills its sixteen bytes
        return d.cmdSetIDCodes;
    }
    static QAbstractButton* sendNotes(dlgOperatorNotes& d) {
        d.setOperatorNoteText(QStringLiteral("Pump 3"));
        return d.cmdSend;
    }
    static QAbstractButton* sendManufacturing(dlgOperatorNotes& d) {
        d.txtManufacturingInfo->setText(QStringLiteral("SNA-2222,WDA-01-001-02,ZR250,F10,30"));
        return d.cmdSetManufacturing;
    }

    // The row's Send, answered Yes, in the dialog `d`; then the dialog is closed as the user does.
    void sendAndClose(dlgOperatorNotes& d, const Send& send) {
        boxes.messages.clear();
        boxes.answers.assign(2, platform::MsgResult::Yes);
        const auto eepromBefore = sim.model().eeprom;
        linkLossClick(send(d));
        EXPECT_EQ(boxes.texts().size(), 1) << boxes.texts().join(QLatin1Char('|')).toStdString();  // the question
        EXPECT_TRUE(sim.model().eeprom != eepromBefore) << "the Send reached the actuator";
        linkLossClick(d.OKButton);
    }

    // The configuration page, opened now: its Save's lines, and its Create .csv's report (without
    // its time of writing).
    QStringList savedByANewConfigurationPage() {
        closeWindows();
        return savedBy(*linkLossShown(new frmConfigure));
    }
    QStringList savedBy(frmConfigure& page) {
        const QString path = file("saved.ucf");
        QFile::remove(path);
        boxes.messages.clear();
        boxes.fileAnswers.push_back(path);
        linkLossClick(page.cmdSave);
        EXPECT_EQ(boxes.texts(), QStringList{});
        return savedLines(path);
    }
    QString reportOfANewConfigurationPage() {
        closeWindows();
        auto* page = linkLossShown(new frmConfigure);
        const QString csv = file("saved.csv");
        QFile::remove(csv);
        boxes.fileAnswers.assign({file("report.ucf"), csv});
        linkLossClick(page->cmdReportExcel);
        QFile f(csv);
        if (!f.open(QIODevice::ReadOnly)) return {};
        static const QRegularExpression kTimeLine(QStringLiteral("[^\n]*Date File Extracted[^\n]*\n"));
        return QString::fromLatin1(f.readAll()).remove(kTimeLine);
    }
    // The torque calibration window of the EEPROM page, opened now: its Get's and Save's lines.
    QStringList savedByTheCalibrationWindow() {
        closeWindows();
        const QString path = file("calibration.ucf");
        QFile::remove(path);
        frmTorqueCal* window = linkLossTorqueCal();
        linkLossClick(window->cmdGet);  // the window's defaults alone are not saved
        boxes.messages.clear();
        boxes.fileAnswers.push_back(path);
        linkLossClick(window->cmdSave);
        EXPECT_EQ(boxes.texts(), QStringList{});
        return savedLines(path);
    }

    // The text areas (ID codes to the manufacturing data) as a file holds them, as hex.
    static QString fileTexts(const QStringList& lines) {
        QString hex;
        for (const auto& region : EEPromDatDefs::EEPROMRegions) {
            if (region.start < kTextsFirst || region.start > kTextsLast) continue;
            const QStringList found =
                lines.filter(QRegularExpression(QStringLiteral("^") + QLatin1String(region.name) + "\t"));
            if (found.size() != 1) return QStringLiteral("(no %1 line)").arg(QLatin1String(region.name));
            hex += found[0].mid(int(qstrlen(region.name)) + 1, 2 * region.length);
        }
        return hex.left(2 * (kTextsLast - kTextsFirst + 1));
    }
    // The same bytes of the actuator's EEPROM.
    QString eepromTexts() const {
        const auto& e = sim.model().eeprom;
        const QByteArray texts(reinterpret_cast<const char*>(e.data()) + kTextsFirst, kTextsLast - kTextsFirst + 1);
        return QString::fromLatin1(texts.toHex().toUpper());
    }
};

struct NotesSendRow {
    const char* name;
    NotesSentThenSaved::Send send;
};

const NotesSendRow kNotesSends[] = {
    {"ID codes", &NotesSentThenSaved::sendIdCodes},
    {"user notes", &NotesSentThenSaved::sendNotes},
    {"manufacturing data", &NotesSentThenSaved::sendManufacturing},
};

// After a Get Settings over A, a Send from the dialog: the configuration page and the calibration
// window opened afterwards file the text areas as A holds them, and the configuration page files
// and reports what it files and reports after a Get Settings that reads them from A.
TEST_F(NotesSentThenSaved, EveryWindowOpenedAfterTheSendSavesWhatTheActuatorHolds) {
    for (const NotesSendRow& row : kNotesSends) {
        SCOPED_TRACE(row.name);
        logInToA(notesFitA, {});
        getSettings();
        sendAndClose(*linkLossShown(new dlgOperatorNotes), row.send);

        const QStringList saved = savedByANewConfigurationPage();
        EXPECT_EQ(fileTexts(saved).toStdString(), eepromTexts().toStdString()) << "the configuration page";
        const QString report = reportOfANewConfigurationPage();
        EXPECT_EQ(fileTexts(savedByTheCalibrationWindow()).toStdString(), eepromTexts().toStdString())
            << "the calibration window";

        getSettings();  // the actuator read again
        EXPECT_EQ(saved, savedByANewConfigurationPage()) << "as a read gives it";
        EXPECT_EQ(report.toStdString(), reportOfANewConfigurationPage().toStdString()) << "the report as a read";
    }
}

// The dialog opened from the configuration page sends; the page then saves what the actuator holds.
TEST_F(NotesSentThenSaved, ThePageTheDialogWasOpenedFromSavesWhatItSent) {
    for (const NotesSendRow& row : kNotesSends) {
        SCOPED_TRACE(row.name);
        logInToA(notesFitA, {});
        auto* page = linkLossShown(new frmConfigure);
        linkLossClick(page->cmdGetFromZR);
        QTimer watch;
        bool sent = false;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (auto* d = qobject_cast<dlgOperatorNotes*>(QApplication::activeModalWidget()); d && !sent) {
                sent = true;
                sendAndClose(*d, row.send);
            }
        });
        watch.start(5);
        linkLossClick(page->cmdNotes);
        watch.stop();
        ASSERT_TRUE(sent);
        EXPECT_EQ(fileTexts(savedBy(*page)).toStdString(), eepromTexts().toStdString());
    }
}

}  // namespace
