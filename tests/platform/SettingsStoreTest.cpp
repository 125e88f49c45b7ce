/*
 * Checks the settings kept in an INI file, the reporting of saves that fail, and the mapping of
 * port numbers to device paths. Tests that store values create a TempEnvironment before their
 * first call to the store. The file in use is state shared by the whole process: setSettingsFile
 * and setSettingsApplication change it for the calls that follow, so their order within a test
 * matters.
 */
#include <gtest/gtest.h>

#include <QSettings>

#include "platform/PortMap.h"
#include "platform/SettingsStore.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/TempEnvironment.h"

namespace {

TEST(SettingsStore, ValuesLiveInSectionsAndReadBackAsText) {
    TempEnvironment env;
    EXPECT_EQ(platform::GetSetting("User Information", "Language", "1"), QStringLiteral("1"));
    // Reading with a default must not store that default, so the value is still absent after the
    // read above.
    EXPECT_FALSE(platform::HasSetting("User Information", "Language"));

    platform::SaveSetting("User Information", "Language", "3");
    platform::SaveSetting("Config", "Config Control Setting RelPos(0)", "12");
    // QSettings reads bare commas in an INI value as a list, so this text comes back whole only if
    // it is written in a form that protects them.
    platform::SaveSetting("Comms", "ModemHangup", ",+++,ATH0");

    EXPECT_EQ(platform::GetSetting("User Information", "Language", "1"), QStringLiteral("3"));
    EXPECT_EQ(platform::GetSetting("Config", "Config Control Setting RelPos(0)"), QStringLiteral("12"));
    EXPECT_EQ(platform::GetSetting("Comms", "ModemHangup"), QStringLiteral(",+++,ATH0"));
    // A section is a group of the INI file: another reader of the file sees the same.
    QSettings raw(platform::settingsFilePath(), QSettings::IniFormat);
    EXPECT_EQ(raw.value("User Information/Language").toString(), QStringLiteral("3"));
    // Keys are listed without the section in front.
    EXPECT_EQ(platform::SettingKeys("Comms"), QStringList{"ModemHangup"});
}

TEST(SettingsStore, DeletingASectionOrAValue) {
    TempEnvironment env;
    platform::SaveSetting("Comms", "Timeout", "300");
    platform::SaveSetting("Comms", "Retries", "3");
    platform::SaveSetting("Spool Settings", "Path", "/tmp");

    // With a key only that value goes and Timeout stays; with the section alone, as below,
    // everything in it goes.
    platform::DeleteSetting("Comms", "Retries");
    EXPECT_EQ(platform::SettingKeys("Comms"), QStringList{"Timeout"});
    platform::DeleteSetting("Comms");
    // Deleting a section that does not exist must do nothing, and the other section has to survive
    // both deletions.
    platform::DeleteSetting("No Such Section");
    EXPECT_TRUE(platform::SettingKeys("Comms").isEmpty());
    EXPECT_EQ(platform::GetSetting("Spool Settings", "Path"), QStringLiteral("/tmp"));
}

// A store that cannot be written (here its folder is a file, which holds even for root) says so
// to the caller, and keeps nothing.
TEST(SettingsStore, AStoreThatCannotBeWrittenFailsTheSave) {
    TempEnvironment env;
    EXPECT_TRUE(platform::SaveSetting("Comms", "Timeout", "300"));
    const QString blocker = env.writeFile("not-a-folder", "x");
    platform::setSettingsFile(blocker + "/settings.ini");
    EXPECT_FALSE(platform::SaveSetting("Comms", "Timeout", "200"));
    // The store now points at the blocked path, so neither the refused 200 nor the 300 saved in
    // the earlier file is seen, and the default comes back.
    EXPECT_EQ(platform::GetSetting("Comms", "Timeout", "none"), QStringLiteral("none"));
    EXPECT_TRUE(platform::SettingsNotSavedText().contains(blocker + "/settings.ini"));
}

// The user is told once that the store cannot be written; later failures go to the log until a
// save succeeds again or the store is pointed at another file. A save the program makes by itself
// never shows a box.
TEST(SettingsStore, AFailedSaveIsToldOnceThenLoggedUntilASaveSucceeds) {
    TempEnvironment env;
    MsgBoxRecorder boxes;
    const QString good = platform::settingsFilePath();
    const QString blocked = env.writeFile("not-a-folder", "x") + "/settings.ini";
    // Saves to whichever file is set at the time of the call, and returns the result of the save
    // as ReportSettingsSave hands it on.
    const auto failedSave = [](platform::SettingsReport how) {
        return platform::ReportSettingsSave(platform::SaveSetting("Comms", "Timeout", "200"), how);
    };

    platform::setSettingsFile(blocked);
    EXPECT_FALSE(failedSave(platform::SettingsReport::Log));
    EXPECT_TRUE(boxes.texts().isEmpty());
    // The failure sent to the log above did not use up the one telling, so the first of these two
    // calls shows the box and the second does not.
    EXPECT_FALSE(failedSave(platform::SettingsReport::Message));
    EXPECT_FALSE(failedSave(platform::SettingsReport::Message));
    EXPECT_EQ(boxes.texts(), QStringList{platform::SettingsNotSavedText()}) << "told once";

    // Reports a good save without making one. The file is still blocked, so the next save fails
    // again and the count of boxes goes from 1 to 2.
    EXPECT_TRUE(platform::ReportSettingsSave(true, platform::SettingsReport::Message));
    failedSave(platform::SettingsReport::Message);
    EXPECT_EQ(boxes.texts().size(), 2) << "told again after a good save";

    // Nothing is saved in between: pointing the store elsewhere and back is enough for the next
    // failure to show a third box.
    platform::setSettingsFile(good);
    platform::setSettingsFile(blocked);
    failedSave(platform::SettingsReport::Message);
    EXPECT_EQ(boxes.texts().size(), 3) << "told again for a store pointed elsewhere";
}

// The title names both the folder and the file. Only paths are compared here, and nothing is
// saved.
TEST(SettingsStore, EachProgramTitleHasItsOwnFile) {
    platform::setSettingsApplication("ZR Kestrix");
    const QString main = platform::settingsFilePath();
    platform::setSettingsApplication("Other Tool");
    EXPECT_NE(platform::settingsFilePath(), main);
    EXPECT_TRUE(platform::settingsFilePath().endsWith("/Other Tool/Other Tool.ini"));
    // The title is shared by the whole process, so it must not stay at "Other Tool" for tests that
    // run later.
    platform::setSettingsApplication("ZR Kestrix");
    EXPECT_TRUE(main.endsWith("/ZR Kestrix/ZR Kestrix.ini"));
}

TEST(PortMap, PortsMapToTheUsualNamesUnlessSetOtherwise) {
    TempEnvironment env;
    // Ports count from 1 and the ttyS devices from 0, so port 30 is ttyS29.
    EXPECT_EQ(platform::devicePathForPort(1), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(platform::devicePathForPort(30), QStringLiteral("/dev/ttyS29"));

    platform::setDevicePathForPort(3, "/dev/ttyUSB0");
    // The blanks around the path are dropped, as the check of port 255 below shows.
    platform::setDevicePathForPort(255, " /dev/pts/7 ");
    EXPECT_EQ(platform::devicePathForPort(3), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(platform::devicePathForPort(255), QStringLiteral("/dev/pts/7"));
    EXPECT_EQ(platform::devicePathForPort(4), QStringLiteral("/dev/ttyS3"));

    // An empty path takes the mapping away, and port 3 falls back to its usual name, ttyS2.
    platform::setDevicePathForPort(3, "");
    EXPECT_EQ(platform::devicePathForPort(3), QStringLiteral("/dev/ttyS2"));
}

}  // namespace
