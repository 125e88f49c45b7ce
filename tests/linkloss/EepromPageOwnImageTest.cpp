// The EEPROM page sends only the image it got itself since the log-in (its Get data, or a file it
// loaded), whatever other windows have read into the shared image or packed into it since: two
// actuators, A and B, with a log-in to one after the other.
#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <QScrollBar>

#include "app/common/EEPromDatDefs.h"
#include "app/comms/LinkGate.h"
#include "app/config/EepromPageFile.h"
#include "app/config/HeldConfiguration.h"
#include "app/pages/datalog/frmTorqueProfile.h"
#include "app/pages/eeprom/frmSoftware.h"
#include "app/pages/eeprom/frmTorqueCal.h"
#include "app/session/frmMenuPage.h"
#include "tests/linkloss/TwoActuatorsFixture.h"

namespace {

class EepromPageOwnImage : public TwoActuators {
public:
    frmSoftware* eepOpenPage() {
        auto* page = linkLossShown(new frmSoftware);
        page->chkCalibration->setChecked(true);  // every region the page can send goes
        page->chkID->setChecked(true);
        return page;
    }
    // A configuration file of A's, saved by the configuration page (its windows closed after).
    void eepSaveFileOfA() {
        auto* configuration = linkLossShown(new frmConfigure);
        linkLossClick(configuration->cmdGetFromZR);
        boxes.fileAnswers.push_back(file("a.ucf"));
        linkLossClick(configuration->cmdSave);
        closeWindows();
    }
};

// The page's own fills over A: its Get data, or its Load of the file of A's.
const struct {
    const char* name;
    std::function<void(EepromPageOwnImage&, frmSoftware&)> getOverA;
} eepGets[] = {
    {"Get data", [](EepromPageOwnImage&, frmSoftware& page) { linkLossClick(page.CmdGet); }},
    {"Load", [](EepromPageOwnImage& f, frmSoftware& page) {
         f.boxes.fileAnswers.push_back(f.file("a.ucf"));
         linkLossClick(page.cmdLoad);
     }},
};

// An EEPROM page that got A's image (by Get data, or by loading a file) goes on holding it after
// a log-in to B: another window's read of B fills the shared image over the link now up, yet the
// page has got nothing over it, and its Send is refused with one message, writing nothing.
TEST_F(EepromPageOwnImage, AnotherWindowsReadDoesNotLetThePageSend) {
    const struct {
        const char* name;
        std::function<void()> readB;
    } eepReadsOfB[] = {
        {"the configuration page's Get Settings", [] { linkLossClick(linkLossShown(new frmConfigure)->cmdGetFromZR); }},
        {"the menu's Control Options", [] {
             auto* menu = linkLossShown(new frmMenuPage);
             linkLossClick(menu->cmdOptions);
             menu->mnOptions->hide();
         }},
    };
    for (const auto& got : eepGets) {
        for (const auto& read : eepReadsOfB) {
            SCOPED_TRACE(std::string(got.name) + ", " + read.name);
            logInToA({}, {});
            eepSaveFileOfA();
            frmSoftware* page = eepOpenPage();
            got.getOverA(*this, *page);
            ASSERT_TRUE(page->cmdSend->isEnabled());

            switchTo(bLink);
            read.readB();
            ASSERT_TRUE(LinkGate::ReadOverThisLink(LinkGate::Read::EepromImage)) << "B's image is in memory";
            const auto before = b.model().eeprom;
            EXPECT_EQ(clickOnB(page->cmdSend), QStringList{LinkGate::ReadBeforeSendingText(LinkGate::Read::EepromImage)});
            EXPECT_FALSE(sentToB);
            EXPECT_EQ(b.model().eeprom, before);

            // Its own Get data over the link to B lets it send again.
            linkLossClick(page->CmdGet);
            EXPECT_EQ(clickOnB(page->cmdSend), QStringList{});
            EXPECT_TRUE(sentToB);
            EXPECT_EQ(b.model().eeprom, before) << "B's own image back";
        }
    }
}

// After the page's Get data over the link to B, other windows save: the configuration page files
// A's configuration as it holds it (its Save), the calibration window its values. The page's
// Send still goes, and sends what its Get data read: B holds afterwards what it held, byte for
// byte; neither an edit the user never sent nor values of the earlier link reach it.
TEST_F(EepromPageOwnImage, AnotherWindowsSaveChangesNothingThePageSends) {
    constexpr int kOpenTorqueRam = 43;
    const struct {
        const char* name;
        // After a log-in to A and a Get Settings there, a log-in to B and the page's Get data.
        std::function<void(EepromPageOwnImage&, frmConfigure& showingA)> save;
    } cases[] = {
        {"the configuration page's Save of A's settings",
         [](EepromPageOwnImage& f, frmConfigure& showingA) {
             f.boxes.fileAnswers.push_back(f.file("saved.ucf"));
             linkLossClick(showingA.cmdSave);
         }},
        {"the configuration page's Save of A's settings after another window read B's",
         [](EepromPageOwnImage& f, frmConfigure& showingA) {
             linkLossClick(linkLossShown(new frmTorqueProfile)->cmdGetFromZR);
             f.boxes.fileAnswers.push_back(f.file("saved.ucf"));
             linkLossClick(showingA.cmdSave);
         }},
        {"the configuration page's Save of an open torque edited and not sent",
         [](EepromPageOwnImage& f, frmConfigure& showingA) {
             linkLossClick(showingA.cmdGetFromZR);
             showingA.hsbOpenTorque->setValue(75);
             QCoreApplication::processEvents();  // the page's notice of a change, read and closed
             f.boxes.fileAnswers.push_back(f.file("saved.ucf"));
             linkLossClick(showingA.cmdSave);
         }},
        {"the calibration window's Save of values of no actuator",
         [](EepromPageOwnImage& f, frmConfigure&) {
             frmTorqueCal* calibration = linkLossTorqueCal();
             // All six typed: the window saves no default of its own.
             typeCalibration(*calibration, {"30", "30", "30", "30", "30", "2"});
             f.boxes.fileAnswers.push_back(f.file("saved.ucf"));
             linkLossClick(calibration->cmdSave);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logInToA({}, {});
        b.model().ram[kOpenTorqueRam] = 60;
        b.model().eeprom[std::size_t(*sim::ActuatorModel::eepromIndexOfRam(kOpenTorqueRam))] = 60;
        QFile::remove(file("saved.ucf"));
        auto* configuration = linkLossShown(new frmConfigure);
        linkLossClick(configuration->cmdGetFromZR);

        switchTo(bLink);
        frmSoftware* page = eepOpenPage();
        linkLossClick(page->CmdGet);
        const auto before = b.model().eeprom;
        c.save(*this, *configuration);
        // Each files one configuration: the configuration page A's whole, as it holds it.
        ASSERT_TRUE(QFile::exists(file("saved.ucf"))) << boxes.texts().join(QLatin1Char('\n')).toStdString();

        EXPECT_EQ(clickOnB(page->cmdSend), QStringList{});
        EXPECT_TRUE(sentToB);
        EXPECT_EQ(b.model().ram[kOpenTorqueRam], 60) << "B's open torque, as the page read it";
        EXPECT_EQ(b.model().eeprom, before);
    }
}

// The page's file names the version its image was read with: A's image (V103) saved after the
// configuration page has loaded a file of B's (V205) is still V103, and so it is after a log-in to
// B, with no message (one configuration: A's image as the page got it), until its Get data reads
// B's image, whose file names V205.
TEST_F(EepromPageOwnImage, ThePagesFileNamesTheVersionItsImageWasReadWith) {
    const QString fileOfB = file("b.ucf");
    logInToA({}, {});
    logInToB();
    auto* configuration = linkLossShown(new frmConfigure);
    getAndSave(configuration->cmdGetFromZR, configuration->cmdSave, fileOfB);
    closeWindows();

    switchTo(link);
    sim.model().setVersion("V103");
    frmSoftware* page = eepOpenPage();
    const QString saved = file("page.ucf");
    const auto versionSaved = [&] {
        QFile::remove(saved);
        boxes.messages.clear();
        boxes.fileAnswers.push_back(saved);
        linkLossClick(page->cmdSave);
        QFile f(saved);
        if (!f.open(QIODevice::ReadOnly)) return QString();
        const QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        return lines.filter(QStringLiteral("MAIN_SW")).join(QLatin1Char('|'));
    };
    linkLossClick(page->CmdGet);
    boxes.fileAnswers.push_back(fileOfB);
    linkLossClick(linkLossShown(new frmConfigure)->cmdLoad);
    EXPECT_EQ(versionSaved(), QStringLiteral("MAIN_SW\tV103"));

    switchTo(bLink);
    EXPECT_EQ(versionSaved(), QStringLiteral("MAIN_SW\tV103"));
    EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join(QLatin1Char('|')).toStdString();

    linkLossClick(page->CmdGet);
    EXPECT_EQ(versionSaved(), QStringLiteral("MAIN_SW\tV205"));
    EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
}

// Opened after another window read or loaded a configuration, the page has got no image of its
// own: its Save says so once, before any file dialog, writes nothing and leaves the result box as
// it was (it used to file an image of zeros and say "Saved"). Its own Get data or Load gives it
// the image its Save then files.
TEST_F(EepromPageOwnImage, ThePageSavesNoImageItHasNotGot) {
    const struct {
        const char* name;
        std::function<void(EepromPageOwnImage&)> fillMemory;
    } eepBeforeOpening[] = {
        {"the configuration page's Get Settings", [](EepromPageOwnImage&) {
             linkLossClick(linkLossShown(new frmConfigure)->cmdGetFromZR);
         }},
        {"the configuration page's Load", [](EepromPageOwnImage& f) {
             f.boxes.fileAnswers.push_back(f.file("a.ucf"));
             linkLossClick(linkLossShown(new frmConfigure)->cmdLoad);
         }},
    };
    const QString saved = file("page.ucf");
    for (const auto& before : eepBeforeOpening) {
        for (const auto& got : eepGets) {
            SCOPED_TRACE(std::string(before.name) + ", then " + got.name);
            logInToA({}, {});
            eepSaveFileOfA();
            before.fillMemory(*this);
            frmSoftware* page = eepOpenPage();
            QFile::remove(saved);
            const QString result = page->txtResult->toPlainText();
            boxes.messages.clear();
            boxes.fileDialogs.clear();
            boxes.fileAnswers.assign(1, saved);
            linkLossClick(page->cmdSave);
            // Said once, and only what is true: memory may hold another window's read.
            EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral(
                                         "The file was not saved: this page has no image of its own until its Get "
                                         "data or Load gives it one. Use Get data (or Load) before saving.")});
            EXPECT_TRUE(boxes.fileDialogs.empty()) << "refused before the dialog";
            EXPECT_FALSE(QFile::exists(saved));
            EXPECT_EQ(page->txtResult->toPlainText(), result);
            boxes.fileAnswers.clear();  // the dialog's answer, never asked for

            got.getOverA(*this, *page);
            const EEPromDatDefs::Image image = EEPromDatDefs::EEPROMImage;  // the page's, shared as it got it
            boxes.messages.clear();
            boxes.fileAnswers.assign(1, saved);
            linkLossClick(page->cmdSave);
            EXPECT_EQ(boxes.texts(), QStringList{}) << boxes.texts().join(QLatin1Char('|')).toStdString();
            EepromPageImage written;
            ASSERT_TRUE(EepromPageFile::LoadUcfImage(saved, written));
            EXPECT_TRUE(written.image == image);
            EXPECT_EQ(page->txtResult->toPlainText(), QStringLiteral("File ") + saved + QStringLiteral(" Saved"));
        }
    }
}

}  // namespace
