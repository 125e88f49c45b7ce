// The analogue positioner page's feedback sense ("Valve Opening" / "Valve Closing") is bit 6 of
// the actuator's configuration byte Konfig (memory 61, image byte 317). The page files the sense
// it shows, sent or not; once the actuator took a Send, memory holds the sense sent, so another
// window's Save files it too; a file loaded on the page shows the file's sense, and the page's
// Send then writes that one.
#include <QFile>
#include <QRadioButton>
#include <QRegularExpression>

#include "app/pages/configuration/frmConfigure.h"
#include "app/pages/options/frmTrevolant.h"
#include "tests/linkloss/TwoActuatorsFixture.h"

namespace {

constexpr int kSenseRam = 61;                   // the configuration byte in the actuator's memory
constexpr int kSenseImageByte = 317;            // and its place in the image
constexpr int kSenseRegionStart = 298;          // "CUST_CFIG" starts here
constexpr std::uint8_t kSenseBit = 0x40;

QString senseText(bool opening) { return opening ? QStringLiteral("Opening") : QStringLiteral("Closing"); }

// The actuator's configuration byte, in memory and in the image, with the sense given.
void senseHeldAs(sim::ActuatorModel& m, bool opening) {
    for (std::uint8_t* b : {&m.ram[kSenseRam], &m.eeprom[kSenseImageByte]})
        *b = opening ? std::uint8_t(*b | kSenseBit) : std::uint8_t(*b & ~kSenseBit);
}

// The sense the actuator holds: "Opening", "Closing", or "mixed" when memory and image differ.
QString senseOfActuator(const sim::ActuatorModel& m) {
    const bool ram = m.ram[kSenseRam] & kSenseBit, image = m.eeprom[kSenseImageByte] & kSenseBit;
    return ram == image ? senseText(ram) : QStringLiteral("mixed");
}

// The sense a saved configuration file holds.
QString senseFiled(const QString& path) {
    static const QRegularExpression region(QStringLiteral("^CUST_CFIG\t"));
    const QStringList found = TwoActuators::savedLines(path).filter(region);
    if (found.size() != 1) return QStringLiteral("(no file)");
    const int at = int(qstrlen("CUST_CFIG\t")) + 2 * (kSenseImageByte - kSenseRegionStart);
    return senseText(found[0].mid(at, 2).toInt(nullptr, 16) & kSenseBit);
}

QString senseShown(const frmTrevolant& w) {
    if (w.optFeedback[0]->isChecked()) return senseText(true);
    return w.optFeedback[1]->isChecked() ? senseText(false) : QStringLiteral("(none)");
}

class PositionerSense : public TwoActuators {
protected:
    // Actuator A with the card and the sense given; the page open over A after its Get.
    frmTrevolant* pageAfterGet(bool opening) {
        logInToA(
            [opening](sim::ActuatorModel& m) {
                sim::FitTrevolantCard(m, 3);
                senseHeldAs(m, opening);
            },
            {});
        auto* w = linkLossShown(new frmTrevolant);
        linkLossClick(w->cmdGetFromZR);
        EXPECT_EQ(senseShown(*w), senseText(opening));
        return w;
    }
    // A Save by `save` into a file of that name: the sense it filed.
    QString saveBy(QAbstractButton* save, const char* name) {
        const QString path = saveInto(save, name);
        EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join(QStringLiteral(" | ")).toStdString();
        return senseFiled(path);
    }
    void sendFrom(frmTrevolant* w) {
        boxes.answers.assign(4, platform::MsgResult::Yes);
        linkLossClick(w->cmdSendToZR);
        EXPECT_EQ(w->lblAlert->text(), QStringLiteral("ZR Settings Updated"));
    }
};

// Read as closing, shown as opening: every Save files the sense the page shows, before its Send
// and after it; once sent, the configuration page opened afterwards files what the actuator holds;
// a change made after the Send is filed by the page, not by the configuration page.
TEST_F(PositionerSense, TheSenseShownIsFiledBeforeAndAfterItsSend) {
    frmTrevolant* page = pageAfterGet(false);
    page->optFeedback[0]->setChecked(true);
    EXPECT_EQ(saveBy(page->cmdSave, "before-send.ucf"), senseText(true)) << "as shown, not as read";

    sendFrom(page);
    EXPECT_EQ(senseOfActuator(sim.model()), senseText(true));
    EXPECT_EQ(saveBy(page->cmdSave, "after-send.ucf"), senseText(true));
    EXPECT_EQ(saveBy(linkLossShown(new frmConfigure)->cmdSave, "configuration.ucf"), senseText(true))
        << "memory holds what the actuator took";

    page->optFeedback[1]->setChecked(true);  // not sent
    EXPECT_EQ(saveBy(page->cmdSave, "changed.ucf"), senseText(false));
    EXPECT_EQ(saveBy(linkLossShown(new frmConfigure)->cmdSave, "configuration.ucf"), senseText(true));
    EXPECT_EQ(senseOfActuator(sim.model()), senseText(true));
}

// A file with one sense loaded on a page showing the other: the page shows the file's sense, its
// Save files it, and its Send writes it into the actuator.
TEST_F(PositionerSense, AFileLoadedShowsItsSenseAndTheSendWritesIt) {
    for (const bool fileOpens : {true, false}) {
        SCOPED_TRACE("the file's sense: " + senseText(fileOpens).toStdString());
        const QString path = file("sense.ucf");
        ASSERT_EQ(saveBy(pageAfterGet(fileOpens)->cmdSave, "sense.ucf"), senseText(fileOpens));
        closeWindows();

        frmTrevolant* page = pageAfterGet(!fileOpens);
        boxes.fileAnswers.assign(1, path);
        linkLossClick(page->cmdLoad);
        EXPECT_EQ(senseShown(*page), senseText(fileOpens));
        EXPECT_EQ(saveBy(page->cmdSave, "again.ucf"), senseText(fileOpens));
        sendFrom(page);
        EXPECT_EQ(senseOfActuator(sim.model()), senseText(fileOpens));
        closeWindows();
    }
}

}  // namespace
