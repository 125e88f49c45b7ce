// The explorer end to end: the slot grid, Send and Get of a configuration, datalogs in both
// formats with a lost and a late block, program downloads, over the serial link window and a
// pseudo-terminal to the simulated tool.
#include "tests/settingtool/ExplorerFixture.h"

#include <QTemporaryFile>
#include <QTimer>

#include "app/common/EEPromDatDefs.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/comms/LinkGate.h"
#include "app/comms/LinkState.h"
#include "app/config/ConfigFile.h"
#include "platform/EventWait.h"
#include "app/pages/settingtool/ToolConfigRecord.h"
#include "app/pages/settingtool/ToolDatalogData.h"
#include "app/session/ClickLabel.h"
#include "platform/AnsiText.h"
#include "app/session/UserFile.h"
#include "tests/support/DamagedFiles.h"

namespace {

using ToolExplorer = ExplorerOnPty;

TEST_F(ToolExplorer, RefreshShowsTheSlotsVersionStatusAndPartition) {
    onTool([](sim::SettingToolSim& t) {
        *t.store().configuration(10) = toolConfiguration("V205", 1);
        *t.store().datalog(2) = sim::ToolDatalog{toolConfiguration("V103", 2), sim::SettingToolStore::makeDatalogData(155, 1)};
        t.store().status = sim::SettingToolStore::kStatusError;
        t.store().version = {'B', '2', '0', '1'};
    });
    frmVeskSettingTool explorer;
    explorer.cmdRefresh_Click();
    EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join('|').toStdString();
    EXPECT_EQ(explorer.lblconfigTitle[0]->text(), QStringLiteral("          Configuration 1 - Empty"));
    EXPECT_EQ(explorer.lblconfigTitle[9]->text(), QStringLiteral("          Configuration 10 - Full"));
    EXPECT_TRUE(explorer.imgConfigIcon[0]->isHidden());
    EXPECT_FALSE(explorer.imgConfigIcon[9]->isHidden());
    EXPECT_EQ(explorer.lbldataTitle[1]->text(), QStringLiteral("         Datalogger 2 - Full"));
    EXPECT_EQ(explorer.lblsw1->text(), QStringLiteral("B201"));
    EXPECT_EQ(explorer.lblStatus->text(), QStringLiteral("ERROR")) << "the status of this reading, not of the one before";
    EXPECT_TRUE(explorer.OptPart[0]->isChecked());
    EXPECT_EQ(explorer.cmbFiles->count(), 14);
    EXPECT_TRUE(explorer.cmdSave->isEnabled());

    // Program partition: the grid greyed, the program label live.
    onTool([](sim::SettingToolSim& t) {
        t.store().setFormat(sim::SettingToolStore::kProgramPartition);
        t.store().status = 0;
    });
    explorer.cmdRefresh_Click();
    EXPECT_TRUE(explorer.OptPart[1]->isChecked());
    EXPECT_EQ(explorer.lblfirmware->text(), QStringLiteral("No Program Loaded"));
    EXPECT_EQ(explorer.cmbFiles->count(), 1);
    EXPECT_FALSE(explorer.lblconfigTitle[0]->isEnabled());
    EXPECT_EQ(explorer.lblStatus->text(), QStringLiteral("OK"));

    // Back in the file partition every caption is drawn on the grid's own background again: a
    // datalog caption looks as a configuration caption does, not black.
    onTool([](sim::SettingToolSim& t) { t.store().setFormat(0); });
    explorer.cmdRefresh_Click();
    ASSERT_TRUE(explorer.OptPart[0]->isChecked());
    const QImage window = explorer.grab().toImage();
    const auto backgroundOf = [&](const QWidget* label) { return window.pixel(label->mapTo(&explorer, QPoint(1, 1))); };
    const QRgb configBackground = backgroundOf(explorer.lblconfigTitle[0]);
    for (ClickLabel* label : explorer.lbldataTitle) {
        EXPECT_TRUE(label->isEnabled()) << label->objectName().toStdString();
        EXPECT_EQ(backgroundOf(label), configBackground) << label->objectName().toStdString();
        EXPECT_NE(backgroundOf(label), qRgb(0, 0, 0)) << label->objectName().toStdString();
    }
}

// A slot chosen, then the tool taken to its program partition and back. While the program
// partition greys the grid no slot is drawn chosen, and Get from Tool and Send to Tool act on none
// (Send asks for a location). Back in the file partition the slot chosen is drawn chosen again,
// the other captions on the grid's own background, and Get and Send act on it.
TEST_F(ToolExplorer, AfterTheProgramPartitionTheChosenSlotIsDrawnChosenAndTheCommandsActOnIt) {
    const QString language = path(QStringLiteral("deutsch.lang"));
    {
        QFile f(language);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(700, 'L'));
    }
    for (int i = 0; i < 512; ++i) EEPromDatDefs::EEPROMImage[std::size_t(i)] = std::uint8_t(i ^ 0x3C);
    const QString plant = path(QStringLiteral("plant.ucf"));
    ASSERT_TRUE(ConfigFile::SaveToolConfigFile(plant, QStringLiteral("V301")));
    const EEPromDatDefs::Image plantImage = EEPromDatDefs::EEPROMImage;

    const struct {
        const char* way;
        std::function<void(frmVeskSettingTool&)> toProgramPartition;
    } ways[] = {
        {"Configure Tool",
         [this](frmVeskSettingTool& e) {
             e.OptPart[1]->click();
             boxes.answers.push_back(platform::MsgResult::Yes);
             e.CmdUpPart->click();
         }},
        {"Load Language File to Tool",
         [this, language](frmVeskSettingTool& e) {
             boxes.answers.push_back(platform::MsgResult::Yes);
             nextPath = language;
             e.cmdLoadLangFile->click();
         }},
    };
    const struct {
        const char* name;
        bool datalog;
        int index;  // of its caption
    } choices[] = {{"Datalogger 2", true, 1}, {"Configuration 3", false, 2}};

    for (const auto& way : ways) {
        for (const auto& slot : choices) {
            SCOPED_TRACE(std::string(way.way) + ", " + slot.name);
            onTool([](sim::SettingToolSim& t) { t.store().setFormat(0); });
            frmVeskSettingTool explorer;
            explorer.cmdRefresh_Click();
            ClickLabel* chosen = slot.datalog ? explorer.lbldataTitle[std::size_t(slot.index)]
                                              : explorer.lblconfigTitle[std::size_t(slot.index)];
            chosen->clicked();
            // The colour each caption is drawn on, inside its border and clear of its icon and text.
            const auto drawnOn = [&explorer](const QWidget* label) {
                return explorer.grab().toImage().pixel(label->mapTo(&explorer, QPoint(1, 1)));
            };
            const QRgb yellow = qRgb(255, 255, 0);
            ASSERT_EQ(drawnOn(chosen), yellow);

            way.toProgramPartition(explorer);
            ASSERT_TRUE(explorer.OptPart[1]->isChecked());
            ASSERT_EQ(store().format & sim::SettingToolStore::kProgramPartition, sim::SettingToolStore::kProgramPartition);
            EXPECT_NE(drawnOn(chosen), yellow) << "the greyed grid shows no slot chosen";
            boxes.messages.clear();
            dialogs.clear();
            onTool([](sim::SettingToolSim& t) { t.clearRequestLog(); });
            explorer.cmdSave->click();
            explorer.cmdLoad->click();
            EXPECT_EQ(boxes.texts(), QStringList{"Please Select a File Location"}) << "Get says nothing, as with no slot chosen";
            EXPECT_TRUE(dialogs.empty());
            EXPECT_TRUE(runner->requestLog().isEmpty()) << "nothing asked of the tool";

            // Back to the files (asked too, as the program goes); a datalog is stored meanwhile.
            explorer.OptPart[0]->click();
            boxes.answers.push_back(platform::MsgResult::Yes);
            explorer.CmdUpPart->click();
            ASSERT_TRUE(explorer.OptPart[0]->isChecked());
            onTool([](sim::SettingToolSim& t) {
                *t.store().datalog(2) = sim::ToolDatalog{toolConfiguration("V103", 2), sim::SettingToolStore::makeDatalogData(155, 1)};
            });
            explorer.cmdRefresh->click();
            EXPECT_EQ(drawnOn(chosen), yellow) << "drawn chosen again";
            const QRgb grid = drawnOn(slot.datalog ? explorer.lblconfigTitle[0] : explorer.lbldataTitle[0]);
            EXPECT_NE(grid, yellow);
            std::vector<ClickLabel*> others(explorer.lblconfigTitle.begin(), explorer.lblconfigTitle.end());
            others.insert(others.end(), explorer.lbldataTitle.begin(), explorer.lbldataTitle.end());
            for (ClickLabel* label : others) {
                if (label == chosen) continue;
                EXPECT_EQ(drawnOn(label), grid) << label->objectName().toStdString();
            }

            boxes.messages.clear();
            if (slot.datalog) {
                nextPath = path(QStringLiteral("log2.dfg"));
                explorer.cmdSave->click();
                EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join('|').toStdString();
                EXPECT_EQ(readFile(nextPath).size(), 132 + 132 * 155) << "the datalog of the slot shown chosen";
                explorer.cmdLoad->click();
                EXPECT_EQ(boxes.texts(), QStringList{"Error - Cannot send Configuration Files to this Location"});
            } else {
                nextPath = plant;
                explorer.cmdLoad->click();
                EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join('|').toStdString();
                EXPECT_TRUE(store().configurations[std::size_t(slot.index)].has_value()) << "sent into the slot shown chosen";
                EEPromDatDefs::EEPROMImage = {};
                nextPath = path(QStringLiteral("back3.ucf"));
                explorer.cmdSave->click();
                EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join('|').toStdString();
                EXPECT_EQ(EEPromDatDefs::EEPROMImage, plantImage) << "the configuration of the slot shown chosen";
                EXPECT_TRUE(QFile::exists(nextPath));
            }
        }
    }
}

// The status lamp follows the link: lost when the port's device goes, and still lost after a
// Refresh that can no longer reach the tool.
TEST_F(ToolExplorer, TheStatusLampSaysWhenTheLinkIsLost) {
    frmVeskSettingTool explorer;
    explorer.cmdRefresh_Click();
    ASSERT_EQ(explorer.lblStatus->text(), QStringLiteral("OK"));

    runner->hangUp();
    ASSERT_TRUE(platform::PumpEvents(2000, [] { return LinkState::Lost(); }));
    EXPECT_EQ(explorer.lblStatus->text(), QStringLiteral("LINK LOST"));
    explorer.cmdRefresh_Click();
    EXPECT_EQ(explorer.lblStatus->text(), QStringLiteral("LINK LOST"));

    frmVeskSettingTool opened;  // opened after the loss
    EXPECT_EQ(opened.lblStatus->text(), QStringLiteral("LINK LOST"));
}

TEST_F(ToolExplorer, OnTheIrDALinkTheTransfersStayOff) {
    frmVeskSettingTool explorer;
    explorer.cmdRefresh_Click();
    CommDef::LinkMode = 1;
    explorer.EnableStatus(true);
    EXPECT_FALSE(explorer.cmdSave->isEnabled());
    EXPECT_FALSE(explorer.cmdLoad->isEnabled());
    EXPECT_FALSE(explorer.cmdUpdateFlash->isEnabled());
    EXPECT_TRUE(explorer.cmdRefresh->isEnabled());
    CommDef::LinkMode = 2;
}

TEST_F(ToolExplorer, SendToToolPutsTheFileIntoTheSlotAndGetFromToolSavesIt) {
    // A .ucf to send: an image of our own, saved by the tool writer.
    for (int i = 0; i < 512; ++i) EEPromDatDefs::EEPROMImage[std::size_t(i)] = std::uint8_t(i ^ 0x5A);
    const QString source = path(QStringLiteral("plant.ucf"));
    ASSERT_TRUE(ConfigFile::SaveToolConfigFile(source, QStringLiteral("V301")));
    const EEPromDatDefs::Image sent = EEPromDatDefs::EEPROMImage;

    frmVeskSettingTool explorer;
    explorer.cmdRefresh_Click();
    explorer.lblconfigTitle_Click(9);
    nextPath = source;
    explorer.cmdLoad_Click();
    EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join('|').toStdString();
    const sim::SettingToolStore s = store();
    ASSERT_TRUE(s.configurations[9].has_value());
    EXPECT_TRUE(std::equal(sent.begin(), sent.end(), s.configurations[9]->image.begin()));
    EXPECT_EQ(QByteArray(s.configurations[9]->version.data(), 4), QByteArray("V301"));
    EXPECT_EQ(s.configurations[9]->recordBlocks,
              ToolConfigRecord::FormatEEpromForST(10, QStringLiteral("V301"), sent).mid(ToolConfigRecord::kFirstBlockOffset))
        << "the tool keeps the record's blocks, whose CRC covers the image bytes alone, and gives them back";
    EXPECT_EQ(explorer.Label1->text(), QStringLiteral("Sent plant.ucf To   Configuration 10"));
    EXPECT_FALSE(explorer.imgConfigIcon[9]->isHidden()) << "refreshed";

    // Back again into a file of the tool's reduced form.
    EEPromDatDefs::EEPROMImage = {};
    nextPath = path(QStringLiteral("back.ucf"));
    explorer.cmdSave_Click();
    EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join('|').toStdString();
    EXPECT_EQ(EEPromDatDefs::EEPROMImage, sent);
    EXPECT_EQ(GlobalsAndDefs::ImageSoftwareVersion, QStringLiteral("V301"));
    const QStringList lines = QString::fromLatin1(readFile(nextPath)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 24);
    EXPECT_EQ(lines.last(), QStringLiteral("MAIN_SW\tV301"));
    EXPECT_EQ(lines[11], QStringLiteral("ID_MANU\t") + EEPromDatDefs::HexOfImageRange(140, 48));
    EXPECT_EQ(dialogs.back().title, QStringLiteral("Save EEProm File 1 - Empty As plant.ucf"));
    EXPECT_EQ(explorer.Label1->text(), QStringLiteral("Saved   Configuration 10 As back.ucf"));

    // The file saved loads as the configuration sent.
    EEPromDatDefs::EEPROMImage = {};
    GlobalsAndDefs::ImageSoftwareVersion.clear();
    ASSERT_TRUE(ConfigFile::LoadConfigFile(nextPath));
    EXPECT_EQ(EEPromDatDefs::EEPROMImage, sent);
    EXPECT_EQ(GlobalsAndDefs::ImageSoftwareVersion, QStringLiteral("V301"));
    EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join('|').toStdString();
}

// A file that cannot be read or holds no configuration is refused by the reader with one
// message naming it: nothing goes to the tool, the slot stays empty, the status line says
// nothing was sent, and the configuration in memory is the one held before.
TEST_F(ToolExplorer, SendStopsAfterAFileWithoutAConfiguration) {
    for (int i = 0; i < 512; ++i) EEPromDatDefs::EEPROMImage[std::size_t(i)] = std::uint8_t(i * 3);
    const QString good = path(QStringLiteral("good.ucf"));
    ASSERT_TRUE(ConfigFile::SaveToolConfigFile(good, QStringLiteral("V301")));
    const QByteArray goodBytes = readFile(good);
    frmVeskSettingTool explorer;
    explorer.cmdRefresh_Click();
    explorer.lblconfigTitle_Click(1);
    GlobalsAndDefs::ImageSoftwareVersion = QStringLiteral("V205");
    const EEPromDatDefs::Image image = EEPromDatDefs::EEPROMImage;
    for (const DamagedFile& c : DamagedFilesFrom(goodBytes)) {
        SCOPED_TRACE(c.name);
        nextPath = path(QString::fromLatin1(c.name) + QStringLiteral(".ucf"));
        ASSERT_TRUE(PlaceDamagedFile(c, nextPath));
        const QString status = explorer.Label1->text();
        boxes.messages.clear();
        onTool([](sim::SettingToolSim& t) { t.clearRequestLog(); });
        explorer.cmdLoad_Click();
        ASSERT_EQ(boxes.texts().size(), 1);
        EXPECT_TRUE(boxes.texts()[0].startsWith("Failed to load Config File " + nextPath)) << boxes.texts()[0].toStdString();
        EXPECT_TRUE(runner->requestLog().isEmpty()) << "nothing goes to the tool";
        EXPECT_FALSE(store().configurations[1].has_value());
        EXPECT_EQ(explorer.lblconfigTitle[1]->text(), QStringLiteral("          Configuration 2 - Empty"));
        EXPECT_EQ(explorer.Label1->text(), status);
        EXPECT_EQ(EEPromDatDefs::EEPROMImage, image);
        EXPECT_EQ(GlobalsAndDefs::ImageSoftwareVersion, QStringLiteral("V205"));
        EXPECT_TRUE(explorer.cmdLoad->isEnabled());
    }
}

TEST_F(ToolExplorer, GetRefusalsNeedNoTool) {
    frmVeskSettingTool explorer;
    explorer.cmdRefresh_Click();
    explorer.lblconfigTitle_Click(2);
    explorer.cmdSave_Click();
    EXPECT_EQ(boxes.texts(), QStringList{"File Location is Empty"});
    boxes.messages.clear();
    explorer.lbldataTitle_Click(0);
    explorer.cmdLoad_Click();
    EXPECT_EQ(boxes.texts(), QStringList{"Error - Cannot send Configuration Files to this Location"});
}

// A configuration from the tool is taken whole or not at all. Its "FILE" stream cut part way (the
// beam broken), not sent at all, whole with a block that fails its check (in either form), or cut
// by a tool that hangs up: one message saying nothing was saved (over the lost link, the loss's
// notice alone), no file, the image and version in memory as they were; the explorer's next
// command is answered at its first request, and the next Get saves the configuration whole.
TEST_F(ToolExplorer, AConfigurationThatDoesNotArriveWholeSavesNothingAndTheNextCommandIsRead) {
    const QString notSaved =
        QStringLiteral("Error saving file: the configuration from the Setting Tool did not arrive whole. Nothing was saved.");
    const struct {
        const char* name;
        bool sentByUs;  // the slot holds a configuration this program sent: its record's blocks go back
        std::function<void(sim::SettingToolSim&)> fault;
        bool hangUp;  // the tool hangs up once it has answered (the link does not come back: last)
    } cases[] = {
        {"cut after 188 bytes", false, [](sim::SettingToolSim& t) { t.faults().breakStreamAfter = 188; }, false},
        {"nothing after the answer", false, [](sim::SettingToolSim& t) { t.faults().breakStreamAfter = 0; }, false},
        {"block 2 spoiled", false, [](sim::SettingToolSim& t) { t.faults().badCrcBlock = 2; }, false},
        {"record block 1 spoiled", true, [](sim::SettingToolSim& t) { t.faults().badCrcBlock = 1; }, false},
        {"record block 3 misnumbered", true, [](sim::SettingToolSim& t) { t.faults().misnumberedBlock = 3; }, false},
        {"the tool hangs up after 188 bytes", true, [](sim::SettingToolSim& t) { t.faults().breakStreamAfter = 188; },
         true},
    };
    const sim::ToolConfiguration stored = toolConfiguration("V205", 9);
    sim::ToolConfiguration sentByUs = stored;
    EEPromDatDefs::Image image{};
    std::copy(stored.image.begin(), stored.image.end(), image.begin());
    sentByUs.recordBlocks =
        ToolConfigRecord::FormatEEpromForST(1, QStringLiteral("V205"), image).mid(ToolConfigRecord::kFirstBlockOffset);
    frmVeskSettingTool explorer;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        onTool([&](sim::SettingToolSim& t) { *t.store().configuration(1) = c.sentByUs ? sentByUs : stored; });
        explorer.cmdRefresh_Click();
        EEPromDatDefs::Image held{};
        held.fill(0xEE);
        EEPromDatDefs::EEPROMImage = held;
        GlobalsAndDefs::ImageSoftwareVersion = QStringLiteral("H001");
        onTool(c.fault);
        boxes.messages.clear();
        QTimer hangUp;
        if (c.hangUp) {
            // Once the program has the tool's answer and waits for the rest of the stream.
            QObject::connect(&hangUp, &QTimer::timeout, [&] {
                if (!EEPromDatDefs::ToolFileVersion) return;
                hangUp.stop();
                runner->hangUp();
            });
            hangUp.start(1);
            ToolTransfers::timings().waitTurns = 500;  // the wait ends at the loss, long before
        }
        explorer.lblconfigTitle_Click(0);
        nextPath = path(QString::fromLatin1(c.name) + QStringLiteral(".ucf"));
        explorer.cmdSave_Click();
        EXPECT_EQ(boxes.texts(), QStringList{c.hangUp ? LinkState::NoticeText() : notSaved});
        EXPECT_FALSE(QFile::exists(nextPath));
        EXPECT_EQ(EEPromDatDefs::EEPROMImage, held);
        EXPECT_EQ(GlobalsAndDefs::ImageSoftwareVersion, QStringLiteral("H001"));
        if (c.hangUp) {
            EXPECT_TRUE(LinkState::Lost());
            EXPECT_LT(LinkState::WaitedSinceLossMs(), 1000) << "the wait ended at the loss";
            continue;
        }

        onTool([](sim::SettingToolSim& t) { t.clearRequestLog(); });
        explorer.cmdRefresh_Click();
        EXPECT_EQ(boxes.texts().size(), 1) << boxes.texts().join('|').toStdString();
        QList<int> functions;
        for (const QByteArray& frame : runner->requestLog()) functions << std::uint8_t(frame[5]);
        EXPECT_EQ(functions.count(0x71), 1) << "the slot table answered at its first request";
        EXPECT_EQ(explorer.lblconfigTitle[0]->text(), QStringLiteral("          Configuration 1 - Full"));

        explorer.lblconfigTitle_Click(0);
        nextPath = path(QString::fromLatin1(c.name) + QStringLiteral(" again.ucf"));
        explorer.cmdSave_Click();
        EXPECT_EQ(boxes.texts().size(), 1) << boxes.texts().join('|').toStdString();
        EXPECT_TRUE(std::equal(stored.image.begin(), stored.image.end(), EEPromDatDefs::EEPROMImage.begin()));
        EXPECT_EQ(GlobalsAndDefs::ImageSoftwareVersion, QStringLiteral("V205"));
        EXPECT_TRUE(QFile::exists(nextPath));
    }
}

struct DatalogCase {
    const char* name;
    const char* version;
    int dataBlocks;
    int lastBlock;
    std::function<void(sim::SettingToolSim&)> fault;
};

TEST_F(ToolExplorer, DatalogsInBothFormatsSurviveALostAndALateBlock) {
    const DatalogCase cases[] = {
        {"small, block 5 lost twice", "V103", 155, 41, [](sim::SettingToolSim& t) { t.cutLogBlock(5, 2); }},
        {"big, block 9 late", "V205", 218, 57,
         [](sim::SettingToolSim& t) { t.delayLogBlock(9, std::chrono::milliseconds(1200)); }},
    };
    for (const DatalogCase& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.messages.clear();
        const sim::ToolDatalog log{toolConfiguration(c.version, 3), sim::SettingToolStore::makeDatalogData(c.dataBlocks, 4 * 7777)};
        onTool([&](sim::SettingToolSim& t) {
            *t.store().datalog(3) = log;
            c.fault(t);
            t.clearRequestLog();
        });
        frmVeskSettingTool explorer;
        explorer.cmdRefresh_Click();
        explorer.lbldataTitle_Click(2);
        nextPath = path(QString::fromLatin1(c.version) + QStringLiteral(".dfg"));
        explorer.cmdSave_Click();
        EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join('|').toStdString() << "\n"
                                            << (Comms::loadedWindow() ? Comms::loadedWindow()->log().text().right(3000).toStdString() : "");

        const QByteArray file = readFile(nextPath);
        ASSERT_EQ(file.size(), 132 + 132 * c.dataBlocks);
        for (int k = 0; k < c.dataBlocks; ++k)
            ASSERT_EQ(file.mid(132 + 132 * k, 131), log.data.mid(131 * k, 131)) << "record " << k;
        EXPECT_EQ(file.mid(13, 12), QByteArray("000000007777"));
        EXPECT_EQ(file.mid(64, 4), QByteArray(c.version));
        const QStringList ucf = QString::fromLatin1(readFile(path(QString::fromLatin1(c.version) + ".ucf"))).split("\r\n", Qt::SkipEmptyParts);
        ASSERT_EQ(ucf.size(), 24);
        EXPECT_EQ(ucf.last(), QStringLiteral("MAIN_SW\t") + c.version);
        EXPECT_EQ(explorer.BigDatalog, c.lastBlock == 57);
        EXPECT_EQ(explorer.ProgressBar1->maximum(), c.lastBlock * 2);
        EXPECT_EQ(CommDef::ToolReceiveTotal, 0);
        EXPECT_FALSE(CommDef::datawaiting);
    }
}

// A datalog brings the tool's record of the actuator it came from into the image: the EEPROM
// page does not send that image as if it had been read from the actuator now connected.
TEST_F(ToolExplorer, ADatalogsConfigurationDoesNotCountAsReadFromTheActuator) {
    onTool([](sim::SettingToolSim& t) {
        *t.store().datalog(1) = sim::ToolDatalog{toolConfiguration("V103", 6), sim::SettingToolStore::makeDatalogData(155, 0)};
    });
    LinkGate::NoteRead(LinkGate::Read::EepromImage);  // the EEPROM page's Get, before
    frmVeskSettingTool explorer;
    explorer.cmdRefresh_Click();
    explorer.lbldataTitle_Click(0);
    nextPath = path(QStringLiteral("log.dfg"));
    explorer.cmdSave_Click();
    ASSERT_TRUE(boxes.messages.empty()) << boxes.texts().join('|').toStdString();
    EXPECT_EQ(EEPromDatDefs::EEPROMImage[1], std::uint8_t(5 + 6)) << "the tool's record is in the image";
    EXPECT_FALSE(LinkGate::ReadOverThisLink(LinkGate::Read::EepromImage));
}

// A transfer broken at block 20: one message, no .ucf and no .dfg written (an existing .dfg
// whole), the progress bar back at 0 and the tool's status no longer shown as known.
TEST_F(ToolExplorer, AFailedDatalogWritesNoFileAndLeavesAnExistingFileWhole) {
    const sim::ToolDatalog log{toolConfiguration("V103", 4), sim::SettingToolStore::makeDatalogData(155, 0)};
    onTool([&](sim::SettingToolSim& t) {
        *t.store().datalog(1) = log;
        t.cutLogBlock(20, 3);
    });
    const QString dfg = path(QStringLiteral("old.dfg"));
    {
        QFile f(dfg);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("previous contents");
    }
    frmVeskSettingTool explorer;
    explorer.cmdRefresh_Click();
    explorer.lbldataTitle_Click(0);
    nextPath = dfg;
    ASSERT_EQ(explorer.lblStatus->text(), QStringLiteral("OK"));
    explorer.cmdSave_Click();
    EXPECT_EQ(boxes.texts(), QStringList{"Timeout getting block 20"});
    EXPECT_EQ(readFile(dfg), QByteArray("previous contents"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("old.ucf"))));
    EXPECT_EQ(explorer.Label1->text(), QStringLiteral("Error saving file"));
    EXPECT_EQ(explorer.lblStatus->text(), QString());
    EXPECT_EQ(explorer.ProgressBar1->value(), 0);
    EXPECT_TRUE(explorer.cmdSave->isEnabled());
}

TEST_F(ToolExplorer, ADfgThatCannotBeWrittenIsNotReportedAsSaved) {
    onTool([](sim::SettingToolSim& t) {
        *t.store().datalog(1) = sim::ToolDatalog{toolConfiguration("V103", 4), sim::SettingToolStore::makeDatalogData(155, 0)};
    });
    frmVeskSettingTool explorer;
    explorer.cmdRefresh_Click();
    explorer.lbldataTitle_Click(0);
    QDir(env.filePath(QString())).mkdir(QStringLiteral("taken.dfg"));  // a folder where the file should go
    nextPath = path(QStringLiteral("taken.dfg"));
    explorer.cmdSave_Click();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].startsWith(QStringLiteral("Error 2089203 - Unable to save Block Data file")));
    EXPECT_FALSE(explorer.Label1->text().startsWith(QStringLiteral("Saved")));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("taken.ucf")))) << "no .ucf without its .dfg";
}

struct ProgramCase {
    const char* name;
    int size;
    std::function<void(sim::SettingToolSim&)> setup;
    QStringList messages;
    bool stored;
};

TEST_F(ToolExplorer, ProgramDownloadsEndByTheToolsAnswer) {
    const ProgramCase cases[] = {
        {"P-END after the last chunk", 1100, {}, {"Flash Program Loaded"}, true},
        {"P-ERR on the second chunk", 1100, [](sim::SettingToolSim& t) { t.failProgramChunk(1); }, {"Flash Program Error"}, false},
        {"no answer", 600, [](sim::SettingToolSim& t) { t.setProgramAnswersSilent(true); },
         {"Flash Program Error - no answer from Tunewand"}, false},
        {"length refused", 0, {}, {"Flash Program Error - Tunewand did not accept the program length"}, false},
        {"too long", 126977, {}, {"Error Opening file to transfer"}, false},
    };
    for (const ProgramCase& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.messages.clear();
        onTool([&](sim::SettingToolSim& t) {
            t.store().program.clear();
            t.setProgramAnswersSilent(false);
            if (c.setup) c.setup(t);
            t.clearRequestLog();
        });
        QByteArray program(c.size, '\0');
        for (int i = 0; i < c.size; ++i) program[i] = char(i * 13);
        const QString file = path(QStringLiteral("upgrade.zrp"));
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(program);
        }
        frmVeskSettingTool explorer;
        explorer.cmdRefresh_Click();
        nextPath = file;
        explorer.cmdUpdateFlash_Click();
        EXPECT_EQ(boxes.texts(), c.messages);
        EXPECT_EQ(store().program == program && c.stored, c.stored);
        EXPECT_TRUE(explorer.cmdRefresh->isEnabled());
        if (c.size == 1100 && c.stored) {
            const QList<QByteArray> log = runner->requestLog();
            QList<QByteArray> headers;
            for (const QByteArray& f : log)
                if (f.startsWith("PROG")) headers << f;
            ASSERT_EQ(headers.size(), 3);
            EXPECT_EQ(headers[0], QByteArray("PROG\x01\x00\x00", 7));
            EXPECT_EQ(headers[1], QByteArray("PROG\x01\x02\x00", 7));
            EXPECT_EQ(headers[2], QByteArray("PROG\x01\x04\x00", 7));
        }
    }
}

// "Load Flash Upgrade to Tool" sends only an upgrade file (".zr" or ".zrp"). The program's user
// file shares that extension and sits in the folder the dialog offers: it is refused by its
// name, and a copy of it by its content, as is a file of any other extension. A refused file
// gets one message and nothing at all goes to the tool.
TEST_F(ToolExplorer, FlashUpgradeSendsOnlyAnUpgradeFile) {
    QByteArray userFile;
    for (const char* line : {"#USERCOUNT 1", "#USER RECORD", "Ann", "0123456789abcdef", "End User"})
        userFile += platform::toAnsi(UserDefs::ScrambleText(QLatin1String(line))) + "\r\n";
    QByteArray program(1100, '\0');
    for (int i = 0; i < program.size(); ++i) program[i] = char(i * 13);
    const QString notAnUpgrade = QStringLiteral(" is not a Tazmek ZR Upgrade file (*.zr, *.zrp); nothing was sent");
    const QString theUserFile =
        QStringLiteral(" is the program's user file, not a Tazmek ZR Upgrade file (*.zr, *.zrp); nothing was sent");
    const struct {
        const char* name;
        QByteArray bytes;
        QString message;  // after "Error - " and the name; empty: the file is sent
    } cases[] = {
        {"userdat.zrp", userFile, theUserFile},
        {"USERDAT.ZRP", RandomBytes(700, 3), theUserFile},  // damaged, still the user file by its name
        {"team.zrp", userFile, theUserFile},                // a copy, by its content
        {"userdat.bak", userFile, notAnUpgrade},
        {"firmware.bin", program, notAnUpgrade},
        {"upgrade", program, notAnUpgrade},
        {"upgrade.zr", program, {}},
        {"UPGRADE.ZRP", program, {}},
    };
    frmVeskSettingTool explorer;
    explorer.cmdRefresh_Click();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        nextPath = path(name);
        {
            QFile f(nextPath);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        }
        onTool([](sim::SettingToolSim& t) {
            t.store().program.clear();
            t.clearRequestLog();
        });
        boxes.messages.clear();
        explorer.cmdUpdateFlash_Click();
        if (c.message.isEmpty()) {
            EXPECT_EQ(boxes.texts(), QStringList{"Flash Program Loaded"});
            EXPECT_EQ(store().program, c.bytes);
        } else {
            EXPECT_EQ(boxes.texts(), QStringList{"Error - " + name + c.message});
            EXPECT_TRUE(runner->requestLog().isEmpty()) << "nothing goes to the tool";
            EXPECT_TRUE(store().program.isEmpty());
        }
        EXPECT_TRUE(explorer.cmdUpdateFlash->isEnabled());
        QFile::remove(nextPath);
    }
}

TEST_F(ToolExplorer, LanguageLoadSwitchesToTheProgramPartitionAndBackToTheUsersMode) {
    frmVeskSettingTool explorer;
    explorer.cmdRefresh_Click();  // files, user mode
    const QString file = path(QStringLiteral("deutsch.lang"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(700, 'L'));
    }
    onTool([](sim::SettingToolSim& t) { t.clearRequestLog(); });
    boxes.answers.push_back(platform::MsgResult::Yes);
    nextPath = file;
    explorer.cmdLoadLangFile_Click();
    EXPECT_EQ(boxes.texts(), (QStringList{"Warning - Ok to overwrite all files stored in Tunewand", "Flash Program Loaded"}));
    QList<int> formats;
    for (const QByteArray& f : runner->requestLog())
        if (f.startsWith("PC2ST") && std::uint8_t(f[5]) == 0x80) formats << std::uint8_t(f[7]);
    EXPECT_EQ(formats, (QList<int>{3, 1}));
    const sim::SettingToolStore s = store();
    EXPECT_EQ(s.program, QByteArray(700, 'L'));
    EXPECT_EQ(s.format, 1);
    EXPECT_TRUE(explorer.OptPart[1]->isChecked());
}

}  // namespace
