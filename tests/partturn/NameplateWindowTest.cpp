// The Virtual Nameplate window: the plate of the configuration in memory when it opens, Get from
// a simulated actuator and Load from a configuration file.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/pages/configuration/frmConfigure.h"
#include "app/pages/configuration/frmVirtualNameplate.h"
#include "tests/partturn/PartTurnBench.h"

namespace {

class NameplateWindow : public PartTurnBench {
protected:
    // The window must be shown, since a box inside a window that is not shown counts as invisible
    // and boxTexts would report every one as hidden. The window has no parent, and the tests here
    // do not delete it themselves.
    frmVirtualNameplate* openWindow() {
        auto* window = new frmVirtualNameplate;
        window->show();
        return window;
    }
    // Writes a marker for a hidden box, so that a box the layout does not use can be told from a
    // visible one that is empty.
    static QStringList boxTexts(const frmVirtualNameplate* w) {
        QStringList out;
        for (const QLineEdit* box : w->txtVNP) out << (box->isVisible() ? box->text() : QStringLiteral("<hidden>"));
        return out;
    }
};

}  // namespace

TEST_F(NameplateWindow, OpensEmptyWithoutAConfigurationInMemory) {
    frmVirtualNameplate* w = openWindow();
    // All eleven boxes are visible and empty: without a plate the window starts in the multi-turn
    // layout, the only one of the two that uses every box.
    EXPECT_EQ(boxTexts(w), QStringList(11, QString()));
    EXPECT_TRUE(w->imgZR->isVisible());
    EXPECT_FALSE(w->imgZRT->isVisible());
    EXPECT_TRUE(boxes.messages.empty());
}

TEST_F(NameplateWindow, GetDrawsThePartTurnPlateOfTheActuator) {
    frmVirtualNameplate* w = openWindow();
    QTest::mouseClick(w->cmdGet, Qt::LeftButton);
    const QStringList shown = boxTexts(w);
    // The part-turn plate has no field for box 4. That box is hidden and the later fields keep to
    // their own boxes, so the fifth field, 30, is in box 5 and the rig number in box 9.
    EXPECT_EQ(shown.mid(0, 9), QStringList({"A1234567", "WD-0042-01-01", "ZRT250", "F10", "<hidden>", "30", "WT IP68",
                                            "415-3-50", "06/26"}));
    EXPECT_EQ(shown[9], QStringLiteral("R7"));
    EXPECT_EQ(shown[10], QStringLiteral("<hidden>"));
    EXPECT_EQ(w->lblRPM->text(), QStringLiteral("Secs"));
    EXPECT_EQ(w->lblDate->text(), QStringLiteral("Rig No"));
    EXPECT_TRUE(w->imgZRT->isVisible());
    EXPECT_TRUE(boxes.messages.empty());
    EXPECT_TRUE(w->cmdGet->isEnabled());
}

// A plate shows the bytes the actuator holds: each layout's last field as held, with nothing after
// it (the end of the text read is no character of it), on the nameplate window and on the
// configuration page.
TEST_F(NameplateWindow, EachLayoutsLastFieldShowsTheBytesHeld) {
    // The box of the last field depends on the layout and not only on its position. The ninth
    // part-turn field is in box 9 because box 4 is skipped, the eleventh multi-turn field is in
    // box 10, and the fourth field of the old short plate goes back to box 1.
    const struct {
        const char* layout;
        const char* text;
        int box;
        const char* last;
    } rows[] = {
        {"part-turn", "A1234567,WD-0042-01-01,ZRT250,F10,30,WT,415350,06/26,R7", 9, "R7"},
        {"multi-turn", "A1234567,WD-0042-01-01,ZR25,F10,B3,43,200,WT,415350,03/08,R12", 10, "R12"},
        {"old short", "A1234567,WD-0042-01-01,ZR25,F10", 1, "F10"},
    };
    for (const auto& row : rows) {
        for (const bool configurationPage : {false, true}) {
            SCOPED_TRACE(std::string(row.layout) + (configurationPage ? ", configuration page" : ", nameplate window"));
            // Each pass is a session of its own. With the framework's calls around the loop, SetUp
            // runs twice before the first pass and TearDown twice after the last, so both must
            // bear being repeated.
            SetUp();
            const QByteArray plate(row.text);
            // Clears the 66 bytes of the plate before writing the text, so that 0xFF follows it
            // and nothing of a longer plate remains. The longest text here is 61 bytes, which
            // leaves five bytes of 0xFF behind it.
            std::fill(sim.model().eeprom.begin() + 188, sim.model().eeprom.begin() + 254, std::uint8_t(0xFF));
            std::copy(plate.begin(), plate.end(), sim.model().eeprom.begin() + 188);
            QLineEdit* box = nullptr;
            // Both pages number their plate boxes alike, so one box number per layout serves for
            // the two; only the button that starts the read differs.
            if (configurationPage) {
                auto* page = new frmConfigure;
                page->show();
                QTest::mouseClick(page->cmdGetFromZR, Qt::LeftButton);
                box = page->txtVNP[std::size_t(row.box)];
            } else {
                frmVirtualNameplate* w = openWindow();
                QTest::mouseClick(w->cmdGet, Qt::LeftButton);
                box = w->txtVNP[std::size_t(row.box)];
            }
            EXPECT_EQ(box->text(), QLatin1String(row.last));
            // The text in memory remains the whole plate, with its commas, while the box holds a
            // single field of it.
            EXPECT_EQ(GetAndSaveSettings::ManufacturingData, QLatin1String(row.text));
            TearDown();
        }
    }
}

TEST_F(NameplateWindow, GetFailuresAndAnActuatorWithoutNameplate) {
    frmVirtualNameplate* w = openWindow();
    sim.faults().silentAlways = true;
    QTest::mouseClick(w->cmdGet, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Error Extracting Manufacturing Information")});
    EXPECT_TRUE(w->cmdLoad->isEnabled());

    sim.faults().silentAlways = false;
    // An erased plate is a successful read with nothing in it, so it gets a different message from
    // the silent actuator above. The boxes are cleared first because the recorder keeps adding to
    // its list.
    std::fill(sim.model().eeprom.begin() + 188, sim.model().eeprom.begin() + 255, std::uint8_t(0xFF));
    boxes.messages.clear();
    QTest::mouseClick(w->cmdGet, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("No Maufacturing Data Available")});
}

TEST_F(NameplateWindow, LoadDrawsTheMultiTurnPlateOfAFileAndKeepsIt) {
    const QString path = QStringLiteral(ZR_TEST_DATA "/nameplate-config.ucf");
    // Stands in for the file dialog and answers at once. It holds the path by reference, so the
    // path must live as long as the hook can be called.
    platform::setFileDialogHook([&path](const platform::FileDialogRequest&) { return path; });
    frmVirtualNameplate* w = openWindow();
    QTest::mouseClick(w->cmdLoad, Qt::LeftButton);
    EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
    // Box 4 is visible on this plate and holds "B", unlike on the part-turn plate, and the caption
    // goes back to rpm.
    EXPECT_EQ(boxTexts(w).mid(0, 10), QStringList({"B7654321", "WD-1234-56-78", "ZR", "F14", "B", "24", "95",
                                                   "WT IP68(NEMA 4/6)", "24 VDC", "07/25"}));
    EXPECT_EQ(w->lblRPM->text(), QStringLiteral("rpm"));
    EXPECT_TRUE(GetAndSaveSettings::SettingsLoaded);
    EXPECT_TRUE(SessionState::ConfigFileReady);
    EXPECT_EQ(SessionState::ConfigFilePath, path);

    // A window opened now shows the same plate from memory.
    auto* second = openWindow();
    // No button is pressed in the second window: it draws from the configuration that the load
    // left in memory.
    EXPECT_EQ(boxTexts(second), boxTexts(w));
}

TEST_F(NameplateWindow, LoadCancelledSaysErrorLoadingData) {
    frmVirtualNameplate* w = openWindow();
    // An empty path is how the dialog reports a cancel. The window treats it as a failed load,
    // says so in one box and leaves Get usable.
    platform::setFileDialogHook([](const platform::FileDialogRequest&) { return QString(); });
    QTest::mouseClick(w->cmdLoad, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Error Loading Data")});
    EXPECT_TRUE(w->cmdGet->isEnabled());
}

// A file the reader refuses (one it cannot read) is told in the reader's one box: the window adds
// none, and keeps the plate it showed. A file with an option card line that cannot be read loads
// but for that card: the reader's one box names the line, and the plate is the file's.
TEST_F(NameplateWindow, ARefusedFileKeepsThePlateAndSaysNothingMore) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile good(QStringLiteral(ZR_TEST_DATA "/nameplate-config.ucf"));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QString cutShort = dir.filePath(QStringLiteral("cut-short.ucf"));
    QFile bad(cutShort);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // A complete configuration with one short card line added at its end, so that everything
    // before that line can still be loaded.
    bad.write(good.readAll() + "MODBUS_3\t07055F0F05110\r\n");
    // Closed before the window loads it, so that all the bytes are in the file by then.
    bad.close();
    const QString missing = QStringLiteral("/nowhere/x.ucf");
    const struct {
        QString path;
        QString box;
    } rows[] = {
        {missing, "Failed to load Config File " + missing + " - Error: 53"},
    };
    frmVirtualNameplate* w = openWindow();
    // Get comes first so that there is a plate to keep. The ASSERT on its serial number makes sure
    // that the later comparison is not between two empty plates.
    click(w->cmdGet);
    const QStringList plate = boxTexts(w);
    ASSERT_EQ(plate[0], QStringLiteral("A1234567"));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path.toStdString());
        boxes.messages.clear();
        // The hook refers to the row of this pass. It is replaced before the next click, in the
        // loop and again after it, so it is never called with a row that is gone.
        platform::setFileDialogHook([&row](const platform::FileDialogRequest&) { return row.path; });
        click(w->cmdLoad);
        EXPECT_EQ(boxes.texts(), QStringList{row.box});
        EXPECT_EQ(boxTexts(w), plate);
        // A refused file leaves no trace in the session either: no ready mark and no path that a
        // later command could take for a loaded file.
        EXPECT_FALSE(SessionState::ConfigFileReady);
        EXPECT_TRUE(SessionState::ConfigFilePath.isEmpty());
        EXPECT_TRUE(w->cmdGet->isEnabled());
    }

    boxes.messages.clear();
    platform::setFileDialogHook([&cutShort](const platform::FileDialogRequest&) { return cutShort; });
    click(w->cmdLoad);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Incorrect number of bytes on Line: MODBUS_3 - the Modbus card settings were not loaded")});
    // The serial number changes from A1234567 to B7654321 and the path is recorded, so the file
    // counts as loaded although one card's settings were left out.
    EXPECT_NE(boxTexts(w), plate);
    EXPECT_EQ(boxTexts(w)[0], QStringLiteral("B7654321"));
    EXPECT_EQ(SessionState::ConfigFilePath, cutShort);
}
